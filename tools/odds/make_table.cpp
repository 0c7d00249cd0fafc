// tarnok-odds-table OUT [TARGET]: solves the coach's table for every target up to TARGET
// (10000 unless given) and writes it to OUT in the table format, for shipping.
#include <cstdio>
#include <fstream>
#include <string>

#include "coach/solve.h"
#include "coach/table_file.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tarnok-odds-table OUT [TARGET]\n");
        return 2;
    }
    const int target = argc == 3 ? std::stoi(argv[2]) : 10000;
    if (target < 50 || target > 999999) {
        std::fprintf(stderr, "tarnok-odds-table: TARGET must be 50 to 999999\n");
        return 2;
    }
    const auto table = tarnok::coach::solveTable(tarnok::coach::distanceToTarget(0, target));
    const auto bytes = tarnok::coach::encodeTable(table);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "tarnok-odds-table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
