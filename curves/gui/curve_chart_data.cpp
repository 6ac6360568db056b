/*
 * Draws the curves of one graph as chart series and sends the chart to SVG, bitmap, printer,
 * clipboard, report or table files. DrawChart rebuilds the series curve by curve and records in
 * FChartReIndexTable which data point each series value came from, so that the value hints can
 * find it again. Every picture goes through DrawChartPage, which draws the plot frame and then
 * prints the chart into the rectangle the frame leaves. Tables take their own path: FillTables
 * fills one per curve, and the report and file writers call it first. The legend state lives in
 * the chart while it exists and is copied back to the graph by StoreLegendState.
 */
#include "curves/gui/curve_chart_data.h"

#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>
#include <cmath>
#include <fstream>
#include <iterator>

#include "curves/curves_errors.h"
#include "plot/gui/qpainter_canvas.h"
#include "reports/report_result_data.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/replace_file.h"
#include "runtime/translation.h"
#include "visualization/visualization_sources.h"

namespace vrk::curves::gui {

namespace {

std::string ChartDataText(const char* text) { return runtime::TranslateUiText(text); }

// Lays out a chart that has no window on a hidden one while it renders.
class TTemporaryParent {
 public:
  // A chart that already has a parent is left alone: FHost stays null, and the destructor then
  // does nothing. The size is read before anything else, since the resize below overwrites it.
  explicit TTemporaryParent(TVisualizationCurveChart& chart) : FChart(chart), FSize(chart.size()) {
    if (chart.parentWidget() != nullptr) return;
    FHost = std::make_unique<QWidget>();
    FHost->resize(800, 600);
    chart.setParent(FHost.get());
    chart.resize(800, 600);
  }
  // The chart must be detached here. FHost is destroyed after this body has run, and a QWidget
  // deletes its children, so a chart still parented would be deleted with the host.
  ~TTemporaryParent() {
    if (!FHost) return;
    // The chart leaves as it came, size included.
    FChart.setParent(nullptr);
    FChart.resize(FSize);
  }
  TTemporaryParent(const TTemporaryParent&) = delete;
  TTemporaryParent& operator=(const TTemporaryParent&) = delete;

 private:
  // Held by reference: the chart has to outlive this object.
  TVisualizationCurveChart& FChart;
  QSize FSize;
  std::unique_ptr<QWidget> FHost;
};

// The date as the plots' pictures write it.
std::string TodayText() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

// The formats of the chart's exports by extension; the first of each
// filter is the one added to a name without one.
struct TChartFormat {
  // The untranslated text; ChartExportFilters translates it when the list is built.
  const char* Filter;
  // The first entry must never be null, because it is appended to file names. An unused second one
  // is null and skipped in searches.
  const char* Extensions[2];
  // The format name given to QImageWriter. WriteChartFile tests it for emptiness to choose the SVG
  // path.
  const char* Writer;  // empty: SVG
};
// The order matters: a filter's position in ChartExportFilters is used as an index into this
// table, and entry 0 is the fallback for an unknown filter.
constexpr TChartFormat kChartFormats[] = {
    {"Vector files (*.svg)", {"svg", nullptr}, ""},
    {"PNG images (*.png)", {"png", nullptr}, "png"},
    {"JPEG images (*.jpg *.jpeg)", {"jpg", "jpeg"}, "jpg"},
    {"Bitmaps (*.bmp)", {"bmp", nullptr}, "bmp"},
};

// Compares the lower-cased part after the last dot, so "plot.v2.JPEG" finds the JPEG entry. The
// result points into kChartFormats, or is null when there is no extension or an unlisted one.
const TChartFormat* ChartFormatOfName(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  for (const TChartFormat& format : kChartFormats)
    for (const char* extension : format.Extensions)
      if (extension != nullptr && suffix == extension) return &format;
  return nullptr;
}

}  // namespace

void DrawChartPage(TVisualizationCurveChart& chart, const ICurvesProject* project, QPainter& painter,
                   const QSize& pageSize, int pixelsPerInch, const visualization::TPrintRecord& record) {
  // Declared first so that it is destroyed last: the chart keeps its host until all drawing on
  // this page is done.
  TTemporaryParent host(chart);
  plot::gui::TQPainterCanvas canvas(painter);
  // A null project is allowed and gives a frame with default data.
  plot::TVrkPlotFrame frame(project != nullptr ? project->PlotFrameData() : plot::TPlotFrameData());
  // Note the argument order: the page height goes before the width.
  frame.SetPlotFrameParameters(record.ProjectDescription, record.PrintProjectDirectory, TodayText(), pixelsPerInch,
                               pageSize.height(), pageSize.width(), 32, &canvas);
  frame.DoDrawCompanyLogo = record.PrintCompanyLogo;
  // The frame comes first because its result is the space left for the chart; the chart is then
  // printed without a background. The edges are sorted below: Top 700 and Bottom 40 give a target
  // from 40 down to 700.
  const plot::TCanvasRect inner = frame.DrawFrame(record.PrintFrame ? plot::ftPlotFrame : plot::ftDefaultPlotFrame);
  // The plot frames give the lower edge in Top.
  const QRect target = QRect(QPoint(inner.Left, std::min(inner.Top, inner.Bottom)),
                             QPoint(inner.Right, std::max(inner.Top, inner.Bottom)));
  chart.PrintToCanvas(pixelsPerInch, record.PrintLegend, target, painter);
}

// The picture size is fixed by the view image constants; pixelsPerInch changes only the resolution
// at which frame and chart are laid out in it. The view box equals the size, so painter
// coordinates are picture pixels.
QByteArray ChartToSvg(TVisualizationCurveChart& chart, const ICurvesProject* project,
                      const visualization::TPrintRecord& record, int pixelsPerInch, const std::string& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  const QSize size(visualization::kViewImageWidth, visualization::kViewImageHeight);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(pixelsPerInch);
  generator.setTitle(QString::fromStdString(title));
  {
    // The inner scope ends the painter before the bytes are returned. QSvgGenerator writes its
    // document to the device when painting ends, so returning earlier would give an incomplete
    // picture.
    QPainter painter(&generator);
    DrawChartPage(chart, project, painter, size, pixelsPerInch, record);
  }
  return bytes;
}

QImage ChartToImage(TVisualizationCurveChart& chart, const ICurvesProject* project,
                    const visualization::TPrintRecord& record) {
  QImage image(visualization::kViewImageWidth, visualization::kViewImageHeight, QImage::Format_RGB888);
  // A new QImage has undefined pixels and the chart is printed without a background, so the white
  // has to be laid down here.
  image.fill(Qt::white);
  // FontScaling serves as the resolution; zero or a negative value means 96.
  const int pixelsPerInch = record.FontScaling > 0 ? record.FontScaling : 96;
  // Converts dots per inch to dots per metre: 96 / 0.0254 = 3779.5, rounded to 3780.
  const int dotsPerMeter = static_cast<int>(std::lround(pixelsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  {
    // The scope ends the painter before the image is returned, since an image should not be handed
    // on while a painter is active on it.
    QPainter painter(&image);
    DrawChartPage(chart, project, painter, image.size(), pixelsPerInch, record);
  }
  return image;
}

// An empty name does nothing. An extension without a format, a failed encoding and a failed
// replacement each throw ECurvesError; the extension is checked before anything is rendered.
void WriteChartFile(TVisualizationCurveChart& chart, const ICurvesProject* project,
                    const visualization::TPrintRecord& record, const std::string& title, const std::string& fileName) {
  if (fileName.empty()) return;
  const QString name = QString::fromStdString(fileName);
  const TChartFormat* format = ChartFormatOfName(name);
  if (format == nullptr)
    throw ECurvesError(
        runtime::Format(ChartDataText("\"%s\" names no picture format (svg, png, jpg, bmp)."), {fileName}));
  QByteArray bytes;
  if (*format->Writer == '\0') {
    // SVG files use a fixed resolution of 150 here, while the bitmap formats take theirs from the
    // record's FontScaling.
    bytes = ChartToSvg(chart, project, record, 150, title);
  } else {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes into memory, so a failure at this point has not touched the target file.
    QImageWriter writer(&buffer, format->Writer);
    if (!writer.write(ChartToImage(chart, project, record)))
      throw ECurvesError(runtime::Format(ChartDataText("Unable to write \"%s\"."), {fileName}));
  }
  // The file is replaced only once the whole picture is written.
  std::string error;
  if (!runtime::ReplaceFileContents(fileName,
                                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error))
    throw ECurvesError(runtime::Format(ChartDataText("Unable to write \"%s\"."), {fileName}));
}

// Keeps the order of kChartFormats, which callers rely on when they turn a filter's position back
// into a format.
QStringList ChartExportFilters() {
  QStringList filters;
  for (const TChartFormat& format : kChartFormats) filters << QString::fromStdString(ChartDataText(format.Filter));
  return filters;
}

// With the PNG filter "plot" becomes "plot.png", "plot.JPEG" stays as typed, and "plot.tiff" gives
// an empty result with the error set. An empty name also returns empty but without an error, so
// callers must test the error and not the result.
std::string ChartExportFileNameOf(const std::string& typed, const QString& chosenFilter, std::string& error) {
  error.clear();
  const QString file = QString::fromStdString(typed);
  if (typed.empty() || ChartFormatOfName(file) != nullptr) return typed;
  // A picture type the chart is not written as is told, never hidden under
  // another extension.
  const QByteArray suffix = QFileInfo(file).suffix().toLower().toUtf8();
  // Named explicitly because the list Qt reports below depends on the installed image plugins;
  // these types are refused whatever plugins exist.
  static const QByteArrayList kOtherPictureTypes = {"gif",  "tif",  "tiff", "webp", "ico", "pdf", "eps", "ps",  "emf",
                                                    "wmf",  "pbm",  "pgm",  "ppm",  "xbm", "xpm", "tga", "jp2", "heic",
                                                    "avif", "icns", "wbmp", "cur",  "dds", "jxl", "pcx"};
  if (!suffix.isEmpty() &&
      (kOtherPictureTypes.contains(suffix) || QImageWriter::supportedImageFormats().contains(suffix))) {
    error = runtime::Format(
        ChartDataText("A chart cannot be written as a \"%s\" file (\"%s\"): choose svg, png, jpg or bmp."),
        {suffix.toStdString(), typed});
    return {};
  }
  // No extension, or one that names no picture (say "chart.v1"): the
  // chosen filter's.
  const QStringList filters = ChartExportFilters();
  // An unknown filter gives -1 and so falls back to entry 0, SVG: "chart.v1" then becomes
  // "chart.v1.svg".
  const qsizetype at = filters.indexOf(chosenFilter);
  const TChartFormat& format = kChartFormats[at >= 0 && at < static_cast<qsizetype>(std::size(kChartFormats)) ? at : 0];
  return typed + "." + format.Extensions[0];
}

// Returns an empty string when the user cancels; otherwise a name whose extension WriteChartFile
// accepts.
std::string AskChartExportFileName(QWidget* owner, const QString& title, const QString& proposal) {
  QFileDialog dialog(owner, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt's own dialog, which asks before it replaces a file, on every
  // desktop alike.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const QStringList filters = ChartExportFilters();
  dialog.setNameFilters(filters);
  // The proposal's format is chosen; a name typed without an extension
  // gets the chosen filter's.
  const TChartFormat* proposed = ChartFormatOfName(proposal);
  // Finds a format by the filter's position, with the first one as fallback. It refers to the
  // local filter list, so it must not be used after this function returns.
  const auto chosenFormat = [&filters](const QString& filter) -> const TChartFormat& {
    const qsizetype at = filters.indexOf(filter);
    return kChartFormats[at >= 0 && at < static_cast<qsizetype>(std::size(kChartFormats)) ? at : 0];
  };
  const TChartFormat& first = proposed != nullptr ? *proposed : kChartFormats[0];
  // The pointer difference is the entry's index; this holds because both pointers lie in
  // kChartFormats.
  dialog.selectNameFilter(filters.at(static_cast<qsizetype>(&first - kChartFormats)));
  dialog.setDefaultSuffix(first.Extensions[0]);
  // Keeps the default suffix in step with the filter; otherwise a name without an extension would
  // get the suffix of the format first proposed.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, chosenFormat](const QString& filter) {
    dialog.setDefaultSuffix(chosenFormat(filter).Extensions[0]);
  });
  dialog.selectFile(proposal);
  // Asked again, with the name typed, while it names a picture type the
  // chart cannot be written as.
  while (true) {
    // The same dialog object is shown again on each pass, so the user's chosen filter is kept
    // between attempts.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const std::string typed = dialog.selectedFiles().front().toStdString();
    std::string error;
    const std::string file = ChartExportFileNameOf(typed, dialog.selectedNameFilter(), error);
    if (error.empty()) return file;
    runtime::ShowErrorMessage(error);
    dialog.selectFile(QString::fromStdString(typed));
  }
}

// Prints one landscape page. The orientation is set before painting begins and the page rectangle
// is read after that, so the size passed on is the landscape one.
void ChartToPrinter(TVisualizationCurveChart& chart, const ICurvesProject* project,
                    const visualization::TPrintRecord& record, QPrinter& printer) {
  const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
  // Puts the orientation back on every way out, the throw below included. It is declared before
  // the painter and therefore runs after the painter is gone, when the printer is no longer
  // active.
  struct TRestore {
    QPrinter& Printer;
    QPageLayout::Orientation Orientation;
    ~TRestore() { Printer.setPageOrientation(Orientation); }
  } restore{printer, orientation};
  printer.setPageOrientation(QPageLayout::Landscape);
  if (project != nullptr) printer.setDocName(QString::fromStdString(project->CurrentProjectDescription()));
  QPainter painter;
  if (!painter.begin(&printer)) throw ECurvesError(ChartDataText("The printer could not be started."));
  // Only the size is used: the painter's origin is normally the corner of the printable area
  // already, so adding the rectangle's offset would shift the page twice.
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  DrawChartPage(chart, project, painter, page.size(), printer.resolution(), record);
  painter.end();
}

// Points with a NaN or infinite X or Y are left out. A NaN in Z marks a null value at a valid
// position: Z values 0, NaN, 0 give a value, a null and a value.
void FillCrossSectionCurveSeries(const TCurve& curve, TChartSeries& series) {
  for (const TPointRec& point : curve.ComputedCurveData) {
    const double x = point.FCoordinates[XAxis], y = point.FCoordinates[YAxis];
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (std::isnan(point.FCoordinates[ZAxis]))
      series.AddNullXY(x, y);
    else
      series.AddXY(x, y);
  }
}

// ---- TVisualizationDataCurves ----

TVisualizationDataCurves::TVisualizationDataCurves(ICurvesProject& project, TGraph& graph)
    : visualization::TVisualizationDataBase(project.VisualizationProject()), FProject(project), FGraph(graph) {
  // Created without a parent, which is why DrawChartPage may have to lend it a hidden host.
  FChart = new TVisualizationCurveChart();
  // The callback captures this object, so the destructor clears it before the chart is deleted.
  FChart->OnSaveLegendData = [this] { StoreLegendState(); };
  FChart->SetLegendData(graph);
}

TVisualizationDataCurves::~TVisualizationDataCurves() {
  if (FChart) {
    // The last legend state must be read while the chart still exists.
    StoreLegendState();
    FChart->OnSaveLegendData = nullptr;
    delete FChart.data();
  }
}

void TVisualizationDataCurves::StoreLegendState() {
  if (!FChart) return;
  FGraph.ShowLegend = FChart->ShowLegend();
  FGraph.ShowLegendInChart = FChart->ShowLegendInChart();
  FGraph.LegendPosX = FChart->LegendPosX();
  FGraph.LegendPosY = FChart->LegendPosY();
}

bool TVisualizationDataCurves::GetIs3D() const { return FProject.Is3D(); }

// Translates a series index into the index of the curve's data point. A curve or index outside the
// table gives 0, so 0 can mean either the first point or no entry.
int TVisualizationDataCurves::GetIndexFromChart(int chartNo, int index) const {
  if (chartNo < 0 || chartNo >= static_cast<int>(FChartReIndexTable.size())) return 0;
  const std::vector<int>& table = FChartReIndexTable[static_cast<std::size_t>(chartNo)];
  if (index < 0 || index >= static_cast<int>(table.size())) return 0;
  return table[static_cast<std::size_t>(index)];
}

void TVisualizationDataCurves::DrawChart() {
  if (!FChart) return;
  TVisualizationCurveChart& chart = *FChart;
  // Must be read before the series are freed; the comparison below needs the extents of the
  // previous drawing.
  const std::array<double, 4> before = GetChartExtents(chart);
  // Gives each curve an empty table and drops the old entries. It has to precede DrawCurve, which
  // writes into the table at its curve index without checking the size.
  FChartReIndexTable.assign(static_cast<std::size_t>(FGraph.NrCurves()), {});
  chart.FreeAllSeries(false);
  for (int i = 0; i < FGraph.NrCurves(); ++i) DrawCurve(i);
  // Read before the graph's settings are applied, so the comparison shows what the new series
  // changed and not what the settings did.
  const std::array<double, 4> after = GetChartExtents(chart);
  ApplyGraphSettingsToChart(FGraph, ChartExtentsDiffer(after, before), chart);
  chart.Refresh();
  // The legend's place is a fraction of the plot rectangle, and the axis settings applied above
  // can change that rectangle, so this comes after them.
  if (chart.ShowLegendInChart()) chart.PositionLegend();
  chart.ActivateTools(true);
}

// Call it only from DrawChart or after the re-index table has been sized for the present number of
// curves.
void TVisualizationDataCurves::DrawCurve(int curveIndex) {
  TVisualizationCurveChart& chart = *FChart;
  TCurve& curve = FGraph.Curve(curveIndex);
  TChartSeries& series = CreateCurveSeries(curve, curveIndex, chart);
  // The style handler stays with the series and is called after this method returns, so it keeps a
  // pointer to the graph and not to a local.
  TGraph* graph = &FGraph;
  series.OnGetPointerStyle = [graph](const TChartSeries& s, int index) {
    return GetCurvePointMarkerStyle(s, *graph, index);
  };
  // Set when the values are in ComputedCurveData and are to be copied into the series after the
  // switch.
  bool computed = false;
  bool crossSection = false;
  // Draws the curve's own points, with a second series for the start-of-phase marks, and fills the
  // re-index table. The computed graph types do not use it.
  const auto fillNormal = [&] {
    auto start = std::make_unique<TChartSeries>(TSeriesKind::skPoint);
    start->Title = "Start of phase";
    // Keeps the marks from appearing as a legend entry of their own.
    start->ShowInLegend = false;
    const TCurveDisplayOptions& options = curve.DisplayOptions();
    // The series is added in any case and only shown when the curve, its markers and the phase
    // marks are all switched on.
    start->Active = curve.Visible && options.Markers && options.MarkStartOfPhase;
    start->PointerVisible = true;
    // For example, a marker width of 6 gives 2 * max(6 - 2, 1) = 8.
    start->PointerSize = PhaseStartMarkerSize(options.MarkerWidth);
    start->PointerColor = ColorOf(options.MarkerColor);
    start->PointerPen = QPen(ColorOf(options.MarkerColor));
    start->PointerStyle = MarkerStyleOf(options.MarkerStyle);
    start->Tag = curveIndex;
    TChartSeries& startSeries = chart.AddSeries(std::move(start));
    const TNormalCurveSeries values = NormalCurveSeries(curve);
    std::vector<int>& reindex = FChartReIndexTable[static_cast<std::size_t>(curveIndex)];
    for (const TCurveSeriesValue& value : values.Values) {
      // Null values also take a place in the series, so they need an entry in the table like the
      // others.
      const int index = value.Null ? series.AddNullXY(value.X, value.Y) : series.AddXY(value.X, value.Y);
      // Grows the table to reach the returned index: with two entries and index 3 it becomes four
      // long, and entry 2 holds 0 until it is written.
      if (static_cast<int>(reindex.size()) <= index) reindex.resize(static_cast<std::size_t>(index) + 1, 0);
      reindex[static_cast<std::size_t>(index)] = value.PointIndex;
    }
    for (const auto& [x, y] : values.PhaseStarts) startSeries.AddXY(x, y);
  };
  // Only tells the user; the drawing of this curve and of the following ones goes on.
  const auto failed = [&](const char* format) {
    runtime::ShowErrorMessage(runtime::Format(ChartDataText(format), {curve.CurveTitle}), ChartDataText("Error"));
  };
  const TGraphSettingsFlags& flags = FGraph.SettingsFlags;
  // Holds back repainting while values are added one by one; EnableRedraw must follow on each way
  // out of the switch.
  chart.DisableRedraw();
  switch (FGraph.GraphType()) {
    case gtNormal: fillNormal(); break;
    case gtFourierPower:
      // A spectrum needs a constant time step. Without a positive one the curve is drawn with its
      // plain values and computed stays false.
      if (curve.TimeStep > 0) {
        computed = true;
        if (!curve.FillFourierData(flags.SpecType, fsPower))
          failed("Curve \"%s\" doesn't have enough\ndata points to draw a spectrum.");
      } else {
        fillNormal();
      }
      break;
    case gtFourierAmplitude:
      computed = true;
      if (!curve.FillFourierData(flags.SpecType, fsAmplitude))
        failed("Curve \"%s\" doesn't have enough\ndata points to draw a spectrum.");
      break;
    case gtPSA:
      computed = true;
      // Values already present are reused, so a changed end time shows only after
      // ComputedCurveData has been emptied. The DRF case works the same way, while the spectra are
      // computed on each drawing.
      if (curve.ComputedCurveData.empty() && !curve.FillPSAData(FGraph.PSAEndTime))
        failed("Curve \"%s\" doesn't have enough\ndata points to draw a PSA curve.");
      break;
    case gtDRF:
      computed = true;
      if (curve.ComputedCurveData.empty() && !curve.FillDRFData(FGraph.PSAEndTime))
        failed("Curve \"%s\" doesn't have enough\ndata points to draw a DRF curve.");
      break;
    case gtAmplification:
      computed = true;
      if (!curve.FillAmplificationData(flags.SpecType))
        failed("Curve \"%s\" doesn't have enough\ndata points to draw a spectrum.");
      break;
    case gtArias:
      computed = true;
      if (!curve.FillAriasIntensityData(flags.IsAriasCurveInPercentage, ChartGravity(FGraph)))
        failed("Curve \"%s\" doesn't have enough\ndata points to draw Arias intensity graph.");
      break;
    case gtCrossSectionCurves:
      FillCrossSectionCurveSeries(curve, series);
      // Computed stays false because the series is already filled, null values included; the copy
      // loop below would add the points a second time.
      crossSection = true;
      break;
    default:
      // Updates go back on before the throw, or the chart would stay frozen.
      chart.EnableRedraw();
      throw ECurvesError(
          runtime::FormatDot("Fatal error: Unknown graph type: %d", {static_cast<int>(FGraph.GraphType())}));
  }
  if (computed)
    for (const TPointRec& point : curve.ComputedCurveData)
      series.AddXY(point.FCoordinates[XAxis], point.FCoordinates[YAxis]);
  chart.EnableRedraw();
  chart.AddMarksTipTool(
      series, [this, curveIndex, computed, crossSection](const TChartSeries& s, int index) -> std::string {
        // Asked when a hint is due, so switching the values on or off works without drawing the
        // chart again.
        if (!FChart || !FChart->ShowValues()) return {};
        // The point index differs by kind: cross-section curves pass the series index, plain
        // curves go through the re-index table, and computed ones get 0 because their table is
        // empty. X and Y are taken from the series in each case.
        return CurveHintText(FGraph, curveIndex, crossSection ? index : GetIndexFromChart(curveIndex, index),
                             s.XValue(index), s.YValue(index), computed || crossSection);
      });
  AddExtremeValueMarks(FGraph.GraphType(), curve, curveIndex, chart);
}

// False means that nothing was attempted, for lack of a name or a chart; a failed write throws
// ECurvesError instead.
bool TVisualizationDataCurves::ExportPlot(const std::string& fileName, const visualization::TPrintRecord& record) {
  if (fileName.empty() || !FChart) return false;
  WriteChartFile(*FChart, &FProject, record, FGraph.GetChartTitle(), fileName);
  return true;
}

void TVisualizationDataCurves::PlotToClipboardBM(const visualization::TPrintRecord& record) {
  if (!FChart) return;
  QGuiApplication::clipboard()->setImage(ChartToImage(*FChart, &FProject, record));
}

// Whatever the name suggests, the clipboard receives SVG data under its MIME type.
void TVisualizationDataCurves::PlotToClipboardWMF(const visualization::TPrintRecord& record) {
  if (!FChart) return;
  // Not deleted here: the clipboard takes ownership in setMimeData.
  auto* data = new QMimeData();
  data->setData("image/svg+xml", ChartToSvg(*FChart, &FProject, record, 150, FGraph.GetChartTitle()));
  QGuiApplication::clipboard()->setMimeData(data);
}

// Returns empty bytes without a chart. The resolution follows the same rule as in ChartToImage:
// FontScaling, or 96 when it is not positive.
QByteArray TVisualizationDataCurves::PlotToGraphic(const visualization::TPrintRecord& record) {
  if (!FChart) return {};
  return ChartToSvg(*FChart, &FProject, record, record.FontScaling > 0 ? record.FontScaling : 96,
                    FGraph.GetChartTitle());
}

QImage TVisualizationDataCurves::PlotToPNG(const visualization::TPrintRecord& record) {
  if (!FChart) return {};
  return ChartToImage(*FChart, &FProject, record);
}

void TVisualizationDataCurves::PlotToPrinter(const visualization::TPrintRecord& record, QPrinter& printer) {
  if (!FChart) return;
  ChartToPrinter(*FChart, &FProject, record, printer);
}

// Refills captions and contents on each call, so the tables follow changes in the graph. The table
// objects are kept while the number of curves stays the same; a new number destroys them, and with
// them any reference taken earlier.
void TVisualizationDataCurves::FillTables() {
  // A new curve count: a table per curve anew.
  if (static_cast<int>(FTables.size()) != FGraph.NrCurves()) {
    FTables.clear();
    for (int i = 0; i < FGraph.NrCurves(); ++i) FTables.push_back(std::make_unique<TCurveTable>());
  }
  for (int i = 0; i < FGraph.NrCurves(); ++i) {
    TCurveTable& table = *FTables[static_cast<std::size_t>(i)];
    // The chart title "Response" and the curve "Node 5" give "Response(Node 5)".
    table.Manager().SetCaption(FGraph.SettingsStrings.ChartTitle + "(" + FGraph.Curve(i).CurveTitle + ")");
    table.Fill(FGraph, FGraph.Curve(i), false);
  }
}

// Writes one text file per curve into the report's working directory and enters it in the report.
// Chapter "4.2" gives the entries "4.2.1", "4.2.2" and so on, the number also leading the caption
// and hence the file name.
void TVisualizationDataCurves::AddTablesToReport(reports::TReportResultData& report, const std::string& chapterNr,
                                                 bool convertText) {
  FillTables();
  for (int i = 0; i < TableCount(); ++i) {
    tables::TTableManager& manager = Table(i).Manager();
    const std::string caption = runtime::FormatDot("%s.%d %s", {chapterNr, i + 1, manager.Caption()});
    const std::string path = report.WorkingDirectory() + reports::MakeValidReportFileName(caption) + ".TXT";
    // Either the symbol escapes are converted in formatted text, or the rich text markup is
    // replaced in plain text.
    const std::vector<std::string> lines = convertText
                                               ? manager.GetAllContentAsFormattedText(&reports::ConvertSymbolEscapes)
                                               : manager.GetAllContentAsText([](const std::string& text) {
                                                   return reports::ReplaceRichTextMarkup(text, 0);
                                                 });
    // Binary mode writes the line ends exactly as JoinTableLines made them, on each platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << tables::JoinTableLines(lines, false);
    if (!file) throw ECurvesError(runtime::Format(ChartDataText("Unable to write \"%s\"."), {path}));
    report.Add(chapterNr + "." + std::to_string(i + 1), reports::ConvertSymbolEscapes(caption), path);
  }
}

void TVisualizationDataCurves::AddImageToReport(reports::TReportResultData& report, const std::string& chapterNr) {
  if (!FChart) return;
  visualization::TPrintRecord record;
  record.PrintFrame = true;
  record.PrintTitle = true;
  record.PrintLegend = true;
  // Reaches the SVG as its resolution through PlotToGraphic.
  record.FontScaling = 150;
  record.ProjectDescription = FProject.CurrentProjectDescription();
  const QByteArray svg = PlotToGraphic(record);
  const std::string caption = chapterNr + " " + FGraph.SettingsStrings.ChartTitle;
  const std::string path = report.WorkingDirectory() + reports::MakeValidReportFileName(caption + ".svg");
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(svg.constData(), svg.size());
  // Closed before the test, because buffered data is written at that point and a failure then
  // still shows in the stream state.
  file.close();
  if (!file) throw ECurvesError(runtime::Format(ChartDataText("Unable to write \"%s\"."), {path}));
  report.Add(chapterNr, reports::ConvertSymbolEscapes(caption), path);
}

// Uses the given name as a stem: "out" with two curves gives "out_1.TxT" and "out_2.TxT",
// replacing existing files. A failure throws and leaves the files written before it in place.
void TVisualizationDataCurves::SaveTablesToFile(const std::string& fileName) {
  FillTables();
  for (int i = 0; i < TableCount(); ++i) {
    const std::string path = fileName + "_" + std::to_string(i + 1) + ".TxT";
    const std::vector<std::string> lines = Table(i).Manager().GetAllContentAsText(
        [](const std::string& text) { return reports::ReplaceRichTextMarkup(text, 0); });
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << tables::JoinTableLines(lines, true);
    if (!file) throw ECurvesError(runtime::Format(ChartDataText("Unable to write \"%s\"."), {path}));
  }
}

}  // namespace vrk::curves::gui
