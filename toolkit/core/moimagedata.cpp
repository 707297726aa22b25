#include "toolkit/core/moimagedata.h"

#include "toolkit/core/moborderpicturecache_p.h"

#include <windows.h>
#include <gdiplus.h>

#include <cstdlib>

namespace {
int s_lastSerialId = 0;
}

MoImageData::MoImageData() : serialId(++s_lastSerialId)
{
}

MoImageData::~MoImageData()
{
    if (MoBorderPictureCache *pictures = MoBorderPictureCache::existing())
        pictures->drop(serialId);
    if (image)
        Gdiplus::DllExports::GdipDisposeImage(image);
    std::free(frameDelays);
}

void MoImageData::deref(MoImageData *data)
{
    if (data && --data->refCount == 0)
        delete data;
}
