#include "toolkit/core/mofont.h"

#include "base/chandle.h"
#include "base/modebug.h"
#include "base/moglobalstatic.h"
#include "toolkit/core/mogdiplus.h"
#include "toolkit/core/morendersettings.h"

#include <cmath>

// The process-wide font every constructor starts from.
struct MoDefaultFont
{
    MoFont font{MoString(L"SimSun"), MoFont::Regular, 14.0, MoColor()};
};

namespace {

MoGlobalStatic<MoDefaultFont> s_defaultFont;

// After exit-time teardown the built-in values still serve.
MoFont defaultFont()
{
    if (MoDefaultFont *d = s_defaultFont.instance())
        return d->font;
    return MoDefaultFont().font;
}

namespace Gdip = Gdiplus::DllExports;

constexpr int MeasureTrailingSpaces = 0x0800; // StringFormatFlagsMeasureTrailingSpaces
constexpr int NoClip = 0x4000;                // StringFormatFlagsNoClip

bool succeeded(Gdiplus::GpStatus status, const char *what)
{
    if (status == Gdiplus::Ok)
        return true;
    MoDebug() << "MoFont::measure," << what << "failed with status" << static_cast<int>(status);
    return false;
}

} // namespace

MoFont::MoFont() : MoFont(defaultFont()) {}

MoFont::MoFont(const MoString &family) : MoFont()
{
    m_family = family;
}

MoFont::MoFont(const MoString &family, double pixelSize) : MoFont(family)
{
    m_pixelSize = pixelSize;
}

MoFont::MoFont(const MoString &family, int style, double pixelSize, const MoColor &color)
    : m_family(family), m_style(style), m_pixelSize(pixelSize), m_color(color)
{
}

void MoFont::setDefaultPixelSize(double pixelSize)
{
    if (MoDefaultFont *d = s_defaultFont.instance())
        d->font.m_pixelSize = pixelSize;
}

MoRectF MoFont::boundingRect(const MoString &text) const
{
    return measure(text, 0.0, MeasureTrailingSpaces);
}

MoRectF MoFont::wrappedSize(const MoString &text, double width) const
{
    const MoRectF measured = measure(text, width, MeasureTrailingSpaces | NoClip);
    return MoRectF(0.0, 0.0, std::ceil(measured.width()), measured.height());
}

// A fresh screen-compatible context per call, with the painter's render settings, so
// the extent is the one the text is drawn with. A layout width of 0 means no limit.
MoRectF MoFont::measure(const MoString &text, double layoutWidth, int extraFormatFlags) const
{
    const CMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (!dc) {
        MoDebug() << "MoFont::measure, CreateCompatibleDC failed, error" << static_cast<int>(::GetLastError());
        return MoRectF();
    }
    Gdiplus::GpGraphics *rawGraphics = nullptr;
    if (!succeeded(Gdip::GdipCreateFromHDC(dc.get(), &rawGraphics), "GdipCreateFromHDC"))
        return MoRectF();
    const MoGdipPtr<Gdiplus::GpGraphics, Gdip::GdipDeleteGraphics> graphics(rawGraphics);
    MoRenderSettings::apply(graphics.get());

    // No fallback family: text in a family that is not installed has no measurable extent.
    Gdiplus::GpFontFamily *rawFamily = nullptr;
    if (!succeeded(Gdip::GdipCreateFontFamilyFromName(m_family.utf16(), nullptr, &rawFamily),
                   "GdipCreateFontFamilyFromName"))
        return MoRectF();
    const MoGdipPtr<Gdiplus::GpFontFamily, Gdip::GdipDeleteFontFamily> family(rawFamily);
    Gdiplus::GpFont *rawFont = nullptr;
    if (!succeeded(Gdip::GdipCreateFont(family.get(), static_cast<Gdiplus::REAL>(m_pixelSize), m_style,
                                        Gdiplus::UnitPixel, &rawFont),
                   "GdipCreateFont"))
        return MoRectF();
    const MoGdipPtr<Gdiplus::GpFont, Gdip::GdipDeleteFont> font(rawFont);

    const MoGdipStringFormatPtr format = moGenericStringFormat(extraFormatFlags);
    if (!format)
        return MoRectF();

    const Gdiplus::RectF layout(0.0f, 0.0f, static_cast<Gdiplus::REAL>(layoutWidth), 0.0f);
    Gdiplus::RectF box;
    if (!succeeded(Gdip::GdipMeasureString(graphics.get(), text.utf16(), text.size(), font.get(), &layout,
                                           format.get(), &box, nullptr, nullptr),
                   "GdipMeasureString"))
        return MoRectF();
    return MoRectF(box.X, box.Y, box.Width, box.Height);
}
