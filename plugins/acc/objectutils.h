#ifndef OBJECTUTILS_H
#define OBJECTUTILS_H

#include <QString>

class QObject;

// True when a meta-object on the object's class chain is named className (case-sensitive).
bool inheritsClass(const QObject *object, const QString &className);
bool inheritsClass(const QObject *object, const char *className);
// True when candidate is object or one of its QObject ancestors.
bool isAncestorOrSelf(const QObject *candidate, const QObject *object);
// Nearest ancestor (object itself excluded) whose objectName is name, or null.
QObject *ancestorByObjectName(const QObject *object, const QString &name);
// Highest meta-method index, past QObject's own methods, whose name is name; -1 when none.
int methodIndexByName(const QObject *object, const QString &name);
// True for a widget whose destructor has begun (or that has no widget data).
bool isWidgetInDestructor(QObject *object);

#endif // OBJECTUTILS_H
