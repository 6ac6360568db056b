// A scripted picture of a plot view: once the view side is registered, a
// plot exports a real PNG of its view, read back by a Python reader of the
// standard library (signature, chunk CRCs, header).
#include "views/gui/plot_pictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "views/observable_plot.h"
#include "visualization/tests/model_view_fake_project.h"

namespace vrk::views::gui {
namespace {

// Walks the file chunk by chunk from byte 8, just after the signature. A chunk is a 4-byte length,
// a 4-byte kind, the body and a 4-byte CRC, so each step is 12 plus the body length: the 13-byte
// header chunk takes the position from 8 to 33. The CRC covers kind and body but not the length.
// The raw string leaves the backslash escapes for Python to read.
constexpr const char* kPngHeaderReader = R"(
import struct, zlib, sys
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'signature'
pos, chunks = 8, []
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    crc, = struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])
    assert zlib.crc32(kind + body) & 0xffffffff == crc, 'crc of ' + str(kind)
    chunks.append(kind)
    if kind == b'IHDR': w, h, depth, colour = struct.unpack('>IIBB', body[:10])
    pos += 12 + length
assert chunks[0] == b'IHDR' and chunks[-1] == b'IEND'
print(w, h, depth, colour)
)";

class PlotPictures : public ::testing::Test {
 protected:
  PlotPictures()
      : FProject(false),
        FView(FProject, nullptr, FProject.Catalogue.Items(1)),
        FDir(std::filesystem::path(::testing::TempDir()) / ("plot_pictures_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(FDir);
    FView.Initialize();
  }
  ~PlotPictures() override {
    // The factory is static and outlives the fixture. An empty one is set so that a later test
    // finds no renderer registered.
    TObservablePlot::SetPictureRendererFactory({});
    std::filesystem::remove_all(FDir);
  }
  visualization::viewdata_test::TModelViewFakeProject FProject;
  visualization::TVisualizationDataModel FView;
  objectmodel::TVrkObjectManager FManager;
  std::filesystem::path FDir;
};

TEST_F(PlotPictures, AScriptedExportWritesAPngOfTheAskedSize) {
  const std::filesystem::path file = FDir / "plot.png";
  std::string error;
  // This part has to run before RegisterPlotPictures, because the registration holds for all plots
  // from then on. The failed export must also leave no file behind, so that the one read later can
  // only come from the second plot.
  auto before = objectmodel::VrkNew<TObservablePlot>(&FManager, &FView, TAvailablePlotTypes{});
  EXPECT_FALSE(before->ExportImage(file, 640, 400, true, error)) << "nothing draws before the view side is registered";
  EXPECT_FALSE(std::filesystem::exists(file));

  RegisterPlotPictures();
  auto plot = objectmodel::VrkNew<TObservablePlot>(&FManager, &FView, TAvailablePlotTypes{});
  ASSERT_TRUE(plot->ExportImage(file, 640, 400, true, error)) << error;
  // The reader takes its file name from sys.argv, so a line put before it fills in the list, with
  // an empty first entry and the path at index 1.
  const auto values =
      test_support::RunNumpy(std::string("import sys\nsys.argv = ['', '") + file.string() + "']\n" + kPngHeaderReader);
  if (!values) VRK_SKIP_UNLESS_CI() << "python3 with numpy missing";
  ASSERT_EQ(values->size(), 4u);
  EXPECT_EQ((*values)[0], 640);
  EXPECT_EQ((*values)[1], 400);
  EXPECT_EQ((*values)[2], 8);
  EXPECT_EQ((*values)[3], 2) << "RGB without alpha";
}

}  // namespace
}  // namespace vrk::views::gui
