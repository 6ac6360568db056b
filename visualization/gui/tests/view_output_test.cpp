// Pictures of a plot view: a 2D rectangle with the field f = x shaded in
// five intervals, rendered off screen through the plot core's EGL target
// and composed on Qt images, PDF pages, the clipboard and PNG files. The
// PNG files are read back by a Python reader written with the standard
// library only, the PDF pages by pdfinfo.
#include "visualization/gui/view_output.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/elements/soil_elem_2d.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "plot/gui/qpainter_canvas.h"
#include "runtime/message_box.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/tests/model_view_fake_project.h"
#include "visualization/view_image.h"
#include "visualization/visualization_data_model.h"

namespace vrk::visualization::gui {
namespace {

using geometry::TVrkPointRec;

constexpr double kWidth = 10;
constexpr double kHeight = 4;
constexpr int kIntervals = 5;

std::string RunCommand(const std::string& command, int* status) {
  std::string output;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    *status = pclose(pipe);
  }
  return output;
}

// A 2D model view of the kWidth x kHeight rectangle from the origin in
// 6-node triangles, showing f = x as shadings over [0, kWidth] in five
// fixed intervals, without element contours.
class TRectangleView {
 public:
  TRectangleView() : Project(false) {
    Project.Base.Model_.SetBounds({0, 0, 0}, {kWidth, kHeight, 0});
    const int nx = 4, ny = 2;
    const double dx = kWidth / nx, dy = kHeight / ny;
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const TVrkPointRec p00{i * dx, j * dy, 0}, p10{(i + 1) * dx, j * dy, 0};
        const TVrkPointRec p01{i * dx, (j + 1) * dy, 0}, p11{(i + 1) * dx, (j + 1) * dy, 0};
        AddElement(p00, p10, p11);
        AddElement(p00, p11, p01);
      }
    Project.Results2D.Field = [](const TVrkPointRec& p) { return p.X; };
    Report.SetOutputType(reports::otImage);
    Report.SetScalarContour(0, model::ctUtot);
    Report.SetDescription("Total displacements");
    View = std::make_unique<TVisualizationDataModel>(Project, nullptr, &Report);
    TDisplayManager& display = View->DisplayManager();
    display.FlagManager()->SetGeometryFlags({});
    display.SetPlotType(plot::ptShadings);
    display.SetMinMaxLocked(true);
    plot::TLegendData& legend = display.LegendData();
    legend.SetMinMaxValues(0, kWidth);
    legend.SetAutoScale(false);
    legend.SetNumberIntervals(kIntervals);
    legend.SetMinValue(0);
    legend.SetMaxValue(kWidth);
    View->Initialize();
  }

  void AddElement(const TVrkPointRec& c0, const TVrkPointRec& c1, const TVrkPointRec& c2) {
    const auto id = model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(static_cast<int>(Owned.size()));
    auto elem = std::make_unique<model::TSoilElem2D6Node>(id);
    const model::TShapeData& shape = elem->ShapeData();
    std::vector<model::TNode*> nodes;
    for (int k = 0; k < 6; ++k) {
      const TVrkPointRec local = shape.GetShapeLocations(k);
      const TVrkPointRec p = c0 + local.X * (c1 - c0) + local.Y * (c2 - c0);
      nodes.push_back(&Project.Base.Model_.NodeList.Add(p.X, p.Y, p.Z));
    }
    elem->SetNodes(nodes);
    elem->SetIsActive(true);
    elem->CreateStressPoints(StressPoints);
    Project.Results2D.Elements.Add(elem.get());
    Owned.push_back(std::move(elem));
  }

  viewdata_test::TModelViewFakeProject Project;
  reports::TReportInformation Report;
  model::TStressPointList StressPoints;
  std::vector<std::unique_ptr<model::TSoilElem2D>> Owned;
  std::unique_ptr<TVisualizationDataModel> View;
};

class ViewOutputTest : public ::testing::Test {
 protected:
  ViewOutputTest() : FDir(std::filesystem::path(::testing::TempDir()) / ("view_output_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(FDir);
  }
  ~ViewOutputTest() override { std::filesystem::remove_all(FDir); }

  // The picture on an image of the size with the record, and its layout.
  TViewImageLayout Draw(QImage& image, const TPrintRecord& record) {
    image.fill(Qt::white);
    const int dotsPerMeter = static_cast<int>(std::lround(record.FontScaling / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    plot::gui::TQPainterCanvas canvas(painter);
    return DrawViewPicture(*Scene.View, canvas, image.width(), image.height(), record, ScreenPixelsPerInch(),
                           "2026-12-17");
  }

  TRectangleView Scene;
  std::filesystem::path FDir;
};

TPrintRecord PlainRecord() {
  TPrintRecord record;
  record.FontScaling = 96;
  return record;
}

TEST_F(ViewOutputTest, BandColoursChangeWhereTheFieldCrossesTheLegendBoundaries) {
  QImage image(900, 500, QImage::Format_RGB32);
  const TViewImageLayout layout = Draw(image, PlainRecord());
  // Without title, legend and rulers the plot fills the drawing area.
  EXPECT_EQ(layout.LegendWidth + layout.RulerWidth + layout.RulerHeight + layout.TitleHeight, 0);
  ASSERT_GT(layout.PlotWidth, 100);

  // The rectangle is the coloured part of the plot (the background is
  // grey): its edges are x = 0 and x = kWidth, y = 0 and y = kHeight.
  const auto coloured = [&image](int x, int y) { return QColor::fromRgb(image.pixel(x, y)).saturation() > 100; };
  const auto span = [&](int from, int to, const std::function<bool(int)>& inside) {
    std::pair<int, int> result{-1, -1};
    for (int i = from; i < to; ++i)
      if (inside(i)) {
        if (result.first < 0) result.first = i;
        result.second = i + 1;
      }
    return result;
  };
  const int centreX = (layout.Plot.Left + layout.Plot.Right) / 2;
  const auto [top, bottom] = span(layout.Plot.Top, layout.Plot.Bottom, [&](int y) { return coloured(centreX, y); });
  ASSERT_GT(bottom - top, 20);
  // The row half-way between two rows of node dots (y = 2.5).
  const int row = static_cast<int>(std::lround(bottom - (bottom - top) * 5.0 / 8));
  const auto [edgeLeft, edgeRight] = span(layout.Plot.Left, layout.Plot.Right, [&](int x) { return coloured(x, row); });
  const auto column = [&](double x) { return edgeLeft + (edgeRight - edgeLeft) * x / kWidth; };

  // Runs of one colour along the row inside the rectangle.
  const int left = edgeLeft + 2;
  const int right = edgeRight - 3;
  ASSERT_GT(right - left, 5 * kIntervals);
  std::vector<int> changes;
  std::vector<QRgb> colours{image.pixel(left, row)};
  for (int x = left + 1; x <= right; ++x) {
    const QRgb pixel = image.pixel(x, row);
    if (pixel == image.pixel(x - 1, row)) continue;
    // An edge pixel blended by anti-aliasing belongs to neither band.
    if (!changes.empty() && x - changes.back() <= 2) {
      changes.back() = x;
      colours.back() = pixel;
      continue;
    }
    changes.push_back(x);
    colours.push_back(pixel);
  }
  std::string runs;
  for (std::size_t i = 0; i < changes.size(); ++i)
    runs += std::to_string(changes[i]) + ":" + QColor::fromRgb(colours[i + 1]).name().toStdString() + " ";
  ASSERT_EQ(changes.size(), static_cast<std::size_t>(kIntervals - 1))
      << "colour runs along row " << row << " from " << left << " to " << right << ": " << runs;
  for (int k = 1; k < kIntervals; ++k)
    EXPECT_NEAR(changes[k - 1], column(k * kWidth / kIntervals), 1.0) << "boundary " << k;
  for (std::size_t i = 1; i < colours.size(); ++i) EXPECT_NE(colours[i], colours[i - 1]);
  // Outside the rectangle the print background shows.
  EXPECT_NE(image.pixel(layout.Plot.Left + 1, row), colours.front());
}

TEST_F(ViewOutputTest, TheLegendBandNarrowsThePlotByItsScaledWidth) {
  TPrintRecord record = PlainRecord();
  record.FontScaling = 150;
  QImage plain(1200, 800, QImage::Format_RGB32);
  const TViewImageLayout without = Draw(plain, record);
  record.PrintLegend = true;
  QImage withLegend(1200, 800, QImage::Format_RGB32);
  const TViewImageLayout with = Draw(withLegend, record);
  const double scale = record.FontScaling / ScreenPixelsPerInch();
  EXPECT_EQ(without.PlotWidth - with.PlotWidth, std::lround(scale * kLegendBandWidth));
  EXPECT_EQ(with.PlotHeight, without.PlotHeight);
  // The legend band holds a drawing; without a legend it is plot.
  int drawn = 0;
  for (int y = with.Legend.Top; y < with.Legend.Bottom; ++y)
    for (int x = with.Legend.Left; x < with.Legend.Right; ++x) drawn += withLegend.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(drawn, 100);

  // A report without a legend gets no band.
  Scene.View->DisplayManager().SetDisplayType(nullptr);
  QImage noReport(1200, 800, QImage::Format_RGB32);
  EXPECT_EQ(Draw(noReport, record).LegendWidth, 0);
}

TEST_F(ViewOutputTest, BandsTitleAndRulersTakeTheirPlaces) {
  TPrintRecord record = PlainRecord();
  record.PrintRulers = true;
  record.PrintTitle = true;
  QImage image(900, 600, QImage::Format_RGB32);
  const TViewImageLayout layout = Draw(image, record);
  const double scale = record.FontScaling / ScreenPixelsPerInch();
  EXPECT_EQ(layout.RulerWidth, std::lround(scale * kRulerBandWidth));
  EXPECT_EQ(layout.RulerHeight, std::lround(scale * kRulerBandHeight));
  EXPECT_GT(layout.TitleHeight, 0);
  // Rulers along the top and the left, the title block below the plot.
  EXPECT_EQ(layout.HorizontalRuler.Bottom, layout.Plot.Top);
  EXPECT_EQ(layout.VerticalRuler.Right, layout.Plot.Left);
  EXPECT_EQ(layout.Plot.Bottom + layout.TitleHeight, layout.Title.Bottom);
  EXPECT_EQ(Scene.View->TitleDrawer().TitleText()[0].rfind("Total displacements", 0), 0u);
}

TEST_F(ViewOutputTest, TooSmallAPlotLeavesOnlyTheBands) {
  TPrintRecord record = PlainRecord();
  record.PrintRulers = true;
  // 0.7 cm margins at 96 pixels per inch are 26 pixels: plots of 8 x 8.
  QImage image(130, 100, QImage::Format_RGB32);
  const TViewImageLayout layout = Draw(image, record);
  ASSERT_LE(layout.PlotWidth, 10);
  ASSERT_GT(layout.PlotWidth, 0);
  // Nothing of the shading reached the image: no saturated colour.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = QColor::fromRgb(image.pixel(x, y));
      ASSERT_LT(c.saturation(), 60) << x << "," << y;
    }
}

// A PNG reader of the standard library: chunk CRCs, header, and the
// decompressed size of the image data.
constexpr const char* kPngReader = R"(
import struct, zlib, sys
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'signature'
pos, chunks, idat = 8, [], b''
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    crc, = struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])
    assert zlib.crc32(kind + body) & 0xffffffff == crc, 'crc of ' + str(kind)
    chunks.append(kind)
    if kind == b'IDAT': idat += body
    if kind == b'IHDR': w, h, depth, colour, comp, filt, inter = struct.unpack('>IIBBBBB', body)
    pos += 12 + length
assert chunks[0] == b'IHDR' and chunks[-1] == b'IEND'
raw = zlib.decompress(idat)
print(w, h, depth, colour, int(len(raw) == h * (1 + w * 3)))
)";

TEST_F(ViewOutputTest, PlotToGraphicIsAnRgbPngOfTheExportSize) {
  TPrintRecord record = PlainRecord();
  record.PrintFrame = true;
  record.PrintTitle = true;
  record.PrintLegend = true;
  record.FontScaling = 150;
  const std::optional<std::string> png = PlotToPng(*Scene.View, record, kViewImageWidth, kViewImageHeight);
  ASSERT_TRUE(png.has_value());
  const std::filesystem::path file = FDir / "view.png";
  std::ofstream(file, std::ios::binary).write(png->data(), static_cast<std::streamsize>(png->size()));
  std::string script = std::string("import sys\nsys.argv = ['', '") + file.string() + "']\n" + kPngReader;
  const auto values = test_support::RunNumpy(script);
  if (!values) VRK_SKIP_UNLESS_CI() << "python3 with numpy missing";
  ASSERT_EQ(values->size(), 5u);
  EXPECT_EQ((*values)[0], kViewImageWidth);
  EXPECT_EQ((*values)[1], kViewImageHeight);
  EXPECT_EQ((*values)[2], 8);
  EXPECT_EQ((*values)[3], 2);
  EXPECT_EQ((*values)[4], 1) << "rows of filter byte and RGB triples";
}

TEST_F(ViewOutputTest, PrintingPutsALandscapePageAndRestoresTheOrientation) {
  int status = -1;
  RunCommand("pdfinfo -v", &status);
  if (status != 0) VRK_SKIP_UNLESS_CI() << "poppler-utils not installed";
  const std::string pdf = (FDir / "view.pdf").string();
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  // A coarse page keeps the software rasteriser quick.
  printer.setResolution(96);
  TPrintRecord record = PlainRecord();
  record.PrintFrame = true;
  record.PrintTitle = true;
  record.PrintLegend = true;
  record.PrintRulers = true;
  record.ProjectDescription = "Footing";
  PrintToPrinter(*Scene.View, printer, record, "Footing - Model");
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  const std::string info = RunCommand("pdfinfo " + pdf, &status);
  ASSERT_EQ(status, 0) << info;
  double width = 0, height = 0;
  const std::size_t at = info.find("Page size:");
  ASSERT_NE(at, std::string::npos) << info;
  ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2) << info;
  EXPECT_GT(width, height) << info;
  EXPECT_NE(info.find("Footing - Model"), std::string::npos) << info;
}

TEST_F(ViewOutputTest, ClipboardGetsThePictureOfTheFixedSize) {
  runtime::TMessageBoxRecorder messages;
  CopyToClipboard(*Scene.View, PlainRecord());
  EXPECT_TRUE(messages.Entries().empty());
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.width(), kViewImageWidth);
  EXPECT_EQ(copied.height(), kViewImageHeight);
}

TEST_F(ViewOutputTest, ExportWritesThePngOrLeavesTheEarlierFile) {
  runtime::TMessageBoxRecorder messages;
  std::string proposal;
  const std::filesystem::path target = FDir / "picture.PNG";
  EXPECT_TRUE(ExportImage(*Scene.View, PlainRecord(), [&](const std::string& name) {
    proposal = name;
    return target.string();
  }));
  // The model view's description made a file name by the rule of every
  // save dialog.
  EXPECT_EQ(proposal, "Calculation results, Phase_1 [Phase_1], Step 4, Total displacements.PNG");
  const QImage written(QString::fromStdString(target.string()));
  EXPECT_EQ(written.width(), kViewImageWidth);
  EXPECT_EQ(written.height(), kViewImageHeight);
  EXPECT_TRUE(messages.Entries().empty());

  // Cancelled: nothing happens.
  EXPECT_FALSE(ExportImage(*Scene.View, PlainRecord(), [](const std::string&) { return std::string(); }));
  EXPECT_TRUE(messages.Entries().empty());
  // A folder that does not exist: the message, and no file.
  const std::filesystem::path missing = FDir / "missing" / "picture.PNG";
  EXPECT_FALSE(ExportImage(*Scene.View, PlainRecord(), [&](const std::string&) { return missing.string(); }));
  ASSERT_EQ(messages.Entries().size(), 1u);
  EXPECT_EQ(messages.Entries()[0].Text, "Problem exporting image.");
  EXPECT_EQ(messages.Entries()[0].Caption, "Error");
  EXPECT_FALSE(std::filesystem::exists(missing));
  // Only the finished file is left in the folder.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(FDir)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(ViewOutputTest, ReportPictureIsNamedAfterChapterAndDescription) {
  reports::TReportResultData report;
  report.SetWorkingDirectory(FDir.string());
  Scene.Project.PhaseStep.clear();
  AddImageToReport(*Scene.View, report, "3.2", "");
  ASSERT_EQ(report.Chapters().size(), 1u);
  const reports::TChapter& chapter = report.Chapters()[0];
  EXPECT_EQ(chapter.ChapterNr, "3.2");
  EXPECT_EQ(chapter.Description, "3.2 Calculation results, Total displacements");
  EXPECT_EQ(std::filesystem::path(chapter.Filename).filename().string(),
            "3.2 Calculation results_ Total displacements.PNG");
  EXPECT_TRUE(std::filesystem::exists(chapter.Filename));

  // A custom description replaces the view's; a file that may not be
  // overwritten is kept, the chapter added all the same.
  report.AskOverwrite = [](const std::string&) { return reports::TOverwriteAnswer{reports::oaSkip, false}; };
  std::ofstream((FDir / "4 Mine.PNG").string()) << "kept";
  AddImageToReport(*Scene.View, report, "4", "Mine");
  ASSERT_EQ(report.Chapters().size(), 2u);
  EXPECT_EQ(report.Chapters()[1].Description, "4 Mine");
  std::ifstream kept((FDir / "4 Mine.PNG").string());
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "kept");
}

}  // namespace
}  // namespace vrk::visualization::gui
