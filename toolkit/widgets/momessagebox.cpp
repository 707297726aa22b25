#include "toolkit/widgets/momessagebox.h"

#include "base/moglobalstatic.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mopropertyanimation.h"
#include "toolkit/core/moregion.h"
#include "toolkit/core/morowpositioner.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/core/mowidgetevent.h"
#include "toolkit/widgets/moaccessible.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"
#include "toolkit/widgets/mographicspixmapitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/mopushbutton.h"

MO_IMPLEMENT_CLASS(MoMessageBox, MoWidgetItem, moClassId("MBOX"))
MO_IMPLEMENT_REGISTRAR(MoMessageBox, moClassId("MBOX"))

namespace {

using Line = MoAnchorLine;

MoGlobalStatic<MoPropertyRegistry<MoMessageBox>> s_messageBoxProperties;

constexpr double kDialogWidth = 320;
constexpr double kDialogHeight = 180;
constexpr int kCornerSize = 6;
constexpr double kTitleRowHeight = 38;
constexpr double kButtonRowHeight = 40;

} // namespace

MoMessageBox::MoMessageBox(MoGraphicsItem *parent) : MoWidgetItem(parent)
{
    eventHandler()->addEventHook(MoMouseClickedEvent::staticClassInfo(),
                                 &MoMessageBox::onBackgroundClicked);
    if (parent)
        anchors()->setFill(parent);
    hide();
    setZValue(10);
    setDragMode(Transparent);

    m_dialog = new MoWidgetItem(this);
    m_dialog->resize(kDialogWidth, kDialogHeight);
    m_dialog->anchors()->setCenterIn(this);
    m_dialog->setFlag(ItemClipsChildrenToShape);
    const MoRegion rounded(m_dialog->boundingRect().toRect(), kCornerSize, kCornerSize);
    m_dialog->setClipRegion(&rounded);

    m_background = new MoGraphicsMarginsPixmapItem(m_dialog);
    m_background->anchors()->setFill(m_dialog);

    buildTitleRow();
    buildButtonRow();
    buildMessageRow();

    m_shadow = new MoGraphicsMarginsPixmapItem(this);
    m_shadow->setName(MoString(L"border"));
    m_shadow->setZValue(1);
    m_shadow->anchors()->setFill(m_dialog);
    m_shadow->anchors()->setMargins(-5);
    m_shadow->setMargins(MoMargins(12, 12, 12, 12));
    m_shadow->setImageUrl(MoUrl("mogui:shadow.png"));
    // Stacked over the dialog, it would take a reader's pointer from the buttons and the text.
    setAccessibleIgnored(m_shadow, true);
}

void MoMessageBox::buildTitleRow()
{
    m_titleRow = new MoGraphicsItem(m_dialog);
    m_titleRow->setHeight(kTitleRowHeight);
    MoAnchors *row = m_titleRow->anchors();
    row->setLeft(Line(m_dialog, Line::Left));
    row->setTop(Line(m_dialog, Line::Top));
    row->setRight(Line(m_dialog, Line::Right));

    m_titleIcon = new MoGraphicsPixmapItem(m_titleRow);
    m_titleIcon->anchors()->setLeft(Line(m_titleRow, Line::Left));
    m_titleIcon->anchors()->setLeftMargin(8);
    m_titleIcon->anchors()->setVerticalCenter(Line(m_titleRow, Line::VCenter));

    m_titleText = new MoGraphicsSimpleTextItem(m_titleRow);
    m_titleText->anchors()->setLeft(Line(m_titleIcon, Line::Right));
    m_titleText->anchors()->setVerticalCenter(Line(m_titleRow, Line::VCenter));

    m_closeButton = makeButton(m_titleRow, L"closed", L"msgBoxCloseBtn");
    m_closeButton->background()->setStateImages(
        {"mogui:close_normal.png", "mogui:close_hover.png", "mogui:close_down.png"});
    m_closeButton->setBackgroundImage(MoUrl("mogui:close_normal.png"));
    m_closeButton->anchors()->setTop(Line(m_titleRow, Line::Top));
    m_closeButton->anchors()->setRight(Line(m_titleRow, Line::Right));
}

void MoMessageBox::buildButtonRow()
{
    m_buttonRow = new MoGraphicsItem(m_dialog);
    m_buttonRow->setHeight(kButtonRowHeight);
    MoAnchors *row = m_buttonRow->anchors();
    row->setLeft(Line(m_dialog, Line::Left));
    row->setBottom(Line(m_dialog, Line::Bottom));
    row->setRight(Line(m_dialog, Line::Right));

    m_cancelButton = makeButton(m_buttonRow, L"cancle", L"msgBoxCancelBtn");
    m_cancelButton->setTextOnlyLayout();
    m_cancelButton->setText(MoString(L"Cancle"));
    m_cancelButton->anchors()->setRight(Line(m_buttonRow, Line::Right));
    m_cancelButton->anchors()->setRightMargin(20);
    m_cancelButton->anchors()->setVerticalCenter(Line(m_buttonRow, Line::VCenter));

    m_okButton = makeButton(m_buttonRow, L"ok", L"msgBoxOkBtn");
    m_okButton->setTextOnlyLayout();
    m_okButton->setText(MoString(L"OK"));
    m_okButton->anchors()->setRight(Line(m_cancelButton, Line::Left));
    m_okButton->anchors()->setRightMargin(20);
    m_okButton->anchors()->setVerticalCenter(Line(m_buttonRow, Line::VCenter));
}

void MoMessageBox::buildMessageRow()
{
    auto *content = new MoGraphicsItem(m_dialog);
    MoAnchors *area = content->anchors();
    area->setLeft(Line(m_dialog, Line::Left));
    area->setRight(Line(m_dialog, Line::Right));
    area->setTop(Line(m_titleRow, Line::Bottom));
    area->setBottom(Line(m_buttonRow, Line::Top));

    m_messageRow = new MoRowPositioner(content);
    m_messageRow->setSpacing(5);
    m_messageRow->anchors()->setCenterIn(content);

    m_messageIcon = new MoGraphicsPixmapItem(m_messageRow);
    m_messageIcon->setAccessibleName(MoString(L"msgBoxIcon"));
    m_messageIcon->anchors()->setVerticalCenter(Line(m_messageRow, Line::VCenter));

    m_messageText = new MoGraphicsSimpleTextItem(m_messageRow);
    m_messageText->setAccessibleName(MoString(L"msgBoxText"));
    m_messageText->anchors()->setVerticalCenter(Line(m_messageRow, Line::VCenter));
}

MoPushButton *MoMessageBox::makeButton(MoGraphicsItem *row, const wchar_t *name,
                                       const wchar_t *accessibleName)
{
    auto *button = new MoPushButton(row);
    button->setName(MoString(name));
    button->setAccessibleName(MoString(accessibleName));
    button->eventHandler()->addEventHook(MoMouseClickedEvent::staticClassInfo(),
                                         &MoMessageBox::onButtonClicked);
    return button;
}

void MoMessageBox::setFlash(int value)
{
    m_flash = value;
    m_shadow->setVisible(value % 2 == 0);
}

void MoMessageBox::setTitle(const MoString &title)
{
    m_titleText->setText(title);
}

void MoMessageBox::setText(const MoString &text)
{
    m_messageText->setText(text);
}

MoPropertyRegistry<MoMessageBox> *MoMessageBox::messageBoxProperties()
{
    return s_messageBoxProperties.instance();
}

void MoMessageBox::registerProperties()
{
    MoWidgetItem::registerProperties();
    static bool done = false;
    if (done)
        return;
    done = true;
    if (MoPropertyRegistry<MoMessageBox> *registry = messageBoxProperties())
        registry->registerProperty(MoString(L"flash"),
                                   new MoIntPropertyAccessor<MoMessageBox>(
                                       [](MoMessageBox *box, int v) { box->setFlash(v); },
                                       [](MoMessageBox *box) { return box->flash(); }));
}

void MoMessageBox::setProperty(const MoString &name, const MoVariant &value)
{
    registerProperties();
    const MoPropertyRegistry<MoMessageBox> *registry = messageBoxProperties();
    if (registry && registry->contains(name))
        registry->setValue(this, name, value);
    else
        MoWidgetItem::setProperty(name, value);
}

MoVariant MoMessageBox::property(const MoString &name)
{
    registerProperties();
    const MoPropertyRegistry<MoMessageBox> *registry = messageBoxProperties();
    if (registry && registry->contains(name))
        return registry->getValue(this, name);
    return MoWidgetItem::property(name);
}

bool MoMessageBox::hasProperty(const MoString &name)
{
    registerProperties();
    const MoPropertyRegistry<MoMessageBox> *registry = messageBoxProperties();
    return (registry && registry->contains(name)) || MoWidgetItem::hasProperty(name);
}

void MoMessageBox::onButtonClicked(MoGraphicsItem *button, MoEvent *)
{
    MoGraphicsItem *row = button->parentItem();
    MoGraphicsItem *dialog = row ? row->parentItem() : nullptr;
    MoMessageBox *box = moCast<MoMessageBox>(dialog ? dialog->parentItem() : nullptr);
    if (!box)
        return;
    box->hide();
    MoMessageBoxEvent closed;
    closed.setButton(button);
    // A listener may delete the box itself.
    const MoWeakPointer alive(box);
    box->sendEvent(&closed);
    if (alive.isValid())
        box->deleteLater();
}

void MoMessageBox::onBackgroundClicked(MoGraphicsItem *box, MoEvent *)
{
    if (box->animationCount() > 0)
        return;
    auto *blink = new MoPropertyAnimation;
    blink->setTargetItem(box);
    blink->setPropertyName(MoString(L"flash"));
    blink->setStartValue(MoVariant(kFlashFrom));
    blink->setEndValue(MoVariant(kFlashTo));
    blink->setDuration(kFlashMs);
    blink->start(MoAbstractAnimation::DeleteWhenStopped);
}
