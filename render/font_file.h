#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/vga_font.h"

namespace tarnok {

// The PC console font Debian's console-data installs; it holds every code page 437 glyph.
inline constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

// Reads a font file, gzip-compressed or plain, into bytes. The one place zlib is used, so that
// a build without zlib (the browser's) can embed decompressed bytes instead.
bool readFontFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

// readFontFile, parsePsf and makeVgaFont in one; error names the file.
bool loadVgaFont(const std::string& path, VgaFont& font, std::string& error);

// The font the game draws with: the system's file at systemPath or, when that cannot
// be used, the copy built into the program from the same file. note then says why the
// built-in copy was taken; error says why neither would do.
bool loadDefaultVgaFont(VgaFont& font, std::string& error, std::string& note,
                        const std::string& systemPath = kDefaultFontPath);

}  // namespace tarnok
