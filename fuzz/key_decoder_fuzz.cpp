// libFuzzer target for the terminal's key decoder: any bytes, in any split across reads,
// give the same keys as in one read, every key is one of the game's key texts, what waits for
// the rest of a sequence stays small, and once cut off nothing is held.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/terminal_keys.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// What the game can be given: nothing, one character other than 0, or 0 and a scan code.
void checkKeyText(const std::string& text) {
    check(text.size() <= 2);
    if (text.size() == 1) check(text[0] != '\0');
    if (text.size() == 2) check(text[0] == '\0');
}

std::vector<std::string> drain(tarnok::KeyDecoder& decoder, bool cutOff, bool numLock) {
    std::vector<std::string> keys;
    tarnok::TerminalKey key;
    while (decoder.next(key, cutOff)) {
        const std::string text = tarnok::keyTextFor(key, numLock);
        checkKeyText(text);
        keys.push_back(text);
    }
    // Waiting for the rest of one sequence: never more than the longest a terminal sends.
    check(decoder.held() <= 40);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnok;
    if (size < 1) return 0;
    // The first byte chooses the dialect, Num Lock and how the rest is split into reads.
    const std::uint8_t choice = data[0];
    const KeyDialect dialect{(choice & 1) != 0, (choice & 2) != 0};
    const bool numLock = (choice & 4) != 0;
    const std::size_t step = 1 + (choice >> 3);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    KeyDecoder whole(dialect);
    whole.feed(bytes);
    std::vector<std::string> once = drain(whole, false, numLock);
    for (const std::string& key : drain(whole, true, numLock))
        once.push_back(key);
    check(!whole.holding());

    KeyDecoder split(dialect);
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        split.feed(bytes.substr(at, step));
        for (const std::string& key : drain(split, false, numLock))
            pieces.push_back(key);
    }
    for (const std::string& key : drain(split, true, numLock))
        pieces.push_back(key);
    check(!split.holding());
    check(once == pieces);
    return 0;
}
