// SDL's starting and stopping is not safe from two threads at once, and the speaker runs a
// thread of its own beside the window's. These tests stand between the program and SDL: each
// call that starts or stops part of SDL, or sets its global state, is noted with the thread it
// came from and then passed on to SDL itself.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frontends/window/window_backend.h"
#include "sound/speaker.h"
#include "tests/sound/disk_audio.h"
#include "tests/terminal/tmux_pane.h"
#include "tests/window/x_display.h"

namespace {

struct SdlCall {
    std::string what;
    std::thread::id thread;
};

std::mutex callsMutex;
std::vector<SdlCall> calls;

void note(std::string what) {
    std::lock_guard lock(callsMutex);
    calls.push_back({std::move(what), std::this_thread::get_id()});
}

std::vector<SdlCall> takeCalls() {
    std::lock_guard lock(callsMutex);
    return std::exchange(calls, {});
}

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::string subsystems(Uint32 flags) {
    std::string names;
    if (flags & SDL_INIT_AUDIO) names += " audio";
    if (flags & SDL_INIT_VIDEO) names += " video";
    if (flags & ~(SDL_INIT_AUDIO | SDL_INIT_VIDEO)) names += " other";
    return names;
}

}  // namespace

// Defined in the program itself, these come before SDL's own for every call the program
// makes.
extern "C" {

int SDL_Init(Uint32 flags) {
    note("SDL_Init" + subsystems(flags));
    return real<int (*)(Uint32)>("SDL_Init")(flags);
}

int SDL_InitSubSystem(Uint32 flags) {
    note("SDL_InitSubSystem" + subsystems(flags));
    return real<int (*)(Uint32)>("SDL_InitSubSystem")(flags);
}

void SDL_QuitSubSystem(Uint32 flags) {
    note("SDL_QuitSubSystem" + subsystems(flags));
    real<void (*)(Uint32)>("SDL_QuitSubSystem")(flags);
}

void SDL_Quit(void) {
    note("SDL_Quit");
    real<void (*)()>("SDL_Quit")();
}

SDL_bool SDL_SetHint(const char* name, const char* value) {
    note(std::string("SDL_SetHint ") + name);
    return real<SDL_bool (*)(const char*, const char*)>("SDL_SetHint")(name, value);
}

void SDL_LogSetOutputFunction(SDL_LogOutputFunction callback, void* userdata) {
    note("SDL_LogSetOutputFunction");
    real<void (*)(SDL_LogOutputFunction, void*)>("SDL_LogSetOutputFunction")(callback, userdata);
}

}  // extern "C"

namespace tarnok::testing {
namespace {

bool any(const std::vector<SdlCall>& list, const std::string& what) {
    for (const SdlCall& c : list)
        if (c.what == what) return true;
    return false;
}

std::string offThread(const std::vector<SdlCall>& list, std::thread::id thread) {
    std::string out;
    for (const SdlCall& c : list)
        if (c.thread != thread) out += "  " + c.what + "\n";
    return out;
}

struct SdlThreads : ::testing::Test {
    TempDirectory directory;
    SdlThreads() {
        // SDL's disk driver: a sound device on any machine.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", directory.file("audio.raw").c_str(), 1);
        takeCalls();
    }
    // The window with its speaker on a display of its own.
    std::unique_ptr<WindowBackend> openWindow(VirtualDisplay& display, Speaker& speaker) {
        setenv("DISPLAY", display.name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        WindowOptions options;
        options.speaker = &speaker;
        options.handleSignals = false;
        std::string error;
        auto window = WindowBackend::open(options, error);
        EXPECT_TRUE(window) << error;
        return window;
    }
    // Everything that starts or stops SDL came from this thread, and SDL ended whole.
    void expectAllOnThisThread(const std::vector<SdlCall>& list) {
        EXPECT_TRUE(any(list, "SDL_InitSubSystem audio"));
        EXPECT_TRUE(any(list, "SDL_InitSubSystem video"));
        EXPECT_TRUE(any(list, "SDL_QuitSubSystem audio"));
        EXPECT_TRUE(any(list, "SDL_QuitSubSystem video"));
        EXPECT_TRUE(any(list, "SDL_Quit"));
        EXPECT_EQ("", offThread(list, std::this_thread::get_id()))
            << "these came from another thread than the window's";
        EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_EVERYTHING));
    }
};

// The window with sound through a whole life of the speaker: its first opening, a silence
// long enough for the device to be let go (and SDL's audio with it, while the video stays), a
// beep that takes both back, the end.
TEST_F(SdlThreads, TheWindowWithSoundStartsAndStopsSdlOnItsOwnThreadOnly) {
    VirtualDisplay display(800, 600);
    ASSERT_TRUE(display.started()) << "Xvfb did not start";
    {
        Speaker speaker;
        auto window = openWindow(display, speaker);
        ASSERT_TRUE(window);
        TextScreen screen;
        screen.backend = window.get();
        window->present(screen);
        // However long a loaded machine takes over it; a minute is not a matter of load.
        for (int i = 0; i < 6000 && !speaker.isOpen(); ++i)
            window->pause(std::chrono::milliseconds(10));
        ASSERT_TRUE(speaker.isOpen()) << "the disk driver's device did not open";
        window->beep();
        window->pause(Speaker::kIdleClose);
        for (int i = 0; i < 600 && SDL_WasInit(SDL_INIT_AUDIO) != 0; ++i)
            window->pause(std::chrono::milliseconds(100));
        EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO)) << "SDL's audio stayed up without a device";
        EXPECT_NE(0u, SDL_WasInit(SDL_INIT_VIDEO));
        window->beep();  // the device, let go in the silence, is taken back
        EXPECT_EQ(2, speaker.deviceOpenings());
        window->shutdown();
    }
    expectAllOnThisThread(takeCalls());
}

// No device to be had (the disk driver cannot write its file): SDL's audio, started beside
// the window, is stopped again on the window's thread, and beeps are silent.
TEST_F(SdlThreads, WithoutADeviceTheWindowStopsSdlsAudioAgain) {
    setenv("SDL_DISKAUDIOFILE", directory.file("no-such-folder/audio.raw").c_str(), 1);
    VirtualDisplay display(800, 600);
    ASSERT_TRUE(display.started()) << "Xvfb did not start";
    {
        Speaker speaker;
        auto window = openWindow(display, speaker);
        ASSERT_TRUE(window);
        TextScreen screen;
        screen.backend = window.get();
        window->present(screen);
        for (int i = 0; i < 6000 && SDL_WasInit(SDL_INIT_AUDIO) != 0; ++i)
            window->pause(std::chrono::milliseconds(10));
        EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO)) << "SDL's audio stayed up without a device";
        EXPECT_NE(0u, SDL_WasInit(SDL_INIT_VIDEO));
        EXPECT_FALSE(speaker.isOpen());
        window->beep();
        EXPECT_EQ(0, speaker.deviceOpenings());
        window->shutdown();
    }
    expectAllOnThisThread(takeCalls());
}

// The terminal has no SDL of its own: the speaker's thread alone starts and stops it, and the
// game's thread, which only asks for tones, never touches it.
TEST_F(SdlThreads, WithoutTheWindowOnlyTheSpeakersThreadStartsAndStopsSdl) {
    {
        Speaker speaker;
        speaker.openInBackground();
        ASSERT_TRUE(speaker.open());
        EXPECT_TRUE(speaker.beep());
        std::this_thread::sleep_for(Speaker::kIdleClose);
        ASSERT_TRUE(waitUntilDeviceLetGo(getpid(), directory.file("audio.raw")));
        EXPECT_TRUE(speaker.beep());
        EXPECT_EQ(2, speaker.deviceOpenings());
        speaker.close();
    }
    const auto list = takeCalls();
    ASSERT_TRUE(any(list, "SDL_InitSubSystem audio"));
    EXPECT_TRUE(any(list, "SDL_Quit"));
    bool oneThread = true;
    for (const SdlCall& c : list)
        oneThread = oneThread && c.thread == list.front().thread;
    EXPECT_TRUE(oneThread);
    EXPECT_NE(std::this_thread::get_id(), list.front().thread);
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_EVERYTHING));
}

}  // namespace
}  // namespace tarnok::testing
