#include "zarerodi/engine/frame_workers.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// Parts are taken one by one under the lock, so a worker that wakes late finds nothing left
// of a finished run and no run ends while a part of it is still being done.
void TakeParts(FrameWorkers* w, std::unique_lock<std::mutex>& held) {
  while (w->nextPart < w->parts) {
    const int32_t index = w->nextPart++;
    const SharedWork* work = w->work;
    held.unlock();
    work->RunPart(index);
    held.lock();
    if (--w->partsLeft == 0) w->finished.notify_all();
  }
}

void StartWorkers(FrameWorkers* w) {
  w->startTried = true;
  const int32_t wanted = w->threads > kMaxFrameThreads ? kMaxFrameThreads : w->threads;
  for (int32_t i = 0; i + 1 < wanted && w->platform != nullptr; ++i) {
    // With fewer threads than wanted the same parts are shared among those there are.
    if (!w->platform->StartWorker(w)) break;
    ++w->started;
  }
}

}  // namespace

void RunFrameWorker(FrameWorkers* w) {
#if defined(__SSE__)
  // The animation thread's rounding and exceptions, so that parts give the same bits anywhere.
  _mm_setcsr(0x1F80);
#endif
  std::unique_lock<std::mutex> held(w->lock);
  for (;;) {
    w->wake.wait(held, [w] { return w->stopping || w->nextPart < w->parts; });
    if (w->stopping) return;
    TakeParts(w, held);
  }
}

void RunShared(FrameWorkers* w, int32_t parts, const SharedWork& work) {
  if (w != nullptr && w->threads > 1 && parts > 1 && !w->startTried) StartWorkers(w);
  if (w == nullptr || w->started == 0 || parts <= 1) {
    for (int32_t i = 0; i < parts; ++i) work.RunPart(i);
    return;
  }
  std::unique_lock<std::mutex> held(w->lock);
  w->work = &work;
  w->parts = parts;
  w->nextPart = 0;
  w->partsLeft = parts;
  w->wake.notify_all();
  TakeParts(w, held);
  w->finished.wait(held, [w] { return w->partsLeft == 0; });
}

void StopFrameWorkers(FrameWorkers* w) {
  {
    std::lock_guard<std::mutex> held(w->lock);
    w->stopping = true;
  }
  w->wake.notify_all();
  if (w->started > 0) w->platform->JoinWorkers(w);
  std::lock_guard<std::mutex> held(w->lock);
  w->started = 0;
  w->startTried = false;
  w->stopping = false;
}

bool StandardThreads::StartWorker(FrameWorkers* workers) {
  if (count_ >= kMaxFrameThreads) return false;
  threads_[count_++] = std::thread(RunFrameWorker, workers);
  return true;
}

void StandardThreads::JoinWorkers(FrameWorkers*) {
  for (int32_t i = 0; i < count_; ++i) threads_[i].join();
  count_ = 0;
}
