/*
 * Composes a picture of a view by drawing the plot frame first, then fitting title, legend, rulers
 * and an off-screen rendering of the plot into the area the frame returns. DrawViewPicture and
 * DrawViewOnPage differ only in where resolution and band scale come from; both go through
 * DrawInFrame to DrawPlotToCanvas. The latter measures the title, fixes the layout, renders into a
 * bitmap, and draws the bands from the camera that was rendered, so their numbers match the
 * pixels. The picture's renderer works on copies of camera and settings but on the view's own plot
 * data.
 */
#include "visualization/view_image.h"

#include <cmath>
#include <memory>

#include "plot/opengl/opengl_renderer_2d.h"
#include "plot/opengl/render_output.h"
#include "plot/plot_frame.h"
#include "reports/proposed_file_name.h"

namespace vrk::visualization {

namespace {

// Colour-table slot of the printed background.
constexpr int kPrintBackgroundSlot = 1;

// Halves round away from zero: at scale 1.25 the 70 pixel ruler band is 87.5 and becomes 88.
int ScaledBand(double scale, int width) { return static_cast<int>(std::lround(scale * width)); }

// The rendered pixels (B, G, R, A, top row first) as an opaque RGBA image.
objectmodel::TRasterImage RasterOf(const plot::opengl::TBitmapOutput& bitmap) {
  objectmodel::TRasterImage image;
  image.Width = bitmap.Width;
  image.Height = bitmap.Height;
  image.Rgba.resize(bitmap.Pixels.size());
  // Swaps blue and red and discards the rendered alpha, so blended areas do not turn see-through
  // on the canvas. The bound i + 3 keeps the loop inside the buffer if its size is not a multiple
  // of four.
  for (std::size_t i = 0; i + 3 < bitmap.Pixels.size(); i += 4) {
    image.Rgba[i] = bitmap.Pixels[i + 2];
    image.Rgba[i + 1] = bitmap.Pixels[i + 1];
    image.Rgba[i + 2] = bitmap.Pixels[i];
    image.Rgba[i + 3] = 0xFF;
  }
  return image;
}

// A renderer of its own for the picture: the view's plot data itself, a
// copy of the view's camera, render settings and output settings, drawing
// into "target" at the plot size.
std::unique_ptr<plot::opengl::TOpenGLRenderer> CreatePictureRenderer(TVisualizationData& view,
                                                                     const TViewImageLayout& layout, int resolution,
                                                                     int primaryMonitorWidth,
                                                                     plot::opengl::TBitmapOutput& target) {
  plot::TRenderer& screen = view.Renderer();
  std::unique_ptr<plot::opengl::TOpenGLRenderer> renderer = plot::opengl::CreateRendererInstance(
      view.Is3D(), screen.ColorManager(),
      view.Visualization() != nullptr ? &view.Visualization()->VisualizationItems() : nullptr);
  // Quality and font resolution are changed on a copy, so the screen renderer keeps its own
  // values.
  auto settings = std::make_unique<plot::TOpenGLRenderSettings>();
  settings->Assign(screen.RenderSettings());
  settings->FRenderQuality = plot::TRenderQuality::rqBetter;
  settings->FFontResolution = resolution;
  renderer->SetRenderSettings(std::move(settings));
  // The plot data is handed over as it is, not cloned; this is why it must stay unchanged until
  // the picture is finished.
  renderer->SetPlotData(screen.PlotData());
  // The clone keeps the user's current view while its drawing size becomes that of the plot
  // rectangle. The size has to be set before rendering, and the camera is marked changed because
  // it no longer matches the screen.
  std::unique_ptr<plot::TPlotWorld> camera = screen.PlotWorld()->Clone();
  camera->SetDrawingWidth(layout.PlotWidth);
  camera->SetDrawingHeight(layout.PlotHeight);
  camera->SetChanged(true);
  renderer->SetPlotWorld(std::move(camera));
  auto output = std::make_unique<plot::TPlotOutputSettings>();
  // A renderer without output settings leaves the new object at its defaults; the background slot
  // is set afterwards so that Assign cannot overwrite it.
  if (screen.PlotOutputSettings() != nullptr) output->Assign(*screen.PlotOutputSettings());
  output->BackgroundColorIndex = kPrintBackgroundSlot;
  renderer->SetPlotOutputSettings(std::move(output));
  if (view.Project().IsMaterialPointProject())
    if (std::unique_ptr<plot::opengl::TMPMRendererWrapper> points =
            PictureMPMRenderer(screen, layout.PlotWidth, primaryMonitorWidth))
      renderer->SetMPMRenderer(std::move(points));
  // The renderer gets only the address of the bitmap, so the caller's bitmap must outlive the
  // rendering.
  renderer->SetOutputObject(&target);
  return renderer;
}

}  // namespace

std::unique_ptr<plot::opengl::TMPMRendererWrapper> PictureMPMRenderer(const plot::TRenderer& screen, int plotWidth,
                                                                      int primaryMonitorWidth) {
  // A renderer that is not an OpenGL one gives null here, just like one without material points;
  // the caller then sets no point renderer.
  const auto* screenGL = dynamic_cast<const plot::opengl::TOpenGLRenderer*>(&screen);
  if (screenGL == nullptr || screenGL->MPMRenderer() == nullptr) return nullptr;
  std::unique_ptr<plot::opengl::TMPMRendererWrapper> points = screenGL->MPMRenderer()->Clone();
  // A plot 960 wide on a 1920 wide monitor scales points by 0.5. Without the cast the integer
  // division would give 0.
  if (primaryMonitorWidth >= 1) points->ScalePointSize(static_cast<double>(plotWidth) / primaryMonitorWidth);
  return points;
}

// In "area" Top is the larger y, so heights are Top - Bottom, while the resulting rectangles have
// Top above Bottom. Example: area Left 0, Bottom 0, Right 1000, Top 800, scale 1, all bands, title
// 60. The plot is 1000 - 112 - 70 = 818 by 800 - 60 - 40 = 700 at {70, 40, 888, 740}, the legend
// {888, 0, 1000, 740} and the title {0, 744, 888, 800}, four pixels below the plot. Nothing is
// clamped: an area smaller than its bands gives a negative plot size, which callers must check.
TViewImageLayout LayoutViewImage(const plot::TCanvasRect& area, double scale, bool rulers, bool legend,
                                 int titleHeight) {
  TViewImageLayout layout;
  layout.RulerWidth = rulers ? ScaledBand(scale, kRulerBandWidth) : 0;
  layout.RulerHeight = rulers ? ScaledBand(scale, kRulerBandHeight) : 0;
  layout.LegendWidth = legend ? ScaledBand(scale, kLegendBandWidth) : 0;
  layout.TitleHeight = titleHeight;
  layout.PlotWidth = (area.Right - area.Left) - layout.LegendWidth - layout.RulerWidth;
  layout.PlotHeight = (area.Top - area.Bottom) - layout.TitleHeight - layout.RulerHeight;
  const int plotLeft = area.Left + layout.RulerWidth;
  const int plotTop = area.Bottom + layout.RulerHeight;
  layout.Plot = {plotLeft, plotTop, plotLeft + layout.PlotWidth, plotTop + layout.PlotHeight};
  layout.Title = {area.Left, area.Top - layout.TitleHeight + 4, area.Right - layout.LegendWidth, area.Top};
  layout.Legend = {area.Right - layout.LegendWidth, area.Bottom, area.Right, area.Top - layout.TitleHeight};
  layout.HorizontalRuler = {plotLeft, area.Bottom, plotLeft + layout.PlotWidth, area.Bottom + layout.RulerHeight};
  layout.VerticalRuler = {area.Left, area.Bottom + layout.RulerHeight, plotLeft, area.Top - layout.TitleHeight};
  return layout;
}

TViewImageLayout DrawPlotToCanvas(TVisualizationData& view, plot::TDrawCanvas& canvas, const plot::TCanvasRect& area,
                                  int resolution, double scale, bool printTitle, bool printLegend, bool printRulers,
                                  int primaryMonitorWidth) {
  // Runs before the display manager, camera and plot data are read below, so that they are those
  // of the current drawing.
  if (view.Visualization() != nullptr) view.Visualization()->DrawPlot();
  TDisplayManager& display = view.DisplayManager();
  // Decided once for both layout and drawing, so a view that cannot show a legend gives its band
  // to the plot.
  const bool legend = printLegend && display.CanDisplayLegend();
  // The title height is measured on this canvas, so the font size has to be set first.
  canvas.SetFontSize(8);
  const int titleHeight = printTitle ? view.TitleDrawer().CalculateHeight(canvas) : 0;
  const TViewImageLayout layout = LayoutViewImage(area, scale, printRulers, legend, titleHeight);

  // Clears only the styles; face and size stay as the canvas has them.
  canvas.SetFont([&canvas] {
    plot::TCanvasFont font = canvas.Font();
    font.Bold = font.Italic = font.Underline = false;
    return font;
  }());
  const plot::TColorManager* colors = view.Renderer().ColorManager();
  // The same colour slot the off-screen renderer uses as background, so bands and plot match;
  // white without a colour manager.
  canvas.SetBrushColor(colors != nullptr ? colors->GetColor(kPrintBackgroundSlot) : 0xFFFFFF);

  plot::opengl::TBitmapOutput bitmap;
  // Outlives the renderer, which is gone at the end of the block below, because legend and rulers
  // still need the camera.
  std::unique_ptr<plot::TPlotWorld> renderedCamera;
  // An empty target cannot be rendered; a small one is rendered and left
  // out below.
  if (layout.PlotWidth > 0 && layout.PlotHeight > 0) {
    std::unique_ptr<plot::opengl::TOpenGLRenderer> renderer =
        CreatePictureRenderer(view, layout, resolution, primaryMonitorWidth, bitmap);
    renderer->Render();
    // Cloned after Render, so any adjustment made to the camera while rendering is included.
    renderedCamera = renderer->PlotWorld()->Clone();
  } else {
    renderedCamera = view.PlotWorld().Clone();
  }
  // The fallback 1.0 avoids a division by zero when the bands leave no height.
  const double aspect = layout.PlotHeight > 0 ? static_cast<double>(layout.PlotWidth) / layout.PlotHeight : 1.0;

  if (printTitle) view.TitleDrawer().DrawToPrinter(canvas, layout.Title);
  if (legend) {
    const plot::TRRect shown = renderedCamera->GetViewRect(aspect);
    const double worldHeight = shown.Bottom - shown.Top;
    // Pixels per world unit for the legend: 700 pixels over a world height of 35 give 20. A view
    // of zero height gives 0 instead of a division by zero.
    const double screenToWorld = worldHeight != 0 ? (area.Top - layout.TitleHeight - area.Bottom) / worldHeight : 0.0;
    view.LegendDrawer().SetLengthScaleParameters(screenToWorld, display.GetScaleGroup(), &display.ScaleFactors());
    view.LegendDrawer().DrawToCanvas(canvas, layout.Legend, false);
  }
  if (printRulers) {
    const plot::TRRect shown = renderedCamera->GetViewRect(aspect);
    // One ruler drawer serves both rulers, so each range must be set directly before its own
    // drawing.
    view.RulerDrawer().SetParameters(plot::rHorz, shown.Left, shown.Right);
    view.RulerDrawer().DrawToCanvas(canvas, layout.HorizontalRuler);
    view.RulerDrawer().SetParameters(plot::rVert, shown.Top, shown.Bottom);
    view.RulerDrawer().DrawToCanvas(canvas, layout.VerticalRuler);
  }
  // The size comparison rejects a bitmap that was not filled at the layout's size, including the
  // case where nothing was rendered.
  if (layout.PlotWidth > 10 && layout.PlotHeight > 10 && bitmap.Width == layout.PlotWidth &&
      bitmap.Height == layout.PlotHeight)
    canvas.StretchDraw(layout.Plot, RasterOf(bitmap));
  return layout;
}

namespace {

TViewImageLayout DrawInFrame(TVisualizationData& view, plot::TDrawCanvas& canvas, int width, int height, int resolution,
                             double scale, const TPrintRecord& record, const std::string& dateText,
                             int primaryMonitorWidth) {
  // The frame is drawn first because the area it returns is what the plot and its bands are fitted
  // into.
  plot::TVrkPlotFrame frame(view.Project().PlotFrameData());
  // True-colour targets have no palette.
  constexpr int kTrueColorDepth = -1;
  // Height comes before width in this call, the reverse of this function's own parameters.
  frame.SetPlotFrameParameters(record.ProjectDescription, record.PrintProjectDirectory, dateText, resolution, height,
                               width, kTrueColorDepth, &canvas);
  frame.DoDrawCompanyLogo = record.PrintCompanyLogo;
  // Both frame types return a drawing area, so the layout works the same without a printed frame.
  // The logo flag must be set before this call.
  const plot::TCanvasRect area = frame.DrawFrame(record.PrintFrame ? plot::ftPlotFrame : plot::ftDefaultPlotFrame);
  return DrawPlotToCanvas(view, canvas, area, resolution, scale, record.PrintTitle, record.PrintLegend,
                          record.PrintRulers, primaryMonitorWidth);
}

}  // namespace

TViewImageLayout DrawViewPicture(TVisualizationData& view, plot::TDrawCanvas& canvas, int width, int height,
                                 const TPrintRecord& record, double screenPixelsPerInch, const std::string& dateText,
                                 int primaryMonitorWidth) {
  // With FontScaling 144 on a 96 pixels per inch screen the scale is 1.5 and the ruler band 105
  // pixels wide. An unknown screen resolution of 0 or less leaves the bands unscaled.
  const double scale = screenPixelsPerInch > 0 ? record.FontScaling / screenPixelsPerInch : 1.0;
  return DrawInFrame(view, canvas, width, height, record.FontScaling, scale, record, dateText, primaryMonitorWidth);
}

TViewImageLayout DrawViewOnPage(TVisualizationData& view, plot::TDrawCanvas& canvas, int pageWidth, int pageHeight,
                                int resolution, const TPrintRecord& record, const std::string& dateText,
                                int primaryMonitorWidth) {
  // At 600 pixels per inch the scale is 6.25, making the legend band 700 pixels wide. The literal
  // 96.0 keeps the fraction that an integer division would drop.
  return DrawInFrame(view, canvas, pageWidth, pageHeight, resolution, resolution / 96.0, record, dateText,
                     primaryMonitorWidth);
}

std::string ExportFileNameProposal(const std::string& description) {
  return reports::ProposedFileName(description, ".PNG");
}

// The separating space is added even when the chapter number is empty, so the result then starts
// with a space.
std::string ReportImageTitle(const std::string& chapterNr, const std::string& custom, const std::string& description) {
  return chapterNr + " " + (custom.empty() ? description : custom);
}

}  // namespace vrk::visualization
