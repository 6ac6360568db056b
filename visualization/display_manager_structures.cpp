/*
 * Decides which report a view of structures shows and which plot types it offers. A constructor
 * copies the state of another display manager through an XML document, then SelectAvailableReport
 * looks for a report that shares a structure type with the view's components. SetPlotTypes takes
 * the table entry for the report's main contour type and narrows it by project type, components
 * and envelopes present. Views along cross sections reuse the copying and the envelope filter but
 * have their own report rule and table. Plot types depend on the report, so the report has to be
 * chosen first.
 */
#include "visualization/display_manager_structures.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include <pugixml.hpp>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/model_components.h"
#include "model/definitions/project_type.h"
#include "reports/flag_manager.h"

namespace vrk::visualization {

namespace {

using namespace plot;
using model::TContourType;

// An inclusive range of contour-type ordinals.
struct TContourRange {
  // Both ends belong to the range. Membership rests on the order of the TContourType enumerators,
  // so one inserted or moved there can silently change which plot types a quantity gets.
  TContourType First;
  TContourType Last;
};

bool InRanges(TContourType c, std::initializer_list<TContourRange> ranges) {
  for (const TContourRange& range : ranges)
    if (c >= range.First && c <= range.Last) return true;
  return false;
}

TContourRange One(TContourType c) { return {c, c}; }

const reports::TReportInformation* CatalogueReportOf(const reports::TReportInformationList& catalogue, int id) {
  const int index = catalogue.IndexOfID(id);
  return index >= 0 ? catalogue.Items(index) : nullptr;
}

// The 2D kinds are listed one by one, while the 3D test goes by the name prefix; a type that meets
// neither test skips steps 2 and 3 of SetPlotTypes.
bool IsStructureProject2D(model::TProjectType type) {
  return type == model::pt2DKindA || type == model::pt2DKindB || type == model::pt2DKindD || type == model::pt2DKindE;
}

bool IsStructureProject3D(model::TProjectType type) {
  return model::kProjectTypeNames[static_cast<std::size_t>(type)].starts_with("3D");
}

std::unique_ptr<reports::TFlagManager> NewStructureFlagManager(const TDisplayManProjectData& projectData) {
  return reports::TFlagManager::Create<reports::TFlagManagerStructures>(static_cast<std::uint8_t>(projectData.CallType),
                                                                        IsStructureProject3D(projectData.ProjectType));
}

bool IsImageWithPlasticPoints(const reports::TReportInformation& report) {
  return report.OutputType() == reports::otImage && report.HasPlasticPoints();
}

}  // namespace

// The index counts scalars from 0, behind three vector components when the report has a vector:
// index 1 then reads element 4, otherwise element 1. A report that is not an image, or a list too
// short for the position, gives ctUndefined.
TContourType ReportScalarContour(const reports::TReportInformation& report, int index) {
  // Read without growing the list (GetScalarContour would).
  if (report.OutputType() != reports::otImage) return model::ctUndefined;
  const model::TContourTypeArray types = report.GetContourTypes();
  const std::size_t at = static_cast<std::size_t>(index + (report.HasVector() ? 3 : 0));
  return at < types.size() ? types[at] : model::ctUndefined;
}

// One of the three is enough, so a plate mixed with other components still counts as a surface.
bool HasSurfaceComponent(model::TModelComponentSet components) {
  return components.Contains(model::esPlate) || components.Contains(model::esInterface) ||
         components.Contains(model::esGeoGrid);
}

// The first test that fits decides, so plastic points come before the contour type. An empty set
// with false takes the plot types away, while an empty set with true tells the caller to leave
// those the view has. For example, ctUx starts with ptDeformationsPlane on surfaces and with
// ptDeformation on other structures.
TStructurePlotTypes StructurePlotTypesFor(const reports::TReportInformation* report, bool surface) {
  using namespace model;
  if (report == nullptr) return {{}, ptNone, false};
  if (IsImageWithPlasticPoints(*report)) return {{ptPlasticPoints}, ptPlasticPoints, false};
  const TContourType c = report->GetMainContourType();
  if (InRanges(c, {{ctUx, ctUtot}, {ctPUy, ctAtot}, {ctAgx, ctAgtot}, {ctSPUx, ctSPUtot}})) {
    if (surface)
      return {{ptContourLines, ptShadings, ptDeformationsPlane, ptDistributionPlane, ptDistributionOpen, ptNodeLabels,
               ptDistributionEnvelope, ptDistributionEnvelopeOpen},
              ptDeformationsPlane};
    return {{ptDeformation, ptDistribution, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope,
             ptDistributionEnvelopeOpen},
            ptDeformation};
  }
  // The same split as above but without the two envelope types, so these quantities offer none
  // whatever the step holds.
  if (InRanges(c, {{ctdUx, ctdUtot}, {ctUrel1, ctIRelPUtot}, {ctU1, ctPU3}, One(ctPhi1)})) {
    if (surface)
      return {{ptContourLines, ptShadings, ptDeformationsPlane, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
              ptDeformationsPlane};
    return {{ptDeformation, ptDistribution, ptDistributionOpen, ptNodeLabels}, ptDeformation};
  }
  if (InRanges(c, {{ctLinearStructureN, ctLinearStructureTlat2},
                   {ctLinearStructureN_EnvelopeMin, ctLinearStructureT3_EnvelopeMax},
                   {ctLinearStructureM1, ctLinearStructureM1_EnvelopeMax}}))
    return {{ptDistribution, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope, ptDistributionEnvelopeOpen},
            ptDistribution};
  // These quantities have plot types of their own on surfaces alone; for other structures the view
  // keeps what it has.
  if (InRanges(c, {{ctPlaneStructureN11, ctPlaneStructureM12},
                   {ctPlaneStructureN11_EnvelopeMin, ctPlaneStructureM12_EnvelopeMax},
                   {ctPlateRot2D, ctIncPlateRotZ}})) {
    if (surface)
      return {
          {ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope},
          ptDistributionPlane};
    return {{}, ptNone, true};
  }
  if (InRanges(c, {{ct2DNx, ct2DM}}))
    return {{ptDistributionPlane, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope, ptDistributionEnvelopeOpen},
            ptDistributionPlane};
  if (InRanges(c, {{ctInterfaceEffectiveNormalStress, ctInterfaceRelativeShearStress},
                   {ctPExcess, ctPSteady},
                   {ctSuction, ctEffSaturationAsPercentage},
                   One(ctPSteadyWithSuction),
                   One(ctInterfaceTauMax),
                   {ctTskinMax, ctPWater},
                   {ctEffSuction, ctEffSaturationAsRatio},
                   One(ctPorePressureRatio)}))
    return {{ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels}, ptDistributionPlane};
  if (InRanges(c, {{ctCUx, ctCUtot}, One(ctNone)})) return {{}, ptNone, false};
  if (InRanges(c, {One(ctQualityLength),
                   {ctQualityAngle, ctQualityCircles},
                   One(ctArea),
                   One(ctIsCurved),
                   {ctQualityLinLength, ctQualitySICN}}))
    return {{ptShadings}, ptShadings};
  if (c == ctQtTot) return {{ptDistribution, ptDistributionOpen, ptNodeLabels}, ptDistribution};
  if (InRanges(c, {{ctUxMin, ctAgtotMax}, {ctPUxMin, ctPAgtotMax}})) {
    if (surface)
      return {{ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels}, ptDistributionPlane};
    return {{ptDistribution, ptDistributionOpen, ptNodeLabels}, ptDistribution};
  }
  if (InRanges(c, {{ctQn, ctQ2}}))
    return {{ptNodeArrows, ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels},
            ptDistributionPlane};
  if (c == ctCtunnel || c == ctCplanar)
    return {{ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels}, ptDistributionPlane};
  if (c == ctKSEff || c == ctKSTot)
    return {{ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels}, ptShadings};
  // A quantity that no test named still gets diagrams here, whereas CSStructurePlotTypesFor leaves
  // the view unchanged in that case. A new contour type needs a test of its own when these three
  // do not suit it.
  return {{ptDistributionPlane, ptDistributionOpen, ptNodeLabels}, ptDistributionPlane};
}

// Structures appear as lines in a section, so the table needs no surface argument and names no
// plane types, contour lines or shadings.
TStructurePlotTypes CSStructurePlotTypesFor(const reports::TReportInformation* report) {
  using namespace model;
  if (report == nullptr) return {{}, ptNone, false};
  if (IsImageWithPlasticPoints(*report)) return {{ptPlasticPoints}, ptPlasticPoints, false};
  const TContourType c = report->GetMainContourType();
  if (InRanges(c, {{ctUx, ctUtot}, {ctVx, ctAtot}, {ctAgx, ctAgtot}}))
    return {{ptDeformation, ptDistribution, ptDistributionOpen, ptDistributionEnvelope, ptDistributionEnvelopeOpen},
            ptDeformation};
  if (InRanges(c, {{ctdUx, ctPUtot}, {ctUrel1, ctIRelPUtot}, {ctSPUx, ctSPUtot}}))
    return {{ptDeformation, ptDistribution, ptDistributionOpen}, ptDeformation};
  if (InRanges(c, {{ctLinearStructureN, ct2DM}, One(ctLinearStructureM1)}))
    return {{ptDistribution, ptDistributionOpen, ptNodeLabels, ptDistributionEnvelope, ptDistributionEnvelopeOpen},
            ptDistribution};
  if (InRanges(c, {{ctInterfaceEffectiveNormalStress, ctInterfaceRelativeShearStress},
                   {ctPExcess, ctPSteady},
                   {ctSuction, ctEffSaturationAsPercentage},
                   One(ctPSteadyWithSuction),
                   One(ctInterfaceTauMax),
                   One(ctPWater),
                   {ctEffSuction, ctEffSaturationAsRatio},
                   One(ctPorePressureRatio)}))
    return {{ptDistribution, ptDistributionOpen}, ptDistribution};
  if (InRanges(c, {{ctCUx, ctCUtot}, One(ctNone)})) return {{}, ptNone, false};
  if (InRanges(c, {{ctQn, ctQ2}})) return {{ptNodeArrows, ptDistribution, ptDistributionOpen}, ptDistribution};
  return {{}, ptNone, true};
}

// A wished report that shares a structure type is returned as it is, with no look at its project,
// call or output type; those tests apply to the alternatives alone, and for cross sections not
// even there. The result is null when no report fits and the catalogue lacks the fallback.
const reports::TReportInformation* SelectAvailableStructureReport(const reports::TReportInformation* wished,
                                                                  model::TModelComponentSet components,
                                                                  const TDisplayManProjectData& projectData,
                                                                  const reports::TReportInformationList& catalogue,
                                                                  bool crossSection) {
  const model::TStructureTypeSet types = model::ComponentsToStructureTypes(true, components);
  // A report fits as soon as one of its structure types is among the view's; it need not cover
  // them all.
  const auto shares = [&types](const reports::TReportInformation& report) {
    return !(report.StructureTypeSet() & types).IsEmpty();
  };
  if (wished != nullptr) {
    if (shares(*wished)) return wished;
    // The alternatives form a chain; a catalogue that loops back must not
    // hang the view.
    int steps = 0;
    // The count starts at 0 and may reach Count(), so a catalogue of 3 reports allows at most 4
    // candidates: enough to try each report once, and an end for a chain that loops.
    for (const reports::TReportInformation* candidate = wished->AlternativeReportInformation();
         candidate != nullptr && steps <= catalogue.Count();
         candidate = candidate->AlternativeReportInformation(), ++steps) {
      if (!shares(*candidate)) continue;
      if (crossSection) return candidate;
      if (candidate->ProjectTypeSet().Contains(projectData.ProjectType) &&
          candidate->CallTypeSet().Contains(projectData.CallType) && candidate->OutputType() == reports::otImage)
        return candidate;
    }
  }
  return CatalogueReportOf(catalogue, crossSection ? kReportDeformedMeshID : kReportTotalDisplacementsID);
}

// ---- structure views ----

TDisplayManagerStructures::TDisplayManagerStructures(const TDisplayManager* displayManager,
                                                     const TDisplayManProjectData& projectData,
                                                     const reports::TReportInformationList& catalogue,
                                                     model::TModelComponentSet components, TNoReportChoice)
    : TDisplayManager(nullptr, projectData, NewStructureFlagManager(projectData)),
      FCatalogue(catalogue),
      FStructureTypes(components) {
  if (displayManager == nullptr) return;
  // The state travels through the view node both read and write, so that
  // every stored setting is taken over, the report with it.
  pugi::xml_document document;
  displayManager->SaveToXML(document);
  LoadFromXML(document, catalogue);
}

TDisplayManagerStructures::TDisplayManagerStructures(const TDisplayManager* displayManager,
                                                     const TDisplayManProjectData& projectData,
                                                     const reports::TReportInformationList& catalogue,
                                                     model::TModelComponentSet components)
    : TDisplayManagerStructures(displayManager, projectData, catalogue, components, TNoReportChoice{}) {
  // The deformed mesh (235) is not taken over as the wish: results and intermediate previews ask
  // for total displacements, other call types for the connectivity plot (278). The substitute
  // still passes through SelectAvailableReport, so it can give way to an alternative.
  const reports::TReportInformation* copied = DisplayType();
  if (copied != nullptr && copied->ID() == kReportDeformedMeshID) {
    const model::TCallType call = projectData.CallType;
    const bool results =
        call == model::TCallType::CalculationResults || call == model::TCallType::PreviewIntermediateResults;
    SelectAvailableReport(
        CatalogueReportOf(catalogue, results ? kReportTotalDisplacementsID : kReportConnectivityPlotID));
  } else {
    SelectAvailableReport(copied);
  }
  // Comes last because the table is looked up by the report just chosen. Virtual calls in this
  // constructor resolve to this class, so a derived class with its own report rule has to build on
  // the TNoReportChoice constructor instead.
  SetPlotTypes();
}

bool TDisplayManagerStructures::IsDisplacement() const { return model::IsKinematicContourType(MainContourType()); }

void TDisplayManagerStructures::SelectAvailableReport(const reports::TReportInformation* report) {
  // The chosen report may be the one shown now: copy before it is replaced.
  const reports::TReportInformation* chosen =
      SelectAvailableStructureReport(report, FStructureTypes, ProjectData(), FCatalogue, false);
  // When the shown report fits, the search returns the same pointer and the call ends here, so
  // SetDisplayType does not run for a report already in place.
  if (chosen == DisplayType()) return;
  SetDisplayType(chosen);
}

// Works on a copy and applies nothing itself. The envelope types stay if the report is an image
// with exactly three scalars, ContourTypePresent is set and it accepts the second or the third
// scalar (index 1 or 2); one of the two is enough. An unset callback counts as no envelopes.
TPlotTypeSet TDisplayManagerStructures::FilterPlotTypeSet(const TPlotTypeSet& plotTypes) const {
  TPlotTypeSet filtered = plotTypes;
  const reports::TReportInformation* report = DisplayType();
  bool envelopes = false;
  if (report != nullptr && report->OutputType() == reports::otImage && report->ScalarCount() == 3 && ContourTypePresent)
    envelopes =
        ContourTypePresent(ReportScalarContour(*report, 1)) || ContourTypePresent(ReportScalarContour(*report, 2));
  if (!envelopes) {
    filtered.erase(ptDistributionEnvelope);
    filtered.erase(ptDistributionEnvelopeOpen);
  }
  return filtered;
}

// Each step reads back the set and the current type that the one before left, so their order
// matters. For ctUx on a plate in a 2D project the table starts with ptDeformationsPlane; step 2
// makes that ptDeformation, turns ptDistributionPlane into ptDistribution and drops ptContourLines
// and ptShadings. Step 4 then removes the two envelope types if none are present.
void TDisplayManagerStructures::SetPlotTypes() {
  const TStructurePlotTypes table = StructurePlotTypesFor(DisplayType(), HasSurfaceComponent(FStructureTypes));
  if (!table.Unchanged) ApplyPlotTypeSet(table.Types, table.Default);
  const model::TProjectType projectType = ProjectData().ProjectType;
  // Read from the manager, not from the table, so that the steps below also narrow plot types that
  // an Unchanged entry left in place.
  TPlotTypeSet set = PlotTypeSet();
  // 1. Stress points are coloured in 3D projects of kind D only.
  if (projectType != model::pt3DKindD) set.erase(ptStressPointColoring);
  ApplyPlotTypeSet(set, PlotType());
  // 2. A 2D project draws in the plane: planes become lines.
  if (IsStructureProject2D(projectType)) {
    set = PlotTypeSet();
    plot::TPlotType current = PlotType();
    // The set and the current type are translated together; changing the set alone would leave the
    // view on a plane type it no longer offers.
    if (set.erase(ptDeformationsPlane) > 0) set.insert(ptDeformation);
    if (current == ptDeformationsPlane) current = ptDeformation;
    if (set.erase(ptDistributionPlane) > 0) {
      set.insert(ptDistribution);
      set.insert(ptDistributionOpen);
    }
    if (current == ptDistributionPlane) current = ptDistribution;
    // A plot type missing from this list disappears from 2D projects without notice, so a new one
    // meant for them has to be added here too. The set is built once, on first use.
    static const TPlotTypeSet kPlane = {ptNodeArrows,
                                        ptPrincipalDirectionsNoColour,
                                        ptDeformation,
                                        ptDistribution,
                                        ptDistributionOpen,
                                        ptGridPrincipalBoxes,
                                        ptCenterPrincipalDirectionsNoColour,
                                        ptNodeLabels,
                                        ptStressPointArrows,
                                        ptPrincipalDirections,
                                        ptCenterPrincipalDirections,
                                        ptGridPrincipalBoxesNoColour,
                                        ptDistributionEnvelope,
                                        ptDistributionEnvelopeOpen,
                                        ptDistributionColor};
    TPlotTypeSet kept;
    for (plot::TPlotType type : set)
      if (kPlane.contains(type)) kept.insert(type);
    ApplyPlotTypeSet(kept, current);
  }
  // 3. 3D surfaces: no envelopes of interfaces and geogrids, no outline.
  if (IsStructureProject3D(projectType)) {
    set = PlotTypeSet();
    plot::TPlotType current = PlotType();
    // One interface or geogrid among the components is enough, so plates shown together with it
    // lose their envelopes too.
    if (FStructureTypes.Contains(model::esInterface) || FStructureTypes.Contains(model::esGeoGrid)) {
      set.erase(ptDistributionEnvelope);
      set.erase(ptDistributionEnvelopeOpen);
    }
    if (set.contains(ptDistributionOpen) && HasSurfaceComponent(FStructureTypes)) {
      set.erase(ptDistributionOpen);
      if (current == ptDistributionOpen) current = ptDistribution;
    }
    ApplyPlotTypeSet(set, current);
  }
  // 4. Envelopes only where the step holds them.
  ApplyPlotTypeSet(FilterPlotTypeSet(PlotTypeSet()), PlotType());
}

// ---- structures along cross sections ----

TDisplayManagerCSStructures::TDisplayManagerCSStructures(const TDisplayManager* displayManager,
                                                         const TDisplayManProjectData& projectData,
                                                         const reports::TReportInformationList& catalogue,
                                                         model::TModelComponentSet components)
    : TDisplayManagerStructures(displayManager, projectData, catalogue, components, TNoReportChoice{}) {
  // The constructor used above copies the state but chooses no report; the public one of the
  // parent would first apply the rule for whole structures. Without results the deformed mesh
  // stays the wish here, where the parent turns to the connectivity plot.
  const reports::TReportInformation* copied = DisplayType();
  if (copied != nullptr && copied->ID() == kReportDeformedMeshID) {
    const model::TCallType call = projectData.CallType;
    const bool results =
        call == model::TCallType::CalculationResults || call == model::TCallType::PreviewIntermediateResults;
    SelectAvailableReport(CatalogueReportOf(catalogue, results ? kReportTotalDisplacementsID : kReportDeformedMeshID));
  } else {
    SelectAvailableReport(copied);
  }
}

// Relative displacements count here as well, whereas the parent class asks for kinematic types
// alone.
bool TDisplayManagerCSStructures::IsDisplacement() const {
  return model::IsKinematicOrRelativeDisplacementContourType(MainContourType());
}

// Passing true skips the project, call and output type tests on the alternatives and makes the
// deformed mesh (235) the fallback.
void TDisplayManagerCSStructures::SelectAvailableReport(const reports::TReportInformation* report) {
  const reports::TReportInformation* chosen =
      SelectAvailableStructureReport(report, StructureTypes(), ProjectData(), Catalogue(), true);
  if (chosen == DisplayType()) return;
  SetDisplayType(chosen);
}

// The table names no plane types, so the parent's translation for 2D projects is not needed and
// the envelope filter alone follows. It runs for an Unchanged entry too, on the plot types the
// view already had.
void TDisplayManagerCSStructures::SetPlotTypes() {
  const TStructurePlotTypes table = CSStructurePlotTypesFor(DisplayType());
  if (!table.Unchanged) ApplyPlotTypeSet(table.Types, table.Default);
  ApplyPlotTypeSet(FilterPlotTypeSet(PlotTypeSet()), PlotType());
}

}  // namespace vrk::visualization
