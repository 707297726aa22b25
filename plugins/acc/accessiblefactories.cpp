#include "accessiblefactories.h"

#include "objectutils.h"
#include "qaccessiblegenericwidget.h"
#include "qaccessiblegraphicsscene.h"
#include "qaccessiblegraphicsview.h"
#include "qaccessiblegraphicswidget.h"
#include "qaccessiblemenuwidget.h"
#include "qaccessibletslabstractitemcontainer.h"
#include "qaccessibletslabstractviewitem.h"
#include "qaccessibletslframeitem.h"
#include "qaccessibletslhptreewidget.h"
#include "qaccessibletsllistwidget.h"
#include "qaccessibletsltab.h"
#include "qaccessibletsltreeitemcontainer.h"
#include "tslitems.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QMenu>

namespace {

// wrapped is the object as the interface sees it. An object already in QWidget's or QObject's
// destructor (or one the interface cannot wrap) gets an invalid interface around no object:
// Qt's cache would never drop one around it, its destroyed signal being sent already.
template <typename Interface> QAccessibleInterface *create(QObject *object, QObject *wrapped)
{
    if (wrapped && !isObjectInDestructor(object))
        return new Interface(wrapped);
    auto *iface = new Interface(nullptr);
    iface->releaseLater();
    return iface;
}

template <typename Interface> QAccessibleInterface *create(QObject *object)
{
    return create<Interface>(object, object);
}

template <typename Interface> QAccessibleInterface *createIfCast(const QMetaObject &mo, QObject *object)
{
    return object && mo.cast(object) ? create<Interface>(object) : nullptr;
}

template <typename Interface> QAccessibleInterface *createIfNamed(const char *className, QObject *object)
{
    if (!object || !inheritsClass(object, className))
        return nullptr;
    return create<Interface>(object, qobject_cast<QGraphicsWidget *>(object));
}

} // namespace

QAccessibleInterface *objectAccessibleFactory(const QString &, QObject *object)
{
    return object ? create<QAccessibleGenericObject>(object) : nullptr;
}

QAccessibleInterface *widgetAccessibleFactory(const QString &, QObject *object)
{
    return object && object->isWidgetType() ? create<QAccessibleGenericWidget>(object) : nullptr;
}

QAccessibleInterface *graphicsSceneAccessibleFactory(const QString &, QObject *object)
{
    return createIfCast<QAccessibleGraphicsScene>(QGraphicsScene::staticMetaObject, object);
}

QAccessibleInterface *graphicsViewAccessibleFactory(const QString &, QObject *object)
{
    return createIfCast<QAccessibleGraphicsView>(QGraphicsView::staticMetaObject, object);
}

QAccessibleInterface *graphicsWidgetAccessibleFactory(const QString &, QObject *object)
{
    return createIfCast<QAccessibleGraphicsWidget>(QGraphicsWidget::staticMetaObject, object);
}

QAccessibleInterface *menuAccessibleFactory(const QString &, QObject *object)
{
    return createIfCast<QAccessibleMenuWidget>(QMenu::staticMetaObject, object);
}

QAccessibleInterface *tslTabAccessibleFactory(const QString &, QObject *object)
{
    return createIfCast<QAccessibleTslTab>(TslTab::staticMetaObject, object);
}

QAccessibleInterface *tslListWidgetAccessibleFactory(const QString &, QObject *object)
{
    // The host's file list is served as a plain graphics widget, without row children.
    if (object && object->objectName() == QLatin1String("fileslist"))
        return nullptr;
    return createIfCast<QAccessibleTslListWidget>(TslListWidget::staticMetaObject, object);
}

QAccessibleInterface *tslHPTreeWidgetAccessibleFactory(const QString &, QObject *object)
{
    return createIfCast<QAccessibleTslHPTreeWidget>(TslHPTreeWidget::staticMetaObject, object);
}

QAccessibleInterface *tslFrameItemAccessibleFactory(const QString &, QObject *object)
{
    return createIfCast<QAccessibleTslFrameItem>(TslFrameItem::staticMetaObject, object);
}

QAccessibleInterface *tslTreeItemContainerAccessibleFactory(const QString &, QObject *object)
{
    return createIfCast<QAccessibleTslTreeItemContainer>(TslTreeItemContainer::staticMetaObject, object);
}

QAccessibleInterface *tslAbstractItemContainerAccessibleFactory(const QString &, QObject *object)
{
    return createIfNamed<QAccessibleTslAbstractItemContainer>("TslAbstractItemContainer", object);
}

QAccessibleInterface *tslAbstractViewItemAccessibleFactory(const QString &, QObject *object)
{
    return createIfNamed<QAccessibleTslAbstractViewItem>("TslAbstractViewItem", object);
}

QVector<QAccessible::InterfaceFactory> accessibleFactories()
{
    return {objectAccessibleFactory,
            widgetAccessibleFactory,
            graphicsSceneAccessibleFactory,
            graphicsViewAccessibleFactory,
            graphicsWidgetAccessibleFactory,
            menuAccessibleFactory,
            tslTabAccessibleFactory,
            tslListWidgetAccessibleFactory,
            tslHPTreeWidgetAccessibleFactory,
            tslFrameItemAccessibleFactory,
            tslTreeItemContainerAccessibleFactory,
            tslAbstractItemContainerAccessibleFactory,
            tslAbstractViewItemAccessibleFactory};
}
