#include "ixtarolo/cli/input_file.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ixtarolo/cli/interrupt.h"

OpenedFile OpenInputFile(const std::string& utf8Path) {
  std::FILE* file = std::fopen(utf8Path.c_str(), "rb");
  if (file == nullptr) return {nullptr, errno};
  // fopen opens a directory for reading too; every read would then fail.
  struct stat status;
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    return {nullptr, EISDIR};
  }
  return {file, 0};
}

long SystemRead(int descriptor, char* buffer, size_t size) {
  return static_cast<long>(read(descriptor, buffer, size));
}

ReadResult ReadAvailable(std::FILE* file, char* buffer, size_t size, ReadCall read) {
  // fread would wait for the whole size; read gives what the pipe or terminal has.
  const int descriptor = fileno(file);
  for (;;) {
    const long n = read(descriptor, buffer, size);
    if (n >= 0) return {static_cast<size_t>(n), 0};
    const int error = errno;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      // A non-blocking input has nothing yet: wait until it has, or has ended.
      pollfd ready{descriptor, POLLIN, 0};
      while (poll(&ready, 1, -1) < 0 && errno == EINTR && !Interrupted()) {
      }
    } else if (error != EINTR) {
      return {0, error};
    }
    // Ctrl-C cut the wait short: the input ends here, and the batch with the rows it has.
    if (Interrupted()) return {0, 0};
  }
}

int64_t InputSize(std::FILE* file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return static_cast<int64_t>(status.st_size);
}

bool IsTerminal(std::FILE* file) {
  return isatty(fileno(file)) != 0;
}
