#pragma once

namespace tarnok {

// On X11, SDL sends its wake-up messages to the window over a second connection of its own;
// one still on its way when the window is destroyed comes back as an error, and Xlib's
// default answer to an error is to end the process with status 1. Once the window is
// closing, errors about it are no longer of interest: from this call on they are ignored.
// Does nothing on other video drivers.
void ignoreX11ErrorsFromNowOn();

}  // namespace tarnok
