/*
 * Measures what processor time and how many wake-ups a process costs over a stretch of time, and
 * runs a program on a pseudo-terminal to time what it writes. A rate is the difference of two
 * usage readings divided by the real time between them. PtyProgram gathers output in one growing
 * buffer, and searched_ marks how far it has been dealt with, so the order of calls matters: text
 * that readFor or answerSeconds has read past is no longer found by waitFor.
 */
#include "tests/terminal/bench_idle_probe.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "tests/exec_program.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::bench {

namespace {

// The child never returns from here: it loops in poll() with no descriptors until endChild kills
// and reaps it.
pid_t startChild(bool everyMillisecond) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (;;)
        poll(nullptr, 0, everyMillisecond ? 1 : -1);
}

void endChild(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

Usage usageOf(pid_t pid) {
    return {testing::cpuSecondsOf(pid), testing::wakeUpsOf(pid)};
}

Rate measure(pid_t pid, std::chrono::milliseconds length) {
    const Usage before = usageOf(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(length);
    const Usage after = usageOf(pid);
    // The sleep may overrun, so the rate is taken over the time that really passed: 0.05 s of
    // processor time in 10 s gives 0.5%.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return {(after.cpuSeconds - before.cpuSeconds) / wall * 100,
            static_cast<double>(after.wakeUps - before.wakeUps) / wall};
}

References measureReferences(std::chrono::milliseconds length) {
    const pid_t blocking = startChild(false);
    const pid_t ticking = startChild(true);
    // Lets the cost of the forks pass before either child is measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    References result;
    std::thread other([&] { result.blocking = measure(blocking, length); });
    result.everyMillisecond = measure(ticking, length);
    other.join();
    endChild(blocking);
    endChild(ticking);
    return result;
}

PtyProgram::PtyProgram(const std::string& binary, const std::vector<std::string>& environment,
                       const std::string& directory, speed_t speed,
                       const std::vector<std::string>& arguments) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    termios modes{};
    cfmakeraw(&modes);
    modes.c_lflag |= ISIG | ICANON | ECHO;
    modes.c_iflag |= ICRNL;
    modes.c_oflag |= OPOST | ONLCR;
    modes.c_cc[VINTR] = 3;
    modes.c_cc[VMIN] = 1;
    cfsetospeed(&modes, speed);
    cfsetispeed(&modes, speed);
    // Taken before the fork, so times counted from startedAt include the fork and the exec.
    startedAt_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, &modes, &size);
    if (pid_ == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        for (const std::string& setting : environment)
            putenv(const_cast<char*>(setting.c_str()));
        tarnok::testing::execProgram(binary, arguments);
    }
}

PtyProgram::~PtyProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Keeps reading while the program ends, since one blocked on a full terminal buffer could
        // not finish; the wait is at most 100 rounds of about 10 ms.
        for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            readSome(10);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

long PtyProgram::readSome(int timeoutMs) {
    pollfd in{master_, POLLIN, 0};
    if (poll(&in, 1, timeoutMs) <= 0 || !(in.revents & POLLIN)) return 0;
    char buffer[8192];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return 0;
    output_.append(buffer, static_cast<std::size_t>(n));
    return n;
}

Clock::time_point PtyProgram::waitFor(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // The search starts again from searched_ after each read, so a text split over two reads
        // is still found. A timeout leaves searched_ where it was.
        const auto at = output_.find(text, searched_);
        if (at != std::string::npos) {
            searched_ = at + text.size();
            return Clock::now();
        }
        if (Clock::now() >= deadline) return {};
        readSome(10);
    }
}

long PtyProgram::readFor(std::chrono::milliseconds length) {
    const auto end = Clock::now() + length;
    long bytes = 0;
    while (Clock::now() < end)
        bytes += readSome(10);
    searched_ = output_.size();
    return bytes;
}

void PtyProgram::type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) return;
}

double PtyProgram::answerSeconds(const std::string& bytes) {
    // Waits for 30 ms of silence, so that late output from before is not taken for the answer.
    while (readSome(30) > 0) {
    }
    const auto start = Clock::now();
    type(bytes);
    const long got = readSome(1000);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    while (readSome(30) > 0) {
    }
    searched_ = output_.size();
    return got > 0 ? took : -1;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}

}  // namespace tarnok::bench
