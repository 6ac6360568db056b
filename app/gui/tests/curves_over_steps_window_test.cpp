// Every road of curves over steps against the single-step view it repeats,
// in the main window under a private X server: on samples/footing2d,
// samples/footing3d, samples/wall3d and results/tests/data/wall2d, each
// row of a table opens the view a user starts from (a line cross section,
// a structural-forces view with centre lines, the structures along a
// section, the model view with a curve point), shows a quantity of one
// family (a displacement, an effective stress, a pore pressure, a
// structure force), asks for its curves over chosen steps ("Select steps
// for curves" with individual steps, or the curves manager's chart of the
// point over the steps) while the project shows another step, and then
// moves the project to each chosen step in an order of its own with the
// steps box: at every step the curve's values are, at every position the
// view shows, the values the view shows there (both values of a point
// where two elements meet). Sections run along rows of element edges as
// well as through elements.
//
// The piles of footing3d are the centre-line curves of the issue that
// showed the first chosen step's forces in every column: "Import
// centerlines" of the sand layer, the project at its last step, every
// phase's last step (0, 2, 4) and then steps 3 and 4 alone.
//
// A structure not active at a chosen step (the walls of wall3d and wall2d
// at step 0) is not in the view there, and the curve of that step has no
// value either.
//
// A plane section of a 3D project offers no curves of its own; its roads
// are the structures along it (wall3d) and the centre lines in its plane
// (footing3d, "Structural forces in volume plates" of a free section).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/center_lines_manager.h"
#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/choose_step.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/main_window_commands.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "curves/charts/graph.h"
#include "curves/gui/curve_chart.h"
#include "curves/gui/curve_generation_wizard.h"
#include "curves/gui/curve_points_frame.h"
#include "curves/gui/curves_manager_window.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "curves/gui/visualization_cs_curves.h"
#include "model/definitions/contour_type_tables.h"
#include "objectmodel/hidden_toggles.h"
#include "plot/renderer.h"
#include "reports/menu_tree.h"
#include "reports/report_information.h"
#include "results/centerlines/center_line_helper.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "tables/engine/table_manager.h"
#include "tables/gui/result_table_form.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_import_center_lines.h"
#include "views/gui/frm_mdi_view_base.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_cs_structures.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/gui/frm_visualization_structures.h"
#include "views/observable_plot.h"
#include "views/output_view_list.h"
#include "visualization/visualization_cs_structures.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_cs_structures.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_data_structural_forces_cross_section.h"
#include "visualization/visualization_data_structures.h"
#include "visualization/visualization_structures_2d.h"

namespace vrk::app {
namespace {
namespace curves_over_steps {

namespace fs = std::filesystem;

// ---- what a user does ----

// The steps box in its step list, the step chosen there: the project shows
// it.
void ShowStep(TQovOutMainForm& window, int step) {
  ASSERT_TRUE(window.StepsToolBar()->StepsCombo()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(gui_testing::ChooseStep(window, step));
  ASSERT_EQ(window.GetActiveProject()->GetStep(), step);
}

void Activate(TQovOutMainForm& window, QMdiSubWindow* view) {
  window.MdiArea()->setActiveSubWindow(view);
  gui_testing::Settle(300);
  ASSERT_EQ(window.MdiArea()->currentSubWindow(), view);
}

// "Select steps for curves" answered once it shows: "Individual steps",
// none, then the boxes of these steps ticked, OK.
void ChooseStepsWhenAsked(std::set<int> steps, int style = 1, bool all = false) {
  QTimer::singleShot(200, [steps, style, all] {
    auto* dialog = qobject_cast<curves::gui::TFormSelectSteps*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ChooseStepsWhenAsked(steps, style, all);
      return;
    }
    dialog->StyleBox()->setCurrentIndex(style);
    if (all) {
      dialog->Frame()->SelectAll();
    } else {
      dialog->Frame()->SelectNone();
      QStandardItemModel& model = *dialog->Frame()->Model();
      for (int p = 0; p < model.rowCount(); ++p) {
        QStandardItem* phase = model.item(p, 0);
        for (int r = 0; r < phase->rowCount(); ++r)
          if (steps.contains(phase->child(r, 0)->data(Qt::UserRole + 1).toInt()))
            phase->child(r, 0)->setCheckState(Qt::Checked);
      }
    }
    dialog->accept();
  });
}

// The curves view made last, closed without the question a changed chart
// asks (its chart is not kept).
void CloseChart(TQovOutMainForm& window, views::gui::TFrmMDIViewBase* chart, curves::TGraph& graph) {
  graph.SetChanged(false);
  TProjectViews* owner = ProjectViewsOf(*window.GetActiveProject());
  ASSERT_NE(owner, nullptr);
  owner->Views().Close(chart);
  gui_testing::Settle(300);
}

// ---- values by position ----

using TPositionKey = std::tuple<long, long, long>;
TPositionKey KeyOf(const geometry::TVrkPointRec& p) {
  return {std::lround(p.X * 1e6), std::lround(p.Y * 1e6), std::lround(p.Z * 1e6)};
}
std::string PositionText(const TPositionKey& key) {
  std::ostringstream text;
  text << "(" << std::get<0>(key) / 1e6 << ", " << std::get<1>(key) / 1e6 << ", " << std::get<2>(key) / 1e6 << ")";
  return text.str();
}

// The values at each position, sorted (two where two elements or pieces
// meet).
using TValues = std::map<TPositionKey, std::vector<double>>;

void Sort(TValues& values) {
  for (auto& [key, list] : values) std::sort(list.begin(), list.end());
}

// Each chosen step's curve, by position.
std::vector<TValues> CurveValues(const curves::TCrossSectionCurvesData& data) {
  std::vector<TValues> steps;
  for (const curves::TCrossSectionCurveGroups& groups : data.CrossSectionGeometries) {
    TValues& values = steps.emplace_back();
    for (const auto& group : groups)
      for (const auto& segment : group.Segments)
        for (const auto& sample : segment) values[KeyOf(sample.Position)].push_back(sample.Value);
    Sort(values);
  }
  return steps;
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(b)); }

// Every value the view shows is the curve's at that position; answers how
// many were compared.
int CompareWithView(const TValues& curve, const TValues& shown, int step) {
  int compared = 0;
  for (const auto& [key, values] : shown) {
    const auto found = curve.find(key);
    if (found == curve.end()) {
      ADD_FAILURE() << "step " << step << ": the curve has no sample at " << PositionText(key);
      continue;
    }
    // A sample the curve repeats where its pieces meet counts once.
    std::vector<double> unique = found->second;
    unique.erase(std::unique(unique.begin(), unique.end(), Near), unique.end());
    std::vector<double> view = values;
    view.erase(std::unique(view.begin(), view.end(), Near), view.end());
    bool same = unique.size() == view.size();
    for (std::size_t i = 0; same && i < view.size(); ++i) same = Near(unique[i], view[i]);
    EXPECT_TRUE(same) << "step " << step << " at " << PositionText(key) << ": the curve has " << unique.front()
                      << (unique.size() > 1 ? " ..." : "") << ", the view shows " << view.front()
                      << (view.size() > 1 ? " ..." : "");
    ++compared;
  }
  return compared;
}

bool SameValues(const TValues& a, const TValues& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || i->second.size() != j->second.size()) return false;
    for (std::size_t k = 0; k < i->second.size(); ++k)
      if (!Near(i->second[k], j->second[k])) return false;
  }
  return true;
}

// ---- the views a road starts from ----

// A single-step view that offers "Cross section curves": how a quantity is
// shown in it and what it shows at the project's step.
struct TRoadView {
  QMdiSubWindow* View = nullptr;
  std::function<void(model::TContourType)> Show;
  std::function<TValues(model::TContourType)> Shown;
};

// A line cross section of the soil, made as a script makes it.
TRoadView SoilSectionView(TQovOutMainForm& window, const std::string& points) {
  TRoadView road;
  if (HandleMainWindowCommand(window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"" + points + "\"") != "") return road;
  gui_testing::Settle(1200);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window.MdiArea()->currentSubWindow());
  if (section == nullptr) return road;
  road.View = section;
  TQovOutMainForm* shownIn = &window;
  road.Show = [shownIn, section](model::TContourType quantity) {
    // A section shows |u| as it opens; its menus offer no other
    // displacement.
    const reports::TReportInformation* shown = section->CrossSectionData()->DisplayManager().DisplayType();
    if (shown != nullptr && shown->GetMainContourType() == quantity) return;
    QAction* entry = gui_testing::PlotEntry(*shownIn, *section, quantity);
    ASSERT_NE(entry, nullptr) << "the section offers " << model::ContourTypeCaptions()[quantity];
    entry->trigger();
    gui_testing::Settle(800);
  };
  road.Shown = [section](model::TContourType quantity) {
    TValues values;
    results::TBaseCrossSection& cut = section->CrossSectionData()->CrossSectionData();
    const std::vector<model::TContourType>& types = cut.EvaluatedResultTypes();
    const auto shown = std::find(types.begin(), types.end(), quantity);
    EXPECT_NE(shown, types.end()) << "the section shows " << model::ContourTypeCaptions()[quantity];
    if (shown == types.end()) return values;
    const int index = static_cast<int>(shown - types.begin());
    for (const auto& element : cut.CrossSectionSoilElemList())
      for (const results::TCrossSectionSoilElemPoint& point : element->Points())
        values[KeyOf(point.Coord())].push_back(point.GetValue(index));
    Sort(values);
    return values;
  };
  return road;
}

// What the view's own centre lines hold at the project's step.
TValues CenterLineValues(results::TStructuralForcesCenterLinesList& lines) {
  TValues values;
  for (int i = 0; i < lines.Count(); ++i)
    for (const auto& segment : lines.Item(i)->Segments())
      for (const auto& polygon : segment->GetCrossSection().CrossSectionSoilElemList().Items())
        for (const results::TCrossSectionSoilElemPoint& point : polygon->Points())
          values[KeyOf(point.Coord())].push_back(point.GetValue(0));
  Sort(values);
  return values;
}

// A structural-forces view ("Structural forces in volume plates" or "...
// piles", the model view's or a section's button) with manual centre lines
// through these points added as a script adds them.
template <class TForm>
TRoadView CenterLinesView(TQovOutMainForm& window, const std::vector<std::vector<geometry::TVrkPointRec>>& lines,
                          bool is3D) {
  TRoadView road;
  auto* open = window.findChild<QAction*>("btnSoilStructureForces");
  if (open == nullptr || !open->isEnabled()) return road;
  open->trigger();
  gui_testing::Settle(1200);
  auto* form = dynamic_cast<TForm*>(window.MdiArea()->currentSubWindow());
  if (form == nullptr) return road;
  TOutputProjectManager* project = window.GetActiveProject();
  views::TObservablePlot* plot = project->GetPlotFromVisualizationData(form->StructuralForcesData());
  if (plot == nullptr) return road;
  for (const std::vector<geometry::TVrkPointRec>& points : lines) {
    objectmodel::TVrkOwned<results::TCenterLine> made = results::TCenterLineHelper::PointsToCenterLine(
        points, project->CenterLines()->CenterLines().GetObjectManager(), results::TCenterLineType::cltManual, is3D, 0);
    results::TCenterLine* line = made.release();
    project->CenterLines()->CenterLines().Add(line);
    if (!project->Interpreter().Interpret("add " + plot->Name() + " " + line->Name())) return road;
  }
  gui_testing::Settle(1200);
  if (form->StructuralForcesData()->GetCenterLines().Count() != static_cast<int>(lines.size())) return road;
  road.View = form;
  road.Show = [form](model::TContourType quantity) {
    QAction* entry = form->ForceMenuItem(quantity);
    ASSERT_NE(entry, nullptr) << "the view offers " << model::ContourTypeCaptions()[quantity];
    entry->trigger();
    gui_testing::Settle(800);
    ASSERT_EQ(form->StructuralForcesData()->GetContourType(), quantity);
  };
  road.Shown = [form](model::TContourType quantity) {
    EXPECT_EQ(form->StructuralForcesData()->GetContourType(), quantity);
    return CenterLineValues(form->StructuralForcesData()->GetCenterLines());
  };
  return road;
}

// The mode button "Select structures" of the active view clicked; false
// when the view has none.
bool ChooseSelectStructures(TQovOutMainForm& window) {
  gui::TManipulatorPanel& panel = *window.ManipulatorPanel();
  QToolButton* selectStructures = nullptr;
  for (int i = 0; i < gui::TManipulatorPanel::kButtonCount && selectStructures == nullptr; ++i)
    if (panel.Button(i)->isVisible() && panel.Button(i)->toolTip().startsWith("Select structures"))
      selectStructures = panel.Button(i);
  if (selectStructures == nullptr) return false;
  QTest::mouseClick(selectStructures, Qt::LeftButton);
  return true;
}

// Double clicks in "view" at the places one after the other until a view
// of kind TForm opens; that view, or null.
template <class TForm>
TForm* DoubleClickUntilOpened(TQovOutMainForm& window, views::gui::TFrmVisualization& view,
                              const std::vector<geometry::TVrkPointRec>& places) {
  if (view.Plot().Renderer() == nullptr) return nullptr;
  for (const geometry::TVrkPointRec& place : places) {
    int cx = 0, cy = 0;
    view.Plot().Renderer()->WorldToClient(place, cx, cy);
    QTest::mouseDClick(&view.Plot(), Qt::LeftButton, {}, {cx, cy});
    gui_testing::Settle(300);
    if (auto* opened = dynamic_cast<TForm*>(window.MdiArea()->currentSubWindow())) return opened;
  }
  return nullptr;
}

// How a road's view shows a quantity: its entry in the menu bar.
std::function<void(model::TContourType)> ShowFromMenuBar(TQovOutMainForm& window, views::gui::TFrmVisualization& view) {
  TQovOutMainForm* shownIn = &window;
  views::gui::TFrmVisualization* shown = &view;
  return [shownIn, shown](model::TContourType quantity) {
    QAction* entry = gui_testing::PlotEntry(*shownIn, *shown, quantity);
    ASSERT_NE(entry, nullptr) << "the view offers " << model::ContourTypeCaptions()[quantity];
    entry->trigger();
    gui_testing::Settle(800);
  };
}

// The structures along a horizontal section at "height": the section from
// Tools > "Cross section", its cut structures shown, the view of them from
// the structure-selection mode's double click on the cut.
TRoadView StructuresAlongSectionView(TQovOutMainForm& window, double height, double y, double fromX, double toX) {
  TRoadView road;
  EXPECT_EQ(HandleMainWindowCommand(
                window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cstHorizontal " + std::to_string(height) + "\""),
            "");
  gui_testing::Settle(1200);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window.MdiArea()->currentSubWindow());
  if (section == nullptr) return road;
  QAction* showCut = gui_testing::MenuBarEntry(window, "Geometry", "mnuShowStructureonCrossSection");
  if (showCut == nullptr) return road;
  showCut->trigger();
  gui_testing::Settle(800);
  if (!ChooseSelectStructures(window)) return road;
  std::vector<geometry::TVrkPointRec> places;
  for (double x = fromX; x < toX; x += 0.25) places.push_back({x, y, height});
  auto* structures = DoubleClickUntilOpened<views::gui::TFormVisualizationCSStructures>(window, *section, places);
  if (structures == nullptr) return road;
  road.View = structures;
  road.Show = ShowFromMenuBar(window, *structures);
  road.Shown = [structures](model::TContourType quantity) {
    TValues values;
    const visualization::TVisualizationCSStructures* builder = structures->CSStructureData().CSVisualization();
    EXPECT_NE(builder, nullptr);
    if (builder == nullptr) return values;
    for (const visualization::TDistributionSegment& piece : builder->BuildSegments(quantity)) {
      values[KeyOf(piece.PointA)].push_back(piece.ValueA);
      values[KeyOf(piece.PointB)].push_back(piece.ValueB);
    }
    Sort(values);
    return values;
  };
  return road;
}

// The view of a 2D project's structures that a double click in the
// structure-selection mode of the model view opens on one of them (at x,
// from y = fromY down to toY): the structures it shows, active at the
// project's step and visible, at each of their nodes.
TRoadView StructuresView(TQovOutMainForm& window, double x, double fromY, double toY) {
  TRoadView road;
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  if (model == nullptr) return road;
  window.MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(300);
  if (!ChooseSelectStructures(window)) return road;
  std::vector<geometry::TVrkPointRec> places;
  for (double y = fromY; y > toY; y -= 0.5) places.push_back({x, y, 0});
  auto* structures = DoubleClickUntilOpened<views::gui::TFrmVisualizationStructures>(window, *model, places);
  if (structures == nullptr) return road;
  road.View = structures;
  road.Show = ShowFromMenuBar(window, *structures);
  road.Shown = [structures](model::TContourType quantity) {
    TValues values;
    visualization::TVisualizationDataStructures& data = structures->StructureData();
    const auto* builder = dynamic_cast<const visualization::TVisualizationStructures2D*>(data.Visualization());
    EXPECT_NE(builder, nullptr);
    if (builder == nullptr) return values;
    for (const model::TStructure* structure : builder->Structures()) {
      if (!structure->Enabled() || !data.EntityVisibility().IsVisible(*structure)) continue;
      for (const model::TNode* node : structure->Nodes())
        values[KeyOf(node->Coord())].push_back(builder->GetNodeValue(quantity, *structure, *node));
    }
    Sort(values);
    return values;
  };
  return road;
}

// ---- the rows ----

// One row of the table: a quantity along a road over the chosen steps,
// asked for while the project shows "projectStep".
struct TCurvesRow {
  model::TContourType Quantity;
  std::vector<int> Steps;  // ascending, as the dialog lists them
  int ProjectStep;
  // The quantity differs between the chosen steps (else the row would not
  // tell one step's values from another's).
  bool Changes = true;
  // The chosen steps at which the view shows nothing (its structures are
  // not active there): the curve has no value there either.
  std::set<int> Bare = {};
};

// The curves of the row, then the view at each chosen step (in an order
// of its own: from the last chosen one down, the first one between).
void CheckRow(TQovOutMainForm& window, const TRoadView& road, const TCurvesRow& row) {
  SCOPED_TRACE(std::string(model::ContourTypeCaptions()[row.Quantity]) + " while the project shows step " +
               std::to_string(row.ProjectStep));
  ASSERT_NO_FATAL_FAILURE(Activate(window, road.View));
  ASSERT_NO_FATAL_FAILURE(ShowStep(window, row.ProjectStep));
  ASSERT_NO_FATAL_FAILURE(road.Show(row.Quantity));
  QAction* curvesEntry = gui_testing::MenuBarEntry(window, "Geometry", "mnuCSCurve");
  ASSERT_NE(curvesEntry, nullptr);
  ASSERT_TRUE(curvesEntry->isVisible() && curvesEntry->isEnabled());
  ChooseStepsWhenAsked({row.Steps.begin(), row.Steps.end()});
  curvesEntry->trigger();
  gui_testing::Settle(1500);
  auto* chart = dynamic_cast<curves::gui::TFormCSCurves*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(chart, nullptr) << "a cross-section curves view";
  EXPECT_EQ(chart->CurvesData().ContourType(), row.Quantity);
  ASSERT_EQ(chart->CurvesData().VisualizationCSCurves()->Steps(),
            std::vector<std::int32_t>(row.Steps.begin(), row.Steps.end()));
  EXPECT_EQ(window.GetActiveProject()->GetStep(), row.ProjectStep) << "the project back at its step";
  const std::vector<TValues> curves = CurveValues(chart->Graph().CsCurveGraphState()->CrossSectionCurvesData());
  ASSERT_EQ(curves.size(), row.Steps.size());
  bool changes = false;
  for (std::size_t s = 1; s < curves.size(); ++s) changes = changes || !SameValues(curves[s], curves[0]);
  EXPECT_EQ(changes, row.Changes) << "the quantity changes over the chosen steps";
  curves::TGraph& graph = chart->Graph();
  views::gui::TFrmMDIViewBase* chartWindow = chart;
  std::vector<std::size_t> order;
  for (std::size_t s = curves.size(); s-- > 1;) order.push_back(s);
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(order.size() / 2), 0);
  for (const std::size_t s : order) {
    ASSERT_NO_FATAL_FAILURE(Activate(window, road.View));
    ASSERT_NO_FATAL_FAILURE(ShowStep(window, row.Steps[s]));
    const TValues shown = road.Shown(row.Quantity);
    if (row.Bare.contains(row.Steps[s])) {
      EXPECT_TRUE(shown.empty()) << "step " << row.Steps[s] << ": the view shows nothing";
      EXPECT_TRUE(curves[s].empty()) << "step " << row.Steps[s] << ": the curve has " << curves[s].size()
                                     << " values where the view shows none";
      continue;
    }
    EXPECT_GT(shown.size(), 2u) << "step " << row.Steps[s] << ": the view shows values";
    EXPECT_EQ(CompareWithView(curves[s], shown, row.Steps[s]), static_cast<int>(shown.size()));
    EXPECT_EQ(curves[s].size(), shown.size()) << "step " << row.Steps[s] << ": the curve's positions are the view's";
  }
  CloseChart(window, chartWindow, graph);
}

void CheckRows(TQovOutMainForm& window, const TRoadView& road, const char* name, const std::vector<TCurvesRow>& rows) {
  SCOPED_TRACE(name);
  ASSERT_NE(road.View, nullptr) << "the view of the road";
  for (const TCurvesRow& row : rows) ASSERT_NO_FATAL_FAILURE(CheckRow(window, road, row));
}

// ---- curves of a point over the steps ----

// Tools > "Select points for curves" in the model view, the point found
// by its number and ticked.
void ChoosePoint(TQovOutMainForm& window, const QString& caption, int number) {
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  ASSERT_NO_FATAL_FAILURE(Activate(window, model));
  QAction* select = gui_testing::MenuBarEntry(window, "Tools", "mnuSelectPointsForCurves");
  ASSERT_TRUE(select != nullptr && select->isEnabled());
  if (model->PointPanelContent() == nullptr) select->trigger();
  gui_testing::Settle(300);
  auto* choice = qobject_cast<curves::gui::TFormSelectPoints*>(model->PointPanelContent());
  ASSERT_NE(choice, nullptr);
  curves::gui::TFrameCurveSelectPoints& search = *choice->SelectPointsFrame();
  search.SearchIdEdit()->setText(QString::number(number));
  QTest::mouseClick(search.SearchIdButton(), Qt::LeftButton);
  QTreeWidget& found = *search.Found();
  QTreeWidgetItem* point = nullptr;
  for (int i = 0; i < found.topLevelItemCount(); ++i)
    if (found.topLevelItem(i)->text(0) == QString("%1 %2").arg(caption).arg(number)) point = found.topLevelItem(i);
  ASSERT_NE(point, nullptr) << caption.toStdString() << " " << number << " found";
  if (point->checkState(0) != Qt::Checked) point->setCheckState(0, Qt::Checked);
  gui_testing::Settle(200);
}

// Tools > "Curves manager..." > "&New": the point's quantity over the
// project's steps. The chart made.
curves::gui::TFrmChart* NewPointChart(TQovOutMainForm& window, const QString& point, const QString& quantity) {
  QAction* managerEntry = gui_testing::MenuBarEntry(window, "Tools", "mnuCurvesManager");
  EXPECT_TRUE(managerEntry != nullptr && managerEntry->isEnabled());
  if (managerEntry == nullptr) return nullptr;
  managerEntry->trigger();
  gui_testing::Settle(200);
  curves::gui::TChartMainForm* manager = window.CurvesManagerWindow();
  EXPECT_NE(manager, nullptr);
  if (manager == nullptr) return nullptr;
  bool accepted = false;
  QTimer::singleShot(0, [&] {
    auto* wizard = qobject_cast<curves::gui::TFrmCurveGen*>(QApplication::activeModalWidget());
    ASSERT_NE(wizard, nullptr) << "Curve generation";
    curves::gui::TCurveGenFrameNormal& page = *wizard->NormalFrame();
    const auto cancel = [&] { QTest::mouseClick(wizard->CancelButton(), Qt::LeftButton); };
    const int index = page.YData()->findText(point + " ", Qt::MatchStartsWith);
    if (index < 0) {
      ADD_FAILURE() << point.toStdString() << " on the Y axis";
      return cancel();
    }
    page.YData()->setCurrentIndex(index);
    const auto leaf = [](QTreeWidget* tree, const QString& caption) -> QTreeWidgetItem* {
      for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
        if ((*it)->childCount() == 0 && (*it)->text(0) == caption) return *it;
      return nullptr;
    };
    QTreeWidgetItem* y = leaf(page.YTree(), quantity);
    QTreeWidgetItem* step = leaf(page.XTree(), "Step");
    if (y == nullptr || step == nullptr) {
      ADD_FAILURE() << quantity.toStdString() << " on the Y axis, Step on the X axis";
      return cancel();
    }
    page.YTree()->setCurrentItem(y);
    page.XTree()->setCurrentItem(step);
    accepted = true;
    QTest::mouseClick(wizard->OkButton(), Qt::LeftButton);
  });
  QTest::mouseClick(manager->NewButton(), Qt::LeftButton);
  gui_testing::Settle(1000);
  EXPECT_TRUE(accepted);
  manager->hide();
  gui_testing::Settle(200);
  return dynamic_cast<curves::gui::TFrmChart*>(window.MdiArea()->currentSubWindow());
}

// The value the model view's "Table" lists for the quantity at the point
// (a node or a stress point at "position"), the project at its step: the
// table of the quantity's report, its rows at the position.
std::vector<double> TableValuesAt(TQovOutMainForm& window, model::TContourType quantity,
                                  const geometry::TVrkPointRec& position) {
  std::vector<double> values;
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  EXPECT_NE(model, nullptr);
  if (model == nullptr) return values;
  Activate(window, model);
  QAction* entry = gui_testing::PlotEntry(window, *model, quantity);
  EXPECT_NE(entry, nullptr) << "the model view offers " << model::ContourTypeCaptions()[quantity];
  if (entry == nullptr) return values;
  entry->trigger();
  gui_testing::Settle(600);
  window.Menus().btnTable->trigger();
  gui_testing::Settle(600);
  auto* table = dynamic_cast<tables::gui::TFrmResultTable*>(window.MdiArea()->currentSubWindow());
  EXPECT_NE(table, nullptr) << "a Table of results";
  if (table == nullptr || table->TableManager() == nullptr) return values;
  tables::TTableManager& rows = *table->TableManager();
  const auto column = [&rows](const std::string& header) -> tables::TColumn* {
    for (int i = 0; i < rows.ColumnList().Count(); ++i)
      if (rows.ColumnList().Items(i)->Header() == header) return rows.ColumnList().Items(i);
    return nullptr;
  };
  tables::TColumn* x = column("X");
  tables::TColumn* y = column("Y");
  tables::TColumn* z = column("Z");
  tables::TColumn* value = column(model::ContourTypeCaptions()[quantity]);
  EXPECT_TRUE(x != nullptr && y != nullptr && value != nullptr) << "columns X, Y and the quantity's";
  if (x != nullptr && y != nullptr && value != nullptr)
    for (int r = 0; r < rows.AllRowCount(); ++r)
      if (std::fabs(x->GetAsDouble(r) - position.X) < 1e-6 && std::fabs(y->GetAsDouble(r) - position.Y) < 1e-6 &&
          (z == nullptr || std::fabs(z->GetAsDouble(r) - position.Z) < 1e-6))
        values.push_back(value->GetAsDouble(r));
  TProjectViews* owner = ProjectViewsOf(*window.GetActiveProject());
  owner->Views().Close(table);
  gui_testing::Settle(300);
  return values;
}

struct TPointRow {
  QString Caption;  // "Node", "Stress point"
  int Number;
  model::TContourType Quantity;
  QString QuantityText;  // the wizard's leaf
  int ProjectStep;
  std::vector<int> Order;  // the steps at which the table is read
};

void CheckPointRow(TQovOutMainForm& window, const TPointRow& row) {
  SCOPED_TRACE(row.Caption.toStdString() + " " + std::to_string(row.Number) + ", " +
               model::ContourTypeCaptions()[row.Quantity]);
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  ASSERT_NO_FATAL_FAILURE(Activate(window, model));
  ASSERT_NO_FATAL_FAILURE(ShowStep(window, row.ProjectStep));
  ASSERT_NO_FATAL_FAILURE(ChoosePoint(window, row.Caption, row.Number));
  results::TDataModel& data = window.GetActiveProject()->Data();
  const model::TNode* node = row.Caption == "Node" ? data.Nodes().GetNodeByID(row.Number) : nullptr;
  const model::TStressPoint* stressPoint = row.Caption == "Node" ? nullptr : data.StressPoints().Get(row.Number);
  ASSERT_TRUE(node != nullptr || stressPoint != nullptr);
  const geometry::TVrkPointRec position = node != nullptr ? node->Coord() : stressPoint->Coord();
  curves::gui::TFrmChart* chart =
      NewPointChart(window, QString("%1 %2").arg(row.Caption).arg(row.Number), row.QuantityText);
  ASSERT_NE(chart, nullptr) << "the chart opens";
  ASSERT_EQ(chart->Graph().NrCurves(), 1);
  // The curve's point of each step (its x the step, as the chart draws it).
  std::map<int, double> curve;
  const curves::TCurve& drawn = chart->Graph().Curve(0);
  for (int i = 0; i < drawn.NumSteps && i < static_cast<int>(drawn.Points.size()); ++i) {
    const curves::TPointRec& point = drawn.Points[static_cast<std::size_t>(i)];
    EXPECT_EQ(point.FCoordinates[curves::XAxis], point.FStepNo);
    curve[point.FStepNo] = point.FCoordinates[curves::YAxis];
  }
  ASSERT_GE(curve.size(), 3u) << "a value per step";
  std::set<double> distinct;
  for (const int step : row.Order) {
    ASSERT_NO_FATAL_FAILURE(Activate(window, model));
    ASSERT_NO_FATAL_FAILURE(ShowStep(window, step));
    const std::vector<double> listed = TableValuesAt(window, row.Quantity, position);
    ASSERT_FALSE(listed.empty()) << "step " << step << ": the table lists the point";
    ASSERT_TRUE(curve.contains(step)) << "step " << step << " on the curve";
    for (const double value : listed)
      EXPECT_TRUE(Near(curve[step], value))
          << "step " << step << ": the curve has " << curve[step] << ", the table lists " << value;
    distinct.insert(curve[step]);
  }
  EXPECT_GE(distinct.size(), 2u) << "the quantity changes over the steps, or the row shows nothing";
  CloseChart(window, chart, chart->Graph());
}

// ---- the samples ----

// The rows of a soil section: the displacement it opens with, an effective
// stress and a pore pressure.
std::vector<TCurvesRow> SoilRows(model::TContourType stress) {
  return {{model::ctUtot, {0, 2, 4}, 3}, {stress, {1, 3, 4}, 2}, {model::ctPActive, {0, 3, 4}, 1}};
}

void Footing2D() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  const std::vector<TCurvesRow> soil = SoilRows(model::ctSigyyE);
  // Along the row of element edges at y = 5, through the elements at
  // y = 5.5, and down through them at x = 9.3.
  ASSERT_NO_FATAL_FAILURE(
      CheckRows(window, SoilSectionView(window, "cst2D 0 5 0 20 5 0"), "the section along y = 5", soil));
  ASSERT_NO_FATAL_FAILURE(
      CheckRows(window, SoilSectionView(window, "cst2D 0 5.5 0 20 5.5 0"), "the section along y = 5.5", soil));
  ASSERT_NO_FATAL_FAILURE(
      CheckRows(window, SoilSectionView(window, "cst2D 9.3 10 0 9.3 0 0"), "the section down x = 9.3", soil));
  // Centre lines of the volume plates, from the model view: one along the
  // edges at y = 5, one through the elements at y = 5.5.
  ASSERT_NO_FATAL_FAILURE(Activate(window, gui_testing::ModelViewOf(window)));
  ASSERT_NO_FATAL_FAILURE(CheckRows(window,
                                    CenterLinesView<views::gui::TFrmVisualizationSoilStructureForces>(
                                        window, {{{4, 5, 0}, {16, 5, 0}}, {{4, 5.5, 0}, {16, 5.5, 0}}}, false),
                                    "the volume plates' centre lines",
                                    {{model::ct2DNx, {0, 3, 4}, 2}, {model::ct2DM, {1, 2, 4}, 3}}));
  // Node 431 at the surface (10, 10); stress point 301 (element 101, in
  // the clay under the footing).
  ASSERT_NO_FATAL_FAILURE(CheckPointRow(window, {"Node", 431, model::ctUy, "u_y", 2, {4, 0, 3, 1}}));
  ASSERT_NO_FATAL_FAILURE(CheckPointRow(window, {"Stress point", 301, model::ctSigyyE, "σ'_yy", 1, {3, 0, 4, 2}}));
  ASSERT_NO_FATAL_FAILURE(CheckPointRow(window, {"Stress point", 301, model::ctPActive, "p_active", 4, {2, 3, 0, 4}}));
}

void Footing3D() {
  objectmodel::SetHiddenSetting("STRUCTURAL_FORCES_CROSS_SECTION", true);
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.Open("footing3d.v3d"));
  TQovOutMainForm& window = *sample.Window;
  const std::vector<TCurvesRow> soil = SoilRows(model::ctSigzzE);
  // Down the edges of the elements at (4, 4), down through them at
  // (5.3, 4.6).
  ASSERT_NO_FATAL_FAILURE(
      CheckRows(window, SoilSectionView(window, "cst3DLine 4 4 0 4 4 -5"), "the line down (4, 4)", soil));
  ASSERT_NO_FATAL_FAILURE(
      CheckRows(window, SoilSectionView(window, "cst3DLine 5.3 4.6 0 5.3 4.6 -5"), "the line down (5.3, 4.6)", soil));
  // Centre lines of volume piles from the model view: along the elements'
  // edges at (4, 4) and through them at (5.3, 4.6).
  ASSERT_NO_FATAL_FAILURE(Activate(window, gui_testing::ModelViewOf(window)));
  ASSERT_NO_FATAL_FAILURE(
      CheckRows(window,
                CenterLinesView<views::gui::TFrmVisualizationStructuralForces3D>(
                    window, {{{4, 4, -0.3}, {4, 4, -4.7}}, {{5.3, 4.6, -0.3}, {5.3, 4.6, -4.7}}}, true),
                "the volume piles' centre lines",
                {{model::ctLinearStructureN, {0, 3, 4}, 2}, {model::ctLinearStructureM2, {1, 3, 4}, 0}}));
  // Volume plates in the plane of a free section, sloping down towards +y.
  ASSERT_EQ(HandleMainWindowCommand(window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cstFree 0 3 0 10 3 0 0 7 -5\""), "");
  gui_testing::Settle(1200);
  ASSERT_NO_FATAL_FAILURE(CheckRows(window,
                                    CenterLinesView<views::gui::TFrmVisualizationStructuralForcesCrossSection>(
                                        window, {{{5.3, 3.24, -0.3}, {5.3, 6.76, -4.7}}}, true),
                                    "the centre line in a free section", {{model::ctPlaneStructureN11, {0, 3, 4}, 1}}));
  // Node 1271 at the surface (5, 5, 0); stress point 1201 (element 301,
  // the clay's first).
  ASSERT_NO_FATAL_FAILURE(CheckPointRow(window, {"Node", 1271, model::ctUz, "u_z", 2, {4, 0, 3, 1}}));
  ASSERT_NO_FATAL_FAILURE(CheckPointRow(window, {"Stress point", 1201, model::ctSigzzE, "σ'_zz", 1, {3, 0, 4, 2}}));
  ASSERT_NO_FATAL_FAILURE(CheckPointRow(window, {"Stress point", 1201, model::ctPActive, "p_active", 4, {2, 3, 0, 4}}));
  objectmodel::SetHiddenSetting("STRUCTURAL_FORCES_CROSS_SECTION", false);
}

void Wall3D() {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "wall3d");
  ASSERT_TRUE(sample.Open("wall3d.v3d"));
  TQovOutMainForm& window = *sample.Window;
  // The wall along a horizontal section at z = -1.25: installed from step
  // 1 on, not there at step 0.
  ASSERT_NO_FATAL_FAILURE(CheckRows(window, StructuresAlongSectionView(window, -1.25, 5, 5.5, 6.9),
                                    "the wall along a horizontal section",
                                    {{model::ctPlaneStructureM11, {1, 2, 4}, 3},
                                     {model::ctPlaneStructureM11, {0, 2, 3}, 4, true, {0}},
                                     {model::ctUz, {0, 1, 3, 4}, 2, true, {0}}}));
}

void Wall2D() {
  gui_testing::TOpenedMainWindow opened(files::pt2DX, "wall2d", "wall2d.v2dx");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(800);
  TQovOutMainForm& window = *opened.Window;
  // The water table lies below the excavation: the pore pressures stay.
  const std::vector<TCurvesRow> soil = {
      {model::ctUtot, {1, 2, 3}, 0}, {model::ctSigxxE, {0, 2, 3}, 1}, {model::ctPActive, {0, 1, 3}, 2, false}};
  // Down through the elements at x = 15 and down their edges at x = 14.
  ASSERT_NO_FATAL_FAILURE(
      CheckRows(window, SoilSectionView(window, "cst2D 15 15 0 15 0 0"), "the section down x = 15", soil));
  ASSERT_NO_FATAL_FAILURE(
      CheckRows(window, SoilSectionView(window, "cst2D 14 15 0 14 0 0"), "the section down x = 14", soil));
  // The wall's plates, from a double click on the wall: built in phase 1,
  // not there at step 0.
  ASSERT_NO_FATAL_FAILURE(
      CheckRows(window, StructuresView(window, 10, 14.25, 5), "the wall's plates",
                {{model::ctUtot, {0, 1, 3}, 2, true, {0}}, {model::ct2DNx, {0, 2, 3}, 1, true, {0}}}));
  // Node 645 at the surface behind the wall (14, 15).
  ASSERT_NO_FATAL_FAILURE(CheckPointRow(window, {"Node", 645, model::ctUy, "u_y", 2, {3, 0, 1}}));
}

// The issue's road: footing3d at its last step, "Structural forces in
// volume piles", "Import centerlines" of the sand layer, Geometry > "Cross
// section curves" with every phase's last step (0, 2, 4), then another
// chart of steps 3 and 4: each curve is the view's forces at its step
// (they once were the first chosen step's in every curve).
const char* const kPileCylinders =
    R"([{"source": "{3F96FA9D-5922-5013-80DB-20D14488270B}", "name": "Pile in all soil", "origin": [5.3, 4.6, -0.3],)"
    R"( "end": [5.3, 4.6, -4.7], "axes": [[0, 0, -1], [1, 0, 0], [0, 1, 0]]},)"
    R"( {"source": "{CC2C856D-EE59-5DCA-865F-0F6547A21D04}", "name": "Pile in sand", "origin": [2.5, 2.5, -0.2],)"
    R"( "end": [2.5, 2.5, -1.8], "axes": [[0, 0, -1], [1, 0, 0], [0, 1, 0]]}])";

void ImportedPileCurves() {
  gui_testing::TOpenedSampleWindow sample(files::pt3D, "footing3d");
  ASSERT_TRUE(sample.Open("footing3d.v3d"));
  TQovOutMainForm& window = *sample.Window;
  ASSERT_EQ(window.GetActiveProject()->GetStep(), 4);
  auto* open = window.findChild<QAction*>("btnSoilStructureForces");
  ASSERT_NE(open, nullptr);
  open->trigger();
  gui_testing::Settle(1200);
  auto* form = dynamic_cast<views::gui::TFrmVisualizationStructuralForces3D*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(form, nullptr);
  visualization::TVisualizationDataStructuralForces& data = *form->StructuralForcesData();
  const std::string write =
      std::string("/usr/bin/python3 ") + VRK_SOURCE_DIR + "/results/tests/write_cylinder_definitions.py '" +
      (sample.Project.Path() / "footing3d.v3ddat" / "data.centerlines").string() + "' '" + kPileCylinders + "'";
  ASSERT_EQ(std::system(write.c_str()), 0) << write;
  int button = -1;
  for (int i = 0; i < form->ManipulatorList().Count(); ++i)
    if (form->ManipulatorList().GetManipulator(i).HintDescription() == "Import centerlines") button = i;
  ASSERT_GE(button, 0);
  bool offered = false;
  QTimer::singleShot(300, [&offered] {
    auto* dialog = qobject_cast<views::gui::TFrmImportCenterLines*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    for (int i = 0; i < dialog->clbStrings->count(); ++i) {
      QListWidgetItem* item = dialog->clbStrings->item(i);
      offered = offered || item->text() == "Sand layer";
      item->setCheckState(item->text() == "Sand layer" ? Qt::Checked : Qt::Unchecked);
    }
    dialog->btnOK->click();
  });
  window.ManipulatorPanel()->Button(button)->click();
  ASSERT_TRUE(gui_testing::SettleUntil([&] { return data.GetCenterLines().Count() == 1; }, 30000));
  gui_testing::Settle(600);
  ASSERT_TRUE(offered) << "the sand layer offered";
  EXPECT_EQ(data.GetContourType(), model::ctLinearStructureN);

  const auto chartOf = [&](const std::vector<int>& steps, int style) -> curves::gui::TFormCSCurves* {
    QAction* curvesEntry = gui_testing::MenuBarEntry(window, "Geometry", "mnuCSCurve");
    EXPECT_TRUE(curvesEntry != nullptr && curvesEntry->isEnabled());
    if (curvesEntry == nullptr) return nullptr;
    ChooseStepsWhenAsked({steps.begin(), steps.end()}, style, style == 0);
    curvesEntry->trigger();
    gui_testing::Settle(1500);
    return dynamic_cast<curves::gui::TFormCSCurves*>(window.MdiArea()->currentSubWindow());
  };
  // "Last step of phase", Select all; then individual steps 3 and 4.
  for (const auto& [steps, style] : std::vector<std::pair<std::vector<int>, int>>{{{0, 2, 4}, 0}, {{3, 4}, 1}}) {
    SCOPED_TRACE("steps " + std::to_string(steps.front()) + " to " + std::to_string(steps.back()));
    ASSERT_NO_FATAL_FAILURE(Activate(window, form));
    ASSERT_NO_FATAL_FAILURE(ShowStep(window, 4));
    curves::gui::TFormCSCurves* chart = chartOf(steps, style);
    ASSERT_NE(chart, nullptr) << "a cross-section curves view";
    ASSERT_EQ(chart->CurvesData().VisualizationCSCurves()->Steps(),
              std::vector<std::int32_t>(steps.begin(), steps.end()));
    window.grab().save(QString::fromStdString(
        gui_testing::TestPictureFile("footing3d_sand_pile_curves_" + std::to_string(steps.front()) + ".png").string()));
    const std::vector<TValues> curves = CurveValues(chart->Graph().CsCurveGraphState()->CrossSectionCurvesData());
    ASSERT_EQ(curves.size(), steps.size());
    curves::TGraph& graph = chart->Graph();
    views::gui::TFrmMDIViewBase* chartWindow = chart;
    for (std::size_t s = curves.size(); s-- > 0;) {
      ASSERT_NO_FATAL_FAILURE(Activate(window, form));
      ASSERT_NO_FATAL_FAILURE(ShowStep(window, steps[s]));
      const TValues shown = CenterLineValues(data.GetCenterLines());
      ASSERT_GT(shown.size(), 3u);
      EXPECT_EQ(CompareWithView(curves[s], shown, steps[s]), static_cast<int>(shown.size()));
    }
    EXPECT_FALSE(SameValues(curves.back(), curves.front())) << "the footing's load reaches the sand";
    ASSERT_NO_FATAL_FAILURE(CloseChart(window, chartWindow, graph));
  }
}

TEST(CurvesOverStepsWindow, DISABLED_ImportedPileCurvesShowEachStepsForcesInChild) { ImportedPileCurves(); }
TEST(CurvesOverStepsWindow, ImportedPileCurvesShowEachStepsForces) {
  test_support::RunInPrivateXServer("CurvesOverStepsWindow.DISABLED_ImportedPileCurvesShowEachStepsForcesInChild",
                                    "1280x1024x24");
}

TEST(CurvesOverStepsWindow, DISABLED_Footing2DInChild) { Footing2D(); }
TEST(CurvesOverStepsWindow, Footing2D) {
  test_support::RunInPrivateXServer("CurvesOverStepsWindow.DISABLED_Footing2DInChild", "1280x1024x24");
}
TEST(CurvesOverStepsWindow, DISABLED_Footing3DInChild) { Footing3D(); }
TEST(CurvesOverStepsWindow, Footing3D) {
  test_support::RunInPrivateXServer("CurvesOverStepsWindow.DISABLED_Footing3DInChild", "1280x1024x24");
}
TEST(CurvesOverStepsWindow, DISABLED_Wall3DInChild) { Wall3D(); }
TEST(CurvesOverStepsWindow, Wall3D) {
  test_support::RunInPrivateXServer("CurvesOverStepsWindow.DISABLED_Wall3DInChild", "1280x1024x24");
}
TEST(CurvesOverStepsWindow, DISABLED_Wall2DInChild) { Wall2D(); }
TEST(CurvesOverStepsWindow, Wall2D) {
  test_support::RunInPrivateXServer("CurvesOverStepsWindow.DISABLED_Wall2DInChild", "1280x1024x24");
}

}  // namespace curves_over_steps
}  // namespace
}  // namespace vrk::app
