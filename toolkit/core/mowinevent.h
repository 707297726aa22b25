#pragma once

#include "base/morect.h"
#include "base/morectf.h"
#include "base/mosizef.h"
#include "toolkit/core/mosceneevent.h"

#include <windows.h>

class MoPainter;

// Native-window notifications. Without a stored target they go to the scene's frame
// window item.
class MoWinEventBase : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoWinEventBase)

public:
    MoWinEventBase() = default;

    MoGraphicsItem *resolveTarget(MoGraphicsSceneInterface *scene) override;
};

// WM_SIZE; broadcast, so every child sees it.
class MoResizeEvent : public MoWinEventBase
{
    MO_DECLARE_EVENT(MoResizeEvent)

public:
    explicit MoResizeEvent(int sizeType = 0, const MoSizeF &windowSize = MoSizeF(),
                           const MoSizeF &clientSize = MoSizeF());

    // Visible items only.
    bool acceptsItem(MoGraphicsItem *item) override;

    HWND windowHandle() const { return m_windowHandle; }
    void setWindowHandle(HWND handle) { m_windowHandle = handle; }
    // WM_SIZE's wParam, 0 to 4.
    int sizeType() const { return m_sizeType; }
    MoSizeF windowSize() const { return m_windowSize; }
    MoSizeF clientSize() const { return m_clientSize; }
    MoRect windowRect() const { return m_windowRect; }
    void setWindowRect(const MoRect &rect) { m_windowRect = rect; }

private:
    HWND m_windowHandle = nullptr;
    int m_sizeType;
    MoSizeF m_windowSize;
    MoSizeF m_clientSize;
    MoRect m_windowRect;
};

class MoMoveEvent : public MoWinEventBase
{
    MO_DECLARE_EVENT(MoMoveEvent)

public:
    MoMoveEvent() = default;

    // The new position with the window's size.
    MoRect windowRect() const { return m_windowRect; }
    void setWindowRect(const MoRect &rect) { m_windowRect = rect; }

private:
    MoRect m_windowRect;
};

class MoWinOnShowEvent : public MoWinEventBase
{
    MO_DECLARE_EVENT(MoWinOnShowEvent)

public:
    MoWinOnShowEvent() = default;

    HWND windowHandle() const { return m_windowHandle; }
    void setWindowHandle(HWND handle) { m_windowHandle = handle; }
    // The window being shown; null once destroyed.
    MoRttiObject *window() const { return m_window.data(); }
    void setWindow(MoRttiObject *window) { m_window = MoWeakPointer(window); }
    int showCommand() const { return m_showCommand; }
    void setShowCommand(int command) { m_showCommand = command; }

private:
    HWND m_windowHandle = nullptr;
    MoWeakPointer m_window;
    int m_showCommand = SW_SHOWNORMAL;
};

class MoWinEvent : public MoWinEventBase
{
    MO_DECLARE_EVENT(MoWinEvent)

public:
    MoWinEvent() = default;

    HWND windowHandle() const { return m_windowHandle; }
    void setWindowHandle(HWND handle) { m_windowHandle = handle; }

private:
    HWND m_windowHandle = nullptr;
};

// WM_NCHITTEST: the result is always answered to the system.
class MoNcHitTestEvent : public MoWinEvent
{
    MO_DECLARE_EVENT(MoNcHitTestEvent)

public:
    MoNcHitTestEvent() = default;

    void mapFromView(MoGraphicsViewInterface *view) override;
    void mapToItem(MoGraphicsItem *item) override;
    // The target found once under the scene point; no grabber.
    MoGraphicsItem *resolveTarget(MoGraphicsSceneInterface *scene) override;
    // Widget items only.
    bool acceptsItem(MoGraphicsItem *item) override;

    MoRect windowRect() const { return m_windowRect; }
    void setWindowRect(const MoRect &rect) { m_windowRect = rect; }
    MoPoint screenPoint() const { return m_screenPoint; }
    void setScreenPoint(const MoPoint &point) { m_screenPoint = point; }
    MoPoint clientPoint() const { return m_clientPoint; }
    void setClientPoint(const MoPoint &point) { m_clientPoint = point; }
    MoPoint viewPoint() const { return m_viewPoint; }
    void setViewPoint(const MoPoint &point) { m_viewPoint = point; }
    MoPoint scenePoint() const { return m_scenePoint; }
    void setScenePoint(const MoPoint &point) { m_scenePoint = point; }
    MoPoint itemPoint() const { return m_itemPoint; }
    int result() const { return m_result; }
    void setResult(int result) { m_result = result; }
    bool isResolved() const { return m_resolved != 0; }

private:
    MoRect m_windowRect;
    MoPoint m_screenPoint;
    MoPoint m_clientPoint;
    MoPoint m_viewPoint;
    MoPoint m_scenePoint;
    MoPoint m_itemPoint;
    int m_result = HTCLIENT;
    uint8_t m_resolved = 0;
};

// WM_COMMAND and WM_SYSCOMMAND; the result is answered when the event is accepted.
class MoWinCommandEventBase : public MoWinEventBase
{
    MO_DECLARE_EVENT(MoWinCommandEventBase)

public:
    MoWinCommandEventBase() = default;

    // The window message it stands for: WM_CLOSE comes as the close command (SC_CLOSE).
    UINT message() const { return m_message; }
    void setMessage(UINT message) { m_message = message; }
    WPARAM wParam() const { return m_wParam; }
    void setWParam(WPARAM wParam) { m_wParam = wParam; }
    LPARAM lParam() const { return m_lParam; }
    void setLParam(LPARAM lParam) { m_lParam = lParam; }
    LRESULT result() const { return m_result; }
    void setResult(LRESULT result) { m_result = result; }

private:
    UINT m_message = 0;
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;
    LRESULT m_result = 1;
};

class MoWinCommandEvent : public MoWinCommandEventBase
{
    MO_DECLARE_EVENT(MoWinCommandEvent)
};

class MoWinSysCommandEvent : public MoWinCommandEventBase
{
    MO_DECLARE_EVENT(MoWinSysCommandEvent)
};

// Every window message from WM_USER up, among them what worker threads post to the
// setup's and the uninstaller's windows; the result is answered when accepted.
class MoWindowEvent : public MoWinEventBase
{
    MO_DECLARE_EVENT(MoWindowEvent)

public:
    MoWindowEvent() = default;

    HWND windowHandle() const { return m_windowHandle; }
    void setWindowHandle(HWND handle) { m_windowHandle = handle; }
    UINT message() const { return m_message; }
    void setMessage(UINT message) { m_message = message; }
    WPARAM wParam() const { return m_wParam; }
    void setWParam(WPARAM wParam) { m_wParam = wParam; }
    LPARAM lParam() const { return m_lParam; }
    void setLParam(LPARAM lParam) { m_lParam = lParam; }
    LRESULT result() const { return m_result; }
    void setResult(LRESULT result) { m_result = result; }

private:
    HWND m_windowHandle = nullptr;
    UINT m_message = 0;
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;
    LRESULT m_result = 0;
};

class MoPaintEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoPaintEvent)

public:
    MoPaintEvent() = default;

    // The window being painted; null once destroyed.
    MoRttiObject *window() const { return m_window.data(); }
    void setWindow(MoRttiObject *window) { m_window = MoWeakPointer(window); }
    MoRectF exposedRect() const { return m_exposedRect; }
    void setExposedRect(const MoRectF &rect) { m_exposedRect = rect; }
    MoPainter *painter() const { return m_painter; }
    void setPainter(MoPainter *painter) { m_painter = painter; }

private:
    MoWeakPointer m_window;
    MoRectF m_exposedRect;
    MoPainter *m_painter = nullptr; // not owned
};

class MoEraseBkgndEvent : public MoSceneEvent
{
    MO_DECLARE_EVENT(MoEraseBkgndEvent)

public:
    MoEraseBkgndEvent() = default;

    MoRttiObject *window() const { return m_window.data(); }
    void setWindow(MoRttiObject *window) { m_window = MoWeakPointer(window); }

private:
    MoWeakPointer m_window;
};
