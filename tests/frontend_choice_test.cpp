// Which frontend shows the game, from the command line's choice and where it was started.
#include "app/frontend_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tarnok {
namespace {

// Both tests walk a table of cases: the first sets a StartPlace from three flags and checks
// chooseFrontend, the second feeds displayNamed a small environment through a lookup. A frontend
// asked for by name is returned whatever the place, while Automatic gives the window here just
// when the start was not from a terminal, a display exists and the window is built.
TEST(FrontendChoice, AnAskedFrontendWinsElseTheTerminalOrADesktopsWindow) {
    const struct {
        Frontend asked;
        bool fromTerminal, display, windowBuilt;
        Frontend chosen;
    } cases[] = {
        {Frontend::Window, true, false, true, Frontend::Window},  // it then says what is missing
        {Frontend::Terminal, false, true, true, Frontend::Terminal},
        {Frontend::Automatic, true, true, true, Frontend::Terminal},
        {Frontend::Automatic, false, true, true, Frontend::Window},  // a desktop's launcher
        {Frontend::Automatic, false, false, true, Frontend::Terminal},
        {Frontend::Automatic, false, true, false, Frontend::Terminal},
    };
    for (const auto& c : cases) {
        // The three flags print as digits, so the last case's trace ends in 010 and tells which
        // row failed.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.asked)) + " " +
                     std::to_string(c.fromTerminal) + std::to_string(c.display) +
                     std::to_string(c.windowBuilt));
        StartPlace place;
        place.fromTerminal = c.fromTerminal;
        place.display = c.display;
        place.windowBuilt = c.windowBuilt;
        EXPECT_EQ(c.chosen, chooseFrontend(c.asked, place));
    }
}

// A variable set to an empty string counts as no display, the same as one that is not set.
TEST(FrontendChoice, ADisplayIsNamedByX11OrWayland) {
    const struct {
        std::map<std::string, std::string> environment;
        bool named;
    } cases[] = {
        {{}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"DISPLAY", ""}}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
        {{{"TERM", "xterm"}}, false},
    };
    for (const auto& c : cases) {
        // An absent name gives nullptr and an empty value a pointer to "", so displayNamed meets
        // both forms. The pointer refers into the case's own map, which outlives the call.
        const EnvironmentLookup lookup = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(c.named, displayNamed(lookup)) << c.environment.size();
    }
}

}  // namespace
}  // namespace tarnok
