"""Writes the side-scrolling stage's two screens, content/scenes/intro.json and end.json.

    python3 tools/stage/screens.py

Both are one full-screen picture with a title on a banner and wide buttons; every text comes
from the language files (keys "stage.*").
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
        "children": [label("Title", key, (0, -8), (460, 70), 50, (255, 244, 214, 255))]}


CAMERA = {"name": "Main Camera", "components": [{"type": "Camera", "orthographicSize": 3.6, "background": [255, 217, 168, 255]}]}
MUSIC = {"name": "Music", "components": [
    {"type": "AudioSource", "clip": "sounds/stageMusic.ogg", "loop": True, "playOnAwake": True, "volume": 0.6}]}


def intro():
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Intro"}], "children": [
        background("art/stage/screens/intro.svg"),
        banner("stage.intro.title", "red", 90),
        {"name": "Hint", "components": [
            rect((0.5, 0), (0, 200), (600, 100)),
            {"type": "Image", "sprite": "art/ui/hud_plate.svg", "raycastTarget": False, "color": [255, 255, 255, 210]}],
         "children": [label("Text", "stage.intro.hint", (0, -2), (540, 84), 23, (255, 244, 214, 255), bold=False)]},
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
