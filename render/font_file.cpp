#include "render/font_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "render/psf_font.h"

namespace tarnok {

namespace {

// A console font is a few kilobytes; a file that inflates past this is not one.
constexpr std::size_t kMaxFontBytes = 4u << 20;

}  // namespace

bool readFontFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    errno = 0;
    gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are
    if (file == nullptr) {
        error = "cannot open " + path + ": " + (errno != 0 ? std::strerror(errno) : "out of memory");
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
        if (bytes.size() > kMaxFontBytes) {
            error = path + " is too large to be a console font";
            gzclose(file);
            return false;
        }
    }
    gzclose(file);
    return true;
}

bool loadVgaFont(const std::string& path, VgaFont& font, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readFontFile(path, bytes, error)) return false;
    PsfFont psf;
    std::string why;
    if (!parsePsf(bytes, psf, why) || !makeVgaFont(psf, font, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace tarnok
