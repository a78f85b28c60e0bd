/*
 * Settles on one kernel table at first use and hands it out until UseKernels replaces it; also
 * sizes the scratch that CarveLightScratch divides.
 */
#include <atomic>

#include "zarerodi/engine/light_scratch.h"
#include "zarerodi/engine/pass_kernels.h"

namespace {

// Order matters: Fastest keeps the last available entry, so faster forms go later.
const PassKernels* const kKernelList[] = {
    &kReferenceKernels,
#if defined(__i386__) || defined(__x86_64__)
    &kSse2Kernels,
    &kAvx2Kernels,
#endif
    nullptr,
};

std::atomic<const PassKernels*> chosen{nullptr};

const PassKernels* Fastest() {
  const PassKernels* best = &kReferenceKernels;
  for (const PassKernels* const* k = kKernelList; *k; ++k) {
    if ((*k)->available()) best = *k;
  }
  return best;
}

}  // namespace

size_t LightScratchBytes(int32_t width) {
  // Must cover CarveLightScratch's layout: five bytes per column entry, slack before the first
  // row, two strides.
  return LightColumnEntries(width) * (sizeof(uint32_t) + 1) + kRowLightSlack +
         2 * LightRowStride(width);
}

const PassKernels* const* AllKernels() { return kKernelList; }

const PassKernels& ActiveKernels() {
  const PassKernels* k = chosen.load(std::memory_order_relaxed);
  if (k == nullptr) {
    // Threads racing here find the same table, so relaxed order suffices.
    k = Fastest();
    chosen.store(k, std::memory_order_relaxed);
  }
  return *k;
}

void UseKernels(const PassKernels* kernels) {
  chosen.store(kernels ? kernels : Fastest(), std::memory_order_relaxed);
}
