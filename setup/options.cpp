/*
 * Turns the command line and a few environment variables into one ParsedOptions, and supplies the
 * help and version texts. The environment is applied first and the arguments after it, left to
 * right, so an argument overrides a variable and a later argument overrides an earlier one on the
 * same setting. Parsing ends at the first error or at a request for help or the version. Nothing
 * is printed here: the outcome and the error text go back to the caller.
 */
#include "setup/options.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// The build passes the version from the project's own; a build that does not (a compiler run
// by hand) still works and says so.
#ifndef TARNOK_VERSION
#define TARNOK_VERSION "unknown"
#endif

namespace tarnok {

namespace {

// An empty lookup function makes each variable count as unset, and so does a variable set to the
// empty string. A true result therefore means that the lookup can be called and gave text.
bool isSet(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment ? environment(name) : nullptr;
    return value != nullptr && *value != '\0';
}

struct Speed {
    std::string_view name;
    std::chrono::microseconds step;
};
// The names are matched exactly, case included. A shorter step is a faster game: "fast" has half
// the step of "normal", "slow" twice it. A name added here also belongs in the error text of
// --speed and in usageText.
constexpr Speed kSpeeds[] = {
    {"fast", std::chrono::microseconds(500)},
    {"normal", std::chrono::microseconds(1000)},
    {"slow", std::chrono::microseconds(2000)},
};

struct Depth {
    std::string_view name;
    ColorDepth depth;
};
constexpr Depth kDepths[] = {
    {"16", ColorDepth::Ansi16},
    {"256", ColorDepth::Cube256},
    {"truecolor", ColorDepth::TrueColor},
};

// The defaults, with what the environment changes in them.
ProgramOptions fromEnvironment(const EnvironmentLookup& environment) {
    ProgramOptions options;
    // The second lookup needs no null check, since isSet has just seen a value that is not empty.
    if (isSet(environment, "TARNOK_SAVES")) options.savesFolder = environment("TARNOK_SAVES");
    // Over ssh the sound device is the server's, not the player's: the bell reaches them.
    if (isSet(environment, "SSH_CONNECTION") || isSet(environment, "SSH_TTY"))
        options.sound = SoundOutput::Bell;
    // https://no-color.org: set and not empty.
    options.monochrome = isSet(environment, "NO_COLOR");
    return options;
}

// Starts from a fresh ParsedOptions, so the settings gathered before the error are dropped and the
// caller gets the defaults beside the message.
ParsedOptions invalid(std::string error) {
    ParsedOptions parsed;
    parsed.outcome = OptionsOutcome::Invalid;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& arguments,
                           const EnvironmentLookup& environment) {
    ParsedOptions parsed;
    parsed.options = fromEnvironment(environment);
    ProgramOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A view into `arguments`, as are the name and value cut from it below; what must outlast
        // the call is copied into the options or the error text.
        std::string_view argument = arguments[i];
        // "--saves=DIR" and "--saves DIR" alike.
        std::string_view name = argument;
        std::string_view attached;
        bool hasAttached = false;
        if (argument.starts_with("--")) {
            // The first '=' divides, so a value may hold more of them: "--saves=a=b" gives the
            // name "--saves" and the value "a=b". Arguments with a single dash are not divided,
            // and "-h=1" ends as an unknown option.
            const std::size_t equals = argument.find('=');
            if (equals != std::string_view::npos) {
                name = argument.substr(0, equals);
                attached = argument.substr(equals + 1);
                hasAttached = true;
            }
        }
        // An option with a value has to be named here as well as in the chain below. Left out
        // here, its branch would see an empty value, and the word after it would be read as an
        // argument of its own.
        const bool takesValue = name == "--saves" || name == "--speed" || name == "--seed" ||
                                name == "--colors" || name == "--opponent";
        if (hasAttached && !takesValue)
            return invalid("option '" + std::string(name) + "' takes no value");
        std::string_view value;
        if (takesValue) {
            if (hasAttached) {
                value = attached;
            } else if (i + 1 < arguments.size()) {
                // Moves the loop past the value, so it is not read again as an option. The next
                // word is taken whatever it looks like: "--saves --bell" names a folder called
                // "--bell" and leaves the sound alone.
                value = arguments[++i];
            } else {
                return invalid("option '" + std::string(name) + "' needs a value");
            }
        }

        if (name == "--help" || name == "-h") {
            // Returns at once, so arguments after it are not checked: "--help --nonsense" shows
            // the help, while "--nonsense --help" is an error.
            parsed.outcome = OptionsOutcome::Help;
            return parsed;
        } else if (name == "--version") {
            parsed.outcome = OptionsOutcome::Version;
            return parsed;
        } else if (name == "--window") {
            options.frontend = Frontend::Window;
        } else if (name == "--terminal") {
            options.frontend = Frontend::Terminal;
        } else if (name == "--square-pixels") {
            options.squarePixels = true;
        } else if (name == "--saves") {
            // "--saves=" is an error, whereas an empty TARNOK_SAVES is passed over in silence.
            if (value.empty()) return invalid("option '--saves' needs a folder");
            options.savesFolder = value;
        } else if (name == "--no-sound") {
            options.sound = SoundOutput::Off;
        } else if (name == "--bell") {
            // Shares one setting with --no-sound and with the ssh default, so the last one given
            // decides: "--no-sound --bell" rings the bell, and --no-sound alone silences it over
            // ssh too.
            options.sound = SoundOutput::Bell;
        } else if (name == "--speed") {
            // Stays null when no name matches, which is also how an empty value from "--speed=" is
            // refused.
            const Speed* chosen = nullptr;
            for (const Speed& speed : kSpeeds)
                if (speed.name == value) chosen = &speed;
            if (chosen == nullptr)
                return invalid("option '--speed' takes fast, normal or slow, not '" +
                               std::string(value) + "'");
            options.pauseStep = chosen->step;
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            const char* end = value.data() + value.size();
            // from_chars takes no leading space or sign for an unsigned number, and reports a
            // value above the 64-bit limit as a failure instead of wrapping it.
            const auto [stop, failed] = std::from_chars(value.data(), end, seed);
            // The whole value must be used up: "12x" reads as 12 but stops at the 'x', short of
            // `end`, and is refused. "0" is a valid seed.
            if (value.empty() || failed != std::errc() || stop != end)
                return invalid("option '--seed' takes a whole number from 0 to " +
                               std::to_string(UINT64_MAX) + ", not '" + std::string(value) + "'");
            options.diceSeed = seed;
        } else if (name == "--colors") {
            const Depth* chosen = nullptr;
            for (const Depth& depth : kDepths)
                if (depth.name == value) chosen = &depth;
            if (chosen == nullptr)
                return invalid("option '--colors' takes 16, 256 or truecolor, not '" +
                               std::string(value) + "'");
            options.colors = chosen->depth;
        } else if (name == "--skip-intro") {
            options.skipIntro = true;
        } else if (name == "--coach") {
            options.coach = true;
        } else if (name == "--opponent") {
            if (value == "classic")
                options.opponent = Opponent::Classic;
            else if (value == "expert")
                options.opponent = Opponent::Expert;
            else
                return invalid("option '--opponent' takes classic or expert, not '" +
                               std::string(value) + "'");
        } else if (argument.starts_with("-")) {
            // Reached only when no known name matched. A lone "-" comes here too, not to the
            // unexpected arguments.
            return invalid("unknown option '" + std::string(argument) + "'");
        } else {
            return invalid("unexpected argument '" + std::string(argument) + "'");
        }
    }
    return parsed;
}

// Written by hand, not built from the tables above, so a change to an option, its values or its
// default has to be made here too. The text ends with its own newline.
std::string usageText() {
    return "Usage: tarnok [OPTION]...\n"
           "TARNOK, a dice game for one to 99 players on an 80 x 25 colour text screen.\n"
           "\n"
           "  --window          play in a window of its own\n"
           "  --terminal        play in this terminal (the default when started from one)\n"
           "  --square-pixels   square window pixels at whole-number scales, the crispest\n"
           "                    (else stretched to 4:3 as a VGA monitor showed it)\n"
           "  --saves DIR       keep the saved games TARNOK1.DTA to TARNOK99.DTA in DIR\n"
           "                    (default $TARNOK_SAVES; from a terminal the current folder,\n"
           "                    otherwise $XDG_DATA_HOME/tarnok, ~/.local/share/tarnok)\n"
           "  --no-sound        no sound at all\n"
           "  --bell            beeps as the terminal's bell, no tones (default over ssh)\n"
           "  --speed SPEED     the pace of the game: fast, normal (the default) or slow\n"
           "  --skip-intro      start at the title, without the notice and its animation\n"
           "  --seed N          the same dice on every run with the same N, for bug reports\n"
           "                    and tests (without it the dice are fair and never repeat)\n"
           "  --colors DEPTH    terminal colours: 16, 256 or truecolor (default: guessed)\n"
           "  --coach           H at a turn: the best move; notes on costly moves; a review\n"
           "  --opponent WHO    the computer alone against you: classic (default) or expert\n"
           "  -h, --help        show this help and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "NO_COLOR set and not empty draws without colours. See tarnok(6).\n";
}

std::string versionText() {
    // The std::string comes first because two character arrays cannot be joined with +. Unlike the
    // usage text, this has no newline at the end; a build given no version yields "tarnok
    // unknown".
    return std::string("tarnok ") + TARNOK_VERSION;
}

}  // namespace tarnok
