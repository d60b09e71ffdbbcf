#!/usr/bin/env python3
"""The web build played as a phone plays it: headless Chromium at 844x390
CSS pixels, device pixel ratio 3, touch only. Real touch events go through
the DevTools protocol; what the game shows is read from screenshots.

usage: walk.py SITE_DIR [--levels N]   (levels the bot wins, default 4)
"""
import argparse
import functools
import hashlib
import http.server
import os
import shutil
import socket
import subprocess
import tempfile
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
RATE_US = at(0.5, 1, -70, -102)
PRIVACY = at(0.5, 1, 70, -102)
EXIT = at(0.5, 1, 210, -102)
# The dark pill of "Progress cannot be saved right now", left of its text.
SAVE_NOTICE = (at(0.5, 0, -310, 251),)
PAUSE_CARD = at(0.5, 0.5, -200, 100)  # cream, below the pause panel's buttons
LOOK = at(0.725, 0.575, 0, 0)


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NO_INDEXEDDB = "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});"
REFUSING_INDEXEDDB = ("IDBFactory.prototype.open = function () {"
                      " throw new DOMException('The user denied permission to access the database.', 'UnknownError'); };")
# Links open through window.open: each address asked for is kept.
RECORD_LINKS = "window.opened = []; window.open = function (url) { window.opened.push(String(url)); return null; };"


def red(p):
    return p[0] - max(p[1], p[2])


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

    def phone(self, pixel_ratio, portrait=False, size=(W, H)):
        w, h, turn = (size[1], size[0], "portraitPrimary") if portrait else (size[0], size[1], "landscapePrimary")
        self.page.send("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=pixel_ratio,
                       mobile=True, screenOrientation={"type": turn, "angle": 0 if portrait else 90})

    def check(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            self.failures.append(what)
            self.page.screenshot(scale=0.5).save("walk-failure-%d.png" % len(self.failures))
        return ok

    def open(self, query="", site=None):
        self.page.send("Page.navigate", url=(site or self.site).url + query)

    def forget(self, site=None):
        """Clears the site's stored progress, offline cache and service worker."""
        origin = (site or self.site).url.rsplit("/", 1)[0]
        self.page.send("Page.navigate", url="about:blank")
        self.page.send("Storage.clearDataForOrigin", origin=origin, storageTypes="all")

    def state(self):
        return self.page.evaluate("typeof Module !== 'undefined' && Module.calledRun ? window.prankhouse.state() : null")

    def notice(self):
        return self.page.evaluate("getComputedStyle(document.getElementById('notice')).display === 'none' ? ''"
                                  " : document.querySelector('#notice .lines').textContent")

    def started(self):
        return self.wait_for(lambda: self.page.evaluate(
            "typeof Module !== 'undefined' && Module.calledRun === true && (Module.frames || 0) > 2"), 60)

    def pixel(self, at, shot=None):
        return (shot or self.page.screenshot()).pixel(at[0] / W, at[1] / H)

    def with_script(self, source, query, test):
        """Loads the page with `source` run before its own scripts, then runs test()."""
        added = self.page.send("Page.addScriptToEvaluateOnNewDocument", source=source)["identifier"]
        try:
            self.open(query)
            return test()
        finally:
            self.page.send("Page.removeScriptToEvaluateOnNewDocument", identifier=added)

    def away(self):
        """Another tab in front: this page is hidden until back()."""
        self.other = self.page.send("Target.createTarget", url="about:blank")["targetId"]
        self.page.pump(1)

    def back(self):
        me = [t for t in self.browser.targets() if t["type"] == "page" and t["url"].startswith("http")][0]
        self.page.send("Target.closeTarget", targetId=self.other)
        self.page.send("Target.activateTarget", targetId=me["id"])
        self.page.pump(1)

    def store_failures(self):
        """No IndexedDB, an IndexedDB that refuses, and a saved store that cannot be read."""
        p = self.page
        for name, script in (("without IndexedDB", NO_INDEXEDDB), ("with IndexedDB refusing", REFUSING_INDEXEDDB)):
            def plays():
                shown = self.wait_for(lambda: all(max(self.pixel(at)) < 70 for at in SAVE_NOTICE), 60)
                coins = self.api("coins")
                p.tap(*MENU_PLAY)
                moved = self.wait_for(lambda: (self.state() or {}).get("scene") == "levels", 20)
                return shown, coins, moved, self.api("saved")
            # Fixed steps: the notice stays its six game seconds however slow the first frames are.
            shown, coins, moved, saved = self.with_script(script, "?ads=none&dt=0.02", plays)
            self.check(shown and coins == 50 and moved and saved is False,
                       "%s the game plays (coins %s, PLAY opens the levels: %s), says \"Progress cannot be saved right "
                       "now\" (%s) and saved() is false (%s)" % (name, coins, moved, shown, saved))
            self.forget()
        # A store IndexedDB keeps but SQLite cannot read.
        self.open("?ads=none")
        self.started()
        self.wait_for(lambda: self.api("saved") is True, 10, 0.2)
        p.evaluate("FS.readdir('/data').forEach(function (f) { if (f[0] !== '.') FS.unlink('/data/' + f); });"
                   " FS.writeFile('/data/settings.db', 'these are not the bytes of a database'.repeat(200));"
                   " Module.syncStore(); true")
        self.wait_for(lambda: self.api("saved") is True, 10, 0.2)
        self.open("?ads=none")
        self.started()
        told = self.notice()
        files = p.evaluate("FS.readdir('/data').filter(function (f) { return f[0] !== '.'; })")
        self.check("Saved progress could not be read; starting fresh" in told and self.api("coins") == 50 and
                   len(files) >= 2, "an unreadable save is moved aside (%s) and the player told (%r)" % (files, told))
        self.wait_for(lambda: self.api("saved") is True, 10, 0.2)
        self.open("?ads=none")
        self.started()
        self.check("could not be read" not in self.notice(), "the unreadable save is told only once")
        self.forget()

    def url_options(self):
        p = self.page
        self.open("?ads=none&seed=%s&level=1" % ("9x" * 300))
        self.started()
        told = self.notice()
        st = self.wait_for(lambda: (self.state() or {}).get("scene") == "gameplay", 20) and self.state()
        self.check(st and st["level"] == 1 and "seed=" in told and len(told) < 160,
                   "a bad URL option drops only itself: level=1 still opens (%s); the notice quotes it short (%d chars)"
                   % (st, len(told)))
        box = p.evaluate("(function (r) { return [r.left, r.top, r.right, r.bottom]; })"
                         "(document.getElementById('notice').getBoundingClientRect())")
        self.check(box[3] - box[1] < H * 0.3, "the notice stays small (%s)" % box)
        # A touch outside its box reaches the game: the hint card's GOT IT.
        card = HINT_CARD[0] / W, HINT_CARD[1] / H
        self.wait_for(lambda: min(p.screenshot().pixel(*card)) > 200, 30)
        p.tap(*HINT_GOT_IT)
        self.check(self.wait_for(lambda: min(p.screenshot().pixel(*card)) < 150, 30),
                   "a touch beside the notice reaches the game")
        close = p.evaluate("(function (r) { return [(r.left + r.right) / 2, (r.top + r.bottom) / 2]; })"
                           "(document.querySelector('#notice .close').getBoundingClientRect())")
        p.tap(*close)
        self.check(self.wait_for(lambda: self.notice() == "", 3), "the notice closes with its button")
        self.open("?level=3&ads=none")
        self.started()
        p.pump(1)
        st = self.state()
        self.check(st["scene"] == "menu" and "locked" in self.notice(),
                   "?level=3 on a fresh store opens no locked level (%s; %r)" % (st, self.notice()))

    def exit_and_links(self):
        p = self.page
        p.evaluate(RECORD_LINKS + " true")
        self.check(red(self.pixel(EXIT)) < 100, "the menu shows no Exit on the web %s" % (self.pixel(EXIT),))
        p.tap(*RATE_US)
        p.pump(1)
        p.tap(*PRIVACY)
        opened = self.wait_for(lambda: len(p.evaluate("window.opened")) == 2, 5) and p.evaluate("window.opened")
        self.check(opened and all(u.startswith("http") for u in opened),
                   "RATE US and PRIVACY open their addresses through window.open (%s)" % (opened,))

    def leave_and_turn(self):
        """In a level: a hidden page and portrait press the pause and stop the sound."""
        p = self.page
        for how in ("hidden", "in portrait"):
            if how == "hidden":
                self.away()
            else:
                self.phone(3, portrait=True)
                p.pump(1)
            frames, st, sound = self.frames(), self.state(), p.evaluate("window.prankhouse.sound()")
            p.pump(2)
            still = self.frames() - frames <= 1
            if how == "hidden":
                self.back()
            else:
                self.phone(3)
                p.pump(1)
            again = self.state()
            self.wait_for(lambda: min(self.pixel(PAUSE_CARD)) > 200, 30)
            panel = min(self.pixel(PAUSE_CARD)) > 200
            self.check(st["paused"] and sound == "suspended" and still and again["paused"] and panel and
                       p.evaluate("window.prankhouse.sound()") == "running",
                       "%s the level pauses (%s), its frames stop (%s) and the sound is %s; back, it waits on its "
                       "pause panel (%s) with the sound on" % (how, st, still, sound, panel))

    def safe_area(self):
        p = self.page
        p.send("Emulation.setSafeAreaInsetsOverride", insets={"left": 47, "right": 47, "bottom": 21, "top": 0})
        p.pump(1)
        shot = p.screenshot(scale=1)
        # The coins' pill starts 24 reference pixels into the safe area.
        s = ((W - 94) / 1280 * (H - 21) / 720) ** 0.5
        y = (24 + 29) * s
        pill = lambda x: max(shot.pixel(x / W, y / H))
        # Left of the notch's edge the wall; right of it the pill, past its coin and number.
        self.check(pill(40) > 70 and pill(47 + 180 * s) < 70,
                   "with a 47 px notch the menu lays out beside it (%d, %d)" % (pill(40), pill(47 + 180 * s)))
        p.send("Emulation.setSafeAreaInsetsOverride", insets={})
        p.pump(1)

    def text_size(self):
        """The menu's smallest text, its captions, in CSS pixels on a 740x360 phone."""
        p = self.page
        w, h = 740, 360
        self.phone(2, size=(w, h))
        p.pump(2)
        shot = p.screenshot(scale=1)
        s = ((w / 1280) * (h / 720)) ** 0.5
        cx, cy = w / 2 - 210 * s, h - 34 * s
        rows = [y for y in range(int((cy - 16) * 2), int((cy + 16) * 2))
                if any(min(shot.pixel(x / (w * 2), y / (h * 2))) > 230 for x in range(int((cx - 40) * 2), int((cx + 40) * 2)))]
        caps = (max(rows) - min(rows) + 1) / 2 if rows else 0
        # 12 px type has caps 8.75 px tall.
        self.check(caps >= 8.7, "at 740x360 the menu's captions are 12 px type or more (caps %.1f CSS px tall)" % caps)
        self.phone(3)
        p.pump(1)

    def pixel_ratio_change(self):
        p = self.page
        self.phone(1)
        p.pump(1)
        before = p.evaluate("Module.canvas.width")
        self.phone(3)
        # The backing store takes at most 2 device pixels per CSS pixel.
        self.wait_for(lambda: p.evaluate("Module.canvas.width") == W * 2, 5, 0.2)
        p.pump(1)
        after = p.evaluate("[Module.canvas.width, Module.canvas.height]")
        self.check(before == W and after == [W * 2, H * 2],
                   "a new pixel ratio alone resizes the backing store, capped at ratio 2 (%d -> %s pixels)"
                   % (before, after))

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
        self.store_failures()
        self.url_options()
        self.forget()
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
        self.check(p.evaluate("document.fullscreenElement !== null"), "a first tap makes the page full screen")
        p.tap(*SOUND)
        self.check(on > 80 and off and self.wait_for(lambda: face() > 80, 5), "the sound switch turns off and on")
        self.exit_and_links()
        self.safe_area()
        self.text_size()
        self.pixel_ratio_change()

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
        self.leave_and_turn()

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


def no_webgl2(site):
    """Browsers without WebGL2 get a page that says so."""
    failures = []
    for flag in ("--disable-webgl2", "--disable-3d-apis"):
        browser = cdp.Browser(free_port(), flags=(flag,))
        try:
            page = browser.page
            page.send("Page.enable")
            page.send("Page.navigate", url=site.url)
            status = ""
            end = time.time() + 30
            while time.time() < end and "cannot draw" not in status:
                page.pump(0.5)
                status = page.evaluate("document.querySelector('#loading .status').textContent")
            ok = "cannot draw the game" in status and "WebGL2" in status
            print(("ok   " if ok else "FAIL ") + "with %s the page says the browser cannot draw the game (%r)"
                  % (flag, status), flush=True)
            if not ok:
                failures.append(flag)
        finally:
            browser.close()
    return failures


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def new_build_arrives_whole(walk, site_dir):
    """Build, load, rebuild with a change, reload twice: the page runs the new
    build, and every file of the new build's cache is the new build's."""
    p = walk.page
    tmp = tempfile.mkdtemp(prefix="ph-site-")
    try:
        site_copy = os.path.join(tmp, "site")
        shutil.copytree(site_dir, site_copy)
        site = Site(site_copy)
        build = lambda: p.evaluate("document.querySelector('meta[name=\"prankhouse-build\"]').content")
        walk.open("?ads=none", site)
        walk.started()
        walk.wait_for(lambda: p.evaluate("navigator.serviceWorker.controller !== null"), 60)
        old = build()
        # The first build's worker has all its files before the site changes.
        walk.wait_for(lambda: p.evaluate(
            "navigator.serviceWorker.getRegistration().then(function (r) { return !!(r && r.active && !r.installing); })")
            and p.evaluate("caches.keys()") == ["prankhouse-" + old], 60)
        # The rebuild: fresh copies of the page's own files, one changed, marked anew.
        for name in ("index.html", "sw.js", "shell.js"):
            shutil.copy(os.path.join(ROOT, "app", "web", name), site_copy)
        with open(os.path.join(site_copy, "shell.js"), "a") as f:
            f.write("\n// rebuilt\n")
        rebuilt = subprocess.run([os.path.join(ROOT, "scripts", "stamp-web"), site_copy], check=True,
                                 stdout=subprocess.PIPE, text=True).stdout.strip()
        walk.open("?ads=none", site)
        walk.started()
        waited = walk.wait_for(lambda: p.evaluate(
            "navigator.serviceWorker.getRegistration().then(function (r) {"
            " return !!(r && r.active && !r.installing && !r.waiting); })") and
            "prankhouse-" + rebuilt in p.evaluate("caches.keys()"), 60)
        walk.open("?ads=none", site)
        walk.started()
        new = build()
        names = ["index.html", "shell.js", "prankhouse.js", "prankhouse.wasm", "prankhouse.data",
                 "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png"]
        cached = p.evaluate(
            "caches.open('prankhouse-%s').then(function (c) { return c.keys().then(function (keys) {"
            " return Promise.all(keys.map(function (k) { return c.match(k).then(function (r) {"
            " return r.arrayBuffer(); }).then(function (b) { return crypto.subtle.digest('SHA-256', b); })"
            ".then(function (d) { return [new URL(k.url).pathname.split('/').pop(),"
            " Array.from(new Uint8Array(d), function (x) { return ('0' + x.toString(16)).slice(-2); }).join('')]; });"
            " })); }); })" % new)
        expected = {n: sha256(os.path.join(site_copy, n)) for n in names}
        whole = dict(cached) == expected
        walk.check(waited and new == rebuilt != old and whole, "a rebuilt site arrives whole after two reloads: build "
                   "%s -> %s (%s), the new cache holds exactly the new files (%s)" % (old, new, rebuilt, whole))
        site.server.shutdown()
        site.server.server_close()
        walk.forget(site)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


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
        new_build_arrives_whole(walk, os.path.abspath(args.site))
        walk.run(args.levels)
    finally:
        walk.browser.close()
    failures = walk.failures + no_webgl2(Site(os.path.abspath(args.site)))
    print("walk: " + ("passed" if not failures else "%d failed" % len(failures)))
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
