#include "toolkit/core/mofontfamily.h"

#include "base/ccriticalsection.h"
#include "base/chandle.h"
#include "base/modebug.h"
#include "base/moglobalstatic.h"
#include "base/momap.h"
#include "toolkit/core/mofont.h"

#include <windows.h>

namespace Gdip = Gdiplus::DllExports;

namespace {

using FamilyPtr = MoGdipPtr<Gdiplus::GpFontFamily, Gdip::GdipDeleteFontFamily>;

// The family that stands in for each family name GDI+ did not know.
struct MoFontSubstitutes
{
    CCriticalSection lock;
    MoMap<MoString, MoString> byName;
};

MoGlobalStatic<MoFontSubstitutes> s_substitutes;

int CALLBACK familyFound(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    return 0;
}

FamilyPtr namedFamily(const MoString &name)
{
    Gdiplus::GpFontFamily *family = nullptr;
    if (name.isEmpty()
        || Gdip::GdipCreateFontFamilyFromName(name.utf16(), nullptr, &family) != Gdiplus::Ok)
        return nullptr;
    return FamilyPtr(family);
}

FamilyPtr sansSerifFamily()
{
    Gdiplus::GpFontFamily *family = nullptr;
    if (Gdip::GdipGetGenericFontFamilySansSerif(&family) != Gdiplus::Ok)
        return nullptr;
    return FamilyPtr(family);
}

MoString familyName(Gdiplus::GpFontFamily *family)
{
    wchar_t name[LF_FACESIZE] = {};
    if (Gdip::GdipGetFamilyName(family, name, LANG_NEUTRAL) != Gdiplus::Ok)
        return MoString();
    return MoString(name);
}

// The family the system's message boxes and dialogs are drawn in: the face GDI really
// selects for the message font, whose name may be an alias ("MS Shell Dlg") that GDI+
// does not know.
MoString messageFontFamily()
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return MoString();
    const CFont font(::CreateFontIndirectW(&metrics.lfMessageFont));
    const CMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (!font || !dc)
        return MoString(metrics.lfMessageFont.lfFaceName);
    const HGDIOBJ previous = ::SelectObject(dc.get(), font.get());
    wchar_t face[LF_FACESIZE] = {};
    const int length = ::GetTextFaceW(dc.get(), LF_FACESIZE, face);
    ::SelectObject(dc.get(), previous);
    return length > 0 ? MoString(face) : MoString(metrics.lfMessageFont.lfFaceName);
}

// The family itself, or the substitute decided the first time it was missing.
FamilyPtr resolvedFamily(const MoString &name)
{
    MoFontSubstitutes *substitutes = s_substitutes.instance();
    if (substitutes) {
        CCriticalSectionLocker locker(substitutes->lock);
        const MoString known = substitutes->byName.value(name);
        if (!known.isEmpty())
            return namedFamily(known);
    }
    if (FamilyPtr family = namedFamily(name))
        return family;
    const MoString substitute = moFallbackFontFamily();
    if (substitute.isEmpty())
        return nullptr; // GDI+ not running: nothing to decide yet
    if (substitutes) {
        CCriticalSectionLocker locker(substitutes->lock);
        if (substitutes->byName.contains(name))
            return namedFamily(substitute);
        substitutes->byName.insert(name, substitute);
    }
    MoDebug() << "font family" << name << "is not installed; its text uses" << substitute;
    return namedFamily(substitute);
}

MoGdipFontPtr createFont(Gdiplus::GpFontFamily *family, const MoFont &font)
{
    Gdiplus::GpFont *created = nullptr;
    if (!family
        || Gdip::GdipCreateFont(family, static_cast<Gdiplus::REAL>(font.pixelSize()), font.style(),
                                Gdiplus::UnitPixel, &created)
            != Gdiplus::Ok)
        return nullptr;
    return MoGdipFontPtr(created);
}

} // namespace

bool moFontFamilyInstalled(const wchar_t *family)
{
    // GDI reads an empty name as "any family".
    if (!family || !*family)
        return false;
    bool found = false;
    const CWindowDC screen(nullptr);
    EnumFontFamiliesW(screen.get(), family, reinterpret_cast<FONTENUMPROCW>(&familyFound),
                      reinterpret_cast<LPARAM>(&found));
    return found;
}

MoString moFallbackFontFamily()
{
    const MoString message = messageFontFamily();
    if (namedFamily(message))
        return message;
    const FamilyPtr generic = sansSerifFamily();
    return generic ? familyName(generic.get()) : MoString();
}

MoGdipFontPtr moCreateGdipFont(const MoFont &font)
{
    if (MoGdipFontPtr created = createFont(resolvedFamily(font.family()).get(), font))
        return created;
    // A family without the style asked for (no bold face, say).
    return createFont(sansSerifFamily().get(), font);
}
