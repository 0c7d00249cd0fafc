#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarnok {

// RGBA images (R, G, B, A per pixel, rows top to bottom) to and from PNG files.
bool writePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height,
              std::string& error);
bool readPng(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height,
             std::string& error);

}  // namespace tarnok
