#!/usr/bin/env python3
"""Frame cost of the level benchmark scene: the browser build against the native game.

Opens gatehold.html?level-bench=N in headless Chromium (the page passes it on as
`--level-bench N`: level 9, towers on every build site, N enemies kept on the roads), waits
for the game's report in the console and prints it with the time to the first frame; with
--native it also runs the native game headless (`gatehold --headless --level-bench N`) for
the same crowds. Run both on the same cores for a fair comparison:

    taskset -c 12,13,14 tests/web/level_bench.py --build build-web \\
        --native build/app/gatehold --crowds 0,250,1000

Not part of CI: a measurement, its figures depend on the machine.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402  (the page server)
import devtools  # noqa: E402

# The page at the game's logical size, one pixel per CSS pixel, as the native headless
# renderer draws it; --phone takes the browser test's emulated phone instead.
DESKTOP = (1280, 720, 1)
FIRST_FRAME_TIMEOUT_S = 60
# A report needs the warm-up and the timed frames; a slow crowd at a few frames per second
# takes minutes.
REPORT_TIMEOUT_S = 600
# The game's report line (app/LevelBench.cpp).
REPORT = re.compile(
    r"level bench: (?P<enemies>\d+) enemies, (?P<towers>\d+) towers, (?P<shots>\d+) shots, "
    r"(?P<frames>\d+) frames: frame mean (?P<mean>[\d.]+) ms, 95th (?P<high>[\d.]+) ms, "
    r"worst (?P<worst>[\d.]+) ms \(step \+ draw\); crowd upkeep (?P<upkeep>[\d.]+) ms; "
    r"(?P<fps>[\d.]+) frames per second")


class Failure(Exception):
    pass


def console_lines(events, since):
    """Text of the page's console messages from event index `since` on."""
    lines = []
    for method, params, _ in events[since:]:
        if method == "Runtime.consoleAPICalled":
            lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", [])))
    return lines


def browser_run(browser, base_url, crowd):
    """One page load with `--level-bench crowd`: (first frame seconds, report match)."""
    since = len(browser.events)
    start = time.monotonic()
    browser.send("Page.navigate", {"url": base_url + "?level-bench=" + crowd})
    browser.wait_for("typeof Module === 'object' && Module.gateholdFrames > 0", FIRST_FRAME_TIMEOUT_S,
                     "the first frame")
    first_frame = time.monotonic() - start
    deadline = time.monotonic() + REPORT_TIMEOUT_S
    while time.monotonic() < deadline:
        for line in console_lines(browser.events, since):
            found = REPORT.search(line)
            if found:
                return first_frame, found
            if "--level-bench" in line and "error" in line.lower():
                raise Failure("the page reported: " + line)
        time.sleep(0.2)
    raise Failure("no level bench report within %d s for crowd %s" % (REPORT_TIMEOUT_S, crowd))


def native_run(gatehold, crowd, extra):
    """The native game headless with `--level-bench crowd`: (first frame seconds, report match).
    The first frame's time is that of a separate one-frame run of the main menu."""
    data = tempfile.mkdtemp(prefix="gatehold-level-bench-")
    try:
        start = time.monotonic()
        subprocess.run([gatehold, "--headless", "--frames", "1", "--data-dir", data], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first_frame = time.monotonic() - start
        done = subprocess.run([gatehold, "--level-bench", crowd, "--data-dir", data, *extra],
                              capture_output=True, text=True, timeout=REPORT_TIMEOUT_S)
        found = REPORT.search(done.stdout + done.stderr)
        if done.returncode != 0 or not found:
            raise Failure("%s --level-bench %s: exit %d, no report:\n%s" % (
                gatehold, crowd, done.returncode, (done.stdout + done.stderr)[-2000:]))
        return first_frame, found
    finally:
        shutil.rmtree(data, ignore_errors=True)


def row(where, first_frame, m):
    return "| %s | %s | %s | %s | %s | %s | %s | %s | %.2f s |" % (
        where, m["enemies"], m["towers"], m["shots"], m["mean"], m["high"], m["worst"], m["fps"],
        first_frame)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-web", help="folder holding gatehold.html")
    parser.add_argument("--crowds", default="0,250,1000",
                        help="comma-separated --level-bench values, ENEMIES[:TOWERS[:SHOTS]] each")
    parser.add_argument("--native", default="", help="the native gatehold to run headless as well")
    parser.add_argument("--native-window", action="store_true",
                        help="run the native game in a window (needs a display) instead of headless")
    parser.add_argument("--phone", action="store_true",
                        help="the browser test's emulated phone (844x390 CSS px at 3 pixels per px)")
    parser.add_argument("--uncapped", action="store_true",
                        help="let Chromium run animation frames faster than the display's rate")
    parser.add_argument("--no-browser", action="store_true", help="only the native runs")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    args = parser.parse_args()
    crowds = [c.strip() for c in args.crowds.split(",") if c.strip()]

    print("| build | enemies | towers | shots | mean ms | 95th ms | worst ms | fps | first frame |")
    print("|---|---|---|---|---|---|---|---|---|")
    failed = False
    if args.native:
        extra = [] if args.native_window else ["--headless"]
        where = "native window" if args.native_window else "native headless"
        for crowd in crowds:
            try:
                print(row(where, *native_run(args.native, crowd, extra)), flush=True)
            except (Failure, subprocess.SubprocessError) as e:
                print("FAILED native %s: %s" % (crowd, e), flush=True)
                failed = True
    if args.no_browser:
        return 1 if failed else 0

    if not os.path.exists(os.path.join(args.build, "gatehold.html")):
        print("no %s/gatehold.html: build it with tools/build-web" % args.build)
        return 1
    server = browser_test.serve(args.build)
    url = "http://127.0.0.1:%d/gatehold.html" % server.server_address[1]
    extra = ["--disable-gpu-vsync", "--disable-frame-rate-limit"] if args.uncapped else []
    width, height, ratio = (browser_test.VIEW_W, browser_test.VIEW_H, browser_test.PIXEL_RATIO) \
        if args.phone else DESKTOP
    where = "browser" + (" phone" if args.phone else "") + (" uncapped" if args.uncapped else "")
    try:
        for crowd in crowds:
            # A fresh browser and profile for every crowd: nothing cached, no stored data.
            profile = tempfile.mkdtemp(prefix="gatehold-level-bench-")
            browser = devtools.Browser(args.chromium, profile, extra)
            try:
                browser.attach_page()
                browser.send("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": args.phone})
                print(row(where, *browser_run(browser, url, crowd)), flush=True)
            except (Failure, devtools.DevToolsError) as e:
                print("FAILED browser %s: %s" % (crowd, e), flush=True)
                for line in browser_test.console_errors(browser.events):
                    print("  page: " + line)
                failed = True
            finally:
                browser.close()
                shutil.rmtree(profile, ignore_errors=True)
    finally:
        server.shutdown()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
