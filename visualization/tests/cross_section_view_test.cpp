// Cross-section views: the display state (a case per row of the plot-type
// table, the line-section restriction, the report fallbacks, the start
// flags and the legend lock), the equivalent force of the plane and line
// builders on the reference projects at phase 0 against closed-form statics
// (footing3d: sigma'zz = -17 d above the water table at d = 2 and -(34 + 9
// (d - 2)) below, sigma'xx = K0 sigma'zz; footing2d: sigma'xx at x = 9.3 as
// the cut tests give it), the contour levels of a vertical section and the
// plot records of the builders' edge cases.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "model/definitions/contour_type_classes.h"
#include "model/structures/structure_lines.h"
#include "plot/plot_rec_batches.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_symbols.h"
#include "plot/plot_types.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/store/result_groups.h"
#include "visualization/cross_section_helper.h"
#include "visualization/display_manager_cross_section.h"
#include "visualization/tests/visualization_base_fakes.h"
#include "visualization/visualization_cross_section.h"

#pragma push_macro("VRK_TEST_DATA_DIR")
#undef VRK_TEST_DATA_DIR
// The included header takes its data folder from this macro, so it has to name the results test
// data while the header is read. Saving the old value before the #undef lets the pop below give
// the macro back its former meaning for the rest of the file.
#define VRK_TEST_DATA_DIR VRK_RESULTS_TEST_DATA_DIR
#include "results/tests/data_loader_support.h"
#pragma pop_macro("VRK_TEST_DATA_DIR")

namespace vrk::visualization::cross_section_view_test {
namespace {

using geometry::TVrkPointRec;
using model::TCallType;
using results::TCrossSectionPoints;
using results::data_loader_testing::kFooting2D;
using results::data_loader_testing::kFooting3D;
using results::data_loader_testing::TOpenedProjectCopy;
using results::data_loader_testing::TProjectFiles;
using namespace plot;

constexpr int kEffectiveNormalReport = 102;
constexpr int kTotalNormalReport = 103;

// The list belongs to the report manager, so this may be called only between the set-up and the
// tear-down of a suite, and pointers to its reports must not be kept beyond that.
const reports::TReportInformationList& CsCatalogue() {
  return reports::OutputReportInfoManager()->ReportInformationList();
}

// Gives null for an ID that the catalogue does not hold.
const reports::TReportInformation* CsReport(int id) {
  const int index = CsCatalogue().IndexOfID(id);
  return index >= 0 ? CsCatalogue().Items(index) : nullptr;
}

// The first image report without plastic points whose main quantity is
// "contourType".
const reports::TReportInformation* CsReportShowing(model::TContourType contourType) {
  for (int i = 0; i < CsCatalogue().Count(); ++i) {
    const reports::TReportInformation* report = CsCatalogue().Items(i);
    if (report->OutputType() == reports::otImage && !report->HasPlasticPoints() &&
        report->GetMainContourType() == contourType)
      return report;
  }
  // Null tells the caller that no report fits. Most callers assert on it, while the mesh quality
  // check leaves its case out.
  return nullptr;
}

// The mesh diagonal is a fixed 10 here, whichever project a scene loads. Lengths that tests derive
// from the real size of the model take MeshDiag from that model instead.
TDisplayManProjectData CsProjectData(bool is3D, TCallType call = TCallType::CalculationResults) {
  TDisplayManProjectData data;
  data.ProjectType = is3D ? model::pt3DKindA : model::pt2DKindA;
  data.CallType = call;
  data.MeshDiagonal = 10;
  return data;
}

// The aliases further down give groups of tests a suite name of their own on this one fixture.
// GoogleTest runs the set-up and tear-down for each suite name, so the catalogue is built and
// released once per group and reports must not be carried from one group to another.
class CrossSectionViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reports::InitializeOutputReports(); }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }
};

// ---- the display state ----

using CrossSectionDisplayManager = CrossSectionViewTest;

TEST_F(CrossSectionDisplayManager, PlotTypesPerQuantityOnPlaneAndLineSections) {
  struct TCase {
    model::TContourType Quantity;
    TPlotTypeSet Plane;
    TPlotTypeSet Line;
    TPlotType Start;
  };
  // A line section has no area to colour, so contour lines, shadings and the plane distribution
  // give way to the two line distributions, while arrows and principal directions stay. ctQy shows
  // both: its stress point arrows appear in the two sets, the rest is exchanged. The principal
  // stress report has no shadings and therefore starts with the directions without colour.
  const TCase cases[] = {
      {model::ctUtot,
       {ptNodeArrows, ptContourLines, ptShadings, ptDistributionPlane},
       {ptNodeArrows, ptDistribution, ptDistributionOpen},
       ptShadings},
      {model::ctdUx,
       {ptNodeArrows, ptContourLines, ptShadings, ptDistributionPlane},
       {ptNodeArrows, ptDistribution, ptDistributionOpen},
       ptShadings},
      {model::ctQy,
       {ptContourLines, ptShadings, ptDistributionPlane, ptStressPointArrows},
       {ptDistribution, ptDistributionOpen, ptStressPointArrows},
       ptShadings},
      {model::ctPExcess,
       {ptContourLines, ptShadings, ptDistributionPlane},
       {ptDistribution, ptDistributionOpen},
       ptShadings},
      {model::ctSigmaEffective1,
       {ptContourLines, ptShadings, ptPrincipalDirectionsNoColour, ptDistributionPlane, ptPrincipalDirections},
       {ptPrincipalDirectionsNoColour, ptDistribution, ptDistributionOpen, ptPrincipalDirections},
       ptShadings},
      {model::ctPrincipalEffectiveStress,
       {ptPrincipalDirectionsNoColour, ptPrincipalDirections},
       {ptPrincipalDirectionsNoColour, ptPrincipalDirections},
       ptPrincipalDirectionsNoColour},
      {model::ctEffNormalStress,
       {ptContourLines, ptShadings, ptDistributionPlane},
       {ptDistribution, ptDistributionOpen},
       ptShadings},
  };
  for (const TCase& c : cases) {
    const reports::TReportInformation* report = CsReportShowing(c.Quantity);
    ASSERT_NE(report, nullptr) << c.Quantity;
    SCOPED_TRACE(report->Description());
    // One plane kind and both line kinds are tried. The project is two-dimensional just for cst2D,
    // as the 3D line needs a 3D project.
    for (model::TCrossSectionType kind : {model::cstVertical, model::cst2D, model::cst3DLine}) {
      TDisplayManagerCrossSection display(report, nullptr, CsProjectData(kind != model::cst2D), CsCatalogue(), kind);
      // If the display had replaced the report by a fallback, the sets below would describe
      // another quantity, so this ends the test first.
      ASSERT_EQ(display.DisplayType()->ID(), report->ID());
      const bool line = kind != model::cstVertical;
      EXPECT_EQ(display.PlotTypeSet(), line ? c.Line : c.Plane) << kind;
      if (!line) {
        EXPECT_EQ(display.PlotType(), c.Start);
      }
    }
  }
  // Mesh quality: shadings only; connectivity: nothing.
  const reports::TReportInformation* volume = CsReportShowing(model::ctVolume);
  if (volume != nullptr) {
    TDisplayManagerCrossSection display(volume, nullptr, CsProjectData(true), CsCatalogue(), model::cstHorizontal);
    EXPECT_EQ(display.PlotTypeSet(), TPlotTypeSet{ptShadings});
  }
}

// The report is put together by hand with the value, its minimum and its maximum as scalars 0, 1
// and 2, so the test does not depend on the catalogue holding such an envelope.
TEST_F(CrossSectionDisplayManager, EnvelopesOnlyWithThreeScalarsWhoseExtremesHaveResults) {
  reports::TReportInformation envelope;
  envelope.SetOutputType(reports::otImage);
  envelope.SetScalarContour(0, model::ctUtot);
  envelope.SetScalarContour(1, model::ctUtotMin);
  envelope.SetScalarContour(2, model::ctUtotMax);
  envelope.SetCrossSectionModeSet(model::TCrossSectionSet{model::cstVertical, model::cst2D});
  TDisplayManagerCrossSection display(&envelope, nullptr, CsProjectData(true), CsCatalogue(), model::cstVertical);
  // ContourPresent has not been set at this point, so neither extreme counts as having results and
  // the envelope types stay away.
  EXPECT_FALSE(display.PlotTypeSet().contains(ptDistributionEnvelope));
  // Results for the maximum alone are enough to bring in both envelope types. The constructor has
  // already chosen the plot types, so SetPlotTypes must run again after the callback is set.
  display.ContourPresent = [](model::TContourType c) { return c == model::ctUtotMax; };
  display.SetPlotTypes();
  EXPECT_EQ(display.PlotTypeSet(), (TPlotTypeSet{ptNodeArrows, ptContourLines, ptShadings, ptDistributionPlane,
                                                 ptDistributionEnvelope, ptDistributionEnvelopeOpen}));
  // The mode set names the vertical and the 2D kind, yet the 3D line section keeps the report too:
  // its expected set still holds the envelope types.
  TDisplayManagerCrossSection line(&envelope, nullptr, CsProjectData(true), CsCatalogue(), model::cst3DLine);
  line.ContourPresent = display.ContourPresent;
  line.SetPlotTypes();
  EXPECT_EQ(line.PlotTypeSet(), (TPlotTypeSet{ptNodeArrows, ptDistribution, ptDistributionOpen, ptDistributionEnvelope,
                                              ptDistributionEnvelopeOpen}));
}

TEST_F(CrossSectionDisplayManager, PlasticPointsOnPlanesAndNothingOnLines) {
  const reports::TReportInformation* plastic = nullptr;
  for (int i = 0; i < CsCatalogue().Count() && plastic == nullptr; ++i)
    if (CsCatalogue().Items(i)->OutputType() == reports::otImage && CsCatalogue().Items(i)->HasPlasticPoints())
      plastic = CsCatalogue().Items(i);
  ASSERT_NE(plastic, nullptr);
  // A copy is changed, not the shared catalogue entry. Its mode set offers the report to both
  // sections below, so neither falls back to another report, whatever the catalogue offers.
  reports::TReportInformation offered;
  offered.Assign(*plastic);
  offered.SetCrossSectionModeSet(model::TCrossSectionSet{model::cstVertical, model::cst2D});
  TDisplayManagerCrossSection plane(&offered, nullptr, CsProjectData(true), CsCatalogue(), model::cstVertical);
  EXPECT_EQ(plane.PlotTypeSet(), TPlotTypeSet{ptPlasticPoints});
  TDisplayManagerCrossSection line(&offered, nullptr, CsProjectData(false), CsCatalogue(), model::cst2D);
  // With no plot type to offer, the line section settles on ptNone. It can still draw plastic
  // points, as the last test of the file checks.
  EXPECT_TRUE(line.PlotTypeSet().empty());
  EXPECT_EQ(line.PlotType(), ptNone);
}

TEST_F(CrossSectionDisplayManager, ReportsFallBackAndStartFlags) {
  // "Deformed mesh" of a results view becomes "Total displacements".
  const reports::TReportInformation* deformed = CsReport(kReportDeformedMeshID);
  ASSERT_NE(deformed, nullptr);
  for (TCallType call : {TCallType::CalculationResults, TCallType::PreviewIntermediateResults}) {
    // The section gets no report of its own and takes over the one of the model view. As that
    // template is not a section, the legend range is locked; the section template at the end of
    // this test leaves it free.
    TDisplayManager model(deformed, CsProjectData(true, call), nullptr);
    TDisplayManagerCrossSection display(nullptr, &model, CsProjectData(true, call), CsCatalogue(), model::cstVertical);
    EXPECT_EQ(display.DisplayType()->ID(), kReportTotalDisplacementsID) << static_cast<int>(call);
    EXPECT_TRUE(display.MinMaxLocked());
  }
  // A report no section offers, without alternative: the deformed mesh for
  // results, the connectivity plot otherwise.
  reports::TReportInformation lonely;
  // The report has no cross section mode set, so no kind of section offers it, and at first it has
  // no alternative either. The call type alone then decides the fallback.
  lonely.SetOutputType(reports::otImage);
  lonely.SetScalarContour(0, model::ctUtot);
  EXPECT_EQ(GetValidCrossSectionDisplayType(&lonely, TCallType::CalculationResults, CsCatalogue())->ID(),
            kReportDeformedMeshID);
  EXPECT_EQ(GetValidCrossSectionDisplayType(&lonely, TCallType::Preview, CsCatalogue())->ID(),
            kReportConnectivityPlotID);
  // Along the alternatives: the first offered for the call type.
  reports::TReportInformation alternative;
  alternative.SetID(9001);
  alternative.SetCrossSectionModeSet(model::TCrossSectionSet{model::cstHorizontal});
  alternative.SetCallTypeSet(model::TCallTypeSet{TCallType::CalculationResults});
  lonely.SetAlternativeReportInformation(&alternative);
  // The function is not told the kind of section, so an alternative offered for the horizontal
  // kind alone is enough. The result is the alternative itself, not a catalogue entry. For a
  // preview its call types do not match, and the search ends at the connectivity plot as before.
  EXPECT_EQ(GetValidCrossSectionDisplayType(&lonely, TCallType::CalculationResults, CsCatalogue()), &alternative);
  EXPECT_EQ(GetValidCrossSectionDisplayType(&lonely, TCallType::Preview, CsCatalogue())->ID(),
            kReportConnectivityPlotID);

  // Numbers off, the section outline on; a template of the same kind
  // leaves the legend free.
  TDisplayManagerCrossSection first(CsReport(kEffectiveNormalReport), nullptr, CsProjectData(true), CsCatalogue(),
                                    model::cstHorizontal);
  const reports::TFlagManager& flags = *first.FlagManager();
  for (int flag : {20, 21, 23, 24, 26, 81, 82}) EXPECT_FALSE(flags.IsGeometryFlagSet(flag)) << flag;
  EXPECT_TRUE(flags.IsGeometryFlagSet(16));
  EXPECT_NE(dynamic_cast<const reports::TFlagManagerCrossSection*>(&flags), nullptr);
  TDisplayManagerCrossSection second(nullptr, &first, CsProjectData(true), CsCatalogue(), model::cstHorizontal);
  EXPECT_FALSE(second.MinMaxLocked());
  EXPECT_EQ(second.DisplayType()->ID(), kEffectiveNormalReport);
}

// ---- the builders on the reference projects ----

// A reference project at phase 0 with its stresses and pore pressures,
// and a view of one of its cross sections.
class TSectionScene {
 public:
  // Two models are at work: the section cuts the loaded Project.Model, while the builder is given
  // Fake as its project. The bounds and the diagonal are therefore copied from the first to the
  // second before the builder is made.
  TSectionScene(const TProjectFiles& files, const TCrossSectionPoints& points, int reportID)
      : Project(files, TCallType::CalculationResults),
        Loader(Project.NewLoader()),
        Folder("cross_section_view"),
        Fake(*Folder.Registry),
        Display(CsReport(reportID), nullptr, CsProjectData(files.Is3D), CsCatalogue(), points.CSType) {
    // The ASSERT macros of GoogleTest return from the function and cannot be used in a
    // constructor, so a failed load is recorded here and the tests go on to their own checks.
    EXPECT_TRUE(Loader->Load(0, 0)) << Loader->LoadProblems();
    const results::TResultGroupSet groups = {results::rgStresses, results::rgSteadyPorePressure,
                                             results::rgExcessPorePressure, results::rgSaturation,
                                             results::rgEffectiveSaturation};
    // The new groups are added to those that Load has already brought in; setting them alone would
    // drop the earlier ones from the set.
    Project.Model->SetLoadedResultGroups(Project.Model->LoadedResultGroups() + groups);
    EXPECT_TRUE(Loader->LoadResultGroups(groups)) << Loader->LoadProblems();
    // What the results hold is loaded above (the phreatic surface asks).
    Project.Model->SetOnPrepareResultData([](std::span<const model::TContourType>) {});
    Fake.ThreeD = files.Is3D;
    Fake.Model_.SetBounds(Project.Model->GeometryBounds().Min().AsRec(), Project.Model->GeometryBounds().Max().AsRec());
    Fake.Model_.Diag = Project.Model->MeshDiag();
    Section = results::TBaseCrossSection::CreateFromCSPoints(*Project.Model, 0, points, results::csdmSoil, nullptr);
    // The two line kinds have builders of their own, and the horizontal, vertical and free kinds
    // share the plane builder. Tests that cast Builder to a concrete type rely on this choice.
    if (points.CSType == model::cst2D)
      Builder = std::make_unique<TVisualizationCrossSection2D>(Display, Fake, &Visibility, *Section);
    else if (points.CSType == model::cst3DLine)
      Builder = std::make_unique<TVisualizationCrossSection3DLine>(Display, Fake, &Visibility, *Section);
    else
      Builder = std::make_unique<TVisualizationCrossSection>(Display, Fake, &Visibility, *Section);
    Builder->SetPlotData(Data.get());
    Builder->SetPlotWorld(&Camera);
  }
  // A new, empty plot for the builder.
  void FreshPlot() {
    // The assignment destroys the former plot, to which the builder still points, so the new one
    // must be handed over at once. Records fetched from the former plot are invalid from here on.
    Data = std::make_unique<TPlotData>();
    Builder->SetPlotData(Data.get());
  }
  // PrepareData and one build of every record.
  void Build() {
    // InitializeData prepares the values of the section for the current report, and BuildPlotData
    // turns them into records. Tests that write point values or add cuts by hand do so after Build
    // and then call FreshPlot and BuildPlotData alone, so that the data is not prepared again.
    FreshPlot();
    Builder->InitializeData();
    Builder->BuildPlotData();
  }
  // The plot types depend on the report, so they are set after it, and a test that wants a certain
  // plot type has to choose it after this call. The values of the section change only with the
  // next Build.
  void ShowReport(const reports::TReportInformation* report) {
    Display.SetDisplayType(report);
    Display.ResetMinMaxValues();
    Display.SetPlotTypes();
  }
  const TEquivalentForcesRec& Forces() const { return Builder->EquivalentForces(); }

  // Members are initialised in this order and destroyed in reverse: the loader needs the project,
  // the fake project needs the registry of the folder, and the builder refers to the display, the
  // fakes and the section. Builder therefore has to stay last.
  TOpenedProjectCopy Project;
  std::unique_ptr<results::TDataLoader> Loader;
  base_test::TRegistryFolder Folder;
  base_test::TFakeProject Fake;
  base_test::TFakeVisibility Visibility;
  TDisplayManagerCrossSection Display;
  std::unique_ptr<TPlotData> Data = std::make_unique<TPlotData>();
  TPlotWorld2D Camera;
  std::unique_ptr<results::TBaseCrossSection> Section;
  std::unique_ptr<TVisualizationCrossSectionBase> Builder;
};

void ExpectPoint(const TVrkPointRec& actual, const TVrkPointRec& expected, double tolerance) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
  EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

using CrossSectionEquivalentForces = CrossSectionViewTest;

TEST_F(CrossSectionEquivalentForces, Footing3DPlanesAgainstStatics) {
  {
    TSectionScene scene(kFooting3D, TCrossSectionPoints::CreateHorizontalCSPoints(-1.3), kEffectiveNormalReport);
    scene.Build();
    ASSERT_TRUE(scene.Builder->HasCorrectData());
    EXPECT_TRUE(scene.Forces().Present);
    // The vertical effective stress at a depth of 1.3 is -22.1, and over the area of 100 that
    // gives -2210. The stress is the same all over the plane, so the force acts at its middle.
    EXPECT_NEAR(scene.Forces().Force, -2210, 2210 * 1e-9);
    ExpectPoint(scene.Forces().ArmPos, {5, 5, -1.3}, 1e-9);
  }
  TSectionScene scene(kFooting3D, TCrossSectionPoints::CreateVerticalCSPoints({5, 0, 0}, {5, 10, 0}, true),
                      kEffectiveNormalReport);
  scene.Build();
  EXPECT_TRUE(scene.Forces().Present);
  // The integral of sigma'zz over the depth is 34 down to d = 2 and 142.5 from there to d = 5. The
  // expected force agrees with K0 = 0.5 in the upper part and 0.6 in the lower: 10 * (0.5 * 34 +
  // 0.6 * 142.5) = 1025. The centre at 3.2592 follows from the same split.
  EXPECT_NEAR(scene.Forces().Force, -1025, 1025 * 1e-9);
  ExpectPoint(scene.Forces().ArmPos, {5, 5, -3.2592}, 5e-5);
  // Total stresses: -(1025 + 10 * int_2^5 10 (d - 2)) = -1475, at the
  // depth of their centroid.
  scene.ShowReport(CsReport(kTotalNormalReport));
  scene.Build();
  EXPECT_NEAR(scene.Forces().Force, -1475, 1475 * 1e-9);
  // The water adds 450 with its centre at d = 4, that is 2 + 2/3 of 3. Weighted with the effective
  // part this gives (1025 * 3.2592 + 450 * 4) / 1475 = 3.4852.
  EXPECT_NEAR(scene.Forces().ArmPos.Z, -3.4852, 5e-5);
  // The arrow stands on the point of application from both sides.
  ASSERT_NE(scene.Display.FlagManager(), nullptr);
  // Geometry flag 87 asks for the arrows of the equivalent force. The data is not prepared again,
  // so they are drawn from the forces checked above.
  scene.Display.FlagManager()->AddGeometryFlag(87);
  scene.FreshPlot();
  scene.Builder->BuildPlotData();
  const auto arrows = base_test::RecordsOf<TPlotRecArrow>(*scene.Data, layerStructures);
  ASSERT_EQ(arrows.size(), 2U);
  for (const TPlotRecArrow* arrow : arrows) ExpectPoint(arrow->EndPoint(), scene.Forces().ArmPos, 1e-12);
}

TEST_F(CrossSectionEquivalentForces, Footing2DLineAgainstStatics) {
  TSectionScene scene(kFooting2D, TCrossSectionPoints::Create2DCSPoints({9.3, 10, 0}, {9.3, 0, 0}, false),
                      kEffectiveNormalReport);
  scene.Build();
  ASSERT_TRUE(scene.Builder->HasCorrectData());
  EXPECT_TRUE(scene.Forces().Present);
  EXPECT_NEAR(scene.Forces().Force, -290, 290 * 1e-9);
  ExpectPoint(scene.Forces().ArmPos, {9.3, 3.7011, 0}, 5e-5);
  scene.ShowReport(CsReport(kTotalNormalReport));
  scene.Build();
  // The total force exceeds the effective one by 320, which agrees with a water triangle 8 high:
  // 10 * 8 * 8 / 2, with its centre at y = 8/3. The centre of the sum is then (290 * 3.7011 + 320
  // * 2.6667) / 610 = 3.1585.
  EXPECT_NEAR(scene.Forces().Force, -610, 610 * 1e-9);
  ExpectPoint(scene.Forces().ArmPos, {9.3, 3.1585, 0}, 5e-5);
  // One arrow only on a line.
  scene.Display.FlagManager()->AddGeometryFlag(87);
  scene.FreshPlot();
  scene.Builder->BuildPlotData();
  EXPECT_EQ(base_test::RecordsOf<TPlotRecArrow>(*scene.Data, layerStructures).size(), 1U);
}

// The rules around the integrals: a point of application outside the
// model's box, a force of no size, and a constant flux through a plane.
class TProbeHelper : public TCrossSectionHelper3DPlane {
 public:
  using TCrossSectionHelper::DropOutsideGeometry;
  using TCrossSectionHelper3DPlane::TCrossSectionHelper3DPlane;
};

TEST_F(CrossSectionEquivalentForces, AbsentOutsideTheModelOrWithoutSizeAndFluxWithoutArrow) {
  TSectionScene scene(kFooting3D, TCrossSectionPoints::CreateHorizontalCSPoints(-1.3), kEffectiveNormalReport);
  scene.Build();
  // The probe is a second helper on the same builder and section. Its using declaration makes
  // DropOutsideGeometry callable from the test, so the rule can be tried on made-up forces.
  TProbeHelper probe(*scene.Builder, *scene.Section);
  // The point at z = -40 lies far below the model, whose soil ends at z = -5. The force is dropped
  // by clearing Present, and the point at z = -1 keeps it.
  TEquivalentForcesRec outside{true, -1, 0, {5, 5, -40}};
  probe.DropOutsideGeometry(outside);
  EXPECT_FALSE(outside.Present);
  TEquivalentForcesRec inside{true, -1, 0, {5, 5, -1}};
  probe.DropOutsideGeometry(inside);
  EXPECT_TRUE(inside.Present);

  // No excess pore pressure at phase 0: no force.
  scene.ShowReport(CsReportShowing(model::ctPExcess));
  scene.Build();
  EXPECT_FALSE(scene.Forces().Present);

  // A constant vertical flux q through the horizontal plane of area 100.
  reports::TReportInformation flux;
  flux.SetOutputType(reports::otImage);
  flux.SetScalarContour(0, model::ctQz);
  flux.SetCrossSectionModeSet(model::TCrossSectionSet{model::cstHorizontal});
  scene.ShowReport(&flux);
  // Build comes before the values are written, because it prepares the section data for the new
  // report. After that the helper is called directly, so the constant flux is what it integrates.
  scene.Build();
  const double q = -0.25;
  for (const auto& element : scene.Section->CrossSectionSoilElemList())
    for (auto& point : element->Points()) point.SetValue(csvScalar, q);
  // The position is an arbitrary mark. A flux has a total, here -0.25 * 100 = -25, but no point of
  // application, so the helper must leave the mark untouched; the tolerance of 0 below asks for
  // exactly that.
  TEquivalentForcesRec forces{false, 0, 0, {1, 2, 3}};
  scene.Builder->Helper().CalculateEquivalentForces(forces);
  EXPECT_TRUE(forces.Present);
  EXPECT_NEAR(forces.Force, q * 100, 1e-9);
  ExpectPoint(forces.ArmPos, {1, 2, 3}, 0);
  scene.FreshPlot();
  // Present is true here, so the missing arrow is due to the quantity being a flux and not to an
  // absent force.
  scene.Builder->Helper().DrawEquivalentForcesArrow(forces, true);
  EXPECT_TRUE(base_test::RecordsOf<TPlotRecArrow>(*scene.Data, layerStructures).empty());
}

// ---- contours and the plot records of the edge cases ----

using CrossSectionDrawing = CrossSectionViewTest;

// sigma'zz of footing3d at phase 0 at a height z.
double GeostaticSzz(double z) {
  // The two branches meet at d = 2, where both give -34. At the bottom, d = 5, the second gives
  // -(34 + 27) = -61, the lowest value that the legend has to cover in the contour test.
  const double d = -z;
  return d <= 2 ? -17 * d : -(34 + 9 * (d - 2));
}

// A report of sigma'zz that plane sections offer.
std::unique_ptr<reports::TReportInformation> SzzReport() {
  // The display is given the bare pointer of this report, so the caller has to hold on to it while
  // the scene builds with it.
  auto report = std::make_unique<reports::TReportInformation>();
  report->SetID(9101);
  report->SetOutputType(reports::otImage);
  report->SetScalarContour(0, model::ctSigzzE);
  report->SetCrossSectionModeSet(model::TCrossSectionSet{model::cstVertical, model::cstHorizontal});
  report->SetCallTypeSet(model::TCallTypeSet{TCallType::CalculationResults});
  return report;
}

// The level (lower boundary of a legend interval, or the top) nearest to v.
double NearestLevel(const plot::TLegendData& legend, double v) {
  // The start value is so far away that a legend without intervals fails the tolerance checks of
  // the callers. Both ends of each interval are compared, which brings in the top of the legend as
  // well, and the loop stops at the shorter of the stated count and the array.
  double best = 1e100;
  const plot::TContourIntervalArray& intervals = legend.ContourIntervalArray();
  for (int i = 0; i < legend.NumberIntervals() && i < static_cast<int>(intervals.size()); ++i)
    for (double level : {intervals[static_cast<std::size_t>(i)].Low, intervals[static_cast<std::size_t>(i)].High})
      if (std::fabs(level - v) < std::fabs(best - v)) best = level;
  return best;
}

// The records keep single precision: a height within 2e-6, so sigma'zz
// (slope 17) within 1e-4.
constexpr double kLevelTolerance = 1e-4;

TEST_F(CrossSectionDrawing, ContourLinesAndBandsOfAVerticalSectionLieAtTheirLevels) {
  TSectionScene scene(kFooting3D, TCrossSectionPoints::CreateVerticalCSPoints({5, 0, 0}, {5, 10, 0}, true),
                      kEffectiveNormalReport);
  const std::unique_ptr<reports::TReportInformation> szz = SzzReport();
  scene.ShowReport(szz.get());
  ASSERT_EQ(scene.Display.PlotTypeSet().count(ptContourLines), 1U);
  // The type is chosen after ShowReport, which sets the plot types anew, and before Build, which
  // makes the line pieces for it.
  scene.Display.SetPlotType(ptContourLines);
  scene.Build();
  const plot::TLegendData& legend = scene.Display.LegendData();
  ASSERT_TRUE(legend.HasValidRange(false));
  EXPECT_LE(legend.MinValue(), -61) << "the legend spans the section's range";
  EXPECT_GE(legend.MaxValue(), 0);
  const auto* lines = dynamic_cast<TVisualizationCrossSection&>(*scene.Builder).IsoLinePieces();
  ASSERT_NE(lines, nullptr);
  ASSERT_GT(lines->Count(), 0);
  for (int i = 0; i < lines->Count(); ++i) {
    // A piece is stored as six numbers, x, y and z of one end and then of the other, so the
    // heights are at offsets 2 and 5 and the x of the first end is at 0.
    const double za = lines->GetVectorValueAt(6 * i + 2), zb = lines->GetVectorValueAt(6 * i + 5);
    EXPECT_NEAR(lines->GetVectorValueAt(6 * i), 5, 1e-6);
    // The level is looked up for the first end alone, and both ends are then held to it. A piece
    // that ran from one level to the next would fail at its second end.
    const double level = NearestLevel(legend, GeostaticSzz(za));
    EXPECT_NEAR(GeostaticSzz(za), level, kLevelTolerance) << "piece " << i;
    EXPECT_NEAR(GeostaticSzz(zb), level, kLevelTolerance) << "piece " << i;
  }
  // Bands: every vertex is a corner of the cut or lies on a level.
  scene.Display.SetPlotType(ptShadings);
  scene.Build();
  const auto* tris = dynamic_cast<TVisualizationCrossSection&>(*scene.Builder).ContourShadingTris();
  ASSERT_NE(tris, nullptr);
  ASSERT_GT(tris->Count(), 0);
  std::vector<double> cornerHeights;
  // Corner heights come from the points of the cut elements, as a band polygon may keep such a
  // corner although its value lies between two levels.
  for (const auto& element : scene.Section->CrossSectionSoilElemList())
    for (const auto& point : element->Points()) cornerHeights.push_back(point.Coord().Z);
  int onLevels = 0;
  for (int v = 0; v < 3 * tris->Count(); ++v) {
    // Each triangle has three vertices of three numbers, so vertex v has its height at 3v + 2.
    const double z = tris->GetVectorValueAt(3 * v + 2);
    bool corner = false;
    for (double h : cornerHeights) corner = corner || std::fabs(h - z) < 2e-6;
    const double value = GeostaticSzz(z);
    const bool level = std::fabs(NearestLevel(legend, value) - value) < kLevelTolerance;
    EXPECT_TRUE(corner || level) << "vertex " << v << " at z = " << z;
    // Counts the vertices that only the division into bands can have made. Without this count the
    // test would also pass if the cut elements were filled whole, since all their vertices are
    // corners.
    if (level && !corner) ++onLevels;
  }
  EXPECT_GT(onLevels, 0);
}

TEST_F(CrossSectionDrawing, ArrowsFromTheComponentsAndOnlyAboveOnePercent) {
  TSectionScene scene(kFooting3D, TCrossSectionPoints::CreateHorizontalCSPoints(-1.3), kTotalNormalReport);
  scene.ShowReport(CsReportShowing(model::ctUtot));
  scene.Display.SetPlotType(ptNodeArrows);
  // The section data is prepared first, so that the vectors written by hand below are the ones
  // that get drawn.
  scene.Build();
  // Every visible point gets (0.01, 0, 0.02) and a scalar that is not its
  // length; the first point a vector below 1 % of the largest.
  int visible = 0;
  bool first = true;
  for (const auto& element : scene.Section->CrossSectionSoilElemList())
    for (int i = 0; i < element->NrPoints(); ++i) {
      auto& point = element->GetPoint(i);
      // The small point is scaled by 1e-4, which puts it at 0.01 % of the largest vector and well
      // under the limit. The other vectors are 0.0224 long while their scalar says 0.05, so an
      // arrow drawn to the length of the scalar would not match.
      const double scale = first ? 1e-4 : 1;
      point.SetValue(csvX, 0.01 * scale);
      point.SetValue(csvY, 0);
      point.SetValue(csvZ, 0.02 * scale);
      point.SetValue(csvScalar, first ? 1e-6 : 0.05);
      first = false;
      // Points beyond NrVisiblePoints get values too but are not counted, so an arrow drawn for
      // one of them would break the number expected below.
      if (i < element->NrVisiblePoints()) ++visible;
    }
  scene.FreshPlot();
  scene.Builder->BuildPlotData();
  const auto arrows = base_test::RecordsOf<TPlotRecArrow>(*scene.Data, layerMain);
  EXPECT_EQ(static_cast<int>(arrows.size()), visible - 1);
  // Arrows are compared as differences between end and start, which makes the check independent of
  // where each point lies.
  const TVrkPointRec expected = scene.Display.ScaleVector({0.01, 0, 0.02});
  for (const TPlotRecArrow* arrow : arrows) ExpectPoint(arrow->EndPoint() - arrow->StartPoint(), expected, 1e-12);
}

TEST_F(CrossSectionDrawing, SoilFillPointStructurePhreaticLevelAndEnvelopes) {
  TSectionScene vertical(kFooting3D, TCrossSectionPoints::CreateVerticalCSPoints({5, 0, 0}, {5, 10, 0}, true),
                         kEffectiveNormalReport);
  reports::TFlagManager& flags = *vertical.Display.FlagManager();
  flags.AddGeometryFlag(3);
  flags.AddGeometryFlag(4);
  vertical.Display.SetPlotType(ptShadings);
  vertical.Build();
  auto& plane = dynamic_cast<TVisualizationCrossSection&>(*vertical.Builder);
  EXPECT_EQ(plane.SoilTris()->Count(), 0) << "the shading covers the soil";
  EXPECT_GT(plane.ContourShadingTris()->Count(), 0);
  // The layer also holds pipes of other parts, so the phreatic level is told from them by its
  // colour.
  const TColorValue phreatic = vertical.Fake.Colors.GetColor(62);
  const auto phreaticPipes = [](const TPlotData& data, TColorValue color) {
    int count = 0;
    for (const TPlotRecPipe* pipe : base_test::RecordsOf<TPlotRecPipe>(data, layerStructures)) {
      if (pipe->Color() != color) continue;
      ++count;
      // The water table of this project is at a depth of 2, so wherever a vertical section shows
      // it, both its value and its line are at z = -2.
      EXPECT_NEAR(pipe->StartPoint().Z, -2, 1e-9);
    }
    return count;
  };
  EXPECT_GT(phreaticPipes(*vertical.Data, phreatic), 0);
  vertical.Display.SetPlotType(ptContourLines);
  vertical.Build();
  EXPECT_GT(plane.SoilTris()->Count(), 0) << "contour lines over the soil fill";

  // A structure cut in one point: a disk of radius 1 facing the section.
  model::TStructureBeam* beam = vertical.Fake.Model_.AddStructure(std::make_unique<model::TStructureBeam>(1));
  auto cut = std::make_unique<results::TCrossSectionStructure>(beam, 1);
  // The section is changed by hand and then owns the added cut, while the beam belongs to the fake
  // model. Drawing without preparing the data again keeps the cut in place.
  cut->GetPoint(0).Coord = {5, 5, -1};
  vertical.Section->CrossSectionStructureList().Add(std::move(cut));
  flags.AddGeometryFlag(68);
  vertical.FreshPlot();
  vertical.Builder->BuildPlotData();
  const auto disks = base_test::RecordsOf<TPlotRecDisk>(*vertical.Data, layerStructures);
  ASSERT_EQ(disks.size(), 1U);
  EXPECT_EQ(disks[0]->Radius(), 1.0);
  ExpectPoint(disks[0]->CenterPoint(), {5, 5, -1}, 1e-12);

  // The plane at -2.5 lies below the water table at -2, so the missing line is due to the kind of
  // section and not to dry soil.
  TSectionScene horizontal(kFooting3D, TCrossSectionPoints::CreateHorizontalCSPoints(-2.5), kEffectiveNormalReport);
  horizontal.Display.FlagManager()->AddGeometryFlag(4);
  horizontal.Build();
  EXPECT_EQ(phreaticPipes(*horizontal.Data, phreatic), 0) << "no phreatic level on a horizontal section";

  // A line section's envelope: the band between values 4 and 5, and the
  // line of value 3.
  TSectionScene line(kFooting2D, TCrossSectionPoints::Create2DCSPoints({9.3, 10, 0}, {9.3, 0, 0}, false),
                     kEffectiveNormalReport);
  line.Build();
  for (const auto& element : line.Section->CrossSectionSoilElemList())
    for (auto& point : element->Points()) {
      // With a minimum of -2, a maximum of 3 and a scalar of 1 at each cut point, the envelope has
      // a width of 5 along the whole line and the line of the scalar runs inside it.
      point.SetValue(csvMinEnvelope, -2);
      point.SetValue(csvMaxEnvelope, 3);
      point.SetValue(csvScalar, 1);
    }
  line.Display.SetPlotType(ptDistributionEnvelope);
  line.FreshPlot();
  line.Builder->BuildPlotData();
  auto& lineBuilder = dynamic_cast<TVisualizationCrossSectionLine&>(*line.Builder);
  EXPECT_GT(lineBuilder.DistributionTris()->Count(), 0);
  EXPECT_GT(lineBuilder.DistributionLines()->Count(), 0);
  line.Display.SetPlotType(ptDistributionEnvelopeOpen);
  line.FreshPlot();
  line.Builder->BuildPlotData();
  // The open form keeps the lines and leaves out the fill, so the triangles of the former plot
  // must be gone as well.
  EXPECT_EQ(lineBuilder.DistributionTris()->Count(), 0);
  EXPECT_GT(lineBuilder.DistributionLines()->Count(), 0);
}

// A 2D section's axes stand below and left of what the section draws (the
// view centres on its diagram), not at the model's corner; without the
// view flag there are none.
TEST_F(CrossSectionDrawing, TheAxesOfA2DSectionStandBesideItsDiagram) {
  TSectionScene line(kFooting2D, TCrossSectionPoints::Create2DCSPoints({9.3, 10, 0}, {9.3, 0, 0}, false),
                     kEffectiveNormalReport);
  reports::TFlagManager& flags = *line.Display.FlagManager();
  // The first build leaves the axes out, so the box taken from it holds just what the section
  // draws, and the arrows counted are those that do not belong to the axes.
  flags.RemoveViewFlag(reports::vfAxes);
  line.Build();
  const std::size_t otherArrows = base_test::RecordsOf<TPlotRecArrow>(*line.Data, layerGeo).size();
  const std::unique_ptr<geometry::TBox> drawn = line.Builder->CreatePlotBoundingBox();
  ASSERT_FALSE(drawn->IsEmpty());
  // The section lies well inside the model.
  ASSERT_GT(drawn->MinX(), line.Fake.Model_.GeometryBounds().MinX() + 1);

  flags.AddViewFlag(reports::vfAxes);
  line.Build();
  const auto arrows = base_test::RecordsOf<TPlotRecArrow>(*line.Data, layerGeo);
  ASSERT_EQ(arrows.size(), otherArrows + 2);
  // An axis is a tenth of the model's diagonal long, and the origin stands half that length left
  // of and below the box. With a diagonal of 20 and a box from (5, 1), a is 2 and the origin is
  // (4, 0).
  const double a = 0.1 * line.Fake.Model_.Diag;
  const TVrkPointRec origin{drawn->MinX() - a / 2, drawn->MinY() - a / 2, drawn->MinZ()};
  // The axes are the last arrows added to the layer, x before y, so they follow directly after the
  // arrows counted without them.
  const TPlotRecArrow& x = *arrows[otherArrows];
  const TPlotRecArrow& y = *arrows[otherArrows + 1];
  ExpectPoint(x.StartPoint(), origin, 1e-12);
  ExpectPoint(x.EndPoint(), origin + TVrkPointRec{a, 0, 0}, 1e-12);
  ExpectPoint(y.StartPoint(), origin, 1e-12);
  ExpectPoint(y.EndPoint(), origin + TVrkPointRec{0, a, 0}, 1e-12);
}

// "Local axes" (geometry flag 62) of plane sections: three arrows from the
// middle of the drawable plane, moved onto it, axis 3 along the normal.
TEST_F(CrossSectionDrawing, LocalAxesOfPlaneSectionsStandAtTheMiddleOfTheirPlane) {
  // Scales the direction from P1 to P2 of the free section, (10, 0, -1), to length 1. In each case
  // axis 3 is the cross product of axes 1 and 2; for the free one that is (s, 0, 10s).
  const double s = 1 / std::sqrt(101.0);
  const struct {
    const char* Case;
    TCrossSectionPoints Points;
    TVrkPointRec Axes[3];
  } cases[] = {
      // The plane's own third point: axis 3 up, not (0, -1, 0) from the
      // origin as third point.
      {"horizontal at -1.3", TCrossSectionPoints::CreateHorizontalCSPoints(-1.3), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"vertical x = 5",
       TCrossSectionPoints::CreateVerticalCSPoints({5, 0, 0}, {5, 10, 0}, true),
       {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}}},
      // Through (0, 0, -1), (10, 0, -2) and (0, 10, -1): axis 2 along P1 to
      // P3, axis 3 = (1, 0, 10) / sqrt(101).
      {"free",
       TCrossSectionPoints::CreateFreeCSPoints({0, 0, -1}, {10, 0, -2}, {0, 10, -1}),
       {{10 * s, 0, -s}, {0, 1, 0}, {s, 0, 10 * s}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TSectionScene scene(kFooting3D, c.Points, kEffectiveNormalReport);
    reports::TFlagManager& flags = *scene.Display.FlagManager();
    // The flag is cleared first, whatever the start flags are, so that the count holds the other
    // arrows alone. The three axes are then the ones added after them.
    flags.RemoveGeometryFlag(62);
    scene.Build();
    const std::size_t without = base_test::RecordsOf<TPlotRecArrow>(*scene.Data, layerStructures).size();
    flags.AddGeometryFlag(62);
    scene.FreshPlot();
    scene.Builder->BuildPlotData();
    const auto arrows = base_test::RecordsOf<TPlotRecArrow>(*scene.Data, layerStructures);
    ASSERT_EQ(arrows.size(), without + 3);
    const results::TLocalAxes axes = CrossSectionLocalAxes(*scene.Section);
    ExpectPoint(axes.Axis1, c.Axes[0], 1e-12);
    ExpectPoint(axes.Axis2, c.Axes[1], 1e-12);
    ExpectPoint(axes.Axis3, c.Axes[2], 1e-12);
    // The length uses the diagonal of the loaded model and the scale factor for local axes, as the
    // display itself does not know the size of this project.
    const double length =
        0.02 * scene.Project.Model->MeshDiag() * scene.Display.ScaleFactors().GetScaleFactor(model::sgLocalAxes);
    ASSERT_GT(length, 0);
    const TVrkPointRec start = arrows[without]->StartPoint();
    // The start lies 0.1 of the length off the plane, along axis 3.
    const TVrkPointRec onPlane = start - 0.1 * length * c.Axes[2];
    // Two points lie on the same plane when their products with its normal are equal. This also
    // covers the free section, for which no middle point is given below.
    EXPECT_NEAR(TVrkPointRec::Dot(onPlane, scene.Section->Normal()) -
                    TVrkPointRec::Dot(scene.Section->P1(), scene.Section->Normal()),
                0, 1e-9);
    for (int k = 0; k < 3; ++k) {
      const TPlotRecArrow& arrow = *arrows[without + k];
      ExpectPoint(arrow.StartPoint(), start, 1e-12);
      ExpectPoint(arrow.EndPoint() - arrow.StartPoint(), length * c.Axes[k], 1e-9);
    }
    if (c.Points.CSType == model::cstHorizontal) {
      ExpectPoint(onPlane, {5, 5, -1.3}, 1e-9);
    } else if (c.Points.CSType == model::cstVertical) {
      // The soil reaches from z = 0 down to z = -5 and from y = 0 to y = 10, so the middle of the
      // vertical cut is at y = 5 and z = -2.5.
      ExpectPoint(onPlane, {5, 5, -2.5}, 1e-9);
    }
  }
}

// A line section of a plastic-point report draws the plastic points of its
// cut elements whatever the plot type.
TEST_F(CrossSectionDrawing, PlasticPointsOfALineSectionInEveryPlotType) {
  TSectionScene line(kFooting2D, TCrossSectionPoints::Create2DCSPoints({9.3, 10, 0}, {9.3, 0, 0}, false),
                     kEffectiveNormalReport);
  // This search passes over reports with plastic points and may well find nothing. The loop then
  // takes the first image report that does have them.
  const reports::TReportInformation* plastic = CsReportShowing(model::ctPlasticPoint);
  if (plastic == nullptr)
    for (int i = 0; i < CsCatalogue().Count() && plastic == nullptr; ++i)
      if (CsCatalogue().Items(i)->OutputType() == reports::otImage && CsCatalogue().Items(i)->HasPlasticPoints())
        plastic = CsCatalogue().Items(i);
  ASSERT_NE(plastic, nullptr);
  line.Build();
  line.ShowReport(plastic);
  const model::TContourType status = plastic->GetMainContourType();
  // Points of type 1 are drawn only with their own geometry flag, and the status written below is
  // 1 to match it.
  line.Display.FlagManager()->AddGeometryFlag(PlasticPointTypeToGeometryFlag(1));
  int stressPoints = 0;
  for (const auto& element : line.Section->CrossSectionSoilElemList())
    for (int i = 0; i < element->SoilElem()->NrStressPoints(); ++i)
      if (const model::TStressPoint* point = element->SoilElem()->GetStressPoint(i)) {
        // The status is stored in the fake model, where the builder looks it up by the pair of
        // stress point and quantity. Marking each stress point of the cut elements makes the
        // expected number of symbols equal to the number counted here.
        line.Fake.Model_.StressPointValues[{point, status}] = 1;
        ++stressPoints;
      }
  ASSERT_GT(stressPoints, 0);
  // For such a report a line section offers no plot type at all, so ptNone is the usual state, and
  // the others are forced to show that the symbols do not depend on the choice.
  for (TPlotType type : {ptNone, ptDistribution, ptNodeArrows, ptDistributionEnvelope}) {
    line.Display.SetPlotType(type);
    line.FreshPlot();
    line.Builder->BuildPlotData();
    int symbols = 0;
    for (const auto& rec : line.Data->GetPlotElementList(layerGeo))
      if (dynamic_cast<const TPlotRecSymbol*>(rec.get()) != nullptr) ++symbols;
    EXPECT_EQ(symbols, stressPoints) << type;
  }
}

}  // namespace
}  // namespace vrk::visualization::cross_section_view_test
