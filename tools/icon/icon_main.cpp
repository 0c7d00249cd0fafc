// tarnok-icon: writes the program's icon, a die drawn by the pixel renderer, as a PNG of the
// given size. scripts/make-images makes the installed sizes with it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/font_file.h"
#include "render/png_image.h"
#include "tools/icon/die_icon.h"

int main(int argc, char** argv) {
    std::string font = tarnok::kDefaultFontPath;
    int first = 1;
    if (argc == 5 && std::string(argv[1]) == "--font") {
        font = argv[2];
        first = 3;
    }
    if (argc - first != 2) {
        std::fputs("usage: tarnok-icon [--font PATH] SIZE OUT.png\n", stderr);
        return 2;
    }
    const int size = std::atoi(argv[first]);
    if (size < 16 || size > 1024) {
        std::fputs("tarnok-icon: SIZE is 16 to 1024 pixels\n", stderr);
        return 2;
    }
    tarnok::VgaFont vga;
    std::string error;
    if (!tarnok::loadVgaFont(font, vga, error)) {
        std::fprintf(stderr, "tarnok-icon: %s\n", error.c_str());
        return 1;
    }
    const auto icon = tarnok::renderDieIcon(vga, size);
    if (!tarnok::writePng(argv[first + 1], icon, size, size, error)) {
        std::fprintf(stderr, "tarnok-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
