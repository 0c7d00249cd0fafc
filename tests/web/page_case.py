"""What the browser tests share: the built page served on 127.0.0.1, one headless Chromium for
a file's tests, and storage emptied before each."""
import time
import unittest

import page_driver
from page_driver import Page, wait_until


class PageCase(unittest.TestCase):
    maxDiff = None
    page_folder = None  # set by the file's main, from its arguments

    @classmethod
    def setUpClass(cls):
        cls.server = page_driver.serve(cls.page_folder)
        cls.url = cls.server.__enter__()
        cls.driver = page_driver.start_browser()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.__exit__(None, None, None)

    def setUp(self):
        self.page = Page(self.driver, self.url)
        self.page.forget_storage()

    def board(self):
        """The screen's text with the dice's block glyphs as one: a 2 and a 3 each have two
        pictures, chosen at every roll and not saved."""
        text = self.page.screen()
        for block in "\u2580\u2584":
            text = text.replace(block, "\u2588")
        return text

    def draws_during(self, seconds):
        before = self.page.js("return tarnok.draws")
        time.sleep(seconds)
        return self.page.js("return tarnok.draws") - before

    def open_menu(self):
        for _ in range(3):  # a pause that a key cuts short may swallow one Esc
            self.page.keys(page_driver.Keys.ESCAPE)
            if self.page.wait_text("CHOOSE ONE:", 5):
                return True
        return False

    def load_from_notice(self, number, *quiet):
        """From the notice through the title's menu to game `number` loaded, its board still."""
        self.page.keys("x")
        self.assertTrue(wait_until(lambda: "is free software" not in self.page.screen()))
        self.assertTrue(self.open_menu(), self.page.screen())
        self.page.keys("3")
        self.assertTrue(self.page.wait_text("Enter game number (1 - 99):"), self.page.screen())
        self.page.keys(str(number), page_driver.Keys.ENTER)
        self.assertTrue(self.page.wait_text("GAME IS PLAYED TO"), self.page.screen())
        self.assertTrue(self.page.wait_quiet(*quiet))
