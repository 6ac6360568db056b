// Which report a new model view shows, and the plastic-point flags each
// call type starts with.
#include "visualization/display_manager_model.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vrk::visualization {
namespace {

using model::TCallType;

// A small catalogue: each report available for soil, calculation results
// and no cross section unless a test narrows it.
class DisplayManagerModel : public ::testing::Test {
 protected:
  reports::TReportInformation* Add(int id, model::TContourType contourType) {
    auto report = std::make_unique<reports::TReportInformation>();
    report->SetID(id);
    report->SetOutputType(reports::otImage);
    report->SetScalarContour(0, contourType);
    report->SetStructureTypeSet(model::TStructureTypeSet{model::fsSoil});
    report->SetCallTypeSet(model::TCallTypeSet{TCallType::CalculationResults, TCallType::GeneratedMesh});
    report->SetCrossSectionModeSet(model::TCrossSectionSet{model::cstNone});
    return FCatalogue.Add(std::move(report));
  }
  void SetUp() override {
    FConnectivity = Add(kReportConnectivityPlotID, model::ctCUtot);
    FDeformed = Add(kReportDeformedMeshID, model::ctUtot);
    FQuality = Add(kReportQualityID, model::ctQualityArea);
    FQualityTable = Add(kReportTableOfQualityID, model::ctQualityArea);
    FOCR = Add(500, model::ctIsotropicOCR);
    FState = Add(501, model::ctStateParameter);
    FStructuresOnly = Add(502, model::ctUx);
    FStructuresOnly->SetStructureTypeSet(model::TStructureTypeSet{model::fsPlate});
    FPreviewOnly = Add(503, model::ctUy);
    FPreviewOnly->SetCallTypeSet(model::TCallTypeSet{TCallType::Preview});
    FPreviewOnly->SetAlternativeReportInformation(FStructuresOnly);
    FStructuresOnly->SetAlternativeReportInformation(FDeformed);
    FLoose = Add(504, model::ctUz);
    FLoose->SetCallTypeSet(model::TCallTypeSet{TCallType::Preview});
    FProject.CallType = TCallType::CalculationResults;
    FProject.ProjectType = model::pt3DKindA;
  }
  const reports::TReportInformation* Valid(const reports::TReportInformation* wished) const {
    return GetValidModelDisplayType(wished, FProject, FCatalogue);
  }

  reports::TReportInformationList FCatalogue;
  TDisplayManProjectData FProject;
  reports::TReportInformation *FConnectivity, *FDeformed, *FQuality, *FQualityTable, *FOCR, *FState;
  reports::TReportInformation *FStructuresOnly, *FPreviewOnly, *FLoose;
};

TEST_F(DisplayManagerModel, QuantitiesTheProjectCannotHaveShowTheDeformedMesh) {
  EXPECT_EQ(Valid(FDeformed), FDeformed);
  EXPECT_EQ(Valid(FOCR), FDeformed);
  FProject.UsesSofteningModel = true;
  EXPECT_EQ(Valid(FOCR), FOCR);
  FProject.UsesSofteningModel = false;
  FProject.UsesCamClayModel = true;
  EXPECT_EQ(Valid(FOCR), FOCR);
  EXPECT_EQ(Valid(FState), FDeformed);
  FProject.UsesUserDefinedModel = true;
  EXPECT_EQ(Valid(FState), FState);
  EXPECT_EQ(Valid(nullptr), nullptr);
}

TEST_F(DisplayManagerModel, TheQualityTableIsAPlotIn2D) {
  EXPECT_EQ(Valid(FQualityTable), FQualityTable);
  FProject.ProjectType = model::pt2DKindA;
  EXPECT_EQ(Valid(FQualityTable), FQuality);
  FProject.ProjectType = model::pt2DKindC;  // not a plane 2D kind
  EXPECT_EQ(Valid(FQualityTable), FQualityTable);
}

TEST_F(DisplayManagerModel, UnavailableReportsFallBackAlongTheirAlternatives) {
  // Preview-only, then structures-only, then the deformed mesh.
  EXPECT_EQ(Valid(FPreviewOnly), FDeformed);
  EXPECT_EQ(Valid(FStructuresOnly), FDeformed);
  // No alternative at all: the connectivity plot.
  EXPECT_EQ(Valid(FLoose), FConnectivity);
  // Not available for this cross-section type either.
  FProject.CrossSectionType = TCrossSectionType::cstVertical;
  EXPECT_EQ(Valid(FDeformed), FConnectivity);
  // A loop of alternatives ends at the connectivity plot too.
  FPreviewOnly->SetAlternativeReportInformation(FLoose);
  FLoose->SetAlternativeReportInformation(FPreviewOnly);
  FProject.CrossSectionType = TCrossSectionType::cstNone;
  EXPECT_EQ(Valid(FLoose), FConnectivity);
}

TEST(CallTypeGeometryFlags, SetThePlasticPointFlagsOfTheCallType) {
  const reports::TGeometryFlagSet others{3, 10, 15};
  const reports::TGeometryFlagSet plastic = PlasticPointGeometryFlags();
  EXPECT_EQ(plastic.Count(), 15);
  reports::TGeometryFlagSet results = plastic;
  results.Exclude(kElasticPointFlag);
  const struct {
    int CallType;
    reports::TGeometryFlagSet Expected;
  } cases[] = {
      {1, others},
      {3, others},
      {4, others},
      {6, others},
      {9, others},
      {2, others | reports::TGeometryFlagSet{85}},
      {5, others | results},
      {10, others | results},
      {11, others | results},
  };
  for (const auto& c : cases) {
    // Whatever plastic-point flags the view had are replaced.
    const auto flags = CallTypeGeometryFlags(others | reports::TGeometryFlagSet{40, 85, 92},
                                             static_cast<TCallType>(c.CallType));
    for (int flag = 1; flag <= 92; ++flag)
      EXPECT_EQ(flags.Contains(flag), c.Expected.Contains(flag)) << "call type " << c.CallType << " flag " << flag;
  }
  for (int callType : {0, 7, 8}) {
    try {
      CallTypeGeometryFlags(others, static_cast<TCallType>(callType));
      ADD_FAILURE() << callType;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), "Unexpected CallType: " + std::to_string(callType));
    }
  }
}

}  // namespace
}  // namespace vrk::visualization
