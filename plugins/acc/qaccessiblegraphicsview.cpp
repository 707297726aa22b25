#include "qaccessiblegraphicsview.h"

#include "objectutils.h"

#include <QGraphicsView>

QAccessibleGraphicsView::QAccessibleGraphicsView(QObject *object)
    : QAccessibleGenericObject(object)
{
}

int QAccessibleGraphicsView::relationTo(int child, const QAccessibleInterface *other, int otherChild) const
{
    QGraphicsView *view = qobject_cast<QGraphicsView *>(object());
    return withFocusChild(QAccessibleGenericObject::relationTo(child, other, otherChild),
                          view ? view->focusWidget() : nullptr, other);
}

QRect QAccessibleGraphicsView::rect(int child) const
{
    QGraphicsView *view = qobject_cast<QGraphicsView *>(object());
    if (child < 0 || !view || !view->isVisible())
        return QRect();
    return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
}

quint32 QAccessibleGraphicsView::state(int child) const
{
    quint32 s = QAccessibleGenericObject::state(child);
    QGraphicsView *view = qobject_cast<QGraphicsView *>(object());
    if (!view)
        return s;
    if (view->isHidden())
        s |= Qt4Acc::Protected;
    if (!view->isEnabled())
        s |= Qt4Acc::Unavailable;
    // The host's frame window counts as hidden while its window is not shown on screen.
    if (inheritsClass(view, "TslFrameWindow") && !view->isVisible())
        s |= Qt4Acc::Protected;
    return s;
}

QString QAccessibleGraphicsView::valueText(int) const
{
    QGraphicsView *view = qobject_cast<QGraphicsView *>(object());
    return view ? view->windowTitle() : QString();
}
