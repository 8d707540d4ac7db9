"""Writes content/scenes/fase1.json, the side-scrolling stage, from the layout below.

    python3 tools/stage/fase1.py

World units, y up, 100 px = 1 unit. The hero stands about 1.2 units tall; the camera shows
12.8 x 7.2 units. A fall to y = -0.2 puts the hero back at the start, so every walking surface
sits at y = 1 or higher and the pits open below the bottom of the view (y = 0). The hero's
numbers and the gaps they allow are in content/stage/hero.md; tests/content/StageScenesTest
checks this layout against them.

The way through needs no ladder: the touch controls have no up and down, so the ladders lead
to hearts off the way (keyboard players climb them with the arrow keys).
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "scenes", "fase1.json")

BOTTOM = -1.0  # earth is drawn down to here, below the view

# Ground: (name, left x, right x, walking surface y). Whole units: tiles are 1 unit wide.
GROUND = [
    ("Ground_Start", 0, 10, 1),
    ("Ground_Step", 10, 14, 2),
    ("Ground_Meadow", 16, 26, 1),
    ("Ground_Field", 29, 40, 1),
    ("Ground_Plateau", 46, 58, 4),
    ("Ground_Door", 61, 72, 2),
    ("Ground_FarSide", 82, 92, 2),
    ("Ground_Approach", 99, 106, 2),
    ("Ground_Arena", 108, 128, 2),
]
# Floating ledges: (name, centre x, surface y, pieces); each piece is a 1.28-unit platform.
LEDGES = [
    ("Ledge_Meadow", 25, 4.5, 2),
    ("Ledge_Field_1", 33, 2.6, 1),
    ("Ledge_Field_2", 36.5, 4.0, 1),
    ("Ledge_Door", 70, 5.5, 2),
    ("Ledge_Approach", 102.5, 3.5, 2),
]
# Ladders ("escadas"): (name, x, bottom y, top y). The top stands a unit above its ledge so a
# climber's feet clear the ledge before stepping off.
LADDERS = [
    ("Ladder_Meadow", 23.2, 1, 5.6),
    ("Ladder_Door", 67.8, 2, 6.6),
]
# Moving platforms (PlataformaVertical): (name, x, lowest surface y, highest surface y, speed)
LIFTS = [
    ("Lift_Plateau", 42.0, 1.0, 4.2, 1.4),
    ("Lift_Pit", 95.5, 0.8, 3.2, 1.2),
]
LIFT_WIDTH = 2.56  # two 1.28 pieces
# The hidden bridge over the chasm and the door that switches it on.
BRIDGE = ("Bridge", 72, 82, 2)
DOOR = ("Door", 69.5, 2)
# Hearts: (x, y) of their centres, clear of every trigger.
# The last one waits on the approach, not in the arena, where the boss would walk through it.
HEARTS = [(25.0, 5.4), (36.5, 4.9), (52.0, 5.6), (70.0, 6.4), (102.5, 4.4), (100.3, 3.7)]
# "Edge" markers where patrolling enemies turn: (x, surface y)
EDGES = [(16.6, 1), (22.4, 1), (25.4, 1), (29.6, 1), (35.0, 1), (39.4, 1), (46.6, 4), (57.4, 4), (82.6, 2), (91.4, 2)]
# Stage enemies: (kind, x, surface y, facing right). Patrols walk between two Edge markers
# and keep clear of ladders, doors and hearts (any other trigger starts a fight); runners
# stand until they see the hero; throwers face the way the hero comes. Each one's sight
# reaches less than half a view ahead, so the player sees it first.
ENEMIES = [
    ("PatrolEnemy", 19.5, 1, True),   # meadow, between the first edge and the one before the ladder
    ("PatrolEnemy", 32.0, 1, True),   # field, under the first ledge
    ("RunEnemy", 38.5, 1, False),     # field's far end
    ("PatrolEnemy", 52.0, 4, False),  # plateau, under its heart
    ("RangedEnemy", 56.6, 4, False),  # plateau's far end, throwing back at the lift
    ("RangedEnemy", 65.5, 2, False),  # before the door
    ("PatrolEnemy", 86.5, 2, True),   # far side of the bridge
    ("RunEnemy", 90.6, 2, False),     # far side, by the pit
    ("RangedEnemy", 104.6, 2, False), # the approach, before the arena
]
# The boss: feet on the arena's floor between the middle and the right end, facing left, close
# enough to the middle that a hero who steps into the arena sees it and is seen.
BOSS = (120.5, 2)
# The boss arena's markers: (tag, x, y of the marker's centre)
ARENA = [("leftColider", 109.0, 2.6), ("rightColider", 127.0, 2.6), ("centerColider", 118.0, 2.6),
         ("centerTopColider", 118.0, 6.2)]
HERO_START = (4.0, 1.05)  # clear of the thumb controls in the bottom-left corner
LEVEL = (0.0, 0.0, 131.0, 12.0)  # left, bottom, right, top of what the camera may show


def r(v):
    return round(v, 3)


def sprite(name, path, x, y, pivot, layer=0, scale=None):
    o = {"name": name, "position": [r(x), r(y), 0],
         "components": [{"type": "SpriteRenderer", "sprite": path, "pivot": pivot, "sortingLayer": layer}]}
    if scale:
        o["scale"] = [r(scale[0]), r(scale[1]), 1]
    return o


# The arena's far wall: earth without a "plataformas" tag, so touching it never ends a jump.
WALL = ("ArenaWall", 128, 131, 9)


def ground(name, x0, x1, y, tag="plataformas"):
    w = x1 - x0
    kids = []
    for i in range(w):
        kind = "left" if i == 0 else "right" if i == w - 1 else "mid"
        kids.append(sprite("Tile_%d" % i, "art/stage/tiles/ground_%s.svg" % kind, i, 0, [0, 1]))
        for row, fy in enumerate(range(int(y) - 2, int(BOTTOM), -1)):
            kids.append(sprite("Fill_%d_%d" % (i, row), "art/stage/tiles/ground_fill.svg", i, fy - y, [0, 1]))
    depth = y - BOTTOM
    o = {"name": name, "tag": tag, "position": [x0, y, 0],
            "components": [{"type": "BoxCollider2D", "layer": "Ground", "size": [w, r(depth)], "offset": [r(w / 2), r(-depth / 2)]}],
            "children": kids}
    if not tag:
        del o["tag"]
    return o


def ledge(name, cx, y, pieces):
    w = 1.28 * pieces
    kids = [sprite("Piece_%d" % i, "art/stage/props/platform.svg", -w / 2 + 1.28 * i, 0.08, [0, 1]) for i in range(pieces)]
    return {"name": name, "tag": "plataformas", "position": [r(cx), r(y), 0],
            "components": [{"type": "BoxCollider2D", "layer": "Ground", "size": [r(w), 0.3], "offset": [0, -0.15]}],
            "children": kids}


def ladder(name, x, y0, y1):
    h = y1 - y0
    n = max(1, round(h / 1.28))
    k = h / (n * 1.28)
    kids = [sprite("Rungs_%d" % i, "art/stage/props/ladder.svg", 0, 1.28 * k * i, [0.5, 0], -1, (1, k)) for i in range(n)]
    return {"name": name, "tag": "escadas", "position": [r(x), r(y0), 0],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "layer": "Ground", "size": [0.5, r(h)], "offset": [0, r(h / 2)]}],
            "children": kids}


def lift(name, x, low, high, speed):
    # PlataformaVertical moves its platform's local position to the markers' world positions,
    # so the lift's root stays at the world origin.
    return {"name": name, "position": [0, 0, 0],
            "components": [{"type": "PlataformaVertical", "inicio": name + "/Inicio", "fim": name + "/Fim",
                            "plataforma": name + "/Plataforma", "speed": speed}],
            "children": [
                {"name": "Inicio", "position": [r(x), r(low), 0]},
                {"name": "Fim", "position": [r(x), r(high), 0]},
                {"name": "Plataforma", "tag": "plataformas", "position": [r(x), r(low), 0],
                 "components": [
                     {"type": "Rigidbody2D", "bodyType": "kinematic"},
                     {"type": "BoxCollider2D", "layer": "Ground", "size": [LIFT_WIDTH, 0.28], "offset": [0, -0.14]}],
                 "children": [sprite("Piece_%d" % i, "art/stage/props/platform_moving.svg", -LIFT_WIDTH / 2 + 1.28 * i + 0.64, -0.16,
                                     [0.5, 0.5]) for i in range(2)]}]}


def bridge(name, x0, x1, y):
    w = x1 - x0
    return {"name": name, "tag": "plataformas", "active": False, "position": [x0, y, 0],
            "components": [{"type": "BoxCollider2D", "layer": "Ground", "size": [w, 0.3], "offset": [r(w / 2), -0.15]}],
            "children": [sprite("Plank_%d" % i, "art/stage/tiles/bridge.svg", i, 0.06, [0, 1]) for i in range(w)]}


def door(name, x, y):
    return {"name": name, "position": [x, y, 0],
            "components": [
                {"type": "SpriteRenderer", "sprite": "art/stage/props/door.svg", "pivot": [0.5, 0], "sortingLayer": -1},
                {"type": "BoxCollider2D", "isTrigger": True, "layer": "Ground", "size": [0.6, 1.3], "offset": [0, 0.65]},
                {"type": "DoorCollider", "colliderIntro": BRIDGE[0]}]}


def marker(name, tag, x, y, size):
    return {"name": name, "tag": tag, "position": [r(x), r(y), 0],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "layer": "Ground", "size": size}]}


def enemy(i, kind, x, y, facing_right):
    o = {"template": "templates/stage/" + kind, "name": "%s_%d" % (kind, i), "position": [r(x), r(y), 0]}
    if not facing_right:
        # the art faces right: a left-facing enemy is mirrored and says so
        o["scale"] = [-1, 1, 1]
        o["overrides"] = {kind: {"facingRight": False}}
    return o


def scene(camera, parallax):
    objs = [camera]
    objs += parallax
    objs += [ground(*g) for g in GROUND]
    objs.append(ground(*WALL, tag=None))
    objs += [ledge(*l) for l in LEDGES]
    objs += [ladder(*l) for l in LADDERS]
    objs += [lift(*l) for l in LIFTS]
    objs.append(bridge(*BRIDGE))
    objs.append(door(*DOOR))
    objs += [{"template": "templates/stage/Heart", "name": "Heart_%d" % i, "position": [r(x), r(y), 0]}
             for i, (x, y) in enumerate(HEARTS)]
    objs.append({"name": "Edges", "children": [marker("Edge_%d" % i, "Edge", x, y + 0.6, [0.3, 1.0])
                                               for i, (x, y) in enumerate(EDGES)]})
    objs.append({"name": "BossArena", "position": [0, 0, 0],
                 "children": [marker(tag, tag, x, y, [0.4, 1.2]) for tag, x, y in ARENA]})
    objs.append({"name": "Enemies", "children": [enemy(i, *e) for i, e in enumerate(ENEMIES)]})
    objs.append({"template": "templates/stage/Boss", "name": "Boss", "position": [BOSS[0], BOSS[1], 0]})
    objs.append({"template": "templates/stage/Hero", "name": "Hero", "position": [HERO_START[0], HERO_START[1], 0]})
    objs.append({"name": "Music", "components": [
        {"type": "AudioSource", "clip": "sounds/stageMusic.ogg", "loop": True, "playOnAwake": True}]})
    objs.append({"template": "templates/stage/Controls", "name": "Controls"})
    return {"objects": objs}


# The camera follows the hero smoothly, a little ahead of it and with the hero in the lower
# part of the view, and never shows past the level's edges.
CAMERA = {"name": "Main Camera", "position": [6.4, 3.6, -10],
          "components": [{"type": "Camera", "orthographicSize": 3.6, "background": [255, 217, 168, 255]},
                         {"type": "CameraFollow", "target": "Hero", "smoothTime": 0.25, "offset": [1.5, 1.6],
                          "followY": True,
                          "bounds": {"minX": LEVEL[0], "minY": LEVEL[1], "maxX": LEVEL[2], "maxY": LEVEL[3]}}]}
# Background layers, far to near: (picture, factor: 0 moves with the camera, 1 stays in the world)
PARALLAX = [("Sky", "art/stage/background/sky.svg", 0.0, -30), ("Mountains", "art/stage/background/mountains.svg", 0.15, -20),
            ("Hills", "art/stage/background/hills.svg", 0.35, -10)]


def parallax():
    return [{"name": "Background_" + name, "position": [0, 7.2, 5],
             "components": [{"type": "SpriteRenderer", "sprite": art, "pivot": [0, 1], "sortingLayer": layer},
                            {"type": "ParallaxLayer", "factor": factor, "repeatX": True}]}
            for name, art, factor, layer in PARALLAX]


def main():
    data = scene(CAMERA, parallax())
    with open(OUT, "w") as fh:
        json.dump(data, fh, indent=1)
        fh.write("\n")
    print("wrote", OUT)


if __name__ == "__main__":
    main()
