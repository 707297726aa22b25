#include "qaccessiblemenuwidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

QAccessibleMenuWidget::QAccessibleMenuWidget(QObject *object)
    : QAccessibleGenericWidget(object)
{
}

QMenu *QAccessibleMenuWidget::menu() const { return qobject_cast<QMenu *>(object()); }

bool QAccessibleMenuWidget::inRange(int child) const { return child >= 1 && child <= childCount(); }

QAction *QAccessibleMenuWidget::actionAt(int child) const
{
    return inRange(child) ? menu()->actions().at(child - 1) : nullptr;
}

int QAccessibleMenuWidget::childCount() const
{
    QMenu *m = menu();
    return m ? m->actions().size() : 0;
}

QRect QAccessibleMenuWidget::rect(int child) const
{
    QMenu *m = menu();
    if (child < 0) {
        qWarning(
            "QAccessibleMenuWidget::rect: This implementation does not support subelements! (ID %d unknown for %s)",
            child, m ? m->metaObject()->className() : "");
    }
    if (!m)
        return QRect();
    if (child == 0)
        return m->geometry();
    QAction *action = actionAt(child);
    return action ? m->actionGeometry(action) : QRect();
}

quint32 QAccessibleMenuWidget::state(int child) const
{
    quint32 s = QAccessibleGenericWidget::state(child);
    QMenu *m = menu();
    if (!m)
        return s;
    if (m->isHidden())
        s |= Qt4Acc::Unavailable;
    if (child == 0) {
        if (m->isHidden())
            s |= Qt4Acc::Protected;
        if (!m->isEnabled())
            s |= Qt4Acc::Unavailable;
    } else if (QAction *action = actionAt(child)) {
        if (!action->isVisible())
            s |= Qt4Acc::Protected;
        if (!action->isEnabled())
            s |= Qt4Acc::Unavailable;
    }
    return s;
}

QString QAccessibleMenuWidget::nameText(int child) const
{
    if (inRange(child)) {
        QAction *action = actionAt(child);
        return action ? action->objectName() : QString();
    }
    QMenu *m = menu();
    return m ? m->objectName() : QString();
}

QString QAccessibleMenuWidget::valueText(int child) const
{
    if (inRange(child)) {
        QAction *action = actionAt(child);
        if (!action)
            return QString();
        const QString marker = action->isCheckable() && action->isChecked() ? QStringLiteral("$Checked|") : QString();
        return marker + action->text();
    }
    QMenu *m = menu();
    return m ? m->objectName() : QString();
}

int QAccessibleMenuWidget::navigateChild(int index, QAccessibleInterface **) const
{
    QMenu *m = menu();
    const int objectChildren = m ? m->children().size() : 0;
    return index >= 1 && index <= objectChildren ? index : -1;
}

void QAccessibleMenuWidget::setValueText(int, const QString &text)
{
    QMenu *m = menu();
    if (!m || text != QLatin1String("$ESC"))
        return;
    QCoreApplication::postEvent(m,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), false, 1));
    QCoreApplication::postEvent(m,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), false, 1));
}

bool QAccessibleMenuWidget::doDefaultAction(int child, const QVariantList &)
{
    QMenu *m = menu();
    if (!m || !inRange(child))
        return false;
    const QPoint c = rect(child).center();
    const QPoint g = m->mapToGlobal(c);
    QCoreApplication::postEvent(
        m, new QMouseEvent(QEvent::MouseButtonPress, c, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        m, new QMouseEvent(QEvent::MouseButtonRelease, c, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    return true;
}
