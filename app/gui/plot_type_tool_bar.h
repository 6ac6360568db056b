#pragma once
// The main window's third tool bar: one check button per plot type (39,
// grouped, shown for the plot types the active plot view offers) and the
// hidden plot-type box beside them. The main window calls Refill on a
// project's plot-type event and when a plot view asks, and Clear when no
// view is left.

#include <QToolBar>
#include <array>
#include <functional>

#include "app/main_window_host.h"
#include "app/plot_type_box.h"

class QButtonGroup;
class QComboBox;
class QToolButton;

namespace vrk::app::gui {

class TPlotTypeToolBar : public QToolBar {
  Q_OBJECT
 public:
  explicit TPlotTypeToolBar(IMainWindowHost& host, QWidget* parent = nullptr);

  // The picture of an image index of the main menu's image list; without
  // it the buttons show their captions.
  std::function<QIcon(int imageIndex)> Images;

  // Makes the 39 buttons (once; the main window does it on its first
  // activation).
  void CreatePlotTypeButtons();
  void Refill();
  void Clear();

  QComboBox* PlotTypeCombo() const { return FCombo; }
  // Null before CreatePlotTypeButtons.
  QToolButton* Button(int plotType) const { return FButtons[static_cast<std::size_t>(plotType)]; }
  // Whether the button of the plot type is shown on the tool bar (it may
  // still sit in the tool bar's overflow when the window is narrow).
  bool ButtonShown(int plotType) const;

 private:
  void Apply(const TPlotTypeBoxState& state);
  void Choose(plot::TPlotType plotType);

  IMainWindowHost& FHost;
  QComboBox* FCombo;
  QButtonGroup* FGroup;
  std::array<QToolButton*, plot::kPlotTypeCount> FButtons{};
  // The tool bar shows and hides a button through its action.
  std::array<QAction*, plot::kPlotTypeCount> FButtonActions{};
};

}  // namespace vrk::app::gui
