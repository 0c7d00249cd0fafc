// How idle the game is while it waits, and how fast it starts and keeps time. Prints:
//  - processor use and wake-ups at each of the eight places where the game waits for a key,
//    in tmux and (all but the winner screen) on a bare pseudo-terminal, against a process
//    that blocks in poll() and one that wakes every millisecond;
//  - the same at a turn prompt while a sound device is open and after it has been let go;
//  - key latency at a prompt, from the byte written to the first byte of the answer;
//  - pauses of 1, 30, 100 and 2000 steps and the title's whole animation against nominal;
//  - exec to the complete notice, with and without a sound device;
//  - bytes per second at the title at 9600 baud and at full speed.
// Not a test: run it on a quiet machine (tarnok_idle_bench; TARNOK_BENCH_SECONDS sets the
// length of each idle measurement, 10 by default).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/session.h"
#include "screen/scripted_backend.h"
#include "setup/title.h"
#include "tests/terminal/bench_idle_probe.h"
#include "tests/terminal/pty_terminal.h"
#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

using namespace tarnok;
using namespace tarnok::bench;
using tarnok::testing::TmuxPane;

namespace {

const std::string kNoDevice = "SDL_AUDIODRIVER=no_such_driver";
const std::string kDiskDevice = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null";

std::chrono::milliseconds idleLength() {
    const char* given = std::getenv("TARNOK_BENCH_SECONDS");
    return std::chrono::milliseconds(given ? std::atoi(given) * 1000 : 10000);
}

void printRate(const char* what, const Rate& rate, const References& ref) {
    std::printf("  %-34s %8.4f%% of a core (%6.3f x the 1 ms waker) %8.1f wake-ups/s\n", what,
                rate.cpuPercent, rate.cpuPercent / ref.everyMillisecond.cpuPercent,
                rate.wakeUpsPerSecond);
}

// Waits for the text, lets the screen settle, then measures the program for the length.
bool measureAt(TmuxPane& pane, pid_t game, const char* what, const std::string& text,
               std::chrono::milliseconds settle, std::chrono::milliseconds length,
               const References& ref) {
    if (!pane.waitForText(text, std::chrono::seconds(15))) {
        std::printf("  %s: did not come\n%s", what, pane.last().dump().c_str());
        return false;
    }
    std::this_thread::sleep_for(settle);
    printRate(what, measure(game, length), ref);
    return true;
}

// The game's process: the pane's own, which env has become, or one started below it.
pid_t gamePid(TmuxPane& pane) {
    const pid_t pid = pane.panePid();
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name == "tarnok" ? pid : testing::findChild(pid, "tarnok");
}

void type(TmuxPane& pane, const std::string& text) {
    pane.type(text);
    pane.sendKeys({"Enter"});
}

void idleAtTheEightPlaces(const References& ref) {
    std::printf("idle at the eight places (no sound device), %lld s each:\n",
                static_cast<long long>(idleLength().count() / 1000));
    testing::TempDirectory directory;
    TmuxPane::Options options;
    options.directory = directory.path();
    TmuxPane pane("env " + kNoDevice + " " + testing::shellQuote(TARNOK_BINARY), options);
    if (!pane.started() || !pane.waitForText("is free software")) return;
    const pid_t game = gamePid(pane);
    const auto settle = std::chrono::milliseconds(500);
    const auto length = idleLength();
    // The notice goes by itself after five seconds.
    printRate("notice (4 s)", measure(game, std::chrono::milliseconds(4000)), ref);
    pane.type("n");
    // The title's animation and its three-second pause come before its wait.
    if (!measureAt(pane, game, "title (blinking border)", "Bram Quillfen",
                   std::chrono::milliseconds(4000), length, ref))
        return;
    pane.type("t");
    if (!measureAt(pane, game, "player count", "How many players?", settle, length, ref)) return;
    type(pane, "2");
    if (!measureAt(pane, game, "a name", "Name of player # 1", settle, length, ref)) return;
    type(pane, "ann");
    if (!pane.waitForText("Name of player # 2")) return;
    type(pane, "bob");
    if (!pane.waitForText("Enter the winning score")) return;
    type(pane, "1");
    if (!measureAt(pane, game, "turn prompt (nothing blinking)", "GAME IS PLAYED TO", settle,
                   length, ref))
        return;
    pane.type("t");
    if (!measureAt(pane, game, "totals (blinking pointer)", "T O T A L S", settle, length, ref))
        return;
    pane.sendKeys({"Escape"});
    if (!measureAt(pane, game, "game menu", "CHOOSE ONE:", settle, length, ref)) return;
    pane.sendKeys({"Escape"});
    std::this_thread::sleep_for(settle);
    pane.sendKeys({"Enter"});  // the totals give way to the board
    if (!testing::breakTheMark(pane) || !testing::playTheLastTurn(pane)) {
        std::printf("  winner screen: the game did not end\n%s", pane.last().dump().c_str());
        return;
    }
    measureAt(pane, game, "winner screen", "WINS THE GAME WITH", settle, length, ref);
}

// The same places on a bare pseudo-terminal, read here as it comes, with no tmux between; the
// winner screen is left to the run in tmux.
void idleOnABarePty(const References& ref) {
    std::printf("idle on a bare pty (no sound device), %lld s each:\n",
                static_cast<long long>(idleLength().count() / 1000));
    testing::TempDirectory directory;
    PtyProgram program(TARNOK_BINARY, {kNoDevice}, directory.path());
    // Waits for the text, lets the screen settle, then measures the program for the length,
    // reading what it sends meanwhile.
    const auto at = [&](const char* what, const std::string& text, std::chrono::milliseconds settle,
                        std::chrono::milliseconds length) {
        if (program.waitFor(text, std::chrono::seconds(15)) == Clock::time_point{}) {
            std::printf("  %s: did not come\n", what);
            return false;
        }
        program.readFor(settle);
        Rate rate;
        std::thread measuring([&] { rate = measure(program.pid(), length); });
        program.readFor(length);
        measuring.join();
        printRate(what, rate, ref);
        return true;
    };
    const auto settle = std::chrono::milliseconds(500);
    const auto length = idleLength();
    // The notice goes by itself after five seconds.
    if (!at("notice (4 s)", "continue.", std::chrono::milliseconds(0),
            std::chrono::milliseconds(4000)))
        return;
    program.type("n");
    // The title's animation and its three-second pause come before its wait.
    // Texts are looked for without their blanks: a blank over a blank is not sent.
    if (!at("title (blinking border)", "Quillfen", std::chrono::milliseconds(4000), length)) return;
    program.type("t");
    if (!at("player count", "players?", settle, length)) return;
    program.type("2\r");
    if (!at("a name", "player", settle, length)) return;
    program.type("ann\r");
    program.readFor(settle);  // the second name's prompt differs from the first by its digit
    program.type("bob\r");
    if (program.waitFor("winning", std::chrono::seconds(5)) == Clock::time_point{}) return;
    program.type("1\r");
    if (!at("turn prompt (nothing blinking)", "PLAYED", settle, length)) return;
    program.type("t");
    if (!at("totals (blinking pointer)", "Difference", settle, length)) return;
    program.type("\x1b");
    at("game menu", "CHOOSE", settle, length);
}

// A refused key beeps through the device; it stays open a while after, then is let go.
void idleWithASoundDevice(const References& ref) {
    std::printf("turn prompt with SDL's disk driver as the sound device:\n");
    testing::TempDirectory directory;
    TmuxPane::Options options;
    options.directory = directory.path();
    TmuxPane pane("env " + kDiskDevice + " " + testing::shellQuote(TARNOK_BINARY), options);
    if (!pane.started() || !testing::reachBoard(pane)) return;
    const pid_t game = gamePid(pane);
    pane.type("r");  // refused: no die set aside yet
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    printRate("right after a beep (2 s)", measure(game, std::chrono::milliseconds(2000)), ref);
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    printRate("once the device is let go", measure(game, idleLength()), ref);
}

// To the player-count field on a bare pseudo-terminal, then digits typed and rubbed out.
void keyLatency() {
    testing::TempDirectory directory;
    PtyProgram program(TARNOK_BINARY, {kNoDevice}, directory.path());
    if (program.waitFor("is free software", std::chrono::seconds(10)) == Clock::time_point{})
        return;
    program.type("n");
    for (int i = 0; i < 50; ++i) {
        program.type("t");
        if (program.waitFor("How many players?", std::chrono::milliseconds(300)) !=
            Clock::time_point{})
            break;
    }
    std::vector<double> took;
    for (int i = 0; i < 60; ++i) {
        const double seconds = program.answerSeconds(i % 2 == 0 ? "1" : "\x7f");
        if (seconds >= 0) took.push_back(seconds * 1000);
    }
    std::printf(
        "key latency at the player-count field, bare pty, %zu keys: median %.3f ms, "
        "max %.3f ms\n",
        took.size(), median(took), took.empty() ? 0 : *std::max_element(took.begin(), took.end()));
}

void startUp() {
    std::printf("exec to the complete notice, median of 20 (max):\n");
    struct Setting {
        const char* what;
        std::vector<std::string> environment;
    };
    const Setting settings[] = {
        {"sound device (SDL disk driver)", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"}},
        {"a driver that fails", {"SDL_AUDIODRIVER=no_such_driver"}},
        {"this machine's default (no card)", {}},
    };
    for (const Setting& setting : settings) {
        std::vector<double> took;
        for (int run = 0; run < 20; ++run) {
            testing::TempDirectory directory;
            PtyProgram program(TARNOK_BINARY, setting.environment, directory.path());
            const auto at = program.waitFor("continue.", std::chrono::seconds(5));
            if (at == Clock::time_point{}) continue;
            took.push_back(
                std::chrono::duration<double, std::milli>(at - program.startedAt()).count());
        }
        std::printf("  %-34s %7.1f ms (%.1f ms)\n", setting.what, median(took),
                    took.empty() ? 0 : *std::max_element(took.begin(), took.end()));
    }
}

void bytesAtTheTitle() {
    std::printf("bytes per second at the title, once drawn:\n");
    for (const auto& [speed, what] :
         {std::pair{B9600, "9600 baud"}, std::pair{B38400, "full speed"}}) {
        testing::TempDirectory directory;
        PtyProgram program(TARNOK_BINARY, {kNoDevice}, directory.path(), speed);
        if (program.waitFor("is free software", std::chrono::seconds(10)) == Clock::time_point{})
            continue;
        program.type("n");
        if (program.waitFor("Quillfen", std::chrono::seconds(10)) == Clock::time_point{}) continue;
        program.readFor(std::chrono::milliseconds(3500));
        const auto length = idleLength();
        const long bytes = program.readFor(length);
        std::printf("  %-12s %8.1f bytes/s\n", what,
                    bytes / std::chrono::duration<double>(length).count());
    }
}

// Forwards to another backend and notes the time when the title starts its wait without a
// limit, which it ends with a key.
class TitleTimer : public Backend {
  public:
    TitleTimer(Backend& inner, std::function<double()> now) : inner_(inner), now_(std::move(now)) {}
    double endedAt = -1;
    void present(const TextScreen& s) override { inner_.present(s); }
    std::string waitKey(std::chrono::microseconds timeout) override {
        if (timeout >= std::chrono::microseconds(0)) return inner_.waitKey(timeout);
        endedAt = now_();
        return "x";
    }
    void pause(std::chrono::microseconds length) override { inner_.pause(length); }
    std::chrono::microseconds timeOfDay() override { return inner_.timeOfDay(); }
    double random() override { return inner_.random(); }
    void seedRandom(int seed) override { inner_.seedRandom(seed); }
    void beep() override { inner_.beep(); }
    void tone(int hz, int ticks) override { inner_.tone(hz, ticks); }
    void setNumLock(bool on) override { inner_.setNumLock(on); }
    bool stopRequested() const override { return inner_.stopRequested(); }

  private:
    Backend& inner_;
    std::function<double()> now_;
};

double titleSeconds(Backend& backend, std::function<double()> now, std::chrono::microseconds step) {
    TitleTimer timer(backend, now);
    TextScreen s;
    s.backend = &timer;
    s.pauseStep = step;
    Session session(s);
    const double start = now();
    playTitle(session);
    return timer.endedAt - start;
}

void pauses() {
    testing::PtyTerminal terminal;
    if (!terminal.ok()) return;
    TextScreen& s = terminal.screen();
    const auto wall = [] {
        return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    };
    std::printf("pauses on the terminal, each after a cell is drawn, against nominal:\n");
    for (const auto& [steps, times] :
         {std::pair{1, 1000}, std::pair{30, 30}, std::pair{100, 10}, std::pair{2000, 2}}) {
        const double start = wall();
        for (int i = 0; i < times; ++i) {
            moveCursor(s, 1 + i % 20, 1 + i % 70);
            print(s, "*");
            pauseSteps(s, steps);
        }
        const double each = (wall() - start) / times;
        const double nominal = steps * s.pauseStep.count() / 1e6;
        std::printf("  %4d steps x %4d: %9.4f ms each for %7.1f ms nominal (%+.2f%%)\n", steps,
                    times, each * 1000, nominal * 1000, (each / nominal - 1) * 100);
    }
    for (const auto step : {std::chrono::microseconds(500), std::chrono::microseconds(1000),
                            std::chrono::microseconds(2000)}) {
        ScriptedBackend scripted;
        const double nominal = titleSeconds(
            scripted, [&] { return scripted.nowMicros() / 1e6; }, step);
        const double took = titleSeconds(terminal.backend(), wall, step);
        std::printf(
            "  the title's animation and pause, step %lld us: %.4f s for %.4f s nominal "
            "(%+.2f%%)\n",
            static_cast<long long>(step.count()), took, nominal, (took / nominal - 1) * 100);
    }
}

}  // namespace

// TARNOK_BENCH_ONLY picks parts by name (startup, latency, pauses, bytes, places, bare,
// sound).
bool wanted(const char* part) {
    const char* only = std::getenv("TARNOK_BENCH_ONLY");
    return only == nullptr || std::string(only).find(part) != std::string::npos;
}

int main() {
    References ref;
    if (wanted("places") || wanted("bare") || wanted("sound")) {
        std::printf("reference processes, %lld s:\n",
                    static_cast<long long>(idleLength().count() / 1000));
        ref = measureReferences(idleLength());
        printRate("blocking in poll()", ref.blocking, ref);
        printRate("waking every 1 ms", ref.everyMillisecond, ref);
    }
    if (wanted("startup")) startUp();
    if (wanted("latency")) keyLatency();
    if (wanted("pauses")) pauses();
    if (wanted("bytes")) bytesAtTheTitle();
    if (wanted("places")) idleAtTheEightPlaces(ref);
    if (wanted("bare")) idleOnABarePty(ref);
    if (wanted("sound")) idleWithASoundDevice(ref);
    return 0;
}
