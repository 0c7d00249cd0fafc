// tarnok-odds: the coach's chance to win and best action for a moment of a two-seat game.
#include <iostream>
#include <string>
#include <vector>

#include "tools/odds/odds_command.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tarnok::runOddsCommand(args, std::cout, std::cerr);
}
