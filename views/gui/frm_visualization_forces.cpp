#include "views/gui/frm_visualization_forces.h"

#include <QHeaderView>
#include <QMenu>
#include <QShortcut>
#include <QTableWidget>
#include <utility>

#include "model/mesh/node.h"
#include "reports/flag_manager.h"
#include "runtime/translation.h"
#include "views/view_factory.h"
#include "visualization/visualization_base.h"
#include "visualization/visualization_data_forces.h"

namespace vrk::views::gui {

namespace {

QString TrForcesView(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Until the tables library installs the forces table: one row per node of
// every boundary side with its water pressure, normal stress and the two
// shear stresses.
QWidget* StandInForcesTable(QWidget* parent, visualization::IVisualizationProject*,
                            const visualization::TForceData& forceData) {
  auto* table = new QTableWidget(parent);
  table->setWindowFlags(Qt::Window);
  table->setAttribute(Qt::WA_DeleteOnClose);
  table->setObjectName("ForcesTable");
  table->setWindowTitle(TrForcesView("Forces and stresses"));
  const QStringList captions = {TrForcesView("Side"),           TrForcesView("Node"),
                                TrForcesView("Water pressure"), TrForcesView("Normal stress"),
                                TrForcesView("Shear stress"),   TrForcesView("Shear stress T")};
  table->setColumnCount(static_cast<int>(captions.size()));
  table->setHorizontalHeaderLabels(captions);
  int rows = 0;
  for (const visualization::TSFSide* side : forceData.SideStructure().SideList()) rows += side->NodeCount();
  table->setRowCount(rows);
  int row = 0;
  for (const visualization::TSFSide* side : forceData.SideStructure().SideList())
    for (int i = 0; i < side->NodeCount(); ++i, ++row) {
      const visualization::TSFForces& forces = side->Forces(i);
      const double values[] = {forces.WaterLoadValue, forces.SoilStressNormalLoadValue,
                               forces.SoilStressShearLoadSValue, forces.SoilStressShearLoadTValue};
      table->setItem(row, 0, new QTableWidgetItem(QString::number(side->Index() + 1)));
      table->setItem(row, 1, new QTableWidgetItem(QString::number(side->Nodes(i) ? side->Nodes(i)->ID() : 0)));
      for (int c = 0; c < 4; ++c) table->setItem(row, 2 + c, new QTableWidgetItem(QString::number(values[c], 'g', 6)));
    }
  table->resize(560, 400);
  return table;
}

TFrmVisualizationForces::TForcesTableFactory& ForcesTableFactory() {
  static TFrmVisualizationForces::TForcesTableFactory factory = StandInForcesTable;
  return factory;
}

}  // namespace

void TFrmVisualizationForces::SetForcesTableFactory(TForcesTableFactory factory) {
  ForcesTableFactory() = factory ? std::move(factory) : TForcesTableFactory(StandInForcesTable);
}

TFrmVisualizationForces::TFrmVisualizationForces(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                                 visualization::IVisualizationProject* project,
                                                 const TViewModeContext& modes, QWidget* parent)
    : TFrmVisualizationModel(std::move(data), project, modes, parent) {
  setObjectName("FrmVisualizationForces");
  OnTableClick = [this] { OpenForcesTable(); };
  AdjustFormMenus();
  if (QAction* forces = MenuItem("mnuForces"))
    connect(forces, &QAction::triggered, this, [this] { ShowForceSettings(); });
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}) {
    auto* shortcut = new QShortcut(keys, this);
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
  if (FForcesDataForm) delete FForcesDataForm.data();
}

visualization::TVisualizationDataForces* TFrmVisualizationForces::ForcesData() const {
  return dynamic_cast<visualization::TVisualizationDataForces*>(VisualizationData());
}

void TFrmVisualizationForces::AdjustOwnMenus(TMenuState& state) {
  // What a force diagram has no use for.
  for (const char* name :
       {"mnuMainForces", "mnuMainInterfaceStresses", "mnuDeformations", "mnuCSCurve", "mnuCrossSectionHeight",
        "mnuCrossSectionPoints", "mnuShowWholeStructures", "mnuShowStructureonCrossSection", "mnuCreateChart",
        "mnuUseinCurves", "mnuCrosssectionStructures", "mnuForcesView", "mnuCreateAnimation", "sepAnimation"})
    state.Hide(name);
  state.Show("mnuForces");
}

void TFrmVisualizationForces::ForceSettingsChanged(TFrmForceSettingsDialog& dialog) {
  visualization::TVisualizationDataForces* forces = ForcesData();
  if (forces == nullptr) return;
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
  if (FForcesDataForm) return;
  visualization::TVisualizationDataForces* forces = ForcesData();
  if (forces == nullptr || !ForcesTableFactory()) return;
  FForcesDataForm = ForcesTableFactory()(this, &forces->Project(), forces->ForceData());
  if (FForcesDataForm) FForcesDataForm->show();
}

void TFrmVisualizationForces::ReInitializeDisplay() {
  TFrmVisualizationModel::ReInitializeDisplay();
  if (!FForcesDataForm) return;
  delete FForcesDataForm.data();
  OpenForcesTable();
}

void TFrmVisualizationForces::HideOwnFloatingDialogs() {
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
        auto& forces = dynamic_cast<visualization::TVisualizationDataForces&>(*data);
        TViewModeContext modes;
        modes.Set = TViewModeSet::vmsForces;
        modes.Is3D = forces.Is3D();
        modes.CallType = static_cast<int>(forces.Project().DisplayProjectData().CallType);
        modes.IsMPM = project != nullptr && project->IsMaterialPointProject();
        plot::TPlotData& plotData = forces.PlotData();
        plot::TPlotWorld& camera = forces.PlotWorld();
        auto form = std::make_unique<TFrmVisualizationForces>(std::move(data), project, modes);
        form->SetRenderData(nullptr, &plotData, &camera);
        return form;
      });
}

}  // namespace vrk::views::gui
