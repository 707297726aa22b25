#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>

// Starts GDI+ for the process (version 1, its own background thread, external codecs
// allowed) and keeps the token; a second call while running does nothing. False when
// GDI+ could not start.
bool moGdiplusStartup();
// Releases every cached image and border picture, then shuts GDI+ down; nothing when it is not running.
void moGdiplusShutdown();

// Owner of one GDI+ flat-API object, released with the given delete function:
//     MoGdipPtr<Gdiplus::GpBrush, Gdiplus::DllExports::GdipDeleteBrush> brush(raw);
template <typename T, Gdiplus::GpStatus(WINGDIPAPI *Delete)(T *)>
struct MoGdipDeleter
{
    void operator()(T *object) const { Delete(object); }
};
template <typename T, Gdiplus::GpStatus(WINGDIPAPI *Delete)(T *)>
using MoGdipPtr = std::unique_ptr<T, MoGdipDeleter<T, Delete>>;

using MoGdipStringFormatPtr = MoGdipPtr<Gdiplus::GpStringFormat, Gdiplus::DllExports::GdipDeleteStringFormat>;

// A copy of the generic default string format with the given flags added; null on failure.
MoGdipStringFormatPtr moGenericStringFormat(int extraFlags);
