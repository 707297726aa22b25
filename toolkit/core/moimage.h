#pragma once

#include "base/mobytearray.h"
#include "base/mosize.h"
#include "base/mostring.h"

class MoImageData;

namespace Gdiplus {
class GpImage;
} // namespace Gdiplus

// Handle to a decoded GDI+ image in the process-wide cache; copies share the record, so
// the active frame of an animated image is shared too. Decoding happens once per key:
// a key that did not decode stays a null image until the cache is cleared. GDI+ must be
// running. GUI thread only.
class MoImage
{
public:
    MoImage() = default;
    // The image of a file, keyed by its path.
    explicit MoImage(const MoString &path);
    // The image of the key; bytes are decoded only when the key is not cached yet.
    MoImage(const MoString &key, const MoByteArray &bytes);
    MoImage(const MoImage &other);
    MoImage &operator=(const MoImage &other);
    ~MoImage();

    static bool isCached(const MoString &key);

    bool isNull() const;
    // (0, 0) for a null image.
    MoSize size() const;
    int frameCount() const;
    int currentFrame() const;
    // Milliseconds of the active frame; 0 without frames or delays.
    int currentFrameDelay() const;
    // Selects index modulo the frame count (a negative index counts from the end);
    // nothing for images with fewer than 2 frames.
    void setActiveFrame(int index);

    // 0 for a handle without record.
    int serialId() const;
    // For drawing; null for a null image.
    Gdiplus::GpImage *nativeImage() const;

private:
    void attach(MoImageData *data);
    static MoImageData *enter(const MoString &key, Gdiplus::GpImage *image);
    static void initFrames(MoImageData *data);

    MoImageData *d = nullptr;
};
