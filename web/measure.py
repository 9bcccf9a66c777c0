"""Measures the built page in headless Chromium: how long it takes to start
when served as make serve-web serves it, and the frames of "4) Make 6
solitons" at N = 1,024 with 20 ticks per frame (requestAnimationFrame
timestamps from the page's performance timeline). Prints the figures; it
checks nothing.

    python3 web/measure.py [--site build-web] [--seconds 10]
"""

import argparse
import pathlib
import shutil
import socket
import statistics
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default="build-web")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--loads", type=int, default=5)
    args = parser.parse_args()

    port = free_port()
    server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", str(port)],
                              cwd=pathlib.Path(args.site), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=1400,900"):
        options.add_argument(flag)
    driver = webdriver.Chrome(options=options, service=Service(shutil.which("chromedriver")))
    try:
        url = f"http://127.0.0.1:{port}/index.html"
        time.sleep(0.5)
        starts = []
        for _ in range(args.loads):
            driver.get("about:blank")
            driver.get(url)
            WebDriverWait(driver, 30).until(lambda d: d.execute_script("return document.body.dataset.ready === '1'"))
            starts.append(driver.execute_script(
                "return performance.getEntriesByName('lattirune-ready')[0].startTime;"))
        print(f"start (navigation to engine ready and page drawn), ms: first {starts[0]:.0f}, "
              f"median of {len(starts)} {statistics.median(starts):.0f}, all {[round(s) for s in starts]}")

        driver.execute_script(
            "const l = window.lattirune; l.selectExample(6); l.tick(1); l.lab.setPoints(1024);"
            "l.setTicksPerFrame(20); l.go(); l.frameStats();")
        driver.set_script_timeout(args.seconds + 30)
        stamps = driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; const until = performance.now() + arguments[0];"
            "const stamps = []; function f(t) { stamps.push(t); if (t < until) requestAnimationFrame(f); else done(stamps); }"
            "requestAnimationFrame(f);", args.seconds * 1000)
        stats = driver.execute_script("return window.lattirune.frameStats();")
        state = driver.execute_script("return window.lattirune.state();")
        gaps = [b - a for a, b in zip(stamps, stamps[1:])]
        fps = (len(stamps) - 1) / ((stamps[-1] - stamps[0]) / 1000)
        print(f"six solitons, N = {state['pointCount']}, {state['stepsPerTick']} steps per tick, 20 ticks per frame:")
        print(f"  {fps:.1f} frames/s over {len(gaps)} frames; frame interval median {statistics.median(gaps):.2f} ms, "
              f"longest {max(gaps):.2f} ms, frames over 20 ms: {sum(g > 20 for g in gaps)}")
        print(f"  work per frame (ticks and drawing): mean {stats['workMs'] / max(1, stats['frames']):.2f} ms, "
              f"longest {stats['longestMs']:.2f} ms; still running: {state['running']}, steps {state['tickCount']:.0f}")
    finally:
        driver.quit()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
