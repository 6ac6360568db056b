#pragma once
// The private folder in which an opened calculation's intermediate results
// are copied before they are read, so that the running kernel may go on
// writing its own files.
//
// Every working copy lives in a per-user folder of the temporary folder
// ("vrk-output-<uid>", mode 0700, owned by the user, never a link; where
// another account holds that name, a private folder made beside it for
// this process, runtime/private_folder.h) under a randomly drawn name that
// is created atomically: a name that already exists (file, folder or link)
// is refused and another one drawn. After a few refusals, or when no
// private per-user folder can be made, the call raises
// runtime::ERuntimeError with a message naming the folder. The caller owns
// the folder and removes it (RemoveWorkingCopyFolder) when done.

#include <string>

namespace vrk::app {

// The name of the per-user folder below "tempRoot" (the system's temporary
// folder when empty), without a trailing "/"; only named.
std::string WorkingCopyParentName(const std::string& tempRoot = {});
// The per-user folder below "tempRoot" (the system's temporary folder when
// empty), created when missing, or its substitute; raises when neither can
// be made.
std::string WorkingCopyParentFolder(const std::string& tempRoot = {});
// A new empty folder "GorvanOutputTemp-<random>" inside it, with a
// trailing "/".
std::string CreateWorkingCopyFolder(const std::string& tempRoot = {});
// Removes the folder and all it holds, never following links; silent.
void RemoveWorkingCopyFolder(const std::string& folder);

}  // namespace vrk::app
