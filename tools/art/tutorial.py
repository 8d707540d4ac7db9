"""Tutorial pictures (how to build, upgrade, sell, use the bomb, and the two shop pictures).

They carry no text, so one picture serves every language: each language file names its
picture as "Tutorial/" + the name (for example tutorial.image.upgrade=upgrade).
Canvas 640 x 400, pivot centre.
"""
from svg import Svg, INK, GOLD, CREAM, SAVED, embed, shadow, f
import ui


def hand(s, x, y, k=1.0):
    """A pointing hand whose fingertip is at (x, y)."""
    s.open("translate(%s %s) scale(%s) rotate(-20)" % (f(x), f(y), f(k)))
    s.path("M0 0 Q-6 0 -6 8 L-6 40 Q-16 34 -22 40 Q-26 46 -18 54 L0 76 Q10 86 30 84 Q48 80 48 60 L48 34 Q48 26 40 26 "
           "Q34 26 33 32 Q32 22 24 22 Q17 22 16 30 Q15 20 8 20 L6 20 L6 8 Q6 0 0 0 Z",
           fill=s.lin([(0, "#ffe2c4"), (100, "#e8b48a")], "0%", "0%", "100%", "100%"), stroke=INK, sw=3.5)
    s.path("M16 30 L16 44 M33 32 L33 46", stroke="#b8845a", sw=2)
    s.close()
    for r, op in ((14, 0.5), (24, 0.25)):
        s.circle(x, y, r, stroke="#ffffff", sw=4, op=op)


def card(name, draw):
    s = Svg(640, 400)
    s.rect(4, 4, 632, 392, rx=28, fill=s.lin([(0, "#a7d86a"), (100, "#6fa63e")], "0%", "0%", "0%", "100%"), stroke=INK, sw=5)
    draw(s)
    s.save("Tutorial/%s.svg" % name)


def road_strip(s, y):
    embed(s, SAVED["world/road_meadow_patch.svg"], "translate(40 %s) scale(1.6 0.9)" % f(y - 50), "rp")
    embed(s, SAVED["world/road_meadow_patch.svg"], "translate(340 %s) scale(1.6 0.9)" % f(y - 50), "rq")


def build(s):
    embed(s, SAVED["ui/build_menu_ring.svg"], "translate(180 40)", "ring")
    embed(s, SAVED["world/build_site_free.svg"], "translate(276 168)", "site")
    for i, (x, y, k) in enumerate(((290, 40, "cannon_1"), (410, 150, "arrow_1"), (290, 262, "slow"), (170, 150, "lava"))):
        embed(s, SAVED["ui/towerbtn_%s_enableBuy.svg" % k], "translate(%d %d) scale(0.8)" % (x, y), "b%d" % i)
    hand(s, 330, 80)


def upgrade(s):
    embed(s, SAVED["world/build_site_occupied.svg"], "translate(256 260)", "site")
    embed(s, SAVED["towers/cannon_1_front_left.svg"], "translate(256 130)", "t1")
    embed(s, SAVED["shots/range_circle.svg"], "translate(170 126) scale(0.3 0.18)", "rc")
    embed(s, SAVED["ui/tower_up.svg"], "translate(350 70)", "up")
    embed(s, SAVED["ui/price_tag.svg"], "translate(346 150)", "pt")
    embed(s, SAVED["towers/cannon_2_front_left.svg"], "translate(500 200) scale(0.8)", "t2")
    s.path("M450 150 L490 180", stroke=INK, sw=9)
    s.path("M450 150 L490 180", stroke=GOLD, sw=4)
    hand(s, 392, 108)


def sell(s):
    embed(s, SAVED["world/build_site_occupied.svg"], "translate(200 260)", "site")
    embed(s, SAVED["towers/arrow_1_front_right.svg"], "translate(200 130)", "t1")
    embed(s, SAVED["ui/tower_sell.svg"], "translate(330 80)", "sell")
    for i, (x, y) in enumerate(((460, 90), (500, 140), (450, 170))):
        embed(s, SAVED["ui/icon_gold.svg"], "translate(%d %d)" % (x, y), "c%d" % i)
    hand(s, 372, 118)


def bomb(s):
    road_strip(s, 260)
    for i, (x, y) in enumerate(((200, 200), (300, 214), (420, 196))):
        embed(s, SAVED["enemies/enemy_01_orc_front_left_%d.svg" % (i % 4)], "translate(%d %d) scale(1.2)" % (x, y), "e%d" % i)
    embed(s, SAVED["shots/bomb_blast_2.svg"], "translate(200 100) scale(0.95 0.8)", "bl")
    embed(s, SAVED["ui/spell_menu.svg"], "translate(40 40)", "sm")
    embed(s, SAVED["ui/spell_bomb_enableBuy.svg"], "translate(80 40) scale(0.8)", "sb")
    hand(s, 114, 76)


def evolution(s):
    for i, (lvl, x) in enumerate(((1, 40), (2, 240), (3, 440))):
        embed(s, SAVED["ui/shop_card_%s.svg" % ("sold" if lvl == 1 else "buyable" if lvl == 2 else "locked")],
              "translate(%d 70) scale(0.8)" % x, "k%d" % i)
        embed(s, SAVED["ui/shop_product_cannon_%d.svg" % lvl], "translate(%d 84) scale(0.95)" % (x + 20), "p%d" % i)
    for x in (210, 410):
        s.path("M%d 200 l20 0" % x, stroke=INK, sw=10)
        s.poly([(x + 18, 188), (x + 32, 200), (x + 18, 212)], fill=GOLD, stroke=INK, sw=3)
    hand(s, 320, 200)


def shop_upgrade(s):
    embed(s, SAVED["ui/shop_tab_s.svg"], "translate(60 30)", "ta")
    embed(s, SAVED["ui/shop_tab_n.svg"], "translate(270 30)", "tb")
    embed(s, SAVED["ui/panel_small.svg"], "translate(60 90) scale(1.2 0.95)", "pn")
    embed(s, SAVED["ui/shop_card_buyable.svg"], "translate(100 120) scale(0.9)", "cd")
    embed(s, SAVED["ui/shop_product_slow.svg"], "translate(126 126) scale(0.95)", "pr")
    embed(s, SAVED["ui/icon_gold.svg"], "translate(360 140) scale(1.4)", "cg")
    embed(s, SAVED["ui/button_wide_green_normal.svg"], "translate(330 260)", "by")
    ui.icon(s, "check", 442, 296, 0.9)
    hand(s, 470, 300)


def main():
    card("build", build)
    card("upgrade_tower", upgrade)
    card("sell", sell)
    card("bomb", bomb)
    card("evolution", evolution)
    card("upgrade", shop_upgrade)
    import tutorial_pages
    tutorial_pages.main()  # the pager's dots and arrows, the speed page, the stage's pages


if __name__ == "__main__":
    ui.main()
    import enemies
    enemies.main()
    main()
