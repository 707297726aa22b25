#include "qaccessibletsltab.h"

#include "tslitems.h"

#include <cstdlib>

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
    const int value = std::atoi(text.toLatin1().constData());
    if (tab && value >= 0 && value < childCount())
        tab->setCurrentIndex(value);
}
