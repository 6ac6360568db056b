/*
 * Renders a plot view through a QPainter canvas, either into a QImage or onto a printer page, and
 * delivers the result to the clipboard, a PNG file or a report chapter. Images come from
 * PlotToBitmap or PlotToGraphic, which differ in pixel format and share DrawPicture; PNG bytes
 * come from EncodePngPicture, whose empty result means failure. PrintDisplay picks the target the
 * user chose, while AddImageToReport fills in its own print record. An image that cannot be
 * allocated surfaces as std::bad_alloc, which printing and copying answer with their own messages.
 */
#include "visualization/gui/view_output.h"

#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <cmath>
#include <exception>
#include <new>
#include <stdexcept>

#include "plot/gui/qpainter_canvas.h"
#include "reports/rich_text_conversions.h"
#include "runtime/heap_reuse.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "visualization/view_image.h"

namespace vrk::visualization::gui {

namespace {

// Qt's PNG writer takes a quality: compression level (100 - quality) * 9 / 91,
// so 22 gives level 7.
constexpr int kPngQualityForLevel7 = 22;
// Width of the picture a material-point model is printed through.
constexpr int kMaterialPointPrintWidth = 1800;

std::string DateText() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

// Pixels per inch of an image: what its painter reports to the canvas.
void SetImageResolution(QImage& image, int pixelsPerInch) {
  // Qt stores the resolution per metre and an inch is 0.0254 m, so 150 pixels per inch gives
  // 5905.5, rounded to 5906.
  const int dotsPerMeter = static_cast<int>(std::lround(pixelsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
}

QImage DrawPicture(TVisualizationData& view, QImage image, const TPrintRecord& record) {
  // QImage does not throw when its memory cannot be allocated or its size is not positive; it
  // becomes a null image. Raising bad_alloc here routes that case into the callers' out-of-memory
  // handlers.
  if (image.isNull()) throw std::bad_alloc();
  image.fill(Qt::white);
  SetImageResolution(image, record.FontScaling);
  QPainter painter(&image);
  {
    // The inner block makes the canvas go away while the painter it draws with is still active.
    plot::gui::TQPainterCanvas canvas(painter);
    DrawViewPicture(view, canvas, image.width(), image.height(), record, ScreenPixelsPerInch(), DateText(),
                    PrimaryMonitorWidth());
  }
  // The painter has to release the image before the return moves it out, because a paint device
  // must not disappear under an active painter.
  painter.end();
  return image;
}

void PrintAsBitmap(TVisualizationData& view, QPainter& painter, int pageWidth, int pageHeight,
                   const TPrintRecord& record) {
  // Guards both divisions: the page ratio needs a height, and a page without width would make that
  // ratio zero.
  if (pageWidth == 0 || pageHeight == 0) return;
  // Keeps the page's proportions. A page of 3600 x 2400 pixels has the ratio 1.5, so the picture
  // becomes 1800 x 1200 and the factor below is 2, which fills the page again.
  const int height = static_cast<int>(kMaterialPointPrintWidth / (static_cast<double>(pageWidth) / pageHeight));
  const QImage bitmap = PlotToBitmap(view, kMaterialPointPrintWidth, height, record);
  if (bitmap.width() == 0) return;
  const double factor = static_cast<double>(pageWidth) / bitmap.width();
  painter.drawImage(QRect(0, 0, static_cast<int>(bitmap.width() * factor), static_cast<int>(bitmap.height() * factor)),
                    bitmap);
}

}  // namespace

int PrimaryMonitorWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().width() : 0;
}

double ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

QImage PlotToBitmap(TVisualizationData& view, int width, int height, const TPrintRecord& record) {
  // A named local, so that it lasts until DrawPicture in the return expression has finished; an
  // unnamed temporary would end before the drawing starts.
  const runtime::TReturnLargeArraysScope returned;
  return DrawPicture(view, QImage(width, height, QImage::Format_ARGB32), record);
}

// Takes the record before the size, the other way round from PlotToBitmap.
QImage PlotToGraphic(TVisualizationData& view, const TPrintRecord& record, int width, int height) {
  const runtime::TReturnLargeArraysScope returned;
  return DrawPicture(view, QImage(width, height, QImage::Format_RGB32), record);
}

std::string EncodePngPicture(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(kPngQualityForLevel7);
  if (!writer.write(image)) return {};
  // Copies by length, so the zero bytes inside PNG data survive.
  return bytes.toStdString();
}

// Turns the empty string of a failed encoding into nullopt. A bad_alloc from the rendering is not
// caught here and reaches the caller.
std::optional<std::string> PlotToPng(TVisualizationData& view, const TPrintRecord& record, int width, int height) {
  std::string png = EncodePngPicture(PlotToGraphic(view, record, width, height));
  if (png.empty()) return std::nullopt;
  return png;
}

void PrintToPrinter(TVisualizationData& view, QPrinter& printer, const TPrintRecord& record,
                    const std::string& jobTitle) {
  const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
  // Orientation and job name are set before the painter begins, since beginning starts the print
  // job. The page rectangle is read afterwards and is therefore measured in landscape.
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QString::fromStdString(jobTitle));
  // Declared outside the try block so that the handlers and the normal exit can all end it.
  QPainter painter;
  try {
    if (!painter.begin(&printer)) throw std::runtime_error("The printer cannot be started");
    const int resolution = printer.resolution();
    // Only the size of the printable area is used; drawing starts at the painter's own origin.
    const QRect page = printer.pageLayout().paintRectPixels(resolution);
    if (view.Project().IsMaterialPointProject()) {
      PrintAsBitmap(view, painter, page.width(), page.height(), record);
    } else {
      plot::gui::TQPainterCanvas canvas(painter);
      DrawViewOnPage(view, canvas, page.width(), page.height(), resolution, record, DateText(), PrimaryMonitorWidth());
    }
  } catch (const std::bad_alloc&) {
    // This handler does not return, so control continues to the shared cleanup below, which ends
    // the painter and restores the orientation.
    runtime::ShowErrorMessage(
        runtime::TranslateUiText("Not enough memory for printing please try again using a lower resolution."),
        runtime::TranslateUiText("Error"));
  } catch (...) {
    // Rethrowing skips the cleanup at the end of the function, so it is repeated here. A printer
    // that fails to start also comes this way, with a painter that is not active.
    if (painter.isActive()) painter.end();
    printer.setPageOrientation(orientation);
    throw;
  }
  if (painter.isActive()) painter.end();
  printer.setPageOrientation(orientation);
}

void CopyToClipboard(TVisualizationData& view, const TPrintRecord& record) {
  try {
    const QImage image = PlotToBitmap(view, kViewImageWidth, kViewImageHeight, record);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) throw std::runtime_error("no clipboard");
    clipboard->setImage(image);
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to come first or the general
    // clipboard message would replace this one.
    runtime::ShowErrorMessage(runtime::TranslateUiText("Not enough memory for copying the image to the clipboard."),
                              runtime::TranslateUiText("Error"));
  } catch (const std::exception& error) {
    runtime::ShowErrorMessage(runtime::TranslateUiText("Clipboard error") + ": " + error.what(),
                              runtime::TranslateUiText("Error"));
  }
}

// Shows nothing yet: the dialog is built each time the returned function is called. The function
// keeps the bare owner pointer, so the widget must still exist at that time.
TAskExportFileName ExportFileDialog(QWidget* owner) {
  return [owner](const std::string& proposal) {
    QFileDialog dialog(owner, QString::fromStdString(runtime::TranslateUiText("Export image")), QString(),
                       QStringLiteral("Image files (*.PNG)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog, which asks before it replaces a file, on every
    // desktop alike.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Added when the user types a name without an extension: "plot" becomes "plot.PNG".
    dialog.setDefaultSuffix(QStringLiteral("PNG"));
    dialog.selectFile(QString::fromStdString(proposal));
    // The empty string stands for a cancelled dialog; ExportImage relies on this and stops without
    // a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
    return dialog.selectedFiles().front().toStdString();
  };
}

bool ExportImage(TVisualizationData& view, const TPrintRecord& record, const TAskExportFileName& askFileName) {
  try {
    // The name is asked for before anything is rendered, so cancelling costs no drawing. An empty
    // function counts as cancelled too, because calling it would throw.
    const std::string fileName = askFileName ? askFileName(ExportFileNameProposal(view.GetDescription())) : "";
    if (fileName.empty()) return false;
    const std::string png = EncodePngPicture(PlotToGraphic(view, record, kViewImageWidth, kViewImageHeight));
    if (png.empty()) throw std::runtime_error("the picture cannot be encoded");
    QSaveFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("the file cannot be created");
    // A short write ends the test before commit runs. Leaving the scope without a commit discards
    // the temporary file, and the earlier target stays untouched.
    if (file.write(png.data(), static_cast<qint64>(png.size())) != static_cast<qint64>(png.size()) || !file.commit())
      throw std::runtime_error("the file cannot be written");
    return true;
  } catch (...) {
    // Every failure above ends in this one message; the texts of the thrown errors are not shown.
    runtime::ShowErrorMessage(runtime::TranslateUiText("Problem exporting image."), runtime::TranslateUiText("Error"));
    return false;
  }
}

void PrintDisplay(TVisualizationData& view, TCopyDestination destination, const TPrintRecord& record, QPrinter* printer,
                  const TAskExportFileName& askFileName, const std::string& jobTitle) {
  switch (destination) {
    case TCopyDestination::cdPrinter:
      // Without a printer the command does nothing.
      if (printer != nullptr) PrintToPrinter(view, *printer, record, jobTitle);
      break;
    case TCopyDestination::cdClipBoard: CopyToClipboard(view, record); break;
    // The result can be dropped because ExportImage has already reported any failure itself.
    case TCopyDestination::cdExport: ExportImage(view, record, askFileName); break;
    case TCopyDestination::cdWMFFile:
    case TCopyDestination::cdEMFFile: break;
  }
}

void AddImageToReport(TVisualizationData& view, reports::TReportResultData& report, const std::string& chapterNr,
                      const std::string& customDescription) {
  // Initialises before drawing, and checks for a visualization afterwards because there may still
  // be none.
  view.Initialize();
  if (view.Visualization() != nullptr) view.Visualization()->DrawPlot();
  TPrintRecord record;
  record.PrintTitle = true;
  record.PrintLegend = view.DisplayManager().CanDisplayLegend();
  record.PrintCompanyLogo = true;
  record.FontScaling = 150;
  record.ProjectDescription = view.Project().ProjectDescription();
  const QImage picture = PlotToGraphic(view, record, kViewImageWidth, kViewImageHeight);
  const std::string title = ReportImageTitle(chapterNr, customDescription, view.GetDescription());
  // The directory is joined without a separator, so WorkingDirectory must already end in one.
  const std::string file = report.WorkingDirectory() + reports::MakeValidReportFileName(title + ".PNG");
  if (report.CanWriteFile(file)) {
    const std::string png = EncodePngPicture(picture);
    QSaveFile out(QString::fromStdString(file));
    // Throwing here leaves the function before the chapter is added, so the report does not gain a
    // chapter whose picture failed to be written.
    if (png.empty() || !out.open(QIODevice::WriteOnly) ||
        out.write(png.data(), static_cast<qint64>(png.size())) != static_cast<qint64>(png.size()) || !out.commit())
      throw std::runtime_error("The report picture " + file + " cannot be written");
  }
  // Symbol escapes are converted for the heading alone; the file name was built from the raw
  // title.
  report.Add(chapterNr, reports::ConvertSymbolEscapes(title), file);
}

}  // namespace vrk::visualization::gui
