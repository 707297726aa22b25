#pragma once

#include "base/momap.h"
#include "toolkit/core/moanchorline.h"
#include "toolkit/core/moitemchangelistener.h"

// Lays one item out against its parent or siblings: edges and centre lines tied to lines
// of other items, or filling or centred in another item, with margins and offsets. The
// anchors watch their targets (each once, however many slots use it) and re-apply
// themselves when a target moves or is resized. Invalid requests are reported on the
// debug stream and ignored.
class MoAnchors : public MoItemChangeListener
{
public:
    explicit MoAnchors(MoGraphicsItem *item);
    ~MoAnchors() override;

    static int lineOfIndex(int index);
    static int indexOfLine(int line);
    // Lines of a sibling in the common parent's coordinates, of the parent in its own.
    static double linePosition(int line, const MoGraphicsItem *target);
    static double parentLinePosition(int line, const MoGraphicsItem *target);

    void setLeft(const MoAnchorLine &line) { setAnchor(MoAnchorLine::Left, line); }
    void setRight(const MoAnchorLine &line) { setAnchor(MoAnchorLine::Right, line); }
    void setHorizontalCenter(const MoAnchorLine &line) { setAnchor(MoAnchorLine::HCenter, line); }
    void setTop(const MoAnchorLine &line) { setAnchor(MoAnchorLine::Top, line); }
    void setBottom(const MoAnchorLine &line) { setAnchor(MoAnchorLine::Bottom, line); }
    void setVerticalCenter(const MoAnchorLine &line) { setAnchor(MoAnchorLine::VCenter, line); }
    void setBaseline(const MoAnchorLine &line) { setAnchor(MoAnchorLine::Baseline, line); }
    MoAnchorLine anchor(int line) const;
    MoAnchorLine right() const { return anchor(MoAnchorLine::Right); }
    MoAnchorLine bottom() const { return anchor(MoAnchorLine::Bottom); }
    int usedLines() const { return m_usedLines; }

    void setFill(MoGraphicsItem *item);
    void setCenterIn(MoGraphicsItem *item);
    MoGraphicsItem *fill() const { return m_fill; }
    MoGraphicsItem *centerIn() const { return m_centerIn; }

    double leftMargin() const { return m_margins[0]; }
    double rightMargin() const { return m_margins[1]; }
    double topMargin() const { return m_margins[2]; }
    double bottomMargin() const { return m_margins[3]; }
    double margins() const { return m_commonMargin; }
    void setLeftMargin(double margin) { setMargin(MoAnchorLine::Left, margin); }
    void setRightMargin(double margin) { setMargin(MoAnchorLine::Right, margin); }
    void setTopMargin(double margin) { setMargin(MoAnchorLine::Top, margin); }
    void setBottomMargin(double margin) { setMargin(MoAnchorLine::Bottom, margin); }
    void setHorizontalCenterOffset(double offset) { setMargin(MoAnchorLine::HCenter, offset); }
    void setVerticalCenterOffset(double offset) { setMargin(MoAnchorLine::VCenter, offset); }
    void setBaselineOffset(double offset) { setMargin(MoAnchorLine::Baseline, offset); }
    // Sets every edge margin still at 0 or at the previous common margin.
    void setMargins(double margin);

    void itemChanged(unsigned int change, MoGraphicsItem *item, const MoVariant &newValue,
                     const MoVariant &oldValue) override;
    void watched(MoGraphicsItem *item) override;
    void unwatched(MoGraphicsItem *item) override;

private:
    enum { FillSlot = 9, CenterInSlot = 10 };

    void setAnchor(int line, const MoAnchorLine &value);
    void setMargin(int line, double value);
    bool checkHorizontalTarget(const MoGraphicsItem *target, int line) const;
    bool checkVerticalTarget(const MoGraphicsItem *target, int line) const;
    bool checkTarget(const MoGraphicsItem *target) const;
    bool checkHorizontalValid() const;
    bool checkVerticalValid() const;
    bool isParentOrSibling(const MoGraphicsItem *target) const;
    bool isSibling(const MoGraphicsItem *target) const;
    void addDependency(MoGraphicsItem *item, int slot);
    void removeDependency(MoGraphicsItem *item, int slot);
    void forgetItem(MoGraphicsItem *item);
    void warn(const char *message) const;

    // A slot's line in the parent's or a sibling's coordinates; false for any other item.
    bool anchorPosition(const MoAnchorLine &line, double *position) const;
    bool calcStretch(const MoAnchorLine &edge1, const MoAnchorLine &edge2, double offset1,
                     double offset2, int directionLine, double *size) const;
    void updateHorizontalAnchors();
    void updateVerticalAnchors();
    void updateFill();
    void updateCenterIn();
    void targetGeometryChanged(const MoRectF &newGeometry, const MoRectF &oldGeometry);

    MoGraphicsItem *const m_item;
    MoGraphicsItem *m_fill = nullptr;
    MoGraphicsItem *m_centerIn = nullptr;
    MoAnchorLine m_lines[7];
    // Left, right, top, bottom, vertical and horizontal centre, baseline: by slot.
    double m_margins[7] = {0, 0, 0, 0, 0, 0, 0};
    double m_commonMargin = 0;
    int m_usedLines = 0;
    int m_horizontalDepth = 0;
    int m_verticalDepth = 0;
    int m_fillDepth = 0;
    int m_centerInDepth = 0;
    MoMap<MoGraphicsItem *, int> m_dependencies;
};
