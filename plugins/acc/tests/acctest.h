#ifndef ACCTEST_H
#define ACCTEST_H

// Shared set-up of the plug-in's tests: one application with the plug-in's factories installed,
// bounded event-loop waits and a recorder of the events an object receives.

#include "eventsimulator.h"
#include "kelotaviacc.h"
#include "qaccessiblegenericobject.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVector>

#include <functional>
#include <ostream>

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

inline QApplication *testApp()
{
    static int argc = 1;
    static char name[] = "acctest";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *a = new QApplication(argc, argv);
        initTesselAT();
        return a;
    }();
    return app;
}

// The plug-in's interface for an object, as an accessibility client gets it.
inline QAccessibleGenericObject *accessible(QObject *object)
{
    testApp();
    return QAccessibleGenericObject::fromInterface(QAccessible::queryAccessibleInterface(object));
}

inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Delivers everything posted so far, what the event simulator still holds included (it posts
// on its own timer), and what those deliveries post in turn; false if the simulator never empties.
inline bool deliverPostedEvents()
{
    const bool drained = waitUntil([] { return EventSimulator::instance()->queue().isEmpty(); });
    QCoreApplication::sendPostedEvents();
    return drained;
}

struct RecordedEvent
{
    QEvent::Type type;
    qint64 atMs;
    int key;
    QString text;
    QPointF pos;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
};

class EventRecorder : public QObject
{
public:
    explicit EventRecorder(QObject *watched, QVector<QEvent::Type> types)
        : m_types(types)
    {
        m_clock.start();
        watched->installEventFilter(this);
    }

    QVector<RecordedEvent> events;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!m_types.contains(event->type()))
            return false;
        RecordedEvent r {event->type(), m_clock.elapsed(), 0, QString(), QPointF(), Qt::NoButton, Qt::NoModifier};
        if (auto *key = dynamic_cast<QKeyEvent *>(event)) {
            r.key = key->key();
            r.text = key->text();
            r.modifiers = key->modifiers();
        } else if (auto *scene = dynamic_cast<QGraphicsSceneMouseEvent *>(event)) {
            r.pos = scene->scenePos();
            r.button = scene->button();
            r.modifiers = scene->modifiers();
        } else if (auto *mouse = dynamic_cast<QMouseEvent *>(event)) {
            r.pos = mouse->localPos();
            r.button = mouse->button();
            r.modifiers = mouse->modifiers();
        }
        events.append(r);
        return true;
    }

private:
    QVector<QEvent::Type> m_types;
    QElapsedTimer m_clock;
};

#endif // ACCTEST_H
