#pragma once
// The program's modal settings dialog (TFrmSettingsDialog): on five pages
// the render settings of the plot views (symbol size, diffuse shading,
// anti-aliasing, rendering method), the colour table, the two mouse
// settings, the stress display for non-porous material and the default
// visibilities. It changes the objects it is given and reports through
// OnApply; writing them to the per-user store is the caller's task.
//
// The render settings and the colour table belong to the caller and must
// outlive the dialog; either may be null (its page is then disabled). The
// dialog keeps its own copy of the colour table as it was at creation, for
// Cancel.

#include <QDialog>
#include <functional>
#include <memory>

#include "plot/color_table.h"
#include "plot/opengl_support.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrk::views {

// What the graphics hardware offers the quality lists.
struct TGraphicsCapabilities {
  plot::TAAModesSet SupportedAA = plot::AABit(plot::TAAModes::aaNone);
  bool HasVertexBufferObjects = true;
};

class TFrmSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  using TApplySettings =
      std::function<void(plot::TColorManager& colors, plot::TOpenGLRenderSettings* renderSettings, bool justView)>;
  // Track bars are this wide; their maximum is their width.
  static constexpr int kTrackBarWidth = 200;

  TFrmSettingsDialog(QWidget* owner, plot::TOpenGLRenderSettings* renderSettings, plot::TColorManager* colorManager,
                     const TGraphicsCapabilities& capabilities);
  ~TFrmSettingsDialog() override;

  // Shows the Apply button exactly when an event is given.
  void SetOnApply(TApplySettings value);
  void ShowApply(bool value);
  // Picks a colour for a slot; a QColorDialog unless replaced (tests).
  std::function<std::optional<QColor>(const QColor& current)> ChooseColor;

  // Stores the controls' values into the settings and tells OnApply.
  void OnApplyClick(bool justView);
  void OnChangeColorClick();
  void OnDefaultColorsClick();

  QTabWidget* pgMain = nullptr;
  QGroupBox* gbPlotSettings = nullptr;
  QSlider* tbSymbolSize = nullptr;
  QSlider* tbDiffuseShading = nullptr;
  QComboBox* cbFSAA = nullptr;
  QComboBox* cbMethod = nullptr;
  QTreeWidget* TreeColors = nullptr;
  QPushButton* btnChangeColor = nullptr;
  QPushButton* btnDefaultColors = nullptr;
  QRadioButton* rbPan = nullptr;
  QRadioButton* rbRotate = nullptr;
  QRadioButton* rbMMSameAsleft = nullptr;
  QRadioButton* rbSwitchPanRotate = nullptr;
  QCheckBox* cbStressForNonporus = nullptr;
  QCheckBox* cbNodes = nullptr;
  QCheckBox* cbStressPoints = nullptr;
  QCheckBox* cbDisabledStructures = nullptr;
  QCheckBox* cbReactionForces = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnApply = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void reject() override;

 private:
  void FillQualityLists(const TGraphicsCapabilities& capabilities);
  void LoadSettings();
  void FillColorTree();
  void RepaintColorTree();

  plot::TOpenGLRenderSettings* FOpenGLRenderSettings;
  plot::TColorManager* FColorManager;
  std::unique_ptr<plot::TColorManager> FBackupColorManager;
  TApplySettings FOnApply;
};

}  // namespace vrk::views
