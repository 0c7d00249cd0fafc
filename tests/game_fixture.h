#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/session.h"
#include "screen/board.h"
#include "screen/scripted_backend.h"

namespace tarnok::testing {

// The scripted backend that, when asked, notes the message line (row 17, columns 46-77)
// each time the game shows the screen and the line has changed since, with its colours.
struct RecordingBackend : ScriptedBackend {
    struct Message {
        std::string text;     // code page 437
        std::string colours;  // one code per cell, as visibleColors gives them
    };
    bool recordMessages = false;
    std::vector<Message> messages;

    void present(const TextScreen& s) override {
        ScriptedBackend::present(s);
        if (!recordMessages) return;
        const auto& row = s.pages[s.visiblePage][16];
        std::array<Cell, 32> now;
        std::copy(row.begin() + 45, row.begin() + 77, now.begin());
        const auto same = [](const Cell& a, const Cell& b) {
            return a.code == b.code && a.attr == b.attr;
        };
        if (!messages.empty() && std::equal(now.begin(), now.end(), last_.begin(), same)) return;
        last_ = now;
        static const char* kCodes = "0123456789abcdefghijklmnopqrstuv";
        Message m;
        for (const Cell& cell : now) {
            m.text += static_cast<char>(cell.code);
            m.colours += kCodes[attrForeground(cell.attr) + (attrBlink(cell.attr) ? 16 : 0)];
        }
        messages.push_back(m);
    }

  private:
    std::array<Cell, 32> last_{};
};

// A session on the scripted backend with a board on the screen. Rolls are queued as the
// game draws them: the faces, then the row offsets, then one tilt per die.
struct GameFixture : ::testing::Test {
    RecordingBackend backend;
    TextScreen screen;
    Session session{screen};
    GameState& g = session.game;
    ComputerPlayer& computer = session.computer;

    // A script that has run dry stops the game after kIdlePolls empty polls (30 virtual
    // seconds): longer than any pause of the game, short enough to keep the tests quick.
    static constexpr std::int64_t kIdlePolls = 30000;

    GameFixture() {
        screen.backend = &backend;
        backend.setIdleLimit(kIdlePolls);
    }

    // People in seats 1..n.
    void seatPeople(std::initializer_list<const char*> names, int target = 10000) {
        g.playerCount = static_cast<int>(names.size());
        g.onePlayerGame = g.playerCount == 1;
        int seat = 1;
        for (const char* name : names)
            g.players[seat++].name = name;
        g.targetScore = target;
        if (g.onePlayerGame) g.players[0].name = "THE COMPUTER";
        clearScreen(screen);
        drawBoard(screen, g);
    }

    void queueRoll(const std::vector<int>& faces, const std::vector<int>& offsets = {},
                   const std::vector<int>& tilts = {}) {
        for (int f : faces)
            backend.queueFace(f);
        for (std::size_t i = 0; i < faces.size(); ++i)
            backend.queueRandom(ScriptedBackend::drawFor(i < offsets.size() ? offsets[i] : 0, 6));
        for (std::size_t i = 0; i < faces.size(); ++i)
            backend.queueRandom(ScriptedBackend::drawFor(i < tilts.size() ? tilts[i] - 1 : 0, 2));
    }

    // Draws that make the coin of the computer's decision come up heads (roll on) or tails.
    void queueCoin(bool heads) { backend.queueRandom(heads ? 0.75 : 0.25); }

    std::string rowText(int row, int from, int to) const {
        std::string out;
        for (int c = from; c <= to; ++c)
            out += static_cast<char>(charAt(screen, row, c));
        return out;
    }
    // Foregrounds of a stretch of a row in the codes of visibleColors.
    std::string colourText(int row, int from, int to) const {
        return visibleColors(screen)[row - 1].substr(from - 1, to - from + 1);
    }
    int foregroundAt(int row, int column) const {
        const std::uint8_t a = cellAt(screen.pages[screen.activePage], row, column).attr;
        return attrForeground(a) + (attrBlink(a) ? 16 : 0);
    }
    static std::vector<std::string> keysOf(std::string_view text) {
        std::vector<std::string> keys;
        for (char c : text)
            keys.emplace_back(1, c);
        return keys;
    }
    std::vector<int> kept() const {
        std::vector<int> out;
        for (int i = 1; i <= 6 && g.dice.keptFace[i] != 0; ++i)
            out.push_back(g.dice.keptFace[i]);
        return out;
    }
    int dieCount() const {
        int n = 0;
        for (int i = 1; i <= 6; ++i)
            if (g.dice.face[i] != 0) ++n;
        return n;
    }
};

}  // namespace tarnok::testing
