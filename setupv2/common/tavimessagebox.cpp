#include "setupv2/common/tavimessagebox.h"

#include "base/moglobalstatic.h"
#include "setupv2/common/tavisetupstyle.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mopropertyanimation.h"
#include "toolkit/core/moregion.h"
#include "toolkit/core/morowpositioner.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moloadimage.h"
#include "toolkit/widgets/mopushbutton.h"

MO_IMPLEMENT_CLASS(TaviMessageBox, MoWidgetItem, moClassId("MBOX"))
MO_IMPLEMENT_REGISTRAR(TaviMessageBox, moClassId("MBOX"))

namespace {

using Line = MoAnchorLine;

MoGlobalStatic<MoPropertyRegistry<TaviMessageBox>> s_properties;

const double kPanelWidth = 330;
const double kPanelHeight = 170;
const double kShadowReach = 11;
// The ellipse of the panel's corners: a radius of 3.
const int kCornerSize = 6;

template <typename Item> Item *strip(MoGraphicsItem *panel, Line::Line edge, double height)
{
    auto *item = new Item(panel);
    item->setHeight(height);
    TaviSetupStyle::pin(item, panel, Line::Left, Line::Left, 0);
    TaviSetupStyle::pin(item, panel, Line::Right, Line::Right, 0);
    TaviSetupStyle::pin(item, panel, edge, edge, 0);
    return item;
}

} // namespace

TaviMessageBox::TaviMessageBox(MoGraphicsItem *parent) : MoWidgetItem(parent)
{
    using namespace TaviSetupStyle;
    anchors()->setFill(parent);
    setVisible(false);
    setZValue(10);
    setDragMode(Transparent);
    eventHandler()->addEventHook(MoMouseClickedEvent::staticClassInfo(), &TaviMessageBox::onBackgroundClicked);

    m_panel = new MoWidgetItem(this);
    m_panel->setName(MoString(L"panel"));
    m_panel->resize(kPanelWidth, kPanelHeight);
    m_panel->anchors()->setCenterIn(this);
    m_panel->setFlag(ItemClipsChildrenToShape);
    const MoRegion rounded(m_panel->boundingRect().toRect(), kCornerSize, kCornerSize);
    m_panel->setClipRegion(&rounded);
    m_panel->background()->setBackgroundColor(kWhite);

    m_header = strip<MoGraphicsMarginsPixmapItem>(m_panel, Line::Top, 38);
    m_headerIcon = new MoGraphicsPixmapItem(m_header);
    pin(m_headerIcon, m_header, Line::Left, Line::Left, 10);
    pin(m_headerIcon, m_header, Line::Top, Line::Top, 5);
    m_headerIcon->hide();
    m_title = text(m_header, MoString(L"提示"), 12, kGreyText);
    pin(m_title, m_header, Line::Left, Line::Left, 10);
    pin(m_title, m_header, Line::Top, Line::Top, 7);
    m_close = makeButton(m_header, "closed", "msgBoxCloseBtn");
    setButtonImages(m_close,
                    setupButtonImages("setup:normal_close.png", "setup:hover_close.png",
                                      "setup:press_close.png"));
    pin(m_close, m_header, Line::Right, Line::Right, 6);
    pin(m_close, m_header, Line::Top, Line::Top, 4);

    MoGraphicsItem *footer = strip<MoGraphicsItem>(m_panel, Line::Bottom, 40);
    m_cancel = makeButton(footer, "cancle", "msgBoxCancelBtn");
    setButtonImages(m_cancel,
                    setupButtonImages("setup:cancelbtn_normal.png", "setup:cancelbtn_hover.png",
                                      "setup:cancelbtn_down.png"));
    setButtonLabel(m_cancel, MoString(L"Cancle"), 12, kDarkText);
    pin(m_cancel, footer, Line::Right, Line::Right, 13);
    pin(m_cancel, footer, Line::Top, Line::Top, -9);
    m_confirm = makeButton(footer, "ok", "msgBoxOkBtn");
    setButtonImages(m_confirm,
                    setupButtonImages("setup:confirmbtn_normal.png", "setup:confirmbtn_hover.png",
                                      "setup:confirmbtn_down.png"));
    setButtonLabel(m_confirm, MoString(L"OK"), 12, kWhite);
    pin(m_confirm, m_cancel, Line::Right, Line::Left, 8);
    pin(m_confirm, footer, Line::Top, Line::Top, -9);

    auto *messageArea = new MoGraphicsItem(m_panel);
    pin(messageArea, m_panel, Line::Left, Line::Left, 0);
    pin(messageArea, m_panel, Line::Right, Line::Right, 0);
    pin(messageArea, m_header, Line::Top, Line::Bottom, 0);
    pin(messageArea, footer, Line::Bottom, Line::Top, 0);
    m_messageRow = new MoRowPositioner(messageArea);
    m_messageRow->setSpacing(5);
    m_messageRow->anchors()->setCenterIn(messageArea);
    // Icon and text sit above the area's middle: the footer's buttons reach up into it.
    m_messageIcon = new MoGraphicsPixmapItem(m_messageRow);
    m_messageIcon->setAccessibleName(MoString(L"msgBoxIcon"));
    pin(m_messageIcon, m_messageRow, Line::Top, Line::Top, -15);
    m_message = text(m_messageRow, MoString(), 12, kDarkText);
    m_message->setAccessibleName(MoString(L"msgBoxText"));
    pin(m_message, m_messageRow, Line::Top, Line::Top, -5);

    m_shadow = new MoGraphicsMarginsPixmapItem(this);
    m_shadow->setName(MoString(L"border"));
    m_shadow->setZValue(-2);
    m_shadow->anchors()->setFill(m_panel);
    m_shadow->anchors()->setMargins(-kShadowReach);
    m_shadow->setMargins(MoMargins(kShadowPatch, kShadowPatch, kShadowPatch, kShadowPatch));
    m_shadow->setImageUrl(MoUrl("setup:installation_bg.png"));
}

MoPushButton *TaviMessageBox::makeButton(MoGraphicsItem *parent, const char *name, const char *accessibleName)
{
    auto *button = new MoPushButton(parent);
    button->setName(MoString(name));
    button->setAccessibleName(MoString(accessibleName));
    button->eventHandler()->addEventHook(MoMouseClickedEvent::staticClassInfo(), &TaviMessageBox::onButtonClicked);
    return button;
}

void TaviMessageBox::show()
{
    setVisible(true);
    setFocus();
}

MoGraphicsItem *TaviMessageBox::contentItem() const
{
    return m_header;
}

void TaviMessageBox::setIcon(const MoUrl &url)
{
    m_messageIcon->setImage(loadImage(url));
    m_messageRow->layoutChildren();
}

void TaviMessageBox::setText(const MoString &content)
{
    m_message->setText(content);
    m_message->adjustSize();
    m_messageRow->layoutChildren();
}

void TaviMessageBox::setButtonText(Button index, const MoString &label)
{
    if (MoPushButton *item = button(index))
        item->setText(label);
}

MoPushButton *TaviMessageBox::button(Button index) const
{
    switch (index) {
    case Confirm:
        return m_confirm;
    case Cancel:
        return m_cancel;
    case Close:
        return m_close;
    default:
        return nullptr;
    }
}

void TaviMessageBox::setFlash(int value)
{
    m_flash = value;
    m_shadow->setVisible(value % 2 == 0);
}

MoPropertyRegistry<TaviMessageBox> *TaviMessageBox::classProperties()
{
    return s_properties.instance();
}

void TaviMessageBox::registerProperties()
{
    MoWidgetItem::registerProperties();
    static bool registered = false;
    MoPropertyRegistry<TaviMessageBox> *registry = classProperties();
    if (registered || !registry)
        return;
    registered = true;
    registry->registerProperty(MoString(L"flash"),
                               new MoIntPropertyAccessor<TaviMessageBox>(
                                   [](TaviMessageBox *box, int value) { box->setFlash(value); },
                                   [](TaviMessageBox *box) { return box->flash(); }));
}

void TaviMessageBox::setProperty(const MoString &name, const MoVariant &value)
{
    registerProperties();
    MoPropertyRegistry<TaviMessageBox> *registry = classProperties();
    if (registry && registry->contains(name))
        registry->setValue(this, name, value);
    else
        MoWidgetItem::setProperty(name, value);
}

MoVariant TaviMessageBox::property(const MoString &name)
{
    registerProperties();
    MoPropertyRegistry<TaviMessageBox> *registry = classProperties();
    if (registry && registry->contains(name))
        return registry->getValue(this, name);
    return MoWidgetItem::property(name);
}

bool TaviMessageBox::hasProperty(const MoString &name)
{
    registerProperties();
    MoPropertyRegistry<TaviMessageBox> *registry = classProperties();
    return (registry && registry->contains(name)) || MoWidgetItem::hasProperty(name);
}

void TaviMessageBox::onButtonClicked(MoGraphicsItem *button, MoEvent *)
{
    // button -> its row -> the panel -> the box.
    MoGraphicsItem *row = button ? button->parentItem() : nullptr;
    MoGraphicsItem *panel = row ? row->parentItem() : nullptr;
    TaviMessageBox *box = moCast<TaviMessageBox>(panel ? panel->parentItem() : nullptr);
    if (!box)
        return;
    box->setVisible(false);
    // A listener may delete the box: the deferred deletion is asked for first.
    box->deleteLater();
    MoMessageBoxEvent event;
    event.setButton(button);
    box->sendEvent(&event);
}

void TaviMessageBox::onBackgroundClicked(MoGraphicsItem *item, MoEvent *)
{
    TaviMessageBox *box = moCast<TaviMessageBox>(item);
    if (!box || box->animationCount() > 0)
        return;
    auto *animation = new MoPropertyAnimation;
    animation->setTargetItem(box);
    animation->setPropertyName(MoString(L"flash"));
    animation->setStartValue(MoVariant(1));
    animation->setEndValue(MoVariant(30));
    animation->setDuration(1000);
    animation->start(MoAbstractAnimation::DeleteWhenStopped);
}

void setQuestionIcon(TaviMessageBox *box)
{
    if (!box)
        return;
    box->m_header->setMargins(MoMargins(0, 33, 1, 0));
    box->setIcon(MoUrl("setup:question_icon.png"));
    box->m_confirm->anchors()->setRightMargin(8);
    box->m_cancel->anchors()->setRightMargin(13);
}
