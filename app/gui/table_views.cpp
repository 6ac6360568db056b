#include "app/gui/table_views.h"

#include <QCollator>

#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "app/table_project.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/result_table_views.h"
#include "tables/model/rigid_body_rows.h"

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

}  // namespace vrk::app::gui
