// The pool of frame threads: every part of a run runs once, the workers start at the first
// shared run only, each thread keeps its part from run to run, and the parts of a thread that
// does not come are done by the others.
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include "zarerodi/engine/tests/engine_fixture.h"
#include "zarerodi/engine/frame_workers.h"

namespace {

struct PartCounts {
  std::atomic<int32_t> runs[64];
};

class CountParts final : public SharedWork {
 public:
  explicit CountParts(PartCounts& counts) : counts_(counts) {}
  void RunPart(int32_t index) const override {
    counts_.runs[index].fetch_add(1, std::memory_order_relaxed);
  }

 private:
  PartCounts& counts_;
};

TEST(FrameWorkersTest, EveryPartRunsOnceAndWorkersStartOnce) {
  FrameWorkers workers;
  workers.threads = 4;
  StandardThreads platform;
  workers.platform = &platform;
  const StoppedAtEnd stop{workers};
  PartCounts counts{};
  RunShared(&workers, 1, CountParts(counts));
  EXPECT_EQ(workers.started, 0);  // nothing to share yet
  for (int32_t run = 0; run < 200; ++run) RunShared(&workers, 1 + run % 40, CountParts(counts));
  EXPECT_EQ(workers.started, 3);
  for (int32_t i = 0; i < 40; ++i) {
    int32_t expected = i == 0 ? 1 : 0;
    for (int32_t run = 0; run < 200; ++run) expected += i < 1 + run % 40;
    EXPECT_EQ(counts.runs[i].load(), expected) << "part " << i;
  }
  StopFrameWorkers(&workers);
  EXPECT_EQ(workers.started, 0);
  RunShared(&workers, 5, CountParts(counts));  // started again after a stop
  EXPECT_EQ(workers.started, 3);
}

class NoThreads final : public ThreadPlatform {
 public:
  bool StartWorker(FrameWorkers*) override { return false; }
  void JoinWorkers(FrameWorkers*) override { ADD_FAILURE() << "no thread was started"; }
};

TEST(FrameWorkersTest, WithoutThreadsTheCallerRunsEveryPart) {
  FrameWorkers workers;
  workers.threads = 8;
  NoThreads none;
  workers.platform = &none;
  PartCounts counts{};
  RunShared(&workers, 10, CountParts(counts));
  EXPECT_EQ(workers.started, 0);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(counts.runs[i].load(), 1);
  StopFrameWorkers(&workers);
}

// Each part waits until every part has begun, so that no thread can run two parts of a run:
// which thread runs which part is then the pool's choice alone.
class PartsThatMeet final : public SharedWork {
 public:
  PartsThatMeet(int32_t parts, std::thread::id* ranOn) : parts_(parts), ranOn_(ranOn) {}
  void RunPart(int32_t index) const override {
    ranOn_[index] = std::this_thread::get_id();
    begun_.fetch_add(1, std::memory_order_relaxed);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (begun_.load(std::memory_order_relaxed) < parts_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
  }

 private:
  int32_t parts_;
  std::thread::id* ranOn_;
  mutable std::atomic<int32_t> begun_{0};
};

// A thread that works on the same part in every run keeps that part's sparks and rows in its
// caches.
TEST(FrameWorkersTest, EachThreadKeepsItsPartFromRunToRun) {
  constexpr int32_t kThreads = 4, kRuns = 30;
  FrameWorkers workers;
  workers.threads = kThreads;
  StandardThreads platform;
  workers.platform = &platform;
  const StoppedAtEnd stop{workers};
  std::thread::id first[kThreads];
  RunShared(&workers, kThreads, PartsThatMeet(kThreads, first));
  ASSERT_EQ(workers.started, kThreads - 1);
  EXPECT_EQ(first[0], std::this_thread::get_id());
  EXPECT_EQ(std::set<std::thread::id>(first, first + kThreads).size(), size_t{kThreads});
  for (int32_t run = 1; run < kRuns; ++run) {
    std::thread::id ranOn[kThreads];
    RunShared(&workers, kThreads, PartsThatMeet(kThreads, ranOn));
    for (int32_t part = 0; part < kThreads; ++part) {
      EXPECT_EQ(ranOn[part], first[part]) << "run " << run << ", part " << part;
    }
  }
}

// Workers that enter the pool only when the test lets them.
class HeldBackThreads final : public ThreadPlatform {
 public:
  HeldBackThreads() : letGo_(gate_.get_future().share()) {}
  bool StartWorker(FrameWorkers* workers) override {
    threads_.emplace_back([this, workers] {
      letGo_.wait();
      RunFrameWorker(workers);
    });
    return true;
  }
  void JoinWorkers(FrameWorkers*) override {
    LetGo();
    for (auto& thread : threads_) thread.join();
    threads_.clear();
  }
  void LetGo() {
    if (!open_) gate_.set_value();
    open_ = true;
  }

 private:
  std::promise<void> gate_;
  std::shared_future<void> letGo_;
  bool open_ = false;
  std::vector<std::thread> threads_;
};

TEST(FrameWorkersTest, PartsOfWorkersThatHaveNotComeAreDoneByTheCaller) {
  FrameWorkers workers;
  workers.threads = 3;
  HeldBackThreads platform;
  workers.platform = &platform;
  const StoppedAtEnd stop{workers};
  PartCounts counts{};
  auto run = std::async(std::launch::async, [&] { RunShared(&workers, 7, CountParts(counts)); });
  const bool ended = run.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  platform.LetGo();  // a run that waits for them ends now, so the test can end
  run.wait();
  ASSERT_TRUE(ended) << "the run waited for workers that had not come";
  EXPECT_EQ(workers.started, 2);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(counts.runs[i].load(), 1) << "part " << i;
  // Once they come, they take part like the others.
  for (int32_t runs = 0; runs < 100; ++runs) RunShared(&workers, 7, CountParts(counts));
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(counts.runs[i].load(), 101) << "part " << i;
}

}  // namespace
