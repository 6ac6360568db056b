// New cross sections made from a model view as a new user would, in the
// main window under a private X server. samples/footing2d: Tools > "Cross
// section" > "Line cross section..." with (4, 10) and (4, 0), Enter
// pressed in the last field, opens "Cross section A-A*", whose values at
// its cut points are those of the same section typed as a plot-factory
// command, and the model view draws the cut line inside the model; the mouse mode "Draw cross section" makes the
// same section by a drag from (4, 10) to (4, 0); a section beside the
// model is told and opens nothing, and so is the plot-factory command
// along the model's top edge. samples/footing3d: each of the four 3D
// entries with the values it proposes opens a section of its kind; a
// horizontal section above the model is told and opens nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "commands/interpreter.h"
#include "plot/plot_rec_symbols.h"
#include "plot/renderer.h"
#include "results/crosssections/mesh_cross_section.h"
#include "runtime/gui/value_edit.h"
#include "runtime/message_box.h"
#include "test_support/private_xserver.h"
#include "views/gui/cross_section_dialogs.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/mousemodes/cross_section_mode.h"
#include "views/observable_plot.h"
#include "views/plot_factory.h"
#include "visualization/visualization_data_cross_section.h"

namespace vrk::app {
namespace {

constexpr const char* kNoSoil = "Cross section does not intersect any soil elements.";

std::vector<views::gui::TFrmVisualizationCrossSection*> SectionsOf(TQovOutMainForm& window) {
  std::vector<views::gui::TFrmVisualizationCrossSection*> sections;
  for (QMdiSubWindow* sub : window.MdiArea()->subWindowList())
    if (auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(sub)) sections.push_back(section);
  return sections;
}

// Tools > "Cross section" > the entry, as the menu bar shows it while the
// model view is active.
QAction* SectionEntry(TQovOutMainForm& window, const char* name) {
  for (QAction* top : window.menuBar()->actions()) {
    if (top->menu() == nullptr || !top->isVisible() || top->text().remove('&') != "Tools") continue;
    for (QAction* entry : top->menu()->actions())
      if (entry->objectName() == "mnuCrossSectionGroup" && entry->isVisible() && entry->menu() != nullptr)
        for (QAction* item : entry->menu()->actions())
          if (item->objectName() == name) return item;
  }
  return nullptr;
}

void SetEdit(runtime::gui::TVrkValueEdit* edit, double value) {
  edit->SetValue(value);
  edit->InterpretText();
}

// The cut lines the model view draws, with their two ends.
std::vector<std::pair<geometry::TVrkPointRec, geometry::TVrkPointRec>> CutLines(const plot::TPlotData& data) {
  std::vector<std::pair<geometry::TVrkPointRec, geometry::TVrkPointRec>> lines;
  for (const auto& rec : data.GetPlotElementList(plot::layerCrossSection))
    if (auto* mark = dynamic_cast<plot::TPlotRecCrossSec*>(rec.get()); mark != nullptr && mark->Poly().Count() >= 2)
      lines.emplace_back(mark->Poly().Item(0).AsRec(), mark->Poly().Item(1).AsRec());
  return lines;
}

void ExpectSameCut(const results::TBaseCrossSection& made, const results::TBaseCrossSection& typed) {
  const results::TCrossSectionSoilElemList& a = made.CrossSectionSoilElemList();
  const results::TCrossSectionSoilElemList& b = typed.CrossSectionSoilElemList();
  ASSERT_EQ(a.Count(), b.Count());
  ASSERT_GT(a.Count(), 1);
  // Two cut points: the first point of the first element and the last of
  // the last one.
  const auto& first = a[0].Points().front();
  const auto& last = a[a.Count() - 1].Points().back();
  const auto& typedFirst = b[0].Points().front();
  const auto& typedLast = b[b.Count() - 1].Points().back();
  for (const auto& [p, q] : {std::pair{&first, &typedFirst}, std::pair{&last, &typedLast}}) {
    EXPECT_EQ(p->Coord(), q->Coord());
    ASSERT_EQ(p->ValueCount(), q->ValueCount());
    ASSERT_GT(p->ValueCount(), 0);
    // A quantity the step lacks has no value (NaN) in both.
    for (int i = 0; i < p->ValueCount(); ++i) {
      if (!std::isnan(p->GetValue(i)) || !std::isnan(q->GetValue(i))) {
        EXPECT_EQ(p->GetValue(i), q->GetValue(i)) << "value " << i;
      }
    }
  }
}

void LineSectionsIn2D() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  auto* modelData = dynamic_cast<visualization::TVisualizationData*>(model->VisualizationData());
  ASSERT_NE(modelData, nullptr);
  const QImage before = model->widget()->grab().toImage();

  // Only the line in 2D.
  for (const char* name : {"mnuHorizontalCrossSection", "mnuCrossSection", "mnuDiagonalCrossSection"}) {
    const QAction* entry = SectionEntry(window, name);
    EXPECT_TRUE(entry == nullptr || !entry->isVisible()) << name;
  }
  QAction* line = SectionEntry(window, "mnuLineCrossSection");
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->isVisible() && line->isEnabled());
  EXPECT_EQ(line->text().toStdString(), "Line cross section...");
  line->trigger();
  auto* form = dynamic_cast<views::gui::TFrmCrossSectionPoints*>(model->NewSectionForm());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->OkButton()->isVisible()) << "editable";
  // It proposes the line from the top of the model down through its middle.
  EXPECT_EQ(form->Point1X(), 10);
  EXPECT_EQ(form->Point1Y(), 10);
  EXPECT_EQ(form->Point2Y(), 0);
  form->grab().save(QString::fromStdString(gui_testing::TestPictureFile("new_line_section_form.png").string()));

  // A line beside the model: the note, no view, the form stays for a
  // correction.
  runtime::TMessageBoxRecorder boxes;
  SetEdit(form->Edits()[0], 900);
  SetEdit(form->Edits()[2], 900);
  QTest::mouseClick(form->OkButton(), Qt::LeftButton);
  gui_testing::Settle(300);
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, kNoSoil);
  EXPECT_EQ(boxes.Entries()[0].Caption, "Note");
  EXPECT_TRUE(SectionsOf(window).empty());
  ASSERT_EQ(model->NewSectionForm(), form);
  EXPECT_TRUE(form->isVisible());

  // (4, 10) to (4, 0), the last value typed and Enter pressed in its
  // field (OK is the default button): "Cross section A-A*" opens and the
  // form goes.
  EXPECT_TRUE(form->OkButton()->isDefault());
  SetEdit(form->Edits()[0], 4);
  SetEdit(form->Edits()[1], 10);
  SetEdit(form->Edits()[2], 4);
  runtime::gui::TVrkValueEdit* last = form->Edits()[3];
  last->setFocus();
  last->selectAll();
  QTest::keyClicks(last, "0");
  QTest::keyClick(last, Qt::Key_Return);
  gui_testing::Settle(1000);
  ASSERT_EQ(SectionsOf(window).size(), 1u);
  views::gui::TFrmVisualizationCrossSection* made = SectionsOf(window)[0];
  EXPECT_EQ(window.MdiArea()->currentSubWindow(), made);
  EXPECT_NE(made->windowTitle().toStdString().find("Cross section A-A*"), std::string::npos)
      << made->windowTitle().toStdString();
  EXPECT_EQ(made->CrossSectionData()->CrossSectionType(), model::cst2D);
  EXPECT_EQ(model->NewSectionForm(), nullptr) << "the form closed";
  EXPECT_EQ(boxes.Entries().size(), 1u);
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("new_line_section.png").string()));

  // The model view draws the cut inside the model's box.
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(800);
  const auto cuts = CutLines(modelData->PlotData());
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].first, (geometry::TVrkPointRec{4, 10, 0}));
  EXPECT_EQ(cuts[0].second, (geometry::TVrkPointRec{4, 0, 0}));
  EXPECT_NE(model->widget()->grab().toImage(), before) << "the cut line shows";
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("new_line_section_model.png").string()));

  // The same section typed as a command cuts the same points with the same
  // values; along the top edge the command says that it made nothing.
  TOutputProjectManager* project = window.GetActiveProject();
  ASSERT_NE(project, nullptr);
  views::TObservablePlot* modelPlot = project->GetPlotFromVisualizationData(modelData);
  ASSERT_NE(modelPlot, nullptr);
  commands::TVrkInterpreter& interpreter = project->Interpreter();
  const std::string factory = "PlotFactory_1";
  ASSERT_TRUE(
      interpreter.Interpret("createlinecrosssectionplot " + factory + " " + modelPlot->Name() + " (4, 10) (4, 0)"))
      << interpreter.LastExtraInfo();
  gui_testing::Settle(800);
  ASSERT_EQ(SectionsOf(window).size(), 2u);
  views::gui::TFrmVisualizationCrossSection* typed = SectionsOf(window)[1];
  ExpectSameCut(made->CrossSectionData()->CrossSectionData(), typed->CrossSectionData()->CrossSectionData());
  EXPECT_FALSE(
      interpreter.Interpret("createlinecrosssectionplot " + factory + " " + modelPlot->Name() + " (0, 10) (20, 10)"));
  EXPECT_EQ(interpreter.LastExtraInfo(), kNoSoil);
  gui_testing::Settle(300);
  EXPECT_EQ(SectionsOf(window).size(), 2u);

  // The mouse mode: a drag from (4, 10) to (4, 0) in the model view.
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(500);
  QAction* draw = SectionEntry(window, "mnuDrawCrossSection");
  ASSERT_NE(draw, nullptr);
  EXPECT_TRUE(draw->isVisible() && draw->isEnabled());
  // Its button on the mode panel.
  gui::TManipulatorPanel& panel = *window.ManipulatorPanel();
  int button = -1;
  for (int i = 0; i < model->ManipulatorList().Count(); ++i)
    if (dynamic_cast<views::TManipulatorCrossSectionLine*>(&model->ManipulatorList().GetManipulator(i))) button = i;
  ASSERT_GE(button, 0);
  ASSERT_TRUE(panel.Button(button)->isVisible() && panel.Button(button)->isEnabled());
  EXPECT_NE(panel.Button(button)->toolTip().toStdString().find("Draw cross section"), std::string::npos);
  panel.Button(button)->click();
  gui_testing::Settle(200);
  ASSERT_NE(dynamic_cast<views::TManipulatorCrossSectionLine*>(&model->ManipulatorList().ActiveManipulator()), nullptr);
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("draw_section_mode.png").string()));
  plot::TRenderer* renderer = model->Plot().Renderer();
  ASSERT_NE(renderer, nullptr);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  renderer->WorldToClient({4, 10, 0}, x0, y0);
  renderer->WorldToClient({4, 0, 0}, x1, y1);
  QTest::mousePress(&model->Plot(), Qt::LeftButton, {}, QPoint(x0, y0));
  for (int i = 1; i <= 6; ++i) QTest::mouseMove(&model->Plot(), QPoint(x0 + (x1 - x0) * i / 6, y0 + (y1 - y0) * i / 6));
  QTest::mouseRelease(&model->Plot(), Qt::LeftButton, {}, QPoint(x1, y1));
  gui_testing::Settle(1000);
  ASSERT_EQ(SectionsOf(window).size(), 3u);
  views::gui::TFrmVisualizationCrossSection* drawn = SectionsOf(window)[2];
  EXPECT_EQ(window.MdiArea()->currentSubWindow(), drawn);
  const results::TBaseCrossSection& cut = drawn->CrossSectionData()->CrossSectionData();
  EXPECT_EQ(cut.CrossSectionType(), model::cst2D);
  // Within a pixel of the points.
  const geometry::TVrkPointRec pixel = renderer->ClientToWorld(x0 + 1, y0 + 1) - renderer->ClientToWorld(x0, y0);
  const double tolerance = std::hypot(pixel.X, pixel.Y);
  EXPECT_NEAR(cut.P1().X, 4, tolerance);
  EXPECT_NEAR(cut.P1().Y, 10, tolerance);
  EXPECT_NEAR(cut.P2().X, 4, tolerance);
  EXPECT_NEAR(cut.P2().Y, 0, tolerance);
  EXPECT_NE(drawn->windowTitle().toStdString().find("Cross section C-C*"), std::string::npos);
  EXPECT_EQ(&model->ManipulatorList().ActiveManipulator(), &model->ManipulatorList().GetManipulator(0))
      << "back to the default mode";
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("drawn_line_section.png").string()));
  // Escape leaves the mode without drawing.
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(300);
  draw->trigger();
  ASSERT_NE(dynamic_cast<views::TManipulatorCrossSectionLine*>(&model->ManipulatorList().ActiveManipulator()), nullptr);
  QTest::keyClick(model, Qt::Key_Escape);
  EXPECT_EQ(&model->ManipulatorList().ActiveManipulator(), &model->ManipulatorList().GetManipulator(0));

  // The pop-up offers the same entries.
  model->OnPopupMenuPopup(QPoint(model->Plot().width() / 2, model->Plot().height() / 2));
  QAction* popup = model->MenuItem("mnuPopupCrossSection");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible() && popup->isEnabled());
  ASSERT_NE(popup->menu(), nullptr);
  EXPECT_TRUE(popup->menu()->actions().contains(line));
  // A section's own view offers none of them.
  window.MdiArea()->setActiveSubWindow(made);
  gui_testing::Settle(300);
  EXPECT_EQ(SectionEntry(window, "mnuLineCrossSection"), nullptr);
}

void PlaneAndLineSectionsIn3D() {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.Open("footing3d.v3d"));
  TQovOutMainForm& window = *sample.Window;
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  runtime::TMessageBoxRecorder boxes;
  const struct {
    const char* Entry;
    const char* Caption;
    model::TCrossSectionType Kind;
  } entries[] = {
      {"mnuHorizontalCrossSection", "Horizontal cross section...", model::cstHorizontal},
      {"mnuCrossSection", "Vertical cross section...", model::cstVertical},
      {"mnuDiagonalCrossSection", "Free cross section...", model::cstFree},
      {"mnuLineCrossSection", "Line cross section...", model::cst3DLine},
  };
  std::size_t opened = 0;
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.Entry);
    window.MdiArea()->setActiveSubWindow(model);
    gui_testing::Settle(400);
    QAction* action = SectionEntry(window, entry.Entry);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isVisible() && action->isEnabled());
    EXPECT_EQ(action->text().toStdString(), entry.Caption);
    action->trigger();
    views::gui::TFrmCrossSectionDefinition* form = model->NewSectionForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->OkButton()->isVisible());
    form->grab().save(QString::fromStdString(
        gui_testing::TestPictureFile(std::string("new_3d_form_") + entry.Entry + ".png").string()));
    QTest::mouseClick(form->OkButton(), Qt::LeftButton);
    gui_testing::Settle(1000);
    ASSERT_EQ(SectionsOf(window).size(), ++opened) << "its proposal cuts the model";
    views::gui::TFrmVisualizationCrossSection* section = SectionsOf(window).back();
    EXPECT_EQ(section->CrossSectionData()->CrossSectionType(), entry.Kind);
    EXPECT_TRUE(section->CrossSectionData()->Visualization()->HasCorrectData());
    window.grab().save(
        QString::fromStdString(gui_testing::TestPictureFile(std::string("new_3d_") + entry.Entry + ".png").string()));
  }
  EXPECT_TRUE(boxes.Entries().empty());

  // A horizontal section above the model: the note, nothing opens.
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(400);
  SectionEntry(window, "mnuHorizontalCrossSection")->trigger();
  auto* height = dynamic_cast<views::gui::TFrmCrossSectionHeight*>(model->NewSectionForm());
  ASSERT_NE(height, nullptr);
  EXPECT_EQ(height->Height(), -2.5) << "the middle of the model's depth";
  SetEdit(height->Edits()[0], 3);
  QTest::mouseClick(height->OkButton(), Qt::LeftButton);
  gui_testing::Settle(500);
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, kNoSoil);
  EXPECT_EQ(SectionsOf(window).size(), opened);
  height->close();

  // "Draw vertical cross section": the model seen from above, two clicks.
  QAction* draw = SectionEntry(window, "mnuDrawCrossSection");
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->text().toStdString(), "Draw vertical cross section");
  draw->trigger();
  gui_testing::Settle(500);
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("draw_vertical_section_mode.png").string()));
  plot::TRenderer* renderer = model->Plot().Renderer();
  ASSERT_NE(renderer, nullptr);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  renderer->WorldToClient({3, 1, 0}, x0, y0);
  renderer->WorldToClient({7, 9, 0}, x1, y1);
  QTest::mouseClick(&model->Plot(), Qt::LeftButton, {}, QPoint(x0, y0));
  QTest::qWait(100);
  QTest::mouseClick(&model->Plot(), Qt::LeftButton, {}, QPoint(x1, y1));
  gui_testing::Settle(1000);
  ASSERT_EQ(SectionsOf(window).size(), opened + 1);
  const results::TBaseCrossSection& cut = SectionsOf(window).back()->CrossSectionData()->CrossSectionData();
  EXPECT_EQ(cut.CrossSectionType(), model::cstVertical);
  EXPECT_NEAR(cut.P1().X, 3, 0.2);
  EXPECT_NEAR(cut.P1().Y, 1, 0.2);
  EXPECT_NEAR(cut.P2().X, 7, 0.2);
  EXPECT_NEAR(cut.P2().Y, 9, 0.2);
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("drawn_vertical_section.png").string()));
}

TEST(ModelViewCrossSections, DISABLED_LineSectionsIn2DInChild) { LineSectionsIn2D(); }
TEST(ModelViewCrossSections, DISABLED_PlaneAndLineSectionsIn3DInChild) { PlaneAndLineSectionsIn3D(); }

TEST(ModelViewCrossSections, LineSectionsIn2D) {
  test_support::RunInPrivateXServer("ModelViewCrossSections.DISABLED_LineSectionsIn2DInChild", "1280x1024x24");
}

TEST(ModelViewCrossSections, PlaneAndLineSectionsIn3D) {
  test_support::RunInPrivateXServer("ModelViewCrossSections.DISABLED_PlaneAndLineSectionsIn3DInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
