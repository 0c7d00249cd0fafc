/*
 * Decides between terminal and window from values handed in; main does the probing and the
 * environment is read through the caller's lookup.
 */
#include "app/frontend_choice.h"

namespace tarnok {

namespace {

bool isSet(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    // A variable set to nothing counts as unset.
    return value != nullptr && *value != '\0';
}

}  // namespace

bool displayNamed(const EnvironmentLookup& environment) {
    return isSet(environment, "DISPLAY") || isSet(environment, "WAYLAND_DISPLAY");
}

Frontend chooseFrontend(Frontend asked, const StartPlace& place) {
    if (asked != Frontend::Automatic) return asked;
    if (!place.fromTerminal && place.display && place.windowBuilt) return Frontend::Window;
    return Frontend::Terminal;
}

}  // namespace tarnok
