#include "toolkit/core/moimagedata.h"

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
    if (image)
        Gdiplus::DllExports::GdipDisposeImage(image);
    std::free(frameDelays);
}

void MoImageData::deref(MoImageData *data)
{
    if (data && --data->refCount == 0)
        delete data;
}
