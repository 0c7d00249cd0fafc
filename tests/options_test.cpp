// The command line and the environment as the program reads them.
#include "setup/options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tarnok {
namespace {

using std::chrono::microseconds;
using Environment = std::map<std::string, std::string>;

// Runs parseOptions on a made-up environment, so no result depends on the variables of the machine
// running the tests. With the second argument left out, each lookup finds nothing.
ParsedOptions parse(const std::vector<std::string>& arguments,
                    const Environment& environment = {}) {
    // The lookup borrows the map, and the pointers it returns point into the map's own strings.
    // They hold only while the caller's map lives, which covers the whole call to parseOptions.
    return parseOptions(arguments, [&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        // Null means the variable is absent, while a variable set to nothing gives "", as getenv
        // does. The rows with an empty TARNOK_SAVES, SSH_TTY or NO_COLOR need that difference to
        // reach the parser.
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

// What a run is to do: the defaults with a few fields changed.
using Change = void (*)(ProgramOptions&);

// Compares field by field, so a failure shows which setting differs and what names the command
// line that caused it. A new field in ProgramOptions needs a line here, or a wrong value in it
// passes unnoticed.
void expectOptions(const ProgramOptions& want, const ProgramOptions& got, const std::string& what) {
    EXPECT_EQ(want.frontend, got.frontend) << what;
    EXPECT_EQ(want.savesFolder, got.savesFolder) << what;
    EXPECT_EQ(want.sound, got.sound) << what;
    // Compared as tick counts, which a failure prints as plain numbers. Both sides are the same
    // field, so their units agree.
    EXPECT_EQ(want.pauseStep.count(), got.pauseStep.count()) << what;
    EXPECT_EQ(want.skipIntro, got.skipIntro) << what;
    EXPECT_EQ(want.monochrome, got.monochrome) << what;
    EXPECT_EQ(want.squarePixels, got.squarePixels) << what;
    EXPECT_EQ(want.diceSeed, got.diceSeed) << what;
    EXPECT_EQ(want.colors, got.colors) << what;
    EXPECT_EQ(want.coach, got.coach) << what;
    EXPECT_EQ(want.opponent, got.opponent) << what;
}

// Writes a case as it would be typed in a shell, for example "SSH_TTY=/dev/pts/3 tarnok
// --no-sound". Nothing is quoted, so an empty argument shows only as a trailing space.
std::string describe(const std::vector<std::string>& arguments, const Environment& environment) {
    std::string text;
    for (const auto& [name, value] : environment)
        text += name + "=" + value + " ";
    text += "tarnok";
    for (const std::string& a : arguments)
        text += " " + a;
    return text;
}

// Each row states only what differs from a default ProgramOptions, yet all the compared fields are
// checked, so an option that also disturbs another setting fails. Rows with an empty change rely
// on the defaults: "--opponent=expert --opponent classic" passes because classic is the default
// opponent.
TEST(Options, EachOptionAndCombinationsRunTheGameWithTheirSettings) {
    struct Case {
        std::vector<std::string> arguments;
        Environment environment;
        // A plain function pointer, so the lambdas in the table can't capture anything.
        Change want;  // from the defaults
    };
    // The rows fix the order of precedence. A later option beats an earlier one, so "--bell
    // --no-sound" gives Off and the reverse gives Bell. The command line beats the environment:
    // "--saves mine" wins over TARNOK_SAVES=/srv/saves, and --no-sound wins over the bell that
    // SSH_TTY would choose. A variable set to nothing counts as not set.
    const Case cases[] = {
        {{}, {}, [](ProgramOptions&) {}},
        {{"--window"}, {}, [](ProgramOptions& o) { o.frontend = Frontend::Window; }},
        {{"--terminal"}, {}, [](ProgramOptions& o) { o.frontend = Frontend::Terminal; }},
        {{"--window", "--terminal"},
         {},
         [](ProgramOptions& o) { o.frontend = Frontend::Terminal; }},
        {{"--saves", "/tmp/games"}, {}, [](ProgramOptions& o) { o.savesFolder = "/tmp/games"; }},
        {{"--saves=games"}, {}, [](ProgramOptions& o) { o.savesFolder = "games"; }},
        {{},
         {{"TARNOK_SAVES", "/srv/saves"}},
         [](ProgramOptions& o) { o.savesFolder = "/srv/saves"; }},
        {{"--saves", "mine"},
         {{"TARNOK_SAVES", "/srv/saves"}},
         [](ProgramOptions& o) { o.savesFolder = "mine"; }},
        {{}, {{"TARNOK_SAVES", ""}}, [](ProgramOptions&) {}},
        {{"--no-sound"}, {}, [](ProgramOptions& o) { o.sound = SoundOutput::Off; }},
        {{"--bell"}, {}, [](ProgramOptions& o) { o.sound = SoundOutput::Bell; }},
        {{"--bell", "--no-sound"}, {}, [](ProgramOptions& o) { o.sound = SoundOutput::Off; }},
        {{"--no-sound", "--bell"}, {}, [](ProgramOptions& o) { o.sound = SoundOutput::Bell; }},
        // Over ssh the server's sound device is no use to the player.
        {{},
         {{"SSH_CONNECTION", "10.0.0.2 50000 10.0.0.1 22"}},
         [](ProgramOptions& o) { o.sound = SoundOutput::Bell; }},
        {{}, {{"SSH_TTY", "/dev/pts/3"}}, [](ProgramOptions& o) { o.sound = SoundOutput::Bell; }},
        {{}, {{"SSH_TTY", ""}}, [](ProgramOptions&) {}},
        {{"--no-sound"},
         {{"SSH_TTY", "/dev/pts/3"}},
         [](ProgramOptions& o) { o.sound = SoundOutput::Off; }},
        {{"--speed", "fast"}, {}, [](ProgramOptions& o) { o.pauseStep = microseconds(500); }},
        {{"--speed", "normal"}, {}, [](ProgramOptions& o) { o.pauseStep = microseconds(1000); }},
        {{"--speed=slow"}, {}, [](ProgramOptions& o) { o.pauseStep = microseconds(2000); }},
        {{"--speed", "slow", "--speed", "fast"},
         {},
         [](ProgramOptions& o) { o.pauseStep = microseconds(500); }},
        {{"--skip-intro"}, {}, [](ProgramOptions& o) { o.skipIntro = true; }},
        {{"--square-pixels"}, {}, [](ProgramOptions& o) { o.squarePixels = true; }},
        {{"--seed", "0"}, {}, [](ProgramOptions& o) { o.diceSeed = 0; }},
        {{"--seed=42"}, {}, [](ProgramOptions& o) { o.diceSeed = 42; }},
        {{"--seed", "18446744073709551615"},
         {},
         [](ProgramOptions& o) { o.diceSeed = 18446744073709551615u; }},
        {{"--seed", "1", "--seed", "2"}, {}, [](ProgramOptions& o) { o.diceSeed = 2; }},
        {{"--coach"}, {}, [](ProgramOptions& o) { o.coach = true; }},
        {{"--opponent", "expert"}, {}, [](ProgramOptions& o) { o.opponent = Opponent::Expert; }},
        {{"--opponent=expert", "--opponent", "classic"}, {}, [](ProgramOptions&) {}},
        {{"--coach", "--opponent=expert"},
         {},
         [](ProgramOptions& o) {
             // The two options set separate fields, and neither implies the other.
             o.coach = true;
             o.opponent = Opponent::Expert;
         }},
        {{}, {{"NO_COLOR", "1"}}, [](ProgramOptions& o) { o.monochrome = true; }},
        {{}, {{"NO_COLOR", ""}}, [](ProgramOptions&) {}},
        {{"--colors", "16"}, {}, [](ProgramOptions& o) { o.colors = ColorDepth::Ansi16; }},
        {{"--colors=256"}, {}, [](ProgramOptions& o) { o.colors = ColorDepth::Cube256; }},
        {{"--colors", "256", "--colors", "truecolor"},
         {},
         [](ProgramOptions& o) { o.colors = ColorDepth::TrueColor; }},
        // The depth is kept, and the terminal drops the colours all the same.
        {{"--colors", "truecolor"},
         {{"NO_COLOR", "1"}},
         [](ProgramOptions& o) {
             o.colors = ColorDepth::TrueColor;
             o.monochrome = true;
         }},
        {{"--window", "--saves", "s", "--bell", "--speed", "slow", "--skip-intro",
          "--square-pixels"},
         {{"NO_COLOR", "yes"}},
         [](ProgramOptions& o) {
             // One long line mixing flags, options with values and a variable, to show that none
             // swallows its neighbour: "s" goes to --saves and "slow" to --speed.
             o.frontend = Frontend::Window;
             o.squarePixels = true;
             o.savesFolder = "s";
             o.sound = SoundOutput::Bell;
             // Slow doubles the normal step of 1000 microseconds, and fast halves it to 500.
             o.pauseStep = microseconds(2000);
             // The first comes from --skip-intro, the second from NO_COLOR, where "yes" serves as
             // well as "1".
             o.skipIntro = o.monochrome = true;
         }},
    };
    for (const Case& c : cases) {
        const std::string what = describe(c.arguments, c.environment);
        const ParsedOptions parsed = parse(c.arguments, c.environment);
        // The parser's own error goes into the message, so a row refused by mistake says why. The
        // check doesn't stop the loop, and the remaining rows still run.
        EXPECT_EQ(OptionsOutcome::Run, parsed.outcome) << what << ": " << parsed.error;
        // Made anew for each row, so one row's change can't leak into the next.
        ProgramOptions want;
        c.want(want);
        expectOptions(want, parsed.options, what);
    }
}

// Arguments are read from left to right, and the first one that settles the outcome wins. "--help
// --no-such-option" gives Help because the bad option is never reached; swapped, the same two
// words give Invalid.
TEST(Options, HelpAndVersionEndTheReadingWhereTheyStand) {
    struct Case {
        std::vector<std::string> arguments;
        OptionsOutcome want;
    };
    const Case cases[] = {
        {{"--help"}, OptionsOutcome::Help},
        {{"-h"}, OptionsOutcome::Help},
        {{"--version"}, OptionsOutcome::Version},
        {{"--window", "--help"}, OptionsOutcome::Help},
        {{"--version", "--help"}, OptionsOutcome::Version},
        {{"--help", "--no-such-option"}, OptionsOutcome::Help},
        {{"--no-such-option", "--help"}, OptionsOutcome::Invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, parse(c.arguments).outcome) << describe(c.arguments, {});
}

// The messages are compared whole, so any rewording has to be made here too. Option names and
// their values are case-sensitive: "--Window" and "FAST" are both refused.
TEST(Options, MistakesAreRefusedWithAOneLineReason) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // A missing value and an empty one are different mistakes: "--saves" needs a value, "--saves="
    // needs a folder. The word after --seed is taken as its value even with a leading dash, so
    // "-1" is reported as a bad number and not as an unknown option. 18446744073709551616 is 2 to
    // the 64th, one more than the largest seed accepted above. A flag takes no following word,
    // which leaves the "1" after --window as a stray argument.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--Window"}, "unknown option '--Window'"},
        {{"--skip-intro", "--speed"}, "option '--speed' needs a value"},
        {{"--saves"}, "option '--saves' needs a value"},
        {{"--saves="}, "option '--saves' needs a folder"},
        {{"--saves", ""}, "option '--saves' needs a folder"},
        {{"--speed", "ludicrous"}, "option '--speed' takes fast, normal or slow, not 'ludicrous'"},
        {{"--speed", "FAST"}, "option '--speed' takes fast, normal or slow, not 'FAST'"},
        {{"--bell=yes"}, "option '--bell' takes no value"},
        {{"--seed"}, "option '--seed' needs a value"},
        {{"--seed", "-1"},
         "option '--seed' takes a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed", "12x"},
         "option '--seed' takes a whole number from 0 to 18446744073709551615, not '12x'"},
        {{"--seed", "18446744073709551616"},
         "option '--seed' takes a whole number from 0 to 18446744073709551615, not "
         "'18446744073709551616'"},
        {{"--seed="},
         "option '--seed' takes a whole number from 0 to 18446744073709551615, not ''"},
        {{"--colors"}, "option '--colors' needs a value"},
        {{"--colors", "24bit"}, "option '--colors' takes 16, 256 or truecolor, not '24bit'"},
        {{"--coach=on"}, "option '--coach' takes no value"},
        {{"--opponent"}, "option '--opponent' needs a value"},
        {{"--opponent", "Expert"}, "option '--opponent' takes classic or expert, not 'Expert'"},
        {{"--opponent="}, "option '--opponent' takes classic or expert, not ''"},
        {{"games"}, "unexpected argument 'games'"},
        {{"--window", "1"}, "unexpected argument '1'"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.arguments);
        EXPECT_EQ(OptionsOutcome::Invalid, parsed.outcome) << describe(c.arguments, {});
        // Checked apart from the outcome, so a case refused for the wrong reason fails as well.
        EXPECT_EQ(c.error, parsed.error) << describe(c.arguments, {});
    }
}

TEST(Options, UsageNamesEveryOptionAndVersionIsTheProjects) {
    const std::string usage = usageText();
    // Each entry is looked up as a plain substring, so placeholders such as DIR and N are fixed
    // too, while the order and layout of the text stay free.
    for (const char* option :
         {"--window", "--terminal", "--saves DIR", "--no-sound", "--bell", "--speed SPEED",
          "--skip-intro", "--seed N", "--colors DEPTH", "--coach", "--opponent WHO", "--help",
          "--version", "TARNOK_SAVES", "NO_COLOR"})
        EXPECT_NE(std::string::npos, usage.find(option)) << option;
    // An empty NO_COLOR keeps the colours (the table above), and the usage says so.
    EXPECT_NE(std::string::npos, usage.find("NO_COLOR set and not empty")) << usage;
    // An exact match: the name, one space and the version, with no newline at the end.
    EXPECT_EQ(std::string("tarnok ") + TARNOK_TEST_VERSION, versionText());
}

}  // namespace
}  // namespace tarnok
