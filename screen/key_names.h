#pragma once

#include <string>
#include <string_view>

#include "screen/key_place.h"

namespace tarnok {

// A key as a player would call it, for sentences told to a screen reader: "R", "4",
// "Space", "Enter", "Esc", "Up", "F1"; "That key" for one without a plain name.
std::string keyName(std::string_view key);
// A key a field or a prompt will not take: "X refused."
std::string keyRefusedSentence(std::string_view key);
// The place's own name, as the enum spells it ("Turn", "YesNo"): the page's key bar and the
// tests know the places by these names.
const char* keyPlaceName(KeyPlace place);

}  // namespace tarnok
