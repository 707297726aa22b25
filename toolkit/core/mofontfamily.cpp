#include "toolkit/core/mofontfamily.h"

#include <windows.h>

namespace {

int CALLBACK familyFound(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    return 0;
}

} // namespace

bool moFontFamilyInstalled(const wchar_t *family)
{
    // GDI reads an empty name as "any family".
    if (!family || !*family)
        return false;
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesW(screen, family, reinterpret_cast<FONTENUMPROCW>(&familyFound),
                      reinterpret_cast<LPARAM>(&found));
    ReleaseDC(nullptr, screen);
    return found;
}
