#ifndef QACCESSIBLEGRAPHICSWIDGET_H
#define QACCESSIBLEGRAPHICSWIDGET_H

#include "qaccessiblegenericobject.h"

class QGraphicsWidget;

// The framework's controls: their protocol values and the main value-text command interpreter.
class QAccessibleGraphicsWidget : public QAccessibleGenericObject
{
public:
    explicit QAccessibleGraphicsWidget(QObject *object);

    using QAccessibleGenericObject::rect;
    using QAccessibleGenericObject::state;
    int relationTo(int child, const QAccessibleInterface *other, int otherChild) const override;
    QRect rect(int child) const override;
    quint32 state(int child) const override;
    QString valueText(int child) const override;
    void setValueText(int child, const QString &text) override;
    bool doDefaultAction(int child, const QVariantList &params) override;

    // A graphics widget's rectangle on the screen, through the first view of its scene.
    static QRect graphicsWidgetRect(QGraphicsWidget *widget);
    // Row children of the framework's lists and trees: "<objectName>_<row>", PushButton role.
    static QString rowName(const QObject *control, int child);
    static QAccessible::Role rowRole(int child);
    // "$Checked|" or "$Unchecked|", the marker before a checkable control's text.
    static QString checkMarker(bool checked);

protected:
    QGraphicsWidget *widgetAt(int child) const;
    static void warnSubelement(const char *className, int child, const QObject *object);
};

#endif // QACCESSIBLEGRAPHICSWIDGET_H
