#include "ixtarolo/cli/batch_rows.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/engine/person_keys.h"

namespace {

// Takes off spaces only; a tab stays and counts as part of the word. The result is a view of the
// same bytes.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Only a is folded to lower case, so b has to be given in lower case: "Person" matches "person",
// but not the other way round. Only A to Z are folded, whatever the locale or the file's encoding.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != b[i]) return false;
  }
  return true;
}

std::string_view FieldOf(const CsvRecord& record, const BatchColumns& columns,
                         InputField field) {
  // The cast turns an index of -1 (column not found) into a huge number, so one comparison covers
  // both a missing column and a short row, and either gives empty text.
  const int i = columns.index[static_cast<int>(field)];
  return static_cast<size_t>(i) < record.fieldCount ? record.fields[i] : std::string_view();
}

// Adds "row N, column C: message", or "row N: message" for a problem of the whole row.
void AddProblem(std::string& error, long row, std::string_view column, std::string_view message) {
  if (!error.empty()) error += "; ";
  error += "row " + std::to_string(row);
  if (!column.empty()) error += ", column " + std::string(column);
  error += ": ";
  error += message;
}

// The keys of a row as written into their buffers: empty where there is none.
struct RowKeys {
  std::string_view rfc, curp;
};

// Computes one row's keys into rfc and curp (kFieldSize bytes each), or explains in error why
// it cannot.
void ComputeRow(const CsvRecord& record, const BatchColumns& columns, TextEncoding encoding,
                long row, char* rfc, char* curp, RowKeys& keys, std::string& error) {
  if (record.unterminated) {
    AddProblem(error, row, "", "a quoted field is not closed before the end of the input");
    return;
  }
  if (record.overLimit != CsvLimit::None) {
    AddProblem(error, row, "", "the row " + CsvLimitText(record.overLimit) + "; it was not read");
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
  const std::string_view kind = TrimSpaces(FieldOf(record, columns, InputField::Kind));
  if (SameWord(kind, "person")) {
    PersonRequest request;
    PreparedPerson person;
    const PersonInput input{FieldOf(record, columns, InputField::Paternal),
                            FieldOf(record, columns, InputField::Maternal),
                            FieldOf(record, columns, InputField::Given),
                            FieldOf(record, columns, InputField::Date),
                            FieldOf(record, columns, InputField::Sex),
                            FieldOf(record, columns, InputField::State)};
    if (FillPersonRequest(input, encoding, request, person, problems)) {
      BuildPersonKeys(person, rfc, curp);
      keys = RowKeys{{rfc, kRfcLength}, {curp, kCurpLength}};
    }
  } else if (SameWord(kind, "company")) {
    CompanyRequest request;
    const CompanyInput input{FieldOf(record, columns, InputField::Company),
                             FieldOf(record, columns, InputField::Date)};
    if (FillCompanyRequest(input, encoding, request, problems)) {
      ComputeCompanyRfc(request, rfc);
      keys.rfc = std::string_view(rfc, kRfcLength);
    }
  } else {
    problems.push_back({InputField::Kind, "must be person or company"});
  }
  for (const FieldProblem& problem : problems) {
    AddProblem(error, row, kInputFieldNames[static_cast<int>(problem.field)], problem.message);
  }
}

char* WriteText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

void Advance(OutputBytes& output, const char* end) {
  output.size = static_cast<size_t>(end - output.bytes.data());
}

}  // namespace

// The caller passes missing in empty, since the result is read from it. If a name is repeated in
// the header the first column wins, and the later one is kept as an extra.
bool FindBatchColumns(const CsvRecord& header, BatchColumns& columns, std::string& missing) {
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

std::string CsvLimitText(CsvLimit limit) {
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

char* OutputRoom(OutputBytes& output, size_t count) {
  // Growth at least doubles, so many small rows cause few moves: with 100 bytes of which 90 are
  // used, asking for 30 gives max(200, 120) = 200. A resize can move the bytes, so a pointer from
  // an earlier call must not be used after this one.
  if (output.bytes.size() - output.size < count) {
    output.bytes.resize(std::max(output.bytes.size() * 2, output.size + count));
  }
  return output.bytes.data() + output.size;
}

void WriteBatchHeader(const CsvRecord& header, char delimiter, OutputBytes& output) {
  size_t size = 0;
  for (size_t i = 0; i < header.fieldCount; ++i) {
    size += CsvFieldSize(header.fields[i], delimiter) + 1;
  }
  // The 16 are "rfc" (3), "curp" (4), "error" (5), two delimiters and the CRLF. The delimiter
  // after each field is already in size.
  char* out = OutputRoom(output, size + 16);
  for (size_t i = 0; i < header.fieldCount; ++i) {
    out = WriteCsvField(out, header.fields[i], delimiter);
    *out++ = delimiter;
  }
  out = WriteText(out, "rfc");
  *out++ = delimiter;
  out = WriteText(out, "curp");
  *out++ = delimiter;
  out = WriteText(out, "error");
  // Rows end in CRLF as RFC 4180 writes them.
  out = WriteText(out, "\r\n");
  Advance(output, out);
}

bool WriteBatchRow(const CsvRecord& record, const BatchRowFormat& format, long row,
                   OutputBytes& output) {
  const BatchColumns& columns = *format.columns;
  const char delimiter = format.delimiter;
  char rfc[kFieldSize];
  char curp[kFieldSize];
  // Empty keys still point at their buffers: the bytes are copied from there, none or all.
  RowKeys keys{{rfc, 0}, {curp, 0}};
  std::string error;
  ComputeRow(record, columns, format.encoding, row, rfc, curp, keys, error);
  const std::string_view rfcText = keys.rfc, curpText = keys.curp;
  // A short row is padded with empty fields to the header's width.
  const size_t delimiters = std::max(record.fieldCount, columns.count);
  // A plain line holds no quote and no line feed, so only a CR in it would need quotes.
  const bool asRead = record.plain && record.plainLine.find('\r') == std::string_view::npos;
  size_t fieldBytes = record.plainLine.size();
  if (!asRead) {
    fieldBytes = 0;
    for (size_t i = 0; i < record.fieldCount; ++i) {
      fieldBytes += CsvFieldSize(record.fields[i], delimiter);
    }
  }
  char* out = OutputRoom(output, fieldBytes + delimiters + rfcText.size() + curpText.size() +
                                     CsvFieldSize(error, delimiter) + 4);
  if (asRead) {
    out = WriteText(out, record.plainLine);
  } else {
    for (size_t i = 0; i < record.fieldCount; ++i) {
      if (i > 0) *out++ = delimiter;
      out = WriteCsvField(out, record.fields[i], delimiter);
    }
  }
  // The fields are joined by one delimiter fewer than there are, and each is followed by one.
  const size_t written = record.fieldCount > 0 ? record.fieldCount - 1 : 0;
  std::memset(out, delimiter, delimiters - written);
  out += delimiters - written;
  out = WriteText(out, rfcText);
  *out++ = delimiter;
  out = WriteText(out, curpText);
  *out++ = delimiter;
  out = WriteCsvField(out, error, delimiter);
  out = WriteText(out, "\r\n");
  Advance(output, out);
  return error.empty();
}
