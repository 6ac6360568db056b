#include "views/plot_image_export.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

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

bool ExportImageFile(const std::filesystem::path& file, int width, int height, const TImageRenderer& render) {
  if (width < 1 || height < 1 || width > kMaxExportImageSide || height > kMaxExportImageSide) return false;
  std::optional<std::string> picture;
  try {
    picture = render(width, height);
  } catch (...) {
    return false;
  }
  if (!picture) return false;
  const std::filesystem::path temporary =
      file.parent_path() / ("." + file.filename().string() + ".part-" + std::to_string(::getpid()));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(picture->data(), static_cast<std::streamsize>(picture->size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace vrk::views
