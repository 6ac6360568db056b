// The soil elements a view shows, as a filter for cuts through that view.
#include "views/soil_visibility_filter.h"

#include <gtest/gtest.h>

#include <set>

#include "model/elements/soil_elem_3d_tetra.h"
#include "visualization/tests/model_view_fake_project.h"

namespace vrk::views {
namespace {

// Hides the soil elements in its set; everything else is shown.
class THiddenSoil : public visualization::IEntityVisibility {
 public:
  bool IsVisible(const model::TStructure&) const override { return true; }
  // Looks the element up by address, so it is hidden as an object and not by its number.
  bool IsVisible(const model::TSoilElem& soilElem) const override { return !Hidden.contains(&soilElem); }
  bool IsVisible(const model::TStressPoint&) const override { return true; }
  bool IsVisible(const model::TNode&) const override { return true; }
  bool PassesFilter(const model::TStressPoint&) const override { return true; }
  bool AreReactionForcesVisible() const override { return true; }
  // Holds plain addresses and owns nothing. It is public so that a test can change it while a
  // filter is in use.
  std::set<const model::TSoilElem*> Hidden;
};

class TVisibilityProject : public visualization::viewdata_test::TModelViewFakeProject {
 public:
  TVisibilityProject() : TModelViewFakeProject(true) {}
  // Hands out the address of the member, so later changes to Soil.Hidden are seen through the same
  // pointer.
  const visualization::IEntityVisibility* EntityVisibility() const override { return &Soil; }
  THiddenSoil Soil;
};

TEST(SoilVisibilityFilter, SkipsWhatTheViewHidesWhenAskedAndFilteredElements) {
  TVisibilityProject project;
  const visualization::TVisualizationDataModel view(project, nullptr, nullptr);
  model::TSoilElem3DTetra first(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
  model::TSoilElem3DTetra second(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(2));
  project.Soil.Hidden.insert(&second);

  const TSoilVisibilityFilter filter(view);
  const std::unique_ptr<results::TSoilElemFilter> clone = filter.Clone();
  // The original and its clone are asked through the base type and must give the same answers.
  const results::TSoilElemFilter* const filters[] = {&filter, clone.get()};
  for (const results::TSoilElemFilter* f : filters) {
    EXPECT_FALSE(f->ShouldSkip(first));
    EXPECT_TRUE(f->ShouldSkip(second));
  }
  // Hidden after the filter was made: skipped from then on.
  project.Soil.Hidden.insert(&first);
  // The filter asks for the visibility on each call and keeps no copy of the hidden set; the clone
  // must do the same, or it would go on showing this element.
  EXPECT_TRUE(filter.ShouldSkip(first));
  EXPECT_TRUE(clone->ShouldSkip(first));
  // A filtered element is skipped although it is shown.
  project.Soil.Hidden.clear();
  // With the hidden set empty, only the flag can cause a skip, and the second element, hidden
  // until now, is let through again.
  first.SetIsFiltered(true);
  EXPECT_TRUE(filter.ShouldSkip(first));
  EXPECT_FALSE(filter.ShouldSkip(second));
}

TEST(SoilVisibilityFilter, AViewWithoutVisibilityRecordShowsEverything) {
  visualization::viewdata_test::TModelViewFakeProject project(false);
  const visualization::TVisualizationDataModel view(project, nullptr, nullptr);
  model::TSoilElem3DTetra element(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
  // The plain fake project has no THiddenSoil to ask, and the element's own filter flag is not
  // set, so nothing gives a reason to skip it.
  EXPECT_FALSE(TSoilVisibilityFilter(view).ShouldSkip(element));
}

}  // namespace
}  // namespace vrk::views
