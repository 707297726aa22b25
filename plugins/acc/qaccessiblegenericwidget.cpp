#include "qaccessiblegenericwidget.h"

#include "objectutils.h"

#include <QVariant>
#include <QWidget>

QAccessibleGenericWidget::QAccessibleGenericWidget(QObject *object)
    : QAccessibleGenericObject(object)
{
}

QWidget *QAccessibleGenericWidget::widget() const
{
    QObject *o = object();
    return o && o->isWidgetType() ? static_cast<QWidget *>(o) : nullptr;
}

QRect QAccessibleGenericWidget::rect(int child) const
{
    if (child != 0) {
        QObject *o = objectAt(0);
        qWarning("QAccessibleWidget::rect: This implementation does not support subelements! (ID %d unknown for %s)",
                 child, o ? o->metaObject()->className() : "");
    }
    QWidget *w = widget();
    if (!w || !w->isVisible())
        return QRect();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

quint32 QAccessibleGenericWidget::state(int child) const
{
    quint32 s = QAccessibleGenericObject::state(child);
    QWidget *w = widget();
    if (!w)
        return s;
    if (!w->testAttribute(Qt::WA_WState_Visible))
        s |= Qt4Acc::Invisible;
    if (w->focusPolicy() != Qt::NoFocus && w->isActiveWindow())
        s |= Qt4Acc::Focusable;
    if (w->hasFocus())
        s |= Qt4Acc::Focused;
    if (!w->isEnabled())
        s |= Qt4Acc::Unavailable;
    if (w->isWindow()) {
        if (w->windowFlags() & Qt::WindowSystemMenuHint)
            s |= Qt4Acc::Movable;
        if (w->minimumSize() != w->maximumSize())
            s |= Qt4Acc::Sizeable;
    }
    return s;
}

QString QAccessibleGenericWidget::valueText(int) const
{
    QObject *o = object();
    const char *property = nullptr;
    if (inheritsClass(o, "XrItem"))
        property = "currentPageUid";
    else if (inheritsClass(o, "QzuQLabel"))
        property = "auxValue";
    else if (inheritsClass(o, "VqPresenterPromptFrame"))
        property = "promptGeometry";
    return property ? o->property(property).toString() : QString();
}

int QAccessibleGenericWidget::navigateFocusChild(int, QAccessibleInterface **target) const
{
    QObject *o = objectAt(0);
    QWidget *w = o && o->isWidgetType() ? static_cast<QWidget *>(o) : nullptr;
    if (!w)
        return -1;
    if (w->hasFocus()) {
        *target = interfaceFor(w);
    } else {
        QWidget *focus = w->focusWidget();
        if (!focus)
            return -1;
        *target = isAncestorOrSelf(w, focus) ? interfaceFor(focus) : nullptr;
    }
    return *target ? 0 : -1;
}
