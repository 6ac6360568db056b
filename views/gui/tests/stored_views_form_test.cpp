// The stored-views dialog on the offscreen platform, driven with QTest, and
// the window of a view closing through its view list.
#include "views/gui/stored_views_form.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "views/gui/frm_mdi_view_base.h"
#include "visualization/tests/view_data_fake.h"
#include "visualization/visualization_data_manager.h"

namespace vrk::views::gui {
namespace {

using visualization::TVisualizationDataBase;
using visualization::TVisualizationDataManager;
using visualization::test_fakes::TFakeViewData;

// The path comes from a macro that the build must define; the tests only read this directory and
// copy a file out of it before removing anything.
const std::filesystem::path kFormTestData = VRK_TEST_DATA_DIR;

// A plot window that shows the caption of its view data.
class TCaptionView : public TFrmMDIViewBase {
 public:
  using TFrmMDIViewBase::TFrmMDIViewBase;
  // The cast is unchecked. It holds because both the fixture's creator and the close test build
  // this window with TFakeViewData; null view data, which the base class allows, must not reach
  // it.
  std::string GetDescription() const override {
    return static_cast<const TFakeViewData&>(*VisualizationData()).FCaption;
  }
  bool IsPlotView() const override { return true; }
  bool IsPrinting() const override { return FPrinting; }
  void ReInitializeDisplay() override {}
  void UnitsChanged(const runtime::units::TUnitConverter&, const runtime::units::TUnitConverter&) override {}
  // Flipped by the close test: while it is true, FormClose answers false before it touches the
  // view list.
  bool FPrinting = false;
};

// A stand-in address: the views only ask whether they have a project.
visualization::IVisualizationProject* FormTestProject() {
  // Static, so the address outlives every view that keeps it. No project lies behind it, so a call
  // through the pointer would be undefined behaviour.
  static int project;
  return reinterpret_cast<visualization::IVisualizationProject*>(&project);
}

// The registrations belong to the manager and the factory, not to the fixture, so they are cleared
// both before and after each test: leftovers of another test cannot get in, and the creator
// defined here does not stay behind.
class StoredViewsForm : public ::testing::Test {
 protected:
  void SetUp() override {
    TVisualizationDataManager::Clear();
    TVisualizationDataManager::Register<TFakeViewData>(1);
    TViewFactory::ClearViewCreators();
    // The creator passes the ownership of the view data on to the window and ignores its last
    // argument.
    TViewFactory::RegisterViewCreator<TFakeViewData>(
        [](std::unique_ptr<TVisualizationDataBase> data, visualization::IVisualizationProject* project, int) {
          return std::make_unique<TCaptionView>(std::move(data), project);
        });
  }
  void TearDown() override {
    TViewFactory::ClearViewCreators();
    TVisualizationDataManager::Clear();
  }
  // The index is the position in the view list and the cast is unchecked, so a test asserts the
  // count before it asks for a caption.
  static std::string Caption(TOutputViewList& list, int index) {
    return static_cast<TFakeViewData&>(*list.VisualisationData(index)).FCaption;
  }
};

TEST_F(StoredViewsForm, OpensTheSelectedEntriesInListOrder) {
  TStoredViewList stored;
  TOutputViewList views(FormTestProject());
  TStoredViewsForm form(stored, views, kFormTestData / "views.svs", nullptr);
  EXPECT_EQ(form.windowTitle(), "Stored views");
  EXPECT_EQ(form.btnRestore()->text(), "Open view");
  EXPECT_EQ(form.btnCancel()->text(), "Close");
  // isVisibleTo tells whether the button would show together with the form; isVisible would be
  // false for any button before show().
  EXPECT_FALSE(form.btnSave()->isVisibleTo(&form));
  EXPECT_FALSE(form.btnLoad()->isVisibleTo(&form));
  EXPECT_FALSE(form.btnDelete()->isVisibleTo(&form));
  EXPECT_FALSE(form.btnDelete()->isEnabled());
  form.show();
  // The clicks below need a laid-out window for their item rectangles, so the test stops here if
  // the window never appears.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  EXPECT_FALSE(form.btnRestore()->isEnabled()) << "nothing listed";
  EXPECT_EQ(form.btnRestore()->toolTip(), "The project has no stored views");
  QTest::mouseClick(form.btnRestore(), Qt::LeftButton);  // nothing listed: nothing opens
  EXPECT_EQ(views.Count(), 0);

  // Called directly, because the load button is hidden and could not be clicked.
  form.btnLoadClick();
  ASSERT_EQ(form.lbViews()->count(), 5);
  EXPECT_EQ(form.lbViews()->item(1)->text(), "Settlement");
  // Select the third entry, then add the second with Ctrl: opened in list
  // order, not in click order.
  QListWidget* list = form.lbViews();
  EXPECT_FALSE(form.btnRestore()->isEnabled()) << "listed, none chosen";
  EXPECT_EQ(form.btnRestore()->toolTip(), "Choose the views to open in the list");
  // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
  // the list widget itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
  EXPECT_TRUE(form.btnRestore()->isEnabled());
  EXPECT_TRUE(form.btnRestore()->toolTip().isEmpty());
  // Without the Ctrl modifier this click would replace the selection and leave one item instead of
  // two.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    list->visualItemRect(list->item(1)).center());
  ASSERT_EQ(list->selectedItems().size(), 2);
  QTest::mouseClick(form.btnRestore(), Qt::LeftButton);
  ASSERT_EQ(views.Count(), 2);
  // Rows 2 and 1 were clicked in that order, yet row 1 becomes view 0 and row 2 becomes view 1.
  // That is why view 0 is compared with stored view 1 below.
  EXPECT_EQ(Caption(views, 0), "first");
  EXPECT_EQ(Caption(views, 1), "second");
  // The views show clones: the stored views stay as they were.
  EXPECT_NE(views.VisualisationData(0), stored.StoredViews(1).VisualizationDataBase());
}

TEST_F(StoredViewsForm, ReloadingAfterTheFileWasRemovedEmptiesTheList) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "reload.svs";
  // The test deletes its file, so it works on a copy. Overwriting matters when an earlier run
  // stopped before the removal: copy_file would otherwise throw on the existing file.
  std::filesystem::copy_file(kFormTestData / "views.svs", file, std::filesystem::copy_options::overwrite_existing);
  TStoredViewList stored;
  TOutputViewList views(FormTestProject());
  stored.LoadFromFile(file, nullptr);
  TStoredViewsForm form(stored, views, file, nullptr);
  form.FillList();
  EXPECT_EQ(form.lbViews()->count(), 5);
  std::filesystem::remove(file);
  // A reload that finds no file must not keep the entries of the former load: both the shown rows
  // and the stored views go from 5 to 0.
  form.btnLoadClick();
  EXPECT_EQ(form.lbViews()->count(), 0);
  EXPECT_EQ(stored.Count(), 0);
}

TEST_F(StoredViewsForm, AClosedWindowLeavesItsViewListAfterItsCloseEvent) {
  // Declared first and so destroyed last: the owners of the window go before the area, which as
  // its Qt parent would otherwise delete the window a second time.
  QMdiArea area;
  TOutputViewList views(FormTestProject());
  auto data = std::make_unique<TFakeViewData>(nullptr);
  data->FCaption = "Total displacements |u| (@s)";
  auto window = std::make_unique<TCaptionView>(std::move(data), FormTestProject());
  // The ownership moves to the view list below; this pointer stays usable until the list removes
  // the view during the last processEvents.
  TCaptionView* raw = window.get();
  area.addSubWindow(raw);
  raw->DetermineCaption("Footing", false);
  // The mark-up "@s" of the data's caption appears as the Greek letter in the title; passing true
  // only adds a prefix.
  EXPECT_EQ(raw->windowTitle().toStdString(), "Footing - Total displacements |u| (\u03c3)");
  raw->DetermineCaption("Footing", true);
  EXPECT_EQ(raw->windowTitle().toStdString(), "RODKIN >>> Footing - Total displacements |u| (\u03c3)");
  ASSERT_TRUE(views.AddView(std::move(window)));
  area.show();

  raw->FPrinting = true;
  raw->close();
  // Removal is deferred to the event loop, so without this call a count of 1 would not prove that
  // printing kept the window open.
  QApplication::processEvents();
  EXPECT_EQ(views.Count(), 1);  // printing: stays open

  raw->FPrinting = false;
  raw->close();
  EXPECT_EQ(views.Count(), 1);  // removed only after the close event
  // The removal runs here, when the window's close event is no longer on the call stack and the
  // window can be freed.
  QApplication::processEvents();
  EXPECT_EQ(views.Count(), 0);
  EXPECT_TRUE(area.subWindowList().isEmpty());
}

}  // namespace
}  // namespace vrk::views::gui
