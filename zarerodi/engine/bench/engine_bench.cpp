// Frame passes, spark steps and whole frames of the fireworks engine, each form side by
// side with a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "zarerodi/engine/animation.h"
#include "zarerodi/engine/frame_bands.h"
#include "zarerodi/engine/frame_blocks.h"
#include "zarerodi/engine/frame_composition.h"
#include "zarerodi/engine/frame_floor.h"
#include "zarerodi/engine/pass_kernels.h"
#include "zarerodi/engine/shell_physics.h"
#include "zarerodi/engine/band_plot.h"

namespace {

// Returns the same tick on each call, so nothing the whole-engine benchmarks read through the tick
// source varies between runs or between forms.
uint32_t FixedTick() { return 0; }

// The clock of a seeded render: 20 ms a frame.
uint32_t renderTick = 0;
uint32_t RenderTick() { return renderTick; }

// Frame widths include the 64 hidden columns of a client of that size.
constexpr int64_t kScreens[][2] = {{1280, 1024}, {1920, 1080}, {3840, 2160}};
// Three 4K monitors side by side: the first size shared among threads.
constexpr int64_t kWideScreen[2] = {11520, 2160};
// Frames of 1, 4, 8 and 16 M pixels, for the cost per pixel.
constexpr int64_t kPixelCurve[][2] = {{1024, 1024}, {2048, 2048}, {4096, 2048}, {4096, 4096}};

// The index must lie below FormCount(). At FormCount() itself the table holds its closing null,
// which Skip would dereference.
const PassKernels* Form(int64_t index) { return AllKernels()[index]; }

// Counts entries up to the null that ends the table. The argument lists call this while the
// benchmarks register, before main, so forms this processor lacks are counted too and drop out
// later in Skip.
int64_t FormCount() {
  int64_t n = 0;
  while (AllKernels()[n]) ++n;
  return n;
}

// pageOffset: where in a page the pixels start. The engine keeps its two frames half a page
// apart (a smoke store into one would hold up the loads from the other at the same place in
// a page); the targets here sit half a page from the sources in the same way.
struct Frame {
  Frame(int64_t clientWidth, int64_t height, uintptr_t pageOffset)
      : width(static_cast<int32_t>(clientWidth) + 64), height(static_cast<int32_t>(height)),
        rowBytes(static_cast<size_t>(width) * 3), bytes(rowBytes * (this->height + 2) + 4096) {
    std::mt19937 random(1);
    // Mostly dark smoke with bright trails, as frames are.
    for (auto& b : bytes) b = random() % 8 == 0 ? static_cast<uint8_t>(random()) : 0;
    const uintptr_t at = reinterpret_cast<uintptr_t>(bytes.data() + rowBytes) % 4096;
    pixels = bytes.data() + rowBytes + (pageOffset + 4096 - at) % 4096;
  }
  uint8_t* Pixels() { return pixels; }
  size_t FrameBytes() const { return rowBytes * height; }
  int32_t width, height;
  size_t rowBytes;
  std::vector<uint8_t> bytes;
  uint8_t* pixels;
};

// Callers test this before they use the form's functions or pass it to UseKernels, and return at
// once on true. An early return after UseKernels would leave the engine on that form for the
// benchmarks that follow.
bool Skip(benchmark::State& state, const PassKernels* form) {
  if (form->available()) return false;
  state.SkipWithError("not on this processor");
  return true;
}

void BM_Memcpy(benchmark::State& state) {
  Frame source(state.range(0), state.range(1), 0), target(state.range(0), state.range(1), 2048);
  for (auto _ : state) {
    std::memcpy(target.Pixels(), source.Pixels(), source.FrameBytes());
    benchmark::DoNotOptimize(target.bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.FrameBytes()));
}

void BM_SmokeFilter(benchmark::State& state) {
  const PassKernels* form = Form(state.range(2));
  if (Skip(state, form)) return;
  state.SetLabel(form->name);
  Frame source(state.range(0), state.range(1), 0), target(state.range(0), state.range(1), 2048);
  for (auto _ : state) {
    // The sweep's smoke alone: no light, no row lit.
    const LightAndSmokeFrame frame{source.Pixels(), target.Pixels(), source.width, source.height,
                                   0, 0, 0, 1, false, false};
    form->lightAndSmoke(frame, 0, source.height, 0, 0, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.FrameBytes()));
}

// The light of one fresh burst (intensity 3200, radius 1600) in the middle of the frame.
void BM_AddLight(benchmark::State& state) {
  const PassKernels* form = Form(state.range(2));
  if (Skip(state, form)) return;
  state.SetLabel(form->name);
  Frame source(state.range(0), state.range(1), 0), target(state.range(0), state.range(1), 2048);
  std::vector<uint8_t> scratch(LightScratchBytes(source.width));
  for (auto _ : state) {
    // The sweep's light alone, read from source as in the far view: no row smoked.
    const LightAndSmokeFrame frame{target.Pixels(), source.Pixels(), source.width, source.height,
                                   source.width / 2, source.height / 2, 3200, 0, true, false};
    form->lightAndSmoke(frame, 0, 0, 0, source.height, scratch.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.FrameBytes()));
}

// Spark steps per second, in air, for one shell of the given sparks.
void BM_SparkStep(benchmark::State& state) {
  const PassKernels* form = Form(state.range(1));
  if (Skip(state, form)) return;
  state.SetLabel(form->name);
  const int32_t count = static_cast<int32_t>(state.range(0));
  std::vector<Spark> sparks(count);
  std::mt19937 random(2);
  std::uniform_real_distribution<float> spread(-5.0f, 5.0f);
  for (Spark& s : sparks) s = Spark{500.0f, spread(random), 300.0f, spread(random)};
  // Relaunched every 4000 steps, as shells are: left to slow for ever, the speeds would sink
  // into denormal floats, which no frame meets and which are many times slower.
  const std::vector<Spark> launched = sparks;
  int32_t steps = 0;
  for (auto _ : state) {
    if (++steps % 4000 == 0) sparks = launched;
    form->moveSparksInAir(sparks.data(), count, 0.9975f, 0.00024f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// One frame's plotting: 16 steps of DrawShell over every shell.
void BM_DrawShellFrame(benchmark::State& state) {
  const PassKernels* form = Form(state.range(4));
  if (Skip(state, form)) return;
  state.SetLabel(form->name);
  UseKernels(form);
  ResetZarerodisState();
  SetTickSource(FixedTick);
  const int32_t shells = static_cast<int32_t>(state.range(2));
  const int32_t sparks = static_cast<int32_t>(state.range(3));
  ApplySettings(EngineSettings{1, 1, 0, static_cast<uint32_t>(shells), static_cast<uint32_t>(sparks), 500, 5});
  ResizeFrame(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
  // StartAnimation sizes the shell block and the frame blocks from the state, so the settings and
  // the frame size must be stored first. ResetShow and the FrameBuffer below need the blocks it
  // takes.
  StartAnimation(StandardAllocator());
  ResetShow();
  const FrameBuffer frame{zarerodisState.frameWidth, zarerodisState.frameHeight,
                          zarerodisState.frameWidth * 3, zarerodisState.drawBuffer};
  for (int32_t i = 0; i < shells; ++i) {
    // Spreads the sparks from their burst before timing. The returned life is ignored, so no shell
    // is relaunched here, and with no move inside the timed loop the cost of moving stays out of
    // the result.
    for (int32_t k = 0; k < 100; ++k) MoveSparksInAir(ShellAt(i), sparks);
  }
  for (auto _ : state) {
    for (int32_t step = 0; step < 16; ++step) {
      for (int32_t i = 0; i < shells; ++i) DrawShell(ShellAt(i), sparks, shells - i, frame);
    }
    benchmark::ClobberMemory();
  }
  // One item is one spark in one step: 5 shells of 400 sparks give 16 * 5 * 400 = 32000 per
  // iteration. The 64-bit iteration count comes first, which keeps the whole product in 64 bits.
  state.SetItemsProcessed(state.iterations() * 16 * shells * sparks);
  FinishAnimation();
  // The choice of kernels outlasts this function, so it is handed back to the engine here.
  UseKernels(nullptr);
}

// The plotting of one shared step, every part in turn on one thread: the work the threads
// share. Form 0 is every band walking every spark, form 1 the pixels found once and each band
// plotting those in its rows; three 4K monitors, 10 shells of 10000 sparks spread over 100
// steps.
void BM_BandPlot(benchmark::State& state) {
  const int32_t bands = static_cast<int32_t>(state.range(0));
  const bool found = state.range(1) == 1;
  state.SetLabel(found ? "pixels found once" : "every band walks every spark");
  ResetZarerodisState();
  SetTickSource(FixedTick);
  UseKernels(nullptr);
  ApplySettings(EngineSettings{1, 1, 0, 10, 10000, 1000, 10});
  ResizeFrame(static_cast<uint16_t>(kWideScreen[0]), static_cast<uint16_t>(kWideScreen[1]));
  StartAnimation(StandardAllocator());
  ResetShow();
  const FrameBuffer frame{zarerodisState.frameWidth, zarerodisState.frameHeight,
                          zarerodisState.frameWidth * 3, zarerodisState.drawBuffer};
  for (int32_t i = 0; i < 10; ++i) {
    RelaunchShell(ShellAt(i), frame.width, frame.height);
    for (int32_t k = 0; k < 100; ++k) MoveSparksInAir(ShellAt(i), 10000);
  }
  uint32_t colors[kMaxShells];
  for (int32_t i = 0; i < 10; ++i) colors[i] = ShellColor(10 - i);
  const BandPlot plot{&frame, bands, 10, 10000, colors, zarerodisState.minVisibleSpeed};
  for (auto _ : state) {
    if (found) {
      for (int32_t run = 0; run < bands; ++run) FindRunPixels(plot, zarerodisState.foundPixels, run);
      for (int32_t band = 0; band < bands; ++band) PlotFoundBand(plot, zarerodisState.foundPixels, band);
    } else {
      for (int32_t band = 0; band < bands; ++band) PlotBandReference(plot, band);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10 * 10000);
  FinishAnimation();
}

// Whole frames: steps, light, smoke and the count, with no window to show them in.
void BM_EngineFrame(benchmark::State& state) {
  const PassKernels* form = Form(state.range(4));
  if (Skip(state, form)) return;
  state.SetLabel(form->name);
  ResetZarerodisState();
  SetTickSource(FixedTick);
  UseKernels(form);
  ApplySettings(EngineSettings{1, 1, 0, static_cast<uint32_t>(state.range(2)),
                               static_cast<uint32_t>(state.range(3)), 500, 5});
  ResizeFrame(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
  StartAnimation(StandardAllocator());
  // RunFrame skips null show and pause hooks, and without workers it counts one thread.
  const FrameHooks hooks{nullptr, nullptr, nullptr};
  // Thirty untimed frames, 480 steps in the near view, take the smoke and the shells past their
  // start.
  for (int32_t warm = 0; warm < 30; ++warm) RunFrame(hooks);
  for (auto _ : state) RunFrame(hooks);
  FinishAnimation();
  UseKernels(nullptr);
}

// Light and smoke in one sweep, near view, on one thread: a fresh burst's light (3200) or the
// light a frame mostly has (6), in the middle of the frame.
void BM_LightAndSmoke(benchmark::State& state) {
  const PassKernels* form = Form(state.range(3));
  if (Skip(state, form)) return;
  state.SetLabel(form->name);
  UseKernels(form);
  Frame drawn(state.range(0), state.range(1), 0), smoked(state.range(0), state.range(1), 2048);
  std::vector<uint8_t> scratch(BandScratchBytes(static_cast<int32_t>(drawn.rowBytes)));
  const LightAndSmokeFrame frame{drawn.Pixels(), smoked.Pixels(), drawn.width, drawn.height,
                                 drawn.width / 2, drawn.height / 2, static_cast<int32_t>(state.range(2)),
                                 1, false, drawn.FrameBytes() > (size_t{12} << 20)};
  for (auto _ : state) {
    LightAndSmokeInBands(frame, 1, nullptr, scratch.data(), scratch.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(drawn.FrameBytes()));
  UseKernels(nullptr);
}

// Whole frames on the fastest form: steps, light and smoke, with `threads` threads (frames
// up to one 4K screen stay on one).
void BM_Frame(benchmark::State& state) {
  const int32_t threads = static_cast<int32_t>(state.range(6));
  ResetZarerodisState();
  SetTickSource(FixedTick);
  UseKernels(nullptr);
  ApplySettings(EngineSettings{1, 1, 0, static_cast<uint32_t>(state.range(2)), static_cast<uint32_t>(state.range(3)),
                               static_cast<uint32_t>(state.range(5)), static_cast<uint32_t>(state.range(4))});
  ResizeFrame(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
  StartAnimation(StandardAllocator());
  FrameWorkers workers;
  workers.threads = threads;
  StandardThreads platform;
  workers.platform = &platform;
  FrameHooks hooks{nullptr, nullptr, nullptr};
  hooks.workers = &workers;
  for (int32_t warm = 0; warm < 30; ++warm) RunFrame(hooks);
  for (auto _ : state) RunFrame(hooks);
  state.SetLabel(std::string(ActiveKernels().name) + ", " +
                 std::to_string(FrameBandCount(zarerodisState.frameWidth, zarerodisState.frameHeight, threads)) +
                 " bands");
  StopFrameWorkers(&workers);
  FinishAnimation();
}

// The memory floor of three 4K monitors' frame in row bands on `threads` threads, shared as
// the frame's light and smoke are: the least those can take on that many threads.
class FloorBands final : public SharedWork {
 public:
  FloorBands(uint8_t* drawn, uint8_t* smoke, size_t rowBytes, int32_t height, int32_t bands)
      : drawn_(drawn), smoke_(smoke), rowBytes_(rowBytes), height_(height), bands_(bands) {}
  void RunPart(int32_t index) const override {
    const RowBand band = FrameBand(height_, bands_, index);
    const size_t at = static_cast<size_t>(band.first) * rowBytes_;
    MoveFrameFloor(drawn_ + at, smoke_ + at, static_cast<size_t>(band.end - band.first) * rowBytes_);
  }

 private:
  uint8_t* drawn_;
  uint8_t* smoke_;
  size_t rowBytes_;
  int32_t height_, bands_;
};

void BM_FrameFloor(benchmark::State& state) {
  const int32_t threads = static_cast<int32_t>(state.range(0));
  Frame drawn(kWideScreen[0], kWideScreen[1], 0), smoke(kWideScreen[0], kWideScreen[1], 2048);
  FrameWorkers workers;
  workers.threads = threads;
  StandardThreads platform;
  workers.platform = &platform;
  const FloorBands floor(drawn.Pixels(), smoke.Pixels(), drawn.rowBytes, drawn.height, threads);
  for (auto _ : state) {
    RunShared(&workers, threads, floor);
    benchmark::ClobberMemory();
  }
  StopFrameWorkers(&workers);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(drawn.FrameBytes()));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The frames zarerodi-render times in a seeded run (default settings, seed 7, frames 11 to 40,
// each just after the memory floor over the same blocks), back to back with no PNG written
// between them. The time is the median frame; floor the median floor, ratio the median of
// frame over floor, each frame against its own floor.
void BM_RenderedFrames(benchmark::State& state) {
  constexpr int32_t kFirst = 11, kLast = 40;
  ResetZarerodisState();
  UseKernels(nullptr);
  std::vector<double> frames, floors, ratios;
  for (auto _ : state) {
    ApplySettings(EngineSettings{1, 1, 0, 5, 400, 500, 5});
    SetTickSource(RenderTick);
    renderTick = 0;
    SeedRandom(7);
    ResizeFrame(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
    SetMonitorLayout(nullptr, 0);
    StartAnimation(StandardAllocator());
    const FrameHooks hooks{nullptr, nullptr, nullptr};
    const size_t bytes = static_cast<size_t>(zarerodisState.frameWidth) * 3 * zarerodisState.frameHeight;
    std::vector<double> frame, floor, ratio;
    for (int32_t n = 1; n <= kLast; ++n) {
      renderTick += 20;
      auto start = std::chrono::steady_clock::now();
      MoveFrameFloor(zarerodisState.drawBuffer, zarerodisState.showBuffer, bytes);
      const double floorMs = MillisecondsSince(start);
      start = std::chrono::steady_clock::now();
      RunFrame(hooks);
      const double frameMs = MillisecondsSince(start);
      if (n < kFirst) continue;
      frame.push_back(frameMs);
      floor.push_back(floorMs);
      ratio.push_back(frameMs / floorMs);
    }
    FinishAnimation();
    ResetZarerodisState();
    state.SetIterationTime(Median(frame) / 1000);
    frames.push_back(Median(frame));
    floors.push_back(Median(floor));
    ratios.push_back(Median(ratio));
  }
  state.counters["frame_ms"] = Median(frames);
  state.counters["floor_ms"] = Median(floors);
  state.counters["ratio"] = Median(ratios);
}

void ScreenArgs(benchmark::internal::Benchmark* b) {
  for (const auto& screen : kScreens) b->Args({screen[0], screen[1]});
  b->Args({kWideScreen[0], kWideScreen[1]});
  for (const auto& size : kPixelCurve) b->Args({size[0], size[1]});
}

void SweepArgs(benchmark::internal::Benchmark* b) {
  for (const auto& screen : kScreens) {
    for (int64_t form = 0; form < FormCount(); ++form) {
      for (int64_t intensity : {3200, 6}) b->Args({screen[0], screen[1], intensity, form});
    }
  }
  // The wide frame runs only on the last form in the table.
  for (int64_t intensity : {3200, 6}) b->Args({kWideScreen[0], kWideScreen[1], intensity, FormCount() - 1});
}

// Defaults (5 shells of 400 sparks, power 5, life 500) and the largest settings (10 of 10000,
// power 10, life 1000), each screen on one thread; then the cost per pixel.
constexpr int64_t kSettings[][4] = {{5, 400, 5, 500}, {10, 10000, 10, 1000}};
void WholeFrameArgs(benchmark::internal::Benchmark* b) {
  for (const auto& set : kSettings) {
    for (const auto& screen : kScreens) b->Args({screen[0], screen[1], set[0], set[1], set[2], set[3], 1});
  }
  for (const auto& size : kPixelCurve) b->Args({size[0], size[1], 5, 400, 5, 500, 1});
}

// Three 4K monitors on 1 to 8 threads. Every count times the same frames (31 to 230), so that
// the thread counts compare the same work.
constexpr int64_t kThreadCurveFrames = 200;
void ThreadCurveArgs(benchmark::internal::Benchmark* b) {
  for (const auto& set : kSettings) {
    for (int64_t threads : {1, 2, 4, 8}) {
      b->Args({kWideScreen[0], kWideScreen[1], set[0], set[1], set[2], set[3], threads});
    }
  }
}

// 1 k to 100 k sparks at 1920x1080. Every count times the same frames (31 to 430): sparks slow
// down and fade as a burst ages, so a count that ran further into the show would do less work
// a spark.
constexpr int64_t kSparkCurveFrames = 400;
void SparkCurveArgs(benchmark::internal::Benchmark* b) {
  for (int64_t sparks : {100, 1000, 3000, 10000}) b->Args({1920, 1080, 10, sparks, 5, 500, 1});
}

void ScreenFormArgs(benchmark::internal::Benchmark* b) {
  for (const auto& screen : kScreens) {
    for (int64_t form = 0; form < FormCount(); ++form) b->Args({screen[0], screen[1], form});
  }
}

void SparkArgs(benchmark::internal::Benchmark* b) {
  for (int64_t sparks : {400, 10000}) {
    for (int64_t form = 0; form < FormCount(); ++form) b->Args({sparks, form});
  }
}

// The order of the values must match both the state.range indexes in BM_DrawShellFrame and the
// names given at registration; the form comes last, as range(4).
void DrawArgs(benchmark::internal::Benchmark* b) {
  for (const auto& screen : kScreens) {
    for (int64_t form = 0; form < FormCount(); ++form) {
      b->Args({screen[0], screen[1], 5, 400, form});
      b->Args({screen[0], screen[1], 10, 10000, form});
    }
  }
}

void FrameArgs(benchmark::internal::Benchmark* b) {
  for (const auto& screen : kScreens) {
    for (int64_t form = 0; form < FormCount(); ++form) {
      b->Args({screen[0], screen[1], 5, 400, form});
      b->Args({screen[0], screen[1], 10, 10000, form});
    }
  }
}

BENCHMARK(BM_Memcpy)->Apply(ScreenArgs)->ArgNames({"w", "h"});
BENCHMARK(BM_SmokeFilter)->Apply(ScreenFormArgs)->ArgNames({"w", "h", "form"});
BENCHMARK(BM_AddLight)->Apply(ScreenFormArgs)->ArgNames({"w", "h", "form"});
BENCHMARK(BM_SparkStep)->Apply(SparkArgs)->ArgNames({"sparks", "form"});
BENCHMARK(BM_DrawShellFrame)->Apply(DrawArgs)->ArgNames({"w", "h", "shells", "sparks", "form"});
BENCHMARK(BM_BandPlot)->ArgsProduct({{1, 2, 4, 8}, {0, 1}})->ArgNames({"bands", "found"});
BENCHMARK(BM_EngineFrame)->Apply(FrameArgs)->ArgNames({"w", "h", "shells", "sparks", "form"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightAndSmoke)->Apply(SweepArgs)->ArgNames({"w", "h", "light", "form"});
BENCHMARK(BM_Frame)
    ->Apply(WholeFrameArgs)
    ->ArgNames({"w", "h", "shells", "sparks", "power", "life", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Frame)
    ->Apply(ThreadCurveArgs)
    ->ArgNames({"w", "h", "shells", "sparks", "power", "life", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kThreadCurveFrames);
BENCHMARK(BM_Frame)
    ->Apply(SparkCurveArgs)
    ->ArgNames({"w", "h", "shells", "sparks", "power", "life", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kSparkCurveFrames);
BENCHMARK(BM_FrameFloor)->ArgsProduct({{1, 2, 4, 8}})->ArgNames({"threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderedFrames)
    ->Args({3840, 2160})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
