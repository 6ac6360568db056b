/*
 * Hosts the view of a force diagram in a window with two companions, a floating settings dialog
 * and a table of the forces. A click in the dialog goes through ForceSettingsChanged into the flag
 * manager of the view data, which is then drawn again. The table comes from a factory shared by
 * the forces windows and is deleted and made again when the force model is rebuilt or the display
 * reinitialised. Activation and deactivation of the window show and hide the dialog with it.
 * RegisterForcesViewForm ties the window to its view data, and SetForcesTableFactory has to run
 * before a window is constructed for that window to offer the table.
 */
#include "views/gui/frm_visualization_forces.h"

#include <QMenu>
#include <QShortcut>
#include <utility>

#include "reports/flag_manager.h"
#include "runtime/translation.h"
#include "views/view_factory.h"
#include "visualization/visualization_base.h"
#include "visualization/visualization_data_forces.h"

namespace vrk::views::gui {

namespace {

// Set by the program once the tables library can show the forces table.
TFrmVisualizationForces::TForcesTableFactory& ForcesTableFactory() {
  // Made at the first call, so it can be set from start-up code in any order; it stays an empty
  // function, which tests as false, until a factory is installed.
  static TFrmVisualizationForces::TForcesTableFactory factory;
  return factory;
}

}  // namespace

void TFrmVisualizationForces::SetForcesTableFactory(TForcesTableFactory factory) {
  ForcesTableFactory() = std::move(factory);
}

TFrmVisualizationForces::TFrmVisualizationForces(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                                 visualization::IVisualizationProject* project,
                                                 const TViewModeContext& modes, QWidget* parent)
    : TFrmVisualizationModel(std::move(data), project, modes, parent, false) {
  setObjectName("FrmVisualizationForces");
  // "Table" is offered once the program can show the forces table.
  if (ForcesTableFactory()) OnTableClick = [this] { OpenForcesTable(); };
  // A rebuilt force model has new sides: an open table shows the new ones.
  if (visualization::TVisualizationDataForces* forces = ForcesData())
    forces->OnForceModelBuilt = [this] { ReplaceForcesTable(); };
  // Called from here because a virtual call made while the base is being constructed does not
  // reach this class's AdjustOwnMenus; OnTableClick is set before it.
  AdjustFormMenus();
  if (QAction* forces = MenuItem("mnuForces"))
    connect(forces, &QAction::triggered, this, [this] { ShowForceSettings(); });
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}) {
    auto* shortcut = new QShortcut(keys, this);
    // The keys work while the focus is in this window or one of its children, so two open forces
    // views do not compete for the same shortcut.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { ShowForceSettings(); });
  }
  FForceSettingsDialog = new TFrmForceSettingsDialog(this);
  FForceSettingsDialog->OnChange = [this](TFrmForceSettingsDialog& dialog) { ForceSettingsChanged(dialog); };
  if (visualization::TVisualizationDataForces* forces = ForcesData())
    if (const reports::TFlagManager* flags = forces->DisplayManager().FlagManager())
      FForceSettingsDialog->SetGeometryFlags(flags->GeometryFlags());
  FForceSettingsDialog->show();
}

TFrmVisualizationForces::~TFrmVisualizationForces() {
  // The callback captures this window, and the view data is still there when this destructor body
  // runs; clearing it keeps a later rebuild from calling into a half-destroyed form.
  if (visualization::TVisualizationDataForces* forces = ForcesData()) forces->OnForceModelBuilt = nullptr;
  // Left to Qt's parent and child clean-up the table would go only in the QWidget destructor,
  // after the members of the view's own classes, while its rows refer to the force model.
  if (FForcesDataForm) delete FForcesDataForm.data();
}

visualization::TVisualizationDataForces* TFrmVisualizationForces::ForcesData() const {
  return dynamic_cast<visualization::TVisualizationDataForces*>(VisualizationData());
}

void TFrmVisualizationForces::AdjustOwnMenus(TMenuState& state) {
  // What a force diagram has no use for.
  for (const char* name :
       {"mnuMainForces", "mnuMainInterfaceStresses", "mnuDeformations", "mnuMainStresses", "mnuStructureAxes",
        "mnuCSCurve", "mnuCrossSectionHeight", "mnuCrossSectionPoints", "mnuShowWholeStructures",
        "mnuShowStructureonCrossSection", "mnuCreateChart", "mnuUseinCurves", "mnuCrosssectionStructures",
        "mnuForcesView", "mnuCreateAnimation", "sepAnimation", "mnuCurvesManager"})
    state.Hide(name);
  state.Show("mnuForces");
}

void TFrmVisualizationForces::ForceSettingsChanged(TFrmForceSettingsDialog& dialog) {
  visualization::TVisualizationDataForces* forces = ForcesData();
  if (forces == nullptr) return;
  // Without a flag manager the settings go nowhere, but the panels and the drawing are still
  // refreshed.
  if (reports::TFlagManager* flags = forces->DisplayManager().FlagManager())
    flags->SetForceFlags(dialog.GeometryFlags());
  RefreshPanels();
  Invalidate(true);
}

void TFrmVisualizationForces::ShowForceSettings() {
  if (FForceSettingsDialog == nullptr) return;
  FForceSettingsDialog->show();
  FForceSettingsDialog->raise();
}

void TFrmVisualizationForces::OpenForcesTable() {
  // The QPointer turns null when the table window is destroyed, so the next command makes a new
  // one; a table that is merely hidden still counts as open.
  if (FForcesDataForm) return;
  visualization::TVisualizationDataForces* forces = ForcesData();
  if (forces == nullptr || !ForcesTableFactory()) return;
  FForcesDataForm = ForcesTableFactory()(this, &forces->Project(), forces->ForceData());
  if (FForcesDataForm) FForcesDataForm->show();
}

void TFrmVisualizationForces::ReplaceForcesTable() {
  if (!FForcesDataForm) return;
  // The place is read before the delete. The delete also empties the QPointer, which lets
  // OpenForcesTable get past its own check; when the factory answers null, the view is left
  // without a table.
  const QRect placement = FForcesDataForm->geometry();
  delete FForcesDataForm.data();
  OpenForcesTable();
  if (FForcesDataForm) FForcesDataForm->setGeometry(placement);
}

void TFrmVisualizationForces::ReInitializeDisplay() {
  // The base goes first, so that the new table is filled from the force data as it is after the
  // display was set up again.
  TFrmVisualizationModel::ReInitializeDisplay();
  ReplaceForcesTable();
}

void TFrmVisualizationForces::HideOwnFloatingDialogs() {
  // The flag records whether the dialog was visible at this moment, so a dialog the user had
  // closed is not brought back by the next activation.
  FNeedRestoreForceSettingsDialog = false;
  if (FForceSettingsDialog != nullptr && FForceSettingsDialog->isVisible()) {
    FForceSettingsDialog->hide();
    FNeedRestoreForceSettingsDialog = true;
  }
}

void TFrmVisualizationForces::RestoreOwnFloatingDialogs() {
  if (FForceSettingsDialog != nullptr && FNeedRestoreForceSettingsDialog) {
    FForceSettingsDialog->show();
    FNeedRestoreForceSettingsDialog = false;
  }
}

void TFrmVisualizationForces::FormActivate() {
  TFrmVisualizationModel::FormActivate();
  RestoreOwnFloatingDialogs();
}

void TFrmVisualizationForces::FormDeactivate() {
  TFrmVisualizationModel::FormDeactivate();
  HideOwnFloatingDialogs();
}

void RegisterForcesViewForm() {
  TViewFactory::RegisterViewCreator<visualization::TVisualizationDataForces>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int) -> std::unique_ptr<TMDIViewBase> {
        // A cast to a reference throws std::bad_cast on view data of another type; the creator is
        // registered for this type.
        auto& forces = dynamic_cast<visualization::TVisualizationDataForces&>(*data);
        TViewModeContext modes;
        modes.Set = TViewModeSet::vmsForces;
        modes.Is3D = forces.Is3D();
        modes.CallType = static_cast<int>(forces.Project().DisplayProjectData().CallType);
        modes.IsMPM = project != nullptr && project->IsMaterialPointProject();
        // Both references are taken before the data is moved: afterwards "data" is null, but the
        // object itself lives on in the form, so they stay valid.
        plot::TPlotData& plotData = forces.PlotData();
        plot::TPlotWorld& camera = forces.PlotWorld();
        auto form = std::make_unique<TFrmVisualizationForces>(std::move(data), project, modes);
        form->SetRenderData(nullptr, &plotData, &camera);
        return form;
      });
}

}  // namespace vrk::views::gui
