#!/usr/bin/python3
"""Figures of the web page, not a test: the size of tarnok.wasm and tarnok.js (as built, and
for other optimisations and without ASYNCIFY), the time from loading the page to the complete
notice, and the processor time of the browser's renderer while the game waits at a turn
prompt, against an empty page.

Usage: bench_page.py [PAGE_FOLDER] [--variants] [--loads N] [--idle SECONDS]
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder", nargs="?", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--variants", action="store_true")
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--idle", type=float, default=10.0)
    args = parser.parse_args()
    page_driver.check_tools()

    print_sizes("as built (-O3, ASYNCIFY)", args.folder)
    if args.variants:
        variants()

    with page_driver.serve(args.folder) as url:
        driver = page_driver.start_browser()
        try:
            page = Page(driver, url)
            # Load to the complete notice: the page's clock from the start of the navigation
            # to the drawing of the frame that shows the whole notice.
            times = []
            for load in range(args.loads):
                page.forget_storage()
                page.open()
                if not page.wait_text("Press any key to continue."):
                    sys.exit("the notice did not appear")
                times.append(page.js("return tarnok.lastDrawAt"))
            print("load to the complete notice: first %.0f ms, median of %d %.0f ms, max %.0f ms"
                  % (times[0], len(times), statistics.median(times), max(times)), flush=True)
        finally:
            driver.quit()

        # Each page in a browser of its own, opened once: the renderers of pages left
        # behind wake now and then to tidy up, and would be counted too.
        empty, _ = idle_cpu(url, args.idle, game=False)
        waiting, draws = idle_cpu(url, args.idle, game=True)
        print("renderer CPU over %.0f s: empty page %.3f%% of a core, game at a turn prompt "
              "%.3f%% (%d frames drawn meanwhile)" % (args.idle, empty, waiting, draws))


def idle_cpu(url, seconds, game):
    """The renderers' CPU while a fresh browser shows an empty page (a 404 page of the same
    server: next to nothing) or the game at its first turn prompt; and the frames drawn."""
    driver = page_driver.start_browser()
    try:
        page = Page(driver, url)
        if game:
            page.open()
            if not reach_board(page, ["ANN", "BOB"]):
                sys.exit("the turn prompt was not reached")
            page.wait_quiet(1.0)
        else:
            driver.get(url + "empty.html")
        # The seconds after a navigation cost more than ten seconds of either page.
        time.sleep(SETTLE_SECONDS)
        draws = page.js("return window.tarnok ? tarnok.draws : 0")
        used = renderer_cpu(driver.service.process.pid, seconds)  # chromedriver: the browser's parent
        return used, page.js("return window.tarnok ? tarnok.draws : 0") - draws
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
