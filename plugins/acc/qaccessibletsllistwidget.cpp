#include "qaccessibletsllistwidget.h"

#include "objectutils.h"
#include "qaccessibletslabstractviewitem.h"
#include "tslitems.h"

#include <QStandardItem>

QAccessibleTslListWidget::QAccessibleTslListWidget(QObject *object)
    : QAccessibleGraphicsWidget(object)
{
}

int QAccessibleTslListWidget::childCount() const
{
    auto *list = qobject_cast<TslListWidget *>(object());
    const TslAbstractItemContainer *container = list ? list->container() : nullptr;
    return container ? container->itemCount() : 0;
}

QObject *QAccessibleTslListWidget::objectAt(int child) const
{
    auto *list = qobject_cast<TslListWidget *>(object());
    if (child == 0)
        return list;
    return child > 0 && list ? list->viewItemAt(child - 1) : nullptr;
}

QRect QAccessibleTslListWidget::rect(int child) const
{
    if (child < 0) {
        warnSubelement("QAccessibleTslListWidget", child, objectAt(0));
        return QRect();
    }
    const QRect r0 = QAccessibleGraphicsWidget::rect(0);
    if (child == 0)
        return r0;
    auto *row = qobject_cast<QGraphicsWidget *>(objectAt(child));
    if (!row)
        return QRect();
    const QSizeF size = row->geometry().size();
    return QRect(int(r0.x() + row->x()), int(r0.y() + row->y()), int(size.width()), int(size.height()));
}

QAccessible::Role QAccessibleTslListWidget::role(int child) const { return rowRole(child); }

QString QAccessibleTslListWidget::nameText(int child) const
{
    if (child < 1) {
        QObject *o = objectAt(child);
        return o ? o->objectName() : QString();
    }
    return rowName(object(), child);
}

QString QAccessibleTslListWidget::valueText(int child) const
{
    auto *list = qobject_cast<TslListWidget *>(object());
    if (child < 1)
        return list ? QString::number(list->indexSelected()) : QString();
    auto *row = qobject_cast<TslAbstractViewItem *>(objectAt(child));
    const QStandardItem *item = row ? row->modelItem() : nullptr;
    return item && inheritsClass(row, "TslInformItem") ? QAccessibleTslAbstractViewItem::informItemValue(item)
                                                       : QString();
}

int QAccessibleTslListWidget::navigateChild(int index, QAccessibleInterface **) const
{
    return index >= 1 && index <= childCount() ? index : -1;
}
