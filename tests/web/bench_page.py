#!/usr/bin/python3
"""Figures of the web page, not a test: the size of tarnok.wasm and tarnok.js (as built, and
for other optimisations and without ASYNCIFY) and of what makes the page installable, the
time from loading the page to the complete notice (a first visit, and from the service
worker's cache), and the processor time of the browser's renderer while the game waits at a
setup prompt and at a turn prompt, against an empty page. --shots takes pictures of the page
on a phone upright and sideways and on a tablet.

Usage: bench_page.py [PAGE_FOLDER] [--variants] [--loads N] [--idle SECONDS] [--shots DIR]
PAGE_FOLDER defaults to build-web; --variants builds the other variants in a temporary folder."""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_driver import Page, reach_board, wait_until  # noqa: E402

SETTLE_SECONDS = 5
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def sizes(folder):
    wasm = os.path.getsize(os.path.join(folder, "tarnok.wasm"))
    js = os.path.getsize(os.path.join(folder, "tarnok.js"))
    return wasm, js


def print_sizes(name, folder):
    wasm, js = sizes(folder)
    print("%-38s wasm %8d  js %7d  together %8d bytes (%.2f MB)" %
          (name, wasm, js, wasm + js, (wasm + js) / 1e6), flush=True)


# What makes the page installable and offline: the manifest, its icons and the worker.
INSTALL_FILES = ("tarnok.webmanifest", "sw.js", "icons/tarnok-32.png", "icons/tarnok-64.png",
                 "icons/tarnok-128.png", "icons/tarnok-256.png")


def print_install_sizes(folder):
    sizes = [(name, os.path.getsize(os.path.join(folder, name))) for name in INSTALL_FILES]
    print("installable page adds %d bytes: %s" % (
        sum(size for _, size in sizes), ", ".join("%s %d" % pair for pair in sizes)), flush=True)


def build_variant(folder, *cmake_arguments):
    subprocess.run([os.path.join(ROOT, "scripts", "build-web"), folder, *cmake_arguments],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def variants():
    with tempfile.TemporaryDirectory(prefix="tarnok-web-size-") as scratch:
        for name, arguments in (
                ("-Os", ["-DCMAKE_BUILD_TYPE=MinSizeRel"]),
                ("-Oz", ["-DCMAKE_BUILD_TYPE=MinSizeRel", "-DCMAKE_CXX_FLAGS_MINSIZEREL=-Oz"]),
                # The game's own functions instrumented, and no others that reach a function
                # through a pointer.
                ("-O3, ASYNCIFY_ADD tarnok::, no indirect", [
                    "-DTARNOK_WEB_LINK_OPTIONS=-sASYNCIFY_IGNORE_INDIRECT=1;"
                    "-sASYNCIFY_ADD=['tarnok::*','main']"]),
                # Only the game's own functions instrumented at all: what an ASYNCIFY_ONLY list
                # gives. It plays as long as no wait is reached through a library function.
                ("-O3, ASYNCIFY_ONLY main, tarnok::", [
                    "-DTARNOK_WEB_LINK_OPTIONS=-sASYNCIFY_ONLY=['main','tarnok::*']"]),
                ("-Os, ASYNCIFY_ONLY main, tarnok::", [
                    "-DCMAKE_BUILD_TYPE=MinSizeRel",
                    "-DTARNOK_WEB_LINK_OPTIONS=-sASYNCIFY_ONLY=['main','tarnok::*']"]),
                ("-O3 without ASYNCIFY (cannot run)", ["-DTARNOK_WEB_LINK_OPTIONS=-sASYNCIFY=0"]),
                ("-Os without ASYNCIFY (cannot run)", ["-DCMAKE_BUILD_TYPE=MinSizeRel",
                                                       "-DTARNOK_WEB_LINK_OPTIONS=-sASYNCIFY=0"])):
            folder = os.path.join(scratch, "variant%d" % len(os.listdir(scratch)))
            build_variant(folder, *arguments)
            print_sizes(name, folder)


def descendants(root):
    """Process ids under root (itself included), from the parents /proc gives."""
    children = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                parent = f.read().rsplit(")", 1)[1].split()[1]
        except OSError:
            continue
        children.setdefault(parent, []).append(pid)
    found, todo = [], [str(root)]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def renderer_threads(root):
    """Time on a processor, in nanoseconds (schedstat, finer than the clock ticks of
    /proc/PID/stat), of every thread of every renderer process of this browser (under
    root: other browsers on the machine are not counted), by thread."""
    threads = {}
    for pid in descendants(root):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if b"--type=renderer" not in f.read():
                    continue
            for task in os.listdir("/proc/%s/task" % pid):
                with open("/proc/%s/task/%s/schedstat" % (pid, task)) as f:
                    threads[task] = int(f.read().split()[0])
        except OSError:
            continue
    return threads


def renderer_cpu(root, seconds):
    """Percent of one core the browser's renderers use over the given time (threads that
    lived throughout)."""
    before, start = renderer_threads(root), time.monotonic()
    time.sleep(seconds)
    after, elapsed = renderer_threads(root), time.monotonic() - start
    used = sum(after[t] - before[t] for t in after if t in before) / 1e9
    return 100.0 * used / elapsed


def load_times(page, loads, cached):
    """Milliseconds from the start of each navigation to the frame with the whole notice: each
    a first visit (the origin's storage and worker gone), or each from the worker's cache
    after one visit."""
    times = []
    page.forget_storage()
    if cached:
        page.open()
        if not page.wait_text("Press any key to continue.") or not wait_until(
                lambda: page.js("return navigator.serviceWorker.controller !== null"), 20):
            sys.exit("the service worker did not take the page")
    for load in range(loads):
        if not cached:
            page.forget_storage()
        page.open()
        if not page.wait_text("Press any key to continue."):
            sys.exit("the notice did not appear")
        if cached and not page.js("return navigator.serviceWorker.controller !== null"):
            sys.exit("a load did not come from the worker")
        times.append(page.js("return tarnok.lastDrawAt"))
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder", nargs="?", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--variants", action="store_true")
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--shots")
    args = parser.parse_args()
    page_driver.check_tools()

    print_sizes("as built (-O3, ASYNCIFY)", args.folder)
    print_install_sizes(args.folder)
    if args.variants:
        variants()

    with page_driver.serve(args.folder) as url:
        if args.shots:
            shots(url, args.shots)
        driver = page_driver.start_browser()
        try:
            page = Page(driver, url)
            for cached in (False, True):
                times = load_times(page, args.loads, cached)
                print("load to the complete notice, %s: first %.0f ms, median of %d %.0f ms, max %.0f ms"
                      % ("from the worker's cache" if cached else "first visit", times[0], len(times),
                         statistics.median(times), max(times)), flush=True)
        finally:
            driver.quit()

        # Each page in a browser of its own, opened once: the renderers of pages left
        # behind wake now and then to tidy up, and would be counted too.
        empty, _ = idle_cpu(url, args.idle, game=None)
        print("renderer CPU over %.0f s: empty page %.3f%% of a core" % (args.idle, empty), flush=True)
        print("renderer CPU over %.0f s: a page of one cell blinking at the cursor's rate, no game, "
              "%.3f%% of a core" % (args.idle, floor_cpu(args.idle)), flush=True)
        for place in ("setup", "turn"):
            waiting, draws, cells = idle_cpu(url, args.idle, game=place)
            print("renderer CPU over %.0f s: game at a %s prompt %.3f%% of a core, %.2fx the empty "
                  "page (%d frames drawn meanwhile, %d cells)" % (
                      args.idle, place, waiting, waiting / empty if empty else float("inf"), draws, cells),
                  flush=True)


# The browser's own cost of one small change at the cursor's rate (8 frames on, 8 off at 70
# Hz): a page whose only content is one cell-sized block shown and hidden, without the game.
FLOOR_PAGE = """<!DOCTYPE html><html><body style="margin:0;background:#000">
<div id="cell" style="width:9px;height:16px;background:#aaa"></div>
<script>var on = true, cell = document.getElementById('cell');
setInterval(function () { on = !on; cell.style.visibility = on ? 'visible' : 'hidden'; }, 8000 / 70);
</script></body></html>"""


def floor_cpu(seconds):
    with tempfile.TemporaryDirectory(prefix="tarnok-floor-") as folder:
        with open(os.path.join(folder, "floor.html"), "w") as f:
            f.write(FLOOR_PAGE)
        with page_driver.serve(folder) as url:
            driver = page_driver.start_browser()
            try:
                driver.get(url + "floor.html")
                time.sleep(SETTLE_SECONDS)
                return renderer_cpu(driver.service.process.pid, seconds)
            finally:
                driver.quit()


def shots(url, folder):
    """The page at a turn prompt after a roll, on a phone upright and sideways and a tablet."""
    os.makedirs(folder, exist_ok=True)
    for name, metrics in (("phone-portrait", page_driver.PHONE), ("phone-landscape", page_driver.PHONE_SIDEWAYS),
                          ("tablet", page_driver.TABLET)):
        driver = page_driver.start_touch_browser(*metrics)
        try:
            page = page_driver.TouchPage(driver, url)
            page.open([page_driver.FIXED_WORLD])
            if not reach_board(page, ["ANN", "BOB"]):
                sys.exit("the turn prompt was not reached for " + name)
            page.tap_key("Roll")
            wait_until(lambda: page.wait_text("THIS TURN: 1500") and page.place() == "Turn", 20)
            page.wait_quiet(1.0)
            path = os.path.join(folder, name + ".png")
            driver.save_screenshot(path)
            print("screenshot %s (%dx%d CSS px at %gx)" % ((path,) + metrics), flush=True)
        finally:
            driver.quit()


def idle_cpu(url, seconds, game):
    """The renderers' CPU while a fresh browser shows an empty page (a 404 page of the same
    server: next to nothing) or the game at its player-count prompt ("setup", the cursor
    blinking) or its first turn prompt ("turn"); the frames and cells drawn meanwhile."""
    driver = page_driver.start_browser()
    try:
        page = Page(driver, url)
        if game == "turn":
            page.open()
            if not reach_board(page, ["ANN", "BOB"]):
                sys.exit("the turn prompt was not reached")
            page.wait_quiet(1.0)
        elif game == "setup":
            page.open()
            if not page.wait_text("is free software"):
                sys.exit("the notice did not appear")
            page.keys("x")
            if not wait_until(lambda: page.keys("x") or page.wait_text("How many players?", 0.7), 20):
                sys.exit("the setup prompt was not reached")
            page.wait_quiet(1.0)
        else:
            driver.get(url + "empty.html")
        # The seconds after a navigation cost more than ten seconds of either page.
        time.sleep(SETTLE_SECONDS)
        count = "return window.tarnok ? [tarnok.draws, tarnok.cellsDrawn] : [0, 0]"
        draws, cells = page.js(count)
        used = renderer_cpu(driver.service.process.pid, seconds)  # chromedriver: the browser's parent
        after = page.js(count)
        if game is None:
            return used, 0
        return used, after[0] - draws, after[1] - cells
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
