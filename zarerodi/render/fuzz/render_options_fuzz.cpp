// Any command line: the parser either refuses it with a reason or yields options in range.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "zarerodi/engine/frame_workers.h"
#include "zarerodi/engine/zarerodis_state.h"
#include "zarerodi/render/render_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Arguments are separated by NUL bytes, as the system hands them over.
  std::vector<std::string> words(1, "zarerodi-render");
  // The first word takes the place of argv[0], which the parser skips. This second one collects
  // bytes up to the first NUL, so empty input still passes one empty argument, refused as lacking
  // a value.
  words.emplace_back();
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) words.emplace_back();
    else words.back().push_back(static_cast<char>(data[i]));
  }
  // The pointers borrow from words, so they are gathered only once it has stopped growing.
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  RenderOptions options;
  const std::string problem = ParseRenderOptions(static_cast<int>(argv.size()), argv.data(), &options);
  // With help set the parser accepts a missing folder, so the checks below would not hold.
  if (!problem.empty() || options.help) return 0;
  // threads has no lower limit here: main reads 0 as a request for one thread per processor.
  const bool inRange = options.width >= 4 && options.width <= kMaxClientWidth && options.height >= 1 &&
                       options.height <= kMaxClientHeight &&
                       int64_t{options.width} * options.height <= kMaxClientPixels &&
                       options.threads <= static_cast<uint32_t>(kMaxFrameThreads) &&
                       options.frames >= 1 && options.frames <= 100000 &&
                       options.shells >= 1 && options.shells <= 10 && options.sparks >= 1 &&
                       options.sparks <= 10000 && options.power >= 1 && options.power <= 10 &&
                       options.life >= 50 && options.life <= 1000 && options.blur <= 1 &&
                       options.air <= 1 && options.farView <= 1 && !options.outDir.empty();
  if (!inRange) std::abort();
  if (options.monitors.size() > static_cast<size_t>(kMaxMonitors)) std::abort();
  for (const MonitorArea& m : options.monitors) {
    // An area may touch the right or bottom edge of the frame but not cross it.
    if (m.width < 1 || m.height < 1 || m.left < 0 || m.top < 0 || m.left + m.width > options.width ||
        m.top + m.height > options.height) {
      std::abort();
    }
  }
  return 0;
}
