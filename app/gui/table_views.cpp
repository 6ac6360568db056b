#include "app/gui/table_views.h"

#include <QCollator>

#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "app/table_project.h"
#include "results/crosssections/mesh_cross_section.h"
#include "tables/gui/project_tables.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/result_table_views.h"
#include "tables/model/rigid_body_rows.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_forces.h"
#include "visualization/visualization_data.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_model_2d.h"

namespace vrk::app::gui {

void InstallTableViews() {
  tables::gui::RegisterResultTableForms();
  tables::gui::SetAddTableView([](tables::ITableProject& project, std::unique_ptr<tables::TTableDataBase> data) {
    auto* opened = dynamic_cast<TOutputTableProject*>(&project);
    TProjectViews* views = opened != nullptr ? ProjectViewsOf(opened->Project()) : nullptr;
    return views != nullptr && views->AddView(std::move(data));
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
    tables->setObjectName("ModelViewTables");
    QMenu* menu = projectMenu->menu();
    tables->FillModelMenus(menu);
    tables->Update();
    projectMenu->setVisible(!menu->actions().isEmpty());
    QObject::connect(menu, &QMenu::aboutToShow, tables, &tables::gui::TProjectTables::Update);
  }
  // A forces view's table is its forces table.
  if (!tables::gui::CanAddTableViews() || dynamic_cast<views::gui::TFrmVisualizationForces*>(&form) != nullptr) return;
  views::gui::TFrmVisualizationModel* shown = &form;
  form.OnTableClick = [shown, &project] {
    auto* data = dynamic_cast<visualization::TVisualizationDataModel*>(shown->VisualizationData());
    if (data == nullptr || data->DisplayManager().DisplayType() == nullptr) return;
    std::vector<const model::TSoilElem*> elements;
    if (auto* model2D = dynamic_cast<visualization::TVisualizationModel2D*>(data->Visualization()))
      if (std::unique_ptr<model::TSoilElemList> visible = model2D->GetVisibleSoilElements(true))
        for (int i = 0; i < visible->Count(); ++i) elements.push_back(visible->Items(i));
    tables::gui::AddModelTableView(project, *data->DisplayManager().DisplayType(), elements);
  };
  if (QAction* table = form.MenuItem("mnuTable")) table->setEnabled(true);
  // The menus offer the table now.
  form.AdjustMenuToCurrentView();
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
  // "Table": the values along the section.
  if (tables::gui::CanAddTableViews()) {
    tables::ITableProject& project = owner.TableProject();
    form.OnTableClick = [shown, &project] {
      visualization::TVisualizationDataCrossSection* data = shown->CrossSectionData();
      if (data == nullptr || data->DisplayManager().DisplayType() == nullptr) return;
      tables::gui::AddCrossSectionTableView(
          project, *data->DisplayManager().DisplayType(), data->DisplayManager().StateParameterIndex(),
          data->CrossSectionData().CrossSectionNumber(), data->CrossSectionData().GetCSPoints());
    };
  }
  form.AdjustMenuToCurrentView();
}

}  // namespace vrk::app::gui
