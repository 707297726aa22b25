#include "toolkit/core/morendersettings.h"

#include "base/moglobalstatic.h"

#include <windows.h>
#include <gdiplus.h>

namespace {
MoGlobalStatic<MoRenderSettings> s_renderSettings;
}

MoRenderSettings *MoRenderSettings::instance()
{
    return s_renderSettings.instance();
}

void MoRenderSettings::apply(Gdiplus::GpGraphics *graphics)
{
    const MoRenderSettings builtIn;
    const MoRenderSettings *settings = instance();
    if (!settings)
        settings = &builtIn;
    namespace Gdip = Gdiplus::DllExports;
    Gdip::GdipSetCompositingQuality(graphics, static_cast<Gdiplus::CompositingQuality>(settings->compositingQuality));
    Gdip::GdipSetInterpolationMode(graphics, static_cast<Gdiplus::InterpolationMode>(settings->interpolationMode));
    Gdip::GdipSetTextRenderingHint(graphics, static_cast<Gdiplus::TextRenderingHint>(settings->textRenderingHint));
}
