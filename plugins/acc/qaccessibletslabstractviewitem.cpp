#include "qaccessibletslabstractviewitem.h"

#include "objectutils.h"
#include "tslitems.h"

#include <QCoreApplication>
#include <QStandardItem>

QAccessibleTslAbstractViewItem::QAccessibleTslAbstractViewItem(QObject *object)
    : QAccessibleGraphicsWidget(object)
{
}

QString QAccessibleTslAbstractViewItem::informItemValue(const QStandardItem *item)
{
    return checkMarker(item->data(CheckRole).toBool()) + item->data(DisplayTextRole).toString();
}

QString QAccessibleTslAbstractViewItem::valueText(int child) const
{
    auto *viewItem = qobject_cast<TslAbstractViewItem *>(objectAt(0));
    const QStandardItem *item = viewItem ? viewItem->modelItem() : nullptr;
    if (child != 0 || !item)
        return QString();
    if (inheritsClass(viewItem, "KeloTabItem") || inheritsClass(viewItem, "KeloNavigationTabItem")
        || inheritsClass(viewItem, "KeloSubTabItem"))
        return item->data(DisplayTextRole).toString();
    if (inheritsClass(viewItem, "TslInformItem"))
        return informItemValue(item);
    return QString();
}

int QAccessibleTslAbstractViewItem::navigateAncestor(int level, QAccessibleInterface **target) const
{
    // A row reached through its container counts that container as its parent.
    QObject *o = logicalParent();
    if (!o && objectAt(0))
        o = objectAt(0)->parent();
    if (!o && level <= 1)
        o = QCoreApplication::instance();
    for (int step = 2; step <= level && o; ++step) {
        QObject *p = o->parent();
        if (!p && step == level)
            p = QCoreApplication::instance();
        o = p;
    }
    *target = interfaceFor(o);
    return *target ? 0 : -1;
}
