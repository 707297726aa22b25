#include "qaccessibletslframeitem.h"

#include "simulateinput.h"
#include "tslitems.h"

QAccessibleTslFrameItem::QAccessibleTslFrameItem(QObject *object)
    : QAccessibleGraphicsWidget(object)
{
}

QString QAccessibleTslFrameItem::valueText(int) const
{
    QObject *frame = object();
    auto *tab = frame ? qobject_cast<TslTab *>(frame->parent()) : nullptr;
    if (!tab)
        return QString();
    const int position = tab->children().indexOf(frame);
    return position < 0 ? QString() : tab->itemText(position);
}

bool QAccessibleTslFrameItem::doDefaultAction(int, const QVariantList &)
{
    simulateSceneClick(qobject_cast<QGraphicsWidget *>(object()), -1, -1, false, false);
    return true;
}
