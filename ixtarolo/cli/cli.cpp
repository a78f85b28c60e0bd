#include "ixtarolo/cli/cli.h"

#include <cstring>
#include <thread>

#include "ixtarolo/cli/batch.h"
#include "ixtarolo/cli/batch_pipeline.h"
#include "ixtarolo/cli/exit_codes.h"
#include "ixtarolo/cli/explain.h"
#include "ixtarolo/cli/input_file.h"
#include "ixtarolo/cli/interrupt.h"
#include "ixtarolo/cli/options.h"
#include "ixtarolo/cli/output.h"
#include "ixtarolo/cli/progress.h"
#include "ixtarolo/cli/requests.h"
#include "ixtarolo/cli/validate.h"
#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/engine/person_keys.h"

namespace {

static_assert(kBatchMemoryBudget == 64u << 20, "the help states the batch's memory budget");

constexpr char kHelp[] =
    "ixtarolo-cli: Mexican RFC and CURP keys from names and dates.\n"
    "\n"
    "  ixtarolo-cli person [--paternal P] [--maternal M] --given G --birth YYYY-MM-DD\n"
    "                      --sex H|M --state XX\n"
    "      prints the person's RFC and CURP. One surname may be left out or empty, not both.\n"
    "  ixtarolo-cli company --name N --founded YYYY-MM-DD\n"
    "      prints the legal entity's RFC, with the leading hyphen that keeps it 13 characters.\n"
    "  ixtarolo-cli explain (the options of person, or of company)\n"
    "      shows how every character of the keys was obtained.\n"
    "  ixtarolo-cli validate KEY...\n"
    "      checks length, alphabet, date and check character of each RFC (13 characters for a\n"
    "      person; 12 for a legal entity, or 13 with the leading hyphen) or CURP (18). The\n"
    "      letters of an RFC may be A-Z, the enye or &, as offices issue them, and its check\n"
    "      character is worked with the published values (& 24, blank or hyphen 37, enye 38).\n"
    "  ixtarolo-cli batch [FILE|-] [--encoding utf-8|cp1252] [--delimiter ,|;|tab]\n"
    "                     [--progress|--no-progress] [--jobs N]\n"
    "      reads CSV (RFC 4180) with a header row naming the columns\n"
    "      kind,paternal,maternal,given,company,date,sex,state (any order, any case; other\n"
    "      columns are kept). kind is person or company; a person needs given, date, sex and a\n"
    "      surname, a legal entity company and date. Writes every row as read, in order, with\n"
    "      the columns rfc, curp and error added. Rows are numbered as in a spreadsheet: the\n"
    "      header is row 1. Reads standard input when FILE is - or missing. The output has the\n"
    "      encoding of the input, its delimiter and CRLF line ends; a UTF-8 byte-order mark at\n"
    "      the start is kept.\n"
    "      Encodings: UTF-8 and Windows-1252 (\"ANSI\"). A UTF-8 byte-order mark makes the\n"
    "      input UTF-8. Otherwise, while its bytes are ASCII both read alike; the first byte\n"
    "      above 127 decides for the whole input: UTF-8 when a valid UTF-8 sequence starts\n"
    "      there, Windows-1252 otherwise. --encoding utf-8 or cp1252 forces one (cp1252 is\n"
    "      refused for a marked input, and a name that reads as UTF-8 letters refuses its\n"
    "      row). UTF-16 (\"Unicode text\") and lines that end in a CR alone are refused.\n"
    "      The delimiter is the one of , ; and tab that the header holds most often, unless\n"
    "      --delimiter names it. A row may hold at most 16384 fields, 1048576 bytes in one\n"
    "      field and 4194304 bytes in all: a longer row is not read and its error column says\n"
    "      so (a longer header is refused). When standard error is a terminal and the output\n"
    "      is not, the rows done, the rows a second and, for a file, the share read are shown\n"
    "      on one line there; --progress shows them anywhere, --no-progress never.\n"
    "      --jobs N computes the rows on N threads (1 to 256; by default one per processor),\n"
    "      in blocks of rows written strictly in input order, with the same output whatever\n"
    "      N is. The blocks in flight take at most about 64 MiB, whatever N and the rows'\n"
    "      lengths are. Ctrl-C stops the reading: the rows read by then are written whole,\n"
    "      and the exit code is 130.\n"
    "\n"
    "Values: dates are YYYY-MM-DD, or day first as DD/MM/YYYY or DD-MM-YYYY (a year of four\n"
    "digits), on the Windows calendar (years 1601 to 30827, the day must exist in its\n"
    "month); sex is H (hombre) or M (mujer); state is a two-letter code:\n"
    "  AS BC BS CC CS CH CL CM DF DG GT GR HG JC MC MN MS NE (born abroad) NT NL OC PL QT QR\n"
    "  SP SL SR TC TS TL VZ YN ZS\n"
    "Names may hold any character of Windows-1252; names longer than 259 bytes are cut to\n"
    "259, as the calculator's fields hold them. Command-line values are Unicode text.\n"
    "\n"
    "Exit codes: 0 every key computed (validate: every key valid); 1 validate found an\n"
    "invalid key; 2 some batch input had errors (each named in the error column, or on\n"
    "standard error), the input could not be read to its end, or the output could not be\n"
    "written (the message gives the reason); 64 the command line itself is wrong (unknown\n"
    "command or option, a missing value, a file that cannot be opened); 65 person, company\n"
    "or explain refused the values given (a day not in the calendar, no name, a sex or\n"
    "state not in the lists), each named on standard error; 130 batch stopped by Ctrl-C.\n";

// The field's value is the index into optionNames, so each table needs one entry per InputField,
// in the same order. The same date problem is thus reported as --birth for a person and --founded
// for a company.
void PrintProblems(const std::vector<FieldProblem>& problems, const char* const* optionNames,
                   std::FILE* err) {
  for (const FieldProblem& problem : problems) {
    std::fprintf(err, "ixtarolo-cli: %s %s\n", optionNames[static_cast<int>(problem.field)],
                 problem.message.c_str());
  }
}

// The option that supplies each input field, for messages about the command line.
constexpr const char* kPersonOptionNames[] = {"", "--paternal", "--maternal", "--given",
                                              "", "--birth",    "--sex",      "--state"};
// Empty entries hold the places of fields that a company has no option for; without them the later
// names would shift.
constexpr const char* kCompanyOptionNames[] = {"", "", "", "", "--name", "--founded", "", ""};

int RunKeyCommand(const CliOptions& options, std::string& out, std::FILE* err) {
  std::vector<FieldProblem> problems;
  char key[kFieldSize];
  if (options.company) {
    CompanyRequest request;
    if (!FillCompanyRequest({options.name, options.founded}, TextEncoding::Utf8, request,
                            problems)) {
      PrintProblems(problems, kCompanyOptionNames, err);
      return kExitRequestRefused;
    }
    if (options.command == Command::Explain) {
      out += ExplainCompany(request);
    } else {
      ComputeCompanyRfc(request, key);
      out += std::string("RFC ") + key + "\n";
    }
    return kExitSuccess;
  }
  PersonRequest request;
  PreparedPerson person;
  const PersonInput input{options.paternal, options.maternal, options.given,
                          options.birth,    options.sex,      options.state};
  if (!FillPersonRequest(input, TextEncoding::Utf8, request, person, problems)) {
    PrintProblems(problems, kPersonOptionNames, err);
    return kExitRequestRefused;
  }
  if (options.command == Command::Explain) {
    out += ExplainPerson(request, person);
    return kExitSuccess;
  }
  char curp[kFieldSize];
  BuildPersonKeys(person, key, curp);
  out += std::string("RFC ") + key + "\n";
  out += std::string("CURP ") + curp + "\n";
  return kExitSuccess;
}

int RunValidate(const CliOptions& options, std::string& out) {
  int status = kExitSuccess;
  for (const std::string& key : options.keys) {
    std::string bytes;
    KeyVerdict verdict{KeyType::Unknown, {}};
    const ConversionResult converted = ToCp1252(key, TextEncoding::Utf8, bytes);
    if (converted.error != ConversionError::None) {
      verdict.problems.push_back(ConversionErrorText(converted.error));
    } else {
      verdict = ValidateKey(bytes);
    }
    if (verdict.problems.empty()) {
      out += key + ": valid " + KeyTypeText(verdict.type) + "\n";
      continue;
    }
    status = kExitInvalidKey;
    out += key + ": invalid " + KeyTypeText(verdict.type);
    const char* separator = ": ";
    for (const std::string& problem : verdict.problems) {
      out += separator + problem;
      separator = "; ";
    }
    out += '\n';
  }
  return status;
}

// 1 << 20 is 1048576 bytes, against the 65536 that a Linux pipe holds by default.
constexpr size_t kBatchReadBytes = 1 << 20;

// What ReadBatchInput needs, passed to it through the untyped context pointer. It owns none of the
// three; progress is null when no progress line is shown.
struct BatchStreams {
  std::FILE* in;
  std::FILE* out;
  ProgressMeter* progress;
};

// The progress line is redrawn before each read.
ReadResult ReadBatchInput(void* context, char* buffer, size_t size) {
  const BatchStreams& streams = *static_cast<const BatchStreams*>(context);
  if (streams.progress != nullptr) UpdateProgress(*streams.progress);
  const ReadResult result = ReadAvailable(streams.in, buffer, size);
  if (streams.progress != nullptr) {
    streams.progress->bytesRead += static_cast<int64_t>(result.count);
  }
  return result;
}

int RunBatchCommand(const CliOptions& options, std::FILE* in, std::FILE* out, std::FILE* err) {
  std::FILE* file = in;
  std::string name = "standard input";
  if (options.file != "-") {
    const OpenedFile opened = OpenInputFile(options.file);
    if (opened.file == nullptr) {
      std::fprintf(err, "ixtarolo-cli batch: cannot open %s: %s\n", options.file.c_str(),
                   std::strerror(opened.error));
      return kExitUsage;
    }
    file = opened.file;
    name = options.file;
  }
  // Rows written to the same terminal would run into the line, and show the progress anyway.
  const bool showProgress =
      options.progress == ProgressMode::Always ||
      (options.progress == ProgressMode::Terminal && IsTerminal(err) && !IsTerminal(out));
  ProgressMeter meter = MakeProgressMeter(err, InputSize(file));
  BatchStreams streams{file, out, showProgress ? &meter : nullptr};
  // Reads ask for more than a pipe holds, so that a read that fills the buffer means more
  // input is already waiting, and one that does not means the input has stalled.
  CsvInput input = MakeCsvInput(ReadBatchInput, &streams, kBatchReadBytes);
  const unsigned processors = std::thread::hardware_concurrency();
  const int jobs = options.jobs > 0 ? options.jobs
                                    : static_cast<int>(processors == 0 ? 1
                                                       : processors > kMaxJobs ? kMaxJobs
                                                                               : processors);
  const BatchOptions batch{options.delimiter, name.c_str(), streams.progress, jobs,
                           !options.encodingGiven};
  CatchInterrupt();
  const int status = RunBatch(input, options.encoding, out, err, batch);
  if (file != in) std::fclose(file);
  return status;
}

// The commands other than batch write little, and all of it in one write when they end, so
// that a failed write keeps its reason.
int Deliver(std::FILE* out, std::FILE* err, const std::string& text, int status) {
  const int error = WriteOutput(out, text.data(), text.size());
  return FlushOutput(out, err, "ixtarolo-cli", error) ? status : kExitOutputNotWritten;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err) {
  CliOptions options;
  const ParseResult parsed = ParseCliOptions(args, options);
  if (!parsed.ok) {
    std::fprintf(err, "ixtarolo-cli: %s\nTry ixtarolo-cli --help.\n", parsed.message.c_str());
    return kExitUsage;
  }
  std::string text;
  switch (options.command) {
    case Command::Help:
      return Deliver(out, err, kHelp, kExitSuccess);
    case Command::Person:
    case Command::Company:
    case Command::Explain: {
      const int status = RunKeyCommand(options, text, err);
      return Deliver(out, err, text, status);
    }
    case Command::Validate: {
      const int status = RunValidate(options, text);
      return Deliver(out, err, text, status);
    }
    case Command::Batch:
      return RunBatchCommand(options, in, out, err);
  }
  return kExitUsage;
}
