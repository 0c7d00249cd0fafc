#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnok {

// Which frontend shows the game.
enum class Frontend {
    Automatic,  // the terminal when started from one, else the window
    Window,
    Terminal,
};

// Where the PC speaker's sounds go.
enum class SoundOutput {
    Speaker,  // beeps and tones on the sound device
    Bell,     // beeps as the terminal's bell, tones silent
    Off,
};

// How many colours a terminal is sent.
enum class ColorDepth {
    Automatic,  // as the terminal's description and $COLORTERM promise
    Ansi16,     // the terminal's own 16 colours
    Cube256,    // the nearest of the 256-colour cube
    TrueColor,  // the PC's exact colours
};

// Who the computer of a one-player game is.
enum class Opponent {
    Classic,  // the computer the game has always had, move for move
    Expert,   // plays the coach's best action
};

// Everything the command line and the environment can change. The defaults are the game as
// it has always been.
struct ProgramOptions {
    Frontend frontend = Frontend::Automatic;
    std::string savesFolder;  // "" the current directory
    std::string dataFolder;   // where a game goes that the saves folder cannot take; "" none
    std::string tempFolder;   // the last place for such a game; "" none
    SoundOutput sound = SoundOutput::Speaker;
    std::chrono::microseconds pauseStep{1000};  // the length of one step of every pause
    bool skipIntro = false;                     // no notice, the title drawn at once
    bool monochrome = false;                    // colours dropped, as on a monochrome screen
    ColorDepth colors = ColorDepth::Automatic;  // in a terminal; monochrome wins
    bool squarePixels = false;  // the window at whole-number scales rather than stretched to 4:3
    // Dice that repeat from run to run, for bug reports and tests; none: fair dice from the
    // system's entropy.
    std::optional<std::uint64_t> diceSeed;
    bool coach = false;  // hints on H, notes on costly moves, the review at the end
    Opponent opponent = Opponent::Classic;
};

enum class OptionsOutcome {
    Run,      // start the game with the options
    Help,     // print usageText() on standard output, exit 0
    Version,  // print versionText(), exit 0
    Invalid,  // print the error and the usage on standard error, exit kExitUsage
};

struct ParsedOptions {
    OptionsOutcome outcome = OptionsOutcome::Run;
    ProgramOptions options;
    std::string error;  // for Invalid: one line saying what is wrong
};

// The exit status of a command line the program cannot run with.
constexpr int kExitUsage = 2;

// An environment variable's value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The command line (without the program's name) and the environment read in one place.
// Options are taken in order: the first --help or --version ends the reading, the first
// mistake is the one reported, and of two options that contradict each other the later wins.
ParsedOptions parseOptions(const std::vector<std::string>& arguments,
                           const EnvironmentLookup& environment);

std::string usageText();
std::string versionText();  // "tarnok 1.1.0"

}  // namespace tarnok
