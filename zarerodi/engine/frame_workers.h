// Worker threads that share the work of large frames with the animation thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// The engine keeps the pool's logic portable; the platform only starts and ends its threads,
// so a saver can start them at its animation thread's priority (and follow it) and refuse
// quietly when no thread can be had.
struct ThreadPlatform {
  // Runs entry(argument) on a new thread; returns its handle, or null when none can be had.
  void* (*start)(void (*entry)(void* argument), void* argument, void* context);
  // Waits until the thread has ended and gives its handle back.
  void (*join)(void* thread, void* context);
  void* context;
};

constexpr int32_t kMaxFrameThreads = 16;

// The threads start at the first work shared, never per frame, and end in StopFrameWorkers.
struct FrameWorkers {
  int32_t threads = 1;  // threads wanted, the caller included (1 to kMaxFrameThreads)
  ThreadPlatform platform{};

  // Kept by the procedures below.
  int32_t started = 0;  // worker threads running
  bool startTried = false;
  void* handles[kMaxFrameThreads] = {};
  std::mutex lock;
  std::condition_variable wake;
  std::condition_variable finished;
  bool stopping = false;
  void (*part)(void* context, int32_t index) = nullptr;
  void* partContext = nullptr;
  int32_t parts = 0;
  int32_t nextPart = 0;
  int32_t partsLeft = 0;
};

// Runs part(context, i) for every i in [0, parts) on the calling thread and the workers
// (starting them the first time) and returns when all are done. Without workers, or with one
// part, the calling thread runs them all.
void RunShared(FrameWorkers* workers, int32_t parts, void (*part)(void* context, int32_t index),
               void* context);

// Ends the worker threads and waits for them; the record can start them again later.
void StopFrameWorkers(FrameWorkers* workers);

// std::thread for programs and tests without a platform of their own.
ThreadPlatform StandardThreads();
