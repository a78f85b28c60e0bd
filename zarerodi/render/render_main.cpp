// zarerodi-render: runs the fireworks frame loop with no window and writes the frames.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "zarerodi/engine/animation.h"
#include "zarerodi/engine/frame_floor.h"
#include "zarerodi/engine/shell_physics.h"
#include "zarerodi/render/exit_codes.h"
#include "zarerodi/render/png_writer.h"
#include "zarerodi/render/render_options.h"

namespace {

// A seeded run takes its ticks from a clock that moves 20 ms a frame, so it repeats exactly.
uint32_t simulatedTick = 0;
uint32_t SimulatedTick() { return simulatedTick; }

uint32_t WallTick() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

void ReportLostOutput() {
  std::fprintf(stderr, "zarerodi-render: the output could not be written: %s\n",
               std::strerror(errno));
}

int CloseOutput() {
  if (std::fclose(stdout) == 0) return kExitSuccess;
  ReportLostOutput();
  return kExitFailed;
}

// The first frames take in the blocks' pages and warm the caches: the median starts here.
constexpr int32_t kFirstSteadyFrame = 11;

struct Output {
  std::string dir;
  int32_t frame = 0;
  double engineMs = 0;
  double floorMs = 0;  // this frame's memory floor; below 0 where there is none
  std::vector<double> frameTimes, floorTimes;
  bool failed = false;
  PngWork work;
  std::chrono::steady_clock::time_point frameStart;
};

void ShowFrame(const FrameView& view, void* context) {
  Output& out = *static_cast<Output*>(context);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              out.frameStart).count();
  out.engineMs += ms;
  ++out.frame;
  if (out.floorMs >= 0 && out.frame >= kFirstSteadyFrame) {
    out.frameTimes.push_back(ms);
    out.floorTimes.push_back(out.floorMs);
  }
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", out.frame);
  const std::string path = (std::filesystem::path(out.dir) / name).string();
  // The window shows the frame from its column 64 on.
  const int error = WritePng(path, view.pixels + kHiddenColumns * 3, view.width - kHiddenColumns,
                             view.height, view.stride, &out.work);
  if (error != 0) {
    std::fprintf(stderr, "zarerodi-render: cannot write %s: %s\n", path.c_str(),
                 std::strerror(error));
    out.failed = true;
    return;
  }
  // Each line goes out as its frame is done, so that a full disk or a closed pipe is seen
  // at once and the run ends there.
  if (out.floorMs >= 0) {
    std::printf("%s %.3f ms, floor %.3f ms\n", name, ms, out.floorMs);
  } else {
    std::printf("%s %.3f ms\n", name, ms);
  }
  if (std::fflush(stdout) != 0) {
    ReportLostOutput();
    out.failed = true;
  }
}

// The memory floor of the frame about to be computed, timed from the state the frame starts
// in (just after the previous frame went to its file), over the frame's own blocks: it reads
// and writes back the smoke the frame draws on and fills the other block, which the frame's
// smoke overwrites whole. Below 0 where the frame has no light and smoke pass to set it by.
double TimeFrameFloor() {
  ZarerodisState& s = zarerodisState;
  if (s.blurOn.load(std::memory_order_relaxed) != 1) return -1;
  const size_t bytes = static_cast<size_t>(s.frameWidth.load(std::memory_order_relaxed)) * 3 *
                       static_cast<size_t>(s.frameHeight.load(std::memory_order_relaxed));
  const auto start = std::chrono::steady_clock::now();
  MoveFrameFloor(s.drawBuffer, s.showBuffer, bytes);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintFloorSummary(const Output& out) {
  if (out.frameTimes.empty()) return;
  std::vector<double> ratios;
  for (size_t i = 0; i < out.frameTimes.size(); ++i) ratios.push_back(out.frameTimes[i] / out.floorTimes[i]);
  std::printf("frames %d to %d: median %.3f ms, memory floor %.3f ms, median ratio %.2f\n",
              kFirstSteadyFrame, out.frame, Median(out.frameTimes), Median(out.floorTimes),
              Median(ratios));
}

}  // namespace

int main(int argc, char** argv) {
  RenderOptions options;
  const std::string problem = ParseRenderOptions(argc, argv, &options);
  if (!problem.empty()) {
    std::fprintf(stderr, "zarerodi-render: %s\n%s", problem.c_str(), kRenderUsage);
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(kRenderUsage, stdout);
    return CloseOutput();
  }
  std::error_code error;
  std::filesystem::create_directories(options.outDir, error);
  if (error) {
    std::fprintf(stderr, "zarerodi-render: cannot make %s: %s\n", options.outDir.c_str(),
                 error.message().c_str());
    return kExitFailed;
  }

  ApplySettings(EngineSettings{options.blur, options.air, options.farView, options.shells,
                               options.sparks, options.life, options.power});
  if (options.seeded) {
    SetTickSource(SimulatedTick);
    SeedRandom(options.seed);
  } else {
    SetTickSource(WallTick);
    MixIntoRandom(WallTick());
  }
  ResizeFrame(static_cast<uint16_t>(options.width), static_cast<uint16_t>(options.height));
  SetMonitorLayout(options.monitors.data(), static_cast<int32_t>(options.monitors.size()));
  if (!StartAnimation(StandardAllocator())) {
    std::fprintf(stderr, "zarerodi-render: not enough memory for a %dx%d frame\n", options.width,
                 options.height);
    return kExitFailed;
  }
  // Every thread count gives the same frames; by default as many threads as processors.
  FrameWorkers workers;
  const int32_t processors = static_cast<int32_t>(std::thread::hardware_concurrency());
  workers.threads = options.threads ? static_cast<int32_t>(options.threads)
                                    : std::clamp(processors, 1, kMaxFrameThreads);
  StandardThreads threads;
  workers.platform = &threads;
  Output out;
  out.dir = options.outDir;
  FrameHooks hooks{ShowFrame, nullptr, &out};
  hooks.workers = &workers;
  for (int32_t frame = 0; frame < options.frames && !out.failed; ++frame) {
    simulatedTick += 20;
    out.floorMs = TimeFrameFloor();
    out.frameStart = std::chrono::steady_clock::now();
    RunFrame(hooks);
  }
  StopFrameWorkers(&workers);
  FinishAnimation();
  if (out.failed) return kExitFailed;
  std::printf("%d frames of %dx%d: %.3f ms per frame in the engine\n", out.frame,
              options.width & ~3, options.height, out.engineMs / out.frame);
  PrintFloorSummary(out);
  return CloseOutput();
}
