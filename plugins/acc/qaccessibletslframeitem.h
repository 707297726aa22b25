#ifndef QACCESSIBLETSLFRAMEITEM_H
#define QACCESSIBLETSLFRAMEITEM_H

#include "qaccessiblegraphicswidget.h"

// A frame item; inside a tab bar its value is its tab's text.
class QAccessibleTslFrameItem : public QAccessibleGraphicsWidget
{
public:
    explicit QAccessibleTslFrameItem(QObject *object);
    QString valueText(int child) const override;
    bool doDefaultAction(int child, const QVariantList &params) override;
};

#endif // QACCESSIBLETSLFRAMEITEM_H
