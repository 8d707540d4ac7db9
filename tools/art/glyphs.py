"""Words as vector outlines, for the few pictures that must carry the player's own language.

Reads the glyph outlines of the game's font (content/fonts/DejaVuSans-Bold.ttf, a TrueType
file) with the standard library only and turns a line of text into SVG path data in picture
pixels, so SDL2_image (which draws no <text>) shows it like any other shape. Composite
glyphs (accented letters: ã, é, ñ, ç) are resolved; kerning is not applied.

    d, width = outline("Comprar", x=100, y=60, size=32)           # y is the baseline
    d, width = outline("Comprar", x=320, y=60, size=32, anchor="middle")
"""
import os
import struct

FONT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content", "fonts",
                                     "DejaVuSans-Bold.ttf"))


class Font:
    def __init__(self, path):
        self.data = open(path, "rb").read()
        num = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(num):
            tag, _, off, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (off, length)
        head = self.tables["head"][0]
        self.units = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        self.num_glyphs = struct.unpack(">H", self.data[self.tables["maxp"][0] + 4:][:2])[0]
        self.num_metrics = struct.unpack(">H", self.data[self.tables["hhea"][0] + 34:][:2])[0]
        self.cmap = self._read_cmap()
        self._cache = {}

    def _u16(self, off):
        return struct.unpack(">H", self.data[off:off + 2])[0]

    def _i16(self, off):
        return struct.unpack(">h", self.data[off:off + 2])[0]

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        count = self._u16(base + 2)
        for i in range(count):
            platform, encoding, off = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            if platform == 3 and encoding == 1 and self._u16(base + off) == 4:
                return self._format4(base + off)
        raise SystemExit("%s has no Unicode (3, 1) format-4 character map" % FONT)

    def _format4(self, t):
        segs = self._u16(t + 6) // 2
        ends, starts, deltas, ranges = t + 14, t + 16 + 2 * segs, t + 16 + 4 * segs, t + 16 + 6 * segs
        table = {}
        for s in range(segs):
            end, start = self._u16(ends + 2 * s), self._u16(starts + 2 * s)
            delta, rng = self._i16(deltas + 2 * s), self._u16(ranges + 2 * s)
            for c in range(start, end + 1):
                if c == 0xFFFF:
                    continue
                if rng == 0:
                    g = (c + delta) & 0xFFFF
                else:
                    g = self._u16(ranges + 2 * s + rng + 2 * (c - start))
                    g = (g + delta) & 0xFFFF if g else 0
                table[c] = g
        return table

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        return self._u16(hmtx + 4 * min(glyph, self.num_metrics - 1))

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", self.data[loca + 4 * glyph:loca + 4 * glyph + 8])
        else:
            a, b = [2 * v for v in struct.unpack(">HH", self.data[loca + 2 * glyph:loca + 2 * glyph + 4])]
        return self.tables["glyf"][0] + a, b - a

    def contours(self, glyph):
        """The glyph's contours: lists of (x, y, on_curve) in font units, y up."""
        if glyph in self._cache:
            return self._cache[glyph]
        off, length = self._glyph_range(glyph)
        result = []
        if length:
            n = self._i16(off)
            result = self._simple(off, n) if n >= 0 else self._composite(off)
        self._cache[glyph] = result
        return result

    def _simple(self, off, n):
        p = off + 10
        ends = [self._u16(p + 2 * i) for i in range(n)]
        p += 2 * n
        p += 2 + self._u16(p)
        count = ends[-1] + 1 if ends else 0
        flags = []
        while len(flags) < count:
            fl = self.data[p]
            p += 1
            flags.append(fl)
            if fl & 8:
                flags.extend([fl] * self.data[p])
                p += 1
        coords = []
        for short_bit, same_bit in ((2, 16), (4, 32)):
            v, out = 0, []
            for fl in flags:
                if fl & short_bit:
                    d = self.data[p]
                    p += 1
                    v += d if fl & same_bit else -d
                elif not fl & same_bit:
                    v += self._i16(p)
                    p += 2
                out.append(v)
            coords.append(out)
        pts = [(x, y, bool(fl & 1)) for x, y, fl in zip(coords[0], coords[1], flags)]
        result, start = [], 0
        for e in ends:
            result.append(pts[start:e + 1])
            start = e + 1
        return result

    def _composite(self, off):
        p = off + 10
        result = []
        while True:
            fl, glyph = self._u16(p), self._u16(p + 2)
            p += 4
            if fl & 1:
                dx, dy = self._i16(p), self._i16(p + 2)
                p += 4
            else:
                dx, dy = struct.unpack(">bb", self.data[p:p + 2])
                p += 2
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if fl & 8:
                a = d = self._i16(p) / 16384.0
                p += 2
            elif fl & 0x40:
                a, d = self._i16(p) / 16384.0, self._i16(p + 2) / 16384.0
                p += 4
            elif fl & 0x80:
                a, b, c, d = [self._i16(p + 2 * i) / 16384.0 for i in range(4)]
                p += 8
            if not fl & 2:
                dx = dy = 0  # point-matched components do not occur in the game's words
            for contour in self.contours(glyph):
                result.append([(a * x + c * y + dx, b * x + d * y + dy, on) for x, y, on in contour])
            if not fl & 0x20:
                return result


_FONT = None


def font():
    global _FONT
    if _FONT is None:
        _FONT = Font(FONT)
    return _FONT


def width(text, size):
    fo = font()
    return sum(fo.advance(fo.cmap.get(ord(ch), 0)) for ch in text) * size / fo.units


def _fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def outline(text, x, y, size, anchor="start"):
    """SVG path data of `text` with its baseline at y, and the text's width in pixels."""
    fo = font()
    k = size / fo.units
    w = width(text, size)
    pen = x - (w / 2 if anchor == "middle" else w if anchor == "end" else 0)
    parts = []
    for ch in text:
        g = fo.cmap.get(ord(ch), 0)
        for contour in fo.contours(g):
            pts = [(pen + px * k, y - py * k, on) for px, py, on in contour]
            parts.append(_contour_path(pts))
        pen += fo.advance(g) * k
    return " ".join(parts), w


def _contour_path(pts):
    if not pts:
        return ""
    # Start on an on-curve point (or between two off-curve ones).
    i0 = next((i for i, p in enumerate(pts) if p[2]), None)
    if i0 is None:
        a, b = pts[0], pts[1]
        start = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        seq = pts[1:] + pts[:1]
    else:
        start = pts[i0][:2]
        seq = pts[i0 + 1:] + pts[:i0]
    out = ["M%s %s" % (_fmt(start[0]), _fmt(start[1]))]
    ctrl = None
    for px, py, on in seq + [(start[0], start[1], True)]:
        if on:
            if ctrl is None:
                out.append("L%s %s" % (_fmt(px), _fmt(py)))
            else:
                out.append("Q%s %s %s %s" % (_fmt(ctrl[0]), _fmt(ctrl[1]), _fmt(px), _fmt(py)))
                ctrl = None
        else:
            if ctrl is not None:
                mx, my = (ctrl[0] + px) / 2, (ctrl[1] + py) / 2
                out.append("Q%s %s %s %s" % (_fmt(ctrl[0]), _fmt(ctrl[1]), _fmt(mx), _fmt(my)))
            ctrl = (px, py)
    out.append("Z")
    return " ".join(out)


def words(s, text, x, y, size, fill="#ffffff", outline_colour="#3b2718", outline_width=None, anchor="middle"):
    """Draws `text` on picture `s` (a tools/art Svg) with a dark rim, house style; returns its width."""
    d, w = outline(text, x, y, size, anchor)
    if outline_colour:
        s.path(d, stroke=outline_colour, sw=outline_width if outline_width else max(2.0, size * 0.16))
    s.path(d, fill=fill)
    return w
