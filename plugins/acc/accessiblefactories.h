#ifndef ACCESSIBLEFACTORIES_H
#define ACCESSIBLEFACTORIES_H

#include <QAccessible>
#include <QVector>

class QAccessibleInterface;
class QObject;
class QString;

// Each factory ignores the key and decides on the object alone; Qt asks the last installed
// first, and caches and owns what they return.
QAccessibleInterface *objectAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *widgetAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *graphicsSceneAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *graphicsViewAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *graphicsWidgetAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *menuAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *tslTabAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *tslListWidgetAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *tslHPTreeWidgetAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *tslFrameItemAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *tslTreeItemContainerAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *tslAbstractItemContainerAccessibleFactory(const QString &key, QObject *object);
QAccessibleInterface *tslAbstractViewItemAccessibleFactory(const QString &key, QObject *object);

// The thirteen factories in the order of installation.
QVector<QAccessible::InterfaceFactory> accessibleFactories();

#endif // ACCESSIBLEFACTORIES_H
