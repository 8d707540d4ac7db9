"""Scenery that lives: figures that walk a tour, things that play on an interval, and the
controllers that animate them.

    python3 tools/art/scenery.py      # pictures under content/art/scenery/ and the
                                      # controllers under content/animations/scenery/
    python3 tools/art/scenery.py --screens [CONTENT]
                                      # the "Scenery" of the main menu and the level map
                                      # (templates/ui/MainMenu.json, LevelMap.json)

Walking figures (ObjectAnimated) are drawn like the road enemies, 64 x 64 px with the feet at
(50, 94) of a 100 x 100 design space: four directions of four frames, the RIGHT directions
mirrored from the LEFT ones, and frame 0 doubles as the standing pose of a rest. Their
controllers have the booleans FRONT_LEFT, BLACK_LEFT, BLACK_RIGHT, FRONT_RIGHT, NONE and the
float ANIM_SPEED (the playback multiplier of the walk).

Interval pieces (ObjectAnimatedCD) have a resting picture and a clip that plays once on the
trigger PLAY; the clip's end calls AnimationFinish, whose trigger NONE takes the piece back.
"""
import json
import math
import os

import enemies
from enemies import humanoid, hat_helm, hat_cap, hat_hood
from svg import Svg, INK, INK_SOFT, GOLD, GOLD_DK, CREAM, RED, STONE, WOOD, light, dark, shadow, f

ANIM_ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content", "animations",
                                          "scenery"))

DIRS = ["front_left", "black_left", "black_right", "front_right"]
DIR_PARAMS = {"front_left": "FRONT_LEFT", "black_left": "BLACK_LEFT", "black_right": "BLACK_RIGHT",
              "front_right": "FRONT_RIGHT"}
FRAMES = 4
WALK_FPS = 8


def human_face(s, P, x, y, r, sw):
    for ex in (x - r * 0.38, x + r * 0.3):
        s.ellipse(ex, y - 1, r * 0.15, r * 0.2, fill=INK)
    s.ellipse(x - r * 0.05, y + r * 0.18, r * 0.14, r * 0.11, fill=dark(P["skin"], 0.2))
    s.path("M%s %s Q%s %s %s %s" % (f(x - r * 0.3), f(y + r * 0.45), f(x), f(y + r * 0.6), f(x + r * 0.25),
                                    f(y + r * 0.42)), stroke=INK, sw=sw * 0.7)
    s.ellipse(x - r * 0.55, y + r * 0.3, r * 0.16, r * 0.1, fill="#e9877a", op=0.6)


def open_helm(s, P, x, y, r, front, sw):
    """A guard's kettle helmet: the face stays free under its brim."""
    col = P.get("hatcol", "#aeb8c8")
    s.path("M%s %s Q%s %s %s %s Z" % (f(x - r * 0.95), f(y - r * 0.2), f(x), f(y - r * 1.55), f(x + r * 0.95),
                                      f(y - r * 0.2)), fill=enemies.grad(s, col), stroke=INK, sw=sw)
    s.ellipse(x, y - r * 0.22, r * 1.3, r * 0.26, fill=dark(col, 0.15), stroke=INK, sw=sw * 0.8)
    s.ellipse(x - r * 0.35, y - r * 0.85, r * 0.3, r * 0.16, fill="#ffffff", op=0.35)
    plume = P.get("plume")
    if plume:
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x), f(y - r * 1.4), f(x + r * 0.5), f(y - r * 2.3), f(x + r * 1.4),
                                                       f(y - r * 1.7), f(x + r * 0.6), f(y - r * 1.55), f(x + r * 0.2),
                                                       f(y - r * 1.3)), fill=enemies.grad(s, plume), stroke=INK, sw=sw * 0.7)


def straw_hat(s, P, x, y, r, front, sw):
    col = P.get("hatcol", "#e3c26a")
    s.ellipse(x, y - r * 0.35, r * 1.55, r * 0.38, fill=enemies.grad(s, col), stroke=INK, sw=sw)
    s.path("M%s %s Q%s %s %s %s Z" % (f(x - r * 0.75), f(y - r * 0.4), f(x), f(y - r * 1.5), f(x + r * 0.75),
                                      f(y - r * 0.4)), fill=enemies.grad(s, col), stroke=INK, sw=sw)
    s.rect(x - r * 0.74, y - r * 0.62, r * 1.48, r * 0.22, fill=P.get("band", RED), stroke=INK, sw=sw * 0.5)


def spear(s, P, x, y, sw, behind=False):
    s.path("M%s %s L%s %s" % (f(x), f(y + 10), f(x + 1), f(y - 40)), stroke=INK, sw=sw * 2.1)
    s.path("M%s %s L%s %s" % (f(x), f(y + 10), f(x + 1), f(y - 40)), stroke=WOOD, sw=sw * 1.0)
    s.poly([(x - 2.5, y - 39), (x + 4.5, y - 39), (x + 1, y - 50)], fill="#dfe4ea", stroke=INK, sw=sw * 0.7)


def basket(s, P, x, y, sw, behind=False):
    s.path("M%s %s Q%s %s %s %s" % (f(x - 6), f(y - 4), f(x), f(y - 14), f(x + 6), f(y - 4)), stroke=INK, sw=sw * 0.8)
    s.path("M%s %s L%s %s L%s %s L%s %s Z" % (f(x - 7), f(y - 4), f(x + 7), f(y - 4), f(x + 5), f(y + 6), f(x - 5), f(y + 6)),
           fill=enemies.grad(s, "#c58a45"), stroke=INK, sw=sw * 0.8)
    for k, col in ((-3, RED), (2, "#f2a23a")):
        s.circle(x + k, y - 5, 2.6, fill=col, stroke=INK, sw=sw * 0.4)


# The walking figures: enemies' rig with people's faces, dress and tools.
FIGURES = {
    "guard": dict(rig=humanoid, skin="#f1c9a0", cloth="#3e6fb0", head=12, scale=0.82, wide=1.0, face=human_face,
                  hat=open_helm, hatcol="#b8c2d2", plume=RED, belt="#5a3d26", legs="#3a4f7a", boots="#4a3222",
                  shield=True, shieldcol="#3e6fb0", custom_weapon=spear),
    "villager": dict(rig=humanoid, skin="#eec39a", cloth="#7a9a3a", head=12, scale=0.78, wide=0.95, face=human_face,
                     hat=straw_hat, hatcol="#e3c26a", belt="#6b4a2a", legs="#6b5a3a", boots="#4a3222",
                     custom_weapon=basket),
    "monk": dict(rig=humanoid, skin="#e8b98e", cloth="#8a5a34", head=12, scale=0.8, wide=1.05, face=human_face,
                 hat=None, torso=enemies.robe, trim=GOLD, belt="#e3c26a", legs="#6e4526", boots="#4a3222",
                 custom_weapon=None),
}


def draw_figure(name, direction, fr):
    P = dict(FIGURES[name])
    s = Svg(64, 64, (0, 0, 100, 100))
    sw = 3.4
    view = "front" if direction.startswith("front") else "back"
    shadow(s, 50, 94, 20 * P.get("scale", 1), 5)
    s.open("translate(100 0) scale(-1 1)" if direction.endswith("right") else None)
    hand = P.pop("custom_weapon", None)
    P["weapon"] = None
    humanoid(s, P, view, fr, sw)
    if hand:
        # the tool in the front hand, drawn over the figure like the enemies' weapons
        sc = P.get("scale", 1.0) * 1.1
        bw = 15 * P.get("wide", 1.0)
        hx = 50 + (bw + 2 - 50 + 50) * 1.0
        x = 50 + (bw + 2) * sc
        y = 94 - (94 - (70 + enemies.SWING[fr] * 0.3 + enemies.BOB[fr])) * sc
        hand(s, P, x, y, sw)
    s.close()
    s.marker("pivot", 50, 94)
    s.save("scenery/%s_%s_%d.svg" % (name, direction, fr))


def cart(direction, fr):
    """A hand cart of hay, seen from the side; it faces left for the LEFT directions."""
    s = Svg(80, 64, (0, 0, 125, 100))
    sw = 3.2
    shadow(s, 62, 92, 44, 6)
    s.open("translate(125 0) scale(-1 1)" if direction.endswith("right") else None)
    # the hay
    s.path("M24 52 Q30 26 56 30 Q70 18 86 30 Q104 28 104 52 Z", fill=enemies.grad(s, "#e8c65a"), stroke=INK, sw=sw)
    for k in range(5):
        x = 34 + k * 14
        s.path("M%d 48 Q%d 38 %d 34" % (x, x + 3, x + 7), stroke=GOLD_DK, sw=1.6)
    # the box
    s.rect(18, 50, 92, 22, rx=4, fill=enemies.grad(s, WOOD), stroke=INK, sw=sw)
    s.line(22, 61, 106, 61, dark(WOOD, 0.35), 2)
    for x in (40, 64, 88):
        s.line(x, 52, x, 70, dark(WOOD, 0.35), 2)
    # the handles reach forward (to the left)
    s.path("M20 58 L2 66", stroke=INK, sw=sw * 2)
    s.path("M20 58 L2 66", stroke=light(WOOD, 0.2), sw=sw * 0.9)
    # a wheel that turns: spokes step 22.5 degrees a frame
    cx, cy, r = 78, 78, 15
    s.circle(cx, cy, r, fill=dark(WOOD, 0.25), stroke=INK, sw=sw)
    s.circle(cx, cy, r - 4, fill=enemies.grad(s, light(WOOD, 0.15)), stroke=INK, sw=sw * 0.6)
    a0 = -fr * 22.5
    for k in range(4):
        a = math.radians(a0 + k * 45)
        s.line(cx - (r - 4) * math.cos(a), cy - (r - 4) * math.sin(a), cx + (r - 4) * math.cos(a),
               cy + (r - 4) * math.sin(a), INK_SOFT, 2.4)
    s.circle(cx, cy, 3.5, fill=GOLD, stroke=INK, sw=1.6)
    # the leg that keeps it level at rest
    s.path("M30 72 L28 88", stroke=INK, sw=sw * 1.6)
    s.path("M30 72 L28 88", stroke=WOOD, sw=sw * 0.7)
    s.close()
    s.marker("pivot", 62, 94)
    s.save("scenery/cart_%s_%d.svg" % (direction, fr))


# ----------------------------------------------------------------------------- interval pieces

def windmill(fr):
    """A windmill, 128 x 160, bottom centre. Frame 0 rests; the clip turns the sails a quarter."""
    s = Svg(128, 160)
    shadow(s, 64, 152, 44, 7)
    s.path("M40 152 L50 70 L78 70 L88 152 Z", fill=s.lin([(0, light(STONE, 0.3)), (100, dark(STONE, 0.3))]),
           stroke=INK, sw=3)
    for y in (92, 112, 132):
        s.line(47, y, 81, y, dark(STONE, 0.3), 2)
    s.rect(56, 128, 16, 24, rx=7, fill=dark(WOOD, 0.3), stroke=INK, sw=2.5)
    s.path("M44 72 L64 48 L84 72 Z", fill=s.lin([(0, light(RED, 0.2)), (100, dark(RED, 0.3))]), stroke=INK, sw=3)
    cx, cy = 64, 66
    a0 = fr * 90.0 / 8
    for k in range(4):
        s.open("rotate(%s %d %d)" % (f(a0 + k * 90), cx, cy))
        s.rect(cx - 3, cy - 56, 6, 52, fill=WOOD, stroke=INK, sw=2)
        s.rect(cx + 3, cy - 54, 13, 40, fill=s.lin([(0, CREAM), (100, "#d9c9a4")]), stroke=INK, sw=2)
        for y in range(-46, -16, 10):
            s.line(cx + 3, cy + y, cx + 16, cy + y, INK_SOFT, 1.2)
        s.close()
    s.circle(cx, cy, 6, fill=GOLD, stroke=INK, sw=2.5)
    s.save("scenery/windmill_%d.svg" % fr)


def birds(fr):
    """Three birds on a fence rail, 128 x 96, bottom centre. The clip lifts them off in a loop
    over the fence and lands them again."""
    s = Svg(128, 96)
    shadow(s, 64, 90, 50, 5)
    for x in (16, 64, 112):
        s.rect(x - 4, 46, 8, 44, rx=2, fill=enemies.grad(s, WOOD), stroke=INK, sw=2.5)
    s.rect(8, 52, 112, 8, rx=3, fill=enemies.grad(s, light(WOOD, 0.1)), stroke=INK, sw=2.5)
    n = 10  # frames of the clip; frame 0 is the rest
    for i, (bx, col) in enumerate(((36, "#5a6e8c"), (64, "#8c5a3a"), (92, "#4a4a5a"))):
        t = 0.0 if fr == 0 else fr / float(n)
        lift = math.sin(math.pi * t) * (34 + i * 6)
        drift = math.sin(2 * math.pi * t) * (10 - i * 8)
        x, y = bx + drift, 48 - lift
        flying = fr != 0 and 0.08 < t < 0.92
        s.ellipse(x, y, 8, 6, fill=enemies.grad(s, col), stroke=INK, sw=2)
        s.circle(x - 6, y - 5, 4.2, fill=enemies.grad(s, col), stroke=INK, sw=1.8)
        s.poly([(x - 10, y - 5), (x - 14, y - 3.5), (x - 10, y - 3)], fill=GOLD, stroke=INK, sw=1)
        s.circle(x - 7, y - 6, 0.9, fill=INK)
        if flying:
            up = (fr % 2) == 0
            wy = y - 12 if up else y + 6
            s.path("M%s %s Q%s %s %s %s" % (f(x - 2), f(y - 2), f(x + 4), f(wy), f(x + 12), f(wy + (2 if up else -2))),
                   fill=dark(col, 0.2), stroke=INK, sw=1.8)
        else:
            s.path("M%s %s L%s %s" % (f(x + 7), f(y), f(x + 12), f(y + 2)), stroke=INK, sw=2)
    s.save("scenery/birds_%d.svg" % fr)


def fountain(fr):
    """A stone fountain, 96 x 96, bottom centre. Frame 0 trickles; the clip throws a jet up."""
    s = Svg(96, 96)
    shadow(s, 48, 90, 40, 6)
    s.ellipse(48, 76, 40, 12, fill=s.lin([(0, light(STONE, 0.3)), (100, dark(STONE, 0.35))]), stroke=INK, sw=3)
    s.ellipse(48, 72, 32, 8, fill=s.lin([(0, "#8fd3f4"), (100, "#3e8fe0")]), stroke=INK, sw=2)
    s.rect(42, 46, 12, 26, rx=3, fill=s.lin([(0, light(STONE, 0.3)), (100, dark(STONE, 0.3))]), stroke=INK, sw=2.5)
    s.ellipse(48, 46, 14, 5, fill=STONE, stroke=INK, sw=2.5)
    h = [4, 14, 26, 34, 30, 20, 10][fr] if fr < 7 else 4
    top = 42 - h
    s.path("M46 44 Q44 %s 48 %s Q52 %s 50 44 Z" % (f(top + 6), f(top), f(top + 6)), fill="#bfe8ff", stroke="#3e8fe0", sw=1.5)
    for side in (-1, 1):
        s.path("M48 %s Q%s %s %s 70" % (f(top + 2), f(48 + side * (10 + h * 0.4)), f(top - 2), f(48 + side * (18 + h * 0.3))),
               stroke="#bfe8ff", sw=2.2, op=0.9)
    if fr > 0:
        for k in range(4):
            a = math.radians(200 + k * 45 + fr * 9)
            s.circle(48 + math.cos(a) * (12 + h * 0.5), top + 6 - math.sin(a) * 4, 1.8, fill="#ffffff", op=0.85)
    s.ellipse(38, 70, 8, 2, fill="#ffffff", op=0.4)
    s.save("scenery/fountain_%d.svg" % fr)


def campfire(fr):
    """A campfire, 64 x 64, bottom centre. Frame 0 smoulders; the clip flares with sparks."""
    s = Svg(64, 64)
    shadow(s, 32, 58, 26, 5)
    for x1, x2 in ((10, 54), (54, 10)):
        s.path("M%d 56 L%d 46" % (x1, x2), stroke=INK, sw=9)
        s.path("M%d 56 L%d 46" % (x1, x2), stroke=WOOD, sw=5.5)
    for k in range(6):
        a = math.radians(k * 60)
        s.ellipse(32 + math.cos(a) * 20, 56 + math.sin(a) * 4, 5, 3.5, fill=STONE, stroke=INK, sw=1.6)
    h = [10, 18, 26, 30, 24, 16][fr] if fr < 6 else 10
    s.path("M22 52 Q18 %s 32 %s Q46 %s 42 52 Z" % (f(52 - h * 0.6), f(52 - h * 1.3), f(52 - h * 0.6)),
           fill=s.lin([(0, "#fff27a"), (60, "#f4a23a"), (100, RED)], "0%", "0%", "0%", "100%"), stroke=INK, sw=2)
    s.path("M27 52 Q26 %s 32 %s Q38 %s 37 52 Z" % (f(52 - h * 0.4), f(52 - h * 0.85), f(52 - h * 0.4)), fill="#fff7c0")
    if fr > 0:
        for k in range(3):
            y = 52 - h - 4 - ((fr * 6 + k * 9) % 20)
            s.circle(26 + k * 6 + (fr % 2) * 2, y, 1.6, fill=GOLD, op=0.9)
    s.save("scenery/campfire_%d.svg" % fr)


def coin():
    """A gold coin in flight, 32 x 32, centre: the particle of the coins a killed enemy drops."""
    s = Svg(32, 32)
    s.circle(16, 17, 12, fill=GOLD_DK, stroke=INK, sw=2.2)
    s.circle(16, 15, 12, fill=s.lin([(0, light(GOLD, 0.45)), (100, GOLD_DK)]), stroke=INK, sw=2.2)
    s.circle(16, 15, 7, stroke=GOLD_DK, sw=1.6)
    s.ellipse(12, 10, 5, 2.6, fill="#ffffff", op=0.45)
    s.save("scenery/coin.svg")


# ----------------------------------------------------------------------------- controllers

def write_controller(name, data):
    os.makedirs(ANIM_ROOT, exist_ok=True)
    with open(os.path.join(ANIM_ROOT, name + ".json"), "w") as fh:
        json.dump(data, fh, indent=2)
        fh.write("\n")


def walker_controller(name):
    """Four walk cycles turned by the direction booleans; each falls back to its standing pose
    (frame 0) when its boolean is cleared, so a figure at rest stands facing the way it came."""
    params = [{"name": p, "type": "bool", "default": False}
              for p in ("FRONT_LEFT", "BLACK_LEFT", "BLACK_RIGHT", "FRONT_RIGHT", "NONE")]
    params.append({"name": "ANIM_SPEED", "type": "float", "default": 1.0})
    states, any_state = [], []
    for d in DIRS:
        walk = "Walk_" + DIR_PARAMS[d]
        rest = "Rest_" + DIR_PARAMS[d]
        frames = ["art/scenery/%s_%s_%d.svg" % (name, d, k) for k in range(FRAMES)]
        states.append({"name": walk, "frames": frames, "frameRate": WALK_FPS, "speedParameter": "ANIM_SPEED",
                       "transitions": [{"to": rest, "conditions": [
                           {"parameter": DIR_PARAMS[d], "op": "==", "value": False}]}]})
        states.append({"name": rest, "frames": frames[:1], "loop": False})
        any_state.append({"to": walk, "conditions": [{"parameter": DIR_PARAMS[d], "op": "==", "value": True}]})
    write_controller(name, {"parameters": params, "defaultState": "Rest_FRONT_LEFT", "states": states,
                            "anyState": any_state})


def interval_controller(name, frames, fps):
    """Rest on frame 0; PLAY runs the clip once; its end calls AnimationFinish, whose NONE
    brings the piece back to rest."""
    pics = ["art/scenery/%s_%d.svg" % (name, k) for k in range(frames)]
    write_controller(name, {
        "parameters": [{"name": "PLAY", "type": "trigger"}, {"name": "NONE", "type": "trigger"}],
        "defaultState": "Rest",
        "states": [
            {"name": "Rest", "frames": pics[:1], "loop": False,
             "transitions": [{"to": "Play", "conditions": [{"parameter": "PLAY"}]}]},
            {"name": "Play", "frames": pics[1:] + pics[:1], "frameRate": fps, "loop": False,
             "onEnd": "AnimationFinish",
             "transitions": [{"to": "Rest", "conditions": [{"parameter": "NONE"}]}]},
        ]})


# ----------------------------------------------------------------------------- the menu screens
# Figures on a screen of the user interface live in the world like everywhere else (their
# colliders meet their tour points) and CanvasFigure shows them on the canvas, 100 px per
# unit from the "Scenery" object, which is placed far from the play field (and the two screens
# far from each other) so nothing else ever meets them. Positions below are in the screen's
# logical pixels (1280 x 720, y down); the figure's feet or the piece's base stand there.
SCREENS = {
    "MainMenu.json": {
        "origin": (0.0, 1000.0), "scale": 1.0,
        "tours": [
            # a guard on his round in front of the castle
            ("guard", [(870, 492), (1225, 492), (1225, 520), (870, 520)], 3.0),
            # a hay cart along the bottom of the meadow
            ("cart", [(900, 694), (1230, 694)], 4.0),
        ],
        "pieces": [("windmill", (95, 372), 7.0), ("birds", (330, 700), 5.0)],
    },
    "LevelMap.json": {
        "origin": (0.0, 2000.0), "scale": 0.6,
        "tours": [
            ("villager", [(335, 625), (445, 625)], 3.0),
            ("guard", [(795, 470), (795, 625)], 3.5),
            ("monk", [(880, 630), (960, 630)], 4.0),
        ],
        "pieces": [("windmill", (110, 520), 6.0), ("birds", (1000, 540), 5.0)],
    },
}
PX_PER_UNIT = 100.0


def screen_scenery(spec):
    """The "Scenery" object of a screen: UI figures with their tours and interval pieces."""
    ox, oy = spec["origin"]

    def world(p):
        """The local position under the "Scenery" object of a point of the screen."""
        return [round((p[0] - 640) / PX_PER_UNIT, 3), round((360 - p[1]) / PX_PER_UNIT, 3), 0]

    def heading(a, b):
        up = b[1] < a[1]  # screen y runs down
        if b[0] < a[0]:
            return "BLACK_LEFT" if up else "FRONT_LEFT"
        return "BLACK_RIGHT" if up else "FRONT_RIGHT"

    sc = spec["scale"]
    children = []
    for k, (figure, pts, rest) in enumerate(spec["tours"]):
        tour = "Tour%d" % k
        points = []
        for i, p in enumerate(pts):
            points.append({"template": "templates/scenery/TourPoint", "name": "P%d" % i, "position": world(p),
                           "overrides": {"WayPoint": {"animationWalkPosition": heading(p, pts[(i + 1) % len(pts)])}}})
        children.append({"name": tour, "children": points})
        children.append({"template": "templates/scenery/ui_%s" % figure, "name": "%s%d" % (figure.title(), k),
                         "position": world(pts[0]), "scale": [sc, sc, 1],
                         "overrides": {"ObjectAnimated": {
                             "wayPoints": ["Scenery/%s/P%d" % (tour, i) for i in range(len(pts))],
                             "currentAnimationWalkPosition": heading(pts[0], pts[1]),
                             "delayNextMovement": rest}}})
    for piece, p, delay in spec["pieces"]:
        children.append({"template": "templates/scenery/ui_%s" % piece, "name": piece.title(),
                         "position": world(p), "scale": [sc, sc, 1],
                         "overrides": {"ObjectAnimatedCD": {"delay": delay}}})
    return {"name": "Scenery", "position": [ox, oy, 0],
            "components": [{"type": "UiRect", "size": [1280, 720]}], "children": children}


def screens(content):
    for name, spec in SCREENS.items():
        path = os.path.join(content, "templates", "ui", name)
        with open(path) as fh:
            tree = json.load(fh)
        kids = [c for c in tree.get("children", []) if c.get("name") != "Scenery"]
        # drawn right after the screen's background (the first child, or the screen's own picture)
        at = 1 if name == "MainMenu.json" else 0
        kids.insert(at, screen_scenery(spec))
        tree["children"] = kids
        with open(path, "w") as fh:
            fh.write(json.dumps(tree, indent=1) + "\n")


def main():
    import sys
    if "--screens" in sys.argv:
        rest = sys.argv[sys.argv.index("--screens") + 1:]
        screens(rest[0] if rest else os.path.join(os.path.dirname(ANIM_ROOT), ".."))
        return
    for name in FIGURES:
        for d in DIRS:
            for fr in range(FRAMES):
                draw_figure(name, d, fr)
        walker_controller(name)
    for d in DIRS:
        for fr in range(FRAMES):
            cart(d, fr)
    walker_controller("cart")
    for fr in range(9):
        windmill(fr)
    interval_controller("windmill", 9, 10)
    for fr in range(10):
        birds(fr)
    interval_controller("birds", 10, 8)
    for fr in range(7):
        fountain(fr)
    interval_controller("fountain", 7, 8)
    for fr in range(6):
        campfire(fr)
    interval_controller("campfire", 6, 8)
    coin()


if __name__ == "__main__":
    main()
