#include "toolkit/core/mostackingorder.h"

#include "base/moglobal.h"
#include "toolkit/core/mographicsitem.h"

#include <algorithm>
#include <vector>

namespace {

// Bottom-up merge sort: stable, O(n log n) for the scene's long lists, and it stays
// inside the list whatever the comparator answers (the fuzzy z order is not strictly
// transitive).
template <typename Less>
void mergeSort(MoVector<MoGraphicsItem *> &items, Less less)
{
    const int count = items.size();
    if (count < 2)
        return;
    std::vector<MoGraphicsItem *> from(items.begin(), items.end());
    std::vector<MoGraphicsItem *> to(from.size());
    for (int width = 1; width < count; width *= 2) {
        for (int low = 0; low < count; low += 2 * width) {
            const int middle = std::min(low + width, count);
            const int high = std::min(low + 2 * width, count);
            int left = low;
            int right = middle;
            int out = low;
            // The right run goes first only when strictly less: equal items keep their order.
            while (left < middle && right < high)
                to[out++] = less(from[right], from[left]) ? from[right++] : from[left++];
            while (left < middle)
                to[out++] = from[left++];
            while (right < high)
                to[out++] = from[right++];
        }
        from.swap(to);
    }
    for (int i = 0; i < count; ++i)
        items[i] = from[i];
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
    mergeSort(items, descending ? &zValueGreater : &zValueLess);
}

void sortItemsBySiblingIndex(MoVector<MoGraphicsItem *> &items, bool descending)
{
    mergeSort(items, descending ? &siblingIndexGreater : &siblingIndexLess);
}

void sortItemsByStackingOrder(MoVector<MoGraphicsItem *> &items, bool descending)
{
    mergeSort(items, descending ? &stackingGreater : &stackingLess);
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
