#include "toolkit/core/moanchors.h"

#include "base/modebug.h"
#include "base/moglobal.h"
#include "toolkit/core/mographicsitem.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLines[7] = {MoAnchorLine::Left,   MoAnchorLine::Right,   MoAnchorLine::Top,
                           MoAnchorLine::Bottom, MoAnchorLine::VCenter, MoAnchorLine::HCenter,
                           MoAnchorLine::Baseline};

// Half of an extent whose whole part is odd rounds up, so centring stays on whole pixels.
double half(double v)
{
    return std::fmod(std::trunc(v), 2.0) != 0.0 ? (v + 1) * 0.5 : v * 0.5;
}

// Counts the nesting of one kind of update: the third level is a loop.
class UpdateDepth
{
public:
    explicit UpdateDepth(int *depth) : m_depth(depth), m_entered(*depth < 2)
    {
        if (m_entered)
            ++*m_depth;
    }
    ~UpdateDepth()
    {
        if (m_entered)
            --*m_depth;
    }
    UpdateDepth(const UpdateDepth &) = delete;
    UpdateDepth &operator=(const UpdateDepth &) = delete;
    bool entered() const { return m_entered; }

private:
    int *m_depth;
    bool m_entered;
};

} // namespace

MoAnchors::MoAnchors(MoGraphicsItem *item) : m_item(item)
{
    setListenFlag(GeometryChange | Destroyed | PositionChange, true);
    watch(item);
}

MoAnchors::~MoAnchors()
{
    unwatchAll();
}

int MoAnchors::lineOfIndex(int index)
{
    return index >= 0 && index < 7 ? kLines[index] : 0x31;
}

int MoAnchors::indexOfLine(int line)
{
    const int *found = std::find(std::begin(kLines), std::end(kLines), line);
    return found == std::end(kLines) ? 8 : static_cast<int>(found - std::begin(kLines));
}

double MoAnchors::linePosition(int line, const MoGraphicsItem *target)
{
    switch (line) {
    case MoAnchorLine::Left:
        return target->x();
    case MoAnchorLine::Right:
        return target->x() + target->width();
    case MoAnchorLine::Top:
        return target->y();
    case MoAnchorLine::Bottom:
        return target->y() + target->height();
    case MoAnchorLine::HCenter:
        return target->x() + half(target->width());
    case MoAnchorLine::VCenter:
        return target->y() + half(target->height());
    case MoAnchorLine::Baseline:
        return target->y() + target->baselineOffset();
    default:
        return 0;
    }
}

double MoAnchors::parentLinePosition(int line, const MoGraphicsItem *target)
{
    switch (line) {
    case MoAnchorLine::Right:
        return target->width();
    case MoAnchorLine::Bottom:
        return target->height();
    case MoAnchorLine::HCenter:
        return half(target->width());
    case MoAnchorLine::VCenter:
        return half(target->height());
    case MoAnchorLine::Baseline:
        return target->baselineOffset();
    default:
        return 0;
    }
}

MoAnchorLine MoAnchors::anchor(int line) const
{
    const int index = indexOfLine(line);
    return index < 7 ? m_lines[index] : MoAnchorLine();
}

void MoAnchors::setAnchor(int line, const MoAnchorLine &value)
{
    const int index = indexOfLine(line);
    if (index >= 7 || m_lines[index] == value)
        return;
    const bool horizontal = (line & MoAnchorLine::HorizontalMask) != 0;
    if (horizontal ? !checkHorizontalTarget(value.item, value.line)
                   : !checkVerticalTarget(value.item, value.line))
        return;
    m_usedLines |= line;
    if (horizontal ? !checkHorizontalValid() : !checkVerticalValid()) {
        m_usedLines &= ~line;
        return;
    }
    if (MoGraphicsItem *old = m_lines[index].item)
        removeDependency(old, index);
    m_lines[index] = value;
    addDependency(value.item, index);
    if (horizontal)
        updateHorizontalAnchors();
    else
        updateVerticalAnchors();
}

void MoAnchors::setFill(MoGraphicsItem *item)
{
    if (item == m_fill)
        return;
    if (item && !isParentOrSibling(item)) {
        warn("Cannot anchor to an item that isn't a parent or sibling.");
        return;
    }
    if (m_fill)
        removeDependency(m_fill, FillSlot);
    m_fill = item;
    if (!item)
        return;
    addDependency(item, FillSlot);
    updateFill();
}

void MoAnchors::setCenterIn(MoGraphicsItem *item)
{
    if (item == m_centerIn)
        return;
    if (item && !isParentOrSibling(item)) {
        warn("Cannot anchor to an item that isn't a parent or sibling.");
        return;
    }
    if (m_centerIn)
        removeDependency(m_centerIn, CenterInSlot);
    m_centerIn = item;
    if (!item)
        return;
    addDependency(item, CenterInSlot);
    updateCenterIn();
}

void MoAnchors::setMargin(int line, double value)
{
    const int index = indexOfLine(line);
    if (index >= 7 || m_margins[index] == value)
        return;
    m_margins[index] = value;
    const bool centreOffset = line == MoAnchorLine::HCenter || line == MoAnchorLine::VCenter;
    if (centreOffset && m_centerIn)
        updateCenterIn();
    else if (!centreOffset && m_fill)
        updateFill();
    else if (line & MoAnchorLine::HorizontalMask)
        updateHorizontalAnchors();
    else
        updateVerticalAnchors();
}

void MoAnchors::setMargins(double margin)
{
    if (margin == m_commonMargin)
        return;
    const double old = m_commonMargin;
    const auto follows = [old](double current) { return current == 0 || current == old; };
    if (follows(rightMargin()))
        setRightMargin(margin);
    if (follows(leftMargin()))
        setLeftMargin(margin);
    if (follows(topMargin()))
        setTopMargin(margin);
    if (follows(bottomMargin()))
        setBottomMargin(margin);
    m_commonMargin = margin;
}

void MoAnchors::itemChanged(unsigned int change, MoGraphicsItem *item, const MoVariant &newValue,
                            const MoVariant &oldValue)
{
    // The item's own changes made by an update in progress need no second update.
    if (item == m_item && (m_fillDepth || m_centerInDepth || m_horizontalDepth || m_verticalDepth))
        return;
    if (change == GeometryChange) {
        const MoRectF now = newValue.toRectF();
        const MoRectF before = oldValue.toRectF();
        // A parent that only moves does not move its children's coordinates.
        if (item == m_item->parentItem() && moFuzzyCompare(now.width(), before.width())
            && moFuzzyCompare(now.height(), before.height()))
            return;
        targetGeometryChanged(now, before);
    } else if (change == PositionChange && item != m_item->parentItem()) {
        const MoSizeF size = item->size();
        targetGeometryChanged(MoRectF(newValue.toPointF(), size),
                              MoRectF(oldValue.toPointF(), size));
    }
}

void MoAnchors::watched(MoGraphicsItem *) {}

void MoAnchors::unwatched(MoGraphicsItem *item)
{
    forgetItem(item);
    m_dependencies.remove(item);
}

bool MoAnchors::checkHorizontalTarget(const MoGraphicsItem *target, int line) const
{
    if (target && (line & MoAnchorLine::VerticalMask)) {
        warn("Cannot anchor a horizontal edge to a vertical edge.");
        return false;
    }
    return checkTarget(target);
}

bool MoAnchors::checkVerticalTarget(const MoGraphicsItem *target, int line) const
{
    if (target && (line & MoAnchorLine::HorizontalMask)) {
        warn("Cannot anchor a vertical edge to a horizontal edge.");
        return false;
    }
    return checkTarget(target);
}

bool MoAnchors::checkTarget(const MoGraphicsItem *target) const
{
    if (!target) {
        warn("Cannot anchor to a null item.");
        return false;
    }
    if (!isParentOrSibling(target)) {
        warn("Cannot anchor to an item that isn't a parent or sibling.");
        return false;
    }
    if (target == m_item) {
        warn("Cannot anchor item to self.");
        return false;
    }
    return true;
}

bool MoAnchors::checkHorizontalValid() const
{
    const int all = MoAnchorLine::Left | MoAnchorLine::Right | MoAnchorLine::HCenter;
    if ((m_usedLines & all) == all) {
        warn("Cannot specify left, right, and hcenter anchors.");
        return false;
    }
    return true;
}

bool MoAnchors::checkVerticalValid() const
{
    const int all = MoAnchorLine::Top | MoAnchorLine::Bottom | MoAnchorLine::VCenter;
    if ((m_usedLines & all) == all) {
        warn("Cannot specify top, bottom, and vcenter anchors.");
        return false;
    }
    if ((m_usedLines & MoAnchorLine::Baseline) && (m_usedLines & all)) {
        warn("Baseline anchor cannot be used in conjunction with top, bottom, or vcenter anchors.");
        return false;
    }
    return true;
}

bool MoAnchors::isParentOrSibling(const MoGraphicsItem *target) const
{
    return target == m_item->parentItem() || target->parentItem() == m_item->parentItem();
}

bool MoAnchors::isSibling(const MoGraphicsItem *target) const
{
    return target != m_item->parentItem() && target->parentItem() == m_item->parentItem();
}

// The anchored item is watched for its whole life: it is never counted as a target.
void MoAnchors::addDependency(MoGraphicsItem *item, int slot)
{
    if (slot < 7)
        m_usedLines |= lineOfIndex(slot);
    if (!item || item == m_item)
        return;
    const int uses = m_dependencies.value(item, 0) + 1;
    m_dependencies.insert(item, uses);
    if (uses == 1)
        watch(item);
}

void MoAnchors::removeDependency(MoGraphicsItem *item, int slot)
{
    if (slot < 7)
        m_usedLines &= ~lineOfIndex(slot);
    if (!item || item == m_item || !m_dependencies.contains(item))
        return;
    const int uses = m_dependencies.value(item) - 1;
    if (uses > 0) {
        m_dependencies.insert(item, uses);
        return;
    }
    m_dependencies.remove(item);
    unwatch(item);
}

void MoAnchors::forgetItem(MoGraphicsItem *item)
{
    if (m_fill == item)
        m_fill = nullptr;
    if (m_centerIn == item)
        m_centerIn = nullptr;
    for (int index = 0; index < 7; ++index) {
        if (m_lines[index].item == item) {
            m_lines[index] = MoAnchorLine();
            m_usedLines &= ~lineOfIndex(index);
        }
    }
}

void MoAnchors::warn(const char *message) const
{
    MoDebug() << m_item->name() << message << "\n";
}

bool MoAnchors::anchorPosition(const MoAnchorLine &line, double *position) const
{
    if (!line.item)
        return false;
    if (line.item == m_item->parentItem())
        *position = parentLinePosition(line.line, line.item);
    else if (isSibling(line.item))
        *position = linePosition(line.line, line.item);
    else
        return false;
    return true;
}

bool MoAnchors::calcStretch(const MoAnchorLine &edge1, const MoAnchorLine &edge2, double offset1,
                            double offset2, int directionLine, double *size) const
{
    MoGraphicsItem *parent = m_item->parentItem();
    if (!edge1.item || !edge2.item)
        return false;
    const double pos1 = linePosition(edge1.line, edge1.item) + offset1;
    const double pos2 = linePosition(edge2.line, edge2.item) + offset2;
    const bool parent1 = edge1.item == parent;
    const bool parent2 = edge2.item == parent;
    if ((parent1 && parent2) || (isSibling(edge1.item) && isSibling(edge2.item)))
        *size = pos2 - pos1;
    else if (parent2 && isSibling(edge1.item))
        *size = pos2 - (linePosition(directionLine, parent) + pos1);
    else if (isSibling(edge2.item) && parent1)
        *size = (linePosition(directionLine, parent) + pos2) - pos1;
    else
        return false;
    return true;
}

void MoAnchors::updateHorizontalAnchors()
{
    if (m_fill || m_centerIn)
        return;
    const UpdateDepth depth(&m_horizontalDepth);
    if (!depth.entered()) {
        warn("Possible anchor loop detected on horizontal anchor.");
        return;
    }
    const MoAnchorLine &left = m_lines[0];
    const MoAnchorLine &right = m_lines[1];
    const MoAnchorLine &centre = m_lines[5];
    const double leftMargin = m_margins[0];
    const double rightMargin = m_margins[1];
    const double centreOffset = m_margins[5];
    double size = 0;
    double position = 0;
    if (m_usedLines & MoAnchorLine::Left) {
        if (m_usedLines & MoAnchorLine::Right) {
            if (calcStretch(left, right, leftMargin, -rightMargin, MoAnchorLine::Left, &size))
                m_item->setWidth(size);
        } else if (m_usedLines & MoAnchorLine::HCenter) {
            if (calcStretch(left, centre, leftMargin, centreOffset, MoAnchorLine::Left, &size))
                m_item->setWidth(size * 2);
        }
        if (anchorPosition(left, &position))
            m_item->setX(position + leftMargin);
    } else if (m_usedLines & MoAnchorLine::Right) {
        if ((m_usedLines & MoAnchorLine::HCenter)
            && calcStretch(centre, right, centreOffset, -rightMargin, MoAnchorLine::Left, &size))
            m_item->setWidth(size * 2);
        if (anchorPosition(right, &position))
            m_item->setX(position - m_item->width() - rightMargin);
    } else if (m_usedLines & MoAnchorLine::HCenter) {
        if (anchorPosition(centre, &position))
            m_item->setX(position - half(m_item->width()) + centreOffset);
    }
}

void MoAnchors::updateVerticalAnchors()
{
    if (m_fill || m_centerIn)
        return;
    const UpdateDepth depth(&m_verticalDepth);
    if (!depth.entered()) {
        warn("Possible anchor loop detected on vertical anchor.");
        return;
    }
    const MoAnchorLine &top = m_lines[2];
    const MoAnchorLine &bottom = m_lines[3];
    const MoAnchorLine &centre = m_lines[4];
    const MoAnchorLine &baseline = m_lines[6];
    const double topMargin = m_margins[2];
    const double bottomMargin = m_margins[3];
    const double centreOffset = m_margins[4];
    double size = 0;
    double position = 0;
    if (m_usedLines & MoAnchorLine::Top) {
        if (m_usedLines & MoAnchorLine::Bottom) {
            if (calcStretch(top, bottom, topMargin, -bottomMargin, MoAnchorLine::Top, &size))
                m_item->setHeight(size);
        } else if (m_usedLines & MoAnchorLine::VCenter) {
            if (calcStretch(top, centre, topMargin, centreOffset, MoAnchorLine::Top, &size))
                m_item->setHeight(size * 2);
        }
        if (anchorPosition(top, &position))
            m_item->setY(position + topMargin);
    } else if (m_usedLines & MoAnchorLine::Bottom) {
        if ((m_usedLines & MoAnchorLine::VCenter)
            && calcStretch(centre, bottom, centreOffset, -bottomMargin, MoAnchorLine::Top, &size))
            m_item->setHeight(size * 2);
        if (anchorPosition(bottom, &position))
            m_item->setY(position - m_item->height() - bottomMargin);
    } else if (m_usedLines & MoAnchorLine::VCenter) {
        if (anchorPosition(centre, &position))
            m_item->setY(position - half(m_item->height()) + centreOffset);
    } else if (m_usedLines & MoAnchorLine::Baseline) {
        if (anchorPosition(baseline, &position))
            m_item->setY(position - m_item->baselineOffset() + m_margins[6]);
    }
}

void MoAnchors::updateFill()
{
    if (!m_fill)
        return;
    const UpdateDepth depth(&m_fillDepth);
    if (!depth.entered()) {
        warn("Possible anchor loop detected on fill.");
        return;
    }
    const double left = m_margins[0], right = m_margins[1];
    const double top = m_margins[2], bottom = m_margins[3];
    if (m_fill == m_item->parentItem())
        m_item->setPos(left, top);
    else if (isSibling(m_fill))
        m_item->setPos(m_fill->x() + left, m_fill->y() + top);
    const MoRectF bounds = m_item->boundingRect();
    m_item->setBoundingRect(MoRectF(bounds.x(), bounds.y(), m_fill->width() - left - right,
                                    m_fill->height() - top - bottom));
}

void MoAnchors::updateCenterIn()
{
    if (!m_centerIn || m_fill)
        return;
    const UpdateDepth depth(&m_centerInDepth);
    if (!depth.entered()) {
        warn("Possible anchor loop detected on centerIn.");
        return;
    }
    MoGraphicsItem *target = m_centerIn;
    const double x = half(target->width()) - half(m_item->width()) + m_margins[5];
    const double y = half(target->height()) - half(m_item->height()) + m_margins[4];
    if (target == m_item->parentItem())
        m_item->setPos(x, y);
    else if (isSibling(target))
        m_item->setPos(target->x() + x, target->y() + y);
}

void MoAnchors::targetGeometryChanged(const MoRectF &newGeometry, const MoRectF &oldGeometry)
{
    updateFill();
    updateCenterIn();
    if (newGeometry.x() != oldGeometry.x() || newGeometry.width() != oldGeometry.width())
        updateHorizontalAnchors();
    if (newGeometry.y() != oldGeometry.y() || newGeometry.height() != oldGeometry.height())
        updateVerticalAnchors();
}
