"""Pictures that guide the player: the glowing ring around the first build site and the
pointing hand above it (towers/BuildSiteHint), and the plate over a cave that tells what the
coming wave brings (game/WavePreview)."""
from svg import Svg, INK, GOLD, GOLD_DK, CREAM, dark, f


def hint_ring():
    """Glowing ring that lies around a build site pad: 176 x 88, pivot centre. The pad
    (128 x 64 around (64, 32)) fits inside its inner edge."""
    s = Svg(176, 88)
    cx, cy = 88, 44
    glow = s.rad([(0, "#fff3b0", 0.0), (62, "#fff3b0", 0.0), (78, "#ffd54a", 0.55),
                  (90, "#ffb92e", 0.35), (100, "#ffb92e", 0.0)])
    s.ellipse(cx, cy, 86, 42, fill=glow)
    s.ellipse(cx, cy, 72, 32, fill="none", stroke=GOLD_DK, sw=7, op=0.9)
    s.ellipse(cx, cy, 72, 32, fill="none", stroke="#ffe57a", sw=4)
    # four small sparks on the ring, where the eye catches them first
    for x, y in ((cx - 72, cy), (cx + 72, cy), (cx, cy - 32), (cx, cy + 32)):
        s.poly([(x, y - 7), (x + 2.5, y - 2.5), (x + 7, y), (x + 2.5, y + 2.5), (x, y + 7),
                (x - 2.5, y + 2.5), (x - 7, y), (x - 2.5, y - 2.5)], fill=CREAM, stroke=GOLD_DK,
               sw=1.2)
    s.save("world/hint_ring.svg")


def hint_hand():
    """A cartoon hand pointing down with its index finger: 72 x 96, pivot the fingertip at
    the bottom centre (36, 94)."""
    s = Svg(72, 96)
    skin = s.lin([(0, "#ffe2c2"), (100, "#f2b98c")], "0%", "0%", "100%", "0%")
    cuff = s.lin([(0, "#6fb1e6"), (100, "#3d7fc0")], "0%", "0%", "0%", "100%")
    # the sleeve cuff at the top
    s.rect(14, 2, 44, 18, rx=5, fill=cuff, stroke=INK, sw=3)
    # the back of the hand with the folded fingers
    s.path("M16 20 h40 q6 0 6 8 v18 q0 14 -12 16 h-24 q-12 -2 -12 -16 v-18 q0 -8 2 -8Z",
           fill=skin, stroke=INK, sw=3)
    for x in (24, 34, 44):
        s.path("M%s 44 q4 8 8 0" % f(x), fill="none", stroke="#b9784f", sw=2)
    # the index finger, pointing down to its tip at (36, 94)
    s.path("M29 56 v28 q0 10 7 10 q7 0 7 -10 v-28Z", fill=skin, stroke=INK, sw=3)
    s.path("M32 86 q4 4 8 0", fill="none", stroke="#b9784f", sw=1.6)
    # a short shine so it reads on grass and on snow
    s.path("M20 28 q2 -4 8 -4", fill="none", stroke="#fff8ee", sw=3, op=0.8)
    s.save("world/hint_hand.svg")


def wave_preview_plate():
    """Speech-bubble plate over a cave: 240 x 96, pivot centre of the plate body (120, 42);
    its tail points down at the cave. Dark wood with a gold rim, so cream text and enemy
    pictures read on every ground."""
    s = Svg(240, 96)
    body = s.lin([(0, "#5b3a22"), (100, "#3a2414")], "0%", "0%", "0%", "100%")
    s.path("M22 4 h196 q18 0 18 18 v40 q0 18 -18 18 h-82 l-16 14 l-16 -14 h-82 q-18 0 -18 -18 "
           "v-40 q0 -18 18 -18Z", fill=body, stroke=INK, sw=4)
    s.path("M24 10 h192 q13 0 13 13 v38 q0 13 -13 13 h-192 q-13 0 -13 -13 v-38 q0 -13 13 -13Z",
           fill="none", stroke=GOLD, sw=2.5, op=0.9)
    # a red warning pennant at the left: enemies are coming
    s.poly([(20, 14), (44, 24), (20, 34)], fill="#d8432f", stroke=INK, sw=2)
    s.rect(60, 12, 166, 8, rx=4, fill="#ffffff", op=0.08)
    s.save("world/wave_preview_plate.svg")


def main():
    hint_ring()
    hint_hand()
    wave_preview_plate()
