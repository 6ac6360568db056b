
/*
 * Builds the print, copy and export dialog with different modes and group flags and reads its
 * public controls, without showing it. The fixture points XDG_DATA_HOME at a folder of its own,
 * where the dialog keeps one settings file per mode. What has to outlive a dialog passes through
 * that folder or through a QPrinter, so several tests let one dialog go and build another to see
 * what was kept.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "reports/gui/print_copy_dialog.h"
#include "runtime/errors.h"

namespace vrk::reports::gui {
namespace {

class PrintCopyDialogTest : public ::testing::Test {
 protected:
  // The process id keeps runs at the same time apart. Ids come round again, so remains of an
  // earlier run are removed first. The variable has to be set before a test builds its first
  // dialog, which holds because gtest constructs the fixture before the test body.
  PrintCopyDialogTest()
      : FDir(std::filesystem::temp_directory_path() / ("vrk_print_dialog_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(FDir);
    setenv("XDG_DATA_HOME", FDir.c_str(), 1);
  }
  // The dialogs are locals of the test bodies, so they are gone before their folder is.
  ~PrintCopyDialogTest() override {
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(FDir);
  }
  std::filesystem::path FDir;
};

TEST_F(PrintCopyDialogTest, CaptionsPerMode) {
  // The three flags after the parent show the layout, print range and text scale groups, in that
  // order.
  TPrintCopyDialog print(nullptr, true, true, true, pcPrint, false);
  EXPECT_EQ(print.btnPrint->text(), "&Print");
  EXPECT_EQ(print.windowTitle(), "Print");
  EXPECT_EQ(print.gbPrintRange->title(), "Print range");
  EXPECT_FALSE(print.btnSetup->isHidden());
  EXPECT_EQ(print.SettingsFileName(), (FDir / "Gorvan" / "Output" / "Print.settings.xml").string());
  for (const auto& [mode, caption] : {std::pair{pcCopy, "Copy"}, std::pair{pcExport, "Export"}}) {
    // The last flag is true here, and the all-windows choice is expected to speak of graphs.
    TPrintCopyDialog dialog(nullptr, true, true, true, mode, true);
    EXPECT_EQ(dialog.btnPrint->text(), caption);
    EXPECT_EQ(dialog.windowTitle(), caption);
    EXPECT_EQ(dialog.gbPrintRange->title(), caption);
    EXPECT_TRUE(dialog.btnSetup->isHidden());
    EXPECT_EQ(dialog.rbPrintAllWindows->text(), "All graphs");
    EXPECT_EQ(dialog.SettingsFileName(),
              (FDir / "Gorvan" / "Output" / (std::string(caption) + ".settings.xml")).string());
  }
  // A mode outside the three has to be refused by the constructor itself, before there is a dialog
  // to use.
  EXPECT_THROW(TPrintCopyDialog(nullptr, true, true, true, static_cast<TPrintCopyMode>(7), false),
               runtime::ERuntimeError);
}

// The buttons 8 below the last group shown; in print mode the row of
// "Print to file (PDF)" (29 high) stands between.
TEST_F(PrintCopyDialogTest, GroupLayout) {
  constexpr int kFileRow = 29;
  TPrintCopyDialog none(nullptr, false, false, false, pcCopy, false);
  // Even without the three optional groups, 125 pixels from y 4 stay taken, so the buttons stand
  // at 4 + 125 + 8 = 137.
  EXPECT_EQ(none.btnCancel->y(), 4 + 125 + 8);
  // The form shrinks along with the buttons: the distance from their top to the lower edge stays
  // 320 - 288 = 32.
  EXPECT_EQ(none.height() - none.btnCancel->y(), 320 - 288);
  TPrintCopyDialog printNone(nullptr, false, false, false, pcPrint, false);
  EXPECT_EQ(printNone.chkPrintToFile->y(), 4 + 125 + 8);
  EXPECT_EQ(printNone.btnCancel->y(), 4 + 125 + 8 + kFileRow);
  EXPECT_EQ(printNone.height() - printNone.btnCancel->y(), 320 - 288);

  TPrintCopyDialog layoutAndScale(nullptr, true, false, true, pcPrint, false);
  // The optional groups start at 131, 2 below the block that ends at 4 + 125 = 129. Text scale
  // takes the right column when layout is there without the range.
  EXPECT_EQ(layoutAndScale.gbTextScale->geometry(), QRect(264, 131, 177, 88));
  EXPECT_EQ(layoutAndScale.btnCancel->y(), 131 + 88 + 8 + kFileRow);

  TPrintCopyDialog onlyLayout(nullptr, true, false, false, pcPrint, false);
  EXPECT_EQ(onlyLayout.gbLayout->width(), 433);

  TPrintCopyDialog onlyRange(nullptr, false, true, false, pcPrint, false);
  // A group alone in its row fills it: 8 + 433 = 441, the same right edge as 264 + 177 in the
  // two-column case.
  EXPECT_EQ(onlyRange.gbPrintRange->geometry(), QRect(8, 131, 433, 88));

  TPrintCopyDialog all(nullptr, true, true, true, pcExport, false);
  // With all three, text scale moves to a row of its own at 131 + 88 + 2 = 221. Export has no file
  // row, so the buttons come to 282.
  EXPECT_EQ(all.btnCancel->y(), 221 + 53 + 8);  // 8 below "Text scale"
}

// "Print to file (PDF)": offered in print mode only; without a printer of
// the system it is ticked for good; OK sets the printer to the file, and a
// printer that writes a file shows it when the dialog opens again.
TEST_F(PrintCopyDialogTest, PrintToAPdfFile) {
  for (TPrintCopyMode mode : {pcCopy, pcExport}) {
    TPrintCopyDialog dialog(nullptr, true, false, false, mode, false);
    EXPECT_TRUE(dialog.chkPrintToFile->isHidden());
    EXPECT_FALSE(dialog.PrintToFile());
  }
  // Declared outside the block because it carries the choice from the first dialog to the second.
  QPrinter printer;
  const std::string pdf = (FDir / "plot.pdf").string();
  {
    TPrintCopyDialog dialog(nullptr, true, false, false, pcPrint, false);
    dialog.SetPrinter(&printer);
    EXPECT_FALSE(dialog.chkPrintToFile->isHidden());
    EXPECT_EQ(dialog.chkPrintToFile->text(), "Print to file (PDF)");
    // Depends on the machine running the test: with a system printer these checks are left out,
    // and the rest holds either way.
    if (!TPrintCopyDialog::IsPrinterAvailable()) {
      EXPECT_TRUE(dialog.PrintToFile()) << "no printer: a file";
      EXPECT_FALSE(dialog.chkPrintToFile->isEnabled());
      EXPECT_FALSE(dialog.chkPrintToFile->toolTip().isEmpty()) << "says why";
    }
    // Needed where a printer exists; without one the box is ticked already and this changes
    // nothing.
    dialog.chkPrintToFile->setChecked(true);
    EXPECT_TRUE(dialog.btnPrintFile->isEnabled());
    dialog.edPrintFile->setText(QString::fromStdString(pdf));
    dialog.btnPrint->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(printer.outputFileName().toStdString(), pdf);
  TPrintCopyDialog again(nullptr, true, false, false, pcPrint, false);
  again.SetPrinter(&printer);
  EXPECT_TRUE(again.PrintToFile());
  EXPECT_EQ(again.PrintFileName(), pdf);
}

// The folders a printout's save dialog may start in: the system's special
// folders, a folder that is not there, a file and a relative name are not.
TEST_F(PrintCopyDialogTest, OrdinaryFoldersForPrintouts) {
  std::filesystem::create_directories(FDir / "prints");
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // loop looks at it.
  std::ofstream(FDir / "prints" / "a.pdf") << "x";
  // "/proc/self" shows that the refusal reaches below a special folder, not just its root.
  const struct {
    std::string folder;
    bool ordinary;
  } cases[] = {
      {(FDir / "prints").string(), true},
      {std::filesystem::temp_directory_path().string(), true},
      {"/proc", false},
      {"/proc/self", false},
      {"/sys", false},
      {"/dev", false},
      {(FDir / "not there").string(), false},
      {(FDir / "prints" / "a.pdf").string(), false},
      {"prints", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOrdinaryFolder(c.folder), c.ordinary) << c.folder;
  // The default has to pass the same check, or the save dialog would start in a folder that is
  // refused elsewhere.
  EXPECT_TRUE(IsOrdinaryFolder(DefaultPrintFolder())) << DefaultPrintFolder();
}

TEST_F(PrintCopyDialogTest, FirstOpenWritesProductLogo) {
  // Building the dialog is enough to have the logo file written; nothing is clicked here.
  TPrintCopyDialog dialog(nullptr, true, true, true, pcPrint, false);
  EXPECT_FALSE(dialog.chkPrintFrame->isChecked());
  EXPECT_FALSE(dialog.chkPrintTitle->isChecked());
  EXPECT_EQ(dialog.TextScale(), 150);
  EXPECT_EQ(dialog.lbLogoSize->text(), "390 x 120 pixels");
  EXPECT_FALSE(dialog.HasRememberedChoices());
  const std::string bmp = GetCompanyLogoFileName();
  ASSERT_TRUE(std::filesystem::exists(bmp));
  // Reads the BMP header independently of Qt: the two signature bytes, then width and height as
  // little-endian 32-bit integers at offsets 18 and 22. If the interpreter cannot run, the output
  // stays empty and the comparison fails.
  const std::string command = "/usr/bin/python3 -c \"import struct;d=open('" + bmp +
                              "','rb').read();print(d[:2].decode(), *struct.unpack('<ii', d[18:26]))\"";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  EXPECT_EQ(output, "BM 390 120\n");
}

TEST_F(PrintCopyDialogTest, ChoicesSavedOnlyWithSetAsDefault) {
  {
    TPrintCopyDialog dialog(nullptr, true, true, true, pcCopy, false);
    dialog.CheckLayoutControls(true, true, false);
    dialog.SetTextScale(200);
    dialog.btnPrint->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(std::filesystem::exists(dialog.SettingsFileName()));
  }
  {
    TPrintCopyDialog dialog(nullptr, true, true, true, pcCopy, false);
    EXPECT_FALSE(dialog.chkPrintTitle->isChecked());
    // The arguments are title, legend and rulers, as the checks on the reopened dialog show. The
    // mixed values would reveal a swap of legend with either neighbour.
    dialog.CheckLayoutControls(true, false, true);
    dialog.SetPrintFrame(true);
    dialog.SetTextScale(200);
    dialog.chkSetAsDefault->setChecked(true);
    dialog.btnPrint->click();
    EXPECT_TRUE(std::filesystem::exists(dialog.SettingsFileName()));
  }
  TPrintCopyDialog again(nullptr, true, true, true, pcCopy, false);
  EXPECT_TRUE(again.HasRememberedChoices());
  EXPECT_TRUE(again.chkPrintTitle->isChecked());
  EXPECT_FALSE(again.chkPrintLegend->isChecked());
  EXPECT_TRUE(again.chkPrintRulers->isChecked());
  EXPECT_TRUE(again.PrintFrame());
  EXPECT_EQ(again.TextScale(), 200);
  // Other modes keep their own file.
  TPrintCopyDialog print(nullptr, true, true, true, pcPrint, false);
  EXPECT_FALSE(print.HasRememberedChoices());
  EXPECT_FALSE(print.chkPrintTitle->isChecked());
}

TEST_F(PrintCopyDialogTest, FrameStatesAndSettings) {
  TPrintCopyDialog dialog(nullptr, true, true, true, pcPrint, false);
  dialog.SetPrintFrame(true);
  dialog.CheckFrameOptionsControls(true, true);
  // Disabling comes after ticking on purpose: an option that is ticked but disabled has to read as
  // not chosen.
  dialog.EnableFrameOptionsControls(false, false, false);
  EXPECT_TRUE(dialog.PrintFrame());
  EXPECT_FALSE(dialog.PrintCompanyLogo());
  EXPECT_FALSE(dialog.PrintProjectDirectory());
  EXPECT_FALSE(dialog.edProjectDescription->isEnabled());

  TPrintSettings settings;
  // Unticked first, so that a ticked title afterwards can only come from the settings.
  dialog.CheckLayoutControls(false, false, false);
  // One value off the defaults is enough to have all the settings read.
  settings.SetPrintAllWindows(true);
  dialog.LoadSettings(&settings);  // not the defaults: everything is read
  EXPECT_EQ(dialog.PrintRange(), prAllWindows);
  EXPECT_TRUE(dialog.chkPrintTitle->isChecked());
  TPrintSettings defaults;
  dialog.CheckLayoutControls(false, false, false);
  dialog.LoadSettings(&defaults);  // defaults: only the range
  EXPECT_EQ(dialog.PrintRange(), prActiveWindow);
  EXPECT_FALSE(dialog.chkPrintTitle->isChecked());

  dialog.SetProjectDescription("Dam");
  TPrintSettings saved;
  dialog.SaveSettings(&saved);
  EXPECT_EQ(saved.GetDescription(), "Dam");
  // The title box was last unticked and the default settings left it so, hence false is saved.
  EXPECT_FALSE(saved.GetDrawTitle());

  const QImage before = dialog.CompanyLogo();
  // A null image is ignored and the present logo stays.
  dialog.SetCompanyLogo(QImage());
  EXPECT_EQ(dialog.CompanyLogo(), before);
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::red);
  dialog.SetCompanyLogo(logo);
  EXPECT_EQ(dialog.lbLogoSize->text(), "40 x 20 pixels");
}

}  // namespace
}  // namespace vrk::reports::gui
