#pragma once
// The frame around a printed or exported plot or table.
//
// ftDefaultPlotFrame draws nothing and keeps 0.7 cm from the page edges;
// ftPlotFrame draws a border 7 mm inside the page with a title block along
// its bottom (logo box, "Project description", "Date", "Project filename",
// "Step", "User name"), the product name and version above the border and
// optionally the project directory below it; ftTableFrame draws a header
// band across a table page. DrawFrame returns the rectangle the plot or
// table goes into.
//
// Lengths of the design are centimetres, turned into device pixels with the
// page's pixels per inch; all geometry is in pixels of the canvas. The
// product and table logos are drawn (the product name set in type); the
// company logo is a bitmap, by default "companylogo.bmp" in the per-user data
// folder "Gorvan/Output". One frame per opened project, used on the UI
// thread.

#include <memory>
#include <optional>
#include <string>

#include "objectmodel/image_codec.h"
#include "plot/draw_canvas.h"
#include "runtime/errors.h"

namespace vrk::plot {

enum TFrameType { ftDefaultPlotFrame, ftPlotFrame, ftTableFrame };

// A page size that cannot give the wanted plot size.
class EPlotFrameDimensions : public runtime::ERuntimeError {
 public:
  using runtime::ERuntimeError::ERuntimeError;
};

struct TPlotFrameData {
  std::string UserName;
  std::string ProjectFileName;
  std::string GorvanTitle;
  std::string ApplicationName;
  std::string ProjectDirectory;
  unsigned Major = 0, Minor = 0, Release = 0, Build = 0;
  int Step = -1;
};

// "$XDG_DATA_HOME/Gorvan/Output/companylogo.bmp" (else under
// "~/.local/share"); the folder is created when missing.
std::string GetCompanyBitmapFileName();

class TVrkPlotFrame {
 public:
  // The nominal pixel sizes of the drawn logos, which decide their shape.
  static constexpr int kProductLogoWidth = 1951, kProductLogoHeight = 600;
  static constexpr int kTableLogoLWidth = 614, kTableLogoLHeight = 189;
  static constexpr int kTableLogoRWidth = 424, kTableLogoRHeight = 50;

  TVrkPlotFrame(const std::string& userName, const std::string& projectFileName, const std::string& projectDirectory,
                const std::string& gorvanTitle, const std::string& productName, unsigned major, unsigned minor,
                unsigned release, unsigned build, int step);
  explicit TVrkPlotFrame(const TPlotFrameData& data);

  // "dateText" is the date as shown. "canvas" may be null (measure only);
  // it must stay alive while the frame draws on it.
  void SetPlotFrameParameters(const std::string& projectDescription, bool plotProjectDirectory,
                              const std::string& dateText, int printerResolution, int printerPageHeight,
                              int printerPageWidth, int printerColorDepth, TDrawCanvas* canvas);
  void SetTableFrameParameters(double multiplierX, double multiplierY, const std::string& projectDescription,
                               const std::string& output, int printerPageWidth, int printerPageHeight,
                               const std::string& dateText, TDrawCanvas* canvas);
  void SetPageNumber(int pageNumber) { FPageNumber = std::to_string(pageNumber); }
  // A negative step hides the step cell's texts and line.
  void SetStep(int value);

  // Draws the frame and returns the plot rectangle. For the two plot frame
  // types Top holds the lower edge (larger y) and Bottom the upper one;
  // for ftTableFrame the rectangle is ordinary.
  TCanvasRect DrawFrame(TFrameType frameType);
  // The same rectangle without drawing.
  TCanvasRect GetPlotRect(TFrameType frameType);
  // Changes the page size so that the plot rectangle gets the given size;
  // raises EPlotFrameDimensions when it cannot.
  void SetTargetPlotSize(int targetPlotWidth, int targetPlotHeight, TFrameType frameType);

  bool DoDrawCompanyLogo = false;
  // A company logo given by the caller instead of the file.
  std::optional<objectmodel::TRasterImage> CompanyLogoSource;
  // The file read when no source is given; GetCompanyBitmapFileName() by
  // default.
  std::string CompanyLogoFile;
  std::string ProjectDescription;
  bool PlotProjectDirectory = false;

  int PrinterPageHeight() const { return FPrinterPageHeight; }
  int PrinterPageWidth() const { return FPrinterPageWidth; }
  const std::string& ApplicationName() const { return FApplicationName; }
  TCanvasRect CompanyLogoRect() const { return FCompanyLogoRect; }
  TCanvasRect GorvanLogoRect() const { return FGorvanLogoRect; }
  double LogoBoxWidth() const { return FLogoBoxWidth; }
  double ProjectNameBoxWidth() const { return FProjectNameBoxWidth; }
  double StepBoxWidth() const { return FStepBoxWidth; }
  bool DrawStep() const { return FDrawStep; }
  int PenWidth() const { return FPenWidth; }
  TCanvasRect Margins() const { return {FLeftMargin, FTopMargin, FRightMargin, FBottomMargin}; }

  // Centimetres to pixels at the stored resolution.
  int CmToPixelsX(double cm) const;
  int CmToPixelsY(double cm) const;

 private:
  void InitBoxDimensions();
  int TitleColumnWidth(double fraction) const;
  TCanvasRect GetDefaultPlotRect() const;
  TCanvasRect DrawPlotFrame();
  TCanvasRect DrawTableFrame();
  void PlaceCompanyLogo();
  void PlaceLogo(int width, int height, TCanvasRect& rect);
  void DrawTitleBlockLines();
  void DrawTitleBlockLabels();
  void DrawTitleBlockValues();
  void DrawProductLogo(const TCanvasRect& rect, double textShare);
  void TextAtBaseline(int x, int y, const std::string& text);
  void SetFont(double points, bool italic, bool bold);
  void SetPageExtent(bool width, int extent, TFrameType frameType);
  int MeasurePlotExtent(bool width, TFrameType frameType);
  void FitPageExtent(bool width, int target, TFrameType frameType);

  std::string FProjectFileName;
  std::string FUserName;
  std::string FGorvanTitle;
  std::string FDateStr;
  std::string FApplicationName;
  std::string FProductName;
  std::string FProjectDirectory;
  std::string FStep;
  bool FDrawStep = false;
  int FLeftMargin = 0, FTopMargin = 0, FRightMargin = 0, FBottomMargin = 0;
  TDrawCanvas* FCanvas = nullptr;
  int FPenWidth = 1;
  int FPrinterColorDepth = 0;
  int FPrinterResolution = 96;
  int FPrinterPageHeight = 0, FPrinterPageWidth = 0;
  double FDateBoxWidth = 0, FUserNameBoxWidth = 0, FStepBoxWidth = 0, FProjectNameBoxWidth = 0,
         FDescriptionBoxWidth = 0;
  double FLogoBoxHeight = 0, FLogoBoxWidth = 0, FOtherBoxHeight = 0;
  std::optional<objectmodel::TRasterImage> FCompanyLogoBitmap;
  TCanvasRect FCompanyLogoRect;
  TCanvasRect FGorvanLogoRect;
  double FMultiplierX = 1, FMultiplierY = 1;
  std::string FPageNumber = "0";
  std::string FOutput;
};

// The text cut to the first prefix + " ..." that leaves no room for one more
// character within maxWidth; unchanged when it fits.
std::string FitTextWithEllipsis(TDrawCanvas& canvas, int maxWidth, const std::string& text);
// Lowers the font size (not below 6 points) until text + "M" fits; returns
// the size left on the canvas.
int ShrinkFontToFit(TDrawCanvas& canvas, int maxWidth, const std::string& text);

}  // namespace vrk::plot
