/*
 * Checks the page frame around a plot: the rectangles it computes from paper size and resolution,
 * the title block it draws, and the text fitting helpers. A frame is constructed with its project
 * data, then given page parameters and a canvas, and then asked for DrawFrame or GetPlotRect with
 * a frame type. A fake canvas records shapes, texts and images, so the tests can compare pixel
 * positions and look up strings without a real device.
 */
#include "plot/plot_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plot/tests/fake_canvas.h"

namespace vrk::plot {
namespace {

using testing::TFakeCanvas;

TVrkPlotFrame MakeFrame(int step) {
  // The four numbers before the step are joined into the version text, giving 2.1.0.57. A negative
  // step means that the frame has no step.
  return TVrkPlotFrame("J. Doe", "Dam.vrk", "/projects/dam", "title", "VRK Output", 2, 1, 0, 57, step);
}

TEST(PlotFrame, ConstructionAndVersion) {
  const TVrkPlotFrame frame = MakeFrame(3);
  EXPECT_EQ(frame.ApplicationName(), "VRK Output Version 2.1.0.57");
  EXPECT_DOUBLE_EQ(frame.ProjectNameBoxWidth(), 0.4);
  EXPECT_DOUBLE_EQ(frame.StepBoxWidth(), 0.1);
  const TVrkPlotFrame noStep = MakeFrame(-1);
  // Without a step its 0.1 share goes to the project name, so the two widths still add up to 0.5.
  EXPECT_DOUBLE_EQ(noStep.ProjectNameBoxWidth(), 0.5);
  EXPECT_DOUBLE_EQ(noStep.StepBoxWidth(), 0);
  EXPECT_FALSE(noStep.DrawStep());
}

TEST(PlotFrame, RectanglesAt600Ppi) {
  TVrkPlotFrame frame = MakeFrame(3);
  TFakeCanvas canvas(600, -16);
  // The page height, 6600, is passed before the width, 4800. With a margin of 165 pixels, about
  // 0.7 cm at 600 ppi, the far edges land at 4800 - 165 = 4635 and 6600 - 165 = 6435.
  frame.SetPlotFrameParameters("A dam", false, "2026-12-17", 600, 6600, 4800, 24, &canvas);
  EXPECT_EQ(frame.PenWidth(), 4);
  EXPECT_EQ(frame.Margins(), (TCanvasRect{165, 165, 4635, 6435}));
  // For a plot frame Top holds the larger y, so the result has 6435 second and 165 last, the
  // reverse of Margins().
  EXPECT_EQ(frame.DrawFrame(ftDefaultPlotFrame), (TCanvasRect{165, 6435, 4635, 165}));
  EXPECT_TRUE(canvas.Shapes.empty());

  const TCanvasRect plot = frame.DrawFrame(ftPlotFrame);
  // The logo starts 24 pixels inside the margins: 165 + 24 = 189 and 6435 - 24 = 6411.
  EXPECT_EQ(frame.GorvanLogoRect(), (TCanvasRect{189, 5938, 1724, 6411}));
  EXPECT_NEAR(frame.LogoBoxWidth(), 1535.0 / 236 + 0.2, 1e-12);
  // The box is 1535 / 236 + 0.2 = 6.7042 cm wide. The way back to pixels uses the unrounded 600 /
  // 2.54 pixels per centimetre, which gives 1583.7 and so 1584, not the 1582 that 236 would give.
  EXPECT_EQ(frame.CmToPixelsX(frame.LogoBoxWidth()), 1584);
  EXPECT_EQ(plot.Left, 165 + 118);
  EXPECT_EQ(plot.Top, 6435 - frame.CmToPixelsY(2.7));
  // The border and the logo box's right edge at x = 165 + 1584.
  bool edge = false;
  // The edge is looked for as an unfilled two-point line with both ends at the same x, so its
  // length and its place in the drawing order don't matter.
  for (const auto& s : canvas.Shapes)
    if (!s.Filled && s.Points.size() == 2 && s.Points[0].X == 165 + 1584 && s.Points[1].X == 165 + 1584) edge = true;
  EXPECT_TRUE(edge);
  std::vector<std::string> texts;
  for (const auto& t : canvas.Texts) texts.push_back(t.Text);
  for (const char* wanted : {"VRK Output Version 2.1.0.57", "Project description", "Date", "Project filename", "Step",
                             "User name", "A dam", "3", "J. Doe"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
}

TEST(PlotFrame, CompanyLogoWithRatioEight) {
  TVrkPlotFrame frame = MakeFrame(3);
  TFakeCanvas canvas(600, -16);
  frame.SetPlotFrameParameters("", false, "", 600, 6600, 4800, 24, &canvas);
  frame.CompanyLogoSource = objectmodel::TRasterImage::Filled(100, 1000, 0xFF0000FF);
  frame.DoDrawCompanyLogo = true;
  frame.DrawFrame(ftPlotFrame);
  // The picture's sides stand 1 to 10, but the rectangle is 59 by 472 pixels, 1 to 8. Its 59
  // pixels are 0.25 cm at 236 pixels per centimetre, and the 0.2 cm of padding makes the box 0.45
  // cm.
  EXPECT_EQ(frame.CompanyLogoRect(), (TCanvasRect{189, 5939, 248, 6411}));
  EXPECT_NEAR(frame.LogoBoxWidth(), 0.45, 1e-12);
  ASSERT_EQ(canvas.Images.size(), 1u);
  EXPECT_EQ(canvas.Images[0].Rect, frame.CompanyLogoRect());

  // A missing file falls back to the product logo.
  TVrkPlotFrame fallback = MakeFrame(3);
  fallback.SetPlotFrameParameters("", false, "", 600, 6600, 4800, 24, &canvas);
  fallback.CompanyLogoFile = "/nonexistent/companylogo.bmp";
  fallback.DoDrawCompanyLogo = true;
  fallback.DrawFrame(ftPlotFrame);
  // DrawFrame clears the flag on the frame itself, so later draws use the product logo too unless
  // the caller sets it again.
  EXPECT_FALSE(fallback.DoDrawCompanyLogo);
  EXPECT_EQ(fallback.GorvanLogoRect(), (TCanvasRect{189, 5938, 1724, 6411}));
}

TEST(PlotFrame, PenAndMarginsAt96PpiAndNothingFromGetPlotRect) {
  TVrkPlotFrame frame = MakeFrame(-1);
  TFakeCanvas canvas(96, -16);
  frame.SetPlotFrameParameters("", false, "", 96, 1100, 800, 24, &canvas);
  EXPECT_EQ(frame.PenWidth(), 0);
  EXPECT_EQ(frame.Margins().Left, 26);
  // GetPlotRect computes the layout with drawing suppressed, and must put the canvas back
  // afterwards for the DrawFrame call below.
  frame.GetPlotRect(ftPlotFrame);
  EXPECT_TRUE(canvas.Shapes.empty());
  EXPECT_TRUE(canvas.Texts.empty());
  frame.DrawFrame(ftPlotFrame);
  EXPECT_FALSE(canvas.Shapes.empty()) << "the canvas stays set";
}

// Small exported pictures print at height / 8 pixels per inch: below 2 a
// centimetre rounds to no pixel, and placing the logo divided by it.
TEST(PlotFrame, TinyPicturesAtAFewPixelsPerInch) {
  // At 1 ppi a centimetre is 0.39 pixels and rounds to 0; at 2 ppi it is 0.79 and rounds to 1.
  // Both sides of that limit are covered.
  for (const int ppi : {1, 2, 3, 12}) {
    for (const int side : {1, 8, 100}) {
      TVrkPlotFrame frame = MakeFrame(4);
      TFakeCanvas canvas(ppi, -1);
      frame.SetPlotFrameParameters("A dam", true, "2026-12-17", ppi, side, side, -1, &canvas);
      for (const TFrameType type : {ftPlotFrame, ftDefaultPlotFrame})
        EXPECT_NO_THROW(frame.DrawFrame(type)) << ppi << " ppi, " << side << " pixels";
    }
  }
}

TEST(PlotFrame, StepHiddenLaterKeepsColumns) {
  TVrkPlotFrame frame = MakeFrame(4);
  // The column widths were settled in the constructor from step 4, so hiding the step now removes
  // its text but leaves the name column at 0.4.
  frame.SetStep(-1);
  TFakeCanvas canvas(600, -16);
  frame.SetPlotFrameParameters("", false, "", 600, 6600, 4800, 24, &canvas);
  frame.DrawFrame(ftPlotFrame);
  EXPECT_DOUBLE_EQ(frame.ProjectNameBoxWidth(), 0.4);
  for (const auto& t : canvas.Texts) EXPECT_NE(t.Text, "Step");
}

TEST(PlotFrame, EllipsisAndShrinking) {
  TFakeCanvas canvas(96, -16);  // 8 px a character
  EXPECT_EQ(FitTextWithEllipsis(canvas, 100, "short"), "short");
  // "abcdefghijklmnop" is 128 wide; prefix + " ..." + "M" must exceed 100.
  EXPECT_EQ(FitTextWithEllipsis(canvas, 100, "abcdefghijklmnop"), "abcdefgh ...");
  canvas.SetFontSize(18);
  // Sixteen characters in 20 pixels leave little more than a pixel each, so shrinking ends at the
  // smallest size, 6, and not at a size that fits.
  EXPECT_EQ(ShrinkFontToFit(canvas, 20, "a long user name"), 6);
  canvas.SetFontSize(18);
  EXPECT_EQ(ShrinkFontToFit(canvas, 1000, "fits"), 18);
}

TEST(PlotFrame, TargetPlotSizeIsExact) {
  TVrkPlotFrame frame = MakeFrame(3);
  // Sizes can be worked out with no canvas, as nothing is drawn here.
  frame.SetPlotFrameParameters("", false, "", 600, 6600, 4800, 24, nullptr);
  frame.SetTargetPlotSize(3000, 2000, ftPlotFrame);
  const TCanvasRect r = frame.GetPlotRect(ftPlotFrame);
  EXPECT_EQ(r.Right - r.Left, 3000);
  EXPECT_EQ(r.Top - r.Bottom, 2000);
  frame.SetTargetPlotSize(1234, 777, ftDefaultPlotFrame);
  const TCanvasRect d = frame.GetPlotRect(ftDefaultPlotFrame);
  EXPECT_EQ(d.Right - d.Left, 1234);
  EXPECT_EQ(d.Top - d.Bottom, 777);
}

TEST(PlotFrame, TableHeader) {
  TVrkPlotFrame frame = MakeFrame(5);
  TFakeCanvas canvas(96, -12);
  frame.SetTableFrameParameters(2, 2, "A dam", "Displacements", 1000, 1400, "2026-12-17", &canvas);
  frame.SetPageNumber(1);
  // The table header takes the top 260 of 1400 pixels. Here the second value is the smaller one,
  // unlike in the plot frames.
  EXPECT_EQ(frame.DrawFrame(ftTableFrame), (TCanvasRect{0, 260, 1000, 1400}));
  std::vector<std::string> texts;
  for (const auto& t : canvas.Texts) texts.push_back(t.Text);
  for (const char* wanted : {"Project description", ": A dam", "User name", "Step : 5", "Output", ": Displacements",
                             "Page : 1", "Date : 2026-12-17", "VRK Output Version 2.1.0.57"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
}

TEST(PlotFrame, CompanyBitmapFileInDataFolder) {
  // The value is copied into a string because setenv may invalidate the pointer that getenv
  // returned. An empty value is restored as unset.
  const std::string saved = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("vrk_frame_xdg_" + std::to_string(::getpid()));
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  EXPECT_EQ(GetCompanyBitmapFileName(), (dir / "Gorvan" / "Output" / "companylogo.bmp").string());
  // Asking for the file name also creates the folder, but not the bitmap.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Gorvan" / "Output"));
  if (saved.empty())
    unsetenv("XDG_DATA_HOME");
  else
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vrk::plot
