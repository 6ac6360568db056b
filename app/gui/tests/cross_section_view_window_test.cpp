// Cross-section views tried as a new user would, in the main window under
// a private X server: samples/footing2d opened, the scripts' command
// "ACTIVEPROJECT.ADDCROSSSECTIONVIEW" with the vertical line x = 9.3 opens
// a view with contour bands, legend and title, and the model view shows
// the cut line; Ctrl+Plus moves the section, "Show equivalent forces"
// follows the shown quantity, and "Cross section points" shows the
// definition; the plot factory's command typed into "Run commands..." opens
// another section, and "generate" of centre lines in its plane; the
// "Project" menu offers the tables of cross sections. Likewise
// samples/footing3d with a vertical plane.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/center_lines_manager.h"
#include "app/gui/main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/main_window_commands.h"
#include "app/start_handler.h"
#include "commands/gui/command_editors.h"
#include "commands/gui/run_commands_form.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "materials/client/material_client.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/plot_rec_symbols.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "runtime/user_registry.h"
#include "tables/gui/model_table_form.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/observable_plot.h"
#include "views/plot_result_type.h"
#include "visualization/visualization_data_cross_section.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// The records of a kind on a layer of a plot.
template <typename TRec>
int SectionRecordsIn(const plot::TPlotData& data, plot::TPlotRecLayer layer) {
  // The cast also counts records of types derived from TRec and passes over the other kinds on the
  // layer. The callers compare a count before and after a switch, so arrows already there for
  // another reason do no harm.
  int count = 0;
  for (const auto& rec : data.GetPlotElementList(layer))
    if (dynamic_cast<const TRec*>(rec.get()) != nullptr) ++count;
  return count;
}

// The cut lines the model view draws.
int CutLinesIn(const plot::TPlotData& data) {
  // The layer is filtered by record type here too, so the result is the number of cut lines and
  // not the length of the layer's list. The test reads it with one section open and again after
  // closing one.
  int count = 0;
  for (const auto& rec : data.GetPlotElementList(plot::layerCrossSection))
    if (dynamic_cast<const plot::TPlotRecCrossSec*>(rec.get()) != nullptr) ++count;
  return count;
}

// One run of the check. The two tests fill it by position, so a field added or moved here must be
// added or moved in both initialisers too.
struct TSectionRun {
  const char* Sample;
  const char* ProjectFile;
  files::TProductType Type;
  // The first word names the kind of section and the numbers are its points: "cst2D 9.3 10 0 9.3 0
  // 0" is the line from (9.3, 10, 0) to (9.3, 0, 0). The test puts the text between double quotes
  // in the command, so it holds none itself.
  const char* Points;
  // A bare file name, because further pictures get a prefix in front of it:
  // "footing2d_cross_section.png" also gives "model_footing2d_cross_section.png" and
  // "stresses_footing2d_cross_section.png".
  const char* Picture;
  // Besides being compared with the opened section, this chooses what is checked: cstVertical adds
  // the block on plane sections, and cst2D expects no centre line at the end.
  model::TCrossSectionType Kind;
  // The same cut as a command typed into "Run commands...".
  const char* TypedCommand;
  // How "Run commands..." answers "generate" in that cut.
  const char* GenerateAnswer;
};

// Looks among the direct entries of a visible "Expert" menu, not in submenus. The menu's title is
// compared without its '&', but the entry's text must equal the caption exactly, dots included.
// Gives nullptr when nothing matches, so callers must check it.
QAction* SectionExpertEntry(TQovOutMainForm& window, const QString& caption) {
  for (QAction* menu : window.menuBar()->actions()) {
    if (menu->text().remove('&') != "Expert" || !menu->isVisible() || menu->menu() == nullptr) continue;
    for (QAction* entry : menu->menu()->actions())
      if (entry->text() == caption) return entry;
  }
  return nullptr;
}

// The steps build on each other: views opened early are still open later, and menu entries are
// read for the view that is active at that moment. Moving a step means checking which view is
// active and how many sections exist there. It returns void because the ASSERT macros leave the
// function with a plain return.
void CheckCrossSectionViewAsANewUser(const TSectionRun& run) {
  // Declared first so that it is destroyed last: the window and the view pointers below are plain
  // pointers into what it holds.
  gui_testing::TOpenedSampleWindow sample(run.Type, run.Sample);
  ASSERT_TRUE(sample.Open(run.ProjectFile));
  TQovOutMainForm* window = sample.Window.get();
  auto* model = window->MdiArea()->findChild<views::gui::TFrmVisualizationModel*>();
  ASSERT_NE(model, nullptr);
  auto* modelData = dynamic_cast<visualization::TVisualizationData*>(model->VisualizationData());
  ASSERT_NE(modelData, nullptr);

  // Bad points are refused with their reason; nothing opens.
  EXPECT_EQ(HandleMainWindowCommand(*window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cstWrong 1 2\""),
            "Unknown cross-section points: cstWrong 1 2");
  // These points are well formed, but at x = 900 they lie far outside the soil, so this refusal
  // comes from cutting the mesh and not from reading the text as above.
  EXPECT_EQ(HandleMainWindowCommand(*window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cst2D 900 100 0 900 200 0\""),
            "Cross section does not intersect any soil elements.");
  // The lookup after the real command takes the first section view it finds, so a view left behind
  // by a refused command would be mistaken for the wanted one.
  EXPECT_EQ(window->MdiArea()->findChild<views::gui::TFrmVisualizationCrossSection*>(), nullptr);

  // As scripts send it.
  EXPECT_EQ(HandleMainWindowCommand(*window, std::string("ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"") + run.Points + "\""),
            "");
  gui_testing::Settle(1200);
  auto* section = window->MdiArea()->findChild<views::gui::TFrmVisualizationCrossSection*>();
  ASSERT_NE(section, nullptr);
  ASSERT_EQ(window->MdiArea()->currentSubWindow(), section);
  visualization::TVisualizationDataCrossSection* data = section->CrossSectionData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->CrossSectionType(), run.Kind);
  // Numbers count from 0 and go with the letters of the title: 0 is A-A*. The two refused commands
  // have used up no number.
  EXPECT_EQ(section->CrossSectionNumber(), 0);
  EXPECT_NE(section->windowTitle().toStdString().find("Cross section A-A*"), std::string::npos)
      << section->windowTitle().toStdString();
  EXPECT_TRUE(section->LegendPanel()->isVisible());
  EXPECT_TRUE(section->TitlePanel()->isVisible());
  EXPECT_EQ(data->DisplayManager().DisplayType()->ID(), visualization::kReportTotalDisplacementsID);
  EXPECT_FALSE(data->DetermineTitleText()[0].empty());
  auto* canvas = section->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  // RGB32 has no transparency, so colours differ by red, green and blue alone. The whole window is
  // grabbed once, and the canvas is then cut out by mapping its top left corner to window
  // coordinates, which keeps the coloured legend and tool bars out of the count.
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  window->grab().save(QString::fromStdString(gui_testing::TestPictureFile(run.Picture).string()));
  const QImage plot = shot.copy(QRect(canvas->mapTo(window, QPoint(0, 0)), canvas->size()));
  EXPECT_GT(gui_testing::DistinctColourCount(plot), 8u) << "contour bands";
  EXPECT_GT(data->DisplayManager().LegendData().NumberIntervals(), 1);

  // The model view draws the cut.
  window->MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(800);
  // One section is open, so one line is expected. The last check of this function relies on the
  // same relation, one line per open section.
  EXPECT_EQ(CutLinesIn(modelData->PlotData()), 1);
  window->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile(std::string("model_") + run.Picture).string()));
  // The menu entries below belong to the main window and are checked in the state they have for a
  // section, so the section must be the active view again.
  window->MdiArea()->setActiveSubWindow(section);
  gui_testing::Settle(500);

  // The section's entries: equivalent forces only with a force (none for
  // displacements), the definition read-only.
  QAction* forces = gui_testing::MenuBarEntry(*window, "View", "mnuShowEquivalentForces");
  ASSERT_NE(forces, nullptr);
  EXPECT_TRUE(forces->isVisible());
  EXPECT_FALSE(forces->isEnabled());
  const reports::TReportInformationList& catalogue = reports::OutputReportInfoManager()->ReportInformationList();
  // The quantity is switched by a direct call and not through a menu, so the test asks for the
  // menu update itself on the next line before it reads whether the entry is enabled. The index is
  // used unchecked, so the catalogue must contain this ID.
  views::ShowReport(*data, *catalogue.Items(catalogue.IndexOfID(102)), 0, false);
  section->AdjustMenuToCurrentView();
  gui_testing::Settle(600);
  EXPECT_TRUE(data->EquivalentForces().Present);
  EXPECT_TRUE(forces->isEnabled());
  // Searching backwards from position 0 can match at the start of the string and nowhere else, so
  // a result of 0 means that the title line begins with this text.
  EXPECT_EQ(data->DetermineTitleText()[3].rfind("Equivalent force is", 0), 0U) << data->DetermineTitleText()[3];
  // The legend follows the new quantity: the colour scale of the view the
  // section came from held only while it showed the same.
  EXPECT_FALSE(data->DisplayManager().MinMaxLocked());
  // Total displacements are magnitudes and not negative, so a legend still scaled for them could
  // not reach below -10.
  EXPECT_LT(data->DisplayManager().LegendData().MinValue(), -10);
  // The local axes and the outlines of the cut polygons: plane sections
  // only.
  for (const auto& [menu, name] :
       {std::pair{"Geometry", "mnuStructureAxes"}, std::pair{"Mesh", "mnuDisplayElementContours"}}) {
    // For a plane section the entry must exist, be visible and be enabled. For a line section it
    // is enough that one of the three fails, so a missing entry is as good as a hidden one.
    const QAction* item = gui_testing::MenuBarEntry(*window, menu, name);
    EXPECT_EQ(item != nullptr && item->isVisible() && item->isEnabled(), run.Kind == model::cstVertical) << name;
  }
  QAction* points = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCrossSectionPoints");
  ASSERT_NE(points, nullptr);
  EXPECT_TRUE(points->isVisible() && points->isEnabled());
  window->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile(std::string("stresses_") + run.Picture).string()));
  points->trigger();
  // The form is read straight after the trigger, which works because the entry returns while the
  // form is still open; a modal form would hold the test up here.
  ASSERT_NE(section->DefinitionForm(), nullptr);
  EXPECT_FALSE(section->DefinitionForm()->OkButton()->isVisible());
  section->DefinitionForm()->close();

  // "Table": the values along the section in a table view.
  const auto before = window->MdiArea()->subWindowList().size();
  // The next line calls the handler directly, which would also work with a greyed button, so the
  // button's state is checked on its own first.
  ASSERT_TRUE(section->MainViewButtonState(views::gui::TFrmMDIViewBase::TMainViewButton::mvbTable).Enabled);
  section->MainViewButtonClicked(views::gui::TFrmMDIViewBase::TMainViewButton::mvbTable);
  gui_testing::Settle(600);
  EXPECT_EQ(window->MdiArea()->subWindowList().size(), before + 1);
  // The search is case sensitive: the section's own title has "Cross section A-A*" with a capital
  // C, so finding the small c shows that the table view has become the current one.
  EXPECT_NE(window->MdiArea()->currentSubWindow()->windowTitle().toStdString().find("cross section A-A*"),
            std::string::npos)
      << window->MdiArea()->currentSubWindow()->windowTitle().toStdString();
  window->MdiArea()->setActiveSubWindow(section);
  gui_testing::Settle(300);

  // "Project": the tables of cross sections (the footings have no
  // interfaces), none of the whole model's.
  QMenu* tablesMenu = nullptr;
  for (QAction* top : window->menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible() && top->text().remove('&') == "Project") tablesMenu = top->menu();
  ASSERT_NE(tablesMenu, nullptr);
  // A QMenu sends this signal just before it pops up. Sending it by hand lets handlers bring the
  // entries up to date without opening the menu, which would need closing again.
  emit tablesMenu->aboutToShow();
  QStringList captions;
  QAction* perStep = nullptr;
  for (QAction* item : tablesMenu->actions())
    if (item->isVisible() && !item->isSeparator()) {
      captions << item->text();
      if (item->text() == "Calculation info per step") perStep = item;
    }
  // The lists are compared whole, so an extra, missing or reordered entry fails too. Hidden
  // entries and separators were left out above.
  EXPECT_EQ(captions, (QStringList{"Material information (all load cases)", "Material information (current load case)",
                                   "General information", "Calculation information", "Calculation info per step",
                                   "Step info", "Structures per phase"}));
  ASSERT_NE(perStep, nullptr);
  perStep->trigger();
  gui_testing::Settle(400);
  // This table is a child of the section view, unlike the one from the "Table" button, which is a
  // window of its own in the MDI area. That is why exactly one is found here although both have
  // been opened.
  const QList<tables::gui::TFrmModelTable*> stepTables = section->findChildren<tables::gui::TFrmModelTable*>();
  ASSERT_EQ(stepTables.size(), 1);
  EXPECT_TRUE(stepTables[0]->isVisible());
  EXPECT_TRUE(stepTables[0]->Table().HasData());
  stepTables[0]->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile(std::string("tables_") + run.Picture).string()));
  stepTables[0]->close();
  QTest::qWait(100);

  // The pop-up offers no curve entries on a section.
  section->OnPopupMenuPopup(canvas->rect().center());
  for (QAction* action : section->PopupMenu()->actions())
    if (action->objectName() == "mnuUseinCurves" || action->objectName() == "mnuCreateChart") {
      EXPECT_FALSE(action->isVisible()) << action->objectName().toStdString();
    }

  // Ctrl+Plus moves the section by 1 % of the mesh diagonal.
  const double gamma = data->CrossSectionData().Gamma();
  const double diagonal = data->CrossSectionData().DataModel().MeshDiag();
  section->Plot().setFocus();
  QTest::keyClick(&section->Plot(), Qt::Key_Plus, Qt::ControlModifier);
  gui_testing::Settle(300);
  // With a mesh diagonal of 20 the section must have moved by 0.2. The absolute value leaves the
  // direction open, since the sign of Gamma depends on how the section is oriented.
  EXPECT_NEAR(std::fabs(data->CrossSectionData().Gamma() - gamma), 0.01 * diagonal, 1e-9);
  window->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile(std::string("moved_") + run.Picture).string()));
  // Ctrl+Shift+Minus moves it back by 0.1 %; plus without Ctrl goes on to
  // the plot view and moves nothing.
  const double moved = data->CrossSectionData().Gamma();
  // Shift makes the step ten times finer: with a diagonal of 20 it is 0.02 where Ctrl alone gives
  // 0.2. The offset is measured from the moved position, not from the first one.
  QTest::keyClick(&section->Plot(), Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier);
  gui_testing::Settle(300);
  EXPECT_NEAR(std::fabs(data->CrossSectionData().Gamma() - moved), 0.001 * diagonal, 1e-9);
  const double back = data->CrossSectionData().Gamma();
  QTest::keyClick(&section->Plot(), Qt::Key_Plus);
  gui_testing::Settle(200);
  // Compared exactly, without a tolerance: a key that does not move the section must not recompute
  // the offset either.
  EXPECT_EQ(data->CrossSectionData().Gamma(), back);

  // This block leaves two more sections open, a horizontal one and a 3D line. The code after it
  // therefore counts the open sections instead of assuming a number.
  if (run.Kind == model::cstVertical) {
    // The two structure options exclude each other.
    QAction* cut = gui_testing::MenuBarEntry(*window, "Geometry", "mnuShowStructureonCrossSection");
    QAction* whole = gui_testing::MenuBarEntry(*window, "Geometry", "mnuShowWholeStructures");
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(whole, nullptr);
    // A reference to the view's own flags, so each query below sees the state after the latest
    // trigger. The sequence whole, cut, whole tests the exclusion in both directions.
    const reports::TFlagManager& flags = *data->DisplayManager().FlagManager();
    whole->trigger();
    EXPECT_TRUE(flags.IsGeometryFlagSet(69));
    cut->trigger();
    EXPECT_TRUE(flags.IsGeometryFlagSet(68));
    EXPECT_FALSE(flags.IsGeometryFlagSet(69));
    EXPECT_FALSE(whole->isChecked());
    whole->trigger();
    EXPECT_FALSE(flags.IsGeometryFlagSet(68));
    EXPECT_TRUE(whole->isChecked() && !cut->isChecked());
    // "Local axes": three arrows at the middle of the plane; "Element
    // contours" switches the outlines of the cut polygons.
    QAction* axes = gui_testing::MenuBarEntry(*window, "Geometry", "mnuStructureAxes");
    QAction* outlines = gui_testing::MenuBarEntry(*window, "Mesh", "mnuDisplayElementContours");
    ASSERT_NE(axes, nullptr);
    ASSERT_NE(outlines, nullptr);
    // The starting state is read and not assumed, so the test holds whether the axes are on or off
    // at first.
    const bool axesBefore = flags.IsGeometryFlagSet(62);
    EXPECT_EQ(axes->isChecked(), axesBefore);
    const int arrowsBefore = SectionRecordsIn<plot::TPlotRecArrow>(data->PlotData(), plot::layerStructures);
    axes->trigger();
    gui_testing::Settle(500);
    EXPECT_NE(flags.IsGeometryFlagSet(62), axesBefore);
    EXPECT_EQ(axes->isChecked(), !axesBefore);
    // If the axes were off with 0 arrows on the layer, 3 are expected now; if they were on with 3,
    // none remain. Other arrows on the layer are in both counts and cancel out.
    EXPECT_EQ(SectionRecordsIn<plot::TPlotRecArrow>(data->PlotData(), plot::layerStructures),
              arrowsBefore + (axesBefore ? -3 : 3));
    const bool outlinesBefore = flags.IsGeometryFlagSet(61);
    const int structureRecords = static_cast<int>(data->PlotData().GetPlotElementList(plot::layerStructures).size());
    outlines->trigger();
    gui_testing::Settle(500);
    EXPECT_NE(flags.IsGeometryFlagSet(61), outlinesBefore);
    EXPECT_EQ(outlines->isChecked(), !outlinesBefore);
    const int structureRecordsAfter =
        static_cast<int>(data->PlotData().GetPlotElementList(plot::layerStructures).size());
    // The number of outlines depends on how the mesh is cut, so just the direction of the change
    // is checked.
    if (outlinesBefore)
      EXPECT_LT(structureRecordsAfter, structureRecords);
    else
      EXPECT_GT(structureRecordsAfter, structureRecords);
    // Both options are switched on for the picture, whichever state the toggles above have left
    // them in.
    if (!flags.IsGeometryFlagSet(62)) axes->trigger();
    if (!flags.IsGeometryFlagSet(61)) outlines->trigger();
    gui_testing::Settle(500);
    window->grab().save(
        QString::fromStdString(gui_testing::TestPictureFile(std::string("axes_") + run.Picture).string()));
    // "CS options": the track bar at 50 puts the plane halfway between the
    // model's extreme offsets; "Infinte" switches the flag.
    QAction* options = gui_testing::MenuBarEntry(*window, "View", "mnuCSOptions");
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isVisible() && options->isEnabled());
    options->trigger();
    views::gui::TCrossectionManipulationForm* form = section->ManipulationForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Location()->maximum(), 100);
    EXPECT_EQ(form->Location()->tickInterval(), 2);
    form->Location()->setValue(50);
    gui_testing::Settle(300);
    // With extreme offsets of -10 and 0, for example, position 50 of 100 must give -5. The limits
    // are taken from the form, so the check does not depend on the size of the model.
    EXPECT_NEAR(data->CrossSectionData().Gamma(), (form->Min() + form->Max()) / 2, 1e-9);
    EXPECT_TRUE(data->Visualization()->HasCorrectData());
    const bool infinite = data->CrossSectionData().IsInfinite();
    form->Infinite()->click();
    EXPECT_NE(data->CrossSectionData().IsInfinite(), infinite);
    form->close();

    // A horizontal section at the top of the model is not moved out of it.
    ASSERT_EQ(HandleMainWindowCommand(*window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cstHorizontal -0.01\""), "");
    gui_testing::Settle(800);
    // Taken from the current window, because a search for a section view could return the first
    // section, which is still open.
    auto* top = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window->MdiArea()->currentSubWindow());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->CrossSectionNumber(), 1);
    visualization::TVisualizationDataCrossSection* topData = top->CrossSectionData();
    top->Plot().setFocus();
    QTest::keyClick(&top->Plot(), Qt::Key_Plus, Qt::ControlModifier);
    gui_testing::Settle(300);
    // The section lies 0.01 below the top. The model is 5 deep, so its diagonal is at least 5 and
    // one step at least 0.05; a step upwards would leave the soil, and the height must stay as it
    // was.
    EXPECT_NEAR(topData->CrossSectionData().HeightValue(), -0.01, 1e-12);
    EXPECT_TRUE(topData->Visualization()->HasCorrectData());
    // Its definition: the height; a 3D line's two points, labelled B.
    QAction* height = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCrossSectionHeight");
    ASSERT_NE(height, nullptr);
    EXPECT_TRUE(height->isVisible());
    const QAction* pointsOfTop = gui_testing::MenuBarEntry(*window, "Geometry", "mnuCrossSectionPoints");
    EXPECT_TRUE(pointsOfTop == nullptr || !pointsOfTop->isVisible());
    height->trigger();
    auto* heightForm = dynamic_cast<views::gui::TFrmCrossSectionHeight*>(top->DefinitionForm());
    ASSERT_NE(heightForm, nullptr);
    EXPECT_NEAR(heightForm->Height(), -0.01, 1e-9);
    // A height this close to zero must read back as exactly 0, so that rounding residue does not
    // show up in the form.
    heightForm->SetHeight(3e-11);
    EXPECT_EQ(heightForm->Height(), 0);
    heightForm->close();
    ASSERT_EQ(HandleMainWindowCommand(*window, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW \"cst3DLine 5 5 0 5 5 -5\""), "");
    gui_testing::Settle(800);
    auto* line = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window->MdiArea()->currentSubWindow());
    ASSERT_NE(line, nullptr);
    window->grab().save(QString::fromStdString(gui_testing::TestPictureFile("footing3d_line_section.png").string()));
    EXPECT_TRUE(line->CrossSectionData()->Visualization()->HasCorrectData());
    const QAction* lineAxes = gui_testing::MenuBarEntry(*window, "Geometry", "mnuStructureAxes");
    EXPECT_TRUE(lineAxes == nullptr || !lineAxes->isVisible()) << "a line section draws no local axes";
    line->ShowDefinition();
    auto* two = dynamic_cast<views::gui::TFrmCrossSectionTwoPoints*>(line->DefinitionForm());
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->PointCount(), 2);
    // Points count from 0, so this is the second one, (5, 5, -5) in the command above.
    EXPECT_EQ(two->Point(1).Z, -5);
    // value(1) gives a null pointer when there are fewer than two group boxes, where at(1) would
    // stop the program; the next line can then report it.
    const QGroupBox* second = two->findChildren<QGroupBox*>().value(1);
    ASSERT_NE(second, nullptr);
    // The letter follows the order of opening: A is the vertical section, B the horizontal one and
    // C this line.
    EXPECT_EQ(second->title().toStdString(), "Second point (C*)");
    two->close();
  }
  // "Run commands..." of the Expert menu: the plot factory's command opens
  // another section of the model view's plot.
  QAction* runCommands = SectionExpertEntry(*window, "Run commands...");
  ASSERT_NE(runCommands, nullptr);
  ASSERT_TRUE(runCommands->isEnabled());
  runCommands->trigger();
  commands::gui::TfrmRunCommands* commandsForm = window->RunCommandsForm();
  ASSERT_NE(commandsForm, nullptr);
  auto* editor = dynamic_cast<commands::gui::TScintillaCommandEditor*>(commandsForm->Editor());
  ASSERT_NE(editor, nullptr);
  const auto sectionsOpen = [&window] {
    return window->MdiArea()->findChildren<views::gui::TFrmVisualizationCrossSection*>().size();
  };
  const auto typedBefore = sectionsOpen();
  // The editor may already hold text, and whatever stands in it would be run together with the new
  // command, so it is emptied by selecting and deleting as a user would.
  editor->Edit()->selectAll();
  QTest::keyClick(editor->Edit(), Qt::Key_Delete);
  QTest::keyClicks(editor->Edit(), run.TypedCommand);
  QTest::mouseClick(commandsForm->RunButton(), Qt::LeftButton);
  gui_testing::Settle(1200);
  EXPECT_EQ(commandsForm->Feedback()->text().toStdString(), "OK");
  EXPECT_EQ(sectionsOpen(), typedBefore + 1);
  // Centre lines of the sand in the new section's plane (a plane section
  // only).
  auto* typed = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window->MdiArea()->currentSubWindow());
  ASSERT_NE(typed, nullptr);
  TOutputProjectManager* opened = window->GetActiveProject();
  ASSERT_NE(opened, nullptr);
  // The "generate" command addresses a plot by name, and the program chose that name when the
  // typed command made the section, so it is looked up from the view's data.
  const views::TObservablePlot* typedPlot = opened->GetPlotFromVisualizationData(typed->CrossSectionData());
  ASSERT_NE(typedPlot, nullptr);
  // The order matters: the first command makes the criteria object that the second refers to as
  // CenterLineCriteriaObject_1. The number 1 holds because no other such object has been made in
  // this session.
  for (const std::string& command : {std::string("centerlineconfig (Sand) (SandLayer)"),
                                     "generate " + typedPlot->Name() + " Phase_2 CenterLineCriteriaObject_1"}) {
    editor->Edit()->selectAll();
    QTest::keyClick(editor->Edit(), Qt::Key_Delete);
    QTest::keyClicks(editor->Edit(), QString::fromStdString(command));
    QTest::mouseClick(commandsForm->RunButton(), Qt::LeftButton);
    gui_testing::Settle(600);
  }
  // Read after the loop, so this is the answer to "generate". It is searched for as a part of the
  // text, so whatever stands around it, such as the plot's name, need not be known here.
  EXPECT_NE(commandsForm->Feedback()->text().toStdString().find(run.GenerateAnswer), std::string::npos)
      << commandsForm->Feedback()->text().toStdString();
  commandsForm->grab().save(
      QString::fromStdString(gui_testing::TestPictureFile(std::string("generate_") + run.Picture).string()));
  ASSERT_NE(opened->CenterLines(), nullptr);
  EXPECT_EQ(opened->CenterLines()->CenterLines().Count(), run.Kind == model::cst2D ? 0 : 1);
  commandsForm->close();

  // Closing a section takes its cut out of the model view.
  const int open =
      static_cast<int>(window->MdiArea()->findChildren<views::gui::TFrmVisualizationCrossSection*>().size());
  // The section and its data must not be used from here on; the checks below go through the model
  // view, which stays open.
  window->CloseView(section);
  gui_testing::Settle(300);
  window->MdiArea()->setActiveSubWindow(model);
  gui_testing::Settle(600);
  // In the 2D run two sections were open, the scripted and the typed one, so 1 line remains. In
  // the 3D run there were four, with the horizontal section and the 3D line, so 3 remain.
  EXPECT_EQ(CutLinesIn(modelData->PlotData()), open - 1);
}

// GoogleTest skips tests whose name starts with DISABLED_ in a normal run. This one needs the
// display that its partner below provides, and the partner names it explicitly.
TEST(CrossSectionViewWindow, DISABLED_Footing2DLineInChild) {
  // The typed command cuts at x = 4 and not at 9.3, so the second section is a different one from
  // the first.
  CheckCrossSectionViewAsANewUser({"footing2d", "footing2d.v2dx", files::pt2DX, "cst2D 9.3 10 0 9.3 0 0",
                                   "footing2d_cross_section.png", model::cst2D,
                                   "createlinecrosssectionplot PlotFactory_1 Plot_1 (4, 10) (4, 0)",
                                   " shows a line cross section; center lines are detected in plane cross sections"});
}

TEST(CrossSectionViewWindow, DISABLED_Footing3DPlaneInChild) {
  // The first plane is given by two points along x = 5, the typed one by three points in y = 5, so
  // the two planes cross at right angles.
  CheckCrossSectionViewAsANewUser({"footing3d", "footing3d.v3d", files::pt3D, "cstVertical 5 0 0 5 10 0",
                                   "footing3d_cross_section.png", model::cstVertical,
                                   "createplanecrosssectionplot PlotFactory_1 Plot_1 (0, 5, 0) (10, 5, 0) (0, 5, -5)",
                                   "OK: CenterLine_1"});
}

// The text must match the suite and test name above letter for letter; after renaming the child
// test, change it here too.
TEST(CrossSectionViewWindow, Footing2DLineAsANewUser) {
  test_support::RunInPrivateXServer("CrossSectionViewWindow.DISABLED_Footing2DLineInChild", "1280x1024x24");
}

TEST(CrossSectionViewWindow, Footing3DPlaneAsANewUser) {
  test_support::RunInPrivateXServer("CrossSectionViewWindow.DISABLED_Footing3DPlaneInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
