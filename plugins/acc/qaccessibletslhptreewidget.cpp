#include "qaccessibletslhptreewidget.h"

#include "objectutils.h"
#include "simulateinput.h"
#include "tslitems.h"

QAccessibleTslHPTreeWidget::QAccessibleTslHPTreeWidget(QObject *object)
    : QAccessibleGraphicsWidget(object)
{
}

namespace {

TslHPTreeModel *hpModel(QObject *o)
{
    auto *tree = qobject_cast<TslHPTreeWidget *>(o);
    return tree ? tree->model() : nullptr;
}

qreal sliderOffset(const TslHPTreeWidget *tree)
{
    const TslScrollBar *bar = tree->scrollBar();
    return bar ? bar->sliderPosition() : 0;
}

} // namespace

int QAccessibleTslHPTreeWidget::childCount() const
{
    const TslHPTreeModel *model = hpModel(object());
    return model ? model->rowCount() : 0;
}

QRect QAccessibleTslHPTreeWidget::rect(int child) const
{
    if (child < 0) {
        warnSubelement("QAccessibleWidget", child, objectAt(0));
        return QRect();
    }
    const QRect r0 = QAccessibleGraphicsWidget::rect(0);
    auto *tree = qobject_cast<TslHPTreeWidget *>(object());
    if (child == 0 || !tree)
        return r0;
    const QRect r = tree->rowRect(child - 1);
    const int y = int(r.y() + r0.y() - sliderOffset(tree));
    return QRect(r.x() + r0.x(), y, r.width(), r.height());
}

QAccessible::Role QAccessibleTslHPTreeWidget::role(int child) const { return rowRole(child); }

quint32 QAccessibleTslHPTreeWidget::state(int child) const
{
    quint32 s = QAccessibleGraphicsWidget::state(child);
    const TslHPTreeModel *model = hpModel(object());
    if (model && child >= 1 && child <= childCount() && (model->getRowFlg(child - 1) & 1))
        s |= Qt4Acc::ExtSelectable;
    return s;
}

QString QAccessibleTslHPTreeWidget::nameText(int child) const
{
    QObject *tree = object();
    if (child == 0)
        return tree ? tree->objectName() : QString();
    return rowName(tree, child);
}

QString QAccessibleTslHPTreeWidget::valueText(int child) const
{
    QObject *tree = object();
    const TslHPTreeModel *model = hpModel(tree);
    if (!model)
        return QString();
    if (child == 0)
        return QStringLiteral("$Select:") + QString::number(model->selected());
    const int row = child - 1;
    const TslHPTreeItem *item = model->itemAtRow(row);
    if (!item)
        return QString();
    if (model->getRowFlg(row) & 1)
        return model->folderText(item->uid());
    QString value = model->itemText(item->uid());
    if (inheritsClass(tree, "KeloChannelUserTreeWidget")) {
        const QList<bool> vip = qvariant_cast<QList<bool>>(tree->property("userVIPRoles"));
        if (row < vip.size() && vip.at(row))
            value += QStringLiteral("$VIPRole:VIP");
    }
    return value;
}

int QAccessibleTslHPTreeWidget::navigateChild(int index, QAccessibleInterface **) const
{
    return index >= 1 && index <= childCount() ? index : -1;
}

void QAccessibleTslHPTreeWidget::setValueText(int child, const QString &text)
{
    auto *tree = qobject_cast<TslHPTreeWidget *>(object());
    if (tree && child > 0 && (text == QLatin1String("$Double-Click") || text == QLatin1String("$Right-Click"))) {
        // A row past the end has no place to click.
        if (child > childCount())
            return;
        const QRect r = tree->rowRect(child - 1);
        const int y = int(r.center().y() - sliderOffset(tree));
        const bool doubleClick = text == QLatin1String("$Double-Click");
        simulateSceneClick(tree, r.center().x(), y, doubleClick, !doubleClick);
        return;
    }
    if (tree && child == 0) {
        if (text == QLatin1String("$CollapseAll")) {
            tree->collapseAllFolders();
            return;
        }
        if (text == QLatin1String("$ExpandAll")) {
            tree->expandAllFolders();
            return;
        }
        if (text.startsWith(QLatin1String("$SetScrollPos:"))) {
            const std::optional<int> n = commandNumber(text.mid(14));
            if (n && tree->scrollBar() && childCount() >= 1)
                tree->scrollBar()->setSliderPosition(qreal(*n) * rect(1).height());
            return;
        }
    }
    QAccessibleGraphicsWidget::setValueText(child, text);
}

bool QAccessibleTslHPTreeWidget::doDefaultAction(int child, const QVariantList &)
{
    auto *tree = qobject_cast<TslHPTreeWidget *>(object());
    if (!tree)
        return true;
    if (child == 0) {
        tree->expandAllFolders();
    } else if (child < 0 || child > childCount()) {
        return false;
    } else {
        const QPoint c = tree->rowRect(child - 1).center();
        simulateSceneClick(tree, c.x(), c.y(), false, false);
    }
    return true;
}
