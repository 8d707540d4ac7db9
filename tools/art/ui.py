"""Interface pictures: menus, buttons (normal and pressed), panels, popups, stars, icons, tower
build menu, upgrade-and-sell menu, spell bar, shop, reward, boss warning, app icons, level map.

No picture carries text: labels are drawn over them by the game with the font.
"""
import math
import random

import towers
from svg import (Svg, INK, INK_SOFT, GOLD, GOLD_DK, CREAM, RED, WOOD, light, dark, shadow, f, star_points, SAVED,
                 embed, grey)

PANEL = "#f6e3b4"      # parchment
PANEL_DK = "#d9b77a"
FRAME = "#8a5a34"      # wooden frame
GREEN = "#5cc23a"
BLUE = "#3e8fe0"


def plate(s, x, y, w, h, col, r=None, sw=3, gloss=True):
    """A chunky glossy rounded plate: dark base lip, gradient face and a gloss band."""
    r = r if r is not None else min(w, h) * 0.28
    s.rect(x, y + 4, w, h - 2, rx=r, fill=dark(col, 0.45), stroke=INK, sw=sw)
    s.rect(x, y, w, h - 4, rx=r, fill=s.lin([(0, light(col, 0.35)), (100, dark(col, 0.12))], "0%", "0%", "0%", "100%"),
           stroke=INK, sw=sw)
    if gloss:
        s.rect(x + r * 0.5, y + 4, w - r, (h - 4) * 0.32, rx=(h - 4) * 0.16, fill="#ffffff", op=0.3)


def disc(s, cx, cy, r, col, sw=3):
    s.circle(cx, cy + 4, r, fill=dark(col, 0.45), stroke=INK, sw=sw)
    s.circle(cx, cy, r, fill=s.lin([(0, light(col, 0.4)), (100, dark(col, 0.15))], "0%", "0%", "0%", "100%"), stroke=INK, sw=sw)
    s.ellipse(cx, cy - r * 0.45, r * 0.62, r * 0.3, fill="#ffffff", op=0.32)


# ----------------------------------------------------------------------------- icons (drawn in a 64 box)

def icon(s, kind, cx, cy, k=1.0, col=CREAM):
    """Pictograms in a 64-unit box centred on (cx, cy), scaled by k."""
    s.open("translate(%s %s) scale(%s)" % (f(cx), f(cy), f(k)))
    w = 4
    if kind == "play":
        s.poly([(-10, -16), (18, 0), (-10, 16)], fill=col, stroke=INK, sw=w)
    elif kind == "pause":
        s.rect(-14, -16, 10, 32, rx=3, fill=col, stroke=INK, sw=w)
        s.rect(4, -16, 10, 32, rx=3, fill=col, stroke=INK, sw=w)
    elif kind == "speed":
        s.poly([(-20, -14), (0, 0), (-20, 14)], fill=col, stroke=INK, sw=w)
        s.poly([(-2, -14), (18, 0), (-2, 14)], fill=col, stroke=INK, sw=w)
    elif kind == "speed_on":
        s.poly([(-22, -14), (-4, 0), (-22, 14)], fill=GOLD, stroke=INK, sw=w)
        s.poly([(-6, -14), (12, 0), (-6, 14)], fill=GOLD, stroke=INK, sw=w)
        s.poly([(10, -14), (26, 0), (10, 14)], fill=GOLD, stroke=INK, sw=w)
    elif kind == "settings":
        pts = []
        for i in range(16):
            a = math.pi * 2 * i / 16
            r = 20 if i % 2 == 0 else 14
            pts.append((r * math.cos(a), r * math.sin(a)))
        s.poly(pts, fill=col, stroke=INK, sw=w)
        s.circle(0, 0, 6, fill=dark(col, 0.3), stroke=INK, sw=3)
    elif kind == "restart":
        s.path("M14 -8 A16 16 0 1 0 15 6", stroke=INK, sw=12)
        s.path("M14 -8 A16 16 0 1 0 15 6", stroke=col, sw=6)
        s.poly([(6, -16), (22, -16), (18, 0)], fill=col, stroke=INK, sw=3)
    elif kind == "home":
        s.poly([(-20, 0), (0, -18), (20, 0)], fill=col, stroke=INK, sw=w)
        s.rect(-14, -2, 28, 20, rx=2, fill=col, stroke=INK, sw=w)
        s.rect(-4, 6, 8, 12, fill=dark(col, 0.4), stroke=INK, sw=2)
    elif kind == "close":
        for a in (45, -45):
            s.rect(-20, -5, 40, 10, rx=4, fill=col, stroke=INK, sw=w, extra='transform="rotate(%d)"' % a)
    elif kind == "back":
        s.poly([(10, -16), (-12, 0), (10, 16)], fill=col, stroke=INK, sw=w)
    elif kind == "next":
        s.poly([(-10, -16), (12, 0), (-10, 16)], fill=col, stroke=INK, sw=w)
    elif kind == "shop":
        s.path("M-18 -6 L18 -6 L14 18 L-14 18 Z", fill=col, stroke=INK, sw=w)
        s.path("M-9 -6 Q-9 -20 0 -20 Q9 -20 9 -6", stroke=INK, sw=w)
    elif kind == "music":
        s.path("M-6 12 L-6 -14 L16 -18 L16 8", stroke=INK, sw=5)
        s.ellipse(-11, 12, 7, 5, fill=col, stroke=INK, sw=3)
        s.ellipse(11, 8, 7, 5, fill=col, stroke=INK, sw=3)
    elif kind == "sfx":
        s.poly([(-18, -7), (-8, -7), (4, -17), (4, 17), (-8, 7), (-18, 7)], fill=col, stroke=INK, sw=w)
        s.path("M10 -8 Q16 0 10 8 M14 -14 Q24 0 14 14", stroke=col, sw=4)
    elif kind == "question":
        s.path("M-10 -8 Q-10 -20 0 -20 Q12 -20 12 -9 Q12 -2 2 2 L2 8", stroke=INK, sw=11)
        s.path("M-10 -8 Q-10 -20 0 -20 Q12 -20 12 -9 Q12 -2 2 2 L2 8", stroke=col, sw=5)
        s.circle(2, 17, 4.5, fill=col, stroke=INK, sw=3)
    elif kind == "check":
        s.path("M-16 0 L-4 12 L18 -14", stroke=INK, sw=13)
        s.path("M-16 0 L-4 12 L18 -14", stroke=col, sw=6)
    elif kind == "up":
        s.poly([(0, -20), (18, 2), (7, 2), (7, 18), (-7, 18), (-7, 2), (-18, 2)], fill=col, stroke=INK, sw=w)
    elif kind == "coin":
        s.circle(0, 2, 18, fill=GOLD_DK, stroke=INK, sw=w)
        s.circle(0, -1, 18, fill=s.rad([(0, "#fff2a8"), (70, GOLD), (100, GOLD_DK)], "35%", "30%", "75%"), stroke=INK, sw=w)
        s.circle(0, -1, 11, stroke=GOLD_DK, sw=2.5)
        s.poly(star_points(0, -1, 7, 3), fill="#fff2a8", stroke=GOLD_DK, sw=1.5)
    elif kind == "skull":
        s.circle(0, -4, 16, fill=col, stroke=INK, sw=w)
        s.rect(-9, 6, 18, 12, rx=3, fill=col, stroke=INK, sw=w)
        s.circle(-6, -4, 4.5, fill=INK)
        s.circle(6, -4, 4.5, fill=INK)
        s.line(-3, 12, -3, 18, INK, 2)
        s.line(3, 12, 3, 18, INK, 2)
    elif kind == "trophy":
        s.path("M-14 -18 L14 -18 L12 0 Q0 10 -12 0 Z", fill=GOLD, stroke=INK, sw=w)
        s.path("M-14 -14 Q-24 -12 -18 -2 M14 -14 Q24 -12 18 -2", stroke=INK, sw=4)
        s.rect(-4, 4, 8, 8, fill=GOLD_DK, stroke=INK, sw=2.5)
        s.rect(-12, 12, 24, 7, rx=2, fill=GOLD, stroke=INK, sw=3)
    elif kind == "heart":
        s.path("M0 18 C-26 0 -20 -22 0 -10 C20 -22 26 0 0 18 Z", fill=RED, stroke=INK, sw=w)
        s.ellipse(-8, -8, 5, 3, fill="#ffffff", op=0.6)
    elif kind == "shield":
        s.path("M0 -20 L18 -14 Q18 8 0 20 Q-18 8 -18 -14 Z", fill=col, stroke=INK, sw=w)
        s.path("M0 -12 L0 12 M-10 -4 L10 -4", stroke=dark(col, 0.4), sw=4)
    elif kind == "broken_shield":
        s.path("M-2 -20 L-18 -14 Q-18 8 -2 20 L2 8 L-4 0 L2 -8 Z", fill=col, stroke=INK, sw=w)
        s.path("M4 -20 L20 -14 Q20 8 4 20 L8 8 L2 0 L8 -8 Z", fill=col, stroke=INK, sw=w)
    elif kind == "wave":
        s.path("M-18 16 L-18 -18 L14 -10 L-18 -2", fill=RED, stroke=INK, sw=w)
        s.line(-18, -18, -18, 20, INK, 5)
    elif kind == "lock":
        s.path("M-10 -4 L-10 -12 Q-10 -22 0 -22 Q10 -22 10 -12 L10 -4", stroke=INK, sw=10)
        s.path("M-10 -4 L-10 -12 Q-10 -22 0 -22 Q10 -22 10 -12 L10 -4", stroke="#aeb7c4", sw=5)
        s.rect(-16, -6, 32, 26, rx=5, fill=s.lin([(0, light(GOLD, 0.3)), (100, GOLD_DK)], "0%", "0%", "0%", "100%"), stroke=INK, sw=w)
        s.circle(0, 4, 4, fill=INK)
        s.rect(-1.8, 5, 3.6, 8, fill=INK)
    elif kind == "gift":
        s.rect(-18, -6, 36, 24, rx=3, fill=RED, stroke=INK, sw=w)
        s.rect(-20, -14, 40, 10, rx=3, fill=light(RED, 0.15), stroke=INK, sw=w)
        s.rect(-4, -14, 8, 32, fill=GOLD, stroke=INK, sw=2.5)
        s.path("M0 -14 Q-14 -28 -14 -16 Q-12 -12 0 -14 Q12 -12 14 -16 Q14 -28 0 -14", fill=GOLD, stroke=INK, sw=2.5)
    elif kind == "video":
        s.rect(-20, -14, 40, 28, rx=6, fill=col, stroke=INK, sw=w)
        s.poly([(-6, -8), (10, 0), (-6, 8)], fill=RED, stroke=INK, sw=2.5)
    elif kind == "share":
        for (x, y) in ((-12, 0), (12, -12), (12, 12)):
            s.circle(x, y, 6, fill=col, stroke=INK, sw=3)
        s.path("M-12 0 L12 -12 M-12 0 L12 12", stroke=INK, sw=3)
    elif kind == "rate":
        s.poly(star_points(0, 0, 20, 9), fill=GOLD, stroke=INK, sw=w)
    elif kind == "leaderboard":
        for (x, h, c) in ((-14, 16, "#c9d0da"), (0, 26, GOLD), (14, 10, "#d08a4a")):
            s.rect(x - 6, 18 - h, 12, h, rx=2, fill=c, stroke=INK, sw=3)
    elif kind == "achievements":
        s.circle(0, 4, 13, fill=GOLD, stroke=INK, sw=w)
        s.poly([(-8, -8), (-12, -20), (-2, -14)], fill=RED, stroke=INK, sw=2.5)
        s.poly([(8, -8), (12, -20), (2, -14)], fill=BLUE, stroke=INK, sw=2.5)
        s.poly(star_points(0, 4, 7, 3), fill="#fff2a8", stroke=GOLD_DK, sw=1.5)
    elif kind == "bomb":
        s.circle(-2, 4, 16, fill=s.rad([(0, "#6b7283"), (100, "#1a1d24")], "35%", "30%", "75%"), stroke=INK, sw=w)
        s.path("M8 -8 Q14 -20 22 -16", stroke=INK, sw=4)
        s.poly(star_points(22, -17, 6, 2.6, 6), fill="#ffd23a", stroke="#ff6a1a", sw=1.2)
        s.ellipse(-8, -2, 4, 3, fill="#ffffff", op=0.5)
    s.close()


# ----------------------------------------------------------------------------- buttons

BUTTONS = {  # name: (size, shape, colour, icon)
    "play": (96, "disc", GREEN, "play"),
    "pause": (72, "disc", BLUE, "pause"),
    "resume": (72, "disc", GREEN, "play"),
    "settings": (72, "disc", "#8d7ab8", "settings"),
    "speed": (72, "disc", "#e08a2e", "speed"),
    "speed_on": (72, "disc", "#e0452e", "speed_on"),
    "restart": (72, "disc", "#e08a2e", "restart"),
    "home": (72, "disc", BLUE, "home"),
    "close": (56, "disc", RED, "close"),
    "back": (64, "disc", BLUE, "back"),
    "next": (72, "disc", GREEN, "next"),
    "shop": (72, "disc", "#c98a2e", "shop"),
    "yes": (72, "disc", GREEN, "check"),
    "no": (72, "disc", RED, "close"),
    "share": (64, "disc", BLUE, "share"),
    "rate": (64, "disc", "#8d7ab8", "rate"),
    "leaderboard": (64, "disc", "#3fa69a", "leaderboard"),
    "achievements": (64, "disc", "#c98a2e", "achievements"),
    "wide_green": (224, "plate", GREEN, None),
    "wide_orange": (224, "plate", "#e08a2e", None),
    "wide_blue": (224, "plate", BLUE, None),
}


def button(name, pressed):
    size, shape, col, ic = BUTTONS[name]
    if pressed:
        col = dark(col, 0.22)
    if shape == "disc":
        s = Svg(size, size + 6)
        r = size / 2 - 3
        cy = size / 2 + (3 if pressed else 0)
        if pressed:
            s.circle(size / 2, cy + 2, r, fill=dark(col, 0.45), stroke=INK, sw=3)
            s.circle(size / 2, cy, r, fill=s.lin([(0, dark(col, 0.1)), (100, light(col, 0.1))], "0%", "0%", "0%", "100%"),
                     stroke=INK, sw=3)
        else:
            disc(s, size / 2, cy, r, col)
        icon(s, ic, size / 2, cy, size / 80.0, CREAM if not pressed else dark(CREAM, 0.12))
    else:
        h = 80
        s = Svg(size, h)
        plate(s, 2, 2 + (3 if pressed else 0), size - 4, h - 6 - (3 if pressed else 0), col, gloss=not pressed)
    s.save("ui/button_%s_%s.svg" % (name, "pressed" if pressed else "normal"))


def button_play_title():
    """"Button_Play": the big play button of the main menu (a label may sit on its plate)."""
    for pressed in (False, True):
        s = Svg(320, 120)
        col = GREEN if not pressed else dark(GREEN, 0.22)
        off = 4 if pressed else 0
        plate(s, 6, 8 + off, 308, 100 - off, col, r=40, sw=4, gloss=not pressed)
        s.circle(64, 56 + off, 30, fill=dark(col, 0.25), stroke=INK, sw=3)
        icon(s, "play", 66, 56 + off, 1.1)
        s.save("ui/Button_Play_%s.svg" % ("pressed" if pressed else "normal"))


# ----------------------------------------------------------------------------- panels, banners, popups

def panel(name, w, h):
    s = Svg(w, h)
    shadow(s, w / 2, h - 10, w / 2 - 10, 14, op=0.25)
    s.rect(6, 10, w - 12, h - 20, rx=26, fill=dark(FRAME, 0.3), stroke=INK, sw=4)
    s.rect(6, 4, w - 12, h - 20, rx=26, fill=s.lin([(0, light(FRAME, 0.2)), (100, dark(FRAME, 0.2))], "0%", "0%", "0%", "100%"),
           stroke=INK, sw=4)
    s.rect(22, 20, w - 44, h - 52, rx=16, fill=s.lin([(0, light(PANEL, 0.3)), (100, PANEL_DK)], "0%", "0%", "0%", "100%"),
           stroke=INK_SOFT, sw=3)
    for (x, y) in ((16, 14), (w - 16, 14), (16, h - 26), (w - 16, h - 26)):
        s.circle(x, y, 6, fill=GOLD, stroke=INK, sw=2)
    s.save("ui/%s.svg" % name)


def ribbon(name, w, col):
    h = 96
    s = Svg(w, h)
    for side in (-1, 1):
        x0 = w / 2 + side * (w / 2 - 4)
        x1 = w / 2 + side * (w / 2 - 56)
        s.poly([(x0, 30), (x1, 30), (x1, 82), (x0, 82), (x0 - side * 18, 56)], fill=dark(col, 0.3), stroke=INK, sw=3)
    s.path("M44 14 L%s 14 L%s 72 Q%s 64 %s 72 L44 72 Z" % (f(w - 44), f(w - 44), f(w / 2), f(w / 2)), fill=col, stroke=INK, sw=3)
    s.path("M44 14 L%s 14 L%s 72 Q%s 62 %s 72 L44 72 Z" % (f(w - 44), f(w - 44), f(w / 2), f(w / 2)),
           fill=s.lin([(0, light(col, 0.3)), (100, dark(col, 0.15))], "0%", "0%", "0%", "100%"), stroke=INK, sw=3)
    s.rect(60, 20, w - 120, 10, rx=5, fill="#ffffff", op=0.25)
    s.save("ui/%s.svg" % name)


def stars():
    for name, col in (("complete_star", GOLD), ("complete_star_bg", "#6b5a48"), ("star_lit", GOLD), ("star_dim", "#6b5a48")):
        big = name.startswith("complete")
        sz = 128 if big else 40
        s = Svg(sz, sz)
        c = sz / 2
        s.poly(star_points(c, c + sz * 0.04, sz * 0.46, sz * 0.22), fill=dark(col, 0.45), stroke=INK, sw=sz * 0.035)
        s.poly(star_points(c, c, sz * 0.46, sz * 0.22),
               fill=s.lin([(0, light(col, 0.5)), (100, dark(col, 0.15))], "0%", "0%", "0%", "100%"), stroke=INK, sw=sz * 0.035)
        if col == GOLD:
            s.poly(star_points(c - sz * 0.06, c - sz * 0.08, sz * 0.14, sz * 0.06), fill="#ffffff", op=0.55)
        s.save("ui/%s.svg" % name)


def popups():
    panel("panel_large", 720, 520)
    panel("panel_medium", 560, 400)
    panel("panel_small", 440, 300)
    ribbon("banner_gold", 520, "#e0a02e")
    ribbon("banner_red", 520, "#c8402e")
    ribbon("banner_blue", 520, "#3e7fd0")
    stars()
    # win burst behind the stars
    s = Svg(512, 512)
    for k in range(16):
        a = 2 * math.pi * k / 16
        b = a + math.pi / 16
        s.poly([(256, 256), (256 + 250 * math.cos(a), 256 + 250 * math.sin(a)), (256 + 250 * math.cos(b), 256 + 250 * math.sin(b))],
               fill="#fff2b0", op=0.35)
    s.circle(256, 256, 250, fill=s.rad([(0, "#fff7d0", 0.8), (100, "#fff7d0", 0)]))
    s.save("ui/win_rays.svg")
    # lose emblem
    s = Svg(192, 192)
    s.circle(96, 100, 84, fill=s.rad([(0, "#5a4a5a"), (100, "#2a1e2a")]), stroke=INK, sw=4)
    icon(s, "broken_shield", 96, 96, 2.6, "#aeb7c4")
    s.save("ui/lose_emblem.svg")
    # tutorial question emblem
    s = Svg(160, 160)
    disc(s, 80, 76, 70, BLUE)
    icon(s, "question", 80, 76, 2.4)
    s.save("ui/tutorial_question.svg")
    # settings sliders
    s = Svg(400, 32)
    s.rect(2, 6, 396, 20, rx=10, fill="#5a3d26", stroke=INK, sw=3)
    s.rect(8, 10, 384, 8, rx=4, fill="#2a1a10", op=0.5)
    s.save("ui/slider_track.svg")
    s = Svg(392, 16)
    s.rect(0, 0, 392, 16, rx=8, fill=s.lin([(0, "#ffe27a"), (100, "#e0a02e")], "0%", "0%", "0%", "100%"))
    s.rect(8, 2, 376, 4, rx=2, fill="#ffffff", op=0.5)
    s.save("ui/slider_fill.svg")
    s = Svg(52, 56)
    disc(s, 26, 26, 22, "#e0a02e")
    s.save("ui/slider_knob.svg")
    for ic in ("music", "sfx"):
        s = Svg(64, 64)
        disc(s, 32, 30, 27, "#8d7ab8")
        icon(s, ic, 32, 30, 0.9)
        s.save("ui/icon_%s.svg" % ic)
    # loading
    s = Svg(128, 128)
    for k in range(12):
        a = 2 * math.pi * k / 12
        s.circle(64 + 46 * math.cos(a), 64 + 46 * math.sin(a), 5 + k * 0.6, fill=GOLD, stroke=INK, sw=2, op=0.3 + 0.7 * k / 11)
    s.save("ui/loading_spinner.svg")
    s = Svg(480, 40)
    s.rect(2, 4, 476, 32, rx=16, fill="#3a2616", stroke=INK, sw=3)
    s.save("ui/loading_bar_frame.svg")
    s = Svg(464, 20)
    s.rect(0, 0, 464, 20, rx=10, fill=s.lin([(0, "#b8ff7a"), (100, "#3fa62a")], "0%", "0%", "0%", "100%"))
    s.rect(10, 3, 444, 5, rx=2.5, fill="#ffffff", op=0.45)
    s.save("ui/loading_bar_fill.svg")
    # boss warning
    s = Svg(640, 160)
    s.rect(0, 40, 640, 80, fill=s.lin([(0, "#c0301a", 0), (20, "#c0301a", 0.85), (80, "#c0301a", 0.85), (100, "#c0301a", 0)],
                                      "0%", "0%", "100%", "0%"))
    s.rect(0, 40, 640, 6, fill="#ffd23a", op=0.8)
    s.rect(0, 114, 640, 6, fill="#ffd23a", op=0.8)
    s.poly([(320, 6), (392, 150), (248, 150)], fill="#ffd23a", stroke=INK, sw=5)
    s.poly([(320, 26), (376, 140), (264, 140)], fill="#2a1a10")
    icon(s, "skull", 320, 104, 1.3, CREAM)
    s.save("ui/boss_warning.svg")


# ----------------------------------------------------------------------------- hud

def hud():
    s = Svg(240, 64)
    plate(s, 2, 4, 236, 56, "#5a3d26", r=26, gloss=False)
    s.rect(14, 12, 212, 34, rx=17, fill="#2a1a10", op=0.45)
    s.save("ui/hud_plate.svg")
    for name in ("coin", "skull", "trophy", "heart", "wave", "shield"):
        s = Svg(64, 64)
        icon(s, name, 32, 32, 1.3, CREAM)
        s.save("ui/icon_%s.svg" % {"coin": "gold", "trophy": "score", "skull": "kills", "heart": "lives",
                                   "wave": "wave", "shield": "escapes"}[name])


# ----------------------------------------------------------------------------- tower menus

TOWER_PORTRAIT = {
    "cannon_1": "towers/cannon_1_idle.svg", "cannon_2": "towers/cannon_2_idle.svg", "cannon_3": "towers/cannon_3_idle.svg",
    "arrow_1": "towers/arrow_1_idle.svg", "arrow_2": "towers/arrow_2_idle.svg", "arrow_3": "towers/arrow_3_idle.svg",
    "slow": "towers/slow_active.svg", "poison": "towers/poison_2.svg", "lava": "towers/lava_idle.svg",
}


def tower_buttons():
    for kind, src in TOWER_PORTRAIT.items():
        for state in ("enableBuy", "disableBuy", "notBuyed"):
            s = Svg(96, 104)
            ring = {"enableBuy": GOLD, "disableBuy": "#8f867a", "notBuyed": "#5a5560"}[state]
            s.circle(48, 52, 44, fill=dark(ring, 0.45), stroke=INK, sw=3)
            s.circle(48, 48, 44, fill=s.lin([(0, light(ring, 0.35)), (100, dark(ring, 0.2))], "0%", "0%", "0%", "100%"),
                     stroke=INK, sw=3)
            bg = {"enableBuy": "#7fc8f0", "disableBuy": "#9aa4ad", "notBuyed": "#4a4550"}[state]
            s.circle(48, 48, 36, fill=s.rad([(0, light(bg, 0.4)), (100, bg)]), stroke=INK_SOFT, sw=2)
            colour = None
            if state == "disableBuy":
                colour = lambda c: grey(c, 0.35, 0.05)
            elif state == "notBuyed":
                colour = lambda c: grey(c, 0.0, -0.0)
            embed(s, SAVED[src], "translate(48 56) scale(0.6) translate(-64 -100)", "t", colour)
            if state == "notBuyed":
                # greyed and dimmed; a small shop badge says where the tower kind is bought
                s.circle(48, 48, 36, fill="#1a1418", op=0.3)
                s.circle(76, 20, 15, fill="#7a7380", stroke=INK, sw=2.5)
                icon(s, "shop", 76, 20, 0.42)
            s.save("ui/towerbtn_%s_%s.svg" % (kind, state))
    # price tag under each tower button (a label "price" is drawn on it)
    s = Svg(88, 32)
    plate(s, 2, 2, 84, 28, "#5a3d26", r=12, sw=2.5, gloss=False)
    icon(s, "coin", 16, 15, 0.42)
    s.save("ui/price_tag.svg")
    # the plate of a tower kind not yet bought in the shop: slate grey, no coin ("Shop" on it)
    s = Svg(88, 32)
    plate(s, 2, 2, 84, 28, "#4a4550", r=12, sw=2.5, gloss=False)
    s.save("ui/price_tag_shop.svg")
    # build menu ring around the chosen build site
    s = Svg(320, 320)
    s.circle(160, 160, 150, stroke=INK, sw=10, op=0.6)
    s.circle(160, 160, 150, stroke="#f6e3b4", sw=5, op=0.9)
    s.circle(160, 160, 146, fill="#2a1a10", op=0.18)
    s.save("ui/build_menu_ring.svg")
    # upgrade ("up") and sell ("ShellTower") buttons
    s = Svg(80, 88)
    disc(s, 40, 40, 36, GREEN)
    icon(s, "up", 40, 38, 1.05)
    s.save("ui/tower_up.svg")
    # sell: a price tag with a "$" on it and a coin leaving along an arrow (gold comes back)
    s = Svg(80, 88)
    disc(s, 40, 40, 36, "#c0392b")
    s.open("rotate(-20 34 42)")
    s.path("M14 30 L44 30 L56 42 L44 54 L14 54 Z", fill=CREAM, stroke=INK, sw=3.5)
    s.circle(47, 42, 3.2, fill=INK)
    s.path("M34 34 Q26 32 24 37 Q23 42 29 42 Q35 42 34 47 Q32 52 23 50", stroke=INK, sw=3.2)
    s.line(28.5, 31, 28.5, 53, INK, 2.6)
    s.close()
    s.path("M50 26 L62 14", stroke=INK, sw=7)
    s.path("M50 26 L62 14", stroke="#ffffff", sw=3.5)
    s.poly([(56, 10), (68, 8), (66, 20)], fill="#ffffff", stroke=INK, sw=2.5)
    icon(s, "coin", 60, 58, 0.45)
    s.save("ui/tower_sell.svg")


# ----------------------------------------------------------------------------- spell bar

def spells():
    s = Svg(200, 120)
    plate(s, 4, 8, 192, 104, "#5a3d26", r=40, gloss=False)
    s.circle(100, 58, 44, fill="#2a1a10", op=0.5)
    s.save("ui/spell_bar.svg")
    s = Svg(96, 96)
    s.circle(48, 48, 44, stroke="#2a1a10", sw=8, op=0.7)
    s.save("ui/spell_gauge_bg.svg")
    s = Svg(96, 96)
    s.circle(48, 48, 44, stroke=s.lin([(0, "#fff08a"), (100, "#ff9a2a")]), sw=8)
    s.save("ui/spell_gauge_fill.svg")
    for state in ("enableBuy", "disableBuy"):
        s = Svg(80, 80)
        col = "#e0452e" if state == "enableBuy" else "#6b6570"
        disc(s, 40, 38, 34, col)
        if state == "enableBuy":
            icon(s, "bomb", 40, 38, 1.0)
        else:
            sub = Svg(80, 80)
            icon(sub, "bomb", 40, 38, 1.0)
            embed(s, sub, "", "b", lambda c: grey(c, 0.1))
        s.save("ui/spell_bomb_%s.svg" % state)
    s = Svg(160, 96)
    s.path("M20 8 L140 8 Q152 8 152 20 L152 64 Q152 76 140 76 L92 76 L80 92 L68 76 L20 76 Q8 76 8 64 L8 20 Q8 8 20 8 Z",
           fill=s.lin([(0, light(PANEL, 0.3)), (100, PANEL_DK)], "0%", "0%", "0%", "100%"), stroke=INK, sw=3)
    s.save("ui/spell_menu.svg")


# ----------------------------------------------------------------------------- shop

def shop():
    for name, col in (("shop_tab_n", "#a08a6a"), ("shop_tab_s", "#d9a13a")):
        s = Svg(200, 72)
        s.path("M8 72 L8 24 Q8 6 26 6 L174 6 Q192 6 192 24 L192 72 Z", fill=dark(col, 0.3), stroke=INK, sw=3)
        s.path("M8 68 L8 24 Q8 2 26 2 L174 2 Q192 2 192 24 L192 68 Z",
               fill=s.lin([(0, light(col, 0.3)), (100, col)], "0%", "0%", "0%", "100%"), stroke=INK, sw=3)
        s.rect(26, 8, 148, 10, rx=5, fill="#ffffff", op=0.25)
        s.save("ui/%s.svg" % name)
    for state, col in (("buyable", "#f6e3b4"), ("locked", "#b8ad9c"), ("sold", "#cfe8b0")):
        s = Svg(200, 240)
        s.rect(6, 10, 188, 224, rx=20, fill=dark(FRAME, 0.3), stroke=INK, sw=3)
        s.rect(6, 4, 188, 224, rx=20, fill=s.lin([(0, light(col, 0.35)), (100, dark(col, 0.12))], "0%", "0%", "0%", "100%"),
               stroke=INK, sw=3)
        s.rect(20, 18, 160, 140, rx=14, fill="#ffffff", op=0.35)
        plate(s, 24, 172, 152, 44, "#5a3d26", r=18, sw=2.5, gloss=False)
        if state == "locked":
            icon(s, "lock", 166, 34, 0.7)
        if state == "sold":
            icon(s, "check", 166, 34, 0.8, GREEN)
        s.save("ui/shop_card_%s.svg" % state)
    for kind, src in TOWER_PORTRAIT.items():
        s = Svg(128, 128)
        embed(s, SAVED[src], "translate(64 70) scale(0.7) translate(-64 -96)", "t")
        s.save("ui/shop_product_%s.svg" % kind)
    s = Svg(128, 128)
    icon(s, "bomb", 64, 64, 2.6)
    s.save("ui/shop_product_bomb.svg")
    # reward button and its badge
    for pressed in (False, True):
        s = Svg(112, 118)
        col = "#8d4ac9" if not pressed else dark("#8d4ac9", 0.22)
        disc(s, 56, 56 + (3 if pressed else 0), 50, col)
        s.save("ui/button_reward_%s.svg" % ("pressed" if pressed else "normal"))
    # the reward button's icon ("MenuIcon"), faded by the game while the player waits
    s = Svg(80, 80)
    icon(s, "gift", 40, 42, 1.5)
    s.save("ui/icon_gift.svg")
    s = Svg(44, 44)
    s.circle(22, 22, 19, fill=RED, stroke=INK, sw=3)
    s.ellipse(22, 14, 11, 5, fill="#ffffff", op=0.35)
    s.save("ui/reward_badge.svg")
    s = Svg(64, 64)
    icon(s, "video", 32, 32, 1.3)
    s.save("ui/icon_video.svg")


# ----------------------------------------------------------------------------- app icons

def app_icon(name, size):
    s = Svg(size, size, (0, 0, 512, 512))
    s.rect(0, 0, 512, 512, rx=96, fill=s.lin([(0, "#6fc6f2"), (100, "#2f6fc4")], "0%", "0%", "0%", "100%"))
    s.path("M0 380 Q128 320 256 350 Q384 380 512 330 L512 416 Q512 512 416 512 L96 512 Q0 512 0 416 Z", fill="#5aa33a")
    embed(s, SAVED["towers/cannon_3_front_right.svg"], "translate(256 300) scale(2.6) translate(-64 -96)", "i")
    s.save("ui/%s.svg" % name)


# ----------------------------------------------------------------------------- main menu and level map

def menu_background():
    s = Svg(1280, 720)
    s.rect(0, 0, 1280, 720, fill=s.lin([(0, "#7fc9f5"), (60, "#cfeefc"), (100, "#fff2d0")], "0%", "0%", "0%", "100%"))
    s.circle(1060, 130, 70, fill=s.rad([(0, "#fffbe0"), (60, "#ffe27a"), (100, "#ffe27a", 0)]))
    for (x, y, k) in ((180, 120, 1.0), (520, 80, 0.7), (860, 170, 0.8)):
        for (dx, dy, r) in ((0, 0, 40), (40, -14, 48), (86, 0, 36), (40, 14, 36)):
            s.circle(x + dx * k, y + dy * k, r * k, fill="#ffffff", op=0.9)
    s.path("M0 470 Q220 360 460 430 Q700 500 900 400 Q1100 320 1280 420 L1280 720 L0 720 Z", fill="#8fcf5a")
    s.path("M0 560 Q300 480 640 540 Q980 600 1280 520 L1280 720 L0 720 Z", fill="#6fb043")
    # castle on the hill
    castle = Svg(160, 160)
    s.body.append("")
    embed(s, SAVED["world/marker_exit.svg"], "translate(900 250) scale(1.4)", "c")
    for (x, y) in ((120, 560), (260, 600), (1120, 560), (1000, 620)):
        embed(s, SAVED["world/deco_tree_oak.svg"], "translate(%d %d) scale(1.2)" % (x, y - 140), "o%d" % x)
    embed(s, SAVED["world/deco_tree_pine.svg"], "translate(760 390) scale(1.1)", "p1")
    s.save("ui/menu_background.svg")
    # title art: a shield with crossed swords and a ribbon for the game's name label
    s = Svg(640, 320)
    for a in (-35, 35):
        s.open("translate(320 150) rotate(%d)" % a)
        s.rect(-8, -150, 16, 230, rx=4, fill=s.lin([(0, "#ffffff"), (100, "#9aa6b8")], "0%", "0%", "100%", "0%"), stroke=INK, sw=4)
        s.rect(-34, 70, 68, 14, rx=5, fill=GOLD, stroke=INK, sw=4)
        s.rect(-8, 84, 16, 40, rx=4, fill="#5a3d26", stroke=INK, sw=4)
        s.circle(0, 130, 10, fill=GOLD, stroke=INK, sw=4)
        s.close()
    s.path("M320 30 L430 64 Q430 200 320 270 Q210 200 210 64 Z", fill=dark("#3e6fd0", 0.35), stroke=INK, sw=5)
    s.path("M320 22 L424 56 Q424 190 320 258 Q216 190 216 56 Z",
           fill=s.lin([(0, "#6f9ef0"), (100, "#2a4a9a")], "0%", "0%", "0%", "100%"), stroke=INK, sw=5)
    s.path("M320 44 L404 70 Q404 180 320 236 Z", fill="#ffffff", op=0.12)
    embed(s, SAVED["world/marker_exit.svg"], "translate(262 70) scale(0.72)", "g")
    ribbon_s = Svg(640, 96)
    s.poly([(20, 214), (90, 214), (90, 290), (20, 290), (48, 252)], fill=dark("#c8402e", 0.3), stroke=INK, sw=4)
    s.poly([(620, 214), (550, 214), (550, 290), (620, 290), (592, 252)], fill=dark("#c8402e", 0.3), stroke=INK, sw=4)
    s.path("M70 200 L570 200 L570 280 Q320 262 70 280 Z", fill=s.lin([(0, "#e8604a"), (100, "#a82a1a")], "0%", "0%", "0%", "100%"),
           stroke=INK, sw=4)
    s.rect(100, 208, 440, 12, rx=6, fill="#ffffff", op=0.25)
    s.save("ui/title_art.svg")


def level_map():
    s = Svg(1280, 720)
    s.rect(0, 0, 1280, 720, fill=s.lin([(0, "#5ab0e0"), (100, "#2f7fc4")], "0%", "0%", "0%", "100%"))
    for k in range(30):
        rnd = random.Random(k)
        x, y = rnd.uniform(20, 1260), rnd.uniform(20, 700)
        s.path("M%s %s q10 -6 20 0 q10 6 20 0" % (f(x), f(y)), stroke="#ffffff", sw=3, op=0.35)
    # the island, coloured by the five map themes from west to east
    s.path("M60 380 Q40 200 200 130 Q380 60 640 90 Q900 60 1100 140 Q1250 220 1220 400 Q1200 600 960 640 Q640 690 320 640 "
           "Q80 600 60 380 Z", fill="#e8d6a0", stroke=INK, sw=5)
    s.path("M80 380 Q70 220 210 150 Q380 84 640 112 Q900 84 1090 160 Q1228 230 1198 400 Q1180 580 950 618 Q640 666 330 620 "
           "Q100 584 80 380 Z", fill="#86c04e")
    s.path("M380 100 Q470 300 420 630 L330 620 Q100 584 80 380 Q70 220 210 150 Q300 110 380 100 Z", fill="#86c04e")
    s.path("M640 112 Q600 300 640 660 L420 630 Q470 300 380 100 Q500 96 640 112 Z", fill="#b7b052")
    s.path("M640 112 Q780 92 880 108 Q820 330 860 640 Q760 656 640 660 Q600 300 640 112 Z", fill="#e6f0f7")
    s.path("M880 108 Q1000 120 1090 160 Q1150 200 1180 250 Q1040 360 1100 560 Q1030 610 950 618 Q880 630 860 640 Q820 330 880 108 Z",
           fill="#e8c67e")
    s.path("M1180 250 Q1215 320 1198 400 Q1190 500 1100 560 Q1040 360 1180 250 Z", fill="#6f9a5a")
    # the regions fade into each other: along every border a band of thin slices, each
    # blending from the western colour to the eastern one (so the band's own edges vanish),
    # narrowing to nothing where the border meets the coast; then a scatter of each side's
    # ground (tufts, snow patches, sand) strays across the border
    borders = [((380, 100), (470, 300), (420, 630), "#86c04e", "#b7b052"),
               ((640, 112), (600, 300), (640, 660), "#b7b052", "#e6f0f7"),
               ((880, 108), (820, 330), (860, 640), "#e6f0f7", "#e8c67e"),
               ((1180, 250), (1040, 360), (1100, 560), "#e8c67e", "#6f9a5a")]
    feather, slices = 54.0, 72
    for bi, (p0, p1, p2, west, east) in enumerate(borders):
        def at(t):
            u = 1 - t
            return (u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1])
        for k in range(slices):
            t0, t1 = k / slices, (k + 1) / slices
            (xa, ya), (xb, yb) = at(t0), at(t1)
            wa = feather * math.sin(math.pi * t0) ** 0.5
            wb = feather * math.sin(math.pi * t1) ** 0.5
            if wa + wb < 1:
                continue
            s.poly([(xa - wa, ya - 0.5), (xa + wa, ya - 0.5), (xb + wb, yb + 0.5), (xb - wb, yb + 0.5)],
                   fill=s.lin([(0, west), (100, east)], "0%", "0%", "100%", "0%"))
        rnd = random.Random(100 + bi)
        for k in range(26):
            t = rnd.uniform(0.12, 0.88)
            x, y = at(t)
            side = rnd.choice((-1, 1))
            x += side * rnd.uniform(14, 58)
            y += rnd.uniform(-10, 10)
            col = west if side > 0 else east
            if col == "#e6f0f7":  # snow lies in soft patches
                s.ellipse(x, y, rnd.uniform(8, 16), rnd.uniform(3.5, 6), fill="#f4f9fc", op=0.75)
            elif col in ("#e8c67e", "#b7b052"):  # sand and dry ground: a few grains
                for j in range(3):
                    s.circle(x + rnd.uniform(-8, 8), y + rnd.uniform(-4, 4), rnd.uniform(1.8, 3.2), fill=dark(col, 0.12),
                             op=0.85)
            else:  # grass: a tuft of three blades
                for dx, h in ((-4, 8), (0, 11), (4, 8)):
                    s.path("M%s %s q%s %s %s %s" % (f(x + dx), f(y), f(dx * 0.3), f(-h * 0.6), f(dx * 0.6), f(-h)),
                           stroke=dark(col, 0.18), sw=2.2)
    # winding path through the fifteen level spots
    pts = LEVEL_SPOTS
    d = "M%s %s " % (f(pts[0][0]), f(pts[0][1]))
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        d += "Q%s %s %s %s " % (f((x0 + x1) / 2 + 20), f((y0 + y1) / 2 - 30), f(x1), f(y1))
    s.path(d, stroke="#7a5a34", sw=14, op=0.5)
    s.path(d, stroke="#f6e3b4", sw=6, extra='stroke-dasharray="14 10"')
    # scenery placed between the spots
    decos = [("world/deco_tree_oak.svg", 170, 430, 0.7), ("world/deco_tree_oak.svg", 300, 180, 0.6),
             ("world/deco_house_cottage.svg", 250, 520, 0.6), ("world/deco_tree_autumn.svg", 470, 520, 0.7),
             ("world/deco_house_farmhouse.svg", 560, 160, 0.55), ("world/deco_tree_pine_snow.svg", 700, 520, 0.7),
             ("world/deco_house_snow_lodge.svg", 760, 170, 0.55), ("world/deco_tree_palm.svg", 960, 200, 0.7),
             ("world/deco_house_adobe.svg", 980, 520, 0.55), ("world/deco_tree_swamp.svg", 1140, 460, 0.6),
             ("world/deco_rock_big.svg", 640, 330, 0.6), ("world/marker_exit.svg", 1110, 280, 0.6)]
    for i, (src, x, y, k) in enumerate(decos):
        embed(s, SAVED[src], "translate(%s %s) scale(%s)" % (f(x), f(y), f(k)), "d%d" % i)
    s.save("ui/level_map.svg")
    # level marker: a round plate for the number label "NumberLevel", stars sit above it
    s = Svg(112, 112)
    shadow(s, 56, 100, 40, 9)
    disc(s, 56, 62, 38, "#e0a02e")
    s.circle(56, 62, 28, fill="#7a4a2a", op=0.35)
    s.save("ui/level_marker.svg")
    s = Svg(112, 112)
    shadow(s, 56, 100, 40, 9)
    disc(s, 56, 62, 38, "#7a7380")
    icon(s, "lock", 56, 62, 1.1)
    s.save("ui/lock_marker.svg")
    s = Svg(72, 40)
    plate(s, 2, 2, 68, 36, "#5a3d26", r=14, sw=2.5, gloss=False)
    s.save("ui/number_plate.svg")


# map positions of the fifteen level markers on level_map.svg (px, origin top-left)
LEVEL_SPOTS = [(150, 330), (250, 250), (330, 380), (430, 250), (520, 390), (560, 260), (700, 250), (720, 400),
               (790, 320), (920, 300), (960, 420), (1060, 380), (1100, 480), (1150, 340), (1080, 220)]


def main():
    import world
    towers.main()
    world.main()
    for name in BUTTONS:
        button(name, False)
        button(name, True)
    button_play_title()
    popups()
    hud()
    tower_buttons()
    spells()
    shop()
    app_icon("icon_s", 48)
    app_icon("icon_l", 512)
    menu_background()
    level_map()


if __name__ == "__main__":
    main()


# ----------------------------------------------------------------------------- popup and shop feel

def star_slot():
    """The not-earned star of the level-complete popup: an empty slot, not a dark silhouette.
    A light outline with a faint face and a shallow inner groove; the game tints it dark brown
    (51, 46, 39), which leaves a dark outline on the parchment with the panel showing through."""
    sz = 128
    s = Svg(sz, sz)
    c = sz / 2
    outer = star_points(c, c, sz * 0.46, sz * 0.22)
    s.poly(outer, fill="#ffffff", op=0.16)
    s.poly(outer, fill="none", stroke="#ffffff", sw=sz * 0.05)
    s.poly(star_points(c, c + sz * 0.02, sz * 0.36, sz * 0.17), fill="none", stroke="#ffffff", sw=sz * 0.02, op=0.55)
    s.save("ui/complete_star_bg.svg")


def shop_tabs_readable():
    """Shop tab headers dark enough for their titles: the game writes a closed tab's title in
    a muted brown (135, 120, 98) and the open tab's in light gold (226, 199, 153), so the closed
    tab is near-black wood and the open one dark wood with a gold rim."""
    for name, col, rim in (("shop_tab_n", "#0a0705", "#3b2718"), ("shop_tab_s", "#4a2f1c", GOLD)):
        s = Svg(200, 72)
        s.path("M8 72 L8 24 Q8 6 26 6 L174 6 Q192 6 192 24 L192 72 Z", fill="#000000", stroke=INK, sw=3)
        s.path("M8 68 L8 24 Q8 2 26 2 L174 2 Q192 2 192 24 L192 68 Z", fill=col, stroke=rim, sw=3)
        s.save("ui/%s.svg" % name)


def shop_sparkle():
    """A four-pointed sparkle of the shop's purchase celebration (white; tinted by the game)."""
    s = Svg(64, 64)
    s.path("M32 2 Q36 28 62 32 Q36 36 32 62 Q28 36 2 32 Q28 28 32 2 Z", fill="#ffffff", stroke="#ffffff", sw=1)
    s.circle(32, 32, 7, fill="#ffffff")
    s.save("ui/shop_sparkle.svg")


def shop_cards_badge_low():
    """The shop cards with their sold / locked badge at the foot of the picture area, so the
    card's two-line title across the top stays clear of it."""
    for state, col in (("buyable", "#f6e3b4"), ("locked", "#b8ad9c"), ("sold", "#cfe8b0")):
        s = Svg(200, 240)
        s.rect(6, 10, 188, 224, rx=20, fill=dark(FRAME, 0.3), stroke=INK, sw=3)
        s.rect(6, 4, 188, 224, rx=20, fill=s.lin([(0, light(col, 0.35)), (100, dark(col, 0.12))], "0%", "0%", "0%", "100%"),
               stroke=INK, sw=3)
        s.rect(20, 18, 160, 140, rx=14, fill="#ffffff", op=0.35)
        plate(s, 24, 172, 152, 44, "#5a3d26", r=18, sw=2.5, gloss=False)
        if state == "locked":
            icon(s, "lock", 164, 142, 0.7)
        if state == "sold":
            icon(s, "check", 164, 142, 0.8, GREEN)
        s.save("ui/shop_card_%s.svg" % state)


_main_before_feel = main


def main():  # noqa: F811 - the pictures above replace and add to the ones made before
    _main_before_feel()
    star_slot()
    shop_tabs_readable()
    shop_sparkle()
    shop_cards_badge_low()
