#!/usr/bin/env python3
"""The web build played as a phone plays it: headless Chromium at 844x390
CSS pixels, device pixel ratio 3, touch only. Real touch events go through
the DevTools protocol; what the game shows is read from screenshots.

usage: walk.py SITE_DIR [--levels N]   (levels the bot wins, default 4)
"""
import argparse
import functools
import http.server
import os
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

W, H = 844, 390
# Reference pixels (1280x720) to CSS pixels on this screen.
S = ((W / 1280) * (H / 720)) ** 0.5


def at(ax, ay, ox, oy):
    """A point anchored at (ax, ay) of the screen, offset in reference pixels (y down)."""
    return ax * W + ox * S, ay * H + oy * S


MENU_PLAY = at(0.5, 0.5, -140, 125)  # on the button, left of its label
SOUND = at(0.5, 1, -210, -102)
LEVEL1 = at(0.5, 0.5, -450, 0)
BRIEFING_PLAY = at(0.5, 1, 0, -160)
BRIEFING_PLAY_FACE = at(0.5, 1, -90, -160)  # white, left of its label
HINT_GOT_IT = at(0.5, 0.5, 0, 120)
HINT_CARD = at(0.5, 0.5, -400, -40)  # cream, left of the hint's text
JOYSTICK = at(0, 1, 171, -163)
LOOK = at(0.725, 0.575, 0, 0)


class Site:
    def __init__(self, root):
        handler = functools.partial(QuietHandler, directory=root)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = "http://127.0.0.1:%d/index.html" % self.server.server_address[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def green(p):
    return p[1] - max(p[0], p[2])


def teal(p):
    return p[1] - p[0]


class Walk:
    def __init__(self, site):
        self.site = site
        self.browser = cdp.Browser(free_port())
        self.page = self.browser.page
        for domain in ("Page", "Runtime", "Log"):
            self.page.send(domain + ".enable")
        self.phone(3)
        self.page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.failures = []

    def phone(self, pixel_ratio, portrait=False):
        w, h, turn = (H, W, "portraitPrimary") if portrait else (W, H, "landscapePrimary")
        self.page.send("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=pixel_ratio,
                       mobile=True, screenOrientation={"type": turn, "angle": 0 if portrait else 90})

    def check(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            self.failures.append(what)
            self.page.screenshot(scale=0.5).save("walk-failure-%d.png" % len(self.failures))
        return ok

    def open(self, query=""):
        self.page.send("Page.navigate", url=self.site.url + query)

    def wait_for(self, test, seconds, step=0.5):
        end = time.time() + seconds
        while time.time() < end:
            self.page.pump(step)
            if test():
                return True
        return False

    def shows_menu(self):
        shot = self.page.screenshot()
        return green(shot.pixel(MENU_PLAY[0] / W, MENU_PLAY[1] / H)) > 60

    def api(self, name):
        return self.page.evaluate("window.prankhouse && Module.calledRun ? window.prankhouse.%s() : null" % name)

    def errors(self):
        out = []
        for e in self.page.events:
            m, p = e.get("method"), e.get("params", {})
            if m == "Runtime.consoleAPICalled" and p["type"] in ("error", "assert"):
                out.append(" ".join(str(a.get("value", a.get("description"))) for a in p["args"]))
            elif m == "Runtime.exceptionThrown":
                out.append(p["exceptionDetails"].get("exception", {}).get("description", p["exceptionDetails"]["text"]))
            elif m == "Log.entryAdded" and p["entry"]["level"] == "error":
                out.append(p["entry"]["text"])
        return out

    def frames(self):
        return self.page.evaluate("Module.frames || 0")

    def two_fingers(self):
        """Thumb on the joystick pushes forward while the other drags the view right."""
        before = self.page.screenshot()
        (jx, jy), (lx, ly) = JOYSTICK, LOOK
        self.page.touch("touchStart", [(1, jx, jy)])
        self.page.touch("touchStart", [(1, jx, jy), (2, lx, ly)])
        start = self.frames()
        for i in range(1, 31):
            self.page.touch("touchMove", [(1, jx, jy - min(i, 10) * 6), (2, lx + i * 4, ly)])
            self.page.pump(0.05)
        # A software rasteriser may have drawn only a frame or two meanwhile:
        # both fingers stay down until the game has run with them a while.
        self.wait_for(lambda: self.frames() - start >= 30, 120, 0.2)
        during = self.page.screenshot()
        self.page.touch("touchEnd", [])
        self.page.pump(0.3)
        changed = sum(1 for y in range(0, 20) for x in range(0, 20)
                      if sum(abs(a - b) for a, b in zip(before.pixel(x / 20, y / 20), during.pixel(x / 20, y / 20))) > 40)
        # The knob follows the thumb off the joystick's centre.
        knob_moved = before.pixel(jx / W, (jy - 50) / H) != during.pixel(jx / W, (jy - 50) / H)
        return changed, knob_moved

    level_seconds = 600
    step = 0.05
    bot_pixel_ratio = 1

    def run(self, levels):
        p = self.page
        # No ads cover the screens the fingers walk through.
        self.open("?ads=none")
        self.check(self.wait_for(self.shows_menu, 60), "a fresh load shows the menu")
        coins, unlocked = self.api("coins"), self.api("unlocked")
        self.check(coins == 50 and unlocked == 1, "a fresh store: 50 coins, level 1 open (%s, %s)" % (coins, unlocked))

        # The sound switch shows off after one tap and on after the second.
        face = lambda: teal(p.screenshot().pixel(SOUND[0] / W, SOUND[1] / H))
        on = face()
        p.tap(*SOUND)
        off = self.wait_for(lambda: abs(face()) < 40, 5)
        p.tap(*SOUND)
        self.check(on > 80 and off and self.wait_for(lambda: face() > 80, 5), "the sound switch turns off and on")

        p.tap(*MENU_PLAY)
        p.pump(2)
        p.tap(*LEVEL1)
        # A first play opens the level with a hint card over the briefing.
        card = HINT_CARD[0] / W, HINT_CARD[1] / H
        self.check(self.wait_for(lambda: min(p.screenshot().pixel(*card)) > 200, 30), "a first play shows the hint card")
        p.tap(*HINT_GOT_IT)
        self.check(self.wait_for(lambda: min(p.screenshot().pixel(*card)) < 150, 30), "GOT IT puts the hint away")
        face = BRIEFING_PLAY_FACE[0] / W, BRIEFING_PLAY_FACE[1] / H
        self.check(self.wait_for(lambda: min(p.screenshot().pixel(*face)) > 200, 30), "the briefing shows its PLAY")
        p.tap(*BRIEFING_PLAY)
        p.pump(3)
        changed, knob = self.two_fingers()
        self.check(changed > 40 and knob, "two fingers at once move and turn the view (%d/400 points changed)" % changed)

        # A software rasteriser draws only a few frames a second at 3 device
        # pixels per CSS pixel; the bot's levels play at 1.
        self.phone(self.bot_pixel_ratio)
        coins = 50
        for level in range(1, levels + 1):
            # Fixed game steps: the bot plays as the headless twin does at that
            # step, however slowly the software rasteriser draws the frames.
            self.open("?autoplay=1&level=%d&ads=none&dt=%s&seed=1" % (level, self.step))
            coins += 100
            won = self.wait_for(lambda: self.api("coins") == coins, self.level_seconds, 2)
            self.check(won, "autoplay wins level %d (coins %s)" % (level, self.api("coins")))
            # A reload before the store reaches IndexedDB would drop the win.
            self.check(self.wait_for(lambda: self.api("saved") is True, 10, 0.2),
                       "level %d's progress is saved in IndexedDB" % level)
            if level == 1:
                self.phone(3)
                self.open()
                self.wait_for(self.shows_menu, 60)
                self.check(self.api("coins") == 150 and self.api("unlocked") == 2,
                           "after a reload: 150 coins and level 2 open")
                self.phone(self.bot_pixel_ratio)
        # The service worker has the whole site: it plays with the server gone.
        self.phone(3)
        self.site.server.shutdown()
        self.site.server.server_close()
        self.open("?ads=none")
        self.check(self.wait_for(self.shows_menu, 60), "offline, a reload still shows the menu")
        self.phone(3, portrait=True)
        p.pump(1)
        shot = p.screenshot(scale=0.5)
        dark = all(max(shot.pixel(x, 0.2)) < 60 for x in (0.1, 0.5, 0.9))
        # The notice's phone outline crosses the middle row in white.
        outline = any(min(shot.pixel(x / 200, 0.475)) > 180 for x in range(60, 140))
        self.check(dark and outline, "portrait shows the turn-your-phone notice")
        errors = self.errors()
        self.check(not errors, "no console error" + ("".join("\n  " + e for e in errors[:10])))
        return not self.failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--levels", type=int, default=4)
    ap.add_argument("--level-seconds", type=int, default=Walk.level_seconds, help="how long the bot may take")
    ap.add_argument("--bot-pixel-ratio", type=float, default=Walk.bot_pixel_ratio,
                    help="device pixels per CSS pixel while the bot plays")
    ap.add_argument("--step", type=float, default=Walk.step, help="game seconds per frame while the bot plays")
    args = ap.parse_args()
    walk = Walk(Site(os.path.abspath(args.site)))
    walk.level_seconds = args.level_seconds
    walk.step = args.step
    walk.bot_pixel_ratio = args.bot_pixel_ratio
    try:
        ok = walk.run(args.levels)
    finally:
        walk.browser.close()
    print("walk: " + ("passed" if ok else "%d failed" % len(walk.failures)))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
