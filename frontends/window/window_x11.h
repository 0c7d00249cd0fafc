#pragma once

#include <chrono>
#include <string>

struct SDL_Window;
struct _XDisplay;

namespace tarnok {

// X11's ways of failing, answered so that the game is never lost to them. Xlib's default
// answer to an X error, and to the loss of the connection, is to end the process with status
// 1: a game in progress would go unsaved.
//
// - An X error (a BadWindow about the game's window, which someone destroyed) means the
//   window can no longer be trusted: the display counts as lost.
// - The connection breaking (the X server gone, `xdotool windowkill`) is taken by Xlib's exit
//   handler (libX11 1.7 and later), which returns instead of ending the process; Xlib then
//   leaves the dead connection alone.
// Either way the window's game is told, as if the player had gone (the hang-up), saves, and
// no further call goes to SDL's video or to X.
//
// SDL sends its wake-up messages to the window over a second connection of its own, and one
// still on its way when the window is destroyed comes back as an error when SDL closes that
// connection: once the window is closing, errors are of no more interest.

// Puts handlers of ours in front of Xlib's defaults; call before SDL's video starts, so that
// SDL keeps them as the handlers it restores at its end.
void watchX11Errors();
// The window's own connection to the X server, as SDL opened it.
struct X11Connection {
    _XDisplay* display = nullptr;  // none when SDL's video is not X11's
    int fd = -1;
};
// The window's own connection, once SDL has opened it: its loss is answered as above.
X11Connection watchX11Connection(SDL_Window* window);
// Why a sleep on the connection ended.
enum class X11Wake { Time, Input, Other };
// Sleeps until the server sends something (an event, an error), the connection breaks, the
// other descriptor (-1 for none) has something to read, or the time is up; first it sends
// what waits to be sent, and comes back at once when events already wait to be handled. A
// connection found broken counts as lost from then on (x11ConnectionLost).
X11Wake sleepOnX11(const X11Connection& connection, int other, std::chrono::milliseconds timeout);
// The display has been lost (an X error or a broken connection) since watchX11Errors.
bool x11DisplayLost();
// The connection itself is broken: nothing may be sent on it any more.
bool x11ConnectionLost();
// What happened to it, for the player: "the X server's connection was lost", "X error 3
// (BadWindow)". "" while it is there.
std::string x11LossReason();
// Requests of ours that may fail (a pixmap the server has no room for) without the display
// counting as lost: those sent between the two calls. The end waits for the server's
// answer, and tells whether all of them went through.
void beginQuietX11Requests(_XDisplay* display);
bool endQuietX11Requests(_XDisplay* display);
// From now on the window is closing and X errors are of no more interest: they are ignored.
void ignoreX11ErrorsFromNowOn();

}  // namespace tarnok
