// libFuzzer target for the saved-game reader: any bytes must give either a sound game or a
// failure code, never a crash, and a game that was accepted must survive writing and
// reading again unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "setup/failure.h"
#include "setup/saved_game_file.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnok;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SavedGameRead read = parseSavedGame(bytes);
    if (read.error != 0) {
        check(read.error == kErrPastEnd || read.error == kErrBadValue);
        check(read.game == SavedGame{});  // nothing half read
        return 0;
    }
    const SavedGameRead again = parseSavedGame(formatSavedGame(read.game));
    check(again.error == 0 && again.game == read.game);
    GameState g;
    applySavedGame(read.game, g);
    check(savedGameOf(g) == read.game);
    check(g.dice.keptCount >= 0 && g.dice.keptCount <= 6);
    // Play adds the turn's points to the mover's total: the sum must still fit.
    check(g.players[g.currentSeat].total + g.turn.turnPoints <= kMaxPoints);
    return 0;
}
