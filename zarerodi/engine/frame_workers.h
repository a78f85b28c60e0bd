// Worker threads that share the work of large frames with the animation thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

constexpr int32_t kMaxFrameThreads = 16;

struct FrameWorkers;

// One run's work, cut into parts: RunPart(i) for every part i, each on whichever thread
// takes it.
class SharedWork {
 public:
  virtual void RunPart(int32_t index) const = 0;

 protected:
  ~SharedWork() = default;
};

// The engine keeps the pool's logic portable; the platform only starts and ends its threads,
// so a saver can start them at its animation thread's priority (and follow it) and refuse
// quietly when no thread can be had.
class ThreadPlatform {
 public:
  // Starts a thread that runs RunFrameWorker(workers); false when none can be had.
  virtual bool StartWorker(FrameWorkers* workers) = 0;
  // Waits until every thread it started for workers has ended.
  virtual void JoinWorkers(FrameWorkers* workers) = 0;

 protected:
  ~ThreadPlatform() = default;
};

// The threads start at the first work shared, never per frame, and end in StopFrameWorkers.
struct FrameWorkers {
  int32_t threads = 1;  // threads wanted, the caller included (1 to kMaxFrameThreads)
  ThreadPlatform* platform = nullptr;

  // Kept by the procedures below.
  int32_t started = 0;  // worker threads running
  bool startTried = false;
  std::mutex lock;
  std::condition_variable wake;
  std::condition_variable finished;
  bool stopping = false;
  int32_t entered = 0;  // workers that have taken their index
  const SharedWork* work = nullptr;
  int32_t partsLeft = 0;     // parts not yet done
  int32_t partsUntaken = 0;  // parts no thread has taken yet
  // Thread k (the caller is 0, the workers 1 to started in the order they enter) takes the
  // parts [nextOwn[k], endOwn[k]) first, then the last parts left of the others.
  int32_t nextOwn[kMaxFrameThreads] = {};
  int32_t endOwn[kMaxFrameThreads] = {};
  // Copies for threads that spin without the lock: only a sign to stop spinning, as what they
  // tell is read again under the lock.
  std::atomic<uint32_t> runsPosted{0};
  std::atomic<int32_t> partsLeftSign{0};
};

// Runs work.RunPart(i) for every i in [0, parts) on the calling thread and the workers
// (starting them the first time) and returns when all are done. Without workers, or with one
// part, the calling thread runs them all. With as many parts as threads, part 0 runs on the
// caller and part k on the same worker in every run, unless another thread finds it still
// waiting once its own part is done.
void RunShared(FrameWorkers* workers, int32_t parts, const SharedWork& work);

// Ends the worker threads and waits for them; the record can start them again later.
void StopFrameWorkers(FrameWorkers* workers);

// What each worker thread runs, until StopFrameWorkers.
void RunFrameWorker(FrameWorkers* workers);

// std::thread for programs and tests without a platform of their own; one for each pool.
class StandardThreads final : public ThreadPlatform {
 public:
  bool StartWorker(FrameWorkers* workers) override;
  void JoinWorkers(FrameWorkers* workers) override;

 private:
  std::thread threads_[kMaxFrameThreads];
  int32_t count_ = 0;
};
