"""The pager's pieces and the pictures of the paged "how to play" screens.

- ui/icon_page_selected, ui/icon_page_unselected: the dots under a pager (the page shown is
  the larger gold one; the pager sets each dot to its picture's own size);
- ui/button_page_prev_*, ui/button_page_next_*: a matching pair of thumb-sized arrows;
- Tutorial/speed: the pause and double-speed controls of a level;
- Tutorial/stage_move, Tutorial/stage_actions, Tutorial/stage_thumbs: the side-scrolling
  stage's keys and its four thumb controls (key letters are drawn as outlines of the bold
  font, the same in every language).

Called from tutorial.main(); canvas of the cards 640 x 400 like the other tutorial pictures.
"""
import svg
from svg import Svg, INK, GOLD, CREAM, SAVED, embed, dark, light, f
import glyphs
import ui

DOT_SELECTED = 30    # px, the page shown
DOT_UNSELECTED = 20  # px, the other pages
ARROW = 88           # px, thumb-sized at 1280 x 720
ARROW_COLOUR = "#e0a030"


def dots():
    for name, size, col in (("selected", DOT_SELECTED, GOLD), ("unselected", DOT_UNSELECTED, "#9c8a70")):
        s = Svg(size, size)
        r = size / 2 - 2
        s.circle(size / 2, size / 2, r, fill=s.lin([(0, light(col, 0.35)), (100, dark(col, 0.15))], "0%", "0%", "0%", "100%"),
                 stroke=INK, sw=3)
        s.ellipse(size / 2 - r * 0.2, size / 2 - r * 0.4, r * 0.5, r * 0.25, fill="#ffffff", op=0.4)
        s.save("ui/icon_page_%s.svg" % name)


def arrows():
    for name, kind in (("page_prev", "back"), ("page_next", "next")):
        ui.BUTTONS[name] = (ARROW, "disc", ARROW_COLOUR, kind)
        for pressed in (False, True):
            ui.button(name, pressed)


def card(name, draw):
    s = Svg(640, 400)
    s.rect(4, 4, 632, 392, rx=28, fill=s.lin([(0, "#a7d86a"), (100, "#6fa63e")], "0%", "0%", "0%", "100%"), stroke=INK, sw=5)
    draw(s)
    s.save("Tutorial/%s.svg" % name)


def speed(s):
    """The pause and the 2x controls of a level, the 2x one lit and tapped."""
    embed(s, SAVED["ui/hud_plate.svg"], "translate(120 40) scale(1.0 1.0)", "hp")
    embed(s, SAVED["ui/button_pause_normal.svg"], "translate(170 170) scale(1.6)", "pa")
    embed(s, SAVED["ui/button_speed_on_normal.svg"], "translate(360 170) scale(1.6)", "sp")
    for i, (x, y) in enumerate(((330, 150), (490, 150), (330, 310), (490, 310))):
        s.path("M%s %s l%s %s" % (f(x + (0 if i % 2 else 0)), f(y), f(-18 if i % 2 == 0 else 18), f(-18 if i < 2 else 18)),
               stroke=GOLD, sw=6)
    from tutorial import hand
    hand(s, 424, 232)


def keycap(s, x, y, w, h, label=None, arrow=None, col="#f3ead6"):
    """A keyboard key with its top at (x, y): a letter outlined from the bold font or an arrow."""
    s.rect(x, y + 6, w, h, rx=10, fill=dark(col, 0.45), stroke=INK, sw=4)
    s.rect(x, y, w, h, rx=10, fill=s.lin([(0, light(col, 0.3)), (100, dark(col, 0.08))], "0%", "0%", "0%", "100%"),
           stroke=INK, sw=4)
    cx, cy = x + w / 2, y + h / 2
    if label:
        size = min(h * 0.55, 40)
        d, _ = glyphs.outline(label, cx, cy + size * 0.36, size, anchor="middle")
        s.path(d, fill=INK)
    if arrow:
        dx, dy = {"left": (-1, 0), "right": (1, 0), "up": (0, -1), "down": (0, 1)}[arrow]
        k = min(w, h) * 0.26
        tip = (cx + dx * k, cy + dy * k)
        base = (cx - dx * k * 0.7, cy - dy * k * 0.7)
        side = (-dy * k * 0.8, dx * k * 0.8)
        s.poly([tip, (base[0] + side[0], base[1] + side[1]), (base[0] - side[0], base[1] - side[1])], fill=INK)


def move_keys(s):
    """Arrows and A/D run, up/down and W/S climb a ladder."""
    k = 74
    # The arrow cluster on the left, the letters on the right.
    keycap(s, 120, 92, k, k, arrow="up")
    keycap(s, 36, 176, k, k, arrow="left")
    keycap(s, 120, 176, k, k, arrow="down")
    keycap(s, 204, 176, k, k, arrow="right")
    keycap(s, 410, 92, k, k, label="W")
    keycap(s, 326, 176, k, k, label="A")
    keycap(s, 410, 176, k, k, label="S")
    keycap(s, 494, 176, k, k, label="D")
    # Where each pair leads: run left and right, climb up and down.
    for x0, x1 in ((36, 278), (326, 568)):
        s.path("M%d 290 L%d 290" % (x0 + 10, x1 - 10), stroke=INK, sw=10)
        s.path("M%d 290 L%d 290" % (x0 + 10, x1 - 10), stroke=GOLD, sw=5)
        for x, d in ((x0 + 4, -1), (x1 - 4, 1)):
            s.poly([(x, 290), (x - d * 20, 276), (x - d * 20, 304)], fill=GOLD, stroke=INK, sw=3)
    embed(s, SAVED["stage/hero/hero_walk_1.svg"], "translate(258 296) scale(0.9)", "hw")


def action_keys(s):
    """Space jumps (the hero over the bar), X swings the hammer, Z throws the knife."""
    keycap(s, 70, 150, 500, 70)
    keycap(s, 90, 270, 96, 96, label="X")
    keycap(s, 350, 270, 96, 96, label="Z")
    # A jump arc over the space bar with the hero at its top, the hammer beside X and the
    # knife beside Z.
    s.path("M150 140 Q320 40 490 140", stroke=INK, sw=10)
    s.path("M150 140 Q320 40 490 140", stroke=CREAM, sw=5)
    s.poly([(490, 140), (464, 134), (480, 114)], fill=CREAM, stroke=INK, sw=3)
    embed(s, SAVED["stage/hero/hero_jump.svg"], "translate(275 12) scale(0.7)", "hj")
    embed(s, SAVED["stage/props/hammer.svg"], "translate(200 250) scale(2.6)", "hm")
    embed(s, SAVED["stage/props/knife.svg"], "translate(462 296) scale(3.2)", "kn")


def thumbs(s):
    """A phone held sideways with the four thumb controls at its bottom corners."""
    s.rect(40, 50, 560, 310, rx=40, fill="#2b2f3a", stroke=INK, sw=5)
    s.rect(70, 74, 500, 262, rx=14, fill=s.lin([(0, "#9fd3f0"), (100, "#e9f4d8")], "0%", "0%", "0%", "100%"),
           stroke=INK, sw=3)
    s.rect(70, 286, 500, 50, fill="#7cbf4a", stroke=INK, sw=3)
    embed(s, SAVED["stage/hero/hero_idle_0.svg"], "translate(290 196) scale(0.8)", "hi")
    for i, (name, x) in enumerate((("left", 80), ("right", 170), ("jump", 400), ("hammer", 490))):
        embed(s, SAVED["stage/controls/button_%s.svg" % name], "translate(%d 246) scale(0.45)" % x, "c%d" % i)
    from tutorial import hand
    hand(s, 208, 290, 0.8)
    hand(s, 438, 290, 0.8)


def main():
    import stage
    stage.main()  # the hero, props and thumb controls the stage pictures show
    dots()
    arrows()
    card("speed", speed)
    card("stage_move", move_keys)
    card("stage_actions", action_keys)
    card("stage_thumbs", thumbs)


MINE = ("Tutorial/", "ui/icon_page_", "ui/button_page_")


if __name__ == "__main__":
    # Alone, this script writes only the tutorial's pictures: the others it draws from are
    # made again in memory and left as they are on disk (build.py writes everything).
    write = svg._orig_save
    svg._orig_save = lambda self, rel: write(self, rel) if rel.startswith(MINE) else None
    import enemies
    import tutorial
    enemies.main()
    ui.main()
    tutorial.main()
