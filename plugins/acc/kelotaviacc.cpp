#include "kelotaviacc.h"

#include "accessiblefactories.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QObject>

namespace {

constexpr int MaxInvokeArguments = 10;

bool parametersMatch(const QMetaMethod &method, const QList<QVariant> &args)
{
    if (method.parameterCount() != args.size())
        return false;
    for (int i = 0; i < args.size(); ++i) {
        if (!args.at(i).isValid() || method.parameterType(i) != args.at(i).userType())
            return false;
    }
    return true;
}

} // namespace

void initTesselAT()
{
    for (QAccessible::InterfaceFactory factory : accessibleFactories())
        QAccessible::installFactory(factory);
}

void initKeloAT() { initTesselAT(); }

void dummyKeloAccFunction() { }

void postInvokeEvent(QObject *object, QString method, QList<QVariant> args)
{
    if (!object)
        return;
    if (args.size() > MaxInvokeArguments) {
        qWarning("postInvokeEvent: %d arguments for %s are more than a queued call carries; nothing posted.",
                 int(args.size()), qPrintable(method));
        return;
    }
    const QMetaObject *mo = object->metaObject();
    const QByteArray name = method.toLatin1();
    bool named = false;
    for (int i = mo->methodCount() - 1; i >= QObject::staticMetaObject.methodCount(); --i) {
        const QMetaMethod candidate = mo->method(i);
        if (candidate.name() != name)
            continue;
        named = true;
        if (!parametersMatch(candidate, args))
            continue;
        QGenericArgument a[MaxInvokeArguments];
        for (int k = 0; k < args.size(); ++k)
            a[k] = QGenericArgument(args.at(k).typeName(), args.at(k).constData());
        candidate.invoke(object, Qt::QueuedConnection, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
        return;
    }
    if (named) {
        qWarning("postInvokeEvent: %s::%s has no overload taking the given arguments; nothing posted.", mo->className(),
                 name.constData());
    }
}
