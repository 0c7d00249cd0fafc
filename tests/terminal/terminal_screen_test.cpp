// The terminal's screen on its own: the title's blink, phase by phase on a clock the test
// sets, in as few bytes as the changed cells need.
#include "frontends/terminal/terminal_screen.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "tests/terminal/minimal_bytes.h"
#include "tests/terminal/title_page.h"

namespace tarnok {
namespace {

// Curses set up for a terminal of the type on a file, as the backend sets it up, and a screen
// that writes to the file.
class ScreenOnFile {
  public:
    ScreenOnFile(const char* type, ColorDepth depth) {
        std::setlocale(LC_ALL, "C.UTF-8");
        input_ = std::tmpfile();
        output_ = std::tmpfile();
        curses_ = newterm(type, output_, input_);
        if (curses_ == nullptr) return;
        set_term(curses_);
        screen_.open(output_, fileno(output_), -1, {false, depth, ""}, false);
        screen_.resize(kRows, kColumns);
    }
    ~ScreenOnFile() {
        if (curses_) {
            endwin();
            delscreen(curses_);
        }
        std::fclose(input_);
        std::fclose(output_);
    }
    ScreenOnFile(const ScreenOnFile&) = delete;
    ScreenOnFile& operator=(const ScreenOnFile&) = delete;

    bool ok() const { return curses_ != nullptr; }
    TerminalScreen& screen() { return screen_; }
    // What was written since the last call.
    std::string take() {
        std::fflush(output_);
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = pread(fileno(output_), buffer, sizeof buffer, taken_)) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
            taken_ += got;
        }
        return text;
    }

  private:
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
    struct screen* curses_ = nullptr;
    TerminalScreen screen_;
    off_t taken_ = 0;
};

// Each change of the blink writes no more than the changed cells need at the least: the
// single blanks between the border's blinking cells are written (one byte each), not jumped
// over (four). Then nothing at all while the phase stands.
TEST(TerminalScreen, TheTitlesBlinkCostsNoMoreThanTheChangedCellsNeed) {
    for (const char* type : {"xterm-256color", "xterm", "screen"}) {
        SCOPED_TRACE(type);
        ScreenOnFile terminal(type, ColorDepth::Ansi16);
        ASSERT_TRUE(terminal.ok());
        TerminalScreen& screen = terminal.screen();
        const TextScreen title = testing::finishedTitle();
        const Page& page = title.pages[title.visiblePage & 1];
        const Page on = testing::visiblePage(page, true);
        const Page off = testing::visiblePage(page, false);
        int cells = 0;
        const long onToOff = testing::minimalBytes(on, off, &cells);
        ASSERT_GT(cells, 60);  // the border blinks: about a hundred cells
        const long offToOn = testing::minimalBytes(off, on);

        screen.want(title);
        const auto epoch = screen.blinkEpoch();
        const auto half = TerminalScreen::kBlinkHalf;
        screen.render(epoch + half / 2);  // on: the whole page
        ASSERT_NE(std::string::npos, terminal.take().find("Quillfen"));
        for (int cycle = 1; cycle <= 2; ++cycle) {
            screen.render(epoch + half * (2 * cycle - 1) + half / 2);
            const std::string wentOff = terminal.take();
            EXPECT_LE(static_cast<long>(wentOff.size()), onToOff) << cycle;
            EXPECT_GT(wentOff.size(), 0u);
            screen.render(epoch + half * (2 * cycle - 1) + half * 3 / 4);
            EXPECT_EQ("", terminal.take());
            screen.render(epoch + half * 2 * cycle + half / 2);
            const std::string cameOn = terminal.take();
            EXPECT_LE(static_cast<long>(cameOn.size()), offToOn) << cycle;
            EXPECT_NE(std::string::npos, cameOn.find("\u2592")) << cycle;
        }
    }
}

}  // namespace
}  // namespace tarnok
