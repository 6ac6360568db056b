/*
 * Turns a project and an extension into the path of a file. The constructor settles folder,
 * project type and filer; later reads by name go through ReadNamed, which asks the filer, falls
 * back to the folder, or in omSyncToTemp mode lets TempCopy bring the file into a private folder
 * that the destructor removes. Letter case is bridged by folder listings that all objects share
 * under a mutex. The last functions recognise a project from a typed name and grade how much of it
 * is present, using short-lived TProjectDir objects.
 */
#include "files/project/project_dir.h"

#include <dirent.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "files/binary_file.h"
#include "files/files_errors.h"
#include "files/project/project_extensions.h"
#include "files/project/project_loader.h"
#include "runtime/file_stamp.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/system_services.h"
#include "runtime/text_utils.h"

namespace vrk::files {

namespace fs = std::filesystem;

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && runtime::SameText(text.substr(0, prefix.size()), prefix);
}

bool Exists(const std::string& path) {
  // An empty path, which TempCopy returns when there is no file, and a failed lookup both count as
  // not existing.
  std::error_code error;
  return !path.empty() && fs::exists(path, error);
}

// The extension from the last "." of the file name (with the dot), empty
// when the name has none.
std::string_view ExtensionOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot in a folder name is no extension: "/a.b/data" gives nothing, "/a/data.calc.s01" gives
  // ".s01". The result is a view into the argument, which has to outlive it.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot);
}

std::string StemOf(std::string_view fileName) { return fs::path(std::string(fileName)).stem().string(); }

std::string FolderOf(const std::string& path) {
  std::string folder = fs::path(path).parent_path().string();
  // The closing slash lets callers append a file name directly.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string Digits(int value, int width) {
  // The width is a minimum and a minus sign gets a place of its own: with width 2, 7 gives "07",
  // 123 gives "123" and -1 gives "-01".
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%0*d", value < 0 ? width + 1 : width, value);
  return buffer;
}

// The extension text of the read rule: a number is appended with at least
// three digits after a one-character extension and two after a longer one;
// a negative number leaves the extension alone.
std::string NumberedExtension(std::string_view extension, int number) {
  if (number < 0) return std::string(extension);
  // So "." with 5 gives ".005", and ".m" with 3 gives ".m03".
  return std::string(extension) + Digits(number, extension.size() <= 1 ? 3 : 2);
}

// The entries of a folder by their names in lower case, the first listed
// of names that differ only in case; false when the folder cannot be
// listed.
bool ListFolder(const std::string& folderName, std::unordered_map<std::string, std::string>& entries) {
  // Listed with the C library: the standard library's directory iterator
  // ends the program when memory runs out in it (its steps may not raise).
  DIR* folder = ::opendir(folderName.c_str());
  if (folder == nullptr) return false;
  // Closes the folder on every way out, also when adding an entry raises.
  struct TFolderClose {
    DIR* Folder;
    ~TFolderClose() { ::closedir(Folder); }
  } close{folder};
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view found(entry->d_name);
    if (found != "." && found != "..") entries.try_emplace(runtime::LowerCase(found), found);
  }
  return true;
}

// The listings of the folders looked into, each valid while its folder's
// stamp holds: a folder's times move when an entry is made, renamed or
// removed in it. A step change asks for several files that are not there
// in any case, and listing a folder of many result files for each of them
// took longer than the rest of finding the step's files.
class TFolderListings {
 public:
  // The entry named "name" in any case; nullopt when there is none, or
  // when the folder cannot be listed.
  std::optional<std::string> Find(const std::string& folderName, const std::string& name) {
    // The stamp is taken before the folder is listed. A change made during the listing then shows
    // as a different stamp at the next call, and the folder is listed again.
    const runtime::TFileStamp stamp = runtime::StampOf(folderName);
    const std::string key = runtime::LowerCase(name);
    // Held during the listing as well, so another thread cannot replace or clear the entry "it"
    // points to.
    std::lock_guard lock(FMutex);
    auto it = FListings.find(folderName);
    // A listing is reused only while the stamp is equal and settled; otherwise the old one is
    // dropped first, so a folder that has vanished leaves nothing behind.
    if (it == FListings.end() || !(it->second.Stamp == stamp) || !stamp.Settled) {
      if (it != FListings.end()) FListings.erase(it);
      std::unordered_map<std::string, std::string> entries;
      if (!stamp.Exists || !ListFolder(folderName, entries)) return std::nullopt;
      // A listing under an unsettled stamp answers this one call and is not kept.
      if (!stamp.Settled) return Lookup(entries, key);
      // A handful of folders per project: forgetting them all now and then
      // bounds the memory without bookkeeping.
      if (FListings.size() >= kMaxFolders) FListings.clear();
      it = FListings.emplace(folderName, TListing{stamp, std::move(entries)}).first;
    }
    return Lookup(it->second.Entries, key);
  }

 private:
  static constexpr std::size_t kMaxFolders = 32;
  struct TListing {
    runtime::TFileStamp Stamp;
    std::unordered_map<std::string, std::string> Entries;
  };
  static std::optional<std::string> Lookup(const std::unordered_map<std::string, std::string>& entries,
                                           const std::string& key) {
    const auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    return found->second;
  }

  std::mutex FMutex;
  std::unordered_map<std::string, TListing> FListings;
};

TFolderListings& FolderListings() {
  // Made at first use and shared by all projects in the process, hence the mutex inside.
  static TFolderListings listings;
  return listings;
}

// A file the calculation names in one letter case (".SF4", ".MAT") may lie
// in the folder in another; the exact name wins.
std::string FindIgnoringCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  // Only the file name is matched in any case; the folder part must be right as it stands. Without
  // a match the path comes back unchanged, so the caller still has to check that it exists.
  const fs::path wanted(path);
  const std::optional<std::string> found =
      FolderListings().Find(wanted.parent_path().string(), wanted.filename().string());
  return found ? (wanted.parent_path() / *found).string() : path;
}

struct TPositionMatch {
  TProjectExtensionPosition Position;
  bool Found = false;
};

template <typename TColumn>
TPositionMatch FindPosition(std::string_view extension, TColumn column) {
  TPositionMatch match;
  if (extension.empty()) return match;
  VisitProjectExtensionPositions([&](const TProjectExtensionPosition& position) {
    const std::string_view entry = column(position);
    // Positions without an extension in this column are passed over, so they cannot match
    // anything.
    if (entry.empty() || !runtime::SameText(entry, extension)) return false;
    match = {position, true};
    return true;
  });
  return match;
}

TPositionMatch FindFilePosition(std::string_view extension) {
  return FindPosition(extension, [](const TProjectExtensionPosition& p) {
    return ProjectTypeFileExtension(p.ProjectType, p.Column, p.IsMPM);
  });
}

}  // namespace

std::string RemoveLongPathPrefix(std::string_view path) {
  if (path.substr(0, 4) == "\\\\?\\") path.remove_prefix(4);
  return std::string(path);
}

TProjectDir::TProjectDir(std::string project, std::string tempDir, TOperationMode operationMode)
    : FOperationMode(operationMode) {
  if (FOperationMode == omSyncToTemp) {
    // The folder is ours alone: made new, private to the user, so that
    // removing it later can never take anything of someone else's with it.
    std::string pattern =
        (fs::path(tempDir.empty() ? fs::temp_directory_path().string() : tempDir) / "vrk-project-XXXXXX").string();
    // mkdtemp writes the chosen name into the pattern itself. If it fails, FTempDir stays empty:
    // TempCopy then returns no path and the destructor has nothing to remove.
    if (::mkdtemp(pattern.data()) != nullptr) FTempDir = pattern + "/";
  }

  std::string resolved = runtime::GetFullPathNameText(project);
  const TPositionMatch given = FindFilePosition(ExtensionOf(resolved));
  // The given file may lie beside its data folder. The folder's name is the file's with the
  // extension exchanged for the directory extension, and if the filer finds an existing project
  // file for it, that one replaces the given path and decides FDir.
  if (given.Found && given.Position.ProjectType != model::ptUndefined) {
    const TProjectExtensionPosition& p = given.Position;
    const std::string dataFolder = resolved.substr(0, resolved.size() - ExtensionOf(resolved).size()) +
                                   std::string(ProjectTypeDirectoryExtension(p.ProjectType, p.Column, p.IsMPM));
    const TProjectFiler probe(dataFolder, std::string(ProjectTypeDirectoryExtension(p.ProjectType, p.Column, p.IsMPM)),
                              std::string(ProjectTypeFileExtension(p.ProjectType, p.Column, p.IsMPM)), dataFolder);
    const std::string inside = probe.GetFileRead("", ProjectTypeFileExtension(p.ProjectType, p.Column, p.IsMPM));
    if (Exists(inside)) resolved = inside;
  }

  FDir = FolderOf(resolved);
  // An unknown extension leaves both members as they were, since the function writes its results
  // only on a match.
  DetermineProjectPropertiesFromFileExtension(ExtensionOf(resolved), FProjectType, FIsMPM);
  const TPositionMatch own = FindFilePosition(ExtensionOf(resolved));
  // No filer is made in omSyncToTemp mode, where TempCopy works out the paths alone.
  if (FProjectType != model::ptUndefined && FOperationMode != omSyncToTemp && own.Found) {
    const TProjectExtensionPosition& p = own.Position;
    std::string dirExtension(ProjectTypeDirectoryExtension(p.ProjectType, p.Column, p.IsMPM));
    std::string fileExtension(ProjectTypeFileExtension(p.ProjectType, p.Column, p.IsMPM));
    // The marker is looked for beside the file as the caller gave it, not beside the one found in
    // the data folder.
    if (Exists(FolderOf(runtime::GetFullPathNameText(project)) + std::string(kReferenceProjectMarker))) {
      FProjectFiler = std::make_unique<TProjectFiler>(
          TProjectFiler::ForWorkingCopy(std::move(dirExtension), std::move(fileExtension), FDir, [] { return true; }));
    } else {
      FProjectFiler = std::make_unique<TProjectFiler>(FDir, std::move(dirExtension), std::move(fileExtension));
    }
  }
  FFileName = fs::path(resolved).filename().string();
}

TProjectDir::~TProjectDir() {
  if (FTempDir.empty()) return;
  // remove_all removes symbolic links themselves and never follows them.
  std::error_code error;
  fs::remove_all(FTempDir, error);
}

void TProjectDir::DeleteFile(const std::string& fileName) {
  // Nothing is deleted in this mode, neither the source nor its copy.
  if (FOperationMode == omSyncToTemp) return;
  // The filer comes first, so that its own rules apply; the removal below then takes a file that
  // still lies at the given path. Failure of that removal is ignored.
  if (FProjectFiler) FProjectFiler->DeleteFile(fs::path(fileName).filename().string(), ExtensionOf(fileName));
  std::error_code error;
  if (Exists(fileName)) fs::remove(fileName, error);
}

bool TProjectDir::DetermineProjectPropertiesFromFileExtension(std::string_view fileExtension,
                                                              model::TProjectType& projectType, bool& isMPM) {
  const TPositionMatch match = FindFilePosition(fileExtension);
  // The output arguments are not touched here, so callers set their defaults beforehand.
  if (!match.Found) return false;
  projectType = match.Position.ProjectType;
  isMPM = match.Position.IsMPM;
  return true;
}

model::TProjectType TProjectDir::DetermineProjectTypeFromFileExtension(std::string_view fileExtension) {
  model::TProjectType type = model::ptUndefined;
  bool mpm = false;
  return DetermineProjectPropertiesFromFileExtension(fileExtension, type, mpm) ? type : model::ptUndefined;
}

bool TProjectDir::DetermineIsProjectMPMFromFileExtension(std::string_view fileExtension) {
  model::TProjectType type = model::ptUndefined;
  bool mpm = false;
  return DetermineProjectPropertiesFromFileExtension(fileExtension, type, mpm) && mpm;
}

bool TProjectDir::DetermineProjectPropertiesFromDirectory(std::string_view projectDirectory,
                                                          model::TProjectType& projectType, bool& isMPM) {
  while (projectDirectory.size() > 1 && projectDirectory.back() == '/') projectDirectory.remove_suffix(1);
  // Closing slashes are gone by now; with one left, ExtensionOf would see the dot before the last
  // slash and find no extension.
  const TPositionMatch match = FindPosition(ExtensionOf(projectDirectory), [](const TProjectExtensionPosition& p) {
    return ProjectTypeDirectoryExtension(p.ProjectType, p.Column, p.IsMPM);
  });
  if (!match.Found) return false;
  projectType = match.Position.ProjectType;
  isMPM = match.Position.IsMPM;
  return true;
}

model::TProjectType TProjectDir::DetermineProjectTypeFromDirectory(std::string_view projectDirectory) {
  model::TProjectType type = model::ptUndefined;
  bool mpm = false;
  return DetermineProjectPropertiesFromDirectory(projectDirectory, type, mpm) ? type : model::ptUndefined;
}

bool TProjectDir::DetermineIsProjectMPMFromDirectory(std::string_view projectDirectory) {
  model::TProjectType type = model::ptUndefined;
  bool mpm = false;
  return DetermineProjectPropertiesFromDirectory(projectDirectory, type, mpm) && mpm;
}

bool TProjectDir::IsProjectType2D(model::TProjectType projectType) {
  return projectType == model::pt2DKindA || projectType == model::pt2DKindB || projectType == model::pt2DKindD ||
         projectType == model::pt2DKindE;
}

// --- Path rules ---------------------------------------------------------------

std::string TProjectDir::TempCopy(std::string_view name, std::string_view extensionText, bool forWriting) {
  if (FTempDir.empty()) return {};
  const std::string source = FindIgnoringCase(FDir + StemOf(name) + std::string(extensionText));
  const std::string target = FTempDir + fs::path(source).filename().string();
  std::error_code error;
  // Without a source, an earlier copy is still handed out, and a caller that wants to write gets
  // the path where the new file will go. A plain read gets an empty path.
  if (!Exists(source)) {
    if (Exists(target) || forWriting) {
      fs::create_directories(FTempDir, error);
      return target;
    }
    return {};
  }
  const auto sourceTime = fs::last_write_time(source, error);
  // Any difference in time counts, not just a newer source, so putting an older file back also
  // renews the copy. A source time that cannot be read forces a copy attempt too.
  const bool stale = !Exists(target) || error || fs::last_write_time(target, error) != sourceTime;
  if (stale) {
    fs::create_directories(FTempDir, error);
    // The copy takes over the source's time afterwards; without that the times would differ at the
    // next call and the file would be copied again.
    if (fs::copy_file(source, target, fs::copy_options::overwrite_existing, error))
      fs::last_write_time(target, sourceTime, error);
  }
  return Exists(target) ? target : std::string();
}

std::string TProjectDir::ReadNamed(std::string_view name, std::string_view extension, int number) {
  const std::string extensionText = NumberedExtension(extension, number);
  if (FOperationMode == omSyncToTemp) return TempCopy(name, extensionText, false);
  std::string path;
  // The filer's answer goes first; an empty one falls back to the project folder with the stem of
  // "name", so the extension in "name" is never used there.
  if (FProjectType != model::ptUndefined && FProjectFiler) path = FProjectFiler->GetFileRead(name, extensionText);
  if (path.empty()) path = FDir + StemOf(name) + extensionText;
  // The search in any case works on the plain path, so it has to come before the prefix is added.
  return runtime::AddLongPathPrefix(FindIgnoringCase(path));
}

std::string TProjectDir::Modify(std::string_view name, std::string_view extension) {
  if (FOperationMode == omSyncToTemp) return TempCopy(name, extension, true);
  std::string path;
  // Same order as in ReadNamed, but the filer is asked for a path to modify, and the name keeps
  // the letter case it was given.
  if (FProjectType != model::ptUndefined && FProjectFiler) path = FProjectFiler->GetFileModify(name, extension);
  if (path.empty()) path = FDir + StemOf(name) + std::string(extension);
  return runtime::AddLongPathPrefix(path);
}

std::string TProjectDir::AfterCalculation(std::string_view extension, int phase) {
  if (FReadAfterCalculation) {
    // For ".x" and phase 2 this asks for ".calc.x02" first. The fallback is returned unchecked, so
    // it may name a file that is not there.
    std::string calculated = Read(".calc" + std::string(extension), phase);
    if (Exists(calculated)) return calculated;
  }
  return Read(extension, phase);
}

std::string TProjectDir::Project() {
  const TPositionMatch own = FindFilePosition(ExtensionOf(FFileName));
  // A known project is read under the extension as the table spells it, whatever case the file
  // name was given in; an unknown one keeps its own extension.
  if (FProjectType == model::ptUndefined || !own.Found) return Read(ExtensionOf(FFileName));
  const TProjectExtensionPosition& p = own.Position;
  return Read(ProjectTypeFileExtension(p.ProjectType, p.Column, p.IsMPM));
}

std::string TProjectDir::HomeProject() const {
  if (FOperationMode == omSyncToTemp) return "data";
  return FProjectFiler ? FProjectFiler->GetProjectName() : std::string();
}

std::string TProjectDir::HomeProjectDir() const {
  if (FOperationMode == omSyncToTemp) return FDir;
  return FProjectFiler ? FProjectFiler->GetProjectDirectory() : std::string();
}

std::string TProjectDir::OTNL() {
  std::string path = Read(".otnl");
  return Exists(path) ? path : Read(".tnl");
}

// Step 5 gives ".005" and step 1234 gives ".1234", the form SavedSteps picks out of the folder
// listings.
std::string TProjectDir::GetXXX(int step) { return step < 0 ? Read(".XXX") : Read(".", step); }

std::string TProjectDir::GetSNN(int phase) {
  if (FReadAfterCalculation) {
    std::string calculated = Read(".calc.s", phase);
    if (Exists(calculated)) return calculated;
  }
  // This fallback has no number in it, so all phases share the one file.
  return Read(".SF4");
}

std::string TProjectDir::GetMAT(int phase) {
  if (FReadAfterCalculation) {
    std::string calculated = Read(".calc.m", phase);
    if (Exists(calculated)) return calculated;
  }
  // The order runs from specific to general: for phase 3 ".calc.m03" if calculated files are
  // wanted, then ".m03", ".vrkmat" and finally ".MAT", which is returned unchecked.
  for (std::string path : {Read(".m", phase), Read(".vrkmat")})
    if (Exists(path)) return path;
  return Read(".MAT");
}

std::string TProjectDir::GetEXX(int phase) {
  // The number is put into the text here because Read would leave out a negative one: phase -1 has
  // to give ".e-01", not ".e".
  const std::string extension = ".e" + Digits(phase, 2);
  if (FReadAfterCalculation) {
    std::string calculated = Read(".calc" + extension);
    if (Exists(calculated)) return calculated;
  }
  return Read(extension);
}

std::string TProjectDir::GetXXXCXX(int phase, int step) {
  // Phase 2 and step 15 give ".015.c02", then ".015.cxx" as the file without a phase number.
  std::string path = Read("." + Digits(step, 3) + ".c" + Digits(phase, 2));
  return Exists(path) ? path : Read("." + Digits(step, 3) + ".cxx");
}

// --- Existence ------------------------------------------------------------------

bool TProjectDir::StepDataExists(int step) {
  // With the toggle on, the one DAT file answers for any step; the step number itself is not
  // looked up.
  if (runtime::IsHiddenToggleOn("OUTPUT_RODKIN") && Exists(DAT())) return true;
  return Exists(GetXXX(step));
}

bool TProjectDir::PreviewDataExists(int phase) {
  if (runtime::IsHiddenToggleOn("OUTPUT_RODKIN") && Exists(VMS()) && (Exists(SoilMesh()) || Exists(StructureMesh())))
    return true;
  return Exists(GetLXX(phase));
}

bool TProjectDir::MeshExists(bool is2D) {
  if (runtime::IsHiddenToggleOn("OUTPUT_RODKIN") && Exists(DAT())) return true;
  // Both files of the pair are needed, and each kind of project has its own pair.
  return is2D ? Exists(MSH()) && Exists(INP()) : Exists(ZMS()) && Exists(ZIN());
}

int TProjectDir::PreviewIntermediateResultsPhaseID() {
  // Phase -1 and step 1 lead to ".001.c-01", or ".001.cxx" when that is absent.
  const std::string path = GetXXXCXX(-1, 1);
  if (!Exists(path)) return -1;
  try {
    TBinaryFile file(path, true);
    return file.GetIntValue("GENERAL", 0);
  } catch (const std::exception&) {
    // An unreadable file is treated like an absent one, so callers see a single "no phase" value.
    return -1;
  }
}

// --- Recognition ------------------------------------------------------------------

bool TProjectDir::CanGetProjectFile(std::string& fileName, int& step, int& callType) {
  // The name may carry a selector after a bar. "data.abc|l3" splits into base "data", extension
  // ".abc" and selector "l3"; without a bar the extension serves as both.
  const std::string_view extension = ExtensionOf(fileName);
  const std::size_t bar = extension.find('|');
  const std::string selector(bar == std::string_view::npos ? extension : extension.substr(bar + 1));
  const std::string extensionProper(bar == std::string_view::npos ? extension : extension.substr(0, bar));
  const std::string base = fileName.substr(0, fileName.size() - extension.size());

  // Tested before the digits, so that a digit in a project extension is not taken for a step
  // number.
  if (FindFilePosition(selector).Found) {
    step = -1;
  } else {
    // Walks back over the closing digits: ".l03" stops after ".l" and gives 3, and a selector
    // without digits gives -1.
    std::size_t digits = selector.size();
    while (digits > 0 && selector[digits - 1] >= '0' && selector[digits - 1] <= '9') --digits;
    if (digits == selector.size()) {
      step = -1;
    } else {
      // More digits than a step number can have name no step of any project.
      const std::string number = selector.substr(digits);
      try {
        const long long value = std::stoll(number);
        // Catches numbers that fit long long but not int, such as 2147483648; longer ones raise
        // out_of_range. Either way fileName is still unchanged.
        if (value > INT32_MAX) return false;
        step = static_cast<int>(value);
      } catch (const std::out_of_range&) {
        return false;
      }
    }
  }

  // This overwrites the text that "extension" points into; the parts needed later were copied into
  // strings above.
  fileName = runtime::GetFullPathNameText(base + extensionProper);
  const std::string fullBase = fileName.substr(0, fileName.size() - extensionProper.size());
  std::string found;
  // The named file wins if it is a project itself. Next come the same stem with each known
  // extension, and last a project called "data" in that folder.
  if (FindFilePosition(extensionProper).Found && Exists(fileName)) found = fileName;
  const auto tryEach = [&](const std::string& stem) {
    VisitProjectExtensionPositions([&](const TProjectExtensionPosition& p) {
      const std::string_view entry = ProjectTypeFileExtension(p.ProjectType, p.Column, p.IsMPM);
      if (entry.empty() || !Exists(stem + std::string(entry))) return false;
      found = stem + std::string(entry);
      return true;
    });
  };
  if (found.empty()) tryEach(fullBase);
  if (found.empty()) tryEach(FolderOf(fileName) + "data");
  if (found.empty()) return false;

  // Going through a TProjectDir yields the project file inside the data folder when there is one.
  fileName = runtime::RemoveDoubleBackslashes(TProjectDir(found, "", omNormal).Project());
  // The default is 10 without a step and 5 with one; the selector may change it below. "data.l03"
  // ends with step 3 and call type 4.
  callType = step < 0 ? 10 : 5;
  if (StartsWithIgnoringCase(selector, ".l") || StartsWithIgnoringCase(selector, "l")) {
    callType = 4;
  } else if (StartsWithIgnoringCase(selector, ".w") || StartsWithIgnoringCase(selector, "w")) {
    callType = 3;
  } else {
    for (std::string_view mesh : {".zms", ".msh", "zms", "msh"}) {
      if (!runtime::SameText(selector, mesh)) continue;
      callType = 1;
      // A mesh belongs to no step, so the -1 from above is replaced.
      step = 0;
    }
  }
  return true;
}

std::string TProjectDir::MissingDataFolder(const std::string& projectFile) {
  const std::string resolved = runtime::GetFullPathNameText(projectFile);
  const TPositionMatch given = FindFilePosition(ExtensionOf(resolved));
  if (!given.Found || given.Position.ProjectType == model::ptUndefined) return {};
  std::string folder = FolderOf(resolved);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // A project file that already lies in a data folder needs no other one.
  if (DetermineProjectTypeFromDirectory(folder) != model::ptUndefined) return {};
  const TProjectExtensionPosition& p = given.Position;
  const std::string dataFolder = resolved.substr(0, resolved.size() - ExtensionOf(resolved).size()) +
                                 std::string(ProjectTypeDirectoryExtension(p.ProjectType, p.Column, p.IsMPM));
  std::error_code error;
  // Returns the folder that should be there, or nothing if it exists. A plain file of that name
  // still counts as missing.
  return fs::is_directory(dataFolder, error) ? std::string() : dataFolder;
}

int TProjectDir::CheckProjectStatus(const std::string& projectFile, int step, int callType) {
  if (!Exists(projectFile)) return 0;
  TProjectDir directory(projectFile, "", omNormal);
  const bool mesh = directory.MeshExists(IsProjectType2D(directory.ProjectType()));
  const bool phase0 = Exists(directory.GetLXX(0)) && Exists(directory.GetWXX(0));
  bool askedPhase = false;
  // For these two call types "step" carries a phase number.
  if (callType == 3 || callType == 4) askedPhase = Exists(directory.GetLXX(step)) && Exists(directory.GetWXX(step));
  bool results = false;
  if (callType == 5 || callType == 10 || callType == 11) {
    if (step >= 0) {
      results = directory.StepDataExists(step);
    } else {
      // Without a step number the phases have to be loaded to learn whether any has results. No
      // loader leaves "results" false, and phase 0 is enough to make it true.
      TProjectDir readonlyDirectory(projectFile, "", omReadonly);
      if (auto loader = TProjectLoaderDispencer::GetProjectLoader(readonlyDirectory)) {
        model::TPhaseDataList phases;
        loader->LoadPhases(phases);
        results = phases.GetLastPhaseIdWithResults() >= 0;
      }
    }
  }
  // Tested from the most complete state down. Each grade above 1 needs the mesh, so results
  // without a mesh still give 1; mesh and phase 0 without the asked phase give 4.
  if (results && mesh) return 6;
  if (mesh && phase0 && askedPhase) return 5;
  if (mesh && phase0) return 4;
  if (mesh) return 3;
  return 1;
}

}  // namespace vrk::files
