"""Towers: cannon and arrow (three levels, four facings + idle), slow, poison, lava.

Canvas 128 x 160 px, pivot (64, 136) = the centre of the tower's footprint, which is placed
on the build site's position. Launch points are written to towers/launch_points.json.
"""
import json
import math
import os

from svg import (Svg, INK, INK_SOFT, GOLD, GOLD_DK, CREAM, RED, STONE, WOOD, light, dark, shadow, f,
                 ROOT, star_points)

W, H = 128, 160
PX, PY = 64, 136
SW = 3  # outline width for 128 px sprites

FACINGS = {  # screen angle of the weapon, degrees (y down)
    "back_left": -145,
    "back_right": -35,
    "front_right": 35,
    "front_left": 145,
    "idle": 90,
}
SQUASH = 0.72  # how much a weapon lying flat is foreshortened vertically

LAUNCH = {}


def base_shadow(s, rx=48):
    shadow(s, PX, PY + 2, rx, 14)


def drum(s, top, rx, col, bands=3, brick=True, bottom=PY):
    """A round stone drum from y=top to the ground, lit from the upper left."""
    ry = rx * 0.3
    body = s.lin([(0, light(col, 0.35)), (45, col), (100, dark(col, 0.45))], "0%", "0%", "100%", "0%")
    d = "M%s %s L%s %s A%s %s 0 0 0 %s %s L%s %s A%s %s 0 0 0 %s %s Z" % (
        f(PX - rx), f(top), f(PX - rx), f(bottom), f(rx), f(ry), f(PX + rx), f(bottom),
        f(PX + rx), f(top), f(rx), f(ry), f(PX - rx), f(top))
    s.path(d, fill=body, stroke=INK, sw=SW)
    if brick:
        h = bottom - top
        for i in range(1, bands + 1):
            y = top + h * i / (bands + 1)
            s.path("M%s %s A%s %s 0 0 0 %s %s" % (f(PX - rx + 2), f(y), f(rx), f(ry), f(PX + rx - 2), f(y)),
                   stroke=dark(col, 0.3), sw=1.6, op=0.7)
            off = 10 if i % 2 else 0
            for k in range(-2, 3):
                x = PX + k * rx * 0.42 + off * 0.6
                if abs(x - PX) < rx - 6:
                    yy = y + ry * math.sqrt(max(0, 1 - ((x - PX) / rx) ** 2))
                    s.line(x, yy, x, yy + h / (bands + 1) - 2, dark(col, 0.3), 1.4, op=0.6)
    return ry


def top_ellipse(s, y, rx, col, rim=None):
    ry = rx * 0.3
    s.ellipse(PX, y, rx, ry, fill=s.lin([(0, light(col, 0.45)), (100, col)]), stroke=INK, sw=SW)
    if rim:
        s.ellipse(PX, y, rx - 5, ry - 2, fill=rim, stroke=INK_SOFT, sw=1.5)


def crenels(s, y, rx, col, cap=None, n=7):
    """Battlement teeth on the back and front of a drum top at height y."""
    ry = rx * 0.3
    for i in range(n):
        a = math.pi * (i + 0.5) / n
        x = PX - rx * math.cos(a)
        yy = y + ry * math.sin(a)
        w = rx * 0.28
        s.rect(x - w / 2, yy - 12, w, 13, rx=2, fill=s.lin([(0, light(col, 0.3)), (100, dark(col, 0.25))]),
               stroke=INK, sw=2.2)
        if cap:
            s.rect(x - w / 2 - 1, yy - 14, w + 2, 4, rx=1.5, fill=cap, stroke=INK, sw=1.5)


def back_crenels(s, y, rx, col, n=5):
    ry = rx * 0.3
    for i in range(n):
        a = math.pi * (i + 0.5) / n
        x = PX - rx * math.cos(a) * 0.92
        yy = y - ry * math.sin(a) * 0.9
        w = rx * 0.24
        s.rect(x - w / 2, yy - 11, w, 12, rx=2, fill=dark(col, 0.15), stroke=INK, sw=2)


def pennant(s, x, y, col, tall=26):
    s.line(x, y, x, y - tall, INK, 2.5)
    s.path("M%s %s L%s %s L%s %s Z" % (f(x + 1), f(y - tall), f(x + 20), f(y - tall + 6), f(x + 1), f(y - tall + 12)),
           fill=s.lin([(0, light(col, 0.3)), (100, col)]), stroke=INK, sw=2)
    s.circle(x, y - tall - 2, 2.5, fill=GOLD, stroke=INK, sw=1.2)


# ---------------------------------------------------------------------------- weapons

def barrel(s, cx, cy, ang, length, width, col, band=GOLD, offset=0.0):
    """A cannon barrel lying in the tower's top plane; returns the muzzle point."""
    a = math.radians(ang)
    px, py = -math.sin(a) * offset, math.cos(a) * offset * SQUASH
    ox, oy = cx + px, cy + py
    s.open("translate(%s %s) scale(1 %s) rotate(%s)" % (f(ox), f(oy), f(SQUASH), f(ang)))
    g = s.lin([(0, light(col, 0.5)), (50, col), (100, dark(col, 0.5))], "0%", "0%", "0%", "100%")
    s.rect(-4, -width / 2, length, width, rx=width / 2.5, fill=g, stroke=INK, sw=SW)
    s.rect(length - 9, -width / 2 - 2.5, 10, width + 5, rx=3, fill=g, stroke=INK, sw=SW)
    s.rect(length * 0.35, -width / 2 - 1, 4, width + 2, rx=1, fill=band, stroke=INK, sw=1.5)
    s.ellipse(length + 1, 0, 2.5, width / 2 - 1, fill="#1d130c")
    s.close()
    return (ox + (length + 1) * math.cos(a), oy + (length + 1) * math.sin(a) * SQUASH)


def crossbow(s, cx, cy, ang, length, col, bow_col, offset=0.0, bolt=True):
    a = math.radians(ang)
    px, py = -math.sin(a) * offset, math.cos(a) * offset * SQUASH
    ox, oy = cx + px, cy + py
    s.open("translate(%s %s) scale(1 %s) rotate(%s)" % (f(ox), f(oy), f(SQUASH), f(ang)))
    g = s.lin([(0, light(col, 0.45)), (100, dark(col, 0.35))], "0%", "0%", "0%", "100%")
    s.rect(-10, -5.5, length + 4, 11, rx=4, fill=g, stroke=INK, sw=2.8)
    bx = length * 0.7
    bow = "M%s %s Q%s 0 %s %s" % (f(bx - 10), f(-24), f(bx + 14), f(bx - 10), f(24))
    s.path("M%s -23 L%s 0 L%s 23" % (f(bx - 10), f(bx - 18), f(bx - 10)), stroke=INK, sw=3.2)
    s.path("M%s -23 L%s 0 L%s 23" % (f(bx - 10), f(bx - 18), f(bx - 10)), stroke=CREAM, sw=1.4)
    s.path(bow, stroke=INK, sw=10)
    s.path(bow, stroke=bow_col, sw=6)
    s.path(bow, stroke=light(bow_col, 0.45), sw=2)
    for yy in (-24, 24):
        s.circle(bx - 10, yy, 3.5, fill=GOLD, stroke=INK, sw=1.5)
    if bolt:
        s.line(bx - 18, 0, length + 8, 0, INK, 4)
        s.line(bx - 18, 0, length + 8, 0, "#e9d9b0", 1.6)
        s.poly([(length + 6, -5), (length + 16, 0), (length + 6, 5)], fill="#e3e7ee", stroke=INK, sw=1.8)
        s.poly([(bx - 22, -5), (bx - 14, 0), (bx - 22, 5)], fill=RED, stroke=INK, sw=1.5)
    s.close()
    return (ox + (length + 15) * math.cos(a), oy + (length + 15) * math.sin(a) * SQUASH)


def weapon_head(s, cx, cy, ang, draw_weapon, head):
    """Draw weapon behind the head when it points away from the viewer, else in front."""
    back = math.sin(math.radians(ang)) < 0
    pts = []
    if back:
        pts = draw_weapon()
        head()
    else:
        head()
        pts = draw_weapon()
    return pts


# ---------------------------------------------------------------------------- cannon

CANNON = {
    1: dict(top=98, rx=36, stone="#c2b29a", rim="#8a5a34", barrel="#b07a3c", band=GOLD_DK, n=1, blen=34, bw=13,
            crenel=False, flag=None),
    2: dict(top=84, rx=40, stone="#b9ad9c", rim="#6d6a70", barrel="#55606e", band=GOLD, n=1, blen=42, bw=17,
            crenel=True, flag=RED),
    3: dict(top=70, rx=44, stone="#a9a2b5", rim="#3f4152", barrel="#2f3444", band=GOLD, n=3, blen=42, bw=13,
            crenel=True, flag="#5b4bc9"),
}


def cannon(level, facing):
    p = CANNON[level]
    s = Svg(W, H)
    base_shadow(s, p["rx"] + 8)
    # plinth
    s.ellipse(PX, PY - 2, p["rx"] + 8, (p["rx"] + 8) * 0.3, fill=dark(p["stone"], 0.3), stroke=INK, sw=SW)
    drum(s, p["top"], p["rx"], p["stone"], bands=2 if level == 1 else 3, bottom=PY - 4)
    if level == 1:
        # wooden hoops around the low drum
        for y in (p["top"] + 12, PY - 16):
            s.path("M%s %s A%s %s 0 0 0 %s %s" % (f(PX - p["rx"]), f(y), f(p["rx"]), f(p["rx"] * 0.3),
                                                  f(PX + p["rx"]), f(y)), stroke=INK, sw=7)
            s.path("M%s %s A%s %s 0 0 0 %s %s" % (f(PX - p["rx"]), f(y), f(p["rx"]), f(p["rx"] * 0.3),
                                                  f(PX + p["rx"]), f(y)), stroke=WOOD, sw=4)
    # door / arrow slit on the front
    door_col = "#4a2f1c"
    s.path("M%s %s L%s %s A8 8 0 0 1 %s %s L%s %s Z" % (f(PX - 8), f(PY - 2), f(PX - 8), f(PY - 18), f(PX + 8),
                                                         f(PY - 18), f(PX + 8), f(PY - 2)),
           fill=door_col, stroke=INK, sw=2.2)
    if level >= 2:
        s.rect(PX - 20, p["top"] + 22, 6, 12, rx=3, fill="#2b1c12", stroke=INK, sw=1.5)
        s.rect(PX + 14, p["top"] + 22, 6, 12, rx=3, fill="#2b1c12", stroke=INK, sw=1.5)
    top = p["top"]
    if p["crenel"]:
        back_crenels(s, top, p["rx"], p["stone"])
    top_ellipse(s, top, p["rx"], p["stone"], rim=p["rim"])
    if p["crenel"]:
        crenels(s, top, p["rx"], p["stone"], cap=GOLD if level == 3 else None)
    ang = FACINGS[facing]
    hx, hy = PX, top - 10
    pts = []

    def weapon():
        if p["n"] == 1:
            return [barrel(s, hx, hy, ang, p["blen"], p["bw"], p["barrel"], p["band"])]
        return [barrel(s, hx, hy, ang, p["blen"], p["bw"], p["barrel"], p["band"], off)
                for off in (-13, 0, 13)]

    def head():
        r = 15 if level < 3 else 19
        g = s.rad([(0, light(p["barrel"], 0.55)), (70, p["barrel"]), (100, dark(p["barrel"], 0.4))], "35%", "30%", "75%")
        s.ellipse(hx, hy + 4, r + 3, (r + 3) * 0.55, fill=dark(p["rim"], 0.3), stroke=INK, sw=2.5)
        s.circle(hx, hy - 1, r, fill=g, stroke=INK, sw=SW)
        s.ellipse(hx - r * 0.35, hy - r * 0.45, r * 0.35, r * 0.2, fill="#ffffff", op=0.45)
        if level == 3:
            s.circle(hx, hy - 1, 5, fill=GOLD, stroke=INK, sw=1.5)

    pts = weapon_head(s, hx, hy, ang, weapon, head)
    if p["flag"]:
        pennant(s, PX + p["rx"] - 6, top + 4, p["flag"], tall=28 if level == 2 else 36)
        if level == 3:
            pennant(s, PX - p["rx"] + 4, top + 4, p["flag"], tall=30)
    if level == 3:
        for x in (PX - 24, PX, PX + 24):
            s.poly(star_points(x, PY - 40 + (6 if x != PX else 0), 5, 2.2), fill=GOLD, stroke=INK, sw=1.2)
    for i, (x, y) in enumerate(pts):
        s.marker("bulletSpawn" if i == 0 else "bulletSpawn%d" % (i + 1), x, y)
    name = "towers/cannon_%d_%s.svg" % (level, facing)
    s.save(name)
    LAUNCH[name] = pts


# ---------------------------------------------------------------------------- arrow

ARROW = {
    1: dict(top=84, wood="#b0733f", roof=None, bow="#7a4a24", n=1, stone=None),
    2: dict(top=74, wood="#a8683a", roof=None, bow="#5b3a22", n=2, stone="#bdb19e"),
    3: dict(top=62, wood="#8f5530", roof="#3e6fd0", bow="#2e2a40", n=3, stone="#b3adc2"),
}


def arrow(level, facing):
    p = ARROW[level]
    s = Svg(W, H)
    base_shadow(s, 46)
    top = p["top"]
    wood = p["wood"]
    if p["stone"]:
        mid = top + (PY - top) * 0.45
        drum(s, mid, 34, p["stone"], bands=2, bottom=PY - 2)
        leg_bottom = mid + 4
    else:
        leg_bottom = PY - 2
    # four log legs splayed outwards
    lg = s.lin([(0, light(wood, 0.35)), (100, dark(wood, 0.35))], "0%", "0%", "100%", "0%")
    for x0, x1 in ((PX - 34, PX - 24), (PX + 34, PX + 24)):
        s.poly([(x0 - 5, leg_bottom), (x0 + 5, leg_bottom), (x1 + 4, top + 6), (x1 - 4, top + 6)], fill=lg,
               stroke=INK, sw=2.5)
    for x0, x1 in ((PX - 14, PX - 10), (PX + 14, PX + 10)):
        s.poly([(x0 - 4, leg_bottom + 4), (x0 + 4, leg_bottom + 4), (x1 + 3, top + 8), (x1 - 3, top + 8)], fill=lg,
               stroke=INK, sw=2.2)
    # cross braces
    for yb in ((top + leg_bottom) / 2,):
        s.line(PX - 30, yb - 12, PX + 28, yb + 12, INK, 5)
        s.line(PX - 30, yb - 12, PX + 28, yb + 12, light(wood, 0.2), 2.5)
        s.line(PX + 30, yb - 12, PX - 28, yb + 12, INK, 5)
        s.line(PX + 30, yb - 12, PX - 28, yb + 12, light(wood, 0.2), 2.5)
    # ladder on the front
    s.line(PX - 6, leg_bottom + 2, PX - 5, top + 12, INK, 2.5)
    s.line(PX + 6, leg_bottom + 2, PX + 5, top + 12, INK, 2.5)
    y = top + 16
    while y < leg_bottom:
        s.line(PX - 6, y, PX + 6, y, INK_SOFT, 2)
        y += 7
    # platform: a plank deck with a railing box
    rx = 40
    s.ellipse(PX, top + 6, rx + 2, 13, fill=dark(wood, 0.45), stroke=INK, sw=SW)
    s.ellipse(PX, top, rx, 12, fill=s.lin([(0, light(wood, 0.45)), (100, wood)]), stroke=INK, sw=SW)
    for k in range(-3, 4):
        s.line(PX + k * 10, top - 10 + abs(k) * 0.8, PX + k * 10, top + 10 - abs(k) * 0.8, dark(wood, 0.3), 1.2, op=0.7)
    ang = FACINGS[facing]
    hx, hy = PX, top - 16

    def weapon():
        offs = {1: [0], 2: [-12, 12], 3: [-17, 0, 17]}[level]
        return [crossbow(s, hx, hy, ang, 32 if level == 1 else 36, wood if level < 3 else "#6b4a8a", p["bow"], o)
                for o in offs]

    def head():
        s.ellipse(hx, hy + 3, 12, 7, fill=dark(wood, 0.5), stroke=INK, sw=2)
        s.circle(hx, hy, 8, fill=s.rad([(0, light(GOLD, 0.4)), (100, GOLD_DK)], "35%", "30%", "70%"), stroke=INK, sw=2)

    # railing behind, weapon, railing in front
    rail = light(wood, 0.1)
    for i in range(5):
        a = math.pi + math.pi * (i + 0.5) / 5
        x = PX + rx * 0.95 * math.cos(a)
        yy = top + 11 * math.sin(a)
        s.rect(x - 3, yy - 12, 6, 13, rx=2, fill=dark(rail, 0.2), stroke=INK, sw=1.8)
    s.path("M%s %s A%s 12 0 0 0 %s %s" % (f(PX - rx), f(top - 8), f(rx), f(PX + rx), f(top - 8)), stroke=INK, sw=7)
    s.path("M%s %s A%s 12 0 0 0 %s %s" % (f(PX - rx), f(top - 8), f(rx), f(PX + rx), f(top - 8)), stroke=rail, sw=3.5)
    for i in range(6):
        a = math.pi * (i + 0.5) / 6
        x = PX - rx * math.cos(a)
        yy = top - 8 + 12 * math.sin(a)
        s.rect(x - 2.5, yy, 5, 10, rx=1.5, fill=rail, stroke=INK, sw=1.6)
    pts = weapon_head(s, hx, hy, ang, weapon, head)
    if p["roof"]:
        # tall pointed roof on two rear posts, open at the front
        s.line(PX - rx + 4, top - 8, PX - rx + 10, top - 46, INK, 4)
        s.line(PX + rx - 4, top - 8, PX + rx - 10, top - 46, INK, 4)
        s.poly([(PX - rx - 4, top - 42), (PX, top - 62 - 0), (PX + rx + 4, top - 42), (PX, top - 36)],
               fill=s.lin([(0, light(p["roof"], 0.35)), (100, dark(p["roof"], 0.3))]), stroke=INK, sw=SW)
        s.circle(PX, top - 63, 4, fill=GOLD, stroke=INK, sw=1.5)
    if level >= 2:
        pennant(s, PX - rx + 2, top - 10, RED if level == 2 else "#3e6fd0", tall=24)
    if level == 3:
        for x in (PX - 22, PX, PX + 22):
            s.poly(star_points(x, PY - 26 + (5 if x != PX else 0), 5, 2.2), fill=GOLD, stroke=INK, sw=1.2)
    for i, (x, y) in enumerate(pts):
        s.marker("bulletSpawn" if i == 0 else "bulletSpawn%d" % (i + 1), x, y)
    name = "towers/arrow_%d_%s.svg" % (level, facing)
    s.save(name)
    LAUNCH[name] = pts


# ---------------------------------------------------------------------------- slow

def slow(state):
    active = state == "active"
    s = Svg(W, H)
    base_shadow(s, 44)
    ice = "#6fc6f2"
    if active:
        s.ellipse(PX, PY - 30, 60, 60, fill=s.rad([(0, "#bff0ff", 0.75), (60, "#7fd6ff", 0.3), (100, "#7fd6ff", 0)]))
    # pedestal: octagonal stone steps
    s.ellipse(PX, PY - 4, 40, 13, fill="#8c8fa8", stroke=INK, sw=SW)
    drum(s, PY - 24, 30, "#b8bccf", bands=1, bottom=PY - 8)
    top_ellipse(s, PY - 24, 30, "#c9cde0", rim="#5f6a8c")
    # the crystal
    cg = s.lin([(0, "#ffffff"), (35, light(ice, 0.3) if active else "#a9c7d8"), (100, "#2f7fc4" if active else "#4f6f88")],
               "0%", "0%", "100%", "100%")
    s.poly([(PX, 22), (PX + 18, 62), (PX + 12, PY - 28), (PX - 12, PY - 28), (PX - 18, 62)], fill=cg, stroke=INK, sw=SW)
    s.poly([(PX, 22), (PX + 4, 64), (PX, PY - 28), (PX - 18, 62)], fill="#ffffff", op=0.35 if active else 0.18)
    s.line(PX, 22, PX + 4, 64, "#ffffff", 1.5, op=0.7)
    s.poly([(PX - 30, 80), (PX - 22, 64), (PX - 16, 84), (PX - 22, PY - 26)], fill=cg, stroke=INK, sw=2.2)
    s.poly([(PX + 30, 82), (PX + 24, 66), (PX + 16, 86), (PX + 22, PY - 26)], fill=cg, stroke=INK, sw=2.2)
    # rune ring
    ring = "#e8fbff" if active else "#9fb4c4"
    s.ellipse(PX, 74, 34, 10, stroke=INK, sw=5, op=0.9)
    s.ellipse(PX, 74, 34, 10, stroke=ring, sw=2.5)
    for k in range(6):
        a = 2 * math.pi * k / 6 + 0.3
        s.circle(PX + 34 * math.cos(a), 74 + 10 * math.sin(a), 3, fill=ring if active else "#7d95a8", stroke=INK, sw=1.2)
    if active:
        for (x, y, r) in ((22, 40, 6), (104, 48, 5), (30, 112, 4), (100, 104, 6), (64, 12, 5)):
            snowflake(s, x, y, r)
    s.marker("bulletSpawn", PX, 22)
    s.save("towers/slow_%s.svg" % state)


def snowflake(s, x, y, r):
    for k in range(3):
        a = math.pi * k / 3
        s.line(x - r * math.cos(a), y - r * math.sin(a), x + r * math.cos(a), y + r * math.sin(a), "#ffffff", 2)
    s.circle(x, y, 1.5, fill="#ffffff")


# ---------------------------------------------------------------------------- poison

def poison(frame):
    s = Svg(W, H)
    base_shadow(s, 46)
    green = "#6cc23a"
    # mossy stone base
    s.ellipse(PX, PY - 3, 42, 13, fill="#5e6b48", stroke=INK, sw=SW)
    drum(s, PY - 44, 34, "#9aa482", bands=2, bottom=PY - 6)
    # dripping slime on the drum
    s.path("M%s %s q4 10 0 16 q-4 -6 0 -16Z" % (f(PX - 18), f(PY - 40)), fill=green, stroke=INK, sw=1.5)
    s.path("M%s %s q3 8 0 12 q-3 -4 0 -12Z" % (f(PX + 20), f(PY - 38)), fill=green, stroke=INK, sw=1.5)
    # the cauldron
    cy = 64
    cg = s.lin([(0, "#6a6f7c"), (50, "#3c404b"), (100, "#1f2229")], "0%", "0%", "100%", "0%")
    s.path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(PX - 40), f(cy), f(PX - 42), f(cy + 44), f(PX - 10), f(cy + 50), f(PX), f(cy + 50),
        f(PX + 10), f(cy + 50), f(PX + 42), f(cy + 44), f(PX + 40), f(cy)), fill=cg, stroke=INK, sw=SW)
    s.ellipse(PX - 22, cy + 20, 6, 12, fill="#ffffff", op=0.18)
    for x in (PX - 30, PX + 30):
        s.ellipse(x, cy + 46, 6, 4, fill="#2a2d35", stroke=INK, sw=2)
    # brew surface
    s.ellipse(PX, cy, 40, 12, fill="#2a2d35", stroke=INK, sw=SW)
    s.ellipse(PX, cy + 1, 35, 9, fill=s.rad([(0, "#d8ff7a"), (60, green), (100, "#3a7a1c")]))
    # bubbles rising; frames move them
    bub = [(PX - 14, cy - 6, 5), (PX + 10, cy - 14, 6), (PX - 2, cy - 28, 4), (PX + 16, cy - 36, 3), (PX - 16, cy - 40, 4)]
    for i, (x, y, r) in enumerate(bub):
        yy = y - frame * 5 + (0 if i % 2 else frame * 2)
        s.circle(x + (frame - 1) * (1 if i % 2 else -1) * 2, yy, r, fill=light(green, 0.35), stroke=INK, sw=1.6, op=0.95)
        s.circle(x + (frame - 1) * (1 if i % 2 else -1) * 2 - r * 0.35, yy - r * 0.35, r * 0.3, fill="#ffffff", op=0.7)
    # a skull sign on the front
    s.ellipse(PX, cy + 26, 10, 9, fill=CREAM, stroke=INK, sw=2)
    s.rect(PX - 5, cy + 31, 10, 6, rx=2, fill=CREAM, stroke=INK, sw=2)
    s.circle(PX - 4, cy + 25, 2.6, fill=INK)
    s.circle(PX + 4, cy + 25, 2.6, fill=INK)
    s.marker("bulletSpawn", PX, cy - 10)
    s.save("towers/poison_%d.svg" % frame)


# ---------------------------------------------------------------------------- lava

def lava(state):
    """Lava tower; 'idle' and 'fire' (the throw frame). Its picture is never turned."""
    s = Svg(W, H)
    base_shadow(s, 48)
    rock = "#5d4a46"
    glow = "#ff8a1e"
    if state == "fire":
        s.ellipse(PX, 40, 40, 34, fill=s.rad([(0, "#ffd36b", 0.9), (60, "#ff7b1a", 0.35), (100, "#ff7b1a", 0)]))
    # volcanic cone
    cg = s.lin([(0, light(rock, 0.25)), (55, rock), (100, dark(rock, 0.5))], "0%", "0%", "100%", "0%")
    s.path("M%s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(PX - 50), f(PY - 2), f(PX - 22), f(58), f(PX), f(52), f(PX + 22), f(58), f(PX + 50), f(PY - 2),
        f(PX), f(PY + 14), f(PX - 50), f(PY - 2)), fill=cg, stroke=INK, sw=SW)
    # lava rivers down the cone
    lg = s.lin([(0, "#fff1a0"), (40, "#ffb02e"), (100, "#e2461b")], "0%", "0%", "0%", "100%")
    s.path("M%s 62 q-6 20 -16 30 q-6 10 -10 34 l8 0 q2 -20 10 -30 q10 -12 14 -34Z" % f(PX - 8), fill=lg, stroke=INK, sw=1.8)
    s.path("M%s 62 q4 18 14 28 q8 12 8 30 l-7 0 q-2 -16 -9 -26 q-8 -12 -10 -32Z" % f(PX + 10), fill=lg, stroke=INK, sw=1.8)
    # rocks
    for (x, y, r) in ((PX - 36, PY - 10, 8), (PX + 34, PY - 6, 9), (PX + 6, PY - 2, 7)):
        s.ellipse(x, y, r + 2, r, fill=s.lin([(0, light(rock, 0.3)), (100, dark(rock, 0.4))]), stroke=INK, sw=2)
    # crater with lava
    s.ellipse(PX, 56, 26, 9, fill="#3a2a28", stroke=INK, sw=SW)
    s.ellipse(PX, 57, 21, 6, fill=s.rad([(0, "#fff6b0"), (50, glow), (100, "#c2331a")]))
    if state == "fire":
        # a fireball leaving the crater
        s.circle(PX + 2, 34, 11, fill=s.rad([(0, "#fffbe0"), (45, "#ffc63a"), (100, "#e5461a")], "40%", "40%", "60%"),
                 stroke=INK, sw=2)
        s.path("M%s 44 q-6 8 -2 14 q6 -4 8 -12Z" % f(PX - 4), fill="#ffb02e", stroke=INK, sw=1.5)
    else:
        s.circle(PX - 6, 48, 3, fill="#ffcf4a", stroke=INK, sw=1.2)
        s.circle(PX + 8, 44, 2.2, fill="#ffcf4a", stroke=INK, sw=1)
    s.marker("bulletSpawn", PX, 50)
    s.save("towers/lava_%s.svg" % state)
    LAUNCH["towers/lava_%s.svg" % state] = [(PX, 50)]


def build_site(state):
    """Build site pad, 128 x 64, pivot (64, 32) = centre of the pad."""
    s = Svg(128, 64)
    cx, cy = 64, 32
    shadow(s, cx, cy + 5, 58, 22, op=0.25)
    if state == "free":
        s.ellipse(cx, cy + 2, 56, 22, fill=s.lin([(0, "#cdb58a"), (100, "#9a7a4e")]), stroke=INK, sw=3)
        s.ellipse(cx, cy, 50, 18, fill=s.lin([(0, "#e8d6ae"), (100, "#bf9f6d")]), stroke="#8a6a40", sw=2)
        # paving stones
        for (x, y, rx, ry) in ((44, 26, 10, 5), (66, 22, 11, 5), (86, 28, 9, 5), (52, 38, 10, 5), (76, 38, 11, 5)):
            s.ellipse(x, y, rx, ry, fill="#f3e6c6", stroke="#9f7f50", sw=1.5)
        # little flags at the corners invite a build
        for x, y in ((14, 30), (114, 30)):
            s.line(x, y + 4, x, y - 16, INK, 2)
            s.poly([(x, y - 16), (x + 10, y - 12), (x, y - 8)], fill=GOLD, stroke=INK, sw=1.5)
        # a hammer sign in the middle
        s.rect(cx - 2, cy - 8, 4, 16, rx=1.5, fill=WOOD, stroke=INK, sw=1.5)
        s.rect(cx - 9, cy - 11, 18, 7, rx=2, fill="#8d96a6", stroke=INK, sw=1.5)
    else:
        s.ellipse(cx, cy + 2, 56, 22, fill=s.lin([(0, "#a89272"), (100, "#766047")]), stroke=INK, sw=3)
        s.ellipse(cx, cy, 50, 18, fill=s.lin([(0, "#bda989"), (100, "#8f7a5c")]), stroke="#6d5a40", sw=2)
    s.save("world/build_site_%s.svg" % state)


def main():
    for lvl in (1, 2, 3):
        for fc in FACINGS:
            cannon(lvl, fc)
            arrow(lvl, fc)
    slow("active")
    slow("idle")
    for fr in (1, 2, 3):
        poison(fr)
    lava("idle")
    lava("fire")
    build_site("free")
    build_site("occupied")
    data = {}
    for name, pts in sorted(LAUNCH.items()):
        entry = {}
        for i, (x, y) in enumerate(pts):
            key = "bulletSpawn" if i == 0 else "bulletSpawn%d" % (i + 1)
            entry[key] = {"px": [round(x, 1), round(y, 1)],
                          "units": [round((x - PX) / 100.0, 3), round((PY - y) / 100.0, 3)]}
        data[os.path.basename(name)] = entry
    path = os.path.join(ROOT, "towers", "launch_points.json")
    with open(path, "w") as fh:
        json.dump({"pivot_px": [PX, PY], "note": "units are world units from the pivot, y up",
                   "towers": data}, fh, indent=1, sort_keys=True)
        fh.write("\n")


if __name__ == "__main__":
    main()
