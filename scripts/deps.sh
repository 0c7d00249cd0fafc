#!/usr/bin/env bash
# Installs the Debian packages that are missing: with "play", only what building and playing
# the game need; with "web", only what building the web page needs (scripts/build-web);
# without, also what the tests need.
#   scripts/deps.sh [play|web]
set -euo pipefail
# The compiler and build tools, the terminal (ncursesw), the speaker and the window (SDL2, Xlib),
# the pixel renderer's PNG files and fonts (zlib, stb, the PC console font).
packages=(cmake g++ make pkg-config libncurses-dev libsdl2-dev libx11-dev zlib1g-dev libstb-dev
          console-data)
if [ "${1:-}" = "web" ]; then
    # Emscripten and the PC console font the page embeds.
    packages=(emscripten console-data)
elif [ "${1:-}" != "play" ]; then
    # GoogleTest; tmux for the terminal's tests; the package's checkers; a virtual X
    # display, a small window manager (full screen), xdotool and ImageMagick for the window's
    # tests, Xlib and XTest for its bench.
    packages+=(libgtest-dev tmux dpkg-dev lintian desktop-file-utils mandoc man-db
               xvfb xauth evilwm xdotool imagemagick libxtst-dev)
    # kitty, for the keypad through its keyboard protocol under the virtual display.
    packages+=(kitty)
    # The web page and its tests in a headless browser.
    packages+=(emscripten chromium chromium-driver python3-selenium)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
