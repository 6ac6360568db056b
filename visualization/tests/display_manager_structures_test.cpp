// The display managers of structure views: the plot types each displayed
// quantity offers (one case per row of both tables, the quantities taken
// from reports of the result catalogue), the adjustments to 2D and 3D
// projects, the envelope filter, the fallbacks of ApplyPlotTypeSet, the
// report a new view starts with and the views a user meets most often.

#include "visualization/display_manager_structures.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "reports/report_manager.h"
#include "reports/report_registration.h"

namespace vrk::visualization {
namespace {

using namespace plot;
using model::TCallType;

// The fixture holds no data per test: its static helpers look up reports in the catalogue,
// describe a project and build a view from both. Report pointers handed out here point into the
// catalogue, so they are good until TearDownTestSuite and no test may free them.
class DisplayManagerStructures : public ::testing::Test {
 protected:
  // Once for the whole suite, not per test: the tests read the same catalogue and compare reports
  // by address and ID, so it has to stay in place from the first test to the last.
  static void SetUpTestSuite() { reports::InitializeOutputReports(); }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }

  static const reports::TReportInformationList& Catalogue() {
    return reports::OutputReportInfoManager()->ReportInformationList();
  }
  // An unknown ID gives a negative index and so nullptr, which lets a test stop with ASSERT_NE
  // instead of reading outside the list.
  static const reports::TReportInformation* ReportByID(int id) {
    const int index = Catalogue().IndexOfID(id);
    return index >= 0 ? Catalogue().Items(index) : nullptr;
  }
  // The first image report of the catalogue without plastic points whose
  // main contour type is one of "candidates" (in the order given).
  static const reports::TReportInformation* ReportShowing(std::initializer_list<model::TContourType> candidates,
                                                          int scalars = 0) {
    // The candidates form the outer loop, so their order wins over the order of the catalogue.
    // With {ctUtot, ctUx} a report of ctUx is returned only if no report of ctUtot qualifies, even
    // when the ctUx report comes first in the catalogue.
    for (const model::TContourType candidate : candidates)
      for (int i = 0; i < Catalogue().Count(); ++i) {
        const reports::TReportInformation* report = Catalogue().Items(i);
        // Reports with plastic points offer ptPlasticPoints alone, whatever contour type they
        // name, so one of them would hide the table row a test is after.
        if (report->OutputType() != reports::otImage || report->HasPlasticPoints()) continue;
        // 0 accepts any number of scalars. The envelope test asks for exactly 3, because it reads
        // the report's second and third scalar.
        if (scalars > 0 && report->ScalarCount() != scalars) continue;
        if (report->GetMainContourType() == candidate) return report;
      }
    return nullptr;
  }
  // Results of a calculation are the usual case here; tests of a mesh preview pass another call
  // type, which changes the report a view starts with.
  static TDisplayManProjectData Project(model::TProjectType type, TCallType call = TCallType::CalculationResults) {
    TDisplayManProjectData data;
    data.ProjectType = type;
    data.CallType = call;
    data.MeshDiagonal = 10;
    return data;
  }
  // A view showing "report", taken over from a view that shows it.
  static std::unique_ptr<TDisplayManagerStructures> View(const reports::TReportInformation* report,
                                                         model::TModelComponentSet components,
                                                         const TDisplayManProjectData& project,
                                                         bool envelopesPresent = false) {
    // The source ends with this function while the view is returned, so the view has to take over
    // what it needs during construction and may not reach back to the source later.
    TDisplayManager source(report, project, nullptr);
    auto view = std::make_unique<TDisplayManagerStructures>(&source, project, Catalogue(), components);
    // The constructor has already chosen the plot types, at a time when no ContourTypePresent was
    // installed, and has dropped the envelopes. SetPlotTypes therefore has to run again after the
    // callback is set, otherwise the envelopes would stay missing.
    if (envelopesPresent) {
      view->ContourTypePresent = [](model::TContourType) { return true; };
      view->SetPlotTypes();
    }
    return view;
  }
};

// Checks the table directly through StructurePlotTypesFor, before any adjustment to the project or
// the components. Sets here are therefore larger than those of a real view: displacements on a
// surface list eight types, of which a 3D plate view without envelopes keeps five.
TEST_F(DisplayManagerStructures, EveryRowOfTheStructureTable) {
  const TPlotTypeSet envelopes = {ptDistributionEnvelope, ptDistributionEnvelopeOpen};
  const struct {
    const char* Row;
    // Alternatives in order of preference: the row is checked with one report, that of the first
    // quantity the catalogue shows, and not once per quantity.
    std::initializer_list<model::TContourType> Quantities;
    // Expected when the second argument of StructurePlotTypesFor is true; Line below belongs to
    // false.
    TPlotTypeSet Surface;
    TPlotType SurfaceDefault;
    TPlotTypeSet Line;
    TPlotType LineDefault;
    // Set where the table has no entry for lines and tells the caller to keep the plot types it
    // had. Line and LineDefault are then fillers that are not compared. Plane structure forces are
    // the one row of this kind.
    bool LineUnchanged;
  } rows[] = {
      {"displacements",
       {model::ctUtot, model::ctUx},
       {ptContourLines, ptShadings, ptDeformationsPlane, ptDistributionPlane, ptDistributionOpen, ptNodeLabels,
        ptDistributionEnvelope, ptDistributionEnvelopeOpen},
       ptDeformationsPlane,
       {ptDeformation, ptDistribution, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope,
        ptDistributionEnvelopeOpen},
       ptDeformation,
       false},
      {"increments and relative displacements",
       {model::ctdUtot, model::ctUrel1, model::ctU1},
       {ptContourLines, ptShadings, ptDeformationsPlane, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptDeformationsPlane,
       {ptDeformation, ptDistribution, ptDistributionOpen, ptNodeLabels},
       ptDeformation,
       false},
      {"line structure forces",
       {model::ctLinearStructureN, model::ctLinearStructureM3},
       {ptDistribution, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope, ptDistributionEnvelopeOpen},
       ptDistribution,
       {ptDistribution, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope, ptDistributionEnvelopeOpen},
       ptDistribution,
       false},
      {"plane structure forces",
       {model::ctPlaneStructureN11, model::ctPlaneStructureM12, model::ctPlateRot2D},
       {ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope},
       ptDistributionPlane,
       {},
       ptNone,
       true},
      {"2D plate forces",
       {model::ct2DM, model::ct2DNx},
       {ptDistributionPlane, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope, ptDistributionEnvelopeOpen},
       ptDistributionPlane,
       {ptDistributionPlane, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope, ptDistributionEnvelopeOpen},
       ptDistributionPlane,
       false},
      {"interface stresses and pore pressures",
       {model::ctInterfaceEffectiveNormalStress, model::ctPSteady, model::ctPWater},
       {ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptDistributionPlane,
       {ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptDistributionPlane,
       false},
      {"connectivity", {model::ctCUtot, model::ctCUx}, {}, ptNone, {}, ptNone, false},
      {"element geometry",
       {model::ctQualityLength, model::ctArea, model::ctQualitySICN},
       {ptShadings},
       ptShadings,
       {ptShadings},
       ptShadings,
       false},
      {"total discharge",
       {model::ctQtTot},
       {ptDistribution, ptDistributionOpen, ptNodeLabels},
       ptDistribution,
       {ptDistribution, ptDistributionOpen, ptNodeLabels},
       ptDistribution,
       false},
      {"extremes",
       {model::ctUxMin, model::ctPUxMin, model::ctAgtotMax},
       {ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptDistributionPlane,
       {ptDistribution, ptDistributionOpen, ptNodeLabels},
       ptDistribution,
       false},
      {"flows",
       {model::ctQn, model::ctQ2},
       {ptNodeArrows, ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptDistributionPlane,
       {ptNodeArrows, ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptDistributionPlane,
       false},
      {"contraction",
       {model::ctCtunnel, model::ctCplanar},
       {ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptDistributionPlane,
       {ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptDistributionPlane,
       false},
      {"soil-structure stiffness",
       {model::ctKSEff, model::ctKSTot},
       {ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptShadings,
       {ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptShadings,
       false},
      {"any other",
       {model::ctSigxxE, model::ctSigyyE},
       {ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptDistributionPlane,
       {ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
       ptDistributionPlane,
       false},
  };
  // A missing report ends the test at the ASSERT, so later rows are not reached; a wrong set is
  // reported with the row's name and the loop goes on.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Row);
    const reports::TReportInformation* report = ReportShowing(row.Quantities);
    ASSERT_NE(report, nullptr) << "the catalogue shows none of the row's quantities";
    const TStructurePlotTypes surface = StructurePlotTypesFor(report, true);
    EXPECT_EQ(surface.Types, row.Surface);
    EXPECT_EQ(surface.Default, row.SurfaceDefault);
    // Surfaces have an answer for each row, if need be an empty set as for connectivity. An empty
    // set and Unchanged differ: the first clears the plot types of the view, the second leaves
    // them.
    EXPECT_FALSE(surface.Unchanged);
    const TStructurePlotTypes line = StructurePlotTypesFor(report, false);
    EXPECT_EQ(line.Unchanged, row.LineUnchanged);
    if (!row.LineUnchanged) {
      EXPECT_EQ(line.Types, row.Line);
      EXPECT_EQ(line.Default, row.LineDefault);
    }
  }
  // Plastic points are tested apart from the table because ReportShowing skips such reports. The
  // property of the report decides here, not its contour type.
  const reports::TReportInformation* plastic = nullptr;
  for (int i = 0; i < Catalogue().Count() && plastic == nullptr; ++i)
    if (Catalogue().Items(i)->OutputType() == reports::otImage && Catalogue().Items(i)->HasPlasticPoints())
      plastic = Catalogue().Items(i);
  ASSERT_NE(plastic, nullptr);
  EXPECT_EQ(StructurePlotTypesFor(plastic, true).Types, TPlotTypeSet{ptPlasticPoints});
  // A view may have no report; the look-up then answers with an empty set instead of reading the
  // report.
  EXPECT_EQ(StructurePlotTypesFor(nullptr, true).Types, TPlotTypeSet{});
}

// Cross sections need no surface or line variant, so a row has a single set. The sets hold no
// contour lines, shadings or plane variants: for ctUtot the surface table offers
// ptDeformationsPlane where this one offers ptDeformation.
TEST_F(DisplayManagerStructures, EveryRowOfTheCrossSectionTable) {
  const struct {
    const char* Row;
    std::initializer_list<model::TContourType> Quantities;
    TPlotTypeSet Types;
    TPlotType Default;
    // Unlike the structure table, this one has no last row that catches other quantities. ctSigxxE
    // gets ptDistributionPlane as default there, but Unchanged here, so the view keeps its former
    // set.
    bool Unchanged;
  } rows[] = {
      {"displacements, velocities, accelerations",
       {model::ctUtot, model::ctVtot, model::ctAgtot},
       {ptDeformation, ptDistribution, ptDistributionOpen, ptDistributionEnvelope, ptDistributionEnvelopeOpen},
       ptDeformation,
       false},
      {"increments and relative displacements",
       {model::ctdUtot, model::ctPUtot, model::ctUrel1},
       {ptDeformation, ptDistribution, ptDistributionOpen},
       ptDeformation,
       false},
      {"structure forces",
       {model::ctLinearStructureN, model::ct2DM, model::ctPlaneStructureM11},
       {ptDistribution, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope, ptDistributionEnvelopeOpen},
       ptDistribution,
       false},
      {"interface stresses and pore pressures",
       {model::ctInterfaceEffectiveNormalStress, model::ctPSteady},
       {ptDistribution, ptDistributionOpen},
       ptDistribution,
       false},
      {"connectivity", {model::ctCUtot, model::ctCUx}, {}, ptNone, false},
      {"flows", {model::ctQn}, {ptNodeArrows, ptDistribution, ptDistributionOpen}, ptDistribution, false},
      {"no row", {model::ctSigxxE}, {}, ptNone, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Row);
    const reports::TReportInformation* report = ReportShowing(row.Quantities);
    ASSERT_NE(report, nullptr);
    const TStructurePlotTypes types = CSStructurePlotTypesFor(report);
    EXPECT_EQ(types.Unchanged, row.Unchanged);
    // Types and Default carry no meaning for an unchanged answer, so the last row is checked by
    // its flag alone.
    if (!row.Unchanged) {
      EXPECT_EQ(types.Types, row.Types);
      EXPECT_EQ(types.Default, row.Default);
    }
  }
}

// Follows whole views from construction to the final set, so the table, the envelope filter and
// the project adjustments act together, unlike in the two table tests.
TEST_F(DisplayManagerStructures, CommonViewsStartWithTheirPlotType) {
  const reports::TReportInformation* utot = ReportByID(kReportTotalDisplacementsID);
  ASSERT_NE(utot, nullptr);
  // A plate view of total displacements in 3D: no outline, the deformed
  // plane for a new view.
  auto plate = View(utot, {model::esPlate}, Project(model::pt3DKindA));
  // The table gives eight types for a surface. Both envelopes go because the view has no
  // ContourTypePresent, and ptDistributionOpen goes because this is a surface in 3D, which leaves
  // five.
  EXPECT_EQ(plate->PlotTypeSet(),
            (TPlotTypeSet{ptContourLines, ptShadings, ptDeformationsPlane, ptDistributionPlane, ptNodeLabels}));
  EXPECT_EQ(plate->PlotType(), ptDeformationsPlane);
  // A beam view: deformation first.
  auto beam = View(utot, {model::esBeam}, Project(model::pt3DKindA));
  // The line column has six types and loses the two envelopes. The outline ptDistributionOpen
  // stays, since its removal in 3D concerns surfaces.
  EXPECT_EQ(beam->PlotTypeSet(), (TPlotTypeSet{ptDeformation, ptDistribution, ptDistributionOpen, ptNodeLabels}));
  EXPECT_EQ(beam->PlotType(), ptDeformation);
  // A plate view of a plane force in a 2D project: lines in the plane.
  const reports::TReportInformation* m11 = ReportShowing({model::ctPlaneStructureM11});
  ASSERT_NE(m11, nullptr);
  auto plane = View(m11, {model::esPlate}, Project(model::pt2DKindA));
  // The table offers ptDistributionPlane, contour lines and shadings for this force. In the 2D
  // project the distribution plane turns into ptDistribution, both as a member of the set and as
  // the current type, and the contour lines and shadings are dropped.
  EXPECT_EQ(plane->PlotTypeSet(), (TPlotTypeSet{ptDistribution, ptDistributionOpen, ptNodeLabels}));
  EXPECT_EQ(plane->PlotType(), ptDistribution);
  // Connectivity: nothing at all.
  const reports::TReportInformation* connectivity = ReportByID(kReportConnectivityPlotID);
  ASSERT_NE(connectivity, nullptr);
  auto none = View(connectivity, {model::esPlate}, Project(model::pt3DKindA));
  // With an empty set there is nothing to fall back on, so the current type has to become ptNone
  // rather than keep a value the set does not allow.
  EXPECT_TRUE(none->PlotTypeSet().empty());
  EXPECT_EQ(none->PlotType(), ptNone);
  // Opened from the deformed mesh: total displacements after a
  // calculation, the connectivity plot in a mesh preview.
  const reports::TReportInformation* deformed = ReportByID(kReportDeformedMeshID);
  ASSERT_NE(deformed, nullptr);
  EXPECT_EQ(View(deformed, {model::esPlate}, Project(model::pt3DKindA))->DisplayType()->ID(),
            kReportTotalDisplacementsID);
  // Intermediate results count as results: the view starts with total displacements as after a
  // finished calculation. Of the three call types tried here, GeneratedMesh is the one that leads
  // to the connectivity plot.
  EXPECT_EQ(View(deformed, {model::esPlate}, Project(model::pt3DKindA, TCallType::PreviewIntermediateResults))
                ->DisplayType()
                ->ID(),
            kReportTotalDisplacementsID);
  EXPECT_EQ(View(deformed, {model::esPlate}, Project(model::pt3DKindA, TCallType::GeneratedMesh))->DisplayType()->ID(),
            kReportConnectivityPlotID);
}

// Two separate reasons remove an envelope: the step lacks the contour types it needs, or the
// component kind does not offer it. The test varies one while holding the other.
TEST_F(DisplayManagerStructures, EnvelopesOnlyWhereTheStepHoldsThemAndNotForSurfacesOfInterfaces) {
  const reports::TReportInformation* forces = ReportShowing({model::ctLinearStructureN, model::ctLinearStructureM3}, 3);
  ASSERT_NE(forces, nullptr);
  // No callback is installed here, and that counts as "not present": the envelope is left out even
  // though the table lists it for line forces.
  auto without = View(forces, {model::esBeam}, Project(model::pt3DKindA));
  EXPECT_FALSE(without->PlotTypeSet().contains(ptDistributionEnvelope));
  auto with = View(forces, {model::esBeam}, Project(model::pt3DKindA), true);
  EXPECT_TRUE(with->PlotTypeSet().contains(ptDistributionEnvelope));
  EXPECT_TRUE(with->PlotTypeSet().contains(ptDistributionEnvelopeOpen));
  // The filter asks the report's second and third scalar.
  std::vector<model::TContourType> asked;
  // Replaces the callback of View by one that records each question and denies it. The filter is
  // then called directly, so the list holds the questions of that single call.
  with->ContourTypePresent = [&asked](model::TContourType c) {
    asked.push_back(c);
    return false;
  };
  // The denial takes away the envelope alone; ptDistribution passes through without depending on
  // the callback.
  EXPECT_TRUE(with->FilterPlotTypeSet({ptDistributionEnvelope, ptDistribution}) == TPlotTypeSet{ptDistribution});
  // Exactly two questions, the second scalar before the third, although the first was already
  // denied. A filter that stops at the first "no" would leave one entry and fail here.
  EXPECT_EQ(asked,
            (std::vector<model::TContourType>{ReportScalarContour(*forces, 1), ReportScalarContour(*forces, 2)}));
  // Interfaces and geogrids lose the envelopes, surfaces the outline.
  const reports::TReportInformation* utot = ReportByID(kReportTotalDisplacementsID);
  // The callback answers yes to everything, so the missing envelope can come only from the
  // component kind, not from missing results.
  auto interfaces = View(utot, {model::esInterface}, Project(model::pt3DKindA), true);
  EXPECT_FALSE(interfaces->PlotTypeSet().contains(ptDistributionEnvelope));
  EXPECT_FALSE(interfaces->PlotTypeSet().contains(ptDistributionOpen));
  // The counterpart with the same report, project and callback: plates keep the envelope but still
  // lose the outline, which shows that the two removals do not depend on each other.
  auto plates = View(utot, {model::esPlate}, Project(model::pt3DKindA), true);
  EXPECT_TRUE(plates->PlotTypeSet().contains(ptDistributionEnvelope));
  EXPECT_FALSE(plates->PlotTypeSet().contains(ptDistributionOpen));
}

// Each numbered step isolates one adjustment made by SetPlotTypes after the table look-up, by
// choosing a project, component and starting type that the other steps leave alone.
TEST_F(DisplayManagerStructures, PostProcessingStepByStep) {
  const reports::TReportInformation* m11 = ReportShowing({model::ctPlaneStructureM11});
  ASSERT_NE(m11, nullptr);
  // 1. Outside 3D projects of kind D no stress-point colouring; a beam view
  // of a plane force keeps the set it had.
  reports::TReportInformation planeForce;
  // A copy with the contents of the catalogue report. It is declared outside the loop so that it
  // outlives the views that are given its address.
  planeForce.Assign(*m11);
  for (const auto& [type, kept] : {std::pair{model::pt3DKindA, false}, std::pair{model::pt3DKindD, true}}) {
    auto view = View(m11, {model::esBeam}, Project(type));
    view->SetDisplayType(&planeForce);
    // A plane force on a beam is the Unchanged row, so SetPlotTypes does not replace this set with
    // one from the table. What is missing afterwards was removed by the adjustment, which is why a
    // type no table row offers can be tested here.
    view->ApplyPlotTypeSet({ptStressPointColoring, ptShadings, ptDistribution}, ptStressPointColoring);
    view->SetPlotTypes();
    EXPECT_EQ(view->PlotTypeSet().contains(ptStressPointColoring), kept) << static_cast<int>(type);
    // Guards against clearing the whole set: in both project kinds the other types have to survive
    // the removal of the colouring.
    EXPECT_TRUE(view->PlotTypeSet().contains(ptDistribution));
  }
  // 2. In a 2D project a current deformed plane becomes the deformation,
  // and what a plane cannot show goes.
  const reports::TReportInformation* utot = ReportByID(kReportTotalDisplacementsID);
  auto twoD = View(utot, {model::esPlate}, Project(model::pt2DKindB));
  // The table's default ptDeformationsPlane is translated to ptDeformation. Were it merely
  // removed, the fallbacks of ApplyPlotTypeSet could end at ptDistribution and a displacement view
  // would open with the wrong plot.
  EXPECT_EQ(twoD->PlotType(), ptDeformation);
  EXPECT_EQ(twoD->PlotTypeSet(), (TPlotTypeSet{ptDeformation, ptDistribution, ptDistributionOpen, ptNodeLabels}));
  // A 2D project of kind C is neither: its planes stay.
  auto kindC = View(utot, {model::esPlate}, Project(model::pt2DKindC));
  EXPECT_EQ(kindC->PlotType(), ptDeformationsPlane);
  // 3. In 3D a current outline of a surface view becomes the distribution
  // (the set has none here, so the distribution plane is taken).
  const reports::TReportInformation* stress = ReportShowing({model::ctInterfaceEffectiveNormalStress});
  ASSERT_NE(stress, nullptr);
  TDisplayManager source(stress, Project(model::pt3DKindA), nullptr);
  // Has to come before the view is built, since the constructor takes the current plot type over
  // from the source. The set with one member makes the outline both allowed and current.
  source.ApplyPlotTypeSet({ptDistributionOpen}, ptDistributionOpen);
  // For interface stresses the table lists ptDistributionPlane but no ptDistribution, so removing
  // the outline also shows what happens when the first replacement is not available.
  TDisplayManagerStructures surface(&source, Project(model::pt3DKindA), Catalogue(), {model::esPlate});
  EXPECT_FALSE(surface.PlotTypeSet().contains(ptDistributionOpen));
  EXPECT_EQ(surface.PlotType(), ptDistributionPlane);
  // The same view of a beam keeps the outline it shows.
  TDisplayManagerStructures line(&source, Project(model::pt3DKindA), Catalogue(), {model::esBeam});
  EXPECT_EQ(line.PlotType(), ptDistributionOpen);
}

// Each case removes one more candidate: the current type, the preferred one, ptDistribution,
// ptDistributionPlane, then the lowest member of the set, and ptNone for an empty set. In the
// third case ptShadings is allowed too, yet ptDistribution wins by its place in this order.
TEST_F(DisplayManagerStructures, ApplyPlotTypeSetFallsBackInItsOrder) {
  const struct {
    TPlotType Current;
    TPlotTypeSet Set;
    TPlotType Preferred;
    TPlotType Expected;
  } cases[] = {
      {ptShadings, {ptShadings, ptDistribution}, ptDistribution, ptShadings},        // current kept
      {ptNodeArrows, {ptShadings, ptDistribution}, ptShadings, ptShadings},          // preferred
      {ptNodeArrows, {ptShadings, ptDistribution}, ptContourLines, ptDistribution},  // then distribution
      {ptNodeArrows, {ptShadings, ptDistributionPlane}, ptContourLines, ptDistributionPlane},
      {ptNodeArrows, {ptNodeLabels, ptShadings}, ptContourLines, ptShadings},  // the lowest
      {ptNodeArrows, {}, ptShadings, ptNone},
  };
  for (const auto& c : cases) {
    TDisplayManager display(nullptr, Project(model::pt3DKindA), nullptr);
    // Makes Current the displayed type through the same method: it is the sole member and the
    // preferred one, so it is chosen whatever the manager showed before.
    display.ApplyPlotTypeSet({c.Current}, c.Current);
    display.ApplyPlotTypeSet(c.Set, c.Preferred);
    EXPECT_EQ(display.PlotType(), c.Expected);
  }
}

// The selection keeps a report made for the components, else looks for an alternative and at last
// takes a fixed fallback. The last argument tells a cross section (true) from a structure view
// (false), which changes the fallback.
TEST_F(DisplayManagerStructures, ReportsNotMadeForTheComponentsFallBack) {
  // Soil stresses are no report of plates: without an alternative for
  // plates the view takes total displacements, along a cross section the
  // deformed mesh.
  const reports::TReportInformation* soil = ReportShowing({model::ctSigxxE});
  ASSERT_NE(soil, nullptr);
  const reports::TReportInformation* chosen =
      SelectAvailableStructureReport(soil, {model::esPlate}, Project(model::pt3DKindA), Catalogue(), false);
  ASSERT_NE(chosen, nullptr);
  // Either outcome is right, because the catalogue decides whether there is an alternative: the
  // fallback itself, or a report whose structure types share fsPlate with the view.
  EXPECT_TRUE(chosen->ID() == kReportTotalDisplacementsID ||
              !(chosen->StructureTypeSet() & model::TStructureTypeSet{model::fsPlate}).IsEmpty());
  // A report made for plates stays, also for a 2D plate view (read through
  // the 3D table).
  const reports::TReportInformation* moment = ReportShowing({model::ct2DM});
  ASSERT_NE(moment, nullptr);
  // Compares addresses, not IDs: the very report passed in has to come back, not an equal one
  // found in the catalogue.
  EXPECT_EQ(SelectAvailableStructureReport(moment, {model::esPlate}, Project(model::pt2DKindA), Catalogue(), false),
            moment);
  // Connectivity reports are made for the soil only here: the fallbacks.
  reports::TReportInformation loose;
  // This report is not part of the catalogue and the test gives it no structure types, so it can
  // neither stay nor lead to an alternative. That makes the fallback certain, and the two calls
  // below differ in the last argument alone.
  loose.SetOutputType(reports::otImage);
  loose.SetScalarContour(0, model::ctSigxxE);
  EXPECT_EQ(
      SelectAvailableStructureReport(&loose, {model::esPlate}, Project(model::pt3DKindA), Catalogue(), false)->ID(),
      kReportTotalDisplacementsID);
  EXPECT_EQ(
      SelectAvailableStructureReport(&loose, {model::esPlate}, Project(model::pt3DKindA), Catalogue(), true)->ID(),
      kReportDeformedMeshID);
  // Opened from the deformed mesh in a mesh preview, the cross-section
  // kind starts from the deformed mesh itself, the structure kind from the
  // connectivity plot; after a calculation both from total displacements.
  // It also counts the relative displacements of interfaces as
  // displacements.
  const reports::TReportInformation* deformed = ReportByID(kReportDeformedMeshID);
  const TDisplayManProjectData mesh = Project(model::pt3DKindA, TCallType::GeneratedMesh);
  TDisplayManager source(deformed, mesh, nullptr);
  TDisplayManagerCSStructures section(&source, mesh, Catalogue(), {model::esInterface});
  // The expected ID is worked out by the selection itself, starting from the deformed mesh. The
  // test thus fixes the report the section starts from and leaves open what the catalogue offers
  // for interfaces; the structure view below is checked in the same way, starting from
  // connectivity.
  EXPECT_EQ(section.DisplayType()->ID(),
            SelectAvailableStructureReport(deformed, {model::esInterface}, mesh, Catalogue(), true)->ID());
  TDisplayManagerStructures structures(&source, mesh, Catalogue(), {model::esInterface});
  EXPECT_EQ(structures.DisplayType()->ID(),
            SelectAvailableStructureReport(ReportByID(kReportConnectivityPlotID), {model::esInterface}, mesh,
                                           Catalogue(), false)
                ->ID());
  // The same start after a calculation. Here the expected report is fixed, since total
  // displacements replace the deformed mesh before the selection for interfaces.
  TDisplayManager results(deformed, Project(model::pt3DKindA), nullptr);
  EXPECT_EQ(TDisplayManagerCSStructures(&results, Project(model::pt3DKindA), Catalogue(), {model::esInterface})
                .DisplayType()
                ->ID(),
            kReportTotalDisplacementsID);
  const reports::TReportInformation* relative = ReportShowing({model::ctIRelUtot, model::ctIRelUx});
  ASSERT_NE(relative, nullptr);
  // Both kinds of view are given the same report, so the different answers of IsDisplacement come
  // from the class and not from the quantity.
  section.SetDisplayType(relative);
  EXPECT_TRUE(section.IsDisplacement());
  TDisplayManagerStructures plain(&source, Project(model::pt3DKindA, TCallType::GeneratedMesh), Catalogue(),
                                  {model::esInterface});
  plain.SetDisplayType(relative);
  EXPECT_FALSE(plain.IsDisplacement());
  // The scale groups differ as well: a cross section adds the connectivity plot to the local axes,
  // which the structure view has alone.
  EXPECT_EQ(section.GetDefaultScaleGroups(), (TScaleGroupArray{model::sgConnectivityPlot, model::sgLocalAxes}));
  EXPECT_EQ(plain.GetDefaultScaleGroups(), TScaleGroupArray{model::sgLocalAxes});
}

}  // namespace
}  // namespace vrk::visualization
