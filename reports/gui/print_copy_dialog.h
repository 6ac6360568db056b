#pragma once
// The modal dialog that asks for the options of a print, copy or export of
// a plot or table: frame options with the project description, the company
// logo of the frame's title block, the plot layout (title, legend, rulers),
// the print range and a text scale. The three modes differ in captions, in
// the printer setup button and in the file that remembers the choices
// (PrintDialogSettingsFileName of "Print", "Copy" or "Export"); the choices
// are written only by OK with "Set as default" checked.
//
// The chosen logo is handed to the plot frame through the company-logo file
// (GetCompanyLogoFileName), written as soon as a logo is chosen, defaulted
// or handed in. The caller reads the properties after OK. Main thread only.
//
// In print mode a row above the buttons offers "Print to file (PDF)": the
// printout then goes to a PDF file that a save dialog names (Qt's printer
// writes PDF without a print system). Without a printer of the system it
// is the only way and stays ticked. OK sets the printer (SetPrinter) to
// the file or back to the system's printer.

#include <QDialog>
#include <QImage>
#include <string>

#include "reports/print_settings.h"
#include "reports/proposed_file_name.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QMenu;
class QPrinter;

namespace vrk::runtime::gui {
class TVrkValueEdit;
}

namespace vrk::reports::gui {

class TPrintCopyDialog : public QDialog {
  Q_OBJECT

 public:
  // Raises runtime::ERuntimeError "TPrintCopyDialog unknown print and copy
  // mode" for a mode outside the three.
  TPrintCopyDialog(QWidget* owner, bool showLayout, bool showPrintRange, bool showTextScale, TPrintCopyMode mode,
                   bool graphsOrWindows, const std::string& applicationIdentifier = "Output");

  // Whether the platform knows at least one printer.
  static bool IsPrinterAvailable();
  // The printer "&Setup..." sets up (not owned; it must outlive the
  // dialog): the one the caller prints on afterwards. Without one the setup
  // works on a printer of its own. A printer that writes a PDF file ticks
  // "Print to file (PDF)" with its file.
  void SetPrinter(QPrinter* printer);
  // Whether the settings file of the mode held remembered choices when the
  // dialog was made ("Set as default" of an earlier OK).
  bool HasRememberedChoices() const { return FHasRememberedChoices; }
  // The file name the save dialog of "Print to file (PDF)" proposes, made
  // a file name by the rule of every save dialog (ProposedFileName): a
  // title holding "/" proposes no folder.
  void SetPrintFileProposal(const std::string& fileName) { FPrintFileProposal = ProposedFileName(fileName); }
  const std::string& PrintFileProposal() const { return FPrintFileProposal; }
  // Hides the groups of the frame and its logo, for a printout that draws
  // no frame (a table's); the groups below move up.
  void HideFrameOptions();
  bool PrintToFile() const;
  // The PDF file chosen, empty before one is.
  std::string PrintFileName() const;
  // Asks for the PDF file with Qt's own save dialog (which asks before it
  // replaces a file), in the folder of the file proposed when that is an
  // ordinary folder (IsOrdinaryFolder), else in DefaultPrintFolder; false
  // when cancelled, the former choice then stays. The dialog tells file
  // types by their names and never reads the files it lists.
  bool ChoosePrintFile();

  void LoadSettings(const TPrintSettings* settings);
  void SaveSettings(TPrintSettings* settings) const;
  void EnablePrintRangeControls(bool activeWindowEnabled, bool allWindowsEnabled);
  void EnableLayoutControls(bool titleEnabled, bool legendEnabled, bool rulersEnabled);
  void EnableFrameOptionsControls(bool frameEnabled, bool projectDirectoryEnabled, bool descriptionEnabled);
  void CheckFrameOptionsControls(bool frameChecked, bool projectDirectoryChecked);
  void CheckLayoutControls(bool titleChecked, bool legendChecked, bool rulersChecked);
  void ShowDefaultCheckBox(bool value);

  std::string ProjectDescription() const;
  void SetProjectDescription(const std::string& value);
  bool PrintFrame() const;
  void SetPrintFrame(bool value);
  bool PrintProjectDirectory() const;
  bool PrintTitle() const;
  bool PrintLegend() const;
  bool PrintRulers() const;
  bool PrintCompanyLogo() const;
  TPrintRange PrintRange() const;
  void SetPrintRange(TPrintRange value);
  int TextScale() const;
  void SetTextScale(int value);
  bool ShowPlotLayout() const { return FShowLayout; }
  bool ShowPrintRange() const { return FShowPrintRange; }
  bool ShowTextScaling() const { return FShowTextScale; }
  // Shows a copy of the image and writes it to the company-logo file; an
  // empty image changes nothing.
  void SetCompanyLogo(const QImage& logo);
  // The logo shown, empty when none.
  QImage CompanyLogo() const { return FShownLogo; }
  const std::string& SettingsFileName() const { return FSettingsFile; }
  // Loads a picture file as the logo (the choice of the picture dialog);
  // false when it cannot be read, the shown logo then stays.
  bool ChooseLogoFile(const std::string& fileName);
  // The product logo (the product name set in type) as the logo.
  void UseDefaultLogo();

  // Controls, exposed for the tests of the layout.
  QGroupBox* gbFrameOptions = nullptr;
  QGroupBox* gbCompanyLogo = nullptr;
  QGroupBox* gbLayout = nullptr;
  QGroupBox* gbPrintRange = nullptr;
  QGroupBox* gbTextScale = nullptr;
  QCheckBox* chkPrintFrame = nullptr;
  QCheckBox* chkPrintProjectDirectory = nullptr;
  QLabel* lbProjectDescription = nullptr;
  QLineEdit* edProjectDescription = nullptr;
  QLabel* lbCompanyLogoCaption = nullptr;
  QLabel* imgLogo = nullptr;
  QLabel* lbLogoSize = nullptr;
  QCheckBox* chkPrintTitle = nullptr;
  QCheckBox* chkPrintLegend = nullptr;
  QCheckBox* chkPrintRulers = nullptr;
  QRadioButton* rbPrintActiveWindow = nullptr;
  QRadioButton* rbPrintAllWindows = nullptr;
  runtime::gui::TVrkValueEdit* edtTextScaling = nullptr;
  QCheckBox* chkPrintToFile = nullptr;
  QLineEdit* edPrintFile = nullptr;
  QPushButton* btnPrintFile = nullptr;
  QCheckBox* chkSetAsDefault = nullptr;
  QPushButton* btnSetup = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void ArrangeGroupBoxes();
  void OnPrintFrameClick();
  void UpdateCompanyLogoControls();
  void UpdateLogoInfo();
  void ShowLogo(const QImage& image);
  void SaveShownLogo();
  void ReadRememberedChoices();
  void WriteRememberedChoices() const;
  void OnSetupClick();
  void OnPrintClick();
  void UpdatePrintFileControls();

  bool FShowLayout, FShowPrintRange, FShowTextScale;
  QPrinter* FPrinter = nullptr;
  std::string FSettingsFile;
  bool FHasRememberedChoices = false;
  std::string FPrintFileProposal;
  QImage FShownLogo;
  int FTextScaleBoxWidth = 433;
  int FTextScaleBoxHeight = 53;
};

// Whether "folder" is a folder a printout may go to: absolute, there,
// writable and not among the system's special folders (/proc, /sys, /dev).
bool IsOrdinaryFolder(const std::string& folder);
// The folder the save dialog of a printout starts in when its proposal
// names none or no ordinary one: the user's documents, else the home
// folder, else the temporary one.
std::string DefaultPrintFolder();

// The product logo: the product name (SetProductLogoName, "GORVAN" until
// the program names its product) set in type, 390 x 120 pixels.
QImage ProductLogoImage();
void SetProductLogoName(const std::string& productName);

}  // namespace vrk::reports::gui
