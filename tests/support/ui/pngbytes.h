#pragma once

#include "base/cmemorystream.h"

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <string>

// The bitmap encoded as PNG by GDI+'s own encoder, for tests that decode images.
inline std::string pngBytes(Gdiplus::GpBitmap *bitmap)
{
    const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    const Microsoft::WRL::ComPtr<IStream> stream = createMemoryStream(nullptr, 0);
    EXPECT_TRUE(stream);
    if (!stream)
        return std::string();
    EXPECT_EQ(Gdiplus::DllExports::GdipSaveImageToStream(bitmap, stream.Get(), &png, nullptr), Gdiplus::Ok);
    HGLOBAL block = nullptr;
    GetHGlobalFromStream(stream.Get(), &block);
    STATSTG stat = {};
    stream->Stat(&stat, STATFLAG_NONAME);
    const std::string data(static_cast<const char *>(GlobalLock(block)), static_cast<size_t>(stat.cbSize.QuadPart));
    GlobalUnlock(block);
    return data;
}
