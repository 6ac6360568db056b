#include "views/gui/plot_view_panels.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "plot/gui/qpainter_canvas.h"
#include "plot/plot_world.h"
#include "reports/flag_manager.h"

namespace vrk::views::gui {

namespace {

bool ViewFlagShown(const visualization::TVisualizationData& view, reports::TViewFlag flag) {
  const reports::TFlagManager* flags = view.DisplayManager().FlagManager();
  return flags == nullptr || flags->IsViewFlagSet(flag);
}

// Starts the panel's drawing: its face colour, and the canvas in the
// pictures' text style.
void PreparePanelCanvas(QPainter& painter, plot::gui::TQPainterCanvas& canvas, const QWidget& panel) {
  const QColor face = panel.palette().window().color();
  painter.fillRect(panel.rect(), face);
  canvas.SetFontSize(kPanelFontSize);
  plot::TCanvasFont font = canvas.Font();
  font.Bold = font.Italic = font.Underline = false;
  canvas.SetFont(font);
  canvas.SetBrushColor(static_cast<plot::TColorValue>(face.red() | face.green() << 8 | face.blue() << 16));
}

}  // namespace

bool ViewShowsLegendPanel(const visualization::TVisualizationData& view) {
  return ViewFlagShown(view, reports::vfLegend) && view.DisplayManager().CanDisplayLegend();
}

bool ViewShowsTitlePanel(const visualization::TVisualizationData& view) {
  return ViewFlagShown(view, reports::vfTitle);
}

int MeasureTitleHeight(const plot::TTitleDrawer& title, double pixelsPerInch) {
  // Measured on an image with the given pixels per inch: the panel's own
  // device can only be painted on while it paints.
  QImage probe(1, 1, QImage::Format_RGB32);
  const int dotsPerMeter = static_cast<int>(std::lround(pixelsPerInch / 0.0254));
  probe.setDotsPerMeterX(dotsPerMeter);
  probe.setDotsPerMeterY(dotsPerMeter);
  QPainter painter(&probe);
  plot::gui::TQPainterCanvas canvas(painter);
  canvas.SetFontSize(kPanelFontSize);
  return title.CalculateHeight(canvas);
}

int TitleHeightAt(const plot::TTitleDrawer& title, double pixelsPerInch) {
  // Every view asks again whenever it is redrawn (each step change): the
  // probe's painter and font are most of what the asking costs.
  static double keptPixelsPerInch = 0.0;
  static int keptHeight = 0;
  if (pixelsPerInch != keptPixelsPerInch || keptHeight <= 0) {
    keptHeight = MeasureTitleHeight(title, pixelsPerInch);
    keptPixelsPerInch = pixelsPerInch;
  }
  return keptHeight;
}

int ScreenTitleHeight(const plot::TTitleDrawer& title) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return TitleHeightAt(title, screen != nullptr ? screen->logicalDotsPerInchY() : 96.0);
}

TLegendPanel::TLegendPanel(QWidget* parent, visualization::TVisualizationData& view, const QWidget& plot)
    : QWidget(parent), FView(view), FPlot(plot) {
  setObjectName("LegendPanel");
  setFixedWidth(kScreenLegendWidth);
  setAutoFillBackground(false);
}

void TLegendPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  plot::gui::TQPainterCanvas canvas(painter);
  PreparePanelCanvas(painter, canvas, *this);
  visualization::TDisplayManager& display = FView.DisplayManager();
  // Distance legends measure model lengths in pixels of the plot beside.
  const double aspect = FPlot.height() > 0 ? static_cast<double>(FPlot.width()) / FPlot.height() : 1.0;
  const plot::TRRect shown = FView.PlotWorld().GetViewRect(aspect);
  const double worldHeight = shown.Bottom - shown.Top;
  const double screenToWorld = worldHeight != 0 ? FPlot.height() / worldHeight : 0.0;
  FView.LegendDrawer().SetLengthScaleParameters(screenToWorld, display.GetScaleGroup(), &display.ScaleFactors());
  FView.LegendDrawer().DrawToCanvas(canvas, plot::TCanvasRect{0, 0, width(), height()}, true);
}

TTitlePanel::TTitlePanel(QWidget* parent, visualization::TVisualizationData& view) : QWidget(parent), FView(view) {
  setObjectName("TitlePanel");
  setAutoFillBackground(false);
}

void TTitlePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  plot::gui::TQPainterCanvas canvas(painter);
  PreparePanelCanvas(painter, canvas, *this);
  FView.TitleDrawer().DrawToCanvas(canvas, plot::TCanvasRect{0, 0, width(), height()});
}

}  // namespace vrk::views::gui
