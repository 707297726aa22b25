#include "toolkit/core/mowindowadapter.h"

#include "base/chandle.h"
#include "base/modebug.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/mographicsview.h"
#include "toolkit/core/mokeyevent.h"
#include "toolkit/core/momouseevent.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/mowinevent.h"

#include <objbase.h>
#include <oleacc.h>
#include <shellapi.h>
#include <wrl/client.h>

#include <algorithm>
#include <optional>

MO_IMPLEMENT_CLASS(MoWindowAdapter, MoRttiObject, moClassId("WAER"))

namespace {

MoPoint signedPoint(LPARAM lParam)
{
    return MoPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

MoAccessibleHooks s_accessibleHooks;

using LresultFromObjectFn = LRESULT(WINAPI *)(REFIID, WPARAM, LPUNKNOWN);

// oleacc.dll from the system folder, never by bare name: the setup runs elevated from a
// downloads folder, where a planted copy would otherwise load. Looked up once.
LresultFromObjectFn lresultFromObject()
{
    static bool s_tried = false;
    static LresultFromObjectFn s_function = nullptr;
    if (s_tried)
        return s_function;
    s_tried = true;
    wchar_t path[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 12 >= MAX_PATH) {
        MoDebug() << "MoWindowAdapter, no system folder for oleacc.dll";
        return nullptr;
    }
    wcscpy(path + length, L"\\oleacc.dll");
    const HMODULE module = ::LoadLibraryW(path);
    if (!module) {
        MoDebug() << "MoWindowAdapter, oleacc.dll could not be loaded, error" << static_cast<int>(::GetLastError());
        return nullptr;
    }
    s_function = reinterpret_cast<LresultFromObjectFn>(
        reinterpret_cast<void *>(::GetProcAddress(module, "LresultFromObject")));
    if (!s_function)
        MoDebug() << "MoWindowAdapter, oleacc.dll has no LresultFromObject";
    return s_function;
}

MoRect windowRect(HWND hwnd)
{
    RECT r = {};
    ::GetWindowRect(hwnd, &r);
    return MoRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

MoWindowAdapter::MoWindowAdapter()
{
    ::CoInitialize(nullptr);
}

MoWindowAdapter::~MoWindowAdapter()
{
    ::CoUninitialize();
}

void MoWindowAdapter::attach(MoWindow *owner, MoGraphicsView *view)
{
    m_owner = owner;
    m_hwnd = owner ? owner->hwnd() : nullptr;
    m_view = view;
    m_pushedSize = MoSize(-1, -1);
    readLayered();
    // The sizes sent while the window was being made found no handle yet.
    RECT client = {};
    if (m_hwnd && ::GetClientRect(m_hwnd, &client))
        m_paintEngine.resize(MoSize(client.right - client.left, client.bottom - client.top));
}

void MoWindowAdapter::readLayered()
{
    m_layered = m_hwnd && (::GetWindowLongW(m_hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

void MoWindowAdapter::show(int showCommand)
{
    const HWND hwnd = m_hwnd;
    if (m_view) {
        MoWinOnShowEvent event;
        event.setWindowHandle(hwnd);
        event.setWindow(m_owner);
        event.setShowCommand(showCommand);
        send(event);
        // Outside the window's messages, a receiver that ended the window freed this adapter
        // with its host at once.
        if (!::IsWindow(hwnd))
            return;
    }
    m_pushedSize = MoSize(-1, -1);
    readLayered();
}

bool MoWindowAdapter::send(MoSceneEvent &event)
{
    return m_view && m_view->sendEvent(&event);
}

void MoWindowAdapter::update(const MoRect &area)
{
    if (!m_hwnd)
        return;
    if (area.isValid()) {
        m_paintEngine.clearRect(area, true);
        const RECT r = {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
        ::InvalidateRect(m_hwnd, &r, TRUE);
    } else {
        m_paintEngine.clearRect(MoRect(), true);
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
    }
}

void MoWindowAdapter::paint(HDC dc, const PAINTSTRUCT *paintStruct)
{
    const HWND hwnd = m_hwnd;
    if (!hwnd)
        return;
    std::optional<CWindowDC> windowDC;
    if (m_layered || !dc) {
        windowDC.emplace(hwnd);
        dc = windowDC->get();
    }
    m_paintEngine.begin();
    MoRectF exposed;
    if (paintStruct) {
        const RECT &r = paintStruct->rcPaint;
        exposed = MoRectF(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    {
        MoPainter painter(&m_paintEngine);
        if (m_view) {
            MoPaintEvent event;
            event.setExposedRect(exposed);
            event.setPainter(&painter);
            event.setWindow(m_owner);
            send(event);
        }
    }
    // A paint receiver may have destroyed the window: then nothing goes to the screen.
    if (m_hwnd && m_layered) {
        pushLayered(dc, paintStruct ? &paintStruct->rcPaint : nullptr);
    } else if (m_hwnd) {
        ::BitBlt(dc, 0, 0, m_paintEngine.size().width(), m_paintEngine.size().height(), m_paintEngine.memoryDC(),
                 0, 0, SRCCOPY);
    }
    m_paintEngine.end();
}

void MoWindowAdapter::pushLayered(HDC dc, const RECT *painted)
{
    RECT r = {};
    ::GetWindowRect(m_hwnd, &r);
    POINT destination = {r.left, r.top};
    SIZE size = {r.right - r.left, r.bottom - r.top};
    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Once the screen holds a whole picture of this size, only the area just painted goes
    // to it: the rest of the surface did not change.
    const MoSize windowSize(size.cx, size.cy);
    UPDATELAYEREDWINDOWINFO info = {};
    info.cbSize = sizeof(info);
    info.hdcDst = dc;
    info.pptDst = &destination;
    info.psize = &size;
    info.hdcSrc = m_paintEngine.memoryDC();
    info.pptSrc = &source;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = painted && m_pushedSize == windowSize ? painted : nullptr;
    if (::UpdateLayeredWindowIndirect(m_hwnd, &info)) {
        m_pushedSize = windowSize;
    } else {
        MoDebug() << "MoWindowAdapter, UpdateLayeredWindowIndirect failed, error" << static_cast<int>(::GetLastError());
        m_pushedSize = MoSize(-1, -1);
    }
}

void MoWindowAdapter::setMessageDataDeleter(UINT message, MoMessageDataDeleter deleter)
{
    if (deleter)
        m_dataDeleters.insert(message, deleter);
    else
        m_dataDeleters.remove(message);
}

void MoWindowAdapter::releaseMessageData(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (MoMessageDataDeleter deleter = m_dataDeleters.value(message, nullptr))
        deleter(message, wParam, lParam);
}

void MoWindowAdapter::dropQueuedMessageData()
{
    if (!m_hwnd)
        return;
    // A copy: a deleter may register or unregister deleters meanwhile.
    const MoMap<UINT, MoMessageDataDeleter> deleters = m_dataDeleters;
    for (auto it = deleters.constBegin(); it != deleters.constEnd(); ++it)
        MoWindow::dropQueuedMessageData(m_hwnd, it->first, it->first, it->second);
}

bool MoWindowAdapter::processWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result,
                                           DWORD mapId)
{
    if (mapId != 0)
        return false;
    result = 0;
    if (message >= WM_USER)
        return userMessage(message, wParam, lParam, result);
    switch (message) {
    case WM_NCDESTROY:
        // The window is gone; a message still running below this one stops here.
        m_hwnd = nullptr;
        m_view = nullptr;
        return false;
    case WM_SIZE:
        resized(wParam, lParam);
        return false;
    case WM_MOVE:
        moved(lParam);
        return true;
    case WM_NCCALCSIZE:
        return true;
    case WM_NCHITTEST:
        result = hitTest(lParam);
        return true;
    case WM_TIMER:
        return true;
    case WM_MOUSEMOVE:
        mouseMove(lParam);
        return true;
    case WM_NCMOUSEMOVE:
        nonClientMouseMove(wParam, lParam);
        return false;
    case WM_LBUTTONDOWN:
        clientButton<MoMouseDownEvent>(MoMouseEvent::LeftButton, lParam);
        return true;
    case WM_LBUTTONDBLCLK:
        clientButton<MoMouseDbClickEvent>(MoMouseEvent::LeftButton, lParam);
        clientButton<MoMouseDownEvent>(MoMouseEvent::LeftButton, lParam);
        return true;
    case WM_LBUTTONUP:
        clientButton<MoMouseUpEvent>(MoMouseEvent::LeftButton, lParam);
        return true;
    case WM_NCLBUTTONDOWN:
        m_ncLeftPressPending = true;
        nonClientButton<MoMouseDownEvent>(MoMouseEvent::LeftButton, wParam, lParam);
        return false;
    case WM_NCLBUTTONDBLCLK:
        nonClientButton<MoMouseDbClickEvent>(MoMouseEvent::LeftButton, wParam, lParam);
        m_ncLeftPressPending = true;
        nonClientButton<MoMouseDownEvent>(MoMouseEvent::LeftButton, wParam, lParam);
        return false;
    case WM_NCLBUTTONUP:
        nonClientButton<MoMouseUpEvent>(MoMouseEvent::LeftButton, wParam, lParam);
        return false;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        clientButton<MoMouseDownEvent>(MoMouseEvent::RightButton, lParam);
        return true;
    case WM_RBUTTONUP:
        clientButton<MoMouseUpEvent>(MoMouseEvent::RightButton, lParam);
        return true;
    case WM_NCRBUTTONDOWN:
        m_ncRightPressPending = true;
        nonClientButton<MoMouseDownEvent>(MoMouseEvent::RightButton, wParam, lParam);
        return false;
    case WM_NCRBUTTONDBLCLK:
        nonClientButton<MoMouseDbClickEvent>(MoMouseEvent::RightButton, wParam, lParam);
        return false;
    case WM_NCRBUTTONUP:
        nonClientButton<MoMouseUpEvent>(MoMouseEvent::RightButton, wParam, lParam);
        return false;
    case WM_MBUTTONDOWN:
        clientButton<MoMouseDownEvent>(MoMouseEvent::MiddleButton, lParam);
        return true;
    case WM_MBUTTONDBLCLK:
        clientButton<MoMouseDbClickEvent>(MoMouseEvent::MiddleButton, lParam);
        return true;
    case WM_MBUTTONUP:
        clientButton<MoMouseUpEvent>(MoMouseEvent::MiddleButton, lParam);
        return true;
    case WM_MOUSEWHEEL:
        wheel(wParam, lParam);
        return true;
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
    case WM_CAPTURECHANGED:
        return true;
    case WM_GETMINMAXINFO:
        minMaxInfo(lParam);
        return true;
    case WM_PAINT:
        paintMessage();
        return true;
    case WM_NCPAINT:
        return true;
    case WM_ERASEBKGND:
        if (m_view) {
            MoEraseBkgndEvent event;
            event.setWindow(m_owner);
            send(event);
        }
        result = 1;
        return true;
    case WM_KEYDOWN:
        key<MoKeyDownEvent>(wParam, lParam);
        return true;
    case WM_KEYUP:
        key<MoKeyUpEvent>(wParam, lParam);
        return true;
    // System keys nobody took go on to the system, which turns Alt+F4 into SC_CLOSE and
    // Alt+Space into the window menu.
    case WM_SYSKEYDOWN:
        return key<MoKeyDownEvent>(wParam, lParam);
    case WM_SYSKEYUP:
        return key<MoKeyUpEvent>(wParam, lParam);
    case WM_CHAR:
        if (m_view) {
            MoCharEvent event;
            event.setCharacter(static_cast<int>(wParam));
            event.setKeyData(static_cast<int>(lParam));
            send(event);
        }
        return true;
    case WM_DROPFILES:
        ::DragFinish(reinterpret_cast<HDROP>(wParam));
        return true;
    case WM_COMMAND:
        return command<MoWinCommandEvent>(message, wParam, lParam, result);
    case WM_SYSCOMMAND:
        return command<MoWinSysCommandEvent>(message, wParam, lParam, result);
    case WM_CLOSE:
        // Other programs ("End task", the task bar) close a window without its menu: the
        // window answers that as its own close command; unanswered, it is destroyed.
        return m_view && command<MoWinSysCommandEvent>(message, SC_CLOSE, 0, result);
    case WM_GETOBJECT:
        return getObject(wParam, lParam, result);
    case WM_GETTEXT:
        return getText(wParam, lParam, result);
    default:
        return false;
    }
}

bool MoWindowAdapter::userMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    if (m_view) {
        MoWindowEvent event;
        event.setWindowHandle(m_hwnd);
        event.setMessage(message);
        event.setWParam(wParam);
        event.setLParam(lParam);
        event.setResult(0);
        if (send(event)) {
            // The receiver took the message's data over.
            result = event.result();
            return true;
        }
    }
    releaseMessageData(message, wParam, lParam);
    return false;
}

void MoWindowAdapter::resized(WPARAM wParam, LPARAM lParam)
{
    RECT client = {};
    ::GetClientRect(m_hwnd, &client);
    m_paintEngine.resize(MoSize(client.right - client.left, client.bottom - client.top));
    if (m_view) {
        const MoRect window = windowRect(m_hwnd);
        MoResizeEvent event(static_cast<int>(wParam), MoSizeF(window.width(), window.height()),
                            MoSizeF(LOWORD(lParam), HIWORD(lParam)));
        event.setWindowHandle(m_hwnd);
        event.setWindowRect(window);
        send(event);
    }
    // A size that did not change keeps the surface: translucent items must not blend
    // over their own earlier picture.
    m_paintEngine.clearRect(MoRect(), true);
    paint(nullptr, nullptr);
}

void MoWindowAdapter::moved(LPARAM lParam)
{
    if (!m_view)
        return;
    MoMoveEvent event;
    const MoRect window = windowRect(m_hwnd);
    const MoPoint pos = signedPoint(lParam);
    event.setWindowRect(MoRect(pos.x(), pos.y(), window.width(), window.height()));
    send(event);
}

LRESULT MoWindowAdapter::hitTest(LPARAM lParam)
{
    const MoPoint screen = signedPoint(lParam);
    POINT client = {screen.x(), screen.y()};
    if (!m_view || !::ScreenToClient(m_hwnd, &client))
        return HTCAPTION;
    MoNcHitTestEvent event;
    event.setWindowHandle(m_hwnd);
    event.setWindowRect(windowRect(m_hwnd));
    event.setScreenPoint(screen);
    event.setClientPoint(MoPoint(client.x, client.y));
    event.setViewPoint(m_view->viewToScene(MoPoint(client.x, client.y)));
    event.setResult(HTCAPTION);
    send(event);
    return event.result();
}

void MoWindowAdapter::minMaxInfo(LPARAM lParam) const
{
    RECT work = {};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        return;
    MINMAXINFO *info = reinterpret_cast<MINMAXINFO *>(lParam);
    const LONG width = work.right - work.left;
    const LONG height = work.bottom - work.top;
    // Two pixels to spare on every side.
    info->ptMaxSize = {width + 4, height + 4};
    info->ptMaxPosition = {work.left - 2, work.top - 2};
    info->ptMaxTrackSize = {width + 4, height + 4};
}

void MoWindowAdapter::paintMessage()
{
    const HWND hwnd = m_hwnd;
    RECT update = {};
    const bool hasUpdate = ::GetUpdateRect(hwnd, &update, TRUE) != 0;
    PAINTSTRUCT ps = {};
    const HDC dc = ::BeginPaint(hwnd, &ps);
    if (hasUpdate)
        ps.rcPaint = update;
    paint(dc, &ps);
    ::EndPaint(hwnd, &ps);
}

void MoWindowAdapter::fillClient(MoMouseEvent &event, LPARAM lParam) const
{
    const MoPoint client = signedPoint(lParam);
    POINT screen = {client.x(), client.y()};
    ::ClientToScreen(m_hwnd, &screen);
    event.setClientPos(client);
    event.setScreenPos(MoPoint(screen.x, screen.y));
    event.setViewPos(m_view ? m_view->viewToScene(client) : client);
}

void MoWindowAdapter::fillNonClient(MoMouseEvent &event, WPARAM hitTest, LPARAM lParam) const
{
    const MoPoint screen = signedPoint(lParam);
    POINT client = {screen.x(), screen.y()};
    ::ScreenToClient(m_hwnd, &client);
    event.setScreenPos(screen);
    event.setClientPos(MoPoint(client.x, client.y));
    event.setViewPos(m_view ? m_view->viewToScene(MoPoint(client.x, client.y)) : MoPoint(client.x, client.y));
    event.setNonClient(true);
    event.setHitTestCode(static_cast<int>(hitTest));
}

void MoWindowAdapter::sendMouse(MoMouseEvent &event)
{
    m_lastViewPos = event.viewPos();
    m_hasLastMouseEvent = true;
    send(event);
}

template <typename Event>
void MoWindowAdapter::clientButton(int buttons, LPARAM lParam)
{
    // A double click's receiver may have destroyed the window before its press.
    const bool press = Event::staticClassInfo() == MoMouseDownEvent::staticClassInfo();
    if (press && m_hwnd)
        ::SetCapture(m_hwnd);
    if (m_view) {
        Event event;
        event.setButtons(buttons);
        fillClient(event, lParam);
        sendMouse(event);
    }
    // A window destroyed by the release's receiver lost its capture with it.
    if (Event::staticClassInfo() == MoMouseUpEvent::staticClassInfo() && m_hwnd)
        ::ReleaseCapture();
}

template <typename Event>
void MoWindowAdapter::nonClientButton(int buttons, WPARAM wParam, LPARAM lParam)
{
    if (!m_view)
        return;
    Event event;
    event.setButtons(buttons);
    fillNonClient(event, wParam, lParam);
    sendMouse(event);
}

void MoWindowAdapter::mouseMove(LPARAM lParam)
{
    if (m_ncMoveSeen) {
        m_ncMoveSeen = false;
        if (m_view) {
            MoMouseNcToClientEvent entered;
            send(entered);
        }
    }
    if (!m_view)
        return;
    MoMouseMoveEvent event;
    fillClient(event, lParam);
    if (m_hasLastMouseEvent)
        event.setMovement(event.viewPos() - m_lastViewPos);
    sendMouse(event);
}

void MoWindowAdapter::nonClientMouseMove(WPARAM wParam, LPARAM lParam)
{
    m_ncMoveSeen = true;
    // The system's move loop swallows the release of a press on the caption.
    if (m_ncLeftPressPending) {
        m_ncLeftPressPending = false;
        nonClientButton<MoMouseUpEvent>(MoMouseEvent::LeftButton, wParam, lParam);
    } else if (m_ncRightPressPending) {
        m_ncRightPressPending = false;
        nonClientButton<MoMouseUpEvent>(MoMouseEvent::RightButton, wParam, lParam);
    } else if (m_view) {
        MoMouseMoveEvent event;
        fillNonClient(event, wParam, lParam);
        if (m_hasLastMouseEvent)
            event.setMovement(event.viewPos() - m_lastViewPos);
        sendMouse(event);
    }
}

void MoWindowAdapter::wheel(WPARAM wParam, LPARAM lParam)
{
    if (!m_view)
        return;
    MoMouseWheelEvent event;
    const MoPoint screen = signedPoint(lParam);
    POINT client = {screen.x(), screen.y()};
    ::ScreenToClient(m_hwnd, &client);
    event.setScreenPos(screen);
    event.setClientPos(MoPoint(client.x, client.y));
    event.setViewPos(m_view->viewToScene(MoPoint(client.x, client.y)));
    event.setKeyState(LOWORD(wParam));
    event.setDelta(static_cast<short>(HIWORD(wParam)));
    sendMouse(event);
}

template <typename Event>
bool MoWindowAdapter::key(WPARAM wParam, LPARAM lParam)
{
    if (!m_view)
        return false;
    Event event;
    event.setKeyCode(static_cast<int>(wParam));
    event.setKeyData(static_cast<int>(lParam));
    return send(event);
}

template <typename Event>
bool MoWindowAdapter::command(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    if (!m_view)
        return true;
    Event event;
    event.setMessage(message);
    event.setWParam(wParam);
    event.setLParam(lParam);
    if (!send(event))
        return false;
    result = event.result();
    return true;
}

void MoWindowAdapter::setAccessibleHooks(const MoAccessibleHooks &hooks)
{
    s_accessibleHooks = hooks;
}

MoGraphicsItem *MoWindowAdapter::frameWindowItem() const
{
    MoGraphicsScene *scene = m_view ? m_view->scene() : nullptr;
    return scene ? scene->roleItem(MoGraphicsSceneInterface::FrameWindowRole) : nullptr;
}

bool MoWindowAdapter::getObject(WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    // The object id arrives zero-extended on 64-bit Windows: compare its 32 bits.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT || !m_view)
        return false;
    const LresultFromObjectFn answer = lresultFromObject();
    MoGraphicsItem *item = frameWindowItem();
    if (!answer || !item || !s_accessibleHooks.comObject)
        return false;
    Microsoft::WRL::ComPtr<IUnknown> object;
    object.Attach(s_accessibleHooks.comObject(item));
    if (!object)
        return false;
    const LRESULT reference = answer(__uuidof(IAccessible), wParam, object.Get());
    if (reference <= 0)
        return false;
    result = reference;
    return true;
}

bool MoWindowAdapter::getText(WPARAM wParam, LPARAM lParam, LRESULT &result)
{
    MoGraphicsItem *item = frameWindowItem();
    if (!item)
        return false;
    result = 0;
    MoString name;
    if (!s_accessibleHooks.name || !s_accessibleHooks.name(item, &name))
        return true;
    if (name.isEmpty())
        name = item->name();
    wchar_t *buffer = reinterpret_cast<wchar_t *>(lParam);
    if (wParam == 0 || !buffer)
        return true;
    const int count = std::min(name.size(), static_cast<int>(std::min<WPARAM>(wParam - 1, INT_MAX)));
    std::copy(name.utf16(), name.utf16() + count, buffer);
    buffer[count] = L'\0';
    result = count;
    return true;
}
