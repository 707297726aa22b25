#include "qaccessibletsltreeitemcontainer.h"

#include "objectutils.h"
#include "qaccessibletslabstractviewitem.h"
#include "simulateinput.h"
#include "tslitems.h"

#include <QGraphicsSceneMouseEvent>
#include <QPointer>
#include <QStandardItem>

#include <climits>

QAccessibleTslTreeItemContainer::QAccessibleTslTreeItemContainer(QObject *object)
    : QAccessibleGraphicsWidget(object)
{
}

int QAccessibleTslTreeItemContainer::childCount() const
{
    auto *container = qobject_cast<TslTreeItemContainer *>(object());
    return container ? container->viewItemCount() : 0;
}

QObject *QAccessibleTslTreeItemContainer::objectAt(int child) const
{
    auto *container = qobject_cast<TslTreeItemContainer *>(object());
    if (!container || child == 0)
        return container;
    return child >= 1 && child <= container->viewItemCount() ? container->treeItemAt(child - 1) : nullptr;
}

QRect QAccessibleTslTreeItemContainer::rect(int child) const
{
    if (child < 0) {
        warnSubelement("QAccessibleWidget", child, objectAt(0));
        return QRect();
    }
    if (child == 0) {
        auto *container = qobject_cast<TslTreeItemContainer *>(object());
        return graphicsWidgetRect(container ? container->parentWidget() : nullptr);
    }
    return graphicsWidgetRect(qobject_cast<QGraphicsWidget *>(objectAt(child)));
}

QAccessible::Role QAccessibleTslTreeItemContainer::role(int child) const { return rowRole(child); }

quint32 QAccessibleTslTreeItemContainer::state(int child) const
{
    quint32 s = QAccessibleGraphicsWidget::state(child);
    auto *row = child > 0 ? qobject_cast<TslTreeViewItem *>(objectAt(child)) : nullptr;
    if (row && row->isFolder())
        s |= Qt4Acc::ExtSelectable;
    return s;
}

QString QAccessibleTslTreeItemContainer::nameText(int child) const
{
    QObject *container = object();
    if (child < 1)
        return container ? container->objectName() : QString();
    return rowName(container, child);
}

QString QAccessibleTslTreeItemContainer::valueText(int child) const
{
    auto *container = qobject_cast<TslTreeItemContainer *>(object());
    if (!container)
        return QString();
    if (child == 0)
        return nameText(container->selectedIndex() + 1);
    auto *row = qobject_cast<TslTreeViewItem *>(objectAt(child));
    const QStandardItem *item = row ? row->modelItem() : nullptr;
    if (!item)
        return QString();
    const QString name = container->objectName();
    if (name == QLatin1String("channelTreeContainer"))
        return row->isFolder() ? item->text() : QString();
    if (name == QLatin1String("groupListTreeContainer"))
        return item->text() + QStringLiteral("$UnReadMsgNum:")
            + item->data(QAccessibleTslAbstractViewItem::UnreadCountRole).toString();
    return item->text();
}

int QAccessibleTslTreeItemContainer::navigateChild(int index, QAccessibleInterface **) const
{
    return index >= 1 && index <= childCount() ? index : -1;
}

namespace {

// Where a row of the buddy tree is clicked: just inside its left edge; elsewhere its centre.
QPoint rowClickPoint(const QObject *container, const QGraphicsWidget *row)
{
    if (container->objectName() == QLatin1String("keloImBuddyTreeContainer"))
        return QPoint(5, int(row->size().height() / 2));
    return QPoint(-1, -1);
}

} // namespace

void QAccessibleTslTreeItemContainer::setValueText(int child, const QString &text)
{
    auto *container = qobject_cast<TslTreeItemContainer *>(object());
    if (container && child == 0) {
        if (text == QLatin1String("$CollapseAll")) {
            setFoldersExpanded(false);
            return;
        }
        if (text == QLatin1String("$ExpandAll")) {
            setFoldersExpanded(true);
            return;
        }
        if (text.startsWith(QLatin1String("$SetScrollPos:"))) {
            auto *tree = qobject_cast<TslTreeWidget *>(container->parent());
            const qint64 rows = childCount();
            if (!tree || rows == 0)
                return;
            const qint64 range = container->height() - tree->height();
            if (range < 1)
                return;
            const std::optional<int> number = commandNumber(text.mid(14));
            if (!number)
                return;
            qint64 n = *number;
            if (n < 5)
                n = 5;
            else if (n + 5 > rows)
                n = rows;
            // Fewer than five rows would make the formula negative: such a tree has nothing to scroll.
            const qint64 position = rows <= 5 ? 0 : (n - 5) * range * rows / ((rows - 5) * (rows - 5));
            tree->setScrollPos(int(qBound<qint64>(0, position, INT_MAX)));
            return;
        }
    } else if (container && child >= 1) {
        auto *row = qobject_cast<TslTreeViewItem *>(objectAt(child));
        if (row && (text == QLatin1String("$Double-Click") || text == QLatin1String("$Right-Click"))) {
            const QPoint p = rowClickPoint(container, row);
            const bool doubleClick = text == QLatin1String("$Double-Click");
            simulateSceneClick(row, p.x(), p.y(), doubleClick, !doubleClick);
            return;
        }
    }
    QAccessibleGraphicsWidget::setValueText(child, text);
}

void QAccessibleTslTreeItemContainer::setFoldersExpanded(bool expanded)
{
    // The host's slot may delete the container, and with it this interface: from the first
    // call on, only the guarded container is read.
    const QPointer<TslTreeItemContainer> container = qobject_cast<TslTreeItemContainer *>(object());
    for (int row = 0; container && row < container->viewItemCount(); ++row) {
        TslTreeViewItem *item = container->treeItemAt(row);
        if (!item || !item->isFolder() || item->isExpanded() == expanded)
            continue;
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
        event.setButton(Qt::LeftButton);
        // Direct: the event lives on this stack only for the call.
        QMetaObject::invokeMethod(container, "on_treeItem_clicked", Qt::DirectConnection,
                                  Q_ARG(QGraphicsSceneMouseEvent *, &event), Q_ARG(int, row));
    }
}

bool QAccessibleTslTreeItemContainer::doDefaultAction(int child, const QVariantList &)
{
    auto *container = qobject_cast<TslTreeItemContainer *>(object());
    if (child == 0) {
        setFoldersExpanded(true);
    } else if (auto *row = qobject_cast<QGraphicsWidget *>(objectAt(child))) {
        const QPoint p = rowClickPoint(container, row);
        simulateSceneClick(row, p.x(), p.y(), false, false);
    }
    return true;
}
