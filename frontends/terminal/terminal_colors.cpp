// How many colours the terminal is sent: the PC's own where the terminal can show them, as
// the window and the page draw them, else the terminal's 16 ANSI colours.
#include "frontends/terminal/terminal_colors.h"

#include <curses.h>

#include <cstdlib>

#include "render/pixel_renderer.h"  // the palette alone, a constant: nothing to link

namespace tarnok {

namespace {

// The six levels of each primary in the 256-colour cube.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int red(std::uint32_t rgb) {
    return static_cast<int>((rgb >> 16) & 0xFF);
}
int green(std::uint32_t rgb) {
    return static_cast<int>((rgb >> 8) & 0xFF);
}
int blue(std::uint32_t rgb) {
    return static_cast<int>(rgb & 0xFF);
}

int nearestLevel(int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
    return best;
}

// An extended terminfo capability given in any of its three forms (RGB is a flag in most
// entries, a number or a string in some).
bool hasExtendedCapability(const char* name) {
    if (tigetflag(name) > 0) return true;
    if (tigetnum(name) > 0) return true;
    const char* text = tigetstr(name);
    return text != nullptr && text != reinterpret_cast<const char*>(-1);
}

}  // namespace

ColorDepth colorDepthFor(ColorDepth asked, const ColorCues& cues) {
    if (asked != ColorDepth::Automatic) return asked;
    if (cues.colorTerm == "truecolor" || cues.colorTerm == "24bit" || cues.directColor)
        return ColorDepth::TrueColor;
    if (cues.colors >= 256) return ColorDepth::Cube256;
    return ColorDepth::Ansi16;
}

ColorCues readColorCues(const char* colorTerm) {
    ColorCues cues;
    if (colorTerm != nullptr) cues.colorTerm = colorTerm;
    cues.directColor = hasExtendedCapability("RGB") || hasExtendedCapability("Tc");
    cues.colors = tigetnum("colors");
    return cues;
}

// The cube holds every mix of the levels, so the nearest level of each primary makes the
// nearest colour.
int cubeColorOf(int pcColor) {
    const std::uint32_t rgb = kVgaPalette[static_cast<std::size_t>(pcColor & 15)];
    return 16 + 36 * nearestLevel(red(rgb)) + 6 * nearestLevel(green(rgb)) +
           nearestLevel(blue(rgb));
}

std::string directColorSequence(ColorDepth depth, int pcColor, bool background) {
    std::string sequence = background ? "\x1b[48;" : "\x1b[38;";
    if (depth == ColorDepth::Cube256)
        return sequence + "5;" + std::to_string(cubeColorOf(pcColor)) + "m";
    const std::uint32_t rgb = kVgaPalette[static_cast<std::size_t>(pcColor & 15)];
    return sequence + "2;" + std::to_string(red(rgb)) + ";" + std::to_string(green(rgb)) + ";" +
           std::to_string(blue(rgb)) + "m";
}

}  // namespace tarnok
