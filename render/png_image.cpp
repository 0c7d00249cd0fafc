/*
 * Converts between PNG files and tightly packed four-byte pixels by way of the stb single-header
 * libraries, whose implementations are compiled here as static functions, with the reader limited
 * to PNG. The warning switches apply only to those two headers.
 */
#include "render/png_image.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace tarnok {

bool writePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height,
              std::string& error) {
    // The signs are tested before the conversion to size_t, where a negative width would become a
    // huge number. A 720 x 400 image needs 1152000 bytes; a longer buffer is accepted and its tail
    // ignored.
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * height * 4) {
        error = "no image to write";
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool readPng(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height,
             std::string& error) {
    int channels = 0;
    // The last argument asks for four channels whatever the file holds; channels receives the
    // file's own count, which is not needed.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = "cannot read " + path + ": " + stbi_failure_reason();
        return false;
    }
    rgba.assign(pixels, pixels + std::size_t(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace tarnok
