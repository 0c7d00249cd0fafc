#!/usr/bin/python3
"""The installed page: once visited, it comes up and plays with its server gone, and a new
build's service worker replaces the old cache without reloading a game in play.

Usage: offline_test.py PAGE_FOLDER [unittest arguments]
Exits 77 (skipped) when Chromium or Selenium is missing or the page was not built."""
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_driver import PHONE, TouchPage, wait_until  # noqa: E402

PAGE_FOLDER = None


class OfflineTest(unittest.TestCase):
    """The installed page: its own server, stopped and changed under it."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tarnok-offline-")
        for name in os.listdir(PAGE_FOLDER):
            source = os.path.join(PAGE_FOLDER, name)
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, os.path.join(self.folder, name))
        self.driver = page_driver.start_touch_browser(*PHONE)
        self.addCleanup(self.driver.quit)
        self.addCleanup(shutil.rmtree, self.folder, True)

    def cached(self, page):
        return page.driver.execute_async_script(
            "var done = arguments[0]; caches.keys().then(done, function () { done(null); });")

    def controlled(self, page):
        return wait_until(lambda: page.js("return navigator.serviceWorker.controller !== null"), 20)

    # Installable (Chromium names no error); after one visit the page comes up and plays with
    # the server gone.
    def test_after_one_visit_it_plays_offline(self):
        server = page_driver.serve(self.folder)
        url = server.__enter__()
        page = TouchPage(self.driver, url)
        page.open()
        self.assertTrue(page.wait_text("is free software"), page.screen())
        self.assertEqual([], self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"])
        self.assertTrue(self.controlled(page))
        manifest = page.driver.execute_async_script(
            "var done = arguments[0]; fetch('tarnok.webmanifest').then(function (r) { return r.json(); }).then(done);")
        self.assertEqual(("TARNOK", "standalone"), (manifest["name"], manifest["display"]))
        server.__exit__(None, None, None)

        page.open()
        self.assertTrue(page.wait_text("is free software"), page.screen())
        page.tap_key("Continue")
        self.assertTrue(wait_until(lambda: page.place() == "Number" or
                                   (page.tap_key("Begin") and page.wait_text("How many players?", 0.7)), 30),
                        page.screen())
        resources = page.js("return performance.getEntriesByType('resource')"
                            ".map(function (e) { return e.name; })")
        self.assertEqual([], [name for name in resources if not name.startswith(url)])

    # A new build is a new worker: it takes the place of the old cache, and the page playing
    # meanwhile is not reloaded.
    def test_a_new_build_replaces_the_cache_and_leaves_the_game_alone(self):
        with page_driver.serve(self.folder) as url:
            page = TouchPage(self.driver, url)
            page.open()
            self.assertTrue(page.wait_text("is free software"), page.screen())
            self.assertTrue(self.controlled(page))
            self.assertTrue(wait_until(lambda: len(self.cached(page) or []) == 1))
            old = self.cached(page)
            page.tap_key("Continue")
            self.assertTrue(page.wait_place("Title"))
            page.js("window.sameDocument = true")
            worker = os.path.join(self.folder, "sw.js")
            with open(worker, encoding="utf-8") as f:
                text = f.read()
            with open(worker, "w", encoding="utf-8") as f:
                f.write(re.sub(r"tarnok-[0-9a-f]{16}", "tarnok-0123456789abcdef", text))
            page.driver.execute_async_script(
                "var done = arguments[0]; navigator.serviceWorker.getRegistration()"
                ".then(function (r) { return r.update(); }).then(function () { done(); }, done);")
            self.assertTrue(wait_until(lambda: self.cached(page) == ["tarnok-0123456789abcdef"], 20),
                            (old, self.cached(page)))
            self.assertTrue(page.js("return window.sameDocument === true"))
            self.assertEqual("Title", page.place())


def take(page):
    global PAGE_FOLDER
    PAGE_FOLDER = page


if __name__ == "__main__":
    page_driver.run_tests(__doc__, 1, take)
