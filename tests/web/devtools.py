"""A small client of Chromium's DevTools protocol over --remote-debugging-pipe.

Chromium reads commands on its file descriptor 3 and writes answers and events on 4, each
message JSON ended by a NUL byte. Only the Python standard library is used.
"""

import base64
import json
import os
import subprocess
import threading
import time


class DevToolsError(RuntimeError):
    pass


class Browser:
    """A headless Chromium with one page attached in flattened session mode."""

    def __init__(self, chromium, profile_dir, extra_args=()):
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()

        def child_fds():
            # Chromium's side of the pipes: commands in on 3, answers out on 4.
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        args = [
            chromium,
            "--headless",
            "--no-sandbox",
            "--remote-debugging-pipe",
            "--user-data-dir=" + profile_dir,
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--enable-unsafe-swiftshader",
            "--use-angle=swiftshader",
            "--mute-audio",
            *extra_args,
            "about:blank",
        ]
        self.proc = subprocess.Popen(
            args,
            preexec_fn=child_fds,
            close_fds=False,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._out = os.fdopen(to_browser_w, "wb", buffering=0)
        self._in = from_browser_r
        self._next_id = 1
        self._lock = threading.Condition()
        self._answers = {}
        self.events = []  # every event as (method, params, sessionId), in order
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None

    # --- messages -----------------------------------------------------------------------

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = os.read(self._in, 1 << 20)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._closed = True
                    self._lock.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                with self._lock:
                    if "id" in message:
                        self._answers[message["id"]] = message
                    else:
                        self.events.append(
                            (message.get("method"), message.get("params", {}), message.get("sessionId"))
                        )
                    self._lock.notify_all()

    def send(self, method, params=None, timeout=30.0, session=True):
        """Sends one command (to the page's session unless session=False); its result."""
        with self._lock:
            call_id = self._next_id
            self._next_id += 1
        message = {"id": call_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        self._out.write(json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while call_id not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0 or self._closed:
                    raise DevToolsError("%s: no answer in %.0f s" % (method, timeout))
                self._lock.wait(left)
            answer = self._answers.pop(call_id)
        if "error" in answer:
            raise DevToolsError("%s: %s" % (method, answer["error"]))
        return answer.get("result", {})

    def wait_event(self, method, timeout, since=0):
        """The first event `method` at or after index `since` of self.events."""
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                for event in self.events[since:]:
                    if event[0] == method:
                        return event[1]
                left = deadline - time.monotonic()
                if left <= 0 or self._closed:
                    raise DevToolsError("no %s event in %.0f s" % (method, timeout))
                self._lock.wait(left)

    # --- the page -----------------------------------------------------------------------

    def attach_page(self):
        targets = self.send("Target.getTargets", session=False)["targetInfos"]
        pages = [t for t in targets if t["type"] == "page"]
        if pages:
            target = pages[0]["targetId"]
        else:
            target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.send(
            "Target.attachToTarget", {"targetId": target, "flatten": True}, session=False
        )["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.send(domain + ".enable")

    def evaluate(self, expression, timeout=30.0):
        """The value of a JavaScript expression in the page (awaited when a promise)."""
        result = self.send(
            "Runtime.evaluate",
            {"expression": expression, "returnByValue": True, "awaitPromise": True},
            timeout=timeout,
        )
        if "exceptionDetails" in result:
            raise DevToolsError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        """Polls an expression until it is truthy; its value. Raises after `timeout` s."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError("%s: not within %.0f s" % (what, timeout))
            time.sleep(0.05)

    def tap(self, x, y):
        """One finger down and up at a CSS pixel point, as a phone's touch screen sends it."""
        point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        time.sleep(0.06)
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def screenshot(self, path=None, clip=None):
        """The page as PNG bytes (written to `path` too when given). `clip` (x, y, width,
        height, scale) takes part of the page at a scale, e.g. one pixel per CSS pixel."""
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height", "scale"), clip))
        data = base64.b64decode(self.send("Page.captureScreenshot", params, timeout=60)["data"])
        if path:
            with open(path, "wb") as f:
                f.write(data)
        return data

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except DevToolsError:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
