#pragma once

#include "game/session.h"
#include "screen/scripted_backend.h"
#include "setup/title.h"

namespace tarnok::testing {

// The finished title as the game leaves it for its wait, its border blinking.
inline TextScreen finishedTitle() {
    TextScreen s;
    ScriptedBackend backend;
    s.backend = &backend;
    backend.queueKey("x", 60'000'000);  // long after the drawing, on the virtual clock
    Session session(s);
    session.skipIntro = true;
    playTitle(session);
    s.backend = nullptr;
    return s;
}

}  // namespace tarnok::testing
