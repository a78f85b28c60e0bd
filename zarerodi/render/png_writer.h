// Writes 24-bit frames as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The buffers a run keeps from frame to frame: a 4K frame's rows are 25 MB, and fresh pages
// for them and their deflated copy every frame take several times as long as the frame.
struct PngWork {
  std::vector<uint8_t> rows;    // each row's filter byte, then red, green, blue
  std::vector<uint8_t> packed;  // the rows deflated
  std::vector<uint8_t> file;
};

// pixels: rows of blue, green, red bytes, stride bytes apart. Returns 0, or the errno of
// what failed; a file it could not finish is removed, so no truncated frame is left behind.
int WritePng(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height,
              int32_t stride, PngWork* work);
