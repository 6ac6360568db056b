#pragma once
// The left panel of the main window with one button per mouse mode
// (manipulator) of the active view, 24 at most, and the five tool-bar
// buttons that stand in for rotate, pan and the zoom modes. The main window
// hands it the active view's manipulators after every change of the
// project list and of the active child window, and their states after
// every change of the view's manipulator list; a click on a panel or mirror
// button calls OnManipulatorChosen with the manipulator's index.

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/manipulator_mirrors.h"

class QAction;
class QToolButton;

namespace vrk::app::gui {

struct TManipulatorButtonSource {
  int PictureIndex = -1;
  std::string Hint;
  bool Enabled = true;
};

class TManipulatorPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kButtonCount = 24;
  static constexpr int kPanelWidth = 33;

  // "mirrors": the tool-bar buttons in TMirrorButton order; "zoomSeparator"
  // and "panRotateSeparator" the separators after them.
  TManipulatorPanel(std::array<QAction*, kMirrorButtonCount> mirrors, QAction* zoomSeparator,
                    QAction* panRotateSeparator, QWidget* parent = nullptr);

  // The picture of a manipulator picture index.
  std::function<QIcon(int pictureIndex)> Images;
  std::function<void(int manipulator)> OnManipulatorChosen;

  // No manipulators (no result view active, or one without them): the panel
  // hides and nothing else changes.
  void SetManipulators(const std::vector<TManipulatorButtonSource>& manipulators);
  // Enabled states and the active manipulator (-1: none); "reasons" (may be
  // shorter) says why a disabled one cannot be used, after its hint.
  void UpdateStates(const std::vector<bool>& enabled, int active, const std::vector<std::string>& reasons = {});
  // The hint of a manipulator without one of its own (the default mode).
  static std::string DefaultModeHint();

  QToolButton* Button(int index) const { return FButtons[static_cast<std::size_t>(index)]; }
  const TManipulatorMirrors& Mirrors() const { return FMirrors; }

 private:
  void Restack();

  std::array<QToolButton*, kButtonCount> FButtons{};
  std::array<QAction*, kMirrorButtonCount> FMirrorActions;
  QAction* FZoomSeparator;
  QAction* FPanRotateSeparator;
  TManipulatorMirrors FMirrors;
  std::array<QString, kButtonCount> FHints;
  int FCount = 0;
};

}  // namespace vrk::app::gui
