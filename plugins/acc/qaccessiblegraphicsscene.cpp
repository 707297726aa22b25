#include "qaccessiblegraphicsscene.h"

#include <QGraphicsScene>
#include <QGraphicsView>

QAccessibleGraphicsScene::QAccessibleGraphicsScene(QObject *object)
    : QAccessibleGenericObject(object)
{
}

QRect QAccessibleGraphicsScene::globalSceneRect(QGraphicsScene *scene)
{
    QGraphicsView *view = scene ? qobject_cast<QGraphicsView *>(scene->parent()) : nullptr;
    if (!view)
        return QRect();
    const QRectF r = scene->sceneRect();
    return QRect(view->viewport()->mapToGlobal(QPoint(0, 0)), QSize(int(r.width()), int(r.height())));
}

QRect QAccessibleGraphicsScene::rect(int child) const
{
    if (child < 0)
        return QRect();
    return globalSceneRect(qobject_cast<QGraphicsScene *>(object()));
}

quint32 QAccessibleGraphicsScene::state(int child) const
{
    quint32 s = QAccessibleGenericObject::state(child);
    QGraphicsScene *scene = qobject_cast<QGraphicsScene *>(object());
    if (scene && scene->hasFocus())
        s |= Qt4Acc::Focused;
    return s;
}

QString QAccessibleGraphicsScene::nameText(int child) const
{
    const QString name = QAccessibleGenericObject::nameText(child);
    return name.isEmpty() ? QStringLiteral("QGraphicsScene") : name;
}
