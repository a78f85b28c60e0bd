#include "ixtarolo/cli/output.h"

#include <cerrno>
#include <cstring>

#include "ixtarolo/cli/exit_codes.h"

std::string OutputFailureText(int error) {
  std::string text = "the output could not be written";
  if (error != 0) text += std::string(": ") + std::strerror(error);
  return text;
}

int FlushReason(std::FILE* out) {
  errno = 0;
  if (std::fflush(out) == 0) return 0;
  const int reason = WriteFailureReason(errno);
  return reason != 0 ? reason : EIO;
}

bool FlushOutput(std::FILE* out, std::FILE* err, const char* who, int writeError) {
  errno = 0;
  const bool flushed = std::fflush(out) == 0;
  // The first failure's reason stands: a later flush fails only because of it.
  const int error = writeError != 0 || flushed ? writeError : WriteFailureReason(errno);
  if (flushed && !std::ferror(out) && writeError == 0) return true;
  std::fprintf(err, "%s: %s\n", who, OutputFailureText(error).c_str());
  return false;
}

int CloseOutput(std::FILE* out, std::FILE* err, int status) {
  const bool reported = std::ferror(out) != 0;
  errno = 0;
  // A closed standard output that nothing was written to lost nothing.
  if (std::fclose(out) != 0 && !reported && errno != EBADF) {
    std::fprintf(err, "ixtarolo-cli: %s\n", OutputFailureText(WriteFailureReason(errno)).c_str());
    return kExitOutputNotWritten;
  }
  return status;
}
