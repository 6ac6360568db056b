/*
 * Lays out and draws the frame of a printed page, with its title block and logo, and returns the
 * rectangle left for the plot or table. The page is described first through SetPlotFrameParameters
 * or SetTableFrameParameters; DrawFrame then draws on the stored canvas. GetPlotRect runs the same
 * layout code with no canvas, so measuring and drawing agree. SetTargetPlotSize builds on that
 * measurement to find the page size that leaves a wanted plot size. In the plot frame the logo is
 * placed before anything else, because its width fixes the columns of the title block.
 */
#include "plot/plot_frame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "plot/pixel_rounding.h"
#include "reports/print_settings.h"
#include "reports/rich_text_conversions.h"
#include "runtime/rounding.h"

namespace vrk::plot {

namespace {

constexpr TColorValue kPlotFrameBlack = 0;
constexpr TColorValue kPlotFrameWhite = 0x00FFFFFF;
// The product colour of the drawn logos (a dark blue).
constexpr TColorValue kLogoColor = 0x00803000;

// Gives no image when the file cannot be opened, cannot be decoded or holds an empty picture, so
// the caller has a single case to handle and a bad logo file does not stop the drawing.
std::optional<objectmodel::TRasterImage> LoadBitmapFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  try {
    objectmodel::TRasterImage image = objectmodel::DecodeBmp(bytes);
    if (image.IsEmpty()) return std::nullopt;
    return image;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::string GetCompanyBitmapFileName() { return reports::GetCompanyLogoFileName(); }

// Text that fits is returned unchanged. Otherwise the prefix grows by one UTF-8 character at a
// time, so that a multi-byte character is not cut in half. Even in a very narrow column the result
// holds the first character and the dots.
std::string FitTextWithEllipsis(TDrawCanvas& canvas, int maxWidth, const std::string& text) {
  if (canvas.TextWidth(text) <= maxWidth) return text;
  std::string result;
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t n = 0;
    reports::DecodeUtf8At(text, end, &n);
    end += n;
    const std::string prefix = text.substr(0, end);
    // The result is set before the test, so the character that ends the loop is still included.
    // The "M" in the measurement reserves the room for it.
    result = prefix + " ...";
    if (canvas.TextWidth(result + "M") > maxWidth) break;
  }
  return result;
}

// Lowers the font one point at a time and leaves the canvas at the size it returns;
// DrawTitleBlockValues relies on that and ignores the result. At 6 points the search ends even if
// the text is still too wide.
int ShrinkFontToFit(TDrawCanvas& canvas, int maxWidth, const std::string& text) {
  if (canvas.TextWidth(text) <= maxWidth) return canvas.FontSize();
  for (;;) {
    const int before = canvas.FontSize();
    canvas.SetFontSize(before - 1);
    const int size = canvas.FontSize();
    // An unchanged size means the canvas refused the smaller one; without this test the loop would
    // not end.
    if (canvas.TextWidth(text + "M") < maxWidth || size <= 6 || size == before) return size;
  }
}

TVrkPlotFrame::TVrkPlotFrame(const std::string& userName, const std::string& projectFileName,
                             const std::string& projectDirectory, const std::string& gorvanTitle,
                             const std::string& productName, unsigned major, unsigned minor, unsigned release,
                             unsigned build, int step)
    : FProjectFileName(projectFileName),
      FUserName(userName),
      FGorvanTitle(gorvanTitle),
      FProductName(productName),
      FProjectDirectory(projectDirectory) {
  // InitBoxDimensions reads FDrawStep to choose the column widths, and SetStep does not touch
  // those widths, so the flag has to be set first. A negative step means that no step column is
  // drawn.
  FDrawStep = step >= 0;
  InitBoxDimensions();
  SetStep(step);
  FApplicationName = productName + " Version " + std::to_string(major) + "." + std::to_string(minor) + "." +
                     std::to_string(release) + "." + std::to_string(build);
}

TVrkPlotFrame::TVrkPlotFrame(const TPlotFrameData& d)
    : TVrkPlotFrame(d.UserName, d.ProjectFileName, d.ProjectDirectory, d.GorvanTitle, d.ApplicationName, d.Major,
                    d.Minor, d.Release, d.Build, d.Step) {}

// Heights and the logo width are in centimetres; the other widths are fractions of the space right
// of the logo. Each row has to add up to 1: description and date give 0.8 + 0.2, and project name,
// step and user name give 0.4 + 0.1 + 0.5, or 0.5 + 0 + 0.5 without a step.
void TVrkPlotFrame::InitBoxDimensions() {
  FLogoBoxHeight = 2.2;
  FLogoBoxWidth = 6.5;
  FOtherBoxHeight = FLogoBoxHeight / 2;
  FDescriptionBoxWidth = 0.8;
  FDateBoxWidth = 0.2;
  FUserNameBoxWidth = 0.5;
  FProjectNameBoxWidth = FDrawStep ? 0.4 : 0.5;
  FStepBoxWidth = FDrawStep ? 0.1 : 0;
}

void TVrkPlotFrame::SetStep(int value) {
  FStep = std::to_string(value);
  FDrawStep = value >= 0;
}

// At 300 dots per inch 1 cm is 118 pixels. Both directions use the same resolution.
int TVrkPlotFrame::CmToPixelsX(double cm) const { return RoundInt(cm / 2.54 * FPrinterResolution); }
int TVrkPlotFrame::CmToPixelsY(double cm) const { return RoundInt(cm / 2.54 * FPrinterResolution); }

// Turns a fraction of the title block into pixels. The result depends on the current
// FLogoBoxWidth, so it is meaningful only once PlaceLogo has set the final width.
int TVrkPlotFrame::TitleColumnWidth(double fraction) const {
  return RoundInt((FRightMargin - FLeftMargin - CmToPixelsX(FLogoBoxWidth)) * fraction);
}

// Stores the page and derives the margins from it. The canvas may be null; otherwise the pointer
// is kept and must stay valid for the later drawing calls.
void TVrkPlotFrame::SetPlotFrameParameters(const std::string& projectDescription, bool plotProjectDirectory,
                                           const std::string& dateText, int printerResolution, int printerPageHeight,
                                           int printerPageWidth, int printerColorDepth, TDrawCanvas* canvas) {
  FPrinterResolution = printerResolution;
  FPrinterColorDepth = printerColorDepth;
  FPrinterPageHeight = printerPageHeight;
  FPrinterPageWidth = printerPageWidth;
  FCanvas = canvas;
  // Integer division: 300 dots per inch gives a width of 2, 600 gives 4, and below 150 the width
  // is 0.
  FPenWidth = printerResolution * 2 / 300;
  if (FCanvas) {
    FCanvas->SetPenWidth(FPenWidth);
    FCanvas->SetPenColor(kPlotFrameBlack);
    FCanvas->SetBrushStyle(TBrushStyle::bsClear);
  }
  // A margin of 7 mm, as a part of an inch. At 300 dots per inch and a page width of 2480 the left
  // margin is 83 and the right one 2397.
  const double k = 7 / 25.4;
  FLeftMargin = RoundInt(printerResolution * k);
  FRightMargin = RoundInt(FPrinterPageWidth - printerResolution * k);
  FTopMargin = RoundInt(printerResolution * k);
  FBottomMargin = RoundInt(FPrinterPageHeight - printerResolution * k);
  PlotProjectDirectory = plotProjectDirectory;
  ProjectDescription = projectDescription;
  FDateStr = dateText;
  FPageNumber = "0";
}

// Leaves resolution and margins alone, since the table frame is laid out from the two multipliers
// and the page size only.
void TVrkPlotFrame::SetTableFrameParameters(double multiplierX, double multiplierY,
                                            const std::string& projectDescription, const std::string& output,
                                            int printerPageWidth, int printerPageHeight, const std::string& dateText,
                                            TDrawCanvas* canvas) {
  FPrinterPageWidth = printerPageWidth;
  FPrinterPageHeight = printerPageHeight;
  FMultiplierX = multiplierX;
  FMultiplierY = multiplierY;
  FCanvas = canvas;
  if (FCanvas) FCanvas->SetBrushStyle(TBrushStyle::bsClear);
  ProjectDescription = projectDescription;
  FDateStr = dateText;
  FPageNumber = "0";
  FOutput = output;
}

TCanvasRect TVrkPlotFrame::DrawFrame(TFrameType frameType) {
  // Drops the picture of the last run, so that a changed logo source or file is picked up.
  FCompanyLogoBitmap.reset();
  switch (frameType) {
    case ftPlotFrame: return DrawPlotFrame();
    case ftTableFrame: return DrawTableFrame();
    default: return GetDefaultPlotRect();
  }
}

// Without a canvas the drawing steps are skipped and only the layout runs. The call still updates
// the logo rectangles and FLogoBoxWidth, and it can switch DoDrawCompanyLogo off. The canvas is
// put back on an exception too.
TCanvasRect TVrkPlotFrame::GetPlotRect(TFrameType frameType) {
  TDrawCanvas* const saved = FCanvas;
  FCanvas = nullptr;
  TCanvasRect rect;
  try {
    rect = DrawFrame(frameType);
  } catch (...) {
    FCanvas = saved;
    throw;
  }
  FCanvas = saved;
  return rect;
}

// A margin of 0.7 cm on all sides. Top holds the larger y here, as it does in the rectangle of the
// plot frame.
TCanvasRect TVrkPlotFrame::GetDefaultPlotRect() const {
  const int m = RoundInt(FPrinterResolution * 0.7 / 2.54);
  return {m, FPrinterPageHeight - m, FPrinterPageWidth - m, m};
}

// Fits a picture into the logo box and then narrows the box to it. At 300 dots per inch a 400 x
// 200 picture has ratio 0.5 and gets 2.0 / 0.5 = 4 cm, or 472 pixels, of width and 236 of height;
// the box becomes 4.2 cm wide. Width and height must be above zero, as the code divides by both.
void TVrkPlotFrame::PlaceLogo(int width, int height, TCanvasRect& rect) {
  const double ratio = std::min(static_cast<double>(height) / width, 8.0);
  int w = CmToPixelsX((FLogoBoxHeight - 0.2) / ratio);
  // A very wide picture is limited by the box instead: 1000 x 100 would need 20 cm, gets 6.5 cm,
  // and is then about 0.65 cm high.
  if (w > CmToPixelsX(FLogoBoxWidth)) w = CmToPixelsX(FLogoBoxWidth);
  rect.Left = FLeftMargin + CmToPixelsX(0.1);
  rect.Right = rect.Left + w;
  // Below 2 pixels per inch a centimetre rounds to no pixel: counted as one.
  const int centimetre = std::max(1, CmToPixelsX(1.0));
  // For the moment this is the width of the picture alone, from which the height follows. The
  // border of 0.1 cm on either side is added at the end.
  FLogoBoxWidth = static_cast<double>(w) / centimetre;
  const int h = CmToPixelsY(FLogoBoxWidth * ratio);
  // Centres the picture in the height of the box; the term is zero when the picture uses the full
  // 2 cm.
  rect.Bottom = FBottomMargin - RoundInt((CmToPixelsY(FLogoBoxHeight - 0.2) - h) * 0.5 + CmToPixelsY(0.1));
  rect.Top = rect.Bottom - h;
  FLogoBoxWidth = static_cast<double>(w) / centimetre + 0.2;
}

void TVrkPlotFrame::PlaceCompanyLogo() {
  // PlaceLogo takes this value as its upper limit and overwrites it with the fitted width. Without
  // the reset, a wider logo placed later would be held to the width of the earlier one.
  FLogoBoxWidth = 6.5;
  FCompanyLogoRect = {FRightMargin, FBottomMargin, FRightMargin, FBottomMargin};
  if (!DoDrawCompanyLogo) return;
  if (!FCompanyLogoBitmap) {
    // An image set by the caller comes before the named file, and that before the default file.
    if (CompanyLogoSource && !CompanyLogoSource->IsEmpty())
      FCompanyLogoBitmap = CompanyLogoSource;
    else
      FCompanyLogoBitmap = LoadBitmapFile(CompanyLogoFile.empty() ? GetCompanyBitmapFileName() : CompanyLogoFile);
    if (!FCompanyLogoBitmap) {
      // The flag stays off after a failed load, so DrawPlotFrame takes the product logo, and later
      // frames do not try the file again unless the flag is set anew.
      DoDrawCompanyLogo = false;
      return;
    }
  }
  PlaceLogo(FCompanyLogoBitmap->Width, FCompanyLogoBitmap->Height, FCompanyLogoRect);
}

// Changes the named properties of the current font and keeps the rest; fractions of a point are
// cut off. Like the next two methods it uses FCanvas untested, so callers check for a canvas
// first.
void TVrkPlotFrame::SetFont(double points, bool italic, bool bold) {
  TCanvasFont font = FCanvas->Font();
  font.Name = "Arial";
  font.Italic = italic;
  font.Bold = bold;
  font.Orientation = 0;
  FCanvas->SetFont(font);
  FCanvas->SetFontSize(static_cast<int>(points));
  FCanvas->SetFontColor(kPlotFrameBlack);
}

void TVrkPlotFrame::TextAtBaseline(int x, int y, const std::string& text) {
  // TextOut is given the upper edge of the text, so the ascent of the current font is taken off.
  // The font must be set before the call.
  FCanvas->TextOut(x, y - FCanvas->TextAscent(), text);
}

void TVrkPlotFrame::DrawProductLogo(const TCanvasRect& rect, double textShare) {
  // The product name, white on the product colour, filling the rectangle.
  FCanvas->SetBrushStyle(TBrushStyle::bsSolid);
  FCanvas->SetBrushColor(kLogoColor);
  FCanvas->SetPenColor(kLogoColor);
  FCanvas->Polygon(
      {{rect.Left, rect.Top}, {rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left, rect.Bottom}});
  FCanvas->SetBrushStyle(TBrushStyle::bsClear);
  TCanvasFont font = FCanvas->Font();
  font.Name = "Arial";
  font.Bold = true;
  font.Italic = false;
  // A negative height asks for the character height in pixels. A rectangle 200 pixels high with a
  // share of 0.45 starts at -90.
  font.Height = -std::max(1, RoundInt((rect.Bottom - rect.Top) * textShare));
  FCanvas->SetFont(font);
  const std::string name = FProductName.empty() ? std::string("VRK") : FProductName;
  // Adding 1 moves the negative height towards zero and so makes the font smaller. This goes on
  // until the name takes at most nine tenths of the width, or the height reaches -1.
  while (FCanvas->TextWidth(name) > (rect.Right - rect.Left) * 0.9 && font.Height < -1) {
    ++font.Height;
    FCanvas->SetFont(font);
  }
  FCanvas->SetFontColor(kPlotFrameWhite);
  FCanvas->TextOut((rect.Left + rect.Right - FCanvas->TextWidth(name)) / 2,
                   (rect.Top + rect.Bottom - FCanvas->TextHeight(name)) / 2, name);
  // Text and pen colour and the pen width are put back for the frame. The font stays changed and
  // the brush stays clear, so a caller that needs its font has to save it.
  FCanvas->SetFontColor(kPlotFrameBlack);
  FCanvas->SetPenColor(kPlotFrameBlack);
  FCanvas->SetPenWidth(FPenWidth);
}

TCanvasRect TVrkPlotFrame::DrawPlotFrame() {
  const TColorValue brushColor = FCanvas ? FCanvas->BrushColor() : 0;
  const TBrushStyle brushStyle = FCanvas ? FCanvas->BrushStyle() : TBrushStyle::bsClear;
  PlaceCompanyLogo();
  // Tested after PlaceCompanyLogo, which can turn the flag off. In that case FLogoBoxWidth is
  // still the full 6.5 cm for the product logo.
  if (DoDrawCompanyLogo) {
    DrawTitleBlockLines();
    if (FCanvas && FCompanyLogoBitmap) FCanvas->StretchDraw(FCompanyLogoRect, *FCompanyLogoBitmap);
  } else {
    FGorvanLogoRect = {FRightMargin, FBottomMargin, FRightMargin, FBottomMargin};
    PlaceLogo(kProductLogoWidth, kProductLogoHeight, FGorvanLogoRect);
    DrawTitleBlockLines();
    if (FCanvas) DrawProductLogo(FGorvanLogoRect, 0.45);
  }
  DrawTitleBlockLabels();
  DrawTitleBlockValues();
  if (FCanvas) {
    FCanvas->SetBrushColor(brushColor);
    FCanvas->SetBrushStyle(brushStyle);
  }
  // The plot area lies 0.5 cm inside the frame and 0.5 cm above the title block. It is the same
  // with and without a canvas, which GetPlotRect depends on.
  return {FLeftMargin + CmToPixelsX(0.5), FBottomMargin - CmToPixelsY(FLogoBoxHeight + 0.5),
          FRightMargin - CmToPixelsX(0.5), FTopMargin + CmToPixelsY(0.5)};
}

void TVrkPlotFrame::DrawTitleBlockLines() {
  if (!FCanvas) return;
  TDrawCanvas& c = *FCanvas;
  c.SetPenColor(kPlotFrameBlack);
  c.SetPenWidth(FPenWidth);
  c.SetBrushStyle(TBrushStyle::bsClear);
  const int L = FLeftMargin, T = FTopMargin, R = FRightMargin, B = FBottomMargin;
  // Everything right of this edge is divided by fractions. If that space is 1000 pixels, the date
  // starts 200 before the right edge, and in the lower row the step column runs from 400 to 500.
  const int logoX = L + CmToPixelsX(FLogoBoxWidth);
  const int blockTop = B - CmToPixelsY(FLogoBoxHeight), rowTop = B - CmToPixelsY(FOtherBoxHeight);
  c.Polyline({{L, T}, {R, T}, {R, B}, {L, B}, {L, T}});
  c.Line(logoX, B, logoX, blockTop);
  c.Line(L, blockTop, R, blockTop);
  c.Line(logoX, rowTop, R, rowTop);
  const int dateX = R - TitleColumnWidth(FDateBoxWidth);
  c.Line(dateX, blockTop, dateX, rowTop);
  const int x1 = logoX + TitleColumnWidth(FProjectNameBoxWidth);
  c.Line(x1, B, x1, rowTop);
  if (FDrawStep) {
    const int x2 = logoX + TitleColumnWidth(FProjectNameBoxWidth + FStepBoxWidth);
    c.Line(x2, B, x2, rowTop);
  }
}

void TVrkPlotFrame::DrawTitleBlockLabels() {
  if (!FCanvas) return;
  const int L = FLeftMargin, T = FTopMargin, R = FRightMargin, B = FBottomMargin;
  const double logoW = FLogoBoxWidth, logoH = FLogoBoxHeight, rowH = FOtherBoxHeight;
  // Read before the first SetFont: the application name and the directory keep the style the
  // canvas came with, while the labels are always italic and not bold.
  const bool italic = FCanvas->Font().Italic, bold = FCanvas->Font().Bold;
  SetFont(9, italic, bold);
  TextAtBaseline(L, T - CmToPixelsY(0.15), FApplicationName);
  if (PlotProjectDirectory) {
    SetFont(7, italic, bold);
    TextAtBaseline(L, B + FCanvas->TextHeight(FProjectDirectory), FProjectDirectory);
  }
  SetFont(7, true, false);
  TextAtBaseline(L + CmToPixelsX(logoW + 0.05), B - CmToPixelsY(logoH - 0.25), "Project description");
  TextAtBaseline(L + CmToPixelsX(logoW + 0.05), B - CmToPixelsY(rowH - 0.25), "Project filename");
  if (FDrawStep)
    TextAtBaseline(L + CmToPixelsX(logoW + 0.05) + TitleColumnWidth(FProjectNameBoxWidth), B - CmToPixelsY(rowH - 0.25),
                   "Step");
  TextAtBaseline(R - TitleColumnWidth(FDateBoxWidth) + CmToPixelsX(0.05), B - CmToPixelsY(logoH - 0.25), "Date");
  // The two fractions are added before rounding, as for the separator line, so label and line
  // start from the same column position. With a step width of 0 the label follows the project name
  // column directly.
  TextAtBaseline(L + CmToPixelsX(logoW + 0.05) + TitleColumnWidth(FProjectNameBoxWidth + FStepBoxWidth),
                 B - CmToPixelsY(rowH - 0.25), "User name");
}

void TVrkPlotFrame::DrawTitleBlockValues() {
  if (!FCanvas) return;
  TDrawCanvas& c = *FCanvas;
  const int L = FLeftMargin, R = FRightMargin, B = FBottomMargin;
  const double logoW = FLogoBoxWidth, rowH = FOtherBoxHeight;
  SetFont(18, false, false);
  // Baselines 0.2 cm above the lower edge of each row; with a row height of 1.1 cm the upper one
  // lies 1.3 cm above the frame's bottom.
  const int upper = B - CmToPixelsY(rowH + 0.2), lower = B - CmToPixelsY(0.2);
  TextAtBaseline(L + CmToPixelsX(logoW + 0.1), upper,
                 FitTextWithEllipsis(c, TitleColumnWidth(FDescriptionBoxWidth), ProjectDescription));
  TextAtBaseline(R - TitleColumnWidth(FDateBoxWidth) + CmToPixelsX(0.1), upper,
                 FitTextWithEllipsis(c, TitleColumnWidth(FDateBoxWidth), FDateStr));
  TextAtBaseline(L + CmToPixelsX(logoW + 0.1), lower,
                 FitTextWithEllipsis(c, TitleColumnWidth(FProjectNameBoxWidth), FProjectFileName));
  if (FDrawStep)
    TextAtBaseline(L + CmToPixelsX(logoW) + TitleColumnWidth(FProjectNameBoxWidth) + CmToPixelsX(0.1), lower,
                   FitTextWithEllipsis(c, TitleColumnWidth(FStepBoxWidth), FStep));
  // The user name is made smaller rather than cut. It comes last because the smaller font stays on
  // the canvas and would change the other values.
  ShrinkFontToFit(c, TitleColumnWidth(FUserNameBoxWidth), FUserName);
  TextAtBaseline(L + CmToPixelsX(logoW) + TitleColumnWidth(FProjectNameBoxWidth + FStepBoxWidth) + CmToPixelsX(0.1),
                 lower, FUserName);
}

TCanvasRect TVrkPlotFrame::DrawTableFrame() {
  const double mx = FMultiplierX, my = FMultiplierY;
  const int pw = FPrinterPageWidth, ph = FPrinterPageHeight;
  // The band takes 120 units and the table starts at 130; with a multiplier of 2 that is 240 and
  // 260 pixels. The rectangle needs no canvas, so measuring ends right after it.
  const TCanvasRect result{0, RoundInt(my * 130), pw, ph};
  if (!FCanvas) return result;
  TDrawCanvas& c = *FCanvas;
  // The values start behind the longest label plus a fifth of its width, so that they line up in
  // one column.
  const int b = RoundInt(1.2 * c.TextWidth("Project description"));
  c.SetPenWidth(3);
  c.SetBrushStyle(TBrushStyle::bsClear);
  const int band = RoundInt(my * 120);
  c.Polyline({{0, 0}, {pw, 0}, {pw, band}, {0, band}, {0, 0}});
  const int top = RoundInt(my * 10), bottom = RoundInt(my * 30);
  const int leftL = RoundInt(mx * 20);
  // The logo is 20 units high, and its width follows from the proportions of the picture.
  const TCanvasRect logoL{leftL, top, leftL + RoundInt((bottom - top) * double(kTableLogoLWidth) / kTableLogoLHeight),
                          bottom};
  const int rightR = pw - RoundInt(mx * 20);
  const TCanvasRect logoR{rightR - RoundInt((bottom - top) * double(kTableLogoRWidth) / kTableLogoRHeight), top, rightR,
                          bottom};
  const TCanvasFont saved = c.Font();
  DrawProductLogo(logoL, 0.6);
  DrawProductLogo(logoR, 0.8);
  c.SetFont(saved);
  TCanvasFont font = c.Font();
  font.Bold = false;
  c.SetFont(font);
  // Set after the logos, because DrawProductLogo leaves the pen at FPenWidth.
  c.SetPenWidth(1);
  c.SetBrushStyle(TBrushStyle::bsClear);
  c.Line(0, RoundInt(my * 40), pw, RoundInt(my * 40));
  const int x0 = RoundInt(mx * 20);
  // Gives the x at which a text ends 20 units before the right edge. It measures with the current
  // font, so the bold application name is placed only after the bold font is set.
  auto xr = [&](const std::string& s) { return RoundInt(pw - mx * 20 - c.TextWidth(s)); };
  auto yAt = [&](int row, const char* letter) { return RoundInt(my * row) - c.TextHeight(letter) / 2; };
  // Step and page start at the x of the date instead of being aligned right one by one, so the
  // three entries share a left edge.
  const int xd = xr("Date : " + FDateStr);
  c.TextOut(x0, yAt(50, "P"), "Project description");
  c.TextOut(x0 + b, yAt(50, "P"), ": " + ProjectDescription);
  font.Bold = true;
  c.SetFont(font);
  c.TextOut(xr(FApplicationName), yAt(50, "P"), FApplicationName);
  font.Bold = false;
  c.SetFont(font);
  c.TextOut(x0, yAt(70, "P"), "User name");
  c.TextOut(x0 + b, yAt(70, "P"), ": " + FUserName);
  if (FDrawStep) c.TextOut(xd, yAt(70, "S"), "Step : " + FStep);
  c.TextOut(x0, yAt(90, "P"), "Project filename");
  c.TextOut(x0 + b, yAt(90, "P"), ": " + FProjectFileName);
  c.TextOut(xd, yAt(90, "D"), "Date : " + FDateStr);
  c.TextOut(x0, yAt(110, "O"), "Output");
  c.TextOut(x0 + b, yAt(110, "O"), ": " + FOutput);
  c.TextOut(xd, yAt(110, "P"), "Page : " + FPageNumber);
  return result;
}

// Repeats the matching setter with the stored values and one new extent, so the margins follow the
// page. The strings passed are this object's own members, which std::string allows to be assigned
// to themselves.
void TVrkPlotFrame::SetPageExtent(bool width, int extent, TFrameType frameType) {
  const int pw = width ? extent : FPrinterPageWidth;
  const int ph = width ? FPrinterPageHeight : extent;
  if (frameType == ftTableFrame)
    SetTableFrameParameters(FMultiplierX, FMultiplierY, ProjectDescription, FOutput, pw, ph, FDateStr, FCanvas);
  else
    SetPlotFrameParameters(ProjectDescription, PlotProjectDirectory, FDateStr, FPrinterResolution, ph, pw,
                           FPrinterColorDepth, FCanvas);
}

int TVrkPlotFrame::MeasurePlotExtent(bool width, TFrameType frameType) {
  const TCanvasRect r = GetPlotRect(frameType);
  return width ? r.Right - r.Left : r.Top - r.Bottom;
}

// Probes two page extents and interpolates, as the plot extent grows in step with the page. For a
// plot frame at 300 dots per inch and a target width of 3000, pages of 1000 and 3000 leave 716 and
// 2716, so the page becomes 1000 + (3000 - 716) = 3284.
void TVrkPlotFrame::FitPageExtent(bool width, int target, TFrameType frameType) {
  const int lo = target / 3, hi = target;
  SetPageExtent(width, lo, frameType);
  const int dLo = MeasurePlotExtent(width, frameType);
  SetPageExtent(width, hi, frameType);
  const int dHi = MeasurePlotExtent(width, frameType);
  // Equal measurements would mean a division by zero below; a target of 0 leads here, as both
  // probes are then the same.
  if (dHi == dLo) throw EPlotFrameDimensions("Cannot determine plot frame size. Operation cancelled.");
  SetPageExtent(width, RoundInt(lo + static_cast<double>(target - dLo) / (dHi - dLo) * (hi - lo)), frameType);
  // Margins are rounded to pixels, so the result is measured once more and must match exactly.
  // After a throw the page keeps the last extent tried.
  if (MeasurePlotExtent(width, frameType) != target)
    throw EPlotFrameDimensions("Calculation error in plot frame size. Operation cancelled.");
}

// Needs the page parameters to be set before, since each probe reuses them. Width and height are
// fitted one after the other, and a failure on the height leaves the new width in place.
void TVrkPlotFrame::SetTargetPlotSize(int targetPlotWidth, int targetPlotHeight, TFrameType frameType) {
  FitPageExtent(true, targetPlotWidth, frameType);
  FitPageExtent(false, targetPlotHeight, frameType);
}

}  // namespace vrk::plot
