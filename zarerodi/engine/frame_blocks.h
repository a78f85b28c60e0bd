// The two pixel blocks of the animation thread, sized for the largest frame so far.
#pragma once

#include <cstdint>

#include "zarerodi/engine/zarerodis_state.h"

// Makes the blocks hold a frame of rowBytes x rows with one margin row before and after,
// growing them (and keeping their pictures) only when the frame is larger than any before.
// Returns false when memory cannot be had; the old blocks then stay.
bool GrowFrameBlocks(int32_t rowBytes, int32_t rows);

// Gives the blocks back; drawBuffer and showBuffer become null.
void ReleaseFrameBlocks();
