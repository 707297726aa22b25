#pragma once

#include "toolkit/core/moclassregistration.h"

// The start-up registrations of the setup program and the uninstaller, in their fixed order:
// MoFrameWindow, the program's own classes (own), the shared message box, then the
// toolkit's classes. The order decides which of two classes declaring one class id keeps
// it: the programs' check box and message box come before the toolkit's. Run from one
// static initialiser of the program's entry, before anything builds a class record.
void registerInstallerClasses(const MoClassRegistrar *own, int count);
