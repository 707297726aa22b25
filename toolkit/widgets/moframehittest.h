#pragma once

#include "base/momargins.h"
#include "base/mopoint.h"
#include "base/mosize.h"
#include "toolkit/widgets/mowidgetitem.h"

#include <windows.h>

// The Win32 hit-test code (HTCLIENT, HTCAPTION, HTLEFT ...) of a point in window
// coordinates for a borderless window of the given size: resize strips of the border
// widths on each side (the bottom-right corner reaches 10 pixels into the content), a
// caption strip of the given height below the top border, the client area elsewhere.
// A maximised window is client everywhere.
int frameHitTest(HWND window, const MoSize &size, const MoPoint &point, const MoMargins &border,
                 int captionHeight);

// Whether a press on the item drags its window: the drag mode of the nearest widget
// (the item or an ancestor) whose mode is client or caption; client at the top.
MoWidgetItem::DragMode dragAreaAt(const MoGraphicsItem *item);
