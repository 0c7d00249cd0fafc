#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "render/font_file.h"
#include "render/pixel_renderer.h"
#include "screen/text_screen.h"

namespace tarnok {
namespace {

using namespace std::chrono_literals;

struct RendererTest : ::testing::Test {
    VgaFont font;
    TextScreen screen;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kImageBytes);

    RendererTest() {
        std::string error;
        EXPECT_TRUE(loadVgaFont(kDefaultFontPath, font, error)) << error;
    }
    void put(int row, int column, std::uint8_t code, int foreground, int background = 0) {
        screen.pages[screen.visiblePage][row - 1][column - 1] =
            Cell{code, makeAttr(foreground, background)};
    }
    void render(BlinkPhase phase = {}) { renderFrame(frameOf(screen, phase), font, pixels); }
    // Colour of pixel x, y of a cell (1-based cell, 0-based pixel) as 0xRRGGBB.
    std::uint32_t at(int row, int column, int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>((row - 1) * kCellHeight + y) * kImageWidth +
                               static_cast<std::size_t>((column - 1) * kCellWidth + x)) *
                              4;
        EXPECT_EQ(0xFF, pixels[i + 3]);
        return (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
    }
    // The cell's nine columns in one row as a text of '#' (colour) and '.' (background).
    std::string cellRow(int row, int column, int y, std::uint32_t background) const {
        std::string out;
        for (int x = 0; x < kCellWidth; ++x)
            out += at(row, column, x, y) == background ? '.' : '#';
        return out;
    }
};

// The sixteen colours as a VGA shows them, brown included, on every background.
TEST_F(RendererTest, DrawsTheSixteenColoursOfTheVgaPalette) {
    const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int colour = 0; colour < 16; ++colour) {
        put(1, colour + 1, 0xDB, colour, 7 - colour % 8);  // full block: all foreground
        put(2, colour + 1, ' ', 15, colour % 8);           // blank: all background
    }
    render();
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(colour);
        EXPECT_EQ(expected[colour], at(1, colour + 1, 0, 0));
        EXPECT_EQ(expected[colour], at(1, colour + 1, 7, 15));
        EXPECT_EQ(expected[colour], at(1, colour + 1, 8, 5));  // the ninth column joins
        EXPECT_EQ(expected[colour % 8], at(2, colour + 1, 4, 8));
    }
    EXPECT_EQ(0x000000u, at(25, 80, 8, 15));  // untouched cells: blank 7 on 0
}

// The ninth column repeats the eighth for the codes 0xC0-0xDF, so that lines, crossings and
// the block glyphs of the dice join, and is background for everything else (the shades, the
// single vertical line and corners below 0xC0, letters).
TEST_F(RendererTest, NinthColumnJoinsLineGlyphsOnly) {
    const struct {
        std::uint8_t code;
        bool joins;
    } cases[] = {{0xC4, true},  {0xC5, true},  {0xC0, true},  {0xDF, true},
                 {0xDB, true},  {0xB2, false}, {0xB3, false}, {0xBF, false},
                 {0xE0, false}, {'A', false},  {0xCD, true}};
    int column = 1;
    for (const auto& c : cases)
        put(5, column++, c.code, 7);
    render();
    column = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        int lit = 0;
        for (int y = 0; y < kCellHeight; ++y) {
            const std::string line = cellRow(5, column, y, 0x000000);
            if (line[7] == '#') ++lit;
            EXPECT_EQ(c.joins ? line[7] : '.', line[8]) << "row " << y << ": " << line;
        }
        if (c.joins) {
            EXPECT_GT(lit, 0);  // there was something to repeat
        }
        ++column;
    }
    // ─ then ┼ side by side: the horizontal line runs unbroken across both cells.
    put(6, 1, 0xC4, 7);
    put(6, 2, 0xC5, 7);
    put(6, 3, 0xC4, 7);
    render();
    int lineRow = -1;
    for (int y = 0; y < kCellHeight && lineRow < 0; ++y)
        if (cellRow(6, 1, y, 0) == "#########") lineRow = y;
    ASSERT_GE(lineRow, 0);
    EXPECT_EQ("#########", cellRow(6, 2, lineRow, 0));
    EXPECT_EQ("#########", cellRow(6, 3, lineRow, 0));
    // The full block fills all nine columns; the dark shade, outside the range, leaves the
    // ninth blank in every row.
    put(7, 1, 0xDB, 7);
    put(7, 2, 0xB2, 7);
    render();
    for (int y = 0; y < kCellHeight; ++y) {
        EXPECT_EQ("#########", cellRow(7, 1, y, 0)) << y;
        EXPECT_EQ('.', cellRow(7, 2, y, 0)[8]) << y;
    }
}

// A blinking cell shows its glyph in one phase and its background in the other; cells that
// do not blink stay. Without a blinking cell the phase makes no difference to the frame.
TEST_F(RendererTest, BlinkingCellsTurnToBackgroundInTheOffPhase) {
    put(3, 3, 0xDB, 15 | 16, 1);  // blinking white on blue
    put(3, 4, 0xDB, 14, 1);
    render({true, true});
    EXPECT_EQ(0xFFFFFFu, at(3, 3, 3, 3));
    render({false, true});
    for (int y = 0; y < kCellHeight; ++y)
        EXPECT_EQ(".........", cellRow(3, 3, y, 0x0000AA)) << y;
    EXPECT_EQ(0xFFFF55u, at(3, 4, 3, 3));

    EXPECT_FALSE(frameOf(screen, {true, true}) == frameOf(screen, {false, true}));
    put(3, 3, 0xDB, 15, 1);
    EXPECT_TRUE(frameOf(screen, {true, true}) == frameOf(screen, {false, true}));
    // The page shown is the visible one, not the one drawn on.
    const Frame before = frameOf(screen, {});
    screen.activePage = 1;
    print(screen, "x");
    EXPECT_TRUE(before == frameOf(screen, {}));
    screen.visiblePage = 1;
    EXPECT_FALSE(before == frameOf(screen, {}));
}

// The cursor: the underline on the cell's last two pixel rows, the tall block from row 2
// down, both nine columns wide in the cell's foreground, blinking with the cursor phase.
TEST_F(RendererTest, CursorShapesCoverTheirRowsAndBlink) {
    const struct {
        int first, last;
        int top, bottom;
    } shapes[] = {{6, 7, 14, 15}, {1, 8, 2, 15}, {0, 7, 0, 15}, {3, 4, 6, 9}, {7, 7, 15, 15}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.first * 10 + shape.last);
        int top = -1;
        int bottom = -1;
        ASSERT_TRUE(cursorPixelRows(shape.first, shape.last, top, bottom));
        EXPECT_EQ(shape.top, top);
        EXPECT_EQ(shape.bottom, bottom);
    }
    int top = 0;
    int bottom = 0;
    EXPECT_FALSE(cursorPixelRows(7, 6, top, bottom));

    put(12, 40, ' ', 14, 4);  // yellow on red
    moveCursor(screen, 12, 40);
    setCursorShape(screen, 6, 7);
    render();  // hidden
    EXPECT_EQ(".........", cellRow(12, 40, 15, 0xAA0000));
    showCursor(screen, true);
    for (const auto& [first, last, fromRow] : {std::tuple{6, 7, 14}, std::tuple{1, 8, 2}}) {
        setCursorShape(screen, first, last);
        render({true, true});
        for (int y = 0; y < kCellHeight; ++y)
            EXPECT_EQ(y >= fromRow ? "#########" : ".........", cellRow(12, 40, y, 0xAA0000)) << y;
        EXPECT_EQ(0xFFFF55u, at(12, 40, 8, 15));
        render({true, false});
        for (int y = 0; y < kCellHeight; ++y)
            EXPECT_EQ(".........", cellRow(12, 40, y, 0xAA0000)) << y;
    }
    EXPECT_TRUE(frameOf(screen, {true, false}) == frameOf(screen, {false, false}));
}

// Redrawing only what changed gives the same image as drawing everything, and touches only
// the cells that look different: a text change, a blink, the cursor moving or blinking.
TEST_F(RendererTest, ChangesRedrawOnlyTheCellsThatLookDifferent) {
    put(1, 1, 'A', 7);
    put(5, 10, 'B', 12 | 16, 1);  // blinking
    moveCursor(screen, 20, 30);
    showCursor(screen, true);
    const struct {
        const char* what;
        void (*change)(TextScreen&);
        BlinkPhase phase;
        std::vector<std::pair<int, int>> cells;  // 1-based row, column
    } steps[] = {
        {"nothing", [](TextScreen&) {}, {true, true}, {}},
        {"text",
         [](TextScreen& s) {
             s.pages[0][0][1] = Cell{'C', 0x1E};
         },
         {true, true},
         {{1, 2}}},
        {"same code, new colour",
         [](TextScreen& s) { s.pages[0][0][0].attr = 0x0E; },
         {true, true},
         {{1, 1}}},
        {"cursor blinks off", [](TextScreen&) {}, {true, false}, {{20, 30}}},
        {"text blinks off", [](TextScreen&) {}, {false, false}, {{5, 10}}},
        {"cursor moves and shows",
         [](TextScreen& s) { moveCursor(s, 21, 31); },
         {false, true},
         {{21, 31}}},
        {"cursor changes shape",
         [](TextScreen& s) { setCursorShape(s, 1, 8); },
         {false, true},
         {{21, 31}}},
        {"cursor hidden, text on",
         [](TextScreen& s) { showCursor(s, false); },
         {true, true},
         {{5, 10}, {21, 31}}},
    };
    Frame shown = frameOf(screen, {true, true});
    renderFrame(shown, font, pixels);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(screen);
        const Frame next = frameOf(screen, step.phase);
        CellMask changed{};
        changed[24][79] = true;  // cleared when it did not change
        EXPECT_EQ(static_cast<int>(step.cells.size()),
                  renderChanges(shown, next, font, pixels, changed));
        int marked = 0;
        for (const auto& row : changed)
            for (bool cell : row)
                marked += cell;
        EXPECT_EQ(static_cast<int>(step.cells.size()), marked);
        for (const auto& [row, column] : step.cells)
            EXPECT_TRUE(changed[row - 1][column - 1]) << row << "," << column;
        std::vector<std::uint8_t> whole(kImageBytes);
        renderFrame(next, font, whole);
        EXPECT_TRUE(whole == pixels);
        shown = next;
    }
}

// 70 frames a second: the cursor changes every 8 frames, blinking text every 16; the next
// change is the first moment the phase differs.
TEST(BlinkTiming, PhasesFollowTheVgaFrameCount) {
    const auto frames = [](double n) {
        return std::chrono::nanoseconds(static_cast<std::int64_t>(n * 1e9 / 70));
    };
    const struct {
        double frame;
        bool text, cursor;
    } cases[] = {{0, true, true},
                 {7.99, true, true},
                 {8.01, true, false},
                 {16.01, false, true},
                 {24.5, false, false},
                 {32.01, true, true},
                 {70 * 3600 + 0.5, (70 * 3600 / 16) % 2 == 0, (70 * 3600 / 8) % 2 == 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const BlinkPhase phase = blinkPhaseAt(frames(c.frame));
        EXPECT_EQ(c.text, phase.text);
        EXPECT_EQ(c.cursor, phase.cursor);
    }
    std::chrono::nanoseconds t{0};
    for (int change = 1; change <= 8; ++change) {
        const auto next = nextBlinkChange(t);
        EXPECT_GT(next, t);
        EXPECT_NEAR(change * 8e9 / 70, static_cast<double>(next.count()), 1.0);
        const BlinkPhase before = blinkPhaseAt(next - 1ns);
        const BlinkPhase after = blinkPhaseAt(next);
        EXPECT_NE(before.cursor, after.cursor);
        EXPECT_EQ(change % 2 == 0, before.text != after.text);
        t = next;
    }
    EXPECT_EQ(nextBlinkChange(0ns), nextBlinkChange(frames(7.5)));
}

}  // namespace
}  // namespace tarnok
