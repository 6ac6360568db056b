// The print dialog of the main window as a new user meets it, under a
// private X server with samples/footing2d showing |u|: the dialog opens
// with the parts the copies and exports draw (title, legend, frame); a
// printout that fails (its PDF file cannot be written) leaves the next
// export and copy as they were before it; "Print to file (PDF)" with the
// file named in its save dialog writes one page that pdftoppm renders as
// more than a blank page, also where no print system is set up; a printout
// that went out keeps its choices for the copies; and the title block's
// default logo names the product.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/tests/command_output.h"
#include "app/gui/tests/modal_answer.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "reports/gui/print_copy_dialog.h"
#include "reports/print_settings.h"
#include "runtime/message_box.h"
#include "test_support/private_xserver.h"

namespace vrk::app {
namespace {
namespace print_choices {

namespace fs = std::filesystem;

using gui_testing::AnswerModal;

// Types the file's path into Qt's save dialog and presses its OK.
void SaveAs(QFileDialog& dialog, const fs::path& file) {
  auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr) << "Qt's own save dialog";
  name->setText(QString::fromStdString(file.string()));
  static_cast<QDialog&>(dialog).accept();
}

using gui_testing::CommandOutput;

// The width of the white text on the logo's blue ground.
int TextWidth(const QImage& logo) {
  int left = logo.width(), right = -1;
  for (int y = 0; y < logo.height(); ++y)
    for (int x = 0; x < logo.width(); ++x)
      if (qGray(logo.pixel(x, y)) > 200) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return right - left + 1;
}

void PrintChoices() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  const gui::TMainWindowMenus& menus = window.Menus();
  ASSERT_TRUE(menus.Print->isEnabled() && menus.ExportToFile->isEnabled());
  const fs::path folder = sample.Settings.Path();
  const auto exported = [&](const std::string& name) {
    const fs::path file = folder / name;
    EXPECT_TRUE(AnswerModal<QFileDialog>([&] { menus.ExportToFile->trigger(); },
                                         [&](QFileDialog& dialog) { SaveAs(dialog, file); }));
    return QImage(QString::fromStdString(file.string()));
  };
  const auto copied = [&] {
    QGuiApplication::clipboard()->clear();
    menus.btnCopy->trigger();
    gui_testing::Settle(200);
    return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  };
  const QImage exportBefore = exported("before.png");
  ASSERT_FALSE(exportBefore.isNull());
  const QImage copyBefore = copied();
  ASSERT_FALSE(copyBefore.isNull());

  // Ctrl+P: the boxes as the picture has it; the logo names the product.
  // Title and legend unticked, to a PDF file in a folder that is not there:
  // the printout fails and says so.
  runtime::TMessageBoxRecorder boxes;
  const fs::path unwritable = folder / "no such folder" / "plot.pdf";
  EXPECT_TRUE(AnswerModal<reports::gui::TPrintCopyDialog>(
      [&] { menus.Print->trigger(); },
      [&](reports::gui::TPrintCopyDialog& dialog) {
        EXPECT_TRUE(dialog.chkPrintTitle->isChecked());
        EXPECT_TRUE(dialog.chkPrintLegend->isChecked());
        EXPECT_TRUE(dialog.chkPrintFrame->isChecked());
        EXPECT_FALSE(dialog.chkPrintRulers->isChecked());
        EXPECT_FALSE(dialog.chkPrintToFile->isHidden());
        if (!reports::gui::TPrintCopyDialog::IsPrinterAvailable()) {
          EXPECT_TRUE(dialog.PrintToFile()) << "no print system: a PDF file";
          EXPECT_FALSE(dialog.chkPrintToFile->isEnabled());
        }
        dialog.grab().save(QString::fromStdString(gui_testing::TestPictureFile("print_dialog_defaults.png").string()));
        QFont font("Arial");
        font.setBold(true);
        font.setPixelSize(54);
        const QFontMetrics metrics(font);
        const int width = TextWidth(dialog.CompanyLogo());
        EXPECT_NEAR(width, metrics.tightBoundingRect("GORVAN 2D").width(), 6) << "the logo names the product";
        dialog.chkPrintTitle->setChecked(false);
        dialog.chkPrintLegend->setChecked(false);
        dialog.chkPrintToFile->setChecked(true);
        EXPECT_TRUE(AnswerModal<QFileDialog>([&] { QTest::mouseClick(dialog.btnPrintFile, Qt::LeftButton); },
                                             [&](QFileDialog& files) { SaveAs(files, unwritable); }));
        EXPECT_EQ(dialog.PrintFileName(), unwritable.string());
        QTest::mouseClick(dialog.btnPrint, Qt::LeftButton);
      }));
  gui_testing::Settle(300);
  EXPECT_FALSE(fs::exists(unwritable));
  ASSERT_EQ(boxes.Entries().size(), 1u) << "the failure is told";
  EXPECT_NE(boxes.Entries()[0].Text.find(unwritable.string()), std::string::npos) << boxes.Entries()[0].Text;
  boxes.Clear();

  // Export and copy draw what they drew before.
  EXPECT_EQ(exported("after failed print.png"), exportBefore);
  EXPECT_EQ(copied(), copyBefore);

  // The "Print" button: the dialog still opens with the picture's parts; "Print to file
  // (PDF)" with its file named through the save dialog that Print asks.
  const fs::path pdf = folder / "footing.pdf";
  window.Printer().setOutputFileName(QString());
  EXPECT_TRUE(AnswerModal<reports::gui::TPrintCopyDialog>(
      [&] { menus.btnPrint->trigger(); },
      [&](reports::gui::TPrintCopyDialog& dialog) {
        EXPECT_TRUE(dialog.chkPrintTitle->isChecked());
        EXPECT_TRUE(dialog.chkPrintLegend->isChecked());
        dialog.chkPrintToFile->setChecked(true);
        dialog.edPrintFile->clear();
        dialog.chkPrintRulers->setChecked(true);
        EXPECT_TRUE(AnswerModal<QFileDialog>([&] { QTest::mouseClick(dialog.btnPrint, Qt::LeftButton); },
                                             [&](QFileDialog& files) { SaveAs(files, pdf); }));
      }));
  gui_testing::Settle(300);
  EXPECT_TRUE(boxes.Entries().empty());
  ASSERT_TRUE(fs::exists(pdf));
  const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "'");
  EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +1\n"))) << info;
  const fs::path page = folder / "page";
  const std::string command = "pdftoppm -png -r 40 -singlefile '" + pdf.string() + "' '" + page.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const QImage printed(QString::fromStdString(page.string() + ".png"));
  ASSERT_FALSE(printed.isNull());
  EXPECT_GT(printed.width(), printed.height()) << "landscape";
  EXPECT_GT(gui_testing::DistinctColourCount(printed.convertToFormat(QImage::Format_RGB32)), 8u) << "not blank";
  printed.save(QString::fromStdString(gui_testing::TestPictureFile("printed_to_pdf.png").string()));

  // That printout's choices (rulers now) are the copies' too.
  EXPECT_NE(copied(), copyBefore);
}

// A printout to a file of the system's special folders fails and says so;
// Ctrl+P then proposes no file, and "..." opens the save dialog in an
// ordinary folder, telling the types of the files it lists by their names
// (it never reads them: a special file can block a read for good). The
// dialog's caption is "Print"; the file field's tool-tip shows the file
// chosen.
void FailedTargetNotProposedAgain() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  const fs::path special = "/proc/x.pdf";
  // File > "&Print..." (Ctrl+P).
  EXPECT_EQ(window.Menus().Print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  const auto ctrlP = [&] { window.Menus().Print->trigger(); };
  runtime::TMessageBoxRecorder boxes;
  EXPECT_TRUE(AnswerModal<reports::gui::TPrintCopyDialog>(ctrlP, [&](reports::gui::TPrintCopyDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Print");
    EXPECT_EQ(dialog.edPrintFile->toolTip().toStdString(), "The file is asked for at printing");
    dialog.chkPrintToFile->setChecked(true);
    EXPECT_TRUE(AnswerModal<QFileDialog>([&] { QTest::mouseClick(dialog.btnPrintFile, Qt::LeftButton); },
                                         [&](QFileDialog& files) { SaveAs(files, special); }));
    EXPECT_EQ(dialog.PrintFileName(), special.string());
    EXPECT_EQ(dialog.edPrintFile->toolTip().toStdString(), special.string()) << "the file chosen";
    dialog.grab().save(QString::fromStdString(gui_testing::TestPictureFile("print_dialog_file_chosen.png").string()));
    QTest::mouseClick(dialog.btnPrint, Qt::LeftButton);
  }));
  gui_testing::Settle(300);
  ASSERT_EQ(boxes.Entries().size(), 1u) << "the failure is told";
  EXPECT_NE(boxes.Entries()[0].Text.find(special.string()), std::string::npos) << boxes.Entries()[0].Text;

  // A PNG picture in a file without extension: the dialog does not read it
  // to tell its type (the default of Qt's dialog does).
  const fs::path ordinary = reports::gui::DefaultPrintFolder();
  const fs::path named = sample.Settings.Path() / "picture";
  ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(named.string()), "PNG"));
  QString startFolder;
  QString namedType;
  EXPECT_TRUE(AnswerModal<reports::gui::TPrintCopyDialog>(ctrlP, [&](reports::gui::TPrintCopyDialog& dialog) {
    EXPECT_EQ(dialog.PrintFileName(), "") << "the failed file is not proposed again";
    if (!reports::gui::TPrintCopyDialog::IsPrinterAvailable()) {
      EXPECT_TRUE(dialog.PrintToFile());
    }
    dialog.chkPrintToFile->setChecked(true);
    EXPECT_TRUE(AnswerModal<QFileDialog>([&] { QTest::mouseClick(dialog.btnPrintFile, Qt::LeftButton); },
                                         [&](QFileDialog& files) {
                                           startFolder = files.directory().absolutePath();
                                           if (files.iconProvider() != nullptr)
                                             namedType = files.iconProvider()->type(
                                                 QFileInfo(QString::fromStdString(named.string())));
                                           files.reject();
                                         }));
    dialog.reject();
  }));
  EXPECT_TRUE(reports::gui::IsOrdinaryFolder(startFolder.toStdString())) << startFolder.toStdString();
  EXPECT_FALSE(startFolder.startsWith("/proc")) << startFolder.toStdString();
  EXPECT_EQ(fs::path(startFolder.toStdString()), ordinary);
  EXPECT_FALSE(namedType.isEmpty());
  EXPECT_NE(namedType, QMimeDatabase().mimeTypeForName("image/png").comment()) << "told by the name alone";
  EXPECT_EQ(boxes.Entries().size(), 1u);
}

TEST(PrintChoicesWindow, DISABLED_FailedTargetInChild) { FailedTargetNotProposedAgain(); }

TEST(PrintChoicesWindow, AFailedTargetIsNotProposedAgainAndTheFileDialogStartsInAnOrdinaryFolder) {
  test_support::RunInPrivateXServer("PrintChoicesWindow.DISABLED_FailedTargetInChild", "1280x1024x24");
}

TEST(PrintChoicesWindow, DISABLED_InChild) { PrintChoices(); }

TEST(PrintChoicesWindow, AFailedPrintChangesNothingAndAPrintGoesToAPdfFile) {
  test_support::RunInPrivateXServer("PrintChoicesWindow.DISABLED_InChild", "1280x1024x24");
}

}  // namespace print_choices
}  // namespace
}  // namespace vrk::app
