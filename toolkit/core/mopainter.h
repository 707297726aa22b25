#pragma once

#include "toolkit/core/moobject.h"
#include "toolkit/core/mopaintengine.h"

// The drawing interface paint code is given: every operation goes to the engine, which
// must outlive the painter. Made on the stack after the engine's begin.
class MoPainter : public MoObject
{
public:
    explicit MoPainter(MoPaintEngine *engine) : m_engine(engine) {}

    MoPaintEngine *paintEngine() const { return m_engine; }

    void fillRect(const MoRectF &rect, const MoColor &color) { m_engine->fillRect(rect, color); }
    void drawRect(const MoRectF &rect, const MoColor &color) { m_engine->drawRect(rect, color); }
    void drawLine(const MoPoint &from, const MoPoint &to, const MoColor &color) { m_engine->drawLine(from, to, color); }
    void drawImage(int x, int y, int width, int height, const MoImage &image)
    {
        m_engine->drawImage(x, y, width, height, image);
    }
    // Inclusive rectangles: the target and the source part in image pixels.
    void drawImage(const MoRect &target, const MoImage &image, const MoRect &source)
    {
        m_engine->drawImage(MoRectF(target), image, MoRectF(source));
    }
    void drawBorderImage(const MoRect &target, const MoImage &image, const MoMargins &margins)
    {
        m_engine->drawBorderImage(target, image, margins);
    }
    void drawText(const MoRectF &rect, const MoString &text, const MoFont &font)
    {
        m_engine->drawText(rect, text, font);
    }
    void save() { m_engine->save(); }
    void restore() { m_engine->restore(); }
    void setTransform(const MoTransform &transform) { m_engine->setTransform(transform); }
    void setClipRect(const MoRect &rect, MoClipOperation operation) { m_engine->setClipRect(rect, operation); }
    void setClipRegion(const MoRegion &region, MoClipOperation operation)
    {
        m_engine->setClipRegion(region, operation);
    }

private:
    MoPaintEngine *m_engine;
};
