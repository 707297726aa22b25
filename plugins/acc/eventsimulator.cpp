#include "eventsimulator.h"

#include <QCoreApplication>
#include <QEvent>

EventSimulator::EventSimulator()
{
    // Qt 5's default coarse timers may fire 5 % early; the spacing of press and release is the point.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, SIGNAL(timeout()), this, SLOT(on_post_timeout()));
}

EventSimulator::~EventSimulator()
{
    for (QueuedEvent *record : qAsConst(m_queue))
        discard(record);
}

EventSimulator *EventSimulator::instance()
{
    // Lives to the end of the process; its queue may still hold events for dead receivers.
    static EventSimulator *simulator = new EventSimulator;
    return simulator;
}

void EventSimulator::enqueueEvent(QPointer<QObject> target, QEvent *event, ushort delayMs)
{
    m_queue.append(new QueuedEvent {target, event, qBound<ushort>(10, delayMs, 500)});
    if (!m_timer.isActive())
        restartTimer();
}

const QList<QueuedEvent *> &EventSimulator::queue() const { return m_queue; }

void EventSimulator::restartTimer()
{
    if (!m_queue.isEmpty())
        m_timer.start(m_queue.first()->delayMs);
}

void EventSimulator::on_post_timeout()
{
    m_timer.stop();
    while (!m_queue.isEmpty()) {
        QueuedEvent *record = m_queue.takeFirst();
        if (!record->target || !record->event) {
            discard(record);
            continue;
        }
        deliverEvent(record->target, record->event);
        delete record;
        restartTimer();
        return;
    }
}

void EventSimulator::deliverEvent(QPointer<QObject> target, QEvent *event)
{
    if (target)
        QCoreApplication::postEvent(target, event);
    else
        delete event;
}

void EventSimulator::discard(QueuedEvent *record)
{
    delete record->event;
    delete record;
}
