#include "toolkit/core/mographicsview.h"

#include "base/modebug.h"
#include "toolkit/core/moeventdispatcher.h"
#include "toolkit/core/mopainter.h"
#include "toolkit/core/mosceneevent.h"
#include "toolkit/core/movieweventhandler.h"
#include "toolkit/core/moweakpointer.h"
#include "toolkit/core/mowindow.h"

#include <cmath>
#include <sstream>

MO_IMPLEMENT_CLASS(MoGraphicsView, MoRttiObject, moClassId("MGVW"))

namespace {

bool isNullRect(const MoRectF &rect)
{
    return std::fabs(rect.width()) <= 1e-12 && std::fabs(rect.height()) <= 1e-12;
}

bool sameRect(const MoRectF &a, const MoRectF &b)
{
    return std::fabs(a.x() - b.x()) <= 1e-12 && std::fabs(a.y() - b.y()) <= 1e-12 &&
           std::fabs(a.width() - b.width()) <= 1e-12 && std::fabs(a.height() - b.height()) <= 1e-12;
}

std::wstring describe(const MoRect &rect)
{
    std::wostringstream text;
    text << L"( " << rect.left() << L", " << rect.top() << L", " << rect.right() << L", " << rect.bottom() << L")";
    return text.str();
}

} // namespace

MoGraphicsView::MoGraphicsView(MoObject *parent) : MoObject(parent)
{
}

MoGraphicsView::MoGraphicsView(MoGraphicsScene *scene, MoObject *parent, MoWindow *window) : MoObject(parent)
{
    setScene(scene);
    setWindow(window);
}

MoGraphicsView::~MoGraphicsView()
{
    delete m_eventHandler;
    m_eventHandler = nullptr;
    setScene(nullptr);
    setWindow(nullptr);
}

void MoGraphicsView::setScene(MoGraphicsScene *scene)
{
    if (scene == m_scene)
        return;
    if (m_scene)
        m_scene->removeView(this);
    m_scene = scene;
    if (m_scene)
        m_scene->addView(this);
}

void MoGraphicsView::setWindow(MoWindow *window)
{
    if (window == m_window)
        return;
    if (MoWindow *old = m_window) {
        m_window = nullptr;
        old->setView(nullptr);
        if (m_flags & OwnsWindow) {
            m_flags &= ~OwnsWindow;
            delete old;
        }
    }
    m_window = window;
    if (m_window)
        m_window->setView(this);
}

void MoGraphicsView::show(int showCommand, const MoRect &geometry)
{
    if (!m_window) {
        MoWindow *window = moCast<MoWindow>(MoWindow::staticClassInfo()->createInstance());
        if (!window) {
            MoDebug() << "MoGraphicsView::show, no window could be made";
            return;
        }
        setWindow(window);
        m_flags |= OwnsWindow;
    }
    const MoWeakPointer alive(this);
    m_window->show(showCommand, geometry);
    // A show receiver may have deleted this view.
    if (alive.isValid())
        updateDefaultRects();
}

void MoGraphicsView::updateDefaultRects()
{
    if (!m_window)
        return;
    const MoRectF client(0, 0, m_window->clientWidth(), m_window->clientHeight());
    const bool filled = isNullRect(m_viewportRect) || isNullRect(m_sceneRect);
    if (isNullRect(m_viewportRect))
        setViewportRect(client);
    if (isNullRect(m_sceneRect))
        setSceneRect(client);
    // What was painted before the view knew its rects showed nothing.
    if (filled)
        m_window->update(MoRect());
}

void MoGraphicsView::setViewportRect(const MoRectF &rect)
{
    if (sameRect(rect, m_viewportRect))
        return;
    m_viewportRect = rect;
    updateTransform();
}

void MoGraphicsView::setSceneRect(const MoRectF &rect)
{
    if (sameRect(rect, m_sceneRect))
        return;
    m_sceneRect = rect;
    updateTransform();
}

void MoGraphicsView::setAspectMode(AspectMode mode)
{
    if (mode == m_aspectMode)
        return;
    m_aspectMode = mode;
    updateTransform();
}

void MoGraphicsView::updateTransform()
{
    if (isNullRect(m_sceneRect) || isNullRect(m_viewportRect))
        return;
    m_flags &= ~(ScaleIdentity | ViewportIdentity);
    double sx = m_viewportRect.width() / m_sceneRect.width();
    double sy = m_viewportRect.height() / m_sceneRect.height();
    if (m_aspectMode == KeepAspect)
        sx = sy = std::fmin(sx, sy);
    else if (m_aspectMode == KeepAspectByExpanding)
        sx = sy = std::fmax(sx, sy);
    m_viewportTransform = MoTransform::fromTranslate(m_viewportRect.x(), m_viewportRect.y());
    m_scaleTransform = MoTransform();
    m_scaleTransform.translate(m_sceneRect.x(), m_sceneRect.y()).scale(1.0 / sx, 1.0 / sy);
}

MoPoint MoGraphicsView::mapToScene(const MoPoint &point) const
{
    return (m_flags & ScaleIdentity) ? point : m_scaleTransform.map(point);
}

MoRectF MoGraphicsView::mapRectToScene(const MoRectF &rect) const
{
    return (m_flags & ScaleIdentity) ? rect : m_scaleTransform.mapRect(rect);
}

MoPointF MoGraphicsView::mapFromScene(const MoPointF &point) const
{
    return (m_flags & ScaleIdentity) ? point : m_scaleTransform.inverted().map(point);
}

MoRectF MoGraphicsView::mapRectFromScene(const MoRectF &rect) const
{
    return (m_flags & ScaleIdentity) ? rect : m_scaleTransform.inverted().mapRect(rect);
}

MoPoint MoGraphicsView::sceneToView(const MoPoint &point) const
{
    return (m_flags & ViewportIdentity) ? point : m_viewportTransform.map(point);
}

MoRectF MoGraphicsView::sceneRectToView(const MoRectF &rect) const
{
    return (m_flags & ViewportIdentity) ? rect : m_viewportTransform.mapRect(rect);
}

MoPoint MoGraphicsView::viewToScene(const MoPoint &point) const
{
    return (m_flags & ViewportIdentity) ? point : m_viewportTransform.inverted().map(point);
}

MoRectF MoGraphicsView::viewRectToScene(const MoRectF &rect) const
{
    return (m_flags & ViewportIdentity) ? rect : m_viewportTransform.inverted().mapRect(rect);
}

MoPoint MoGraphicsView::mapToGlobal(const MoGraphicsView *view, const MoPoint &point)
{
    const HWND hwnd = view && view->m_window ? view->m_window->hwnd() : nullptr;
    if (!hwnd)
        return point;
    POINT p = {point.x(), point.y()};
    ::ClientToScreen(hwnd, &p);
    return MoPoint(p.x, p.y);
}

MoPoint MoGraphicsView::mapFromGlobal(const MoGraphicsView *view, const MoPoint &point)
{
    const HWND hwnd = view && view->m_window ? view->m_window->hwnd() : nullptr;
    if (!hwnd)
        return point;
    POINT p = {point.x(), point.y()};
    ::ScreenToClient(hwnd, &p);
    return MoPoint(p.x, p.y);
}

MoPoint MoGraphicsView::mapSceneToGlobal(const MoGraphicsView *view, const MoPoint &point)
{
    return mapToGlobal(view, view ? view->sceneToView(point) : point);
}

MoPoint MoGraphicsView::mapGlobalToScene(const MoGraphicsView *view, const MoPoint &point)
{
    const MoPoint client = mapFromGlobal(view, point);
    return view ? view->viewToScene(client) : client;
}

void MoGraphicsView::setEventHandler(MoViewEventHandler *handler)
{
    if (handler == m_eventHandler)
        return;
    delete m_eventHandler;
    m_eventHandler = handler;
}

bool MoGraphicsView::sendEvent(MoSceneEvent *event)
{
    MoEventDispatcher *dispatcher = MoEventDispatcher::instance();
    if (!event || !dispatcher)
        return false;
    dispatcher->sendEvent(this, event);
    return event->isAccepted();
}

bool MoGraphicsView::sendEventTo(MoGraphicsItem *item, MoSceneEvent *event)
{
    if (!event)
        return false;
    event->setTarget(item);
    return sendEvent(event);
}

MoRectF MoGraphicsView::mapSceneRectToWindow(const MoRectF &rect) const
{
    return sceneRectToView(mapRectFromScene(rect));
}

void MoGraphicsView::updateScene(const MoVector<MoRectF> &rects)
{
    if (m_updateMode == NoViewportUpdate)
        return;
    const bool bounding = m_updateMode == BoundingRectUpdate ||
                          (m_updateMode == SmartViewportUpdate && rects.size() >= kSmartUpdateThreshold);
    const MoRect viewport = m_viewportRect.toRect();
    MoVector<MoRect> listed;
    for (const MoRectF &rect : rects) {
        // Outward to whole pixels: a rounded edge would leave a stale column behind.
        const MoRect area = mapSceneRectToWindow(rect).toAlignedRect();
        if (area.intersects(viewport))
            listed.append(area);
    }
    if (listed.isEmpty() || !m_window)
        return;
    if (m_updateMode == FullViewportUpdate) {
        m_window->update(MoRect());
        return;
    }
    if (bounding) {
        MoRect united = m_pendingUpdateRect;
        for (const MoRect &area : listed)
            united = united.united(area);
        m_pendingUpdateRect = united;
        m_window->update(united);
        return;
    }
    // Few rectangles in the smart mode: each on its own.
    for (const MoRect &area : listed) {
        m_pendingUpdateRect = m_pendingUpdateRect.united(area);
        m_window->update(area);
    }
}

void MoGraphicsView::drawViewPort(MoPainter *painter, const MoRectF &exposed)
{
    if (!m_scene || !painter)
        return;
    MoRectF rect = isNullRect(exposed) ? m_viewportRect : exposed;
    const MoRect rounded = rect.toRect();
    if (!m_pendingUpdateRect.isEmpty() && !sameRect(rect, m_viewportRect) && m_pendingUpdateRect != rounded &&
        m_pendingUpdateRect.contains(rounded)) {
        MoDebug() << "MoGraphicsView::drawViewPort hi jack upateRect: ";
        MoDebug() << (describe(rounded) + L" to " + describe(m_pendingUpdateRect) + L"\n").c_str();
        rect = MoRectF(m_pendingUpdateRect);
    }
    m_pendingUpdateRect = MoRect();
    const MoRect area = rect.toRect();
    const bool clipped = !sameRect(rect, m_viewportRect);
    if (clipped) {
        painter->save();
        painter->setClipRect(area, MoReplaceClip);
    }
    if (m_backgroundColor.alpha() != 0)
        painter->fillRect(MoRectF(area), m_backgroundColor);
    const MoRectF exposedScene = mapRectToScene(viewRectToScene(rect));
    if ((m_flags & (ScaleIdentity | ViewportIdentity)) == (ScaleIdentity | ViewportIdentity)) {
        m_scene->render(painter, nullptr, exposedScene);
    } else {
        const MoTransform world = m_scaleTransform.inverted() * m_viewportTransform;
        m_scene->render(painter, &world, exposedScene);
    }
    if (clipped)
        painter->restore();
}
