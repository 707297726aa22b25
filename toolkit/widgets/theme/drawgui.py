#!/usr/bin/env python3
"""Draws the toolkit's own pictures (theme/*.png) from one flat palette.

Shapes are signed-distance functions sampled at pixel centres, so edges are anti-aliased
and straight lines on whole pixels stay crisp at 1:1. The output is deterministic: run it
again after changing a colour or a size and commit the pictures with it.
    python3 drawgui.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

# The palette: a calm green accent (it matches the frame window's default fill), white
# surfaces, grey-green lines, one warm and one red signal colour.
ACCENT = (46, 158, 106)
ACCENT_HOVER = (62, 178, 124)
ACCENT_PRESSED = (34, 128, 86)
SURFACE = (255, 255, 255)
SURFACE_HOVER = (240, 249, 244)
SURFACE_PRESSED = (222, 240, 230)
LINE = (190, 205, 197)
DISABLED_FILL = (238, 241, 239)
DISABLED_LINE = (210, 216, 213)
DISABLED_MARK = (176, 186, 181)
INK = (52, 66, 59)
CAPTION_HOVER = (226, 236, 231)
CAPTION_PRESSED = (208, 224, 216)
DANGER = (226, 76, 72)
DANGER_PRESSED = (192, 54, 52)
WARNING = (240, 160, 48)
SHADOW = (16, 40, 28)
TRACK = (220, 229, 224)
THUMB = (170, 186, 178)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def paint(self, coverage, colour, alpha=1.0):
        """Source-over of colour wherever coverage(x, y) (pixel centre) is above 0."""
        r, g, b = colour
        for y in range(self.height):
            row = self.pixels[y]
            for x in range(self.width):
                a = max(0.0, min(1.0, coverage(x + 0.5, y + 0.5))) * alpha
                if a <= 0:
                    continue
                dr, dg, db, da = row[x]
                out = a + da * (1 - a)
                if out <= 0:
                    continue
                row[x] = ((r * a + dr * da * (1 - a)) / out, (g * a + dg * da * (1 - a)) / out,
                          (b * a + db * da * (1 - a)) / out, out)

    def png(self):
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)
            for r, g, b, a in row:
                raw += bytes((round(r), round(g), round(b), round(a * 255)))

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack('>IIBBBBB', self.width, self.height, 8, 6, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) +
                chunk(b'IEND', b''))


def rounded_box(left, top, right, bottom, radius):
    """Signed distance to a rounded rectangle (negative inside); edges on pixel borders."""
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - radius, (bottom - top) / 2 - radius

    def sd(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - radius
    return sd


def segment(x1, y1, x2, y2):
    def sd(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x1 - t * dx, y - y1 - t * dy)
    return sd


def fill(sd):
    return lambda x, y: 0.5 - sd(x, y)


def stroke(sd, width):
    return lambda x, y: 0.5 - (abs(sd(x, y)) - width / 2)


def line(sd, width):
    return lambda x, y: 0.5 - (sd(x, y) - width / 2)


def framed(width, height, radius, face, edge, edge_width=1.0):
    """A filled rounded rectangle with an inner border line."""
    c = Canvas(width, height)
    c.paint(fill(rounded_box(0, 0, width, height, radius)), edge)
    inner = rounded_box(edge_width, edge_width, width - edge_width, height - edge_width,
                        max(radius - edge_width, 0.5))
    c.paint(fill(inner), face)
    return c


def check_box(face, edge, mark=None):
    c = framed(16, 16, 3, face, edge)
    if mark:
        tick = lambda x, y: min(segment(4.0, 8.2, 6.8, 11.0)(x, y), segment(6.8, 11.0, 12.0, 5.2)(x, y))
        c.paint(line(tick, 1.8), mark)
    return c


def caption_button(glyph, face=None, ink=INK, face_alpha=1.0):
    c = Canvas(30, 26)
    if face:
        c.paint(fill(rounded_box(1, 1, 29, 25, 3)), face, face_alpha)
    cx, cy = 15, 13
    if glyph == 'min':
        c.paint(fill(rounded_box(cx - 5, cy, cx + 5, cy + 1, 0.01)), ink)
    elif glyph == 'max':
        c.paint(stroke(rounded_box(cx - 4.5, cy - 4.5, cx + 4.5, cy + 4.5, 0.5), 1.0), ink)
    elif glyph == 'restore':
        c.paint(stroke(rounded_box(cx - 2.5, cy - 4.5, cx + 4.5, cy + 2.5, 0.5), 1.0), ink)
        c.paint(fill(rounded_box(cx - 4.5, cy - 2.5, cx + 2.5, cy + 4.5, 0.5)), face or (0, 0, 0),
                face_alpha if face else 0.0)
        c.paint(stroke(rounded_box(cx - 4.5, cy - 2.5, cx + 2.5, cy + 4.5, 0.5), 1.0), ink)
    elif glyph == 'close':
        cross = lambda x, y: min(segment(cx - 4.5, cy - 4.5, cx + 4.5, cy + 4.5)(x, y),
                                 segment(cx - 4.5, cy + 4.5, cx + 4.5, cy - 4.5)(x, y))
        c.paint(line(cross, 1.4), ink)
    return c


def shadow():
    """124 x 124, nine-patch margins 12: the window's rounded content edge sits 5 pixels in;
    outside it the shadow's alpha ramps down to 0 at the picture's edge. The shadow lies
    above the content's edge (it is drawn after the content container), so inside the
    content it is clear. The edges are tiled at 1:1, so a long centre (100) means few
    tiles along a window's edge."""
    c = Canvas(124, 124)
    box = rounded_box(5, 5, 119, 119, 5)
    peak = 0.34

    def coverage(x, y):
        d = box(x, y)
        return min(1.0, max(0.0, d + 0.5)) * max(0.0, 1 - max(d, 0.0) / 5.0) ** 2
    c.paint(coverage, SHADOW, peak)
    return c


def app_mark(size, radius):
    """The program's mark: a lens in a rounded accent square."""
    c = Canvas(size, size)
    c.paint(fill(rounded_box(0, 0, size, size, radius)), ACCENT)
    mid = size / 2
    c.paint(fill(lambda x, y: math.hypot(x - mid, y - mid) - size * 0.30), SURFACE)
    c.paint(fill(lambda x, y: math.hypot(x - mid, y - mid) - size * 0.17), ACCENT_PRESSED)
    c.paint(fill(lambda x, y: math.hypot(x - mid - size * 0.07, y - mid + size * 0.07) - size * 0.05), SURFACE)
    return c


def notice():
    c = Canvas(32, 32)
    c.paint(fill(lambda x, y: math.hypot(x - 16, y - 16) - 14), WARNING)
    c.paint(line(segment(16, 8.5, 16, 18.5), 3.0), SURFACE)
    c.paint(fill(lambda x, y: math.hypot(x - 16, y - 23.5) - 1.8), SURFACE)
    return c


def tinted(size, radius, alpha):
    c = Canvas(size, size)
    c.paint(fill(rounded_box(0, 0, size, size, radius)), ACCENT, alpha)
    return c


def mask(radius, alpha):
    c = Canvas(24, 24)
    c.paint(fill(rounded_box(0, 0, 24, 24, radius)), (0, 0, 0), alpha)
    return c


def pill(width, height, colour):
    c = Canvas(width, height)
    c.paint(fill(rounded_box(0, 0, width, height, min(width, height) / 2)), colour)
    return c


def pictures():
    button = lambda w, h, face, edge, ew=1.0: framed(w, h, 4, face, edge, ew)
    edit = lambda face, edge, ew=1.0: framed(24, 24, 3, face, edge, ew)
    return {
        # 80 x 30: four CJK characters at 14 pixels (56) with room on both sides.
        'btn_4word_normal': button(80, 30, SURFACE, LINE),
        'btn_4word_hover': button(80, 30, SURFACE_HOVER, ACCENT_HOVER),
        'btn_4word_pushed': button(80, 30, SURFACE_PRESSED, ACCENT_PRESSED),
        'button_normal': button(64, 28, SURFACE, LINE),
        'button_hover': button(64, 28, SURFACE_HOVER, ACCENT_HOVER),
        'button_pressdown': button(64, 28, SURFACE_PRESSED, ACCENT_PRESSED),
        'button_focus': button(64, 28, SURFACE, ACCENT, 2.0),
        'button_disable': button(64, 28, DISABLED_FILL, DISABLED_LINE),
        'checkbox_default_normal': check_box(SURFACE, LINE),
        'checkbox_default_hover': check_box(SURFACE_HOVER, ACCENT_HOVER),
        'checkbox_default_pressdown': check_box(SURFACE_PRESSED, ACCENT_PRESSED),
        'checkbox_default_disable': check_box(DISABLED_FILL, DISABLED_LINE),
        'checkbox_normal': check_box(SURFACE, LINE),
        'checkbox_selected_normal': check_box(ACCENT, ACCENT, SURFACE),
        'checkbox_selected_hover': check_box(ACCENT_HOVER, ACCENT_HOVER, SURFACE),
        'checkbox_selected_pressdown': check_box(ACCENT_PRESSED, ACCENT_PRESSED, SURFACE),
        'checkbox_selected_disable': check_box(DISABLED_MARK, DISABLED_MARK, SURFACE),
        'checkbox_selected': check_box(ACCENT, ACCENT, SURFACE),
        'close_normal': caption_button('close'),
        'close_hover': caption_button('close', DANGER, SURFACE),
        'close_down': caption_button('close', DANGER_PRESSED, SURFACE),
        'max_normal': caption_button('max'),
        'max_hover': caption_button('max', CAPTION_HOVER),
        'max_down': caption_button('max', CAPTION_PRESSED),
        'min_normal': caption_button('min'),
        'min_hover': caption_button('min', CAPTION_HOVER),
        'min_down': caption_button('min', CAPTION_PRESSED),
        'restore_normal': caption_button('restore'),
        'restore_hover': caption_button('restore', CAPTION_HOVER),
        'restore_down': caption_button('restore', CAPTION_PRESSED),
        # Nine-patch frames for margins of 3 to 6.
        'edit_normal': edit(SURFACE, LINE),
        'edit_hover': edit(SURFACE, ACCENT_HOVER),
        'edit_pressdown': edit(SURFACE_HOVER, ACCENT_PRESSED),
        'edit_focus': edit(SURFACE, ACCENT, 2.0),
        'edit_disable': edit(DISABLED_FILL, DISABLED_LINE),
        'head': app_mark(24, 5),
        'icon': app_mark(32, 7),
        'icon_background_hover': tinted(40, 6, 0.16),
        'icon_background_pressdown': tinted(40, 6, 0.28),
        'icon_notice': notice(),
        'mask_dialog': mask(5, 0.40),
        'mask_mainframe': mask(5, 0.30),
        'mask_popup': mask(4, 0.22),
        'shadow': shadow(),
        # The scroll bar is as wide as its track; the thumb's ends stay within margins of 6.
        'scroll_bk': pill(8, 24, TRACK),
        'slider_normal': pill(8, 30, THUMB),
        'slider_hover': pill(8, 30, ACCENT_HOVER),
        'slider_pressdown': pill(8, 30, ACCENT_PRESSED),
    }


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for name, canvas in sorted(pictures().items()):
        with open(os.path.join(out, name + '.png'), 'wb') as f:
            f.write(canvas.png())


if __name__ == '__main__':
    main()
