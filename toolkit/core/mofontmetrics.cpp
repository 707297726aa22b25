#include "toolkit/core/mofontmetrics.h"

#include "base/chandle.h"
#include "base/modebug.h"
#include "toolkit/core/mofont.h"
#include "toolkit/core/mofontfamily.h"
#include "toolkit/core/mogdiplus.h"
#include "toolkit/core/morendersettings.h"

#include <cmath>

namespace Gdip = Gdiplus::DllExports;

namespace {

constexpr int MeasureTrailingSpaces = 0x0800; // StringFormatFlagsMeasureTrailingSpaces
constexpr int NoClip = 0x4000; // StringFormatFlagsNoClip

} // namespace

struct MoFontMetrics::Context
{
    CMemoryDC dc;
    MoGdipPtr<Gdiplus::GpGraphics, Gdip::GdipDeleteGraphics> graphics;
    MoGdipFontPtr font;
};

MoFontMetrics::MoFontMetrics(const MoFont &font)
{
    auto context = std::make_unique<Context>();
    context->dc.reset(::CreateCompatibleDC(nullptr));
    if (!context->dc) {
        MoDebug() << "MoFontMetrics, CreateCompatibleDC failed, error"
                  << static_cast<int>(::GetLastError());
        return;
    }
    Gdiplus::GpGraphics *graphics = nullptr;
    const Gdiplus::GpStatus status = Gdip::GdipCreateFromHDC(context->dc.get(), &graphics);
    if (status != Gdiplus::Ok) {
        MoDebug() << "MoFontMetrics, GdipCreateFromHDC failed with status"
                  << static_cast<int>(status);
        return;
    }
    context->graphics.reset(graphics);
    MoRenderSettings::apply(graphics);
    context->font = moCreateGdipFont(font);
    if (!context->font) {
        MoDebug() << "MoFontMetrics, no font for family" << font.family();
        return;
    }
    m_context = std::move(context);
}

MoFontMetrics::~MoFontMetrics() = default;

bool MoFontMetrics::isValid() const
{
    return m_context != nullptr;
}

MoRectF MoFontMetrics::boundingRect(const MoString &text) const
{
    return boundingRect(text.utf16(), text.size());
}

MoRectF MoFontMetrics::boundingRect(const wchar_t *text, int length) const
{
    return measure(text, length, 0.0, MeasureTrailingSpaces);
}

MoRectF MoFontMetrics::wrappedSize(const MoString &text, double width) const
{
    const MoRectF measured
        = measure(text.utf16(), text.size(), width, MeasureTrailingSpaces | NoClip);
    return MoRectF(0.0, 0.0, std::ceil(measured.width()), measured.height());
}

// A layout width of 0 means no limit.
MoRectF MoFontMetrics::measure(const wchar_t *text, int length, double layoutWidth,
                               int extraFormatFlags) const
{
    if (!m_context)
        return MoRectF();
    const MoGdipStringFormatPtr format = moGenericStringFormat(extraFormatFlags);
    if (!format)
        return MoRectF();
    const Gdiplus::RectF layout(0.0f, 0.0f, static_cast<Gdiplus::REAL>(layoutWidth), 0.0f);
    Gdiplus::RectF box;
    const Gdiplus::GpStatus status
        = Gdip::GdipMeasureString(m_context->graphics.get(), text, length, m_context->font.get(),
                                  &layout, format.get(), &box, nullptr, nullptr);
    if (status != Gdiplus::Ok) {
        MoDebug() << "MoFontMetrics, GdipMeasureString failed with status"
                  << static_cast<int>(status);
        return MoRectF();
    }
    return MoRectF(box.X, box.Y, box.Width, box.Height);
}
