// Scripted image export: the print record and a file that is replaced only
// by a finished picture.
#include "views/plot_image_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vrk::views {
namespace {

std::string ReadExported(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

TEST(ExportPrintRecord, FontsFollowTheHeight) {
  TImageExportSwitches switches;
  switches.DrawRulers = true;
  switches.ProjectDescription = "Footing";
  const visualization::TPrintRecord record = ExportPrintRecord(switches, 800);
  EXPECT_EQ(record.FontScaling, 100);
  EXPECT_EQ(ExportPrintRecord(switches, 801).FontScaling, 101);
  EXPECT_EQ(ExportPrintRecord(switches, 1).FontScaling, 1);
  EXPECT_TRUE(record.PrintFrame && record.PrintTitle && record.PrintLegend && record.PrintRulers);
  EXPECT_FALSE(record.PrintProjectDirectory || record.PrintCompanyLogo);
  EXPECT_EQ(record.ProjectDescription, "Footing");
}

class ExportImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder = std::filesystem::path(::testing::TempDir()) / "export_image";
    std::filesystem::create_directories(FFolder);
    FFile = FFolder / "plot.png";
    std::ofstream(FFile) << "earlier image";
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  // Only the exported file is in the folder: no temporary is left behind.
  int FilesInFolder() const {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(FFolder)) ++count;
    return count;
  }
  std::filesystem::path FFolder;
  std::filesystem::path FFile;
};

TEST_F(ExportImageFileTest, AFinishedPictureReplacesTheFile) {
  int asked = 0;
  EXPECT_TRUE(ExportImageFile(FFile, 1800, 1250, [&](int width, int height) {
    ++asked;
    return std::optional<std::string>(std::to_string(width) + "x" + std::to_string(height));
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ReadExported(FFile), "1800x1250");
  EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(ExportImageFileTest, AFailedExportLeavesTheEarlierImage) {
  int asked = 0;
  const TImageRenderer counting = [&](int, int) {
    ++asked;
    return std::optional<std::string>("new");
  };
  for (const auto& [width, height] : {std::pair{0, 10}, {10, 0}, {-5, 10}, {16385, 10}, {10, 1 << 30}})
    EXPECT_FALSE(ExportImageFile(FFile, width, height, counting)) << width << " x " << height;
  EXPECT_EQ(asked, 0);  // refused before drawing
  EXPECT_TRUE(ExportImageFile(FFolder / "edge.png", 16384, 1, counting));

  EXPECT_FALSE(ExportImageFile(FFile, 10, 10, [](int, int) { return std::optional<std::string>(); }));
  EXPECT_FALSE(ExportImageFile(FFile, 10, 10,
                               [](int, int) -> std::optional<std::string> { throw std::runtime_error("no context"); }));
  EXPECT_EQ(ReadExported(FFile), "earlier image");
  EXPECT_FALSE(ExportImageFile(FFolder / "missing" / "plot.png", 10, 10, counting));
  EXPECT_EQ(FilesInFolder(), 2);
}

}  // namespace
}  // namespace vrk::views
