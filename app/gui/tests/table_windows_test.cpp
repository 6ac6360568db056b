// The project's information and table windows as a user opens them, in the
// main window under a private X server, on the 2D reference project: the
// project manager's "General project information", "Calculation
// information" and "Load information" (the footing has no loads).
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QImage>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/project_manager_dialog.h"
#include "app/gui/tests/program_preparation.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"
#include "tables/gui/model_table_form.h"
#include "tables/gui/tree_data_form.h"
#include "test_support/private_xserver.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

fs::path PictureFile(const std::string& name) {
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  return fs::path(folder != nullptr ? folder : ::testing::TempDir()) / name;
}

// The number of colours in every second pixel of the image.
std::size_t ColourCount(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours.size();
}

// Every text of the model's items, depth first.
void CollectTexts(const QAbstractItemModel& model, const QModelIndex& parent, std::vector<std::string>& texts) {
  for (int r = 0; r < model.rowCount(parent); ++r)
    for (int c = 0; c < model.columnCount(parent); ++c) {
      const QModelIndex index = model.index(r, c, parent);
      texts.push_back(model.data(index, Qt::DisplayRole).toString().toStdString());
      if (c == 0) CollectTexts(model, index, texts);
    }
}

bool HasText(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

// The window of the kind that appeared since "before".
template <class TWindow>
TWindow* NewWindow(const QWidget& owner, const std::set<TWindow*>& before) {
  for (TWindow* window : owner.findChildren<TWindow*>())
    if (!before.contains(window)) return window;
  return nullptr;
}

template <class TWindow>
std::set<TWindow*> WindowsOf(const QWidget& owner) {
  const QList<TWindow*> list = owner.findChildren<TWindow*>();
  return std::set<TWindow*>(list.begin(), list.end());
}

void CheckProjectManagerInformation() {
  opened_project_testing::TFootingCopy footing;
  files::testing::TTempFolder settings;
  runtime::TUserRegistry::SetDefaultFile(settings.Path() / "registry.json");
  gui_testing::PrepareTestProgram(files::pt2DX);
  materials::CreateOutputMaterialClient(true, false);
  StartValues().CalledFromInput = true;
  auto window = std::make_unique<TQovOutMainForm>();
  window->resize(1000, 700);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  std::string path = footing.ProjectFile();
  int step = -1;
  int callType = 6;
  ASSERT_TRUE(files::TProjectDir::CanGetProjectFile(path, step, callType));
  ASSERT_TRUE(window->CheckProjectBeforeOpen(path, step, callType));
  ASSERT_TRUE(window->OpenSelectedProject(path, step, callType));
  QTest::qWait(500);

  // "Project manager", the project's entry, then its pop-up entries.
  gui::TFrmOutputProjectManagerDialog* manager = window->ProjectManagerDialog();
  ASSERT_NE(manager, nullptr);
  manager->OnUpdate();
  manager->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(manager));
  ASSERT_GT(manager->trvProjectTree()->topLevelItemCount(), 0);
  manager->trvProjectTree()->setCurrentItem(manager->trvProjectTree()->topLevelItem(0));

  const auto openTree = [&](QAction* entry, const std::string& picture) -> tables::gui::TTreeDataForm* {
    const auto before = WindowsOf<tables::gui::TTreeDataForm>(*manager);
    entry->trigger();
    tables::gui::TTreeDataForm* form = NewWindow(*manager, before);
    if (form == nullptr) return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    QTest::qWait(100);
    const QImage shot = form->grab().toImage();
    shot.save(QString::fromStdString(PictureFile(picture).string()));
    EXPECT_GT(ColourCount(shot), 4u) << picture << ": a drawn window";
    return form;
  };

  tables::gui::TTreeDataForm* general = openTree(manager->mnuPopupGeneralInformation(), "general_information.png");
  ASSERT_NE(general, nullptr);
  std::vector<std::string> texts;
  CollectTexts(*general->TreeMain->model(), {}, texts);
  EXPECT_TRUE(HasText(texts, "6-Noded"));
  EXPECT_TRUE(HasText(texts, "Plane strain"));
  EXPECT_TRUE(HasText(texts, "footing2d"));

  tables::gui::TTreeDataForm* calculation =
      openTree(manager->mnuPopupCalculationInformation(), "calculation_information.png");
  ASSERT_NE(calculation, nullptr);
  texts.clear();
  CollectTexts(*calculation->TreeMain->model(), {}, texts);
  EXPECT_FALSE(texts.empty());

  // The footing carries no loads: the manager says so, and no window opens.
  runtime::TMessageBoxRecorder boxes;
  const auto beforeTables = WindowsOf<tables::gui::TFrmModelTable>(*manager);
  manager->mnuLoadInformation()->trigger();
  EXPECT_EQ(NewWindow(*manager, beforeTables), nullptr);
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, "There is no load information to show");
  window.reset();
}

TEST(TableWindows, DISABLED_ProjectManagerInformationInChild) { CheckProjectManagerInformation(); }

TEST(TableWindows, ProjectManagerInformation) {
  test_support::RunInPrivateXServer("TableWindows.DISABLED_ProjectManagerInformationInChild", "1024x768x24");
}

}  // namespace
}  // namespace vrk::app
