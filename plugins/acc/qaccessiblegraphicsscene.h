#ifndef QACCESSIBLEGRAPHICSSCENE_H
#define QACCESSIBLEGRAPHICSSCENE_H

#include "qaccessiblegenericobject.h"

class QGraphicsScene;

class QAccessibleGraphicsScene : public QAccessibleGenericObject
{
public:
    explicit QAccessibleGraphicsScene(QObject *object);

    using QAccessibleGenericObject::rect;
    using QAccessibleGenericObject::state;
    QRect rect(int child) const override;
    quint32 state(int child) const override;
    QString nameText(int child) const override;

    // The scene's rectangle on the screen, placed at its view's viewport; empty without a view.
    static QRect globalSceneRect(QGraphicsScene *scene);
};

#endif // QACCESSIBLEGRAPHICSSCENE_H
