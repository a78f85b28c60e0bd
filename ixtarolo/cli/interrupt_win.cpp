#include "ixtarolo/cli/interrupt.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<bool> interrupted{false};

// Windows calls this on a thread of its own; TRUE keeps the process alive until the rows
// read are written. A second Ctrl-C is left to the system, which ends the program.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (interrupted.exchange(true, std::memory_order_relaxed)) return FALSE;
  return TRUE;
}

}  // namespace

void CatchInterrupt() {
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool Interrupted() {
  return interrupted.load(std::memory_order_relaxed);
}

InterruptShield::InterruptShield() : saved_{} {}

InterruptShield::~InterruptShield() {}
