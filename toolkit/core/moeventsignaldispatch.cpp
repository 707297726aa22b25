#include "toolkit/core/moeventsignaldispatch.h"

#include "toolkit/core/moevent.h"

MO_IMPLEMENT_CLASS(MoEventSignalDispatch, MoRttiObject, moClassId("ESDH"))
MO_IMPLEMENT_REGISTRAR(MoEventSignalDispatch, moClassId("ESDH"))

MoEventSignalDispatch::~MoEventSignalDispatch()
{
    for (auto &entry : m_signals)
        delete entry.second;
    m_signals.clear();
}

MoEventSignalDispatch::Signal *MoEventSignalDispatch::signalFor(const MoClassInfo *eventClass)
{
    Signal *&signal = m_signals[eventClass];
    if (!signal)
        signal = new Signal;
    return signal;
}

bool MoEventSignalDispatch::emit(MoGraphicsItem *widget, MoEvent *event)
{
    Signal *signal = m_signals.value(event->type(), nullptr);
    if (!signal)
        return false;
    signal->emit(widget, event);
    return event->isAccepted();
}
