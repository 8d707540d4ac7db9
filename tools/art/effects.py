"""Short-lived battle effects: impact puffs, smoke, rings, flashes and the bomb's scorch.

Every picture here is a particle of an emitter (templates/scenery/*), drawn light so the
emitter's colours tint it; sizes are the pictures' own, the emitter sets the size in play.
"""
import math

from svg import Svg, INK, WOOD, light, dark


def splinter():
    """A wooden splinter, 24 x 10, centre: the puff of an arrow that lands."""
    s = Svg(24, 10)
    s.poly([(2, 5), (9, 1.5), (22, 4), (22, 6), (9, 8.5)], fill=light(WOOD, 0.35), stroke=INK, sw=1.4)
    s.line(8, 5, 20, 5, stroke=dark(WOOD, 0.2), sw=1)
    s.save("shots/fx_splinter.svg")


def puff():
    """A soft round cloud, 64 x 64, centre, near white: dust, smoke and the death poof."""
    s = Svg(64, 64)
    soft = s.rad([(0, "#ffffff", 1), (55, "#f2ece2", 0.9), (100, "#e0d6c6", 0)])
    for cx, cy, r in ((32, 34, 26), (20, 28, 14), (44, 26, 15), (30, 20, 13)):
        s.circle(cx, cy, r, fill=soft)
    s.save("shots/fx_puff.svg")


def ring():
    """A thin bright ring, 200 x 200, centre; the emitter's size is its outer diameter."""
    s = Svg(200, 200)
    s.circle(100, 100, 94, stroke="#ffffff", sw=8, op=0.95)
    s.circle(100, 100, 86, stroke="#ffffff", sw=4, op=0.45)
    s.save("shots/fx_ring.svg")


def flash():
    """A round glow, 128 x 128, centre: white at the heart, fading to nothing at the rim."""
    s = Svg(128, 128)
    s.circle(64, 64, 64, fill=s.rad([(0, "#ffffff", 1), (35, "#ffffff", 0.9), (70, "#ffffff", 0.35),
                                     (100, "#ffffff", 0)]))
    s.save("shots/fx_flash.svg")


def scorch():
    """The bomb's burnt patch on the ground, 256 x 128, centre: a ragged dark ellipse."""
    s = Svg(256, 128)
    pts = []
    for i in range(28):
        a = 2 * math.pi * i / 28
        r = 1.0 - 0.16 * (0.5 + 0.5 * math.sin(5 * a + 0.7)) - 0.07 * (i % 2)
        pts.append((128 + 120 * r * math.cos(a), 64 + 58 * r * math.sin(a)))
    s.poly(pts, fill=s.rad([(0, "#1c120b", 0.85), (60, "#2a1a10", 0.6), (100, "#3b2718", 0)]))
    for cx, cy, rx, ry in ((88, 50, 20, 9), (160, 76, 24, 10), (132, 40, 14, 6)):
        s.ellipse(cx, cy, rx, ry, fill="#120b06", op=0.45)
    s.save("shots/fx_scorch.svg")


RULES = [
    ("shots/fx_splinter*", "centre", "Particle of \"ArrowPuff\": splinters where an arrow lands"),
    ("shots/fx_puff*", "centre; white, tinted by the emitter", "Particle of \"CannonDust\", \"DeathPoof\" and \"BombSmoke\""),
    ("shots/fx_ring*", "centre; size = outer diameter", "Particle of \"SplashRing\": the cannon ball's burst on the ground"),
    ("shots/fx_flash*", "centre; white, tinted by the emitter", "Particle of \"BombFlash\", \"EscapeFlash\" and the enemies' \"HitGlint\""),
    ("shots/fx_scorch*", "centre", "Particle of \"Scorch\": the bomb's burnt patch, fading"),
]


def main():
    splinter()
    puff()
    ring()
    flash()
    scorch()
