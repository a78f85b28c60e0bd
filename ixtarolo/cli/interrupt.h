#pragma once

// Ctrl-C during a batch: the rows already read are finished and written, whole, and the
// batch ends there instead of being killed in the middle of a row.

// From now on Ctrl-C (SIGINT; on Windows the console's Ctrl-C and Ctrl-Break) only raises
// the flag below. A read waiting for input then returns, so that the batch can stop.
void CatchInterrupt();

bool Interrupted();

// Threads started while one of these lives leave Ctrl-C to the thread that reads, so that
// only its reads are cut short and no write is. Nothing to do where the system runs its own
// thread for Ctrl-C.
class InterruptShield {
 public:
  InterruptShield();
  ~InterruptShield();
  InterruptShield(const InterruptShield&) = delete;
  InterruptShield& operator=(const InterruptShield&) = delete;

 private:
  unsigned char saved_[128];  // the calling thread's signal mask
};
