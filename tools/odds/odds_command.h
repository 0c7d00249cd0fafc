#pragma once

#include <ostream>
#include <span>
#include <string>

namespace tarnok {

// tarnok-odds: the arguments after the program's name; prints the chance and the best
// action to out, or one line to err. Returns the exit status (0, or 2 for bad arguments).
int runOddsCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tarnok
