// The two pixel blocks of the animation thread, sized for the largest frame so far.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zarerodi/engine/zarerodis_state.h"

// Makes the blocks hold a frame of rowBytes x rows with one margin row before and after,
// growing them (and keeping their pictures) only when the frame is larger than any before.
// Returns false when memory cannot be had; the old blocks then stay.
bool GrowFrameBlocks(int32_t rowBytes, int32_t rows);

// The light's work rows of one row band; scratchBlock holds kMaxFrameThreads of them.
size_t BandScratchBytes(int32_t rowBytesCapacity);

// Gives the blocks back; drawBuffer and showBuffer become null.
void ReleaseFrameBlocks();
