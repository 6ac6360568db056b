#pragma once
// Folders of this user's alone at names others can foresee: the program
// keeps some of its folders at fixed names in the shared temporary folder
// ("<temp>/gorvan-<uid>", ...), where another account may make that name
// first, as a folder of its own or as a link. Such a name is left alone:
// a fresh private folder is made beside it instead (mkdtemp, "<name>-" and
// six random characters, mode 0700) and used for that name until the
// process ends. That it was substituted is told once on standard error,
// with the reason.
//
// Thread-safe.

#include <filesystem>
#include <string>
#include <vector>

namespace vrk::runtime {

// Why "folder" is no private folder of this user's own ("" when it is):
// it is missing, a link, no folder, another user's, or others may use it.
// Looked at without following a link.
std::string PrivateFolderRefusal(const std::filesystem::path& folder);

// Makes "folder" with mode 0700 when it is missing; then as
// PrivateFolderRefusal. Nothing is changed on an existing one.
std::string MakePrivateFolder(const std::filesystem::path& folder);

// The folder "name" made private (MakePrivateFolder), or, when that name
// cannot be, its substitute: made now for this process, or the one made
// before. Raises ERuntimeError, naming both, when no substitute can be made
// either.
std::filesystem::path PrivateFolderOrSubstitute(const std::filesystem::path& name);

// The substitutes made by this process, for the names they stand for.
std::vector<std::filesystem::path> SubstitutePrivateFolders();

// Removes the substitutes that are empty now (at the end of the process).
void RemoveEmptySubstituteFolders();

}  // namespace vrk::runtime
