#include "simulateinput.h"

#include "eventsimulator.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

QGraphicsSceneMouseEvent *sceneMouseEvent(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button,
                                          Qt::KeyboardModifiers modifiers)
{
    auto *event = new QGraphicsSceneMouseEvent(type);
    event->setModifiers(modifiers);
    event->setScenePos(scenePos);
    event->setLastScenePos(scenePos);
    event->setButton(button);
    return event;
}

// The item's scene point of (x, y), -1 standing for the middle of that dimension.
QPointF scenePoint(const QGraphicsWidget *item, int x, int y)
{
    if (x == -1)
        x = int(item->size().width() / 2);
    if (y == -1)
        y = int(item->size().height() / 2);
    return item->mapToScene(QPointF(x, y));
}

QWidget *sceneViewWidget(QGraphicsWidget *item)
{
    QGraphicsScene *scene = item ? item->scene() : nullptr;
    QObject *p = scene ? scene->parent() : nullptr;
    return p && p->isWidgetType() ? static_cast<QWidget *>(p) : nullptr;
}

} // namespace

void simulateSceneClick(QGraphicsWidget *item, int x, int y, bool doubleClick, bool rightButton,
                        Qt::KeyboardModifiers modifiers)
{
    EventSimulator *simulator = EventSimulator::instance();
    if (!simulator || !item)
        return;
    const Qt::MouseButton button = rightButton ? Qt::RightButton : Qt::LeftButton;
    const QPointF p = scenePoint(item, x, y);
    QPointer<QObject> scene = item->scene();
    simulator->enqueueEvent(scene, sceneMouseEvent(QEvent::GraphicsSceneMousePress, p, button, modifiers), 10);
    simulator->enqueueEvent(scene, sceneMouseEvent(QEvent::GraphicsSceneMouseRelease, p, button, modifiers), 100);
    if (doubleClick) {
        simulator->enqueueEvent(scene, sceneMouseEvent(QEvent::GraphicsSceneMouseDoubleClick, p, button, modifiers),
                                10);
        simulator->enqueueEvent(scene, sceneMouseEvent(QEvent::GraphicsSceneMouseRelease, p, button, modifiers), 10);
    }
}

void simulateWidgetClick(QWidget *widget, int x, int y, bool doubleClick, bool rightButton,
                         Qt::KeyboardModifiers modifiers)
{
    EventSimulator *simulator = EventSimulator::instance();
    if (!simulator || !widget)
        return;
    if (x == -1)
        x = widget->width() / 2;
    if (y == -1)
        y = widget->height() / 2;
    const Qt::MouseButton button = rightButton ? Qt::RightButton : Qt::LeftButton;
    const QPoint pos(x, y);
    const QPoint global = widget->mapToGlobal(pos);
    QPointer<QObject> target = widget;
    auto mouse = [&](QEvent::Type type) {
        simulator->enqueueEvent(target, new QMouseEvent(type, pos, global, button, Qt::NoButton, modifiers), 10);
    };
    mouse(QEvent::MouseButtonPress);
    mouse(QEvent::MouseButtonRelease);
    if (doubleClick) {
        mouse(QEvent::MouseButtonDblClick);
        mouse(QEvent::MouseButtonRelease);
    } else if (rightButton) {
        simulator->enqueueEvent(target, new QContextMenuEvent(QContextMenuEvent::Mouse, pos, global, modifiers), 10);
    }
}

void simulateChildWidgetClick(QGraphicsWidget *item, int x, int y, bool doubleClick, bool rightButton,
                              Qt::KeyboardModifiers modifiers)
{
    if (!item)
        return;
    const QPointF s = scenePoint(item, x, y);
    QWidget *view = sceneViewWidget(item);
    QWidget *child = view ? view->childAt(int(s.x()), int(s.y())) : nullptr;
    if (!child)
        return;
    simulateWidgetClick(child, int(s.x() - child->x()), int(s.y() - child->y()), doubleClick, rightButton, modifiers);
}

void simulateKeyInput(QGraphicsWidget *item, const QString &text)
{
    if (!item || text.isEmpty())
        return;
    QGraphicsScene *scene = item->scene();
    QObject *target = scene ? scene->parent() : nullptr;
    if (!target)
        return;
    auto post = [target](int key, const QString &keyText) {
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, keyText, false, 1));
    };
    bool escaped = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!escaped) {
            if (c == QLatin1Char('\\'))
                escaped = true;
            else
                post(static_cast<signed char>(c.toLatin1()), QString(c));
            continue;
        }
        escaped = false;
        if (c == QLatin1Char('\\')) {
            post(92, QStringLiteral("\\"));
            continue;
        }
        bool ok = false;
        const int nn = text.mid(i, 2).toInt(&ok, 10);
        if (!ok || nn < 0)
            return;
        ++i;
        post(Qt::Key_Escape + nn, QString());
    }
}

Qt::KeyboardModifiers modifiersFromBits(int bits)
{
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (bits & 1)
        modifiers |= Qt::AltModifier;
    if (bits & 2)
        modifiers |= Qt::ControlModifier;
    if (bits & 4)
        modifiers |= Qt::ShiftModifier;
    return modifiers;
}
