// The table windows' forms open where the user left them: the information
// tree, the filter dialog and the search dialog (which keeps its own size).
#include <gtest/gtest.h>

#include <memory>

#include "tables/gui/filter_form.h"
#include "tables/gui/table_search_form.h"
#include "tables/gui/tree_data_form.h"
#include "tables/info/info_tree.h"
#include "test_support/form_placement_check.h"

namespace vrk::tables::gui {
namespace {

TEST(TableFormPlacement, EachFormOpensWhereItWasLeft) {
  const auto close = [](QWidget* form) { delete form; };
  test_support::ExpectReopensWhereLeft(
      "TTreeDataForm",
      [] { return new TTreeDataForm(nullptr, std::make_unique<TRootTreeNodeInfo>("Project information", nullptr)); },
      close);
  test_support::ExpectReopensWhereLeft(
      "TFilterForm", [] { return new TFilterForm(nullptr); }, close);
  test_support::ExpectReopensWhereLeft(
      "TTableSearchForm", [] { return new TTableSearchForm(nullptr); }, close, true);
}

}  // namespace
}  // namespace vrk::tables::gui
