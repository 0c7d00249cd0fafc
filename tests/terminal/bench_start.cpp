// Not a test: the terminal game's start against a trivial curses program in the same run,
// median of 20 each, the runs taken in turn: exec to the complete notice, the processor time
// and page faults of --version, and the resident memory at the notice (with --no-sound, and
// with sound through SDL's disk driver). Build it in a Release build for figures worth
// quoting: cmake --build build --target tarnok_start_bench && build/tarnok_start_bench
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/exec_program.h"
#include "tests/terminal/bench_idle_probe.h"
#include "tests/terminal/tmux_pane.h"

namespace {

using tarnok::bench::Clock;
using tarnok::bench::median;
using tarnok::bench::PtyProgram;

constexpr int kRuns = 20;

struct Contender {
    const char* what;
    std::string binary;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    bool sound = false;  // SDL is loaded after the first frame: wait for it before measuring
};

struct Figures {
    std::vector<double> noticeMs;
    std::vector<double> residentMb;
};

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

double residentMb(pid_t pid) {
    const std::string status = fileText("/proc/" + std::to_string(pid) + "/status");
    const auto at = status.find("VmRSS:");
    if (at == std::string::npos) return -1;
    return std::stod(status.substr(at + 6)) / 1024.0;
}

bool mapsSdl(pid_t pid) {
    return fileText("/proc/" + std::to_string(pid) + "/maps").find("libSDL2") != std::string::npos;
}

void runOnce(const Contender& c, Figures& figures) {
    tarnok::testing::TempDirectory directory;
    PtyProgram program(c.binary, c.environment, directory.path(), B38400, c.arguments);
    const auto at = program.waitFor("continue.", std::chrono::seconds(5));
    if (at == Clock::time_point{}) return;
    figures.noticeMs.push_back(
        std::chrono::duration<double, std::milli>(at - program.startedAt()).count());
    // Memory once the program has settled at the notice (with sound: SDL loaded and the device
    // opened, which takes its thread a moment after the first frame).
    const auto giveUp = Clock::now() + std::chrono::seconds(3);
    while (c.sound && !mapsSdl(program.pid()) && Clock::now() < giveUp)
        program.readFor(std::chrono::milliseconds(20));
    program.readFor(std::chrono::milliseconds(c.sound ? 700 : 300));
    figures.residentMb.push_back(residentMb(program.pid()));
}

// Processor time (user and system) and page faults of one run to its end, output discarded.
struct Cost {
    double cpuMs = 0;
    double faults = 0;
};

Cost runToEnd(const std::string& binary, const std::vector<std::string>& arguments) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        tarnok::testing::execProgram(binary, arguments);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {ms(usage.ru_utime) + ms(usage.ru_stime),
            static_cast<double>(usage.ru_minflt + usage.ru_majflt)};
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // nothing left to flush twice after a fork
    const std::vector<std::string> quiet = {"SSH_CONNECTION=", "SSH_TTY=", "TERM=xterm-256color"};
    std::vector<std::string> disk = quiet;
    disk.push_back("SDL_AUDIODRIVER=disk");
    disk.push_back("SDL_DISKAUDIOFILE=/dev/null");
    const std::vector<Contender> contenders = {
        {"trivial curses program", TARNOK_TRIVIAL_CURSES, {}, quiet},
        {"tarnok --no-sound", TARNOK_BINARY, {"--no-sound"}, quiet},
        {"tarnok, sound (SDL disk driver)", TARNOK_BINARY, {}, disk, true},
    };
    std::vector<Figures> figures(contenders.size());
    for (int run = 0; run < kRuns; ++run)
        for (std::size_t i = 0; i < contenders.size(); ++i)
            runOnce(contenders[i], figures[i]);

    std::printf("exec to the complete notice and resident memory there, median of %d:\n", kRuns);
    const double base = median(figures[0].noticeMs);
    for (std::size_t i = 0; i < contenders.size(); ++i) {
        const double notice = median(figures[i].noticeMs);
        std::printf("  %-34s %6.2f ms (%.2fx)  %5.2f MB resident  (%zu runs)\n", contenders[i].what,
                    notice, notice / base, median(figures[i].residentMb),
                    figures[i].noticeMs.size());
    }

    std::printf("--version to its end, median of %d:\n", kRuns);
    std::vector<double> cpu[2];
    std::vector<double> faults[2];
    const std::string binaries[2] = {TARNOK_TRIVIAL_CURSES, TARNOK_BINARY};
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < 2; ++i) {
            const Cost cost = runToEnd(binaries[i], {"--version"});
            cpu[i].push_back(cost.cpuMs);
            faults[i].push_back(cost.faults);
        }
    }
    const char* names[2] = {"trivial curses program", "tarnok"};
    for (int i = 0; i < 2; ++i)
        std::printf("  %-34s %6.2f ms CPU (%.2fx)  %5.0f page faults\n", names[i], median(cpu[i]),
                    median(cpu[i]) / median(cpu[0]), median(faults[i]));
    return 0;
}
