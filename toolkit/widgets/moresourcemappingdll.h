#pragma once

#include "toolkit/widgets/moresourcemapping.h"

// The "dll" scheme: files compiled into the program, added as resource packs.
class MoResourceMappingDLL : public MoResourceMapping
{
    MO_DECLARE_CLASS(MoResourceMappingDLL)

public:
    MoResourceMappingDLL() = default;

    // Adds count entries: names[i] (relative, system code page) under "dll:///" + name,
    // sizes[i] bytes each, stored back to back in data. Empty entries are skipped, names
    // with a ".." step or a leading separator refused. False, with the entries before it
    // kept, when a table is missing or a size is negative.
    bool addResources(int count, const char *const *names, const unsigned char *data, const int *sizes);
};
