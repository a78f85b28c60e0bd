#include "zarerodi/engine/frame_floor.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// As far ahead as the frame's sweep asks for the bytes it reads: the floor may not be slower
// for want of a hint the frame has. The address may lie past the block; a hint never faults.
constexpr size_t kPrefetchAhead = 4096;

// An opaque copy: the compiler may not drop a store of the value it just loaded.
template <typename V>
inline V Opaque(V v) {
#if defined(__SSE2__)
  if constexpr (sizeof(V) == 16) {
    __asm__("" : "+x"(v));
    return v;
  }
#endif
  __asm__("" : "+r"(v));
  return v;
}

void MoveBytes(uint8_t* drawn, uint8_t* smoke, size_t from, size_t to) {
  for (size_t b = from; b < to; ++b) {
    const uint8_t v = Opaque(drawn[b]);
    drawn[b] = v;
    smoke[b] = v;
  }
}

}  // namespace

void MoveFrameFloor(uint8_t* drawn, uint8_t* smoke, size_t bytes) {
#if defined(__SSE2__)
  // Streamed stores want a 16-byte aligned target; the bytes before it go one by one.
  size_t head = (16 - reinterpret_cast<uintptr_t>(smoke) % 16) % 16;
  if (head > bytes) head = bytes;
  MoveBytes(drawn, smoke, 0, head);
  size_t b = head;
  for (; b + 16 <= bytes; b += 16) {
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(drawn + b) + kPrefetchAhead), _MM_HINT_T0);
    const __m128i v = Opaque(_mm_loadu_si128(reinterpret_cast<const __m128i*>(drawn + b)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(drawn + b), v);
    _mm_stream_si128(reinterpret_cast<__m128i*>(smoke + b), v);
  }
  _mm_sfence();
  MoveBytes(drawn, smoke, b, bytes);
#else
  MoveBytes(drawn, smoke, 0, bytes);
#endif
}
