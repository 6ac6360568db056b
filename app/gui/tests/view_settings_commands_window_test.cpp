// A view's settings set through the command line as a new user sets them,
// in the main window under a private X server: samples/footing2d,
// Deformations > Total displacements > |u|, Expert > "Run commands...",
// "set Plot_1.LegendSettings.MaxValue 0.05" with Ctrl+Return: the legend
// reads 0 to 0.05 and the shadings take its colours at once (no colour of
// the values above the largest |u| is left), and both hold over a step
// round trip (Ctrl+Up, Ctrl+Down), not over a change to another quantity;
// "help Plot_1.LegendSettings" lists the legend's properties and an
// unknown one is refused. Deformed mesh |u| with
// "set Plot_1.ScaleFactor 100": the mesh and the title's factor change at
// once and hold over the round trip, as the "Scale factor" dialog's do.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_entries.h"
#include "app/gui/tests/window_pictures.h"
#include "commands/gui/command_editors.h"
#include "commands/gui/run_commands_form.h"
#include "geometry/box.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/legend_data.h"
#include "plot/plot_data.h"
#include "plot/renderer.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"
#include "visualization/visualization_data.h"

namespace vrk::app {
namespace {
namespace view_settings_commands {

using gui_testing::BarReport;
using gui_testing::DifferingShare;

QAction* ExpertEntry(TQovOutMainForm& window, const QString& caption) {
  for (QAction* menu : window.menuBar()->actions()) {
    if (menu->text().remove('&') != "Expert" || !menu->isVisible() || menu->menu() == nullptr) continue;
    for (QAction* entry : menu->menu()->actions())
      if (entry->text() == caption) return entry;
  }
  return nullptr;
}

visualization::TVisualizationData& ActiveData(TQovOutMainForm& window) {
  return dynamic_cast<visualization::TVisualizationData&>(*window.ActivePlotForm()->VisualizationData());
}

// The plot as its widget draws it now.
QImage Frame(TQovOutMainForm& window) {
  auto* canvas = window.ActivePlotForm()->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  return canvas != nullptr ? canvas->grabFramebuffer().convertToFormat(QImage::Format_RGB32) : QImage();
}

std::string Title(TQovOutMainForm& window) {
  const auto& lines = ActiveData(window).TitleDrawer().TitleText();
  std::string title;
  for (const std::string& line : lines) title += line + "\n";
  return title;
}

// Where the soil lies in the plot: the box of the records drawn for its
// elements (the axes' arrows beside it have colours of the legend too).
QRect ModelArea(TQovOutMainForm& window) {
  plot::TRenderer* renderer = window.ActivePlotForm()->Plot().Renderer();
  geometry::TBox box;
  for (int layer = 0; layer < plot::kPlotRecLayerCount; ++layer)
    for (const auto& rec : ActiveData(window).PlotData().GetPlotElementList(static_cast<plot::TPlotRecLayer>(layer)))
      if (rec->ElemSide() != nullptr) rec->ExpandBoundingBox(box);
  int left = 0, top = 0, right = 0, bottom = 0;
  renderer->WorldToClient({box.MinX(), box.MaxY(), 0}, left, top);
  renderer->WorldToClient({box.MaxX(), box.MinY(), 0}, right, bottom);
  return QRect(QPoint(left, top), QPoint(right, bottom)).normalized();
}

// The pixels of the model's area in a legend colour (0x00BBGGRR): the
// drawing lightens a colour by a few units, so within 10 per channel
// (neighbouring colours of the legend differ by more than 30).
long PixelsOf(const QImage& image, const QRect& area, plot::TColorValue colour) {
  const int r = static_cast<int>(colour & 0xFF), g = static_cast<int>((colour >> 8) & 0xFF),
            b = static_cast<int>((colour >> 16) & 0xFF);
  long count = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      count += std::abs(qRed(pixel) - r) <= 10 && std::abs(qGreen(pixel) - g) <= 10 && std::abs(qBlue(pixel) - b) <= 10;
    }
  return count;
}

// Types the command into the editor of "Run commands" and runs it with
// Ctrl+Return; answers the feedback line.
std::string Run(commands::gui::TfrmRunCommands& form, const QString& command) {
  auto* editor = dynamic_cast<commands::gui::TScintillaCommandEditor*>(form.Editor());
  EXPECT_NE(editor, nullptr);
  if (editor == nullptr) return {};
  QApplication::setActiveWindow(&form);
  editor->Edit()->setFocus();
  editor->Edit()->selectAll();
  QTest::keyClick(editor->Edit(), Qt::Key_Delete);
  QTest::keyClicks(editor->Edit(), command);
  QTest::keyClick(editor->Edit(), Qt::Key_Return, Qt::ControlModifier);
  gui_testing::Settle(800);
  return form.Feedback()->text().toStdString();
}

// Ctrl+Up, then Ctrl+Down, in the view.
void StepRoundTrip(TQovOutMainForm& window) {
  QWidget* view = window.ActivePlotForm();
  QApplication::setActiveWindow(&window);
  const std::string step = window.StepsToolBar()->StepsCombo()->currentText().toStdString();
  QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
  gui_testing::Settle(800);
  EXPECT_NE(window.StepsToolBar()->StepsCombo()->currentText().toStdString(), step) << "Ctrl+Up changes the step";
  QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
  gui_testing::Settle(800);
  EXPECT_EQ(window.StepsToolBar()->StepsCombo()->currentText().toStdString(), step);
}

void SettingsByCommand() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  window.resize(1000, 720);
  gui_testing::Settle(500);
  QAction* total = BarReport(window, {"Total displacements", "|u|"});
  ASSERT_NE(total, nullptr);
  total->trigger();
  gui_testing::Settle(500);
  ASSERT_NE(window.ActivePlotForm(), nullptr);
  visualization::TDisplayManager& display = ActiveData(window).DisplayManager();
  ASSERT_EQ(display.PlotType(), plot::ptShadings);
  const plot::TLegendData& legend = display.LegendData();
  const double largest = display.MaxDisplayedValue();
  ASSERT_GT(largest, 0.01);
  ASSERT_LT(largest, 0.05);
  // The colours of the intervals wholly above the largest |u| of a range
  // 0 to 0.05 (with the automatic range they are the top ones, shown).
  const auto colorsAbove = [&legend](double value) {
    std::set<plot::TColorValue> colours;
    for (const plot::TContourInterval& interval : legend.ContourIntervalArray())
      if (interval.Low > value * 1.001) colours.insert(interval.Color);
    return colours;
  };
  const QImage before = Frame(window);

  QAction* run = ExpertEntry(window, "Run commands...");
  ASSERT_TRUE(run != nullptr && run->isEnabled());
  run->trigger();
  commands::gui::TfrmRunCommands* form = window.RunCommandsForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Run(*form, "set Plot_1.LegendSettings.MaxValue 0.05"), "OK");
  EXPECT_DOUBLE_EQ(legend.MaxValue(), 0.05);
  EXPECT_DOUBLE_EQ(legend.MinValue(), 0);
  const std::set<plot::TColorValue> above = colorsAbove(largest);
  ASSERT_GE(above.size(), 3u) << "0.05 lies well above the largest |u|, " << largest;
  const QImage legendSet = Frame(window);
  EXPECT_GT(DifferingShare(legendSet, before), 0.05) << "the shadings take the legend's colours at once";
  const QRect model = ModelArea(window);
  ASSERT_GT(model.width(), 100);
  long aboveShown = 0;
  for (plot::TColorValue colour : above) aboveShown += PixelsOf(legendSet, model, colour);
  EXPECT_EQ(aboveShown, 0) << "no colour of values above " << largest << " is drawn";
  // The colour of the largest value is.
  EXPECT_GT(PixelsOf(legendSet, model, legend.GetValueColor(largest, 0)), 50);
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("legend_max_by_command.png").string()));

  // Over a step round trip, as the views' own settings do.
  StepRoundTrip(window);
  EXPECT_DOUBLE_EQ(legend.MaxValue(), 0.05);
  EXPECT_DOUBLE_EQ(legend.MinValue(), 0);
  EXPECT_LT(DifferingShare(Frame(window), legendSet), 0.001);

  // help lists the legend settings' properties; an unknown one is refused
  // and changes nothing.
  Run(*form, "help Plot_1.LegendSettings");
  const std::string answers = form->Answers()->toPlainText().toStdString();
  for (const char* name : {"Intervals", "MinValue", "MaxValue", "Grayscale"})
    EXPECT_NE(answers.find(name), std::string::npos) << name << " in\n" << answers;
  const std::string refused = Run(*form, "set Plot_1.LegendSettings.Bogus 1");
  EXPECT_NE(refused, "OK");
  EXPECT_NE(refused.find("Bogus"), std::string::npos) << refused;
  EXPECT_DOUBLE_EQ(legend.MaxValue(), 0.05);

  // Another quantity has its own legend: the range given for |u| is
  // given up.
  QAction* stress = BarReport(window, {"Cartesian effective stresses", "yy"});
  ASSERT_NE(stress, nullptr);
  stress->trigger();
  gui_testing::Settle(500);
  EXPECT_TRUE(legend.AutoScale());
  EXPECT_LT(legend.MinValue(), -1) << "a stress range, not 0 to 0.05";

  // The deformed mesh: the factor by command shows in the mesh and the
  // title at once and holds.
  QAction* deformed = BarReport(window, {"Deformed mesh"});
  ASSERT_NE(deformed, nullptr);
  deformed->trigger();
  gui_testing::Settle(500);
  const QImage mesh = Frame(window);
  const std::string meshTitle = Title(window);
  EXPECT_NE(meshTitle.find("scaled up"), std::string::npos) << meshTitle;
  EXPECT_EQ(Run(*form, "set Plot_1.ScaleFactor 100"), "OK");
  const QImage scaled = Frame(window);
  const std::string scaledTitle = Title(window);
  EXPECT_NE(scaledTitle, meshTitle);
  EXPECT_NE(scaledTitle.find("scaled up 100"), std::string::npos) << scaledTitle;
  EXPECT_GT(DifferingShare(scaled, mesh), 0.01) << "the mesh is drawn at the new factor at once";
  window.grab().save(QString::fromStdString(gui_testing::TestPictureFile("scale_factor_by_command.png").string()));
  StepRoundTrip(window);
  EXPECT_EQ(Title(window), scaledTitle);
  EXPECT_LT(DifferingShare(Frame(window), scaled), 0.001);
}

TEST(ViewSettingsCommandsWindow, DISABLED_InChild) { SettingsByCommand(); }

TEST(ViewSettingsCommandsWindow, ASettingByCommandShowsAtOnceAndHoldsOverSteps) {
  test_support::RunInPrivateXServer("ViewSettingsCommandsWindow.DISABLED_InChild", "1280x1024x24");
}

}  // namespace view_settings_commands
}  // namespace
}  // namespace vrk::app
