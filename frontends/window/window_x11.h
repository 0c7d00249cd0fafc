#pragma once

namespace tarnok {

// On X11, SDL sends its wake-up messages to the window over a second connection of its own,
// and one still on its way when the window is destroyed comes back as an error when SDL
// closes that connection. Xlib's default answer to an error is to end the process with
// status 1, which would turn every end of the game into a failure.

// Puts a handler of ours in front of Xlib's default one; call before SDL's video starts, so
// that SDL keeps it as the handler it restores at its end. Until the window closes, errors
// go on to the default handler as before.
void watchX11Errors();
// From now on the window is closing and X errors are of no more interest: they are ignored.
void ignoreX11ErrorsFromNowOn();

}  // namespace tarnok
