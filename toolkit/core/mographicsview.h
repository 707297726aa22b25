#pragma once

#include "base/morect.h"
#include "base/morectf.h"
#include "base/movector.h"
#include "toolkit/core/mocolor.h"
#include "toolkit/core/mographicsscene.h"
#include "toolkit/core/mographicsviewinterface.h"
#include "toolkit/core/moobject.h"
#include "toolkit/core/motransform.h"

class MoPainter;
class MoViewEventHandler;
class MoWindow;

// Shows a scene in a native window: maps between window and scene coordinates, turns the
// scene's flushed repaint rectangles into window invalidations and paints an exposed
// window area. The scene rect (scene coordinates) is shown in the viewport rect (window
// coordinates) at the scale the aspect mode picks.
class MoGraphicsView : public MoObject, public MoGraphicsViewInterface
{
    MO_DECLARE_CLASS(MoGraphicsView)

public:
    enum ViewFlag : unsigned int { ScaleIdentity = 0x1, ViewportIdentity = 0x2, OwnsWindow = 0x4 };
    enum AspectMode { Stretch = 0, KeepAspect = 1, KeepAspectByExpanding = 2 };
    // How flushed rectangles become invalidations; only the bounding mode is in use.
    enum UpdateMode { FullViewportUpdate = 0, SmartViewportUpdate = 2, NoViewportUpdate = 3, BoundingRectUpdate = 4 };
    // From this many rectangles on, the smart mode invalidates their bounding rect.
    static constexpr int kSmartUpdateThreshold = 50;

    explicit MoGraphicsView(MoObject *parent = nullptr);
    MoGraphicsView(MoGraphicsScene *scene, MoObject *parent, MoWindow *window);
    ~MoGraphicsView() override;

    unsigned int viewFlags() const { return m_flags; }

    MoGraphicsScene *scene() const override { return m_scene; }
    void setScene(MoGraphicsScene *scene);
    MoWindow *window() const { return m_window; }
    // The old window forgets the view and is deleted when the view made it.
    void setWindow(MoWindow *window);
    // Makes the window on first use, shows it, then fills null rects from its client size.
    void show(int showCommand, const MoRect &geometry);
    void updateDefaultRects();

    MoRectF viewportRect() const { return m_viewportRect; }
    void setViewportRect(const MoRectF &rect);
    MoRectF sceneRect() const { return m_sceneRect; }
    void setSceneRect(const MoRectF &rect);
    AspectMode aspectMode() const { return m_aspectMode; }
    void setAspectMode(AspectMode mode);
    UpdateMode updateMode() const { return m_updateMode; }
    void setUpdateMode(UpdateMode mode) { m_updateMode = mode; }
    MoColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const MoColor &color) { m_backgroundColor = color; }
    // The union of the areas invalidated since the last paint; null when none.
    MoRect pendingUpdateRect() const { return m_pendingUpdateRect; }

    // Viewport-local to scene and back (the scale transform).
    MoPoint mapToScene(const MoPoint &point) const override;
    MoRectF mapRectToScene(const MoRectF &rect) const;
    MoPointF mapFromScene(const MoPointF &point) const;
    MoRectF mapRectFromScene(const MoRectF &rect) const;
    // Viewport-local to window and back (the viewport transform).
    MoPoint sceneToView(const MoPoint &point) const;
    MoRectF sceneRectToView(const MoRectF &rect) const;
    MoPoint viewToScene(const MoPoint &point) const;
    MoRectF viewRectToScene(const MoRectF &rect) const;
    // Client and screen coordinates of the view's window; the point unchanged without one.
    static MoPoint mapToGlobal(const MoGraphicsView *view, const MoPoint &point);
    static MoPoint mapFromGlobal(const MoGraphicsView *view, const MoPoint &point);
    static MoPoint mapSceneToGlobal(const MoGraphicsView *view, const MoPoint &point);
    static MoPoint mapGlobalToScene(const MoGraphicsView *view, const MoPoint &point);

    // Owned; replacing it deletes the previous one.
    MoViewEventHandler *eventHandler() const { return m_eventHandler; }
    void setEventHandler(MoViewEventHandler *handler);
    // Delivers the event through the view's handler, then the scene; whether it was accepted.
    bool sendEvent(MoSceneEvent *event);
    bool sendEventTo(MoGraphicsItem *item, MoSceneEvent *event);

    // The scene's flush: the rectangles (scene coordinates) that need a repaint.
    virtual void updateScene(const MoVector<MoRectF> &rects);
    // Paints the exposed rect (window coordinates; null: the whole viewport). A paint of a
    // part of the pending area paints all of it, so one paint covers every queued change.
    void drawViewPort(MoPainter *painter, const MoRectF &exposed);

private:
    void updateTransform();
    // Scene to window coordinates.
    MoRectF mapSceneRectToWindow(const MoRectF &rect) const;

    unsigned int m_flags = ScaleIdentity | ViewportIdentity;
    MoGraphicsScene *m_scene = nullptr;
    MoWindow *m_window = nullptr;
    MoViewEventHandler *m_eventHandler = nullptr;
    MoRectF m_viewportRect;
    MoRectF m_sceneRect;
    MoTransform m_scaleTransform;
    MoTransform m_viewportTransform;
    AspectMode m_aspectMode = KeepAspect;
    MoColor m_backgroundColor = MoColor(0, 0, 0, 0);
    UpdateMode m_updateMode = BoundingRectUpdate;
    MoRect m_pendingUpdateRect;
};
