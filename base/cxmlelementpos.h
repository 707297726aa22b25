#pragma once

// One element of a CXmlDocument: where it lies in the text and how it is linked.
// Indices are positions in the document's element table; 0 is the document record.
struct CXmlElementPos
{
    enum Flag : unsigned {
        DepthMask = 0xFFFF,
        Released = 0x20000,        // removed; the record is not reused before the next parse
        FirstChild = 0x80000,      // first child of its parent
        NotEnded = 0x100000,       // start tag without end tag
        IllFormedInside = 0x200000, // an ill-formed part lies directly inside
        IllFormedText = 0x800000,  // document record only
    };

    int start = 0;          // offset of "<"
    int length = 0;         // "<" of the start tag to ">" of the end tag (or of the start tag)
    int startTagLength = 0;
    int endTagLength = 0;   // 0 for an empty or not-ended element
    unsigned flags = 0;
    unsigned parent = 0;
    unsigned firstChild = 0;
    unsigned next = 0;      // 0 after the last sibling
    unsigned prev = 0;      // previous sibling; the last sibling for a first child

    int depth() const { return static_cast<int>(flags & DepthMask); }
    // Depths beyond the field saturate; nothing navigates by depth.
    void setDepth(int depth)
    {
        const unsigned d = depth < 0 ? 0u : depth > 0xFFFF ? 0xFFFFu : static_cast<unsigned>(depth);
        flags = (flags & ~static_cast<unsigned>(DepthMask)) | d;
    }
    bool has(Flag flag) const { return (flags & flag) != 0; }
};
