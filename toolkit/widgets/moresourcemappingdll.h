#pragma once

#include "toolkit/widgets/moresourcemapping.h"

// The "dll" scheme: files compiled into the program, added as resource packs.
class MoResourceMappingDLL : public MoResourceMapping
{
    MO_DECLARE_CLASS(MoResourceMappingDLL)

public:
    MoResourceMappingDLL() = default;

    // Adds count entries: names[i] (relative, system code page) under "dll:///" + name,
    // sizes[i] bytes each, stored back to back in the dataSize bytes at data. Empty
    // entries are skipped, names with a ".." step or a leading separator refused. False,
    // with the entries before it kept, when a table is missing, a size is negative or an
    // entry would reach past the data.
    bool addResources(int count, const char *const *names, const unsigned char *data, size_t dataSize,
                      const int *sizes);
};
