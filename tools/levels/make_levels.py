#!/usr/bin/env python3
"""Writes the fifteen level templates content/templates/levels/level_NN.json.

Each level is described compactly below: its theme and its roads as lists of corner points
(world units, the 1280 x 720 screen spans x -6.4..6.4 and y -3.6..3.6). From that the script
draws the ground, the road surfaces and edges, places the spawn caves and the exit castle,
puts the respawn point, the waypoints and the finish on every road, chooses the build sites
beside the roads and scatters the theme's decorations on the free ground.

    python3 tools/levels/make_levels.py            # writes all fifteen
    python3 tools/levels/make_levels.py --check    # only verifies the files are up to date and
                                                   # that every free build site stays tappable

Standard library only. The output is deterministic (the scatter uses a seed per level).
"""

import json
import math
import os
import random
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT_DIR = os.environ.get("LEVELS_OUT_DIR") or os.path.join(ROOT, "content", "templates", "levels")
TOWER_DIR = os.path.join(ROOT, "content", "templates", "towers")

# ---- Tuning (world units; 1 unit = 100 px at the 1280 x 720 screen) ------------------------
ROAD_WIDTH = 0.9            # walking band of a road
SURFACE_TILE = 1.28         # road_*_surface.svg is 128 px square
EDGE_TILE = 1.28            # road_*_edge.svg is 128 x 24 px
EDGE_THICK = 0.24
TILE_OVERLAP = 0.03         # neighbouring tiles overlap a little so no seam shows
GROUND_TILE = 2.56          # ground_*.svg is 256 px square
SCREEN_HALF_W = 6.4
SCREEN_HALF_H = 3.6
# The play field proper: the banner covers the top and the spell bar the bottom of the screen.
FIELD_TOP = 2.55
FIELD_BOTTOM = -2.55
# Screen corners the level's controls cover (world rectangles x0, y0, x1, y1): the spell bar
# at the bottom left and the counters and buttons along the top. No road or build site goes
# under them.
COVERED = [(-6.4, -3.6, -4.1, -2.25), (-6.4, 2.8, 6.4, 3.6)]
# Where no house, tree, rock or pond stands: under the top bar with its counters and buttons
# (they reach a little lower than the counters' band) and under the bomb panel's corner, so
# nothing the player would like to see is mostly hidden (a treetop may reach under the bar).
# Flowers and pebbles may lie there.
DECO_COVERED = [(-6.4, 2.6, 6.4, 3.6), (-6.4, -3.6, -4.1, -2.25)]
DECO_SEEN_SHARE = 0.6  # of a decoration's height, from its foot, kept out of those corners
# The bomb panel (Canvas/SpellItens, 200 x 120 px, 20 px from the bottom-left corner) as a
# world rectangle. A spawn cave keeps PANEL_CLEARANCE from it on every side, so the player sees
# every cave (and its road's first stretch) whole, and no build site reaches under it.
BOMB_PANEL = (-6.2, -3.4, -4.2, -2.2)
PANEL_CLEARANCE = 0.3
SITE_PANEL_GAP = 0.1         # between a build site's pad and the bomb panel
SITE_W, SITE_H = 1.28, 0.64  # build_site_free.svg, 128 x 64 px, pivot at the pad centre
SITE_TOP_LIMIT = 1.75        # a tower stands 1.36 above its site: keep it below the banner
SITE_BOTTOM_LIMIT = -2.35
SITE_SIDE_LIMIT = 5.75
SITE_GAP_X = 1.4            # two sites side by side
SITE_GAP_Y = 1.0            # two sites one above the other (towers are 1.6 tall)
SITE_ROAD_CLEARANCE = 0.08   # between a pad and the road band
SITE_GRID = 0.05             # spots tried for a pad
SITE_NEAR_ROAD = 0.6         # a pad is at most this far from a road band
TOWER_HEIGHT = 1.36          # from the pad centre to the top of a tower
SITE_CHAIN_REACH = 1.2       # how far two sites may move when one makes room for the other
TAP_CLEARANCE = 0.01         # a free pad's centre stays this far outside every tower's tap area
WAYPOINT_RADIUS = 0.15
FINISH_RADIUS = 0.3
SPAWN_SIZE = (1.6, 1.28)     # marker_spawn.svg, bottom centre
EXIT_SIZE = (1.6, 1.6)       # marker_exit.svg, bottom centre
MARKER_SINK = 0.35           # the marker's base sits this far below the road's end point

# Drawing order: sortingLayer 0 ground, 1 roads (edges under surfaces, so where two roads meet
# the surfaces run into each other), 2 build sites, 3 standing things (order by depth: lower on
# the screen is nearer and drawn later).
LAYER_GROUND, LAYER_ROAD, LAYER_SITE, LAYER_STANDING = 0, 1, 2, 3

THEMES = {
    "meadow": {
        "big": ["deco_house_cottage", "deco_house_farmhouse", "deco_water_pond", "deco_well"],
        "mid": ["deco_tree_oak", "deco_tree_oak", "deco_tree_oak", "deco_tree_pine", "deco_bush", "deco_rock_big"],
        "small": ["deco_bush", "deco_flowers", "deco_flowers", "deco_fence", "deco_rock_small"],
    },
    "autumn": {
        "big": ["deco_house_farmhouse", "deco_house_cottage", "deco_water_pond"],
        "mid": ["deco_tree_autumn", "deco_tree_autumn", "deco_tree_autumn", "deco_tree_oak", "deco_bush", "deco_rock_big"],
        "small": ["deco_mushrooms", "deco_log", "deco_fence", "deco_rock_small", "deco_bush"],
    },
    "snow": {
        "big": ["deco_house_snow_lodge", "deco_water_ice"],
        "mid": ["deco_tree_pine_snow", "deco_tree_pine_snow", "deco_tree_pine_snow", "deco_tree_pine", "deco_rock_snow"],
        "small": ["deco_rock_snow", "deco_rock_small", "deco_log"],
    },
    "desert": {
        "big": ["deco_house_adobe", "deco_water_oasis"],
        "mid": ["deco_tree_palm", "deco_tree_palm", "deco_cactus", "deco_cactus", "deco_rock_sand"],
        "small": ["deco_rock_sand", "deco_rock_small", "deco_cactus"],
    },
    "swamp": {
        "big": ["deco_house_stilt_hut", "deco_water_bog"],
        "mid": ["deco_tree_swamp", "deco_tree_swamp", "deco_tree_swamp", "deco_tree_dead", "deco_reeds", "deco_rock_big"],
        "small": ["deco_reeds", "deco_reeds", "deco_mushrooms", "deco_log", "deco_rock_small"],
    },
}

# Picture sizes in world units (px / 100), from content/art/README.md.
DECO_SIZE = {
    "deco_bush": (0.64, 0.48), "deco_cactus": (0.56, 0.80), "deco_fence": (1.28, 0.48),
    "deco_flowers": (0.48, 0.32), "deco_house_adobe": (1.28, 1.28),
    "deco_house_cottage": (1.28, 1.28), "deco_house_farmhouse": (1.28, 1.28),
    "deco_house_snow_lodge": (1.28, 1.28), "deco_house_stilt_hut": (1.28, 1.28),
    "deco_log": (0.80, 0.40), "deco_mushrooms": (0.48, 0.40), "deco_reeds": (0.48, 0.64),
    "deco_rock_big": (0.96, 0.72), "deco_rock_sand": (0.96, 0.72), "deco_rock_small": (0.48, 0.36),
    "deco_rock_snow": (0.96, 0.72), "deco_tree_autumn": (0.96, 1.28), "deco_tree_dead": (0.96, 1.28),
    "deco_tree_oak": (0.96, 1.28), "deco_tree_palm": (0.96, 1.28), "deco_tree_pine": (0.80, 1.28),
    "deco_tree_pine_snow": (0.80, 1.28), "deco_tree_swamp": (0.96, 1.28),
    "deco_water_bog": (1.92, 1.12), "deco_water_ice": (1.92, 1.12),
    "deco_water_oasis": (1.92, 1.12), "deco_water_pond": (1.92, 1.12), "deco_well": (0.80, 0.96),
}
FLAT_DECOS = {"deco_water_bog", "deco_water_ice", "deco_water_oasis", "deco_water_pond"}

# ---- Scenery that lives -------------------------------------------------------------------
# Figures walking a tour of points on free ground (templates/scenery/<figure>, ObjectAnimated)
# and one piece playing on an interval (ObjectAnimatedCD), per theme. A tour and the figure's
# picture along every leg stay clear of the roads, the build sites with their towers, the
# spawn and exit markers and the level's controls; the decorations are scattered around them.
SCENERY_FIGURES = {
    "meadow": ["villager", "cart"], "autumn": ["villager", "monk"], "snow": ["guard", "monk"],
    "desert": ["guard", "cart"], "swamp": ["monk", "guard"],
}
SCENERY_PIECE = {"meadow": "fountain", "autumn": "campfire", "snow": "campfire",
                 "desert": "fountain", "swamp": "campfire"}
FIGURE_SIZE = {"guard": (0.64, 0.64), "villager": (0.64, 0.64), "monk": (0.64, 0.64),
               "cart": (0.8, 0.64)}
PIECE_SIZE = {"fountain": (0.96, 0.96), "campfire": (0.64, 0.64)}
TOUR_CLEARANCE = 0.1          # between a figure's picture and anything it must not cover
TOUR_TRIES = 4000

# ---- The fifteen levels -------------------------------------------------------------------
# Roads run from the spawn (first point) to the exit (last point) along horizontal and vertical
# stretches. "boss" names the road whose last wave ends with a boss: the level then also gets a
# "BossRoad" along the same way. Levels 1-3 meadow, 4-6 autumn, 7-9 snow, 10-12 desert, 13-15
# swamp (numbers as the player sees them).
LEVELS = [
    # The first level runs from the cave at the bottom right to the castle at the top left:
    # its last stretches pass the sites a new player reads first (top to bottom, left to
    # right), so the first towers still meet the first wave.
    {"theme": "meadow", "roads": [
        [(5.5, -1.3), (3.4, -1.3), (3.4, 1.0), (0.6, 1.0), (0.6, -1.5), (-3.0, -1.5), (-3.0, 1.3),
         (-5.6, 1.3)]]},
    {"theme": "meadow", "boss": 0, "roads": [
        [(-5.6, -1.3), (-3.6, -1.3), (-3.6, 1.4), (-0.8, 1.4), (-0.8, -1.6), (2.0, -1.6), (2.0, 1.2),
         (4.4, 1.2), (4.4, -0.6), (5.5, -0.6)]]},
    {"theme": "meadow", "roads": [
        [(-5.6, 0.2), (-4.2, 0.2), (-4.2, 1.6), (1.0, 1.6), (1.0, -0.2), (-2.2, -0.2), (-2.2, -1.9),
         (4.0, -1.9), (4.0, 0.5), (5.5, 0.5)]]},
    {"theme": "autumn", "boss": 0, "roads": [
        [(-5.6, 1.4), (-1.2, 1.4), (-1.2, 0.0), (5.5, 0.0)],
        [(-5.6, -1.5), (1.6, -1.5), (1.6, 0.0), (5.5, 0.0)]]},
    {"theme": "autumn", "roads": [
        [(-5.6, 1.5), (-2.0, 1.5), (-2.0, -0.3), (2.2, -0.3), (2.2, 1.2), (5.5, 1.2)],
        [(-5.6, -1.5), (0.4, -1.5), (0.4, -0.3), (2.2, -0.3), (2.2, 1.2), (5.5, 1.2)]]},
    {"theme": "autumn", "boss": 1, "roads": [
        [(-5.6, 0.0), (-3.8, 0.0), (-3.8, 1.6), (0.0, 1.6), (0.0, 0.2), (2.4, 0.2), (2.4, -1.6),
         (5.5, -1.6)],
        [(-3.0, -1.75), (-1.6, -1.75), (-1.6, -0.8), (2.4, -0.8), (2.4, -1.6), (5.5, -1.6)]]},
    {"theme": "snow", "roads": [
        [(5.6, 1.6), (2.2, 1.6), (2.2, -0.3), (-1.6, -0.3), (-1.6, 1.2), (-5.5, 1.2)],
        [(5.6, -2.1), (-0.2, -2.1), (-0.2, -0.3), (-1.6, -0.3), (-1.6, 1.2), (-5.5, 1.2)]]},
    {"theme": "snow", "boss": 0, "roads": [
        [(-5.6, 1.6), (-4.0, 1.6), (-4.0, -1.0), (-1.2, -1.0), (-1.2, 1.0), (1.6, 1.0), (1.6, -0.6),
         (5.5, -0.6)],
        [(0.2, -2.0), (3.6, -2.0), (3.6, -0.6), (5.5, -0.6)]]},
    {"theme": "snow", "roads": [
        [(-5.6, 1.3), (-1.0, 1.3), (-1.0, 0.1), (3.4, 0.1), (3.4, 1.0), (5.5, 1.0)],
        [(-5.6, -1.3), (-2.8, -1.3), (-2.8, 0.1), (3.4, 0.1), (3.4, 1.0), (5.5, 1.0)],
        [(5.6, -2.0), (1.2, -2.0), (1.2, 0.1), (3.4, 0.1), (3.4, 1.0), (5.5, 1.0)]]},
    {"theme": "desert", "boss": 1, "roads": [
        [(5.6, 1.5), (2.6, 1.5), (2.6, 0.4), (-1.0, 0.4), (-1.0, -0.6), (-5.5, -0.6)],
        [(5.6, -0.8), (3.8, -0.8), (3.8, -1.9), (0.8, -1.9), (0.8, 0.4), (-1.0, 0.4), (-1.0, -0.6),
         (-5.5, -0.6)],
        [(-5.6, 1.6), (-3.0, 1.6), (-3.0, -0.6), (-5.5, -0.6)]]},
    {"theme": "desert", "roads": [
        [(-5.6, 1.6), (-2.4, 1.6), (-2.4, -0.2), (1.6, -0.2), (1.6, 1.6), (4.0, 1.6), (4.0, 0.2),
         (5.5, 0.2)],
        [(-2.9, -2.0), (3.0, -2.0), (3.0, 0.2), (5.5, 0.2)]]},
    {"theme": "desert", "boss": 0, "roads": [
        [(5.6, 1.6), (2.6, 1.6), (2.6, -0.2), (-1.4, -0.2), (-1.4, 1.6), (-4.4, 1.6), (-4.4, -0.2),
         (-5.5, -0.2)],
        [(5.6, -2.0), (0.6, -2.0), (0.6, -0.2), (-1.4, -0.2), (-1.4, 1.6), (-4.4, 1.6), (-4.4, -0.2),
         (-5.5, -0.2)]]},
    {"theme": "swamp", "roads": [
        [(-5.6, 0.8), (-3.2, 0.8), (-3.2, -1.8), (-0.2, -1.8), (-0.2, 1.5), (3.2, 1.5), (3.2, -0.8),
         (5.5, -0.8)],
        [(5.6, -2.0), (1.4, -2.0), (1.4, -0.8), (3.2, -0.8), (5.5, -0.8)]]},
    {"theme": "swamp", "boss": 0, "roads": [
        [(-5.6, -1.4), (-2.0, -1.4), (-2.0, -0.2), (-4.4, -0.2), (-4.4, 1.6), (1.2, 1.6), (1.2, -1.0),
         (3.6, -1.0), (3.6, 0.8), (5.5, 0.8)],
        [(5.6, -2.0), (2.4, -2.0), (2.4, -1.0), (3.6, -1.0), (3.6, 0.8), (5.5, 0.8)]]},
    {"theme": "swamp", "roads": [
        [(-5.6, 1.6), (-0.6, 1.6), (-0.6, -0.2), (-3.6, -0.2), (-3.6, -1.9), (2.6, -1.9), (2.6, -0.4),
         (5.5, -0.4)],
        [(5.6, 1.6), (1.2, 1.6), (1.2, -0.4), (2.6, -0.4), (5.5, -0.4)]]},
]

# How many build sites each level gets, by its number of roads.
SITES_BY_ROADS = {1: 8, 2: 10, 3: 12}


def r2(v):
    return round(v + 0.0, 3)


def sprite(path, layer, order=0, pivot=None, color=None):
    c = {"type": "SpriteRenderer", "sprite": "art/" + path, "sortingLayer": layer, "order": order}
    if pivot is not None:
        c["pivot"] = [r2(pivot[0]), r2(pivot[1])]
    if color is not None:
        c["color"] = color
    return c


def obj(name, position=(0.0, 0.0), tag=None, components=None, children=None, scale=None,
        rotation=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    o["position"] = [r2(position[0]), r2(position[1]), 0]
    if scale is not None:
        o["scale"] = [r2(scale[0]), r2(scale[1]), 1]
    if rotation:
        o["rotation"] = rotation
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def depth_order(y):
    """Standing things lower on the screen are nearer the viewer and drawn later."""
    return int(round(-y * 100))


# ---- Geometry -----------------------------------------------------------------------------
class Rect:
    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)

    def grow(self, m):
        return Rect(self.x0 - m, self.y0 - m, self.x1 + m, self.y1 + m)

    def hits(self, o):
        return self.x0 < o.x1 and o.x0 < self.x1 and self.y0 < o.y1 and o.y0 < self.y1


def segments(points):
    return list(zip(points, points[1:]))


def check_road(level, road, points):
    for (a, b) in segments(points):
        if (a[0] != b[0]) == (a[1] != b[1]):
            raise SystemExit("level %d road %d: stretch %s -> %s is not horizontal or vertical"
                             % (level, road, a, b))
        if any(road_band(a, b).hits(c) for c in covered_rects()):
            raise SystemExit("level %d road %d: stretch %s -> %s runs under the level's controls"
                             % (level, road, a, b))


def covered_rects():
    return [Rect(*r) for r in COVERED]


def road_band(a, b):
    h = ROAD_WIDTH / 2
    return Rect(a[0], a[1], b[0], b[1]).grow(h)


def direction_name(points, i):
    """Walking direction after point i: the picture that faces the way the enemy now walks."""
    a, b = points[i], points[i + 1]
    dx, dy = b[0] - a[0], b[1] - a[1]
    if dy == 0:
        return "FRONT_RIGHT" if dx > 0 else "FRONT_LEFT"
    # going up or down: face the side the road turns to next (else came from)
    side = 0
    for j in list(range(i + 1, len(points) - 1)) + list(range(i - 1, -1, -1)):
        ddx = points[j + 1][0] - points[j][0]
        if ddx != 0:
            side = ddx
            break
    right = side >= 0
    if dy > 0:
        return "BLACK_RIGHT" if right else "BLACK_LEFT"
    return "FRONT_RIGHT" if right else "FRONT_LEFT"


def road_pieces(theme, name, points):
    """The drawn road: one object per stretch, tagged "Path" with a collider over its surface,
    holding the surface tiles and the two edge strips."""
    out = []
    h = ROAD_WIDTH / 2
    n = len(points)
    for i, (a, b) in enumerate(segments(points)):
        horizontal = a[1] == b[1]
        ext0 = h if i > 0 else 0.0
        ext1 = h if i < n - 2 else 0.0
        if horizontal:
            lo, hi = min(a[0], b[0]), max(a[0], b[0])
            if a[0] < b[0]:
                lo, hi = lo - ext0, hi + ext1
            else:
                lo, hi = lo - ext1, hi + ext0
        else:
            lo, hi = min(a[1], b[1]), max(a[1], b[1])
            if a[1] < b[1]:
                lo, hi = lo - ext0, hi + ext1
            else:
                lo, hi = lo - ext1, hi + ext0
        length = hi - lo
        mid = (lo + hi) / 2
        center = (mid, a[1]) if horizontal else (a[0], mid)
        children = []
        count = max(1, int(math.ceil(length / SURFACE_TILE - 0.05)))
        step = length / count
        for k in range(count):
            t = lo + step * (k + 0.5) - mid
            pos = (t, 0.0) if horizontal else (0.0, t)
            children.append(obj("Surface%d" % k, pos,
                                scale=((step + TILE_OVERLAP) / SURFACE_TILE,
                                       ROAD_WIDTH / SURFACE_TILE),
                                rotation=0 if horizontal else 90,
                                components=[sprite("world/road_%s_surface.svg" % theme,
                                                   LAYER_ROAD, 1)]))
        # edges: along both sides, grass side outwards; drawn under the surfaces
        elen = length + EDGE_THICK
        ecount = max(1, int(math.ceil(elen / EDGE_TILE - 0.05)))
        estep = elen / ecount
        for side, sgn in (("A", 1), ("B", -1)):
            for k in range(ecount):
                t = lo - EDGE_THICK / 2 + estep * (k + 0.5) - mid
                off = sgn * (h + EDGE_THICK / 2 - 0.1)
                if horizontal:
                    pos, rot = (t, off), (0 if sgn > 0 else 180)
                else:
                    pos, rot = (-off, t), (90 if sgn > 0 else -90)
                children.append(obj("Edge%s%d" % (side, k), pos,
                                    scale=((estep + TILE_OVERLAP) / EDGE_TILE, 1.0), rotation=rot,
                                    components=[sprite("world/road_%s_edge.svg" % theme,
                                                       LAYER_ROAD, 0)]))
        size = [r2(length), r2(ROAD_WIDTH)] if horizontal else [r2(ROAD_WIDTH), r2(length)]
        out.append(obj("%sPath%d" % (name, i), center, tag="Path", children=children,
                       components=[{"type": "BoxCollider2D", "size": size, "isTrigger": True,
                                    "layer": "Path"}]))
    return out


def road_points(name, points):
    """Respawn, waypoints in walking order and the finish of one road."""
    out = [obj(name + "Respawn", points[0], tag="Respawn",
               components=[{"type": "WayPoint", "animationWalkPosition": direction_name(points, 0)}])]
    for i in range(1, len(points) - 1):
        out.append(obj("%sWayPoint%d" % (name, i), points[i], tag="WayPoint", components=[
            {"type": "WayPoint", "animationWalkPosition": direction_name(points, i)},
            {"type": "CircleCollider2D", "radius": WAYPOINT_RADIUS, "isTrigger": True,
             "layer": "WayPoint"}]))
    out.append(obj(name + "Finish", points[-1], tag="Finish", components=[
        {"type": "CircleCollider2D", "radius": FINISH_RADIUS, "isTrigger": True,
         "layer": "Finish"}]))
    return out


def marker_rect(p, size):
    x, y = p
    return Rect(x - size[0] / 2, y - MARKER_SINK, x + size[0] / 2, y - MARKER_SINK + size[1])


def tower_tap_area():
    """The tap area of a built tower around its site's centre (x0, y0, x1, y1): the union of
    the "TowerCollider" boxes of every tower template (a tower stands at its site's centre)."""
    area = None
    for name in sorted(os.listdir(TOWER_DIR)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(TOWER_DIR, name)) as f:
            tower = json.load(f)
        for child in tower.get("children", []):
            if child.get("tag") != "TowerCollider":
                continue
            cx, cy = (child.get("position") or [0, 0])[:2]
            for c in child.get("components", []):
                if c.get("type") != "BoxCollider2D":
                    continue
                w, h = c.get("size", [1, 1])
                ox, oy = c.get("offset", [0, 0])
                box = (cx + ox - w / 2, cy + oy - h / 2, cx + ox + w / 2, cy + oy + h / 2)
                area = box if area is None else (min(area[0], box[0]), min(area[1], box[1]),
                                                 max(area[2], box[2]), max(area[3], box[3]))
    if area is None:
        raise SystemExit("no tower template in %s has a TowerCollider box" % TOWER_DIR)
    return area


def covers(tower_site, site, area):
    """Whether a tower built on tower_site covers the centre of site with its tap area (or
    comes within TAP_CLEARANCE of it)."""
    dx, dy = site[0] - tower_site[0], site[1] - tower_site[1]
    m = TAP_CLEARANCE
    return area[0] - m < dx < area[2] + m and area[1] - m < dy < area[3] + m


def covered_sites(sites, area):
    """Pairs (tower site index, covered site index) of sites a neighbour's tower covers."""
    return [(i, j) for i, a in enumerate(sites) for j, b in enumerate(sites)
            if i != j and covers(a, b, area)]


def spaced(p, others):
    return all(abs(p[0] - q[0]) >= SITE_GAP_X or abs(p[1] - q[1]) >= SITE_GAP_Y for q in others)


class Crowded(Exception):
    """Two sites cannot come out from under each other's towers: there is room for one."""

    def __init__(self, sites, covered):
        super().__init__("build site %d stays covered" % covered)
        self.sites, self.covered = sites, covered


def uncover_sites(sites, spots, area):
    """Moves sites as little as possible so that no tower covers a free site's centre.

    A tower covers a site straight above it (or below it) when the two are less than the tap
    area's height apart, so the pair is pushed apart vertically: the upper site up, the lower
    one down, or both, whichever moves least while every moved site stays on a valid spot
    beside the roads and keeps its spacing, and rather one that leaves no other site covered;
    or, where that costs less or is the only way, one of the two steps aside; failing both,
    one of them moves to the nearest free spot clear of every other site, or to a near spot
    that a third site then makes room for, or a whole column of sites spreads upwards.
    A push that does bring a site under the next one is settled in the next round. Sites keep
    their index."""
    free = {(round(x, 2), round(y, 2)) for (x, y) in spots}
    sites = [(round(x, 2), round(y, 2)) for (x, y) in sites]
    need = area[3] + TAP_CLEARANCE  # least height between a tower and a site it must not cover
    below = -area[1] + TAP_CLEARANCE  # and for a site lying below the tower

    def ok(k, p, moved):
        if p not in free:
            return False
        return all(spaced(p, [q]) for n, q in enumerate(moved) if n != k)

    for _ in range(len(sites) * 6):
        pairs = covered_sites(sites, area)
        if not pairs:
            return sites
        (i, j) = pairs[0]  # the tower on i covers j
        upper, lower = (j, i) if sites[j][1] > sites[i][1] else (i, j)
        gap = need if upper == j else below
        deficit = gap - (sites[upper][1] - sites[lower][1])
        steps = int(math.ceil(deficit / SITE_GRID - 1e-6))
        best = None
        for up in range(steps + 1):
            down = steps - up
            moved = list(sites)
            moved[upper] = (sites[upper][0], round(sites[upper][1] + up * SITE_GRID, 2))
            moved[lower] = (sites[lower][0], round(sites[lower][1] - down * SITE_GRID, 2))
            if not (ok(upper, moved[upper], moved) and ok(lower, moved[lower], moved)):
                continue
            # a push that brings a site under another one costs more than any distance
            cost = 1000 * len(covered_sites(moved, area)) + up * up + down * down
            if best is None or cost < best[0]:
                best = (cost, moved)
        # or one of the two steps aside, out of the tap area's width
        side = area[2] + TAP_CLEARANCE - abs(sites[upper][0] - sites[lower][0])
        side_steps = int(math.ceil(side / SITE_GRID - 1e-6))
        for k in (upper, lower):
            other = lower if k == upper else upper
            away = 1 if sites[k][0] >= sites[other][0] else -1
            for direction in (away, -away):
                n = side_steps if direction == away else side_steps + int(
                    math.ceil(2 * abs(sites[k][0] - sites[other][0]) / SITE_GRID - 1e-6))
                moved = list(sites)
                moved[k] = (round(sites[k][0] + direction * n * SITE_GRID, 2), sites[k][1])
                if not ok(k, moved[k], moved):
                    continue
                cost = 1000 * len(covered_sites(moved, area)) + n * n
                if best is None or cost < best[0]:
                    best = (cost, moved)
        if best is None:
            # no small step parts them: one of the two goes to the nearest free spot that is
            # spaced from every site and neither covered nor covering
            for k in (upper, lower):
                others = [q for n, q in enumerate(sites) if n != k]
                for p in free:
                    if not spaced(p, others) or any(covers(q, p, area) or covers(p, q, area)
                                                    for q in others):
                        continue
                    d = (p[0] - sites[k][0]) ** 2 + (p[1] - sites[k][1]) ** 2
                    moved = list(sites)
                    moved[k] = p
                    if best is None or 1000 + d < best[0]:
                        best = (1000 + d, moved)
        if best is None:
            # still none: one of the two takes a spot near it that clashes with one other site
            # only, and that site moves to a spot near it clear of every site
            def clear(k, p, among):
                others = [q for n, q in enumerate(among) if n != k]
                return spaced(p, others) and not any(covers(q, p, area) or covers(p, q, area)
                                                     for q in others)

            def near(k, reach):
                return sorted((p for p in free if (p[0] - sites[k][0]) ** 2 +
                               (p[1] - sites[k][1]) ** 2 <= reach ** 2),
                              key=lambda p: (p[0] - sites[k][0]) ** 2 + (p[1] - sites[k][1]) ** 2)

            for k in (upper, lower):
                for p in near(k, SITE_CHAIN_REACH):
                    moved = list(sites)
                    moved[k] = p
                    hit = [m for m, q in enumerate(moved) if m != k and
                           (not spaced(p, [q]) or covers(q, p, area) or covers(p, q, area))]
                    if len(hit) != 1:
                        continue
                    m = hit[0]
                    d = (p[0] - sites[k][0]) ** 2 + (p[1] - sites[k][1]) ** 2
                    for r in near(m, SITE_CHAIN_REACH):
                        moved[m] = r
                        if clear(k, p, moved) and clear(m, r, moved):
                            e = d + (r[0] - sites[m][0]) ** 2 + (r[1] - sites[m][1]) ** 2
                            if best is None or 2000 + e < best[0]:
                                best = (2000 + e, list(moved))
                            break
        if best is None:
            # a whole column of sites, each under the next one's tower: the lowest goes down
            # as far as it must, and each one above keeps the tap height to the one below
            column = {upper, lower}
            grew = True
            while grew:
                grew = False
                for n, q in enumerate(sites):
                    if n not in column and any(abs(q[0] - sites[c][0]) < side + abs(
                            sites[upper][0] - sites[lower][0]) for c in column) and any(
                            covers(sites[c], q, area) or covers(q, sites[c], area)
                            for c in column):
                        column.add(n)
                        grew = True
            order = sorted(column, key=lambda n: sites[n][1])
            bottom = order[0]
            for t in range(0, 40):
                moved = list(sites)
                y = round(sites[bottom][1] - t * SITE_GRID, 2)
                moved[bottom] = (sites[bottom][0], y)
                for n in order[1:]:
                    least = y + need - 1e-9
                    y = sites[n][1]
                    while y < least:
                        y = round(y + SITE_GRID, 2)
                    moved[n] = (sites[n][0], y)
                tries = [moved]
                # or the top one steps aside instead of rising
                top = order[-1]
                for direction in (1, -1):
                    for n in range(1, 2 * side_steps + 2):
                        aside = list(moved)
                        aside[top] = (round(sites[top][0] + direction * n * SITE_GRID, 2),
                                      sites[top][1])
                        if ok(top, aside[top], aside) and not covered_sites(aside, area):
                            tries.append(aside)
                            break
                for m in tries:
                    if all(ok(n, m[n], m) for n in order) and not covered_sites(m, area):
                        cost = 3000 + sum((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2
                                          for a, b in zip(m, sites))
                        if best is None or cost < best[0]:
                            best = (cost, m)
        if best is None:
            raise Crowded(sites, upper)
        sites = best[1]
    raise SystemExit("build sites keep covering each other: %s" % covered_sites(sites, area))


def choose_sites(roads, blocked, want):
    bands = [road_band(a, b) for pts in roads for (a, b) in segments(pts)]
    samples = []
    for pts in roads:
        for (a, b) in segments(pts):
            L = abs(b[0] - a[0]) + abs(b[1] - a[1])
            k = max(1, int(L / 0.25))
            for j in range(k + 1):
                t = j / k
                samples.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    cands = []
    steps_x = int(round(2 * SITE_SIDE_LIMIT / SITE_GRID))
    steps_y = int(round((SITE_TOP_LIMIT - SITE_BOTTOM_LIMIT) / SITE_GRID))
    for i in range(steps_x + 1):
        for j in range(steps_y + 1):
            cands.append((-SITE_SIDE_LIMIT + SITE_GRID * i, SITE_BOTTOM_LIMIT + SITE_GRID * j))
    good = []
    for (x, y) in cands:
        x, y = round(x, 2), round(y, 2)
        if abs(x) > SITE_SIDE_LIMIT or y > SITE_TOP_LIMIT or y < SITE_BOTTOM_LIMIT:
            continue
        pad = Rect(x - SITE_W / 2, y - SITE_H / 2, x + SITE_W / 2, y + SITE_H / 2)
        if any(pad.grow(SITE_ROAD_CLEARANCE).hits(b) for b in bands):
            continue
        tower = Rect(x - SITE_W / 2, y - 0.3, x + SITE_W / 2, y + TOWER_HEIGHT)
        if any(tower.hits(m) for m in blocked) or any(pad.hits(c) for c in covered_rects()) \
                or pad.hits(Rect(*BOMB_PANEL).grow(SITE_PANEL_GAP)):
            continue
        # beside a road: the pad's edge within reach of a road band
        if not any(pad.grow(SITE_NEAR_ROAD).hits(b) for b in bands):
            continue
        reach = sum(1 for (sx, sy) in samples if (sx - x) ** 2 + (sy - y) ** 2 < 2.2 ** 2)
        good.append((reach, x, y))
    good.sort(key=lambda g: (-g[0], g[1], g[2]))

    area = tower_tap_area()

    def pick(order):
        chosen = []
        for (reach, x, y) in order:
            if all(abs(x - cx) >= SITE_GAP_X or abs(y - cy) >= SITE_GAP_Y for (cx, cy, _) in chosen):
                chosen.append((x, y, reach))
            if len(chosen) == want:
                break
        return chosen

    def fullest():
        # the best-covering spots first; when that packs too few, try other orders and keep
        # the fullest set (then the one covering most road)
        rng = random.Random(7)
        best = pick(good)
        for _ in range(300):
            if len(best) == want:
                break
            order = good[:]
            rng.shuffle(order)
            order.sort(key=lambda g: -g[0] // 8)  # keep a rough preference for good spots
            trial = pick(order)
            if (len(trial), sum(t[2] for t in trial)) > (len(best), sum(t[2] for t in best)):
                best = trial
        return best

    chosen = [(x, y) for (x, y, _) in fullest()]
    if len(chosen) < 6:
        raise SystemExit("only %d build sites fit beside the roads; move the roads apart"
                         % len(chosen))
    # reading order: top to bottom, left to right
    chosen.sort(key=lambda p: (-p[1], p[0]))
    # a free site must stay tappable with towers on its neighbours (numbering kept); where
    # only one of two fits, the covered one gives way and the last site takes its number
    while True:
        try:
            return uncover_sites(chosen, [(x, y) for (_, x, y) in good], area)
        except Crowded as crowded:
            chosen = list(crowded.sites)
            chosen[crowded.covered] = chosen[-1]
            chosen.pop()
            print("level build sites: no room for two tappable sites at %s; one fewer site"
                  % (crowded.sites[crowded.covered],))
            if len(chosen) < 6:
                raise SystemExit("only %d build sites fit beside the roads; move the roads "
                                 "apart" % len(chosen))


def tour_direction(a, b):
    """The walking direction of a leg (as the figure's animation names it): up shows the back,
    down and level the front; the side is the way it goes (straight up or down: right)."""
    up = b[1] > a[1]
    if b[0] < a[0]:
        return "BLACK_LEFT" if up else "FRONT_LEFT"
    return "BLACK_RIGHT" if up else "FRONT_RIGHT"


def figure_sweep(a, b, size):
    """What a figure's picture covers walking from a to b (pivot at its feet)."""
    w, hgt = size
    return Rect(min(a[0], b[0]) - w / 2, min(a[1], b[1]) - 0.05,
                max(a[0], b[0]) + w / 2, max(a[1], b[1]) + hgt)


def tour_fits(points, size, blocked):
    legs = list(zip(points, points[1:] + points[:1]))
    for a, b in legs:
        r = figure_sweep(a, b, size)
        if r.x0 < -SCREEN_HALF_W + 0.1 or r.x1 > SCREEN_HALF_W - 0.1:
            return False
        if r.y0 < -SCREEN_HALF_H + 0.1 or r.y1 > FIELD_TOP:
            return False
        if any(r.grow(TOUR_CLEARANCE).hits(o) for o in blocked + covered_rects()):
            return False
    return True


def find_tour(rng, size, blocked):
    """A closed tour on free ground: a rectangle, or a stretch walked there and back."""
    for _ in range(TOUR_TRIES):
        x = rng.uniform(-SCREEN_HALF_W + 0.5, SCREEN_HALF_W - 0.5)
        y = rng.uniform(-SCREEN_HALF_H + 0.2, FIELD_TOP - 0.8)
        if rng.random() < 0.6:
            w, hgt = rng.uniform(1.0, 2.4), rng.uniform(0.5, 1.1)
            pts = [(x, y), (x + w, y), (x + w, y + hgt), (x, y + hgt)]
        else:
            pts = [(x, y), (x + rng.uniform(1.4, 3.0), y)]
        pts = [(r2(px), r2(py)) for px, py in pts]
        if tour_fits(pts, size, blocked):
            return pts
    return None


def place_scenery(index, theme, blocked):
    """The level's living scenery: its figures with their tours and its interval piece. Each
    blocks what it covers for the ones after it and for the decorations."""
    rng = random.Random(5000 + index)
    children = []
    for k, figure in enumerate(SCENERY_FIGURES[theme]):
        size = FIGURE_SIZE[figure]
        pts = find_tour(rng, size, blocked)
        if pts is None:
            print("level %d: no free ground for the %s's tour" % (index, figure))
            continue
        tour = "Tour%d" % k
        points = []
        for i, p in enumerate(pts):
            points.append({"template": "templates/scenery/TourPoint", "name": "P%d" % i,
                           "position": [p[0], p[1], 0],
                           "overrides": {"WayPoint": {"animationWalkPosition":
                                                      tour_direction(p, pts[(i + 1) % len(pts)])}}})
        children.append(obj(tour, children=points))
        children.append({
            "template": "templates/scenery/%s" % figure, "name": "%s%d" % (figure.title(), k),
            "position": [pts[0][0], pts[0][1], 0],
            "overrides": {
                "SpriteRenderer": {"order": depth_order(min(p[1] for p in pts))},
                "ObjectAnimated": {
                    "wayPoints": ["Scenery/%s/P%d" % (tour, i) for i in range(len(pts))],
                    "currentAnimationWalkPosition": tour_direction(pts[0], pts[1]),
                    "delayNextMovement": r2(rng.uniform(2.5, 4.0))}}})
        for a, b in zip(pts, pts[1:] + pts[:1]):
            blocked.append(figure_sweep(a, b, size).grow(0.05))
    piece = SCENERY_PIECE[theme]
    w, hgt = PIECE_SIZE[piece]
    for _ in range(TOUR_TRIES):
        x = rng.uniform(-SCREEN_HALF_W + w / 2 + 0.1, SCREEN_HALF_W - w / 2 - 0.1)
        y = rng.uniform(-SCREEN_HALF_H + 0.1, FIELD_TOP - hgt)
        rect = Rect(x - w / 2, y, x + w / 2, y + hgt)
        if any(rect.grow(TOUR_CLEARANCE).hits(o) for o in blocked + covered_rects()):
            continue
        blocked.append(rect)
        children.append({"template": "templates/scenery/%s" % piece, "name": piece.title(),
                         "position": [r2(x), r2(y), 0],
                         "overrides": {"SpriteRenderer": {"order": depth_order(y)},
                                       "ObjectAnimatedCD": {"delay": r2(rng.uniform(6.0, 9.0))}}})
        break
    return obj("Scenery", children=children)


def scatter(rng, theme, blocked, count_big, count_mid, count_small):
    """Decorations on free ground; each one blocks its own picture for the ones after it."""
    placed = []
    kinds = THEMES[theme]
    plan = [("big", count_big), ("mid", count_mid), ("small", count_small)]
    for group, count in plan:
        made = 0
        tries = 0
        while made < count and tries < 600:
            tries += 1
            name = rng.choice(kinds[group])
            w, hgt = DECO_SIZE[name]
            x = rng.uniform(-SCREEN_HALF_W + w / 2 + 0.05, SCREEN_HALF_W - w / 2 - 0.05)
            y = rng.uniform(-SCREEN_HALF_H + 0.05, SCREEN_HALF_H - hgt * 0.6)
            rect = Rect(x - w / 2, y, x + w / 2, y + hgt)
            if any(rect.grow(0.04).hits(b) for b in blocked):
                continue
            # the top of a tree may reach under the bar; most of the picture stays in view
            seen = Rect(x - w / 2, y, x + w / 2, y + hgt * DECO_SEEN_SHARE)
            if group != "small" and any(seen.hits(Rect(*c)) for c in DECO_COVERED):
                continue
            blocked.append(rect.grow(-0.12) if group == "small" else rect)
            placed.append((name, x, y))
            made += 1
    return placed


def build_level(index, layout):
    theme = layout["theme"]
    roads = layout["roads"]
    for r, pts in enumerate(roads):
        check_road(index, r, pts)
    children = []

    # ground
    tiles = []
    nx = int(math.ceil(2 * SCREEN_HALF_W / GROUND_TILE))
    ny = int(math.ceil(2 * SCREEN_HALF_H / GROUND_TILE))
    for j in range(ny):
        for i in range(nx):
            tiles.append(obj("Tile%d_%d" % (i, j),
                             (-SCREEN_HALF_W + GROUND_TILE * i, SCREEN_HALF_H - GROUND_TILE * j),
                             components=[sprite("world/ground_%s.svg" % theme, LAYER_GROUND, 0,
                                                pivot=(0, 1))]))
    children.append(obj("Ground", children=tiles))

    # roads
    for r, pts in enumerate(roads):
        name = "Road%d" % r
        children.append(obj(name, children=road_points(name, pts) + road_pieces(theme, name, pts)))
    if "boss" in layout:
        children.append(obj("BossRoad", children=road_points("BossRoad", roads[layout["boss"]])))

    # spawn caves and exit castles (one per distinct point)
    blocked = [road_band(a, b).grow(0.05) for pts in roads for (a, b) in segments(pts)]
    marker_rects = []
    markers = []
    starts, ends = [], []
    for pts in roads:
        if pts[0] not in starts:
            starts.append(pts[0])
        if pts[-1] not in ends:
            ends.append(pts[-1])
    for k, p in enumerate(starts):
        y = p[1] - MARKER_SINK
        markers.append(obj("Spawn%d" % k, (p[0], y), components=[
            sprite("world/marker_spawn.svg", LAYER_STANDING, depth_order(y), pivot=(0.5, 0))]))
        marker_rects.append(marker_rect(p, SPAWN_SIZE))
        if marker_rects[-1].grow(PANEL_CLEARANCE).hits(Rect(*BOMB_PANEL)):
            raise SystemExit("level %d: the spawn cave at %s comes within %s of the bomb panel; "
                             "move the road's start" % (index, p, PANEL_CLEARANCE))
    for k, p in enumerate(ends):
        y = p[1] - MARKER_SINK
        markers.append(obj("Exit%d" % k, (p[0], y), components=[
            sprite("world/marker_exit.svg", LAYER_STANDING, depth_order(y), pivot=(0.5, 0))]))
        marker_rects.append(marker_rect(p, EXIT_SIZE))
    blocked += marker_rects

    # build sites
    want = SITES_BY_ROADS[len(roads)]
    try:
        sites = choose_sites(roads, marker_rects, want)
    except SystemExit as e:
        if not os.environ.get("LEVELS_DRAFT"):
            raise SystemExit("level %d: %s" % (index, e))
        print("level %d: %s" % (index, e))
        sites = []
    site_objs = []
    for k, (x, y) in enumerate(sites):
        site_objs.append(obj("BuildSite%d" % k, (x, y), tag="BuildSite", components=[
            sprite("world/build_site_free.svg", LAYER_SITE, 0),
            {"type": "BoxCollider2D", "size": [SITE_W - 0.1, SITE_H - 0.06], "isTrigger": True,
             "layer": "BuildSite"}]))
        blocked.append(Rect(x - SITE_W / 2, y - SITE_H / 2, x + SITE_W / 2, y + TOWER_HEIGHT))
    children.append(obj("BuildSites", children=site_objs))

    # living scenery, then the decorations around it
    scenery = place_scenery(index, theme, blocked)

    # decorations
    rng = random.Random(1000 + index)
    placed = scatter(rng, theme, blocked, 2, 14, 16)
    decos = []
    for k, (name, x, y) in enumerate(placed):
        order = depth_order(y)
        layer = LAYER_STANDING
        if name in FLAT_DECOS:
            layer, order = LAYER_SITE, -1  # water lies on the ground
        comp = sprite("world/%s.svg" % name, layer, order, pivot=(0.5, 0))
        if rng.random() < 0.5 and name not in ("deco_fence",):
            comp["flipX"] = True
        decos.append(obj("%s%d" % (name[5:].title().replace("_", ""), k), (x, y), components=[comp]))
    children.append(obj("Decorations", children=markers + decos))
    children.append(scenery)

    return obj("World0Level%d" % index, active=False, children=children)


def render_all():
    files = {}
    for i, layout in enumerate(LEVELS):
        level = build_level(i, layout)
        files["level_%02d.json" % i] = json.dumps(level, indent=1) + "\n"
    return files


def site_problems(files):
    """Build sites of the level files whose centre a neighbour's tower would cover."""
    area = tower_tap_area()
    problems = []
    for name, text in sorted(files.items()):
        level = json.loads(text)
        holder = next((c for c in level.get("children", []) if c["name"] == "BuildSites"), None)
        sites = holder.get("children", []) if holder else []
        points = [tuple(o["position"][:2]) for o in sites]
        for (i, j) in covered_sites(points, area):
            problems.append("%s: a tower on %s covers the centre of %s" %
                            (name, sites[i]["name"], sites[j]["name"]))
    return problems


def main():
    check = "--check" in sys.argv[1:]
    files = render_all()
    on_disk = {}
    for name in files:
        path = os.path.join(OUT_DIR, name)
        if os.path.exists(path):
            on_disk[name] = open(path).read()
    problems = site_problems(on_disk if check else files)
    if problems:
        print("\n".join(problems))
        print("build sites covered by a neighbour's tap area (run tools/levels/make_levels.py)")
        return 1
    stale = []
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, text in files.items():
        path = os.path.join(OUT_DIR, name)
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(name)
            if not check:
                with open(path, "w") as f:
                    f.write(text)
    if check and stale:
        print("out of date: " + ", ".join(stale) + " (run tools/levels/make_levels.py)")
        return 1
    print("%d level templates %s" % (len(files), "checked" if check else "written"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
