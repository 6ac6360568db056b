/*
 * Fills a plot view's menus with items that open a project's information trees, model tables and
 * structure tables, and runs the item that is clicked. The fill methods add items through AddMenu
 * or AddHandlerMenu, which store a handler for the action; a click comes back through
 * MenuItemClick, and its handler reads the project at that moment and opens a window owned by the
 * form. Items kept in the mnu fields are shown or hidden by Update, which has to be called again
 * when the project's data changes. Structure tables go through OpenStructuresTable, which has to
 * be set before a fill for the interface item to appear.
 */
#include "tables/gui/project_tables.h"

#include "materials/client/material_client.h"
#include "model/phases/calculation_settings.h"
#include "model/structures/rigid_body.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "tables/gui/model_table_form.h"
#include "tables/gui/result_table_views.h"
#include "tables/gui/tree_data_form.h"
#include "tables/info/info_tables.h"
#include "tables/info/project_info.h"
#include "tables/model/load_tables.h"
#include "tables/model/model_tables.h"
#include "tables/model/step_tables.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"
#include "views/gui/materials/material_sets_forms.h"

namespace vrk::tables::gui {

namespace {

constexpr int kTablesImage = 2;
constexpr int kGeneralImage = 5;
constexpr int kCalculationImage = 9;

}  // namespace

// The form is the QObject parent as well as the owner of the actions and windows made here. The
// project is held by reference, and click handlers use it long after the fill, so it must outlive
// this object.
TProjectTables::TProjectTables(QWidget* ownerForm, ITableProject& project)
    : QObject(ownerForm), FOwnerForm(ownerForm), FProject(project) {
  // Structure tables open as views of the project once the program can
  // show them.
  if (CanAddTableViews())
    OpenStructuresTable = [this](int reportID, const std::vector<int>& components,
                                 const std::vector<std::int32_t>& structures) {
      // An ID that the catalogue does not know opens nothing and gives no message.
      const reports::TReportInformation* report = FindReportByID(reportID);
      if (report == nullptr) return;
      model::TModelComponentSet set;
      // The components arrive as plain integers and are cast unchecked, so callers must pass
      // values of TModelComponentType.
      for (int component : components) set.Include(static_cast<model::TModelComponentType>(component));
      AddStructuresTableView(FProject, *report, set, &structures, {});
    };
}

TProjectTables::~TProjectTables() = default;

bool TProjectTables::Is2D() const { return !FProject.Is3D(); }

bool TProjectTables::IsResults() const {
  const model::TCallType call = FProject.CallType();
  return call == model::TCallType::CalculationResults || call == model::TCallType::PreviewIntermediateResults;
}

bool TProjectTables::IsNotMesh() const {
  const model::TCallType call = FProject.CallType();
  return call != model::TCallType::GeneratedMesh && call != model::TCallType::MeshPointSelection;
}

// Without a data model the answer is false, so the items that depend on it are hidden rather than
// failing.
bool TProjectTables::HasStructures(model::TStructureType type) const {
  results::TDataModel* dataModel = FProject.DataModel();
  return dataModel != nullptr && dataModel->GetStructureTypeList(type).Count() > 0;
}

// The table class is a factory that is kept in the handler and run at each click. Each window
// therefore gets its own new table with the data of that moment, and nothing is built while the
// menu is being filled.
QAction* TProjectTables::AddMenu(QMenu* parentMenu, const std::string& caption, TTableDataModelClass tableClass,
                                 int imageIndex) {
  // The title is captured by value, since the caption reference may be gone by the time of the
  // click. ShowModelTable uses it only as the heading of its warning.
  const std::string title = caption;
  return AddHandlerMenu(
      parentMenu, caption,
      [this, title, tableClass = std::move(tableClass)] { ShowModelTable(tableClass(FProject), title); }, imageIndex);
}

// The action belongs to the owner form, not to the menu, so deleting the menu alone does not
// delete it. The handler is stored under the action's pointer before the signal is connected, so
// that a click always finds it.
QAction* TProjectTables::AddHandlerMenu(QMenu* parentMenu, const std::string& caption, std::function<void()> handler,
                                        int imageIndex) {
  auto* item = new QAction(QString::fromStdString(caption), FOwnerForm);
  // The image index travels as a dynamic property of the action; no icon is set here.
  item->setProperty("imageIndex", imageIndex);
  FMenuItemHandlers[item] = std::move(handler);
  connect(item, &QAction::triggered, this, [this, item] { MenuItemClick(item); });
  parentMenu->addAction(item);
  return item;
}

void TProjectTables::AddSeparator(QMenu* parentMenu) { parentMenu->addSeparator(); }

// Looks the handler up by the action's address. An action that did not come from AddHandlerMenu
// has no entry and gives the error message instead of running anything.
void TProjectTables::MenuItemClick(QAction* item) {
  const auto handler = FMenuItemHandlers.find(item);
  if (handler == FMenuItemHandlers.end()) {
    runtime::ShowErrorMessage(
        runtime::FormatDot("No handler registered for menu-item \"%s\".", {item->text().toStdString()}));
    return;
  }
  handler->second();
}

// The window takes over the tree and is owned by the form. It is not modal: show returns at once,
// and several trees can be open side by side.
void TProjectTables::ShowTree(std::unique_ptr<TRootTreeNodeInfo> root) {
  auto* form = new TTreeDataForm(FOwnerForm, std::move(root));
  form->show();
}

// Both items share one method and differ only in the flag they pass.
void TProjectTables::AddMaterialInformation(QMenu* parentMenu) {
  AddHandlerMenu(
      parentMenu, Tr("Material information (all load cases)"), [this] { ShowMaterialInformation(true); }, kTablesImage);
  AddHandlerMenu(
      parentMenu, Tr("Material information (current load case)"), [this] { ShowMaterialInformation(false); },
      kTablesImage);
}

// Does nothing without a data model, because the material list comes from it.
void TProjectTables::ShowMaterialInformation(bool allLoadCases) {
  results::TDataModel* dataModel = FProject.DataModel();
  if (dataModel == nullptr) return;
  // The client is optional. When there is one, it gets this project's settings before each
  // opening, since it is not part of the project and may still hold other settings.
  if (materials::TMaterialClient* client = materials::MaterialClient()) {
    client->SetIs3D(FProject.Is3D());
    const model::TProjectType type = FProject.ProjectType();
    // Flow is allowed for these four 2D project kinds only; for any other kind the switch is set
    // to false, not left as it was.
    client->SetAllowFlow(type == model::pt2DKindA || type == model::pt2DKindB || type == model::pt2DKindD ||
                         type == model::pt2DKindE);
  }
  // The window belongs to the view: it closes with it, before the project's
  // data goes.
  if (allLoadCases)
    views::gui::materials::ShowMaterialsForm(FOwnerForm, dataModel->MaterialList());
  else
    views::gui::materials::ShowMultiMaterialsForm(FOwnerForm, dataModel->MaterialList());
}

// A null table and a table without data are treated alike: a warning under the item's caption and
// no window. The check has to come before the move, which leaves the pointer empty.
void TProjectTables::ShowModelTable(std::unique_ptr<TTabelDataModel> table, const std::string& caption) {
  if (!table || !table->HasData()) {
    runtime::ShowWarningMessage(Tr("There is no information to show"), caption);
    return;
  }
  auto* form = new TFrmModelTable(FOwnerForm, std::move(table));
  form->show();
}

// Without an opener the item is not made and its field stays null, which is why FillModelMenus and
// Update test for null.
void TProjectTables::AddVirtualInterfaceThickness(QMenu* parentMenu) {
  if (!OpenStructuresTable) return;
  mnuVirtualInterfaceThickness = AddHandlerMenu(
      parentMenu, Tr("Virtual interface thickness"),
      [this] {
        // The IDs are collected at the click, so the table lists the interfaces the project has
        // then. In spite of the name, the list holds global IDs, as the opener expects.
        std::vector<std::int32_t> positions;
        if (results::TDataModel* dataModel = FProject.DataModel())
          for (const model::TStructure* structure : dataModel->GetStructureTypeList(model::fsInterface))
            positions.push_back(structure->GlobalID());
        // Needed although Update can hide the item: FillCrossSectionMenus does not call Update, so
        // there the item can be clicked in a project without interfaces.
        if (positions.empty()) {
          runtime::ShowWarningMessage(Tr("There are no structures to show"), Tr("Virtual interface thickness"));
          return;
        }
        OpenStructuresTable(kReportVirtualInterfaceThickness, {21}, positions);
      },
      kTablesImage);
}

// Items appear in the order of the calls. The conditions tested here are settled once, at the
// fill: a 2D project opened as GeneratedMesh gets "Input nodes" but not "Node fixities". Items
// that depend on the data are added regardless, kept in fields and left to Update. A second fill
// overwrites those fields, and Update then reaches only the newer items.
void TProjectTables::FillModelMenus(QMenu* parentMenu) {
  if (Is2D()) AddMenu(parentMenu, Tr("Input nodes"), TableDataModelClass<TTableDataInputNodes>(), kTablesImage);
  if (IsNotMesh()) {
    AddMenu(parentMenu, Tr("Node fixities"), TableDataModelClass<TTableDataNodeFixities>(), kTablesImage);
    mnuLoadInformation =
        AddMenu(parentMenu, Tr("Load information"), TableDataModelClass<TTableDataLoads>(), kTablesImage);
    mnuMovingLoadInformation =
        AddMenu(parentMenu, Tr("Moving Load information"), TableDataModelClass<TMovingLoadsTable>(), kTablesImage);
    mnuWaterLoads =
        AddMenu(parentMenu, Tr("Water load information"), TableDataModelClass<TTableDataWaterLoads>(), kTablesImage);
    mnuPresDispInformation = AddMenu(parentMenu, Tr("Prescribed displacement information"),
                                     TableDataModelClass<TTableDataDisplacements>(), kTablesImage);
  }
  AddVirtualInterfaceThickness(parentMenu);
  // The field is null when no opener is set.
  if (mnuVirtualInterfaceThickness != nullptr)
    mnuVirtualInterfaceThickness->setEnabled(HasStructures(model::fsInterface));
  if (IsResults() && Is2D())
    AddMenu(parentMenu, Tr("Applied volume strain"), TableDataModelClass<TTableDataClusterVolumes>(), kTablesImage);
  AddHandlerMenu(
      parentMenu, Tr("Volume information"), [this] { ShowTree(TAreaVolumeInfoBuilder::Build(FProject)); },
      kTablesImage);
  AddMaterialInformation(parentMenu);
  if (Is2D())
    AddMenu(parentMenu, Tr("Deconfinement table"), TableDataModelClass<TTableDataDeconfinement>(), kTablesImage);
  AddSeparator(parentMenu);
  AddHandlerMenu(
      parentMenu, Tr("General information"), [this] { ShowTree(TProjectInfoBuilder::Build(FProject)); }, kGeneralImage);
  if (IsResults()) {
    AddHandlerMenu(
        parentMenu, Tr("Calculation information"), [this] { ShowTree(TCalcInfoBuilder::Build(FProject)); },
        kCalculationImage);
    AddMenu(parentMenu, Tr("Calculation info per phase"), TableDataModelClass<TTableDataPhaseResultsAll>(),
            kCalculationImage);
    AddMenu(parentMenu, Tr("Calculation info per step"), TableDataModelClass<TTableDataStepResultsAll>(),
            kCalculationImage);
    AddMenu(parentMenu, Tr("Step info"), TableDataModelClass<TTableDataStepInfo>(), kCalculationImage);
    AddMenu(parentMenu, Tr("Structures per phase"), TableDataModelClass<TTableDataActiveStructures>(), kTablesImage);
  }
  // The handler picks the 3D or 2D builder at the click. Both are temporary objects; only the tree
  // they build passes to the window.
  mnuConnectionsInformation = AddHandlerMenu(
      parentMenu, Tr("Connections information"),
      [this] {
        if (FProject.Is3D())
          ShowTree(TConnectionsInfoBuilder3D(FProject).Build());
        else
          ShowTree(TConnectionsInfoBuilder2D(FProject).Build());
      },
      kTablesImage);
  mnuSafetyDataInformation = AddHandlerMenu(
      parentMenu, Tr("Safety information"), [this] { ShowTree(TSafetyDataInfoBuilder(FProject).Build()); },
      kTablesImage);
  mnuRigidBodyConfiguration = AddHandlerMenu(
      parentMenu, Tr("Rigid body configurations"),
      [this] { ShowTree(TRigidBodyConfigurationsBuilder(FProject).Build()); }, kTablesImage);
  mnuRigidBodyResults =
      AddMenu(parentMenu, Tr("Rigid body results"), TableDataModelClass<TTableDataRigidBodyResults>(), kTablesImage);
  // Has to come last, as it hides the stored items added above that have no data to show.
  Update();
}

// Shared by the structure and cross-section menus. Apart from the items it leaves out by its two
// flags, nothing here is stored in a field, so Update does not change these items and their
// conditions hold as they were at the fill.
void TProjectTables::FillCommonStructureMenus(QMenu* parentMenu, bool withInputNodes, bool withRigidBodies) {
  if (withInputNodes && Is2D())
    AddMenu(parentMenu, Tr("Input nodes"), TableDataModelClass<TTableDataInputNodes>(), kTablesImage);
  AddMaterialInformation(parentMenu);
  AddSeparator(parentMenu);
  AddHandlerMenu(
      parentMenu, Tr("General information"), [this] { ShowTree(TProjectInfoBuilder::Build(FProject)); }, kGeneralImage);
  if (IsResults()) {
    AddHandlerMenu(
        parentMenu, Tr("Calculation information"), [this] { ShowTree(TCalcInfoBuilder::Build(FProject)); },
        kCalculationImage);
    AddMenu(parentMenu, Tr("Calculation info per step"), TableDataModelClass<TTableDataStepResultsAll>(),
            kCalculationImage);
    AddMenu(parentMenu, Tr("Step info"), TableDataModelClass<TTableDataStepInfo>(), kCalculationImage);
  }
  // This condition is wider than the one in FillModelMenus: a call type that is neither mesh nor
  // results still gets the item here.
  if (IsNotMesh())
    AddMenu(parentMenu, Tr("Structures per phase"), TableDataModelClass<TTableDataActiveStructures>(), kTablesImage);
  // The configurations are looked up once, now. FillModelMenus instead adds the item always and
  // lets Update decide.
  results::TDataModel* dataModel = FProject.DataModel();
  if (withRigidBodies && dataModel != nullptr && !dataModel->RigidBodyInfo().Configurations().empty())
    AddHandlerMenu(
        parentMenu, Tr("Rigid body configurations"),
        [this] { ShowTree(TRigidBodyConfigurationsBuilder(FProject).Build()); }, kTablesImage);
}

void TProjectTables::FillStructureMenus(QMenu* parentMenu) { FillCommonStructureMenus(parentMenu, true, true); }

void TProjectTables::FillCSStructureMenus(QMenu* parentMenu) { FillCommonStructureMenus(parentMenu, false, false); }

// The interface item comes first, then the common items without input nodes and rigid bodies.
void TProjectTables::FillCrossSectionMenus(QMenu* parentMenu) {
  AddVirtualInterfaceThickness(parentMenu);
  FillCSStructureMenus(parentMenu);
}

// Can be called at any time, even before a fill, because fields that are still null are skipped.
// Example: in a project whose only loads are line loads, "Load information" is shown, while "Water
// load information" is hidden and disabled.
void TProjectTables::Update() {
  results::TDataModel* dataModel = FProject.DataModel();
  auto set = [](QAction* item, bool condition) {
    if (item == nullptr) return;
    item->setVisible(condition);
    item->setEnabled(condition);
  };
  auto has = [&](model::TStructureType type) { return HasStructures(type); };
  set(mnuWaterLoads, has(model::fsWDistLoad));
  set(mnuLoadInformation, has(model::fsDistLoad) || has(model::fsLineLoad) || has(model::fsPointLoad));
  set(mnuMovingLoadInformation, dataModel != nullptr && dataModel->GetHasMovingLoads());
  set(mnuPresDispInformation, has(model::fsPrediscDispl));
  set(mnuVirtualInterfaceThickness, has(model::fsInterface));
  set(mnuConnectionsInformation, dataModel != nullptr && dataModel->GetStructureExists(model::fsHingePoint));
  set(mnuSafetyDataInformation, dataModel != nullptr && dataModel->CalcInfo().IsSafety());
  set(mnuRigidBodyConfiguration, dataModel != nullptr && !dataModel->RigidBodyInfo().Configurations().empty());
  set(mnuRigidBodyResults, dataModel != nullptr && !dataModel->RigidBodyInfo().RigidBodyResults().empty());
}

// Collects the global IDs of the structures of the given types and passes them to the opener with
// one model component. The caption serves only as the heading of the warning.
void TProjectTables::ShowStructureTable(std::initializer_list<model::TStructureType> types, const char* caption,
                                        int reportID, int modelComponent, bool selectionOnly) {
  std::vector<std::int32_t> structures;
  if (results::TDataModel* dataModel = FProject.DataModel()) {
    // The initializer list cannot be changed, so a copy is sorted. The rows then follow the order
    // of the enum, whatever order the caller lists the types in.
    std::vector<model::TStructureType> sorted(types);
    std::sort(sorted.begin(), sorted.end());
    for (model::TStructureType type : sorted)
      for (const model::TStructure* structure : dataModel->GetStructureTypeList(type)) {
        // When only selected structures are wanted and no selection test is set, every structure
        // is skipped and the user gets the warning below.
        if (selectionOnly && (!IsStructureSelected || !IsStructureSelected(*structure))) continue;
        structures.push_back(structure->GlobalID());
      }
  }
  // A missing opener gives the same warning as an empty list; calling an empty std::function would
  // throw.
  if (structures.empty() || !OpenStructuresTable) {
    runtime::ShowWarningMessage(Tr("There are no structures to show"), Tr(caption));
    return;
  }
  OpenStructuresTable(reportID, {modelComponent}, structures);
}

// Drains and surface drains share one table.
void TProjectTables::ShowDrains(bool selectionOnly) {
  ShowStructureTable({model::fsDrain, model::fsSurfaceDrain}, "Drains", kReportDrains, 31, selectionOnly);
}

// In a 3D project this returns without a table and without a warning.
void TProjectTables::ShowFixedAnchors(bool selectionOnly) {
  if (FProject.Is3D()) return;
  ShowStructureTable({model::fsFixedAnchor}, "Fixed anchors", kReportFixedAnchors, 26, selectionOnly);
}

// The dimension selects only the report; the component is the same in 2D and 3D.
void TProjectTables::ShowNodeToNodeAnchors(bool selectionOnly) {
  ShowStructureTable({model::fsNodeToNodeAnchor}, "Node-to-node anchors",
                     FProject.Is3D() ? kReportNodeToNodeAnchors3D : kReportNodeToNodeAnchors2D, 27, selectionOnly);
}

void TProjectTables::ShowSpringForces(bool selectionOnly) {
  ShowStructureTable({model::fsPointSupport}, "Spring forces", kReportSpringForces, 20, selectionOnly);
}

void TProjectTables::ShowWells(bool selectionOnly) {
  ShowStructureTable({model::fsWell}, "Wells", kReportWells, 32, selectionOnly);
}

// The ID selects an operation, not the exact report. In a 3D project 424 opens report 493, because
// ShowNodeToNodeAnchors chooses by dimension. True means that the ID was recognised, not that a
// window opened: the operation may have ended in a warning, or in nothing for fixed anchors in 3D.
bool TProjectTables::ShowStructureTableReport(int reportID, bool selectionOnly) {
  switch (reportID) {
    case kReportDrains: ShowDrains(selectionOnly); return true;
    case kReportWells: ShowWells(selectionOnly); return true;
    case kReportNodeToNodeAnchors2D:
    case kReportNodeToNodeAnchors3D: ShowNodeToNodeAnchors(selectionOnly); return true;
    case kReportFixedAnchors: ShowFixedAnchors(selectionOnly); return true;
    case kReportSpringForces: ShowSpringForces(selectionOnly); return true;
    default: return false;
  }
}

void ShowGeneralInformation(QWidget* owner, ITableProject& project) {
  (new TTreeDataForm(owner, TProjectInfoBuilder::Build(project)))->show();
}

// Unlike ShowModelTable this shows no warning; the false result leaves the message to the caller.
bool ShowLoadInformation(QWidget* owner, ITableProject& project) {
  std::unique_ptr<TTabelDataModel> table = TTabelDataModel::Make<TTableDataLoads>(project);
  if (!table || !table->HasData()) return false;
  (new TFrmModelTable(owner, std::move(table)))->show();
  return true;
}

void ShowCalculationInformation(QWidget* owner, ITableProject& project) {
  (new TTreeDataForm(owner, TCalcInfoBuilder::Build(project)))->show();
}

}  // namespace vrk::tables::gui
