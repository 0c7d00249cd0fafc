// A small program on the terminal backend for the end-to-end tests of what the game cannot
// be made to do on demand: end leaving its screen, crash, blink during a pause, show the
// cursor, or draw a saved game's screen from its file alone ("board FILE"). The first
// argument names what to do; each waits for keys from the test.
#include <sys/mman.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "frontends/terminal/terminal_backend.h"
#include "game/game_loop.h"
#include "screen/text_screen.h"
#include "setup/saved_game_file.h"

using namespace tarnok;

namespace {

// The game screen of a saved game as its state alone draws it, without the program's way
// there (the title, the menu, the load): what a game saved where nobody saw it must look
// like once it is loaded.
int showSavedBoard(TerminalBackend& terminal, const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const SavedGameRead saved = parseSavedGame(bytes);
    if (saved.error != 0) {
        terminal.shutdown(false);
        std::fprintf(stderr, "probe: %s refused, error %d in line %d\n", path, saved.error,
                     saved.line);
        return 1;
    }
    TextScreen s;
    s.backend = &terminal;
    Session session(s);
    applySavedGame(saved.game, session.game);
    redrawGameScreen(session);
    std::string key;
    if (!waitForKey(s, key)) return 2;
    terminal.shutdown(false);
    return 0;
}

// Each key the game would get, one a line in hexadecimal, into the file: under the game's
// Num Lock on until an "n" turns it off; "q" ends.
int recordKeys(TerminalBackend& terminal, const char* path) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) return 1;
    TextScreen s;
    s.backend = &terminal;
    clearScreen(s);
    print(s, "keys");
    setNumLock(s, true);
    std::string key;
    while (waitForKey(s, key) && key != "q") {
        if (key == "n") setNumLock(s, false);
        for (unsigned char c : key)
            std::fprintf(out, "%02x", c);
        std::fprintf(out, "\n");
        std::fflush(out);
    }
    std::fclose(out);
    terminal.shutdown(false);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string error;
    auto terminal = TerminalBackend::open({}, error);
    if (!terminal) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 1;
    }
    if (mode == "board") return showSavedBoard(*terminal, argc > 2 ? argv[2] : "");
    if (mode == "keys") return recordKeys(*terminal, argc > 2 ? argv[2] : "");
    TextScreen s;
    s.backend = terminal.get();
    clearScreen(s);
    moveCursor(s, 12, 31);
    setColor(s, mode == "blink" ? 31 : 15, 0);
    print(s, "THE WINNER IS ANN");
    setColor(s, 7, 0);
    moveCursor(s, 13, 31);
    print(s, std::string(17, '\xCD'));
    // The last row, as the winner screen has it: a bright word in plain text.
    moveCursor(s, 25, 18);
    print(s, "Press any key to play again (or ");
    setColor(s, 15, 0);
    print(s, "Esc");
    setColor(s, 7, 0);
    print(s, " to quit).");
    std::string key;
    if (mode == "blink") {
        // Long enough for the test to see the text come and go however busy the machine; the
        // mark tells it the pause is over.
        pauseSteps(s, 10000);
        moveCursor(s, 20, 31);
        print(s, "PAUSE OVER");
    }
    if (mode == "cursor") {
        moveCursor(s, 5, 10);
        showCursor(s, true);
        setCursorShape(s, 1, 8);
        if (!waitForKey(s, key)) return 2;
        showCursor(s, false);
    }
    if (!waitForKey(s, key)) return 2;
    if (mode == "segv") {
        // A write to a page that forbids it: a fault from the processor itself.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
    }
    if (mode == "abort") std::abort();
    terminal->shutdown(mode == "keep");
    return 0;
}
