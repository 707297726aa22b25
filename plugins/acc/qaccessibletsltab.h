#ifndef QACCESSIBLETSLTAB_H
#define QACCESSIBLETSLTAB_H

#include "qaccessiblegraphicswidget.h"

// A tab bar; its children are the tabs.
class QAccessibleTslTab : public QAccessibleGraphicsWidget
{
public:
    explicit QAccessibleTslTab(QObject *object);
    int childCount() const override;
    QString valueText(int child) const override;
    void setValueText(int child, const QString &text) override;
};

#endif // QACCESSIBLETSLTAB_H
