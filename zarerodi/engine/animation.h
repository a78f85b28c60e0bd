// The frame loop of the animation thread and the window thread's requests to it.
#pragma once

#include <cstdint>

#include "zarerodi/engine/frame_composition.h"
#include "zarerodi/engine/frame_workers.h"
#include "zarerodi/engine/zarerodis_state.h"

// What the window side shows: the frame from its column 0 (the blit starts at source
// column kHiddenColumns) and a header describing exactly these bytes. Until the first
// ResizeFrame the header's width and height are 0 and nothing should be shown.
struct FrameView {
  const uint8_t* pixels;
  int32_t width;
  int32_t height;
  int32_t stride;
  FrameHeader header;
};

struct FrameHooks {
  void (*show)(const FrameView& frame, void* context);
  void (*pause)(void* context);  // Sleep(5) on Windows; may be null
  void* context;
  // Threads that share frames larger than one 4K screen; null: every frame on this thread.
  FrameWorkers* workers = nullptr;
};

// The seven screen-saver settings as stored (unsigned 32-bit words).
struct EngineSettings {
  uint32_t blur;
  uint32_t air;
  uint32_t farView;
  uint32_t shells;
  uint32_t sparks;
  uint32_t life;
  uint32_t power;
};

// The three effect switches.
enum class Effect { Air, Blur, Far };

// Whether the stored settings turn the effect on: Blur and Air unless 0, the far view only
// for exactly 1.
bool SettingTurnsOn(const EngineSettings& settings, Effect effect);

// Copies settings into the state, from the initial switches, bringing counts into the
// ranges the configuration dialog allows. Call before StartAnimation.
void ApplySettings(const EngineSettings& settings);
// maxLife for the playing window's commands, kept in the same range.
void SetMaxLife(uint32_t life);

// Animation thread start: takes the shell block and the frame blocks for the current size.
// Returns false (and holds nothing) when memory cannot be had.
bool StartAnimation(const BlockAllocator& allocator);

// One whole frame: the steps, the finish (with the stop flag read before showing), the
// count, the light decay, the pause. Returns true when the loop must end.
bool RunFrame(const FrameHooks& hooks);

// Animation thread end: gives back the blocks.
void FinishAnimation();

// Window thread.
void RequestStop();
// Before an animation thread starts: the stop of an earlier run no longer holds.
void ClearStopRequest();
bool StopRequested();
// Frames shown since the last call; counting goes on from 0.
uint32_t TakeFrameCount();
// Flips the effect's switch (ToggleAir, ToggleBlur or ToggleFar); true when it is now on.
bool ToggleEffect(Effect effect);
// Hands a click to the animation thread, which launches it at its next step.
void RequestLaunchAtPoint(int32_t x, int32_t y);
// Clears both frames and bursts every shell on the middle row. Only while the animation
// thread is suspended (or not running).
void ResetShow();

// The calloc/free allocator for programs and tests that have no platform heap.
BlockAllocator StandardAllocator();
