#pragma once

#include "base/movector.h"

class MoGraphicsItem;

// Which item lies above which. Items are ordered by the z values and sibling indices of
// their branches below the deepest common ancestor; an ancestor lies below all of its
// descendants.
bool siblingIndexLess(const MoGraphicsItem *a, const MoGraphicsItem *b);
bool siblingIndexGreater(const MoGraphicsItem *a, const MoGraphicsItem *b);
// By z; fuzzily equal z values fall back to the sibling index.
bool zValueLess(const MoGraphicsItem *a, const MoGraphicsItem *b);
bool zValueGreater(const MoGraphicsItem *a, const MoGraphicsItem *b);
// True when a is drawn below b.
bool stackingLess(const MoGraphicsItem *a, const MoGraphicsItem *b);
bool stackingGreater(const MoGraphicsItem *a, const MoGraphicsItem *b);

// In place, with the "less" order or, descending, the "greater" one. The fuzzy z order is
// not strictly transitive, so the sorts stay inside the list whatever it answers.
void sortItemsByZValue(MoVector<MoGraphicsItem *> &items, bool descending);
void sortItemsBySiblingIndex(MoVector<MoGraphicsItem *> &items, bool descending);
void sortItemsByStackingOrder(MoVector<MoGraphicsItem *> &items, bool descending);

// The item or its nearest ancestor with any of the flag bits; null when none has them.
MoGraphicsItem *findAncestorWithFlag(MoGraphicsItem *item, unsigned int bits);
// The first item of the list with any of the bits, else the first item's ancestor with
// them; null for an empty list.
MoGraphicsItem *findFirstItemWithFlag(const MoVector<MoGraphicsItem *> &items, unsigned int bits);
