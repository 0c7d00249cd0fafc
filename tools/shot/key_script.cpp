/*
 * Turns a typed script into the key texts the screen code uses, reading it once from left to
 * right. Plain characters pass straight through, and a name in braces is looked up by namedKey.
 * The first fault stops the reading, and keys then still holds what was read before it.
 */
#include "tools/shot/key_script.h"

#include <utility>

#include "screen/keys.h"

namespace tarnok {

namespace {

bool namedKey(std::string_view name, std::string& key) {
    static const std::pair<const char*, const std::string*> kNames[] = {
        {"Enter", &kKeyEnter},    {"Esc", &kKeyEsc},       {"Tab", &kKeyTab},
        {"Bksp", &kKeyBackspace}, {"Up", &kKeyUp},         {"Down", &kKeyDown},
        {"Left", &kKeyLeft},      {"Right", &kKeyRight},   {"Ins", &kKeyInsert},
        {"Del", &kKeyDelete},     {"Home", &kKeyHome},     {"End", &kKeyEnd},
        {"PgUp", &kKeyPageUp},    {"PgDn", &kKeyPageDown},
    };
    for (const auto& [text, value] : kNames) {
        if (name == text) {
            key = *value;
            return true;
        }
    }
    // Testing for more than 10 inside the loop stops long numbers before they can overflow. F0 and
    // F11 are refused, while F01 counts as F1.
    if (name.size() >= 2 && name[0] == 'F') {
        const std::string_view number = name.substr(1);
        int n = 0;
        for (char c : number) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
            if (n > 10) return false;
        }
        if (n < 1) return false;
        key = functionKey(n);
        return true;
    }
    return false;
}

}  // namespace

bool parseKeyScript(std::string_view script, std::vector<std::string>& keys, std::string& error) {
    keys.clear();
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            keys.emplace_back(1, script[i]);
            continue;
        }
        // This must come before the search for a closing brace, or "{{" would be read as the start
        // of a name.
        if (i + 1 < script.size() && script[i + 1] == '{') {
            keys.emplace_back("{");
            ++i;
            continue;
        }
        const std::size_t close = script.find('}', i);
        if (close == std::string_view::npos) {
            error = "unclosed { in the key script";
            return false;
        }
        const std::string_view name = script.substr(i + 1, close - i - 1);
        std::string key;
        if (!namedKey(name, key)) {
            error = "unknown key {" + std::string(name) + "} in the key script";
            return false;
        }
        keys.push_back(key);
        // The loop's own step then moves past the closing brace.
        i = close;
    }
    return true;
}

}  // namespace tarnok
