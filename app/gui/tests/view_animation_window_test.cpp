// An animation made as a new user would, in the main window under a
// private X server: samples/footing2d opened, the model view's "Create
// animation..." (Tools menu) shows the settings dialog; three steps chosen,
// the run draws each from a copy of the view, and the video holds three
// frames that differ, each with the legend (the total displacements shown)
// and the step in its title.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/window_pictures.h"
#include "app/start_handler.h"
#include "curves/gui/step_selection_dialog.h"
#include "export/gui/animation_run.h"
#include "export/gui/animation_settings_dialog.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "materials/client/material_client.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "reports/report_information.h"
#include "reports/report_registration.h"
#include "runtime/user_registry.h"
#include "test_support/private_xserver.h"
#include "test_support/requirements.h"
#include "views/gui/frm_visualization.h"
#include "views/view_factory.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> AnimationCommandOutput(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return output;
}

// The entry of the menu bar's shown menus with this object name, or null.
QAction* AnimationMenuEntry(TQovOutMainForm& window, const char* name) {
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible())
      for (QAction* entry : top->menu()->actions())
        if (entry->objectName() == name) return entry;
  return nullptr;
}

// Leaves the first three step rows of the dialog's step tree ticked.
int TickThreeSteps(exports::gui::TFrmAnimationSettings& dialog) {
  curves::gui::TFrameSelectSteps& frame = *dialog.FrameSelectSteps;
  frame.SelectNone();
  QStandardItemModel& model = *frame.Model();
  int ticked = 0;
  for (int r = 0; r < model.rowCount() && ticked < 3; ++r) {
    QStandardItem* phase = model.item(r, 0);
    for (int c = 0; phase != nullptr && c < phase->rowCount() && ticked < 3; ++c)
      if (QStandardItem* step = phase->child(c, 0); step != nullptr && step->isCheckable()) {
        step->setCheckState(Qt::Checked);
        ++ticked;
      }
  }
  return static_cast<int>(frame.CreateSelectedStepsList().size());
}

void CheckAnimationAsANewUser() {
  files::testing::TTempFolder project;
  fs::copy(fs::path(VRK_SOURCE_DIR) / "samples/footing2d", project.Path(), fs::copy_options::recursive);
  files::testing::TTempFolder settings, cache, videos;
  ::setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  model::InitializeDataModelTexts();
  gui_testing::PrepareTestProgram(files::pt2DX);
  materials::RegisterSoilMaterialClass();
  materials::CreateOutputMaterialClient(true, false);
  StartValues().CalledFromInput = true;
  auto window = std::make_unique<TQovOutMainForm>();
  window->resize(1200, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  std::string path = (project.Path() / "footing2d.v2dx").string();
  int step = -1;
  int callType = 6;
  ASSERT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
  ASSERT_TRUE(window->CheckProjectBeforeOpen(path, step, callType));
  ASSERT_TRUE(window->OpenSelectedProject(path, step, callType));
  QTest::qWait(800);

  // The total displacements, a plot with a legend, as the user picks it.
  views::gui::TFrmVisualization* form = window->ActivePlotForm();
  ASSERT_NE(form, nullptr);
  const reports::TReportInformationList& catalogue = reports::OutputReportInfoManager()->ReportInformationList();
  const int total = catalogue.IndexOfID(views::kReportTotalDisplacements);
  ASSERT_GE(total, 0);
  form->ReportMenuClick(catalogue.Items(total), 0);
  QTest::qWait(300);

  QAction* entry = AnimationMenuEntry(*window, "mnuCreateAnimation");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isVisible() && entry->isEnabled());
  EXPECT_EQ(entry->text(), "Create animation...");

  // The dialog as the user sees it, then three steps, a small frame and a
  // target of our own; OK. The question at the end is answered No.
  const fs::path target = videos.Path() / "footing2d.avi";
  bool dialogSeen = false, finishedAsked = false;
  std::function<void()> drive = [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = dynamic_cast<exports::gui::TFrmAnimationSettings*>(modal); dialog != nullptr && !dialogSeen) {
      dialogSeen = true;
      const QImage shot = dialog->grab().toImage();
      shot.save(QString::fromStdString(gui_testing::TestPictureFile("footing2d_animation_dialog.png").string()));
      EXPECT_GT(gui_testing::DistinctColourCount(shot), 4u) << "a drawn dialog";
      EXPECT_EQ(fs::path(dialog->edtFilename->text().toStdString()), project.Path() / "footing2d.avi")
          << "beside the project";
      EXPECT_EQ(TickThreeSteps(*dialog), 3);
      dialog->edtFilename->setText(QString::fromStdString(target.string()));
      dialog->cbLockAspect->setChecked(false);
      dialog->edtImageWidth->setText("320");
      dialog->edtImageHeight->setText("240");
      dialog->cbLegend->setChecked(true);
      dialog->cbTitle->setChecked(true);
      dialog->cbShowAnimation->setChecked(false);
      EXPECT_TRUE(dialog->butOK->isEnabled()) << dialog->Hint().toStdString();
      dialog->butOK->click();
    } else if (auto* box = dynamic_cast<QMessageBox*>(modal); box != nullptr) {
      finishedAsked = box->text().contains("Animation is finished");
      EXPECT_TRUE(finishedAsked) << box->text().toStdString();
      box->button(QMessageBox::No) != nullptr ? box->button(QMessageBox::No)->click() : box->reject();
    }
    QTimer::singleShot(100, drive);
  };
  QTimer::singleShot(100, drive);
  entry->trigger();
  drive = [] {};
  QTest::qWait(200);
  EXPECT_TRUE(dialogSeen);
  EXPECT_TRUE(finishedAsked);
  ASSERT_TRUE(fs::exists(target));

  if (!VRK_AVAILABLE(std::system("ffprobe -version >/dev/null 2>&1") == 0, "ffprobe")) return;
  EXPECT_EQ(AnimationCommandOutput("ffprobe -v error -count_frames -show_entries stream=nb_read_frames,width,height "
                                   "-of default=noprint_wrappers=1 '" +
                                   target.string() + "'"),
            "width=320\nheight=240\nnb_read_frames=3\n");
  // Each frame as a picture: drawn (many colours), and all three differ.
  files::testing::TTempFolder frames;
  ASSERT_TRUE(AnimationCommandOutput("ffmpeg -v error -i '" + target.string() + "' '" +
                                     (frames.Path() / "frame%d.png").string() + "'"));
  std::set<QByteArray> distinct, titles;
  for (int i = 1; i <= 3; ++i) {
    const QImage frame(QString::fromStdString((frames.Path() / ("frame" + std::to_string(i) + ".png")).string()));
    ASSERT_FALSE(frame.isNull()) << i;
    EXPECT_GT(gui_testing::DistinctColourCount(frame), 8u) << "frame " << i << " is drawn";
    // The legend right of the plot: its coloured boxes, where a plot
    // without legend leaves the background.
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> legend;
    for (int y = 0; y < rgb.height() / 2; ++y)
      for (int x = rgb.width() * 3 / 5; x < rgb.width(); ++x) {
        const QColor colour(rgb.pixel(x, y));
        if (colour.saturation() > 128) legend.insert(rgb.pixel(x, y));
      }
    EXPECT_GT(legend.size(), 8u) << "frame " << i << " shows the legend";
    // The title below the plot names the step: its rows differ from frame
    // to frame.
    const int top = rgb.height() * 3 / 5;
    titles.insert(
        QByteArray(reinterpret_cast<const char*>(rgb.constScanLine(top)), rgb.bytesPerLine() * (rgb.height() - top)));
    frame.save(QString::fromStdString(
        gui_testing::TestPictureFile("footing2d_animation_frame" + std::to_string(i) + ".png").string()));
    distinct.insert(QByteArray(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes()));
  }
  EXPECT_EQ(distinct.size(), 3u) << "the frames differ";
  EXPECT_EQ(titles.size(), 3u) << "the step in the title differs";
  window.reset();
  ::unsetenv("XDG_CACHE_HOME");
  materials::FreeMaterialClient();
}

TEST(ViewAnimationWindow, DISABLED_AsANewUserInChild) { CheckAnimationAsANewUser(); }

TEST(ViewAnimationWindow, AsANewUser) {
  test_support::RunInPrivateXServer("ViewAnimationWindow.DISABLED_AsANewUserInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
