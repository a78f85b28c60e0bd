#pragma once

// The command line of ixtarolo-cli, parsed into a plain record.
#include <string>
#include <vector>

#include "ixtarolo/cli/encoding.h"

enum class Command { Help, Person, Company, Batch, Validate, Explain };

// Whether batch shows its progress: on a terminal only, always, or never.
enum class ProgressMode { Terminal, Always, Never };

struct CliOptions {
  Command command = Command::Help;
  std::string paternal, maternal, given, birth, sex, state;  // person
  std::string name, founded;                                 // legal entity
  bool company = false;  // explain: a legal entity's key rather than a person's
  std::string file = "-";
  TextEncoding encoding = TextEncoding::Utf8;
  bool encodingGiven = false;  // batch: --encoding named it; otherwise the input decides
  char delimiter = '\0';  // '\0': the header's
  ProgressMode progress = ProgressMode::Terminal;
  int jobs = 0;  // batch: threads that compute rows; 0 for one per processor
  std::vector<std::string> keys;
};

// The most --jobs takes: far more threads than processors only cost memory.
constexpr int kMaxJobs = 256;

struct ParseResult {
  bool ok;
  std::string message;  // what is wrong with the command line
};

// args without the program name, in UTF-8.
ParseResult ParseCliOptions(const std::vector<std::string>& args, CliOptions& options);
