#ifndef OBJECTUTILS_H
#define OBJECTUTILS_H

#include <QString>

#include <optional>

class QByteArray;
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
// True for any object whose destruction has reached QWidget's or QObject's destructor: Qt
// has sent (or is about to send) its destroyed signal, so nothing can follow its end any more.
bool isObjectInDestructor(QObject *object);

// The decimal number a command carries, read as QString::toInt reads it: a text that is no
// number counts as 0. A number that does not fit in an int gives nothing (and a warning):
// never 0, never a wrapped value.
std::optional<int> commandNumber(const QString &text);
// The same for atoi's reading: leading blanks and a sign, whatever follows ignored.
std::optional<int> leadingNumber(const QByteArray &text);

#endif // OBJECTUTILS_H
