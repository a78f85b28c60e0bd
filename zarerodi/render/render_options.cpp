/*
 * Turns the command line into a RenderOptions, or into a message saying why it was refused; an
 * empty string means success. ParseRenderOptions walks the arguments as pairs of name and value,
 * hands sizes and monitor lists to their own parsers, and looks up names it does not handle itself
 * in a table of ranges. Checks that depend on several options wait until the walk is over. Values
 * are stored as they are read, so after a refusal the options may be partly filled.
 */
#include "zarerodi/render/render_options.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "zarerodi/engine/frame_workers.h"
#include "zarerodi/engine/zarerodis_state.h"

const char kRenderUsage[] =
    "usage: zarerodi-render --out DIR [--size WxH] [--frames N] [--shells 1-10]\n"
    "                       [--sparks 1-10000] [--power 1-10] [--life 50-1000]\n"
    "                       [--blur 0|1] [--air 0|1] [--far 0|1] [--seed S] [--threads 1-16]\n"
    "                       [--monitors WxH+X+Y,...]\n"
    "Writes DIR/frame-0001.png ... and prints the engine time of every frame.\n"
    "--size: 4x1 to 16384x16384, at most 67108864 pixels. Frames larger than 3840x2160\n"
    "are shared among --threads threads (one per processor by default), with the same result.\n"
    "--monitors names up to 16 monitors within --size, as a saver over several monitors sees\n"
    "them: each shell then bursts over one monitor in turn. One monitor changes nothing.\n"
    "With --seed the run is the same every time.\n";

namespace {

// from_chars takes no plus sign, leading space or 0x prefix, and the end test refuses trailing
// text, so "+5" and "5a" both fail. So does a number above 4294967295.
bool ReadNumber(std::string_view text, uint32_t* value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// The settings a screen saver accepts, so a render shows what the saver can show.
struct RangeOption {
  const char* name;
  // A pointer to member lets one piece of code store any option in the table; it needs every such
  // field to be a uint32_t.
  uint32_t RenderOptions::*field;
  uint32_t low;
  uint32_t high;
};
constexpr RangeOption kRangeOptions[] = {
    {"--shells", &RenderOptions::shells, 1, 10},  {"--sparks", &RenderOptions::sparks, 1, 10000},
    {"--power", &RenderOptions::power, 1, 10},    {"--life", &RenderOptions::life, 50, 1000},
    {"--blur", &RenderOptions::blur, 0, 1},       {"--air", &RenderOptions::air, 0, 1},
    {"--far", &RenderOptions::farView, 0, 1},
    {"--threads", &RenderOptions::threads, 1, kMaxFrameThreads},
};

// Digits only; a number too large for 32 bits reads as UINT32_MAX, so that the size is
// refused as too large rather than as malformed.
bool ReadDimension(std::string_view text, uint32_t* value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  // On overflow from_chars still moves end past all the digits but leaves *value alone, so this
  // test works for huge numbers too and the next line has to set the value itself.
  if (end != text.data() + text.size()) return false;
  if (error == std::errc::result_out_of_range) *value = UINT32_MAX;
  return error == std::errc() || error == std::errc::result_out_of_range;
}

std::string ParseSize(std::string_view text, RenderOptions* options) {
  const size_t x = text.find('x');
  uint32_t w = 0, h = 0;
  // The split is at the first x, so "8x8x8" leaves "8x8" as the height, which is refused.
  if (x == std::string_view::npos || !ReadDimension(text.substr(0, x), &w) ||
      !ReadDimension(text.substr(x + 1), &h)) {
    return "--size wants WIDTHxHEIGHT, for example 1920x1080";
  }
  // The frame shows whole groups of 4 columns; the engine's largest frames, a virtual screen
  // of several monitors.
  if (w < 4 || w > static_cast<uint32_t>(kMaxClientWidth) || h < 1 ||
      h > static_cast<uint32_t>(kMaxClientHeight) || int64_t{w} * h > kMaxClientPixels) {
    // 16384x4096 is exactly 67108864 pixels and passes; 16384x16384 keeps to both side limits but
    // is refused for its area.
    return "--size must lie within 4x1 and 16384x16384 and hold at most 67108864 pixels";
  }
  options->width = static_cast<int32_t>(w);
  options->height = static_cast<int32_t>(h);
  return {};
}

constexpr char kMonitorsProblem[] =
    "--monitors wants WxH+X+Y for each monitor, separated by commas, for example "
    "1920x1080+0+0,1280x1024+1920+0";

bool ReadMonitor(std::string_view text, MonitorArea* monitor) {
  const size_t x = text.find('x');
  const size_t plus = text.find('+');
  // Without a first plus this stays npos, so one test below covers either plus missing.
  const size_t second = plus == std::string_view::npos ? plus : text.find('+', plus + 1);
  // In "0+0x5+1" the x follows the first plus; without the last test, plus - x - 1 would wrap to a
  // huge length.
  if (x == std::string_view::npos || second == std::string_view::npos || x > plus) return false;
  uint32_t w = 0, h = 0, left = 0, top = 0;
  // "1280x1024+1920+0" splits into 1280, 1024, 1920 and 0. A third plus would fall into the text
  // for top and fail there.
  if (!ReadNumber(text.substr(0, x), &w) || !ReadNumber(text.substr(x + 1, plus - x - 1), &h) ||
      !ReadNumber(text.substr(plus + 1, second - plus - 1), &left) ||
      !ReadNumber(text.substr(second + 1), &top) || w < 1 || h < 1 ||
      w > static_cast<uint32_t>(kMaxClientWidth) || h > static_cast<uint32_t>(kMaxClientHeight) ||
      left > static_cast<uint32_t>(kMaxClientWidth) || top > static_cast<uint32_t>(kMaxClientHeight)) {
    // Holding each number to 16384 keeps left + width and top + height at 32768 or less, so the
    // later int32_t sums cannot overflow.
    return false;
  }
  *monitor = MonitorArea{static_cast<int32_t>(left), static_cast<int32_t>(top),
                         static_cast<int32_t>(w), static_cast<int32_t>(h)};
  return true;
}

std::string ParseMonitors(std::string_view text, RenderOptions* options) {
  // A repeated --monitors replaces the earlier list instead of adding to it.
  options->monitors.clear();
  for (;;) {
    const size_t comma = text.find(',');
    MonitorArea monitor{};
    // With no comma left, substr takes the rest of the text, so the last monitor needs no special
    // case. An empty piece, as after a trailing comma, is refused.
    if (!ReadMonitor(text.substr(0, comma), &monitor)) return kMonitorsProblem;
    if (options->monitors.size() == static_cast<size_t>(kMaxMonitors))
      return "--monitors takes at most 16 monitors";
    options->monitors.push_back(monitor);
    if (comma == std::string_view::npos) return {};
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

std::string ParseRenderOptions(int argc, const char* const* argv, RenderOptions* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (name == "--help" || name == "-h") {
      // The walk goes on, so a mistake after --help is still reported.
      options->help = true;
      continue;
    }
    // This comes before the name is looked up, so an unknown name in last place is reported as
    // needing a value.
    if (i + 1 >= argc) return std::string(name) + " needs a value";
    // The value is taken whatever it looks like: "--out --help" names a folder called --help.
    const std::string_view value = argv[++i];
    if (name == "--size") {
      std::string problem = ParseSize(value, options);
      if (!problem.empty()) return problem;
    } else if (name == "--monitors") {
      std::string problem = ParseMonitors(value, options);
      if (!problem.empty()) return problem;
    } else if (name == "--frames") {
      uint32_t frames = 0;
      if (!ReadNumber(value, &frames) || frames < 1 || frames > 100000) {
        return "--frames wants a number from 1 to 100000";
      }
      options->frames = static_cast<int32_t>(frames);
    } else if (name == "--seed") {
      if (!ReadNumber(value, &options->seed)) return "--seed wants a number from 0 to 4294967295";
      // 0 is a valid seed, so a separate flag records that one was given.
      options->seeded = true;
    } else if (name == "--out") {
      if (value.empty()) return "--out wants a folder";
      options->outDir = std::string(value);
    } else {
      const RangeOption* range = nullptr;
      for (const RangeOption& r : kRangeOptions) {
        if (name == r.name) range = &r;
      }
      if (range == nullptr) return "unknown option " + std::string(name);
      uint32_t number = 0;
      if (!ReadNumber(value, &number) || number < range->low || number > range->high) {
        return std::string(range->name) + " wants a number from " + std::to_string(range->low) +
               " to " + std::to_string(range->high);
      }
      // Stored only after the range test, so a refused number leaves the field as it was.
      options->*(range->field) = number;
    }
  }
  if (!options->help && options->outDir.empty()) return "--out DIR is required";
  // Checked once the size is known, whichever option came first.
  for (const MonitorArea& m : options->monitors) {
    // With --size 3200x1080, 1280x1024+1920+0 ends at column 3200 and passes; a left of 1921 would
    // be refused.
    if (m.left + m.width > options->width || m.top + m.height > options->height)
      return "--monitors must lie within --size";
  }
  return {};
}
