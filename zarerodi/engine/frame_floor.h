// The memory traffic a lit, smoked frame cannot do without: a yardstick for the benchmark and
// the renderer to set a frame's time against, never part of a frame.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads every byte of drawn and writes it back unchanged (the light's pass over the drawn
// frame) and writes the same bytes past the caches into smoke (the smoke's pass), in one sweep
// as the frame does. drawn keeps its bytes; smoke's bytes are overwritten.
void MoveFrameFloor(uint8_t* drawn, uint8_t* smoke, size_t bytes);
