#include "toolkit/widgets/moframewindow.h"

#include "base/modebug.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/core/mocursor.h"
#include "toolkit/core/modefaultsceneeventhandler.h"
#include "toolkit/core/modefaultvieweventhandler.h"
#include "toolkit/core/modragevent.h"
#include "toolkit/core/moitemeventhandler.h"
#include "toolkit/core/moitemidregistry.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/moregion.h"
#include "toolkit/core/mowindow.h"
#include "toolkit/core/mowinevent.h"
#include "toolkit/widgets/moframehittest.h"
#include "toolkit/widgets/mographicsframeitem.h"
#include "toolkit/widgets/mographicsmarginspixmapitem.h"

#include <cstdint>
#include <cwchar>

MO_IMPLEMENT_CLASS(MoFrameWindow, MoWidgetItem, moClassId("FWOW"))
MO_IMPLEMENT_REGISTRAR(MoFrameWindow, moClassId("FWOW"))

namespace {

// A thick frame and a maximise box would give the system's own resizing to a window
// that is not resizable.
constexpr LONG kResizeStyles = WS_THICKFRAME | WS_MAXIMIZEBOX;
constexpr LONG kToolExStyles = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
constexpr LONG kToolStyles = static_cast<LONG>(WS_POPUP | 0x3);

MoGraphicsItem *namedLayer(const wchar_t *name, MoGraphicsItem *parent)
{
    MoGraphicsItem *layer = new MoGraphicsItem(parent);
    layer->setName(MoString(name));
    return layer;
}

} // namespace

MoFrameWindow::MoFrameWindow(MoObject *parent) : MoWidgetItem(nullptr), MoObject(parent)
{
    setAttribute(Resizable);
    setBoundingRect(MoRectF(0, 0, 640, 480));
    setDragMode(CaptionArea);
    // Accepting drags also enables the caption areas of the hit test.
    setFlag(ItemAcceptsDrags);
    setFlag(ItemAcceptsHover, false);

    m_scene = new MoGraphicsScene(this);
    m_scene->setEventHandler(new MoDefaultSceneEventHandler(m_scene));
    m_scene->setSceneFlag(MoGraphicsScene::OwnsTopLevelItems, true);

    m_view = new MoGraphicsView(m_scene, this, nullptr);
    auto *viewHandler = new MoDefaultViewEventHandler(m_view);
    m_view->setEventHandler(viewHandler);
    viewHandler->setEventHook(MoResizeEvent::staticClassInfo(), &viewHook<MoResizeEvent, &MoFrameWindow::onResize>);
    viewHandler->setEventHook(MoMoveEvent::staticClassInfo(), &viewHook<MoMoveEvent, &MoFrameWindow::onMove>);
    viewHandler->setEventHook(MoNcHitTestEvent::staticClassInfo(),
                              &viewHook<MoNcHitTestEvent, &MoFrameWindow::onNcHitTest>);
    viewHandler->setEventHook(MoWinOnShowEvent::staticClassInfo(), &viewHook<MoWinOnShowEvent, &MoFrameWindow::onShow>);
    viewHandler->setEventHook(MoWindowEvent::staticClassInfo(), &viewHook<MoEvent, &MoFrameWindow::onWindowEvent>);
    viewHandler->setEventHook(MoMouseNcToClientEvent::staticClassInfo(),
                              &viewHook<MoEvent, &MoFrameWindow::onNcToClient>);
    viewHandler->setEventHook(MoKeyUpEvent::staticClassInfo(), &viewHook<MoKeyUpEvent, &MoFrameWindow::onKeyUp>);

    m_fullContentLayer = namedLayer(L"_fullcontentlayer", nullptr);
    m_fullContentLayer->setGeometry(MoRectF(0, 0, m_geometry.width(), m_geometry.height()));
    m_contentContainer = namedLayer(L"contentcontainerlayer", m_fullContentLayer);
    m_contentContainer->anchors()->setFill(m_fullContentLayer);
    m_contentContainer->anchors()->setMargins(m_contentMargin);

    MoGraphicsFrameItem *frame = background();
    frame->setParentItem(m_contentContainer);
    frame->setZValue(1);
    frame->setMargins(MoMargins(kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin));
    frame->setRepaintOnStateChange(false);

    setName(MoString(L"window"));
    setZValue(2);
    setParentItem(m_contentContainer);
    anchors()->setFill(m_contentContainer);

    m_popupLayer = namedLayer(L"popupLayer", m_contentContainer);
    m_popupLayer->anchors()->setFill(this);
    m_popupLayer->setZValue(3);

    m_shadow = new MoGraphicsMarginsPixmapItem(m_fullContentLayer);
    m_shadow->setZValue(1);
    m_shadow->setName(MoString(L"border"));
    m_shadow->anchors()->setFill(m_fullContentLayer);
    m_shadow->setMargins(MoMargins(kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin));
    m_shadow->setImageUrl(MoUrl("mogui:shadow.png"));
    m_shadow->setDrawCenter(false);

    m_title = MoString(L"Vortan Engine");
    m_icon = 101;
    frame->setBackgroundColor(MoColor(143, 201, 151, 245));
    eventHandler()->addEventHook(MoDragMoveEvent::staticClassInfo(), &MoFrameWindow::dragMoveHook);
    m_scene->addItem(m_fullContentLayer);
    m_scene->setRoleItem(MoGraphicsSceneInterface::FrameWindowRole, this);
}

MoFrameWindow::~MoFrameWindow()
{
    // The scene deletes the rest of the tree with "_fullcontentlayer"; this item leaves it
    // first. The scene and the view are object children and go with the MoObject part.
    if (MoWidgetItem::scene() == m_scene)
        m_scene->removeItem(this);
}

MoString MoFrameWindow::pathName() const
{
    wchar_t text[24];
    swprintf(text, sizeof text / sizeof text[0], L"w%llx",
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
    return MoString(text);
}

void MoFrameWindow::setWindowTitle(const MoString &title)
{
    m_title = title;
    if (MoWindow *window = m_view->window())
        window->setTitle(title);
}

void MoFrameWindow::setWindowIcon(int resourceId)
{
    m_icon = resourceId;
    if (MoWindow *window = m_view->window())
        window->setIcon(resourceId);
}

bool MoFrameWindow::testAttribute(Attribute attribute) const
{
    if (attribute < 0 || attribute >= AttributeCount)
        return false;
    return (m_attributes[attribute / 32] >> (attribute % 32)) & 1u;
}

void MoFrameWindow::setAttribute(Attribute attribute, bool on)
{
    if (attribute < 0 || attribute >= AttributeCount)
        return;
    const uint32_t bit = 1u << (attribute % 32);
    if (on)
        m_attributes[attribute / 32] |= bit;
    else
        m_attributes[attribute / 32] &= ~bit;
}

void MoFrameWindow::setGeometry(const MoRect &rect)
{
    m_geometry = rect;
    if (MoWindow *window = m_view->window())
        window->setGeometry(rect);
    else
        // The layer is in window coordinates; the position is the native window's.
        m_fullContentLayer->setGeometry(MoRectF(0, 0, rect.width(), rect.height()));
}

void MoFrameWindow::resize(const MoSize &size)
{
    setGeometry(MoRect(m_geometry.left(), m_geometry.top(), size.width(), size.height()));
}

void MoFrameWindow::setBackgroundColor(const MoColor &color)
{
    background()->setBackgroundColor(color);
}

HWND MoFrameWindow::winId() const
{
    const MoWindow *window = m_view->window();
    return window ? window->hwnd() : nullptr;
}

void MoFrameWindow::setShortcut(int keyCode, MoGraphicsItem *item)
{
    const int key = keyCode & 0xFFFF;
    if (item)
        m_shortcuts.insert(key, item->serialId());
    else
        m_shortcuts.remove(key);
}

MoGraphicsItem *MoFrameWindow::shortcutItem(int keyCode) const
{
    const int id = m_shortcuts.value(keyCode & 0xFFFF, 0);
    return id ? itemById(id) : nullptr;
}

void MoFrameWindow::show(int showCommand)
{
    if (m_closed) {
        // The view's window lost its native window for good: a new one takes its place,
        // and the content hidden by the close shows again.
        m_closed = false;
        m_view->setWindow(nullptr);
        setVisible(true);
    }
    const bool hadWindow = m_view->window() != nullptr;
    // A copy: the native window's first messages update the stored geometry meanwhile.
    const MoRect geometry = m_geometry;
    m_view->show(showCommand, geometry);
    if (!hadWindow && m_view->window())
        connectNativeWindow();
}

void MoFrameWindow::close()
{
    setVisible(false);
    MoWindow *window = m_view->window();
    if (!window || !window->hwnd()) {
        onNativeWindowDestroyed();
        return;
    }
    connectNativeWindow();
    window->destroy();
}

void MoFrameWindow::connectNativeWindow()
{
    MoWindow *window = m_view->window();
    window->ncDestroyed.disconnect(this);
    window->ncDestroyed.connect(this, &MoFrameWindow::onNativeWindowDestroyed);
}

void MoFrameWindow::onNativeWindowDestroyed()
{
    if (MoWindow *window = m_view->window())
        window->ncDestroyed.disconnect(this);
    m_closed = true;
    if (testAttribute(DeleteOnNativeDestroy))
        deleteLater();
}

template <typename Event, void (MoFrameWindow::*Member)(Event *)>
void MoFrameWindow::viewHook(MoGraphicsView *view, MoEvent *event)
{
    MoGraphicsScene *scene = view ? view->scene() : nullptr;
    MoFrameWindow *window =
        scene ? moCast<MoFrameWindow>(scene->roleItem(MoGraphicsSceneInterface::FrameWindowRole)) : nullptr;
    if (!window)
        return;
    // The hook map keys on the event's own class, so the cast is exact.
    (window->*Member)(static_cast<Event *>(event));
    static_cast<MoSceneEvent *>(event)->setTarget(window);
}

void MoFrameWindow::dragMoveHook(MoGraphicsItem *item, MoEvent *event)
{
    MoFrameWindow *window = moCast<MoFrameWindow>(item);
    if (window && window->winId())
        event->setAccepted(true);
}

void MoFrameWindow::onResize(MoResizeEvent *event)
{
    const MoSizeF client = event->clientSize();
    m_fullContentLayer->setGeometry(MoRectF(0, 0, client.width(), client.height()));
    storeGeometry(event->windowRect());
    applyFrameLook(event->sizeType() == SIZE_MAXIMIZED || event->sizeType() == SIZE_MAXSHOW);
}

void MoFrameWindow::applyFrameLook(bool maximised)
{
    m_contentContainer->anchors()->setMargins(maximised ? 0 : m_contentMargin);
    const bool rounded = !maximised && m_cornerRadius != 0;
    m_contentContainer->setFlag(ItemClipsChildrenToShape, rounded);
    if (rounded) {
        const MoRegion corners(m_contentContainer->boundingRect().toRect(), m_cornerRadius, m_cornerRadius);
        m_contentContainer->setClipRegion(&corners);
    } else {
        m_contentContainer->setClipRegion(nullptr);
    }
    m_shadow->setVisible(!maximised);
}

void MoFrameWindow::onMove(MoMoveEvent *event)
{
    storeGeometry(event->windowRect());
}

void MoFrameWindow::storeGeometry(const MoRect &rect)
{
    // While the native window is being made, its messages arrive before the adapter knows
    // its handle and carry no rectangle; the geometry to apply is kept.
    if (!rect.isEmpty())
        m_geometry = rect;
}

void MoFrameWindow::onNcHitTest(MoNcHitTestEvent *event)
{
    const int border = testAttribute(Resizable) ? kResizeBorder : 0;
    int result = frameHitTest(event->windowHandle(), event->windowRect().size(), event->clientPoint(),
                              MoMargins(border, border, border, border), 0);
    if (result == HTCLIENT && testFlag(ItemAcceptsDrags)) {
        // The topmost widget under the point decides whether it drags the window.
        event->mapFromView(m_view);
        if (dragAreaAt(event->resolveTarget(m_scene)) == CaptionArea)
            result = HTCAPTION;
    }
    event->setResult(result);
}

void MoFrameWindow::onShow(MoWinOnShowEvent *event)
{
    MoWindow *window = moCast<MoWindow>(event->window());
    if (!window || !window->hwnd() || event->showCommand() == SW_HIDE)
        return;
    window->setTitle(m_title);
    window->setIcon(m_icon);
    window->setGeometry(m_geometry);
    window->centerWindow();
    const HWND hwnd = window->hwnd();
    if (!testAttribute(Resizable))
        ::SetWindowLongW(hwnd, GWL_STYLE, ::GetWindowLongW(hwnd, GWL_STYLE) & ~kResizeStyles);
    applyWindowKind(hwnd);
}

void MoFrameWindow::applyWindowKind(HWND hwnd) const
{
    if (m_kind != 1 && m_kind != 2)
        return;
    const LONG exStyle = ::GetWindowLongW(hwnd, GWL_EXSTYLE);
    ::SetWindowLongW(hwnd, GWL_EXSTYLE, (exStyle | kToolExStyles) & ~WS_EX_APPWINDOW);
    ::SetWindowLongW(hwnd, GWL_STYLE, ::GetWindowLongW(hwnd, GWL_STYLE) | kToolStyles);
    // The topmost style bit alone does not move the window in the Z order.
    ::SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void MoFrameWindow::onWindowEvent(MoEvent *)
{
}

void MoFrameWindow::onNcToClient(MoEvent *)
{
    setCursorShape(0);
}

void MoFrameWindow::onKeyUp(MoKeyUpEvent *event)
{
    if (event->modifierFlags() & (MoKeyEvent::ShiftDown | MoKeyEvent::ControlDown))
        return;
    MoGraphicsItem *item = shortcutItem(event->keyCode());
    if (!item)
        return;
    // A key typed into an edit is text, not a shortcut, unless Alt is held.
    if (!(event->modifierFlags() & MoKeyEvent::AltDown)) {
        MoGraphicsItem *focus = m_scene->focusItem();
        if (focus && focus->inherits(MoString(L"MoSimpleEdit")))
            return;
    }
    // Out of the user's sight it is out of the keyboard's reach: an answered message box is
    // hidden until it is deleted, and its buttons must not answer again.
    if (item->isEnabled() && item->isVisibleTo(nullptr)) {
        MoMouseClickedEvent click(item);
        m_view->sendEventTo(item, &click);
    }
}
