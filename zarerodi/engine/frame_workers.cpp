#include "zarerodi/engine/frame_workers.h"

#include <chrono>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// A thread that has done its parts spins this long for the next run, or for the rest of its
// own run, before it sleeps: a frame's shared runs follow each other within tens of
// microseconds, and a sleeping thread takes about as long again to wake.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(100);

template <typename Done>
void SpinUntil(Done done) {
  const auto until = std::chrono::steady_clock::now() + kSpinBeforeSleep;
  while (!done() && std::chrono::steady_clock::now() < until) {
#if defined(__SSE__)
    _mm_pause();
#endif
  }
}

// The next part for thread `self`: its own first, so that each thread keeps working on the
// same sparks and rows from run to run (they stay in its caches), then the last part left of
// the thread with most left, so that a late thread holds up nobody. -1 when none is left.
int32_t TakePart(FrameWorkers* w, int32_t self) {
  if (w->partsUntaken == 0) return -1;
  int32_t from = self;
  if (w->nextOwn[from] == w->endOwn[from]) {
    for (int32_t k = 0; k < kMaxFrameThreads; ++k) {
      if (w->endOwn[k] - w->nextOwn[k] > w->endOwn[from] - w->nextOwn[from]) from = k;
    }
  }
  --w->partsUntaken;
  return from == self ? w->nextOwn[from]++ : --w->endOwn[from];
}

// Parts are taken one by one under the lock, so a worker that wakes late finds nothing left
// of a finished run and no run ends while a part of it is still being done.
void TakeParts(FrameWorkers* w, int32_t self, std::unique_lock<std::mutex>& held) {
  for (int32_t index = TakePart(w, self); index >= 0; index = TakePart(w, self)) {
    const SharedWork* work = w->work;
    held.unlock();
    work->RunPart(index);
    held.lock();
    w->partsLeftSign.store(--w->partsLeft, kRelaxed);
    if (w->partsLeft == 0) w->finished.notify_all();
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
  const int32_t self = ++w->entered;
  for (;;) {
    if (!w->stopping && w->partsUntaken == 0) {
      const uint32_t seen = w->runsPosted.load(kRelaxed);
      held.unlock();
      SpinUntil([w, seen] { return w->runsPosted.load(kRelaxed) != seen; });
      held.lock();
    }
    w->wake.wait(held, [w] { return w->stopping || w->partsUntaken > 0; });
    if (w->stopping) return;
    TakeParts(w, self, held);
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
  w->partsLeft = parts;
  w->partsUntaken = parts;
  // Blocks of parts of nearly equal size, in order: with as many parts as threads, part k is
  // thread k's in every run.
  const int32_t threads = w->started + 1;
  for (int32_t k = 0; k < kMaxFrameThreads; ++k) {
    w->nextOwn[k] = k < threads ? static_cast<int32_t>(int64_t{parts} * k / threads) : 0;
    w->endOwn[k] = k < threads ? static_cast<int32_t>(int64_t{parts} * (k + 1) / threads) : 0;
  }
  w->partsLeftSign.store(parts, kRelaxed);
  w->runsPosted.fetch_add(1, kRelaxed);
  w->wake.notify_all();
  TakeParts(w, 0, held);
  if (w->partsLeft > 0) {
    held.unlock();
    SpinUntil([w] { return w->partsLeftSign.load(kRelaxed) == 0; });
    held.lock();
  }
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
  w->entered = 0;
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
