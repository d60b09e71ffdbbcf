#!/usr/bin/env python3
"""The web build's figures beside the native window build's, both drawn by
a software rasteriser (SwiftShader in Chromium, llvmpipe for SDL's offscreen
driver): download sizes, time to the first menu frame, and the frame time of
the gameplay scene at 844x390 CSS pixels x 3, drawn at ratio 2 (the native
window at as many pixels), each with the mean render scale of the 3D views it
ran at. The page plays the level in quality auto and then high, in the same
run, and gives auto's median frame over high's (the goal: at most a third).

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
    played = {}
    try:
        w.open("?ads=none")
        w.wait_for(lambda: p.evaluate("Module.firstFrameMs !== undefined"), 60, 0.2)
        first = p.evaluate("Module.firstFrameMs")
        # Auto and high in turns in the same browser, so both meet the same load.
        for quality in ("auto", "high"):
            w.open("?autoplay=1&level=1&ads=none&quality=" + quality)
            w.wait_for(lambda: p.evaluate("(Module.frameMs || []).length > 60"), 60)
            p.evaluate("Module.frameMs = []; Module.frameAt = []; Module.frameScale = []")
            p.pump(20)
            frames = p.evaluate("Module.frameMs")
            begun = p.evaluate("Module.frameAt")
            scales = p.evaluate("Module.frameScale")
            # The browser draws a WebGL frame after the program's part of it:
            # the time from one frame's start to the next holds both.
            played[quality] = (frames, [b - a for a, b in zip(begun, begun[1:])], statistics.mean(scales))
    finally:
        w.browser.close()
    return first, played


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
    first, played = web_figures(site)
    menu, play = native_figures(program, env)
    web = {}
    for quality, (frames, intervals, scale) in played.items():
        web[quality] = {"median": round(statistics.median(intervals), 2), "p95": round(quantile(intervals, 0.95), 2),
                        "frames": len(intervals), "program_median": round(statistics.median(frames), 2),
                        "render_scale": round(scale, 3)}
    native = {"median": play["frame_us_p50"] / 1000, "p95": play["frame_us_p95"] / 1000}
    auto_share = web["auto"]["median"] / web["high"]["median"]
    result = {
        "download": sizes(site),
        "first_menu_frame_ms": {"web": round(first, 1), "native": round(menu["first_frame_ms"], 1),
                                "ratio": round(first / menu["first_frame_ms"], 2)},
        "gameplay_frame_ms": {
            "web": web,
            "native": dict({k: round(v, 2) for k, v in native.items()}, frames=play["frames"],
                           render_scale=play.get("render_scale", 1.0)),
            "ratio": {k: round(web["auto"][k] / native[k], 2) for k in native},
            # The goal: auto's median frame at most a third of high's.
            "auto_over_high": {"median": round(auto_share, 2), "met": auto_share <= 1 / 3},
        },
    }
    print(json.dumps(result, indent=2))


if __name__ == "__main__":
    main()
