#include "ixtarolo/cli/batch.h"

#include <cstring>
#include <string>
#include <string_view>

#include "ixtarolo/cli/batch_pipeline.h"
#include "ixtarolo/cli/batch_rows.h"
#include "ixtarolo/cli/interrupt.h"
#include "ixtarolo/cli/output.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Ends the batch with a message: the progress line goes first, so that the message stands
// alone.
int Fail(const BatchOptions& options, std::FILE* err, const std::string& message,
         int status = kExitRowsFailed) {
  if (options.progress != nullptr) EraseProgress(*options.progress);
  std::fprintf(err, "ixtarolo-cli batch: %s\n", message.c_str());
  return status;
}

// lastRow is the last row read whole, or 0 when not even the header was.
std::string ReadFailure(const BatchOptions& options, long lastRow, int error) {
  const std::string reason = std::strerror(error);
  if (lastRow == 0) return std::string("cannot read ") + options.inputName + ": " + reason;
  return std::string("reading ") + options.inputName + " failed after row " +
         std::to_string(lastRow) + ": " + reason + "; the rows after it are missing";
}

// An input the reader would take wrongly, refused by name before its header is read; empty
// when there is none.
std::string RefusedInput(CsvInput& input, const BatchOptions& options) {
  if (StartsWithUtf16Mark(input)) {
    return std::string(options.inputName) +
           " is UTF-16 text (as \"Unicode text\" saves it); the batch reads UTF-8 and, with "
           "--encoding cp1252, Windows-1252: save it as \"CSV UTF-8\"";
  }
  if (EndsLinesWithCrAlone(input)) {
    return std::string("the lines of ") + options.inputName +
           " end in a CR alone (as \"CSV (Macintosh)\" saves them); the batch reads lines "
           "that end in CRLF or LF: save it as \"CSV UTF-8\" or \"CSV (MS-DOS)\"";
  }
  return "";
}

}  // namespace

int RunBatch(CsvInput& input, TextEncoding encoding, std::FILE* out, std::FILE* err,
             const BatchOptions& options) {
  // A spreadsheet's UTF-8 mark is kept on the output and kept out of the first column name.
  const bool marked = SkipByteOrderMark(input);
  const std::string refused = RefusedInput(input, options);
  if (!refused.empty()) return Fail(options, err, refused);
  input.delimiter = options.delimiter != '\0' ? options.delimiter : DetectCsvDelimiter(input);
  const char delimiter = input.delimiter;
  CsvRecord header;
  if (!ReadCsvRecord(input, header) || input.readError != 0) {
    return Fail(options, err,
                input.readError != 0 ? ReadFailure(options, 0, input.readError)
                                     : "the input is empty; it needs a header row");
  }
  if (header.overLimit != CsvLimit::None) {
    return Fail(options, err,
                "row 1 (the header) " + CsvLimitText(header.overLimit) +
                    "; a header is refused past these bounds");
  }
  BatchColumns columns;
  std::string missing;
  if (!FindBatchColumns(header, columns, missing)) {
    return Fail(options, err,
                "row 1 (the header) has no column " + missing +
                    "; the columns are kind,paternal,maternal,given,company,date,sex,state");
  }
  OutputBytes headerBytes;
  if (marked) {
    std::memcpy(OutputRoom(headerBytes, kUtf8Mark.size()), kUtf8Mark.data(), kUtf8Mark.size());
    headerBytes.size += kUtf8Mark.size();
  }
  WriteBatchHeader(header, delimiter, headerBytes);
  const BatchRowFormat format{&columns, encoding, delimiter};
  const PipelineEnd end =
      RunBatchPipeline(input, format, options.jobs, headerBytes, out, options.progress);
  // A full disk or a closed pipe must not pass for a finished batch.
  if (options.progress != nullptr) EraseProgress(*options.progress);
  if (!FlushOutput(out, err, "ixtarolo-cli batch", end.writeError)) return kExitOutputNotWritten;
  if (input.readError != 0) {
    return Fail(options, err, ReadFailure(options, end.row - 1, input.readError));
  }
  if (end.interrupted) {
    return Fail(options, err,
                "interrupted; the output ends after row " + std::to_string(end.row - 1) +
                    ", the rows after it were not read",
                kExitInterrupted);
  }
  if (end.failedRows > 0) {
    return Fail(options, err,
                std::to_string(end.failedRows) + " of " + std::to_string(end.rows) +
                    (end.rows == 1 ? " row" : " rows") + (end.failedRows == 1 ? " was" : " were") +
                    " not computed; the error column says why");
  }
  return kExitSuccess;
}
