// Writes 24-bit frames as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// pixels: rows of blue, green, red bytes, stride bytes apart. Returns 0, or the errno of
// what failed; a file it could not finish is removed, so no truncated frame is left behind.
int WritePng(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height,
              int32_t stride, std::vector<uint8_t>* work);
