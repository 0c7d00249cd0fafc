#pragma once

#include <SDL.h>

namespace tarnok {

// SDL is shared by the speaker (audio, on its own thread) and the window (video): each
// starts only the subsystem it needs and lets only that one go, since the other may still be
// running. Whichever goes last frees the rest of SDL (its hints and logs), which SDL_Quit
// alone does.
inline void releaseSdlSubsystem(Uint32 subsystem) {
    SDL_QuitSubSystem(subsystem);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace tarnok
