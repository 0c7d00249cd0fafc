#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnok {

// The calls from the game into the page (page.js, saves.js). Each is a thin EM_JS bridge; the page
// keeps the canvas, the key listener, the sound and the saved-game storage. The two that
// wait hand control back to the browser until they are done (ASYNCIFY).

// Puts runs of cells of a 720 x 400 RGBA image on the canvas: spans holds count runs, each a
// 0-based row, first and last column; cells is how many cells they hold (the test hook
// counts them).
void browserDrawCells(const std::uint8_t* rgba, const int* spans, int count, int cells);
// Names the kind of place the game waits at to the key bar ("Turn", "Name", ...).
void browserKeyPlace(const char* place);
// A sentence of the game for the live region.
void browserSay(const char* sentence);
// The screen's readable rows, one a line, for the text mirror.
void browserMirror(const char* rows);
// Lets the browser run for up to ms milliseconds (less than 0: no time limit): until the
// timer, the page being closed, or, with wakeOnKey, a key for the game. Saved games written
// or deleted before it are stored first.
void browserSleep(double ms, bool wakeOnKey);
// Queues a square wave right after the ones queued before; returns the milliseconds until it
// has all but played, or -1 when there is no sound (not yet allowed, or none in the browser).
double browserTone(int hz, double seconds);
// Milliseconds since the last local midnight.
double browserTimeOfDayMs();
// Fills words with numbers from the browser's cryptographic generator.
void browserEntropy(std::uint32_t* words, std::size_t count);
// Mounts the saved-game folder (IndexedDB behind it) at path and loads what was stored.
void browserMountSaves(const char* path);
// Tells the page the game has ended, with the exit status and, after the tab was closed or
// reloaded during a game, where it was saved ("game saved as TARNOK3.DTA").
void browserGameEnded(int status, const char* farewell);

}  // namespace tarnok
