"""Pictures of the house advertisements (see content/art/README.md for the style).

The cards promote the game's own content: the lava tower, the snow region, the hammer stage.
Each card scene is drawn from the game's own pictures (towers, enemies, decorations, the
stage hero), embedded from what the other generators saved earlier in the build.
"""
from svg import Svg, INK, INK_SOFT, GOLD, GOLD_DK, CREAM, RED, WOOD, light, dark, shadow, SAVED, embed
from ui import plate, FRAME, PANEL

# Asset-list rules of these pictures: (glob under content/art/, pivot, what uses it).
RULES = [
    ("services/ads/card_frame*", "centre", "House interstitial card frame (HouseAdInterstitial \"Card\")"),
    ("services/ads/card_*", "centre; 920 x 518 scene inside the frame", "House interstitial card pictures, one per card of services/house-ads.json"),
    ("services/ads/caption_plate*", "centre", "Plate under a house card's title and line"),
    ("services/ads/ad_tag*", "top left", "Small tag \"Advertisement\" / \"Reward video\" on the house cards"),
    ("services/ads/video_frame*", "centre", "House rewarded-video frame (HouseAdRewardedVideo \"Frame\")"),
    ("services/ads/video_scene*", "top left; 920 x 440", "Backdrop of the rewarded video's little scene (tower, goblins and shots move over it)"),
    ("services/ads/progress_track*", "centre", "Rewarded-video progress bar track"),
    ("services/ads/progress_fill*", "left centre", "Rewarded-video progress bar fill (horizontal fill)"),
]

SCENE_W, SCENE_H = 920, 518


def put(dst, rel, x, y, k, prefix):
    """Embeds the saved picture `rel` with its top-left at (x, y), scaled by k."""
    src = SAVED.get(rel)
    if src is None:
        raise SystemExit("house_ads: the picture %s was not generated before the cards" % rel)
    embed(dst, src, "translate(%s %s) scale(%s)" % (x, y, k), prefix)


def sky(s, w, h, top, bottom):
    s.rect(0, 0, w, h, rx=18, fill=s.lin([(0, top), (100, bottom)], "0%", "0%", "0%", "100%"))


def ground(s, w, h, y, col, road):
    s.path("M0 %d Q%d %d %d %d L%d %d L0 %d Z" % (y, w * 0.5, y - 40, w, y, w, h, h),
           fill=s.lin([(0, light(col, 0.12)), (100, dark(col, 0.12))], "0%", "0%", "0%", "100%"))
    s.path("M-10 %d Q%d %d %d %d" % (h - 40, w * 0.45, y + 20, w + 10, y + 70), stroke=dark(road, 0.35), sw=72)
    s.path("M-10 %d Q%d %d %d %d" % (h - 40, w * 0.45, y + 20, w + 10, y + 70), stroke=road, sw=60)


def rays(s, cx, cy, col, op):
    import math
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 12)
        s.poly([(cx, cy), (cx + 900 * math.cos(a), cy + 900 * math.sin(a)),
                (cx + 900 * math.cos(b), cy + 900 * math.sin(b))], fill=col, op=op)


def card_lava():
    s = Svg(SCENE_W, SCENE_H)
    sky(s, SCENE_W, SCENE_H, "#ffcf7a", "#e8743a")
    rays(s, 300, 180, "#fff4d6", 0.16)
    ground(s, SCENE_W, SCENE_H, 300, "#86c04e", "#d9b77a")
    put(s, "world/deco_tree_oak.svg", 700, 150, 1.2, "a")
    put(s, "world/deco_rock_big.svg", 600, 300, 1.0, "b")
    shadow(s, 300, 440, 110, 24)
    put(s, "towers/lava_fire.svg", 160, 140, 2.2, "c")
    for (x, y, k) in ((600, 250, 1.4), (730, 270, 1.6)):
        put(s, "enemies/enemy_00_goblin_front_left_1.svg", x, y, k, "e%d" % x)
    put(s, "shots/fireball_fly_1.svg", 420, 120, 1.6, "f")
    put(s, "shots/fireball_explode_2.svg", 500, 230, 1.1, "x")
    s.save("services/ads/card_lava.svg")


def card_snow():
    s = Svg(SCENE_W, SCENE_H)
    sky(s, SCENE_W, SCENE_H, "#cfe6f7", "#8fb3d4")
    for (cx, cy, r) in ((140, 80, 5), (420, 60, 4), (700, 110, 6), (820, 40, 4), (260, 150, 3), (560, 170, 4)):
        s.circle(cx, cy, r, fill="#ffffff", op=0.85)
    s.path("M0 260 L160 120 L300 250 L460 90 L640 250 L800 140 L920 230 L920 330 L0 330 Z", fill="#b9c6d2", stroke=INK_SOFT, sw=3)
    s.path("M130 146 L160 120 L190 148 L170 140 L160 150 Z M430 118 L460 90 L492 120 L470 112 L460 124 Z", fill="#ffffff")
    ground(s, SCENE_W, SCENE_H, 300, "#e6f0f7", "#b9c6d2")
    put(s, "world/deco_tree_pine_snow.svg", 40, 170, 1.3, "a")
    put(s, "world/deco_house_snow_lodge.svg", 640, 150, 1.3, "b")
    put(s, "world/deco_water_ice.svg", 420, 380, 1.0, "w")
    shadow(s, 260, 440, 100, 22)
    put(s, "towers/slow_active.svg", 130, 150, 2.0, "c")
    put(s, "enemies/enemy_03_knight_front_left_0.svg", 470, 320, 1.7, "e")
    s.save("services/ads/card_snow.svg")


def card_stage():
    s = Svg(SCENE_W, SCENE_H)
    put(s, "stage/screens/intro.svg", -180, -101, 0.86, "i")
    s.rect(0, 0, SCENE_W, SCENE_H, rx=18, fill="#2a1a10", op=0.18)
    put(s, "stage/hero/hero_attack_1.svg", 120, 160, 2.4, "h")
    put(s, "stage/enemies/patrol_damage.svg", 520, 230, 1.9, "p")
    put(s, "stage/props/heart.svg", 720, 120, 1.8, "r")
    s.save("services/ads/card_stage.svg")


def card_frame():
    w, h = 1000, 600
    s = Svg(w, h)
    s.rect(4, 10, w - 8, h - 14, rx=30, fill=dark(FRAME, 0.35), stroke=INK, sw=5)
    s.rect(4, 4, w - 8, h - 14, rx=30, fill=s.lin([(0, light(FRAME, 0.25)), (100, dark(FRAME, 0.2))], "0%", "0%", "0%", "100%"),
           stroke=INK, sw=5)
    s.rect(36, 28, w - 72, h - 68, rx=20, fill="#2a1a10", stroke=INK_SOFT, sw=3)
    for (x, y) in ((20, 20), (w - 20, 20), (20, h - 28), (w - 20, h - 28)):
        s.circle(x, y, 8, fill=GOLD, stroke=INK, sw=2.5)
    s.save("services/ads/card_frame.svg")


def caption_plate():
    w, h = 860, 132
    s = Svg(w, h)
    s.rect(0, 4, w, h - 4, rx=26, fill="#2a1a10", op=0.72)
    s.rect(0, 0, w, h - 4, rx=26, fill=s.lin([(0, "#5a3d26", 0.92), (100, "#2a1a10", 0.92)], "0%", "0%", "0%", "100%"),
           stroke=GOLD_DK, sw=3)
    s.save("services/ads/caption_plate.svg")


def ad_tag():
    s = Svg(200, 40)
    plate(s, 2, 2, 196, 36, RED, r=14, sw=3)
    s.save("services/ads/ad_tag.svg")


def video_frame():
    w, h = 1040, 660
    s = Svg(w, h)
    shadow(s, w / 2, h - 10, w / 2 - 20, 14, op=0.25)
    s.rect(6, 12, w - 12, h - 22, rx=30, fill=dark(FRAME, 0.3), stroke=INK, sw=5)
    s.rect(6, 6, w - 12, h - 22, rx=30, fill=s.lin([(0, light(FRAME, 0.2)), (100, dark(FRAME, 0.2))], "0%", "0%", "0%", "100%"),
           stroke=INK, sw=5)
    s.rect(52, 52, 936, 456, rx=20, fill="#2a1a10", stroke=INK, sw=4)
    s.rect(40, 524, w - 80, 100, rx=18, fill=s.lin([(0, light(PANEL, 0.25)), (100, "#d9b77a")], "0%", "0%", "0%", "100%"),
           stroke=INK_SOFT, sw=3, op=0.25)
    for (x, y) in ((22, 22), (w - 22, 22), (22, h - 30), (w - 22, h - 30)):
        s.circle(x, y, 8, fill=GOLD, stroke=INK, sw=2.5)
    s.save("services/ads/video_frame.svg")


def video_scene():
    w, h = 920, 440
    s = Svg(w, h)
    sky(s, w, h, "#bfe3f2", "#f6e3b4")
    s.circle(760, 80, 44, fill="#fff2a8", op=0.9)
    s.path("M0 190 Q200 120 420 180 Q640 110 920 170 L920 260 L0 260 Z", fill="#9ccf6a", op=0.7)
    s.rect(0, 230, w, h - 230, fill=s.lin([(0, "#86c04e"), (100, dark("#86c04e", 0.15))], "0%", "0%", "0%", "100%"))
    s.rect(0, 318, w, 64, fill="#d9b77a", stroke=dark("#d9b77a", 0.35), sw=4)
    for x in range(20, w, 90):
        s.ellipse(x, 350, 14, 4, fill=dark("#d9b77a", 0.2), op=0.5)
    put(s, "world/build_site_occupied.svg", 86, 296, 1.0, "b")
    put(s, "world/deco_tree_oak.svg", 300, 120, 1.1, "t")
    put(s, "world/deco_bush.svg", 520, 220, 1.0, "u")
    put(s, "world/deco_house_cottage.svg", 640, 120, 1.1, "c")
    put(s, "world/marker_spawn.svg", 860, 280, 0.9, "m")
    s.save("services/ads/video_scene.svg")


def progress_bar():
    s = Svg(800, 36)
    s.rect(2, 4, 796, 30, rx=15, fill="#2a1a10", stroke=INK, sw=3)
    s.rect(6, 6, 788, 24, rx=12, fill="#4a3322")
    s.save("services/ads/progress_track.svg")
    s = Svg(784, 24)
    s.rect(0, 0, 784, 24, rx=12, fill=s.lin([(0, "#fff2a8"), (45, GOLD), (100, GOLD_DK)], "0%", "0%", "0%", "100%"))
    s.rect(12, 3, 760, 7, rx=3.5, fill="#ffffff", op=0.4)
    s.save("services/ads/progress_fill.svg")


def main():
    card_frame()
    card_lava()
    card_snow()
    card_stage()
    caption_plate()
    ad_tag()
    video_frame()
    video_scene()
    progress_bar()
