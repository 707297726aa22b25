#pragma once

class MoGraphicsItem;

// One line of an item that another item's edge or centre can be tied to.
struct MoAnchorLine
{
    enum Line {
        Invalid = 0x00,
        Left = 0x01,
        Right = 0x02,
        Top = 0x04,
        Bottom = 0x08,
        HCenter = 0x10,
        VCenter = 0x20,
        Baseline = 0x40,
        HorizontalMask = Left | Right | HCenter,
        VerticalMask = Top | Bottom | VCenter | Baseline
    };

    MoAnchorLine() = default;
    MoAnchorLine(MoGraphicsItem *item, int line) : item(item), line(line) {}

    bool operator==(const MoAnchorLine &other) const
    {
        return item == other.item && line == other.line;
    }
    bool operator!=(const MoAnchorLine &other) const { return !(*this == other); }

    MoGraphicsItem *item = nullptr;
    int line = Invalid;
};
