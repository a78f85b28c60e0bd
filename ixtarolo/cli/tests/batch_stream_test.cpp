// The batch answers each row while its input is still open, as a program feeding it through
// a pipe needs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "ixtarolo/cli/cli.h"
#include "ixtarolo/engine/tests/worked_examples.h"

namespace {

struct Pipe {
  int read;
  int write;
};

Pipe MakePipe() {
  int fds[2] = {-1, -1};
#ifdef _WIN32
  _pipe(fds, 65536, _O_BINARY);
#else
  if (pipe(fds) != 0) fds[0] = fds[1] = -1;
#endif
  return {fds[0], fds[1]};
}

void WriteAll(int fd, const std::string& text) {
#ifdef _WIN32
  _write(fd, text.data(), static_cast<unsigned>(text.size()));
#else
  if (write(fd, text.data(), text.size()) < 0) {
    ADD_FAILURE() << "write to pipe failed";
  }
#endif
}

void Close(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  close(fd);
#endif
}

// Reads until the text holds count line ends, or the pipe ends.
std::string ReadLines(int fd, int count) {
  std::string text;
  char buffer[4096];
  int lines = 0;
  while (lines < count) {
#ifdef _WIN32
    const int n = _read(fd, buffer, sizeof buffer);
#else
    const int n = static_cast<int>(read(fd, buffer, sizeof buffer));
#endif
    if (n <= 0) break;
    for (int i = 0; i < n; ++i) lines += buffer[i] == '\n';
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// With one thread, and with blocks of rows on several: a block is handed on when the input
// stalls, not when it is full.
class BatchStreamTest : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BatchStreamTest, RowAnsweredBeforeInputEnds) {
  const Pipe input = MakePipe();
  const Pipe output = MakePipe();
  ASSERT_GE(input.read, 0);
  ASSERT_GE(output.read, 0);
#ifdef _WIN32
  std::FILE* in = _fdopen(input.read, "rb");
  std::FILE* out = _fdopen(output.write, "wb");
#else
  std::FILE* in = fdopen(input.read, "rb");
  std::FILE* out = fdopen(output.write, "wb");
#endif
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);

  int status = -1;
  std::thread batch([&] {
    status = RunCli(GetParam(), in, out, stderr);
    std::fclose(out);
  });

  // Without an answer the input is closed after a while, so a batch that waits for the end
  // still finishes and the test fails instead of hanging.
  std::atomic<bool> answered{false};
  std::atomic<bool> closedByWatchdog{false};
  WriteAll(input.write,
           "kind,paternal,maternal,given,company,date,sex,state\n"
           "person,Perez,Lopez,Juan,,1985-07-14,H,JC\n");
  std::thread watchdog([&] {
    for (int i = 0; i < 100 && !answered; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!answered) {
      closedByWatchdog = true;
      Close(input.write);
    }
  });
  const std::string firstRows = ReadLines(output.read, 2);
  answered = true;
  watchdog.join();
  EXPECT_NE(firstRows.find(WithWorkedKeys("@PerezLopezJuan_RFC@,@PerezLopezJuan_CURP@,")),
            std::string::npos)
      << firstRows;

  EXPECT_FALSE(closedByWatchdog) << "no row came back while the input was open";
  if (!closedByWatchdog) {
    WriteAll(input.write, "company,,,,Acme,1999-12-31,,\n");
    Close(input.write);
  }
  const std::string rest = ReadLines(output.read, 1);
  batch.join();
  std::fclose(in);
  Close(output.read);
  if (!closedByWatchdog) {
    EXPECT_NE(rest.find(WorkedCompanyNamed("AcmeCheckA").rfc), std::string::npos) << rest;
  }
  EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchStreamTest,
                         testing::Values(std::vector<std::string>{"batch"},
                                         std::vector<std::string>{"batch", "--jobs", "1"},
                                         std::vector<std::string>{"batch", "--jobs", "4"}),
                         [](const auto& info) {
                           return info.param.size() == 1 ? std::string("OnePerProcessor")
                                                         : "Jobs" + info.param.back();
                         });

}  // namespace
