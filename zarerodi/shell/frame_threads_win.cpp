#include "zarerodi/shell/frame_threads_win.h"

#include <float.h>

namespace {

struct WorkerStart {
  void (*entry)(void*);
  void* argument;
};

// The running workers. The lock keeps a handle from being closed while the window thread sets
// its priority or suspends it. A worker reads its start record when it first runs: those
// records stay where they are until every worker has ended.
struct WorkerThreads {
  SRWLOCK lock = SRWLOCK_INIT;
  HANDLE handles[kMaxFrameThreads] = {};
  DWORD ids[kMaxFrameThreads] = {};
  WorkerStart starts[kMaxFrameThreads] = {};
  int count = 0;
  int priority = THREAD_PRIORITY_NORMAL;
};

WorkerThreads workers;

DWORD WINAPI WorkerMain(LPVOID argument) {
  // New threads start with x87 at 53-bit precision: the animation thread's control word here
  // too (the engine sets the SSE one).
  _control87(_RC_NEAR | _PC_24 | _MCW_EM, _MCW_RC | _MCW_PC | _MCW_EM);
  const WorkerStart start = *static_cast<const WorkerStart*>(argument);
  start.entry(start.argument);
  return 0;
}

void* StartWorker(void (*entry)(void*), void* argument, void*) {
  AcquireSRWLockExclusive(&workers.lock);
  HANDLE thread = nullptr;
  if (workers.count < kMaxFrameThreads) {
    WorkerStart& start = workers.starts[workers.count];
    start = WorkerStart{entry, argument};
    DWORD id = 0;
    // Suspended until it has the animation thread's priority: it never runs at another one.
    thread = CreateThread(nullptr, 0, WorkerMain, &start, CREATE_SUSPENDED, &id);
    if (thread != nullptr) {
      SetThreadPriority(thread, workers.priority);
      workers.handles[workers.count] = thread;
      workers.ids[workers.count] = id;
      ++workers.count;
      ResumeThread(thread);
    }
  }
  ReleaseSRWLockExclusive(&workers.lock);
  return thread;
}

void JoinWorker(void* thread, void*) {
  AcquireSRWLockExclusive(&workers.lock);
  for (int i = 0; i < workers.count; ++i) {
    if (workers.handles[i] != thread) continue;
    for (int j = i + 1; j < workers.count; ++j) {
      workers.handles[j - 1] = workers.handles[j];
      workers.ids[j - 1] = workers.ids[j];
    }
    --workers.count;
    break;
  }
  ReleaseSRWLockExclusive(&workers.lock);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

}  // namespace

ThreadPlatform AnimationWorkerPlatform() { return ThreadPlatform{StartWorker, JoinWorker, nullptr}; }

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
