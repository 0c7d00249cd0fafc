#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

namespace tarnok::bench {

using Clock = std::chrono::steady_clock;

// Processor time and wake-ups of a process, summed over its threads: the scheduler's own
// count of time on a processor, and the times a thread went to sleep (each sleep that ends
// is one wake-up).
struct Usage {
    double cpuSeconds = 0;
    long wakeUps = 0;
};
Usage usageOf(pid_t pid);

// Usage over a stretch of time, per second.
struct Rate {
    double cpuPercent = 0;  // of one core
    double wakeUpsPerSecond = 0;
};
Rate measure(pid_t pid, std::chrono::milliseconds length);

// The two reference processes measured side by side: one blocking in poll() for ever, one
// waking every millisecond, as the game's waits once did.
struct References {
    Rate blocking;
    Rate everyMillisecond;
};
References measureReferences(std::chrono::milliseconds length);

// The program run on a pseudo-terminal of 80 x 25 of its own, with the given line speed and
// environment ("NAME=value" each), in the given directory; what it writes is read here.
class PtyProgram {
  public:
    PtyProgram(const std::string& binary, const std::vector<std::string>& environment,
               const std::string& directory, speed_t speed = B38400,
               const std::vector<std::string>& arguments = {});
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    Clock::time_point startedAt() const { return startedAt_; }
    // Reads until text has come (after what earlier waits found); the time it came, or
    // time_point{} when it did not come in time.
    Clock::time_point waitFor(const std::string& text, std::chrono::milliseconds timeout);
    // Reads for the given time; the bytes that came.
    long readFor(std::chrono::milliseconds length);
    // Sends bytes and waits for the first byte of the answer: the time between, or -1 when
    // none came within a second.
    double answerSeconds(const std::string& bytes);
    void type(const std::string& bytes);

  private:
    long readSome(int timeoutMs);
    pid_t pid_ = -1;
    int master_ = -1;
    Clock::time_point startedAt_;
    std::string output_;
    std::size_t searched_ = 0;
};

double median(std::vector<double> values);

}  // namespace tarnok::bench
