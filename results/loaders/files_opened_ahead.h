#pragma once
// TFilesOpenedAhead: block files opened on a worker of the pool while the
// calling thread does other work (a step change opens its step, water and
// load files while the data model's results are reset), then taken by the
// loader that asks for them by name.
//
// The files are opened one after the other, in the order given, each as
// the 3D result loader opens a file: a path that is no regular file gives
// no file, a file whose opening raises a program error (damaged, locked by
// a writer) gives that error's message and no file. Another exception of
// an opening (out of memory) is raised by the Take of that file, and the
// files after it are not opened ahead. The worker opens at most one file
// at a time, so that the openings do not queue on each other's locks.
//
// Take waits for its file only; a job no worker has begun yet is run on the
// calling thread. CloseLater hands the files back when their read is done:
// a worker closes them with the ones nobody took, while the calling thread
// goes on. The files not closed so are closed when the object ends, which
// waits for its workers; an object that ends first opens no more files.
// The object belongs to the thread that made it.

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/binary_file.h"

namespace vrk::runtime {
struct TWorkerPoolBatch;
}  // namespace vrk::runtime

namespace vrk::results {

class TFilesOpenedAhead {
 public:
  // What opening a file gave: the file, or none with the message of the
  // refusal (empty when the path is no regular file).
  struct TOpened {
    std::unique_ptr<files::TBinaryFile> File;
    std::string Error;
  };

  // "fileName" opened on the spot as the files are opened ahead; another
  // exception than a program error is raised.
  static TOpened Open(const std::string& fileName, files::TCacheMode cacheMode);

  // Starts opening "fileNames" (empty names are left out) in "cacheMode".
  TFilesOpenedAhead(std::vector<std::string> fileNames, files::TCacheMode cacheMode);
  TFilesOpenedAhead(const TFilesOpenedAhead&) = delete;
  TFilesOpenedAhead& operator=(const TFilesOpenedAhead&) = delete;
  ~TFilesOpenedAhead();

  // The file "fileName" in "cacheMode" as it was opened ahead, once; nothing
  // when it is not one of the files, was taken already, was asked for in
  // another mode, or was not opened ahead (an earlier opening raised).
  std::optional<TOpened> Take(const std::string& fileName, files::TCacheMode cacheMode);
  // Closes "done" and the files nobody took on a worker (waiting for the
  // openings first); a second call closes its files at once.
  void CloseLater(std::vector<std::unique_ptr<files::TBinaryFile>> done);

 private:
  struct TSlot {
    std::string Name;
    TOpened Opened;
    std::exception_ptr Failure;
    bool Skipped = false;
    bool Taken = false;
  };
  void OpenAll();
  void WaitFor(std::size_t opened);

  const files::TCacheMode FCacheMode;
  std::vector<TSlot> FSlots;
  // Slots [0, FDone) are final; the worker writes no slot below it.
  std::atomic<std::size_t> FDone{0};
  std::atomic<bool> FEnded{false};
  std::atomic<bool> FStop{false};
  std::shared_ptr<runtime::TWorkerPoolBatch> FBatch;
  std::vector<std::unique_ptr<files::TBinaryFile>> FToClose;
  std::atomic<bool> FClosed{false};
  std::shared_ptr<runtime::TWorkerPoolBatch> FCloseBatch;
};

}  // namespace vrk::results
