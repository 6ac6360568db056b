#pragma once
// TUserDLLs: the user-defined soil-model libraries found in the folder
// "udsm" beside the executable, with the names and units of their models'
// parameters and state variables.
//
// The viewer never calculates with these libraries; it loads each one only
// for the time it takes to ask for its models (dlopen, C calling
// convention), records the answers and unloads it again. A file is taken
// when its lower-cased name contains "64.so" and it exports User_Mod. Texts
// come back length-prefixed in Windows-1252 and are kept as UTF-8.
// A library that writes back a negative count or one above 10 000 is
// skipped (and logged): its answers cannot be trusted to size anything.
// A library that crashes inside a call takes the process with it; loading
// foreign code in-process cannot be contained.
//
// The process-wide list (UserDLLs) scans once, on first use; its model
// records live until the end of the program.

#include <filesystem>
#include <string>
#include <vector>

#include "materials/base/material_parameter.h"

namespace vrk::materials {

struct TUserDLL {
  std::string Name;  // file name with extension, without folder
  std::vector<TUserModel> Models;
};

inline constexpr int kMaxUserDLLCount = 10000;

class TUserDLLs {
 public:
  // Scans "folder" (its files only, not sub-folders); nothing with the
  // hidden toggle IGNORE_UDSMS on or without such a folder.
  explicit TUserDLLs(const std::filesystem::path& folder);

  int Count() const { return static_cast<int>(FUserDLLs.size()); }
  const TUserDLL& UserDLL(int index) const { return FUserDLLs.at(static_cast<std::size_t>(index)); }
  std::string GetUserDLLName(int index) const { return UserDLL(index).Name; }

  // Queries of the library a stored name finds (see NormalizedName).
  int UserModelCount(const std::string& dllName) const;
  // Empty when the library is not found or "index" is not below its model
  // count; raises std::out_of_range for a negative index.
  std::string UserModelCaption(const std::string& dllName, int index) const;
  // The first model whose name equals "userModelName" ignoring case; nil.
  const TUserModel* UserModel(const std::string& dllName, const std::string& userModelName) const;
  // A stored library name as a recorded one: normalised, and a short "~"
  // name matched by its beginning.
  std::string UnMangleFileName(const std::string& mangledFileName) const;

  // Stored names come from Windows: "mymodel.dll" and "mymodel64.dll" both
  // mean "mymodel64.so"; a ".so" name without "64" gains it likewise.
  static std::string NormalizedName(const std::string& name);

 private:
  void AddLibrary(const std::filesystem::path& path);
  const TUserDLL* Find(const std::string& dllName) const;

  std::vector<TUserDLL> FUserDLLs;
};

// The list of the libraries in "udsm" beside the executable, scanned on the
// first call, unless SetUserDLLs replaced it (tests; nil restores it). The
// replacement must outlive its use.
const TUserDLLs& UserDLLs();
void SetUserDLLs(const TUserDLLs* list);

}  // namespace vrk::materials
