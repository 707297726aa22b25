#!/usr/bin/env python3
"""Draws the uninstaller's pictures (theme/*.png) and its window icon (uninstall.ico)
with the toolkit's palette and shapes (toolkit/widgets/theme/drawgui.py), so both packs
look like one product. Deterministic: run it again after a change and commit the output.
    python3 drawuninstall.py [output folder]
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..',
                                '..', 'toolkit', 'widgets', 'theme'))
from drawgui import (ACCENT, ACCENT_HOVER, ACCENT_PRESSED, DANGER, DANGER_PRESSED, LINE,  # noqa: E402
                     SHADOW, SURFACE, SURFACE_HOVER, SURFACE_PRESSED, TRACK, Canvas, app_mark,
                     caption_button, fill, framed, line, notice, pill, rounded_box, segment)

# The windows keep their content 11 pixels inside the native window (content margin 11);
# the background picture is a nine-patch with margins 12 whose centre is not drawn.
CONTENT_INSET = 11
TITLE_HEIGHT = 34


def window_background():
    """32 x 32: a soft shadow ramping out from the content edge, and a faint hairline just
    outside it so that the white window stands out on a white desktop. The edges are
    straight: the nine-patch stretches its middle, where a curve would break into dashes."""
    size = 32
    c = Canvas(size, size)
    box = rounded_box(CONTENT_INSET, CONTENT_INSET, size - CONTENT_INSET, size - CONTENT_INSET, 0.01)

    def shade(x, y):
        d = box(x, y)
        if d <= 0:
            return 0.0
        return max(0.0, 1 - d / CONTENT_INSET) ** 2
    c.paint(shade, SHADOW, 0.30)
    c.paint(lambda x, y: 1.0 if 0 < box(x, y) < 1 else 0.0, SHADOW, 0.22)
    return c


def title_strip():
    """8 x 34, stretched across the top: a pale accent tint over a hairline at its foot."""
    c = Canvas(8, TITLE_HEIGHT)
    c.paint(lambda x, y: 1.0, SURFACE_HOVER)
    c.paint(lambda x, y: 1.0 if y > TITLE_HEIGHT - 1 else 0.0, LINE, 0.7)
    return c


def arc(cx, cy, radius, start, sweep):
    """Distance to a circular arc from angle start (radians, y down) over sweep."""
    def sd(x, y):
        angle = (math.atan2(y - cy, x - cx) - start) % (2 * math.pi)
        if angle <= sweep:
            return abs(math.hypot(x - cx, y - cy) - radius)
        ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (start, start + sweep)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends)
    return sd


def question():
    """32 x 32: a question mark in an accent disc."""
    c = Canvas(32, 32)
    c.paint(fill(lambda x, y: math.hypot(x - 16, y - 16) - 14), ACCENT)
    hook = arc(16, 12.5, 4.5, math.pi, 1.5 * math.pi)
    stem = segment(16, 17, 16, 19.2)
    c.paint(line(lambda x, y: min(hook(x, y), stem(x, y)), 2.8), SURFACE)
    c.paint(fill(lambda x, y: math.hypot(x - 16, y - 23.6) - 1.8), SURFACE)
    return c


def bar():
    """The progress bar's fill: accent with a lighter upper half, rounded ends."""
    c = pill(24, 8, ACCENT)
    c.paint(lambda x, y: (0.5 - rounded_box(0, 0, 24, 8, 4)(x, y)) * (1.0 if y < 4 else 0.0),
            ACCENT_HOVER, 0.6)
    return c


def remove_mark(size):
    """The program's mark with a small red minus badge: the uninstaller's icon."""
    c = app_mark(size, size * 0.22)
    r = size * 0.22
    cx = cy = size - r - 0.5
    c.paint(fill(lambda x, y: math.hypot(x - cx, y - cy) - r), SURFACE)
    c.paint(fill(lambda x, y: math.hypot(x - cx, y - cy) - (r - max(1.0, size / 32))), DANGER)
    c.paint(line(segment(cx - r * 0.5, cy, cx + r * 0.5, cy), max(1.2, size / 16)), SURFACE)
    return c


def ico(canvases):
    """An icon file of 32-bit DIB images (bottom-up BGRA with an empty AND mask)."""
    images = []
    for c in canvases:
        pixels = bytearray()
        for row in reversed(c.pixels):
            for r, g, b, a in row:
                pixels += bytes((round(b), round(g), round(r), round(a * 255)))
        mask_row = ((c.width + 31) // 32) * 4
        header = struct.pack('<IiiHHIIiiII', 40, c.width, c.height * 2, 1, 32, 0,
                             len(pixels) + mask_row * c.height, 0, 0, 0, 0)
        images.append((c.width, c.height, header + bytes(pixels) + bytes(mask_row * c.height)))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for w, h, data in images:
        out += struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(data for _, _, data in images)


def pictures():
    button = lambda face, edge: framed(74, 28, 4, face, edge)
    return {
        'normal_close': caption_button('close'),
        'hover_close': caption_button('close', DANGER, SURFACE),
        'press_close': caption_button('close', DANGER_PRESSED, SURFACE),
        'edit_bk': framed(24, 24, 3, SURFACE, LINE),
        'title_bg': title_strip(),
        'warning_icon': notice(),
        'question_icon': question(),
        # 74 x 28 like the buttons themselves: the primary action filled, the other outlined.
        'confirmbtn_normal': button(ACCENT, ACCENT),
        'confirmbtn_hover': button(ACCENT_HOVER, ACCENT_HOVER),
        'confirmbtn_down': button(ACCENT_PRESSED, ACCENT_PRESSED),
        'cancelbtn_normal': button(SURFACE, LINE),
        'cancelbtn_hover': button(SURFACE_HOVER, ACCENT_HOVER),
        'cancelbtn_down': button(SURFACE_PRESSED, ACCENT_PRESSED),
        'installation-progress': bar(),
        'installation-progress_bg': pill(24, 8, TRACK),
        'installation_bg': window_background(),
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else here
    os.makedirs(out, exist_ok=True)
    for name, canvas in sorted(pictures().items()):
        with open(os.path.join(out, name + '.png'), 'wb') as f:
            f.write(canvas.png())
    with open(os.path.join(out, 'uninstall.ico'), 'wb') as f:
        f.write(ico([remove_mark(s) for s in (16, 32, 48)]))


if __name__ == '__main__':
    main()
