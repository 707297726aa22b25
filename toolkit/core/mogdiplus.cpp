#include "toolkit/core/mogdiplus.h"

#include "base/modebug.h"
#include "toolkit/core/moborderpicturecache_p.h"
#include "toolkit/core/moimagecache.h"

namespace Gdip = Gdiplus::DllExports;

namespace {
// Startup and shutdown run on the GUI thread, from the application object.
ULONG_PTR s_token = 0;
} // namespace

bool moGdiplusStartup()
{
    if (s_token)
        return true;
    const Gdiplus::GdiplusStartupInput input;
    const Gdiplus::Status status = Gdiplus::GdiplusStartup(&s_token, &input, nullptr);
    if (status == Gdiplus::Ok)
        return true;
    MoDebug() << "moGdiplusStartup, GdiplusStartup failed with status" << static_cast<int>(status);
    s_token = 0;
    return false;
}

void moGdiplusShutdown()
{
    if (!s_token)
        return;
    if (MoImageCache *cache = MoImageCache::instance())
        cache->clear();
    if (MoBorderPictureCache *pictures = MoBorderPictureCache::existing())
        pictures->clear();
    Gdiplus::GdiplusShutdown(s_token);
    s_token = 0;
}

MoGdipStringFormatPtr moGenericStringFormat(int extraFlags)
{
    Gdiplus::GpStringFormat *generic = nullptr;
    Gdiplus::GpStringFormat *copy = nullptr;
    if (Gdip::GdipStringFormatGetGenericDefault(&generic) != Gdiplus::Ok
        || Gdip::GdipCloneStringFormat(generic, &copy) != Gdiplus::Ok) {
        MoDebug() << "moGenericStringFormat, the generic default format could not be copied";
        return nullptr;
    }
    MoGdipStringFormatPtr format(copy);
    INT flags = 0;
    Gdip::GdipGetStringFormatFlags(copy, &flags);
    Gdip::GdipSetStringFormatFlags(copy, flags | extraFlags);
    return format;
}
