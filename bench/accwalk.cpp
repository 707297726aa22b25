// An accessibility client walks every row of a 10,000-row host tree through the plug-in, and
// the same walk over Qt's own item-view accessibles; prints both times and their ratio.

#include "kelotaviacc.h"
#include "tslitems.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QStandardItemModel>
#include <QTreeView>

#include <cstdio>

namespace {

constexpr int Rows = 10000;
constexpr int Rounds = 5;

// Reads what a screen reader reads of every child; returns the milliseconds taken.
double walk(QAccessibleInterface *root, int *checksum)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *row = root->child(i);
        *checksum += row->text(QAccessible::Name).size() + row->text(QAccessible::Value).size() + int(row->role())
            + int(row->state().focused) + row->rect().height();
    }
    return t.nsecsElapsed() / 1e6;
}

void report(const char *what, double host, double qt)
{
    std::printf("%-26s host tree %8.2f ms   Qt tree view %8.2f ms   ratio %.2fx (goal <= 1.5x)\n", what, host, qt,
                host / qt);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QStandardItemModel model(Rows, 1);
    for (int i = 0; i < Rows; ++i)
        model.setItem(i, 0, new QStandardItem(QStringLiteral("user%1").arg(i)));
    QTreeView treeView;
    treeView.setHeaderHidden(true);
    treeView.setModel(&model);
    treeView.resize(300, 400);
    treeView.show();
    // Qt's own interface is made before the plug-in's factories are installed, so it stays Qt's.
    QAccessibleInterface *qtRoot = QAccessible::queryAccessibleInterface(&treeView);

    initKeloAT();
    QGraphicsView view;
    auto *scene = new QGraphicsScene(0, 0, 300, 400, &view);
    view.setScene(scene);
    auto *tree = new TslHPTreeWidget;
    tree->setObjectName(QStringLiteral("buddies"));
    scene->addItem(tree);
    tree->setGeometry(0, 0, 300, 400);
    for (int i = 0; i < Rows; ++i)
        tree->model()->addRow(uint(i), QStringLiteral("user%1").arg(i), i % 100 == 0);
    view.show();
    QAccessibleInterface *hostRoot = QAccessible::queryAccessibleInterface(tree);

    // Qt's tree counts its header as one more child.
    if (hostRoot->childCount() != Rows || qtRoot->childCount() < Rows) {
        std::fprintf(stderr, "accwalk: expected %d rows, host tree has %d, Qt tree view %d\n", Rows,
                     hostRoot->childCount(), qtRoot->childCount());
        return 1;
    }
    int checksum = 0;
    const double hostFirst = walk(hostRoot, &checksum);
    const double qtFirst = walk(qtRoot, &checksum);
    double hostRepeat = 0;
    double qtRepeat = 0;
    for (int r = 0; r < Rounds; ++r) {
        hostRepeat += walk(hostRoot, &checksum);
        qtRepeat += walk(qtRoot, &checksum);
    }
    std::printf("Walk of %d rows (name, value, role, state, rectangle of each), checksum %d\n", Rows, checksum);
    report("first walk:", hostFirst, qtFirst);
    report("later walks (average):", hostRepeat / Rounds, qtRepeat / Rounds);
    return 0;
}
