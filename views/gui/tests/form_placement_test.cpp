// The forms that keep their place: each one moved and closed opens again
// where it was left, stored per user under its class name (the hint box
// keeps the size it gives itself); the settings dialog opens large enough
// for its tab strip the first time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/phases/phase_data.h"
#include "plot/color_table.h"
#include "plot/opengl_support.h"
#include "runtime/gui/form_placement.h"
#include "runtime/user_registry.h"
#include "views/gui/grid_result_size_form.h"
#include "views/gui/hint_box.h"
#include "views/gui/histogram_form.h"
#include "views/gui/phase_tree_form.h"
#include "views/gui/plastic_points_dialog.h"
#include "views/gui/select_structure_form.h"
#include "views/gui/settings_dialog.h"
#include "views/gui/stored_views_form.h"
#include "views/output_view_list.h"
#include "views/stored_views.h"

namespace vrk::views {
namespace {

using gui::TGridResultSizeForm;
using gui::TPhaseTreeForm;
using gui::TSelectStructureForm;

// Builds real forms, moves them and destroys them, then checks what the user registry holds and
// where the next form of the same class opens. The fixture points the default registry at a
// temporary file before each test and removes that file afterwards, so one test's places don't
// reach the next. Within a test the file is the only link between a destroyed form and its
// successor, so the first must be gone before the second is made. The remaining fixture members
// serve as constructor arguments for the forms.
class FormPlacement : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { plot::InitColorTable(); }
  void SetUp() override { runtime::TUserRegistry::SetDefaultFile(FFile); }
  void TearDown() override {
    // The default goes back to an empty path before the file is deleted. Removing a file that was
    // never written is not an error, so a test that stores nothing also tears down normally.
    runtime::TUserRegistry::SetDefaultFile({});
    std::filesystem::remove(FFile);
  }
  std::filesystem::path FFile = std::filesystem::path(::testing::TempDir()) / "form_placement_registry.json";
  // Declared ahead of FRender and FColors, whose initialisers take it; moving it below them would
  // hand them an unconstructed store. Its own file name keeps it apart from the placements.
  runtime::TUserRegistry FSettingsStore{std::filesystem::path(::testing::TempDir()) / "form_placement_settings.json"};
  plot::TOpenGLSupport FSupport;
  plot::TOpenGLRenderSettings FRender{FSupport, FSettingsStore};
  plot::TColorManager FColors{FSettingsStore};
  model::TPhaseDataList FPhases;
  TStoredViewList FStoredViews;
  TOutputViewList FViewList{nullptr};
  std::filesystem::path FStoredViewsFile = std::filesystem::path(::testing::TempDir()) / "form_placement.vws";
};

TEST_F(FormPlacement, EachFormOpensWhereItWasLeft) {
  struct TCase {
    const char* ClassName;
    std::function<std::unique_ptr<QWidget>()> Make;
    // True when only the position comes back and the form is expected at its designed size again.
    bool KeepsItsSize;
  };
  const std::vector<TCase> cases = {
      {"TFormHistogram", [] { return std::make_unique<TFormHistogram>(nullptr); }, false},
      {"TSelectStructureForm",
       [] { return std::make_unique<TSelectStructureForm>(nullptr, std::set<model::TStructureType>{model::fsPlate}); },
       false},
      {"TGridResultSizeForm", [] { return std::make_unique<TGridResultSizeForm>(nullptr); }, true},
      {"TPhaseTreeForm", [this] { return std::make_unique<TPhaseTreeForm>(nullptr, FPhases); }, false},
      {"TFrmSettingsDialog",
       [this] { return std::make_unique<TFrmSettingsDialog>(nullptr, &FRender, &FColors, TGraphicsCapabilities{}); },
       false},
      {"TStoredViewsForm",
       [this] { return std::make_unique<gui::TStoredViewsForm>(FStoredViews, FViewList, FStoredViewsFile, nullptr); },
       false},
      {"TFrmPlasticPointsDialog", [] { return std::make_unique<TFrmPlasticPointsDialog>(nullptr, 0); }, false},
      // The hint box's size follows what it shows.
      {"TFormHintBox", [] { return std::make_unique<gui::TFormHintBox>(nullptr); }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ClassName);
    std::unique_ptr<QWidget> form = c.Make();
    const QSize designed = form->size();
    // The added 40 and 30 make a restored size distinguishable from the designed one: a 400 by 300
    // form becomes 440 by 330.
    const QRect moved(137, 91, designed.width() + 40, designed.height() + 30);
    form->setGeometry(moved);
    // The form is neither shown nor closed, so its destruction has to store the place.
    form.reset();
    // Stored under the class name.
    const std::string key = runtime::gui::FormPlacementKey(c.ClassName);
    // A new registry object on the same path sees what reached the file. A missing entry reads as
    // -1 and fails the comparison.
    runtime::TUserRegistry stored(FFile);
    EXPECT_EQ(stored.ReadInteger(key, "Left").value_or(-1), 137);
    // QRect::bottom() is top + height - 1, while the stored edge lies one past it: top 91 and
    // height 330 give bottom() 420 and a stored 421.
    EXPECT_EQ(stored.ReadInteger(key, "Bottom").value_or(-1), moved.bottom() + 1);

    std::unique_ptr<QWidget> again = c.Make();
    EXPECT_EQ(again->geometry().topLeft(), moved.topLeft());
    EXPECT_EQ(again->size(), c.KeepsItsSize ? designed : moved.size());
  }
}

TEST_F(FormPlacement, APlaceOffEveryScreenIsNotTaken) {
  {
    // The inner scope ends this form's life, and so stores its place, before the second form is
    // constructed.
    TFormHistogram form(nullptr);
    form.setGeometry(QRect(-30000, -30000, 500, 300));
  }
  TFormHistogram again(nullptr);
  EXPECT_GT(again.geometry().left(), -1000);
  // Only the position is refused; the stored size still applies.
  EXPECT_EQ(again.size(), QSize(500, 300));
}

TEST_F(FormPlacement, TheSettingsDialogOpensLargeEnoughForItsTabsAndTexts) {
  // No dialog was stored before this one in the test's registry file, so the size checked is the
  // one it chooses itself.
  TFrmSettingsDialog dialog(nullptr, &FRender, &FColors, TGraphicsCapabilities{});
  const auto* tabs = dialog.findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_GE(dialog.width(), tabs->tabBar()->sizeHint().width());
  EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
  EXPECT_GE(dialog.height(), dialog.minimumSizeHint().height());
  EXPECT_GE(dialog.width(), 520);
}

}  // namespace
}  // namespace vrk::views
