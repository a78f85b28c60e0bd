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
      ++pipeline.taken;  // computed already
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
    int error = 0;
    if (writing && block.output.size > 0) {
      errno = 0;
      if (std::fwrite(block.output.bytes.data(), 1, block.output.size, pipeline.out) !=
          block.output.size) {
        error = errno != 0 ? errno : EIO;
      }
      unflushed = true;
    }
    pipeline.rowsWritten.store(block.endRow - 1, std::memory_order_relaxed);
    lock.lock();
    if (error != 0 && !pipeline.writeFailed) {
      pipeline.writeFailed = true;
      pipeline.writeError = error;
    }
    if (writing && std::ferror(pipeline.out)) pipeline.writeFailed = true;
    pipeline.rowFailed = pipeline.rowFailed || block.rowFailed;
    block.state = BlockState::Free;
    ++pipeline.written;
    pipeline.freed.notify_one();
  }
  lock.unlock();
  std::fflush(pipeline.out);
}

// Cuts the input into blocks, on the calling thread.
class BlockCutter {
 public:
  BlockCutter(Pipeline& pipeline, CsvInput& input, ProgressMeter* progress)
      : pipeline_(pipeline), input_(input), progress_(progress) {}

  // Returns the row after the last one read whole.
  long Run() {
    CsvScanner scanner{input_.delimiter};
    size_t scanned = input_.position;  // bytes of the buffer the scanner has seen
    bool lastReadFull = false;
    for (;;) {
      if (!TakeBlock()) break;
      const size_t blockRoom = kBlockBytes - block_->inputSize;
      const size_t enough =
          input_.position + blockRoom > scanned ? input_.position + blockRoom - scanned : 0;
      const CsvScan scan = ScanCsvRecords(scanner, input_.buffer.data() + scanned,
                                          input_.filled - scanned, enough);
      if (scan.records > 0) Add(scanned + scan.wholeEnd, scan.records);
      scanned += scan.scanned;
      if (block_->inputSize >= kBlockBytes) HandOn();
      if (scanned < input_.filled) continue;
      if (input_.ended) {
        // A last record without a line end is whole unless a failed read cut it.
        if (input_.position < input_.filled && input_.readError == 0) {
          Add(input_.filled, 1);
        }
        break;
      }
      if (input_.position == 0 && input_.filled == input_.buffer.size()) {
        // A record longer than the buffer is read and computed on its own.
        if (!TakeLongRecord()) break;
        scanner = CsvScanner{input_.delimiter};
        scanned = input_.position;
        continue;
      }
      // The input has stalled when a read gave less than it could: what is here goes on now.
      if (!lastReadFull) HandOn();
      if (progress_ != nullptr) {
        progress_->rows = pipeline_.rowsWritten.load(std::memory_order_relaxed);
      }
      scanned -= input_.position;
      const size_t room = input_.buffer.size() - (input_.filled - input_.position);
      lastReadFull = ReadMoreCsvInput(input_) == room;
    }
    HandOn();
    return row_;
  }

 private:
  // Waits for the next block to be free; false when the output has failed.
  bool TakeBlock() {
    if (block_ != nullptr) return true;
    std::unique_lock<std::mutex> lock(pipeline_.mutex);
    Block& next = pipeline_.At(pipeline_.handedOn);
    while (!pipeline_.writeFailed && next.state != BlockState::Free) pipeline_.freed.wait(lock);
    if (pipeline_.writeFailed) return false;
    block_ = &next;
    block_->inputSize = 0;
    block_->firstRow = row_;
    block_->computed = false;
    return true;
  }

  // Moves the buffered bytes up to end, which close records more rows, into the block.
  void Add(size_t end, long records) {
    const size_t count = end - input_.position;
    if (block_->input.size() < block_->inputSize + count) {
      block_->input.resize(block_->inputSize + count);
    }
    std::memcpy(block_->input.data() + block_->inputSize,
                input_.buffer.data() + input_.position, count);
    block_->inputSize += count;
    input_.position = end;
    row_ += records;
  }

  void HandOn() {
    if (block_ == nullptr || (block_->inputSize == 0 && !block_->computed)) return;
    block_->endRow = row_;
    std::lock_guard<std::mutex> lock(pipeline_.mutex);
    block_->state = block_->computed ? BlockState::Done : BlockState::Filled;
    ++pipeline_.handedOn;
    (block_->computed ? pipeline_.done : pipeline_.filled).notify_one();
    block_ = nullptr;
  }

  // Reads the record at the start of the buffer as the plain batch does and hands on its
  // row, computed; false when a failed read cut it short.
  bool TakeLongRecord() {
    HandOn();
    if (!TakeBlock()) return false;
    if (!ReadCsvRecord(input_, record_) || input_.readError != 0) return false;
    block_->computed = true;
    block_->output.size = 0;
    block_->rowFailed = false;
    if (!record_.blank) {
      block_->rowFailed = !WriteBatchRow(record_, pipeline_.format, row_, block_->output);
    }
    ++row_;
    HandOn();
    return true;
  }

  Pipeline& pipeline_;
  CsvInput& input_;
  ProgressMeter* progress_;
  Block* block_ = nullptr;
  long row_ = 2;
  CsvRecord record_;
};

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
  BlockCutter cutter(pipeline, input, progress);
  const long row = cutter.Run();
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
