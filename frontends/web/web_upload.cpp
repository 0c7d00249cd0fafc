/*
 * Reduces the verdict of judgeSavedGame to a single string for the page.
 */
#include "frontends/web/web_upload.h"

#include "setup/saved_game_refusal.h"

namespace tarnok {

std::string savedGameUploadReport(std::string_view fileName, std::string_view bytes,
                                  std::uint64_t size) {
    const SavedGameVerdict verdict = judgeSavedGame(fileName, bytes, size);
    // Any text of an accepting verdict is dropped, since "" alone means accepted.
    return verdict ? std::string() : verdict.text;
}

}  // namespace tarnok
