#include "objectutils.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <QRegularExpression>
#include <QWidget>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// QObject's private data, reached through the protected member it is declared as.
class ObjectData : public QObject
{
public:
    static const QObjectData *of(const QObject *object) { return (object->*(&ObjectData::d_ptr)).data(); }
};

std::optional<int> inIntRange(qlonglong value, const QString &text)
{
    if (value >= INT_MIN && value <= INT_MAX)
        return int(value);
    qWarning("kelotaviacc: the number in \"%s\" is out of range; command ignored", qPrintable(text));
    return std::nullopt;
}

} // namespace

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

bool isObjectInDestructor(QObject *object)
{
    if (!object)
        return false;
    if (isWidgetInDestructor(object))
        return true;
    const QObjectData *data = ObjectData::of(object);
    return !data || data->wasDeleted;
}

std::optional<int> commandNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (ok)
        return inIntRange(value, text);
    // Digits that did not convert are a number past 64 bits, not "no number".
    static const QRegularExpression digits(QStringLiteral("^\\s*[+-]?[0-9]+\\s*\\z"));
    if (digits.match(text).hasMatch())
        return inIntRange(LLONG_MAX, text);
    return 0;
}

std::optional<int> leadingNumber(const QByteArray &text)
{
    errno = 0;
    const long long value = std::strtoll(text.constData(), nullptr, 10);
    if (errno == ERANGE)
        return inIntRange(LLONG_MAX, QString::fromLatin1(text));
    return inIntRange(value, QString::fromLatin1(text));
}
