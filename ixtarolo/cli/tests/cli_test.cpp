// The whole command line: the worked examples through every command that computes keys, the
// exit codes, what every command does when its output cannot be written, what batch says
// about inputs it cannot read, and the input a terminal or a non-blocking pipe gives.
#include "ixtarolo/cli/cli.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

#include "ixtarolo/cli/csv.h"
#include "ixtarolo/cli/exit_codes.h"
#include "ixtarolo/cli/input_file.h"
#include "ixtarolo/cli/tests/cli_test_support.h"
#include "ixtarolo/engine/tests/test_text.h"

namespace {

struct CommandRun {
  int status;
  std::string output;
  std::string messages;
};

CommandRun RunCommand(const std::vector<std::string>& args, std::FILE* in = stdin) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunCli(args, in, out, err);
  CommandRun run{status, ReadBack(out), ReadBack(err)};
  std::fclose(out);
  std::fclose(err);
  return run;
}

CommandRun RunCommand(std::initializer_list<const char*> args, std::FILE* in = stdin) {
  return RunCommand(std::vector<std::string>(args.begin(), args.end()), in);
}

std::string DateOption(const char* option, int year, int month, int day) {
  char date[32];
  std::snprintf(date, sizeof date, "%s=%04d-%02d-%02d", option, year, month, day);
  return date;
}

// A command with a worked person's values, as a command line gives them.
std::vector<std::string> PersonCommand(const char* command, const Person& person) {
  return {command,
          "--paternal=" + WorkedUtf8(person.paternal),
          "--maternal=" + WorkedUtf8(person.maternal),
          "--given=" + WorkedUtf8(person.given),
          DateOption("--birth", person.year, person.month, person.day),
          "--sex=" + std::string(person.sex),
          "--state=" + std::string(person.state)};
}

std::vector<std::string> CompanyCommand(const char* command, const WorkedCompany& company) {
  return {command, "--name=" + WorkedUtf8(company.company),
          DateOption("--founded", company.year, company.month, company.day)};
}

// Expected values: the shared worked examples. A row whose sex or state is not of the lists
// is refused, as the calculator's lists would not let it be chosen.
TEST(WorkedExamplesTest, PersonAndExplainPrintTheKeys) {
  for (const WorkedPerson& row : kWorkedPeople) {
    for (const char* command : {"person", "explain"}) {
      SCOPED_TRACE(std::string(command) + " " + std::string(row.name));
      const CommandRun run = RunCommand(PersonCommand(command, row.person));
      if (!SexAndStateFromTheLists(row.person)) {
        EXPECT_EQ(run.status, kExitRequestRefused);
        EXPECT_EQ(run.output, "");
        continue;
      }
      EXPECT_EQ(run.status, kExitSuccess) << run.messages;
      if (!row.rfc.empty()) {
        EXPECT_NE(run.output.find("RFC " + std::string(row.rfc) + "\n"), std::string::npos)
            << run.output;
      }
      if (!row.curp.empty()) {
        EXPECT_NE(run.output.find("CURP " + std::string(row.curp) + "\n"), std::string::npos)
            << run.output;
      }
    }
  }
}

TEST(WorkedExamplesTest, CompanyAndExplainPrintTheKey) {
  for (const WorkedCompany& row : kWorkedCompanies) {
    for (const char* command : {"company", "explain"}) {
      SCOPED_TRACE(std::string(command) + " " + std::string(row.name));
      const CommandRun run = RunCommand(CompanyCommand(command, row));
      EXPECT_EQ(run.status, kExitSuccess) << run.messages;
      EXPECT_NE(run.output.find("RFC " + std::string(row.rfc) + "\n"), std::string::npos)
          << run.output;
    }
  }
}

struct RefusalCase {
  std::string_view name;
  std::initializer_list<const char*> args;
  std::string_view message;  // a part of what standard error says
};

// Values no key can be made of are refused with a code of their own; the reason goes to
// standard error and nothing to standard output.
const RefusalCase kRefusals[] = {
    {"PersonDayNotInCalendar",
     {"person", "--paternal", "X", "--given", "Y", "--birth", "2001-02-29", "--sex", "H",
      "--state", "JC"},
     "--birth \"2001-02-29\" is not a day of the calendar"},
    {"PersonNoSurname",
     {"person", "--paternal=", "--given", "Y", "--birth", "1985-07-14", "--sex", "H", "--state",
      "JC"},
     "--paternal is empty and so is maternal"},
    {"PersonStateNotInTheList",
     {"person", "--paternal", "X", "--given", "Y", "--birth", "1985-07-14", "--sex", "H",
      "--state", "XX"},
     "--state must be one of the 33 state codes"},
    {"CompanyNoName", {"company", "--name=", "--founded", "1999-12-31"}, "--name is empty"},
    {"CompanyDayNotInCalendar", {"company", "--name", "Acme", "--founded", "1999-02-30"},
     "--founded \"1999-02-30\" is not a day of the calendar"},
    {"ExplainPersonNoGivenNames",
     {"explain", "--paternal", "X", "--given=", "--birth", "1985-07-14", "--sex", "H",
      "--state", "JC"},
     "--given is empty"},
    {"ExplainCompanyDayNotInCalendar", {"explain", "--name", "Acme", "--founded", "1600-12-31"},
     "--founded \"1600-12-31\" is not a day of the calendar"},
};

class RefusedRequestTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedRequestTest, OwnCodeAndTheReason) {
  const CommandRun run = RunCommand(GetParam().args);
  EXPECT_EQ(run.status, kExitRequestRefused);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.messages.find(GetParam().message), std::string::npos) << run.messages;
}

INSTANTIATE_TEST_SUITE_P(Requests, RefusedRequestTest, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST(HelpTest, NamesEveryExitCode) {
  const std::string help = RunCommand({"--help"}).output;
  const size_t codes = help.find("Exit codes:");
  ASSERT_NE(codes, std::string::npos);
  const std::string section = help.substr(codes);
  for (const int code : {kExitSuccess, kExitInvalidKey, kExitRowsFailed, kExitOutputNotWritten,
                         kExitUsage, kExitRequestRefused}) {
    const std::string number = std::to_string(code) + " ";
    EXPECT_TRUE(section.find(": " + number) != std::string::npos ||
                section.find("; " + number) != std::string::npos)
        << code;
  }
}

constexpr char kPeopleFile[] = "cli_test_people.csv";

struct CommandCase {
  std::string_view name;
  std::initializer_list<const char*> args;
};

const CommandCase kCommandCases[] = {
    {"Validate", {"validate", WorkedPersonNamed("PerezLopezJuan").rfc.data()}},
    {"Person", {"person", "--paternal", "P\xC3\xA9rez", "--given", "Juan", "--birth",
                "1985-07-14", "--sex", "H", "--state", "JC"}},
    {"Company", {"company", "--name", "Acme", "--founded", "1999-12-31"}},
    {"ExplainPerson", {"explain", "--paternal", "P\xC3\xA9rez", "--given", "Juan", "--birth",
                       "1985-07-14", "--sex", "H", "--state", "JC"}},
    {"ExplainCompany", {"explain", "--name", "Acme", "--founded", "1999-12-31"}},
    {"Help", {"--help"}},
    {"Batch", {"batch", kPeopleFile}},
};

class UnwritableOutputTest : public testing::TestWithParam<CommandCase> {
 protected:
  // The files live in a folder of the test's own: runs of the suite side by side share the
  // working folder. Creating a folder is the one step that cannot succeed twice.
  void SetUp() override {
    namespace fs = std::filesystem;
    home_ = fs::current_path();
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; folder_.empty(); ++attempt) {
      ASSERT_LT(attempt, 100) << "no folder of its own in " << fs::temp_directory_path();
      const fs::path candidate = fs::temp_directory_path() / ("ixtarolo-cli-test-" +
          std::to_string(stamp) + "-" + std::to_string(attempt));
      std::error_code error;
      if (fs::create_directory(candidate, error)) folder_ = candidate;
    }
    fs::current_path(folder_);
    std::FILE* people = std::fopen(kPeopleFile, "wb");
    ASSERT_NE(people, nullptr);
    std::fputs("kind,paternal,maternal,given,company,date,sex,state\n"
               "company,,,,Acme,1999-12-31,,\n",
               people);
    std::fclose(people);
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::current_path(home_, error);
    if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
  }
  std::filesystem::path home_;
  std::filesystem::path folder_;
};

// A stream opened for reading refuses every write, as a full disk would.
TEST_P(UnwritableOutputTest, FailsAndSaysSo) {
  const CommandCase& c = GetParam();
  const char* path = "cli_test_output.tmp";
  std::FILE* create = std::fopen(path, "wb");
  ASSERT_NE(create, nullptr);
  std::fclose(create);
  std::FILE* readOnly = std::fopen(path, "rb");
  std::FILE* err = std::tmpfile();
  ASSERT_NE(readOnly, nullptr);
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(RunCli(std::vector<std::string>(c.args.begin(), c.args.end()), stdin, readOnly, err),
            2);
  EXPECT_NE(ReadBack(err).find("the output could not be written"), std::string::npos)
      << ReadBack(err);
  std::fclose(readOnly);
  std::fclose(err);
  std::remove(path);

  // The same command to a writable stream succeeds, and says nothing on standard error.
  const CommandRun good = RunCommand(c.args);
  EXPECT_EQ(good.status, 0) << good.messages;
  EXPECT_FALSE(good.output.empty());
  EXPECT_EQ(good.messages, "");
}

INSTANTIATE_TEST_SUITE_P(Commands, UnwritableOutputTest, testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST(BatchInputTest, DirectoryIsNamedAsOne) {
  const CommandRun run = RunCommand({"batch", "."});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.messages.find("cannot open .: Is a directory"), std::string::npos)
      << run.messages;
}

TEST(BatchInputTest, MissingFileSaysWhy) {
  const CommandRun run = RunCommand({"batch", "no-such-file.csv"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_NE(run.messages.find("cannot open no-such-file.csv: No such file or directory"),
            std::string::npos)
      << run.messages;
}

TEST(HelpTest, StatesTheBoundsOfARecord) {
  const CommandRun run = RunCommand({"--help"});
  for (const size_t bound : {kMaxCsvFields, kMaxCsvFieldBytes, kMaxCsvRecordBytes}) {
    EXPECT_NE(run.output.find(std::to_string(bound)), std::string::npos) << bound;
  }
  EXPECT_NE(run.output.find("--delimiter"), std::string::npos);
  EXPECT_NE(run.output.find("--no-progress"), std::string::npos);
}

TEST(ProgressOptionTest, NothingOnAStandardErrorThatIsNoTerminal) {
  std::FILE* people = std::tmpfile();
  std::fputs("kind,paternal,maternal,given,company,date,sex,state\n"
             "company,,,,Acme,1999-12-31,,\n",
             people);
  for (const char* option : {"--no-progress", "--progress"}) {
    std::rewind(people);
    const CommandRun quiet = RunCommand({"batch", "-"}, people);
    std::rewind(people);
    const CommandRun asked = RunCommand({"batch", "-", option}, people);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.messages, "");
    EXPECT_EQ(asked.output, quiet.output) << option;
    // A batch this short ends before the first drawing is due, even when asked for.
    EXPECT_EQ(asked.messages, "") << option;
  }
  EXPECT_FALSE(IsTerminal(people));
  std::fclose(people);
}

#ifndef _WIN32

// Reads what a descriptor has until it holds count line ends, for at most ten seconds.
std::string ReadLines(int fd, int count) {
  std::string text;
  int lines = 0;
  for (int waited = 0; lines < count && waited < 100;) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) {
      ++waited;
      continue;
    }
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

void WriteText(int fd, std::string_view text) {
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// A non-blocking pipe has nothing to give between rows: the batch must wait for the next
// row rather than take the pause for the end.
TEST(BatchInputTest, NonBlockingPipeLosesNoRow) {
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(fcntl(input[0], F_SETFL, fcntl(input[0], F_GETFL) | O_NONBLOCK), 0);
  std::FILE* in = fdopen(input[0], "rb");
  std::FILE* out = fdopen(output[1], "wb");
  std::FILE* err = std::tmpfile();
  int status = -1;
  std::thread batch([&] {
    status = RunCli({"batch", "-"}, in, out, err);
    std::fclose(out);
  });
  WriteText(input[1], "kind,paternal,maternal,given,company,date,sex,state\n");
  std::string answers;
  for (int row = 0; row < 4; ++row) {
    WriteText(input[1], "company,,,,Acme,1999-12-31,,\n");
    // Each row is answered before the next is sent, so the pipe runs empty in between.
    answers += ReadLines(output[0], row == 0 ? 2 : 1);
  }
  close(input[1]);
  answers += ReadLines(output[0], 1);
  batch.join();
  std::fclose(in);
  close(output[0]);
  EXPECT_EQ(status, 0) << ReadBack(err);
  const std::string_view acme = WorkedCompanyNamed("AcmeCheckA").rfc;
  size_t keys = 0;
  for (size_t at = answers.find(acme); at != std::string::npos;
       at = answers.find(acme, at + 1)) {
    ++keys;
  }
  EXPECT_EQ(keys, 4u) << answers;
  std::fclose(err);
}

TEST(BatchInputTest, ClosedStandardInputIsNamed) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // A number far above the ones the test's own files take next, so that none reuses it.
  constexpr int kClosed = 900;
  ASSERT_EQ(dup2(fds[0], kClosed), kClosed);
  close(fds[0]);
  close(fds[1]);
  std::FILE* in = fdopen(kClosed, "rb");
  ASSERT_NE(in, nullptr);
  close(kClosed);  // the stream's descriptor is gone, as with <&-
  const CommandRun run = RunCommand({"batch", "-"}, in);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.messages.find("cannot read standard input: Bad file descriptor"),
            std::string::npos)
      << run.messages;
  std::fclose(in);
}

// A pseudo-terminal, as a person's window gives one: the program writes to its far end.
struct Terminal {
  int master = -1;
  std::FILE* far = nullptr;

  Terminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
      far = std::fopen(ptsname(master), "wb");
    }
  }
  ~Terminal() {
    if (far != nullptr) std::fclose(far);
    if (master >= 0) close(master);
  }

  // What the screen has received, waiting at most 100 ms for more.
  std::string Drain() {
    std::string text;
    for (pollfd ready{master, POLLIN, 0}; poll(&ready, 1, 100) > 0;) {
      char buffer[256];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }
};

// A batch whose input arrives slowly, for longer than the first drawing waits: one row, then
// blank lines (each makes the batch read, and so redraw) until `until` shows on the terminal
// or `rounds` times 100 ms have passed. Returns what the terminal showed.
std::string SlowBatch(Terminal& terminal, std::FILE* out, std::string_view until, int rounds) {
  int input[2];
  if (pipe(input) != 0) return "no pipe";
  std::FILE* in = fdopen(input[0], "rb");
  int status = -1;
  std::thread batch([&] { status = RunCli({"batch"}, in, out, terminal.far); });
  WriteText(input[1], "kind,paternal,maternal,given,company,date,sex,state\n"
                      "company,,,,Acme,1999-12-31,,\n");
  std::string shown;
  for (int round = 0; shown.find(until) == std::string::npos && round < rounds; ++round) {
    shown += terminal.Drain();
    WriteText(input[1], "\n");
  }
  close(input[1]);
  batch.join();
  std::fflush(out);
  shown += terminal.Drain();
  std::fclose(in);
  EXPECT_EQ(status, 0);
  return shown;
}

// On a terminal the progress line comes without being asked for, and is erased at the end.
TEST(ProgressOptionTest, ShownOnATerminal) {
  Terminal terminal;
  ASSERT_NE(terminal.far, nullptr);
  EXPECT_TRUE(IsTerminal(terminal.far));
  std::FILE* out = std::tmpfile();
  const std::string shown = SlowBatch(terminal, out, " rows", 30);
  std::fclose(out);
  EXPECT_EQ(shown.rfind("\rixtarolo-cli batch: ", 0), 0u) << shown;
  EXPECT_NE(shown.find(" rows, "), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
  // Erased at the end: blanks between two carriage returns.
  ASSERT_GE(shown.size(), 2u);
  const size_t erase = shown.rfind('\r', shown.size() - 2);
  EXPECT_EQ(shown.back(), '\r');
  EXPECT_EQ(shown.find_first_not_of(' ', erase + 1), shown.size() - 1) << shown;
}

// When the rows themselves go to the terminal they show the progress, and a line of it would
// run into them.
TEST(ProgressOptionTest, NotShownWhenTheOutputIsTheTerminalToo) {
  Terminal terminal;
  ASSERT_NE(terminal.far, nullptr);
  Terminal output;
  ASSERT_NE(output.far, nullptr);
  // A second of input, four times as long as the first drawing waits.
  const std::string shown = SlowBatch(terminal, output.far, "never shown", 10);
  EXPECT_EQ(shown, "");
  EXPECT_NE(output.Drain().find(WorkedCompanyNamed("AcmeCheckA").rfc), std::string::npos);
}

#endif

}  // namespace
