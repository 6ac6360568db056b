// The model view's filters as the filter dialog edits them: the dialog
// filter made of a view filter (class, texts, settings), and the dialog's
// settings read back as the view's criterion (start, action, verdicts on
// points, boxes and value ranges), for a table of cases.
#include "tables/gui/model_view_filters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vrk::tables::gui {
namespace {

using visualization::TModelViewFilter;

TEST(ModelViewFilters, DialogFiltersTakeTheViewsTextsAndStartOnTheCurrentState) {
  TModelViewFilter coordinates;
  coordinates.Function = TModelViewFilter::TFunction::ElementCoordinates;
  coordinates.BoundsLow = {-5, 0, 0};
  coordinates.BoundsHigh = {5, 8, 0};
  coordinates.MinText = coordinates.MaxText = "m";
  const std::unique_ptr<TValueFilter> made = MakeDialogFilter(coordinates);
  const auto* box = dynamic_cast<const TCoordinatesFilter*>(made.get());
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->Is3D());
  EXPECT_DOUBLE_EQ(box->ModelBounds().MinX(), -5);
  EXPECT_DOUBLE_EQ(box->ModelBounds().MaxY(), 8);
  EXPECT_EQ(made->MinValueText, "m");
  EXPECT_EQ(made->StartPos, fspKeepOldResults);
  EXPECT_EQ(made->EnableDisable, fedDisable);
  EXPECT_EQ(made->WholeorOne, fwoWhole);

  TModelViewFilter values;
  values.Function = TModelViewFilter::TFunction::NodeValues;
  values.WholeOrOne = visualization::TFilterWholeOrOne::fwoNoQuestion;
  values.FilterTypeText = "Total displacements";
  values.MinText = "0 m";
  values.MaxText = "0.0301 m";
  const std::unique_ptr<TValueFilter> value = MakeDialogFilter(values);
  EXPECT_EQ(dynamic_cast<const TCoordinatesFilter*>(value.get()), nullptr);
  EXPECT_EQ(value->FilterTypeText, "Total displacements");
  EXPECT_EQ(value->MaxValueText, "0.0301 m");
  EXPECT_EQ(value->WholeorOne, fwoNoQuestion);
  // Each dialog filter gets the frame of its class.
  EXPECT_NO_THROW(TFilter(MakeDialogFilter(values), nullptr));
}

TEST(ModelViewFilters, TheCriterionReadsTheDialogsSettings) {
  geometry::TBox bounds;
  bounds.ExpandToContain(geometry::TVrkPointRec{0, 0, 0});
  bounds.ExpandToContain(geometry::TVrkPointRec{10, 10, 0});
  TCoordinatesFilter filter(bounds, false);
  filter.CompareType = fctLess;
  filter.TestValue = 4;
  filter.SetUsedContourType(1);  // X
  struct TCase {
    TFilterEnableDisable Action;
    TFilterWholeOne Whole;
    double Low, High;  // the X range of a box
    bool Shown;
  };
  // "X < 4": a box left of it meets the criterion; a box across it meets
  // it only when one node suffices. Disabling hides what meets it.
  const TCase cases[] = {
      {fedDisable, fwoWhole, 1, 3, false}, {fedDisable, fwoWhole, 3, 5, true}, {fedDisable, fwoOne, 3, 5, false},
      {fedEnable, fwoWhole, 1, 3, true},   {fedEnable, fwoWhole, 5, 6, false},
  };
  for (const TCase& c : cases) {
    filter.EnableDisable = c.Action;
    filter.WholeorOne = c.Whole;
    const TModelFilterCriterion criterion(filter);
    geometry::TBox box;
    box.ExpandToContain(geometry::TVrkPointRec{c.Low, 1, 0});
    box.ExpandToContain(geometry::TVrkPointRec{c.High, 2, 0});
    EXPECT_EQ(criterion.FilterCoordinates(box), c.Shown) << c.Low << ".." << c.High;
    EXPECT_EQ(criterion.FilterCoordinate({c.Low, 1, 0}), c.Action == fedEnable ? c.Low < 4 : !(c.Low < 4));
  }
  filter.StartPos = fspNewSelection;
  filter.EnableDisable = fedEnable;
  const TModelFilterCriterion criterion(filter);
  EXPECT_EQ(criterion.StartPos(), visualization::TFilterStartPos::fspNewSelection);
  EXPECT_EQ(criterion.EnableDisable(), visualization::TFilterEnableDisable::fedEnable);

  // A value filter lets every position pass and judges values: NaN never
  // meets "<".
  TValueFilter values;
  values.CompareType = fctLess;
  values.TestValue = 0.01;
  values.EnableDisable = fedDisable;
  const TModelFilterCriterion byValue(values);
  EXPECT_TRUE(byValue.FilterCoordinate({1e9, 0, 0}));
  EXPECT_FALSE(byValue.FilterValue(0.005));
  EXPECT_TRUE(byValue.FilterValue(0.02));
  EXPECT_TRUE(byValue.FilterValue(std::nan("")));
}

}  // namespace
}  // namespace vrk::tables::gui
