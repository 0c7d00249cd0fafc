// Measures the terminal backend on a pseudo-terminal: bytes written for the full board and
// for one die, the accuracy of pauseSteps, the CPU used while waiting for a key, and the bytes
// per second of the title's blink against ncurses drawing the same states and the minimum.
// Not a test: it prints figures. The game draws in 16 colours here, as ncurses does.
#include <curses.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "frontends/terminal/terminal_backend.h"
#include "game/game_state.h"
#include "screen/board.h"
#include "screen/cp437.h"
#include "screen/text_screen.h"
#include "tests/terminal/minimal_bytes.h"
#include "tests/terminal/title_page.h"

using namespace tarnok;
using testing::minimalBytes;
using Clock = std::chrono::steady_clock;

namespace {

// Shared by the detached reader in main, which adds to the count and the text, and drained(),
// which takes both and starts them afresh. The text needs the lock; the count is atomic.
std::atomic<long> bytesRead{0};
std::mutex seenLock;
std::string seen;  // the bytes since the last drain, shown with TARNOK_BENCH_SHOW=1

// Lets the output reach the reader, then returns and clears the count.
long drained(std::string* text = nullptr) {
    // No count can equal -1, so at least one wait of 100 ms is made. The loop ends when a whole
    // wait brings no new bytes.
    long last = -1;
    while (bytesRead.load() != last) {
        last = bytesRead.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::lock_guard<std::mutex> hold(seenLock);
    if (std::getenv("TARNOK_BENCH_SHOW")) {
        std::string shown;
        // An escape is spelled out as \e, so that the terminal showing the figures prints the
        // sequences instead of obeying them.
        for (unsigned char c : seen)
            shown += c == 27 ? std::string("\\e") : std::string(1, static_cast<char>(c));
        std::printf("  bytes: %s\n", shown.c_str());
    }
    if (text) *text = seen;
    seen.clear();
    return bytesRead.exchange(0);
}

// User and system time of the whole process, so the reader thread's share is counted too.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// ncurses on a pseudo-terminal of its own, drawing the pages one after another in 16
// colours, as an ncurses program with the game's screen would; the bytes of each refresh.
std::vector<long> cursesBytes(const std::vector<Page>& pages) {
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    // An empty result tells main to leave out the ncurses figures.
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return {};
    std::atomic<long> bytes{0};
    // Something must empty the master while ncurses draws, or a full buffer would block its
    // writes. The thread refers to the local count, so it has to be joined before this function
    // returns.
    std::thread reader([master, &bytes] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) return;
            bytes += n;
        }
    });
    // Works as drained() does, on this terminal's own count: waits until 100 ms bring nothing new,
    // then takes the count and sets it to zero.
    const auto settled = [&bytes] {
        long last = -1;
        while (bytes.load() != last) {
            last = bytes.load();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return bytes.exchange(0);
    };
    std::FILE* tty = fdopen(slave, "r+");
    SCREEN* curses = newterm("xterm-256color", tty, tty);
    set_term(curses);
    start_color();
    curs_set(0);
    constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // the PC's colour numbers in ANSI's
    // Pair 0 is the terminal's default in ncurses, so the 128 combinations take pairs 1 to 128.
    // Foreground 9 on background 1 is pair 1 + 9 * 8 + 1 = 74, with ANSI colours 4 + 8 = 12 on 4.
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg)
            init_pair(static_cast<short>(1 + fg * 8 + bg),
                      static_cast<short>(kAnsi[fg & 7] + (fg & 8)), static_cast<short>(kAnsi[bg]));
    std::vector<long> sent;
    for (const Page& page : pages) {
        // The whole page is written each time; wrefresh compares it with what the screen already
        // holds and sends the difference.
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const Cell& cell = page[r][c];
                const wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.code)), 0};
                cchar_t wide{};
                // Must follow the same numbering as the init_pair loop above.
                const int pair = 1 + attrForeground(cell.attr) * 8 + attrBackground(cell.attr);
                setcchar(&wide, text, A_NORMAL, static_cast<short>(pair), nullptr);
                mvwadd_wch(stdscr, r, c, &wide);
            }
        }
        wrefresh(stdscr);
        // Waiting here keeps the bytes of one refresh out of the next page's count. The first
        // count also holds what ncurses sent while starting up.
        sent.push_back(settled());
    }
    endwin();
    delscreen(curses);
    // Closes the slave as well, since fdopen took it over. With no slave open the reader's read
    // fails once the buffer is empty, which ends the thread and lets join return.
    std::fclose(tty);
    settled();
    close(master);
    reader.join();
    return sent;
}

}  // namespace

int main() {
    // ncurses encodes wide characters by the locale, so the box and shade characters need a UTF-8
    // one.
    std::setlocale(LC_ALL, "C.UTF-8");
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return 1;
    // Detached below and running until the process ends, so it holds master by value and otherwise
    // uses the counters at namespace scope, not main's locals.
    std::thread reader([master] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) return;
            bytesRead += n;
            const std::lock_guard<std::mutex> hold(seenLock);
            seen.append(buffer, static_cast<std::size_t>(n));
        }
    });
    reader.detach();
    std::FILE* tty = fdopen(slave, "r+");
    TerminalOptions options;
    options.input = tty;
    options.output = tty;
    options.terminalType = "xterm-256color";
    options.colors = ColorDepth::Ansi16;
    options.handleSignals = false;
    std::string error;
    auto terminal = TerminalBackend::open(options, error);
    if (!terminal) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return 1;
    }
    TextScreen s;
    s.backend = terminal.get();
    std::printf("start-up: %ld bytes\n", drained());

    GameState g;
    g.playerCount = 2;
    g.players[1].name = "ANN";
    g.players[2].name = "BOB";
    g.currentSeat = 1;
    g.targetScore = 10000;
    clearScreen(s);
    // Puts the blank screen out and counts it apart, so that the next figure is for the board
    // alone.
    terminal->present(s);
    std::printf("blank screen: %ld bytes\n", drained());

    // Each drawing step below goes the same way: copy the page, draw, work out the minimum from
    // the two pages, then present and drain. The copy must come before the drawing, or no cell
    // would seem changed.
    Page before = s.pages[0];
    drawBoard(s, g);
    drawTurnLabel(s, g);
    int cells = 0;
    long need = minimalBytes(before, s.pages[0], &cells);
    terminal->present(s);
    std::printf("board with its turn label: %ld bytes (%d cells changed, %ld needed)\n", drained(),
                cells, need);

    before = s.pages[0];
    // Dice 1 to 6 lie at row bases 1, 2, 0, 1, 2, 0, each in the column rollColumn gives for it.
    for (int i = 1; i <= 6; ++i)
        drawDie(s, i, i % 3, rollColumn(11, i));
    need = minimalBytes(before, s.pages[0], &cells);
    terminal->present(s);
    std::printf("a roll of six dice: %ld bytes (%d cells changed, %ld needed)\n", drained(), cells,
                need);

    before = s.pages[0];
    // 3 % 3 and rollColumn(11, 3) are the place the loop above gave the third die, so the new face
    // is drawn over the old one.
    drawDie(s, 1, 3 % 3, rollColumn(11, 3));  // the 3 becomes a 1
    need = minimalBytes(before, s.pages[0], &cells);
    terminal->present(s);
    std::printf("one die from 3 to 1: %ld bytes (%d cells changed, %ld needed)\n", drained(), cells,
                need);

    before = s.pages[0];
    const DiePlace kept = placeKeptDie(1);
    drawDie(s, 5, kept.rowBase, kept.column);  // a new die on blank cells
    need = minimalBytes(before, s.pages[0], &cells);
    terminal->present(s);
    std::printf("one new die: %ld bytes (%d cells changed, %ld needed)\n", drained(), cells, need);

    terminal->present(s);
    std::printf("present with nothing changed: %ld bytes\n", drained());

    moveCursor(s, 12, 50);
    showCursor(s, true);
    setCursorShape(s, 1, 8);
    terminal->present(s);
    std::printf("cursor shown as a tall block: %ld bytes\n", drained());
    setCursorShape(s, 6, 7);
    terminal->present(s);
    std::printf("cursor made an underline: %ld bytes\n", drained());
    showCursor(s, false);
    terminal->present(s);
    std::printf("cursor hidden: %ld bytes\n", drained());

    for (int steps : {2000, 2000, 100, 3000}) {
        const auto start = Clock::now();
        pauseSteps(s, steps);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        // kPauseStep counts microseconds, hence the division by 1e6. A pause of 2.01 s for a
        // nominal 2 s prints as +0.50%.
        const double nominal = steps * kPauseStep.count() / 1e6;
        std::printf("pauseSteps %d: %.4f s for %.3f s nominal (%+.2f%%)\n", steps, took, nominal,
                    (took / nominal - 1) * 100);
    }
    moveCursor(s, 25, 1);
    // This colour also serves the second BLINKING, in the loop below, which sets none of its own.
    setColor(s, 31, 0);
    print(s, "BLINKING");
    {
        const auto start = Clock::now();
        pauseSteps(s, 2000);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        // The nominal time is written out here as 2.0 s, 2000 steps of 1 ms, so it has to be
        // changed by hand if kPauseStep changes.
        std::printf("pauseSteps 2000 with blinking text: %.4f s (%+.2f%%)\n", took,
                    (took / 2.0 - 1) * 100);
    }
    // Throws away the bytes of the pauses, which would otherwise be added to the first waiting
    // figure.
    drained();

    for (bool blinking : {false, true}) {
        // Clears the word printed above as well, so that the first pass really has nothing
        // blinking.
        blankWindow(s, 25, 1, 25, 80);
        if (blinking) {
            moveCursor(s, 25, 1);
            print(s, "BLINKING");
        }
        const double cpuStart = cpuSeconds();
        const auto start = Clock::now();
        long polls = 0;
        while (Clock::now() - start < std::chrono::seconds(10)) {
            pollKey(s);
            ++polls;
        }
        // Both readings are taken before drained() runs, so its sleeps do not count as waiting
        // time.
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = cpuSeconds() - cpuStart;
        std::printf(
            "waiting for a key %s: %.3f s CPU in %.2f s (%.2f%% of a core), %ld polls, "
            "%ld bytes\n",
            blinking ? "with blinking text" : "", cpu, wall, cpu / wall * 100, polls, drained());
    }
    // The title's blink: the game over ten seconds of its real blink; ncurses and the minimum
    // for the same two states, at the blink's 2 x 2.2 changes a second.
    const TextScreen title = testing::finishedTitle();
    s.pages = title.pages;
    s.visiblePage = title.visiblePage;
    s.cursorVisible = false;
    // Draws the whole title and discards its bytes, leaving the blink to be counted by itself.
    terminal->present(s);
    drained();
    // kBlinkHalf is the time between two changes in nanoseconds; the 4.4 changes a second named
    // above mean about 227 ms.
    const double changesPerSecond = 1e9 / TerminalScreen::kBlinkHalf.count();
    {
        // Each change of the blink begins at the border's first cell; those that bring the
        // border back have its shade in them.
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(10))
            pollKey(s);
        std::string text;
        drained(&text);
        const std::string mark = "\x1b[1;1H";
        long bytes[2] = {0, 0};  // off, on
        long changes[2] = {0, 0};
        // Anything before the first mark is skipped. Each change runs up to the next mark, the
        // last one to the end of the text; searching from at + 1 keeps the same mark from being
        // found again.
        for (std::size_t at = text.find(mark); at != std::string::npos;) {
            const std::size_t next = text.find(mark, at + 1);
            const std::string change =
                text.substr(at, next == std::string::npos ? std::string::npos : next - at);
            const bool on = change.find("\u2592") != std::string::npos;
            bytes[on] += static_cast<long>(change.size());
            ++changes[on];
            at = next;
        }
        // Both kinds must have been seen, or one of the averages would divide by zero.
        if (changes[0] && changes[1]) {
            const double toOff = static_cast<double>(bytes[0]) / changes[0];
            const double toOn = static_cast<double>(bytes[1]) / changes[1];
            // The two kinds take turns, so their mean times the changes per second is the rate:
            // 300 and 500 bytes at 4.4 changes a second make 1760 bytes/s.
            std::printf(
                "the title's blink: %.1f bytes on to off, %.1f off to on (%ld changes), %.1f "
                "bytes/s\n",
                toOff, toOn, changes[0] + changes[1], (toOff + toOn) / 2 * changesPerSecond);
        }
    }
    // The mask keeps the index at 0 or 1.
    const Page& page = title.pages[title.visiblePage & 1];
    const Page on = testing::visiblePage(page, true);
    const Page off = testing::visiblePage(page, false);
    // The first three refreshes carry the start-up and bring each state to the screen once. The
    // fourth and fifth, curses[3] and curses[4], are then plain changes from on to off and from
    // off to on.
    const std::vector<long> curses = cursesBytes({on, off, on, off, on});
    if (curses.size() == 5) {
        std::printf(
            "  ncurses for the same states: %ld bytes on to off, %ld off to on, %.1f bytes/s\n",
            curses[3], curses[4], (curses[3] + curses[4]) / 2.0 * changesPerSecond);
    }
    const long toOff = minimalBytes(on, off);
    const long toOn = minimalBytes(off, on);
    std::printf("  the minimum: %ld bytes on to off, %ld off to on, %.1f bytes/s\n", toOff, toOn,
                (toOff + toOn) / 2.0 * changesPerSecond);
    terminal->shutdown(false);
    return 0;
}
