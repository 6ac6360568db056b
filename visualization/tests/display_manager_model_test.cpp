// Which report a new model view shows, and the plastic-point flags each
// call type starts with.
#include "visualization/display_manager_model.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/hidden_toggle_query.h"

namespace vrk::visualization {
namespace {

using model::TCallType;

// A small catalogue: each report available for soil, calculation results
// and no cross section unless a test narrows it.
class DisplayManagerModel : public ::testing::Test {
 protected:
  // The catalogue takes over the report. The returned pointer lets a test narrow the report
  // afterwards and compare results by identity.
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
    // Builds a chain of two steps, 503 to 502 to the deformed mesh, in which the first two reports
    // are unavailable for different reasons: the call type and the structure type.
    FPreviewOnly->SetAlternativeReportInformation(FStructuresOnly);
    FStructuresOnly->SetAlternativeReportInformation(FDeformed);
    // Unavailable like report 503, but without an alternative to fall back on.
    FLoose = Add(504, model::ctUz);
    FLoose->SetCallTypeSet(model::TCallTypeSet{TCallType::Preview});
    FProject.CallType = TCallType::CalculationResults;
    FProject.ProjectType = model::pt3DKindA;
  }
  // Reads the project data at the time of the call, so a test can change FProject between two
  // calls and see the effect.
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
  // Neither soil model flag is set yet, so the isotropic OCR has no meaning for this project.
  EXPECT_EQ(Valid(FOCR), FDeformed);
  FProject.UsesSofteningModel = true;
  EXPECT_EQ(Valid(FOCR), FOCR);
  // Cleared again so that the next check rests on the Cam-Clay flag alone.
  FProject.UsesSofteningModel = false;
  FProject.UsesCamClayModel = true;
  EXPECT_EQ(Valid(FOCR), FOCR);
  // The Cam-Clay flag that allows the OCR does not allow the state parameter.
  EXPECT_EQ(Valid(FState), FDeformed);
  FProject.UsesUserDefinedModel = true;
  EXPECT_EQ(Valid(FState), FState);
  // Null passes through unchanged. The connectivity plot as default for a missing report comes
  // from the display manager's constructor, tested further down.
  EXPECT_EQ(Valid(nullptr), nullptr);
}

TEST_F(DisplayManagerModel, TheQualityTableIsAPlotIn2D) {
  EXPECT_EQ(Valid(FQualityTable), FQualityTable);
  FProject.ProjectType = model::pt2DKindA;
  // The table gives way to the plot of the same quantity, although the table is in the catalogue
  // and available for this call type.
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
  // The connectivity plot is limited to "no cross section" here as well, yet it is returned: the
  // last resort is not checked for availability itself.
  EXPECT_EQ(Valid(FDeformed), FConnectivity);
  // A loop of alternatives ends at the connectivity plot too.
  FPreviewOnly->SetAlternativeReportInformation(FLoose);
  // Closes the loop 504 to 503 to 504. Both are for previews only, so a search that merely
  // followed the alternatives would not end.
  FLoose->SetAlternativeReportInformation(FPreviewOnly);
  FProject.CrossSectionType = TCrossSectionType::cstNone;
  EXPECT_EQ(Valid(FLoose), FConnectivity);
}

TEST(CallTypeGeometryFlags, SetThePlasticPointFlagsOfTheCallType) {
  // Flags outside the plastic-point group, which must come through unchanged for the call types in
  // the table.
  const reports::TGeometryFlagSet others{3, 10, 15};
  const reports::TGeometryFlagSet plastic = PlasticPointGeometryFlags();
  EXPECT_EQ(plastic.Count(), 15);
  // The result views start with the whole plastic-point group except the elastic points, 14 of the
  // 15 flags.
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
  // The incoming set also holds 40, 85 and 92. For call type 1 these three must go, while for call
  // type 2 only 85 remains beside the others.
  for (const auto& c : cases) {
    // Whatever plastic-point flags the view had are replaced.
    const auto flags =
        CallTypeGeometryFlags(others | reports::TGeometryFlagSet{40, 85, 92}, static_cast<TCallType>(c.CallType));
    // Compares flag by flag, so a failure names the flag and the call type instead of two
    // differing sets.
    for (int flag = 1; flag <= 92; ++flag)
      EXPECT_EQ(flags.Contains(flag), c.Expected.Contains(flag)) << "call type " << c.CallType << " flag " << flag;
  }
  // These numbers have no rule and must throw, with the number in the message. Reaching
  // ADD_FAILURE means that nothing was thrown.
  for (int callType : {0, 7, 8}) {
    try {
      CallTypeGeometryFlags(others, static_cast<TCallType>(callType));
      ADD_FAILURE() << callType;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), "Unexpected CallType: " + std::to_string(callType));
    }
  }
}

// ---- the display managers themselves ----

TEST_F(DisplayManagerModel, ANewViewShowsTheValidReportOfTheViewItTakesOver) {
  // Without anything: the connectivity plot.
  EXPECT_EQ(TDisplayManagerModel(nullptr, nullptr, FProject, FCatalogue).DisplayType()->ID(), 278);
  // A wished report is made valid.
  EXPECT_EQ(TDisplayManagerModel(FOCR, nullptr, FProject, FCatalogue).DisplayType()->ID(), 235);
  // The shown report of the view taken over wins over the wished one ...
  TDisplayManagerModel source(FQuality, nullptr, FProject, FCatalogue);
  // A setting other than the report, to show that the new view takes over more than the display
  // type.
  source.SetExplodeFactor(1.5);
  TDisplayManagerModel copy(FDeformed, &source, FProject, FCatalogue);
  EXPECT_EQ(copy.DisplayType()->ID(), kReportQualityID);
  EXPECT_EQ(copy.ExplodeFactor(), 1.5);
  // ... unless it falls back to the connectivity plot.
  TDisplayManagerModel loose(FLoose, nullptr, FProject, FCatalogue);
  // The constructor has already replaced the unavailable report by the connectivity plot. Setting
  // it again afterwards bypasses that check, which gives a source whose shown report is not valid.
  loose.SetDisplayType(FLoose);
  // The source's report falls back to the connectivity plot, so the wished report 235, the
  // deformed mesh, is used. Without a wish, the next line ends at 278.
  EXPECT_EQ(TDisplayManagerModel(FDeformed, &loose, FProject, FCatalogue).DisplayType()->ID(), 235);
  EXPECT_EQ(TDisplayManagerModel(nullptr, &loose, FProject, FCatalogue).DisplayType()->ID(), 278);
  // A source that shows the connectivity plot itself keeps it.
  TDisplayManagerModel connectivity(nullptr, nullptr, FProject, FCatalogue);
  // Here 278 is what the source really shows and not the result of a fallback, so it wins over the
  // wished deformed mesh.
  EXPECT_EQ(TDisplayManagerModel(FDeformed, &connectivity, FProject, FCatalogue).DisplayType()->ID(), 278);
}

TEST_F(DisplayManagerModel, FlagsOfTheCallTypeAndRulersOnlyInPlane2D) {
  TDisplayManagerModel results(nullptr, nullptr, FProject, FCatalogue);
  reports::TGeometryFlagSet expected = PlasticPointGeometryFlags();
  expected.Exclude(kElasticPointFlag);
  // Masked with the plastic-point group, so other flags the view starts with do not matter to the
  // comparison.
  EXPECT_EQ(results.FlagManager()->GeometryFlags() & PlasticPointGeometryFlags(), expected);
  EXPECT_FALSE(results.FlagManager()->ViewFlags().Contains(reports::vfRulers));
  FProject.CallType = TCallType::MeshPointSelection;
  TDisplayManagerModel selection(nullptr, nullptr, FProject, FCatalogue);
  EXPECT_EQ(selection.FlagManager()->GeometryFlags() & PlasticPointGeometryFlags(),
            reports::TGeometryFlagSet{kElasticPointFlag});
  FProject.ProjectType = model::pt2DKindA;
  FProject.CallType = TCallType::CalculationResults;
  TDisplayManagerModel plane(nullptr, nullptr, FProject, FCatalogue);
  // Switched on by hand, so that the 3D view built from this one has something to leave out.
  plane.FlagManager()->AddViewFlag(reports::vfRulers);
  EXPECT_TRUE(plane.FlagManager()->ViewFlags().Contains(reports::vfRulers));
  // A plane view's rulers are not taken into a 3D view.
  FProject.ProjectType = model::pt3DKindA;
  // The new view takes this one as its source, so the rulers would come along if the project type
  // were not considered.
  EXPECT_FALSE(TDisplayManagerModel(nullptr, &plane, FProject, FCatalogue)
                   .FlagManager()
                   ->ViewFlags()
                   .Contains(reports::vfRulers));
  EXPECT_EQ(results.GetDefaultScaleGroups(),
            (TScaleGroupArray{model::sgLoadPoint, model::sgLoadLine, model::sgLoadArea, model::sgWaterLoad,
                              model::sgBendingMomentX, model::sgBendingMomentY, model::sgBendingMomentZ,
                              model::sgConnectivityPlot, model::sgLocalAxes}));
}

TEST_F(DisplayManagerModel, ForcesViewsStartWithForcesAsLoadsUnlessTheyShowForcesAlready) {
  // FLoose is not available for calculation results. A model view would replace it by the
  // connectivity plot, as tested above.
  TDisplayManagerForces forces(FLoose, nullptr, FProject, FCatalogue);
  // Reports are taken as asked.
  EXPECT_EQ(forces.DisplayType()->ID(), FLoose->ID());
  for (int flag : {52, 45, 48, 46, 47, 50, 49}) EXPECT_TRUE(forces.FlagManager()->IsGeometryFlagSet(flag)) << flag;
  EXPECT_FALSE(forces.FlagManager()->IsGeometryFlagSet(54));
  // A view showing equivalent forces keeps its flags.
  TDisplayManagerForces equivalent(nullptr, nullptr, FProject, FCatalogue);
  // A fresh forces view has 52 and 45 on, as checked above, so they are removed before 54 marks
  // the view as showing equivalent forces.
  equivalent.FlagManager()->RemoveGeometryFlag(52);
  equivalent.FlagManager()->RemoveGeometryFlag(45);
  equivalent.FlagManager()->AddGeometryFlag(54);
  const reports::TGeometryFlagSet before = equivalent.FlagManager()->GeometryFlags() & reports::ForceGeometryFlags;
  TDisplayManagerForces copy(nullptr, &equivalent, FProject, FCatalogue);
  // The start flags must not be added on top: that would bring 52 and 45 back beside 54.
  EXPECT_EQ(copy.FlagManager()->GeometryFlags() & reports::ForceGeometryFlags, before);
  EXPECT_FALSE(copy.FlagManager()->IsGeometryFlagSet(52));
  // No plot types at all.
  copy.SetPlotType(plot::ptShadings);
  // The plot type was set to shadings just before, so the ptNone below proves a reset and not
  // merely an untouched start value.
  copy.SetPlotTypes();
  EXPECT_TRUE(copy.PlotTypeSet().empty());
  EXPECT_EQ(copy.PlotType(), plot::ptNone);
}

// The plot types of a model view by quantity: one or two quantities of each
// group, in 3D and in a plane 2D project, without and with the experimental
// plot types.
class ModelPlotTypes : public DisplayManagerModel {
 protected:
  // The toggle query is set through a free function and outlives the fixture, so it is emptied
  // here to keep the experimental plot types out of later tests.
  void TearDown() override { runtime::SetHiddenToggleQuery({}); }
  // Replaces the manager on each call. The returned reference therefore ends with the next call,
  // and a test must finish with one view before it asks for another.
  TDisplayManagerModel& ShowQuantity(model::TContourType contourType, model::TProjectType projectType) {
    FProject.ProjectType = projectType;
    FManager = std::make_unique<TDisplayManagerModel>(nullptr, nullptr, FProject, FCatalogue);
    auto report = std::make_unique<reports::TReportInformation>();
    report->SetOutputType(reports::otImage);
    report->SetScalarContour(0, contourType);
    FManager->SetDisplayType(report.get());
    // Works out the plot types from the report shown at that moment, so it has to follow
    // SetDisplayType.
    FManager->SetPlotTypes();
    return *FManager;
  }
  std::unique_ptr<TDisplayManagerModel> FManager;
};

TEST_F(ModelPlotTypes, EachGroupOfQuantitiesOffersItsPlotTypes) {
  using namespace plot;
  const TPlotTypeSet principal = {ptContourLines,
                                  ptShadings,
                                  ptIsoAreas,
                                  ptPrincipalDirectionsNoColour,
                                  ptCenterPrincipalDirectionsNoColour,
                                  ptStressPointLabels,
                                  ptPrincipalDirections,
                                  ptCenterPrincipalDirections};
  // No scalar plots among them, so shadings cannot be the default. The table expects the centre
  // directions without colour instead.
  const TPlotTypeSet directions = {ptPrincipalDirectionsNoColour, ptCenterPrincipalDirectionsNoColour,
                                   ptPrincipalDirections, ptCenterPrincipalDirections};
  const TPlotTypeSet nodeScalar = {ptContourLines, ptShadings, ptIsoAreas, ptNodeLabels};
  const struct {
    model::TContourType Quantity;
    TPlotTypeSet Types;
    TPlotType Default;
    TPlotTypeSet Experimental;  // added with the toggle on
  } cases[] = {
      {model::ctUtot, {ptNodeArrows, ptContourLines, ptShadings, ptIsoAreas, ptNodeLabels}, ptShadings, {ptGridArrows}},
      {model::ctSPUx, {ptNodeArrows, ptContourLines, ptShadings, ptIsoAreas, ptNodeLabels}, ptShadings, {ptGridArrows}},
      {model::ctSigxxE, {ptContourLines, ptShadings, ptIsoAreas, ptStressPointLabels}, ptShadings, {}},
      {model::ctOCR1, {ptContourLines, ptShadings, ptIsoAreas, ptStressPointLabels}, ptShadings, {}},
      {model::ctSigmaEffective1, principal, ptShadings, {ptGridPrincipalBoxes}},
      {model::ctPExcess, principal, ptShadings, {ptGridPrincipalBoxes}},
      {model::ctPorePressureRatio, principal, ptShadings, {ptGridPrincipalBoxes}},
      {model::ctPrincipalEffectiveStress, directions, ptCenterPrincipalDirectionsNoColour, {ptGridPrincipalBoxes}},
      {model::ctQx,
       {ptContourLines, ptShadings, ptIsoAreas, ptStressPointLabels, ptStressPointArrows},
       ptShadings,
       {ptGridArrows}},
      {model::ctHydraulicGradientz,
       {ptContourLines, ptShadings, ptIsoAreas, ptStressPointLabels, ptStressPointArrows},
       ptShadings,
       {ptGridArrows}},
      {model::ctCUtot, {}, ptNone, {}},
      {model::ctQualitySICN, {ptFilterShading}, ptFilterShading, {}},
      {model::ctCurvatureFactor, {ptShadings}, ptShadings, {}},
      {model::ctHeight, nodeScalar, ptShadings, {}},
      {model::ctPAgtotMax, nodeScalar, ptShadings, {}},
      {model::ctUxMin, nodeScalar, ptShadings, {}},
  };
  for (bool experimental : {false, true}) {
    // Has to be in place before ShowQuantity, which works out the plot types. The lambda answers
    // for one toggle name, so other toggles stay off.
    runtime::SetHiddenToggleQuery(
        [experimental](std::string_view name) { return experimental && name == "OUTPUT_EXPERIMENTAL_PLOTS"; });
    for (const auto& c : cases) {
      // A copy, because the experimental types are added to it and the iso areas are taken out for
      // the 2D check, while the table entry serves both passes.
      TPlotTypeSet expected = c.Types;
      if (experimental) expected.insert(c.Experimental.begin(), c.Experimental.end());
      const TDisplayManagerModel& view3D = ShowQuantity(c.Quantity, model::pt3DKindA);
      EXPECT_EQ(view3D.PlotTypeSet(), expected) << c.Quantity << " experimental " << experimental;
      EXPECT_EQ(view3D.PlotType(), c.Default) << c.Quantity;
      // A plane draws no iso areas.
      expected.erase(ptIsoAreas);
      // For example, ctHeight keeps contour lines, shadings and node labels. For a quantity
      // without iso areas, such as ctQualitySICN, the erase changes nothing and 2D matches 3D.
      const TDisplayManagerModel& view2D = ShowQuantity(c.Quantity, model::pt2DKindE);
      EXPECT_EQ(view2D.PlotTypeSet(), expected) << c.Quantity << " in 2D, experimental " << experimental;
    }
  }
}

TEST_F(ModelPlotTypes, PlasticPointsVectorsQualityAndOtherQuantities) {
  using namespace plot;
  TDisplayManagerModel& view = ShowQuantity(model::ctUtot, model::pt3DKindA);
  view.SetPlotType(ptContourLines);
  auto plastic = std::make_unique<reports::TReportInformation>();
  plastic->SetOutputType(reports::otImage);
  plastic->SetScalarContour(0, model::ctUtot);
  // The quantity is still ctUtot. The enabled geometry flag alone turns the offer into plastic
  // points, and the contour lines chosen before are dropped because they are no longer offered.
  plastic->SetEnabledGeometryFlags(reports::TGeometryFlagSet{41});
  view.SetDisplayType(plastic.get());
  view.SetPlotTypes();
  EXPECT_EQ(view.PlotTypeSet(), TPlotTypeSet{ptPlasticPoints});
  EXPECT_EQ(view.PlotType(), ptPlasticPoints);
  auto vector = std::make_unique<reports::TReportInformation>();
  vector->SetOutputType(reports::otImage);
  vector->SetScalarContour(0, model::ctUtot);
  // Again ctUtot, but a report with a vector offers no plot types, so the current one becomes
  // ptNone.
  vector->SetHasVector(true);
  view.SetDisplayType(vector.get());
  view.SetPlotTypes();
  EXPECT_TRUE(view.PlotTypeSet().empty());
  EXPECT_EQ(view.PlotType(), ptNone);
  // A view without a report must come out with an empty set as well.
  view.SetDisplayType(nullptr);
  view.SetPlotTypes();
  EXPECT_TRUE(view.PlotTypeSet().empty());

  // The current plot type stays when the new quantity offers it.
  TDisplayManagerModel& shown = ShowQuantity(model::ctUtot, model::pt3DKindA);
  shown.SetPlotType(ptContourLines);
  auto stress = std::make_unique<reports::TReportInformation>();
  stress->SetOutputType(reports::otImage);
  stress->SetScalarContour(0, model::ctSigyyE);
  shown.SetDisplayType(stress.get());
  shown.SetPlotTypes();
  // Shadings are the default for such stresses, so contour lines can only come from the choice
  // made before the switch.
  EXPECT_EQ(shown.PlotType(), ptContourLines);

  // Mesh quality sets the legend's iso value.
  EXPECT_EQ(ShowQuantity(model::ctQualityArea, model::pt3DKindA).LegendData().IsoValue(), 0.1);

  // A quantity without a rule keeps what it offered, less in a plane what
  // a plane cannot draw.
  for (model::TProjectType projectType : {model::pt3DKindA, model::pt2DKindA}) {
    TDisplayManagerModel& other = ShowQuantity(model::ctUtot, projectType);
    // Shrink shading is not among the types of ctUtot. Finding it afterwards shows that the set
    // was kept and not worked out anew.
    other.ApplyPlotTypeSet({ptShadings, ptIsoAreas, ptShrinkShading}, ptIsoAreas);
    other.SetPlotType(ptIsoAreas);
    auto unruled = std::make_unique<reports::TReportInformation>();
    unruled->SetOutputType(reports::otImage);
    unruled->SetScalarContour(0, model::ctX);
    other.SetDisplayType(unruled.get());
    other.SetPlotTypes();
    if (projectType == model::pt3DKindA) {
      EXPECT_EQ(other.PlotTypeSet(), (TPlotTypeSet{ptShadings, ptIsoAreas, ptShrinkShading}));
      EXPECT_EQ(other.PlotType(), ptIsoAreas);
    } else {
      // The plane loses iso areas and shrink shading. The current type was iso areas, so it moves
      // to shadings, the one type left.
      EXPECT_EQ(other.PlotTypeSet(), TPlotTypeSet{ptShadings});
      EXPECT_EQ(other.PlotType(), ptShadings);
    }
  }
}

}  // namespace
}  // namespace vrk::visualization
