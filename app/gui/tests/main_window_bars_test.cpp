// The main window's tool bars and menus as a user meets them: the steps box
// on the reference project with Ctrl+Up and the phases/steps button, the
// plot-type buttons, the menus' shown and hidden entries and the panel of
// mouse-mode buttons with its tool-bar mirrors.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/gui/main_window_menus.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/modified_project_dialog.h"
#include "app/gui/plot_type_tool_bar.h"
#include "app/gui/steps_tool_bar.h"
#include "app/tests/fake_main_window_host.h"
#include "app/tests/opened_project_support.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::app::gui {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;
using testing::TFakeMainWindowHost;
using testing::TFakePlotView;

// Reads the items afresh on each call and in list order, so comparing the result with an expected
// list checks the order and the count as well as the texts, and sees a list rebuilt since the last
// call.
QStringList ComboTexts(const QComboBox& box) {
  QStringList texts;
  for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
  return texts;
}

// Wires the two bars and the menus together as the tests need them. The bars are raw pointers that
// are not deleted here: adding them to the main window makes them its children, and it deletes
// them. The tests declare the host before this object, so the host is destroyed after it.
struct TWindow {
  explicit TWindow(TFakeMainWindowHost& host)
      : Steps(new TStepsToolBar(host, &Window)),
        PlotTypes(new TPlotTypeToolBar(host, &Window)),
        Menus(Window, *Steps, *PlotTypes) {
    Window.addToolBar(Steps);
    Window.addToolBar(PlotTypes);
    PlotTypes->CreatePlotTypeButtons();
    Window.resize(900, 500);
  }
  // Declared first because members are initialised in declaration order: the bars take its address
  // and the menus refer to it and to both bars. Destruction runs the other way, so the menus go
  // before the window and the bars.
  QMainWindow Window;
  TStepsToolBar* Steps;
  TPlotTypeToolBar* PlotTypes;
  TMainWindowMenus Menus;
};

TEST(StepsToolBar, FootingPhasesAndCtrlUp) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  // Opened at step 4, the last step of the third phase, so the phases list selects index 2 and the
  // steps list later selects index 4.
  TOutputProjectManager* project = host.Add(copy.Open(CallType(5), 4));
  TWindow window(host);
  window.Menus.UpdateActiveProjectControls(project);
  window.Steps->Box().Refill();
  // The reference is used to the end of the test, so the box has to keep this one widget through
  // every switch of mode and change only its items.
  const QComboBox& combo = *window.Steps->StepsCombo();
  EXPECT_EQ(ComboTexts(combo), (QStringList{"Initial phase [InitialPhase] (Step 0)", "Settlement [Phase_1] (Step 2)",
                                            "Footing load [Phase_2] (Step 4)"}));
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_TRUE(combo.isEnabled());
  // With NoFocus neither Tab nor a click gives the combo box the keyboard, so key presses stay
  // with the widget that had them.
  EXPECT_EQ(combo.focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(window.Steps->StepPhasesButton()->isEnabled());  // call type 5 may switch
  EXPECT_EQ(window.Steps->UpButton()->toolTip().toStdString(),
            "Change current phase\nCtrl+Up for previous phase\nCtrl+Down for next phase");

  window.Window.show();
  window.Window.activateWindow();
  // Shortcuts of a window's actions fire only while that window is active. Going on without this
  // would make the key clicks below fail for a reason that has nothing to do with the box.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window.Window));
  QTest::keyClick(&window.Window, Qt::Key_Up, Qt::ControlModifier);
  // In phases mode a move goes to the neighbouring entry, not to the neighbouring step: from phase
  // 2 at step 4 to phase 1 at step 2, passing over step 3.
  EXPECT_EQ(project->GetPhase(), 1);
  EXPECT_EQ(project->GetStep(), 2);
  EXPECT_EQ(combo.currentIndex(), 1);
  QTest::keyClick(&window.Window, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(project->GetStep(), 4);

  // The arrows are one step each.
  window.Steps->UpButton()->click();
  EXPECT_EQ(project->GetStep(), 2);
  window.Steps->DownButton()->click();
  EXPECT_EQ(project->GetStep(), 4);

  // Step mode lists steps 0 to 4; the button shows it.
  window.Steps->StepPhasesButton()->click();
  ASSERT_EQ(combo.count(), 5);
  for (int step = 0; step < 5; ++step)
    EXPECT_TRUE(combo.itemText(step).startsWith(QString("Step %1 (").arg(step))) << combo.itemText(step).toStdString();
  // The list starts at step 0 and has no gaps, so index and step number are the same here, while
  // in phases mode step 4 stood at index 2.
  EXPECT_EQ(combo.currentIndex(), 4);
  EXPECT_TRUE(window.Steps->StepPhasesButton()->isChecked());
  EXPECT_EQ(window.Steps->StepPhasesButton()->toolTip().toStdString(), "Switch between steps");
  // The same shortcut now moves by one entry of the steps list, from 4 to 3, where in phases mode
  // it went from 4 to 2.
  QTest::keyClick(&window.Window, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(project->GetStep(), 3);
  EXPECT_TRUE(copy.Boxes.Entries().empty());

  // The drop-down list is as wide as the widest item of the list shown,
  // through step changes that keep the list and switches that change it.
  const auto dropDownWidth = [&combo] {
    // The expected width is measured with the combo's own font and style, so it holds on whatever
    // platform the test runs.
    const QFontMetrics metrics(combo.font());
    int widest = 0;
    for (const QString& text : ComboTexts(combo)) widest = std::max(widest, metrics.horizontalAdvance(text));
    // The combo's own width is the lower bound. With a combo 200 wide, a style metric of 20 and a
    // widest text of 150, the sum 170 loses to 200; a text of 250 gives 270.
    return std::max(combo.width(), combo.style()->pixelMetric(QStyle::PM_ScrollBarSliderMin) + widest);
  };
  EXPECT_EQ(combo.view()->minimumWidth(), dropDownWidth());
  // Step 3 is current at this switch, and the phases list names only steps 0, 2 and 4. The
  // selection is not checked here, just the count and the width.
  window.Steps->StepPhasesButton()->click();
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.view()->minimumWidth(), dropDownWidth());
  window.Steps->StepPhasesButton()->click();
  ASSERT_EQ(combo.count(), 5);
  QTest::keyClick(&window.Window, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(project->GetStep(), 4);
  EXPECT_EQ(combo.currentIndex(), 4);
  EXPECT_EQ(combo.view()->minimumWidth(), dropDownWidth());

  // No project: empty, disabled, and the button cannot switch.
  host.Active = nullptr;
  // The host's active project is cleared before this call, so the host and the null argument agree
  // that there is no project.
  window.Menus.UpdateActiveProjectControls(nullptr);
  window.Menus.HideViewToolButtons();
  EXPECT_EQ(combo.count(), 0);
  EXPECT_FALSE(combo.isEnabled());
  EXPECT_FALSE(window.Steps->StepPhasesButton()->isEnabled());
}

// A picture of its own colour for each image index, counting the ones made.
struct TCountedImages {
  // Since 37 and 360 share no factor, different indices below 360 get different hues: 15 gives 555
  // % 360 = 195 and 16 gives 592 % 360 = 232. A wrong picture therefore shows as a wrong colour.
  static QRgb Colour(int picture) { return QColor::fromHsv((picture * 37) % 360, 255, 255).rgb(); }
  // The picture is filled with one colour, so a single pixel identifies it. Asking for 4 by 4, the
  // size it was made in, avoids scaling.
  static QRgb Shown(const QIcon& icon) { return icon.pixmap(4, 4).toImage().pixel(1, 1); }
  // The function returned keeps a pointer to this object, not a copy, so every call is recorded in
  // the one list here, and it must not be called once the object is gone.
  std::function<QIcon(int)> Images() {
    return [this](int picture) {
      Drawn.push_back(picture);
      QPixmap pixmap(4, 4);
      pixmap.fill(QColor::fromRgb(Colour(picture)));
      return QIcon(pixmap);
    };
  }
  std::vector<int> Drawn;
};

// The phases/steps button shows the picture of the box's mode; a step
// change, which keeps the mode, gives it no new icon (each one lays the
// bar out again).
TEST(StepsToolBar, ModeButtonPictureFollowsTheMode) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  TOutputProjectManager* project = host.Add(copy.Open(CallType(5), 4));
  TWindow window(host);
  TCountedImages images;
  // Set before the first update and refill, so that the picture these make is already counted; the
  // first row below expects exactly that one.
  window.Steps->Images = images.Images();
  window.Menus.UpdateActiveProjectControls(project);
  window.Steps->Box().Refill();
  QToolButton& button = *window.Steps->StepPhasesButton();
  // Drawn is the exact sequence of pictures made by Act, so an empty list means the button kept
  // its icon. Picture is the one shown afterwards, whether new or kept.
  struct TCase {
    const char* What;
    std::function<void()> Act;
    std::vector<int> Drawn;
    int Picture;
  };
  // The rows depend on their order, as each starts in the mode the row before left: phases with
  // picture 16, then steps with 15 after the click, then phases again. The moves in between expect
  // no drawing.
  const std::vector<TCase> cases = {
      {"phases", [] {}, {16}, 16},
      {"previous phase", [&] { window.Steps->Box().PreviousStep(); }, {}, 16},
      {"steps", [&] { button.click(); }, {15}, 15},
      {"previous step", [&] { window.Steps->Box().PreviousStep(); }, {}, 15},
      {"next step, synced again",
       [&] {
         window.Steps->Box().NextStep();
         // An extra sync with nothing changed must not make an icon either.
         window.Steps->Sync();
       },
       {},
       15},
      {"phases again", [&] { button.click(); }, {16}, 16},
  };
  for (const TCase& entry : cases) {
    SCOPED_TRACE(entry.What);
    // The first row does nothing itself: its picture 16 was made by the update and refill above,
    // and clearing the list would lose the evidence.
    if (std::string_view(entry.What) != "phases") images.Drawn.clear();
    entry.Act();
    EXPECT_EQ(images.Drawn, entry.Drawn);
    // The property and the pixel are both checked because the property alone could be updated
    // while the button still showed the old icon.
    EXPECT_EQ(button.property("imageIndex").toInt(), entry.Picture);
    EXPECT_EQ(TCountedImages::Shown(button.icon()), TCountedImages::Colour(entry.Picture));
  }
}

TEST(PlotTypeToolBar, ButtonsOfTheViewWithoutTheLabelTypes) {
  TFakeMainWindowHost host;
  TFakePlotView view;
  // The view offers its types as a mask with one bit for each type. Two of these four are label
  // types, which are expected in the combo box but not as buttons.
  view.Available = plot::PlotTypeBit(plot::ptShadings) | plot::PlotTypeBit(plot::ptContourLines) |
                   plot::PlotTypeBit(plot::ptNodeLabels) | plot::PlotTypeBit(plot::ptStressPointLabels);
  view.Current = plot::ptContourLines;
  host.PlotView = &view;
  TWindow window(host);
  // The window has to be shown for the visibility check on the combo below to mean anything: in a
  // hidden window isVisible() is false for every child.
  window.Window.show();
  window.PlotTypes->Refill();
  for (int i = 0; i < plot::kPlotTypeCount; ++i) {
    const bool expected = i == plot::ptShadings || i == plot::ptContourLines;
    EXPECT_EQ(window.PlotTypes->ButtonShown(i), expected) << i;
  }
  EXPECT_FALSE(window.PlotTypes->ButtonShown(26));
  EXPECT_FALSE(window.PlotTypes->ButtonShown(27));
  EXPECT_TRUE(window.PlotTypes->Button(plot::ptContourLines)->isChecked());
  // All four offered types are counted, the two label types included, so the box and the buttons
  // differ on purpose.
  EXPECT_EQ(window.PlotTypes->PlotTypeCombo()->count(), 4);
  EXPECT_FALSE(window.PlotTypes->PlotTypeCombo()->isVisible());

  window.PlotTypes->Button(plot::ptShadings)->click();
  // The click changes the view's type at once. The checked buttons are compared only after the
  // next refill, which takes the current type from the view.
  EXPECT_EQ(view.Current, plot::ptShadings);
  EXPECT_GT(host.Focused, 0);
  window.PlotTypes->Refill();
  EXPECT_TRUE(window.PlotTypes->Button(plot::ptShadings)->isChecked());
  EXPECT_FALSE(window.PlotTypes->Button(plot::ptContourLines)->isChecked());

  // Without a plot view a refill has to withdraw the buttons shown before and disable the box, not
  // leave the last view's offer standing.
  host.PlotView = nullptr;
  window.PlotTypes->Refill();
  for (int i = 0; i < plot::kPlotTypeCount; ++i) EXPECT_FALSE(window.PlotTypes->ButtonShown(i)) << i;
  EXPECT_FALSE(window.PlotTypes->PlotTypeCombo()->isEnabled());
}

// The box lists what the active view offers now: items kept while the
// offer stays, made anew when a type comes or goes, with the current type
// selected either way.
TEST(PlotTypeToolBar, TheBoxFollowsTheTypesOnOffer) {
  TFakeMainWindowHost host;
  TFakePlotView view;
  host.PlotView = &view;
  TWindow window(host);
  QComboBox& combo = *window.PlotTypes->PlotTypeCombo();
  struct TCase {
    const char* What;
    // Listed in the order the box shows them. The mask given to the view carries no order, so a
    // row written in another order would fail although the offer is the same.
    std::vector<plot::TPlotType> Offered;
    plot::TPlotType Current;
  };
  // Each row starts from the list left by the one before. "same" changes only the current type,
  // while "one less" drops the first entry, so shadings move from index 1 to index 0 and nothing
  // may rely on old positions.
  const TCase cases[] = {
      {"first", {plot::ptContourLines, plot::ptShadings, plot::ptNodeLabels}, plot::ptContourLines},
      {"same", {plot::ptContourLines, plot::ptShadings, plot::ptNodeLabels}, plot::ptShadings},
      {"one less", {plot::ptShadings, plot::ptNodeLabels}, plot::ptNodeLabels},
      {"another", {plot::ptContourLines, plot::ptShadings, plot::ptStressPointLabels}, plot::ptStressPointLabels},
  };
  const auto& captions = plot::PlotTypeCaptions();
  for (const TCase& entry : cases) {
    SCOPED_TRACE(entry.What);
    // The bits are added one by one below, so without this reset a type dropped by the row would
    // still be on offer from the row before.
    view.Available = 0;
    for (plot::TPlotType type : entry.Offered) view.Available |= plot::PlotTypeBit(type);
    view.Current = entry.Current;
    window.PlotTypes->Refill();
    // Stops the test on a wrong count, because the loop below uses the combo's indices to read the
    // expected vector and a longer list would run past its end.
    ASSERT_EQ(combo.count(), static_cast<int>(entry.Offered.size()));
    for (int i = 0; i < combo.count(); ++i) {
      EXPECT_EQ(combo.itemData(i).toInt(), static_cast<int>(entry.Offered[static_cast<std::size_t>(i)])) << i;
      EXPECT_EQ(combo.itemText(i).toStdString(), captions[entry.Offered[static_cast<std::size_t>(i)]]) << i;
    }
    // The selection is compared by the type stored with the item, since the same type sits at
    // different indices from row to row.
    EXPECT_EQ(combo.currentData().toInt(), static_cast<int>(entry.Current));
  }
}

TEST(MainWindowMenus, EntriesByProjectsAndChildWindows) {
  TFootingCopy copy;
  TFakeMainWindowHost host;
  TWindow window(host);
  TMainWindowMenus& menus = window.Menus;
  // Hidden entries and the groups by which view menus join.
  for (QAction* hidden : {menus.ExportToFile, menus.ReportGenerator, menus.CreateAnimation, menus.Print, menus.btnInput,
                          menus.btnCopy, menus.btnPrint, menus.btnExport, menus.btnCurves})
    EXPECT_FALSE(hidden->isVisible()) << hidden->text().toStdString();
  // A menu's entry in the menu bar is its menuAction(). The menu's own isVisible() would tell only
  // whether it is popped up at the moment.
  EXPECT_FALSE(menus.ExpertMenu->menuAction()->isVisible());
  // Not listed in any menu, their shortcuts work through the window.
  EXPECT_EQ(menus.RunTests->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U));
  EXPECT_FALSE(menus.HelpMenu->actions().contains(menus.RunTests));
  EXPECT_FALSE(menus.HelpMenu->actions().contains(menus.GraphicsCardInformation));
  EXPECT_TRUE(window.Window.actions().contains(menus.RunTests));
  EXPECT_FALSE(menus.ViewMenu->actions().contains(window.Steps->NextAction()));
  EXPECT_TRUE(window.Window.actions().contains(window.Steps->NextAction()));
  EXPECT_EQ(menus.ViewMenu->menuAction()->property("groupIndex").toInt(), kMainMenuGroup);
  EXPECT_EQ(menus.HelpMenu->menuAction()->property("groupIndex").toInt(), kMainMenuGroup);
  EXPECT_EQ(menus.Exit->property("groupIndex").toInt(), kFileTailGroup);
  // A dynamic property that was never set reads as an invalid value. toInt() would turn that into
  // 0, which could not be told from a group numbered 0.
  EXPECT_FALSE(menus.OpenProject->property("groupIndex").isValid());

  // Nothing open: no Window menu, the View menu shown.
  EXPECT_FALSE(menus.WindowMenu->menuAction()->isVisible());
  EXPECT_TRUE(menus.ViewMenu->menuAction()->isVisible());
  EXPECT_FALSE(menus.CloseAllProjects->isEnabled());
  EXPECT_FALSE(menus.DuplicateModelView->isVisible());

  TOutputProjectManager* project = host.Add(copy.Open(CallType(5), 4));
  menus.UpdateWindowMenu(true, true);
  menus.UpdateToolButtons(true);
  menus.UpdateActiveProjectControls(project);
  EXPECT_TRUE(menus.WindowMenu->menuAction()->isVisible());
  EXPECT_TRUE(menus.CloseWindow->isEnabled());
  EXPECT_TRUE(menus.CloseAllProjects->isEnabled());
  EXPECT_TRUE(menus.ProjectManager->isEnabled());
  // The opposite of the state with nothing open: the View menu disappears once a project is
  // active, while the Window menu appears.
  EXPECT_FALSE(menus.ViewMenu->menuAction()->isVisible());
  EXPECT_TRUE(menus.DuplicateModelView->isVisible());
  EXPECT_EQ(menus.DuplicateModelView->property("imageIndex").toInt(), 57);  // a 2D project
  EXPECT_TRUE(menus.MacroLibrary->isEnabled());
  EXPECT_FALSE(menus.btnSaveView->isVisible());
  EXPECT_FALSE(menus.btnDisplayUnits->isVisible());

  // The generated mesh cannot switch between phases and steps.
  TOutputProjectManager* mesh = host.Add(copy.Open(CallType(1), 0));
  // The mesh is the second project in the host, and it is handed over directly. The button must
  // lose the enabled state that the first project, of call type 5, gave it.
  menus.UpdateActiveProjectControls(mesh);
  EXPECT_FALSE(window.Steps->StepPhasesButton()->isEnabled());
  EXPECT_FALSE(window.Steps->StepPhasesButton()->isChecked());
}

TEST(MainWindowMenus, ButtonsOfTheActiveChildWindow) {
  TFakeMainWindowHost host;
  TWindow window(host);
  TMainWindowMenus& menus = window.Menus;
  const QKeySequence ctrlE(Qt::CTRL | Qt::Key_E);

  // This one record is changed in place between the updates, so each block inherits the flags set
  // above it until the record is replaced as a whole near the end.
  TActiveChildInfo child;
  child.Exists = child.HasProject = true;
  child.IsModelView = true;
  child.Project3D = true;
  child.ProjectType = model::pt3DKindD;
  menus.UpdateActiveChildButtons(child);
  // The model view leaves the export entry without a shortcut; the cross-section below gets
  // Ctrl+E.
  EXPECT_TRUE(menus.ExportToFile->shortcut().isEmpty());
  EXPECT_EQ(menus.btnSoilStructureForces->toolTip().toStdString(), "Structural forces in volume piles");
  EXPECT_EQ(menus.btnSoilStructureForces->property("imageIndex").toInt(), 68);
  EXPECT_FALSE(menus.tbExtremeValuesTable->isVisible());
  EXPECT_FALSE(menus.btnInteractionDiagram->isVisible());

  // A 3D cross-section along a line: plates, disabled, shown only with the
  // toggle.
  child.IsModelView = false;
  child.IsCrossSectionView = child.IsCrossSection3DLine = true;
  menus.UpdateActiveChildButtons(child);
  EXPECT_EQ(menus.ExportToFile->shortcut(), ctrlE);
  EXPECT_EQ(menus.btnSoilStructureForces->toolTip().toStdString(), "Structural forces in volume plates");
  EXPECT_FALSE(menus.btnSoilStructureForces->isEnabled());
  EXPECT_FALSE(menus.btnSoilStructureForces->isVisible());
  // The new answers show only after another update, as the buttons read the toggles when they are
  // updated. Both names are answered at once, so one update brings out both buttons.
  runtime::SetHiddenToggleQuery(
      [](std::string_view name) { return name == "STRUCTURAL_FORCES_CROSS_SECTION" || name == "INTERACTION_DIAGRAM"; });
  menus.UpdateActiveChildButtons(child);
  // The toggle affects only whether this button is shown. That a section along a line leaves it
  // disabled was checked before the toggle was on.
  EXPECT_TRUE(menus.btnSoilStructureForces->isVisible());
  EXPECT_TRUE(menus.btnInteractionDiagram->isVisible());
  EXPECT_TRUE(menus.btnInteractionDiagram->isEnabled());
  // A plane section: enabled only where the view opens one (a free section,
  // not one of structural forces already).
  child.IsCrossSection3DLine = false;
  for (const bool offers : {true, false}) {
    // Being shown and being enabled are separate: with the toggle on the button is visible in both
    // rounds, and only this flag decides whether it can be used.
    child.OffersSoilStructureForces = offers;
    menus.UpdateActiveChildButtons(child);
    EXPECT_TRUE(menus.btnSoilStructureForces->isVisible());
    EXPECT_EQ(menus.btnSoilStructureForces->isEnabled(), offers);
  }
  // The query is installed outside the menus, so it would outlive this test and change what later
  // ones see. Only EXPECT checks stand in between, so this line is reached even after one of them
  // fails.
  runtime::SetHiddenToggleQuery(nullptr);

  // A cross-section curves view shows the extreme values, a chart keeps
  // the Arias button as it set it.
  child = TActiveChildInfo{};
  child.Exists = child.IsCrossSectionCurvesView = true;
  // Shown by hand first, so that the update has something to hide and the check below cannot pass
  // merely because the button was hidden from the start.
  menus.tbAriasDuration->setVisible(true);
  menus.UpdateActiveChildButtons(child);
  EXPECT_TRUE(menus.tbExtremeValuesTable->isVisible());
  EXPECT_FALSE(menus.tbAriasDuration->isVisible());
  child.IsCrossSectionCurvesView = false;
  child.IsChartView = true;
  // The update before this hid the button, and a chart view leaves it as it finds it, so it has to
  // be shown again to prove that it is kept.
  menus.tbAriasDuration->setVisible(true);
  menus.UpdateActiveChildButtons(child);
  EXPECT_TRUE(menus.tbAriasDuration->isVisible());
}

// The buttons whose picture follows the project or the child window: set
// again with the same picture they keep their icon, with another they
// show it.
TEST(MainWindowMenus, ButtonPicturesFollowTheChildWindow) {
  TFakeMainWindowHost host;
  TWindow window(host);
  TMainWindowMenus& menus = window.Menus;
  TCountedImages images;
  menus.SetImages(images.Images());
  TActiveChildInfo child;
  child.Exists = child.HasProject = true;
  child.Project3D = true;
  struct TCase {
    const char* What;
    bool CrossSection;
    std::vector<int> Drawn;
    int Picture;
  };
  // The last row returns to 68 and expects it to be made a second time: what counts is the picture
  // now on the button, not whether it was made earlier.
  const std::vector<TCase> cases = {
      {"volume piles", false, {68}, 68},         {"again", false, {}, 68},
      {"cross-section: plates", true, {62}, 62}, {"again", true, {}, 62},
      {"model view: piles", false, {68}, 68},
  };
  for (const TCase& entry : cases) {
    SCOPED_TRACE(entry.What);
    // Also drops anything drawn when the image source was set, so that the first row counts its
    // own update alone.
    images.Drawn.clear();
    child.IsModelView = !entry.CrossSection;
    child.IsCrossSectionView = entry.CrossSection;
    menus.UpdateActiveChildButtons(child);
    // The list receives the pictures of every button that uses this source, so a lone 68 also
    // shows that the update gave no other button a new one.
    EXPECT_EQ(images.Drawn, entry.Drawn);
    EXPECT_EQ(menus.btnSoilStructureForces->property("imageIndex").toInt(), entry.Picture);
    EXPECT_EQ(TCountedImages::Shown(menus.btnSoilStructureForces->icon()), TCountedImages::Colour(entry.Picture));
  }
}

TEST(ModifiedProjectDialog, ThreeAnswers) {
  for (const auto& [button, expected] :
       {std::pair<QString, TModifiedProjectAnswer>{"Reload", TModifiedProjectAnswer::Reload},
        {"Continue", TModifiedProjectAnswer::Continue},
        {"Close", TModifiedProjectAnswer::Close}}) {
    QString title;
    QString text;
    // The dialog call below blocks until it is answered, so the answer is queued first and runs in
    // the dialog's own event loop. The caption is copied into label because a lambda could not
    // capture a structured binding before C++20.
    QTimer::singleShot(0, [&, label = button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      // Captions are compared exactly. One that differed, even by an & for a mnemonic, would match
      // no button and leave the dialog waiting.
      for (QAbstractButton* candidate : box->buttons())
        if (candidate->text() == label) candidate->click();
    });
    EXPECT_EQ(AskModifiedProjectDialog(nullptr), expected) << button.toStdString();
    EXPECT_EQ(title.toStdString(), "Modified project");
    EXPECT_EQ(text.toStdString(), "The project has been modified.");
  }
}

TEST(ManipulatorPanel, SixManipulatorsFiveOnTheToolBar) {
  TFakeMainWindowHost host;
  TWindow window(host);
  TMainWindowMenus& menus = window.Menus;
  // The panel is a local object with the window as its parent. Declared after the window, it is
  // destroyed first and leaves the parent's list of children; in the other order the window would
  // try to delete it.
  TManipulatorPanel panel({menus.btnRotate, menus.btnPan, menus.btnZoomIn, menus.btnZoomOut, menus.btnZoomRes},
                          menus.SeparatorZoom, menus.SeparatorPanRotate, &window.Window);
  std::vector<int> chosen;
  panel.OnManipulatorChosen = [&](int index) { chosen.push_back(index); };
  // Each entry is a picture index and a hint. Everything later refers to an entry by its place in
  // this list, not by its picture: Zoom out has picture 11 and place 4.
  panel.SetManipulators(
      {{3, "Select"}, {0, "Rotate"}, {1, "Pan"}, {2, "Zoom in"}, {11, "Zoom out"}, {12, "Reset zoom"}});
  // The window is never shown in this test, so isVisible() would be false throughout.
  // isVisibleTo() asks whether the widget would appear if that ancestor did.
  EXPECT_TRUE(panel.isVisibleTo(&window.Window));
  EXPECT_TRUE(panel.Button(0)->isVisibleTo(&panel));
  for (int i = 1; i < TManipulatorPanel::kButtonCount; ++i) EXPECT_FALSE(panel.Button(i)->isVisibleTo(&panel)) << i;
  EXPECT_EQ(panel.Button(0)->geometry(), QRect(1, 1, 31, 30));
  // Rotate and Reset zoom are in the list, yet their mirrors stay hidden; only Pan, Zoom in and
  // Zoom out appear on the tool bar.
  EXPECT_FALSE(menus.btnRotate->isVisible());
  EXPECT_FALSE(menus.btnZoomRes->isVisible()) << "the tool bar's Reset view does it";
  for (QAction* mirror : {menus.btnPan, menus.btnZoomIn, menus.btnZoomOut}) EXPECT_TRUE(mirror->isVisible());
  EXPECT_EQ(menus.btnZoomOut->toolTip().toStdString(), "Zoom out");
  EXPECT_EQ(menus.btnZoomOut->property("mirrorTag").toInt(), 4);
  EXPECT_TRUE(menus.SeparatorZoom->isVisible());

  // The flags go by place in the list, and so does the current index. Place 2 is Pan, which is
  // therefore checked, and the false at place 4 disables Zoom out.
  panel.UpdateStates({true, true, true, true, false, true}, 2);
  EXPECT_TRUE(menus.btnPan->isChecked());
  EXPECT_FALSE(menus.btnZoomOut->isEnabled());
  // A mirror and a panel button report through the same callback, by place: Zoom in gives 3 and
  // Select gives 0, although their pictures are 2 and 3.
  menus.btnZoomIn->trigger();
  panel.Button(0)->click();
  EXPECT_EQ(chosen, (std::vector<int>{3, 0}));

  // A view without zoom modes leaves no stale zoom mirror behind.
  panel.SetManipulators({{1, "Pan"}, {5, "Other"}});
  EXPECT_FALSE(menus.btnZoomIn->isVisible());
  // The tag -1 marks a mirror that stands for no button; before this call it held a place in the
  // list.
  EXPECT_EQ(menus.btnZoomIn->property("mirrorTag").toInt(), -1);
  EXPECT_FALSE(menus.SeparatorZoom->isVisible());
  // Pan, at place 0, has gone to the tool bar, so the button at place 1 takes the top position
  // instead of leaving a gap above it.
  EXPECT_TRUE(panel.Button(1)->isVisibleTo(&panel));
  EXPECT_EQ(panel.Button(1)->geometry().top(), 1);  // stacked from the top

  // An empty list hides the panel itself, not just its buttons.
  panel.SetManipulators({});
  EXPECT_FALSE(panel.isVisibleTo(&window.Window));
}

// The same manipulators handed again keep their buttons' pictures; a hint
// or picture that changes shows, on the button and on its mirror.
TEST(ManipulatorPanel, ButtonsFollowChangedHintsAndPictures) {
  TFakeMainWindowHost host;
  TWindow window(host);
  TMainWindowMenus& menus = window.Menus;
  TManipulatorPanel panel({menus.btnRotate, menus.btnPan, menus.btnZoomIn, menus.btnZoomOut, menus.btnZoomRes},
                          menus.SeparatorZoom, menus.SeparatorPanRotate, &window.Window);
  std::vector<int> drawn;
  panel.Images = [&drawn](int picture) {
    drawn.push_back(picture);
    QPixmap pixmap(4, 4);
    pixmap.fill(QColor::fromHsv((picture * 37) % 360, 255, 255));
    return QIcon(pixmap);
  };
  struct TCase {
    const char* What;
    std::vector<TManipulatorButtonSource> Sources;
    std::vector<int> Drawn;  // the pictures made for this call
  };
  // Pictures are compared place by place. A new hint alone draws nothing, and replacing Pan by
  // Zoom in draws just 2. In "fewer" Zoom in moves from place 1 to place 0, which held picture 3,
  // so 2 is made again.
  const std::vector<TCase> cases = {
      {"first", {{3, "Select"}, {1, "Pan"}, {11, "Zoom out"}}, {3, 1, 11}},
      {"same again", {{3, "Select"}, {1, "Pan"}, {11, "Zoom out"}}, {}},
      {"other hint", {{3, "Select structures"}, {1, "Pan"}, {11, "Zoom out"}}, {}},
      {"other picture", {{3, "Select structures"}, {2, "Zoom in"}, {11, "Zoom out"}}, {2}},
      {"fewer", {{2, "Zoom in"}}, {2}},
  };
  for (const TCase& entry : cases) {
    SCOPED_TRACE(entry.What);
    drawn.clear();
    panel.SetManipulators(entry.Sources);
    // Pan and Zoom out also have mirrors, yet each picture is made once, so a mirror must not ask
    // for one of its own.
    EXPECT_EQ(drawn, entry.Drawn);
    for (std::size_t i = 0; i < entry.Sources.size(); ++i) {
      QToolButton& button = *panel.Button(static_cast<int>(i));
      EXPECT_EQ(button.toolTip().toStdString(), entry.Sources[i].Hint) << i;
      EXPECT_EQ(button.property("imageIndex").toInt(), entry.Sources[i].PictureIndex) << i;
      // The hue is worked out as in the image function above: picture 11 gives 407 % 360 = 47.
      EXPECT_EQ(button.icon().pixmap(4, 4).toImage().pixel(1, 1),
                QColor::fromHsv((entry.Sources[i].PictureIndex * 37) % 360, 255, 255).rgb())
          << i;
    }
  }
  // The zoom-in mirror stands for the one button left.
  EXPECT_EQ(menus.btnZoomIn->toolTip().toStdString(), "Zoom in");
  // Zoom out had a button in every earlier row, so the shorter last list has to clear its mirror.
  EXPECT_EQ(menus.btnZoomOut->property("mirrorTag").toInt(), -1);
}

}  // namespace
}  // namespace vrk::app::gui
