#include "toolkit/widgets/moaccessible.h"

#include "base/momap.h"
#include "base/moglobalstatic.h"
#include "toolkit/core/moapplication.h"
#include "toolkit/core/mowindowadapter.h"
#include "toolkit/widgets/moaccessibleapplication.h"
#include "toolkit/widgets/moaccessiblecomobject.h"
#include "toolkit/widgets/moaccessibleframewindow.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/mopushbutton.h"

#include <memory>

namespace {

using FactoryMap = MoMap<const MoClassInfo *, MoAccessibleFactory>;
MoGlobalStatic<FactoryMap> accessibleFactories;

// A dynamic property of the item, so the mark lives and dies with it.
const wchar_t kIgnoredProperty[] = L"accessibleIgnored";

// What the window adapter asks for the frame-window item of its scene.
IUnknown *comObjectOf(MoGraphicsItem *item)
{
    return MoAccessibleComObject::create(queryAccessible(item));
}

bool accessibleNameOf(MoGraphicsItem *item, MoString *name)
{
    const std::unique_ptr<MoAccessibleInterface> accessible(queryAccessible(item));
    if (!accessible)
        return false;
    *name = accessible->text(MoAccessibleInterface::Name, 0);
    return true;
}

int installAccessibility()
{
    MoAccessibleHooks hooks;
    hooks.comObject = &comObjectOf;
    hooks.name = &accessibleNameOf;
    MoWindowAdapter::setAccessibleHooks(hooks);
    MoApplication::setAccessibleStartup(&registerPushButtonAccessible);
    return 1;
}

} // namespace

// Linked in by name (see CMakeLists.txt), so every program with this library answers
// WM_GETOBJECT and WM_GETTEXT and registers the push-button factory at start-up.
extern "C" const int moAccessibilityLinked = installAccessibility();

MoAccessibleInterface *queryAccessible(MoRttiObject *object)
{
    if (!object)
        return nullptr;
    const FactoryMap *factories = accessibleFactories.instance();
    if (factories && !factories->isEmpty()) {
        for (const MoClassInfo *info = object->classInfo(); info; info = info->parent()) {
            const MoAccessibleFactory factory = factories->value(info, nullptr);
            if (MoAccessibleInterface *accessible = factory ? factory(object) : nullptr)
                return accessible;
        }
    }
    auto *item = moCast<MoGraphicsItem>(object);
    if (!item) {
        auto *application = moCast<MoApplication>(object);
        return application ? new MoAccessibleApplication(application) : nullptr;
    }
    if (auto *window = moCast<MoFrameWindow>(item))
        return new MoAccessibleFrameWindow(window);
    return new MoAccessibleWidget(item, MoAccessibleInterface::ClientRole);
}

void registerAccessibleFactory(const MoClassInfo *classInfo, MoAccessibleFactory factory)
{
    FactoryMap *factories = accessibleFactories.instance();
    if (!factory || !classInfo || !factories || factories->contains(classInfo))
        return;
    factories->insert(classInfo, factory);
}

MoAccessibleInterface *createPushButtonAccessible(MoRttiObject *object)
{
    auto *button = moCast<MoPushButton>(object);
    if (!button)
        return nullptr;
    const MoString label = button->textItem() ? button->textItem()->text() : MoString();
    return new MoAccessibleWidget(button, MoAccessibleInterface::PushButtonRole, label);
}

void registerPushButtonAccessible()
{
    registerAccessibleFactory(MoPushButton::staticClassInfo(), &createPushButtonAccessible);
}

void setAccessibleIgnored(MoGraphicsItem *item, bool ignored)
{
    if (item)
        item->setProperty(MoString(kIgnoredProperty), MoVariant(ignored));
}

bool isAccessibleIgnored(MoGraphicsItem *item)
{
    return item && item->property(MoString(kIgnoredProperty)).toBool();
}
