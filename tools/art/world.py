"""Shots and effects, and the world: ground, roads, decorations, spawn and exit markers.

Five map themes (meadow, autumn, snow, desert, swamp) serve the fifteen levels, three
levels each (see content/art/README.md for the level-to-theme table).
"""
import math
import random

from svg import Svg, INK, INK_SOFT, GOLD, GOLD_DK, CREAM, RED, WOOD, light, dark, shadow, f, star_points

THEMES = {
    "meadow": dict(ground="#86c04e", ground2="#6faa3e", tuft="#5a9632", road="#d9b77a", edge="#a77f4a", stones="#ecd7a6"),
    "autumn": dict(ground="#b7b052", ground2="#a09a42", tuft="#c9782e", road="#c9a06a", edge="#8f6a3c", stones="#e2c393"),
    "snow": dict(ground="#e6f0f7", ground2="#cfdeea", tuft="#a9c2d6", road="#a08f80", edge="#66564a", stones="#cbbfb3"),
    "desert": dict(ground="#e8c67e", ground2="#d9b266", tuft="#b98f48", road="#c79a5a", edge="#9a7040", stones="#f2dca8"),
    "swamp": dict(ground="#6f9a5a", ground2="#5d8550", tuft="#3f6b3a", road="#8c7a55", edge="#5e4f36", stones="#a8977a"),
}


# ----------------------------------------------------------------------------- shots

def shots():
    s = Svg(24, 24)
    s.circle(12, 12, 9, fill=s.rad([(0, "#9aa3b5"), (60, "#454c5c"), (100, "#1f232c")], "35%", "30%", "75%"), stroke=INK, sw=2)
    s.ellipse(9, 8.5, 3, 2, fill="#ffffff", op=0.6)
    s.save("shots/cannon_ball.svg")

    s = Svg(40, 12)
    s.line(4, 6, 32, 6, INK, 4)
    s.line(4, 6, 32, 6, "#d9b27a", 2)
    s.poly([(30, 1.5), (39, 6), (30, 10.5)], fill="#dfe4ea", stroke=INK, sw=1.6)
    s.poly([(2, 1), (10, 6), (2, 11), (5, 6)], fill=RED, stroke=INK, sw=1.4)
    s.save("shots/arrow.svg")

    for fr in range(4):
        s = Svg(48, 48)
        flick = [0, 2, -1, 3][fr]
        s.path("M24 %s Q%s 30 %s 38 Q24 44 %s 38 Q%s 30 24 %s Z" % (f(4 + flick), f(6 - flick), f(14), f(34), f(42 + flick),
                                                                     f(4 + flick)),
               fill=s.lin([(0, "#ffe680", 0.9), (100, "#ff5a1a", 0.9)], "0%", "0%", "0%", "100%"), stroke=INK, sw=1.8)
        s.circle(24, 32, 10, fill=s.rad([(0, "#fffbe0"), (45, "#ffc63a"), (100, "#e5461a")], "40%", "40%", "60%"),
                 stroke=INK, sw=2)
        s.circle(21, 29, 3, fill="#ffffff", op=0.7)
        s.save("shots/fireball_fly_%d.svg" % fr)

    for fr in range(6):
        # explosion burst, 128 x 128, pivot centre; grows then fades
        s = Svg(128, 128)
        t = (fr + 1) / 6.0
        r = 14 + 46 * math.sin(t * math.pi / 2)
        op = 1.0 if fr < 4 else 1.0 - (fr - 3) * 0.35
        s.open(op=op)
        s.circle(64, 64, r, fill=s.rad([(0, "#fff7c2"), (40, "#ffb23a"), (80, "#e9481c"), (100, "#a82a14", 0.0)]))
        for k in range(9):
            a = 2 * math.pi * k / 9 + fr * 0.3
            rr = r * (0.75 + 0.25 * ((k * 7) % 3) / 2)
            s.circle(64 + rr * math.cos(a), 64 + rr * math.sin(a), 6 + r * 0.12, fill="#ff8a2a" if k % 2 else "#ffcf4a",
                     stroke=INK, sw=1.5)
        if fr >= 3:
            for k in range(5):
                a = 2 * math.pi * k / 5 + 0.6
                s.circle(64 + r * 0.9 * math.cos(a), 64 + r * 0.9 * math.sin(a), 8, fill="#6b5a55", op=0.6)
        s.close()
        s.save("shots/fireball_explode_%d.svg" % fr)

    # bomb: 64 x 64, pivot centre of the ball; fuse frames flicker
    for fr in range(3):
        s = Svg(64, 64)
        shadow(s, 32, 58, 18, 5)
        s.circle(30, 38, 18, fill=s.rad([(0, "#6b7283"), (55, "#2a2e38"), (100, "#111318")], "35%", "30%", "75%"),
                 stroke=INK, sw=2.6)
        s.ellipse(24, 31, 5, 3.5, fill="#ffffff", op=0.5)
        s.rect(36, 16, 10, 8, rx=2, fill="#7a808c", stroke=INK, sw=2, extra='transform="rotate(35 41 20)"')
        s.path("M45 16 Q50 8 56 10", stroke=INK, sw=3)
        s.path("M45 16 Q50 8 56 10", stroke="#c9a06a", sw=1.5)
        sp = [5, 7, 6][fr]
        s.poly(star_points(56, 9, sp, sp * 0.45, 6, fr * 20), fill="#ffd23a", stroke="#ff6a1a", sw=1.2)
        s.save("shots/bomb_%d.svg" % fr)
    # bomb blast: 256 x 256, pivot centre; at scale 1 the ring is 2.4 world units across
    for fr in range(6):
        s = Svg(256, 256)
        t = (fr + 1) / 6.0
        r = 30 + 90 * math.sin(t * math.pi / 2)
        op = 1.0 if fr < 3 else 1.0 - (fr - 2) * 0.28
        s.open(op=op)
        s.circle(128, 128, r + 8, stroke="#fff2b0", sw=6, op=0.8)
        s.circle(128, 128, r, fill=s.rad([(0, "#ffffff"), (30, "#fff08a"), (65, "#ff9a2a"), (100, "#c0301a", 0.2)]))
        for k in range(12):
            a = 2 * math.pi * k / 12 + fr * 0.2
            x1, y1 = 128 + r * 0.5 * math.cos(a), 128 + r * 0.5 * math.sin(a)
            x2, y2 = 128 + (r + 22) * math.cos(a), 128 + (r + 22) * math.sin(a)
            s.line(x1, y1, x2, y2, "#fff7d0", 4, op=0.9)
        # a lightning fork (the bomb plays thunder)
        if fr < 3:
            s.path("M128 20 L116 70 L134 72 L120 128", stroke=INK, sw=8)
            s.path("M128 20 L116 70 L134 72 L120 128", stroke="#fffbe0", sw=4)
        s.close()
        s.save("shots/bomb_blast_%d.svg" % fr)

    # range circle, 1000 px = 10 world units across at scale 1
    # A light fill that deepens towards the rim, then a dark outline with a cream line on it,
    # so the edge reads on grass, on white snow and on pale sand alike.
    s = Svg(1000, 1000)
    s.circle(500, 500, 490, fill=s.rad([(0, "#fff8e0", 0.10), (80, "#fff4d0", 0.16), (100, "#ffe9a8", 0.34)]))
    s.circle(500, 500, 488, stroke=INK, sw=18, op=0.55)
    s.circle(500, 500, 488, stroke="#fff4d0", sw=9)
    s.circle(500, 500, 476, stroke=GOLD, sw=4, op=0.8)
    s.save("shots/range_circle.svg")

    # the next level's range, shown faintly beside the range circle while the upgrade menu is
    # open: a dashed ring (separate arcs), same 10-unit scale as the range circle
    s = Svg(1000, 1000)
    s.circle(500, 500, 494, fill=s.rad([(0, "#ffffff", 0.0), (88, "#fff4d6", 0.05), (100, "#fff4d6", 0.16)]))
    dashes = 36
    for k in range(dashes):
        a0 = 2 * math.pi * k / dashes
        a1 = a0 + 2 * math.pi / dashes * 0.6
        x0, y0 = 500 + 494 * math.cos(a0), 500 + 494 * math.sin(a0)
        x1, y1 = 500 + 494 * math.cos(a1), 500 + 494 * math.sin(a1)
        d = "M%s %s A494 494 0 0 1 %s %s" % (f(x0), f(y0), f(x1), f(y1))
        s.path(d, stroke=INK, sw=16, op=0.35)
        s.path(d, stroke=CREAM, sw=10)
    s.save("shots/upgrade_range_circle.svg")

    # the bomb's blast circle, shown on the road while the spell menu offers a ready bomb:
    # a warm red danger zone with a dashed rim, same 10-unit scale as the range circle
    s = Svg(1000, 1000)
    s.circle(500, 500, 486, fill=s.rad([(0, "#ff9a2a", 0.08), (70, "#ff6a1a", 0.16), (100, RED, 0.38)]))
    s.circle(500, 500, 486, stroke=INK, sw=26, op=0.45)
    for k in range(24):
        a0 = 2 * math.pi * k / 24
        a1 = a0 + 2 * math.pi / 24 * 0.62
        x0, y0 = 500 + 486 * math.cos(a0), 500 + 486 * math.sin(a0)
        x1, y1 = 500 + 486 * math.cos(a1), 500 + 486 * math.sin(a1)
        s.path("M%s %s A486 486 0 0 1 %s %s" % (f(x0), f(y0), f(x1), f(y1)), stroke="#ffd23a", sw=16)
    # a cross-hair at the point the bomb falls
    for (dx, dy) in ((1, 0), (0, 1)):
        s.line(500 - 110 * dx, 500 - 110 * dy, 500 + 110 * dx, 500 + 110 * dy, INK, 30, op=0.5)
        s.line(500 - 110 * dx, 500 - 110 * dy, 500 + 110 * dx, 500 + 110 * dy, "#ffd23a", 15)
    s.circle(500, 500, 55, stroke=INK, sw=28, op=0.5)
    s.circle(500, 500, 55, stroke="#ffd23a", sw=14)
    s.save("shots/blast_circle.svg")

    # status marks on a road enemy, 64 px wide for a 64 px enemy (scaled to bigger ones)
    # frost: ice shards and a rime patch around the feet, pivot at the centre of the patch
    s = Svg(64, 32)
    s.ellipse(32, 20, 28, 8, fill=s.rad([(0, "#ffffff", 0.85), (70, "#bff0ff", 0.6), (100, "#6fc6f2", 0.2)]),
              stroke="#5f8fb8", sw=1.5, op=0.9)
    ice = s.lin([(0, "#ffffff"), (45, "#bff0ff"), (100, "#3f95d6")])
    for (x, h, w, lean) in ((9, 16, 6, -4), (17, 11, 5, -2), (47, 12, 5, 2), (55, 17, 6, 4)):
        s.poly([(x - w, 22), (x + lean, 22 - h), (x + w, 22)], fill=ice, stroke=INK, sw=1.6)
        s.line(x - w * 0.3, 21, x + lean * 0.7, 22 - h * 0.75, "#ffffff", 1.2, op=0.8)
    for (x, y, r) in ((32, 7, 5), (4, 6, 3.5), (61, 5, 3.5)):
        for k in range(3):
            a = math.pi * k / 3
            s.line(x - r * math.cos(a), y - r * math.sin(a), x + r * math.cos(a), y + r * math.sin(a), INK, 3.2, op=0.55)
            s.line(x - r * math.cos(a), y - r * math.sin(a), x + r * math.cos(a), y + r * math.sin(a), "#ffffff", 1.6)
    s.save("shots/status_frost.svg")

    # poison: a cluster of rising green bubbles, pivot centre
    s = Svg(40, 48)
    green = "#6cc23a"
    for (x, y, r) in ((14, 38, 7), (27, 29, 5.5), (16, 20, 4.5), (26, 11, 3.5), (15, 5, 2.5)):
        s.circle(x, y, r, fill=s.rad([(0, "#e6ffb0"), (55, light(green, 0.25)), (100, "#3a7a1c")], "35%", "35%", "70%"),
                 stroke=INK, sw=1.6, op=0.95)
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.32, fill="#ffffff", op=0.75)
    s.save("shots/status_bubbles.svg")

    # particle sparkle: a soft glow with a four-point star, white so emitters tint it
    s = Svg(64, 64)
    s.circle(32, 32, 30, fill=s.rad([(0, "#ffffff", 0.9), (40, "#ffffff", 0.45), (100, "#ffffff", 0.0)]))
    s.path("M32 4 L37 27 L60 32 L37 37 L32 60 L27 37 L4 32 L27 27 Z", fill="#ffffff")
    s.save("shots/spark.svg")

    # Slow aura (frost) and poison aura (fumes), same 10-unit scale as the range circle. On the
    # field they stay quiet: a thin ring on the ground and a few motes drifting along it
    # (aura_*_N). While the tower's menu is open the strong version (aura_*_strong_N) fills the
    # range so the player sees what it covers.
    def faint_ring(s, col, rim):
        s.circle(500, 500, 486, stroke=INK, sw=10, op=0.22)
        s.circle(500, 500, 486, stroke=rim, sw=5, op=0.7)
        s.circle(500, 500, 470, fill=s.rad([(0, col, 0.0), (88, col, 0.0), (100, col, 0.16)]))

    for fr in range(3):
        s = Svg(1000, 1000)
        faint_ring(s, "#8fe0ff", "#e8fbff")
        for k in range(6):
            a = 2 * math.pi * k / 6 + fr * 0.17
            x, y = 500 + 455 * math.cos(a), 500 + 455 * math.sin(a)
            for j in range(3):
                b = math.pi * j / 3
                s.line(x - 16 * math.cos(b), y - 16 * math.sin(b), x + 16 * math.cos(b), y + 16 * math.sin(b), INK, 9,
                       op=0.3)
                s.line(x - 16 * math.cos(b), y - 16 * math.sin(b), x + 16 * math.cos(b), y + 16 * math.sin(b), "#ffffff",
                       5)
        s.save("shots/aura_slow_%d.svg" % fr)
    for fr in range(3):
        s = Svg(1000, 1000)
        s.circle(500, 500, 480, fill=s.rad([(0, "#bff0ff", 0.05), (75, "#8fe0ff", 0.18), (100, "#6fc6f2", 0.45)]))
        s.circle(500, 500, 470 - fr * 10, stroke="#e8fbff", sw=10, op=0.55)
        for k in range(12):
            a = 2 * math.pi * k / 12 + fr * 0.17
            x, y = 500 + 420 * math.cos(a), 500 + 420 * math.sin(a)
            for j in range(3):
                b = math.pi * j / 3
                s.line(x - 22 * math.cos(b), y - 22 * math.sin(b), x + 22 * math.cos(b), y + 22 * math.sin(b), "#ffffff", 6,
                       op=0.8)
        s.save("shots/aura_slow_strong_%d.svg" % fr)
    for fr in range(3):
        s = Svg(1000, 1000)
        faint_ring(s, "#7fd13a", "#c8f58a")
        for k in range(7):
            a = 2 * math.pi * k / 7 + fr * 0.13
            rr = 430 + (k * 37) % 40
            x, y = 500 + rr * math.cos(a), 500 + rr * math.sin(a) - fr * 10
            s.circle(x, y, 14 + (k % 2) * 5, fill="#a6e85a", stroke=INK, sw=3, op=0.6)
            s.circle(x - 4, y - 4, 4, fill="#e6ffb0", op=0.8)
        s.save("shots/aura_poison_%d.svg" % fr)
    random.seed(7)
    for fr in range(3):
        s = Svg(1000, 1000)
        s.circle(500, 500, 480, fill=s.rad([(0, "#b8ff6a", 0.05), (75, "#7fd13a", 0.18), (100, "#4f9a24", 0.42)]))
        for k in range(16):
            a = 2 * math.pi * k / 16 + fr * 0.13
            rr = 300 + (k * 53) % 150
            x, y = 500 + rr * math.cos(a), 500 + rr * math.sin(a)
            s.circle(x, y - fr * 12, 26 + (k % 3) * 10, fill="#a6e85a", op=0.35)
            s.circle(x, y - fr * 12, 10, fill="#e6ffb0", op=0.6)
        s.save("shots/aura_poison_strong_%d.svg" % fr)


# ----------------------------------------------------------------------------- world

def ground(theme):
    T = THEMES[theme]
    s = Svg(256, 256)
    s.rect(0, 0, 256, 256, fill=T["ground"])
    rnd = random.Random(theme)
    # soft patches that wrap around the edges (drawn at x and x-256) so the tile repeats
    for _ in range(7):
        x, y, r = rnd.uniform(0, 256), rnd.uniform(0, 256), rnd.uniform(24, 46)
        for dx in (-256, 0, 256):
            for dy in (-256, 0, 256):
                if -r < x + dx < 256 + r and -r < y + dy < 256 + r:
                    s.ellipse(x + dx, y + dy, r * 1.3, r * 0.8, fill=T["ground2"], op=0.55)
    for _ in range(22):
        x, y = rnd.uniform(8, 248), rnd.uniform(8, 248)
        if theme == "snow":
            s.circle(x, y, 2, fill="#ffffff", op=0.8)
            continue
        c = T["tuft"]
        s.path("M%s %s l-3 -7 M%s %s l0 -9 M%s %s l3 -7" % (f(x - 2), f(y), f(x), f(y), f(x + 2), f(y)), stroke=c, sw=2)
    if theme in ("meadow", "autumn"):
        for _ in range(6):
            x, y = rnd.uniform(10, 246), rnd.uniform(10, 246)
            s.circle(x, y, 2.6, fill="#fff3a0" if theme == "meadow" else "#e8743a", stroke=INK_SOFT, sw=0.8)
    s.save("world/ground_%s.svg" % theme)


def road(theme):
    T = THEMES[theme]
    # surface tile, 128 x 128, repeats in both directions
    s = Svg(128, 128)
    s.rect(0, 0, 128, 128, fill=T["road"])
    rnd = random.Random(theme + "road")
    for _ in range(14):
        x, y = rnd.uniform(6, 122), rnd.uniform(6, 122)
        rx = rnd.uniform(4, 9)
        s.ellipse(x, y, rx, rx * 0.6, fill=T["stones"], stroke=dark(T["road"], 0.25), sw=1.2, op=0.9)
    for _ in range(10):
        x, y = rnd.uniform(4, 124), rnd.uniform(4, 124)
        s.circle(x, y, 1.5, fill=dark(T["road"], 0.3), op=0.6)
    s.save("world/road_%s_surface.svg" % theme)
    # edge strip, 128 x 24, top side meets the grass, bottom side the road; repeats along x
    s = Svg(128, 24)
    s.rect(0, 8, 128, 16, fill=T["road"])
    d = "M0 10 " + " ".join("Q%s %s %s %s" % (f(x + 8), f(4 if (x // 16) % 2 else 14), f(x + 16), f(10)) for x in range(0, 128, 16))
    s.path(d + " L128 24 L0 24 Z", fill=T["edge"], op=0.9)
    s.path(d, stroke=dark(T["edge"], 0.35), sw=2.5)
    for x in range(6, 128, 20):
        s.ellipse(x, 12 + (x % 3), 5, 3, fill=T["stones"], stroke=INK_SOFT, sw=1)
    s.save("world/road_%s_edge.svg" % theme)
    # round patch, 160 x 112: bends, junctions and road ends are built from these
    s = Svg(160, 112)
    s.ellipse(80, 56, 78, 54, fill=T["edge"])
    s.ellipse(80, 56, 72, 48, fill=s.rad([(0, light(T["road"], 0.1)), (100, T["road"])]))
    for (x, y) in ((50, 40), (96, 34), (110, 68), (66, 76), (80, 56)):
        s.ellipse(x, y, 7, 4, fill=T["stones"], stroke=dark(T["road"], 0.25), sw=1.2)
    s.save("world/road_%s_patch.svg" % theme)


def tree(kind):
    if kind in ("oak", "autumn", "dead", "swamp"):
        s = Svg(96, 128)
        shadow(s, 48, 120, 30, 8)
        trunk = "#8a5a34" if kind != "swamp" else "#5e4a32"
        s.path("M42 120 L44 80 Q48 76 52 80 L54 120 Q48 124 42 120Z", fill=s.lin([(0, light(trunk, 0.3)), (100, dark(trunk, 0.3))],
                                                                                   "0%", "0%", "100%", "0%"), stroke=INK, sw=3)
        if kind == "dead":
            for d in ("M47 86 Q34 70 24 66", "M49 82 Q62 62 74 58", "M48 76 Q46 58 50 44", "M30 70 L26 56", "M66 62 L74 48"):
                s.path(d, stroke=INK, sw=7)
                s.path(d, stroke=trunk, sw=4)
        else:
            col = {"oak": "#5aa33a", "autumn": "#e2873a", "swamp": "#5f8a4a"}[kind]
            for (x, y, r) in ((30, 70, 22), (66, 68, 22), (48, 50, 28), (34, 44, 18), (62, 40, 18)):
                s.circle(x, y, r, fill=s.rad([(0, light(col, 0.35)), (70, col), (100, dark(col, 0.3))], "35%", "30%", "75%"),
                         stroke=INK, sw=3)
            for (x, y) in ((40, 40), (58, 54), (32, 62)):
                s.ellipse(x, y, 6, 3.5, fill="#ffffff", op=0.25)
            if kind == "oak":
                for (x, y) in ((36, 60), (60, 46), (54, 74)):
                    s.circle(x, y, 3, fill=RED, stroke=INK, sw=1)
            if kind == "swamp":
                for x in (30, 44, 62):
                    s.path("M%s 82 q2 14 -1 22" % f(x), stroke="#8fb06a", sw=3)
    elif kind in ("pine", "pine_snow"):
        s = Svg(80, 128)
        shadow(s, 40, 120, 24, 7)
        s.rect(35, 100, 10, 20, rx=2, fill="#7a4a2a", stroke=INK, sw=3)
        col = "#3f8a4a"
        for k, (y, w) in enumerate(((28, 18), (52, 26), (76, 34))):
            s.poly([(40, y - 24), (40 + w, y + 26), (40 - w, y + 26)],
                   fill=s.lin([(0, light(col, 0.3)), (100, dark(col, 0.3))], "0%", "0%", "100%", "0%"), stroke=INK, sw=3)
            if kind == "pine_snow":
                s.path("M%s %s L40 %s L%s %s Q40 %s %s %s Z" % (f(40 - w * 0.5), f(y + 1), f(y - 24), f(40 + w * 0.5), f(y + 1),
                                                               f(y + 6), f(40 - w * 0.5), f(y + 1)),
                       fill="#ffffff", stroke=INK, sw=1.5)
    elif kind == "palm":
        s = Svg(96, 128)
        shadow(s, 48, 120, 24, 7)
        s.path("M44 120 Q40 80 52 40 L58 42 Q48 80 54 120Z", fill=s.lin([(0, "#c9955a"), (100, "#8a5a34")], "0%", "0%", "100%", "0%"),
               stroke=INK, sw=3)
        for k in range(5):
            y = 112 - k * 15
            s.line(44 + k * 1.5, y, 54 + k * 0.6, y - 2, INK_SOFT, 1.5)
        for d in ("M55 40 Q30 24 10 44 Q30 30 55 44", "M55 40 Q80 22 92 44 Q76 32 55 44", "M55 40 Q44 10 26 14 Q46 20 55 40",
                  "M55 40 Q68 8 84 16 Q64 20 55 40", "M55 42 Q56 60 48 72 Q52 56 55 42"):
            s.path(d + " Z", fill="#5aa33a", stroke=INK, sw=2.5)
        s.circle(52, 44, 4, fill="#7a4a2a", stroke=INK, sw=1.5)
        s.circle(58, 46, 4, fill="#7a4a2a", stroke=INK, sw=1.5)
    s.save("world/deco_tree_%s.svg" % kind)


def deco():
    # rocks
    for name, sz, col in (("rock_small", 48, "#a49c92"), ("rock_big", 96, "#9a928a"), ("rock_snow", 96, "#a9b4c2"),
                          ("rock_sand", 96, "#c9a26a")):
        s = Svg(sz, int(sz * 0.75))
        k = sz / 96.0
        shadow(s, 48 * k, 66 * k, 40 * k, 7 * k)
        s.path("M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (f(10 * k), f(64 * k), f(20 * k), f(30 * k), f(44 * k), f(16 * k),
                                                               f(70 * k), f(22 * k), f(86 * k), f(46 * k), f(84 * k), f(64 * k)),
               fill=s.lin([(0, light(col, 0.35)), (100, dark(col, 0.35))]), stroke=INK, sw=3 * max(k, 0.7))
        s.path("M%s %s L%s %s L%s %s" % (f(44 * k), f(16 * k), f(48 * k), f(40 * k), f(86 * k), f(46 * k)), stroke=dark(col, 0.3),
               sw=2 * max(k, 0.7))
        if name == "rock_snow":
            s.path("M%s %s L%s %s L%s %s L%s %s Q%s %s %s %s Z" % (f(20 * k), f(30 * k), f(44 * k), f(16 * k), f(70 * k), f(22 * k),
                                                                  f(78 * k), f(34 * k), f(48 * k), f(30 * k), f(20 * k), f(30 * k)),
                   fill="#ffffff", stroke=INK, sw=2)
        s.save("world/deco_%s.svg" % name)
    # bush, flowers, mushrooms, cactus, reeds, log, fence, well, pond, lily
    s = Svg(64, 48)
    shadow(s, 32, 42, 26, 5)
    for (x, y, r) in ((18, 30, 12), (46, 30, 12), (32, 22, 15)):
        s.circle(x, y, r, fill=s.rad([(0, "#8fd15a"), (100, "#3f8a2a")], "35%", "30%", "75%"), stroke=INK, sw=2.5)
    s.circle(26, 20, 2.5, fill="#ff8ab0", stroke=INK, sw=1)
    s.circle(42, 26, 2.5, fill="#ff8ab0", stroke=INK, sw=1)
    s.save("world/deco_bush.svg")

    s = Svg(48, 32)
    for i, (x, y, c) in enumerate(((10, 20, "#ff6a8a"), (24, 14, "#fff06a"), (36, 22, "#8ab0ff"), (20, 26, "#ffffff"))):
        s.line(x, y + 2, x, y + 10, "#3f8a2a", 2)
        for k in range(5):
            a = 2 * math.pi * k / 5
            s.circle(x + 3.4 * math.cos(a), y + 3.4 * math.sin(a), 2.6, fill=c, stroke=INK, sw=0.8)
        s.circle(x, y, 1.8, fill=GOLD, stroke=INK, sw=0.6)
    s.save("world/deco_flowers.svg")

    s = Svg(48, 40)
    shadow(s, 24, 36, 18, 4)
    for (x, y, r, c) in ((16, 30, 9, RED), (32, 26, 12, "#d8a13a")):
        s.rect(x - 3, y - 2, 6, 10, rx=2, fill=CREAM, stroke=INK, sw=1.6)
        s.path("M%s %s Q%s %s %s %s Z" % (f(x - r), f(y), f(x), f(y - r * 1.4), f(x + r), f(y)), fill=c, stroke=INK, sw=2)
        s.circle(x - r * 0.3, y - r * 0.5, 1.8, fill=CREAM)
    s.save("world/deco_mushrooms.svg")

    s = Svg(56, 80)
    shadow(s, 28, 74, 18, 5)
    cg = s.lin([(0, "#8fcf6a"), (100, "#3f7a3a")], "0%", "0%", "100%", "0%")
    s.path("M22 74 L22 20 Q28 8 34 20 L34 74 Z", fill=cg, stroke=INK, sw=2.5)
    s.path("M22 48 L12 48 Q8 48 8 40 L8 30 Q12 24 16 30 L16 40 L22 40", fill=cg, stroke=INK, sw=2.5)
    s.path("M34 40 L44 40 Q48 40 48 32 L48 24 Q44 18 40 24 L40 32 L34 32", fill=cg, stroke=INK, sw=2.5)
    s.circle(28, 12, 3.5, fill="#ff6a8a", stroke=INK, sw=1)
    s.save("world/deco_cactus.svg")

    s = Svg(48, 64)
    for k, x in enumerate((12, 20, 28, 36)):
        s.path("M%s 60 Q%s 30 %s %s" % (f(x), f(x - 2), f(x + 2), f(14 + k * 3)), stroke=INK, sw=4)
        s.path("M%s 60 Q%s 30 %s %s" % (f(x), f(x - 2), f(x + 2), f(14 + k * 3)), stroke="#7a9a4a", sw=2)
        if k % 2 == 0:
            s.rect(x - 1, 14 + k * 3, 5, 12, rx=2.5, fill="#7a4a2a", stroke=INK, sw=1.4)
    s.save("world/deco_reeds.svg")

    s = Svg(80, 40)
    shadow(s, 40, 34, 34, 5)
    s.rect(8, 12, 62, 20, rx=10, fill=s.lin([(0, "#b07a48"), (100, "#6b4a2a")], "0%", "0%", "0%", "100%"), stroke=INK, sw=2.5)
    s.ellipse(68, 22, 7, 10, fill="#e2c393", stroke=INK, sw=2.5)
    s.ellipse(68, 22, 3, 5, stroke="#a77f4a", sw=1.2)
    s.save("world/deco_log.svg")

    s = Svg(128, 48)
    for x in range(8, 128, 28):
        s.rect(x, 10, 8, 34, rx=2, fill=s.lin([(0, "#c99a66"), (100, "#8a5a34")], "0%", "0%", "100%", "0%"), stroke=INK, sw=2.2)
        s.poly([(x, 10), (x + 4, 4), (x + 8, 10)], fill="#c99a66", stroke=INK, sw=2)
    for y in (18, 32):
        s.rect(2, y, 124, 6, rx=2, fill="#b07a48", stroke=INK, sw=2)
    s.save("world/deco_fence.svg")

    s = Svg(80, 96)
    shadow(s, 40, 88, 30, 7)
    s.path("M14 56 L14 84 Q40 94 66 84 L66 56", fill=s.lin([(0, "#c9beb0"), (100, "#857a6e")], "0%", "0%", "100%", "0%"),
           stroke=INK, sw=3)
    s.ellipse(40, 56, 26, 9, fill="#2a3a4a", stroke=INK, sw=3)
    s.line(18, 56, 20, 18, INK, 4)
    s.line(62, 56, 60, 18, INK, 4)
    s.poly([(10, 24), (40, 6), (70, 24)], fill=s.lin([(0, "#d8432f"), (100, "#8a2a20")]), stroke=INK, sw=3)
    s.rect(36, 30, 8, 10, rx=2, fill="#8a5a34", stroke=INK, sw=1.5)
    s.save("world/deco_well.svg")

    for theme, col in (("pond", "#4fa6d8"), ("ice", "#bfe6f7"), ("bog", "#5a7a4a"), ("oasis", "#3fb6c8")):
        s = Svg(192, 112)
        s.ellipse(96, 58, 92, 50, fill="#8a7a5a" if theme != "ice" else "#9fb4c4", stroke=INK, sw=3)
        s.ellipse(96, 56, 84, 44, fill=s.rad([(0, light(col, 0.35)), (100, dark(col, 0.2))], "45%", "35%", "75%"))
        for (x, y, w) in ((70, 44, 20), (112, 66, 26), (130, 40, 14)):
            s.path("M%s %s q%s -4 %s 0" % (f(x), f(y), f(w / 2), f(w)), stroke="#ffffff", sw=2.5, op=0.7)
        if theme in ("pond", "bog", "oasis"):
            for (x, y) in ((48, 62), (144, 54)):
                s.path("M%s %s a9 6 0 1 1 6 -5 l-6 5 Z" % (f(x), f(y)), fill="#5aa33a", stroke=INK, sw=1.5)
        if theme == "oasis":
            s.circle(60, 60, 3, fill="#ff8ab0", stroke=INK, sw=1)
        s.save("world/deco_water_%s.svg" % theme)

    for name, wall, roof in (("cottage", "#f0dcb4", "#c0392b"), ("farmhouse", "#e8cfa0", "#6d7ea8"),
                             ("snow_lodge", "#c99a66", "#ffffff"), ("adobe", "#e2b57a", "#b9783a"),
                             ("stilt_hut", "#a8865a", "#6b8a3a")):
        s = Svg(128, 128)
        shadow(s, 64, 118, 52, 9)
        base = 116
        if name == "stilt_hut":
            for x in (30, 52, 76, 98):
                s.rect(x - 3, 88, 6, 28, fill="#6b4a2a", stroke=INK, sw=2)
            base = 90
        s.rect(22, base - 48, 84, 48, rx=3, fill=s.lin([(0, light(wall, 0.2)), (100, dark(wall, 0.25))], "0%", "0%", "100%", "0%"),
               stroke=INK, sw=3)
        if name != "adobe":
            s.poly([(12, base - 44), (64, base - 92), (116, base - 44)], fill=s.lin([(0, light(roof, 0.3)), (100, dark(roof, 0.3))]),
                   stroke=INK, sw=3)
            if name == "snow_lodge":
                s.path("M12 %s L64 %s L116 %s Q64 %s 12 %s Z" % (f(base - 44), f(base - 92), f(base - 44), f(base - 56), f(base - 44)),
                       fill="#dfeaf2", stroke=INK, sw=2)
            s.rect(84, base - 88, 12, 22, fill="#9a8f85", stroke=INK, sw=2.5)
        else:
            s.rect(18, base - 54, 92, 10, rx=3, fill=roof, stroke=INK, sw=3)
            for x in (30, 50, 70, 90):
                s.rect(x, base - 52, 6, 6, fill="#7a4a2a", stroke=INK, sw=1.2)
        s.rect(54, base - 30, 20, 30, rx=3, fill="#7a4a2a", stroke=INK, sw=2.5)
        s.circle(69, base - 14, 1.8, fill=GOLD)
        for x in (32, 84):
            s.rect(x, base - 38, 14, 14, rx=2, fill="#ffe79a", stroke=INK, sw=2.5)
            s.line(x + 7, base - 38, x + 7, base - 24, INK, 1.5)
        s.save("world/deco_house_%s.svg" % name)


def markers():
    # spawn: a dark cave mouth in a hill, 160 x 128, pivot bottom centre (80, 120)
    s = Svg(160, 128)
    shadow(s, 80, 120, 70, 10)
    s.path("M8 120 Q20 40 80 28 Q140 40 152 120 Z", fill=s.lin([(0, "#a49c92"), (100, "#5f5750")]), stroke=INK, sw=3)
    s.path("M44 120 Q46 66 80 60 Q114 66 116 120 Z", fill="#1e1410", stroke=INK, sw=3)
    s.path("M52 120 Q56 80 80 74 Q104 80 108 120 Z", fill=s.rad([(0, "#6a2a6a"), (100, "#1e1410")], "50%", "80%", "60%"))
    for (x, y) in ((68, 96), (92, 96)):
        s.ellipse(x, y, 4, 2.5, fill="#ff5a3a")
    for x in (46, 64, 80, 96, 114):
        s.poly([(x - 5, 62 + abs(x - 80) * 0.3), (x, 74 + abs(x - 80) * 0.3), (x + 5, 62 + abs(x - 80) * 0.3)], fill=CREAM,
               stroke=INK, sw=1.5)
    s.path("M24 84 L14 60 M136 84 L146 60", stroke=INK, sw=3)
    s.poly([(14, 60), (6, 56), (12, 48), (20, 54)], fill=RED, stroke=INK, sw=2)
    s.save("world/marker_spawn.svg")
    # exit: the castle gate the enemies try to reach, 160 x 160, pivot bottom centre (80, 152)
    s = Svg(160, 160)
    shadow(s, 80, 152, 72, 10)
    stone = s.lin([(0, "#d8d0c4"), (100, "#8f867a")], "0%", "0%", "100%", "0%")
    for x in (8, 112):
        s.rect(x, 40, 40, 112, fill=stone, stroke=INK, sw=3)
        for k in range(3):
            s.rect(x - 2 + k * 15, 28, 12, 14, fill=stone, stroke=INK, sw=2.5)
        s.rect(x + 14, 60, 12, 20, rx=6, fill="#2b1c12", stroke=INK, sw=2)
        s.poly([(x - 4, 30), (x + 20, 2), (x + 44, 30)], fill=s.lin([(0, "#4f7ee0"), (100, "#2a4a9a")]), stroke=INK, sw=3)
        s.line(x + 20, 2, x + 20, -10, INK, 2)
    s.rect(44, 64, 72, 88, fill=stone, stroke=INK, sw=3)
    for k in range(5):
        s.rect(42 + k * 15, 52, 12, 14, fill=stone, stroke=INK, sw=2.5)
    s.path("M56 152 L56 104 Q80 80 104 104 L104 152 Z", fill="#5a3820", stroke=INK, sw=3)
    for x in (64, 72, 80, 88, 96):
        s.line(x, 96 if x in (72, 80, 88) else 104, x, 152, "#2b1c12", 2.5)
    for y in (112, 128, 144):
        s.line(56, y, 104, y, "#2b1c12", 2.5)
    s.path("M80 20 L80 52", stroke=INK, sw=2.5)
    s.path("M81 20 L104 26 L81 32 Z", fill=RED, stroke=INK, sw=2)
    s.poly(star_points(80, 76, 7, 3), fill=GOLD, stroke=INK, sw=1.5)
    s.save("world/marker_exit.svg")


def main():
    shots()
    for t in THEMES:
        ground(t)
        road(t)
    for k in ("oak", "autumn", "dead", "swamp", "pine", "pine_snow", "palm"):
        tree(k)
    deco()
    markers()


if __name__ == "__main__":
    main()
