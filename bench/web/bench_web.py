#!/usr/bin/env python3
"""The web build's figures beside the native window build's, both drawn by
a software rasteriser (SwiftShader in Chromium, llvmpipe for SDL's offscreen
driver): download sizes, time to the first menu frame, and the frame time of
the gameplay scene at 844x390 CSS pixels x 3, drawn at ratio 2 (the native
window at as many pixels), each with the mean render scale of the 3D views it ran at.

usage: bench_web.py SITE_DIR NATIVE_PROGRAM
"""
import gzip
import json
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import walk  # noqa: E402


def sizes(site):
    out = {}
    for ext in ("wasm", "data", "js"):
        raw = open(os.path.join(site, "prankhouse." + ext), "rb").read()
        out[ext] = {"raw_kb": round(len(raw) / 1024, 1), "gzip_kb": round(len(gzip.compress(raw, 9)) / 1024, 1)}
    return out


def quantile(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * q))]


def web_figures(site):
    w = walk.Walk(walk.Site(site))
    p = w.page
    try:
        w.open("?ads=none")
        w.wait_for(lambda: p.evaluate("Module.firstFrameMs !== undefined"), 60, 0.2)
        first = p.evaluate("Module.firstFrameMs")
        w.open("?autoplay=1&level=1&ads=none")
        w.wait_for(lambda: p.evaluate("(Module.frameMs || []).length > 60"), 60)
        p.evaluate("Module.frameMs = []; Module.frameAt = []; Module.frameScale = []")
        p.pump(20)
        frames = p.evaluate("Module.frameMs")
        begun = p.evaluate("Module.frameAt")
        scales = p.evaluate("Module.frameScale")
    finally:
        w.browser.close()
    # The browser draws a WebGL frame after the program's part of it: the
    # time from one frame's start to the next holds both.
    return first, frames, [b - a for a, b in zip(begun, begun[1:])], statistics.mean(scales)


def native_figures(program, env):
    def bench(args):
        r = subprocess.run([program, "--bench", "--ads", "none"] + args, env=env, capture_output=True, text=True,
                           timeout=300)
        lines = [l for l in r.stdout.splitlines() if l.startswith('{"bench"')]
        if not lines:
            raise RuntimeError("native run printed no timings: " + r.stderr.strip()[-300:])
        return json.loads(lines[-1])["bench"]
    # The page's drawable: 844x390 CSS pixels at 2 device pixels each (the
    # page caps a ratio-3 phone's backing store at 2).
    size = ["--window-size", "%dx%d" % (walk.W * 2, walk.H * 2)]
    menu = bench(["--max-seconds", "3"] + size)
    play = bench(["--autoplay", "--scene", "2", "--max-seconds", "20"] + size)
    return menu, play


def main():
    site, program = os.path.abspath(sys.argv[1]), sys.argv[2]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", MESA_SHADER_CACHE_DISABLE="true", ALSOFT_DRIVERS="null")
    env.pop("DISPLAY", None)
    first, frames, intervals, web_scale = web_figures(site)
    menu, play = native_figures(program, env)
    web = {"median": statistics.median(intervals), "p95": quantile(intervals, 0.95)}
    native = {"median": play["frame_us_p50"] / 1000, "p95": play["frame_us_p95"] / 1000}
    result = {
        "download": sizes(site),
        "first_menu_frame_ms": {"web": round(first, 1), "native": round(menu["first_frame_ms"], 1),
                                "ratio": round(first / menu["first_frame_ms"], 2)},
        "gameplay_frame_ms": {
            "web": dict({k: round(v, 2) for k, v in web.items()}, frames=len(intervals),
                        program_median=round(statistics.median(frames), 2), render_scale=round(web_scale, 3)),
            "native": dict({k: round(v, 2) for k, v in native.items()}, frames=play["frames"],
                           render_scale=play.get("render_scale", 1.0)),
            "ratio": {k: round(web[k] / native[k], 2) for k in web},
        },
    }
    print(json.dumps(result, indent=2))


if __name__ == "__main__":
    main()
