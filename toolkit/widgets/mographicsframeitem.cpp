#include "toolkit/widgets/mographicsframeitem.h"

#include "base/modebug.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/core/moeasingcurve.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/mopropertyanimation.h"
#include "toolkit/widgets/moframeticker.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/moloadimage.h"

MO_IMPLEMENT_CLASS(MoGraphicsFrameItem, MoGraphicsItem, moClassId("MGFM"))
MO_IMPLEMENT_REGISTRAR(MoGraphicsFrameItem, moClassId("MGFM"))

namespace {

bool isStateIndex(int state)
{
    return state >= MoGraphicsFrameItem::Normal && state < MoGraphicsFrameItem::StateCount;
}

bool hasImage(const MoGraphicsMarginsPixmapItem *item)
{
    return item && !item->image().isNull();
}

} // namespace

MoGraphicsFrameItem::MoGraphicsFrameItem(MoGraphicsItem *parent) : MoGraphicsItem(parent)
{
    setName(MoString(L"frameitem"));
}

MoGraphicsFrameItem::~MoGraphicsFrameItem()
{
    setFrameDelay(0);
}

void MoGraphicsFrameItem::setStateImage(State state, const MoUrl &url)
{
    setStateImage(state, loadImage(url));
}

void MoGraphicsFrameItem::setStateImage(State state, const MoImage &image)
{
    MoGraphicsMarginsPixmapItem *item = stateItem(state);
    if (!item) {
        MoDebug() << "MoGraphicsFrameItem: no state" << state;
        return;
    }
    item->setImage(image);
    // The image gave the item its own size; it fills the frame again at once rather than
    // at the frame's next resize.
    item->setSize(size());
    restartFrameTimer();
    update();
}

void MoGraphicsFrameItem::setStateImages(std::initializer_list<const char *> urls)
{
    int state = Normal;
    for (const char *url : urls)
        setStateImage(State(state++), MoUrl(url));
}

MoGraphicsMarginsPixmapItem *MoGraphicsFrameItem::existingStateItem(State state) const
{
    return isStateIndex(state) ? m_stateItems[state] : nullptr;
}

MoGraphicsMarginsPixmapItem *MoGraphicsFrameItem::stateItem(State state)
{
    if (!isStateIndex(state))
        return nullptr;
    if (!m_stateItems[state]) {
        MoGraphicsMarginsPixmapItem *item = new MoGraphicsMarginsPixmapItem(this);
        m_stateItems[state] = item;
        item->setZValue(state);
        item->anchors()->setFill(this);
        item->setMargins(m_margins);
        item->setDrawCenter(true);
        if (state != Normal)
            item->hide();
    }
    return m_stateItems[state];
}

MoImage MoGraphicsFrameItem::currentImage() const
{
    static const struct
    {
        unsigned int bit;
        int state;
    } kOrder[] = {
        {DisabledBit, Disabled}, {PressedBit, Pressed}, {FocusedBit, Focus}, {HoveredBit, Hover}};
    for (const auto &rule : kOrder)
        if ((m_stateBits & rule.bit) && hasImage(m_stateItems[rule.state]))
            return m_stateItems[rule.state]->image();
    return m_stateItems[Normal] ? m_stateItems[Normal]->image() : MoImage();
}

void MoGraphicsFrameItem::setState(unsigned int bit, State state, bool on)
{
    if (((m_stateBits & bit) != 0) == on)
        return;
    m_stateBits = on ? (m_stateBits | bit) : (m_stateBits & ~bit);
    restartFrameTimer();
    if (m_stateBits & RepaintOnStateChangeBit)
        update();
    showStateItem(state, on);
}

void MoGraphicsFrameItem::showStateItem(State state, bool on)
{
    MoGraphicsMarginsPixmapItem *item = existingStateItem(state);
    if (!hasImage(item))
        return;
    if (!(m_fadeMask & (1u << state))) {
        item->setVisible(on);
        return;
    }
    item->show();
    item->stopAnimations();
    MoPropertyAnimation *fade = new MoPropertyAnimation;
    fade->setTargetItem(item);
    fade->setPropertyName(MoString(L"opacity"));
    fade->setStartValue(MoVariant(on ? 0.0 : 1.0));
    fade->setEndValue(MoVariant(on ? 1.0 : 0.0));
    fade->setDuration(on ? kHoverFadeInMs : kHoverFadeOutMs);
    fade->setEasingCurve(MoEasingCurve(MoEasingCurve::InOutQuad));
    fade->start(MoAbstractAnimation::DeleteWhenStopped);
}

void MoGraphicsFrameItem::setRepaintOnStateChange(bool on)
{
    m_stateBits
        = on ? (m_stateBits | RepaintOnStateChangeBit) : (m_stateBits & ~RepaintOnStateChangeBit);
}

void MoGraphicsFrameItem::setMargins(const MoMargins &margins)
{
    m_margins = margins;
    for (MoGraphicsMarginsPixmapItem *item : m_stateItems)
        if (item)
            item->setMargins(margins);
    update();
}

void MoGraphicsFrameItem::setBackgroundColor(const MoColor &color)
{
    m_fillColor = color;
    update();
}

void MoGraphicsFrameItem::paint(MoPainter *painter, const void *)
{
    if (m_fillColor.alpha() != 0)
        painter->fillRect(MoRectF(boundingRect().toRect()), m_fillColor);
}

void MoGraphicsFrameItem::nextFrame()
{
    MoImage image = currentImage();
    if (image.isNull() || image.frameCount() < 2)
        return;
    image.setActiveFrame(image.currentFrame() + 1);
    setFrameDelay(image.currentFrameDelay());
    update();
}

void MoGraphicsFrameItem::restartFrameTimer()
{
    MoImage image = currentImage();
    if (image.isNull())
        return;
    if (image.frameCount() < 2) {
        setFrameDelay(0);
        return;
    }
    if (image.currentFrameDelay() > 0) {
        setFrameDelay(image.currentFrameDelay());
        return;
    }
    // Leading frames without delay are skipped at once; all-zero images stay put.
    for (int i = 0; i < image.frameCount() && image.currentFrameDelay() <= 0; ++i)
        nextFrame();
}

void MoGraphicsFrameItem::setFrameDelay(int ms)
{
    MoFrameTicker *ticker = MoFrameTicker::instance();
    if (!ticker)
        return;
    if (ms >= 1)
        ticker->schedule(this, ms);
    else
        ticker->remove(this);
}

MoGraphicsFrameItem::State MoGraphicsFrameItem::visualState() const
{
    if (m_stateBits & DisabledBit)
        return Disabled;
    if (m_stateBits & PressedBit)
        return Pressed;
    if (m_stateBits & FocusedBit)
        return Focus;
    if (m_stateBits & HoveredBit)
        return Hover;
    return Normal;
}
