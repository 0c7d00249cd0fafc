#!/usr/bin/python3
"""The game as a player meets it in a web browser: the built page (scripts/build-web) in
headless Chromium, keys sent to its canvas, the screen read through its test hook. Its saved
games are tested beside it (saves_test.py).

Usage: browser_test.py PAGE_FOLDER GOLDEN_FOLDER [unittest arguments]
Exits 77 (skipped) when Chromium or Selenium is missing or the page was not built."""
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_case import PageCase  # noqa: E402
from page_driver import FIXED_WORLD, RECORD_SOUND, reach_board, read_png, wait_until  # noqa: E402

GOLDEN_FOLDER = None
TICK = 1 / 18.2  # one tick of the PC's clock, the unit of a tone's length


# The frames drawn so far and the CRC-32 of each of the canvas's 400 rows, read in one go, so
# that no frame comes between them.
CANVAS_ROW_SUMS = """
var table = [];
for (var n = 0; n < 256; n++) {
  var c = n;
  for (var k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  table.push(c >>> 0);
}
var data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 720, 400).data;
var sums = [];
for (var y = 0; y < 400; y++) {
  var crc = 0xFFFFFFFF;
  for (var i = y * 2880; i < (y + 1) * 2880; i++) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >>> 8);
  sums.push((crc ^ 0xFFFFFFFF) >>> 0);
}
return [tarnok.draws, sums];
"""


def rows_in_order(shown, rows):
    """Every shown row is one of the image's rows, unblended, in their order."""
    source = 0
    for row in shown:
        while source < len(rows) and rows[source] != row:
            source += 1
        if source == len(rows):
            return False
    return True


class BrowserTest(PageCase):
    # The notice and the title on a page that asks nothing from outside, and the canvas
    # holding the renderer's own image of the notice, shown at 4:3 without blurring.
    def test_notice_title_and_the_picture(self):
        self.page.open()
        self.assertEqual("TARNOK", self.driver.title)
        self.assertTrue(self.page.wait_text("Press any key to continue."), self.page.screen())
        lines = self.page.screen().split("\n")
        self.assertEqual(26, len(lines))  # 25 rows and the last line end
        self.assertTrue(all(len(line) == 80 for line in lines[:25]))
        self.assertIn("TARNOK is free software", lines[5])

        width, height, golden = read_png(page_driver.read_bytes(os.path.join(GOLDEN_FOLDER, "notice.png")))
        self.assertEqual((720, 400), (width, height))
        pixels = bytes(self.page.js("return tarnok.canvasPixels()"))
        self.assertEqual(len(golden), len(pixels))
        differing = sum(1 for i in range(0, len(golden), 4) if golden[i:i + 4] != pixels[i:i + 4])
        self.assertEqual(0, differing, "canvas pixels differing from the golden notice")

        # On screen: 4:3, every shown row one of the image's rows, unblended, in order: at
        # scale 1 in a window where that fills nine tenths of the room beside the links, and
        # at the fractional scale that fills the whole room in this larger one.
        canvas = self.driver.find_element("id", "screen")
        self.assertAlmostEqual(self.page.js("return innerHeight"), canvas.size["height"], delta=1)
        self.assertAlmostEqual(canvas.size["width"] * 3 / 4, canvas.size["height"], delta=1)
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 1000, "height": 580, "deviceScaleFactor": 1, "mobile": False})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
        self.assertTrue(wait_until(lambda: canvas.size == {"width": 720, "height": 540}), canvas.size)
        # The notice gives way to the title after five seconds, which a loaded machine may
        # take to get here, and the title blinks: the shot is compared with every picture the
        # canvas was seen to hold just before and just after a shot, looked at again until it
        # is one of them. (A busy machine can take longer over a shot than the blink stands,
        # so that the canvas changes more than once during every one; the title's pictures
        # are few, and once both of the blink's have been seen the next shot shows one.)
        seen = []
        def shown_rows_are_image_rows():
            rows_before = self.page.js(CANVAS_ROW_SUMS)[1]
            shot_width, shot_height, shot = read_png(canvas.screenshot_as_png)
            rows_after = self.page.js(CANVAS_ROW_SUMS)[1]
            self.assertEqual((720, 540), (shot_width, shot_height))
            seen.extend(rows for rows in (rows_before, rows_after) if rows not in seen)
            shown = [zlib.crc32(shot[y * 2880:(y + 1) * 2880]) for y in range(540)]
            return any(rows_in_order(shown, rows) for rows in seen)
        self.assertTrue(wait_until(shown_rows_are_image_rows, 120, 0),
                        "a shown row is no row of the image")

        resources = self.page.js("return performance.getEntriesByType('resource')"
                                 ".map(function (e) { return e.name; })")
        self.assertEqual([], [name for name in resources if not name.startswith(self.url)])

        # The browser's own action is prevented for the game's keys only; the recorder, which
        # hears each key after the page, prevents the rest itself so that Ctrl+R stays here.
        self.page.js("window.heard = []; document.addEventListener('keydown', function (e) {"
                     " heard.push([e.key, e.defaultPrevented]); e.preventDefault(); });")
        Keys = page_driver.Keys
        self.page.keys(Keys.F5, Keys.CONTROL + "r", Keys.BACKSPACE)
        self.assertEqual([["F5", True], ["Control", False], ["r", False], ["Backspace", True]],
                         self.page.js("return heard"))
        # F5 went to the game, not to the browser: the page was not reloaded, and the game is
        # past its notice (at the title, or in the setup when the notice had already given way
        # to the title on a slow machine and F5 began the game).
        self.assertTrue(wait_until(lambda: "to begin" in self.page.screen() or
                                   "How many players?" in self.page.screen()), self.page.screen())
        self.assertEqual("navigate", self.page.js(
            "return performance.getEntriesByType('navigation')[0].type"))
        self.page.open()
        self.assertTrue(self.page.wait_text("Press any key to continue."), self.page.screen())

        # The keyboard alone reaches the links: Shift+Tab leaves the screen for them.
        self.assertEqual("screen", self.page.js("return document.activeElement.id"))
        self.page.keys(page_driver.Keys.SHIFT + page_driver.Keys.TAB)
        self.assertEqual("upload", self.page.js("return document.activeElement.id"))
        self.driver.find_element("id", "screen").click()

        self.page.keys("x")
        self.assertTrue(self.page.wait_text("to begin"), self.page.screen())

    # Away from a touch screen the key bar waits behind its toggle; shown, its buttons play,
    # and the keyboard goes on playing too, the screen keeping the focus.
    def test_the_key_bar_behind_its_toggle(self):
        self.page.open()
        self.assertTrue(self.page.wait_text("is free software"), self.page.screen())
        keys = self.driver.find_element("id", "keys")
        self.assertFalse(keys.is_displayed())
        self.driver.find_element("id", "keys-toggle").click()
        self.assertTrue(wait_until(keys.is_displayed))
        self.assertTrue(wait_until(lambda: [b.text for b in keys.find_elements("tag name", "button")]
                                   == ["Continue", "Help"]))
        keys.find_element("tag name", "button").click()
        self.assertTrue(self.page.wait_text("to begin"), self.page.screen())
        self.assertEqual("screen", self.page.js("return document.activeElement.id"))
        self.assertTrue(wait_until(lambda: self.page.keys("x") or
                                   self.page.wait_text("How many players?", 0.7), 20), self.page.screen())
        self.assertEqual(["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "\u232b", "Enter", "Esc", "Help"],
                         [b.text for b in keys.find_elements("tag name", "button")])

    # At a name prompt the keyboard types into the name field that has the focus: characters
    # and Backspace reach the game's field through it, Enter ends the entry.
    def test_a_keyboard_at_the_name_field(self):
        Keys = page_driver.Keys
        self.page.open()
        self.assertTrue(self.page.wait_text("is free software"), self.page.screen())
        self.page.keys("x")
        self.assertTrue(wait_until(lambda: self.page.keys("x") or
                                   self.page.wait_text("How many players?", 0.7), 20), self.page.screen())
        self.page.keys("2", Keys.ENTER)
        self.assertTrue(self.page.wait_text("Name of player # 1:"), self.page.screen())
        self.assertTrue(wait_until(lambda: self.page.js("return document.activeElement.id") == "name-field"))
        field = self.driver.switch_to.active_element
        field.send_keys("annx", Keys.BACKSPACE)
        self.assertTrue(self.page.wait_text("[ANN "), self.page.screen())
        field.send_keys(Keys.ENTER)
        self.assertTrue(self.page.wait_text("Name of player # 2:"), self.page.screen())
        self.assertEqual("", self.driver.find_element("id", "name-field").get_attribute("value"))
        self.driver.switch_to.active_element.send_keys("bob", Keys.ENTER)
        self.assertTrue(self.page.wait_text("winning score"), self.page.screen())
        self.assertEqual("screen", self.page.js("return document.activeElement.id"))
        self.page.keys(Keys.ENTER)
        self.assertTrue(self.page.wait_text("ANN'S TURN"), self.page.screen())
        self.page.keys("t")
        self.assertTrue(wait_until(lambda: "BOB" in self.page.screen()), self.page.screen())

    # Three players through the setup, the count typed on the keypad, to the first turn.
    def test_three_players_reach_the_first_turn(self):
        self.page.open()
        self.assertTrue(reach_board(self.page, ["ANN", "BOB", "CY"]), self.page.screen())
        self.assertIn("ANN'S TURN", self.page.screen())
        # Drawn only when something changed: nothing at the prompt, the blinking pointer of
        # the totals once at each change of the text blink (70/16 a second) and never
        # between, counted against the page's own clock, which a busy machine does not blur.
        self.assertTrue(self.page.wait_quiet())
        self.assertEqual(0, self.draws_during(1.5))
        self.page.keys("t")
        self.assertTrue(wait_until(lambda: all(name in self.page.screen()
                                               for name in ("ANN", "BOB", "CY"))),
                        self.page.screen())
        drawn, seconds = self.page.next_draws(4)
        self.assertGreaterEqual(len(drawn), 4, drawn)
        self.assertLessEqual(len(drawn), seconds * 70 / 16 + 2, (drawn, seconds))
        self.page.keys(page_driver.Keys.ENTER)
        self.assertTrue(self.page.wait_text("ANN'S TURN"), self.page.screen())

    # The keypad follows the game's Num Lock: off on the totals screen, where its 2 and 8
    # scroll the list and its 3 (Page Down) leaves it; on again at the board, where Esc
    # opens the menu and the keypad's 1 picks Quit.
    def test_the_keypad_follows_num_lock_and_esc_opens_the_menu(self):
        self.page.open()
        names = ["P%d" % n for n in range(1, 16)]
        self.assertTrue(reach_board(self.page, names), self.page.screen())
        row = lambda: self.page.screen().split("\n")[9]  # the list's first row
        self.page.keys("t")
        self.assertTrue(wait_until(lambda: " 1\u25ba P1 " in row()), self.page.screen())
        self.page.keys(page_driver.Keys.NUMPAD2)
        self.assertTrue(wait_until(lambda: " 2  P2 " in row()), self.page.screen())
        self.page.keys(page_driver.Keys.NUMPAD8)
        self.assertTrue(wait_until(lambda: " 1\u25ba P1 " in row()), self.page.screen())
        self.page.keys(page_driver.Keys.NUMPAD3)
        self.assertTrue(self.page.wait_text("P1'S TURN"), self.page.screen())
        self.assertTrue(self.open_menu(), self.page.screen())
        self.page.keys(page_driver.Keys.NUMPAD1)
        self.assertTrue(wait_until(lambda: self.page.js("return tarnok.ended") is not None),
                        self.page.screen())
        self.assertEqual(0, self.page.js("return tarnok.ended"))

    # A refused key beeps: an 800 Hz square wave of 4 ticks, started once the first key
    # allowed the sound. Tones follow one another without a gap.
    def test_a_beep_is_a_square_wave_of_800_hz_and_4_ticks(self):
        self.page.open([RECORD_SOUND])
        self.assertTrue(self.page.wait_text("is free software"))
        self.page.keys("x")
        self.assertTrue(wait_until(lambda: self.page.keys("x") or
                                   self.page.wait_text("How many players?", 0.7), 20))
        self.page.keys("q")
        beeps = wait_until(lambda: [o for o in self.page.js("return window.oscillators")
                                    if o["hz"] == 800])
        self.assertTrue(beeps, self.page.js("return window.oscillators"))
        self.assertEqual("square", beeps[-1]["type"])
        self.assertAlmostEqual(4 * TICK, beeps[-1]["stop"] - beeps[-1]["start"], places=6)

    # The straight's fanfare: 72 tones of one tick, each starting where the one before
    # stopped. The pinned world (FIXED_WORLD) makes the first roll a straight.
    def test_tones_follow_one_another_without_a_gap(self):
        self.page.open([FIXED_WORLD, RECORD_SOUND])
        self.assertTrue(reach_board(self.page, ["ANN", "BOB"]), self.page.screen())
        self.page.keys("r")
        self.assertTrue(self.page.wait_text("STRAIGHT = 1500"), "the pinned world rolled no straight")
        tones = lambda: [o for o in self.page.js("return window.oscillators") if o["hz"] != 800]
        self.assertTrue(wait_until(lambda: len(tones()) >= 72), tones())
        fanfare = tones()
        self.assertEqual(list(range(37, 208, 10)) * 4, [o["hz"] for o in fanfare])
        for before, after in zip(fanfare, fanfare[1:]):
            self.assertEqual("square", after["type"])
            self.assertAlmostEqual(TICK, after["stop"] - after["start"], places=6)
            self.assertAlmostEqual(before["stop"], after["start"], places=9)


def take(page, golden):
    global GOLDEN_FOLDER
    PageCase.page_folder, GOLDEN_FOLDER = page, golden


if __name__ == "__main__":
    page_driver.run_tests(__doc__, 2, take)
