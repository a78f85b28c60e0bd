/*
 * Turns the command-line arguments into a CliOptions, or into a failed ParseResult carrying a
 * message. ParseCliOptions resets the options, looks for a request for help, then picks the
 * command from the first argument. The commands that compute a key share one table-driven parser,
 * batch has its own loop, and validate takes the remaining arguments as keys. Both parsers read
 * valued options through SplitOption, which advances their loop index. They stop at the first
 * error, so after a failure the options may be partly filled.
 */
#include "ixtarolo/cli/options.h"

#include <string_view>

namespace {

struct ValueOption {
  const char* name;
  std::string CliOptions::*value;
  bool person;  // belongs to person (true) or legal entity (false)
};

// A row's position here is also its index in seen[] in ParseKeyOptions, so a new option needs only
// a row, plus an entry in a required list if it is mandatory.
constexpr ValueOption kValueOptions[] = {
    {"--paternal", &CliOptions::paternal, true}, {"--maternal", &CliOptions::maternal, true},
    {"--given", &CliOptions::given, true},       {"--birth", &CliOptions::birth, true},
    {"--sex", &CliOptions::sex, true},           {"--state", &CliOptions::state, true},
    {"--name", &CliOptions::name, false},        {"--founded", &CliOptions::founded, false},
};
constexpr int kValueOptionCount = sizeof kValueOptions / sizeof kValueOptions[0];

// Options a person's or a legal entity's key cannot do without; the surnames may be absent.
constexpr const char* kPersonRequired[] = {"--given", "--birth", "--sex", "--state"};
constexpr const char* kCompanyRequired[] = {"--name", "--founded"};

ParseResult Fail(std::string message) {
  return {false, std::move(message)};
}

// Reads --option value or --option=value at args[i], moving i past the value; false when the
// value is missing.
bool SplitOption(const std::vector<std::string>& args, size_t& i, std::string& name,
                 std::string& value) {
  const std::string& arg = args[i];
  // Only the first equals sign splits: --name=A=B gives the value A=B, and --name= gives an empty
  // one.
  const size_t equals = arg.find('=');
  if (equals != std::string::npos) {
    name = arg.substr(0, equals);
    value = arg.substr(equals + 1);
    return true;
  }
  // The name is set before the check below because callers put it in their "needs a value"
  // message.
  name = arg;
  if (i + 1 >= args.size()) {
    return false;
  }
  // The next argument is taken as it stands, even when it begins with hyphens.
  value = args[++i];
  return true;
}

ParseResult ParseKeyOptions(const std::vector<std::string>& args, CliOptions& options) {
  bool seen[kValueOptionCount] = {};
  bool anyPerson = false;
  bool anyCompany = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i].rfind("--", 0) != 0) {
      return Fail("unexpected argument \"" + args[i] + "\"");
    }
    std::string name, value;
    if (!SplitOption(args, i, name, value)) {
      return Fail(name + " needs a value");
    }
    int found = -1;
    for (int k = 0; k < kValueOptionCount; ++k) {
      if (name == kValueOptions[k].name) found = k;
    }
    if (found < 0) {
      return Fail("unknown option " + name);
    }
    if (seen[found]) {
      return Fail(name + " is given twice");
    }
    seen[found] = true;
    options.*kValueOptions[found].value = value;
    (kValueOptions[found].person ? anyPerson : anyCompany) = true;
  }
  // For explain, a single --name or --founded selects the legal entity; with no options at all it
  // counts as a person and fails on --given.
  const bool company = options.command == Command::Company ||
                       (options.command == Command::Explain && anyCompany);
  // Mixing the two groups fails whichever came first, since both flags are complete by now.
  if (company ? anyPerson : anyCompany) {
    return Fail(company ? "a legal entity's key takes only --name and --founded"
                        : "a person's key does not take --name or --founded");
  }
  options.company = company;
  const auto requireAll = [&](const auto& required) -> ParseResult {
    for (const char* option : required) {
      for (int k = 0; k < kValueOptionCount; ++k) {
        // Presence is what counts, not content: --sex= passes here with an empty value. The first
        // missing option in list order is the one reported.
        if (std::string_view(kValueOptions[k].name) == option && !seen[k]) {
          return Fail(std::string(option) + " is missing");
        }
      }
    }
    return {true, ""};
  };
  return company ? requireAll(kCompanyRequired) : requireAll(kPersonRequired);
}

ParseResult ParseBatchOptions(const std::vector<std::string>& args, CliOptions& options) {
  bool haveFile = false;
  for (size_t i = 1; i < args.size(); ++i) {
    // These two take no value and must be matched before SplitOption, which would swallow the file
    // name after them. The last one given wins.
    if (args[i] == "--progress" || args[i] == "--no-progress") {
      options.progress = args[i] == "--progress" ? ProgressMode::Always : ProgressMode::Never;
    } else if (args[i].rfind("--", 0) == 0) {
      std::string name, value;
      if (!SplitOption(args, i, name, value)) {
        return Fail(name + " needs a value");
      }
      if (name == "--delimiter") {
        if (value == "," || value == ";") {
          options.delimiter = value[0];
        } else if (value == "tab" || value == "\\t" || value == "\t") {
          options.delimiter = '\t';
        } else {
          return Fail("--delimiter is , or ; or tab, not \"" + value + "\"");
        }
        continue;
      }
      if (name == "--jobs") {
        int jobs = 0;
        for (char c : value) {
          // Going past kMaxJobs or meeting a non-digit leads to kMaxJobs + 1, which then sticks:
          // "2x4" goes 2, kMaxJobs + 1, kMaxJobs + 1. A long run of digits therefore cannot keep
          // growing the number.
          jobs = (c >= '0' && c <= '9' && jobs <= kMaxJobs) ? jobs * 10 + (c - '0') : kMaxJobs + 1;
        }
        if (value.empty() || jobs < 1 || jobs > kMaxJobs) {
          return Fail("--jobs is a number from 1 to " + std::to_string(kMaxJobs) + ", not \"" +
                      value + "\"");
        }
        options.jobs = jobs;
        continue;
      }
      if (name != "--encoding") {
        return Fail("unknown option " + name);
      }
      options.encodingGiven = true;
      if (value == "utf-8" || value == "utf8") {
        options.encoding = TextEncoding::Utf8;
      } else if (value == "cp1252" || value == "windows-1252") {
        options.encoding = TextEncoding::Cp1252;
      } else {
        return Fail("--encoding is utf-8 or cp1252, not \"" + value + "\"");
      }
    } else if (haveFile) {
      return Fail("batch reads one file; \"" + args[i] + "\" is one too many");
    } else {
      options.file = args[i];
      haveFile = true;
    }
  }
  // Having no file is not an error here; options.file then keeps its default.
  return {true, ""};
}

}  // namespace

ParseResult ParseCliOptions(const std::vector<std::string>& args, CliOptions& options) {
  options = CliOptions();
  if (args.empty()) {
    return Fail("no command given");
  }
  // Help wins wherever it stands, even as a value: company --name -h asks for help, while
  // --name=-h does not, as whole arguments are compared.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h" || arg == "/?") {
      options.command = Command::Help;
      return {true, ""};
    }
  }
  const std::string& command = args[0];
  if (command == "help") {
    options.command = Command::Help;
    return {true, ""};
  }
  if (command == "person" || command == "company" || command == "explain") {
    options.command = command == "person"    ? Command::Person
                      : command == "company" ? Command::Company
                                             : Command::Explain;
    return ParseKeyOptions(args, options);
  }
  if (command == "batch") {
    options.command = Command::Batch;
    return ParseBatchOptions(args, options);
  }
  if (command == "validate") {
    options.command = Command::Validate;
    options.keys.assign(args.begin() + 1, args.end());
    if (options.keys.empty()) {
      return Fail("validate needs at least one key");
    }
    return {true, ""};
  }
  return Fail("unknown command \"" + command + "\"");
}
