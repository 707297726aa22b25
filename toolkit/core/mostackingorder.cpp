#include "toolkit/core/mostackingorder.h"

#include "base/moglobal.h"
#include "toolkit/core/mographicsitem.h"

namespace {

// Insertion sort: stays inside the list whatever the comparator answers; lists are short.
template <typename Less>
void insertionSort(MoVector<MoGraphicsItem *> &items, Less less)
{
    for (int i = 1; i < items.size(); ++i) {
        MoGraphicsItem *item = items[i];
        int j = i;
        for (; j > 0 && less(item, items[j - 1]); --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}

} // namespace

bool siblingIndexLess(const MoGraphicsItem *a, const MoGraphicsItem *b)
{
    return a->siblingIndex() < b->siblingIndex();
}

bool siblingIndexGreater(const MoGraphicsItem *a, const MoGraphicsItem *b)
{
    return siblingIndexLess(b, a);
}

bool zValueLess(const MoGraphicsItem *a, const MoGraphicsItem *b)
{
    if (a->zValue() < b->zValue())
        return true;
    return moFuzzyCompare(a->zValue(), b->zValue()) && siblingIndexLess(a, b);
}

bool zValueGreater(const MoGraphicsItem *a, const MoGraphicsItem *b)
{
    return zValueLess(b, a);
}

bool stackingLess(const MoGraphicsItem *a, const MoGraphicsItem *b)
{
    const MoGraphicsItem *x = a;
    const MoGraphicsItem *y = b;
    int depthX = x->depth();
    int depthY = y->depth();
    while (depthX > depthY) {
        if (!x->parentItem())
            break;
        x = x->parentItem();
        --depthX;
        if (x == b)
            return false;
    }
    while (depthY > depthX) {
        if (!y->parentItem())
            break;
        y = y->parentItem();
        --depthY;
        if (y == a)
            return true;
    }
    while (x->parentItem() != y->parentItem() && x->parentItem() && y->parentItem()) {
        x = x->parentItem();
        y = y->parentItem();
    }
    return zValueLess(x, y);
}

bool stackingGreater(const MoGraphicsItem *a, const MoGraphicsItem *b)
{
    return stackingLess(b, a);
}

void sortItemsByZValue(MoVector<MoGraphicsItem *> &items, bool descending)
{
    insertionSort(items, descending ? &zValueGreater : &zValueLess);
}

void sortItemsBySiblingIndex(MoVector<MoGraphicsItem *> &items, bool descending)
{
    insertionSort(items, descending ? &siblingIndexGreater : &siblingIndexLess);
}

void sortItemsByStackingOrder(MoVector<MoGraphicsItem *> &items, bool descending)
{
    insertionSort(items, descending ? &stackingGreater : &stackingLess);
}

MoGraphicsItem *findAncestorWithFlag(MoGraphicsItem *item, unsigned int bits)
{
    for (; item; item = item->parentItem()) {
        if (item->flags() & bits)
            return item;
    }
    return nullptr;
}

MoGraphicsItem *findFirstItemWithFlag(const MoVector<MoGraphicsItem *> &items, unsigned int bits)
{
    if (items.isEmpty())
        return nullptr;
    for (MoGraphicsItem *item : items) {
        if (item && (item->flags() & bits))
            return item;
    }
    return findAncestorWithFlag(items.first(), bits);
}
