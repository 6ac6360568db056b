/*
 * Shares a fixed list of slots between one pool job, which fills them in order, and the owning
 * thread, which takes them by name. No lock is used: FSlots keeps its size once the constructor
 * has submitted the job, and FDone tells how many slots the job has finished with. Closing runs as
 * a second batch over FToClose, and FClosed tells when it is done.
 */
#include "results/loaders/files_opened_ahead.h"

#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "files/project/project_dir.h"
#include "runtime/errors.h"
#include "runtime/worker_pool.h"

namespace vrk::results {

TFilesOpenedAhead::TFilesOpenedAhead(std::vector<std::string> fileNames, files::TCacheMode cacheMode)
    : FCacheMode(cacheMode) {
  for (std::string& name : fileNames)
    if (!name.empty()) FSlots.push_back({std::move(name), {}, {}, false, false});
  FBatch = std::make_shared<runtime::TWorkerPoolBatch>(1, [this](std::size_t) {
    OpenAll();
    FEnded.store(true, std::memory_order_release);
  });
  if (FSlots.empty()) {
    FEnded.store(true, std::memory_order_release);
    return;
  }
  runtime::TWorkerPool::Shared().Submit(FBatch);
}

TFilesOpenedAhead::~TFilesOpenedAhead() {
  // A job not yet begun opens nothing now; one begun ends after its file.
  FStop.store(true, std::memory_order_relaxed);
  WaitFor(FSlots.size());
  if (FCloseBatch) {
    // Closes on this thread when no worker has begun the batch. Either way FClosed must be seen
    // before the members go, since the job works on FToClose.
    runtime::TWorkerPool::RunNext(*FCloseBatch);
    while (!FClosed.load(std::memory_order_acquire)) std::this_thread::yield();
  }
}

void TFilesOpenedAhead::CloseLater(std::vector<std::unique_ptr<files::TBinaryFile>> done) {
  if (FCloseBatch) return;
  WaitFor(FSlots.size());
  FToClose = std::move(done);
  for (TSlot& slot : FSlots)
    if (slot.Opened.File) FToClose.push_back(std::move(slot.Opened.File));
  FCloseBatch = std::make_shared<runtime::TWorkerPoolBatch>(1, [this](std::size_t) {
    FToClose.clear();
    FClosed.store(true, std::memory_order_release);
  });
  runtime::TWorkerPool::Shared().Submit(FCloseBatch);
}

TFilesOpenedAhead::TOpened TFilesOpenedAhead::Open(const std::string& fileName, files::TCacheMode cacheMode) {
  TOpened opened;
  std::error_code error;
  // The check uses the path without its long-path prefix, the opening below the name as given.
  // With the error_code a failed lookup counts as no file instead of throwing.
  if (fileName.empty() || !std::filesystem::is_regular_file(files::RemoveLongPathPrefix(fileName), error))
    return opened;
  try {
    opened.File = std::make_unique<files::TBinaryFile>(fileName, cacheMode, files::imFullIndex);
  } catch (const runtime::EVrkError& e) {
    opened.Error = e.what();
  }
  return opened;
}

void TFilesOpenedAhead::OpenAll() {
  bool failed = false;
  for (std::size_t i = 0; i < FSlots.size(); ++i) {
    TSlot& slot = FSlots[i];
    if (failed || FStop.load(std::memory_order_relaxed)) {
      slot.Skipped = true;
    } else {
      try {
        slot.Opened = Open(slot.Name, FCacheMode);
      } catch (...) {
        slot.Failure = std::current_exception();
        failed = true;
      }
    }
    // Skipped and failed slots count too, or a Take waiting for one would spin forever. The
    // release makes the slot's contents visible to the acquire in WaitFor.
    FDone.store(i + 1, std::memory_order_release);
  }
}

void TFilesOpenedAhead::WaitFor(std::size_t opened) {
  if (FDone.load(std::memory_order_acquire) >= opened) return;
  // Run here when no worker has begun it.
  runtime::TWorkerPool::RunNext(*FBatch);
  while (FDone.load(std::memory_order_acquire) < opened) std::this_thread::yield();
  if (opened == FSlots.size())
    while (!FEnded.load(std::memory_order_acquire)) std::this_thread::yield();
}

std::optional<TFilesOpenedAhead::TOpened> TFilesOpenedAhead::Take(const std::string& fileName,
                                                                  files::TCacheMode cacheMode) {
  if (cacheMode != FCacheMode) return std::nullopt;
  for (std::size_t i = 0; i < FSlots.size(); ++i) {
    TSlot& slot = FSlots[i];
    if (slot.Name != fileName || slot.Taken) continue;
    // The third name waits until FDone is 3, whatever follows it. A name listed twice has two
    // slots, so two Takes get one each.
    WaitFor(i + 1);
    if (slot.Skipped) return std::nullopt;
    // Set before the rethrow, so that a failure is raised once and a later Take passes this slot
    // over.
    slot.Taken = true;
    if (slot.Failure) std::rethrow_exception(std::exchange(slot.Failure, nullptr));
    return std::move(slot.Opened);
  }
  return std::nullopt;
}

}  // namespace vrk::results
