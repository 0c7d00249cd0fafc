#!/usr/bin/python3
"""The page as a phone meets it: Chromium's mobile emulation, taps only (touch events, no key
events at all), the key bar the game's places name, the name field, taps on the dice; the
screen reader's view (the accessibility tree, the live region); and what a blink redraws.
Offline play is tested beside it (offline_test.py).

Usage: touch_test.py PAGE_FOLDER [unittest arguments]
Exits 77 (skipped) when Chromium or Selenium is missing or the page was not built."""
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_driver import FIXED_WORLD, PATIENCE, PHONE, PHONE_SIDEWAYS, TouchPage, wait_until  # noqa: E402

PAGE_FOLDER = None
HERE = os.path.dirname(os.path.abspath(__file__))
# Counts every key event the page sees, to show that none was needed.
COUNT_KEYS = r"""
window.keyEvents = 0;
['keydown', 'keyup', 'keypress'].forEach(function (type) {
  document.addEventListener(type, function () { window.keyEvents++; }, true);
});
"""
TARGET = "250"  # a small target the setup takes: the game reaches its winner in a few turns
GAME_NUMBER = "5"


def board_text(page):
    """The screen's text with the dice's block glyphs as one (a 2 and a 3 have two pictures)."""
    text = page.screen()
    for block in "\u2580\u2584":
        text = text.replace(block, "\u2588")
    return text


def thrown_faces(page):
    for row in page.mirror():
        if row.startswith("Dice thrown:"):
            return [int(face) for face in row.split(":")[1].split()]
    return []


def kept_faces(page):
    for row in page.mirror():
        if row.startswith("Set aside:"):
            return [int(face) for face in row.split(":")[1].split()]
    return []


def turn_points(page):
    match = re.search(r"THIS TURN:\s+(\d+)", page.screen())
    return int(match.group(1)) if match else 0


def die_pictures(screen):
    """The top left cell (row and column from 0) of each die picture in the rolling area,
    left to right: a picture is four rows of nine block glyphs, and pictures never overlap."""
    rows = screen.split("\n")
    blocks = "\u2588\u2580\u2584"
    def solid(r, c):
        return r < len(rows) and c + 9 <= len(rows[r]) and all(ch in blocks for ch in rows[r][c:c + 9])
    found = []
    for r in range(9):
        c = 0
        while c < 80:
            inside = any(r0 <= r < r0 + 4 and c0 <= c < c0 + 9 for r0, c0 in found)
            if not inside and solid(r, c):
                found.append((r, c))
                c += 9
            else:
                c += 1
    return sorted(found, key=lambda spot: spot[1])


def die_cells(page, count):
    """The middle cell (row and column from 1) of each of the count thrown dice, left to right,
    found where the screen draws them."""
    def all_drawn():
        found = die_pictures(page.screen())
        return found if len(found) == count else None
    spots = wait_until(all_drawn)
    assert spots, "%d dice thrown but the screen shows %s" % (count, page.screen())
    return [(top + 2, left + 5) for top, left in spots]


class TouchTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.server = page_driver.serve(PAGE_FOLDER)
        cls.url = cls.server.__enter__()
        cls.driver = page_driver.start_touch_browser(*PHONE)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.__exit__(None, None, None)

    def setUp(self):
        self.page = TouchPage(self.driver, self.url)
        self.page.forget_storage()

    def past_the_mark(self):
        """At the mark screen: its blinking "Press any key to continue." redraws its own 26
        cells at each change of the text blink, and nothing else; then Continue."""
        page = self.page
        if "BEGINNING FINAL ROUND" in page.screen() and page.wait_quiet(0.2, 3):
            # The text blink changes every 16 of 70 frames a second; the screen waits for a key.
            self.mark_blinks = page.next_draws(4)[0]
        page.tap_key("Continue")
        wait_until(lambda: page.place() != "Continue", 5)

    def press(self, label, then=None, timeout=PATIENCE):
        """Taps a key of the bar once it is there, then waits for the condition."""
        self.assertTrue(wait_until(lambda: label in self.page.key_labels(), timeout),
                        "no %r in the bar at %s: %s" % (label, self.page.place(), self.page.screen()))
        self.assertTrue(self.page.tap_key(label))
        if then is not None:
            self.assertTrue(wait_until(then, timeout), self.page.screen())

    def type_number(self, digits):
        self.assertTrue(self.page.wait_place("Number"), self.page.screen())
        for digit in digits:
            self.press(digit)
        self.press("Enter")

    def through_the_title(self):
        """From the notice to the title, tapping Continue."""
        self.assertTrue(self.page.wait_place("Continue"), self.page.place())
        self.assertEqual(["Continue", "Help"], self.page.key_labels())
        self.press("Continue", lambda: self.page.place() == "Title")

    def begin_the_setup(self):
        """From the title to the setup's first question with one tap of Begin. The title takes
        a key only after one of its passes, and one tapped meanwhile after its credit's pause,
        so a tap is given time to be read before another: on a busy machine a second tap made
        too soon lands on the number bar that has taken Begin's place, and types a digit."""
        page = self.page
        def begun():
            if page.place() == "Title" and page.tap_key("Begin"):
                page.wait_place("Number", 20)
            return page.place() == "Number"
        self.assertTrue(wait_until(begun, 90), page.screen())
        self.assertTrue(page.wait_text("How many players?"), page.screen())

    def to_the_first_turn(self, names=("ann",), target=TARGET):
        """The notice, the title and the setup by taps and the name field, to the first turn
        of the first player (with one player, after the computer's turn if it begins)."""
        page = self.page
        self.assertTrue(page.wait_text("is free software"), page.screen())
        self.through_the_title()
        self.assertEqual(["Begin", "Menu (Esc)", "Help"], page.key_labels())
        self.begin_the_setup()
        self.assertEqual(["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "\u232b", "Enter", "Esc", "Help"],
                         page.key_labels())
        self.type_number(str(len(names)))
        for number, name in enumerate(names, 1):
            prompt = "Your name : " if len(names) == 1 else "Name of player # %d: " % number
            self.assertTrue(page.wait_text(prompt), (page.screen(), page.js(
                "return [tarnok.places.slice(-8), tarnok.sentences.slice(-8)]")))
            self.assertTrue(page.wait_place("Name"), page.screen())
            self.assertEqual("name-field", page.js("return document.activeElement.id"))
            page.type_text(name[:-1])
            page.type_text(name[-1] + "x")  # and the x taken back, as a phone's keyboard deletes
            page.js("var f = document.getElementById('name-field'); f.value = arguments[0];"
                    "f.dispatchEvent(new InputEvent('input', {inputType: 'deleteContentBackward'}));", name)
            self.assertTrue(page.wait_text("[%s " % name.upper()), (page.screen(), page.js("return tarnok.places")))
            self.press("Enter", lambda: page.place() != "Name" or page.wait_text("# %d" % (number + 1), 0.1))
        self.assertTrue(page.wait_text("winning score"), page.screen())
        self.assertTrue(page.js("return document.getElementById('name-box').hidden"))
        self.type_number(target)
        if len(names) == 1:
            # The first player's throw: Enter to throw, then any key.
            self.assertTrue(page.wait_place("Enter"), page.screen())
            self.press("Enter", lambda: page.place() == "Continue")
            self.press("Continue")
        # The computer may begin, and even break the mark at once.
        def at_turn():
            if page.place() == "Continue":
                self.past_the_mark()
            return page.place() == "Turn"
        self.assertTrue(wait_until(at_turn, 60, 0.2), page.screen())
        self.assertIn(names[0].upper() + "'S ", page.screen())

    def press_at_the_prompt(self, label):
        """Taps a key at the turn's prompt and waits until the game has taken it and named
        the place it leads to (which may be the prompt again, for the next turn)."""
        page = self.page
        before = page.screen()
        self.press(label, lambda: page.place() != "Turn" or page.screen() != before)
        self.assertTrue(wait_until(lambda: page.place() != "None"), page.screen())

    def play_turn(self):
        """One turn at the prompt: roll, set aside every scoring die by tapping it, stand."""
        page = self.page
        # Read only once the screen has settled: a key at the prompt may be drawn before the
        # roll it starts names its place, and the dice tumbling then are no roll to answer.
        while page.wait_quiet() and page.place() == "Turn":
            faces = thrown_faces(page)
            if not faces:
                # A fresh turn rolls; after a straight (its dice set aside at once) it stands.
                label = "Roll" if turn_points(page) == 0 else "Stand"
                self.press_at_the_prompt(label)
                if label == "Stand":
                    return
                continue
            cells = die_cells(page, len(faces))
            taken = set()
            for face, cell in zip(faces, cells):
                triple = faces.count(face) >= 3
                if face not in (1, 5) and not (triple and face not in taken):
                    continue
                kept = len(kept_faces(page))
                page.tap_cell(*cell)
                self.assertTrue(wait_until(lambda: len(kept_faces(page)) > kept), page.mirror())
                taken.add(face)
            self.assertTrue(taken, "a roll at the prompt with nothing to set aside: %s" % faces)
            # The stand taken, then whatever comes next: the mark, the winner, or the next turn
            # at this prompt when neither the stand nor the computer's turn reached the target.
            self.press_at_the_prompt("Stand")
            return

    # A one-player game from the notice to the winner with taps only: the setup with the name
    # typed through the text field, the first player's throw, a save and a load through the
    # menu, turns by the bar and by tapping the dice, whatever the dice.
    def test_a_game_by_touch_alone(self):
        page = self.page
        page.open([COUNT_KEYS])
        self.mark_blinks = None
        self.to_the_first_turn()
        self.assertEqual(["1", "2", "3", "4", "5", "6", "Roll", "Stand", "Totals", "Menu", "Help"],
                         page.key_labels())
        self.assertTrue(page.wait_quiet())
        before = board_text(page)

        self.press("Menu", lambda: page.place() == "Menu")
        self.assertEqual(["1 Quit", "2 Save", "3 Load", "Esc", "Help"], page.key_labels())
        self.press("2 Save", lambda: page.wait_text("Enter game number", 0.1))
        self.type_number(GAME_NUMBER)
        self.assertTrue(page.wait_text("is free software"), page.screen())
        self.assertEqual(["TARNOK5.DTA"], page.saved_games())
        self.through_the_title()
        self.press("Menu (Esc)", lambda: page.place() == "Menu")
        self.press("3 Load", lambda: page.wait_text("Enter game number", 0.1))
        self.type_number(GAME_NUMBER)
        self.assertTrue(page.wait_place("Turn"), page.screen())
        self.assertTrue(page.wait_quiet())
        self.assertEqual(before, board_text(page))

        turns = 0
        deadline = time.monotonic() + 400
        while time.monotonic() < deadline:
            place = page.place()
            if place == "Winner":
                break
            if place == "Turn":
                self.play_turn()
                turns += 1
            elif place == "Continue":  # the mark broken
                self.past_the_mark()
            elif place == "YesNo":
                self.fail("the 0-point question came up: " + page.screen())
            else:
                wait_until(lambda: page.place() != place, 5)
        self.assertEqual("Winner", page.place(), page.screen())
        self.assertGreaterEqual(turns, 1)
        self.assertIn("Press any key to play again", page.screen())
        self.assertEqual(["Play again", "Quit", "Help"], page.key_labels())
        self.press("Quit", lambda: page.js("return tarnok.ended") is not None)
        self.assertEqual(0, page.js("return tarnok.ended"))
        self.assertEqual(0, page.js("return window.keyEvents"))
        # Every game breaks the mark once on its way to the winner.
        self.assertTrue(self.mark_blinks, self.mark_blinks)
        self.assertEqual([26] * len(self.mark_blinks), self.mark_blinks)

    # What a screen reader finds at a turn prompt after a roll: the player's name and the
    # faces thrown, in the page's accessibility tree; and the bar's keys named.
    def test_the_accessibility_tree_at_a_turn_prompt(self):
        page = self.page
        page.open()
        self.to_the_first_turn(target="0")
        # Rolled until a roll leaves the turn at its prompt (a roll with nothing to score
        # ends it, and the computer plays before the next).
        def rolled():
            if page.place() == "Turn" and thrown_faces(page):
                return True
            if page.place() == "Turn":
                page.tap_key("Roll")
                wait_until(lambda: page.place() != "Turn", 5)
            return False
        self.assertTrue(wait_until(rolled, 120, 0.5), page.mirror())
        faces = " ".join(str(face) for face in thrown_faces(page))
        self.driver.execute_cdp_cmd("Accessibility.enable", {})
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        texts = [node.get("name", {}).get("value", "") for node in nodes if not node.get("ignored")]
        self.assertIn("ANN'S TURN", texts)
        self.assertIn("Dice thrown: " + faces, texts)
        self.assertIn("Roll", texts)
        logs = [node for node in nodes if node.get("role", {}).get("value") == "log"]
        self.assertEqual(1, len(logs))
        live = {p["name"]: p["value"]["value"] for p in logs[0].get("properties", [])}
        self.assertEqual("polite", live.get("live"))

    # The sentences the live region is handed over a scripted turn (the pinned world's straight),
    # against the list kept with the tests. When the game's sentences change on purpose,
    # TARNOK_WRITE_GOLDEN=1 writes the list afresh (look at the difference before keeping it).
    def test_the_live_region_tells_a_scripted_turn(self):
        page = self.page
        page.open([FIXED_WORLD])
        self.to_the_first_turn(("ann", "bob"), "0")
        self.press("Roll", lambda: page.wait_text("STRAIGHT = 1500", 0.1))
        self.assertTrue(page.wait_place("Turn"), page.screen())
        self.press("Stand", lambda: page.wait_text("BOB'S TURN", 0.1))
        said = page.js("return tarnok.sentences")
        # From the player count's answer: the taps on the title may reach the count's prompt
        # as a refused Enter or not, as the title's passes fall.
        said = said[max(i for i, line in enumerate(said) if line.startswith("How many players?")) + 1:]
        shown = page.js("return Array.from(document.querySelectorAll('#spoken p'))"
                        ".map(function (p) { return p.textContent; })")
        self.assertEqual(said[-len(shown):] if len(said) < 30 else shown, shown[-len(said):])
        if os.environ.get("TARNOK_WRITE_GOLDEN"):
            with open(os.path.join(HERE, "golden", "straight_turn_sentences.txt"), "w", encoding="utf-8") as f:
                f.write("\n".join(said) + "\n")
        with open(os.path.join(HERE, "golden", "straight_turn_sentences.txt"), encoding="utf-8") as f:
            golden = [line for line in f.read().split("\n") if line]
        self.assertEqual(golden, said)

    # The coach toggle beside the screen: taken before the game, it adds Hint to the turn's
    # keys, and the hint comes on the message line; Help opens from the bar and goes back to
    # the turn as it was.
    def test_the_coach_and_help_from_the_bar(self):
        page = self.page
        page.open()
        self.assertTrue(page.wait_place("Continue"), page.screen())
        page.tap_element("coach-toggle")
        self.assertTrue(wait_until(lambda: page.js(
            "return document.getElementById('coach-toggle').getAttribute('aria-pressed')") == "true"))
        self.to_the_first_turn(target="0")
        self.assertTrue(page.wait_quiet())
        self.assertEqual(["1", "2", "3", "4", "5", "6", "Roll", "Stand", "Totals", "Menu", "Hint", "Help"],
                         page.key_labels())
        before = board_text(page)
        self.press("Help", lambda: page.place() == "Help")
        self.assertEqual(["Page up", "Page down", "Back"], page.key_labels())
        self.press("Back", lambda: page.place() == "Turn")
        self.assertTrue(page.wait_quiet())
        self.assertEqual(before, board_text(page))
        message = lambda: page.screen().split("\n")[16][46:76].strip()
        self.assertEqual("", message())
        self.press("Hint", message)
        self.assertEqual("", page.js("return document.getElementById('coach-note').textContent"))

    # The cursor's blink at a setup prompt redraws its one cell, and nothing else is drawn.
    def test_the_cursors_blink_redraws_one_cell(self):
        page = self.page
        page.open()
        self.assertTrue(page.wait_text("is free software"), page.screen())
        self.through_the_title()
        self.begin_the_setup()
        self.assertTrue(page.wait_quiet())
        drawn = page.next_draws(5)[0]  # 8.75 changes a second
        self.assertGreaterEqual(len(drawn), 5, drawn)
        self.assertEqual([1] * len(drawn), drawn)

    # Upright, the screen is as wide as the phone with the keys under it; sideways, as tall as
    # the phone with the keys beside it; every key at least 44 CSS pixels; nothing to scroll.
    def test_the_screen_fills_the_phone(self):
        for width, height, ratio in (PHONE, PHONE_SIDEWAYS):
            driver = self.driver if width < height else page_driver.start_touch_browser(width, height, ratio)
            try:
                page = TouchPage(driver, self.url)
                page.open()
                self.assertTrue(page.wait_place("Continue"), page.screen())
                screen = page.js("return document.getElementById('screen').getBoundingClientRect().toJSON()")
                keys = page.js("return Array.from(document.querySelectorAll('#keys button, #keys-toggle, #coach-toggle'))"
                               ".map(function (b) { return b.getBoundingClientRect().toJSON(); })")
                self.assertEqual(4, len(keys))
                self.assertAlmostEqual(screen["width"] * 3 / 4, screen["height"], delta=1)
                if width < height:
                    self.assertAlmostEqual(width, screen["width"], delta=1)
                    self.assertTrue(all(k["top"] >= screen["bottom"] for k in keys), keys)
                else:
                    self.assertAlmostEqual(height, screen["height"], delta=1)
                    self.assertTrue(all(k["left"] >= screen["right"] for k in keys), keys)
                self.assertTrue(all(k["width"] >= 44 and k["height"] >= 44 for k in keys), keys)
                self.assertTrue(all(k["bottom"] <= height and k["right"] <= width for k in keys), keys)
                self.assertEqual([0, 0], page.js(
                    "window.scrollBy(200, 200); return [window.scrollX, window.scrollY]"))
            finally:
                if driver is not self.driver:
                    driver.quit()


def take(page):
    global PAGE_FOLDER
    PAGE_FOLDER = page


if __name__ == "__main__":
    page_driver.run_tests(__doc__, 1, take)
