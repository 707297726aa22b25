#include "tests/support/gdiobjecttracker.h"

#include <cstring>
#include <mutex>
#include <set>

namespace {

std::mutex g_lock;
std::set<HGDIOBJ> g_objects;
int g_made = 0;
int g_windowDcs = 0;

template <typename Handle> Handle made(Handle handle)
{
    if (handle) {
        const std::lock_guard<std::mutex> lock(g_lock);
        g_objects.insert(handle);
        ++g_made;
    }
    return handle;
}

void freed(HGDIOBJ handle)
{
    const std::lock_guard<std::mutex> lock(g_lock);
    g_objects.erase(handle);
}

void windowDcTaken(HDC dc, int change)
{
    if (!dc)
        return;
    const std::lock_guard<std::mutex> lock(g_lock);
    g_windowDcs += change;
}

decltype(&CreateCompatibleDC) g_createCompatibleDC;
decltype(&CreateDIBSection) g_createDIBSection;
decltype(&CreateCompatibleBitmap) g_createCompatibleBitmap;
decltype(&CreateBitmap) g_createBitmap;
decltype(&CreateFontIndirectW) g_createFontIndirectW;
decltype(&CreateSolidBrush) g_createSolidBrush;
decltype(&CreatePen) g_createPen;
decltype(&CreateRectRgn) g_createRectRgn;
decltype(&CreateRoundRectRgn) g_createRoundRectRgn;
decltype(&DeleteDC) g_deleteDC;
decltype(&DeleteObject) g_deleteObject;
decltype(&GetDC) g_getDC;
decltype(&ReleaseDC) g_releaseDC;
decltype(&BeginPaint) g_beginPaint;
decltype(&EndPaint) g_endPaint;

HDC WINAPI trackedCreateCompatibleDC(HDC dc)
{
    return made(g_createCompatibleDC(dc));
}
HBITMAP WINAPI trackedCreateDIBSection(HDC dc, const BITMAPINFO *info, UINT usage, void **bits,
                                       HANDLE section, DWORD offset)
{
    return made(g_createDIBSection(dc, info, usage, bits, section, offset));
}
HBITMAP WINAPI trackedCreateCompatibleBitmap(HDC dc, int width, int height)
{
    return made(g_createCompatibleBitmap(dc, width, height));
}
HBITMAP WINAPI trackedCreateBitmap(int width, int height, UINT planes, UINT bitCount,
                                   const void *bits)
{
    return made(g_createBitmap(width, height, planes, bitCount, bits));
}
HFONT WINAPI trackedCreateFontIndirectW(const LOGFONTW *font)
{
    return made(g_createFontIndirectW(font));
}
HBRUSH WINAPI trackedCreateSolidBrush(COLORREF color)
{
    return made(g_createSolidBrush(color));
}
HPEN WINAPI trackedCreatePen(int style, int width, COLORREF color)
{
    return made(g_createPen(style, width, color));
}
HRGN WINAPI trackedCreateRectRgn(int left, int top, int right, int bottom)
{
    return made(g_createRectRgn(left, top, right, bottom));
}
HRGN WINAPI trackedCreateRoundRectRgn(int left, int top, int right, int bottom, int width,
                                      int height)
{
    return made(g_createRoundRectRgn(left, top, right, bottom, width, height));
}
BOOL WINAPI trackedDeleteDC(HDC dc)
{
    const BOOL done = g_deleteDC(dc);
    if (done)
        freed(dc);
    return done;
}
BOOL WINAPI trackedDeleteObject(HGDIOBJ object)
{
    const BOOL done = g_deleteObject(object);
    if (done)
        freed(object);
    return done;
}
HDC WINAPI trackedGetDC(HWND window)
{
    const HDC dc = g_getDC(window);
    windowDcTaken(dc, 1);
    return dc;
}
int WINAPI trackedReleaseDC(HWND window, HDC dc)
{
    const int released = g_releaseDC(window, dc);
    if (released)
        windowDcTaken(dc, -1);
    return released;
}
HDC WINAPI trackedBeginPaint(HWND window, PAINTSTRUCT *paint)
{
    const HDC dc = g_beginPaint(window, paint);
    windowDcTaken(dc, 1);
    return dc;
}
BOOL WINAPI trackedEndPaint(HWND window, const PAINTSTRUCT *paint)
{
    const BOOL done = g_endPaint(window, paint);
    if (done)
        windowDcTaken(paint->hdc, -1);
    return done;
}

struct Redirect
{
    const char *library;
    const char *name;
    void *tracked;
    void **original;
};

template <typename Function>
Redirect redirect(const char *library, const char *name, Function tracked, Function *original)
{
    return {library, name, reinterpret_cast<void *>(tracked), reinterpret_cast<void **>(original)};
}

const Redirect kRedirects[] = {
    redirect("gdi32.dll", "CreateCompatibleDC", &trackedCreateCompatibleDC, &g_createCompatibleDC),
    redirect("gdi32.dll", "CreateDIBSection", &trackedCreateDIBSection, &g_createDIBSection),
    redirect("gdi32.dll", "CreateCompatibleBitmap", &trackedCreateCompatibleBitmap,
             &g_createCompatibleBitmap),
    redirect("gdi32.dll", "CreateBitmap", &trackedCreateBitmap, &g_createBitmap),
    redirect("gdi32.dll", "CreateFontIndirectW", &trackedCreateFontIndirectW,
             &g_createFontIndirectW),
    redirect("gdi32.dll", "CreateSolidBrush", &trackedCreateSolidBrush, &g_createSolidBrush),
    redirect("gdi32.dll", "CreatePen", &trackedCreatePen, &g_createPen),
    redirect("gdi32.dll", "CreateRectRgn", &trackedCreateRectRgn, &g_createRectRgn),
    redirect("gdi32.dll", "CreateRoundRectRgn", &trackedCreateRoundRectRgn, &g_createRoundRectRgn),
    redirect("gdi32.dll", "DeleteDC", &trackedDeleteDC, &g_deleteDC),
    redirect("gdi32.dll", "DeleteObject", &trackedDeleteObject, &g_deleteObject),
    redirect("user32.dll", "GetDC", &trackedGetDC, &g_getDC),
    redirect("user32.dll", "ReleaseDC", &trackedReleaseDC, &g_releaseDC),
    redirect("user32.dll", "BeginPaint", &trackedBeginPaint, &g_beginPaint),
    redirect("user32.dll", "EndPaint", &trackedEndPaint, &g_endPaint),
};

// The address the function's import slot of this program holds; null when it has none.
void **importSlot(const char *library, const char *name)
{
    const auto base = reinterpret_cast<const BYTE *>(GetModuleHandleW(nullptr));
    const auto dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports
        = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress)
        return nullptr;
    for (auto entry
         = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         entry->Name; ++entry) {
        if (_stricmp(reinterpret_cast<const char *>(base + entry->Name), library) != 0)
            continue;
        auto names = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + entry->OriginalFirstThunk);
        auto slots
            = reinterpret_cast<IMAGE_THUNK_DATA *>(const_cast<BYTE *>(base) + entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto byName
                = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char *>(byName->Name), name) == 0)
                return reinterpret_cast<void **>(&slots->u1.Function);
        }
    }
    return nullptr;
}

bool writeSlot(void **slot, void *value)
{
    DWORD protection = 0;
    if (!VirtualProtect(slot, sizeof(void *), PAGE_READWRITE, &protection))
        return false;
    *slot = value;
    VirtualProtect(slot, sizeof(void *), protection, &protection);
    return true;
}

} // namespace

GdiObjectTracker::GdiObjectTracker()
{
    {
        const std::lock_guard<std::mutex> lock(g_lock);
        g_objects.clear();
        g_made = 0;
        g_windowDcs = 0;
    }
    m_tracking = true;
    // What the program does not import it cannot call.
    for (const Redirect &r : kRedirects) {
        if (void **slot = importSlot(r.library, r.name)) {
            *r.original = *slot;
            m_tracking = writeSlot(slot, r.tracked) && m_tracking;
        }
    }
}

GdiObjectTracker::~GdiObjectTracker()
{
    for (const Redirect &r : kRedirects)
        if (void **slot = importSlot(r.library, r.name))
            writeSlot(slot, *r.original);
}

int GdiObjectTracker::made() const
{
    const std::lock_guard<std::mutex> lock(g_lock);
    return g_made;
}

int GdiObjectTracker::kept() const
{
    const std::lock_guard<std::mutex> lock(g_lock);
    return static_cast<int>(g_objects.size()) + g_windowDcs;
}
