#pragma once
// Pictures of a plot view for paper, the clipboard, PNG files, report
// chapters and animation frames. The view's plot data is rendered a second
// time, off screen, at the size of the target and composed with the view's
// title block, legend and rulers inside the project's plot frame: rulers
// along the top and the left of the plot, the legend band on the right, the
// title block at the bottom, the plot in the rest.
//
// Everything here draws on a TDrawCanvas; the Qt side (visualization/gui)
// supplies canvases over images, printers and the clipboard. Main thread
// only: nothing may change the view's plot data while a picture is drawn.

#include <memory>
#include <string>

#include "plot/draw_canvas.h"
#include "plot/opengl/mpm_renderer_wrapper.h"
#include "plot/renderer.h"
#include "visualization/print_record.h"
#include "visualization/visualization_data.h"

namespace vrk::visualization {

// Widths of the bands around the plot at scale S (products rounded to the
// nearest pixel).
inline constexpr int kRulerBandWidth = 70;
inline constexpr int kRulerBandHeight = 40;
inline constexpr int kLegendBandWidth = 112;

// Where the parts of a picture go on the canvas (ordinary rectangles, y
// downwards).
struct TViewImageLayout {
  int RulerWidth = 0;
  int RulerHeight = 0;
  int LegendWidth = 0;
  int TitleHeight = 0;
  int PlotWidth = 0;
  int PlotHeight = 0;
  plot::TCanvasRect Plot;
  plot::TCanvasRect Title;
  plot::TCanvasRect Legend;
  plot::TCanvasRect HorizontalRuler;
  plot::TCanvasRect VerticalRuler;
};

// The layout in the drawing area the plot frame returned ("area.Top" the
// lower edge, "area.Bottom" the upper one) for the bands that are drawn.
TViewImageLayout LayoutViewImage(const plot::TCanvasRect& area, double scale, bool rulers, bool legend,
                                 int titleHeight);

// Renders the view off screen at the plot size and composes it with title,
// legend and rulers in "area" (frame sense, see LayoutViewImage) on the
// canvas. "resolution" is the pixels per inch of fonts, "scale" the band
// scale. A plot of 10 pixels or less either way is not copied: the picture
// is frame, title, legend and rulers alone. The material points of a
// material-point project are drawn by a copy of the view's point renderer
// whose points grow by the plot width over "primaryMonitorWidth" (kept as
// they are when that is below 1). Returns the layout used.
TViewImageLayout DrawPlotToCanvas(TVisualizationData& view, plot::TDrawCanvas& canvas, const plot::TCanvasRect& area,
                                  int resolution, double scale, bool printTitle, bool printLegend, bool printRulers,
                                  int primaryMonitorWidth = 0);

// The steps every picture takes on a canvas of width x height pixels whose
// pixels per inch are the record's FontScaling: the project's plot frame
// (drawn when PrintFrame) around DrawPlotToCanvas with the scale
// FontScaling / screenPixelsPerInch. "dateText" is the date the frame
// shows.
TViewImageLayout DrawViewPicture(TVisualizationData& view, plot::TDrawCanvas& canvas, int width, int height,
                                 const TPrintRecord& record, double screenPixelsPerInch, const std::string& dateText,
                                 int primaryMonitorWidth = 0);

// The same on a printer page: fonts and bands follow the printer's
// resolution (scale resolution / 96).
TViewImageLayout DrawViewOnPage(TVisualizationData& view, plot::TDrawCanvas& canvas, int pageWidth, int pageHeight,
                                int resolution, const TPrintRecord& record, const std::string& dateText,
                                int primaryMonitorWidth = 0);

// The material-point renderer of a picture: a copy of the one of the
// view's renderer, its points scaled by plotWidth / primaryMonitorWidth
// (kept as they are when that width is below 1), so that points keep their
// size relative to the plot; null when the view's renderer draws no
// material points.
std::unique_ptr<plot::opengl::TMPMRendererWrapper> PictureMPMRenderer(const plot::TRenderer& screen, int plotWidth,
                                                                      int primaryMonitorWidth);

// The file name proposed for an exported picture: the description made a
// file name by the rule of every save dialog (reports/proposed_file_name.h),
// followed by ".PNG".
std::string ExportFileNameProposal(const std::string& description);

// The chapter text of a report picture: "<chapter> <description>", the
// description being "custom" when not empty, else "description". Its file
// is this text with ".PNG", made valid for a file name.
std::string ReportImageTitle(const std::string& chapterNr, const std::string& custom, const std::string& description);

}  // namespace vrk::visualization
