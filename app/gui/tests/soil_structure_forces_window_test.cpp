// A structural-forces view of volume plates tried as a new user would, in
// the main window under a private X server: samples/footing2d opened at
// its initial phase, the tool button "Structural forces in volume plates"
// of the model view opens the view, the manual centre-line tool clicked
// at (4, 5.5) and (16, 5.5) and finished with Enter adds one centre line
// by the command "add"; its normal force is the closed form of the
// geostatic clay (-265 kN/m over the 5 m between y = 3 and 8 for a line at
// y = 5.5, the clicks' own y taken), drawn at
// every cut point as the point plus the scaled force along the segment's
// drawing normal. Points P1, P2, NaN, P3, P4, P5 make two lines and
// two "add" commands, two items each. The centre-lines explorer lists an
// automatic line only, and Space on its node hides it by "set". The radii
// tool's hover over the force diagram (which finds the diagram's segment),
// its drags and dialog, the options dialog and the manual tool's point
// dialog follow.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/center_lines_manager.h"
#include "app/gui/main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "app/start_handler.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "materials/client/material_client.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "objectmodel/hidden_toggles.h"
#include "plot/gui/opengl_window_output.h"
#include "results/centerlines/center_line_helper.h"
#include "results/centerlines/structural_forces.h"
#include "results/crosssections/mesh_cross_section.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"
#include "tables/engine/table_manager.h"
#include "tables/gui/result_table_form.h"
#include "test_support/private_xserver.h"
#include "views/gui/center_lines_model_explorer.h"
#include "views/gui/frm_cross_section_point.h"
#include "views/gui/frm_edit_radii.h"
#include "views/gui/frm_soil_structure_forces_options.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/gui/scale_factor_dialog.h"
#include "views/mousemodes/center_line_mode.h"
#include "views/mousemodes/edit_radii_mode.h"
#include "views/observable_plot.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_item_1d_entity.h"
#include "visualization/visualization_structural_forces.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

QAction* PlatesForcesMenu(TQovOutMainForm& window) {
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible() && top->text().remove('&') == "Forces") return top;
  return nullptr;
}

void CheckPlatesViewAsANewUser() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.OpenInitialPhase("footing2d.v2dx"));
  TQovOutMainForm* window = sample.Window.get();

  auto* button = window->findChild<QAction*>("btnSoilStructureForces");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible());
  ASSERT_TRUE(button->isEnabled());
  EXPECT_EQ(button->text(), "Structural forces in volume plates");
  button->trigger();
  gui_testing::Settle(1200);
  auto* form = window->MdiArea()->findChild<views::gui::TFrmVisualizationSoilStructureForces*>();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(window->MdiArea()->currentSubWindow(), form);
  visualization::TVisualizationDataStructuralForces* data = form->StructuralForcesData();
  ASSERT_NE(data, nullptr);
  auto* builder = dynamic_cast<visualization::TVisualizationSoilStructureForces*>(data->Visualization());
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(data->GetContourType(), model::ct2DM);
  // The view offers its own table (of the forces along its centre lines).
  auto* table = window->findChild<QAction*>("btnTable");
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->isVisible());
  EXPECT_TRUE(table->isEnabled());
  ASSERT_NE(form->MenuItem("mnuTable"), nullptr);
  EXPECT_TRUE(form->MenuItem("mnuTable")->isVisible());

  // The Forces menu: N, Q and M; N is chosen.
  QAction* forces = PlatesForcesMenu(*window);
  ASSERT_NE(forces, nullptr);
  QStringList offered;
  for (QAction* entry : forces->menu()->actions())
    if (entry->isVisible() && !entry->isSeparator()) offered << entry->text();
  ASSERT_EQ(offered.size(), 3) << offered.join(", ").toStdString();
  QAction* n = form->ForceMenuItem(model::ct2DNx);
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(n->text().endsWith(" N")) << n->text().toStdString();
  n->trigger();
  EXPECT_EQ(data->GetContourType(), model::ct2DNx);

  // The manual tool: two clicks and Enter.
  ASSERT_TRUE(form->ManipulatorList().HasManipulatorType<views::TManipulatorCenterLine>());
  form->ManipulatorList().ActivateManipulatorType<views::TManipulatorCenterLine>();
  auto* canvas = form->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  plot::TRenderer* renderer = form->Plot().Renderer();
  ASSERT_NE(renderer, nullptr);
  for (const geometry::TVrkPointRec& at : {geometry::TVrkPointRec{4, 5.5, 0}, geometry::TVrkPointRec{16, 5.5, 0}}) {
    int x = 0, y = 0;
    renderer->WorldToClient(at, x, y);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QTest::qWait(100);
  }
  auto* manual = dynamic_cast<views::TManipulatorCenterLine*>(&form->ManipulatorList().ActiveManipulator());
  ASSERT_NE(manual, nullptr);
  ASSERT_EQ(manual->Points().size(), 2u);
  // The pop-up menu offers "Finish" now, and no "Lines".
  form->OnPopupMenuPopup(QPoint(10, 10));
  EXPECT_TRUE(form->FinishItem()->isVisible());
  const QAction* linesMenu = nullptr;
  for (QAction* entry : form->PopupMenu()->actions())
    if (entry->objectName() == "mnuLines") linesMenu = entry;
  ASSERT_NE(linesMenu, nullptr);
  EXPECT_FALSE(linesMenu->isVisible());
  form->Plot().setFocus();
  QTest::keyClick(&form->Plot(), Qt::Key_Return);
  gui_testing::Settle(1200);
  TOutputProjectManager* opened = window->GetActiveProject();
  ASSERT_NE(opened, nullptr);
  views::TObservablePlot* plot = opened->GetPlotFromVisualizationData(data);
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(data->GetCenterLines().Count(), 1)
      << opened->Interpreter().LastExtraInfo() << " active: "
      << (dynamic_cast<views::TManipulatorCenterLine*>(&form->ManipulatorList().ActiveManipulator()) != nullptr);
  EXPECT_EQ(opened->SuccessfulCommands().Texts().back(), "add " + plot->Name() + " CenterLine_1");
  // Finished, the default tool is back: "Lines" again, no "Finish".
  form->OnPopupMenuPopup(QPoint(10, 10));
  EXPECT_FALSE(form->FinishItem()->isVisible());
  EXPECT_TRUE(linesMenu->isVisible());
  results::TStructuralForcesCenterLine& line = *data->GetCenterLines().Item(0);
  ASSERT_EQ(builder->ItemsOf(line).size(), 2u);
  ASSERT_EQ(line.Segments().size(), 1u);
  results::TStructuralForcesSegment& segment = *line.Segments()[0];
  EXPECT_TRUE(segment.IsCalculated());
  // The clicks land within a pixel of the points.
  EXPECT_NEAR(segment.GetPoint(0).X, 4, 0.1);
  EXPECT_NEAR(segment.GetPoint(1).X, 16, 0.1);
  EXPECT_NEAR(segment.GetPoint(0).Y, 5.5, 0.1);
  // The clicks' line y (within a pixel of 5.5) cuts the clay across
  // 2y - 8 .. 8 (its half-width reaches the sand at y = 8), where the total
  // horizontal stress is -(18 + 14 u) at u = 8 - y': N = -(18 L + 7 L^2)
  // with L = 16 - 2y, -265 at y = 5.5.
  const double clickedY = segment.GetPoint(0).Y;
  EXPECT_NEAR(segment.GetPoint(1).Y, clickedY, 1e-9);
  const double length = 16 - 2 * clickedY;
  const double normalForce = -(18 * length + 7 * length * length);
  const visualization::TDisplayManager& display = data->DisplayManager();
  EXPECT_NEAR(display.MinDisplayedValue(), normalForce, 1e-6 * 300);
  EXPECT_NEAR(display.MaxDisplayedValue(), normalForce, 1e-6 * 300);
  EXPECT_TRUE(form->LegendPanel()->isVisible());
  EXPECT_TRUE(form->TitlePanel()->isVisible());
  const visualization::TTitleTextArray title = data->DetermineTitleText();
  EXPECT_NE(title[0].find(" N"), std::string::npos) << title[0];
  // Every tip of the diagram: a cut point plus S(N normal).
  auto* diagram = dynamic_cast<visualization::TVisualizationItemCenterLineForces*>(builder->ItemsOf(line)[0]);
  ASSERT_NE(diagram, nullptr);
  ASSERT_NE(diagram->Tris(), nullptr);
  ASSERT_GT(diagram->Tris()->Count(), 4);
  const geometry::TVrkPointRec offset =
      display.ScaleVector(normalForce * segment.GetVisualizationNormal(model::ct2DNx));
  ASSERT_GT(std::fabs(offset.Y), 0.1);
  int tips = 0;
  for (int t = 0; t < diagram->Tris()->Count(); ++t)
    for (int v = 0; v < 3; ++v) {
      const int base = 9 * t + 3 * v;
      const double x = diagram->Tris()->GetVectorValueAt(base), y = diagram->Tris()->GetVectorValueAt(base + 1);
      if (std::fabs(y - segment.GetPoint(0).Y) < 1e-4) continue;  // on the line
      ++tips;
      EXPECT_NEAR(y, segment.GetPoint(0).Y + offset.Y, 1e-4) << "at x = " << x;
      EXPECT_GE(x, 4 - 0.1 + offset.X);
      EXPECT_LE(x, 16 + 0.1 + offset.X);
    }
  EXPECT_GT(tips, 4);
  gui_testing::Settle(300);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("footing2d_structural_forces.png").string()));
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(gui_testing::DistinctColourCount(shot.copy(QRect(canvas->mapTo(window, QPoint(0, 0)), canvas->size()))),
            8u);

  // The radii tool over the force diagram, enlarged by the view's "Scale
  // factor" (manual, 20 times the automatic factor) so that it reaches out
  // of the line's band: hovering the diagram there highlights the line's
  // band (the diagram stands for its segment), hovering the soil off the
  // line highlights none.
  {
    QAction* scale = window->findChild<QAction*>("btnScale");
    ASSERT_NE(scale, nullptr);
    ASSERT_TRUE(scale->isEnabled());
    const double automatic = display.ScaleFactors().GetScaleFactor(display.GetScaleGroup());
    const auto answerScale = [](std::function<void(views::gui::TScaleFactorDialog&)> choose) {
      QTimer::singleShot(0, [choose] {
        auto* dialog = qobject_cast<views::gui::TScaleFactorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        choose(*dialog);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Ok)->click();
      });
    };
    answerScale([automatic](views::gui::TScaleFactorDialog& dialog) {
      dialog.ManualButton()->setChecked(true);
      dialog.FactorEdit()->setValue(20 * automatic);
    });
    scale->trigger();
    gui_testing::Settle(600);
    EXPECT_NEAR(display.ScaleFactors().GetScaleFactor(display.GetScaleGroup()), 20 * automatic, 1e-4 * automatic);
    form->ManipulatorList().ActivateManipulatorType<views::TManipulatorEditRadii>();
    auto* tool = dynamic_cast<views::TManipulatorEditRadii*>(&form->ManipulatorList().ActiveManipulator());
    ASSERT_NE(tool, nullptr);
    gui_testing::Settle(600);
    ASSERT_EQ(builder->RadiiItems().size(), 1u);
    const visualization::TVisualizationItemCenterLineSegmentRadii& band = *builder->RadiiItems().front();
    const auto pixelAt = [&](const geometry::TVrkPointRec& at) {
      int px = 0, py = 0;
      renderer->WorldToClient(at, px, py);
      return QPoint(px, py);
    };
    // The plot panel takes the mouse (the drawing canvas lets it through).
    const auto hover = [&](const QPoint& at) {
      QMouseEvent move(QEvent::MouseMove, QPointF(at), form->Plot().mapToGlobal(QPointF(at)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(&form->Plot(), &move);
      QTest::qWait(50);
    };
    hover(pixelAt({2, 1, 0}));
    EXPECT_EQ(tool->SelectedSegment(), nullptr) << "the soil off the line";
    EXPECT_FALSE(band.IsHighlighted());
    // A piece of the diagram's fill well beyond the band.
    ASSERT_NE(diagram->Tris(), nullptr);
    std::optional<geometry::TVrkPointRec> beyond;
    for (int t = 0; t < diagram->Tris()->Count() && !beyond; ++t) {
      geometry::TVrkPointRec centre{0, 0, 0};
      for (int v = 0; v < 3; ++v)
        centre = centre + (1.0 / 3) * geometry::TVrkPointRec{diagram->Tris()->GetVectorValueAt(9 * t + 3 * v),
                                                             diagram->Tris()->GetVectorValueAt(9 * t + 3 * v + 1), 0};
      const double reach = std::fabs(centre.Y - clickedY);
      if (!band.Contains(centre) && reach > segment.GetRadius(0) + 0.5 && centre.X > 6 && centre.X < 14)
        beyond = centre;
    }
    ASSERT_TRUE(beyond.has_value()) << "the diagram reaches out of the band";
    hover(pixelAt(*beyond));
    EXPECT_EQ(tool->SelectedSegment(), &segment);
    EXPECT_TRUE(band.IsHighlighted());
    gui_testing::Settle(300);
    window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("footing2d_radii_hover.png").string()));
    hover(pixelAt({2, 1, 0}));
    EXPECT_EQ(tool->SelectedSegment(), nullptr);
    EXPECT_FALSE(band.IsHighlighted());
    form->SetDefaultManipulator();
    answerScale([](views::gui::TScaleFactorDialog& dialog) { dialog.AutomaticButton()->setChecked(true); });
    scale->trigger();
    gui_testing::Settle(300);
    EXPECT_NEAR(display.ScaleFactors().GetScaleFactor(display.GetScaleGroup()), automatic, 1e-4 * automatic);
  }

  // Table: the forces at the line's cut points, N the closed form above
  // (the view shows N).
  table->trigger();
  gui_testing::Settle(600);
  auto* forcesTable = window->MdiArea()->findChild<tables::gui::TFrmResultTable*>("FrmTableStructuralForces");
  ASSERT_NE(forcesTable, nullptr);
  ASSERT_NE(forcesTable->TableManager(), nullptr);
  tables::TTableManager& rows = *forcesTable->TableManager();
  ASSERT_GT(rows.GetRowCount(), 4);
  ASSERT_EQ(rows.ColumnList().Count(), 9);
  EXPECT_EQ(rows.ColumnList().Items(6)->Header(), model::ContourTypeCaptions()[model::ct2DNx]);
  EXPECT_EQ(rows.ColumnList().Items(8)->Header(), model::ContourTypeCaptions()[model::ct2DM]);
  for (int r = 0; r < rows.GetRowCount(); ++r) {
    const int row = rows.GetMappedRowIndex(r);
    EXPECT_NEAR(rows.ColumnList().Items(5)->GetAsDouble(row), clickedY, 1e-9);
    EXPECT_NEAR(rows.ColumnList().Items(6)->GetAsDouble(row), normalForce, 1e-6 * 300) << "row " << r;
  }
  EXPECT_FALSE(forcesTable->MenuItem("mnuMainStresses")->isVisible()) << "no reports to choose";
  window->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile("footing2d_structural_forces_table.png").string()));
  window->MdiArea()->setActiveSubWindow(form);
  gui_testing::Settle(200);
  ASSERT_EQ(window->MdiArea()->currentSubWindow(), form);

  // Two runs at once: two more lines, two "add" commands, two items each;
  // beside the first line, so that their bands leave its band free.
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const std::size_t before = opened->SuccessfulCommands().Texts().size();
  form->CenterLinePointsFinished(
      {{0.5, 5.5, 0}, {3.5, 5.5, 0}, {kNaN, kNaN, kNaN}, {16.5, 3.5, 0}, {18, 3.5, 0}, {19.5, 3.5, 0}});
  gui_testing::Settle(300);
  const std::vector<std::string> texts = opened->SuccessfulCommands().Texts();
  ASSERT_EQ(texts.size(), before + 2);
  EXPECT_EQ(texts[before], "add " + plot->Name() + " CenterLine_2");
  EXPECT_EQ(texts[before + 1], "add " + plot->Name() + " CenterLine_3");
  ASSERT_EQ(data->GetCenterLines().Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(builder->ItemsOf(*data->GetCenterLines().Item(i)).size(), 2u);
  EXPECT_EQ(data->GetCenterLines().Item(2)->Segments().size(), 2u) << "P3, P4, P5: two segments";
  // One point and a NaN make no line.
  form->CenterLinePointsFinished({{4, 5.5, 0}, {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}});
  EXPECT_EQ(opened->SuccessfulCommands().Texts().size(), before + 2);
  // The options dialog is not offered without its hidden toggle; its
  // subdivision counts stay within 0 .. 1000; ticking boxes cuts nothing
  // anew, a new count cuts every segment again (more points per cut).
  QAction* options = form->MenuItem("mnuSoilStructureForcesOptions");
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(options->isVisible());
  {
    views::gui::TFrmSoilStructureForcesOptions dialog(form);
    form->FillOptions(dialog);
    EXPECT_TRUE(dialog.chkForces->isChecked());
    EXPECT_FALSE(dialog.chkPrimarySamplePoints->isChecked());
    EXPECT_EQ(dialog.sePrimarySubdivisionCount->value(), 0);
    dialog.sePrimarySubdivisionCount->setValue(5000);
    EXPECT_EQ(dialog.sePrimarySubdivisionCount->value(), 1000);
    dialog.seSecondarySubdivisionCount->setValue(-3);
    EXPECT_EQ(dialog.seSecondarySubdivisionCount->value(), 0);
    dialog.sePrimarySubdivisionCount->setValue(0);
    dialog.chkPrimarySamplePoints->setChecked(true);
    int invalidations = 0;
    struct TCounter {
      int* Count;
      void Invalidated() { ++*Count; }
    } counter{&invalidations};
    runtime::TMulticastEventManager::Register(&counter);
    segment.OnInvalidated().AddHandler(results::TInvalidationEvent::Bind<&TCounter::Invalidated>(&counter));
    form->ApplyOptions(dialog);
    EXPECT_EQ(invalidations, 0) << "check boxes alone cut nothing";
    EXPECT_TRUE(builder->ShowPrimarySamplePoints());
    const std::size_t before = segment.GetCrossSection().CrossSectionSoilElemList().Items().front()->Points().size();
    dialog.sePrimarySubdivisionCount->setValue(2);
    form->ApplyOptions(dialog);
    EXPECT_EQ(invalidations, 1);
    const std::size_t after = segment.GetCrossSection().CrossSectionSoilElemList().Items().front()->Points().size();
    EXPECT_GT(after, before);
    runtime::TMulticastEventManager::Unregister(&counter);
    dialog.sePrimarySubdivisionCount->setValue(0);
    form->ApplyOptions(dialog);
    EXPECT_EQ(results::TStructuralForcesSettings::PrimarySubdivisionCount, 0);
  }

  // The radii tool: a band per segment of the manual lines; a drag at 30 %
  // of the first line widens its start radius, at 50 % both, at 70 % its
  // end radius; inwards a radius stops at 0; a double-click opens "Edit
  // radii", which takes 0 and above.
  ASSERT_TRUE(form->ManipulatorList().HasManipulatorType<views::TManipulatorEditRadii>());
  form->ManipulatorList().ActivateManipulatorType<views::TManipulatorEditRadii>();
  auto* radiiTool = dynamic_cast<views::TManipulatorEditRadii*>(&form->ManipulatorList().ActiveManipulator());
  ASSERT_NE(radiiTool, nullptr);
  EXPECT_TRUE(radiiTool->Enabled());
  EXPECT_EQ(builder->RadiiItems().size(), 4u) << "1 + 1 + 2 segments";
  const auto pixel = [&](double x, double y) {
    int px = 0, py = 0;
    renderer->WorldToClient({x, y, 0}, px, py);
    return QPoint(px, py);
  };
  const auto drag = [&](double x, double fromY, double toY) {
    const QPoint from = pixel(x, fromY), to = pixel(x, toY);
    QTest::mouseMove(canvas, from);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) {
      const QPointF at = QPointF(from + (to - from) * i / 4);
      QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    QTest::qWait(50);
  };
  // The tool finds a band by picking it: the bands are drawn first.
  gui_testing::Settle(300);
  const double r0 = segment.GetRadius(0), r1 = segment.GetRadius(1);
  ASSERT_NEAR(r0, 8 - clickedY, 1e-6);
  const double tolerance = 0.06;  // a few pixels
  drag(4 + 0.3 * 12, clickedY + 1, clickedY + 1.5);
  EXPECT_NEAR(segment.GetRadius(0), r0 + 0.5, tolerance);
  EXPECT_NEAR(segment.GetRadius(1), r1, 1e-12);
  drag(4 + 0.5 * 12, clickedY + 1, clickedY + 1.5);
  EXPECT_NEAR(segment.GetRadius(0), r0 + 1, 2 * tolerance);
  EXPECT_NEAR(segment.GetRadius(1), r1 + 0.5, tolerance);
  gui_testing::Settle(300);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("footing2d_radii.png").string()));
  drag(4 + 0.7 * 12, clickedY - 1, clickedY - 1.5);
  EXPECT_NEAR(segment.GetRadius(1), r1 + 1, 2 * tolerance) << "below the line, away from it";
  drag(4 + 0.2 * 12, clickedY + 0.5, clickedY + 0.1);
  drag(4 + 0.2 * 12, clickedY + 0.3, clickedY - 3);
  EXPECT_EQ(segment.GetRadius(0), 0) << "never below 0";
  bool dialogShown = false;
  form->OnEditRadiiShown = [&](views::gui::TFrmEditRadii& dialog) {
    dialogShown = true;
    EXPECT_EQ(dialog.lblUnit1->text(), "m");
    dialog.seStartRadius->setValue(-5);
    EXPECT_EQ(dialog.seStartRadius->value(), 0);
    dialog.seStartRadius->setValue(1.5);
    dialog.seEndRadius->setValue(1.25);
    dialog.btnOK->click();
  };
  QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, pixel(4 + 0.5 * 12, clickedY + 0.2));
  QTest::qWait(50);
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(segment.GetRadius(0), 1.5);
  EXPECT_EQ(segment.GetRadius(1), 1.25);

  // Under the hidden toggle OUTPUT_STRUCTURAL_FORCES_DEBUGGING (read at
  // start-up) a double-click with exactly Shift and Ctrl opens a
  // cross-section view of each secondary cut of the segment instead; any
  // other keys, or no toggle, open the dialog as before.
  const auto crossSectionViews = [&] {
    std::set<views::gui::TFrmVisualizationCrossSection*> found;
    for (QMdiSubWindow* child : window->MdiArea()->subWindowList())
      if (auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(child)) found.insert(section);
    return found;
  };
  const std::set<views::gui::TFrmVisualizationCrossSection*> sectionsBefore = crossSectionViews();
  int cuts = 0;
  for (const results::TBaseCrossSection* cut : segment.ComputedSecondaryCrossSections())
    if (cut != nullptr) ++cuts;
  ASSERT_GT(cuts, 1);
  int dialogs = 0;
  form->OnEditRadiiShown = [&](views::gui::TFrmEditRadii& dialog) {
    ++dialogs;
    dialog.btnOK->click();
  };
  const struct {
    const char* Name;
    bool Toggle;
    Qt::KeyboardModifiers Keys;
  } dialogCases[] = {
      {"Shift+Ctrl without the toggle", false, Qt::ShiftModifier | Qt::ControlModifier},
      {"Shift alone", true, Qt::ShiftModifier},
      {"Ctrl alone", true, Qt::ControlModifier},
      {"Shift+Ctrl+Alt", true, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier},
      {"no key", true, Qt::NoModifier},
  };
  for (const auto& c : dialogCases) {
    SCOPED_TRACE(c.Name);
    objectmodel::SetHiddenSetting("OUTPUT_STRUCTURAL_FORCES_DEBUGGING", c.Toggle);
    views::TManipulatorEditRadii::ReadHiddenToggles();
    const int before = dialogs;
    QTest::mouseDClick(canvas, Qt::LeftButton, c.Keys, pixel(4 + 0.5 * 12, clickedY + 0.2));
    QTest::qWait(50);
    EXPECT_EQ(dialogs, before + 1);
    EXPECT_EQ(crossSectionViews(), sectionsBefore);
  }
  objectmodel::SetHiddenSetting("OUTPUT_STRUCTURAL_FORCES_DEBUGGING", true);
  views::TManipulatorEditRadii::ReadHiddenToggles();
  QTest::mouseDClick(canvas, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                     pixel(4 + 0.5 * 12, clickedY + 0.2));
  gui_testing::Settle(600);
  const std::set<views::gui::TFrmVisualizationCrossSection*> sectionsAfter = crossSectionViews();
  EXPECT_EQ(sectionsAfter.size(), sectionsBefore.size() + static_cast<std::size_t>(cuts))
      << "one view per secondary cut";
  window->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile("footing2d_secondary_cut_views.png").string()));
  EXPECT_EQ(dialogs, static_cast<int>(std::size(dialogCases)));
  for (views::gui::TFrmVisualizationCrossSection* section : sectionsAfter)
    if (sectionsBefore.count(section) == 0) section->close();
  gui_testing::Settle(300);
  window->MdiArea()->setActiveSubWindow(form);
  objectmodel::ClearHiddenSetting("OUTPUT_STRUCTURAL_FORCES_DEBUGGING");
  views::TManipulatorEditRadii::ReadHiddenToggles();
  EXPECT_FALSE(views::TManipulatorEditRadii::StructuralForcesDebugging);
  form->OnEditRadiiShown = nullptr;
  form->SetDefaultManipulator();
  EXPECT_TRUE(builder->RadiiItems().empty());

  TCenterLinesManager* manager = opened->CenterLines();
  ASSERT_NE(manager, nullptr);

  // "From tunnel designer" is offered once the project has its tunnel
  // definitions (written by Python's json): their two polylines join the
  // tool's poly-line, each followed by a separator (the finish then makes
  // a line of each run, as above). A faulty file shows its fault and adds
  // no point.
  form->ManipulatorList().ActivateManipulatorType<views::TManipulatorCenterLine>();
  views::gui::TFrmCrossSectionPoint* imports = form->PointDialog();
  ASSERT_NE(imports, nullptr);
  const std::size_t imported = opened->SuccessfulCommands().Texts().size();
  const int linesBefore = data->GetCenterLines().Count();
  ASSERT_TRUE(manual->Points().empty());
  imports->UpdateImportMenu();
  EXPECT_FALSE(imports->mnuImportTunnelDefinitions->isVisible());
  EXPECT_TRUE(imports->mnuImport->isVisible());
  // Where the project keeps them (its data folder).
  const std::string tunnel = opened->ProjectDir().OTNL();
  ASSERT_NE(tunnel.find("footing2d.v2dxdat"), std::string::npos) << tunnel;
  const std::string write =
      "/usr/bin/python3 -c \"import json,sys; json.dump([{'type': 'polyline', 'points': "
      "[[4, 6], [16, 6]]}, {'type': 'polyline', 'points': [[4, 7], [10, 7], [16, 7]]}], "
      "open(sys.argv[1], 'w'))\" " +
      tunnel;
  ASSERT_EQ(std::system(write.c_str()), 0) << write;
  imports->UpdateImportMenu();
  ASSERT_TRUE(imports->mnuImportTunnelDefinitions->isVisible());
  imports->mnuImportTunnelDefinitions->trigger();
  {
    const std::vector<views::TPolyLinePoint>& fed = manual->Points();
    ASSERT_EQ(fed.size(), 7u);
    const double xs[] = {4, 16, kNaN, 4, 10, 16, kNaN};
    for (std::size_t i = 0; i < 7; ++i) {
      if (std::isnan(xs[i])) {
        EXPECT_TRUE(std::isnan(fed[i].Point.X) && std::isnan(fed[i].Point.Y)) << i;
      } else {
        EXPECT_EQ(fed[i].Point.X, xs[i]) << i;
        EXPECT_EQ(fed[i].Point.Y, i < 2 ? 6 : 7) << i;
      }
    }
  }
  // OK makes a line of each polyline, each with a name of its own (the
  // three manual lines keep theirs).
  imports->btnOK->click();
  gui_testing::Settle(300);
  {
    const std::vector<std::string> added = opened->SuccessfulCommands().Texts();
    ASSERT_EQ(added.size(), imported + 2);
    EXPECT_EQ(added[imported], "add " + plot->Name() + " CenterLine_4");
    EXPECT_EQ(added[imported + 1], "add " + plot->Name() + " CenterLine_5");
    ASSERT_EQ(data->GetCenterLines().Count(), linesBefore + 2);
    std::set<std::string> names;
    for (int i = 0; i < manager->CenterLines().Count(); ++i) names.insert(manager->CenterLines().CenterLine(i)->Name());
    EXPECT_EQ(names,
              (std::set<std::string>{"CenterLine_1", "CenterLine_2", "CenterLine_3", "CenterLine_4", "CenterLine_5"}));
  }
  {
    runtime::TMessageBoxRecorder boxes;
    form->ManipulatorList().ActivateManipulatorType<views::TManipulatorCenterLine>();
    std::ofstream(tunnel) << R"([{"type": "polyline", "points": [[4, 6], [16, 6]]}, {"type": "circle"}])";
    EXPECT_FALSE(imports->ImportDefinitionFile(tunnel));
    ASSERT_EQ(boxes.Entries().size(), 1u);
    EXPECT_EQ(boxes.Entries()[0].Caption, "Import centerline");
    EXPECT_EQ(boxes.Entries()[0].Text,
              "An error occurred while importing the centerline.\nUnsupported object-type: circle. Skipping.");
    EXPECT_EQ(manual->Points().size(), 0u) << "nothing of the file";
    imports->btnCancel->click();
    QTest::qWait(100);
    EXPECT_EQ(data->GetCenterLines().Count(), linesBefore + 2);
  }
  {
    // "Import..." of any file, chosen in the file dialog: one nested
    // 100000 deep is refused with its bound and adds nothing, and the
    // dialog goes on: the next file chosen is read.
    runtime::TMessageBoxRecorder boxes;
    form->ManipulatorList().ActivateManipulatorType<views::TManipulatorCenterLine>();
    const std::string deep = (fs::path(tunnel).parent_path() / "deep.json").string();
    std::ofstream(deep) << std::string(100000, '[') << std::string(100000, ']');
    const std::string good = (fs::path(tunnel).parent_path() / "good.tnl").string();
    std::ofstream(good) << R"({"type": "polyline", "points": [[4, 6], [16, 6]]})";
    const auto choose = [](const std::string& file) {
      // The file dialog opens modally; it is answered once it shows, by
      // the name typed into its file name box as a user types it
      // (selectFile leaves the box alone while the box has the focus, as
      // it has once the dialog is active).
      auto* answer = new QTimer(qApp);
      QObject::connect(answer, &QTimer::timeout, answer, [answer, file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        answer->stop();
        answer->deleteLater();
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Centerline definition files (*.otnl *.tnl *.json)"});
        dialog->selectFile(QString::fromStdString(file));
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(file));
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        // A dialog that did not take the name would wait for ever.
        if (dialog->isVisible()) {
          ADD_FAILURE() << "the file dialog did not take " << file;
          dialog->reject();
        }
      });
      answer->start(50);
    };
    choose(deep);
    imports->mnuImport->trigger();
    ASSERT_EQ(boxes.Entries().size(), 1u);
    EXPECT_EQ(boxes.Entries()[0].Caption, "Import centerline");
    EXPECT_EQ(boxes.Entries()[0].Text,
              "An error occurred while importing the centerline.\n"
              "Unable to parse centerline-file: it is nested deeper than 1000 levels.");
    EXPECT_EQ(manual->Points().size(), 0u);
    EXPECT_TRUE(imports->isVisible());
    choose(good);
    imports->mnuImport->trigger();
    EXPECT_EQ(boxes.Entries().size(), 1u);
    EXPECT_EQ(manual->Points().size(), 3u) << "the polyline and its separator";
    imports->btnCancel->click();
    QTest::qWait(100);
    EXPECT_EQ(data->GetCenterLines().Count(), linesBefore + 2);
  }

  // The centre-lines explorer lists the automatic lines only; Space on a
  // line's node hides it by the command "set", and the view's items of its
  // structural-forces line follow.
  views::gui::TCenterLinesModelExplorer explorer(nullptr, manager->CenterLines(), opened->Interpreter());
  explorer.show();
  ASSERT_EQ(explorer.topLevelItemCount(), 1);
  EXPECT_EQ(explorer.topLevelItem(0)->text(0), "Automatic");
  EXPECT_EQ(explorer.topLevelItem(0)->childCount(), 0) << "manual lines are not listed";
  objectmodel::TVrkOwned<results::TCenterLine> made = results::TCenterLineHelper::PointsToCenterLine(
      {{4, 4.5, 0}, {16, 4.5, 0}}, manager->CenterLines().GetObjectManager(), results::TCenterLineType::cltAutomatic,
      false, 0);
  results::TCenterLine* automatic = made.release();
  manager->CenterLines().Add(automatic);
  ASSERT_EQ(explorer.topLevelItem(0)->childCount(), 1);
  QTreeWidgetItem* node = explorer.NodeOf(*automatic);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0).toStdString(), automatic->Name());
  EXPECT_EQ(node->checkState(0), Qt::Checked);
  EXPECT_EQ(automatic->Name(), "CenterLine_6");
  ASSERT_TRUE(opened->Interpreter().Interpret("add " + plot->Name() + " " + automatic->Name()));
  ASSERT_EQ(data->GetCenterLines().Count(), 6);
  results::TStructuralForcesCenterLine& shown = *data->GetCenterLines().Item(5);
  ASSERT_EQ(builder->ItemsOf(shown).size(), 2u);
  EXPECT_TRUE(builder->ItemsOf(shown)[0]->IsVisible());
  explorer.setFocus();
  explorer.setCurrentItem(node);
  QTest::keyClick(&explorer, Qt::Key_Space);
  EXPECT_FALSE(automatic->IsVisible());
  EXPECT_EQ(node->checkState(0), Qt::Unchecked);
  EXPECT_EQ(opened->SuccessfulCommands().Texts().back(), "set " + automatic->Name() + ".Visible False");
  EXPECT_FALSE(shown.IsVisible());
  EXPECT_FALSE(builder->ItemsOf(shown)[0]->IsVisible());
  EXPECT_TRUE(builder->ItemsOf(*data->GetCenterLines().Item(0))[0]->IsVisible()) << "the others stay";
  QTest::keyClick(&explorer, Qt::Key_Space);
  EXPECT_TRUE(automatic->IsVisible());
  EXPECT_EQ(opened->SuccessfulCommands().Texts().back(), "set " + automatic->Name() + ".Visible True");
  // Deleted, the line leaves the tree and the view.
  manager->CenterLines().Remove(automatic);
  EXPECT_EQ(explorer.topLevelItem(0)->childCount(), 0);
  EXPECT_EQ(data->GetCenterLines().Count(), 5);

  // "Center line points", the manual tool's companion: two typed points
  // and OK make a line; Cancel drops what was drawn.
  form->ManipulatorList().ActivateManipulatorType<views::TManipulatorCenterLine>();
  views::gui::TFrmCrossSectionPoint* points = form->PointDialog();
  ASSERT_NE(points, nullptr);
  EXPECT_TRUE(points->isVisible());
  EXPECT_EQ(points->windowTitle(), "Center line points");
  EXPECT_EQ(points->lblUnit1->text(), "m");
  for (const double x : {4.0, 16.0}) {
    points->sePointX->setValue(x);
    points->sePointY->setValue(6.5);
    points->btnAdd->click();
  }
  EXPECT_EQ(points->gbPoint->title(), "Point #3");
  const std::size_t typed = opened->SuccessfulCommands().Texts().size();
  points->btnOK->click();
  gui_testing::Settle(300);
  ASSERT_EQ(opened->SuccessfulCommands().Texts().size(), typed + 1);
  ASSERT_EQ(data->GetCenterLines().Count(), 6);
  const results::TStructuralForcesSegment& typedSegment = *data->GetCenterLines().Item(5)->Segments()[0];
  EXPECT_EQ(typedSegment.GetPoint(0).X, 4);
  EXPECT_EQ(typedSegment.GetPoint(1).Y, 6.5);
  EXPECT_FALSE(points->isVisible()) << "the default tool is back";
  form->ManipulatorList().ActivateManipulatorType<views::TManipulatorCenterLine>();
  points->sePointX->setValue(5);
  points->btnAdd->click();
  points->btnCancel->click();
  QTest::qWait(100);
  EXPECT_EQ(opened->SuccessfulCommands().Texts().size(), typed + 1);
  EXPECT_EQ(data->GetCenterLines().Count(), 6);
  EXPECT_EQ(dynamic_cast<views::TManipulatorCenterLine*>(&form->ManipulatorList().ActiveManipulator()), nullptr);

  // Clear all: every line and its items go.
  form->ClearAllCenterLines();
  EXPECT_EQ(data->GetCenterLines().Count(), 0);
  EXPECT_EQ(builder->ItemsCount(), 0u);
}

TEST(SoilStructureForcesWindow, DISABLED_PlatesAsANewUserInChild) { CheckPlatesViewAsANewUser(); }

TEST(SoilStructureForcesWindow, PlatesAsANewUser) {
  test_support::RunInPrivateXServer("SoilStructureForcesWindow.DISABLED_PlatesAsANewUserInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
