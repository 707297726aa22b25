#pragma once

#include "base/momap.h"
#include "toolkit/core/moclassinfo.h"
#include "toolkit/core/morttiobject.h"
#include "toolkit/core/mosignal.h"

class MoEvent;
class MoGraphicsItem;

// A widget's table of signals keyed by event class, through which windows hear of its
// clicks and changes. Every connection of a class is called, in the order connected,
// whether or not an earlier one accepted the event.
class MoEventSignalDispatch : public MoRttiObject
{
    MO_DECLARE_CLASS(MoEventSignalDispatch)
    MO_DECLARE_REGISTRAR()

public:
    using Signal = MoSignal<MoGraphicsItem *, MoEvent *>;

    explicit MoEventSignalDispatch(MoGraphicsItem *widget = nullptr) : m_widget(widget) {}
    ~MoEventSignalDispatch() override;

    MoGraphicsItem *widget() const { return m_widget; }

    // Connects the member to the events of exactly that class (not of its subclasses).
    template <typename Receiver, typename Class>
    void connect(const MoClassInfo *eventClass, Receiver *receiver, void (Class::*member)(MoGraphicsItem *, MoEvent *))
    {
        if (eventClass && receiver)
            signalFor(eventClass)->connect(receiver, member);
    }

    // Emits the signal of the event's class; whether the event is accepted afterwards
    // (false when the class has no signal).
    bool emit(MoGraphicsItem *widget, MoEvent *event);

private:
    Signal *signalFor(const MoClassInfo *eventClass);

    MoGraphicsItem *m_widget;
    MoMap<const MoClassInfo *, Signal *> m_signals;
};
