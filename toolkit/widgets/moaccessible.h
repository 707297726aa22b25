#pragma once

class MoAccessibleInterface;
class MoClassInfo;
class MoGraphicsItem;
class MoRttiObject;

// Makes the accessibility interface of an object of one class, or null.
using MoAccessibleFactory = MoAccessibleInterface *(*)(MoRttiObject *object);

// A new interface for the object (owned by the caller), or null. The factories of the
// object's class and its ancestors are asked first, nearest class first; then the
// application and every graphics item get the toolkit's own interfaces.
MoAccessibleInterface *queryAccessible(MoRttiObject *object);

// The first registration for a class wins; a null factory is ignored.
void registerAccessibleFactory(const MoClassInfo *classInfo, MoAccessibleFactory factory);

// A push button (check boxes included) with the push-button role and its label as name.
MoAccessibleInterface *createPushButtonAccessible(MoRttiObject *object);
// Registers it for MoPushButton; the application object does this at start-up.
void registerPushButtonAccessible();

// A widget that shows nothing and only catches clicks (laid over another one while that must
// not be used) is left out of the accessibility tree with its children; it still covers
// what lies beneath it.
void setAccessibleIgnored(MoGraphicsItem *item, bool ignored);
bool isAccessibleIgnored(MoGraphicsItem *item);
