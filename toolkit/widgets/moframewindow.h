#pragma once

#include "base/momap.h"
#include "base/morect.h"
#include "base/mosize.h"
#include "base/mostring.h"
#include "toolkit/core/mocolor.h"
#include "toolkit/core/moobject.h"
#include "toolkit/core/motrackable.h"
#include "toolkit/widgets/mowidgetitem.h"

#include <windows.h>

class MoEvent;
class MoGraphicsMarginsPixmapItem;
class MoGraphicsScene;
class MoGraphicsView;
class MoKeyUpEvent;
class MoMoveEvent;
class MoNcHitTestEvent;
class MoResizeEvent;
class MoWinOnShowEvent;

// The toolkit's top-level window: a widget that owns its scene and view, and through the
// view a borderless layered native window. It draws its own frame (a soft shadow around a
// content area with rounded corners) and answers the system's hit test itself: empty
// areas drag the window, an invisible border resizes it. Subclasses put their widgets on
// the window item; popups go on the popup layer above them.
//
// Item tree: "_fullcontentlayer" (the whole native window) holds the shadow "border" and
// "contentcontainerlayer" (inset by the content margin), which holds the background, the
// window item and "popupLayer".
class MoFrameWindow : public MoWidgetItem, public MoObject, public MoTrackable
{
    MO_DECLARE_CLASS(MoFrameWindow)
    MO_DECLARE_REGISTRAR()

public:
    enum Attribute : int { DeleteOnNativeDestroy = 55, Resizable = 133, AttributeCount = 160 };
    static constexpr int kResizeBorder = 4;
    static constexpr int kShadowMargin = 12;

    // Hidden until the first show, which makes the native window.
    explicit MoFrameWindow(MoObject *parent = nullptr);
    ~MoFrameWindow() override;

    // "w" and the window's address in hexadecimal: unique per live window.
    MoString pathName() const override;

    MoString windowTitle() const { return m_title; }
    void setWindowTitle(const MoString &title);
    int windowIcon() const { return m_icon; }
    // The icon of that resource id in the program's module.
    void setWindowIcon(int resourceId);
    int windowKind() const { return m_kind; }
    // Kinds 1 and 2 show as a topmost tool window that does not take the activation; 0 is
    // an ordinary window. Applied when the window is shown.
    void setWindowKind(int kind) { m_kind = kind; }

    // Numbers outside 0..159 read false and are not stored.
    bool testAttribute(Attribute attribute) const;
    void setAttribute(Attribute attribute, bool on = true);

    // Screen pixels, inclusive right and bottom edges.
    MoRect geometry() const { return m_geometry; }
    void setGeometry(const MoRect &rect);
    void setGeometry(int x, int y, int width, int height) { setGeometry(MoRect(x, y, width, height)); }
    void resize(const MoSize &size);

    void setBackgroundColor(const MoColor &color);
    int contentMargin() const { return m_contentMargin; }
    // Applied at the next resize of the native window.
    void setContentMargin(int margin) { m_contentMargin = margin; }
    int cornerRadius() const { return m_cornerRadius; }

    MoGraphicsMarginsPixmapItem *shadowItem() const { return m_shadow; }
    MoGraphicsItem *popupLayer() const { return m_popupLayer; }
    MoGraphicsItem *fullContentLayer() const { return m_fullContentLayer; }
    MoGraphicsItem *contentContainer() const { return m_contentContainer; }
    MoGraphicsScene *graphicsScene() const { return m_scene; }
    MoGraphicsView *graphicsView() const { return m_view; }
    // Null before the first show and once the native window is gone.
    HWND winId() const;

    // A key released with neither Shift nor Ctrl held clicks the item (unless a simple
    // edit has the focus and Alt is not held). A null item removes the key.
    void setShortcut(int keyCode, MoGraphicsItem *item);
    // The live item registered under the key, or null.
    MoGraphicsItem *shortcutItem(int keyCode) const;

    // As ShowWindow's command; the first show after construction or after a close makes
    // the native window and centres it.
    void show(int showCommand = SW_SHOWNORMAL);
    void hide() { show(SW_HIDE); }
    // Destroys the native window; with attribute 55 the window object follows later,
    // without it a later show opens the window again.
    void close();

private:
    template <typename Event, void (MoFrameWindow::*Member)(Event *)>
    static void viewHook(MoGraphicsView *view, MoEvent *event);
    static void dragMoveHook(MoGraphicsItem *item, MoEvent *event);

    void onResize(MoResizeEvent *event);
    void onMove(MoMoveEvent *event);
    void onNcHitTest(MoNcHitTestEvent *event);
    void onShow(MoWinOnShowEvent *event);
    void onWindowEvent(MoEvent *event);
    void onNcToClient(MoEvent *event);
    void onKeyUp(MoKeyUpEvent *event);
    void onNativeWindowDestroyed();
    void connectNativeWindow();
    void storeGeometry(const MoRect &rect);
    // The maximised look has no margin, no rounded clip and no shadow.
    void applyFrameLook(bool maximised);
    void applyWindowKind(HWND hwnd) const;

    MoGraphicsView *m_view = nullptr;
    MoGraphicsScene *m_scene = nullptr;
    MoGraphicsMarginsPixmapItem *m_shadow = nullptr;
    MoGraphicsItem *m_popupLayer = nullptr;
    MoGraphicsItem *m_fullContentLayer = nullptr;
    MoGraphicsItem *m_contentContainer = nullptr;
    MoString m_title;
    int m_icon = 0;
    MoRect m_geometry {0, 0, 640, 480};
    int m_kind = 0;
    int m_cornerRadius = 5;
    int m_contentMargin = 5;
    uint32_t m_attributes[AttributeCount / 32] = {};
    bool m_closed = false; // the native window is gone; the next show makes a new one
    MoMap<int, int> m_shortcuts; // key code -> item serial id
};
