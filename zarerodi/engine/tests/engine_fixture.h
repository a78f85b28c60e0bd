// A fresh engine for every test: initial state, a fixed tick, blocks from the C heap.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "zarerodi/engine/animation.h"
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
