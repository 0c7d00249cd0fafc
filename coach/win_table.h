#pragma once

#include <cstdint>
#include <vector>

namespace tarnok::coach {

// Chances at the start of a turn, two seats, by how far each total is from the target in
// steps of 50 ("distance" 1 = one step short). The chance of a position depends on the
// distances alone, so a table solved out to distance D serves every target up to 50 D:
// the shipped one (D = 200) covers all targets up to 10000.
//
// Stored shell by shell so that a larger solve only appends: the shell of distance m holds
// (m, 1) .. (m, m), then (1, m) .. (m - 1, m), after the (m - 1)^2 entries of the smaller ones.
struct WinTable {
    int size = 0;                // largest distance solved on both sides
    std::vector<double> chance;  // size^2 entries: the mover's chance at (own, other) distance
};

// Where the mover at distance own (1..size) against other (1..size) is kept.
inline std::size_t tableIndex(int own, int other) {
    const int m = own > other ? own : other;
    const std::size_t base = static_cast<std::size_t>(m - 1) * static_cast<std::size_t>(m - 1);
    return own == m ? base + static_cast<std::size_t>(other - 1)
                    : base + static_cast<std::size_t>(m + own - 1);
}

inline double tableChance(const WinTable& t, int own, int other) {
    return t.chance[tableIndex(own, other)];
}

// Steps of 50 from a total to the target, for totals below it: totals in points, target as
// the setup took it (a total reaches the target at or above it).
inline int distanceToTarget(int total, int targetScore) {
    const int steps = (targetScore + 49) / 50;
    return steps - total / 50;
}

}  // namespace tarnok::coach
