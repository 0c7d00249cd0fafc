// Measures the terminal backend on a pseudo-terminal: bytes written for the full board and
// for one die, the accuracy of pauseSteps, and the CPU used while waiting for a key.
// Not a test: it prints figures.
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

using namespace tarnok;
using Clock = std::chrono::steady_clock;

namespace {

std::atomic<long> bytesRead{0};
std::mutex seenLock;
std::string seen;  // the bytes since the last drain, shown with TARNOK_BENCH_SHOW=1

std::size_t digits(int n) {
    return std::to_string(n).size();
}

// What the changed cells need at the least on an ANSI terminal: each run of changed cells
// in a row is reached by the shorter of ESC [ row ; col H and, along the row, ESC [ n C;
// each change of foreground costs ESC [ 3x m (5 bytes; the background is black throughout),
// the first included; then the glyphs' UTF-8 bytes.
long minimalBytes(const Page& before, const Page& after, int* cells) {
    long bytes = 0;
    *cells = 0;
    int foreground = -1;
    int lastRow = -1;
    int lastColumn = -1;  // the cursor after the last changed cell written
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Cell& a = before[r][c];
            const Cell& b = after[r][c];
            if (a.code == b.code && a.attr == b.attr) continue;
            if (r != lastRow || c != lastColumn) {
                const long cup = 4 + static_cast<long>(digits(r + 1) + digits(c + 1));
                const long cuf = 3 + static_cast<long>(digits(c - lastColumn));
                bytes += r == lastRow && c > lastColumn ? std::min(cup, cuf) : cup;
            }
            if (attrForeground(b.attr) != foreground) {
                bytes += 5;
                foreground = attrForeground(b.attr);
            }
            bytes += static_cast<long>(std::string(cp437ToUtf8(b.code)).size());
            ++*cells;
            lastRow = r;
            lastColumn = c + 1;
        }
    }
    return bytes;
}

// Lets the output reach the reader, then returns and clears the count.
long drained() {
    long last = -1;
    while (bytesRead.load() != last) {
        last = bytesRead.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::lock_guard<std::mutex> hold(seenLock);
    if (std::getenv("TARNOK_BENCH_SHOW")) {
        std::string shown;
        for (unsigned char c : seen)
            shown += c == 27 ? std::string("\\e") : std::string(1, static_cast<char>(c));
        std::printf("  bytes: %s\n", shown.c_str());
    }
    seen.clear();
    return bytesRead.exchange(0);
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "C.UTF-8");
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return 1;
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
    terminal->present(s);
    std::printf("blank screen: %ld bytes\n", drained());

    Page before = s.pages[0];
    drawBoard(s, g);
    drawTurnLabel(s, g);
    int cells = 0;
    long need = minimalBytes(before, s.pages[0], &cells);
    terminal->present(s);
    std::printf("board with its turn label: %ld bytes (%d cells changed, %ld needed)\n", drained(),
                cells, need);

    before = s.pages[0];
    for (int i = 1; i <= 6; ++i)
        drawDie(s, i, i % 3, rollColumn(11, i));
    need = minimalBytes(before, s.pages[0], &cells);
    terminal->present(s);
    std::printf("a roll of six dice: %ld bytes (%d cells changed, %ld needed)\n", drained(), cells,
                need);

    before = s.pages[0];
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
        const double nominal = steps * kPauseStep.count() / 1e6;
        std::printf("pauseSteps %d: %.4f s for %.3f s nominal (%+.2f%%)\n", steps, took, nominal,
                    (took / nominal - 1) * 100);
    }
    moveCursor(s, 25, 1);
    setColor(s, 31, 0);
    print(s, "BLINKING");
    {
        const auto start = Clock::now();
        pauseSteps(s, 2000);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("pauseSteps 2000 with blinking text: %.4f s (%+.2f%%)\n", took,
                    (took / 2.0 - 1) * 100);
    }
    drained();

    for (bool blinking : {false, true}) {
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
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = cpuSeconds() - cpuStart;
        std::printf(
            "waiting for a key %s: %.3f s CPU in %.2f s (%.2f%% of a core), %ld polls, "
            "%ld bytes\n",
            blinking ? "with blinking text" : "", cpu, wall, cpu / wall * 100, polls, drained());
    }
    terminal->shutdown(false);
    return 0;
}
