#include <io.h>
#include <windows.h>

#include <cerrno>

#include "ixtarolo/cli/output.h"

namespace {

// The runtime maps only some system codes and calls the rest "Invalid argument" (and under
// Wine loses the code at times); a write to a pipe whose reader has gone is a broken pipe.
int ErrorNumber(DWORD code, int fallback) {
  switch (code) {
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_INVALID_HANDLE: return EBADF;
    default: return fallback;
  }
}

}  // namespace

// Straight to the file's handle, as the runtime would write an unbuffered binary stream,
// so that the system's own reason for a failure is at hand.
int WriteOutput(std::FILE* out, const char* bytes, size_t size) {
  if (size == 0) return 0;
  const int buffered = FlushReason(out);
  if (buffered != 0) return buffered;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  while (size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(handle, bytes, chunk, &written, nullptr)) {
      return ErrorNumber(GetLastError(), EIO);
    }
    if (written == 0) return EIO;
    bytes += written;
    size -= written;
  }
  return 0;
}

int WriteFailureReason(int error) {
  return ErrorNumber(GetLastError(), error);
}
