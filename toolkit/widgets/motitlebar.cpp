#include "toolkit/widgets/motitlebar.h"

#include "toolkit/core/moanchors.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/morowpositioner.h"
#include "toolkit/widgets/moframewindow.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicssimpletextitem.h"
#include "toolkit/widgets/moimagewidget.h"
#include "toolkit/widgets/molabel.h"
#include "toolkit/widgets/mopushbutton.h"


MO_IMPLEMENT_CLASS(MoTitleBar, MoWidgetItem, moClassId("TEAR"))
MO_IMPLEMENT_REGISTRAR(MoTitleBar, moClassId("TEAR"))

namespace {

using Line = MoAnchorLine;

} // namespace

MoTitleBar::MoTitleBar(MoGraphicsItem *parent) : MoWidgetItem(parent)
{
    setHeight(kHeight);
    setFlag(ItemAcceptsDrags | ItemIsFocusable | ItemAcceptsHover | ItemStopsMouseSearch, false);
    setAcceptedMouseButtons(MoMouseEvent::LeftButton, false);
    setDragMode(CaptionArea);
    setName(MoString(L"titlebar"));

    m_icon = new MoImageWidget(this);
    m_icon->setName(MoString(L"icon"));
    m_icon->anchors()->setLeft(Line(this, Line::Left));
    m_icon->anchors()->setLeftMargin(3);
    m_icon->anchors()->setVerticalCenter(Line(this, Line::VCenter));
    m_icon->setDragMode(CaptionArea);

    m_caption = new MoLabel(this);
    m_caption->setName(MoString(L"caption"));
    m_caption->textItem()->setFontSize(18);
    m_caption->anchors()->setLeft(Line(m_icon, Line::Right));
    m_caption->anchors()->setLeftMargin(2);
    m_caption->anchors()->setVerticalCenter(Line(this, Line::VCenter));
    m_caption->setDragMode(CaptionArea);

    m_icon->setImage(MoUrl("mogui:head.png"));
    if (MoFrameWindow *window = moCast<MoFrameWindow>(parent))
        setWindow(window);
}

MoFrameWindow *MoTitleBar::window() const
{
    return moCast<MoFrameWindow>(m_window.data());
}

void MoTitleBar::setWindow(MoFrameWindow *window)
{
    if (window == this->window())
        return;
    if (!window) {
        m_window = MoWeakPointer();
        return;
    }
    delete m_buttonList;
    m_close = m_maximum = m_minimum = m_restore = nullptr;
    m_buttonList = new MoRowPositioner(this);
    m_buttonList->setName(MoString(L"buttonList"));
    m_buttonList->anchors()->setTopMargin(1);
    m_buttonList->anchors()->setRight(Line(this, Line::Right));
    m_buttonList->anchors()->setTop(Line(this, Line::Top));
    if (window->testAttribute(MoFrameWindow::Resizable)) {
        m_minimum = addButton(L"minimum", "mogui:min_normal.png", "mogui:min_hover.png", "mogui:min_down.png");
        m_restore = addButton(L"restore", "mogui:restore_normal.png", "mogui:restore_hover.png",
                              "mogui:restore_down.png");
        m_restore->hide();
        m_maximum = addButton(L"maximum", "mogui:max_normal.png", "mogui:max_hover.png", "mogui:max_down.png");
    }
    m_close = addButton(L"closed", "mogui:close_normal.png", "mogui:close_hover.png", "mogui:close_down.png");

    m_caption->setText(window->windowTitle());
    anchors()->setLeft(Line(window, Line::Left));
    anchors()->setRight(Line(window, Line::Right));
    anchors()->setTop(Line(window, Line::Top));
    m_window = MoWeakPointer(window);
}

MoPushButton *MoTitleBar::addButton(const wchar_t *name, const char *normal, const char *hover, const char *down)
{
    auto *button = new MoPushButton(m_buttonList);
    button->setName(MoString(name));
    button->setBackgroundImage(MoUrl(normal));
    button->setStateImage(MoGraphicsFrameItem::Hover, MoUrl(hover));
    button->setStateImage(MoGraphicsFrameItem::Pressed, MoUrl(down));
    button->eventHandler()->addEventHook(MoMouseClickedEvent::staticClassInfo(), &MoTitleBar::onButtonClicked);
    return button;
}

void MoTitleBar::onButtonClicked(MoGraphicsItem *button, MoEvent *)
{
    MoGraphicsItem *list = button->parentItem();
    MoTitleBar *bar = list ? moCast<MoTitleBar>(list->parentItem()) : nullptr;
    MoFrameWindow *window = bar ? bar->window() : nullptr;
    if (!window)
        return;
    const MoString &name = button->name();
    if (name == MoString(L"closed"))
        window->close();
    else if (name == MoString(L"maximum"))
        window->show(SW_MAXIMIZE);
    else if (name == MoString(L"minimum"))
        window->show(SW_SHOWMINIMIZED);
    else if (name == MoString(L"restore"))
        window->show(SW_RESTORE);
}

void MoTitleBar::itemChanged(ItemChange change, const MoVariant &newValue,
                             const MoVariant &oldValue)
{
    if (change == ItemParentChange) {
        if (MoFrameWindow *window = moCast<MoFrameWindow>(static_cast<MoGraphicsItem *>(newValue.toPointer())))
            setWindow(window);
    }
    MoWidgetItem::itemChanged(change, newValue, oldValue);
}
