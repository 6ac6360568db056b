#pragma once
// The tables menu of a plot view: TProjectTables fills the view's menu with
// the information trees and model tables of its project, keeps some items'
// availability up to date (Update) and opens what is chosen: information
// trees in a "Data tree" window, model tables in a model-table window (or
// "There is no information to show" when the table has no rows), structure
// tables through the view factory.
//
// Conditions: "2D" a project that is not 3D; "results" the call types
// CalculationResults and PreviewIntermediateResults; "not mesh" neither
// GeneratedMesh nor MeshPointSelection. Structure tables are not added
// while no opener is set. The two "Material information" items say that
// the material windows are not there yet, until they are.

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "tables/info/info_tree.h"
#include "tables/model/model_table_data.h"

namespace vrk::model {
class TStructure;
}

namespace vrk::tables::gui {

// The catalogue's structure tables the menus open.
inline constexpr int kReportVirtualInterfaceThickness = 455;
inline constexpr int kReportDrains = 148;
inline constexpr int kReportFixedAnchors = 550;
inline constexpr int kReportNodeToNodeAnchors2D = 424;
inline constexpr int kReportNodeToNodeAnchors3D = 493;
inline constexpr int kReportSpringForces = 355;
inline constexpr int kReportWells = 479;

// Opens a structure table view: the catalogue entry (the report's ID), the
// model components and the structures' global IDs.
using TOpenStructuresTable = std::function<void(int reportID, const std::vector<int>& modelComponents,
                                                const std::vector<std::int32_t>& structures)>;
// Whether a structure is selected in the project's views.
using TIsStructureSelected = std::function<bool(const model::TStructure& structure)>;

class TProjectTables : public QObject {
  Q_OBJECT
 public:
  TProjectTables(QWidget* ownerForm, ITableProject& project);
  ~TProjectTables() override;

  void FillModelMenus(QMenu* parentMenu);
  void FillStructureMenus(QMenu* parentMenu);
  void FillCSStructureMenus(QMenu* parentMenu);
  void FillCrossSectionMenus(QMenu* parentMenu);
  // Shows and enables the stored items by the project's data.
  void Update();

  void ShowDrains(bool selectionOnly);
  void ShowFixedAnchors(bool selectionOnly);
  void ShowNodeToNodeAnchors(bool selectionOnly);
  void ShowSpringForces(bool selectionOnly);
  void ShowWells(bool selectionOnly);
  // The show operation of a catalogue structure table (drains, wells,
  // node-to-node and fixed-end anchors, spring forces) by the report's ID;
  // false, and nothing shown, for any other report.
  bool ShowStructureTableReport(int reportID, bool selectionOnly);

  QAction* AddMenu(QMenu* parentMenu, const std::string& caption, TTableDataModelClass tableClass, int imageIndex);
  QAction* AddHandlerMenu(QMenu* parentMenu, const std::string& caption, std::function<void()> handler, int imageIndex);
  void AddSeparator(QMenu* parentMenu);

  // The view factory's structure tables; without one the items that open
  // them are left out.
  TOpenStructuresTable OpenStructuresTable;
  TIsStructureSelected IsStructureSelected;

  // Shows a tree or a model table as the menus do.
  void ShowTree(std::unique_ptr<TRootTreeNodeInfo> root);
  // The "Material sets" window of the project's sets: one set at a time
  // (all load cases) or a material group side by side (current load case).
  // The material client takes the project's dimension and flow switch first.
  void ShowMaterialInformation(bool allLoadCases);
  void ShowModelTable(std::unique_ptr<TTabelDataModel> table, const std::string& caption);
  // What an item's click runs; raises nothing, an unknown item shows the
  // error "No handler registered for menu-item "<caption>".".
  void MenuItemClick(QAction* item);

  QAction* mnuLoadInformation = nullptr;
  QAction* mnuMovingLoadInformation = nullptr;
  QAction* mnuWaterLoads = nullptr;
  QAction* mnuPresDispInformation = nullptr;
  QAction* mnuVirtualInterfaceThickness = nullptr;
  QAction* mnuConnectionsInformation = nullptr;
  QAction* mnuSafetyDataInformation = nullptr;
  QAction* mnuRigidBodyConfiguration = nullptr;
  QAction* mnuRigidBodyResults = nullptr;

 private:
  bool Is2D() const;
  bool IsResults() const;
  bool IsNotMesh() const;
  bool HasStructures(model::TStructureType type) const;
  void FillCommonStructureMenus(QMenu* parentMenu, bool withInputNodes, bool withRigidBodies);
  void AddVirtualInterfaceThickness(QMenu* parentMenu);
  void AddMaterialInformation(QMenu* parentMenu);
  void ShowStructureTable(std::initializer_list<model::TStructureType> types, const char* caption, int reportID,
                          int modelComponent, bool selectionOnly);

  QWidget* FOwnerForm;
  ITableProject& FProject;
  std::map<QAction*, std::function<void()>> FMenuItemHandlers;
};

// The project manager window's information entries, in windows of "owner".
void ShowGeneralInformation(QWidget* owner, ITableProject& project);
// False, and no window, when the project has no loads to show.
bool ShowLoadInformation(QWidget* owner, ITableProject& project);
void ShowCalculationInformation(QWidget* owner, ITableProject& project);

}  // namespace vrk::tables::gui
