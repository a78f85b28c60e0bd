#include "ixtarolo/cli/batch.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "ixtarolo/cli/batch_blocks.h"
#include "ixtarolo/cli/batch_rows.h"
#include "ixtarolo/cli/output.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Rows are gathered and written this many bytes at a time, and before every read, so that a
// batch fed by a pipe still answers each row as it comes.
constexpr size_t kWriteBytes = 1 << 16;

struct RowWriter {
  std::FILE* out = nullptr;
  OutputBytes pending;
  int writeError = 0;  // errno of the write that failed
  bool failed = false;
};

// Writes the gathered bytes; false once a write has failed.
bool WritePending(RowWriter& writer) {
  if (writer.pending.size > 0 && !writer.failed) {
    errno = 0;
    if (std::fwrite(writer.pending.bytes.data(), 1, writer.pending.size, writer.out) !=
        writer.pending.size) {
      writer.writeError = errno;
    }
    writer.failed = std::ferror(writer.out) != 0;
  }
  writer.pending.size = 0;
  return !writer.failed;
}

// Stands between the reader and its source, to write what is gathered before each read.
struct WritingSource {
  ReadFunction read;
  void* context;
  RowWriter* writer;
};

ReadResult WriteThenRead(void* context, char* buffer, size_t size) {
  const WritingSource& source = *static_cast<const WritingSource*>(context);
  WritePending(*source.writer);
  return source.read(source.context, buffer, size);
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

struct RowsEnd {
  long row;  // the row after the last one read whole
  bool rowFailed;
};

// The rows one by one on this thread; a failed write ends them at once, as the rows after
// it could not be delivered.
RowsEnd RunRows(CsvInput& input, const BatchRowFormat& format, RowWriter& writer,
                ProgressMeter* progress) {
  WritingSource source{input.read, input.context, &writer};
  input.read = WriteThenRead;
  input.context = &source;
  CsvRecord record;
  bool rowFailed = false;
  long row = 2;
  for (; !writer.failed && ReadCsvRecord(input, record); ++row) {
    if (input.readError != 0) break;  // the record was cut short
    if (progress != nullptr) progress->rows = row - 1;
    if (record.blank) continue;
    if (!WriteBatchRow(record, format, row, writer.pending)) rowFailed = true;
    if (writer.pending.size >= kWriteBytes) WritePending(writer);
  }
  WritePending(writer);
  input.read = source.read;
  input.context = source.context;
  return {row, rowFailed};
}

}  // namespace

int RunBatch(CsvInput& input, TextEncoding encoding, std::FILE* out, std::FILE* err,
             const BatchOptions& options) {
  // A spreadsheet's UTF-8 mark is kept on the output and kept out of the first column name.
  const bool marked = SkipByteOrderMark(input);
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
  RowWriter writer;
  writer.out = out;
  if (marked) {
    std::memcpy(OutputRoom(writer.pending, kUtf8Mark.size()), kUtf8Mark.data(), kUtf8Mark.size());
    writer.pending.size += kUtf8Mark.size();
  }
  WriteBatchHeader(header, delimiter, writer.pending);
  const BatchRowFormat format{&columns, encoding, delimiter};
  RowsEnd end{2, false};
  if (options.jobs <= 1) {
    end = RunRows(input, format, writer, options.progress);
  } else if (WritePending(writer)) {
    const BlockRunEnd blocks = RunBatchBlocks(input, format, options.jobs, out, options.progress);
    end = {blocks.row, blocks.rowFailed};
    writer.writeError = blocks.writeError;
  }
  // A full disk or a closed pipe must not pass for a finished batch.
  if (options.progress != nullptr) EraseProgress(*options.progress);
  if (!FlushOutput(out, err, "ixtarolo-cli batch", writer.writeError)) return kExitOutputNotWritten;
  if (input.readError != 0) {
    return Fail(options, err, ReadFailure(options, end.row - 1, input.readError));
  }
  return end.rowFailed ? kExitRowsFailed : kExitSuccess;
}
