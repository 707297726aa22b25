#!/usr/bin/env python3
"""Draws the setup windows' pictures (theme/*.png) and the program's icon (kelotavisetup.ico)
in the toolkit's palette and style.

Shapes and the palette come from the toolkit's drawgui.py; texts on the pictures are
rendered from the CJK font's own outlines (TrueType quadratic contours, non-zero winding,
4 x 4 samples per pixel), so the pictures need nothing beyond the standard library and
come out the same on every run.
    python3 drawsetup.py [output folder] [font file]
licence.txt (UTF-8 with byte-order mark) is written by hand.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..',
                                '..', 'toolkit', 'widgets', 'theme'))
from drawgui import (ACCENT, ACCENT_HOVER, ACCENT_PRESSED, DANGER, DANGER_PRESSED,  # noqa: E402
                     DISABLED_FILL, DISABLED_LINE, DISABLED_MARK, LINE, SHADOW, SURFACE,
                     SURFACE_HOVER, SURFACE_PRESSED, TRACK, WARNING, Canvas, app_mark,
                     caption_button, check_box, fill, framed, line, rounded_box, segment, stroke)

FONT = '/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc'

# The welcome and installing pictures span the main window's content (610 - 2 x 11); the
# welcome picture ends above the install-folder row, the installing one at the progress text.
TOP_WIDTH = 588
WELCOME_HEIGHT, PUBLICITY_HEIGHT = 246, 280
DEEP = (24, 104, 70)
MIST = (214, 240, 226)


class Font:
    """The first face of a TrueType file or collection: cmap, advances and glyph outlines."""

    def __init__(self, path):
        with open(path, 'rb') as f:
            self.data = f.read()
        base = 0
        if self.data[:4] == b'ttcf':
            base = struct.unpack_from('>I', self.data, 12)[0]
        count = struct.unpack_from('>H', self.data, base + 4)[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack_from('>4sIII', self.data, base + 12 + 16 * i)
            self.tables[tag.decode('latin-1')] = (offset, length)
        head = self.tables['head'][0]
        self.units = struct.unpack_from('>H', self.data, head + 18)[0]
        self.long_loca = struct.unpack_from('>h', self.data, head + 50)[0] == 1
        self.metrics = struct.unpack_from('>H', self.data, self.tables['hhea'][0] + 34)[0]
        self.ascent = struct.unpack_from('>h', self.data, self.tables['hhea'][0] + 4)[0]
        self.cmap = self._read_cmap()

    def _u16(self, offset):
        return struct.unpack_from('>H', self.data, offset)[0]

    def _read_cmap(self):
        cmap = self.tables['cmap'][0]
        mapping = {}
        for i in range(self._u16(cmap + 2)):
            platform, encoding, offset = struct.unpack_from('>HHI', self.data, cmap + 4 + 8 * i)
            sub = cmap + offset
            if platform != 3 or encoding != 1 or self._u16(sub) != 4:
                continue
            segments = self._u16(sub + 6) // 2
            ends, starts = sub + 14, sub + 16 + 2 * segments
            deltas, ranges = starts + 2 * segments, starts + 4 * segments
            for s in range(segments):
                end, start = self._u16(ends + 2 * s), self._u16(starts + 2 * s)
                delta, rng = self._u16(deltas + 2 * s), self._u16(ranges + 2 * s)
                for code in range(start, min(end, 0xFFFE) + 1):
                    if rng == 0:
                        glyph = (code + delta) & 0xFFFF
                    else:
                        at = ranges + 2 * s + rng + 2 * (code - start)
                        glyph = self._u16(at)
                        if glyph:
                            glyph = (glyph + delta) & 0xFFFF
                    mapping[code] = glyph
        return mapping

    def advance(self, glyph):
        hmtx = self.tables['hmtx'][0]
        return self._u16(hmtx + 4 * min(glyph, self.metrics - 1))

    def _glyph_range(self, glyph):
        loca = self.tables['loca'][0]
        if self.long_loca:
            start, end = struct.unpack_from('>II', self.data, loca + 4 * glyph)
        else:
            start, end = (2 * v for v in struct.unpack_from('>HH', self.data, loca + 2 * glyph))
        return self.tables['glyf'][0] + start, end - start

    def contours(self, glyph, dx=0.0, dy=0.0, scale=(1.0, 0.0, 0.0, 1.0)):
        """The glyph's closed contours as lists of (x, y, on-curve) in font units."""
        offset, length = self._glyph_range(glyph)
        if length == 0:
            return []
        n = struct.unpack_from('>h', self.data, offset)[0]
        if n < 0:
            return self._composite(offset + 10, dx, dy, scale)
        ends = struct.unpack_from('>%dH' % n, self.data, offset + 10)
        at = offset + 10 + 2 * n
        at += 2 + self._u16(at)
        points = ends[-1] + 1 if n else 0
        flags = []
        while len(flags) < points:
            flag = self.data[at]
            at += 1
            flags.append(flag)
            if flag & 8:
                flags.extend([flag] * self.data[at])
                at += 1
        coords = []
        for short, same in ((2, 16), (4, 32)):
            value, values = 0, []
            for flag in flags:
                if flag & short:
                    step = self.data[at]
                    at += 1
                    value += step if flag & same else -step
                elif not flag & same:
                    value += struct.unpack_from('>h', self.data, at)[0]
                    at += 2
                values.append(value)
            coords.append(values)
        a, b, c, d = scale
        result, start = [], 0
        for end in ends:
            result.append([(a * coords[0][i] + c * coords[1][i] + dx, b * coords[0][i] + d * coords[1][i] + dy,
                            flags[i] & 1) for i in range(start, end + 1)])
            start = end + 1
        return result

    def _composite(self, at, dx, dy, scale):
        result = []
        while True:
            flags, glyph = struct.unpack_from('>HH', self.data, at)
            at += 4
            if flags & 1:
                ox, oy = struct.unpack_from('>hh', self.data, at)
                at += 4
            else:
                ox, oy = struct.unpack_from('>bb', self.data, at)
                at += 2
            part = (1.0, 0.0, 0.0, 1.0)
            if flags & 8:
                s = struct.unpack_from('>h', self.data, at)[0] / 16384
                part = (s, 0.0, 0.0, s)
                at += 2
            elif flags & 0x40:
                sx, sy = struct.unpack_from('>hh', self.data, at)
                part = (sx / 16384, 0.0, 0.0, sy / 16384)
                at += 4
            elif flags & 0x80:
                part = tuple(v / 16384 for v in struct.unpack_from('>hhhh', self.data, at))
                at += 8
            a, b, c, d = scale
            combined = (part[0] * a + part[1] * c, part[0] * b + part[1] * d,
                        part[2] * a + part[3] * c, part[2] * b + part[3] * d)
            result += self.contours(glyph, dx + a * ox + c * oy, dy + b * ox + d * oy, combined)
            if not flags & 0x20:
                return result


def flatten(contour):
    """A closed quadratic contour as a polygon (implied on-curve points between two off ones)."""
    points = list(contour)
    if not points:
        return []
    if not points[0][2]:
        if points[-1][2]:
            points = points[-1:] + points[:-1]
        else:
            first, last = points[0], points[-1]
            points = [((first[0] + last[0]) / 2, (first[1] + last[1]) / 2, 1)] + points
    polygon = [points[0][:2]]
    i, count = 1, len(points)
    while i <= count:
        p = points[i % count]
        if p[2]:
            polygon.append(p[:2])
            i += 1
            continue
        nxt = points[(i + 1) % count]
        end = nxt[:2] if nxt[2] else ((p[0] + nxt[0]) / 2, (p[1] + nxt[1]) / 2)
        start = polygon[-1]
        for k in range(1, 9):
            t = k / 8
            polygon.append(((1 - t) ** 2 * start[0] + 2 * t * (1 - t) * p[0] + t * t * end[0],
                            (1 - t) ** 2 * start[1] + 2 * t * (1 - t) * p[1] + t * t * end[1]))
        i += 2 if nxt[2] else 1
    return polygon


def text_coverage(font, text, size, left, baseline, width, height):
    """Coverage (0 to 1) of text set at size pixels per em, baseline at the given y."""
    k = size / font.units
    edges = []
    pen = left
    for ch in text:
        glyph = font.cmap.get(ord(ch), 0)
        for contour in font.contours(glyph):
            polygon = [(pen + x * k, baseline - y * k) for x, y in flatten(contour)]
            edges += [(polygon[j], polygon[(j + 1) % len(polygon)]) for j in range(len(polygon))]
        pen += font.advance(glyph) * k
    cover = [[0.0] * width for _ in range(height)]
    samples = 4
    for row in range(height):
        for s in range(samples):
            y = row + (s + 0.5) / samples
            crossings = []
            for (x1, y1), (x2, y2) in edges:
                if (y1 <= y < y2) or (y2 <= y < y1):
                    crossings.append((x1 + (y - y1) * (x2 - x1) / (y2 - y1), 1 if y2 > y1 else -1))
            crossings.sort()
            winding, span_start = 0, 0.0
            for x, direction in crossings:
                before = winding
                winding += direction
                if winding != 0 and before == 0:
                    span_start = x
                elif winding == 0 and before != 0:
                    _add_span(cover[row], span_start, x, 1.0 / samples)
    return lambda x, y: cover[int(y)][int(x)] if 0 <= int(y) < height and 0 <= int(x) < width else 0.0


def _add_span(row, x0, x1, weight):
    x0, x1 = max(x0, 0.0), min(x1, float(len(row)))
    if x1 <= x0:
        return
    first, last = int(x0), min(int(x1), len(row) - 1)
    if first == last:
        row[first] += (x1 - x0) * weight
        return
    row[first] += (first + 1 - x0) * weight
    for x in range(first + 1, last):
        row[x] += weight
    if last < len(row):
        row[last] += (x1 - last) * weight


def text_width(font, text, size):
    return sum(font.advance(font.cmap.get(ord(ch), 0)) for ch in text) * size / font.units


def write_text(canvas, font, text, size, left, top, colour, alpha=1.0):
    baseline = top + font.ascent * size / font.units
    canvas.paint(text_coverage(font, text, size, left, baseline, canvas.width, canvas.height), colour, alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def backdrop(width, height):
    """Deep to bright accent from the lower left to the upper right, with soft rings."""
    c = Canvas(width, height)
    for y in range(height):
        row = c.pixels[y]
        for x in range(width):
            t = max(0.0, min(1.0, (x / width) * 0.7 + (1 - y / height) * 0.3))
            r, g, b = mix(DEEP, ACCENT_HOVER, t)
            row[x] = (r, g, b, 1.0)
    for cx, cy, radius, alpha in ((width - 90, 60, 150, 0.10), (width - 40, height - 20, 90, 0.08),
                                  (70, height + 10, 120, 0.07)):
        c.paint(fill(lambda x, y, cx=cx, cy=cy, r=radius: math.hypot(x - cx, y - cy) - r), SURFACE, alpha)
    return c


def lens(c, cx, cy, radius):
    """The product's mark, large: a camera lens with a highlight."""
    c.paint(fill(lambda x, y: math.hypot(x - cx, y - cy) - radius), SURFACE, 0.95)
    c.paint(stroke(lambda x, y: math.hypot(x - cx, y - cy) - radius * 0.74, radius * 0.08), MIST)
    c.paint(fill(lambda x, y: math.hypot(x - cx, y - cy) - radius * 0.56), ACCENT_PRESSED)
    c.paint(fill(lambda x, y: math.hypot(x - cx, y - cy) - radius * 0.30), DEEP)
    c.paint(fill(lambda x, y: math.hypot(x - cx - radius * 0.2, y - cy + radius * 0.2) - radius * 0.12), SURFACE)


def sparkle(c, cx, cy, size, alpha):
    star = lambda x, y: min(segment(cx - size, cy, cx + size, cy)(x, y), segment(cx, cy - size, cx, cy + size)(x, y))
    c.paint(line(star, size * 0.28), SURFACE, alpha)


def welcome(font):
    c = backdrop(TOP_WIDTH, WELCOME_HEIGHT)
    lens(c, 448, 128, 70)
    for cx, cy, size, alpha in ((352, 64, 7, 0.9), (544, 212, 5, 0.8), (372, 200, 4, 0.7)):
        sparkle(c, cx, cy, size, alpha)
    write_text(c, font, 'KeloTavi', 40, 40, 62, SURFACE)
    write_text(c, font, '视频聊天，玩出新花样', 22, 42, 118, SURFACE)
    write_text(c, font, '虚拟摄像头 · 实时变声 · 动态特效', 14, 43, 158, MIST, 0.9)
    return c


def publicity(font):
    c = backdrop(TOP_WIDTH, PUBLICITY_HEIGHT)
    features = (('虚拟摄像头', '在 Kelo 语音里直接开播'), ('实时变声', '一键切换几十种声音'),
                ('动态特效', '头像、贴纸和背景随心换'))
    write_text(c, font, '正在为你准备精彩体验', 22, 40, 52, SURFACE)
    for i, (title, detail) in enumerate(features):
        top = 112 + 52 * i
        c.paint(fill(lambda x, y, t=top: math.hypot(x - 54, y - t - 14) - 14), SURFACE, 0.95)
        c.paint(line(lambda x, y, t=top: min(segment(47.5, t + 14.5, 52.5, t + 19.5)(x, y),
                                             segment(52.5, t + 19.5, 61, t + 9.5)(x, y)), 2.2), ACCENT)
        write_text(c, font, title, 16, 80, top, SURFACE)
        write_text(c, font, detail, 12, 80 + text_width(font, title, 16) + 12, top + 4, MIST, 0.9)
    lens(c, 470, 150, 56)
    sparkle(c, 392, 92, 6, 0.9)
    sparkle(c, 540, 220, 5, 0.8)
    return c


def shadowed_panel(size, inset, radius, face, peak):
    """Nine-patch frame: a face inset pixels in from every side, a soft shadow around it."""
    c = Canvas(size, size)
    box = rounded_box(inset, inset, size - inset, size - inset, radius)

    def coverage(x, y):
        d = box(x, y)
        return 1.0 if d <= 0 else max(0.0, 1 - d / inset) ** 2
    c.paint(coverage, SHADOW, peak)
    c.paint(fill(box), face)
    return c


def window_shadow(size, inset, radius, peak):
    """Nine-patch shadow around content inset pixels in; clear over the content, which it
    lies above (the window's frame and the message box's panel draw their own face)."""
    c = Canvas(size, size)
    box = rounded_box(inset, inset, size - inset, size - inset, radius)

    def coverage(x, y):
        d = box(x, y)
        return min(1.0, max(0.0, d + 0.5)) * max(0.0, 1 - max(d, 0.0) / inset) ** 2
    c.paint(coverage, SHADOW, peak)
    return c


def round_icon(colour, glyph):
    c = Canvas(32, 32)
    c.paint(fill(lambda x, y: math.hypot(x - 16, y - 16) - 14), colour)
    glyph(c)
    return c


def warning_icon():
    def mark(c):
        c.paint(line(segment(16, 8.5, 16, 18.5), 3.0), SURFACE)
        c.paint(fill(lambda x, y: math.hypot(x - 16, y - 23.5) - 1.8), SURFACE)
    return round_icon(WARNING, mark)


def question_icon():
    def mark(c):
        hook = lambda x, y: min(abs(math.hypot(x - 16, y - 12.5) - 4.5) if (y < 13.5 or x > 16) else 99,
                                segment(16, 17, 18.6, 15.4)(x, y), segment(16, 17, 16, 19.2)(x, y))
        c.paint(line(hook, 2.6), SURFACE)
        c.paint(fill(lambda x, y: math.hypot(x - 16, y - 24) - 1.7), SURFACE)
    return round_icon(ACCENT, mark)


def done_icon():
    c = Canvas(64, 64)
    c.paint(fill(lambda x, y: math.hypot(x - 32, y - 32) - 31), MIST)
    c.paint(fill(lambda x, y: math.hypot(x - 32, y - 32) - 26), ACCENT)
    tick = lambda x, y: min(segment(20, 33, 28.5, 41.5)(x, y), segment(28.5, 41.5, 45, 24)(x, y))
    c.paint(line(tick, 4.4), SURFACE)
    return c


def light_close(face=None, alpha=1.0):
    """Close glyph for the coloured top picture: white, with a translucent face on hover."""
    c = Canvas(30, 26)
    if face:
        c.paint(fill(rounded_box(1, 1, 29, 25, 3)), face, alpha)
    cross = lambda x, y: min(segment(10.5, 8.5, 19.5, 17.5)(x, y), segment(10.5, 17.5, 19.5, 8.5)(x, y))
    c.paint(line(cross, 1.6), SURFACE)
    return c


def pictures(font):
    button = lambda w, h, face, edge: framed(w, h, 4, face, edge)
    return {
        'licence_bk': framed(24, 24, 4, (250, 252, 251), LINE),
        'hover_close': caption_button('close', DANGER, SURFACE),
        'normal_close': caption_button('close'),
        'press_close': caption_button('close', DANGER_PRESSED, SURFACE),
        'hover_close02': light_close(SURFACE, 0.22),
        'normal_close02': light_close(),
        'press_close02': light_close(SURFACE, 0.36),
        'title_bg': framed(24, 34, 0.5, (246, 249, 247), (246, 249, 247)),
        'anz_icon': app_mark(24, 5),
        'shadow': shadowed_panel(24, 6, 3, SURFACE, 0.25),
        'checkbox_checkeddown': check_box(DISABLED_MARK, DISABLED_MARK, SURFACE),
        'checkbox_checkedhover': check_box(ACCENT_HOVER, ACCENT_HOVER, SURFACE),
        'checkbox_checkednormal': check_box(ACCENT, ACCENT, SURFACE),
        'checkbox_uncheckedhover': check_box(SURFACE_HOVER, ACCENT_HOVER),
        'checkbox_uncheckednormal': check_box(SURFACE, LINE),
        'welcome': welcome(font),
        'publicity': publicity(font),
        'installationok_icon': done_icon(),
        # 200 x 50: the main window's install and start buttons.
        'installationbutton_normal': button(200, 50, ACCENT, ACCENT),
        'installationbutton_hover': button(200, 50, ACCENT_HOVER, ACCENT_HOVER),
        'installationbutton_down': button(200, 50, ACCENT_PRESSED, ACCENT_PRESSED),
        'installationbutton_disable': button(200, 50, DISABLED_FILL, DISABLED_LINE),
        # Nine-patch pills, margins 5 on the left and right.
        'installation-progress': framed(24, 10, 5, ACCENT, ACCENT),
        'installation-progress_bg': framed(24, 10, 5, TRACK, TRACK),
        'cancelbtn_down': button(76, 30, SURFACE_PRESSED, ACCENT_PRESSED),
        'cancelbtn_hover': button(76, 30, SURFACE_HOVER, ACCENT_HOVER),
        'cancelbtn_normal': button(76, 30, SURFACE, LINE),
        'confirmbtn_down': button(76, 30, ACCENT_PRESSED, ACCENT_PRESSED),
        'confirmbtn_hover': button(76, 30, ACCENT_HOVER, ACCENT_HOVER),
        'confirmbtn_normal': button(76, 30, ACCENT, ACCENT),
        # Window and message-box shadow, nine-patch margins 16: the content 11 pixels in, its
        # rounded corners inside the corner patches so that the edges stretch straight.
        'installation_bg': window_shadow(40, 11, 5, 0.30),
        'warning_icon': warning_icon(),
        'question_icon': question_icon(),
    }


def icon_file(sizes):
    """The program's icon (resource 103): the toolkit's mark at each size, PNG entries."""
    images = [app_mark(size, size * 7 // 32).png() for size in sizes]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        data += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return data + b''.join(images)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else here
    font = Font(sys.argv[2] if len(sys.argv) > 2 else FONT)
    os.makedirs(out, exist_ok=True)
    for name, canvas in sorted(pictures(font).items()):
        with open(os.path.join(out, name + '.png'), 'wb') as f:
            f.write(canvas.png())
    with open(os.path.join(out, 'kelotavisetup.ico'), 'wb') as f:
        f.write(icon_file((16, 32, 48)))


if __name__ == '__main__':
    main()
