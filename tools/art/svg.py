"""Small SVG writer shared by the Gatehold art generators.

Only features that SDL2_image's SVG reader draws are used: paths, basic shapes, strokes,
opacity, transforms and linear/radial gradients whose coordinates are percentages.
"""
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content", "art"))

# The house palette (see content/art/README.md).
INK = "#3b2718"        # outline of every sprite
INK_SOFT = "#5a3d26"   # inner detail lines
SHADOW = "#2a1a10"     # ground shadow (drawn at opacity 0.28)
GOLD = "#f4c542"
GOLD_DK = "#b9831f"
CREAM = "#fff4d6"
RED = "#d8432f"
STONE = "#b9ad9c"
WOOD = "#a8683a"
GRASS = "#7cbf4a"


def hex2rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(r, g, b):
    clamp = lambda v: max(0, min(255, int(round(v))))
    return "#%02x%02x%02x" % (clamp(r), clamp(g), clamp(b))


def light(c, f):
    """Mix colour c towards white by f (0..1)."""
    r, g, b = hex2rgb(c)
    return rgb2hex(r + (255 - r) * f, g + (255 - g) * f, b + (255 - b) * f)


def dark(c, f):
    """Mix colour c towards a warm near-black by f (0..1)."""
    r, g, b = hex2rgb(c)
    tr, tg, tb = 40, 24, 16
    return rgb2hex(r + (tr - r) * f, g + (tg - g) * f, b + (tb - b) * f)


def f(v):
    """Compact number formatting."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Svg:
    def __init__(self, w, h, vb=None):
        self.w, self.h = w, h
        self.vb = vb or (0, 0, w, h)
        self.defs = []
        self.body = []
        self._n = 0

    # ---- gradients -------------------------------------------------------
    def _id(self, p):
        self._n += 1
        return "%s%d" % (p, self._n)

    def lin(self, stops, x1="0%", y1="0%", x2="100%", y2="100%"):
        """Linear gradient, bounding-box percentages. stops: [(offset%, colour[, opacity])]."""
        gid = self._id("g")
        s = "".join(self._stop(st) for st in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, x1, y1, x2, y2, s))
        return "url(#%s)" % gid

    def rad(self, stops, cx="50%", cy="50%", r="50%", fx=None, fy=None):
        gid = self._id("r")
        s = "".join(self._stop(st) for st in stops)
        fxy = ''
        if fx is not None:
            fxy = ' fx="%s" fy="%s"' % (fx, fy)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
                         % (gid, cx, cy, r, fxy, s))
        return "url(#%s)" % gid

    @staticmethod
    def _stop(st):
        off, col = st[0], st[1]
        op = '' if len(st) < 3 else ' stop-opacity="%s"' % f(st[2])
        return '<stop offset="%s%%" stop-color="%s"%s/>' % (f(off), col, op)

    # ---- shapes ---------------------------------------------------------
    @staticmethod
    def _attrs(fill=None, stroke=None, sw=None, op=None, extra=None):
        a = []
        a.append('fill="%s"' % (fill if fill else "none"))
        if stroke:
            a.append('stroke="%s"' % stroke)
            a.append('stroke-width="%s"' % f(sw if sw is not None else 2))
            a.append('stroke-linejoin="round" stroke-linecap="round"')
        if op is not None and op < 1:
            a.append('opacity="%s"' % f(op))
        if extra:
            a.append(extra)
        return " ".join(a)

    def add(self, raw):
        self.body.append(raw)

    def path(self, d, fill=None, stroke=None, sw=None, op=None, extra=None):
        self.body.append('<path d="%s" %s/>' % (d, self._attrs(fill, stroke, sw, op, extra)))

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=None, op=None, extra=None):
        self.body.append('<circle cx="%s" cy="%s" r="%s" %s/>'
                         % (f(cx), f(cy), f(r), self._attrs(fill, stroke, sw, op, extra)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=None, op=None, extra=None):
        self.body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>'
                         % (f(cx), f(cy), f(rx), f(ry), self._attrs(fill, stroke, sw, op, extra)))

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=None, sw=None, op=None, extra=None):
        r = ' rx="%s"' % f(rx) if rx else ''
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s"%s %s/>'
                         % (f(x), f(y), f(w), f(h), r, self._attrs(fill, stroke, sw, op, extra)))

    def poly(self, pts, fill=None, stroke=None, sw=None, op=None, extra=None):
        p = " ".join("%s,%s" % (f(x), f(y)) for x, y in pts)
        self.body.append('<polygon points="%s" %s/>' % (p, self._attrs(fill, stroke, sw, op, extra)))

    def line(self, x1, y1, x2, y2, stroke, sw=2, op=None):
        self.body.append('<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>'
                         % (f(x1), f(y1), f(x2), f(y2), self._attrs(None, stroke, sw, op)))

    def marker(self, ident, x, y):
        """Invisible named point (launch points, pivots) that an editor shows in its layer list."""
        self.body.append('<circle id="%s" cx="%s" cy="%s" r="2" fill="none" stroke="none"/>'
                         % (ident, f(x), f(y)))

    def open(self, transform=None, op=None, ident=None):
        a = []
        if ident:
            a.append('id="%s"' % ident)
        if transform:
            a.append('transform="%s"' % transform)
        if op is not None and op < 1:
            a.append('opacity="%s"' % f(op))
        self.body.append("<g %s>" % " ".join(a))

    def close(self):
        self.body.append("</g>")

    # ---- output ---------------------------------------------------------
    def text(self):
        vb = " ".join(f(v) for v in self.vb)
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">'
               % (self.w, self.h, vb)]
        if self.defs:
            out.append("<defs>" + "".join(self.defs) + "</defs>")
        out.extend(self.body)
        out.append("</svg>\n")
        return "\n".join(out)

    def save(self, rel):
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.text())
        MANIFEST.append(rel)
        return path


MANIFEST = []


def shadow(s, cx, cy, rx, ry, op=0.28):
    s.ellipse(cx, cy, rx, ry, fill=SHADOW, op=op)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    import math
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


SAVED = {}
_orig_save = Svg.save


def _save(self, rel):
    SAVED[rel] = self
    return _orig_save(self, rel)


Svg.save = _save


def recolour(text, fn):
    import re
    return re.sub(r"#[0-9a-fA-F]{6}", lambda m: fn(m.group(0)), text)


def grey(c, keep=0.0, lift=0.0):
    r, g, b = hex2rgb(c)
    y = 0.3 * r + 0.59 * g + 0.11 * b
    y = y + (255 - y) * lift
    return rgb2hex(y + (r - y) * keep, y + (g - y) * keep, y + (b - y) * keep)


def embed(dst, src, transform, prefix, colour=None):
    """Copy another picture into dst under a transform, renaming its gradient ids."""
    import re
    defs = "".join(src.defs)
    body = "\n".join(src.body)
    defs = re.sub(r'id="([gr]\d+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), defs)
    body = re.sub(r'url\(#([gr]\d+)\)', lambda m: 'url(#%s%s)' % (prefix, m.group(1)), body)
    body = re.sub(r' id="[^"]*"', '', body)
    if colour:
        defs = recolour(defs, colour)
        body = recolour(body, colour)
    dst.defs.append(defs)
    dst.body.append('<g transform="%s">%s</g>' % (transform, body))
