// A build with the window: the window lives in a module of its own, loaded only when the
// window is chosen, so that the terminal game never maps SDL's video, Xlib or the pixel
// renderer. The module sits beside the program in the build folder, and in the library
// folder beside the games folder once installed.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/frontends.h"

namespace tarnok {

namespace {

constexpr const char* kModuleName = "tarnok-window.so";

// The folder the running program is in, from the kernel rather than argv[0].
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? "." : program.substr(0, slash);
}

void* loadWindowModule(std::string& error) {
    const std::string folder = programFolder();
    for (const std::string& path :
         {folder + "/" + kModuleName, folder + "/" TARNOK_WINDOW_MODULE_DIR "/" + kModuleName}) {
        if (access(path.c_str(), F_OK) != 0) continue;
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
        const char* why = dlerror();
        error = why != nullptr ? why : path;
        return nullptr;
    }
    error = std::string("the window's part of the game (") + kModuleName + ") is not installed";
    return nullptr;
}

}  // namespace

bool haveWindow() {
    return true;
}

int playInWindow(const ProgramOptions& options) {
    std::string error;
    void* module = loadWindowModule(error);
    using Play = int (*)(const ProgramOptions*);
    const auto play =
        module != nullptr ? reinterpret_cast<Play>(dlsym(module, "tarnok_play_window")) : nullptr;
    if (play == nullptr) {
        if (error.empty()) error = "the window's part of the game is damaged";
        std::fprintf(stderr, "tarnok: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    // Never unloaded: SDL's threads and handlers may outlive the call by a moment.
    return play(&options);
}

}  // namespace tarnok
