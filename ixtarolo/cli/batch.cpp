#include "ixtarolo/cli/batch.h"

#include <string>
#include <string_view>
#include <vector>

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
bool FindColumns(CsvRecord& header, Columns& columns, std::string& missing) {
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

// Computes one row's keys, or explains in error why it cannot.
void ComputeRow(const CsvRecord& record, const Columns& columns, TextEncoding encoding, long row,
                std::string& rfc, std::string& curp, std::string& error) {
  if (record.unterminated) {
    AddProblem(error, row, "", "a quoted field is not closed before the end of the input");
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

void WriteLine(std::string& line, std::FILE* out) {
  // Rows end in CRLF as RFC 4180 writes them.
  line += "\r\n";
  std::fwrite(line.data(), 1, line.size(), out);
}

}  // namespace

int RunBatch(CsvInput& input, TextEncoding encoding, std::FILE* out, std::FILE* err) {
  CsvRecord record;
  if (!ReadCsvRecord(input, record)) {
    std::fprintf(err, "ixtarolo-cli batch: the input is empty; it needs a header row\n");
    return kExitSomeRowsFailed;
  }
  std::string line;
  // A spreadsheet's UTF-8 mark is kept on the output and kept out of the first column name.
  if (record.fieldCount > 0 && std::string_view(record.fields[0]).substr(0, 3) == kUtf8Mark) {
    record.fields[0].erase(0, kUtf8Mark.size());
    line += kUtf8Mark;
  }
  Columns columns;
  std::string missing;
  if (!FindColumns(record, columns, missing)) {
    std::fprintf(err, "ixtarolo-cli batch: row 1 (the header) has no column %s; the columns "
                      "are kind,paternal,maternal,given,company,date,sex,state\n",
                 missing.c_str());
    return kExitSomeRowsFailed;
  }
  for (size_t i = 0; i < record.fieldCount; ++i) {
    AppendCsvField(line, record.fields[i]);
    line += ',';
  }
  line += "rfc,curp,error";
  WriteLine(line, out);

  int status = kExitAllComputed;
  std::string rfc, curp, error;
  for (long row = 2; ReadCsvRecord(input, record); ++row) {
    if (record.blank) continue;
    rfc.clear();
    curp.clear();
    error.clear();
    ComputeRow(record, columns, encoding, row, rfc, curp, error);
    if (!error.empty()) status = kExitSomeRowsFailed;
    line.clear();
    for (size_t i = 0; i < record.fieldCount || i < columns.count; ++i) {
      if (i < record.fieldCount) AppendCsvField(line, record.fields[i]);
      line += ',';
    }
    line += rfc;
    line += ',';
    line += curp;
    line += ',';
    AppendCsvField(line, error);
    WriteLine(line, out);
  }
  // A full disk or a closed pipe must not pass for a finished batch.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "ixtarolo-cli batch: the output could not be written\n");
    return kExitSomeRowsFailed;
  }
  return status;
}
