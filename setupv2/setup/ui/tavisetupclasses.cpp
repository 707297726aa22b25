#include "setupv2/setup/ui/tavisetupclasses.h"

#include "setupv2/common/taviinstallerclasses.h"
#include "setupv2/setup/ui/tavicheckbox.h"
#include "setupv2/setup/ui/tavicheckboxaccessible.h"
#include "toolkit/widgets/moaccessible.h"

void registerSetupClasses()
{
    static const MoClassRegistrar kSetupClasses[] = {&TaviCheckBox::registerClass};
    registerInstallerClasses(kSetupClasses, 1);
    // Its own accessibility interface: the push button's would not tell whether it is ticked.
    registerAccessibleFactory(TaviCheckBox::staticClassInfo(), &TaviCheckBoxAccessible::create);
}
