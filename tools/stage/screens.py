"""Writes the side-scrolling stage's two screens, content/scenes/intro.json and end.json.

    python3 tools/stage/screens.py

Both are one full-screen picture with a title on a banner and wide buttons; every text comes
from the language files (keys "stage.*", and "pager_stage.*" for the intro's how-to-play
pages). The intro carries a short pager (ScrollSnapRect on a ScrollView): the keys to run
and climb, the keys to jump and fight, and the phone's thumb controls, turned by a swipe,
a drag or its arrows, with a dot per page.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchor": list(anchor), "position": list(pos), "size": list(size), "pivot": list(pivot)}


def label(name, key, pos, size, font_size, colour=(255, 255, 255, 255), bold=True):
    return {"name": name, "components": [
        rect((0.5, 0.5), pos, size),
        {"type": "Text", "text": "", "fontSize": font_size, "raycastTarget": False,
         "font": "fonts/DejaVuSans-Bold.ttf" if bold else "fonts/DejaVuSans.ttf", "color": list(colour)},
        {"type": "I18nTextTranslator", "TextId": key}]}


def wide_button(name, colour, key, anchor, pos, target, method):
    return {"name": name, "components": [
        rect(anchor, pos, (300, 80)),
        {"type": "Image", "sprite": "art/ui/button_wide_%s_normal.svg" % colour},
        {"type": "Button", "pressedSprite": "art/ui/button_wide_%s_pressed.svg" % colour, "clickSound": "sounds/click.ogg",
         "onClick": [{"object": target, "method": method}]}],
        "children": [label("Label", key, (0, -4), (280, 60), 32)]}


def round_button(name, art, anchor, pos, target, method):
    return {"name": name, "components": [
        rect(anchor, pos, (88, 94)),
        {"type": "Image", "sprite": "art/ui/button_%s_normal.svg" % art},
        {"type": "Button", "pressedSprite": "art/ui/button_%s_pressed.svg" % art, "clickSound": "sounds/click.ogg",
         "onClick": [{"object": target, "method": method}]}]}


def background(picture):
    return {"name": "Background", "components": [
        rect((0.5, 0.5), (0, 0), (1280, 720)),
        {"type": "Image", "sprite": picture, "raycastTarget": False}]}


def banner(key, colour, y):
    return {"name": "Banner", "components": [
        rect((0.5, 0), (0, y), (620, 120)),
        {"type": "Image", "sprite": "art/ui/banner_%s.svg" % colour, "raycastTarget": False}],
        "children": [label("Title", key, (0, -8), (510, 70), 38, (255, 244, 214, 255))]}


CAMERA = {"name": "Main Camera", "components": [{"type": "Camera", "orthographicSize": 3.6, "background": [255, 217, 168, 255]}]}
MUSIC = {"name": "Music", "components": [
    {"type": "AudioSource", "clip": "sounds/stageMusic.ogg", "loop": True, "playOnAwake": True, "volume": 0.6}]}


# The how-to-play pager: one page per idea, each a picture beside its caption.
HOW_TO_PLAY = [("Move", "art/Tutorial/stage_move.svg", "pager_stage.move"),
               ("Actions", "art/Tutorial/stage_actions.svg", "pager_stage.actions"),
               ("Thumbs", "art/Tutorial/stage_thumbs.svg", "pager_stage.thumbs")]
PAGE = (640, 220)       # px, the view and every page
PAGER_Y = 318           # px from the top of the screen, the pager's centre
ARROW = (88, 94)        # px, thumb-sized arrows
CREAM_TEXT = (255, 244, 214, 255)


def page(name, picture, key):
    return {"name": name, "components": [rect((0.5, 0.5), (0, 0), PAGE)], "children": [
        {"name": "Picture", "components": [
            rect((0.5, 0.5), (-150, 0), (320, 200)),
            {"type": "Image", "sprite": picture, "raycastTarget": False, "preserveAspect": True}]},
        {"name": "Caption", "components": [
            rect((0.5, 0.5), (165, 0), (290, 200)),
            {"type": "Text", "text": "", "fontSize": 21, "raycastTarget": False, "font": "fonts/DejaVuSans.ttf",
             "color": list(CREAM_TEXT), "verticalAlignment": "middle"},
            {"type": "I18nTextTranslator", "TextId": key}]}]}


def arrow(name, art, x):
    return {"name": name, "components": [
        rect((0.5, 0), (x, PAGER_Y), ARROW),
        {"type": "Image", "sprite": "art/ui/button_%s_normal.svg" % art},
        {"type": "Button", "pressedSprite": "art/ui/button_%s_pressed.svg" % art, "clickSound": "sounds/click.ogg"}]}


def how_to_play():
    """The plate, the pager with its pages, its arrows and its dots."""
    n = len(HOW_TO_PLAY)
    return [
        {"name": "HowToPlayPlate", "components": [
            rect((0.5, 0), (0, PAGER_Y + 14), (PAGE[0] + 60, PAGE[1] + 80)),
            {"type": "Image", "sprite": "art/ui/hud_plate.svg", "raycastTarget": False, "color": [255, 255, 255, 255]}]},
        {"name": "HowToPlay", "components": [
            rect((0.5, 0), (0, PAGER_Y), PAGE),
            {"type": "Image", "color": [255, 255, 255, 0], "raycastTarget": True},
            {"type": "ScrollView", "content": "Canvas/HowToPlay/Content", "horizontal": True, "vertical": False,
             "inertia": False, "clipContent": True},
            {"type": "ScrollSnapRect", "prevButton": "Canvas/HowToPlayPrev", "nextButton": "Canvas/HowToPlayNext",
             "unselectedPage": "art/ui/icon_page_unselected.svg", "selectedPage": "art/ui/icon_page_selected.svg",
             "pageSelectionIcons": "Canvas/HowToPlayDots"}],
         "children": [{"name": "Content", "components": [rect((0.5, 0.5), (0, 0), PAGE)],
                       "children": [page(*p) for p in HOW_TO_PLAY]}]},
        arrow("HowToPlayPrev", "page_prev", -(PAGE[0] // 2 + 80)),
        arrow("HowToPlayNext", "page_next", PAGE[0] // 2 + 80),
        {"name": "HowToPlayDots", "components": [rect((0.5, 0), (0, PAGER_Y + PAGE[1] // 2 + 20), (40 * n, 32))],
         "children": [{"name": "Dot%d" % i, "components": [
             rect((0.5, 0.5), (40 * i - 20 * (n - 1), 0), (20, 20)),
             {"type": "Image", "sprite": "art/ui/icon_page_unselected.svg", "raycastTarget": False}]}
             for i in range(n)]},
    ]


def intro():
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Intro"}], "children": [
        background("art/stage/screens/intro.svg"),
        banner("stage.intro.title", "red", 90),
        *how_to_play(),
        wide_button("Button_Play", "green", "stage.intro.play", (0.5, 1), (0, -190), "Canvas", "PlayGame"),
        wide_button("Button_Quit", "orange", "stage.intro.quit", (0.5, 1), (0, -90), "Canvas", "QuitGame"),
        round_button("Button_Menu", "home", (0, 0), (70, 70), "Canvas", "BackToMenu"),
    ]}
    return {"objects": [CAMERA, canvas, MUSIC]}


def end():
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "StageEnd"}], "children": [
        background("art/stage/screens/end.svg"),
        banner("stage.end.title", "gold", 90),
        label("Message", "stage.end.message", (0, -120), (800, 60), 40, (90, 52, 24, 255)),
        wide_button("Button_Menu", "blue", "stage.end.menu", (0.5, 1), (-170, -90), "Canvas", "BackToMenu"),
        wide_button("Button_Quit", "orange", "stage.end.quit", (0.5, 1), (170, -90), "Canvas", "Quit"),
    ]}
    return {"objects": [CAMERA, canvas]}


def main():
    for name, data in (("intro", intro()), ("end", end())):
        path = os.path.join(ROOT, "content", "scenes", name + ".json")
        with open(path, "w") as fh:
            json.dump(data, fh, indent=1)
            fh.write("\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
