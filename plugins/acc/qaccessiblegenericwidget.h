#ifndef QACCESSIBLEGENERICWIDGET_H
#define QACCESSIBLEGENERICWIDGET_H

#include "qaccessiblegenericobject.h"

class QWidget;

// Any native widget of the host.
class QAccessibleGenericWidget : public QAccessibleGenericObject
{
public:
    explicit QAccessibleGenericWidget(QObject *object);

    using QAccessibleGenericObject::rect;
    using QAccessibleGenericObject::state;
    QRect rect(int child) const override;
    quint32 state(int child) const override;
    QString valueText(int child) const override;
    int navigateFocusChild(int index, QAccessibleInterface **target) const override;

protected:
    QWidget *widget() const;
};

#endif // QACCESSIBLEGENERICWIDGET_H
