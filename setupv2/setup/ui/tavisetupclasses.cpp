#include "setupv2/setup/ui/tavisetupclasses.h"

#include "setupv2/common/taviinstallerclasses.h"
#include "setupv2/setup/ui/tavicheckbox.h"

void registerSetupClasses()
{
    static const MoClassRegistrar kSetupClasses[] = {&TaviCheckBox::registerClass};
    registerInstallerClasses(kSetupClasses, 1);
}
