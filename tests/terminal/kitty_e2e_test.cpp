// The keypad in a real kitty under a virtual X display, with real X key events: through the
// kitty keyboard protocol the keypad follows the game's Num Lock whatever the desktop's.
// Skipped where kitty, Xvfb or xdotool is missing, or kitty cannot open its window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

// The probe records the keys it gets (in hexadecimal, one a line) under the game's Num Lock
// on until "n" turns it off. The desktop's Num Lock is toggled between the keypad's presses.
// Every wait is one for something to happen, with a wide margin.
constexpr const char* kScript = R"(
keys="$1"; log="$2"
kitty --config NONE -o initial_window_width=100c -o initial_window_height=30c \
    -o remember_window_size=no -e "$PROBE" keys "$keys" > "$log" 2>&1 &
kitty=$!
window=""
for i in $(seq 1 150); do
    window=$(xdotool search --onlyvisible --class kitty 2>/dev/null | tail -1)
    [ -n "$window" ] && break
    kill -0 $kitty 2>/dev/null || break
    sleep 0.2
done
[ -n "$window" ] || { echo "no kitty window" > "$keys.skip"; exit 0; }
xdotool windowfocus --sync "$window"
# A first key once the probe runs: the terminal's answer came before it, so the protocol is on.
for i in $(seq 1 150); do
    xdotool key a
    sleep 0.2
    grep -q 61 "$keys" 2>/dev/null && break
done
sleep 2
xdotool key KP_8 KP_2
xdotool key Num_Lock
xdotool key KP_8 KP_2 n KP_8 KP_2
xdotool key Num_Lock
xdotool key KP_8 KP_2 q
for i in $(seq 1 100); do kill -0 $kitty 2>/dev/null || break; sleep 0.2; done
kill $kitty 2>/dev/null
exit 0
)";

TEST(KittyEndToEnd, TheKeypadFollowsTheGamesNumLockWhateverTheDesktops) {
    for (const char* program : {"kitty", "xvfb-run", "xdotool"})
        if (!have(program)) GTEST_SKIP() << program << " is not installed";
    TempDirectory directory;
    const std::string script = directory.file("run.sh");
    std::ofstream(script) << kScript;
    const std::string keys = directory.file("keys");
    const std::string command = "PROBE=" + shellQuote(TARNOK_PROBE) +
                                " timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' sh " +
                                shellQuote(script) + " " + shellQuote(keys) + " " +
                                shellQuote(directory.file("kitty.log")) + " 2>&1";
    ASSERT_EQ(0, std::system(command.c_str()));
    if (!lines(keys + ".skip").empty()) GTEST_SKIP() << "kitty cannot start here";
    std::vector<std::string> got = lines(keys);
    // The first keys may be several a's, sent until the probe was seen running.
    std::size_t first = 0;
    while (first < got.size() && got[first] == "61")
        ++first;
    ASSERT_GE(first, 1u) << "the probe never got a key";
    got.erase(got.begin(), got.begin() + static_cast<long>(first));
    const std::vector<std::string> want = {
        "38",   "32",            // the game's Num Lock on, the desktop's as it starts
        "38",   "32",            // the desktop's toggled
        "6e",   "0048", "0050",  // the game's off: Up and Down
        "0048", "0050",          // the desktop's toggled back
    };
    EXPECT_EQ(want, got) << std::ifstream(directory.file("kitty.log")).rdbuf();
}

}  // namespace
}  // namespace tarnok::testing
