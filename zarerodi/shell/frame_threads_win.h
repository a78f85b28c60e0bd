// The threads that share large frames with the animation thread: Win32 threads that run at
// the animation thread's priority and follow every change of it.
#pragma once

#include <windows.h>

#include "zarerodi/engine/frame_workers.h"

// Starts the engine's worker threads at the priority last set with SetAnimationPriority.
ThreadPlatform* AnimationWorkerPlatform();

// The animation thread and all its workers, those running and those started later, take
// this priority.
void SetAnimationPriority(HANDLE animation, int priority);

// Suspends the animation thread and its workers, each until it really stands still, so that
// nothing of the animation runs (ResetShow); and resumes them.
void SuspendAnimationThreads(HANDLE animation);
void ResumeAnimationThreads(HANDLE animation);

// The ids of the worker threads running now, at most `capacity`; how many there are.
int WorkerThreadIds(DWORD* ids, int capacity);
