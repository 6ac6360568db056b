#pragma once
// The private folder in which an opened calculation's intermediate results
// are copied before they are read, so that the running kernel may go on
// writing its own files.
//
// Every working copy lives in a per-user folder of the temporary folder
// ("vrk-output-<uid>", mode 0700, owned by the user, never a link) under a
// randomly drawn name that is created atomically: a name that already
// exists (file, folder or link) is refused and another one drawn. After a
// few refusals, or when the per-user folder is not safe, the call raises
// runtime::ERuntimeError with a message naming the folder. The caller owns
// the folder and removes it (RemoveWorkingCopyFolder) when done.

#include <string>

namespace vrk::app {

// The per-user folder below "tempRoot" (the system's temporary folder when
// empty), created when missing; raises when it cannot be made safe.
std::string WorkingCopyParentFolder(const std::string& tempRoot = {});
// A new empty folder "GorvanOutputTemp-<random>" inside it, with a
// trailing "/".
std::string CreateWorkingCopyFolder(const std::string& tempRoot = {});
// Removes the folder and all it holds, never following links; silent.
void RemoveWorkingCopyFolder(const std::string& folder);

}  // namespace vrk::app
