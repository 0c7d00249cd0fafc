// The pace and the start the command line asks for, as the program keeps them: the options
// read as the program reads them and the game run on them as every frontend runs it, on the
// scripted backend, whose virtual time no load can stretch.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/frontends.h"
#include "screen/scripted_backend.h"
#include "setup/options.h"

namespace tarnok {
namespace {

// The virtual time at which each text was first seen on the screen; -1 while never.
struct FirstSightBackend : ScriptedBackend {
    std::vector<std::string> texts;
    std::vector<std::int64_t> seenAt;

    explicit FirstSightBackend(std::vector<std::string> watched)
        : texts(std::move(watched)), seenAt(texts.size(), -1) {}
    void present(const TextScreen& s) override {
        ScriptedBackend::present(s);
        const std::vector<std::string> rows = visibleText(s);
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (const std::string& row : rows)
                if (seenAt[i] < 0 && row.find(texts[i]) != std::string::npos)
                    seenAt[i] = nowMicros();
    }
};

// A key once the title has begun cuts its animation short; the credit line then stands for
// its 3000 steps before the setup asks its first question: 1.5 s fast, 3 s at the normal pace,
// 6 s slow. Without the introduction the notice is never shown and the question follows the
// finished title at once, whatever the pace.
TEST(Speed, TheOptionsSetThePauseOfTheCreditLine) {
    constexpr const char* kCredit = "Bram Quillfen, 2026";  // the title's, not the notice's
    constexpr const char* kTitle = "to begin";
    // clang-format off
    const struct {
        std::vector<std::string> arguments;
        bool notice;
        const char* from;     // the text from whose first sight the time is counted
        std::int64_t micros;  // until the first question is seen
    } cases[] = {
        {{"--speed", "fast"},                 true,  kCredit, 1'500'000},
        {{},                                  true,  kCredit, 3'000'000},
        {{"--speed=normal"},                  true,  kCredit, 3'000'000},
        {{"--speed", "slow"},                 true,  kCredit, 6'000'000},
        {{"--skip-intro"},                    false, kTitle,  0},
        {{"--skip-intro", "--speed", "slow"}, false, kTitle,  0},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& argument : c.arguments)
            name += argument + " ";
        SCOPED_TRACE(name);
        const ParsedOptions parsed = parseOptions(c.arguments, nullptr);
        ASSERT_EQ(OptionsOutcome::Run, parsed.outcome) << parsed.error;
        FirstSightBackend backend({"is free software", c.from, "How many players?"});
        backend.setIdleLimit(50);
        // One key for the notice where there is one, one for the title.
        backend.queueKeys(c.notice ? "xx" : "x");
        TextScreen screen;
        playGame(screen, backend, parsed.options);
        EXPECT_EQ(c.notice, backend.seenAt[0] >= 0);
        ASSERT_GE(backend.seenAt[1], 0);
        ASSERT_GE(backend.seenAt[2], 0);
        EXPECT_EQ(c.micros, backend.seenAt[2] - backend.seenAt[1]);
    }
}

}  // namespace
}  // namespace tarnok
