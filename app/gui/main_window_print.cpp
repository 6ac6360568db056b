// The main window's road to pictures of the active view: "Copy to
// clipboard", "Print" (and File > "&Print...", Ctrl+P) and "Export to file"
// (and File > "Export to file") hand the active view to its PrintDisplay
// with their destination. A printout first asks the print dialog for the
// parts to draw (at first the parts the copies draw) and, once it went out,
// remembers them in the project's print settings of plots, which copies and
// exports then draw as well.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <exception>
#include <memory>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/project_print_settings.h"
#include "reports/gui/print_copy_dialog.h"
#include "reports/proposed_file_name.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "views/gui/frm_mdi_view_base.h"
#include "visualization/visualization_data.h"

namespace vrk::app {

namespace {

// Pictures for the clipboard and for files are drawn at the resolution of
// the report pictures.
constexpr int kPicturePixelsPerInch = 150;

visualization::TPrintRecord RecordOf(const reports::TPrintSettings& settings) {
  visualization::TPrintRecord record;
  record.PrintFrame = settings.GetDrawFrame();
  record.PrintProjectDirectory = settings.GetWriteProjectDirectory();
  record.PrintTitle = settings.GetDrawTitle();
  record.PrintLegend = settings.GetDrawLegend();
  record.PrintRulers = settings.GetDrawRulers();
  record.PrintCompanyLogo = settings.GetDrawCompanyLogo();
  record.FontScaling = kPicturePixelsPerInch;
  record.ProjectDescription = settings.GetDescription();
  return record;
}

// What the files made of the view are named after: for a plot view the
// description its exported picture is named after (result, step and
// quantity), else the view's own description.
std::string FileTitleOf(const views::gui::TFrmMDIViewBase& view) {
  const auto* data = dynamic_cast<const visualization::TVisualizationData*>(view.VisualizationData());
  std::string title = data != nullptr ? data->GetDescription() : std::string();
  return title.empty() ? view.GetDescription() : title;
}

}  // namespace

views::gui::TFrmMDIViewBase* TQovOutMainForm::PrintableView() const {
  auto* view = dynamic_cast<views::gui::TFrmMDIViewBase*>(FMdiArea->currentSubWindow());
  return view != nullptr && view->ViewList() != nullptr && view->CanPrintDisplay() ? view : nullptr;
}

QPrinter& TQovOutMainForm::Printer() {
  if (!FPrinter) FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *FPrinter;
}

void TQovOutMainForm::UpdatePrintControls() {
  const bool printable = PrintableView() != nullptr;
  for (QAction* action : {FMenus->btnCopy, FMenus->btnPrint, FMenus->btnExport, FMenus->Print, FMenus->ExportToFile}) {
    action->setVisible(printable);
    action->setEnabled(printable);
  }
}

void TQovOutMainForm::PrintOrCopy(visualization::TCopyDestination destination) {
  views::gui::TFrmMDIViewBase* view = PrintableView();
  TOutputProjectManager* project = GetActiveProject();
  if (view == nullptr || project == nullptr) return;
  TProjectPrintSettings& settings = project->PrintSettingsList().GetItems(psgPlot);
  settings.SetProjectManager(project);
  visualization::TPrintRecord record = RecordOf(settings);
  // What the print dialog chose, kept for the copies and exports once the
  // printout went out: a print that fails or is cancelled changes nothing.
  reports::TPrintSettings chosen;
  bool chosenLogo = false;
  if (destination == visualization::TCopyDestination::cdPrinter) {
    reports::gui::TPrintCopyDialog dialog(this, true, false, false, reports::pcPrint, false);
    dialog.setObjectName("PrintCopyDialog");
    dialog.SetPrinter(&Printer());
    dialog.LoadSettings(&settings);
    // Nothing chosen yet, neither for the project nor as the dialog's
    // default: the boxes as the copies and exports draw the picture.
    if (settings.IsDefault() && !dialog.HasRememberedChoices()) {
      dialog.CheckFrameOptionsControls(record.PrintFrame, record.PrintProjectDirectory);
      dialog.SetPrintFrame(record.PrintFrame);
      dialog.CheckLayoutControls(record.PrintTitle, record.PrintLegend, record.PrintRulers);
    }
    dialog.SetProjectDescription(record.ProjectDescription);
    dialog.SetPrintFileProposal(reports::ProposedFileName(FileTitleOf(*view), ".pdf"));
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.SaveSettings(&chosen);
    chosenLogo = dialog.PrintCompanyLogo();
    record.PrintFrame = dialog.PrintFrame();
    record.PrintProjectDirectory = dialog.PrintProjectDirectory();
    record.PrintTitle = dialog.PrintTitle();
    record.PrintLegend = dialog.PrintLegend();
    record.PrintRulers = dialog.PrintRulers();
    record.PrintCompanyLogo = chosenLogo;
    record.ProjectDescription = dialog.ProjectDescription();
    // A printer of the system, or a file the printer writes: without
    // either there is nowhere to print to.
    if (Printer().outputFormat() == QPrinter::NativeFormat ? !reports::gui::TPrintCopyDialog::IsPrinterAvailable()
                                                           : Printer().outputFileName().isEmpty()) {
      runtime::ShowErrorMessage(runtime::TranslateUiText("There is no default printer available."),
                                runtime::TranslateUiText("Error"));
      return;
    }
    view->Printer = [this] { return &Printer(); };
  }
  try {
    view->PrintDisplay(destination, record);
  } catch (const std::exception& error) {
    std::string text = error.what();
    // A PDF file that cannot be written is named, and not proposed again.
    if (destination == visualization::TCopyDestination::cdPrinter && Printer().outputFormat() == QPrinter::PdfFormat) {
      text = runtime::Format(runtime::TranslateUiText("The printout could not be written to \"%s\"."),
                             {Printer().outputFileName().toStdString()}) +
             "\n" + text;
      Printer().setOutputFileName(QString());
    }
    runtime::ShowErrorMessage(text, runtime::TranslateUiText("Error"));
    return;
  }
  if (destination == visualization::TCopyDestination::cdPrinter) {
    // The description stays the project's own.
    settings.SetDrawRulers(chosen.GetDrawRulers());
    settings.SetDrawLegend(chosen.GetDrawLegend());
    settings.SetDrawTitle(chosen.GetDrawTitle());
    settings.SetPrintAllWindows(chosen.GetPrintAllWindows());
    settings.SetDrawFrame(chosen.GetDrawFrame());
    settings.SetWriteProjectDirectory(chosen.GetWriteProjectDirectory());
    settings.SetDrawCompanyLogo(chosenLogo);
  }
}

}  // namespace vrk::app
