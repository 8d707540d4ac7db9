"""Pictures of the game services, share and rate screens (see content/art/README.md for the style).

Three achievement medals (bright while unlocked, grey with a padlock while locked), the plates of
the achievement and leaderboard rows, and the frame of the share picture. No text: the game draws
the titles, descriptions, dates and scores over them.
"""
from svg import Svg, INK, INK_SOFT, GOLD, GOLD_DK, CREAM, RED, light, dark, star_points, grey, recolour
import ui

# Asset-list rules of these pictures: (glob under content/art/, pivot, what uses it).
RULES = [
    ("services/social/achievement_*_locked*", "centre", "Achievements screen: the medal of a locked achievement (grey, padlock)"),
    ("services/social/achievement_row_locked*", "centre", "Achievements screen: the plate of a locked achievement's row"),
    ("services/social/achievement_row*", "centre", "Achievements screen: the plate of an unlocked achievement's row"),
    ("services/social/achievement_*", "centre", "Achievements screen: the medal of an unlocked achievement"),
    ("services/social/leaderboard_row*", "centre", "Leaderboard screen: the plate of one level's best score"),
    ("services/social/leaderboard_total*", "centre", "Leaderboard screen: the plate of the total score"),
    ("services/social/share_frame*", "centre", "Share overlay: the frame around the kept picture"),
]

MEDAL = 96
BLUE = "#3e8fe0"
GREEN = "#5cc23a"
PURPLE = "#8d7ab8"


def medal(s, rim, face, ribbon_l, ribbon_r):
    """A round medal on two ribbon tails, in a 96 box."""
    c = MEDAL / 2
    s.poly([(c - 22, 52), (c - 34, 92), (c - 22, 84), (c - 12, 94), (c - 4, 58)], fill=ribbon_l, stroke=INK, sw=3)
    s.poly([(c + 22, 52), (c + 34, 92), (c + 22, 84), (c + 12, 94), (c + 4, 58)], fill=ribbon_r, stroke=INK, sw=3)
    s.circle(c, 44, 38, fill=dark(rim, 0.35), stroke=INK, sw=3.5)
    s.circle(c, 41, 38, fill=s.lin([(0, light(rim, 0.35)), (100, dark(rim, 0.2))], "0%", "0%", "0%", "100%"),
             stroke=INK, sw=3.5)
    s.circle(c, 41, 29, fill=s.rad([(0, light(face, 0.45)), (80, face), (100, dark(face, 0.2))], "38%", "32%", "75%"),
             stroke=INK_SOFT, sw=2.5)
    s.ellipse(c - 10, 24, 14, 6, fill="#ffffff", op=0.35)


def first_stage(s):
    """A banner on a pole planted on a hill: the first stage is won."""
    c = MEDAL / 2
    s.path("M%s 62 Q%s 48 %s 62 Z" % (c - 22, c, c + 22), fill=GREEN, stroke=INK, sw=2.5)
    s.line(c - 6, 60, c - 6, 20, INK, 5)
    s.line(c - 6, 60, c - 6, 20, CREAM, 2)
    s.path("M%s 21 L%s 27 L%s 34 L%s 40 Z" % (c - 4, c + 20, c + 12, c - 4), fill=RED, stroke=INK, sw=2.5)


def first_season(s):
    """A trophy with a laurel: the first season (five levels) is won."""
    c = MEDAL / 2
    for side in (-1, 1):
        for i in range(3):
            x = c + side * (18 - i * 2)
            y = 52 - i * 9
            s.ellipse(x, y, 4, 7, fill=GREEN, stroke=INK, sw=1.8,
                      extra='transform="rotate(%d %s %s)"' % (side * 30, x, y))
    ui.icon(s, "trophy", c, 40, 0.85)


def three_stars(s):
    """Three stars in an arc: a level won with three stars."""
    c = MEDAL / 2
    for (x, y, r) in ((c - 15, 46, 9), (c + 15, 46, 9), (c, 34, 12)):
        s.poly(star_points(x, y, r, r * 0.45), fill=GOLD, stroke=INK, sw=2.2)


def lock(s):
    """A small padlock at the lower right of a locked medal."""
    ui.icon(s, "lock", 72, 70, 0.6)


ACHIEVEMENTS = [  # file name, rim, face, ribbons, emblem
    ("first_stage", GOLD, "#7cc0e8", RED, BLUE, first_stage),
    ("first_season", GOLD, "#9fd07a", BLUE, RED, first_season),
    ("three_stars", GOLD, "#8d7ab8", PURPLE, GOLD_DK, three_stars),
]


def achievements():
    for name, rim, face, rl, rr, emblem in ACHIEVEMENTS:
        s = Svg(MEDAL, MEDAL)
        medal(s, rim, face, rl, rr)
        emblem(s)
        s.save("services/social/achievement_%s.svg" % name)
        locked = Svg(MEDAL, MEDAL)
        medal(locked, rim, face, rl, rr)
        emblem(locked)
        locked.defs = [recolour(d, lambda c: grey(c, 0.1, 0.15)) for d in locked.defs]
        locked.body = [recolour(b, lambda c: grey(c, 0.1, 0.15)) for b in locked.body]
        lock(locked)
        locked.save("services/social/achievement_%s_locked.svg" % name)


def row(name, w, h, col, edge):
    """A rounded parchment plate with a darker lip for one row of a list."""
    s = Svg(w, h)
    s.rect(3, 6, w - 6, h - 8, rx=18, fill=dark(col, 0.35), stroke=INK, sw=3)
    s.rect(3, 3, w - 6, h - 9, rx=18, fill=s.lin([(0, light(col, 0.3)), (100, col)], "0%", "0%", "0%", "100%"),
           stroke=INK, sw=3)
    s.rect(14, 9, w - 28, (h - 12) * 0.28, rx=(h - 12) * 0.14, fill="#ffffff", op=0.25)
    s.rect(10, 10, 8, h - 24, rx=4, fill=edge, op=0.9)
    s.save("services/social/%s.svg" % name)


def share_frame():
    """A wooden frame with gold corners around the 16:9 picture (inner 480 x 270 at (20, 20))."""
    w, h = 520, 310
    s = Svg(w, h)
    s.rect(4, 8, w - 8, h - 10, rx=16, fill=dark(ui.FRAME, 0.4), stroke=INK, sw=4)
    s.rect(4, 4, w - 8, h - 12, rx=16, fill=s.lin([(0, light(ui.FRAME, 0.25)), (100, dark(ui.FRAME, 0.15))],
                                                  "0%", "0%", "0%", "100%"), stroke=INK, sw=4)
    s.rect(18, 18, w - 36, h - 38, rx=6, fill="#2a1a10", stroke=INK_SOFT, sw=3)
    for (x, y) in ((14, 14), (w - 14, 14), (14, h - 20), (w - 14, h - 20)):
        s.circle(x, y, 7, fill=GOLD, stroke=INK, sw=2)
    s.save("services/social/share_frame.svg")


def main():
    achievements()
    row("achievement_row", 660, 112, "#f6e3b4", GOLD)
    row("achievement_row_locked", 660, 112, "#d6cfc2", "#9a948a")
    row("leaderboard_row", 320, 38, "#f6e3b4", "#3fa69a")
    row("leaderboard_total", 660, 52, "#f4d27a", GOLD_DK)
    share_frame()
