#ifndef QACCESSIBLEMENUWIDGET_H
#define QACCESSIBLEMENUWIDGET_H

#include "qaccessiblegenericwidget.h"

class QAction;
class QMenu;

// A menu; its actions are the children 1..n.
class QAccessibleMenuWidget : public QAccessibleGenericWidget
{
public:
    explicit QAccessibleMenuWidget(QObject *object);

    using QAccessibleGenericObject::rect;
    using QAccessibleGenericObject::state;
    int childCount() const override;
    QRect rect(int child) const override;
    quint32 state(int child) const override;
    QString nameText(int child) const override;
    QString valueText(int child) const override;
    int navigateChild(int index, QAccessibleInterface **target) const override;
    void setValueText(int child, const QString &text) override;
    bool doDefaultAction(int child, const QVariantList &params) override;

private:
    QMenu *menu() const;
    bool inRange(int child) const;
    QAction *actionAt(int child) const;
};

#endif // QACCESSIBLEMENUWIDGET_H
