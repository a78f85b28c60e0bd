#include "zarerodi/render/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>

namespace {

// PNG stores numbers with the high byte first: 0x01020304 becomes 01 02 03 04.
void PutWord(std::vector<uint8_t>* out, uint32_t v) {
  const uint8_t bytes[] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                           static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  out->insert(out->end(), bytes, bytes + 4);
}

void PutChunk(std::vector<uint8_t>* out, const char type[4], const uint8_t* data, size_t bytes) {
  PutWord(out, static_cast<uint32_t>(bytes));
  // The length counts the data alone, while the checksum covers type and data, so the start is
  // noted after the length. It is an index because inserting may move the buffer.
  const size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data, data + bytes);
  PutWord(out, static_cast<uint32_t>(crc32(0, out->data() + start, static_cast<uInt>(bytes + 4))));
}

}  // namespace

int WritePng(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height,
              int32_t stride, PngWork* work) {
  // Filter byte 0 per row, then red, green, blue: every byte written, so none need clearing.
  const size_t rowBytes = static_cast<size_t>(width) * 3 + 1;
  std::vector<uint8_t>& raw = work->rows;
  raw.resize(rowBytes * height);
  for (int32_t row = 0; row < height; ++row) {
    uint8_t* out = raw.data() + row * rowBytes;
    const uint8_t* in = pixels + static_cast<size_t>(row) * stride;
    *out++ = 0;
    for (int32_t column = 0; column < width; ++column, in += 3) {
      *out++ = in[2];
      *out++ = in[1];
      *out++ = in[0];
    }
  }
  uLongf packedBytes = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t>& packed = work->packed;
  packed.resize(packedBytes);
  // With a buffer of compressBound bytes, running out of memory is the only way it fails.
  if (compress2(packed.data(), &packedBytes, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    return ENOMEM;
  }

  std::vector<uint8_t>& file = work->file;
  file.clear();
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  file.insert(file.end(), signature, signature + 8);
  std::vector<uint8_t> header;
  PutWord(&header, static_cast<uint32_t>(width));
  PutWord(&header, static_cast<uint32_t>(height));
  const uint8_t format[] = {8, 2, 0, 0, 0};  // 8 bits, truecolour, deflate, no filter, no interlace
  header.insert(header.end(), format, format + 5);
  PutChunk(&file, "IHDR", header.data(), header.size());
  PutChunk(&file, "IDAT", packed.data(), packedBytes);
  PutChunk(&file, "IEND", nullptr, 0);

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return errno;
  int error = 0;
  if (std::fwrite(file.data(), 1, file.size(), f) != file.size()) error = errno;
  // A full disk may show only when the last buffered bytes go out, at close.
  if (std::fclose(f) != 0 && error == 0) error = errno;
  if (error != 0) std::remove(path.c_str());
  return error;
}
