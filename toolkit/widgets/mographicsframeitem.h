#pragma once

#include "base/momargins.h"
#include "base/mourl.h"
#include "toolkit/core/mocolor.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/moimage.h"

#include <initializer_list>

class MoGraphicsMarginsPixmapItem;

// A widget's background: one nine-patch child per interaction state, made when the state
// first gets an image and stacked by state index, of which the states in force are shown
// (the hover image fades in and out). Animated state images advance on the shared
// MoFrameTicker.
class MoGraphicsFrameItem : public MoGraphicsItem
{
    MO_DECLARE_CLASS(MoGraphicsFrameItem)
    MO_DECLARE_REGISTRAR()

public:
    enum State : int {
        Normal = 0,
        Hover = 1,
        Pressed = 2,
        Focus = 3,
        Disabled = 4,
        StateCount = 5
    };
    enum StateBit : unsigned int {
        DisabledBit = 0x1,
        HoveredBit = 0x2,
        PressedBit = 0x4,
        FocusedBit = 0x8,
        DrawCenterBit = 0x10,
        RepaintOnStateChangeBit = 0x20
    };
    static constexpr int kHoverFadeInMs = 150;
    static constexpr int kHoverFadeOutMs = 380;

    explicit MoGraphicsFrameItem(MoGraphicsItem *parent = nullptr);
    ~MoGraphicsFrameItem() override;

    // An index outside 0..4 is ignored.
    void setStateImage(State state, const MoUrl &url);
    void setStateImage(State state, const MoImage &image);
    // The addresses by state index, from normal on.
    void setStateImages(std::initializer_list<const char *> urls);
    // Made on first use; null for an index outside 0..4.
    MoGraphicsMarginsPixmapItem *stateItem(State state);
    // The image of the state in force; a state without image falls through to the next.
    MoImage currentImage() const;

    unsigned int stateBits() const { return m_stateBits; }
    // The state index the bits show: disabled, pressed, focused, hovered, else normal.
    State visualState() const;
    void setHovered(bool on) { setState(HoveredBit, Hover, on); }
    void setPressed(bool on) { setState(PressedBit, Pressed, on); }
    void setFocused(bool on) { setState(FocusedBit, Focus, on); }
    void setRepaintOnStateChange(bool on);

    const MoMargins &margins() const { return m_margins; }
    void setMargins(const MoMargins &margins);
    const MoColor &backgroundColor() const { return m_fillColor; }
    void setBackgroundColor(const MoColor &color);

    void paint(MoPainter *painter, const void *option) override;

    // Shows the next frame of the animated image in force and schedules the one after.
    virtual void nextFrame();
    void restartFrameTimer();
    // 0 or less takes the item off the ticker.
    void setFrameDelay(int ms);

private:
    void setState(unsigned int bit, State state, bool on);
    void showStateItem(State state, bool on);
    MoGraphicsMarginsPixmapItem *existingStateItem(State state) const;

    unsigned int m_stateBits = DrawCenterBit | RepaintOnStateChangeBit;
    MoMargins m_margins;
    MoColor m_fillColor {0, 0, 0, 0};
    unsigned int m_fadeMask = 1u << Hover;
    MoGraphicsMarginsPixmapItem *m_stateItems[StateCount] = {};
};
