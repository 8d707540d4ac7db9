"""Regenerates every picture under content/art and the asset list in content/art/README.md.

    python3 tools/art/build.py

The README's hand-written style guide (everything above the "## Asset list" heading) is kept;
the asset list below it is rewritten from the files the generators produced.
"""
import fnmatch
import os
import re

import svg
import towers
import enemies
import world
import ui
import tutorial
import tutorial_words
import stage
import house_ads
import social
import hints
import scenery
import effects

# (glob on the path under content/art, pivot, used by)
RULES = [
    ("towers/cannon_*", "(64,136) footprint centre", "Tower CANNON_TOWER / _2 / _3 (level 1-3), facing booleans BACK_LEFT, BACK_RIGHT, FRONT_RIGHT, FRONT_LEFT, IDLE"),
    ("towers/arrow_*", "(64,136) footprint centre", "Tower ARROW_TOWER / _2 / _3 (level 1-3), facing booleans as the cannon"),
    ("towers/slow_active*", "(64,136) footprint centre", "Tower SLOW_TOWER, boolean BACK_RIGHT (aura active)"),
    ("towers/slow_idle*", "(64,136) footprint centre", "Tower SLOW_TOWER, boolean IDLE (no enemy in range)"),
    ("towers/poison_*", "(64,136) footprint centre", "Tower POISON_TOWER, bubbling loop frames 1-3"),
    ("towers/lava_idle*", "(64,136) footprint centre", "Tower LAVA_TOWER, resting picture (never turned)"),
    ("towers/lava_fire*", "(64,136) footprint centre", "Tower LAVA_TOWER, throw frame"),
    ("shots/cannon_ball*", "centre", "Projectile, proType cannon"),
    ("shots/arrow*", "centre; points along +x", "Projectile, proType arrow (rotated to the flight angle)"),
    ("shots/fireball_fly_*", "centre of the ball (24,32)", "ProjectileExplode, PLAY animation (4 frames)"),
    ("shots/fireball_explode_*", "centre", "ProjectileExplode, EXPLODE animation (6 frames; makeDamage at frame 3, destroy after 5)"),
    ("shots/bomb_blast_*", "centre", "SpellBombAction blast frames (Execute at frame 2); scale to the blast circle: 240 px = circle diameter at scale 1"),
    ("shots/bomb_*", "centre of the ball (30,38)", "SpellBombAction, fuse frames before the blast"),
    ("shots/upgrade_range_circle*", "centre; 1000 px = 10 units", "Child \"upgradeRange\" of the upgrade-and-sell menu: the next level's range, faint, beside the range circle"),
    ("shots/blast_circle*", "centre; 1000 px = 10 units", "Child \"BlastCircle\" of the spell menu: the ready bomb's blast circle on the road"),
    ("shots/status_frost*", "centre of the rime patch; 64 px wide for a 64 px enemy", "StatusMarks \"FrostMarks\" at the feet of a slowed road enemy"),
    ("shots/status_bubbles*", "centre; 40 px wide for a 64 px enemy", "StatusMarks \"PoisonBubbles\" beside a poisoned road enemy"),
    ("shots/range_circle*", "centre; 1000 px = 10 units", "DrawnCircle child \"circleCollider\" of every tower"),
    ("shots/spark*", "centre", "Particle of the emitters (bomb readiness sparkles); white, tinted by the emitter"),
    ("shots/aura_slow_*", "centre; 1000 px = 10 units", "Slow tower aura effect (scale like the range circle)"),
    ("shots/aura_poison_*", "centre; 1000 px = 10 units", "Poison tower aura effect (scale like the range circle)"),
    ("enemies/health_bar_frame*", "centre", "pfHealthBar of every road enemy: dark plate, outline and empty track (56 x 8 at (4,4))"),
    ("enemies/health_bar_fill*", "left centre (0,4)", "child \"Bar\" of the health bar (x scale = health share)"),
    ("enemies/enemy_*", "bottom centre at 94 % of the height (feet)", "EnemyDefense template of that id (walking booleans FRONT_LEFT, BLACK_LEFT, BLACK_RIGHT, FRONT_RIGHT; 4 frames each)"),
    ("world/build_site_free*", "(64,32) pad centre", "BuildTile, tag BuildSite"),
    ("world/build_site_occupied*", "(64,32) pad centre", "BuildTile, tag BuildSiteFull"),
    ("world/ground_*", "top left; tiles seamlessly", "Level ground of the theme"),
    ("world/road_*_surface*", "top left; tiles seamlessly", "Road surface of the theme (road objects tagged \"Path\" for the spell menu)"),
    ("world/road_*_edge*", "top left; repeats along x", "Road edge of the theme (grass side up; rotate for other sides)"),
    ("world/road_*_patch*", "centre", "Road bends, junctions and ends of the theme"),
    ("world/hint_ring*", "centre", "BuildSiteHint ring around the first free build site of a new player's first level"),
    ("world/hint_hand*", "fingertip, bottom centre (36,94)", "BuildSiteHint hand pointing at that site (and at the build menu's first button)"),
    ("world/wave_preview_plate*", "centre of the plate body (120,42); tail points down", "WavePreview marker over a cave during a countdown: count and kinds of the coming wave"),
    ("scenery/*", "bottom centre (feet / base); coin centre", "Scenery figures (ObjectAnimated), interval pieces (ObjectAnimatedCD), coin effect"),
    ("world/deco_*", "bottom centre (base of the shadow)", "Level decoration"),
    ("world/marker_spawn*", "bottom centre", "Road spawn point (tag Respawn)"),
    ("world/marker_exit*", "bottom centre", "Road exit (tag Finish)"),
    ("ui/Button_Play*", "centre", "Main menu \"Button_Play\" (normal / pressed)"),
    ("ui/button_speed_on*", "centre", "2x control while double speed is on"),
    ("ui/button_reward*", "centre", "Daily reward button \"MenuVideoReward\" (its icon is ui/icon_gift)"),
    ("ui/shop_sparkle*", "centre", "Shop purchase celebration sparkle (UpgradeManager)"),
    ("ui/button_*", "centre", "Menu and level controls (normal / pressed tint)"),
    ("ui/complete_star.svg", "centre", "Win popup star image \"complete_star\" (lit)"),
    ("ui/complete_star_bg*", "centre", "Win popup star image \"complete_star_bg\" (unearned)"),
    ("ui/star_lit*", "centre", "Level marker star (tag Stars), lit"),
    ("ui/star_dim*", "centre", "Level marker star, unlit look (BrownStar tints the lit one instead)"),
    ("ui/level_marker*", "centre of the disc (56,62)", "LevelScript StarPrefabNew (label \"NumberLevel\" on the disc)"),
    ("ui/lock_marker*", "centre of the disc (56,62)", "LevelScript LockPrefabNew"),
    ("ui/number_plate*", "centre", "Plate behind a level number or count label"),
    ("ui/level_map*", "top left; 1280 x 720 screen", "Level list page \"Stage\" map (marker spots in tools/art/ui.py LEVEL_SPOTS)"),
    ("ui/menu_background*", "top left; 1280 x 720 screen", "Main menu background"),
    ("ui/title_art*", "centre", "Main menu title art (the game's name label sits on the ribbon)"),
    ("ui/panel_*", "centre", "Popup and panel backgrounds (pause, settings, win, lose, tutorial question, shop)"),
    ("ui/banner_*", "centre", "Popup title banners / level banner"),
    ("ui/win_rays*", "centre", "Win popup glow behind the stars"),
    ("ui/lose_emblem*", "centre", "Lose popup emblem"),
    ("ui/tutorial_question*", "centre", "Tutorial question popup emblem"),
    ("ui/slider_*", "left centre (track, fill) / centre (knob)", "Settings popup sliders sliderBgm, sliderSfx"),
    ("ui/icon_music*", "centre", "Settings popup, music slider icon"),
    ("ui/icon_sfx*", "centre", "Settings popup, effects slider icon"),
    ("ui/loading_*", "centre", "Loading indicator (spinner, bar frame and fill)"),
    ("ui/boss_warning*", "centre", "Boss warning that fades in when a boss enters"),
    ("ui/hud_plate*", "centre", "In-level counters plate (gold, score, escapes, wave)"),
    ("ui/icon_gold*", "centre", "Gold icon"),
    ("ui/icon_score*", "centre", "Score icon"),
    ("ui/icon_*", "centre", "Interface icon"),
    ("ui/towerbtn_*_enableBuy*", "centre of the disc (48,48)", "TowerButton sprite enableBuy"),
    ("ui/towerbtn_*_disableBuy*", "centre of the disc (48,48)", "TowerButton sprite disableBuy"),
    ("ui/towerbtn_*_notBuyed*", "centre of the disc (48,48)", "TowerButton sprite notBuyed"),
    ("ui/price_tag*", "centre", "Plate under the \"price\" labels of tower buttons and \"up\""),
    ("ui/build_menu_ring*", "centre", "Build menu listTowersOptions background"),
    ("ui/tower_up*", "centre of the disc (40,40)", "Upgrade-and-sell menu child \"up\" (tag UpTower)"),
    ("ui/tower_sell*", "centre of the disc (40,40)", "Upgrade-and-sell menu sell button (tag ShellTower)"),
    ("ui/spell_bar*", "centre", "SpellManager _SpellItens bar"),
    ("ui/spell_gauge_bg*", "centre", "SpellProgress gauge background"),
    ("ui/spell_gauge_fill*", "centre", "SpellProgress gauge image (filled clockwise by the game)"),
    ("ui/spell_bomb_enableBuy*", "centre", "SpellButton enableBuy (bomb item)"),
    ("ui/spell_bomb_disableBuy*", "centre", "SpellButton disableBuy (bomb item)"),
    ("ui/spell_menu*", "bottom tip (80,92) on the road point", "_SpellMenu background"),
    ("ui/shop_tab_*", "centre", "Upgrade shop tab header sprite resource"),
    ("ui/shop_card_*", "centre", "Upgrade shop product card (tag UpgradeProduct; \"Price\" label on the plate)"),
    ("ui/shop_product_*", "centre", "Upgrade shop product picture"),
    ("ui/reward_badge*", "centre", "Daily reward button badge"),
    ("ui/icon_s*", "centre", "App icon \"icon_s\" (small)"),
    ("ui/icon_l*", "centre", "App icon \"icon_l\" (large)"),
    ("Tutorial/upgrade_button_*", "centre", "TutorialCanvasManager.imgButtonUpgrades: the level list's shop button, with the words of the language whose tutorial.image.evolution names it"),
    ("Tutorial/upgrade_panel_*", "centre", "TutorialCanvasManager.imgUpgrades: the upgrade shop, with the words of the language whose tutorial.image.upgrade names it"),
    ("Tutorial/*", "centre", "Tutorial picture \"Tutorial/\" + name (no text inside: every language uses the same picture)"),
    ("stage/hero/*", "bottom centre (feet)", "Stage hero Player: idle, walk, jump, climb, attack (hammer swing), throw (knife), hurt, death"),
    ("stage/enemies/patrol*", "bottom centre (feet)", "Stage PatrolEnemy frames"),
    ("stage/enemies/run*", "bottom centre (feet)", "Stage RunEnemy frames"),
    ("stage/enemies/ranged*", "bottom centre (feet)", "Stage RangedEnemy frames"),
    ("stage/boss/*", "bottom centre (feet)", "Stage Boss1Enemy frames"),
    ("stage/props/heart*", "centre", "Healing pickup (tag heart)"),
    ("stage/props/bullet*", "centre", "Boss and trap shot"),
    ("stage/props/knife*", "centre; points along +x", "Thrown knife (hero and ranged enemy)"),
    ("stage/props/hammer*", "handle end (24,44)", "Hero hammer object"),
    ("stage/props/trap*", "chain top (32,0)", "BossTrap"),
    ("stage/props/platform_moving*", "centre", "PlataformaVertical moving platform (tag plataformas)"),
    ("stage/props/platform*", "top surface at y=8", "Platform (tag plataformas)"),
    ("stage/props/ladder*", "top left; repeats vertically", "Ladder (tag escadas)"),
    ("stage/props/door*", "bottom centre", "Stage door"),
    ("stage/background/*", "top left; 1280 x 720 layer", "Stage background layers: sky (far), mountains, hills (near)"),
    ("stage/screens/intro*", "top left; 1280 x 720 screen", "Stage intro screen (play button loads \"fase1\")"),
    ("stage/screens/end*", "top left; 1280 x 720 screen", "Stage closing scene \"end\""),
    ("services/toast*", "centre", "Toast plate: short messages near the bottom of the screen"),
] + house_ads.RULES + social.RULES + stage.RULES
RULES += effects.RULES

SECTIONS = [("Towers", "towers/"), ("Shots and effects", "shots/"), ("Road enemies", "enemies/"), ("World", "world/"),
            ("Interface", "ui/"), ("Tutorial", "Tutorial/"), ("Side-scrolling stage", "stage/"),
            ("Platform services", "services/"), ("Scenery", "scenery/")]


def toast():
    """The plate behind a toast message (the text is drawn by the game)."""
    s = svg.Svg(640, 72)
    s.rect(4, 8, 632, 60, rx=30, fill=svg.INK, op=0.35)
    s.rect(4, 4, 632, 60, rx=30, fill=s.lin([(0, "#5a3d26"), (100, "#3b2718")], "0%", "0%", "0%", "100%"),
           stroke=svg.GOLD, sw=3)
    s.rect(24, 8, 592, 16, rx=8, fill="#ffffff", op=0.12)
    s.save("services/toast_plate.svg")


def describe(rel):
    for pat, pivot, use in RULES:
        if fnmatch.fnmatch(rel, pat):
            return pivot, use
    raise SystemExit("no asset-list rule for %s: add one to tools/art/build.py RULES" % rel)


def main():
    enemies.main()
    ui.main()          # also towers and world
    tutorial.main()
    tutorial_words.main()  # the shop pictures, one per language
    stage.main()
    house_ads.main()
    social.main()
    hints.main()
    scenery.main()
    effects.main()
    toast()
    files = sorted(set(svg.MANIFEST))
    readme = os.path.join(svg.ROOT, "README.md")
    head = open(readme).read().split("## Asset list")[0] if os.path.exists(readme) else "# Gatehold art\n\n"
    out = [head.rstrip() + "\n", "## Asset list\n",
           "Generated by `python3 tools/art/build.py`; do not edit below this line by hand. Size is the file's own "
           "pixel size at the 1280 x 720 logical screen (100 px = 1 world unit at scale 1).\n"]
    for title, prefix in SECTIONS:
        out.append("\n### %s\n\n| File | Size (px) | Pivot | Used by |\n|---|---|---|---|" % title)
        for rel in files:
            if not rel.startswith(prefix):
                continue
            s = svg.SAVED[rel]
            pivot, use = describe(rel)
            out.append("| `%s` | %d x %d | %s | %s |" % (rel, s.w, s.h, pivot, use))
    out.append("\n### Other files\n\n| File | Meaning |\n|---|---|\n"
               "| `towers/launch_points.json` | \"bulletSpawn\", \"bulletSpawn2\", \"bulletSpawn3\" of every tower picture, in px and in "
               "world units from the pivot (y up). The same points are invisible circles with those ids inside each SVG. |\n")
    with open(readme, "w") as fh:
        fh.write("\n".join(out))
    print("%d pictures, asset list written to %s" % (len(files), readme))


if __name__ == "__main__":
    main()
