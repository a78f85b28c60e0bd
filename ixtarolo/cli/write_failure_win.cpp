#include <windows.h>

#include <cerrno>

#include "ixtarolo/cli/output.h"

// The runtime maps only a few system codes and calls the rest "Invalid argument"; a write to
// a pipe whose reader has gone fails with ERROR_NO_DATA, which is a broken pipe.
int WriteFailureReason(int error) {
  switch (GetLastError()) {
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    default: return error;
  }
}
