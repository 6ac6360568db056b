// Copies, printouts and exports of the active view as a new user makes
// them, in the main window under a private X server with samples/footing2d:
// "Copy to clipboard" puts the view's picture on the clipboard (read back
// through QClipboard, not one colour), "Export to file" writes a PNG that
// QImage reads (and the save dialog asks before it replaces a file),
// "Print" (and File > "&Print...") asks the print dialog and prints the view
// on one page of a PDF that pdftoppm turns into a page that is not blank.
// The five controls are offered exactly while the active view makes
// pictures: a model view and a chart of cross-section curves, not a table.
// The curves along a section drawn upwards run from its first point A.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/tests/modal_answer.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "curves/charts/graph.h"
#include "curves/charts/graph_type_state.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "reports/gui/print_copy_dialog.h"
#include "runtime/gui/value_edit.h"
#include "test_support/private_xserver.h"
#include "views/gui/cross_section_dialogs.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "visualization/print_record.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// Runs "act" while "answer" is given the modal window of class T once it
// is up, which it must come.
template <class T>
void WithModal(const std::function<void()>& act, const std::function<void(T&)>& answer) {
  EXPECT_TRUE(gui_testing::AnswerModal<T>(act, answer)) << "the " << T::staticMetaObject.className() << " came up";
}

// Types the file's path into the save dialog as a user would.
void TypeFileName(QFileDialog& dialog, const fs::path& file) {
  auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr) << "Qt's own save dialog";
  name->setText(QString::fromStdString(file.string()));
}

bool Offered(const QAction* action) { return action->isVisible() && action->isEnabled(); }

void ExpectPrintControls(TQovOutMainForm& window, bool offered, const char* what) {
  const gui::TMainWindowMenus& menus = window.Menus();
  for (const QAction* action : {menus.btnCopy, menus.btnPrint, menus.btnExport, menus.Print, menus.ExportToFile})
    EXPECT_EQ(Offered(action), offered) << what << ": " << action->text().toStdString();
}

// A picture of the view: of the fixed picture size, and more than a blank.
void ExpectPicture(const QImage& image, const char* what) {
  ASSERT_FALSE(image.isNull()) << what;
  EXPECT_EQ(image.width(), visualization::kViewImageWidth) << what;
  EXPECT_EQ(image.height(), visualization::kViewImageHeight) << what;
  EXPECT_GT(gui_testing::DistinctColourCount(image.convertToFormat(QImage::Format_RGB32)), 8u) << what;
}

void CopyPrintAndExport() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  const gui::TMainWindowMenus& menus = window.Menus();
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  ExpectPrintControls(window, true, "model view");
  EXPECT_EQ(menus.Print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("print_controls.png").string()));

  // Copy: the picture on the clipboard.
  QGuiApplication::clipboard()->clear();
  menus.btnCopy->trigger();
  gui_testing::Settle(200);
  ExpectPicture(QGuiApplication::clipboard()->image(), "copied model view");
  QGuiApplication::clipboard()->image().save(
      QString::fromStdString(gui_testing::TestPictureFile("copied_model_view.png").string()));

  // Export: the save dialog names the file; the PNG reads back.
  const fs::path png = sample.Settings.Path() / "model view.png";
  const auto exportTo = [&](const std::function<void(QFileDialog&)>& answer) {
    WithModal<QFileDialog>([&] { menus.btnExport->trigger(); }, answer);
  };
  exportTo([&](QFileDialog& dialog) {
    TypeFileName(dialog, png);
    // Its OK (QFileDialog keeps accept to itself).
    static_cast<QDialog&>(dialog).accept();
  });
  QImage exported(QString::fromStdString(png.string()));
  ExpectPicture(exported, "exported model view");
  const auto written = fs::last_write_time(png);
  const auto size = fs::file_size(png);
  // A second export to the same file asks first; "No" keeps the file.
  bool asked = false;
  exportTo([&](QFileDialog& dialog) {
    const QPointer<QFileDialog> shown(&dialog);
    QTimer::singleShot(200, [&asked, shown] {
      if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = true;
        if (QAbstractButton* no = question->button(QMessageBox::No))
          no->click();
        else
          question->reject();
      }
      if (shown) QTimer::singleShot(100, shown.data(), &QDialog::reject);
    });
    TypeFileName(dialog, png);
    // Its OK (QFileDialog keeps accept to itself).
    static_cast<QDialog&>(dialog).accept();
  });
  gui_testing::Settle(400);
  EXPECT_TRUE(asked) << "the dialog asks before it replaces the file";
  EXPECT_EQ(fs::last_write_time(png), written);
  EXPECT_EQ(fs::file_size(png), size);

  // Print: the print dialog, then one page of a PDF; Cancel prints nothing.
  const fs::path pdf = sample.Settings.Path() / "model view.pdf";
  window.Printer().setOutputFormat(QPrinter::PdfFormat);
  window.Printer().setOutputFileName(QString::fromStdString(pdf.string()));
  WithModal<reports::gui::TPrintCopyDialog>([&] { menus.Print->trigger(); },
                                            [](reports::gui::TPrintCopyDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(fs::exists(pdf)) << "cancelled";
  WithModal<reports::gui::TPrintCopyDialog>(
      [&] { menus.btnPrint->trigger(); },
      [](reports::gui::TPrintCopyDialog& dialog) {
        EXPECT_TRUE(dialog.btnSetup->isVisible());
        dialog.grab().save(QString::fromStdString(gui_testing::TestPictureFile("print_dialog.png").string()));
        dialog.accept();
      });
  ASSERT_TRUE(fs::exists(pdf));
  const fs::path page = sample.Settings.Path() / "page";
  const std::string command = "pdftoppm -png -r 40 -singlefile \"" + pdf.string() + "\" \"" + page.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  QImage printed(QString::fromStdString(page.string() + ".png"));
  ASSERT_FALSE(printed.isNull());
  EXPECT_GT(printed.width(), printed.height()) << "landscape";
  EXPECT_GT(gui_testing::DistinctColourCount(printed.convertToFormat(QImage::Format_RGB32)), 8u) << "not blank";
  printed.save(QString::fromStdString(gui_testing::TestPictureFile("printed_model_view.png").string()));

  // A section drawn upwards, from A = (10, 0) to (10, 10), and its curves:
  // they run from A, as the section's views mark it.
  QAction* group = model->MenuItem("mnuLineCrossSection");
  ASSERT_NE(group, nullptr);
  group->trigger();
  auto* form = dynamic_cast<views::gui::TFrmCrossSectionPoints*>(model->NewSectionForm());
  ASSERT_NE(form, nullptr);
  const double values[] = {10, 0, 10, 10};
  for (int i = 0; i < 4; ++i) {
    form->Edits()[static_cast<std::size_t>(i)]->SetValue(values[i]);
    form->Edits()[static_cast<std::size_t>(i)]->InterpretText();
  }
  QTest::mouseClick(form->OkButton(), Qt::LeftButton);
  gui_testing::Settle(1000);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(section, nullptr);
  ExpectPrintControls(window, true, "cross-section view");
  QAction* curvesEntry = section->MenuItem("mnuCSCurve");
  ASSERT_NE(curvesEntry, nullptr);
  WithModal<curves::gui::TFormSelectSteps>([&] { curvesEntry->trigger(); },
                                           [](curves::gui::TFormSelectSteps& dialog) {
                                             dialog.Frame()->SelectAll();
                                             dialog.accept();
                                           });
  gui_testing::Settle(800);
  auto* chart = dynamic_cast<curves::gui::TFormCSCurves*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(chart, nullptr);
  const curves::TCrossSectionCurvesData& stored = chart->Graph().CsCurveGraphState()->CrossSectionCurvesData();
  ASSERT_FALSE(stored.CrossSectionGeometries.empty());
  for (const curves::TCrossSectionCurveGroups& groups : stored.CrossSectionGeometries) {
    ASSERT_FALSE(groups.empty());
    ASSERT_FALSE(groups.front().Segments.empty());
    const curves::TCrossSectionCurvePoint& first = groups.front().Segments.front().front();
    EXPECT_EQ(first.Distance, 0);
    EXPECT_NEAR(first.Position.Y, 0, 1e-9) << "length 0 at A, the bottom";
    for (const auto& group : groups)
      for (const auto& segment : group.Segments)
        for (const auto& point : segment) EXPECT_NEAR(point.Distance, point.Position.Y, 1e-9);
  }
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("upward_section_curves.png").string()));
  // A chart is copied too.
  ExpectPrintControls(window, true, "cross-section curves");
  QGuiApplication::clipboard()->clear();
  menus.btnCopy->trigger();
  gui_testing::Settle(200);
  ExpectPicture(QGuiApplication::clipboard()->image(), "copied chart");
  QGuiApplication::clipboard()->image().save(
      QString::fromStdString(gui_testing::TestPictureFile("copied_chart.png").string()));

  // A table makes no picture: the controls go.
  section->MainViewButtonClicked(views::gui::TFrmMDIViewBase::TMainViewButton::mvbTable);
  gui_testing::Settle(600);
  ASSERT_NE(window.MdiArea()->currentSubWindow(), section);
  ASSERT_EQ(dynamic_cast<views::gui::TFrmVisualization*>(window.MdiArea()->currentSubWindow()), nullptr);
  ExpectPrintControls(window, false, "table");
}

TEST(ViewPicturesWindow, DISABLED_CopyPrintAndExportInChild) { CopyPrintAndExport(); }

TEST(ViewPicturesWindow, CopyPrintAndExport) {
  test_support::RunInPrivateXServer("ViewPicturesWindow.DISABLED_CopyPrintAndExportInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
