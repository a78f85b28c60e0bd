#include "zarerodi/engine/frame_workers.h"

#include <thread>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// Parts are taken one by one under the lock, so a worker that wakes late finds nothing left
// of a finished run and no run ends while a part of it is still being done.
void TakeParts(FrameWorkers* w, std::unique_lock<std::mutex>& held) {
  while (w->nextPart < w->parts) {
    const int32_t index = w->nextPart++;
    void (*part)(void*, int32_t) = w->part;
    void* context = w->partContext;
    held.unlock();
    part(context, index);
    held.lock();
    if (--w->partsLeft == 0) w->finished.notify_all();
  }
}

void WorkerLoop(void* argument) {
#if defined(__SSE__)
  // The animation thread's rounding and exceptions, so that parts give the same bits anywhere.
  _mm_setcsr(0x1F80);
#endif
  FrameWorkers* w = static_cast<FrameWorkers*>(argument);
  std::unique_lock<std::mutex> held(w->lock);
  for (;;) {
    w->wake.wait(held, [w] { return w->stopping || w->nextPart < w->parts; });
    if (w->stopping) return;
    TakeParts(w, held);
  }
}

void StartWorkers(FrameWorkers* w) {
  w->startTried = true;
  const int32_t wanted = w->threads > kMaxFrameThreads ? kMaxFrameThreads : w->threads;
  for (int32_t i = 0; i + 1 < wanted && w->platform.start; ++i) {
    void* thread = w->platform.start(WorkerLoop, w, w->platform.context);
    // With fewer threads than wanted the same parts are shared among those there are.
    if (thread == nullptr) break;
    w->handles[w->started++] = thread;
  }
}

void* StartStandardThread(void (*entry)(void*), void* argument, void*) {
  return new std::thread(entry, argument);
}

void JoinStandardThread(void* thread, void*) {
  std::thread* t = static_cast<std::thread*>(thread);
  t->join();
  delete t;
}

}  // namespace

void RunShared(FrameWorkers* w, int32_t parts, void (*part)(void*, int32_t), void* context) {
  if (w != nullptr && w->threads > 1 && parts > 1 && !w->startTried) StartWorkers(w);
  if (w == nullptr || w->started == 0 || parts <= 1) {
    for (int32_t i = 0; i < parts; ++i) part(context, i);
    return;
  }
  std::unique_lock<std::mutex> held(w->lock);
  w->part = part;
  w->partContext = context;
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
  for (int32_t i = 0; i < w->started; ++i) w->platform.join(w->handles[i], w->platform.context);
  std::lock_guard<std::mutex> held(w->lock);
  w->started = 0;
  w->startTried = false;
  w->stopping = false;
}

ThreadPlatform StandardThreads() {
  return ThreadPlatform{StartStandardThread, JoinStandardThread, nullptr};
}
