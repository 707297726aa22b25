#ifndef QACCESSIBLEGRAPHICSVIEW_H
#define QACCESSIBLEGRAPHICSVIEW_H

#include "qaccessiblegenericobject.h"

class QAccessibleGraphicsView : public QAccessibleGenericObject
{
public:
    explicit QAccessibleGraphicsView(QObject *object);

    using QAccessibleGenericObject::rect;
    using QAccessibleGenericObject::state;
    int relationTo(int child, const QAccessibleInterface *other, int otherChild) const override;
    QRect rect(int child) const override;
    quint32 state(int child) const override;
    QString valueText(int child) const override;
};

#endif // QACCESSIBLEGRAPHICSVIEW_H
