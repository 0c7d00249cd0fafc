#include "sound/sdl_audio.h"

#include <dlfcn.h>

namespace tarnok {

namespace {

// SDL 2's library name has stayed the same through every 2.x release.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// A program that links SDL itself is served by the SDL it links (and by whatever stands in
// front of it there, as a test's interposed calls); otherwise by the library just loaded.
template <typename Call>
bool take(void* library, const char* name, Call& call) {
    void* found = dlsym(RTLD_DEFAULT, name);
    if (found == nullptr) found = dlsym(library, name);
    call = reinterpret_cast<Call>(found);
    return call != nullptr;
}

bool load(SdlAudio& sdl) {
    // Never let go again: SDL's threads and hints outlive any one speaker.
    void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    return take(library, "SDL_SetHint", sdl.setHint) &&
           take(library, "SDL_LogSetOutputFunction", sdl.logSetOutputFunction) &&
           take(library, "SDL_InitSubSystem", sdl.initSubSystem) &&
           take(library, "SDL_QuitSubSystem", sdl.quitSubSystem) &&
           take(library, "SDL_WasInit", sdl.wasInit) && take(library, "SDL_Quit", sdl.quit) &&
           take(library, "SDL_OpenAudioDevice", sdl.openAudioDevice) &&
           take(library, "SDL_PauseAudioDevice", sdl.pauseAudioDevice) &&
           take(library, "SDL_CloseAudioDevice", sdl.closeAudioDevice) &&
           take(library, "SDL_TLSCleanup", sdl.tlsCleanup);
}

}  // namespace

const SdlAudio* sdlAudio() {
    static SdlAudio sdl{};
    static const bool loaded = load(sdl);
    return loaded ? &sdl : nullptr;
}

void releaseSdlAudio(const SdlAudio& sdl) {
    sdl.quitSubSystem(SDL_INIT_AUDIO);
    if (sdl.wasInit(SDL_INIT_EVERYTHING) == 0) sdl.quit();
}

}  // namespace tarnok
