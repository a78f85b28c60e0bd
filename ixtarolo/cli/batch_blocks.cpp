#include "ixtarolo/cli/batch_blocks.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// About two thousand rows: long enough that handing a block on costs little beside it.
constexpr size_t kBlockBytes = 1 << 17;
// Enough blocks that every worker has one while others wait to be written.
constexpr int kBlocksPerJob = 3;

enum class BlockState { Free, Filled, Working, Done };

struct Block {
  BlockState state = BlockState::Free;
  std::vector<char> input;  // whole records
  size_t inputSize = 0;
  long firstRow = 0;
  long endRow = 0;  // the row after its last
  // Rows too long to be cut into blocks are computed before they are handed on.
  bool computed = false;
  bool rowFailed = false;
  OutputBytes output;
};

struct Pipeline {
  BatchRowFormat format{};
  std::FILE* out = nullptr;
  std::mutex mutex;
  std::condition_variable filled;  // a block to compute, or the input ended
  std::condition_variable done;    // a block computed, or the input ended
  std::condition_variable freed;   // a block written, or the output failed
  std::vector<Block> blocks;
  // Blocks by their number in input order: handed on, taken by a worker, written.
  size_t handedOn = 0;
  size_t taken = 0;
  size_t written = 0;
  bool inputEnded = false;
  bool writeFailed = false;
  int writeError = 0;
  bool rowFailed = false;
  std::atomic<long> rowsWritten{0};

  Block& At(size_t number) { return blocks[number % blocks.size()]; }
};

void ComputeBlock(Block& block, const BatchRowFormat& format, CsvInput& reader,
                  CsvRecord& record) {
  // The block's bytes become the reader's buffer: an input that has ended, and so is never
  // read from.
  std::swap(reader.buffer, block.input);
  reader.position = 0;
  reader.filled = block.inputSize;
  reader.ended = true;
  reader.readError = 0;
  block.output.size = 0;
  block.rowFailed = false;
  long row = block.firstRow;
  for (; ReadCsvRecord(reader, record); ++row) {
    if (record.blank) continue;
    if (!WriteBatchRow(record, format, row, block.output)) block.rowFailed = true;
  }
  std::swap(reader.buffer, block.input);
}

void RunWorker(Pipeline& pipeline) {
  CsvInput reader = MakeCsvInput(nullptr, nullptr, 0);
  reader.delimiter = pipeline.format.delimiter;
  CsvRecord record;
  std::unique_lock<std::mutex> lock(pipeline.mutex);
  for (;;) {
    while (pipeline.taken < pipeline.handedOn &&
           pipeline.At(pipeline.taken).state != BlockState::Filled) {
      ++pipeline.taken;  // computed by the cutting thread, or written already
    }
    if (pipeline.taken == pipeline.handedOn) {
      if (pipeline.inputEnded) return;
      pipeline.filled.wait(lock);
      continue;
    }
    Block& block = pipeline.At(pipeline.taken++);
    block.state = BlockState::Working;
    lock.unlock();
    ComputeBlock(block, pipeline.format, reader, record);
    lock.lock();
    block.state = BlockState::Done;
    pipeline.done.notify_one();
  }
}

void RunWriter(Pipeline& pipeline) {
  bool unflushed = false;
  std::unique_lock<std::mutex> lock(pipeline.mutex);
  for (;;) {
    if (pipeline.written == pipeline.handedOn && pipeline.inputEnded) break;
    Block& block = pipeline.At(pipeline.written);
    if (pipeline.written == pipeline.handedOn || block.state != BlockState::Done) {
      // Whatever is written goes out before waiting, so that each row is answered at once.
      if (unflushed) {
        lock.unlock();
        std::fflush(pipeline.out);
        unflushed = false;
        lock.lock();
        continue;
      }
      pipeline.done.wait(lock);
      continue;
    }
    const bool writing = !pipeline.writeFailed;
    lock.unlock();
    bool failed = false;
    int error = 0;
    if (writing && block.output.size > 0) {
      errno = 0;
      if (std::fwrite(block.output.bytes.data(), 1, block.output.size, pipeline.out) !=
          block.output.size) {
        error = errno;
      }
      failed = std::ferror(pipeline.out) != 0;
      unflushed = true;
    }
    pipeline.rowsWritten.store(block.endRow - 1, std::memory_order_relaxed);
    lock.lock();
    if (failed) {
      // As on one thread: the errno of the write that fell short, and no row after it.
      pipeline.writeFailed = true;
      pipeline.writeError = error;
    }
    pipeline.rowFailed = pipeline.rowFailed || block.rowFailed;
    block.state = BlockState::Free;
    ++pipeline.written;
    pipeline.freed.notify_one();
  }
  lock.unlock();
  std::fflush(pipeline.out);
}

// The calling thread's side: the input cut into blocks.
struct BlockCutter {
  Pipeline& pipeline;
  CsvInput& input;
  ProgressMeter* progress;
  Block* block = nullptr;  // the block being filled
  long row = 2;            // the row after the last one put in a block
  CsvRecord record{};      // a record too long for a block
};

// Waits for the next block to be free, unless one is being filled; false when the output
// has failed.
bool TakeBlock(BlockCutter& cutter) {
  if (cutter.block != nullptr) return true;
  Pipeline& pipeline = cutter.pipeline;
  std::unique_lock<std::mutex> lock(pipeline.mutex);
  Block& next = pipeline.At(pipeline.handedOn);
  while (!pipeline.writeFailed && next.state != BlockState::Free) pipeline.freed.wait(lock);
  if (pipeline.writeFailed) return false;
  cutter.block = &next;
  next.inputSize = 0;
  next.firstRow = cutter.row;
  next.computed = false;
  return true;
}

// Moves the buffered bytes up to end, which close `records` more rows, into the block.
void AddRecords(BlockCutter& cutter, size_t end, long records) {
  Block& block = *cutter.block;
  CsvInput& input = cutter.input;
  const size_t count = end - input.position;
  if (block.input.size() < block.inputSize + count) block.input.resize(block.inputSize + count);
  std::memcpy(block.input.data() + block.inputSize, input.buffer.data() + input.position, count);
  block.inputSize += count;
  input.position = end;
  cutter.row += records;
}

void HandOn(BlockCutter& cutter) {
  Block* block = cutter.block;
  if (block == nullptr || (block->inputSize == 0 && !block->computed)) return;
  block->endRow = cutter.row;
  Pipeline& pipeline = cutter.pipeline;
  std::lock_guard<std::mutex> lock(pipeline.mutex);
  block->state = block->computed ? BlockState::Done : BlockState::Filled;
  ++pipeline.handedOn;
  (block->computed ? pipeline.done : pipeline.filled).notify_one();
  cutter.block = nullptr;
}

// Reads the record at the start of the buffer as rows one by one are read, and hands on its
// row computed; false when a failed read cut it short.
bool TakeLongRecord(BlockCutter& cutter) {
  HandOn(cutter);
  if (!TakeBlock(cutter)) return false;
  if (!ReadCsvRecord(cutter.input, cutter.record) || cutter.input.readError != 0) return false;
  Block& block = *cutter.block;
  block.computed = true;
  block.output.size = 0;
  block.rowFailed = false;
  if (!cutter.record.blank) {
    block.rowFailed =
        !WriteBatchRow(cutter.record, cutter.pipeline.format, cutter.row, block.output);
  }
  ++cutter.row;
  HandOn(cutter);
  return true;
}

// Cuts the whole input into blocks; returns the row after the last one read whole.
long CutBlocks(BlockCutter& cutter) {
  CsvInput& input = cutter.input;
  CsvScanner scanner{input.delimiter};
  size_t scanned = input.position;  // bytes of the buffer the scanner has seen
  bool lastReadFull = false;
  for (;;) {
    if (!TakeBlock(cutter)) break;
    const size_t blockRoom = kBlockBytes - cutter.block->inputSize;
    const size_t enough =
        input.position + blockRoom > scanned ? input.position + blockRoom - scanned : 0;
    const CsvScan scan =
        ScanCsvRecords(scanner, input.buffer.data() + scanned, input.filled - scanned, enough);
    if (scan.records > 0) AddRecords(cutter, scanned + scan.wholeEnd, scan.records);
    scanned += scan.scanned;
    if (cutter.block->inputSize >= kBlockBytes) HandOn(cutter);
    if (scanned < input.filled) continue;
    if (input.ended) {
      // A last record without a line end is whole unless a failed read cut it.
      if (input.position < input.filled && input.readError == 0) {
        AddRecords(cutter, input.filled, 1);
      }
      break;
    }
    if (input.position == 0 && input.filled == input.buffer.size()) {
      // A record longer than the buffer is read and computed on its own.
      if (!TakeLongRecord(cutter)) break;
      scanner = CsvScanner{input.delimiter};
      scanned = input.position;
      continue;
    }
    // The input has stalled when a read gave less than it could: what is here goes on now.
    if (!lastReadFull) HandOn(cutter);
    if (cutter.progress != nullptr) {
      cutter.progress->rows = cutter.pipeline.rowsWritten.load(std::memory_order_relaxed);
    }
    scanned -= input.position;
    const size_t room = input.buffer.size() - (input.filled - input.position);
    lastReadFull = ReadMoreCsvInput(input) == room;
  }
  HandOn(cutter);
  return cutter.row;
}

}  // namespace

BlockRunEnd RunBatchBlocks(CsvInput& input, const BatchRowFormat& format, int jobs,
                           std::FILE* out, ProgressMeter* progress) {
  Pipeline pipeline;
  pipeline.format = format;
  pipeline.out = out;
  pipeline.blocks.resize(static_cast<size_t>(jobs) * kBlocksPerJob);
  std::vector<std::thread> threads;
  for (int i = 0; i < jobs; ++i) threads.emplace_back(RunWorker, std::ref(pipeline));
  threads.emplace_back(RunWriter, std::ref(pipeline));
  BlockCutter cutter{pipeline, input, progress};
  const long row = CutBlocks(cutter);
  {
    std::lock_guard<std::mutex> lock(pipeline.mutex);
    pipeline.inputEnded = true;
  }
  pipeline.filled.notify_all();
  pipeline.done.notify_all();
  for (std::thread& thread : threads) thread.join();
  if (progress != nullptr) progress->rows = pipeline.rowsWritten.load(std::memory_order_relaxed);
  return {row, pipeline.rowFailed, pipeline.writeError};
}
