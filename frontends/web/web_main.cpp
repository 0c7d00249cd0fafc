// TARNOK in a browser page: the saved-game folder mounted, the font read, the game run on the
// canvas, and the few entry points the page's event handlers call.
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontends/web/web_backend.h"
#include "frontends/web/web_browser.h"
#include "frontends/web/web_upload.h"
#include "game/session.h"
#include "render/psf_font.h"
#include "render/vga_font.h"
#include "setup/program.h"

namespace {

// Where the build puts the console font (decompressed) and where saved games live.
constexpr const char* kFontPath = "/font/default8x16.psf";
constexpr const char* kSavesPath = "/saves";

// Everything the page's handlers reach. Made once and kept for the life of the page: the
// screen stays readable through the test hook after the game has ended.
struct WebGame {
    explicit WebGame(const tarnok::VgaFont& f) : font(f), backend(font) {}
    tarnok::VgaFont font;
    tarnok::WebBackend backend;
    tarnok::Session* session = nullptr;  // while the program runs
    std::string text;                    // the last answer of the screen hook or the upload check
};
WebGame* game = nullptr;

bool loadFont(tarnok::VgaFont& font, std::string& error) {
    std::ifstream in(kFontPath, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    tarnok::PsfFont psf;
    if (!tarnok::parsePsf(bytes, psf, error)) return false;
    return tarnok::makeVgaFont(psf, font, error);
}

}  // namespace

extern "C" {

// A keydown: KeyboardEvent.code and .key, and the modifiers as bits (1 Shift, 2 Ctrl, 4 Alt,
// 8 Meta). 1 when the game took it.
EMSCRIPTEN_KEEPALIVE int tarnok_key(const char* code, const char* key, int modifiers) {
    if (game == nullptr) return 0;
    const tarnok::WebKeyEvent event{code,
                                    key,
                                    (modifiers & 1) != 0,
                                    (modifiers & 2) != 0,
                                    (modifiers & 4) != 0,
                                    (modifiers & 8) != 0};
    return game->backend.takeKey(event) ? 1 : 0;
}

// The tab is closing: the game ends as a hung-up terminal would end it.
EMSCRIPTEN_KEEPALIVE void tarnok_hang_up() {
    if (game != nullptr) game->backend.hangUp();
}

// The visible page as 25 lines of UTF-8 text.
EMSCRIPTEN_KEEPALIVE const char* tarnok_screen_text() {
    if (game == nullptr) return "";
    game->text = game->backend.visibleText();
    return game->text.c_str();
}

// A tap on the screen's cell (1-based): the face of the thrown die shown there, or 0.
EMSCRIPTEN_KEEPALIVE int tarnok_thrown_face_at(int row, int column) {
    return game == nullptr ? 0 : game->backend.thrownFaceAt(row, column);
}

// The page's coach toggle. The coach follows a game from its start, so the choice is taken
// only while no game is set up (the notice, the title, the player count); else it waits for
// the page to ask again there. 1 when the coach is now as asked.
EMSCRIPTEN_KEEPALIVE int tarnok_set_coach(int on) {
    if (game == nullptr || game->session == nullptr) return 0;
    tarnok::Session& session = *game->session;
    if (session.coachOn == (on != 0)) return 1;
    if (session.game.playerCount != 0) return 0;
    session.coachOn = on != 0;
    return 1;
}

// 1 while the coach is on: H at a turn prompt gives the hint.
EMSCRIPTEN_KEEPALIVE int tarnok_coach_on() {
    return game != nullptr && game->session != nullptr && game->session->coachOn ? 1 : 0;
}

// A file the player uploads as a saved game: "" when the game would load it, else the game's
// report of it. `length` bytes of it are at `bytes` (none when it was refused on its size).
EMSCRIPTEN_KEEPALIVE const char* tarnok_check_upload(const char* fileName, const char* bytes,
                                                     int length, double size) {
    if (game == nullptr) return "the game has not started yet";
    game->text = tarnok::savedGameUploadReport(
        fileName, std::string_view(bytes, static_cast<std::size_t>(length)),
        static_cast<std::uint64_t>(size));
    return game->text.c_str();
}

}  // extern "C"

int main() {
    tarnok::browserMountSaves(kSavesPath);
    tarnok::VgaFont font;
    std::string error;
    if (!loadFont(font, error)) {
        std::fprintf(stderr, "tarnok: font: %s\n", error.c_str());
        tarnok::browserGameEnded(1, "");
        return 1;
    }
    game = new WebGame(font);
    tarnok::TextScreen screen;
    screen.backend = &game->backend;
    tarnok::Session session(screen);
    session.savesFolder = kSavesPath;
    game->session = &session;
    const tarnok::ProgramEnd end = tarnok::runProgram(session);
    game->session = nullptr;
    // The last page (a failure report, the winner screen) is shown, since no wait follows it;
    // after a hang-up the page is going anyway.
    if (!game->backend.hangUpRequested()) {
        game->backend.present(screen);
        game->backend.refresh();
    }
    // The page names the saved game as its links do, without the folder.
    std::string farewell = end.farewell;
    const std::string folder = std::string(kSavesPath) + "/";
    if (const auto at = farewell.find(folder); at != std::string::npos)
        farewell.erase(at, folder.size());
    tarnok::browserGameEnded(end.status, farewell.c_str());
    return end.status;
}
