#!/usr/bin/python3
"""The page's saved games as a player meets them: saved at a prompt and loaded after a
reload, saved when the tab is left, shared between tabs, and taken out and put back
through the download and upload links.

Usage: saves_test.py PAGE_FOLDER [unittest arguments]
Exits 77 (skipped) when Chromium or Selenium is missing or the page was not built."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_case import PageCase  # noqa: E402
from page_driver import FIXED_WORLD, Page, reach_board, read_bytes, wait_until  # noqa: E402


class SavesTest(PageCase):
    # A game saved at a turn prompt, the page reloaded and the game loaded at the title: the
    # same board, and the file gone from the browser's storage once loaded.
    def test_save_reload_and_load_give_the_same_board(self):
        # The pinned world: the first roll is a straight, its dice set aside with 1500 points.
        self.page.open([FIXED_WORLD])
        self.assertTrue(reach_board(self.page, ["ANN", "BOB"]), self.page.screen())
        self.page.keys("r")
        self.assertTrue(wait_until(lambda: "THIS TURN: 1500" in self.page.screen() and
                                   "STRAIGHT" not in self.page.screen()), self.page.screen())
        self.assertTrue(self.page.wait_quiet(0.7), self.page.screen())
        before = self.board()

        self.assertTrue(self.open_menu(), self.page.screen())
        self.page.keys("2")
        self.assertTrue(self.page.wait_text("Enter game number (1 - 99):"), self.page.screen())
        self.page.keys("7", page_driver.Keys.ENTER)
        self.assertTrue(self.page.wait_text("is free software"), self.page.screen())
        self.assertEqual(["TARNOK7.DTA"], self.page.saved_games())

        self.page.open()
        self.assertTrue(self.page.wait_text("is free software"), self.page.screen())
        self.assertEqual(["TARNOK7.DTA"], self.page.saved_games())
        self.load_from_notice(7, 0.7)
        self.assertEqual(before, self.board())
        self.assertEqual([], self.page.saved_games())
        # Deleted in storage too, not only on the page.
        self.page.open()
        self.assertTrue(self.page.wait_text("is free software"), self.page.screen())
        self.assertNotIn("TARNOK7.DTA", self.page.saved_games())

    # Reloading or closing the tab during a game saves it as a hang-up does: under the lowest
    # free number, stored before the page has gone, and the same board once loaded.
    def test_leaving_the_tab_during_a_game_saves_it(self):
        self.page.open()
        self.assertTrue(reach_board(self.page, ["ANN", "BOB"]), self.page.screen())
        self.assertTrue(self.page.wait_quiet())
        before = self.board()
        self.page.open()
        self.assertTrue(self.page.wait_text("is free software"), self.page.screen())
        self.assertEqual(["TARNOK1.DTA"], self.page.saved_games())
        self.assertIn("game saved as TARNOK1.DTA", self.driver.find_element("id", "status").text)

        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        second = Page(self.driver, self.url)
        second.open()
        self.assertTrue(reach_board(second, ["CY", "DI"]), second.screen())
        self.driver.close()
        self.driver.switch_to.window(first)
        self.page.open()
        self.assertTrue(self.page.wait_text("is free software"), self.page.screen())
        self.assertEqual(["TARNOK1.DTA", "TARNOK2.DTA"], self.page.saved_games())

        self.load_from_notice(1)
        self.assertEqual(before, self.board())

    # Tabs of the page share the saved games as they change: a game saved in one tab is
    # never replaced by a save in another that was open already, and a game loaded in one
    # is gone from the others.
    def test_tabs_share_the_saved_games(self):
        self.page.open()
        self.assertTrue(reach_board(self.page, ["ANN", "BOB"]), self.page.screen())
        self.assertTrue(self.page.wait_quiet())
        before = self.board()
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        second = Page(self.driver, self.url)
        second.open()
        self.assertTrue(reach_board(second, ["CY", "DI"]), second.screen())
        beside = self.driver.current_window_handle

        self.driver.switch_to.window(first)
        self.page.open()  # the game of the first tab saved as TARNOK1.DTA
        self.assertTrue(self.page.wait_text("is free software"), self.page.screen())
        self.driver.switch_to.window(beside)
        self.assertTrue(wait_until(lambda: second.saved_games() == ["TARNOK1.DTA"]),
                        second.saved_games())
        self.driver.close()  # the second tab's game goes under the next free number
        self.driver.switch_to.window(first)
        self.assertTrue(wait_until(lambda: self.page.saved_games() == ["TARNOK1.DTA", "TARNOK2.DTA"]),
                        self.page.saved_games())

        self.driver.switch_to.new_window("tab")
        third = Page(self.driver, self.url)
        third.open()
        self.assertTrue(third.wait_text("is free software"), third.screen())
        self.assertEqual(["TARNOK1.DTA", "TARNOK2.DTA"], third.saved_games())
        watcher = self.driver.current_window_handle
        self.driver.switch_to.window(first)
        self.load_from_notice(1)
        self.assertEqual(before, self.board())
        self.driver.switch_to.window(watcher)
        self.assertTrue(wait_until(lambda: third.saved_games() == ["TARNOK2.DTA"]), third.saved_games())
        self.driver.close()
        self.driver.switch_to.window(first)

    # Back to a page the browser kept while the player was elsewhere: leaving saved its game,
    # and the page starts afresh, saying so, instead of showing a game that is gone.
    def test_coming_back_to_a_kept_page_starts_it_afresh(self):
        self.page.open()
        self.assertTrue(reach_board(self.page, ["ANN", "BOB"]), self.page.screen())
        self.driver.get(self.url + "elsewhere.html")
        self.driver.back()
        self.assertTrue(self.page.wait_text("is free software"), self.page.screen())
        self.assertEqual("reload", self.page.js(
            "return performance.getEntriesByType('navigation')[0].type"))
        self.assertIn("game saved as TARNOK1.DTA", self.driver.find_element("id", "status").text)
        self.assertEqual(["TARNOK1.DTA"], self.page.saved_games())
        self.page.keys("x")
        self.assertTrue(self.page.wait_text("to begin"), self.page.screen())

    # A saved game comes out through the download link with the bytes the game wrote, and
    # goes back in through the upload link; a file that is no saved game gets the game's
    # own report and stays out.
    def test_download_and_upload(self):
        folder = tempfile.mkdtemp(prefix="tarnok-download-")
        self.page.open()
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": folder})
        self.assertTrue(reach_board(self.page, ["ANN", "BOB"]), self.page.screen())
        self.assertTrue(self.open_menu(), self.page.screen())
        self.page.keys("2")
        self.assertTrue(self.page.wait_text("Enter game number (1 - 99):"))
        self.page.keys("42", page_driver.Keys.ENTER)
        self.assertTrue(self.page.wait_text("is free software"), self.page.screen())
        self.assertEqual(["TARNOK42.DTA"], self.page.saved_games())

        self.driver.find_element("id", "download").click()
        path = os.path.join(folder, "TARNOK42.DTA")
        self.assertTrue(wait_until(lambda: os.path.exists(path)), os.listdir(folder))
        downloaded = read_bytes(path)
        self.assertTrue(downloaded.startswith(b'2\r\n"ANN",'), downloaded[:20])
        self.assertEqual(b"\x1a", downloaded[-1:])

        chooser = self.driver.find_element("id", "upload-file")
        bad = os.path.join(folder, "TARNOK5.DTA")
        with open(bad, "wb") as out:
            out.write(downloaded.replace(b'"ANN"', b"ANN,,,", 1)[:40])
        chooser.send_keys(bad)
        status = wait_until(lambda: self.driver.find_element("id", "status").text)
        self.assertIn("TARNOK5.DTA: line 2: not a saved game this program can read; it was not taken.",
                      status)
        self.assertEqual(["TARNOK42.DTA"], self.page.saved_games())

        # Far too large, and binary: each named for what it is. The large one is refused on
        # its size: the game's memory does not grow by it.
        memory = self.page.js("return HEAPU8.length")
        for name, size, report in (("HUGE.DTA", 3 << 20, "HUGE.DTA is not a saved game: too large"),
                                   ("PROGRAM.DTA", 600, "PROGRAM.DTA is not a saved game: binary data")):
            with open(os.path.join(folder, name), "wb") as out:
                out.write(b"\x7fELF\x02\x01\x01\x00" + b"\x00" * (size - 8))
            chooser.send_keys(os.path.join(folder, name))
            self.assertTrue(wait_until(lambda: report in self.driver.find_element("id", "status").text),
                            self.driver.find_element("id", "status").text)
        self.assertEqual(memory, self.page.js("return HEAPU8.length"))
        self.assertEqual(["TARNOK42.DTA"], self.page.saved_games())

        chooser.send_keys(path)  # its own number is taken: the lowest free one
        self.assertTrue(wait_until(lambda: self.page.saved_games() == ["TARNOK1.DTA", "TARNOK42.DTA"]),
                        self.page.saved_games())
        self.assertIn("TARNOK1.DTA", self.driver.find_element("id", "status").text)
        self.page.open()
        self.assertTrue(self.page.wait_text("is free software"))
        self.assertEqual(["TARNOK1.DTA", "TARNOK42.DTA"], self.page.saved_games())


def take(page):
    PageCase.page_folder = page


if __name__ == "__main__":
    page_driver.run_tests(__doc__, 1, take)
