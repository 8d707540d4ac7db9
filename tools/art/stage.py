"""The side-scrolling stage: hero, three stage enemies, the boss, props, background layers,
intro and end screens. Characters face right (mirror for left); pivot = bottom centre.
"""
import math

from svg import Svg, INK, INK_SOFT, GOLD, GOLD_DK, CREAM, RED, light, dark, shadow, f, star_points, SAVED, embed

OUT = 2.6  # outline thickness around limbs


def limb(s, x, y, ang, length, w, col):
    a = math.radians(ang)
    x2, y2 = x + math.sin(a) * length, y + math.cos(a) * length
    s.line(x, y, x2, y2, INK, w + OUT * 2)
    s.line(x, y, x2, y2, col, w)
    return x2, y2


def figure(s, P, pose):
    """Side-view character in a 100-unit box, feet at y=96, facing right."""
    k = P.get("k", 1.0)
    s.open("translate(50 96) scale(%s) rotate(%s) translate(-50 -96)" % (f(k), f(pose.get("rot", 0))))
    dy = pose.get("dy", 0)
    hip = (50, 66 + dy)
    sh = (50 + pose.get("lean", 0), 44 + dy)
    skin, cloth, legc = P["skin"], P["cloth"], P.get("legs", dark(P["cloth"], 0.3))
    # back limbs
    limb(s, sh[0] - 2, sh[1] + 2, pose.get("armB", -20), 18, 7, dark(P.get("arm", skin), 0.2))
    fx, fy = limb(s, hip[0] - 2, hip[1], pose.get("legB", -15), 28, 9, dark(legc, 0.2))
    s.ellipse(fx + 3, fy + 1, 6, 3.5, fill=dark(P.get("boots", "#5a3d26"), 0.2), stroke=INK, sw=2)
    fx, fy = limb(s, hip[0] + 2, hip[1], pose.get("legF", 15), 28, 9, legc)
    s.ellipse(fx + 3, fy + 1, 6, 3.5, fill=P.get("boots", "#5a3d26"), stroke=INK, sw=2)
    # body
    s.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(sh[0] - 11), f(sh[1] - 2), f(sh[0]), f(sh[1] - 8), f(sh[0] + 11), f(sh[1] - 2), f(hip[0] + 12), f(hip[1] + 2),
        f(hip[0]), f(hip[1] + 6), f(hip[0] - 12), f(hip[1] + 2)),
           fill=s.lin([(0, light(cloth, 0.35)), (100, dark(cloth, 0.3))]), stroke=INK, sw=2.6)
    if P.get("belt"):
        s.rect(hip[0] - 12, hip[1] - 5, 24, 5, rx=2, fill=P["belt"], stroke=INK, sw=1.6)
    # head
    hx, hy = sh[0] + 2 + pose.get("headx", 0), sh[1] - 14
    hr = P.get("head", 12)
    s.circle(hx, hy, hr, fill=s.rad([(0, light(skin, 0.35)), (100, dark(skin, 0.2))], "40%", "30%", "75%"), stroke=INK, sw=2.6)
    P["face"](s, P, hx, hy, hr, pose)
    # front arm and weapon
    ax, ay = limb(s, sh[0] + 2, sh[1] + 2, pose.get("armF", 20), 18, 7, P.get("arm", skin))
    s.circle(ax, ay, 4, fill=skin, stroke=INK, sw=2)
    wpn = pose.get("weapon", P.get("weapon"))
    if wpn == "hammer":
        hammer(s, ax, ay, pose.get("armF", 20))
    elif wpn == "knife":
        knife(s, ax, ay, pose.get("armF", 20) - 90)
    elif wpn == "club":
        a = math.radians(pose.get("armF", 20) + 160)
        x2, y2 = ax + math.sin(a) * 26, ay + math.cos(a) * 26
        s.line(ax, ay, x2, y2, INK, 9)
        s.line(ax, ay, x2, y2, "#9b5f33", 5)
        s.circle(x2, y2, 8, fill="#9b5f33", stroke=INK, sw=2.4)
    s.close()


def hammer(s, x, y, arm):
    a = math.radians(arm + 180)
    x2, y2 = x + math.sin(a) * 22, y + math.cos(a) * 22
    s.line(x, y, x2, y2, INK, 7)
    s.line(x, y, x2, y2, "#a8683a", 3.5)
    s.open("translate(%s %s) rotate(%s)" % (f(x2), f(y2), f(-arm)))
    s.rect(-10, -6, 20, 12, rx=3, fill=s.lin([(0, "#dfe4ea"), (100, "#7d8796")], "0%", "0%", "0%", "100%"), stroke=INK, sw=2.4)
    s.rect(-3, -6, 6, 12, fill=GOLD, stroke=INK, sw=1.4)
    s.close()


def knife(s, x, y, ang):
    s.open("translate(%s %s) rotate(%s)" % (f(x), f(y), f(ang)))
    s.rect(-6, -2, 7, 4, rx=1.5, fill="#5a3d26", stroke=INK, sw=1.4)
    s.poly([(1, -3), (16, -1), (19, 0), (16, 1.5), (1, 3)], fill="#e3e7ee", stroke=INK, sw=1.4)
    s.close()


def hero_face(s, P, x, y, r, pose):
    # hair and a headband, eye looking right
    s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x - r), f(y), f(x - r), f(y - r * 1.2), f(x + r * 0.3), f(y - r * 1.05),
                                                   f(x + r * 0.9), f(y - r * 0.6), f(x - r), f(y)), fill="#8a4a24", stroke=INK, sw=2)
    s.rect(x - r, y - r * 0.55, r * 1.9, 3.5, rx=1.5, fill=RED, stroke=INK, sw=1.2)
    if pose.get("dead"):
        s.path("M%s %s l4 4 m0 -4 l-4 4" % (f(x + r * 0.3), f(y - 2)), stroke=INK, sw=1.8)
    else:
        s.ellipse(x + r * 0.45, y - 1, 2.2, 3, fill=INK)
        s.circle(x + r * 0.5, y - 2, 0.8, fill="#ffffff")
    mouth = "M%s %s q3 %s 6 0" % (f(x + r * 0.2), f(y + r * 0.45), "-2" if pose.get("hurt") else "2.5")
    s.path(mouth, stroke=INK, sw=1.6)
    s.circle(x + r * 0.1, y + r * 0.2, 2, fill="#f08a7a", op=0.6)


def mono_face(s, P, x, y, r, pose):
    eye = P.get("eye", "#fff36a")
    s.ellipse(x + r * 0.45, y - 1, 3.2, 3.6, fill=eye, stroke=INK, sw=1.2)
    s.circle(x + r * 0.55, y - 1, 1.4, fill=INK)
    if P.get("tusk"):
        s.poly([(x + r * 0.5, y + r * 0.4), (x + r * 0.7, y + r * 0.4), (x + r * 0.6, y + r * 0.05)], fill=CREAM, stroke=INK, sw=1)
    if P.get("horns"):
        s.path("M%s %s q-6 -12 4 -18" % (f(x - r * 0.3), f(y - r * 0.7)), stroke=INK, sw=5)
        s.path("M%s %s q-6 -12 4 -18" % (f(x - r * 0.3), f(y - r * 0.7)), stroke=CREAM, sw=2.4)
    if P.get("hood"):
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x - r * 1.1), f(y + r * 0.6), f(x - r * 1.1), f(y - r * 1.4), f(x + r * 0.4),
                                                       f(y - r * 1.2), f(x + r * 0.3), f(y - r * 0.4), f(x - r * 1.1), f(y + r * 0.6)),
               fill=P["hood"], stroke=INK, sw=2)
    if P.get("crown"):
        s.poly([(x - r * 0.7, y - r * 0.8), (x - r * 0.8, y - r * 1.5), (x - r * 0.3, y - r * 1.1), (x, y - r * 1.7),
                (x + r * 0.3, y - r * 1.1), (x + r * 0.8, y - r * 1.5), (x + r * 0.7, y - r * 0.8)], fill=GOLD, stroke=INK, sw=1.8)


HERO = dict(skin="#f2c7a0", cloth="#3e7fd0", legs="#5a4636", belt="#7a4a2a", face=hero_face, weapon="hammer", boots="#7a4a2a")

HERO_POSES = {
    "idle_0": dict(), "idle_1": dict(dy=1, armF=15, armB=-15),
    "walk_0": dict(legF=30, legB=-25, armF=-20, armB=25), "walk_1": dict(legF=10, legB=-5, armF=0, armB=5, dy=-1),
    "walk_2": dict(legF=-25, legB=30, armF=25, armB=-20), "walk_3": dict(legF=-5, legB=10, armF=5, armB=0, dy=-1),
    "jump": dict(legF=45, legB=-10, armF=150, armB=120, dy=-4),
    "climb_0": dict(legF=5, legB=-5, armF=170, armB=150, weapon=None), "climb_1": dict(legF=-5, legB=5, armF=150, armB=170, dy=-2,
                                                                                        weapon=None),
    "attack_0": dict(armF=200, armB=-30, lean=-3, legF=20, legB=-20), "attack_1": dict(armF=150, armB=10, lean=2, legF=25, legB=-20),
    "attack_2": dict(armF=80, armB=20, lean=5, legF=30, legB=-25, dy=1),
    "throw": dict(armF=100, armB=-30, weapon="knife", lean=3, legF=20, legB=-20),
    "hurt": dict(armF=-40, armB=-50, lean=-6, hurt=True, legF=-10, legB=10, rot=-8),
    "death_0": dict(armF=-20, armB=-30, legF=60, legB=50, dy=12, rot=-20, hurt=True),
    "death_1": dict(armF=-10, armB=-10, legF=0, legB=0, rot=-90, dead=True, dy=0),
}


def character(folder, name, P, poses, px):
    for pose_name, pose in poses.items():
        s = Svg(px, px, (0, 0, 100, 100))
        shadow(s, 50, 97, 18 * P.get("k", 1), 3.5)
        figure(s, P, pose)
        s.save("stage/%s/%s_%s.svg" % (folder, name, pose_name))


ENEMY_POSES = {
    "idle": dict(), "walk_0": dict(legF=25, legB=-20, armF=-10, armB=20), "walk_1": dict(legF=-20, legB=25, armF=20, armB=-10, dy=-1),
    "attack": dict(armF=120, armB=-20, lean=4, legF=25, legB=-20), "damage": dict(armF=-40, armB=-40, lean=-6, rot=-8),
    "death": dict(armF=-10, armB=-10, rot=-90, dead=True),
    # the swing in three: wind-up behind the head, the blow (attack), the follow-through low in front
    "attack_0": dict(armF=205, armB=-35, lean=-4, legF=20, legB=-25, headx=-1),
    "attack_1": dict(armF=70, armB=10, lean=7, legF=30, legB=-25, dy=1),
    "death_0": dict(armF=-30, armB=-40, legF=40, legB=30, dy=8, rot=-35, dead=True),
}
# per kind: the thrower's follow-through shows an empty hand (the knife is on its way)
ENEMY_POSE_OVERRIDES = {"ranged": {"attack_1": dict(armF=70, armB=10, lean=7, legF=30, legB=-25, dy=1, weapon=None)}}

STAGE_ENEMIES = {
    "patrol": dict(skin="#b8624a", cloth="#6b4a3a", legs="#4a3226", face=mono_face, tusk=True, weapon="club", head=13, k=1.05),
    "run": dict(skin="#7b5aa6", cloth="#4b3a6b", legs="#3a2552", face=mono_face, horns=True, eye="#ff4a3a", weapon=None, k=0.9),
    "ranged": dict(skin="#e0b08a", cloth="#3f6b4a", legs="#2f4a36", face=mono_face, hood="#2f5a3a", weapon="knife", k=1.0),
}

BOSS = dict(skin="#8a9a3a", cloth="#7a2a20", legs="#3a2a1a", face=mono_face, tusk=True, horns=True, crown=True, eye="#ff3b2a",
            weapon="club", head=14, belt=GOLD, k=1.1)
BOSS_POSES = {
    "walk_0": dict(legF=25, legB=-20, armF=-10, armB=20), "walk_1": dict(legF=-20, legB=25, armF=20, armB=-10, dy=-1),
    "jump": dict(legF=40, legB=-10, armF=140, armB=120, dy=-4), "attack": dict(armF=170, armB=150, lean=2),
    "damage": dict(armF=-40, armB=-40, lean=-6, rot=-6), "death": dict(armF=-10, armB=-10, rot=-90, dead=True),
    "attack_1": dict(armF=110, armB=70, lean=5, legF=35, legB=-15, dy=-4), "jump_1": dict(legF=20, legB=-25, armF=160, armB=140, dy=-6),
    "death_0": dict(armF=-30, armB=-40, legF=40, legB=30, dy=8, rot=-35, dead=True),
}


def props():
    s = Svg(40, 40)
    s.path("M20 34 C-4 18 2 0 20 10 C38 0 44 18 20 34 Z", fill=s.lin([(0, "#ff7a6a"), (100, "#c0301a")], "0%", "0%", "0%", "100%"),
           stroke=INK, sw=3)
    s.ellipse(13, 13, 4, 2.5, fill="#ffffff", op=0.7)
    s.save("stage/props/heart.svg")
    s = Svg(28, 28)
    s.circle(14, 14, 11, fill="#ff7a2a", op=0.4)
    s.circle(14, 14, 7, fill=s.rad([(0, "#fffbe0"), (100, "#ff5a1a")]), stroke=INK, sw=2)
    s.save("stage/props/bullet.svg")
    s = Svg(40, 16)
    knife(s, 10, 8, 0)
    s.save("stage/props/knife.svg")
    s = Svg(48, 48)
    hammer(s, 24, 44, 0)
    s.save("stage/props/hammer.svg")
    s = Svg(64, 64)
    s.line(32, 0, 32, 18, INK, 3)
    s.circle(32, 36, 18, fill=s.rad([(0, "#8a8f9c"), (100, "#2f333d")], "35%", "30%", "75%"), stroke=INK, sw=3)
    for a in range(0, 360, 45):
        r = math.radians(a)
        s.poly([(32 + 16 * math.cos(r - 0.2), 36 + 16 * math.sin(r - 0.2)), (32 + 27 * math.cos(r), 36 + 27 * math.sin(r)),
                (32 + 16 * math.cos(r + 0.2), 36 + 16 * math.sin(r + 0.2))], fill="#dfe4ea", stroke=INK, sw=1.5)
    s.circle(26, 31, 4, fill="#ff3b2a")
    s.save("stage/props/trap.svg")
    # platforms ("plataformas"), 128 x 40, top surface at y = 8
    s = Svg(128, 40)
    s.rect(0, 8, 128, 30, rx=6, fill=s.lin([(0, "#a8784a"), (100, "#6b4a2a")], "0%", "0%", "0%", "100%"), stroke=INK, sw=3)
    s.rect(0, 4, 128, 12, rx=6, fill="#6fb043", stroke=INK, sw=3)
    for x in range(8, 128, 16):
        s.path("M%d 16 q4 6 8 0" % x, fill="#6fb043", stroke=INK, sw=1.5)
    for x in (20, 64, 100):
        s.circle(x, 28, 3, fill="#8a5a34")
    s.save("stage/props/platform.svg")
    s = Svg(128, 32)
    s.rect(2, 4, 124, 24, rx=5, fill=s.lin([(0, "#c99a66"), (100, "#8a5a34")], "0%", "0%", "0%", "100%"), stroke=INK, sw=3)
    for x in (32, 64, 96):
        s.line(x, 6, x, 26, "#6b4a2a", 2)
    for x in (10, 118):
        s.circle(x, 16, 3, fill="#7d8796", stroke=INK, sw=1.2)
    s.save("stage/props/platform_moving.svg")
    # ladder ("escadas"), 64 x 128, repeats vertically
    s = Svg(64, 128)
    for x in (12, 52):
        s.rect(x - 5, 0, 10, 128, fill=s.lin([(0, "#c99a66"), (100, "#8a5a34")], "0%", "0%", "100%", "0%"), stroke=INK, sw=2.5)
    for y in range(16, 128, 32):
        s.rect(14, y - 4, 36, 8, rx=2, fill="#b07a48", stroke=INK, sw=2.5)
    s.save("stage/props/ladder.svg")
    s = Svg(96, 144)
    s.path("M8 144 L8 48 Q48 0 88 48 L88 144 Z", fill=s.lin([(0, "#c9beb0"), (100, "#857a6e")]), stroke=INK, sw=3)
    s.path("M20 144 L20 54 Q48 20 76 54 L76 144 Z", fill=s.lin([(0, "#9a5f33"), (100, "#5a3820")], "0%", "0%", "100%", "0%"),
           stroke=INK, sw=3)
    for x in (34, 48, 62):
        s.line(x, 36 if x == 48 else 44, x, 144, "#3a2414", 2.5)
    s.circle(66, 100, 4, fill=GOLD, stroke=INK, sw=1.5)
    s.save("stage/props/door.svg")


# ----------------------------------------------------------------------------- level pieces
# Tiles are 100 px = 1 world unit wide, so a scene lays them on whole units.
GRASS_TOP = "#7cbf4a"
DIRT = "#a8683a"


def dirt(s, w, h, y0, seed):
    """Earth from y0 down to h with stones that stay clear of the left and right edges."""
    s.rect(0, y0, w, h - y0, fill=s.lin([(0, "#b57846"), (100, "#7a4a2a")], "0%", "0%", "0%", "100%"))
    for i, (x, y, r) in enumerate(((22, 0.35, 7), (64, 0.55, 9), (40, 0.8, 6), (80, 0.25, 5), (14, 0.7, 4))):
        x = (x + seed * 37) % (w - 30) + 15
        s.ellipse(x, y0 + (h - y0) * y, r * 1.3, r, fill="#8a5a34", stroke=INK_SOFT, sw=1.5)
        s.ellipse(x - r * 0.4, y0 + (h - y0) * y - r * 0.35, r * 0.45, r * 0.25, fill="#ffffff", op=0.25)


def grass(s, x0, x1, y):
    """The grass band along the top with tufts hanging over the earth."""
    s.rect(x0, y, x1 - x0, 22, fill=s.lin([(0, light(GRASS_TOP, 0.25)), (100, dark(GRASS_TOP, 0.1))], "0%", "0%", "0%", "100%"))
    for x in range(int(x0) + 4, int(x1) - 8, 16):
        s.path("M%d %d q4 9 8 0" % (x, y + 21), fill=dark(GRASS_TOP, 0.1))
    s.rect(x0, y, x1 - x0, 5, fill="#ffffff", op=0.2)


def tiles():
    """Grass-topped ground of the stage ("plataformas"): a left end, a middle piece that repeats
    sideways, a right end, all 100 x 200 px with the walking surface at y = 0 of the picture
    (pivot top left on the surface), and plain earth 100 x 100 that fills below taller ground."""
    W, H = 100, 200
    for kind in ("left", "mid", "right"):
        s = Svg(W, H)
        dirt(s, W, H, 10, {"left": 1, "mid": 2, "right": 3}[kind])
        grass(s, 0, W, 2)
        if kind == "left":
            s.path("M3 0 L3 %d" % H, stroke=INK, sw=4)
            s.path("M0 2 Q0 0 6 0", stroke=INK, sw=4)
        if kind == "right":
            s.path("M97 0 L97 %d" % H, stroke=INK, sw=4)
        s.line(0, 1.5, W, 1.5, INK, 3)
        s.save("stage/tiles/ground_%s.svg" % kind)
    s = Svg(100, 100)
    dirt(s, 100, 100, 0, 4)
    s.save("stage/tiles/ground_fill.svg")
    # the bridge that a door switches on: planks on two ropes, 100 x 40, surface at y = 6
    s = Svg(100, 40)
    s.line(0, 6, 100, 6, INK, 5)
    s.line(0, 6, 100, 6, "#d9b77a", 2.5)
    for x in (2, 27, 52, 77):
        s.rect(x, 6, 22, 16, rx=3, fill=s.lin([(0, "#c99a66"), (100, "#8a5a34")], "0%", "0%", "0%", "100%"), stroke=INK, sw=2.5)
        s.line(x + 5, 10, x + 17, 10, "#6b4a2a", 1.5)
    s.path("M0 24 Q50 36 100 24", stroke=INK, sw=4)
    s.path("M0 24 Q50 36 100 24", stroke="#d9b77a", sw=2)
    s.save("stage/tiles/bridge.svg")
    # a wooden post that carries a ledge or marks the arena gate, 40 x 200, top at y = 0
    s = Svg(40, 200)
    s.rect(8, 0, 24, 200, rx=4, fill=s.lin([(0, "#c99a66"), (100, "#6b4a2a")], "0%", "0%", "100%", "0%"), stroke=INK, sw=3)
    for y in (30, 90, 150):
        s.line(12, y, 28, y + 10, "#5a3d26", 2)
    s.save("stage/tiles/post.svg")


# ----------------------------------------------------------------------------- thumb controls
CONTROL = 180  # px: large enough for a thumb on a phone


def control_disc(s, c, r):
    """A translucent round button: see-through face, light rim, soft gloss."""
    s.circle(c, c + 3, r, fill=INK, op=0.25)
    s.circle(c, c, r, fill=s.lin([(0, "#ffffff", 0.45), (100, "#fff4d6", 0.18)], "0%", "0%", "0%", "100%"),
             stroke=INK, sw=5, op=0.9)
    s.circle(c, c, r - 7, stroke="#ffffff", sw=3, op=0.55)
    s.ellipse(c - r * 0.15, c - r * 0.5, r * 0.55, r * 0.22, fill="#ffffff", op=0.3)


def controls():
    """The stage's four thumb controls (left, right, jump, hammer), 180 x 180, pivot centre."""
    c, r = CONTROL / 2, CONTROL / 2 - 8
    for name in ("left", "right", "jump", "hammer"):
        s = Svg(CONTROL, CONTROL)
        control_disc(s, c, r)
        s.open(op=0.92)
        if name in ("left", "right"):
            d = -1 if name == "left" else 1
            s.poly([(c + d * 34, c), (c - d * 18, c - 40), (c - d * 18, c - 16), (c - d * 40, c - 16), (c - d * 40, c + 16),
                    (c - d * 18, c + 16), (c - d * 18, c + 40)], fill=CREAM, stroke=INK, sw=6)
        elif name == "jump":
            s.poly([(c, c - 44), (c + 38, c - 4), (c + 16, c - 4), (c + 16, c + 30), (c - 16, c + 30), (c - 16, c - 4),
                    (c - 38, c - 4)], fill=CREAM, stroke=INK, sw=6)
            s.rect(c - 30, c + 38, 60, 8, rx=4, fill=CREAM, stroke=INK, sw=4)
        else:
            s.open("translate(%s %s) scale(2.1) translate(-24 -26)" % (f(c), f(c)))
            hammer(s, 24, 44, 0)
            s.close()
        s.close()
        s.save("stage/controls/button_%s.svg" % name)


# ----------------------------------------------------------------------------- main-menu signpost

def signpost_picture(pressed):
    """The main menu's way into the bonus stage: a post with a plank pointing right (the game
    writes "Bonus stage" on the plank), and a small hero peeking out. 300 x 240, pivot centre."""
    s = Svg(300, 240)
    dy = 3 if pressed else 0
    shadow(s, 120, 232, 70, 7)
    s.rect(108, 70, 24, 164, rx=4, fill=s.lin([(0, "#b07a48"), (100, "#6b4a2a")], "0%", "0%", "100%", "0%"), stroke=INK, sw=3)
    wood = "#c99a66" if not pressed else dark("#c99a66", 0.22)
    s.path("M10 %d L250 %d L292 %d L250 %d L10 %d Z" % (40 + dy, 40 + dy, 92 + dy, 144 + dy, 144 + dy), fill=dark(wood, 0.45),
           stroke=INK, sw=4)
    s.path("M10 %d L250 %d L290 %d L250 %d L10 %d Z" % (34 + dy, 34 + dy, 86 + dy, 138 + dy, 138 + dy),
           fill=s.lin([(0, light(wood, 0.3)), (100, dark(wood, 0.15))], "0%", "0%", "0%", "100%"), stroke=INK, sw=4)
    for y in (62, 110):
        s.line(20, y + dy, 246, y + dy, "#8a5a34", 2)
    for x, y in ((24, 46), (24, 124), (236, 46), (236, 124)):
        s.circle(x, y + dy, 4, fill="#7d8796", stroke=INK, sw=1.5)
    if not pressed:
        s.rect(30, 40, 200, 14, rx=7, fill="#ffffff", op=0.25)
    # grass tuft at the foot of the post
    for x in (96, 110, 130, 144):
        s.path("M%d 234 q4 -16 8 0" % x, fill=GRASS_TOP, stroke=INK, sw=1.5)
    s.save("stage/ui/signpost_%s.svg" % ("pressed" if pressed else "normal"))


def finished_mark():
    """The gold medal with a tick that the signpost wears once the stage was finished, 72 x 72."""
    s = Svg(72, 72)
    s.circle(36, 39, 30, fill=dark(GOLD, 0.45), stroke=INK, sw=3)
    s.circle(36, 36, 30, fill=s.lin([(0, light(GOLD, 0.35)), (100, GOLD_DK)], "0%", "0%", "0%", "100%"), stroke=INK, sw=3)
    s.circle(36, 36, 22, stroke=light(GOLD, 0.5), sw=2)
    s.path("M22 37 L32 47 L51 26", stroke=INK, sw=9)
    s.path("M22 37 L32 47 L51 26", stroke=CREAM, sw=4.5)
    s.ellipse(27, 20, 11, 5, fill="#ffffff", op=0.35)
    s.save("stage/ui/finished_mark.svg")


BOSS_BAR = (520, 64)  # px: the boss's health bar at the top centre of the stage overlay
BOSS_TRACK = (76, 20, 428, 24)  # px: x, y, width, height of the empty track inside the frame


def boss_bar():
    """The boss's health bar: a dark plate with the boss's crowned head and an empty track,
    and the red fill laid over the track (shown from the left by the health share)."""
    w, h = BOSS_BAR
    tx, ty, tw, th = BOSS_TRACK
    s = Svg(w, h)
    s.rect(3, 6, w - 6, h - 8, rx=(h - 8) / 2, fill=dark(INK, 0.1), op=0.35)
    s.rect(3, 3, w - 6, h - 8, rx=(h - 8) / 2, fill=s.lin([(0, "#5a3a2a"), (100, "#2f1d16")], "0%", "0%", "0%", "100%"),
           stroke=INK, sw=3)
    s.rect(6, 6, w - 12, 10, rx=5, fill="#ffffff", op=0.12)
    s.rect(tx - 3, ty - 3, tw + 6, th + 6, rx=(th + 6) / 2, fill=INK)
    s.rect(tx, ty, tw, th, rx=th / 2, fill="#3a1512")
    # the boss's head: horns, crown, one red eye
    cx, cy, r = 38, 33, 19
    for sx in (-1, 1):
        s.path("M%s %s q%s -14 %s -22" % (f(cx + sx * r * 0.6), f(cy - r * 0.5), f(sx * 10), f(sx * 2)), stroke=INK, sw=7)
        s.path("M%s %s q%s -14 %s -22" % (f(cx + sx * r * 0.6), f(cy - r * 0.5), f(sx * 10), f(sx * 2)), stroke=CREAM, sw=3)
    s.circle(cx, cy, r, fill=s.rad([(0, light(BOSS["skin"], 0.35)), (100, dark(BOSS["skin"], 0.25))], "40%", "30%", "75%"),
             stroke=INK, sw=3)
    s.poly([(cx - 12, cy - 14), (cx - 14, cy - 26), (cx - 6, cy - 19), (cx, cy - 29), (cx + 6, cy - 19), (cx + 14, cy - 26),
            (cx + 12, cy - 14)], fill=GOLD, stroke=INK, sw=2)
    for ex in (-7, 7):
        s.ellipse(cx + ex, cy, 4, 4.5, fill=BOSS["eye"], stroke=INK, sw=1.4)
        s.circle(cx + ex + 1, cy, 1.6, fill=INK)
    s.path("M%s %s q8 -5 16 0" % (f(cx - 8), f(cy + 10)), stroke=INK, sw=2.4)
    s.poly([(cx - 6, cy + 9), (cx - 3, cy + 9), (cx - 4.5, cy + 4)], fill=CREAM, stroke=INK, sw=1)
    s.poly([(cx + 3, cy + 9), (cx + 6, cy + 9), (cx + 4.5, cy + 4)], fill=CREAM, stroke=INK, sw=1)
    s.save("stage/ui/boss_bar_frame.svg")

    s = Svg(tw, th)
    s.rect(0, 0, tw, th, rx=th / 2, fill=s.lin([(0, "#ff6a4a"), (55, RED), (100, dark(RED, 0.35))], "0%", "0%", "0%", "100%"))
    s.rect(th / 2, 3, tw - th, 5, rx=2.5, fill="#ffffff", op=0.35)
    s.save("stage/ui/boss_bar_fill.svg")


# (glob on the path under content/art, pivot, used by) for the asset list of build.py
RULES = [
    ("stage/tiles/ground_fill*", "top left; tiles both ways", "Earth below tall ground of the stage"),
    ("stage/tiles/ground_*", "top left on the walking surface; 100 x 200 px = 1 x 2 units, the middle piece repeats sideways",
     "Stage ground (tag plataformas): left end, middle, right end"),
    ("stage/tiles/bridge*", "top left; surface at y=6; repeats sideways", "Hidden bridge that a DoorCollider switches on"),
    ("stage/tiles/post*", "top centre", "Wooden post under ledges and at the arena gate"),
    ("stage/controls/button_*", "centre", "Stage thumb controls: CanvasControllClick left/right, CanvasButtonClick jump (0) and hammer (1)"),
    ("stage/ui/signpost_*", "centre", "Main menu \"Bonus stage\" signpost (StageEntry; the label sits on the plank)"),
    ("stage/ui/finished_mark*", "centre", "StageEntry mark shown once the stage was finished (setting stageFinished)"),
    ("stage/ui/boss_bar_frame*", "top centre; 520 x 64 px, track at (76,20) 428 x 24",
     "BossHealthBar plate of the stage overlay (templates/stage/Controls, child \"BossBar\")"),
    ("stage/ui/boss_bar_fill*", "left; 428 x 24 px, laid over the frame's track",
     "BossHealthBar fill (Image, horizontal fill = the boss's health share)"),
]


def backgrounds():
    s = Svg(1280, 720)
    s.rect(0, 0, 1280, 720, fill=s.lin([(0, "#ffb88a"), (45, "#ffd9a8"), (100, "#fff2d0")], "0%", "0%", "0%", "100%"))
    s.circle(960, 220, 90, fill=s.rad([(0, "#fffbe0"), (60, "#ffe27a", 0.9), (100, "#ffe27a", 0)]))
    for (x, y, k) in ((140, 120, 1.0), (520, 70, 0.7), (1100, 140, 0.9)):
        for (dx, dy, r) in ((0, 0, 40), (40, -14, 48), (86, 0, 36)):
            s.circle(x + dx * k, y + dy * k, r * k, fill="#ffffff", op=0.7)
    s.save("stage/background/sky.svg")
    s = Svg(1280, 720)
    # starts and ends at the same height so the layer repeats sideways without a seam
    s.path("M0 450 L120 330 L220 420 L360 260 L500 410 L620 300 L760 430 L900 280 L1040 400 L1160 310 L1280 450 L1280 720 L0 720 Z",
           fill="#9a8cb8")
    s.path("M360 260 L320 310 L350 300 L380 316 L400 290 Z M900 280 L860 330 L900 318 L930 330 Z", fill="#ffffff", op=0.8)
    s.save("stage/background/mountains.svg")
    s = Svg(1280, 720)
    # the same height and slope at both edges, trees clear of the edges: repeats sideways
    s.path("M0 550 Q200 470 420 530 Q640 590 860 510 Q1080 440 1280 550 L1280 720 L0 720 Z", fill="#6fa64a")
    for i, x in enumerate((110, 320, 530, 760, 980, 1170)):
        embed(s, SAVED["world/deco_tree_pine.svg"], "translate(%d %d) scale(1.3)" % (x - 52, 560 - 166 + (i % 2) * 20), "p%d" % i)
    s.save("stage/background/hills.svg")


def screens():
    for name in ("intro", "end"):
        s = Svg(1280, 720)
        embed(s, SAVED["stage/background/sky.svg"], "", "a")
        embed(s, SAVED["stage/background/mountains.svg"], "", "b")
        embed(s, SAVED["stage/background/hills.svg"], "", "c")
        if name == "intro":
            embed(s, SAVED["stage/hero/hero_attack_1.svg"], "translate(120 300) scale(3.4)", "h")
            embed(s, SAVED["stage/boss/boss_attack.svg"], "translate(760 180) scale(4.4)", "k")
        else:
            embed(s, SAVED["stage/hero/hero_jump.svg"], "translate(460 240) scale(3.4)", "h")
            for i, (x, y) in enumerate(((300, 200), (900, 250), (1040, 400))):
                s.poly(star_points(x, y, 40, 18), fill=GOLD, stroke=INK, sw=4)
        s.save("stage/screens/%s.svg" % name)


def main():
    character("hero", "hero", HERO, HERO_POSES, 128)
    for name, P in STAGE_ENEMIES.items():
        character("enemies", name, P, dict(ENEMY_POSES, **ENEMY_POSE_OVERRIDES.get(name, {})), 128)
    character("boss", "boss", BOSS, BOSS_POSES, 256)
    props()
    tiles()
    controls()
    signpost_picture(False)
    signpost_picture(True)
    finished_mark()
    boss_bar()
    backgrounds()
    screens()


if __name__ == "__main__":
    import world
    world.main()
    main()
