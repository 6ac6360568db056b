// Printing a framed plot page and a table page through QPrinter into PDF
// files, checked with the poppler tools.

#include <gtest/gtest.h>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include "test_support/requirements.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plot/gui/qpainter_canvas.h"
#include "plot/legend_drawer.h"
#include "plot/plot_frame.h"
#include "plot/title_drawer.h"
#include "runtime/user_registry.h"

namespace vrk::plot {
namespace {

std::string RunCommand(const std::string& command, int* status) {
  std::string output;
  // Standard error is merged into the output, so a failed check can print what the tool complained
  // about. If the pipe cannot be opened, *status keeps the caller's value, which is why callers
  // start it at -1.
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    *status = pclose(pipe);
  }
  return output;
}

bool HavePoppler() {
  // Starting at -1 makes a pipe that could not be opened count as poppler being absent; otherwise
  // the status is pclose's, which is 0 when the shell ran pdfinfo successfully.
  int status = -1;
  RunCommand("pdfinfo -v", &status);
  return status == 0;
}

class GuiPrintTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes that run at the same time from writing
  // into, or deleting, each other's files.
  GuiPrintTest() : FDir(std::filesystem::current_path() / ("gui_print_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(FDir);
  }
  ~GuiPrintTest() override { std::filesystem::remove_all(FDir); }

  // An A4 portrait PDF printer with no margins at 600 pixels per inch.
  static void SetUpPrinter(QPrinter& printer, const std::string& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Full page puts the painter's origin at the paper's edge, so the frame's coordinates are
    // measured from there. The border check in FramedPlotPage depends on it.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  }

  std::filesystem::path FDir;
};

TEST_F(GuiPrintTest, FramedPlotPage) {
  if (!HavePoppler()) VRK_SKIP_UNLESS_CI() << "poppler-utils not installed";
  const std::string pdf = (FDir / "plot.pdf").string();
  const auto registryFile = FDir / "registry.json";
  runtime::TUserRegistry registry(registryFile);
  TLegendData legend(registry);
  // The values 0 to 10 give the legend round bounds, and the label "10.00" looked for in the
  // extracted text comes from them.
  legend.SetMinMaxValues(0, 10);
  {
    // The inner scope ends the painter and then the printer, in reverse order of declaration. That
    // completes the PDF on disk before the poppler tools open it.
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, pdf);
    QPainter painter(&printer);
    ASSERT_TRUE(painter.isActive());
    gui::TQPainterCanvas canvas(painter);
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    TVrkPlotFrame frame("J. Doe", "Dam.vrk", "/projects/dam", "", "VRK Output", 2, 1, 0, 57, 3);
    frame.SetPlotFrameParameters("Excavation of the dam", true, "2026-12-17", printer.resolution(), page.height(),
                                 page.width(), 24, &canvas);
    TCanvasRect plot = frame.DrawFrame(ftPlotFrame);
    // The vertical edges are exchanged before use, because the code below takes Top as the edge
    // from which the title strip extends by adding 600.
    std::swap(plot.Top, plot.Bottom);
    // The right fifth of the plot area goes to the legend and the title gets the rest, so the two
    // do not overlap.
    const int legendWidth = (plot.Right - plot.Left) / 5;
    TTitleDrawer title;
    title.SetTitleText({"Total displacements |u|", "Phase 1", "", ""});
    title.DrawToPrinter(canvas, {plot.Left, plot.Top, plot.Right - legendWidth, plot.Top + 600});
    TLegendDrawer drawer(legend);
    drawer.SetLegendParameters("m", 0, lmShading);
    TCanvasFont font = canvas.Font();
    // A negative height gives the character size in pixels, here 60, which keeps the labels
    // readable at printer resolution.
    font.Height = -60;
    canvas.SetFont(font);
    drawer.DrawToCanvas(canvas, {plot.Right - legendWidth, plot.Top, plot.Right, plot.Bottom}, false);
  }
  int status = -1;
  const std::string info = RunCommand("pdfinfo " + pdf, &status);
  ASSERT_EQ(status, 0) << info;
  // The spaces belong to pdfinfo's column layout and have to match exactly.
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  std::string text = RunCommand("pdftotext -layout " + pdf + " -", &status);
  ASSERT_EQ(status, 0);
  // The font sets "fi" as one ligature glyph, which the extraction keeps.
  for (std::size_t p; (p = text.find("\uFB01")) != std::string::npos;) text.replace(p, 3, "fi");
  // The version text is joined from the frame's arguments 2, 1, 0 and 57. Finding the words also
  // shows that the page holds real text and not a picture of it.
  for (const char* wanted :
       {"Project description", "Project filename", "User name", "Date", "Step", "Excavation of the dam",
        "Version 2.1.0.57", "J. Doe", "10.00", "/projects/dam", "Total displacements"})
    EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;

  // A picture of the page in the build folder, for looking at.
  RunCommand("pdftoppm -png -r 40 -singlefile " + pdf + " framed_plot_page", &status);

  // The border lies 7 mm inside the page edge: at 254 pixels per inch a
  // millimetre is 10 pixels.
  RunCommand("pdftoppm -gray -r 254 -x 0 -y 1000 -W 200 -H 1 " + pdf + " " + (FDir / "row").string(), &status);
  ASSERT_EQ(status, 0);
  // pdftoppm adds a page number to the "row" prefix, so the result is found by its extension. The
  // picture made before it is a PNG in the working directory and cannot be mistaken for it.
  std::filesystem::path pgm;
  for (const auto& entry : std::filesystem::directory_iterator(FDir))
    if (entry.path().extension() == ".pgm") pgm = entry.path();
  std::ifstream file(pgm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  file >> magic >> width >> height >> maxValue;
  // In a binary PGM one whitespace byte separates the maximum value from the pixels. Without
  // skipping it the row would be shifted by a pixel and the last read would come up short.
  file.get();
  std::vector<unsigned char> row(static_cast<std::size_t>(width));
  file.read(reinterpret_cast<char*>(row.data()), width);
  ASSERT_EQ(magic, "P5");
  // Staying at -1 when no dark pixel is found makes the comparison below fail, as -1 is far from
  // 70.
  int firstDark = -1;
  for (int x = 0; x < width; ++x)
    if (row[static_cast<std::size_t>(x)] < 128) {
      firstDark = x;
      break;
    }
  // The tolerance of 2 pixels is 0.2 mm, room for the line's thickness and for rounding between
  // the two resolutions.
  EXPECT_NEAR(firstDark, 70, 2);
}

TEST_F(GuiPrintTest, TablePage) {
  if (!HavePoppler()) VRK_SKIP_UNLESS_CI() << "poppler-utils not installed";
  const std::string pdf = (FDir / "table.pdf").string();
  {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, pdf);
    QPainter painter(&printer);
    gui::TQPainterCanvas canvas(painter);
    TCanvasFont font = canvas.Font();
    font.Height = -50;
    canvas.SetFont(font);
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    TVrkPlotFrame frame("J. Doe", "Dam.vrk", "/projects/dam", "", "VRK Output", 2, 1, 0, 57, 3);
    // The frame gets its scale as printer pixels per 1/96 inch, the same factor in both
    // directions.
    const double m = printer.resolution() / 96.0;
    frame.SetTableFrameParameters(m, m, "Excavation of the dam", "Total displacements", page.width(), page.height(),
                                  "2026-12-17", &canvas);
    // The page number has to be set before DrawFrame, which prints it as "Page : 1".
    frame.SetPageNumber(1);
    const TCanvasRect table = frame.DrawFrame(ftTableFrame);
    // The offsets count from the rectangle DrawFrame returned, so the text lands in the area the
    // frame leaves for the table.
    canvas.TextOut(table.Left + 200, table.Top + 100, "Node   Ux [m]");
  }
  int status = -1;
  const std::string info = RunCommand("pdfinfo " + pdf, &status);
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  const std::string text = RunCommand("pdftotext -layout " + pdf + " -", &status);
  for (const char* wanted : {"Project description", "Excavation of the dam", "Output", "Total displacements",
                             "Page : 1", "Version 2.1.0.57", "Step : 3", "Date : 2026-12-17", "Ux [m]"})
    EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
}

}  // namespace
}  // namespace vrk::plot
