#include "toolkit/core/mobasepositioner.h"

#include "base/modebug.h"
#include "toolkit/core/moanchors.h"
#include "toolkit/core/mostackingorder.h"

#include <algorithm>

MO_IMPLEMENT_CLASS(MoBasePositioner, MoGraphicsItem, moClassId("GBPR"))
MO_IMPLEMENT_REGISTRAR(MoBasePositioner, moClassId("GBPR"))

MoBasePositioner::ChildListener::ChildListener(MoBasePositioner *positioner)
    : m_positioner(positioner)
{
    setListenFlag(0x1F, true);
}

void MoBasePositioner::ChildListener::itemChanged(unsigned int change, MoGraphicsItem *,
                                                  const MoVariant &, const MoVariant &)
{
    if (change & 0x1F)
        m_positioner->layoutChildren();
}

MoBasePositioner::MoBasePositioner(MoGraphicsItem *parent, MoGraphicsSceneInterface *scene)
    : MoBasePositioner(NoAxis, parent, scene)
{
}

MoBasePositioner::MoBasePositioner(Axis axis, MoGraphicsItem *parent,
                                   MoGraphicsSceneInterface *scene)
    : MoGraphicsItem(parent, scene), m_childListener(this), m_axis(axis)
{
    setFlag(ItemHasNoContents, true);
}

MoBasePositioner::~MoBasePositioner()
{
    m_childListener.unwatchAll();
}

void MoBasePositioner::setSpacing(double spacing)
{
    m_spacing = spacing;
    layoutChildren();
}

void MoBasePositioner::layoutChildren()
{
    if (m_flags & LayingOut)
        return;
    m_flags |= LayingOut;
    MoVector<MoGraphicsItem *> children = childItems();
    if (children.size() >= 2)
        sortItemsBySiblingIndex(children, false);
    const MoVector<PositionedItem> previous = m_positioned;
    m_positioned.clear();
    for (MoGraphicsItem *child : children) {
        if (!child)
            continue;
        const bool shown = child->isVisible() && child->width() != 0 && child->height() != 0;
        const auto found = std::find_if(previous.begin(), previous.end(),
                                        [child](const PositionedItem &p) { return p.item == child; });
        PositionedItem positioned{child, true, true};
        if (found == previous.end()) {
            m_childListener.watch(child);
            positioned.isVisible = shown;
        } else {
            positioned = *found;
            if (!shown) {
                positioned.isVisible = false;
            } else if (positioned.isVisible) {
                positioned.isNew = false;
            } else {
                positioned.isVisible = true;
                positioned.isNew = true;
            }
        }
        m_positioned.append(positioned);
    }
    MoSizeF content(0, 0);
    doPositioning(&content);
    m_flags &= ~LayingOut;
    setContentHeight(content.height());
    setContentWidth(content.width());
}

MoVariant MoBasePositioner::itemChange(ItemChange change, const MoVariant &value)
{
    MoGraphicsItem *child = static_cast<MoGraphicsItem *>(value.toPointer());
    if (change == ItemChildAddedChange && child) {
        layoutChildren();
    } else if (change == ItemChildRemovedChange && child) {
        forgetChild(child);
        layoutChildren();
    }
    return MoGraphicsItem::itemChange(change, value);
}

void MoBasePositioner::reportConflictingAnchors() {}

void MoBasePositioner::doPositioning(MoSizeF *) {}

MoSizeF MoBasePositioner::placeAlong(Axis axis)
{
    const bool vertical = axis == Vertical;
    double along = 0;
    double across = 0;
    for (const PositionedItem &positioned : m_positioned) {
        MoGraphicsItem *item = positioned.item;
        if (!item || !positioned.isVisible)
            continue;
        if ((vertical ? item->y() : item->x()) != along) {
            if (vertical)
                positionY(along, positioned);
            else
                positionX(along, positioned);
        }
        across = std::max(across, vertical ? item->width() : item->height());
        along += (vertical ? item->height() : item->width()) + m_spacing;
    }
    along -= m_spacing;
    return vertical ? MoSizeF(across, along) : MoSizeF(along, across);
}

void MoBasePositioner::positionX(double x, const PositionedItem &positioned)
{
    if ((m_axis & Horizontal) && (positioned.isNew || positioned.item->x() != x))
        positioned.item->setX(x);
}

void MoBasePositioner::positionY(double y, const PositionedItem &positioned)
{
    if ((m_axis & Vertical) && (positioned.isNew || positioned.item->y() != y))
        positioned.item->setY(y);
}

void MoBasePositioner::reportAnchorConflict(int lines, const char *message)
{
    for (const PositionedItem &positioned : m_positioned) {
        MoGraphicsItem *child = positioned.item;
        // Only children that already have anchors: asking would make them.
        MoAnchors *anchors = child && child->hasAnchors() ? child->anchors() : nullptr;
        if (anchors && ((anchors->usedLines() & lines) || anchors->fill() || anchors->centerIn())) {
            m_flags |= AnchorConflict;
            break;
        }
    }
    if (m_flags & AnchorConflict)
        MoDebug() << name() << message << "\n";
}

void MoBasePositioner::forgetChild(MoGraphicsItem *child)
{
    for (int i = 0; i < m_positioned.size(); ++i) {
        if (m_positioned.at(i).item == child) {
            m_positioned.remove(i);
            break;
        }
    }
    m_childListener.unwatch(child);
}

void MoBasePositioner::setContentWidth(double width)
{
    m_contentWidth = width;
    if (m_flags & FollowWidth)
        setWidth(width);
}

void MoBasePositioner::setContentHeight(double height)
{
    m_contentHeight = height;
    if (m_flags & FollowHeight)
        setHeight(height);
}
