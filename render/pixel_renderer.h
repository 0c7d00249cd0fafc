#pragma once

// The VGA colour text screen in pixels: the visible page of a TextScreen, the blink phase
// and the cursor in; a 720 x 400 RGBA image out. No platform in here: the window, the
// browser page and the screenshot tool all draw through it.
//
// Use:
//     VgaFont font;                       // from loadVgaFont (font_file.h) or makeVgaFont
//     Frame frame = frameOf(screen, blinkPhaseAt(sinceStart));
//     if (frame != shown) { renderFrame(frame, font, pixels); shown = frame; }
//     ...sleep until nextBlinkChange(sinceStart) or a key...

#include <array>
#include <chrono>
#include <cstdint>
#include <span>

#include "frontends/shared/blink_clock.h"
#include "render/vga_font.h"
#include "screen/text_screen.h"

namespace tarnok {

constexpr int kCellWidth = 9;  // 8 glyph columns and the ninth of the VGA
constexpr int kCellHeight = kGlyphHeight;
constexpr int kImageWidth = kColumns * kCellWidth;  // 720
constexpr int kImageHeight = kRows * kCellHeight;   // 400
constexpr std::size_t kImageBytes = std::size_t{kImageWidth} * kImageHeight * 4;

// The 16 colours of the VGA's standard text palette as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Where the two blinks stand (BlinkPhase), on the one blink clock every frontend follows
// (frontends/shared/blink_clock.h): blinkPhaseAt, nextBlinkChange.

// Everything one image depends on, and nothing more: two equal frames give the same pixels,
// so a frontend redraws and presents only when the frame changed. frameOf drops what cannot
// show (the text phase when nothing blinks, the cursor when it is hidden or off).
struct Frame {
    Page page{};
    bool textBlinkOn = true;
    bool cursorShown = false;
    int cursorRow = 0;  // 1-based, 0 when not shown
    int cursorColumn = 0;
    int cursorTop = 0;  // pixel rows of the cell the cursor covers, 0-15
    int cursorBottom = -1;
    bool anyBlinking = false;  // some cell blinks: the text phase matters
};
bool operator==(const Frame& a, const Frame& b);

Frame frameOf(const TextScreen& screen, BlinkPhase phase);

// The cursor's pixel rows in the 16-row cell for the game's scan lines, given in the 8-row
// cell of the colour card, as the VGA BIOS scales them: a line of 8 becomes two of 16, except
// that a shape of one or two lines at the bottom stays as thick there (6-7 covers 14-15; the
// tall block 1-8 covers 2-15). False when the shape shows nothing (first beyond last).
bool cursorPixelRows(int firstScanLine, int lastScanLine, int& top, int& bottom);

// Draws the frame into rgba: kImageBytes bytes, rows top to bottom, each pixel R, G, B, A
// (A always 255).
void renderFrame(const Frame& frame, const VgaFont& font, std::span<std::uint8_t> rgba);

// Which cells of the screen to draw again, row by row.
using CellMask = std::array<std::array<bool, kColumns>, kRows>;

// Redraws only the cells that look different in frame than in shown, whose image rgba
// holds, and marks them in changed (the others are cleared). Returns how many changed: a
// blink or a cursor that moves touches a few cells, not the whole image.
int renderChanges(const Frame& shown, const Frame& frame, const VgaFont& font,
                  std::span<std::uint8_t> rgba, CellMask& changed);

}  // namespace tarnok
