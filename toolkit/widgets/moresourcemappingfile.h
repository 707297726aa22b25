#pragma once

#include "toolkit/widgets/moresourcemapping.h"

// The "file" scheme: files on disk, read on every call. Bytes stored in the mapping win.
class MoResourceMappingFile : public MoResourceMapping
{
    MO_DECLARE_CLASS(MoResourceMappingFile)

public:
    MoResourceMappingFile() = default;

    bool contains(const MoUrl &url) const override;
    // Empty when the file cannot be opened or the URL names a host (its path would be
    // taken relative to the current folder).
    MoByteArray read(const MoUrl &url) const override;
};
