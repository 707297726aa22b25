#pragma once

#include "base/mobytearray.h"
#include "base/momap.h"
#include "base/mourl.h"
#include "toolkit/core/morttiobject.h"

class MoResourceMapping;

// Hands a URL to the mapping registered for its scheme: "dll" (compiled-in packs) and
// "file" (disk) from the start. Owns its mappings.
class MoResourceLib : public MoRttiObject
{
    MO_DECLARE_CLASS(MoResourceLib)

public:
    MoResourceLib();
    ~MoResourceLib() override;

    // The library, made on first use; null after exit-time destruction.
    static MoResourceLib *instance();

    // Creates the mapping through the class record. False when the scheme is taken or
    // the class is not a concrete MoResourceMapping.
    bool registerMapping(const MoString &scheme, const MoClassInfo *info);
    MoResourceMapping *mapping(const MoString &scheme) const;
    // Empty for a scheme without mapping.
    MoByteArray read(const MoUrl &url) const;

private:
    MoMap<MoString, MoResourceMapping *> m_mappings;
};

// Adds a compiled-in pack to the "dll" mapping: count entries, names[i] relative
// ("theme/gui/shadow.png"), sizes[i] bytes each, back to back in the dataSize bytes at
// data. Entries already present are replaced. False for a damaged table (see
// MoResourceMappingDLL::addResources).
bool registerResourcePack(int count, const char *const *names, const unsigned char *data, size_t dataSize,
                          const int *sizes);

// Adds the toolkit's own pictures ("mogui:" names) the first time it is called; the image
// loader and loadResourceData call it before they read.
void registerToolkitResourcePack();

// The bytes of a resource address, with the toolkit's pack registered; empty when none.
MoByteArray loadResourceData(const MoUrl &url);
