#pragma once

// A class's start-up registrar (its static registerClass).
using MoClassRegistrar = bool (*)();

// Runs registrars in list order. Each program keeps one ordered list of the classes it
// registers at start-up and runs it from one static initialiser of its entry's source
// (MoClassRegistration), so the order, and which of two classes declaring the same id
// keeps it, depend on that list alone and not on how the linker orders initialisers:
//     const MoClassRegistrar kClasses[] = {&MoFrameWindow::registerClass, &TaviCheckBox::registerClass, ...};
//     const MoClassRegistration s_classes(kClasses);
void moRunClassRegistrars(const MoClassRegistrar *registrars, int count);

class MoClassRegistration
{
public:
    template <int N>
    explicit MoClassRegistration(const MoClassRegistrar (&registrars)[N])
    {
        moRunClassRegistrars(registrars, N);
    }
};
