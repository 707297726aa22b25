#pragma once

#include "base/mostring.h"

namespace Gdiplus {
class GpImage;
struct PropertyItem;
} // namespace Gdiplus

// One decoded image, shared by every MoImage of its key and held by the image cache.
// Reference count: 1 for the cache plus 1 per live handle; GUI thread only.
class MoImageData
{
public:
    MoImageData();
    virtual ~MoImageData();
    MoImageData(const MoImageData &) = delete;
    MoImageData &operator=(const MoImageData &) = delete;

    void ref() { ++refCount; }
    // Drops one reference and deletes the record with the last one.
    static void deref(MoImageData *data);

    int refCount = 0;
    // From a process-wide counter starting at 1.
    const int serialId;
    MoString key;
    // Owned; null when decoding failed.
    Gdiplus::GpImage *image = nullptr;
    // The frame-delay property as GDI+ returns it (malloc-owned), or null.
    Gdiplus::PropertyItem *frameDelays = nullptr;
    int frameCount = 0;
    int currentFrame = 0;
};
