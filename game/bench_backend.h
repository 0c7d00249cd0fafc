#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "game/session.h"
#include "screen/scripted_backend.h"

namespace tarnok {

// The benchmarks' backend: nothing waits for real time. Pauses take none, and an empty poll
// lets a whole virtual second pass, so the computer's two-second look at a roll costs three
// polls, not 2000. The game only ever waits for a key with nobody to press it at the mark
// screen, and only a turn that makes the winning score at once gets there: a key is given
// then.
class BenchBackend : public ScriptedBackend {
  public:
    explicit BenchBackend(const Session* session) : session_(session) {
        setZeroPauses(true);
        setPollMicros(1000000);
        setIdleLimit(std::numeric_limits<std::int64_t>::max());
    }
    std::string waitKey(std::chrono::microseconds timeout) override {
        if (session_->game.finalRound) return " ";
        return ScriptedBackend::waitKey(timeout);
    }
    // Told but not kept: a long run would hold millions of sentences.
    void say(std::string_view) override {}

  private:
    const Session* session_;
};

}  // namespace tarnok
