#pragma once
// Libraries of the package that are loaded only when first called, and the
// failure hooks that turn a missing library or entry point into an exception
// naming it instead of ending the program.
//
// TDelayLoadedLibrary opens its library only by absolute path inside one
// folder (never through the search path or the working folder, so a project
// folder cannot plant a library of that name). Every failure goes through
// the installed hook (SetDelayLoadHook); the general hook, installed by the
// results unit, raises ELoadLibrary / EGetProcAddress below. When no hook
// raises, the loader raises the general exception itself, so a failure
// never goes unreported.

#include <mutex>
#include <string>
#include <string_view>

#include "runtime/errors.h"

namespace vrk::results {

class EDelayedLoadingException : public runtime::EVrkError {
 public:
  using EVrkError::EVrkError;
};
class ELoadLibrary : public EDelayedLoadingException {
 public:
  using EDelayedLoadingException::EDelayedLoadingException;
};
class EGetProcAddress : public EDelayedLoadingException {
 public:
  using EDelayedLoadingException::EDelayedLoadingException;
};

enum class TDelayLoadNotification {
  BeforeLoad,        // about to open the library
  LoadFailed,        // the library could not be opened
  EntryPointMissing  // the library has no such entry point
};

struct TDelayLoadInfo {
  TDelayLoadNotification Notification = TDelayLoadNotification::BeforeLoad;
  std::string LibraryFileName;  // without folder
  std::string EntryPoint;       // empty when the entry point goes by ordinal
  int Ordinal = 0;
};

using TDelayLoadHook = void (*)(const TDelayLoadInfo& info);

// Installs "hook" (null: none) and answers the one installed before.
TDelayLoadHook SetDelayLoadHook(TDelayLoadHook hook);
TDelayLoadHook GetDelayLoadHook();
// The general hook: raises ELoadLibrary "Could not load <library>" and
// EGetProcAddress "Could not load <entry> from <library>" or "Could not load
// index <ordinal> from <library>"; ignores other notifications.
void GeneralDelayLoadHook(const TDelayLoadInfo& info);

// Makes a module that loads a library on first call depend on this one, so
// the general hook is installed before it runs. Does nothing.
void NoteDelayLoadedLibrary(std::string_view libraryName);

class TDelayLoadedLibrary {
 public:
  // "folder" must be absolute (else runtime::ERuntimeError naming it);
  // "fileName" is the library's file name without folder. Opens nothing yet.
  TDelayLoadedLibrary(std::string folder, std::string fileName);
  ~TDelayLoadedLibrary();
  TDelayLoadedLibrary(const TDelayLoadedLibrary&) = delete;
  TDelayLoadedLibrary& operator=(const TDelayLoadedLibrary&) = delete;

  // The address of an exported function, opening the library on first use.
  // Failures go to the hook as described above. Thread-safe.
  void* Resolve(const char* entryPoint);
  const std::string& FileName() const { return FFileName; }
  const std::string& Path() const { return FPath; }

 private:
  void* Open();

  std::mutex FMutex;
  std::string FFileName;
  std::string FPath;
  void* FHandle = nullptr;
};

}  // namespace vrk::results
