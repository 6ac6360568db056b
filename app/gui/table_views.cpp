#include "app/gui/table_views.h"

#include <QCollator>
#include <optional>

#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "app/table_project.h"
#include "model/elem_side.h"
#include "model/structures/structure.h"
#include "reports/report_information.h"
#include "results/crosssections/mesh_cross_section.h"
#include "tables/gui/model_table_form.h"
#include "tables/gui/project_tables.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/result_table_views.h"
#include "tables/model/force_tables.h"
#include "tables/model/rigid_body_rows.h"
#include "tables/results/result_table_kinds.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_cs_structures.h"
#include "views/gui/frm_visualization_forces.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/gui/frm_visualization_structures.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_data.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_cs_structures.h"
#include "visualization/visualization_data_model.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_data_structural_forces_cross_section.h"
#include "visualization/visualization_data_structures.h"
#include "visualization/visualization_model_2d.h"

namespace vrk::app::gui {

namespace {

// Whether the project's selection holds the structure.
tables::gui::TIsStructureSelected SelectionOf(TProjectViews& owner) {
  return [&owner](const model::TStructure& structure) {
    const visualization::TSelectionManager* selection = owner.SelectionManager();
    if (selection == nullptr) return false;
    for (int i = 0; i < selection->GetElementCount(); ++i)
      if (selection->GetElementWithIndex(i).Structure() == &structure) return true;
    return false;
  };
}

}  // namespace

void InstallTableViews() {
  tables::gui::RegisterResultTableForms();
  tables::gui::SetAddTableView([](tables::ITableProject& project, std::unique_ptr<tables::TTableDataBase> data) {
    auto* opened = dynamic_cast<TOutputTableProject*>(&project);
    TProjectViews* views = opened != nullptr ? ProjectViewsOf(opened->Project()) : nullptr;
    return views != nullptr && views->AddView(std::move(data));
  });
  // A forces view's "Table": the forces and stresses of its free body.
  views::gui::TFrmVisualizationForces::SetForcesTableFactory(
      [](QWidget* parent, visualization::IVisualizationProject* project,
         const visualization::TForceData& forceData) -> QWidget* {
        tables::ITableProject* tables = tables::TableProjectOf(project);
        if (tables == nullptr) return nullptr;
        auto* form = new tables::gui::TFrmModelTable(
            parent, tables::TTabelDataModel::Make<tables::TTableDataForceStress>(*tables, forceData));
        form->setObjectName("ForcesTable");
        return form;
      });
  // Rigid-body names in the user's order, capitals apart.
  tables::SetNameCollation([](const std::string& a, const std::string& b) {
    static const QCollator collator = [] {
      QCollator made;
      made.setCaseSensitivity(Qt::CaseSensitive);
      return made;
    }();
    return collator.compare(QString::fromStdString(a), QString::fromStdString(b));
  });
}

void AttachModelViewTables(views::gui::TFrmVisualizationModel& form, TProjectViews& owner) {
  tables::ITableProject& project = owner.TableProject();
  QAction* projectMenu = form.MenuItem("mnuMainModel");
  if (projectMenu != nullptr && projectMenu->menu() != nullptr) {
    // Owned by the form.
    auto* tables = new tables::gui::TProjectTables(&form, project);
    tables->IsStructureSelected = SelectionOf(owner);
    QMenu* menu = projectMenu->menu();
    // A cross section offers the project's tables that concern what it
    // cuts, not those of the whole model.
    if (dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(&form) != nullptr) {
      tables->setObjectName("CrossSectionViewTables");
      tables->FillCrossSectionMenus(menu);
    } else {
      tables->setObjectName("ModelViewTables");
      tables->FillModelMenus(menu);
    }
    tables->Update();
    projectMenu->setVisible(!menu->actions().isEmpty());
    QObject::connect(menu, &QMenu::aboutToShow, tables, &tables::gui::TProjectTables::Update);
  }
  // A forces view's table is its forces table.
  if (!tables::gui::CanAddTableViews() || dynamic_cast<views::gui::TFrmVisualizationForces*>(&form) != nullptr) return;
  // A view of structural forces along centre lines: the table of the
  // forces at its lines' cut points (piles in 3D, plates in 2D), with its
  // visibility state.
  // Structural forces in a free section: the table of the plates' forces at
  // its lines' cut points.
  if (auto* section = dynamic_cast<views::gui::TFrmVisualizationStructuralForcesCrossSection*>(&form)) {
    form.OnTableClick = [section, &project] {
      visualization::TVisualizationDataStructuralForcesCrossSection* data = section->StructuralForcesData();
      if (data == nullptr) return;
      tables::gui::AddCrossSectionStructuralForcesTableView(project, &data->VisibilityManager(),
                                                            data->GetCenterLines());
    };
    if (QAction* table = form.MenuItem("mnuTable")) table->setEnabled(true);
    form.AdjustMenuToCurrentView();
    return;
  }
  if (auto* forces = dynamic_cast<views::gui::TFrmVisualizationStructuralForces*>(&form)) {
    form.OnTableClick = [forces, &project] {
      visualization::TVisualizationDataStructuralForces* data = forces->StructuralForcesData();
      if (data == nullptr) return;
      tables::gui::AddStructuralForcesTableView(
          project, dynamic_cast<views::gui::TFrmVisualizationStructuralForces3D*>(forces) != nullptr,
          &data->VisibilityManager(), data->GetCenterLines());
    };
    if (QAction* table = form.MenuItem("mnuTable")) table->setEnabled(true);
    form.AdjustMenuToCurrentView();
    return;
  }
  views::gui::TFrmVisualizationModel* shown = &form;
  form.OnTableClick = [shown, &project] {
    auto* data = dynamic_cast<visualization::TVisualizationDataModel*>(shown->VisualizationData());
    if (data == nullptr || data->DisplayManager().DisplayType() == nullptr) return;
    // The soil the view shows, inactive elements too.
    std::vector<const model::TSoilElem*> elements;
    if (auto* model2D = dynamic_cast<visualization::TVisualizationModel2D*>(data->Visualization())) {
      if (std::unique_ptr<model::TSoilElemList> visible = model2D->GetVisibleSoilElements(true))
        for (int i = 0; i < visible->Count(); ++i) elements.push_back(visible->Items(i));
    } else if (data->Is3D()) {
      elements = data->GetVisibleSoilElements(true);
    }
    tables::gui::AddModelTableView(project, *data->DisplayManager().DisplayType(), elements);
  };
  // A table report of the menus: a structure table of the catalogue opens
  // as the project's tables show it, any other as the soil table of the
  // report (in a 3D project's 2D visualization, of the soil it shows).
  form.OnTableReport = [shown, &project](const reports::TReportInformation& report) {
    if (report.OutputType() != reports::otTable) return;
    if (auto* tables = shown->findChild<tables::gui::TProjectTables*>("ModelViewTables"))
      if (tables->ShowStructureTableReport(report.ID(), false)) return;
    std::vector<const model::TSoilElem*> elements;
    auto* data = dynamic_cast<visualization::TVisualizationDataModel*>(shown->VisualizationData());
    if (data != nullptr && project.Is3D())
      if (auto* model2D = dynamic_cast<visualization::TVisualizationModel2D*>(data->Visualization()))
        if (std::unique_ptr<model::TSoilElemList> visible = model2D->GetVisibleSoilElements(true))
          for (int i = 0; i < visible->Count(); ++i) elements.push_back(visible->Items(i));
    tables::gui::AddModelTableView(project, report, elements);
  };
  if (QAction* table = form.MenuItem("mnuTable")) table->setEnabled(true);
  // The menus offer the table now.
  form.AdjustMenuToCurrentView();
}

void AttachStructureViewTables(views::gui::TFrmVisualizationStructures& form, TProjectViews& owner) {
  QMenu* menu = form.ProjectMenu();
  if (menu == nullptr) return;
  // Owned by the form.
  auto* tables = new tables::gui::TProjectTables(&form, owner.TableProject());
  tables->setObjectName("StructureViewTables");
  tables->IsStructureSelected = SelectionOf(owner);
  // Along a section: without input nodes and rigid bodies.
  if (dynamic_cast<views::gui::TFormVisualizationCSStructures*>(&form) != nullptr)
    tables->FillCSStructureMenus(menu);
  else
    tables->FillStructureMenus(menu);
  tables->Update();
  menu->menuAction()->setVisible(!menu->actions().isEmpty());
  QObject::connect(menu, &QMenu::aboutToShow, tables, &tables::gui::TProjectTables::Update);
  if (!tables::gui::CanAddTableViews()) return;
  tables::ITableProject& project = owner.TableProject();
  if (auto* section = dynamic_cast<views::gui::TFormVisualizationCSStructures*>(&form)) {
    // Along a section: the values of the shown structures at the cut
    // points, for the report shown or a table report of the menus.
    const auto open = [section, &project](const reports::TReportInformation& report) {
      const visualization::TVisualizationDataCSStructures& data = section->CSStructureData();
      tables::gui::AddCSStructureTableView(project, report, section->StructureTypes(), data.StructureIndices(),
                                           data.CrossSectionData().CrossSectionNumber(),
                                           data.CrossSectionData().GetCSPoints());
    };
    form.OnTableClick = [section, open] {
      if (const reports::TReportInformation* report = section->StructureData().DisplayManager().DisplayType())
        open(*report);
    };
    form.OnTableReport = [open](const reports::TReportInformation& report) {
      if (report.OutputType() == reports::otTable) open(report);
    };
    form.AdjustMenuToCurrentView();
    return;
  }
  // "Table": the structure table of the report shown, for the shown
  // structures, smoothed and across discontinuities as the view is.
  views::gui::TFrmVisualizationStructures* shown = &form;
  form.OnTableClick = [shown, &project] {
    const visualization::TVisualizationDataStructures& data = shown->StructureData();
    const visualization::TDisplayManager& display = data.DisplayManager();
    if (display.DisplayType() == nullptr) return;
    tables::TTableDataStructuresOptions options;
    options.UseSmoothing = display.UseSmoothing();
    options.IgnoreDiscontinuities = display.IgnoreDiscontinuities();
    tables::gui::AddStructuresTableView(project, *display.DisplayType(), shown->StructureTypes(),
                                        &data.StructureIndices(), options);
  };
  // A table report of the menus: its structure table for the shown
  // structures, without either option.
  form.OnTableReport = [shown, &project](const reports::TReportInformation& report) {
    if (report.OutputType() != reports::otTable) return;
    tables::gui::AddStructuresTableView(project, report, shown->StructureTypes(),
                                        &shown->StructureData().StructureIndices(), {});
  };
  // The menus offer the table now.
  form.AdjustMenuToCurrentView();
}

bool OpenSelectionTable(views::gui::TFrmVisualization& form, TProjectViews& owner) {
  auto* tables = form.findChild<tables::gui::TProjectTables*>();
  const visualization::TSelectionManager* selection = owner.SelectionManager();
  if (tables == nullptr || selection == nullptr || selection->GetElementCount() == 0) return false;
  std::optional<model::TStructureType> kind;
  for (int i = 0; i < selection->GetElementCount(); ++i) {
    const model::TStructure* structure = selection->GetElementWithIndex(i).Structure();
    if (structure == nullptr || (kind && *kind != structure->StructureType())) return false;
    kind = structure->StructureType();
  }
  if (*kind == model::fsNodeToNodeAnchor) {
    tables->ShowNodeToNodeAnchors(true);
    return true;
  }
  if (*kind == model::fsFixedAnchor && !owner.TableProject().Is3D()) {
    tables->ShowFixedAnchors(true);
    return true;
  }
  return false;
}

void AttachCrossSectionViewHooks(views::gui::TFrmVisualizationCrossSection& form, TProjectViews& owner) {
  views::gui::TFrmVisualizationCrossSection* shown = &form;
  form.LengthUnit = owner.VisualizationProject().UnitTypeText(model::utDistance);
  // The report entries the section's kind offers.
  if (form.MenuVisibilityData) {
    auto situation = form.MenuVisibilityData;
    form.MenuVisibilityData = [situation, shown]() -> std::optional<reports::TMenuVisibiltyData> {
      std::optional<reports::TMenuVisibiltyData> data = situation();
      if (data && shown->CrossSectionData() != nullptr) data->CSType = shown->CrossSectionData()->CrossSectionType();
      return data;
    };
  }
  // "Table": the values along the section (structural forces in a section
  // keep the table of their centre lines' forces).
  if (tables::gui::CanAddTableViews() &&
      dynamic_cast<views::gui::TFrmVisualizationStructuralForcesCrossSection*>(&form) == nullptr) {
    tables::ITableProject& project = owner.TableProject();
    form.OnTableClick = [shown, &project] {
      visualization::TVisualizationDataCrossSection* data = shown->CrossSectionData();
      if (data == nullptr || data->DisplayManager().DisplayType() == nullptr) return;
      tables::gui::AddCrossSectionTableView(
          project, *data->DisplayManager().DisplayType(), data->DisplayManager().StateParameterIndex(),
          data->CrossSectionData().CrossSectionNumber(), data->CrossSectionData().GetCSPoints());
    };
  }
  // "Cross section structures": the selected structures where the section
  // cuts them, in the section's display state and visibility.
  TProjectViews* views = &owner;
  form.OnCrossSectionStructures = [shown, views] {
    visualization::TVisualizationDataCrossSection* data = shown->CrossSectionData();
    const visualization::TSelectionManager* selection = views->SelectionManager();
    if (data == nullptr || selection == nullptr) return;
    model::TModelComponentSet kinds;
    for (const model::TElemSideKind kind : selection->GetSelectedElementTypes())
      if (static_cast<int>(kind) < model::kModelComponentTypeCount) kinds.Include(kind);
    std::string error;
    views->AddCSStructureView(data->CrossSectionData().GetCSPoints(), &data->DisplayManager(), data, kinds, nullptr,
                              true, nullptr, error);
  };
  form.AdjustMenuToCurrentView();
}

}  // namespace vrk::app::gui
