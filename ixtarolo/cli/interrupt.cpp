#include "ixtarolo/cli/interrupt.h"

#include <signal.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnInterrupt(int) {
  interrupted.store(true, std::memory_order_relaxed);
  // A second Ctrl-C ends the program at once, as it would without this handler.
  signal(SIGINT, SIG_DFL);
}

}  // namespace

void CatchInterrupt() {
  // A program started with Ctrl-C ignored (in the background, under nohup) keeps it so.
  struct sigaction current;
  if (sigaction(SIGINT, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read that waits on a pipe returns, and the batch sees the flag.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
}

bool Interrupted() {
  return interrupted.load(std::memory_order_relaxed);
}

InterruptShield::InterruptShield() {
  static_assert(sizeof(sigset_t) <= sizeof saved_, "room for a signal mask");
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  pthread_sigmask(SIG_BLOCK, &blocked, reinterpret_cast<sigset_t*>(saved_));
}

InterruptShield::~InterruptShield() {
  pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(saved_), nullptr);
}
