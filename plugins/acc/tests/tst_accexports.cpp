// The built plug-in as a host loads it: four plain exports and working factories.

#include "tslitems.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(PluginExportsTest, LoadedPluginExportsItsFourEntryPointsOnly)
{
    static int argc = 1;
    static char name[] = "tst_accexports";
    static char *argv[] = {name, nullptr};
    QApplication app(argc, argv);

    // The plug-in is built beside the test program.
    const QByteArray path = QFile::encodeName(QCoreApplication::applicationDirPath()
                                              + QStringLiteral("/libkelotaviacc.so"));
    void *plugin = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    for (const char *symbol : {"initTesselAT", "initKeloAT", "dummyKeloAccFunction", "postInvokeEvent"})
        EXPECT_NE(dlsym(plugin, symbol), nullptr) << symbol;
    EXPECT_EQ(dlsym(plugin, "_Z17methodIndexByNamePK7QObjectRK7QString"), nullptr);
    EXPECT_EQ(dlsym(plugin, "_ZN24QAccessibleGenericObjectC2EP7QObject"), nullptr);

    TslLineEdit edit;
    edit.setText(QStringLiteral("before"));
    reinterpret_cast<void (*)()>(dlsym(plugin, "dummyKeloAccFunction"))();
    reinterpret_cast<void (*)()>(dlsym(plugin, "initKeloAT"))();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("TslLineEdit"));
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("before"));
    iface->setText(QAccessible::Value, QStringLiteral("after"));
    EXPECT_EQ(edit.text(), QStringLiteral("after"));
}

} // namespace
