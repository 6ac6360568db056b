#include "views/plot_image_export.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "runtime/replace_file.h"

namespace vrk::views {

visualization::TPrintRecord ExportPrintRecord(const TImageExportSwitches& switches, int height) {
  visualization::TPrintRecord record;
  record.PrintFrame = switches.DrawFrame;
  record.PrintProjectDirectory = switches.DrawProjectDirectory;
  record.PrintTitle = switches.DrawTitle;
  record.PrintLegend = switches.DrawLegend;
  record.PrintRulers = switches.DrawRulers;
  record.PrintCompanyLogo = switches.DrawLogo;
  record.FontScaling = height <= 0 ? 0 : (height + 7) / 8;
  record.ProjectDescription = switches.ProjectDescription;
  return record;
}

namespace {

namespace fs = std::filesystem;

// "path" with every link of its folders resolved and its own name kept;
// nothing when its folder does not exist.
std::optional<fs::path> ResolvedExportPath(const fs::path& path) {
  std::error_code error;
  const fs::path folder = fs::canonical(path.parent_path().empty() ? fs::path(".") : path.parent_path(), error);
  if (error || !fs::is_directory(folder, error)) return std::nullopt;
  return folder / path.filename();
}

bool ExportPathWithin(const fs::path& path, const fs::path& folder) {
  auto inside = path.begin();
  for (const fs::path& part : folder) {
    if (part.empty()) continue;
    if (inside == path.end() || *inside != part) return false;
    ++inside;
  }
  return true;
}

std::string QuotedExportPath(const fs::path& path) { return "\"" + path.string() + "\""; }

// The reason the picture may not go to the target, or "".
std::string ExportTargetRefusal(const TImageExportTarget& target) {
  const fs::path& file = target.File;
  const std::string name = file.filename().string();
  if (file.empty() || name.empty() || name == "." || name == "..") return "it names no file";
  const std::optional<fs::path> resolved = ResolvedExportPath(file);
  if (!resolved) return "its folder " + QuotedExportPath(file.parent_path()) + " does not exist";
  std::error_code error;
  const fs::file_status there = fs::symlink_status(file, error);
  const bool exists = !error && fs::exists(there);
  for (const fs::path& protectedFile : target.Protected.Files) {
    const fs::path canonical = fs::weakly_canonical(protectedFile, error);
    if ((!error && canonical == *resolved) || (exists && fs::equivalent(file, protectedFile, error) && !error))
      return "it is the opened project's file";
  }
  for (const fs::path& folder : target.Protected.Folders) {
    const fs::path canonical = fs::weakly_canonical(folder, error);
    if (!error && ExportPathWithin(*resolved, canonical))
      return "it lies in the opened project's data folder " + QuotedExportPath(canonical);
  }
  if (exists && fs::is_directory(there)) return "it is a folder";
  if (exists && !target.Overwrite) return "it exists already; give True after the size to replace it";
  return {};
}

}  // namespace

bool ExportImageFile(const TImageExportTarget& target, int width, int height, const TImageRenderer& render,
                     std::string& error) {
  if (width < 1 || height < 1 || width > kMaxExportImageSide || height > kMaxExportImageSide) {
    error = "the size " + std::to_string(width) + " x " + std::to_string(height) + " pixels lies outside 1 to " +
            std::to_string(kMaxExportImageSide);
    return false;
  }
  error = ExportTargetRefusal(target);
  if (!error.empty()) return false;
  std::optional<std::string> picture;
  std::string why;
  try {
    picture = render(width, height);
  } catch (const std::exception& failure) {
    picture.reset();
    why = failure.what();
  } catch (...) {
    picture.reset();
  }
  if (!picture) {
    error = "the picture could not be drawn" + (why.empty() ? std::string() : ": " + why);
    return false;
  }
  std::string reason;
  if (runtime::WriteFileContents(target.File.string(), *picture, {runtime::TWrittenFileMode::Default, target.Overwrite},
                                 reason))
    return true;
  error = reason == std::strerror(EEXIST) ? "it exists already; give True after the size to replace it" : reason;
  return false;
}

}  // namespace vrk::views
