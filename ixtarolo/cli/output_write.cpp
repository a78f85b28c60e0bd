/*
 * Writes through the C stream and takes a failure's reason from errno, or EIO when errno holds
 * none.
 */
#include <cerrno>

#include "ixtarolo/cli/output.h"

int WriteOutput(std::FILE* out, const char* bytes, size_t size) {
  if (size == 0) return 0;
  errno = 0;
  const bool whole = std::fwrite(bytes, 1, size, out) == size;
  if (whole && !std::ferror(out)) return 0;
  return errno != 0 ? errno : EIO;
}

int WriteFailureReason(int error) {
  return error;
}
