#include "objectutils.h"

#include <QMetaMethod>
#include <QObject>
#include <QWidget>

bool inheritsClass(const QObject *object, const QString &className)
{
    return inheritsClass(object, className.toLatin1().constData());
}

bool inheritsClass(const QObject *object, const char *className)
{
    if (!object)
        return false;
    for (const QMetaObject *mo = object->metaObject(); mo; mo = mo->superClass()) {
        if (qstrcmp(className, mo->className()) == 0)
            return true;
    }
    return false;
}

bool isAncestorOrSelf(const QObject *candidate, const QObject *object)
{
    if (!candidate)
        return false;
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == candidate)
            return true;
    }
    return false;
}

QObject *ancestorByObjectName(const QObject *object, const QString &name)
{
    if (!object)
        return nullptr;
    for (QObject *o = object->parent(); o; o = o->parent()) {
        if (o->objectName() == name)
            return o;
    }
    return nullptr;
}

int methodIndexByName(const QObject *object, const QString &name)
{
    if (!object)
        return -1;
    const QMetaObject *mo = object->metaObject();
    const QByteArray wanted = name.toLatin1();
    for (int i = mo->methodCount() - 1; i >= QObject::staticMetaObject.methodCount(); --i) {
        if (mo->method(i).name() == wanted)
            return i;
    }
    return -1;
}

bool isWidgetInDestructor(QObject *object)
{
    if (!object || !object->isWidgetType())
        return false;
    const QWidgetData *data = qt_qwidget_data(static_cast<QWidget *>(object));
    return !data || data->in_destructor;
}
