#include "ixtarolo/cli/batch_pipeline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "ixtarolo/cli/interrupt.h"
#include "ixtarolo/cli/output.h"

namespace {

// About two thousand rows: long enough that handing a block on costs little beside it.
constexpr size_t kBlockBytes = 1 << 17;
// Enough blocks that every worker has one while others wait to be written.
constexpr size_t kBlocksPerJob = 3;

// What a block may take of the budget: its bytes, their copy in the worker's record, and the
// rows written back (the fields quoted again, the keys and the messages).
size_t BlockCharge(size_t inputBytes, long rows) {
  return 4 * inputBytes + 256 * static_cast<size_t>(rows);
}

// As many blocks as the budget holds at their usual size, however many jobs there are.
constexpr size_t kMostBlocks = kBatchMemoryBudget / (8 * kBlockBytes);

// Buffers that grew for long records are given back once they are done with, so that the
// blocks and workers at rest keep only their usual size, however many there are.
constexpr size_t kKeptBlockBytes = 4 * kBlockBytes;
constexpr size_t kKeptRecordBytes = kBlockBytes / 2;

template <typename Buffer>
void ReleaseIfLarge(Buffer& buffer, size_t keptBytes) {
  if (buffer.capacity() * sizeof buffer[0] > keptBytes) Buffer().swap(buffer);
}

struct Block {
  std::vector<char> input;  // whole records
  size_t inputSize = 0;
  long firstRow = 0;
  long endRow = 0;  // the row after its last
  size_t charge = 0;
  bool computed = false;
  TextEncoding encoding = TextEncoding::Utf8;  // the input's, as decided by the time it was cut
  long rows = 0;        // data rows in it, blank lines not counted
  long failedRows = 0;  // of those, rows with an error
  CsvRecord record;  // the worker's record
  OutputBytes output;
};

struct Pipeline {
  BatchRowFormat format{};
  std::FILE* out = nullptr;
  std::mutex mutex;
  std::condition_variable toWorkers;  // a block handed on, or the input ended
  std::condition_variable toWriter;   // a block computed, or the input ended
  std::condition_variable toCutter;   // a block written, or the output failed
  std::vector<Block> blocks;
  // Blocks by their number in input order: handed on, taken by a worker, written.
  size_t handedOn = 0;
  size_t taken = 0;
  size_t written = 0;
  size_t charged = 0;  // the budget held by blocks handed on and not yet written
  bool inputEnded = false;
  bool writeFailed = false;
  int writeError = 0;
  long rows = 0;
  long failedRows = 0;
  std::atomic<long> rowsWritten{0};

  Block& At(size_t number) { return blocks[number % blocks.size()]; }
};

void ComputeBlock(Block& block, BatchRowFormat format, CsvInput& reader) {
  CsvRecord& record = block.record;
  format.encoding = block.encoding;
  // The block's bytes become the reader's buffer: an input that has ended, and so is never
  // read from.
  std::swap(reader.buffer, block.input);
  reader.position = 0;
  reader.filled = block.inputSize;
  reader.ended = true;
  reader.readError = 0;
  block.output.size = 0;
  block.rows = 0;
  block.failedRows = 0;
  long row = block.firstRow;
  for (; ReadCsvRecord(reader, record); ++row) {
    if (record.blank) continue;
    ++block.rows;
    if (!WriteBatchRow(record, format, row, block.output)) ++block.failedRows;
  }
  std::swap(reader.buffer, block.input);
}

// Takes the room a block's rows will need on the cutting thread, and gives it back on the
// writing one: memory is then allocated and freed in one place, where it can be used again,
// rather than kept by each worker's own allocator for the next large row, jobs times over.
// Blocks of the usual size keep their room from one use to the next and need none of this.
void TakeRoom(Block& block) {
  if (block.inputSize > kKeptBlockBytes) {
    const size_t rows = static_cast<size_t>(block.endRow - block.firstRow);
    const size_t output = block.inputSize + block.inputSize / 2 + 64 * rows;
    if (block.output.bytes.size() < output) block.output.bytes.resize(output);
    CsvRecord& record = block.record;
    record.text.reserve(std::min(block.inputSize, kMaxCsvRecordBytes));
    const size_t fields = std::min(block.inputSize, kMaxCsvFields) + 1;
    if (record.fields.size() < fields) record.fields.resize(fields);
    record.ends.reserve(fields);
  }
}

void GiveBackRoom(Block& block) {
  ReleaseIfLarge(block.input, kKeptBlockBytes);
  ReleaseIfLarge(block.output.bytes, kKeptBlockBytes);
  ReleaseIfLarge(block.record.text, kKeptRecordBytes);
  ReleaseIfLarge(block.record.fields, kKeptRecordBytes);
  ReleaseIfLarge(block.record.ends, kKeptRecordBytes);
}

void RunWorker(Pipeline& pipeline) {
  CsvInput reader = MakeCsvInput(nullptr, nullptr, 0);
  reader.delimiter = pipeline.format.delimiter;
  std::unique_lock<std::mutex> lock(pipeline.mutex);
  for (;;) {
    if (pipeline.taken == pipeline.handedOn) {
      if (pipeline.inputEnded) return;
      pipeline.toWorkers.wait(lock);
      continue;
    }
    Block& block = pipeline.At(pipeline.taken++);
    lock.unlock();
    ComputeBlock(block, pipeline.format, reader);
    lock.lock();
    block.computed = true;
    // Only the block the writer waits for can let it go on.
    if (&block == &pipeline.At(pipeline.written)) pipeline.toWriter.notify_one();
  }
}

// The one place that writes: the header, then each block in turn. After a failed write
// nothing more is written, and the reason is kept for the message.
void RunWriter(Pipeline& pipeline, const OutputBytes& header) {
  int error = WriteOutput(pipeline.out, header.bytes.data(), header.size);
  bool unflushed = true;
  std::unique_lock<std::mutex> lock(pipeline.mutex);
  for (;;) {
    if (error != 0 && !pipeline.writeFailed) {
      pipeline.writeFailed = true;
      pipeline.writeError = error;
      pipeline.toCutter.notify_one();
    }
    if (pipeline.written == pipeline.handedOn && pipeline.inputEnded) break;
    Block& block = pipeline.At(pipeline.written);
    if (pipeline.written == pipeline.handedOn || !block.computed) {
      // Whatever is written goes out before waiting, so that each row is answered at once.
      if (unflushed && !pipeline.writeFailed) {
        lock.unlock();
        error = FlushReason(pipeline.out);
        unflushed = false;
        lock.lock();
        continue;
      }
      pipeline.toWriter.wait(lock);
      continue;
    }
    const bool writing = !pipeline.writeFailed;
    lock.unlock();
    if (writing) {
      error = WriteOutput(pipeline.out, block.output.bytes.data(), block.output.size);
      unflushed = true;
    }
    pipeline.rowsWritten.store(block.endRow - 1, std::memory_order_relaxed);
    if (block.inputSize > kKeptBlockBytes) GiveBackRoom(block);
    lock.lock();
    pipeline.rows += block.rows;
    pipeline.failedRows += block.failedRows;
    pipeline.charged -= block.charge;
    block.computed = false;
    ++pipeline.written;
    pipeline.toCutter.notify_one();
  }
  lock.unlock();
  if (!pipeline.writeFailed) {
    error = FlushReason(pipeline.out);
    if (error != 0) {
      pipeline.writeFailed = true;
      pipeline.writeError = error;
    }
  }
}

// The calling thread's side: the input cut into blocks.
struct BlockCutter {
  Pipeline& pipeline;
  CsvInput& input;
  ProgressMeter* progress;
  Block* block = nullptr;  // the block being filled
  long row = 2;            // the row after the last one put in a block
  // A record longer than the read buffer is moved into its block as it is read.
  size_t longRecord = 0;   // its bytes in the block so far; 0 when there is none
  bool cut = false;        // it has passed kLongestKeptCsvRecord: the rest is not kept
  int keptState = kCsvFieldStart;  // where the scanner stood at the end of what is kept
  bool interrupted = false;        // Ctrl-C ended the reading
  TextEncoding encoding = TextEncoding::Utf8;  // the input's, once decided
  bool encodingDecided = false;
};

// Waits for the next block to be free, unless one is being filled; false when the output
// has failed.
bool TakeBlock(BlockCutter& cutter) {
  if (cutter.block != nullptr) return true;
  Pipeline& pipeline = cutter.pipeline;
  std::unique_lock<std::mutex> lock(pipeline.mutex);
  while (!pipeline.writeFailed && pipeline.handedOn - pipeline.written == pipeline.blocks.size()) {
    pipeline.toCutter.wait(lock);
  }
  if (pipeline.writeFailed) return false;
  cutter.block = &pipeline.At(pipeline.handedOn);
  cutter.block->inputSize = 0;
  cutter.block->firstRow = cutter.row;
  return true;
}

void AddBytes(Block& block, const char* bytes, size_t count) {
  if (block.input.size() < block.inputSize + count) block.input.resize(block.inputSize + count);
  std::memcpy(block.input.data() + block.inputSize, bytes, count);
  block.inputSize += count;
}

// Moves the buffered bytes up to end, which close `records` more rows, into the block.
void AddRecords(BlockCutter& cutter, size_t end, long records) {
  CsvInput& input = cutter.input;
  AddBytes(*cutter.block, input.buffer.data() + input.position, end - input.position);
  input.position = end;
  cutter.row += records;
  cutter.longRecord = 0;
}

// Ends a long record that was cut at its real end (unterminated: the input ended in a
// quoted field), skipping its bytes in the buffer up to end.
void EndCutRecord(BlockCutter& cutter, size_t end, bool unterminated) {
  char closing[3];
  const size_t count =
      CloseCutCsvRecord(cutter.keptState, unterminated, cutter.input.delimiter, closing);
  AddBytes(*cutter.block, closing, count);
  cutter.input.position = end;
  ++cutter.row;
  cutter.longRecord = 0;
  cutter.cut = false;
}

// Moves all the buffered bytes, one unfinished record, into the block, or past the bound
// drops them.
void AddLongRecordPart(BlockCutter& cutter, int scannerState) {
  CsvInput& input = cutter.input;
  const size_t count = input.filled - input.position;
  if (!cutter.cut && cutter.longRecord < kLongestKeptCsvRecord) {
    AddBytes(*cutter.block, input.buffer.data() + input.position, count);
    cutter.longRecord += count;
    cutter.keptState = scannerState;
  } else {
    cutter.cut = true;
  }
  input.position = input.filled;
}

void HandOn(BlockCutter& cutter) {
  Block* block = cutter.block;
  if (block == nullptr || block->inputSize == 0 || cutter.longRecord > 0) return;
  block->endRow = cutter.row;
  block->charge = BlockCharge(block->inputSize, block->endRow - block->firstRow);
  // The input is read in order here, so the first byte above 127 decides for it once.
  if (!cutter.encodingDecided) {
    cutter.encodingDecided = DecideTextEncoding(
        std::string_view(block->input.data(), block->inputSize), cutter.encoding);
  }
  block->encoding = cutter.encoding;
  TakeRoom(*block);
  Pipeline& pipeline = cutter.pipeline;
  std::unique_lock<std::mutex> lock(pipeline.mutex);
  // Within the budget, or alone: a block larger than the budget still goes on.
  while (pipeline.charged > 0 && pipeline.charged + block->charge > kBatchMemoryBudget) {
    pipeline.toCutter.wait(lock);
  }
  pipeline.charged += block->charge;
  ++pipeline.handedOn;
  pipeline.toWorkers.notify_one();
  cutter.block = nullptr;
}

// Cuts the whole input into blocks; returns the row after the last one read whole.
long CutBlocks(BlockCutter& cutter) {
  CsvInput& input = cutter.input;
  CsvScanner scanner{input.delimiter};
  size_t scanned = input.position;  // bytes of the buffer the scanner has seen
  bool lastReadFull = false;
  for (;;) {
    if (!TakeBlock(cutter)) break;
    // Within a long record only its end is wanted.
    size_t enough = 0;
    if (cutter.longRecord == 0) {
      const size_t blockRoom = kBlockBytes - std::min(kBlockBytes, cutter.block->inputSize);
      enough = input.position + blockRoom > scanned ? input.position + blockRoom - scanned : 0;
    }
    const CsvScan scan =
        ScanCsvRecords(scanner, input.buffer.data() + scanned, input.filled - scanned, enough);
    if (scan.records > 0) {
      if (cutter.cut) {
        EndCutRecord(cutter, scanned + scan.wholeEnd, false);
      } else {
        AddRecords(cutter, scanned + scan.wholeEnd, scan.records);
      }
    }
    scanned += scan.scanned;
    if (cutter.block->inputSize >= kBlockBytes) HandOn(cutter);
    if (scanned < input.filled) continue;
    if (input.ended) {
      // A last record without a line end is whole unless a failed read or Ctrl-C cut it.
      cutter.interrupted = Interrupted();
      if (input.readError != 0 || cutter.interrupted) {
        cutter.block->inputSize -= cutter.longRecord;
        cutter.longRecord = 0;
      } else if (cutter.cut) {
        EndCutRecord(cutter, input.filled, scanner.state == kCsvQuoted);
      } else if (input.position < input.filled || cutter.longRecord > 0) {
        AddRecords(cutter, input.filled, 1);
      }
      break;
    }
    if (input.position == 0 && input.filled == input.buffer.size()) {
      AddLongRecordPart(cutter, scanner.state);
      scanned = input.filled;
    } else if (!lastReadFull) {
      // The input has stalled when a read gave less than it could: what is here goes on now.
      HandOn(cutter);
    }
    if (cutter.progress != nullptr) {
      cutter.progress->rows = cutter.pipeline.rowsWritten.load(std::memory_order_relaxed);
    }
    // Ctrl-C ends the input here: the rows read whole are finished.
    if (Interrupted()) {
      if (cutter.block != nullptr) cutter.block->inputSize -= cutter.longRecord;
      cutter.longRecord = 0;
      cutter.interrupted = true;
      break;
    }
    scanned -= input.position;
    const size_t room = input.buffer.size() - (input.filled - input.position);
    lastReadFull = ReadMoreCsvInput(input) == room;
  }
  HandOn(cutter);
  return cutter.row;
}

}  // namespace

PipelineEnd RunBatchPipeline(CsvInput& input, const BatchRowFormat& format, int jobs,
                             const OutputBytes& header, std::FILE* out, ProgressMeter* progress) {
  Pipeline pipeline;
  pipeline.format = format;
  pipeline.out = out;
  const size_t workers = static_cast<size_t>(jobs < 1 ? 1 : jobs);
  pipeline.blocks.resize(std::max<size_t>(2, std::min(workers * kBlocksPerJob, kMostBlocks)));
  std::vector<std::thread> threads;
  {
    const InterruptShield shield;
    for (size_t i = 0; i < workers; ++i) threads.emplace_back(RunWorker, std::ref(pipeline));
    threads.emplace_back(RunWriter, std::ref(pipeline), std::cref(header));
  }
  BlockCutter cutter{pipeline, input, progress};
  cutter.encoding = format.encoding;
  cutter.encodingDecided = format.encodingDecided;
  const long row = CutBlocks(cutter);
  {
    std::lock_guard<std::mutex> lock(pipeline.mutex);
    pipeline.inputEnded = true;
  }
  pipeline.toWorkers.notify_all();
  pipeline.toWriter.notify_all();
  for (std::thread& thread : threads) thread.join();
  if (progress != nullptr) progress->rows = pipeline.rowsWritten.load(std::memory_order_relaxed);
  return {row, pipeline.rows, pipeline.failedRows, pipeline.writeFailed ? pipeline.writeError : 0,
          cutter.interrupted};
}
