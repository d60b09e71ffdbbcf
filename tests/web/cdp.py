"""A small DevTools-protocol client: starts headless Chromium, drives one
page with real touch and mouse input, and reads its screenshots by pixels."""
import base64
import json
import os
import shutil
import struct
import subprocess
import tempfile
import time
import urllib.request
import zlib

import websocket


def chromium_command(port, profile, flags=()):
    cmd = ["chromium", *flags, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--remote-debugging-port=%d" % port, "--user-data-dir=" + profile, "--no-first-run",
           "--no-default-browser-check", "--disable-background-networking", "--mute-audio",
           "--autoplay-policy=user-gesture-required", "--window-size=844,390", "about:blank"]
    # Chromium refuses to run as root inside its sandbox.
    if os.geteuid() == 0:
        cmd.insert(1, "--no-sandbox")
    return cmd


class Browser:
    def __init__(self, port, flags=()):
        self.profile = tempfile.mkdtemp(prefix="ph-chromium-")
        self.proc = subprocess.Popen(chromium_command(port, self.profile, flags), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.port = port
        deadline = time.time() + 30
        while True:
            try:
                pages = self._json("list")
                break
            except OSError:
                if time.time() > deadline or self.proc.poll() is not None:
                    raise RuntimeError("chromium did not open its DevTools port")
                time.sleep(0.2)
        self.page = Page([p for p in pages if p["type"] == "page"][0]["webSocketDebuggerUrl"])

    def targets(self):
        return self._json("list")

    def _json(self, what):
        with urllib.request.urlopen("http://127.0.0.1:%d/json/%s" % (self.port, what), timeout=5) as r:
            return json.load(r)

    def close(self):
        try:
            self.page.close()
        finally:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def close(self):
        self.ws.close()

    def send(self, method, **params):
        self.next_id += 1
        msg_id = self.next_id
        self.ws.send(json.dumps({"id": msg_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == msg_id:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            self.events.append(msg)

    def pump(self, seconds):
        """Collects events for a while (also lets the page run)."""
        end = time.time() + seconds
        self.ws.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    self.events.append(json.loads(self.ws.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(120)

    def evaluate(self, expression):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("page: %s" % r["exceptionDetails"])
        return r["result"].get("value")

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(id, x, y)] in CSS pixels."""
        pts = [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for i, x, y in points]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=pts)

    def tap(self, x, y, finger=0):
        self.touch("touchStart", [(finger, x, y)])
        self.pump(0.15)
        self.touch("touchEnd", [])
        self.pump(0.1)

    def screenshot(self, scale=0.25):
        """The page at `scale` of its CSS pixels (small enough to decode)."""
        size = self.evaluate("[innerWidth, innerHeight]")
        clip = {"x": 0, "y": 0, "width": size[0], "height": size[1], "scale": scale}
        data = base64.b64decode(self.send("Page.captureScreenshot", format="png", clip=clip)["data"])
        return Picture(data)


class Picture:
    """A decoded 8-bit RGB or RGBA PNG."""

    def __init__(self, png):
        self.png = png
        pos, chunks = 8, []
        while pos < len(png):
            length, kind = struct.unpack(">I4s", png[pos:pos + 8])
            chunks.append((kind, png[pos + 8:pos + 8 + length]))
            pos += 12 + length
        header = dict(chunks)[b"IHDR"]
        self.width, self.height, depth, colour = struct.unpack(">IIBB", header[:10])
        if depth != 8 or colour not in (2, 6):
            raise ValueError("screenshot: unexpected PNG format %d/%d" % (depth, colour))
        self.bpp = 3 if colour == 2 else 4
        raw = zlib.decompress(b"".join(d for k, d in chunks if k == b"IDAT"))
        self.rows = self._unfilter(raw)

    def _unfilter(self, raw):
        stride, bpp, rows, prev = self.width * self.bpp, self.bpp, [], bytearray(self.width * self.bpp)
        for y in range(self.height):
            f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b, c = prev[x], prev[x - bpp] if x >= bpp else 0
                if f == 1:
                    line[x] = (line[x] + a) & 255
                elif f == 2:
                    line[x] = (line[x] + b) & 255
                elif f == 3:
                    line[x] = (line[x] + (a + b) // 2) & 255
                elif f == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(line)
            prev = line
        return rows

    def pixel(self, fx, fy):
        """The RGB at a fraction of the width and height."""
        x, y = min(int(fx * self.width), self.width - 1), min(int(fy * self.height), self.height - 1)
        row = self.rows[y]
        return tuple(row[x * self.bpp:x * self.bpp + 3])

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.png)
