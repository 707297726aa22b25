// The uninstaller's start-up registrations: the setup program's order without the setup's
// check box, so the shared message box keeps its class id here as well.
#include "setupv2/common/taviinstallerclasses.h"

namespace {

const bool s_classesRegistered = (registerInstallerClasses(nullptr, 0), true);

} // namespace
