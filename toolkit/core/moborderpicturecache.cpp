#include "toolkit/core/moborderpicturecache_p.h"

#include "base/modebug.h"
#include "base/moglobalstatic.h"
#include "toolkit/core/moimage.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Gdip = Gdiplus::DllExports;

namespace {

MoGlobalStatic<MoBorderPictureCache> s_borderPictures;

// The bits of a bitmap in the given 32-bit format for as long as it lives.
class LockedBits
{
public:
    LockedBits(Gdiplus::GpBitmap *bitmap, const MoSize &size, UINT mode, Gdiplus::PixelFormat format)
        : m_bitmap(bitmap)
    {
        const Gdiplus::Rect whole(0, 0, size.width(), size.height());
        const Gdiplus::GpStatus status = Gdip::GdipBitmapLockBits(bitmap, &whole, mode, format, &m_data);
        m_locked = status == Gdiplus::Ok;
        if (!m_locked)
            MoDebug() << "MoBorderPictureCache, GdipBitmapLockBits failed with status" << static_cast<int>(status);
    }
    ~LockedBits()
    {
        if (m_locked)
            Gdip::GdipBitmapUnlockBits(m_bitmap, &m_data);
    }
    LockedBits(const LockedBits &) = delete;
    LockedBits &operator=(const LockedBits &) = delete;

    bool isLocked() const { return m_locked; }
    uint32_t *row(int y) const
    {
        return reinterpret_cast<uint32_t *>(static_cast<char *>(m_data.Scan0) + std::ptrdiff_t(y) * m_data.Stride);
    }

private:
    Gdiplus::GpBitmap *m_bitmap;
    Gdiplus::BitmapData m_data = {};
    bool m_locked = false;
};

// The image's format when the pieces laid side by side in it are what drawing them one
// by one gives: none overlaps another, each lies inside the image, and the image is a
// bitmap of 32-bit pixels with alpha, copied as they are (GDI+ blends a premultiplied
// copy of an ARGB image differently onto an ARGB bitmap). 0 otherwise.
Gdiplus::PixelFormat composableFormat(Gdiplus::GpImage *image, const MoSize &imageSize, const MoMargins &margins,
                                      const MoSize &size)
{
    const int l = margins.left(), t = margins.top(), r = margins.right(), b = margins.bottom();
    if (margins.isNull() || l < 0 || t < 0 || r < 0 || b < 0 || l + r > imageSize.width() || t + b > imageSize.height()
        || l + r > size.width() || t + b > size.height())
        return 0;
    Gdiplus::ImageType type = Gdiplus::ImageTypeUnknown;
    Gdiplus::PixelFormat format = 0;
    if (Gdip::GdipGetImageType(image, &type) != Gdiplus::Ok || type != Gdiplus::ImageTypeBitmap
        || Gdip::GdipGetImagePixelFormat(image, &format) != Gdiplus::Ok)
        return 0;
    return format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB ? format : 0;
}

} // namespace

std::vector<MoBorderPiece> moBorderPieces(const MoSize &imageSize, const MoMargins &margins, const MoRect &target)
{
    std::vector<MoBorderPiece> pieces;
    const int l = margins.left();
    const int t = margins.top();
    const int r = margins.right();
    const int b = margins.bottom();
    const int mw = imageSize.width() - l - r;
    const int mh = imageSize.height() - t - b;
    const int x1 = target.left();
    const int y1 = target.top();
    const int x2 = target.right();
    const int y2 = target.bottom();
    const auto piece = [&](int sx, int sy, int w, int h, int tx, int ty) {
        pieces.push_back({MoRect(sx, sy, w, h), MoPoint(tx, ty)});
    };

    if (l >= 1 && t >= 1)
        piece(0, 0, l, t, x1, y1);
    if (r > 0 && t >= 1)
        piece(l + mw, 0, r, t, x2 - r + 1, y1);
    if (l >= 1 && b >= 1)
        piece(0, t + mh, l, b, x1, y2 - b + 1);
    if (r > 0 && b >= 1)
        piece(l + mw, t + mh, r, b, x2 - r + 1, y2 - b + 1);

    if (mw > 0 && (t >= 1 || b >= 1)) {
        const int cw = x2 - x1 - r - l + 1;
        const int tiles = cw / mw;
        const auto column = [&](int x, int w) {
            if (t >= 1)
                piece(l, 0, w, t, x, y1);
            if (b >= 1)
                piece(l, t + mh, w, b, x, y2 - b + 1);
        };
        for (int k = 0; k < tiles; ++k)
            column(x1 + l + k * mw, mw);
        if (cw % mw > 0)
            column(x1 + l + tiles * mw, cw % mw);
    }

    if (mh >= 1 && (l >= 1 || r >= 1)) {
        const int ch = y2 - y1 - b - t + 1;
        const int tiles = ch / mh;
        const auto row = [&](int y, int h) {
            if (l >= 1)
                piece(0, t, l, h, x1, y);
            if (r > 0)
                piece(l + mw, t, r, h, x2 - r + 1, y);
        };
        for (int k = 0; k < tiles; ++k)
            row(y1 + t + k * mh, mh);
        if (ch % mh > 0)
            row(y1 + t + tiles * mh, ch % mh);
    }
    return pieces;
}

MoBorderPictureCache::~MoBorderPictureCache()
{
    clear();
}

MoBorderPictureCache *MoBorderPictureCache::instance()
{
    return s_borderPictures.instance();
}

MoBorderPictureCache *MoBorderPictureCache::existing()
{
    return s_borderPictures.exists() ? s_borderPictures.instance() : nullptr;
}

Gdiplus::GpImage *MoBorderPictureCache::picture(const MoImage &image, const MoMargins &margins, const MoSize &size)
{
    const int serialId = image.serialId();
    const int frame = image.currentFrame();
    for (Entry &entry : m_entries) {
        if (entry.serialId == serialId && entry.frame == frame && entry.margins == margins && entry.size == size) {
            entry.lastUse = ++m_uses;
            return entry.picture.get();
        }
    }
    const MoSize imageSize = image.size();
    if (image.isNull() || size.isEmpty() || bytesOf(size) > BudgetBytes / 4)
        return nullptr;
    const Gdiplus::PixelFormat format = composableFormat(image.nativeImage(), imageSize, margins, size);
    if (!format)
        return nullptr;

    Gdiplus::GpBitmap *made = nullptr;
    if (Gdip::GdipCreateBitmapFromScan0(size.width(), size.height(), 0, format, nullptr, &made)
        != Gdiplus::Ok) {
        MoDebug() << "MoBorderPictureCache::picture, GdipCreateBitmapFromScan0 failed for" << size.width() << "x"
                  << size.height();
        return nullptr;
    }
    ImagePtr owned(made);
    {
        const LockedBits source(static_cast<Gdiplus::GpBitmap *>(image.nativeImage()), imageSize,
                                Gdiplus::ImageLockModeRead, format);
        const LockedBits picture(made, size, Gdiplus::ImageLockModeWrite, format);
        if (!source.isLocked() || !picture.isLocked())
            return nullptr;
        for (int y = 0; y < size.height(); ++y)
            std::memset(picture.row(y), 0, size_t(size.width()) * 4);
        for (const MoBorderPiece &piece : moBorderPieces(imageSize, margins, MoRect(MoPoint(0, 0), size))) {
            const MoRect &s = piece.source;
            for (int y = 0; y < s.height(); ++y)
                std::memcpy(picture.row(piece.target.y() + y) + piece.target.x(), source.row(s.top() + y) + s.left(),
                            size_t(s.width()) * 4);
        }
    }
    makeRoom(bytesOf(size));
    m_entries.push_back({serialId, frame, margins, size, ++m_uses, std::move(owned)});
    m_bytes += bytesOf(size);
    return made;
}

void MoBorderPictureCache::makeRoom(int64_t needed)
{
    while (!m_entries.empty() && m_bytes + needed > BudgetBytes) {
        const auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                             [](const Entry &a, const Entry &b) { return a.lastUse < b.lastUse; });
        m_bytes -= bytesOf(oldest->size);
        m_entries.erase(oldest);
    }
}

void MoBorderPictureCache::drop(int serialId)
{
    for (const Entry &entry : m_entries)
        if (entry.serialId == serialId)
            m_bytes -= bytesOf(entry.size);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [serialId](const Entry &entry) { return entry.serialId == serialId; }),
                    m_entries.end());
}

void MoBorderPictureCache::clear()
{
    m_entries.clear();
    m_bytes = 0;
}
