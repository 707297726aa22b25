#include "toolkit/core/moimage.h"

#include "base/cmemorystream.h"
#include "base/modebug.h"
#include "toolkit/core/mogdiplus.h"
#include "toolkit/core/moimagecache.h"
#include "toolkit/core/moimagedata.h"

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Gdip = Gdiplus::DllExports;

namespace {

// FrameDimensionTime, defined here so that no GUID library is needed.
const GUID kFrameDimensionTime = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};

using ImagePtr = MoGdipPtr<Gdiplus::GpImage, Gdip::GdipDisposeImage>;

// A bitmap of no width or height is no image.
Gdiplus::GpImage *keepIfSized(ImagePtr bitmap)
{
    if (!bitmap)
        return nullptr;
    UINT width = 0;
    UINT height = 0;
    if (Gdip::GdipGetImageWidth(bitmap.get(), &width) == Gdiplus::Ok
        && Gdip::GdipGetImageHeight(bitmap.get(), &height) == Gdiplus::Ok && width && height)
        return bitmap.release();
    return nullptr;
}

Gdiplus::GpImage *decodeFile(const MoString &path)
{
    if (path.isEmpty())
        return nullptr;
    Gdiplus::GpBitmap *bitmap = nullptr;
    if (Gdip::GdipCreateBitmapFromFile(path.utf16(), &bitmap) != Gdiplus::Ok)
        return nullptr;
    return keepIfSized(ImagePtr(bitmap));
}

Gdiplus::GpImage *decodeBytes(const MoByteArray &bytes)
{
    if (bytes.size() <= 0)
        return nullptr;
    // GDI+ keeps its own reference to the stream as long as the bitmap lives.
    const Microsoft::WRL::ComPtr<IStream> stream =
        createMemoryStream(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!stream)
        return nullptr;
    Gdiplus::GpBitmap *bitmap = nullptr;
    if (Gdip::GdipCreateBitmapFromStream(stream.Get(), &bitmap) != Gdiplus::Ok)
        return nullptr;
    return keepIfSized(ImagePtr(bitmap));
}

void logStatus(const char *where, Gdiplus::GpStatus status)
{
    if (status != Gdiplus::Ok)
        MoDebug() << where << static_cast<int>(status);
}

} // namespace

MoImage::MoImage(const MoString &path)
{
    if (MoImageCache *cache = MoImageCache::instance()) {
        MoImageData *data = cache->find(path);
        attach(data ? data : enter(path, decodeFile(path)));
    }
}

MoImage::MoImage(const MoString &key, const MoByteArray &bytes)
{
    if (MoImageCache *cache = MoImageCache::instance()) {
        MoImageData *data = cache->find(key);
        attach(data ? data : enter(key, decodeBytes(bytes)));
    }
}

MoImage::MoImage(const MoImage &other)
{
    attach(other.d);
}

MoImage &MoImage::operator=(const MoImage &other)
{
    if (other.d != d) {
        MoImageData *old = d;
        d = nullptr;
        attach(other.d);
        MoImageData::deref(old);
    }
    return *this;
}

MoImage::~MoImage()
{
    MoImageData::deref(d);
}

void MoImage::attach(MoImageData *data)
{
    d = data;
    if (d)
        d->ref();
}

MoImageData *MoImage::enter(const MoString &key, Gdiplus::GpImage *image)
{
    MoImageData *data = new MoImageData;
    data->image = image;
    initFrames(data);
    data->key = key;
    MoImageCache::instance()->insert(data);
    return data;
}

void MoImage::initFrames(MoImageData *data)
{
    data->currentFrame = 0;
    data->frameCount = 0;
    std::free(data->frameDelays);
    data->frameDelays = nullptr;
    if (!data->image)
        return;

    UINT dimensions = 0;
    logStatus("MoImage::initFrames", Gdip::GdipImageGetFrameDimensionsCount(data->image, &dimensions));
    if (dimensions == 0)
        return;
    std::vector<GUID> ids(dimensions);
    const Gdiplus::GpStatus listed = Gdip::GdipImageGetFrameDimensionsList(data->image, ids.data(), dimensions);
    logStatus("MoImage::initFrames", listed);
    if (listed != Gdiplus::Ok)
        return;
    UINT frames = 0;
    logStatus("MoImage::initFrames", Gdip::GdipImageGetFrameCount(data->image, &ids[0], &frames));
    data->frameCount = frames > INT_MAX ? INT_MAX : static_cast<int>(frames);
    if (data->frameCount < 2)
        return;

    UINT size = 0;
    if (Gdip::GdipGetPropertyItemSize(data->image, PropertyTagFrameDelay, &size) != Gdiplus::Ok
        || size < sizeof(Gdiplus::PropertyItem))
        return;
    auto *item = static_cast<Gdiplus::PropertyItem *>(std::malloc(size));
    if (item && Gdip::GdipGetPropertyItem(data->image, PropertyTagFrameDelay, size, item) == Gdiplus::Ok)
        data->frameDelays = item;
    else
        std::free(item);
}

bool MoImage::isCached(const MoString &key)
{
    const MoImageCache *cache = MoImageCache::instance();
    return cache && cache->find(key);
}

bool MoImage::isNull() const
{
    return !d || !d->image;
}

MoSize MoImage::size() const
{
    if (isNull())
        return MoSize(0, 0);
    UINT width = 0;
    UINT height = 0;
    Gdip::GdipGetImageWidth(d->image, &width);
    Gdip::GdipGetImageHeight(d->image, &height);
    return MoSize(static_cast<int>(width), static_cast<int>(height));
}

int MoImage::frameCount() const
{
    return d ? d->frameCount : 0;
}

int MoImage::currentFrame() const
{
    return d ? d->currentFrame : 0;
}

int MoImage::currentFrameDelay() const
{
    if (!d || d->frameCount < 2 || !d->frameDelays)
        return 0;
    // The delays come from the file: read only values that are there.
    const Gdiplus::PropertyItem *delays = d->frameDelays;
    const uint64_t end = (static_cast<uint64_t>(d->currentFrame) + 1) * sizeof(uint32_t);
    if (delays->type != PropertyTagTypeLong || !delays->value || end > delays->length)
        return 0;
    uint32_t hundredths = 0;
    std::memcpy(&hundredths, static_cast<const char *>(delays->value) + (end - sizeof(uint32_t)),
                sizeof(hundredths));
    const uint64_t milliseconds = static_cast<uint64_t>(hundredths) * 10;
    return milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

void MoImage::setActiveFrame(int index)
{
    if (!d || d->frameCount < 2)
        return;
    int frame = index % d->frameCount;
    if (frame < 0)
        frame += d->frameCount;
    d->currentFrame = frame;
    logStatus("MoImage::setActiveFrame",
              Gdip::GdipImageSelectActiveFrame(d->image, &kFrameDimensionTime, static_cast<UINT>(frame)));
}

int MoImage::serialId() const
{
    return d ? d->serialId : 0;
}

Gdiplus::GpImage *MoImage::nativeImage() const
{
    return d ? d->image : nullptr;
}
