// Writes 24-bit frames as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// pixels: rows of blue, green, red bytes, stride bytes apart. Returns false on a write error.
bool WritePng(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height,
              int32_t stride, std::vector<uint8_t>* work);
