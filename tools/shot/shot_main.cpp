// tarnok-shot: plays a scripted game to a chosen moment and writes the screen as a PNG, drawn
// by the same pixel renderer as the window. For the golden-image tests and the README.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/session.h"
#include "render/font_file.h"
#include "render/pixel_renderer.h"
#include "render/png_image.h"
#include "screen/scripted_backend.h"
#include "setup/program.h"
#include "tools/shot/key_script.h"

namespace {

constexpr const char* kUsage =
    "usage: tarnok-shot [options] OUT.png\n"
    "Plays the game on a script and writes the screen as it stands once the script has run\n"
    "out and the game has waited --wait milliseconds for the next key.\n"
    "  --keys SCRIPT   keys in order; {Enter} {Esc} {Tab} {Bksp} {Up} {Down} {Left} {Right}\n"
    "                  {Ins} {Del} {Home} {End} {PgUp} {PgDn} {F1}-{F10}, {{ for a brace\n"
    "  --roll FACES    the next roll shows these faces (digits 1-6), straight; repeatable\n"
    "  --draw X        the next random draw is X, 0 <= X < 1; repeatable\n"
    "  --wait MS       virtual time the game waits after the script (default 50)\n"
    "  --blink on|off  phase of blinking text (default on)\n"
    "  --cursor on|off phase of the cursor's blink (default on)\n"
    "  --font PATH     PSF console font (default: the system's, as the game takes it)\n";

// Keeps what the player saw last before the script ran out.
class ShotBackend : public tarnok::ScriptedBackend {
  public:
    // Each call replaces the copy from the one before, so the last screen presented before the
    // stop is the one that remains.
    void present(const tarnok::TextScreen& screen) override {
        ScriptedBackend::present(screen);
        if (stopRequested()) return;  // the game unwinding after the moment
        shown = screen;
        // The copy would otherwise carry a pointer back to this backend; the kept screen is only
        // there to be drawn.
        shown->backend = nullptr;
    }
    // Stays empty until the first present, which is how main notices a game that showed nothing.
    std::optional<tarnok::TextScreen> shown;
};

// Repeated --keys, --roll and --draw add up in the order given, and the last two share one queue,
// so their order on the command line is the order of the draws. For waitMs, phase and font the
// last value given wins.
struct Options {
    std::vector<std::string> keys;
    std::vector<double> draws;
    long waitMs = 50;
    tarnok::BlinkPhase phase;
    std::string font;  // "" the game's own choice
    std::string out;
};

// Leaves flag as it was when the value is neither word.
bool onOff(std::string_view value, bool& flag) {
    if (value == "on" || value == "off") {
        flag = value == "on";
        return true;
    }
    return false;
}

bool parseArguments(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Anything that starts with two dashes takes the next argument as its value, even an
        // unknown option. An argument without them is the output path, and a second one is
        // refused.
        const bool takesValue = arg.starts_with("--");
        if (takesValue && i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        const std::string_view value = takesValue ? argv[i + 1] : "";
        if (takesValue) ++i;
        if (arg == "--keys") {
            // A separate list is needed because parseKeyScript clears the one it is given, which
            // would lose the keys of an earlier --keys.
            std::vector<std::string> more;
            if (!tarnok::parseKeyScript(value, more, error)) return false;
            o.keys.insert(o.keys.end(), more.begin(), more.end());
        } else if (arg == "--roll") {
            if (value.empty() || value.size() > 6 ||
                value.find_first_not_of("123456") != std::string_view::npos) {
                error = "--roll takes one to six faces 1-6";
                return false;
            }
            // The game draws the faces, then a row offset and a tilt for each die.
            for (char face : value)
                o.draws.push_back(tarnok::ScriptedBackend::drawFor(face - '1', 6));
            // The zeros feed the offset and tilt draws, two for each die, and keep the dice
            // straight. "--roll 135" thus queues three face draws and six zeros, nine in all.
            o.draws.insert(o.draws.end(), 2 * value.size(), 0.0);
        } else if (arg == "--draw") {
            const std::string text(value);  // strtod's end pointer points into it
            char* end = nullptr;
            const double x = std::strtod(text.c_str(), &end);
            // Written as a negated range so that "nan", which strtod accepts, is refused too:
            // every comparison with it is false. Trailing text such as "0.5x" leaves end short of
            // the terminator.
            if (end == nullptr || *end != '\0' || !(x >= 0.0 && x < 1.0)) {
                error = "--draw takes a number from 0 up to but not including 1";
                return false;
            }
            o.draws.push_back(x);
        } else if (arg == "--wait") {
            const std::string text(value);
            char* end = nullptr;
            // A number too large for long comes back as the largest or smallest long, so the range
            // test below catches it as well.
            o.waitMs = std::strtol(text.c_str(), &end, 10);
            if (end == nullptr || *end != '\0' || o.waitMs < 1 || o.waitMs > 600000) {
                error = "--wait takes milliseconds, 1 to 600000";
                return false;
            }
        } else if (arg == "--blink") {
            if (!onOff(value, o.phase.text)) {
                error = "--blink takes on or off";
                return false;
            }
        } else if (arg == "--cursor") {
            if (!onOff(value, o.phase.cursor)) {
                error = "--cursor takes on or off";
                return false;
            }
        } else if (arg == "--font") {
            o.font = value;
        } else if (takesValue || !o.out.empty()) {
            error = "unknown argument " + std::string(arg);
            return false;
        } else {
            o.out = arg;
        }
    }
    if (o.out.empty()) {
        error = "no output file given";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    // Help is recognised only as the sole argument and goes to stdout with status 0; the usage
    // shown after a bad argument goes to stderr with status 2.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!parseArguments(argc, argv, options, error)) {
        std::fprintf(stderr, "tarnok-shot: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    tarnok::VgaFont font;
    std::string note;
    // The font is loaded before the game is played, so a font that cannot be read ends the run
    // early. Only the default loader can fill note.
    const bool fontLoaded = options.font.empty() ? tarnok::loadDefaultVgaFont(font, error, note)
                                                 : tarnok::loadVgaFont(options.font, font, error);
    if (!fontLoaded) {
        std::fprintf(stderr, "tarnok-shot: %s\n", error.c_str());
        return 1;
    }
    // A note does not stop the run; it goes to stderr beside a font that did load.
    if (!note.empty()) std::fprintf(stderr, "tarnok-shot: %s\n", note.c_str());

    // Declared before screen, which points to it, and so destroyed after it. Keys, draws and the
    // idle limit all have to be in place before runProgram starts.
    ShotBackend backend;
    for (const std::string& key : options.keys)
        backend.queueKey(key);
    for (double draw : options.draws)
        backend.queueRandom(draw);
    // The limit in empty polls therefore equals the wait in milliseconds: 50 stands for 50 polls.
    backend.setIdleLimit(options.waitMs);  // one empty poll lets 1 ms pass
    tarnok::TextScreen screen;
    screen.backend = &backend;
    tarnok::Session session(screen);
    tarnok::runProgram(session);
    // The expected end is a stop asked for by the backend with every key read. If the game quit by
    // itself or left keys over, the screen is not the moment asked for, and no image is written.
    if (!backend.stopRequested() || backend.keysLeft() != 0) {
        std::fprintf(stderr,
                     "tarnok-shot: the game ended before the script ran out (%zu keys unread)\n",
                     backend.keysLeft());
        return 1;
    }
    // The optional is dereferenced below, so it has to hold a screen from here on.
    if (!backend.shown) {
        std::fprintf(stderr, "tarnok-shot: the game showed nothing\n");
        return 1;
    }

    // The buffer gets its full size first, since renderFrame fills it in place.
    std::vector<std::uint8_t> pixels(tarnok::kImageBytes);
    // The blink phases enter only here, after the game has ended, so --blink and --cursor change
    // the picture but not the course of play.
    tarnok::renderFrame(tarnok::frameOf(*backend.shown, options.phase), font, pixels);
    if (!tarnok::writePng(options.out, pixels, tarnok::kImageWidth, tarnok::kImageHeight, error)) {
        std::fprintf(stderr, "tarnok-shot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
