#include "ixtarolo/cli/batch.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ixtarolo/cli/output.h"
#include "ixtarolo/cli/requests.h"
#include "ixtarolo/engine/identifiers.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != b[i]) return false;
  }
  return true;
}

struct Columns {
  int index[kInputFieldCount];
  std::vector<std::string> names;  // the header as read
  size_t count;
};

// Finds the eight columns by name (any order, any case, extra columns kept); false when one
// is missing.
bool FindColumns(const CsvRecord& header, Columns& columns, std::string& missing) {
  columns.count = header.fieldCount;
  columns.names.assign(header.fields.begin(), header.fields.begin() + header.fieldCount);
  for (int f = 0; f < kInputFieldCount; ++f) {
    columns.index[f] = -1;
    for (size_t i = 0; i < header.fieldCount && columns.index[f] < 0; ++i) {
      if (SameWord(TrimSpaces(header.fields[i]), kInputFieldNames[f])) {
        columns.index[f] = static_cast<int>(i);
      }
    }
    if (columns.index[f] < 0) {
      missing += missing.empty() ? "" : ", ";
      missing += kInputFieldNames[f];
    }
  }
  return missing.empty();
}

std::string_view FieldOf(const CsvRecord& record, const Columns& columns, InputField field) {
  const int i = columns.index[static_cast<int>(field)];
  return static_cast<size_t>(i) < record.fieldCount ? std::string_view(record.fields[i])
                                                     : std::string_view();
}

// Adds "row N, column C: message", or "row N: message" for a problem of the whole row.
void AddProblem(std::string& error, long row, std::string_view column, std::string_view message) {
  if (!error.empty()) error += "; ";
  error += "row " + std::to_string(row);
  if (!column.empty()) error += ", column " + std::string(column);
  error += ": ";
  error += message;
}

std::string LimitText(CsvLimit limit) {
  switch (limit) {
    case CsvLimit::Fields:
      return "has more than " + std::to_string(kMaxCsvFields) + " fields";
    case CsvLimit::FieldBytes:
      return "has a field longer than " + std::to_string(kMaxCsvFieldBytes) + " bytes";
    case CsvLimit::RecordBytes:
      return "is longer than " + std::to_string(kMaxCsvRecordBytes) + " bytes";
    case CsvLimit::None: break;
  }
  return "is within the bounds";
}

// Computes one row's keys, or explains in error why it cannot.
void ComputeRow(const CsvRecord& record, const Columns& columns, TextEncoding encoding, long row,
                std::string& rfc, std::string& curp, std::string& error) {
  if (record.unterminated) {
    AddProblem(error, row, "", "a quoted field is not closed before the end of the input");
    return;
  }
  if (record.overLimit != CsvLimit::None) {
    AddProblem(error, row, "", "the row " + LimitText(record.overLimit) + "; it was not read");
    return;
  }
  if (record.strayQuoteField >= 0) {
    const size_t field = static_cast<size_t>(record.strayQuoteField);
    AddProblem(error, row,
               field < columns.count ? columns.names[field] : "number " + std::to_string(field + 1),
               "a double quote inside a field that is not quoted as a whole");
    return;
  }
  if (record.fieldCount != columns.count) {
    AddProblem(error, row, "",
               "the row has " + std::to_string(record.fieldCount) + " fields, the header " +
                   std::to_string(columns.count));
    return;
  }
  std::vector<FieldProblem> problems;
  char key[kFieldSize];
  const std::string_view kind = TrimSpaces(FieldOf(record, columns, InputField::Kind));
  if (SameWord(kind, "person")) {
    PersonRequest request;
    const PersonInput input{FieldOf(record, columns, InputField::Paternal),
                            FieldOf(record, columns, InputField::Maternal),
                            FieldOf(record, columns, InputField::Given),
                            FieldOf(record, columns, InputField::Date),
                            FieldOf(record, columns, InputField::Sex),
                            FieldOf(record, columns, InputField::State)};
    if (FillPersonRequest(input, encoding, request, problems)) {
      char curpKey[kFieldSize];
      ComputePersonKeys(request, key, curpKey);
      rfc = key;
      curp = curpKey;
    }
  } else if (SameWord(kind, "company")) {
    CompanyRequest request;
    const CompanyInput input{FieldOf(record, columns, InputField::Company),
                             FieldOf(record, columns, InputField::Date)};
    if (FillCompanyRequest(input, encoding, request, problems)) {
      ComputeCompanyRfc(request, key);
      rfc = key;
    }
  } else {
    problems.push_back({InputField::Kind, "must be person or company"});
  }
  for (const FieldProblem& problem : problems) {
    AddProblem(error, row, kInputFieldNames[static_cast<int>(problem.field)], problem.message);
  }
}

// False when the line could not be written.
bool WriteLine(std::string& line, std::FILE* out) {
  // Rows end in CRLF as RFC 4180 writes them.
  line += "\r\n";
  return std::fwrite(line.data(), 1, line.size(), out) == line.size();
}

// Ends the batch with a message: the progress line goes first, so that the message stands
// alone.
int Fail(const BatchOptions& options, std::FILE* err, const std::string& message) {
  if (options.progress != nullptr) EraseProgress(*options.progress);
  std::fprintf(err, "ixtarolo-cli batch: %s\n", message.c_str());
  return kExitRowsFailed;
}

// lastRow is the last row read whole, or 0 when not even the header was.
std::string ReadFailure(const BatchOptions& options, long lastRow, int error) {
  const std::string reason = std::strerror(error);
  if (lastRow == 0) return std::string("cannot read ") + options.inputName + ": " + reason;
  return std::string("reading ") + options.inputName + " failed after row " +
         std::to_string(lastRow) + ": " + reason + "; the rows after it are missing";
}

}  // namespace

int RunBatch(CsvInput& input, TextEncoding encoding, std::FILE* out, std::FILE* err,
             const BatchOptions& options) {
  std::string line;
  // A spreadsheet's UTF-8 mark is kept on the output and kept out of the first column name.
  if (SkipByteOrderMark(input)) line += kUtf8Mark;
  input.delimiter = options.delimiter != '\0' ? options.delimiter : DetectCsvDelimiter(input);
  const char delimiter = input.delimiter;
  CsvRecord record;
  if (!ReadCsvRecord(input, record) || input.readError != 0) {
    return Fail(options, err,
                input.readError != 0 ? ReadFailure(options, 0, input.readError)
                                     : "the input is empty; it needs a header row");
  }
  if (record.overLimit != CsvLimit::None) {
    return Fail(options, err,
                "row 1 (the header) " + LimitText(record.overLimit) +
                    "; a header is refused past these bounds");
  }
  Columns columns;
  std::string missing;
  if (!FindColumns(record, columns, missing)) {
    return Fail(options, err,
                "row 1 (the header) has no column " + missing +
                    "; the columns are kind,paternal,maternal,given,company,date,sex,state");
  }
  for (size_t i = 0; i < record.fieldCount; ++i) {
    AppendCsvField(line, record.fields[i], delimiter);
    line += delimiter;
  }
  line += "rfc";
  line += delimiter;
  line += "curp";
  line += delimiter;
  line += "error";
  int writeError = WriteLine(line, out) ? 0 : errno;

  int status = kExitSuccess;
  std::string rfc, curp, error;
  long row = 2;
  // A failed write ends the batch at once: the rows after it could not be delivered.
  for (; !std::ferror(out) && ReadCsvRecord(input, record); ++row) {
    if (input.readError != 0) break;  // the record was cut short
    if (options.progress != nullptr) options.progress->rows = row - 1;
    if (record.blank) continue;
    rfc.clear();
    curp.clear();
    error.clear();
    ComputeRow(record, columns, encoding, row, rfc, curp, error);
    if (!error.empty()) status = kExitRowsFailed;
    line.clear();
    for (size_t i = 0; i < record.fieldCount || i < columns.count; ++i) {
      if (i < record.fieldCount) AppendCsvField(line, record.fields[i], delimiter);
      line += delimiter;
    }
    line += rfc;
    line += delimiter;
    line += curp;
    line += delimiter;
    AppendCsvField(line, error, delimiter);
    if (!WriteLine(line, out)) writeError = errno;
  }
  // A full disk or a closed pipe must not pass for a finished batch.
  if (options.progress != nullptr) EraseProgress(*options.progress);
  if (!FlushOutput(out, err, "ixtarolo-cli batch", writeError)) return kExitOutputNotWritten;
  if (input.readError != 0) {
    return Fail(options, err, ReadFailure(options, row - 1, input.readError));
  }
  return status;
}
