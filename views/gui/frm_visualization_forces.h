#pragma once
// The window of a forces view: the model view form cut down to what a
// force diagram needs, with its floating "Forces" settings dialog and its
// forces table.
//
// The dialog is made with the window and shown; it sets the force group of
// geometry flags (45 to 60) of the view, and every click in it redraws the
// force diagram. "Forces" (the view's menu entry), Ctrl+Alt+F and
// Ctrl+Shift+F show it again after it was closed. While another view is
// active the dialog is hidden; it comes back with its view.
//
// The forces table lists the forces on the free body and the stresses per
// boundary node; it is opened once (the table command), and replaced by a
// new one, in the same place, when the view is drawn anew or its force
// model is rebuilt (the visible soil changed): its rows refer to the
// model's sides. The program installs the table window
// (SetForcesTableFactory); until then the view offers no table.
//
// The menus hold the form's own entries only: a forces view shows no
// result quantity, so none of the catalogue's result entries.

#include <QPointer>
#include <functional>
#include <memory>

#include "views/gui/force_settings_dialog.h"
#include "views/gui/frm_visualization.h"

namespace vrk::visualization {
class TForceData;
class TVisualizationDataForces;
}  // namespace vrk::visualization

namespace vrk::views::gui {

class TFrmVisualizationForces : public TFrmVisualizationModel {
  Q_OBJECT

 public:
  TFrmVisualizationForces(std::unique_ptr<visualization::TVisualizationDataBase> data,
                          visualization::IVisualizationProject* project, const TViewModeContext& modes,
                          QWidget* parent = nullptr);
  ~TFrmVisualizationForces() override;

  std::string GetDescription() const override { return "Forces"; }
  // The view-type picture of the view menus.
  static constexpr int kViewTypeImage = 22;
  visualization::TVisualizationDataForces* ForcesData() const;

  // Draws anew; an open forces table is replaced by one of the rebuilt
  // force model.
  void ReInitializeDisplay() override;
  void FormActivate() override;
  void FormDeactivate() override;

  TFrmForceSettingsDialog* ForceSettingsDialog() const { return FForceSettingsDialog; }
  // "Forces", Ctrl+Alt+F, Ctrl+Shift+F.
  void ShowForceSettings();
  // The table command ("Table", the main window's table button, both
  // through OnTableClick): opens the forces table unless one is open.
  void OpenForcesTable();
  QWidget* ForcesTable() const { return FForcesDataForm; }
  // The settings dialog is hidden with the view while another one is
  // active, and back with it.
  void HideOwnFloatingDialogs() override;
  void RestoreOwnFloatingDialogs() override;

  // Makes the forces table window of a view (its parent the view's window)
  // for the project and the view's force model, which outlives the window;
  // may answer null. Set before the first forces view is made.
  using TForcesTableFactory = std::function<QWidget*(QWidget* parent, visualization::IVisualizationProject* project,
                                                     const visualization::TForceData& forceData)>;
  static void SetForcesTableFactory(TForcesTableFactory factory);

 protected:
  void AdjustOwnMenus(TMenuState& state) override;

 private:
  void ForceSettingsChanged(TFrmForceSettingsDialog& dialog);
  // An open forces table is made anew where it was.
  void ReplaceForcesTable();

  TFrmForceSettingsDialog* FForceSettingsDialog = nullptr;
  QPointer<QWidget> FForcesDataForm;
  bool FNeedRestoreForceSettingsDialog = false;
};

// Registers the forces view form as the view of forces view data with the
// view factory, ahead of the model view form (forces view data is model
// view data too); the program calls it once at start-up.
void RegisterForcesViewForm();

}  // namespace vrk::views::gui
