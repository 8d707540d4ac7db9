"""Road enemies 0-14 (0-7 ordinary, 8-14 bosses) and the health bar.

Every enemy is drawn in a 100 x 100 design space with its feet at (50, 94). Ordinary
enemies are written at 64 x 64 px, bosses at 160 x 160 px, so the pivot is the bottom
centre at 94 % of the height. Four walking frames per direction; the RIGHT directions are
mirrors of the LEFT ones (FRONT_LEFT faces the viewer walking down-left, BLACK_LEFT shows the
back walking up-left).
"""
import math

from svg import Svg, INK, GOLD, GOLD_DK, CREAM, RED, light, dark, shadow, f, star_points

DIRS = ["front_left", "black_left", "black_right", "front_right"]
FRAMES = 4
# per-frame leg swing (x offset of the front leg) and body bob
SWING = [5, 0, -5, 0]
BOB = [0, -1.6, 0, -1.6]


def grad(s, col, vertical=False):
    if vertical:
        return s.lin([(0, light(col, 0.35)), (100, dark(col, 0.3))], "0%", "0%", "0%", "100%")
    return s.lin([(0, light(col, 0.4)), (55, col), (100, dark(col, 0.35))], "0%", "0%", "100%", "100%")


# ----------------------------------------------------------------------------- humanoids

def humanoid(s, P, view, fr, sw):
    front = view == "front"
    sc = P.get("scale", 1.0) * (1.0 if P.get("boss") else 1.1)
    wide = P.get("wide", 1.0)
    skin = P["skin"]
    cloth = P.get("cloth", skin)
    sx = SWING[fr]
    bob = BOB[fr]
    s.open("translate(50 94) scale(%s) translate(-50 -94)" % f(sc))
    if P.get("cape") and front:
        pass
    if P.get("cape") and not front:
        cape_col = P["cape"]
    # legs
    leg = P.get("legs", dark(cloth, 0.25))
    for i, dx in enumerate((-7 * wide, 7 * wide)):
        off = sx if i == 0 else -sx
        lift = 2 if (fr == 0 and i == 1) or (fr == 2 and i == 0) else 0
        s.rect(50 + dx - 4.5 + off * 0.5, 70, 9, 20 - lift, rx=4, fill=grad(s, leg, True), stroke=INK, sw=sw)
        s.ellipse(50 + dx + off * 0.5 - (2 if front else -1), 91 - lift, 6.5, 3.8, fill=P.get("boots", dark(leg, 0.4)),
                  stroke=INK, sw=sw)
    s.open("translate(0 %s)" % f(bob))
    # the cape hangs behind the body in the front view
    if P.get("cape") and front:
        s.path("M%s 50 L%s 84 Q50 88 %s 84 L%s 50 Z" % (f(50 - 14 * wide), f(50 - 20 * wide), f(50 + 20 * wide), f(50 + 14 * wide)),
               fill=grad(s, dark(P["cape"], 0.2)), stroke=INK, sw=sw)
    # back arm (swings against the front leg)
    arm = P.get("arm", skin)
    bw = 15 * wide + P.get("belly", 0)
    # weapon held in the hand on the far side in the back view is drawn first
    if not front:
        weapon(s, P, 50 + bw + 1, 62 - sx * 0.4, sw, behind=True)
    s.rect(50 - bw - 6, 50 - sx * 0.3, 8, 20, rx=4, fill=grad(s, arm), stroke=INK, sw=sw)
    # torso
    top = 48
    d = "M%s %s Q50 %s %s %s L%s 74 Q50 %s %s 74 Z" % (
        f(50 - bw), f(top + 4), f(top - 3), f(50 + bw), f(top + 4), f(50 + bw + P.get("belly", 0) * 0.3),
        f(79 + P.get("belly", 0) * 0.4), f(50 - bw - P.get("belly", 0) * 0.3))
    s.path(d, fill=grad(s, cloth), stroke=INK, sw=sw)
    deco = P.get("torso")
    if deco:
        deco(s, P, front, bw, sw)
    if P.get("belt"):
        s.rect(50 - bw + 1, 68, bw * 2 - 2, 5, rx=1.5, fill=P["belt"], stroke=INK, sw=sw * 0.7)
        if front:
            s.rect(46, 67.5, 8, 6, rx=1, fill=GOLD, stroke=INK, sw=sw * 0.6)
    # head
    hr = P.get("head", 13)
    hx, hy = 50 - (3 if front else 1), 36 - (hr - 13) * 0.6
    if P.get("ears"):
        el = P["ears"]
        for side in (-1, 1):
            s.poly([(hx + side * hr * 0.8, hy - 2), (hx + side * (hr + el), hy - 8), (hx + side * hr * 0.7, hy + 5)],
                   fill=grad(s, skin), stroke=INK, sw=sw)
    hs = P.get("head_shape", "round")
    hfill = s.rad([(0, light(P.get("headcol", skin), 0.35)), (70, P.get("headcol", skin)),
                   (100, dark(P.get("headcol", skin), 0.3))], "38%", "32%", "70%")
    if hs == "round":
        s.circle(hx, hy, hr, fill=hfill, stroke=INK, sw=sw)
    else:
        s.rect(hx - hr, hy - hr * 0.95, hr * 2, hr * 1.9, rx=hr * 0.45, fill=hfill, stroke=INK, sw=sw)
    if front:
        face = P.get("face", goblin_face)
        face(s, P, hx - 2, hy, hr, sw)
    else:
        back = P.get("back_head")
        if back:
            back(s, P, hx, hy, hr, sw)
    hat = P.get("hat")
    if hat:
        hat(s, P, hx, hy, hr, front, sw)
    # cape on the back view covers the body
    if P.get("cape") and not front:
        s.path("M%s 46 Q50 42 %s 46 L%s 84 Q50 90 %s 84 Z" % (f(50 - 15 * wide), f(50 + 15 * wide), f(50 + 20 * wide),
                                                              f(50 - 20 * wide)),
               fill=grad(s, P["cape"]), stroke=INK, sw=sw)
        s.path("M%s 52 L%s 82" % (f(50 - 5), f(50 - 8)), stroke=dark(P["cape"], 0.3), sw=sw * 0.6)
        s.path("M%s 52 L%s 82" % (f(50 + 5), f(50 + 8)), stroke=dark(P["cape"], 0.3), sw=sw * 0.6)
    # front arm with the weapon
    s.rect(50 + bw - 2, 50 + sx * 0.3, 8, 20, rx=4, fill=grad(s, arm), stroke=INK, sw=sw)
    if front:
        weapon(s, P, 50 + bw + 2, 70 + sx * 0.3, sw)
        if P.get("shield"):
            shield(s, P, 50 - bw - 3, 62, sw)
    else:
        if P.get("shield"):
            shield(s, P, 50 - bw - 3, 62, sw, back=True)
    s.close()
    s.close()


def goblin_face(s, P, x, y, r, sw):
    eye = P.get("eye", "#fff6a8")
    for ex in (x - r * 0.42, x + r * 0.32):
        s.ellipse(ex, y - 1, r * 0.24, r * 0.28, fill=eye, stroke=INK, sw=sw * 0.6)
        s.circle(ex - r * 0.06, y - 0.5, r * 0.11, fill=P.get("pupil", INK))
    s.path("M%s %s Q%s %s %s %s" % (f(x - r * 0.4), f(y + r * 0.45), f(x - r * 0.05), f(y + r * 0.7), f(x + r * 0.3),
                                    f(y + r * 0.42)), stroke=INK, sw=sw * 0.8)
    if P.get("tusks"):
        for tx in (x - r * 0.32, x + r * 0.22):
            s.poly([(tx - 1.6, y + r * 0.5), (tx + 1.6, y + r * 0.5), (tx, y + r * 0.2)], fill=CREAM, stroke=INK,
                   sw=sw * 0.5)
    if P.get("nose"):
        s.ellipse(x - r * 0.1, y + r * 0.18, r * 0.2, r * 0.15, fill=dark(P["skin"], 0.15), stroke=INK, sw=sw * 0.5)


def skull_face(s, P, x, y, r, sw):
    glow = P.get("eye", "#ff4a3a")
    for ex in (x - r * 0.4, x + r * 0.3):
        s.ellipse(ex, y - 1, r * 0.28, r * 0.3, fill="#2a1a18", stroke=INK, sw=sw * 0.6)
        s.circle(ex, y - 1, r * 0.14, fill=glow)
    s.poly([(x - r * 0.1, y + r * 0.15), (x - r * 0.2, y + r * 0.35), (x, y + r * 0.35)], fill="#2a1a18")
    for k in range(4):
        tx = x - r * 0.45 + k * r * 0.27
        s.rect(tx, y + r * 0.5, r * 0.2, r * 0.3, fill=CREAM, stroke=INK, sw=sw * 0.4)


def visor_face(s, P, x, y, r, sw):
    s.rect(x - r * 0.75, y - r * 0.25, r * 1.45, r * 0.4, rx=2, fill="#1d1a22", stroke=INK, sw=sw * 0.6)
    glow = P.get("eye")
    if glow:
        s.circle(x - r * 0.35, y - r * 0.05, r * 0.12, fill=glow)
        s.circle(x + r * 0.2, y - r * 0.05, r * 0.12, fill=glow)
    for k in range(3):
        s.line(x - r * 0.3 + k * r * 0.25, y + r * 0.35, x - r * 0.3 + k * r * 0.25, y + r * 0.6, INK, sw * 0.5)


def hood_face(s, P, x, y, r, sw):
    s.ellipse(x, y + 1, r * 0.75, r * 0.7, fill="#1a1020", stroke=INK, sw=sw * 0.6)
    glow = P.get("eye", "#9cff5a")
    s.ellipse(x - r * 0.3, y, r * 0.15, r * 0.1, fill=glow)
    s.ellipse(x + r * 0.2, y, r * 0.15, r * 0.1, fill=glow)


def rock_face(s, P, x, y, r, sw):
    glow = P.get("eye", "#6ff0ff")
    s.rect(x - r * 0.6, y - r * 0.2, r * 0.4, r * 0.22, rx=1, fill=glow, stroke=INK, sw=sw * 0.5)
    s.rect(x + r * 0.1, y - r * 0.2, r * 0.4, r * 0.22, rx=1, fill=glow, stroke=INK, sw=sw * 0.5)
    s.path("M%s %s L%s %s" % (f(x - r * 0.4), f(y + r * 0.45), f(x + r * 0.3), f(y + r * 0.45)), stroke=INK, sw=sw)


# -- hats ---------------------------------------------------------------------
def hat_cap(s, P, x, y, r, front, sw):
    col = P.get("hatcol", "#8d96a6")
    s.path("M%s %s Q%s %s %s %s Z" % (f(x - r * 1.05), f(y - r * 0.15), f(x), f(y - r * 1.6), f(x + r * 1.05),
                                      f(y - r * 0.15)), fill=grad(s, col), stroke=INK, sw=sw)
    s.rect(x - r * 1.1, y - r * 0.3, r * 2.2, r * 0.3, rx=1.5, fill=dark(col, 0.2), stroke=INK, sw=sw * 0.7)
    if P.get("horns"):
        for side in (-1, 1):
            s.path("M%s %s Q%s %s %s %s" % (f(x + side * r * 0.8), f(y - r * 0.6), f(x + side * r * 1.7), f(y - r * 0.9),
                                            f(x + side * r * 1.5), f(y - r * 1.9)), stroke=INK, sw=sw * 2.4)
            s.path("M%s %s Q%s %s %s %s" % (f(x + side * r * 0.8), f(y - r * 0.6), f(x + side * r * 1.7), f(y - r * 0.9),
                                            f(x + side * r * 1.5), f(y - r * 1.9)), stroke=P.get("horncol", CREAM), sw=sw * 1.2)


def hat_helm(s, P, x, y, r, front, sw):
    col = P.get("hatcol", "#a7b2c4")
    s.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (f(x - r * 1.05), f(y + r * 0.6), f(x - r * 1.15), f(y - r * 1.2),
                                                           f(x), f(y - r * 1.15), f(x), f(y - r * 1.15), f(x + r * 1.15),
                                                           f(y - r * 1.2), f(x + r * 1.05), f(y + r * 0.6)),
           fill=grad(s, col), stroke=INK, sw=sw)
    if front:
        visor_face(s, P, x - 2, y, r, sw)
    plume = P.get("plume")
    if plume:
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x), f(y - r * 1.1), f(x + r * 0.6), f(y - r * 2.4), f(x + r * 1.6),
                                                       f(y - r * 1.6), f(x + r * 0.7), f(y - r * 1.5), f(x + r * 0.2),
                                                       f(y - r * 1.0)), fill=grad(s, plume), stroke=INK, sw=sw * 0.8)
    if P.get("horns"):
        for side in (-1, 1):
            s.path("M%s %s Q%s %s %s %s" % (f(x + side * r * 0.9), f(y - r * 0.5), f(x + side * r * 2.0), f(y - r * 0.8),
                                            f(x + side * r * 1.7), f(y - r * 2.1)), stroke=INK, sw=sw * 2.6)
            s.path("M%s %s Q%s %s %s %s" % (f(x + side * r * 0.9), f(y - r * 0.5), f(x + side * r * 2.0), f(y - r * 0.8),
                                            f(x + side * r * 1.7), f(y - r * 2.1)), stroke=P.get("horncol", "#e9e0cc"),
                   sw=sw * 1.3)


def hat_hood(s, P, x, y, r, front, sw):
    col = P.get("hatcol", "#4b2f6b")
    s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x - r * 1.15), f(y + r * 0.9), f(x - r * 1.3), f(y - r * 0.9), f(x + r * 0.2), f(y - r * 1.9),
        f(x + r * 1.3), f(y - r * 0.9), f(x + r * 1.15), f(y + r * 0.9), f(x), f(y + r * 1.1), f(x - r * 1.15),
        f(y + r * 0.9)), fill=grad(s, col), stroke=INK, sw=sw)
    if front:
        hood_face(s, P, x - 1, y + 1, r, sw)


def hat_crown(s, P, x, y, r, front, sw):
    col = P.get("hatcol", GOLD)
    base = y - r * 0.55
    pts = [(x - r * 0.9, base), (x - r * 0.95, base - r * 0.75), (x - r * 0.5, base - r * 0.35), (x, base - r * 0.95),
           (x + r * 0.5, base - r * 0.35), (x + r * 0.95, base - r * 0.75), (x + r * 0.9, base)]
    s.poly(pts, fill=s.lin([(0, light(col, 0.5)), (100, dark(col, 0.25))]), stroke=INK, sw=sw)
    for gx, gc in ((x - r * 0.45, RED), (x, "#3e9be0"), (x + r * 0.45, RED)):
        s.circle(gx, base - r * 0.15, r * 0.12, fill=gc, stroke=INK, sw=sw * 0.4)


def hat_mushroom(s, P, x, y, r, front, sw):
    s.path("M%s %s Q%s %s %s %s Z" % (f(x - r * 0.2), f(y - r * 0.8), f(x + r * 0.6), f(y - r * 2.0), f(x + r * 1.4),
                                      f(y - r * 0.8)), fill=grad(s, "#d8432f"), stroke=INK, sw=sw)
    s.circle(x + r * 0.5, y - r * 1.2, r * 0.15, fill=CREAM)
    s.circle(x + r * 0.9, y - r * 1.0, r * 0.12, fill=CREAM)
    s.path("M%s %s q%s %s %s %s" % (f(x - r), f(y - r * 0.4), f(r * 0.4), f(-r * 0.5), f(r * 0.9), f(-r * 0.4)),
           stroke="#4f8a2a", sw=sw * 1.4)


# -- weapons --------------------------------------------------------------------
def weapon(s, P, x, y, sw, behind=False):
    kind = P.get("weapon")
    if not kind:
        return
    if kind == "dagger":
        s.poly([(x - 2, y), (x + 2, y), (x + 1, y - 14), (x, y - 17), (x - 1, y - 14)], fill="#d6dbe3", stroke=INK, sw=sw * 0.7)
        s.rect(x - 4, y - 1, 8, 3, rx=1, fill=GOLD_DK, stroke=INK, sw=sw * 0.5)
    elif kind == "club":
        L = P.get("wlen", 22)
        s.path("M%s %s L%s %s" % (f(x), f(y + 2), f(x + 4), f(y - L)), stroke=INK, sw=sw * 2.6)
        s.path("M%s %s L%s %s" % (f(x), f(y + 2), f(x + 4), f(y - L)), stroke="#a8683a", sw=sw * 1.4)
        s.ellipse(x + 5, y - L - 2, 6 * P.get("wsize", 1), 9 * P.get("wsize", 1), fill=grad(s, "#9b5f33"), stroke=INK, sw=sw)
        if P.get("spikes"):
            for a in range(0, 360, 60):
                ax = x + 5 + 7 * P.get("wsize", 1) * math.cos(math.radians(a))
                ay = y - L - 2 + 9 * P.get("wsize", 1) * math.sin(math.radians(a))
                s.circle(ax, ay, 1.6, fill="#e3e7ee", stroke=INK, sw=sw * 0.4)
    elif kind == "axe":
        s.path("M%s %s L%s %s" % (f(x), f(y + 4), f(x + 2), f(y - 24)), stroke=INK, sw=sw * 2.2)
        s.path("M%s %s L%s %s" % (f(x), f(y + 4), f(x + 2), f(y - 24)), stroke="#8a5a34", sw=sw * 1.1)
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x + 2), f(y - 22), f(x + 14), f(y - 28), f(x + 13), f(y - 16),
                                                       f(x + 8), f(y - 14), f(x + 2), f(y - 16)),
               fill=grad(s, "#c9d0da"), stroke=INK, sw=sw * 0.9)
    elif kind == "sword":
        L = P.get("wlen", 22)
        s.poly([(x - 2.2, y - 2), (x + 2.2, y - 2), (x + 2.2, y - L), (x, y - L - 4), (x - 2.2, y - L)],
               fill=s.lin([(0, "#ffffff"), (100, P.get("blade", "#aeb7c4"))], "0%", "0%", "100%", "0%"), stroke=INK,
               sw=sw * 0.8)
        s.rect(x - 6, y - 3, 12, 3.4, rx=1.2, fill=P.get("guard", GOLD), stroke=INK, sw=sw * 0.6)
        s.rect(x - 1.5, y, 3, 5, fill="#5a3d26", stroke=INK, sw=sw * 0.5)
    elif kind == "staff":
        s.path("M%s %s L%s %s" % (f(x), f(y + 8), f(x + 1), f(y - 30)), stroke=INK, sw=sw * 2.2)
        s.path("M%s %s L%s %s" % (f(x), f(y + 8), f(x + 1), f(y - 30)), stroke="#6b4a2a", sw=sw * 1.1)
        orb = P.get("orb", "#9cff5a")
        s.circle(x + 1, y - 33, 8, fill=orb, op=0.35)
        s.circle(x + 1, y - 33, 4.5, fill=s.rad([(0, "#ffffff"), (100, orb)]), stroke=INK, sw=sw * 0.6)
    elif kind == "sceptre":
        s.path("M%s %s L%s %s" % (f(x), f(y + 4), f(x + 1), f(y - 22)), stroke=INK, sw=sw * 2.2)
        s.path("M%s %s L%s %s" % (f(x), f(y + 4), f(x + 1), f(y - 22)), stroke=GOLD, sw=sw * 1.1)
        s.poly(star_points(x + 1, y - 26, 6, 2.6), fill=GOLD, stroke=INK, sw=sw * 0.6)


def shield(s, P, x, y, sw, back=False):
    col = P.get("shieldcol", "#b04a3a")
    if back:
        s.ellipse(x, y, 8, 10, fill=dark(col, 0.35), stroke=INK, sw=sw)
        return
    s.ellipse(x, y, 8.5, 10.5, fill=grad(s, col), stroke=INK, sw=sw)
    s.ellipse(x, y, 5, 6.5, stroke=GOLD, sw=sw * 0.6)
    s.circle(x, y, 2.2, fill=GOLD, stroke=INK, sw=sw * 0.4)


# -- torso decorations ------------------------------------------------------------
def ribs(s, P, front, bw, sw):
    s.rect(48, 49, 4, 24, rx=1.5, fill=dark(P["skin"], 0.15), stroke=INK, sw=sw * 0.5)
    for k in range(4):
        y = 52 + k * 5
        s.path("M%s %s Q50 %s %s %s" % (f(50 - bw + 3), f(y + 2), f(y - 2), f(50 + bw - 3), f(y + 2)), stroke=INK, sw=sw * 0.7)


def plates(s, P, front, bw, sw):
    s.path("M%s 58 Q50 62 %s 58" % (f(50 - bw + 1), f(50 + bw - 1)), stroke=INK, sw=sw * 0.6)
    s.path("M%s 65 Q50 69 %s 65" % (f(50 - bw + 1), f(50 + bw - 1)), stroke=INK, sw=sw * 0.6)
    if front and P.get("emblem"):
        s.poly(star_points(50, 55, 4.5, 2), fill=P["emblem"], stroke=INK, sw=sw * 0.5)


def belly(s, P, front, bw, sw):
    if front:
        s.ellipse(50, 64, bw * 0.65, 8, fill=light(P["skin"], 0.25), op=0.8)
    s.path("M%s 70 L%s 80 L50 76 L%s 80 L%s 70 Z" % (f(50 - bw), f(50 - bw + 3), f(50 + bw - 3), f(50 + bw)),
           fill=grad(s, P.get("loin", "#8a5a34")), stroke=INK, sw=sw * 0.8)


def robe(s, P, front, bw, sw):
    s.path("M%s 60 L%s 90 Q50 94 %s 90 L%s 60 Z" % (f(50 - bw), f(50 - bw - 6), f(50 + bw + 6), f(50 + bw)),
           fill=grad(s, P["cloth"]), stroke=INK, sw=sw)
    s.path("M50 50 L50 90", stroke=P.get("trim", GOLD), sw=sw * 0.8)


def rocks(s, P, front, bw, sw):
    for (x, y, r) in ((42, 56, 4), (57, 62, 5), (47, 69, 3.5)):
        s.circle(x, y, r, fill=dark(P["skin"], 0.2), stroke=INK, sw=sw * 0.5)
    if front:
        s.path("M44 52 L50 58 L47 64 L54 70", stroke=P.get("eye", "#6ff0ff"), sw=sw * 0.9)


def moss(s, P, front, bw, sw):
    for (x, y) in ((42, 52), (56, 56), (48, 66)):
        s.ellipse(x, y, 4.5, 2.5, fill="#4f8a2a", stroke=INK, sw=sw * 0.4)
    belly(s, P, front, bw, sw)


# ----------------------------------------------------------------------------- specials

def bat(s, P, view, fr, sw):
    front = view == "front"
    col = P["skin"]
    flap = [-10, 0, 10, 0][fr]
    cy = 54 + [0, -2, 0, 2][fr]
    shadow(s, 50, 94, 14, 4, op=0.22)
    wing = grad(s, dark(col, 0.15))
    for side in (-1, 1):
        tip_y = cy - 14 + flap
        d = "M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(50 + side * 6), f(cy - 4), f(50 + side * 22), f(cy - 22 + flap), f(50 + side * 40), f(tip_y),
            f(50 + side * 34), f(cy + 10 + flap * 0.3), f(50 + side * 26), f(cy + 2), f(50 + side * 20), f(cy + 10),
            f(50 + side * 12), f(cy + 2), f(50 + side * 6), f(cy + 6))
        s.path(d, fill=wing, stroke=INK, sw=sw)
        s.path("M%s %s L%s %s" % (f(50 + side * 8), f(cy - 2), f(50 + side * 34), f(cy + 8 + flap * 0.3)),
               stroke=dark(col, 0.35), sw=sw * 0.5)
    s.ellipse(50, cy + 2, 11, 13, fill=grad(s, col), stroke=INK, sw=sw)
    for side in (-1, 1):
        s.poly([(50 + side * 4, cy - 8), (50 + side * 10, cy - 22), (50 + side * 10, cy - 6)], fill=grad(s, col), stroke=INK,
               sw=sw * 0.8)
    if front:
        s.ellipse(44, cy - 2, 3.5, 4, fill="#ffe14a", stroke=INK, sw=sw * 0.5)
        s.ellipse(53, cy - 2, 3.5, 4, fill="#ffe14a", stroke=INK, sw=sw * 0.5)
        s.circle(43.5, cy - 1.5, 1.4, fill=INK)
        s.circle(52.5, cy - 1.5, 1.4, fill=INK)
        s.poly([(45, cy + 5), (46.5, cy + 9), (48, cy + 5)], fill=CREAM, stroke=INK, sw=sw * 0.3)
        s.poly([(51, cy + 5), (52.5, cy + 9), (54, cy + 5)], fill=CREAM, stroke=INK, sw=sw * 0.3)
    else:
        s.ellipse(50, cy + 2, 6, 8, fill=dark(col, 0.2), op=0.6)


def slime(s, P, view, fr, sw):
    front = view == "front"
    col = P["skin"]
    sq = [1.0, 0.9, 1.05, 0.92][fr]
    h = 34 * sq
    w = 28 / math.sqrt(sq)
    shadow(s, 50, 93, w + 2, 5, op=0.25)
    d = "M%s 92 Q%s %s 50 %s Q%s %s %s 92 Q50 96 %s 92 Z" % (
        f(50 - w), f(50 - w - 2), f(92 - h * 1.1), f(92 - h * 1.25), f(50 + w + 2), f(92 - h * 1.1), f(50 + w), f(50 - w))
    s.path(d, fill=s.rad([(0, light(col, 0.6)), (60, col), (100, dark(col, 0.35))], "40%", "35%", "70%"), stroke=INK, sw=sw)
    s.ellipse(50 - w * 0.45, 92 - h * 0.85, w * 0.22, h * 0.12, fill="#ffffff", op=0.6)
    for (bx, by, br) in ((50 + w * 0.4, 92 - h * 0.4, 3), (50 - w * 0.1, 92 - h * 0.25, 2.2)):
        s.circle(bx, by, br, fill=light(col, 0.4), op=0.8)
    if front:
        ey = 92 - h * 0.6
        s.ellipse(42, ey, 5, 6, fill="#ffffff", stroke=INK, sw=sw * 0.6)
        s.ellipse(55, ey, 5, 6, fill="#ffffff", stroke=INK, sw=sw * 0.6)
        s.circle(41, ey + 1, 2.5, fill=INK)
        s.circle(54, ey + 1, 2.5, fill=INK)
        s.path("M43 %s Q48 %s 53 %s" % (f(ey + 9), f(ey + 13), f(ey + 9)), stroke=INK, sw=sw * 0.8)


def spider(s, P, view, fr, sw):
    front = view == "front"
    col = P["skin"]
    shadow(s, 50, 92, 40, 7, op=0.3)
    ph = [0, 1, 0, -1][fr]
    leg = dark(col, 0.1)
    for side in (-1, 1):
        for k in range(4):
            a = k - 1.5
            lift = (ph if (k % 2 == 0) else -ph) * 3 * side
            kx = 50 + side * (22 + abs(a) * 4)
            ky = 56 + a * 5 - 14 + lift
            fx_ = 50 + side * (34 + abs(a) * 6)
            fy = 88 + a * 2 + lift * 0.3
            d = "M%s %s L%s %s L%s %s" % (f(50 + side * 8), f(64 + a * 3), f(kx), f(ky), f(fx_), f(fy))
            s.path(d, stroke=INK, sw=sw * 2.6)
            s.path(d, stroke=leg, sw=sw * 1.3)
    # abdomen behind (front view) or in front (back view)
    ab = s.rad([(0, light(col, 0.3)), (70, col), (100, dark(col, 0.4))], "40%", "35%", "70%")
    if front:
        s.ellipse(50, 56, 22, 18, fill=ab, stroke=INK, sw=sw)
        s.ellipse(47, 68, 14, 11, fill=grad(s, dark(col, 0.05)), stroke=INK, sw=sw)
        for (ex, ey, r) in ((42, 66, 2.6), (49, 65, 2.6), (45, 71, 1.8), (51, 70, 1.8), (38, 70, 1.6)):
            s.circle(ex, ey, r, fill=P.get("eye", "#ff3b3b"), stroke=INK, sw=sw * 0.4)
        s.path("M43 76 q-2 5 0 8", stroke=CREAM, sw=sw * 1.2)
        s.path("M51 76 q2 5 0 8", stroke=CREAM, sw=sw * 1.2)
    else:
        s.ellipse(50, 70, 14, 10, fill=grad(s, dark(col, 0.05)), stroke=INK, sw=sw)
        s.ellipse(50, 56, 24, 20, fill=ab, stroke=INK, sw=sw)
        s.path("M50 42 L50 70 M42 50 L58 62 M58 50 L42 62", stroke=P.get("mark", "#ff7a2a"), sw=sw * 1.2)


def drake(s, P, view, fr, sw):
    front = view == "front"
    col = P["skin"]
    shadow(s, 50, 93, 36, 7, op=0.3)
    ph = SWING[fr] * 0.8
    belly_c = P.get("belly_c", "#ffd27a")
    # legs
    for (x, off) in ((34, ph), (66, -ph), (42, -ph), (58, ph)):
        s.rect(x - 5 + off * 0.4, 72, 10, 18, rx=4, fill=grad(s, dark(col, 0.15), True), stroke=INK, sw=sw)
        s.ellipse(x + off * 0.4 - 2, 90, 7, 3.5, fill=dark(col, 0.4), stroke=INK, sw=sw)
    # tail
    tail = "M62 70 Q86 72 90 56 Q92 50 96 48 Q92 60 86 68 Q78 80 60 78 Z" if front else \
        "M50 74 Q54 90 74 92 Q86 92 92 86 Q80 88 70 84 Q60 80 58 72 Z"
    s.path(tail, fill=grad(s, col), stroke=INK, sw=sw)
    # wings
    flap = [-4, 0, 4, 0][fr]
    for side in (-1, 1):
        d = "M%s 52 Q%s %s %s %s L%s %s L%s %s L%s %s Z" % (
            f(50 + side * 8), f(50 + side * 26), f(30 + flap), f(50 + side * 44), f(22 + flap), f(50 + side * 38),
            f(44 + flap * 0.5), f(50 + side * 28), f(46), f(50 + side * 18), f(60))
        s.path(d, fill=grad(s, P.get("wing", dark(col, 0.2))), stroke=INK, sw=sw)
    # body
    s.ellipse(50, 64, 22, 15, fill=grad(s, col), stroke=INK, sw=sw)
    if front:
        s.ellipse(48, 68, 12, 9, fill=grad(s, belly_c), stroke=INK, sw=sw * 0.7)
        for k in range(3):
            s.path("M40 %s Q48 %s 56 %s" % (f(64 + k * 3.5), f(66 + k * 3.5), f(64 + k * 3.5)), stroke=dark(belly_c, 0.3), sw=sw * 0.5)
    # neck and head
    if front:
        s.path("M42 58 Q36 44 38 36 L50 36 Q50 48 54 58 Z", fill=grad(s, col), stroke=INK, sw=sw)
        s.ellipse(40, 32, 13, 10, fill=grad(s, col), stroke=INK, sw=sw)
        s.ellipse(33, 36, 7, 5, fill=light(col, 0.15), stroke=INK, sw=sw * 0.8)
        s.circle(30.5, 35, 1.2, fill=INK)
        s.ellipse(39, 29, 3.5, 3, fill="#fff36a", stroke=INK, sw=sw * 0.5)
        s.ellipse(38.5, 29, 1, 2.4, fill=INK)
        for hx in (42, 48):
            s.poly([(hx, 24), (hx + 6, 14), (hx + 4, 26)], fill=CREAM, stroke=INK, sw=sw * 0.6)
        s.path("M28 40 Q22 44 20 40 Q18 46 24 46", fill="#ffb02e", stroke=INK, sw=sw * 0.5, op=0.9)
    else:
        s.path("M44 56 Q40 42 44 34 L54 34 Q56 46 56 56 Z", fill=grad(s, col), stroke=INK, sw=sw)
        s.ellipse(48, 30, 11, 9, fill=grad(s, col), stroke=INK, sw=sw)
        for hx in (42, 50):
            s.poly([(hx, 24), (hx + 5, 12), (hx + 5, 25)], fill=CREAM, stroke=INK, sw=sw * 0.6)
        for k in range(4):
            s.poly([(50 - 1, 42 + k * 7), (52, 38 + k * 7), (53, 44 + k * 7)], fill=P.get("spine", GOLD), stroke=INK, sw=sw * 0.4)


# ----------------------------------------------------------------------------- roster

ENEMIES = {
    0: dict(name="goblin", rig=humanoid, skin="#7dbb4a", cloth="#8a5a34", ears=9, head=13, scale=0.78, weapon="dagger",
            belt="#5a3d26", nose=True, legs="#6b4a2a"),
    1: dict(name="orc", rig=humanoid, skin="#98a43c", cloth="#b04a3a", head=12, scale=0.92, wide=1.15, weapon="axe",
            hat=hat_cap, hatcol="#8d96a6", tusks=True, belt="#4a2f1c", legs="#5a4636"),
    2: dict(name="skeleton", rig=humanoid, skin="#eee6d0", cloth="#e3d9bf", head=12, scale=0.9, wide=0.85, weapon="sword",
            face=skull_face, torso=ribs, shield=True, shieldcol="#3f6fb0", legs="#d8cfb4", boots="#9a8f78"),
    3: dict(name="knight", rig=humanoid, skin="#b8c2d2", cloth="#9aa6b8", head=12, scale=0.98, wide=1.1, weapon="sword",
            hat=hat_helm, hatcol="#aeb8c8", plume="#7a4cc9", torso=plates, emblem=GOLD, shield=True, shieldcol="#7a4cc9",
            legs="#8a96a8", boots="#5d6576"),
    4: dict(name="ogre", rig=humanoid, skin="#c784a8", cloth="#c784a8", head=12, scale=1.05, wide=1.3, belly=4,
            weapon="club", wlen=22, wsize=1.2, spikes=True, torso=belly, loin="#7a5234", tusks=True, nose=True,
            legs="#b0708f", boots="#6b4a2a"),
    5: dict(name="bat", rig=bat, skin="#7b5aa6"),
    6: dict(name="slime", rig=slime, skin="#4fb6e8"),
    7: dict(name="shaman", rig=humanoid, skin="#5d9a6a", cloth="#4b2f6b", head=12, scale=0.92, weapon="staff",
            hat=hat_hood, hatcol="#5b3a80", torso=robe, trim="#9cff5a", orb="#9cff5a", legs="#3a2552"),
    # bosses
    8: dict(name="goblin_king", rig=humanoid, skin="#7dbb4a", cloth="#c9a13a", ears=10, head=14, scale=0.95, wide=1.25,
            belly=5, weapon="sceptre", hat=hat_crown, cape="#c0392b", nose=True, belt="#5a3d26", torso=belly,
            loin="#8a2a20", legs="#6b4a2a", boss=True),
    9: dict(name="stone_golem", rig=humanoid, skin="#9a9aa6", cloth="#8c8c99", head=12, head_shape="box", scale=1.0,
            wide=1.5, face=rock_face, torso=rocks, arm="#7e7e8c", legs="#7e7e8c", boots="#5f5f6b", boss=True),
    10: dict(name="giant_spider", rig=spider, skin="#4a3a5c", eye="#ff3b3b", mark="#ff7a2a", boss=True),
    11: dict(name="swamp_troll", rig=humanoid, skin="#4f9c8a", cloth="#4f9c8a", head=13, scale=1.0, wide=1.35, belly=5,
             weapon="club", wlen=28, wsize=1.5, hat=hat_mushroom, torso=moss, loin="#5a4a2a", tusks=True, nose=True,
             legs="#3f8272", boots="#2f5f55", boss=True),
    12: dict(name="fire_drake", rig=drake, skin="#d8432f", wing="#a02c22", belly_c="#ffd27a", spine=GOLD, boss=True),
    13: dict(name="lich_king", rig=humanoid, skin="#e6dcc2", cloth="#3c2a5c", head=12, scale=0.98, wide=1.0,
             weapon="staff", orb="#c77dff", face=skull_face, eye="#c77dff", hat=hat_crown, hatcol="#8f7ad8",
             torso=robe, trim="#c77dff", cape="#5a3d8a", legs="#2a1c40", boss=True),
    14: dict(name="dark_warlord", rig=humanoid, skin="#3c3a48", cloth="#2f2d3a", head=12, scale=1.02, wide=1.3,
             weapon="sword", wlen=32, blade="#e04a3a", guard="#e04a3a", hat=hat_helm, hatcol="#3a3846", horns=True,
             horncol="#e9e0cc", eye="#ff3b2a", torso=plates, emblem="#e04a3a", cape="#a3201c", shield=True,
             shieldcol="#2a2834", legs="#2a2834", boots="#1c1b22", arm="#44424f", boss=True),
}


def draw(i, direction, fr):
    P = ENEMIES[i]
    boss = P.get("boss", False)
    px = 160 if boss else 64
    s = Svg(px, px, (0, 0, 100, 100))
    sw = 2.3 if boss else 3.4
    view = "front" if direction.startswith("front") else "back"
    mirror = direction.endswith("right")
    if P["rig"] is humanoid:
        shadow(s, 50, 94, 22 * P.get("wide", 1) * P.get("scale", 1), 5.5)
    if boss:
        # a dark red aura under a boss
        s.ellipse(50, 93, 44, 9, fill=s.rad([(0, "#ff4a2a", 0.45), (100, "#ff4a2a", 0)]))
    s.open("translate(100 0) scale(-1 1)" if mirror else None)
    P["rig"](s, P, view, fr, sw)
    s.close()
    s.marker("pivot", 50, 94)
    name = "enemies/enemy_%02d_%s_%s_%d.svg" % (i, P["name"], direction, fr)
    s.save(name)


def health_bar():
    """Health bar: frame 64 x 16 (pivot centre) and its 'Bar' fill 56 x 8 (pivot left centre).

    The frame is a dark plate with the outline ink and a dark red track: the empty part of
    the bar. The fill is exactly the track's size and stands on it (the "Bar" child at
    x = -0.28 local units), so the plate's dark rim shows all round it and every enemy's bar
    reads as a bar of its own, also where the bars of a crowd overlap.
    """
    s = Svg(64, 16)
    s.rect(1, 1, 62, 14, rx=7, fill="#1e130c", stroke=INK, sw=2)
    s.rect(4, 4, 56, 8, rx=4, fill="#4a1c16")
    s.rect(6, 9.5, 52, 1.5, rx=0.75, fill="#000000", op=0.35)
    s.save("enemies/health_bar_frame.svg")
    s = Svg(56, 8)
    s.rect(0, 0, 56, 8, rx=4, fill=s.lin([(0, "#b8ff7a"), (50, "#5bd13a"), (100, "#2f9a24")], "0%", "0%", "0%", "100%"))
    s.rect(3, 1.2, 48, 1.8, rx=0.9, fill="#ffffff", op=0.5)
    s.save("enemies/health_bar_fill.svg")


def main():
    for i in ENEMIES:
        for d in DIRS:
            for fr in range(FRAMES):
                draw(i, d, fr)
    health_bar()


if __name__ == "__main__":
    main()
