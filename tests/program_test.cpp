#include "setup/program.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/keys.h"
#include "screen/scripted_backend.h"

namespace tarnok {
namespace {

struct ProgramTest : ::testing::Test {
    ScriptedBackend backend;
    TextScreen s;
    Session session{s};
    ProgramTest() {
        s.backend = &backend;
        backend.setIdleLimit(50);
    }
    void key(const std::string& k) { backend.queueKey(k); }
    bool blank() const {
        for (int row = 1; row <= kRows; ++row)
            if (visibleRow(s, row) != std::string(80, ' ')) return false;
        return true;
    }
};

// Quit in the menu, opened from the title or a setup prompt, clears the screen and ends.
TEST_F(ProgramTest, QuitFromTheMenuAtTitleOrPromptsEndsWithAClearScreen) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"title", {"n", kKeyEsc, "1"}},
        {"player count", {"n", "t", "2", kKeyEsc, "1"}},
        {"second name", {"n", "t", "2", kKeyEnter, "a", kKeyEnter, kKeyEsc, "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedBackend script;
        s.backend = &script;
        resetSession(session);
        for (const auto& k : c.keys)
            script.queueKey(k);
        script.queueKey("left over");  // nothing after Quit reads it
        EXPECT_EQ(0, runProgram(session));
        EXPECT_EQ(1u, script.keysLeft());
        EXPECT_TRUE(blank());
    }
}

// Save at the title has no game to write: a beep, and the title waits for its key again.
TEST_F(ProgramTest, SaveAtTheTitleIsRefusedAndTheTitleWaitsAgain) {
    for (const auto& k : {std::string("n"), kKeyEsc, std::string("2"), std::string("x")})
        key(k);
    EXPECT_EQ(0, runProgram(session));  // the script runs dry at the count prompt
    EXPECT_EQ(1, backend.beeps());
    EXPECT_EQ("How many players?  (1 - 99): [  ]", visibleRow(s, 12).substr(23, 33));
}

}  // namespace
}  // namespace tarnok
