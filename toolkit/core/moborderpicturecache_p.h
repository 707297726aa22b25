#pragma once

#include "base/momargins.h"
#include "base/mopoint.h"
#include "base/morect.h"
#include "base/mosize.h"
#include "toolkit/core/mogdiplus.h"

#include <cstdint>
#include <vector>

class MoImage;

// One piece of a border image, drawn 1:1: the source part (image pixels) and where its
// top-left corner goes.
struct MoBorderPiece
{
    MoRect source;
    MoPoint target;
};

// The pieces of a border image over the target (inclusive rect): corners once, the edges
// tiled from the image's middle strips, the centre left out.
std::vector<MoBorderPiece> moBorderPieces(const MoSize &imageSize, const MoMargins &margins, const MoRect &target);

// Border images put together once per image, frame, margins and size: a frame drawn from
// 30 pieces costs 30 blends each paint, its picture one. A picture has the image's own
// pixel format and a transparent centre and holds exactly the pieces' pixels, so drawing
// it 1:1 gives what drawing the pieces gives. Least recently used pictures go beyond a fixed budget;
// an image's pictures go with its record. Process-wide, GUI thread only; cleared before
// GDI+ shuts down.
class MoBorderPictureCache
{
public:
    static constexpr int64_t BudgetBytes = 8 * 1024 * 1024;

    MoBorderPictureCache() = default;
    ~MoBorderPictureCache();
    MoBorderPictureCache(const MoBorderPictureCache &) = delete;
    MoBorderPictureCache &operator=(const MoBorderPictureCache &) = delete;

    // The cache, made on first use; null after exit-time destruction.
    static MoBorderPictureCache *instance();
    // The cache when it was made and not destroyed yet; never makes it (image records go
    // during exit-time destruction too).
    static MoBorderPictureCache *existing();

    // The picture of the image's active frame with the margins over a target of the size,
    // valid until the next call. Null when it would not hold the pieces' pixels exactly
    // (pieces that overlap or reach outside the image, an image not of 32-bit pixels with
    // alpha) or would
    // take more than a quarter of the budget: the pieces are drawn then.
    Gdiplus::GpImage *picture(const MoImage &image, const MoMargins &margins, const MoSize &size);
    // Drops the pictures of the image record with the serial id.
    void drop(int serialId);
    void clear();

    int count() const { return static_cast<int>(m_entries.size()); }
    int64_t bytes() const { return m_bytes; }

private:
    using ImagePtr = MoGdipPtr<Gdiplus::GpImage, Gdiplus::DllExports::GdipDisposeImage>;
    struct Entry
    {
        int serialId;
        int frame;
        MoMargins margins;
        MoSize size;
        uint64_t lastUse;
        ImagePtr picture;
    };
    static int64_t bytesOf(const MoSize &size) { return int64_t(size.width()) * size.height() * 4; }
    void makeRoom(int64_t needed);

    std::vector<Entry> m_entries;
    int64_t m_bytes = 0;
    uint64_t m_uses = 0;
};
