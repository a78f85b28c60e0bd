#include "zarerodi/shell/frame_threads_win.h"

#include <float.h>

namespace {

// The running workers. The lock keeps a handle from being closed while the window thread sets
// its priority or suspends it.
struct WorkerThreads {
  SRWLOCK lock = SRWLOCK_INIT;
  HANDLE handles[kMaxFrameThreads] = {};
  DWORD ids[kMaxFrameThreads] = {};
  int count = 0;
  int priority = THREAD_PRIORITY_NORMAL;
};

WorkerThreads workers;

DWORD WINAPI WorkerMain(LPVOID argument) {
  // New threads start with x87 at 53-bit precision: the animation thread's control word here
  // too (the engine sets the SSE one).
  _control87(_RC_NEAR | _PC_24 | _MCW_EM, _MCW_RC | _MCW_PC | _MCW_EM);
  RunFrameWorker(static_cast<FrameWorkers*>(argument));
  return 0;
}

class AnimationWorkers final : public ThreadPlatform {
 public:
  bool StartWorker(FrameWorkers* pool) override {
    AcquireSRWLockExclusive(&workers.lock);
    HANDLE thread = nullptr;
    if (workers.count < kMaxFrameThreads) {
      DWORD id = 0;
      // Suspended until it has the animation thread's priority: it never runs at another one.
      thread = CreateThread(nullptr, 0, WorkerMain, pool, CREATE_SUSPENDED, &id);
      if (thread != nullptr) {
        SetThreadPriority(thread, workers.priority);
        workers.handles[workers.count] = thread;
        workers.ids[workers.count] = id;
        ++workers.count;
        ResumeThread(thread);
      }
    }
    ReleaseSRWLockExclusive(&workers.lock);
    return thread != nullptr;
  }

  // The handles leave the list first, so that no priority change or suspension meets a
  // thread that is ending.
  void JoinWorkers(FrameWorkers*) override {
    HANDLE ending[kMaxFrameThreads];
    AcquireSRWLockExclusive(&workers.lock);
    const int count = workers.count;
    for (int i = 0; i < count; ++i) ending[i] = workers.handles[i];
    workers.count = 0;
    ReleaseSRWLockExclusive(&workers.lock);
    for (int i = 0; i < count; ++i) {
      WaitForSingleObject(ending[i], INFINITE);
      CloseHandle(ending[i]);
    }
  }
};

AnimationWorkers animationWorkers;

}  // namespace

ThreadPlatform* AnimationWorkerPlatform() { return &animationWorkers; }

void SetAnimationPriority(HANDLE animation, int priority) {
  AcquireSRWLockExclusive(&workers.lock);
  workers.priority = priority;
  if (animation != nullptr) SetThreadPriority(animation, priority);
  for (int i = 0; i < workers.count; ++i) SetThreadPriority(workers.handles[i], priority);
  ReleaseSRWLockExclusive(&workers.lock);
}

namespace {

// SuspendThread only asks; reading the context waits until the thread really stands still.
void SuspendAndWait(HANDLE thread) {
  SuspendThread(thread);
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_CONTROL;
  GetThreadContext(thread, &context);
}

}  // namespace

void SuspendAnimationThreads(HANDLE animation) {
  AcquireSRWLockExclusive(&workers.lock);
  if (animation != nullptr) SuspendAndWait(animation);
  for (int i = 0; i < workers.count; ++i) SuspendAndWait(workers.handles[i]);
  // Held until the resume: no worker starts or ends meanwhile.
}

void ResumeAnimationThreads(HANDLE animation) {
  for (int i = 0; i < workers.count; ++i) ResumeThread(workers.handles[i]);
  if (animation != nullptr) ResumeThread(animation);
  ReleaseSRWLockExclusive(&workers.lock);
}

int WorkerThreadIds(DWORD* ids, int capacity) {
  AcquireSRWLockShared(&workers.lock);
  const int count = workers.count;
  for (int i = 0; i < count && i < capacity; ++i) ids[i] = workers.ids[i];
  ReleaseSRWLockShared(&workers.lock);
  return count;
}
