#pragma once
// A plot view on paper, on the clipboard, in PNG files and in report
// chapters: the Qt targets of the view pictures (visualization/view_image.h).
//
// Pictures for the clipboard, for PNG export and for report chapters are
// kViewImageWidth x kViewImageHeight pixels; each is rendered anew at that
// size, never scaled from the screen. The pixels per inch of an image are
// the print record's FontScaling. Main thread only.

#include <QImage>
#include <QPrinter>
#include <functional>
#include <optional>
#include <string>

#include "reports/report_result_data.h"
#include "visualization/print_record.h"
#include "visualization/visualization_data.h"

class QWidget;

namespace vrk::visualization::gui {

// The primary screen's logical pixels per inch (96 without a screen): the
// picture bands are scaled by FontScaling over this.
double ScreenPixelsPerInch();
// The width of the primary screen in pixels; 0 without one. Material
// points of pictures are scaled by the picture's plot width over it.
int PrimaryMonitorWidth();

// A white 32-bit image with the view's picture.
QImage PlotToBitmap(TVisualizationData& view, int width, int height, const TPrintRecord& record);
// A white RGB image (8 bits per channel, no alpha) with the view's picture.
QImage PlotToGraphic(TVisualizationData& view, const TPrintRecord& record, int width, int height);
// PNG bytes of an image, compressed at level 7; empty when Qt cannot write
// it.
std::string EncodePngPicture(const QImage& image);
// PlotToGraphic as PNG bytes: what a scripted image export writes.
std::optional<std::string> PlotToPng(TVisualizationData& view, const TPrintRecord& record, int width, int height);

// Prints the view on one landscape page of "printer" under the job title;
// the printer's orientation is restored afterwards, also when drawing
// fails. Material-point models are printed through a picture 1800 pixels
// wide scaled to the page width. Running out of memory shows "Not enough
// memory for printing please try again using a lower resolution."; other
// errors propagate.
void PrintToPrinter(TVisualizationData& view, QPrinter& printer, const TPrintRecord& record,
                    const std::string& jobTitle);
// Puts a picture of the view on the clipboard; failures are shown, not
// raised.
void CopyToClipboard(TVisualizationData& view, const TPrintRecord& record);

// Asks for the file an exported picture goes to; empty when cancelled.
using TAskExportFileName = std::function<std::string(const std::string& proposal)>;
// A save dialog owned by "owner": "Export image", "Image files (*.PNG)",
// default extension PNG, the folder must exist.
TAskExportFileName ExportFileDialog(QWidget* owner);
// Asks for a file name (ExportFileNameProposal of the view's description)
// and writes the picture there as PNG. The picture goes to a temporary
// file beside the target that replaces it only when complete, so a failure
// leaves an earlier file as it was. Any failure shows "Problem exporting
// image." and answers false; so does a cancelled dialog, silently.
bool ExportImage(TVisualizationData& view, const TPrintRecord& record, const TAskExportFileName& askFileName);

// Sends the view where the main window's print and copy commands point:
// the printer, the clipboard or a PNG file. Metafiles are not made.
void PrintDisplay(TVisualizationData& view, TCopyDestination destination, const TPrintRecord& record, QPrinter* printer,
                  const TAskExportFileName& askFileName, const std::string& jobTitle);

// Adds a picture of the view as a report chapter: initialises and draws
// the view, renders it with title, logo and (when the report has one) the
// legend at 150 pixels per inch, writes "<chapter> <description>.PNG" into
// the report's working directory when the report data allows it, and adds
// the chapter in any case. "customDescription" replaces the view's own
// description when not empty.
void AddImageToReport(TVisualizationData& view, reports::TReportResultData& report, const std::string& chapterNr,
                      const std::string& customDescription);

}  // namespace vrk::visualization::gui
