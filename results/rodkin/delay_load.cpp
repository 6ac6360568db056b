#include "results/rodkin/delay_load.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>

namespace vrk::results {

namespace {

std::atomic<TDelayLoadHook> gDelayLoadHook{nullptr};

// Reports a failure to the hook and, when it returns, raises anyway.
[[noreturn]] void ReportDelayLoadFailure(const TDelayLoadInfo& info) {
  if (TDelayLoadHook hook = gDelayLoadHook.load()) hook(info);
  GeneralDelayLoadHook(info);
  throw ELoadLibrary("Could not load " + info.LibraryFileName);  // not reached: the general hook raises
}

}  // namespace

TDelayLoadHook SetDelayLoadHook(TDelayLoadHook hook) { return gDelayLoadHook.exchange(hook); }
TDelayLoadHook GetDelayLoadHook() { return gDelayLoadHook.load(); }

void GeneralDelayLoadHook(const TDelayLoadInfo& info) {
  switch (info.Notification) {
    case TDelayLoadNotification::LoadFailed: throw ELoadLibrary("Could not load " + info.LibraryFileName);
    case TDelayLoadNotification::EntryPointMissing:
      if (info.EntryPoint.empty())
        throw EGetProcAddress("Could not load index " + std::to_string(info.Ordinal) + " from " + info.LibraryFileName);
      throw EGetProcAddress("Could not load " + info.EntryPoint + " from " + info.LibraryFileName);
    case TDelayLoadNotification::BeforeLoad: break;
  }
}

void NoteDelayLoadedLibrary(std::string_view) {}

TDelayLoadedLibrary::TDelayLoadedLibrary(std::string folder, std::string fileName) : FFileName(std::move(fileName)) {
  const std::filesystem::path dir(folder);
  if (!dir.is_absolute())
    throw runtime::ERuntimeError("The library folder \"" + folder + "\" of " + FFileName + " is not an absolute path");
  if (FFileName.empty() || FFileName.find('/') != std::string::npos)
    throw runtime::ERuntimeError("The library name \"" + FFileName + "\" must be a file name without folder");
  FPath = (dir / FFileName).lexically_normal().string();
}

TDelayLoadedLibrary::~TDelayLoadedLibrary() {
  if (FHandle) dlclose(FHandle);
}

void* TDelayLoadedLibrary::Open() {
  if (FHandle) return FHandle;
  if (TDelayLoadHook hook = gDelayLoadHook.load()) hook({TDelayLoadNotification::BeforeLoad, FFileName, {}, 0});
  // The path always holds a slash, so the loader opens exactly that file
  // and searches nowhere.
  FHandle = dlopen(FPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) ReportDelayLoadFailure({TDelayLoadNotification::LoadFailed, FFileName, {}, 0});
  return FHandle;
}

void* TDelayLoadedLibrary::Resolve(const char* entryPoint) {
  std::lock_guard lock(FMutex);
  void* handle = Open();
  void* address = dlsym(handle, entryPoint);
  if (!address) ReportDelayLoadFailure({TDelayLoadNotification::EntryPointMissing, FFileName, entryPoint, 0});
  return address;
}

}  // namespace vrk::results
