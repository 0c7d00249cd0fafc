// Key decoding of the terminal backend from the raw bytes a terminal sends: curses runs on
// a pipe that the test writes to, as an xterm-256color would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "frontends/terminal/terminal_backend.h"

namespace tarnok {
namespace {

class PipedTerminal {
  public:
    PipedTerminal() {
        std::setlocale(LC_ALL, "C.UTF-8");
        int fds[2];
        if (pipe(fds) != 0) return;
        input_ = fdopen(fds[0], "r");
        writeFd_ = fds[1];
        output_ = std::fopen("/dev/null", "w");
        TerminalOptions options;
        options.input = input_;
        options.output = output_;
        options.terminalType = "xterm-256color";
        options.requireTerminal = false;
        options.handleSignals = false;
        backend_ = TerminalBackend::open(options, error_);
    }
    ~PipedTerminal() {
        if (backend_) backend_->shutdown(false);
        backend_.reset();
        if (writeFd_ >= 0) close(writeFd_);
        if (input_) std::fclose(input_);
        if (output_) std::fclose(output_);
    }
    TerminalBackend* backend() { return backend_.get(); }
    const std::string& error() const { return error_; }

    void closeKeyboard() {
        close(writeFd_);
        writeFd_ = -1;
    }
    // Writes the bytes as if they were typed.
    bool type(const std::string& bytes) {
        return write(writeFd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // Types the bytes and collects every key text that comes out until the input has been
    // quiet for well over the Esc delay.
    std::vector<std::string> keysFor(const std::string& bytes) {
        if (!type(bytes)) return {"<write failed>"};
        std::vector<std::string> keys;
        auto quietSince = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(150)) {
            std::string key = backend_->pollKey();
            if (key.empty()) continue;
            keys.push_back(key);
            quietSince = std::chrono::steady_clock::now();
        }
        return keys;
    }

  private:
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
    int writeFd_ = -1;
    std::unique_ptr<TerminalBackend> backend_;
    std::string error_;
};

// Key texts as readable codes, so that a failure shows which key went wrong.
std::string shown(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        text += '[';
        for (unsigned char c : key)
            text += ' ' + std::to_string(c);
        text += " ]";
    }
    return text;
}

TEST(TerminalKeys, RawInputBecomesKeyTexts) {
    PipedTerminal terminal;
    ASSERT_NE(nullptr, terminal.backend()) << terminal.error();
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> keys;
    } cases[] = {
        {"arrows, normal mode",
         "\x1b[A\x1b[B\x1b[D\x1b[C",
         {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}},
        {"arrows, application mode",
         "\x1bOA\x1bOB\x1bOD\x1bOC",
         {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}},
        {"insert and delete", "\x1b[2~\x1b[3~", {kKeyInsert, kKeyDelete}},
        {"home and end, both forms",
         "\x1bOH\x1b[F\x1b[1~\x1b[4~",
         {kKeyHome, kKeyEnd, kKeyHome, kKeyEnd}},
        {"page up and down", "\x1b[5~\x1b[6~", {kKeyPageUp, kKeyPageDown}},
        {"F1 F4 F5 F10",
         "\x1bOP\x1bOS\x1b[15~\x1b[21~",
         {functionKey(1), functionKey(4), functionKey(5), functionKey(10)}},
        {"rxvt F1", "\x1b[11~", {functionKey(1)}},
        {"Enter as CR, LF and keypad Enter", "\r\n\x1bOM", {kKeyEnter, kKeyEnter, kKeyEnter}},
        {"Backspace as DEL and BS", "\x7f\b", {kKeyBackspace, kKeyBackspace}},
        {"Tab", "\t", {kKeyTab}},
        {"lone Esc", "\x1b", {kKeyEsc}},
        {"two Escs", "\x1b\x1b", {kKeyEsc, kKeyEsc}},
        {"printable characters", "rS5 ~", {"r", "S", "5", " ", "~"}},
        {"letters then an arrow", "ab\x1b[A", {"a", "b", kKeyUp}},
        {"a letter with an accent becomes its code page 437 code", "\xc3\xa4", {"\x84"}},
        {"a character code page 437 lacks gives nothing", "\xe2\x82\xac", {}},
        {"shifted arrow, which the game does not know, gives nothing", "\x1b[1;2A", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.keys), shown(terminal.keysFor(c.bytes))) << c.name;
}

// Esc must come through quickly (the game menu opens on it) without splitting arrow keys.
TEST(TerminalKeys, LoneEscArrivesWithinTheEscDelay) {
    PipedTerminal terminal;
    ASSERT_NE(nullptr, terminal.backend()) << terminal.error();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(terminal.type("\x1b"));
    std::string key;
    while (key.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
        key = terminal.backend()->pollKey();
    EXPECT_EQ(kKeyEsc, key);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

// A keyboard that has gone (the terminal closed) must end the game's key waits, not leave
// them polling an input that answers at once forever.
TEST(TerminalKeys, ClosedKeyboardAsksTheGameToStop) {
    PipedTerminal terminal;
    ASSERT_NE(nullptr, terminal.backend()) << terminal.error();
    ASSERT_TRUE(terminal.type("a"));
    terminal.closeKeyboard();
    EXPECT_EQ("a", terminal.backend()->pollKey());  // what was typed still comes
    EXPECT_FALSE(terminal.backend()->stopRequested());
    for (int i = 0; i < 10 && !terminal.backend()->stopRequested(); ++i)
        EXPECT_EQ("", terminal.backend()->pollKey());
    EXPECT_TRUE(terminal.backend()->stopRequested());
}

}  // namespace
}  // namespace tarnok
