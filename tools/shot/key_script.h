#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// Turns a typed key script into key texts: each character is its own key, and names in
// braces stand for the others: {Enter} {Esc} {Tab} {Bksp} {Up} {Down} {Left} {Right} {Ins}
// {Del} {Home} {End} {PgUp} {PgDn} {F1}..{F10}; {{ is a brace. False, with the reason in
// error, on an unknown name or an unclosed brace.
bool parseKeyScript(std::string_view script, std::vector<std::string>& keys, std::string& error);

}  // namespace tarnok
