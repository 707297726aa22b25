#include "toolkit/widgets/moaccessibleobject.h"

namespace {

struct ActionTexts
{
    const wchar_t *name;
    const wchar_t *description;
    const wchar_t *accelerator;
};

// Indexed by -action - 1.
const ActionTexts kActions[] = {
    {L"Press", nullptr, L"Space"},
    {L"SetFocus", L"Passes focus to this widget", nullptr},
    {L"Increase", nullptr, nullptr},
    {L"Decrease", nullptr, nullptr},
    {L"Accept", nullptr, nullptr},
    {L"Cancel", nullptr, nullptr},
    {L"Select", nullptr, nullptr},
    {L"ClearSelection", nullptr, nullptr},
    {L"RemoveSelection", nullptr, nullptr},
    {L"ExtendSelection", nullptr, nullptr},
    {L"AddToSelection", nullptr, nullptr},
};

} // namespace

MoRect MoAccessibleObject::rect(int) const
{
    return MoRect();
}

int MoAccessibleObject::userActionCount(int) const
{
    return 0;
}

MoString MoAccessibleObject::actionText(Action action, Text kind, int child) const
{
    const int count = static_cast<int>(sizeof kActions / sizeof kActions[0]);
    if (child != 0 || action > Press || action < -count)
        return MoString();
    const ActionTexts &texts = kActions[-action - 1];
    const wchar_t *text = nullptr;
    switch (kind) {
    case Name: text = texts.name; break;
    case Description: text = texts.description; break;
    case Accelerator: text = texts.accelerator; break;
    default: break;
    }
    return text ? MoString(text) : MoString();
}

bool MoAccessibleObject::doAction(Action, int, const MoList<MoVariant> &)
{
    return false;
}
