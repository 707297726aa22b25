#ifndef EVENTSIMULATOR_H
#define EVENTSIMULATOR_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QEvent;

struct QueuedEvent
{
    QPointer<QObject> target;
    QEvent *event;
    ushort delayMs;
};

// Posts synthetic input one event at a time, each its own delay after the previous one, so the
// host sees a press and, a little later, a release, each through its own event loop.
class EventSimulator : public QObject
{
    Q_OBJECT
public:
    EventSimulator();
    ~EventSimulator() override;

    static EventSimulator *instance();

    // Takes the event over; the delay is clamped to 10..500 ms.
    void enqueueEvent(QPointer<QObject> target, QEvent *event, ushort delayMs);
    // The waiting records, head first (for inspection).
    const QList<QueuedEvent *> &queue() const;

protected slots:
    void on_post_timeout();

private:
    void restartTimer();
    static void deliverEvent(QPointer<QObject> target, QEvent *event);
    static void discard(QueuedEvent *record);

    QList<QueuedEvent *> m_queue;
    QTimer m_timer;
};

#endif // EVENTSIMULATOR_H
