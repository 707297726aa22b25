#pragma once

#include "base/mostring.h"
#include "toolkit/atl/cwindowimpl.h"
#include "toolkit/core/mosignal.h"
#include "toolkit/core/mowindowadapter.h"

class MoGraphicsView;
class MoWindow;

// The window object behind a MoWindow: answers creation and destruction itself (as
// signals) and hands every other message to its adapter. It deletes itself after the
// native window's final message.
class MoHostWindow : public CWindowImpl
{
public:
    explicit MoHostWindow(MoWindow *owner);
    ~MoHostWindow() override;

    // A borderless layered application window of the class "TSL_HOST_WINDOW"; zero
    // style and extended style take those defaults.
    HWND create(DWORD style = 0, DWORD exStyle = 0);

    MoWindow *owner() const { return m_owner; }
    // The owner is going away: no signal reaches it any more.
    void clearOwner();
    MoGraphicsView *view() const { return m_view; }
    void setView(MoGraphicsView *view);
    const MoString &title() const { return m_title; }
    void setTitle(const MoString &title) { m_title = title; }
    MoWindowAdapter &adapter() { return m_adapter; }
    // From WM_DESTROY on.
    bool isBeingDestroyed() const { return m_beingDestroyed; }

    bool processWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result,
                              DWORD mapId) override;
    void onFinalMessage(HWND hwnd) override;

    MoSignal<> createdSignal;
    MoSignal<> destroyedSignal;
    MoSignal<> ncDestroyedSignal;

private:
    MoWindow *m_owner;
    MoGraphicsView *m_view = nullptr;
    MoString m_title;
    MoWindowAdapter m_adapter;
    bool m_beingDestroyed = false;
};
