// How many colours the terminal is sent, from what it says of itself, and the bytes that
// carry the PC's colours in each depth.
#include "frontends/terminal/terminal_colors.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "tests/terminal/piped_terminal.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok {
namespace {

using testing::PipedTerminal;

constexpr int kBrown = 6;

TEST(TerminalColors, TheDepthFollowsTheOptionElseTheTerminalsCues) {
    using D = ColorDepth;
    struct Case {
        D asked;
        const char* colorTerm;
        bool directColor;
        int colors;
        D want;
    };
    // clang-format off
    const Case cases[] = {
        {D::Automatic, "",          false, 8,   D::Ansi16},
        {D::Automatic, "",          false, 16,  D::Ansi16},
        {D::Automatic, "",          false, 88,  D::Ansi16},
        {D::Automatic, "",          false, -1,  D::Ansi16},   // no colors at all
        {D::Automatic, "",          false, 256, D::Cube256},
        {D::Automatic, "truecolor", false, 8,   D::TrueColor},
        {D::Automatic, "24bit",     false, 256, D::TrueColor},
        {D::Automatic, "yes",       false, 256, D::Cube256},  // only the two names promise it
        {D::Automatic, "TRUECOLOR", false, 8,   D::Ansi16},
        {D::Automatic, "",          true,  256, D::TrueColor},  // terminfo's RGB or Tc
        {D::Ansi16,    "truecolor", true,  256, D::Ansi16},
        {D::Cube256,   "truecolor", false, 8,   D::Cube256},
        {D::TrueColor, "",          false, 8,   D::TrueColor},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.want, colorDepthFor(c.asked, {c.colorTerm, c.directColor, c.colors}))
            << c.colorTerm << " " << c.directColor << " " << c.colors;
}

TEST(TerminalColors, ThePcColoursInTheCubeAndInRgb) {
    // clang-format off
    const int cube[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};
    // clang-format on
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(cube[c], cubeColorOf(c)) << c;
    EXPECT_EQ("\x1b[38;5;130m", directColorSequence(ColorDepth::Cube256, kBrown, false));
    EXPECT_EQ("\x1b[48;5;19m", directColorSequence(ColorDepth::Cube256, 1, true));
    EXPECT_EQ("\x1b[38;2;170;85;0m", directColorSequence(ColorDepth::TrueColor, kBrown, false));
    EXPECT_EQ("\x1b[38;2;255;255;85m", directColorSequence(ColorDepth::TrueColor, 14, false));
    EXPECT_EQ("\x1b[48;2;0;0;170m", directColorSequence(ColorDepth::TrueColor, 1, true));
}

// Terminal descriptions of their own, compiled for the test: one with terminfo's RGB flag,
// one with tmux's Tc, both otherwise a 256-colour xterm.
class TerminfoDirectory {
  public:
    TerminfoDirectory() {
        const std::string source = directory_.file("direct.ti");
        std::ofstream(source) << "tarnok-rgb|256 colours and RGB,\n\tRGB, use=xterm-256color,\n"
                              << "tarnok-tc|256 colours and Tc,\n\tTc, use=xterm-256color,\n";
        const std::string command = "tic -x -o " + testing::shellQuote(directory_.path()) + " " +
                                    testing::shellQuote(source) + " 2>&1";
        compiled_ = std::system(command.c_str()) == 0;
        const char* old = std::getenv("TERMINFO");
        if (old) old_ = old;
        hadOld_ = old != nullptr;
        setenv("TERMINFO", directory_.path().c_str(), 1);
    }
    ~TerminfoDirectory() {
        if (hadOld_)
            setenv("TERMINFO", old_.c_str(), 1);
        else
            unsetenv("TERMINFO");
    }
    bool compiled() const { return compiled_; }

  private:
    testing::TempDirectory directory_;
    bool compiled_ = false;
    bool hadOld_ = false;
    std::string old_;
};

// A brown die on black and a bright yellow letter, drawn in each depth: the bytes that set
// their colours. Beyond 16 colours the bright ones are colours of their own, never bold.
TEST(TerminalColors, TheColoursGoOutInTheDepthTheTerminalShows) {
    TerminfoDirectory terminfo;
    ASSERT_TRUE(terminfo.compiled());
    using D = ColorDepth;
    struct Case {
        const char* type;
        const char* colorTerm;
        D asked;
        bool monochrome;
        const char* brown;  // what sets the die's colour; "" none at all
        const char* black;
        const char* yellow;
        bool bold;
    };
    const std::string rgbBrown = "\x1b[38;2;170;85;0m";
    const std::string rgbBlack = "\x1b[48;2;0;0;0m";
    const std::string rgbYellow = "\x1b[38;2;255;255;85m";
    // clang-format off
    const Case cases[] = {
        {"xterm",          "",          D::Automatic, false, "\x1b[33m", "\x1b[40m", "\x1b[33m", true},
        {"xterm-256color", "",          D::Automatic, false, "\x1b[38;5;130m", "\x1b[48;5;16m", "\x1b[38;5;227m", false},
        {"xterm-256color", "",          D::Ansi16,    false, "\x1b[33m", "\x1b[40m", "\x1b[93m", false},
        {"xterm-256color", "truecolor", D::Automatic, false, rgbBrown.c_str(), rgbBlack.c_str(), rgbYellow.c_str(), false},
        {"xterm",          "24bit",     D::Automatic, false, rgbBrown.c_str(), rgbBlack.c_str(), rgbYellow.c_str(), false},
        {"tarnok-rgb",     "",          D::Automatic, false, rgbBrown.c_str(), rgbBlack.c_str(), rgbYellow.c_str(), false},
        {"tarnok-tc",      "",          D::Automatic, false, rgbBrown.c_str(), rgbBlack.c_str(), rgbYellow.c_str(), false},
        {"tarnok-rgb",     "",          D::Ansi16,    false, "\x1b[33m", "\x1b[40m", "\x1b[93m", false},
        {"xterm",          "",          D::Cube256,   false, "\x1b[38;5;130m", "\x1b[48;5;16m", "\x1b[38;5;227m", false},
        // NO_COLOR wins over every cue and the option: bright is bold, nothing coloured.
        {"tarnok-rgb",     "truecolor", D::TrueColor, true,  "", "", "", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " COLORTERM=" + c.colorTerm);
        PipedTerminal::Setup setup;
        setup.terminalType = c.type;
        setup.colorTerm = c.colorTerm;
        setup.colors = c.asked;
        setup.monochrome = c.monochrome;
        PipedTerminal terminal(setup);
        ASSERT_TRUE(terminal.ok()) << terminal.error();
        TextScreen& s = terminal.screen();
        setColor(s, kBrown, 0);
        moveCursor(s, 5, 10);
        print(s, "\xdb\xdb\xdb");
        setColor(s, 14, 0);
        print(s, "R");
        presentScreen(s);
        const std::string sent = terminal.output();
        const std::string shown = testing::shellQuote(sent);
        if (*c.brown) {
            EXPECT_NE(std::string::npos, sent.find(std::string(c.brown) + "\u2588\u2588\u2588"))
                << shown;
            EXPECT_NE(std::string::npos, sent.find(c.black)) << shown;
            EXPECT_NE(std::string::npos, sent.find(std::string(c.yellow) + "R")) << shown;
        } else {
            // No SGR that sets a colour: 30-49, 90-107, or the 256 and RGB forms.
            const std::regex colour("\x1b\\[([0-9;]*;)?(3[0-9]|4[0-9]|9[0-7]|10[0-7])(;[0-9;]*)?m");
            EXPECT_FALSE(std::regex_search(sent, colour)) << shown;
        }
        EXPECT_EQ(c.bold, sent.find("\x1b[1m") != std::string::npos) << shown;
    }
}

}  // namespace
}  // namespace tarnok
