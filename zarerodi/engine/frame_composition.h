// Plotting, light, smoke and the window-side switches of the frame.
#pragma once

#include <cstdint>

#include "zarerodi/engine/zarerodis_state.h"

// A frame: 3 bytes per pixel (blue, green, red), rows top to bottom, stride = width * 3.
// The byte row before and after the frame must be readable (the smoke filter's margins).
struct FrameBuffer {
  int32_t width;
  int32_t height;
  int32_t stride;
  uint8_t* bytes;
};

// Colour word of the shell with number n (shellCount down to 1) for this step.
uint32_t ShellColor(int32_t shellNumber);

// Plots the shell's visible sparks into frame.
void DrawShell(const Shell* shell, int32_t sparkCount, int32_t shellNumber,
               const FrameBuffer& frame);

// Window thread: records the new client size; the animation thread grows its blocks
// for it at the start of its next frame.
void ResizeFrame(uint16_t clientWidth, uint16_t clientHeight);
void ToggleBlur();
void ToggleFar();
void SetLightPoint(int32_t x, int32_t y);

// lightIntensity = round-to-even(lightIntensity * lightDecay).
void DecayLight();
