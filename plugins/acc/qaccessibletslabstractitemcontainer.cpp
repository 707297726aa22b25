#include "qaccessibletslabstractitemcontainer.h"

#include "tslitems.h"

QAccessibleTslAbstractItemContainer::QAccessibleTslAbstractItemContainer(QObject *object)
    : QAccessibleGraphicsWidget(object)
{
}

int QAccessibleTslAbstractItemContainer::childCount() const
{
    auto *container = qobject_cast<TslAbstractItemContainer *>(object());
    return container ? container->itemCount() : 0;
}

QObject *QAccessibleTslAbstractItemContainer::objectAt(int child) const
{
    auto *container = qobject_cast<TslAbstractItemContainer *>(object());
    if (container && child >= 1 && child <= container->itemCount())
        return container->itemAt(child - 1);
    return container;
}

QString QAccessibleTslAbstractItemContainer::nameText(int child) const
{
    QObject *container = object();
    QObject *p = container ? container->parent() : nullptr;
    if (child != 0 || !p)
        return QString();
    return QStringLiteral("%1Container").arg(p->objectName());
}

QString QAccessibleTslAbstractItemContainer::valueText(int child) const
{
    QObject *container = object();
    return child == 0 && container ? container->property("selectedIndex").toString() : QString();
}

int QAccessibleTslAbstractItemContainer::navigateChild(int index, QAccessibleInterface **target) const
{
    if (index < 1 || index > childCount())
        return -1;
    *target = interfaceFor(objectAt(index));
    if (QAccessibleGenericObject *row = fromInterface(*target))
        row->setLogicalParent(object());
    return 0;
}

int QAccessibleTslAbstractItemContainer::childIndexOf(const QAccessibleInterface *other) const
{
    QObject *otherObject = other ? other->object() : nullptr;
    const int count = childCount();
    for (int i = 1; otherObject && i <= count; ++i) {
        if (objectAt(i) == otherObject)
            return i;
    }
    return -1;
}
