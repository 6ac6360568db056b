/*
 * Holds the logic of the project open dialog apart from its window. Readers decide by extension
 * whether they support a file and supply the loader for it; the requester asks them in
 * registration order and remembers the last supported file as the project file. From that file it
 * builds a directory and loader to find a default step. The remaining functions build and split
 * filter texts and translate between what the dialog shows and the project file meant. A "|"
 * separates filter parts and also the file name from its step.
 */
#include "app/file_requester.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "files/project/project_extensions.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/format.h"
#include "runtime/system_services.h"
#include "runtime/translation.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which a plain char can hold for non-ASCII bytes.
std::string Lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
  return result;
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::string ExtensionOf(std::string_view fileName) {
  return Lower(fs::path(std::string(fileName)).extension().string());
}

// Keeps empty parts and returns at least one, so "a|b|" gives "a", "b" and "". The filter code
// relies on this: descriptions stay at even positions and masks at odd ones.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

// --- Readers ---------------------------------------------------------------------

std::string T2DXFileReader::GetFilter() const {
  // The closing "|" lets BuildFilter join entries by plain concatenation.
  return runtime::Format(runtime::TranslateUiText("GORVAN 2D project files (*.%s)"), {"v2dx"}) + "| *" + ".v2dx" + "|";
}

std::unique_ptr<files::TProjectLoaderAbs> T2DXFileReader::GetProjectLoader(files::TProjectDir& projectDir) const {
  return std::make_unique<files::TProjectLoader2DX>(projectDir);
}

bool T2DXFileReader::Supports(std::string_view projectFile) const { return ExtensionOf(projectFile) == ".v2dx"; }

std::string TV3DFileReader::GetFilter() const {
  std::string filter = runtime::AppendFileFilter(
      "", runtime::Format(runtime::TranslateUiText("%s project files"), {"GORVAN 3D"}), {"v3d", "v3di"}, true);
  // Supports tests the same setting, so the extra file kind is offered in the filter just when it
  // is also accepted.
  if (objectmodel::HiddenSettingEnabled("MPM_MODE"))
    filter = runtime::AppendFileFilter(
        filter, runtime::Format(runtime::TranslateUiText("%s project files"), {"GORVAN MPM"}), {"vm3d"}, true);
  return filter;
}

std::unique_ptr<files::TProjectLoaderAbs> TV3DFileReader::GetProjectLoader(files::TProjectDir& projectDir) const {
  return std::make_unique<files::TProjectLoader3DX>(projectDir);
}

bool TV3DFileReader::Supports(std::string_view projectFile) const {
  const std::string extension = ExtensionOf(projectFile);
  if (extension == ".v3di" || extension == ".v3d") return true;
  return extension == ".vm3d" && objectmodel::HiddenSettingEnabled("MPM_MODE");
}

// --- Requester -------------------------------------------------------------------

void TFileRequester::AddFileReader(std::unique_ptr<TFileReader> fileReader) {
  FFileReaders.push_back(std::move(fileReader));
}

void TFileRequester::SetFilename(const std::string& value) {
  FFilename = value;
  FindFileReader();
}

void TFileRequester::SetRunResult(const std::string& fileName, const std::string& step) {
  if (fileName.empty()) {
    // Cleared directly instead of through SetFilename, so no reader is searched for and the
    // remembered project file stays as it was.
    FFilename.clear();
  } else {
    SetFilename(fileName);
  }
  FStep = step;
}

// More than a lookup: a match also updates FProjectFile, while a miss leaves the earlier project
// file in place. With overlapping readers, the one registered first wins.
TFileReader* TFileRequester::FindFileReader() {
  for (const auto& reader : FFileReaders) {
    if (!reader->Supports(FFilename)) continue;
    if (FProjectFile != FFilename) FProjectFile = FFilename;
    return reader.get();
  }
  return nullptr;
}

files::TProjectLoaderAbs* TFileRequester::GetProjectLoader() {
  // The loader was made on a reference to the directory, so it is released first. Pointers from an
  // earlier call are invalid from here on.
  FProjectLoader.reset();
  FProjectDir.reset();
  // Uses FProjectFile as the last successful reader search left it, so readers have to be
  // registered before SetFilename is called.
  FProjectDir = std::make_unique<files::TProjectDir>(runtime::GetFullPathNameText(FProjectFile), "", files::omNormal);
  if (TFileReader* reader = FindFileReader()) FProjectLoader = reader->GetProjectLoader(*FProjectDir);
  return FProjectLoader.get();
}

std::string TFileRequester::GetLastStepPhase() {
  files::TProjectLoaderAbs* loader = GetProjectLoader();
  if (loader == nullptr) return {};
  model::TPhaseDataList phases;
  try {
    loader->LoadPhases(phases);
  } catch (const std::exception&) {
    return {};
  }
  // Two passes from the last phase backwards, so results win over preview data even in a later
  // phase. If phase 2 has results and phase 3 just preview data, the answer is the last step of
  // phase 2.
  for (int i = phases.Count() - 1; i >= 0; --i)
    if (phases[i].HasResults()) return phases[i].LastStepName();
  for (int i = phases.Count() - 1; i >= 0; --i)
    if (phases[i].HasPreviewData()) return "L" + std::to_string(phases[i].ID());
  return {};
}

// Without a "|", find returns npos and substr yields the whole name.
std::string TFileRequester::GetProjectName() const { return FFilename.substr(0, FFilename.find('|')); }

std::string TFileRequester::BuildFilter() const {
  std::string all;
  for (const auto& reader : FFileReaders) all += reader->GetFilter();
  const std::vector<std::string> parts = SplitAt(all, '|');
  std::string masks;
  // Odd positions hold the masks. An entry "D| *.v2dx|" splits into "D", " *.v2dx" and "", which
  // gives the mask "*.v2dx"; the empty tail sits at an even position and is skipped.
  for (std::size_t i = 1; i < parts.size(); i += 2) {
    if (!masks.empty()) masks += ";";
    masks += Trim(parts[i]);
  }
  return runtime::TranslateUiText("Gorvan files") + " (" + masks + ") | " + masks + "|" + all;
}

// --- Dialog rules ------------------------------------------------------------------

std::string TNameFilter::QtFilter() const {
  std::string joined;
  for (const std::string& mask : Masks) joined += (joined.empty() ? "" : " ") + mask;
  return Description + " (" + joined + ")";
}

std::vector<TNameFilter> SplitFilter(std::string_view filter) {
  const std::vector<std::string> parts = SplitAt(filter, '|');
  std::vector<TNameFilter> result;
  // A last part without a partner is dropped, which disposes of the empty text after a closing
  // "|". For example "A (*.x)|*.x; *.y|" gives one entry, "A", with the masks "*.x" and "*.y".
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    TNameFilter entry;
    entry.Description = Trim(parts[i]);
    for (const std::string& mask : SplitAt(parts[i + 1], ';'))
      if (!Trim(mask).empty()) entry.Masks.push_back(Trim(mask));
    if (entry.Description.empty() && entry.Masks.empty()) continue;
    // The masks in brackets at the end of a description are shown again by
    // QtFilter.
    if (const auto open = entry.Description.rfind('(');
        open != std::string::npos && !entry.Description.empty() && entry.Description.back() == ')')
      entry.Description = Trim(entry.Description.substr(0, open));
    result.push_back(std::move(entry));
  }
  return result;
}

// Each side is limited separately: a 1280 x 720 screen gives 800 x 520.
TDialogSize EnlargedDialogSize(int screenWidth, int screenHeight) {
  return {std::min(screenWidth - 200, 800), std::min(screenHeight - 200, 600)};
}

// Each check that fails returns the selection unchanged, so the prefix appears just for an
// existing project file seen from within its data folder. BuildProjectFileName removes the prefix
// again.
std::string SelectionInFolder(const std::string& folder, const std::string& selection,
                              const std::function<bool(const std::string&)>& fileExists) {
  if (selection.empty()) return selection;
  model::TProjectType projectType = model::ptUndefined;
  bool isMPM = false;
  const std::string extension = fs::path(selection).extension().string();
  if (!files::TProjectDir::DetermineProjectPropertiesFromFileExtension(extension, projectType, isMPM)) return selection;
  const int kind = static_cast<int>(projectType);
  // Compares the numeric values of the project type, so renumbering that enumeration would change
  // which files qualify.
  if (!((kind >= 1 && kind <= 7) || (kind >= 11 && kind <= 13))) return selection;
  if (!fileExists((fs::path(folder) / selection).string())) return selection;
  const std::string dataFolder =
      fs::path(selection)
          .replace_extension(std::string(files::ProjectTypeDirectoryExtension(projectType, isMPM)))
          .string();
  const std::string fileExtension(files::ProjectTypeFileExtension(projectType, isMPM));
  // The folder name is searched for anywhere in the path, ignoring case, so a folder below the
  // data folder matches too.
  if (Lower(folder).find(Lower(dataFolder)) == std::string::npos) return selection;
  if (fileExtension.empty() || Lower(selection).find(Lower(fileExtension)) == std::string::npos) return selection;
  return "../" + selection;
}

std::string BuildProjectFileName(const std::string& folder, const std::string& name, const std::string& step) {
  std::string fileName = name;
  // Just a leading "../" is removed. The path then points into the shown folder, and the project
  // directory made from it leads to the file outside.
  if (fileName.rfind("../", 0) == 0) fileName.erase(0, 3);
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += fileName;
  // A project file picked inside its data folder ("data.v2dx") stands for
  // the project file beside that folder.
  files::TProjectDir directory(path, "", files::omNormal);
  std::string result = path;
  if (directory.ProjectType() != model::ptUndefined && !directory.HomeProject().empty())
    result = directory.HomeProjectDir() + directory.HomeProject() + fs::path(fileName).extension().string();
  // GetProjectName cuts at this same separator to get the file name back.
  if (!step.empty()) result += "|" + step;
  return result;
}

}  // namespace vrk::app
