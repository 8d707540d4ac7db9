#!/usr/bin/env python3
"""The browser build played on an emulated phone, as a player would.

Serves build-web/ on 127.0.0.1, opens gatehold.html in headless Chromium at 844x390 CSS px
with touch, and: waits for the first frame, taps Play, the first level's marker and Skip,
builds a tower with taps on a build site and the build menu, checks by screenshot regions
that each screen changed as expected, hides the page, reloads it and finds the skipped
tutorial kept, and checks the console has no errors. Prints the time to the first frame and
the frames per second. Every step has a timeout and the whole test a budget.

    tests/web/browser_test.py --build build-web --shots build-web/shots
"""

import argparse
import functools
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import png  # noqa: E402

# Phone in landscape: CSS pixels and pixels per CSS pixel.
VIEW_W, VIEW_H, PIXEL_RATIO = 844, 390, 3
# The game's logical screen, letterboxed into the page.
LOGICAL_W, LOGICAL_H = 1280, 720
BUDGET_S = 180
FIRST_FRAME_TIMEOUT_S = 60
STEP_TIMEOUT_S = 20
# Mean colour change (0..765 per pixel) that counts as "the screen changed" in a region.
CHANGED = 12.0
# Where the player taps, in the game's logical pixels (1280x720, y down); kept true against
# the game's layout by the native test tests/web/PhoneTapPointsTest.cpp.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "tap_points.json")) as f:
    TAP = json.load(f)


class Failure(Exception):
    pass


def css_point(logical):
    """A logical point of the game to CSS pixels of the page (letterboxed, centred)."""
    scale = min(VIEW_W / LOGICAL_W, VIEW_H / LOGICAL_H)
    left = (VIEW_W - LOGICAL_W * scale) / 2
    top = (VIEW_H - LOGICAL_H * scale) / 2
    return left + logical[0] * scale, top + logical[1] * scale


def picture_box(logical_box, picture):
    """A logical box [x0, y0, x1, y1] to pixels of a screenshot."""
    x0, y0 = css_point(logical_box[:2])
    x1, y1 = css_point(logical_box[2:])
    k = picture.width / VIEW_W
    return (x0 * k, y0 * k, x1 * k, y1 * k)


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Run:
    def __init__(self, browser, url, shots):
        self.b = browser
        self.url = url
        self.shots = shots
        self.started = time.monotonic()
        self.pictures = {}

    def check_budget(self):
        if time.monotonic() - self.started > BUDGET_S:
            raise Failure("the whole test took longer than its budget of %d s" % BUDGET_S)

    def step(self, name):
        self.check_budget()
        print("-- %s (%.1f s)" % (name, time.monotonic() - self.started), flush=True)

    def frames(self):
        return self.b.evaluate("Module.gateholdFrames || 0")

    def wait_frames(self, count, timeout=STEP_TIMEOUT_S):
        """Waits until `count` more frames have run (so a tap has been handled and drawn)."""
        target = self.frames() + count
        self.b.wait_for("(Module.gateholdFrames || 0) >= %d" % target, timeout, "%d frames" % count)

    def shot(self, name, full=False):
        """A screenshot for the region checks, one pixel per CSS pixel (quick to read); with
        `full` also one at the phone's own resolution, to look at."""
        folder = self.shots
        if full and folder:
            self.b.screenshot(os.path.join(folder, name + ".png"))
        small = os.path.join(folder, name + ("-css" if full else "") + ".png") if folder else None
        data = self.b.screenshot(small, clip=(0, 0, VIEW_W, VIEW_H, 1.0 / PIXEL_RATIO))
        picture = png.read(data)
        self.pictures[name] = picture
        return picture

    def tap(self, name):
        x, y = css_point(TAP[name]["at"])
        self.b.tap(x, y)

    def expect_change(self, before, after, region_name, what):
        box = TAP[region_name]["region"]
        a, b = self.pictures[before], self.pictures[after]
        change = png.difference(a, b, picture_box(box, a))
        print("   %s: region %s changed by %.1f" % (what, region_name, change))
        if change < CHANGED:
            raise Failure("%s: the screen region %s did not change (%.1f < %.1f); see %s.png and %s.png"
                          % (what, box, change, CHANGED, before, after))

    def load(self):
        start = time.monotonic()
        self.b.send("Page.navigate", {"url": self.url})
        self.b.wait_for("typeof Module === 'object' && Module.gateholdFrames > 0", FIRST_FRAME_TIMEOUT_S,
                        "the first frame")
        return time.monotonic() - start

    def fps(self, seconds=3.0):
        first = self.frames()
        start = time.monotonic()
        time.sleep(seconds)
        return (self.frames() - first) / (time.monotonic() - start)


def console_errors(events):
    """Errors and uncaught exceptions the page reported, as lines of text."""
    found = []
    for method, params, _ in events:
        if method == "Runtime.exceptionThrown":
            d = params.get("exceptionDetails", {})
            found.append("uncaught: %s %s" % (d.get("text"), d.get("exception", {}).get("description", "")))
        elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            found.append("console.error: " + " ".join(str(a.get("value", a.get("description"))) for a in params.get("args", [])))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            entry = params["entry"]
            found.append("log: %s %s" % (entry.get("text", ""), entry.get("url", "")))
    return found


def play(run):
    b = run.b
    run.step("open the page")
    load_s = run.load()
    print("   first frame %.2f s after navigation" % load_s)
    run.wait_frames(30)
    canvas = b.evaluate("(function(){var c=document.getElementById('canvas');"
                        "return [c.width,c.height,c.clientWidth,c.clientHeight,window.devicePixelRatio];})()")
    print("   canvas %dx%d px for %dx%d CSS px at device pixel ratio %s" % tuple(canvas))
    if canvas[2] != VIEW_W or canvas[3] != VIEW_H:
        raise Failure("the canvas does not fill the page: %s" % canvas)
    if canvas[0] > VIEW_W * 2 + 1:
        raise Failure("the canvas is drawn at more than 2 pixels per CSS pixel: %s" % canvas)
    menu = run.shot("menu", full=True)
    if menu.spread(*picture_box([0, 0, LOGICAL_W, LOGICAL_H], menu)) < 10:
        raise Failure("the main menu is one flat colour: nothing was drawn (menu.png)")

    run.step("tap Play")
    run.tap("play")
    run.wait_frames(20)
    run.shot("map", full=True)
    run.expect_change("menu", "map", "play", "Play opens the level map")

    run.step("tap the first level's marker")
    run.tap("marker")
    run.wait_frames(20)
    run.shot("question")
    run.expect_change("map", "question", "skip", "the marker asks about the tutorial")

    run.step("tap Skip")
    run.tap("skip")
    run.wait_frames(30)
    run.shot("level")
    run.expect_change("question", "level", "skip", "Skip starts the level")

    run.step("tap a build site")
    run.tap("site")
    run.wait_frames(20)
    run.shot("build-menu", full=True)
    run.expect_change("level", "build-menu", "menu", "the build site opens its build menu")

    run.step("tap a tower of the build menu")
    run.tap("tower")
    run.wait_frames(30)
    run.shot("tower")
    run.expect_change("level", "tower", "site", "a tower stands on the build site")
    fps = run.fps()
    print("   %.1f frames per second in the level" % fps)
    run.shot("towers-later", full=True)

    run.step("hide the page: the game keeps what it stored")
    synced = b.evaluate("Module.gateholdSyncOuts")
    b.evaluate("Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
               "Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
               "document.dispatchEvent(new Event('visibilitychange')); true")
    b.wait_for("Module.gateholdSyncOuts > %d" % synced, STEP_TIMEOUT_S, "the data folder copied to IndexedDB")
    stored = b.evaluate("(function(){try{return FS.readFile('/libsdl/Gatehold/Gatehold/settings.json',"
                        "{encoding:'utf8'});}catch(e){return String(e);}})()")
    if not stored or "skipTutorial" not in stored:
        raise Failure("settings.json in the data folder does not hold skipTutorial: %r" % (stored or "")[:200])

    run.step("reload the page")
    reload_s = run.load()
    print("   first frame %.2f s after the reload" % reload_s)
    run.wait_frames(30)
    run.shot("menu-again")
    run.tap("play")
    run.wait_frames(20)
    run.shot("map-again")
    run.tap("marker")
    run.wait_frames(40)
    run.shot("level-again")
    # The tutorial question was answered before the reload: the level starts at once, so the
    # question's region looks like the level, not like the question.
    q, again, level = run.pictures["question"], run.pictures["level-again"], run.pictures["level"]
    box = picture_box(TAP["skip"]["region"], q)
    to_question, to_level = png.difference(q, again, box), png.difference(level, again, box)
    print("   after the reload: %.1f from the question, %.1f from the level" % (to_question, to_level))
    if to_question < to_level:
        raise Failure("after the reload the tutorial question came back: the skip was not kept "
                      "(level-again.png)")
    return load_s, fps


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-web", help="folder holding gatehold.html")
    parser.add_argument("--shots", default="", help="folder for the screenshots")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.build, "gatehold.html")):
        print("no %s/gatehold.html: build it with tools/build-web" % args.build)
        return 1
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    server = serve(args.build)
    url = "http://127.0.0.1:%d/gatehold.html" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="gatehold-web-test-")
    browser = devtools.Browser(args.chromium, profile)
    ok = False
    try:
        browser.attach_page()
        browser.send("Emulation.setDeviceMetricsOverride", {
            "width": VIEW_W, "height": VIEW_H, "deviceScaleFactor": PIXEL_RATIO, "mobile": True,
            "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        run = Run(browser, url, args.shots)
        load_s, fps = play(run)
        errors = console_errors(browser.events)
        if errors:
            raise Failure("the page reported errors:\n  " + "\n  ".join(errors))
        ok = True
        print("first frame: %.2f s; level: %.1f fps; whole test %.0f s" % (load_s, fps, time.monotonic() - run.started))
    except (Failure, devtools.DevToolsError) as e:
        print("FAILED: %s" % e)
        for line in console_errors(browser.events):
            print("  page: " + line)
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("1 passed, 0 failed" if ok else "0 passed, 1 failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
