#include "toolkit/core/mocursordata.h"

HCURSOR systemCursorForShape(MoCursorShape shape)
{
    static const LPCWSTR kCursors[] = {
        IDC_ARROW,    IDC_UPARROW, IDC_CROSS,  IDC_WAIT,     IDC_IBEAM,    IDC_SIZENS,
        IDC_SIZEWE,   IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZEALL, IDC_ARROW,   IDC_ARROW,
        IDC_ARROW,    IDC_HAND,    IDC_NO,     IDC_HELP,     IDC_APPSTARTING};
    const bool known = shape >= 0 && shape < static_cast<int>(sizeof(kCursors) / sizeof(kCursors[0]));
    return static_cast<HCURSOR>(LoadImageW(nullptr, known ? kCursors[shape] : IDC_ARROW,
                                           IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

MoCursorData::MoCursorData(MoCursorShape shape) : m_shape(shape)
{
    if (hasCursor(shape))
        m_handle = systemCursorForShape(shape);
}
