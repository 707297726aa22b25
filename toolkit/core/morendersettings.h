#pragma once

namespace Gdiplus {
class GpGraphics;
} // namespace Gdiplus

// The quality settings every GDI+ graphics object of the toolkit draws and measures with:
// grid-fitted anti-aliased text, low-quality interpolation, high-speed compositing.
class MoRenderSettings
{
public:
    // The settings, made on first use; null after exit-time destruction.
    static MoRenderSettings *instance();

    // Sets compositing quality, interpolation mode and text rendering hint, in this order;
    // after exit-time destruction the built-in values serve.
    static void apply(Gdiplus::GpGraphics *graphics);

    int textRenderingHint = 3;  // TextRenderingHintAntiAliasGridFit
    int interpolationMode = 1;  // InterpolationModeLowQuality
    int compositingQuality = 1; // CompositingQualityHighSpeed
};
