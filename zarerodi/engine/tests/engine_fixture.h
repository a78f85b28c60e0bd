// A fresh engine for every test: initial state, a fixed tick, blocks from the C heap.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "zarerodi/engine/animation.h"
#include "zarerodi/engine/frame_workers.h"
#include "zarerodi/engine/pass_kernels.h"
#include "zarerodi/engine/zarerodis_state.h"

inline uint32_t FixedTick() { return 0; }

inline float FloatBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

inline uint32_t BitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// The light alone through a form's sweep: no row smoked, target = source + the light.
inline void LightOnly(const PassKernels& form, int32_t x, int32_t y, int32_t intensity,
                      const uint8_t* source, uint8_t* target, int32_t width, int32_t height,
                      uint8_t* scratch) {
  // Lit "onto the smoke", the sweep reads source and writes target only.
  const LightAndSmokeFrame f{target, const_cast<uint8_t*>(source), width, height, x, y,
                             intensity, 0, true, false};
  form.lightAndSmoke(f, 0, 0, 0, height, scratch);
}

// The smoke alone through a form's sweep: dest = the smoke of src, no row lit.
inline void SmokeOnly(const PassKernels& form, uint8_t* dest, const uint8_t* src, int32_t width,
                      int32_t height, int32_t fade) {
  // Without light the sweep only reads the drawn frame.
  const LightAndSmokeFrame f{const_cast<uint8_t*>(src), dest, width, height, 0, 0, 0, fade,
                             false, false};
  form.lightAndSmoke(f, 0, height, 0, 0, nullptr);
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetZarerodisState();
    SetTickSource(FixedTick);
    UseKernels(nullptr);
  }
  void TearDown() override {
    FinishAnimation();
    SetTickSource(nullptr);
    UseKernels(nullptr);
  }
  // Starts the animation with the given counts and frame size (client size for ResizeFrame),
  // every other setting as it stands.
  void Start(int32_t shells, int32_t sparks, uint16_t clientWidth = 1024, uint16_t clientHeight = 768) {
    ApplyCounts(shells, sparks);
    ResizeFrame(clientWidth, clientHeight);
    ASSERT_TRUE(StartAnimation(StandardAllocator()));
  }
  // Through the settings operation, with the switches, life and power the state holds.
  static void ApplyCounts(int32_t shells, int32_t sparks) {
    const ZarerodisState& s = zarerodisState;
    ApplySettings(EngineSettings{static_cast<uint32_t>(s.blurOn.load()), static_cast<uint32_t>(s.airOn.load()),
                                 static_cast<uint32_t>(s.farOn.load()), static_cast<uint32_t>(shells),
                                 static_cast<uint32_t>(sparks), static_cast<uint32_t>(s.maxLife.load()),
                                 static_cast<uint32_t>(s.maxPower.load())});
  }
  static uint8_t Pixel(const uint8_t* buffer, int32_t row, int32_t column, int32_t channel) {
    return buffer[(static_cast<size_t>(row) * zarerodisState.frameWidth + column) * 3 + channel];
  }
};

// Workers end with the test, also one that fails half way.
struct StoppedAtEnd {
  FrameWorkers& workers;
  ~StoppedAtEnd() { StopFrameWorkers(&workers); }
};
