#ifndef KELOTAVIACC_H
#define KELOTAVIACC_H

#include <QList>
#include <QString>
#include <QVariant>

class QObject;

// The plug-in's four exports, by their plain names.
extern "C" {
// Installs the plug-in's accessible factories; call once the application object exists.
Q_DECL_EXPORT void initTesselAT();
Q_DECL_EXPORT void initKeloAT();
Q_DECL_EXPORT void dummyKeloAccFunction();
// Calls object's method named method later, from object's own event loop, with copies of args.
// Among methods of that name the highest-numbered one whose parameters match args is called;
// when none matches, nothing is posted.
Q_DECL_EXPORT void postInvokeEvent(QObject *object, QString method, QList<QVariant> args);
}

#endif // KELOTAVIACC_H
