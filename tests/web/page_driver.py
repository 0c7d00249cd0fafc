"""The built page in headless Chromium, served by the test itself on 127.0.0.1, and read
through the page's test hook (window.tarnok). Shared by the browser tests and the page's
benchmark."""
import contextlib
import functools
import http.server
import os
import struct
import sys
import tempfile
import threading
import time
import unittest
import zlib

SKIPPED = 77  # CTest's skip code (SKIP_RETURN_CODE)

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.keys import Keys
except ImportError:
    webdriver = None

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# Fixed dice for a test: the browser's random numbers and the clock's seconds field, which
# together seed the game's generator, are pinned before the page's own script runs. Also
# records every oscillator the page starts, as Web Audio schedules it.
FIXED_WORLD = r"""
crypto.getRandomValues = function (array) {
  for (var i = 0; i < array.length; i++) array[i] = (127 * 2654435761 + i) >>> 0;
  return array;
};
Date.prototype.getSeconds = function () { return 7; };
"""
RECORD_SOUND = r"""
window.oscillators = [];
(function () {
  var create = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () {
    var node = create.call(this);
    var entry = { type: null, hz: null, start: null, stop: null };
    window.oscillators.push(entry);
    var start = node.start, stop = node.stop;
    node.start = function (when) {
      entry.type = node.type; entry.hz = node.frequency.value; entry.start = when;
      return start.apply(node, arguments);
    };
    node.stop = function (when) { entry.stop = when; return stop.apply(node, arguments); };
    return node;
  };
})();
"""


def skip(reason):
    print("SKIPPED: " + reason, flush=True)
    sys.exit(SKIPPED)


def check_tools():
    """Exits with the skip code, saying why, when the browser cannot be driven here."""
    if webdriver is None:
        skip("python3-selenium is not installed for " + sys.executable)
    for path in (CHROMIUM, CHROMEDRIVER):
        if not os.access(path, os.X_OK):
            skip(path + " is not installed (scripts/deps.sh installs it)")


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def run_tests(doc, folders, take):
    """The calling file's tests: its first `folders` arguments are folders, the built page's
    first, handed to `take`; the rest go to unittest. Skips when the page was not built."""
    if len(sys.argv) < 1 + folders:
        sys.exit(doc)
    take(*sys.argv[1:1 + folders])
    check_tools()
    if not os.path.exists(os.path.join(sys.argv[1], "tarnok.wasm")):
        skip("the page was not built in " + sys.argv[1])
    program = unittest.main(argv=[sys.argv[0]] + sys.argv[1 + folders:], exit=False, verbosity=2)
    sys.exit(0 if program.result.wasSuccessful() else 1)


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@contextlib.contextmanager
def serve(folder):
    """A static server of the folder on a free port of 127.0.0.1; yields its base URL."""
    handler = functools.partial(_QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


def start_browser(width=1600, height=1000):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=1",
                     "--user-data-dir=" + tempfile.mkdtemp(prefix="tarnok-chromium-")):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


# How long a wait for the page gives it by default: only an upper bound against a page that
# never gets there, wide enough for a loaded 2-core machine, where a straight's animation
# was seen to take over 15 s.
PATIENCE = 60.0


def wait_until(predicate, timeout=PATIENCE, step=0.03):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            return value
        time.sleep(step)


class Page:
    """One tab on the page; keys go to the canvas as a player's would."""

    def __init__(self, driver, url):
        self.driver = driver
        self.url = url

    def open(self, scripts=()):
        """Loads the page afresh; scripts run before the page's own."""
        self.driver.execute_cdp_cmd("Page.enable", {})
        # Scripts stay with the tab for every later page: those of an earlier open go.
        for identifier in getattr(self.driver, "tarnok_scripts", []):
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": identifier})
        self.driver.tarnok_scripts = [
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": script})["identifier"]
            for script in scripts]
        self.driver.get(self.url)

    def forget_storage(self):
        """Empties the origin's saved games: the tab leaves the page first, so that nothing
        holds the database open. The page saves its game as it goes, and on a busy machine
        that save may land after the first clearing: cleared until a page of the origin
        finds nothing left."""
        self.driver.get("about:blank")
        origin = self.url.rstrip("/")
        for _ in range(20):
            self.driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                                        {"origin": origin, "storageTypes": "all"})
            # A page of the origin without the game, to look at what the origin holds.
            self.driver.get(self.url + "no-such-page.html")
            left = self.driver.execute_async_script(
                "var done = arguments[arguments.length - 1];"
                "indexedDB.databases().then(function (dbs) {"
                "  done(dbs.length + localStorage.length); });")
            self.driver.get("about:blank")
            if left == 0:
                return
            time.sleep(0.2)
        raise AssertionError("the page's storage could not be emptied")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def screen(self):
        return self.js("return window.tarnok ? window.tarnok.screenText() : ''") or ""

    def next_draws(self, count, timeout=PATIENCE):
        """Waits for the page's next `count` draws (or more), however slowly a busy machine lets
        them come. Returns the cells drawn in each and the seconds of the page's own clock from
        the first look to the last; fewer draws when they did not come in the time."""
        draws, since = self.js("return [tarnok.draws, performance.now()]")
        wait_until(lambda: self.js("return tarnok.draws") - draws >= count, timeout)
        now, cells, until = self.js("return [tarnok.draws, tarnok.drawnCells, performance.now()]")
        return (cells[len(cells) - (now - draws):] if now > draws else []), (until - since) / 1000

    def wait_text(self, text, timeout=PATIENCE):
        return wait_until(lambda: text in self.screen(), timeout)

    def wait_quiet(self, quiet=0.4, timeout=PATIENCE):
        """Until no frame has been drawn for `quiet` seconds (blinks aside, a still screen)."""
        def still():
            before = self.screen()
            time.sleep(quiet)
            return before == self.screen()
        return wait_until(still, timeout, 0)

    def keys(self, *keys):
        canvas = self.driver.find_element("id", "screen")
        for key in keys:
            canvas.send_keys(key)

    def saved_games(self):
        return self.js("return Array.from(document.querySelectorAll('#save-list option'))"
                       ".map(function (o) { return o.value; })")


def reach_board(page, names):
    """From the notice to the first turn's prompt, with the count typed on the keypad."""
    if not page.wait_text("is free software"):
        return False
    page.keys("x")
    # The title takes a key only after one of its passes: keep pressing one until the setup
    # asks (the player-count field refuses the letter).
    if not wait_until(lambda: page.keys("x") or page.wait_text("How many players?", 0.7), 20):
        return False
    keypad = [getattr(Keys, "NUMPAD" + digit) for digit in str(len(names))]
    page.keys(*keypad, Keys.ENTER)
    for number, name in enumerate(names, 1):
        if not page.wait_text("Name of player # %d" % number):
            return False
        page.keys(name, Keys.ENTER)
    if not page.wait_text("Enter the winning score"):
        return False
    page.keys(Keys.ENTER)
    return page.wait_text("GAME IS PLAYED TO")


def read_png(data):
    """Width, height and RGBA bytes of an 8-bit RGB or RGBA PNG without interlace."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    position, chunks, header = 8, [], None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, "unsupported PNG"
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if channels == 3:
        pixels = b"".join(pixels[i:i + 3] + b"\xff" for i in range(0, len(pixels), 3))
    return width, height, pixels


# Phones and tablets as Chromium's mobile emulation gives them: CSS size and pixel ratio.
PHONE = (390, 844, 3.0)
PHONE_SIDEWAYS = (844, 390, 3.0)
TABLET = (820, 1180, 2.0)


def start_touch_browser(width, height, ratio):
    """A browser that is a touch screen of the given size: touch events, no mouse."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--user-data-dir=" + tempfile.mkdtemp(prefix="tarnok-chromium-")):
        options.add_argument(argument)
    options.add_experimental_option("mobileEmulation", {
        "deviceMetrics": {"width": width, "height": height, "pixelRatio": ratio, "touch": True}})
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


class TouchPage(Page):
    """A tab on a touch screen: taps on the key bar and the screen, text through the
    device's keyboard as an input method gives it (no key events)."""

    def tap(self, x, y):
        point = [{"x": x, "y": y}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def place(self):
        return self.js("return window.tarnokKeys ? tarnokKeys.current : ''")

    def wait_place(self, name, timeout=PATIENCE):
        return wait_until(lambda: self.place() == name, timeout)

    def key_labels(self):
        return self.js("return Array.from(document.querySelectorAll('#keys button'))"
                       ".map(function (b) { return b.textContent; })")

    def tap_key(self, label):
        """Taps the bar's button of that label at its centre; False when there is none."""
        box = self.js("var want = arguments[0];"
                      "var b = Array.from(document.querySelectorAll('#keys button'))"
                      ".find(function (b) { return b.textContent === want; });"
                      "if (!b) return null; var r = b.getBoundingClientRect();"
                      "return [r.left + r.width / 2, r.top + r.height / 2];", label)
        if box is None:
            return False
        self.tap(*box)
        return True

    def tap_element(self, identifier):
        box = self.js("var r = document.getElementById(arguments[0]).getBoundingClientRect();"
                      "return [r.left + r.width / 2, r.top + r.height / 2];", identifier)
        self.tap(*box)

    def tap_cell(self, row, column):
        """Taps the middle of a cell of the screen (1-based)."""
        box = self.js("var r = document.getElementById('screen').getBoundingClientRect();"
                      "return [r.left, r.top, r.width, r.height];")
        self.tap(box[0] + (column - 0.5) * box[2] / 80, box[1] + (row - 0.5) * box[3] / 25)

    def type_text(self, text):
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def mirror(self):
        return self.js("return Array.from(document.querySelectorAll('#mirror p'))"
                       ".map(function (p) { return p.textContent; })")
