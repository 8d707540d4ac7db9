"""The two tutorial pictures of the upgrade shop, one per shipped language, with that
language's own words on them (drawn as outlines of the game's font, see glyphs.py).

Each language file (content/I18n/<code>.txt) names its pictures: tutorial.image.evolution
(the shop button of the level list) and tutorial.image.upgrade (the shop itself); the words
are the language's own texts of the same keys the game shows (levels.upgrades,
upgradepanel.*, tutorial.shop.hint), so the pictures say what the screens say.
Canvas 640 x 400, pivot centre, like the other tutorial pictures.

    python3 tools/art/build.py        # every picture, these included
"""
import os

import glyphs
import ui
from svg import Svg, INK, GOLD, CREAM, SAVED, embed
from tutorial import card, hand

I18N = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content", "I18n"))
KEYS = ("levels.upgrades", "tutorial.shop.hint", "upgradepanel.tab.cannon", "upgradepanel.tab.arrow",
        "upgradepanel.sold", "upgradepanel.locked", "upgradepanel.buy")
TITLE_BROWN = "#877862"  # closed tab title (135, 120, 98)
TITLE_GOLD = "#e2c799"   # open tab title (226, 199, 153)


def languages():
    """Language code -> its texts of KEYS and the two picture names."""
    out = {}
    for name in sorted(os.listdir(I18N)):
        if not name.endswith(".txt"):
            continue
        table = {}
        for line in open(os.path.join(I18N, name), encoding="utf-8").read().splitlines():
            if line.startswith("#") or "=" not in line:
                continue
            k, v = line.split("=", 1)
            table.setdefault(k, v)
        missing = [k for k in KEYS + ("tutorial.image.evolution", "tutorial.image.upgrade") if k not in table]
        if missing:
            raise SystemExit("content/I18n/%s lacks %s" % (name, ", ".join(missing)))
        out[name[:-4]] = table
    return out


def fit(text, size, room):
    """The font size at which `text` fits into `room` px (at most `size`)."""
    w = glyphs.width(text, size)
    return size if w <= room else size * room / w


def shop_button(t):
    def draw(s):
        # The level list's corner: two markers of the map, the gold plate and the shop button.
        for i, (x, y) in enumerate(((56, 206), (176, 262))):
            embed(s, SAVED["ui/level_marker.svg"], "translate(%d %d) scale(0.9)" % (x, y), "m%d" % i)
            embed(s, SAVED["ui/star_lit.svg"], "translate(%d %d) scale(0.5)" % (x + 34, y - 10), "st%d" % i)
        embed(s, SAVED["ui/hud_plate.svg"], "translate(380 30)", "gp")
        embed(s, SAVED["ui/icon_gold.svg"], "translate(392 36) scale(0.9)", "gi")
        glyphs.words(s, "60", 540, 68, 34, fill=GOLD)
        for r, op in ((92, 0.35), (76, 0.55)):
            s.circle(430, 230, r, stroke=GOLD, sw=6, op=op)
        embed(s, SAVED["ui/button_shop_normal.svg"], "translate(358 152) scale(2)", "sb")
        embed(s, SAVED["ui/banner_gold.svg"], "translate(20 12) scale(0.66 0.8)", "bn")
        title = t["levels.upgrades"]
        glyphs.words(s, title, 192, 60, fit(title, 34, 250), fill="#ffffff")
        hint = t["tutorial.shop.hint"]
        glyphs.words(s, hint, 320, 376, fit(hint, 36, 560), fill=CREAM)
        hand(s, 446, 250)
    return draw


def shop_panel(t):
    def draw(s):
        embed(s, SAVED["ui/panel_small.svg"], "translate(14 62) scale(1.39 1.1)", "pn")
        for i, (key, sprite, colour) in enumerate((("upgradepanel.tab.cannon", "shop_tab_s", TITLE_GOLD),
                                                   ("upgradepanel.tab.arrow", "shop_tab_n", TITLE_BROWN))):
            x = 40 + 210 * i
            embed(s, SAVED["ui/%s.svg" % sprite], "translate(%d 8)" % x, "tab%d" % i)
            word = t[key]
            glyphs.words(s, word, x + 100, 54, fit(word, 32, 170), fill=colour)
        cards = (("sold", "cannon_1", t["upgradepanel.sold"]), ("buyable", "cannon_2", "60"))
        for i, (state, product, label) in enumerate(cards):
            x = 40 + 196 * i
            embed(s, SAVED["ui/shop_card_%s.svg" % state], "translate(%d 92) scale(0.88 0.86)" % x, "c%d" % i)
            embed(s, SAVED["ui/shop_product_%s.svg" % product], "translate(%d 98) scale(1.0)" % (x + 24), "p%d" % i)
            glyphs.words(s, label, x + 88, 288, fit(label, 32, 128), fill=CREAM)
        # The selected card (a gold frame), its description and the buy button.
        s.rect(232, 90, 182, 214, rx=20, stroke=GOLD, sw=7, op=0.9)
        for k, y in enumerate((120, 148, 176, 204)):
            s.rect(440, y, 160 - 50 * (k == 3), 12, rx=6, fill="#5a3d26", op=0.35)
        embed(s, SAVED["ui/button_wide_green_normal.svg"], "translate(420 240) scale(0.92 1)", "by")
        buy = t["upgradepanel.buy"]
        glyphs.words(s, buy, 523, 292, fit(buy, 36, 180), fill="#ffffff")
        hand(s, 560, 290)
    return draw


def main():
    for code, t in languages().items():
        card(t["tutorial.image.evolution"], shop_button(t))
        card(t["tutorial.image.upgrade"], shop_panel(t))


if __name__ == "__main__":
    ui.main()
    main()
