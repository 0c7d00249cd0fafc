#pragma once

#include <SDL.h>

namespace tarnok {

// SDL is shared by the speaker (audio) and the window (video): each starts only the
// subsystem it needs and lets only that one go, since the other may still be running.
// Whichever goes last frees the rest of SDL (its hints and logs), which SDL_Quit alone does.
// SDL's starting and stopping is not safe from two threads at once: with the window, both
// happen on the window's thread; without it, on the speaker's alone.
inline void releaseSdlSubsystem(Uint32 subsystem) {
    SDL_QuitSubSystem(subsystem);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace tarnok
