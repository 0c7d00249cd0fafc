/*
 * Turns font bytes into a VgaFont through parsePsf and makeVgaFont, the same two steps whether the
 * bytes came from disk or from the program itself. The default loader tries the system path first
 * and turns to the built-in bytes only after that has failed, keeping the first failure's reason
 * for the note or the final error.
 */
#include "render/font_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "render/builtin_font.h"
#include "render/psf_font.h"

namespace tarnok {

namespace {

// A console font is a few kilobytes; a file that inflates past this is not one.
constexpr std::size_t kMaxFontBytes = 4u << 20;

}  // namespace

bool readFontFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    // gzopen can return null without setting errno when memory runs out, so errno has to start at
    // 0; otherwise a stale value from an earlier call would be reported as the reason.
    errno = 0;
    gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are
    if (file == nullptr) {
        error =
            "cannot open " + path + ": " + (errno != 0 ? std::strerror(errno) : "out of memory");
        return false;
    }
    std::uint8_t chunk[16384];
    for (;;) {
        const int got = gzread(file, chunk, sizeof chunk);
        if (got < 0) {
            int code = 0;
            error = "cannot read " + path + ": " + gzerror(file, &code);
            gzclose(file);
            return false;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Tested on the decompressed size after each chunk, so a small file that inflates
        // enormously stops at most one chunk past the limit.
        if (bytes.size() > kMaxFontBytes) {
            error = path + " is too large to be a console font";
            gzclose(file);
            return false;
        }
    }
    gzclose(file);
    return true;
}

namespace {

bool fontFromBytes(std::span<const std::uint8_t> bytes, VgaFont& font, std::string& error) {
    PsfFont psf;
    return parsePsf(bytes, psf, error) && makeVgaFont(psf, font, error);
}

}  // namespace

bool loadVgaFont(const std::string& path, VgaFont& font, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readFontFile(path, bytes, error)) return false;
    std::string why;
    if (!fontFromBytes(bytes, font, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

bool loadDefaultVgaFont(VgaFont& font, std::string& error, std::string& note,
                        const std::string& systemPath) {
    // Emptied before anything is tried, so after a true return a non-empty note means the built-in
    // font was taken.
    note.clear();
    std::string systemError;
    if (loadVgaFont(systemPath, font, systemError)) return true;
    const std::span<const std::uint8_t> builtIn = builtInFont();
    std::string why;
    if (builtIn.empty()) {
        error = systemError + " (and this build has no font of its own)";
        return false;
    }
    if (!fontFromBytes(builtIn, font, why)) {
        error = systemError + "; the built-in font: " + why;
        return false;
    }
    note = systemError + "; using the font built into the program";
    return true;
}

}  // namespace tarnok
