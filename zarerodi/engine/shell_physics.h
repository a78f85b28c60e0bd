// Random draws, launches and the two motion rules of the shells.
#pragma once

#include <cstdint>

#include "zarerodi/engine/zarerodis_state.h"

// Unsigned value in [0, bound); a bound of 0 is taken as 1.
uint32_t RandomBelow(uint32_t bound);

// The random state becomes seed (a reproducible run), or value is added to it (a fresh start).
void SeedRandom(uint32_t seed);
void MixIntoRandom(uint32_t value);

// New life, drag, power and sparks for the shell; moves and raises the light.
void LaunchShell(Shell* shell, int32_t x, int32_t y);

// One step of every spark of the shell; both return the shell's new life.
int32_t MoveSparks(Shell* shell, int32_t sparkCount);
int32_t MoveSparksInAir(Shell* shell, int32_t sparkCount);

// Launch at a random point of a frame of the given size (a shell whose life ran out). Over
// several monitors, shell i launches at a random point of monitor i mod n instead, with 1/n of
// the life, so that every monitor of a wide virtual screen sees bursts as often as a lone
// monitor does.
void RelaunchShell(Shell* shell, int32_t frameWidth, int32_t frameHeight);

// The monitors of the frame (in client pixels, see MonitorArea), before the animation starts.
// Monitors without an area are left out, and any past kMaxMonitors; with fewer than two left,
// shells launch over the whole frame, exactly as without a layout.
void SetMonitorLayout(const MonitorArea* monitors, int32_t count);

// Launches the next shell in click order at the point. Animation thread only (or while
// it is suspended or not yet started); the window thread uses RequestLaunchAtPoint.
void LaunchAtPoint(int32_t x, int32_t y);

// airOn becomes 1 - airOn.
void ToggleAir();
