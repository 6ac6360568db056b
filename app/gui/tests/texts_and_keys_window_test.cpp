// Texts and keys a newcomer meets in the main window, each on the real
// window under a private X server with samples/footing2d:
// - every save dialog proposes a file named by one rule, whatever the road
//   (Ctrl+E and Ctrl+P of a plot view, a chart's export, a table's
//   printout): the step's "(2/4)" stays "(2-4)", "|u|" gives "u";
// - Escape closes "Material sets" and "Run commands", as it closes the
//   other windows with a Close button, also with the keyboard in their
//   fields;
// - the Mesh menu of a 2D model view lists "Quality" and "Table of quality"
//   once each, and the uniform quality of the sample's mesh (0.6833
//   everywhere) draws the soil in the legend's colour of that value;
// - a line section's view offers the Deformations menu: after Stresses >
//   sigma'yy, Deformations > Total displacements > |u| shows the
//   displacements along the section again.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/tests/modal_answer.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "commands/gui/command_editors.h"
#include "commands/gui/run_commands_form.h"
#include "curves/gui/chart_view.h"
#include "curves/gui/curve_chart.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/gui/qpainter_canvas.h"
#include "reports/gui/print_copy_dialog.h"
#include "reports/proposed_file_name.h"
#include "reports/report_manager.h"
#include "results/datamodel/data_model.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/table_grid.h"
#include "test_support/private_xserver.h"
#include "views/gui/cross_section_dialogs.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "visualization/visualization_data.h"
#include "visualization/visualization_data_cross_section.h"

namespace vrk::app {
namespace {
namespace texts_and_keys {

using gui_testing::AnswerModal;

void SavePicture(QWidget& widget, const std::string& name) {
  widget.grab().save(QString::fromStdString(gui_testing::TestPictureFile(name).string()));
}

// The entries a user sees in the menu bar's menus (all of them, or the one
// captioned "menu"), at any depth, whose caption without its accelerator
// is "caption".
std::vector<QAction*> BarEntries(TQovOutMainForm& window, const QString& caption, const QString& menu = {}) {
  std::vector<QAction*> found;
  std::vector<QMenu*> open;
  for (QAction* top : window.menuBar()->actions())
    if (top->isVisible() && top->menu() != nullptr && (menu.isEmpty() || top->text().remove('&') == menu))
      open.push_back(top->menu());
  for (std::size_t i = 0; i < open.size(); ++i) {
    emit open[i]->aboutToShow();
    for (QAction* entry : open[i]->actions()) {
      if (!entry->isVisible() || entry->isSeparator()) continue;
      if (entry->menu() != nullptr)
        open.push_back(entry->menu());
      else if (entry->text().remove('&') == caption)
        found.push_back(entry);
    }
  }
  return found;
}

// The first of them; null when there is none.
QAction* BarEntry(TQovOutMainForm& window, const QString& caption) {
  const std::vector<QAction*> found = BarEntries(window, caption);
  return found.empty() ? nullptr : found.front();
}

// The file name Export to file proposes, the dialog pictured into
// "picture"; the dialog is cancelled.
std::string ProposedExportFile(TQovOutMainForm& window, const std::string& picture) {
  std::string proposal = "<no dialog>";
  EXPECT_TRUE(AnswerModal<QFileDialog>([&] { window.Menus().ExportToFile->trigger(); },
                                       [&](QFileDialog& dialog) {
                                         if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
                                           proposal = name->text().toStdString();
                                         SavePicture(dialog, picture);
                                         dialog.reject();
                                       }));
  return proposal;
}

// The file name the print dialog proposes for "Print to file (PDF)" after
// "act" opened it; the dialog is cancelled.
std::string ProposedPrintFile(const std::function<void()>& act) {
  std::string proposal = "<no dialog>";
  EXPECT_TRUE(AnswerModal<reports::gui::TPrintCopyDialog>(act, [&](reports::gui::TPrintCopyDialog& dialog) {
    proposal = dialog.PrintFileProposal();
    dialog.reject();
  }));
  return proposal;
}

void FileNames() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  QAction* magnitude = BarEntry(window, "|u|");
  ASSERT_NE(magnitude, nullptr) << "Deformations > Total displacements > |u|";
  magnitude->trigger();
  gui_testing::Settle(500);
  views::gui::TFrmVisualization* view = window.ActivePlotForm();
  ASSERT_NE(view, nullptr);
  auto* data = dynamic_cast<visualization::TVisualizationData*>(view->VisualizationData());
  ASSERT_NE(data, nullptr);
  const std::string description = data->GetDescription();
  ASSERT_NE(description.find("(2/4)"), std::string::npos) << description;
  ASSERT_NE(description.find("|u|"), std::string::npos) << description;

  // Ctrl+E and Ctrl+P of the view: one name, the step's parts apart.
  const std::string exported = ProposedExportFile(window, "file_name_view_export.png");
  EXPECT_EQ(exported, reports::ProposedFileName(description, ".PNG"));
  EXPECT_NE(exported.find("(2-4)"), std::string::npos) << exported;
  EXPECT_EQ(exported.find('|'), std::string::npos) << exported;
  const std::string printed = ProposedPrintFile([&] { window.Menus().Print->trigger(); });
  EXPECT_EQ(printed, exported.substr(0, exported.size() - 4) + ".pdf");

  // A table's printout (its pop-up's "Print..."): the same rule on its
  // title.
  window.Menus().btnTable->trigger();
  gui_testing::Settle(500);
  auto* table = dynamic_cast<tables::gui::TFrmResultTable*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(table, nullptr);
  tables::gui::TTableGrid* grid = table->TableGrid();
  ASSERT_NE(grid, nullptr);
  const std::string title = table->windowTitle().toStdString();
  const std::string tablePrinted = ProposedPrintFile([&] {
    QTimer::singleShot(300, [] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (popup == nullptr) return;
      QAction* print = nullptr;
      for (QAction* entry : popup->actions())
        if (entry->text().remove('&') == "Print...") print = entry;
      popup->close();
      if (print != nullptr) print->trigger();
    });
    const QRect cell = grid->visualRect(grid->model()->index(0, grid->FixedColumnCount()));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell.center());
    QTest::qWait(400);
  });
  EXPECT_EQ(tablePrinted, reports::ProposedFileName(title, ".pdf"));
  EXPECT_NE(tablePrinted.find("(2-4)"), std::string::npos) << tablePrinted;
  table->close();
  gui_testing::Settle(300);

  // A chart's export.
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->CurveHooks.CreateChart);
  model->CurveHooks.CreateChart(&window.GetActiveProject()->Data().Nodes()[220], nullptr);
  gui_testing::Settle(1000);
  auto* chart = dynamic_cast<curves::gui::TFrmChart*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(chart, nullptr);
  const std::string chartExported = ProposedExportFile(window, "file_name_chart_export.png");
  EXPECT_EQ(chartExported, reports::ProposedFileName(chart->GetDescription(), ".svg"));
  EXPECT_EQ(ProposedPrintFile([&] { window.Menus().Print->trigger(); }),
            chartExported.substr(0, chartExported.size() - 4) + ".pdf");
}

// Escape on the window's focused control, as a user presses it.
void PressEscapeIn(QWidget& window) {
  window.activateWindow();
  // Without a window manager the window may not become active: the key
  // goes to the focused control all the same.
  (void)QTest::qWaitForWindowActive(&window, 2000);
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr && window.isAncestorOf(focus) ? focus : &window, Qt::Key_Escape);
  gui_testing::Settle(300);
}

void EscapeCloses() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;

  // Project > "Material information (all load cases)": "Material sets".
  QAction* materials = BarEntry(window, "Material information (all load cases)");
  ASSERT_NE(materials, nullptr);
  materials->trigger();
  gui_testing::Settle(800);
  QPointer<QWidget> sets;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowTitle() == "Material sets") sets = top;
  ASSERT_FALSE(sets.isNull()) << "the material sets window";
  SavePicture(*sets, "escape_material_sets.png");
  PressEscapeIn(*sets);
  EXPECT_TRUE(sets.isNull() || !sets->isVisible()) << "Escape closes Material sets";

  // Expert > "Run commands...", the keyboard in the commands' editor.
  ASSERT_TRUE(window.Menus().RunCommands->isEnabled());
  window.Menus().RunCommands->trigger();
  gui_testing::Settle(500);
  commands::gui::TfrmRunCommands* run = window.RunCommandsForm();
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(run->isVisible());
  QWidget* editor = run->findChild<QWidget*>("edCommands");
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  // With the list of completions open (Ctrl+Space after "s"), Escape
  // closes the list only.
  if (auto* highlighting = dynamic_cast<commands::gui::TScintillaCommandEditor*>(editor)) {
    QsciScintilla* edit = highlighting->Edit();
    edit->setFocus();
    QTest::keyClicks(edit, "s");
    QTest::keyClick(edit, Qt::Key_Space, Qt::ControlModifier);
    gui_testing::Settle(300);
    ASSERT_TRUE(edit->isListActive()) << "the completions of \"s\"";
    SavePicture(*run, "escape_run_commands_completions.png");
    PressEscapeIn(*run);
    EXPECT_FALSE(edit->isListActive());
    EXPECT_TRUE(run->isVisible()) << "the first Escape closes the list only";
  }
  SavePicture(*run, "escape_run_commands.png");
  PressEscapeIn(*run);
  EXPECT_FALSE(run->isVisible()) << "Escape closes Run commands";
}

// The share of the picture's pixels within 8 of "colour" in every channel.
double ShareOfColour(const QImage& picture, const QColor& colour) {
  int near = 0, all = 0;
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) {
      const QColor pixel = picture.pixelColor(x, y);
      ++all;
      near += std::abs(pixel.red() - colour.red()) <= 8 && std::abs(pixel.green() - colour.green()) <= 8 &&
              std::abs(pixel.blue() - colour.blue()) <= 8;
    }
  return all == 0 ? 0 : static_cast<double>(near) / all;
}

void MeshQuality() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  EXPECT_EQ(BarEntries(window, "Quality", "Mesh").size(), 1u);
  EXPECT_EQ(BarEntries(window, "Table of quality", "Mesh").size(), 1u);
  QAction* quality = BarEntry(window, "Quality");
  ASSERT_NE(quality, nullptr);
  quality->trigger();
  gui_testing::Settle(800);
  views::gui::TFrmVisualization* view = window.ActivePlotForm();
  ASSERT_NE(view, nullptr);
  auto* data = dynamic_cast<visualization::TVisualizationData*>(view->VisualizationData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->DisplayManager().MainContourType(), model::ctQualityMesh);
  EXPECT_EQ(data->TitleDrawer().TitleText()[1].rfind("Uniform value of 0.6833", 0), 0u)
      << data->TitleDrawer().TitleText()[1];
  // The soil in the legend's colour of the value, no longer in the colours
  // of its materials.
  const double value = data->DisplayManager().MaxDisplayedValue();
  const QColor legendColour =
      plot::gui::TQPainterCanvas::ToQColor(data->DisplayManager().LegendData().GetValueColor(value, 0));
  auto* canvas = view->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  const QImage frame = canvas->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  SavePicture(window, "uniform_quality.png");
  EXPECT_GT(ShareOfColour(frame, legendColour), 0.25) << "the soil in the legend's colour";
}

void SectionDeformations() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  // Tools > Cross section > "Line cross section...", OK on the line the
  // form proposes.
  QAction* line = BarEntry(window, "Line cross section...");
  ASSERT_NE(line, nullptr);
  line->trigger();
  gui_testing::Settle(300);
  views::gui::TFrmVisualizationModel* model = gui_testing::ModelViewOf(window);
  ASSERT_NE(model, nullptr);
  auto* form = dynamic_cast<views::gui::TFrmCrossSectionPoints*>(model->NewSectionForm());
  ASSERT_NE(form, nullptr);
  QTest::mouseClick(form->OkButton(), Qt::LeftButton);
  gui_testing::Settle(1000);
  auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(section, nullptr);
  visualization::TVisualizationDataCrossSection* data = section->CrossSectionData();
  ASSERT_NE(data, nullptr);
  // The curves manager is the model view's, not the section's.
  EXPECT_TRUE(BarEntries(window, "Curves manager...", "Tools").empty());

  QAction* stress = BarEntry(window, "\u03C3'yy");
  ASSERT_NE(stress, nullptr) << "Stresses > Cartesian effective stresses > sigma'yy";
  stress->trigger();
  gui_testing::Settle(800);
  EXPECT_EQ(data->DisplayManager().MainContourType(), model::ctSigyyE);
  const QImage stresses = section->widget()->grab().toImage();
  SavePicture(window, "section_stress.png");

  QAction* magnitude = BarEntry(window, "|u|");
  ASSERT_NE(magnitude, nullptr) << "the section's Deformations > Total displacements > |u|";
  magnitude->trigger();
  gui_testing::Settle(800);
  EXPECT_EQ(data->DisplayManager().MainContourType(), model::ctUtot);
  EXPECT_EQ(data->TitleDrawer().TitleText()[0].rfind("Total displacements |u|", 0), 0u)
      << data->TitleDrawer().TitleText()[0];
  EXPECT_TRUE(data->DisplayManager().HasMinMax());
  EXPECT_GT(data->DisplayManager().MaxDisplayedValue(), 0) << "the footing's settlement along the section";
  EXPECT_NE(section->widget()->grab().toImage(), stresses) << "the view shows the displacements";
  SavePicture(window, "section_displacements.png");
}

TEST(TextsAndKeysWindow, DISABLED_FileNamesInChild) { FileNames(); }
TEST(TextsAndKeysWindow, DISABLED_MeshQualityInChild) { MeshQuality(); }
TEST(TextsAndKeysWindow, DISABLED_SectionDeformationsInChild) { SectionDeformations(); }

TEST(TextsAndKeysWindow, TheMeshMenuOffersQualityOnceAndAUniformQualityTakesTheLegendsColour) {
  test_support::RunInPrivateXServer("TextsAndKeysWindow.DISABLED_MeshQualityInChild", "1280x900x24");
}

TEST(TextsAndKeysWindow, ALineSectionOffersItsDeformations) {
  test_support::RunInPrivateXServer("TextsAndKeysWindow.DISABLED_SectionDeformationsInChild", "1280x900x24");
}
TEST(TextsAndKeysWindow, DISABLED_EscapeClosesInChild) { EscapeCloses(); }

TEST(TextsAndKeysWindow, EverySaveDialogProposesANameByOneRule) {
  test_support::RunInPrivateXServer("TextsAndKeysWindow.DISABLED_FileNamesInChild", "1280x900x24");
}

TEST(TextsAndKeysWindow, EscapeClosesMaterialSetsAndRunCommands) {
  test_support::RunInPrivateXServer("TextsAndKeysWindow.DISABLED_EscapeClosesInChild", "1280x900x24");
}

}  // namespace texts_and_keys
}  // namespace
}  // namespace vrk::app
