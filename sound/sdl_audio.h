#pragma once

#include <SDL.h>

namespace tarnok {

// SDL's audio calls, taken from the SDL library loaded at run time rather than linked: a
// game that never sounds (--no-sound, --bell, over ssh, --version) then never loads SDL, nor
// the sound and display libraries SDL pulls in. In a program that links SDL already (the
// window), the loading finds that same library.
struct SdlAudio {
    decltype(&SDL_SetHint) setHint;
    decltype(&SDL_LogSetOutputFunction) logSetOutputFunction;
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_WasInit) wasInit;
    decltype(&SDL_Quit) quit;
    decltype(&SDL_OpenAudioDevice) openAudioDevice;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice;
    decltype(&SDL_TLSCleanup) tlsCleanup;
};

// Loads SDL the first time it is asked (from any thread) and keeps it loaded; nullptr when
// there is no SDL to load, and the game is then silent.
const SdlAudio* sdlAudio();

// SDL is shared by the speaker (audio) and the window (video): each starts only the
// subsystem it needs and lets only that one go, since the other may still be running.
// Whichever goes last frees the rest of SDL (its hints and logs), which SDL_Quit alone does.
void releaseSdlAudio(const SdlAudio& sdl);

}  // namespace tarnok
