// Command line of zarerodi-render.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zarerodi/engine/zarerodis_state.h"

struct RenderOptions {
  int32_t width = 1280;
  int32_t height = 720;
  int32_t frames = 60;
  uint32_t shells = 5;
  uint32_t sparks = 400;
  uint32_t power = 5;
  uint32_t life = 500;
  uint32_t blur = 1;
  uint32_t air = 1;
  uint32_t farView = 0;
  uint32_t threads = 0;  // threads that share large frames; 0: one per processor
  bool seeded = false;
  uint32_t seed = 0;
  // --monitors: the frame's monitors, as the saver takes them from a virtual screen.
  std::vector<MonitorArea> monitors;
  std::string outDir;
  bool help = false;
};

// Fills options from argv[1..argc-1]; returns an empty text or the reason it refuses.
std::string ParseRenderOptions(int argc, const char* const* argv, RenderOptions* options);

extern const char kRenderUsage[];
