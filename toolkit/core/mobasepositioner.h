#pragma once

#include "base/movector.h"
#include "base/mosizef.h"
#include "toolkit/core/mographicsitem.h"
#include "toolkit/core/moitemchangelistener.h"

// An invisible item that lines up its visible children along one axis with a fixed
// spacing and takes the size of its content. It watches its children, so any child that
// is added, removed, resized, shown, hidden or destroyed is laid out again at once.
class MoBasePositioner : public MoGraphicsItem
{
    MO_DECLARE_CLASS(MoBasePositioner)
    MO_DECLARE_REGISTRAR()

public:
    enum Axis { NoAxis = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    explicit MoBasePositioner(MoGraphicsItem *parent = nullptr,
                              MoGraphicsSceneInterface *scene = nullptr);
    ~MoBasePositioner() override;

    double spacing() const { return m_spacing; }
    // Lays out again, changed or not.
    void setSpacing(double spacing);
    void layoutChildren();
    double contentWidth() const { return m_contentWidth; }
    double contentHeight() const { return m_contentHeight; }

    MoVariant itemChange(ItemChange change, const MoVariant &value) override;

    // Writes the anchor-conflict warning while a child's anchors fight the axis.
    virtual void reportConflictingAnchors();

protected:
    struct PositionedItem
    {
        MoGraphicsItem *item;
        bool isNew;
        bool isVisible;
    };

    explicit MoBasePositioner(Axis axis, MoGraphicsItem *parent, MoGraphicsSceneInterface *scene);

    virtual void doPositioning(MoSizeF *contentSize);
    // Places the visible children one after another along the axis, spacing between
    // them; the content is their extent along it less one spacing, and the largest extent
    // across it.
    MoSizeF placeAlong(Axis axis);
    void positionX(double x, const PositionedItem &positioned);
    void positionY(double y, const PositionedItem &positioned);
    const MoVector<PositionedItem> &positionedItems() const { return m_positioned; }
    // Sets the conflict flag when a child's anchors use one of the lines or fill or centre
    // it, then writes the message while the flag is set.
    void reportAnchorConflict(int lines, const char *message);

private:
    enum Flag { LayingOut = 0x02, AnchorConflict = 0x04, FollowWidth = 0x20, FollowHeight = 0x40 };

    // Forwards every change of a watched child to the layout pass.
    class ChildListener : public MoItemChangeListener
    {
    public:
        explicit ChildListener(MoBasePositioner *positioner);
        void itemChanged(unsigned int change, MoGraphicsItem *item, const MoVariant &newValue,
                         const MoVariant &oldValue) override;
        void watched(MoGraphicsItem *) override {}
        void unwatched(MoGraphicsItem *) override {}

    private:
        MoBasePositioner *m_positioner;
    };

    void forgetChild(MoGraphicsItem *child);
    void setContentWidth(double width);
    void setContentHeight(double height);

    ChildListener m_childListener;
    MoVector<PositionedItem> m_positioned;
    Axis m_axis;
    double m_spacing = 0;
    double m_contentWidth = 0;
    double m_contentHeight = 0;
    int m_flags = FollowWidth | FollowHeight;
};
