// "Export to file" of a chart as a new user makes it, in the main window
// under a private X server with samples/footing2d: the curves manager's
// chart of a node (the model view's "Create chart") and a cross section's
// curves. The save dialog offers the raster formats beside SVG; the file
// holds the format its name says (a ".png" is a PNG that QImage reads, a
// ".jpg" a JPEG, an ".svg" SVG) and a name without an extension gets the
// chosen filter's; the picture holds the chart's legend.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
#include "app/output_project_manager.h"
#include "curves/gui/chart_view.h"
#include "curves/gui/curve_chart.h"
#include "curves/gui/curve_chart_data.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "results/datamodel/data_model.h"
#include "runtime/message_box.h"
#include "test_support/private_xserver.h"
#include "views/gui/cross_section_dialogs.h"
#include "views/gui/frm_visualization_cross_section.h"

namespace vrk::app {
namespace {
namespace chart_export {

namespace fs = std::filesystem;

using gui_testing::AnswerModal;

QByteArray Head(const fs::path& file, int bytes) {
  QFile in(QString::fromStdString(file.string()));
  return in.open(QIODevice::ReadOnly) ? in.read(bytes) : QByteArray();
}

// File > "Export to file" with "name" typed and "filter" chosen (empty:
// the one the dialog proposes); the filters the dialog offered.
QStringList ExportChart(TQovOutMainForm& window, const fs::path& file, const QString& filter = {}) {
  QStringList offered;
  EXPECT_TRUE(AnswerModal<QFileDialog>([&] { window.Menus().ExportToFile->trigger(); },
                                       [&](QFileDialog& dialog) {
                                         offered = dialog.nameFilters();
                                         // The filter picked from the dialog's list.
                                         auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
                                         ASSERT_NE(types, nullptr);
                                         if (const int at = types->findText(filter); !filter.isEmpty() && at >= 0) {
                                           types->setCurrentIndex(at);
                                           emit types->activated(at);
                                           emit types->textActivated(filter);
                                         }
                                         auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
                                         ASSERT_NE(name, nullptr) << "Qt's own save dialog";
                                         name->setText(QString::fromStdString(file.string()));
                                         static_cast<QDialog&>(dialog).accept();
                                       }));
  gui_testing::Settle(200);
  return offered;
}

// The share of the chart picture's pixels that differ from the same
// picture drawn without the legend: the legend's part.
double LegendShare(const QImage& exported, curves::gui::TVisualizationCurveChart& chart,
                   const curves::ICurvesProject* project) {
  visualization::TPrintRecord record;
  record.PrintFrame = true;
  record.PrintTitle = true;
  record.PrintLegend = false;
  record.FontScaling = 150;
  const QImage bare = curves::gui::ChartToImage(chart, project, record).convertToFormat(QImage::Format_RGB32);
  const QImage shown = exported.convertToFormat(QImage::Format_RGB32);
  if (bare.size() != shown.size()) return 0;
  int differing = 0;
  for (int y = 0; y < shown.height(); y += 2)
    for (int x = 0; x < shown.width(); x += 2) differing += bare.pixel(x, y) != shown.pixel(x, y);
  return differing / (shown.width() * shown.height() / 4.0);
}

void ChartExports() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  TOutputProjectManager* project = window.GetActiveProject();
  ASSERT_NE(project, nullptr);
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  const fs::path folder = sample.Settings.Path();

  // The curves manager's chart of a node.
  ASSERT_TRUE(model->CurveHooks.CreateChart);
  model->CurveHooks.CreateChart(&project->Data().Nodes()[220], nullptr);
  gui_testing::Settle(1000);
  auto* chart = dynamic_cast<curves::gui::TFrmChart*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(window.Menus().ExportToFile->isEnabled());

  const QStringList offered = ExportChart(window, folder / "chart.png");
  for (const char* format : {"*.svg", "*.png", "*.jpg", "*.bmp"})
    EXPECT_TRUE(offered.join(' ').contains(format)) << format << " in " << offered.join(' ').toStdString();
  EXPECT_EQ(Head(folder / "chart.png", 8), QByteArray("\x89PNG\r\n\x1a\n", 8)) << "a PNG, as its name says";
  const QImage png(QString::fromStdString((folder / "chart.png").string()));
  ASSERT_FALSE(png.isNull());
  png.save(QString::fromStdString(gui_testing::TestPictureFile("exported_chart.png").string()));
  EXPECT_GT(LegendShare(png, chart->Chart(), &chart->ChartData().Project()), 0.001) << "the legend is drawn";

  ExportChart(window, folder / "chart.jpeg");
  EXPECT_EQ(Head(folder / "chart.jpeg", 3), QByteArray("\xff\xd8\xff", 3)) << "a JPEG";
  ExportChart(window, folder / "chart.svg");
  const QByteArray svg = Head(folder / "chart.svg", 1 << 24);
  EXPECT_TRUE(svg.contains("<svg")) << "SVG";
  EXPECT_TRUE(svg.contains(QByteArray::fromStdString(chart->Graph().Curve(0).CurveTitle))) << "its legend";
  // No extension: the chosen filter's.
  ExportChart(window, folder / "plain", offered.filter("bmp").value(0));
  EXPECT_EQ(Head(folder / "plain.bmp", 2), QByteArray("BM"));
  // A picture type the chart is not written as: told, and the dialog asks
  // again (cancelled here); no file under another extension.
  {
    runtime::TMessageBoxRecorder boxes;
    int asked = 0;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      if (++asked == 1) {
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString((folder / "c3.gif").string()));
        static_cast<QDialog*>(dialog)->accept();
      } else {
        dialog->reject();
      }
    });
    answer.start();
    window.Menus().ExportToFile->trigger();
    answer.stop();
    EXPECT_EQ(asked, 2) << "asked again";
    ASSERT_EQ(boxes.Entries().size(), 1u) << "told";
    EXPECT_NE(boxes.Entries()[0].Text.find("c3.gif"), std::string::npos) << boxes.Entries()[0].Text;
    EXPECT_FALSE(fs::exists(folder / "c3.gif.svg"));
    EXPECT_FALSE(fs::exists(folder / "c3.gif"));
  }

  // A cross section's curves, as PNG.
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(300);
  QAction* line = model->MenuItem("mnuLineCrossSection");
  ASSERT_NE(line, nullptr);
  line->trigger();
  ASSERT_NE(model->NewSectionForm(), nullptr);
  QTest::mouseClick(model->NewSectionForm()->OkButton(), Qt::LeftButton);
  gui_testing::Settle(1000);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(section, nullptr);
  EXPECT_TRUE(AnswerModal<curves::gui::TFormSelectSteps>(
      [&] { section->MenuItem("mnuCSCurve")->trigger(); },
      [](curves::gui::TFormSelectSteps& dialog) {
        dialog.grab().save(QString::fromStdString(gui_testing::TestPictureFile("select_steps.png").string()));
        dialog.Frame()->SelectAll();
        dialog.accept();
      }));
  gui_testing::Settle(1000);
  ASSERT_NE(dynamic_cast<curves::gui::TFormCSCurves*>(window.MdiArea()->currentSubWindow()), nullptr);
  ExportChart(window, folder / "section curves.png");
  EXPECT_EQ(Head(folder / "section curves.png", 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
  const QImage curves(QString::fromStdString((folder / "section curves.png").string()));
  EXPECT_FALSE(curves.isNull());
  curves.save(QString::fromStdString(gui_testing::TestPictureFile("exported_section_curves.png").string()));
  ExportChart(window, folder / "section curves.svg");
  EXPECT_TRUE(Head(folder / "section curves.svg", 1 << 24).contains("Footing load [Phase_2]")) << "its legend";
}

TEST(ChartExportWindow, DISABLED_InChild) { ChartExports(); }

TEST(ChartExportWindow, AChartIsExportedInTheFormatItsNameSaysWithItsLegend) {
  test_support::RunInPrivateXServer("ChartExportWindow.DISABLED_InChild", "1280x1024x24");
}

}  // namespace chart_export
}  // namespace
}  // namespace vrk::app
