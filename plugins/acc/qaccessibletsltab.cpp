#include "qaccessibletsltab.h"

#include "objectutils.h"
#include "tslitems.h"

QAccessibleTslTab::QAccessibleTslTab(QObject *object)
    : QAccessibleGraphicsWidget(object)
{
}

int QAccessibleTslTab::childCount() const
{
    auto *tab = qobject_cast<TslTab *>(object());
    return tab ? tab->tabCount() : 0;
}

QString QAccessibleTslTab::valueText(int) const
{
    auto *tab = qobject_cast<TslTab *>(object());
    return tab ? tab->itemText(tab->currentIndex()) : QString();
}

void QAccessibleTslTab::setValueText(int, const QString &text)
{
    auto *tab = qobject_cast<TslTab *>(object());
    const std::optional<int> value = leadingNumber(text.toLatin1());
    if (tab && value && *value >= 0 && *value < childCount())
        tab->setCurrentIndex(*value);
}
