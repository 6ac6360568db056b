// The plot-type codes scripts can name.
#include "views/observable_plot_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"

namespace vrk::views {
namespace {

// Having a code does not mean being offered: DistributionColor has one here, yet it is not among
// the names the next test expects.
TEST(ObservablePlotTypes, CodesAreTheIdentifiersWithoutPrefix) {
  EXPECT_EQ(PlotTypeCode(plot::ptNone), "None");
  EXPECT_EQ(PlotTypeCode(plot::ptCenterPrincipalDirectionsNoColour), "CenterPrincipalDirectionsNoColour");
  EXPECT_EQ(PlotTypeCode(plot::ptDistributionColor), "DistributionColor");
  int scripted = 0, experimental = 0;
  // The loop visits every enum value and adds each bool as 0 or 1. That gives 39 - 16 - 2 = 21
  // types without the experimental ones and 39 - 16 = 23 with them; the 21 matches the length of
  // the name list in the next test.
  for (int i = 0; i < plot::kPlotTypeCount; ++i) {
    scripted += IsScriptedPlotType(static_cast<plot::TPlotType>(i), false);
    experimental += IsScriptedPlotType(static_cast<plot::TPlotType>(i), true);
  }
  EXPECT_EQ(scripted, 39 - 16 - 2);
  EXPECT_EQ(experimental, 39 - 16);
}

// The hidden toggle is off in tests: the grid plots are not named.
TEST(ObservablePlotTypes, NamesTheOfferedPlotTypesReadOnly) {
  objectmodel::TVrkObjectManager manager;
  auto plain = objectmodel::VrkNew<objectmodel::TVrkObservableObject>(&manager);
  auto types = objectmodel::VrkNew<TObservablePlotTypes>(&manager);
  // The order counts, because the loop below compares by position. A plot type added or moved in
  // the class needs the same change here.
  const std::vector<std::string> expected = {"None",
                                             "NodeArrows",
                                             "ContourLines",
                                             "Shadings",
                                             "IsoAreas",
                                             "PrincipalDirectionsNoColour",
                                             "DeformationsPlane",
                                             "DistributionPlane",
                                             "Deformation",
                                             "Distribution",
                                             "DistributionOpen",
                                             "PlasticPoints",
                                             "CenterPrincipalDirectionsNoColour",
                                             "NodeLabels",
                                             "StressPointLabels",
                                             "StressPointArrows",
                                             "PrincipalDirections",
                                             "CenterPrincipalDirections",
                                             "FilterShading",
                                             "DistributionEnvelope",
                                             "DistributionEnvelopeOpen"};
  // A plain observable object shows how many properties the base class brings. The plot types
  // follow after those, so entry i of the list sits at index common + i, whatever the base count
  // is.
  const int common = plain->IntrinsicPropertiesCount();
  ASSERT_EQ(types->IntrinsicPropertiesCount(), common + static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    auto* text = dynamic_cast<objectmodel::TIPText*>(types->GetIntrinsicProperty(common + static_cast<int>(i)));
    // This assertion stops the test before a null pointer is used, which happens when the property
    // is missing or is not a text property.
    ASSERT_NE(text, nullptr) << expected[i];
    EXPECT_EQ(text->Name(), expected[i]);
    EXPECT_EQ(text->Caption(), expected[i]);
    EXPECT_EQ(text->Value(), expected[i]);
    EXPECT_TRUE(text->ReadOnly()) << expected[i];
  }
  // The lookup by name answers null for a name that is not offered, so a caller has to check the
  // result.
  EXPECT_EQ(types->GetIntrinsicPropertyByName("GridArrows"), nullptr);
}

}  // namespace
}  // namespace vrk::views
