/*
 * Picks the report a cross-section view shows and derives the plot types that go with it. A wished
 * report first passes a free validation function, which may swap it for an alternative or a
 * fallback; the display then takes a copy, and the plot types are worked out from the quantity,
 * narrowed for line sections and cleared of envelopes without results. Construction runs the same
 * path on the state taken over from the template view, then ties the locked colour scale to the
 * report it ended with. A change of report has to go through the validating setter to keep report
 * and plot types in step.
 */
#include "visualization/display_manager_cross_section.h"

#include <memory>

#include "model/definitions/project_type.h"

namespace vrk::visualization {

namespace {

using plot::TPlotType;
using namespace plot;  // the plot-type names

bool IsResultCallType(model::TCallType callType) {
  return callType == model::TCallType::CalculationResults || callType == model::TCallType::PreviewIntermediateResults;
}

// A report is offered in cross sections when some plane or 2D section
// offers it (3D lines are not asked).
bool IsOfferedInCrossSections(const reports::TReportInformation& report) {
  const model::TCrossSectionSet modes = report.CrossSectionModeSet();
  return modes.Contains(model::cstHorizontal) || modes.Contains(model::cstVertical) || modes.Contains(model::cstFree) ||
         modes.Contains(model::cst2D);
}

// A negative index means that the catalogue holds no report with this ID; the result is then null,
// which callers have to check.
const reports::TReportInformation* CatalogueReport(const reports::TReportInformationList& catalogue, int id) {
  const int index = catalogue.IndexOfID(id);
  return index >= 0 ? catalogue.Items(index) : nullptr;
}

// Both bounds are included and enumerator values are compared, so the ranges below hold only while
// the numbering of the contour types stays as it is: Within(c, 8, 11) accepts 8, 9, 10 and 11.
bool Within(model::TContourType c, int low, int high) { return c >= low && c <= high; }

bool IsDeformedMeshReport(const reports::TReportInformation* report) {
  return report != nullptr && report->ID() == kReportDeformedMeshID;
}

bool IsCrossSection3DProject(model::TProjectType type) {
  return model::kProjectTypeNames[static_cast<std::size_t>(type)].starts_with("3D");
}

}  // namespace

const reports::TReportInformation* GetValidCrossSectionDisplayType(const reports::TReportInformation* wished,
                                                                   model::TCallType callType,
                                                                   const reports::TReportInformationList& catalogue) {
  if (wished == nullptr) return nullptr;
  // The wished report is accepted without a look at its call types; alternatives have to support
  // the call type as well.
  if (IsOfferedInCrossSections(*wished)) return wished;
  for (const reports::TReportInformation* alternative = wished->AlternativeReportInformation();
       alternative != nullptr && alternative != wished; alternative = alternative->AlternativeReportInformation())
    if (IsOfferedInCrossSections(*alternative) && alternative->CallTypeSet().Contains(callType)) return alternative;
  // The fallback is returned without the tests above.
  return CatalogueReport(catalogue, IsResultCallType(callType) ? kReportDeformedMeshID : kReportConnectivityPlotID);
}

// The tests run in order and the first match wins, with plastic points ahead of the contour type.
// Type 9 lies in 8 to 11 and gets four plot types with shadings preferred; a value that no test
// names reaches the last return.
TCrossSectionPlotTypes CrossSectionPlotTypesFor(const reports::TReportInformation& report) {
  if (report.HasPlasticPoints()) return {{ptPlasticPoints}, ptPlasticPoints};
  const model::TContourType c = report.GetMainContourType();
  if (Within(c, 191, 194) || c == model::ctNone) return {{}, ptNone};
  if (Within(c, 4, 7) || Within(c, 12, 23) || Within(c, 248, 251) || Within(c, 433, 436))
    return {{ptNodeArrows, ptContourLines, ptShadings, ptDistributionPlane, ptDistributionEnvelope,
             ptDistributionEnvelopeOpen},
            ptShadings};
  if (Within(c, 8, 11)) return {{ptNodeArrows, ptContourLines, ptShadings, ptDistributionPlane}, ptShadings};
  if (Within(c, 185, 188) || Within(c, 317, 320) || Within(c, 323, 326) || Within(c, 330, 333) || Within(c, 650, 653))
    return {{ptContourLines, ptShadings, ptDistributionPlane, ptStressPointArrows}, ptShadings};
  if (c == 180 || c == 468)
    return {{ptContourLines, ptShadings, ptDistributionPlane, ptDistributionEnvelope, ptDistributionEnvelopeOpen},
            ptShadings};
  if (Within(c, 42, 50) || Within(c, 196, 198) || Within(c, 205, 207))
    return {{ptContourLines, ptShadings, ptPrincipalDirectionsNoColour, ptDistributionPlane, ptPrincipalDirections},
            ptShadings};
  if (c == 53 || c == 199 || Within(c, 202, 204))
    return {{ptPrincipalDirectionsNoColour, ptPrincipalDirections}, ptPrincipalDirectionsNoColour};
  if (Within(c, 215, 219) || c == 285 || c == 286 || c == 300 || c == 301 || c == 315 || c == 316)
    return {{ptShadings}, ptShadings};
  return {{ptContourLines, ptShadings, ptDistributionPlane}, ptShadings};
}

// Built on the first call and shared by reference afterwards. The distribution plane is not in it,
// so SetPlotTypes has to swap that type for line distributions before it filters with this set.
const TPlotTypeSet& LineSectionPlotTypes() {
  static const TPlotTypeSet types = {ptNodeArrows,
                                     ptPrincipalDirectionsNoColour,
                                     ptDeformation,
                                     ptDistribution,
                                     ptDistributionOpen,
                                     ptGridPrincipalBoxes,
                                     ptStressPointArrows,
                                     ptPrincipalDirections,
                                     ptGridPrincipalBoxesNoColour,
                                     ptDistributionEnvelope,
                                     ptDistributionEnvelopeOpen,
                                     ptDistributionColor};
  return types;
}

// The base is told not to validate the report, because its rules are those of model views. While
// the base constructor runs, virtual calls do not reach this class, so the body applies the
// section rules itself. ContourPresent is still unset then, so envelopes stay out until it is
// assigned and SetPlotTypes runs again.
TDisplayManagerCrossSection::TDisplayManagerCrossSection(const reports::TReportInformation* displayType,
                                                         const TDisplayManager* template_,
                                                         const TDisplayManProjectData& projectData,
                                                         const reports::TReportInformationList& catalogue,
                                                         model::TCrossSectionType sectionType)
    : TDisplayManagerModel(
          displayType, template_, projectData, catalogue,
          reports::TFlagManager::Create<reports::TFlagManagerCrossSection>(
              static_cast<std::uint8_t>(projectData.CallType), IsCrossSection3DProject(projectData.ProjectType)),
          false),
      FCrossectionType(sectionType) {
  // The cast gives null for a missing template as well as for a view of another kind, so both lock
  // the range.
  if (dynamic_cast<const TDisplayManagerCrossSection*>(template_) == nullptr) SetMinMaxLocked(true);
  const bool deformedMesh = displayType != nullptr
                                ? IsDeformedMeshReport(displayType)
                                : template_ != nullptr && IsDeformedMeshReport(template_->DisplayType());
  if (deformedMesh && IsResultCallType(projectData.CallType)) {
    if (const reports::TReportInformation* total = CatalogueReport(catalogue, kReportTotalDisplacementsID))
      SetDisplayType(total);
  }
  // FLockedReportID is still -1 here, so the SetPlotTypes call inside cannot release the lock.
  SetCrossSectionDisplayType(DisplayType());
  // Noted after validation: an earlier ID could belong to a report that was replaced, and the next
  // SetPlotTypes would then free the range.
  if (MinMaxLocked() && DisplayType() != nullptr) FLockedReportID = DisplayType()->ID();
  ResetMinMaxValues();
  reports::TFlagManager* flags = FlagManager();
  // Done after the base constructor has taken over the template's flags, so these go off even when
  // the template had them on.
  for (int flag : {20, 21, 23, 24, 26, 81, 82}) flags->RemoveGeometryFlag(flag);
  flags->AddGeometryFlag(16);
}

void TDisplayManagerCrossSection::SetCrossSectionDisplayType(const reports::TReportInformation* report) {
  if (report == nullptr) return;
  const reports::TReportInformation* valid =
      GetValidCrossSectionDisplayType(report, ProjectData().CallType, Catalogue());
  if (valid == nullptr) return;
  // Validation returns the same pointer when the displayed report was passed in and is offered.
  // The copy is skipped then, but the plot types are set again either way.
  if (valid != DisplayType()) {
    // The catalogue's report may be the displayed copy's own source: copy
    // before replacing.
    auto copy = std::make_unique<reports::TReportInformation>();
    copy->Assign(*valid);
    SetDisplayType(copy.get());
  }
  SetPlotTypes();
}

void TDisplayManagerCrossSection::SetPlotTypes() {
  const reports::TReportInformation* report = DisplayType();
  // The lock is released on the first report with another ID. Opened with ID 5, the view keeps its
  // lock for 5 and loses it for 7; going back to 5 does not lock it again here.
  if (MinMaxLocked() && FLockedReportID >= 0 && (report == nullptr || report->ID() != FLockedReportID)) {
    SetMinMaxLocked(false);
    FLockedReportID = -1;
  }
  if (report == nullptr) {
    ApplyPlotTypeSet({}, ptNone);
    return;
  }
  // The plastic-point symbols (and their title rows) belong to reports
  // that show them.
  if (!report->HasPlasticPoints())
    if (reports::TFlagManager* flags = FlagManager())
      flags->SetGeometryFlags(flags->GeometryFlags() - PlasticPointGeometryFlags());
  const TCrossSectionPlotTypes chosen = CrossSectionPlotTypesFor(*report);
  ApplyPlotTypeSet(chosen.Types, chosen.Preferred);
  // Traced for contour type 9: node arrows, contour lines, shadings and the distribution plane
  // come in, the plane becomes two distributions, and the filter leaves node arrows and those two.
  if (FCrossectionType == model::cst2D || FCrossectionType == model::cst3DLine) {
    TPlotTypeSet types = PlotTypeSet();
    if (types.erase(ptDistributionPlane) > 0) {
      types.insert(ptDistribution);
      types.insert(ptDistributionOpen);
      // The selected type moves along with the swap, since the filter below drops the plane type.
      if (PlotType() == ptDistributionPlane) SetPlotType(ptDistribution);
    }
    TPlotTypeSet line;
    for (TPlotType type : types)
      if (LineSectionPlotTypes().contains(type)) line.insert(type);
    ApplyPlotTypeSet(line, PlotType());
  }
  TPlotTypeSet types = PlotTypeSet();
  if (types.contains(ptDistributionEnvelope) || types.contains(ptDistributionEnvelopeOpen)) {
    auto& mutableReport = const_cast<reports::TReportInformation&>(*report);
    // The count comes first so that scalars 1 and 2 exist, and ContourPresent is tested before it
    // is called, since calling an empty std::function throws.
    const bool envelope =
        report->ScalarCount() >= 3 && ContourPresent &&
        (ContourPresent(mutableReport.GetScalarContour(1)) || ContourPresent(mutableReport.GetScalarContour(2)));
    if (!envelope) {
      types.erase(ptNone);
      types.erase(ptDistributionEnvelope);
      types.erase(ptDistributionEnvelopeOpen);
    }
  }
  ApplyPlotTypeSet(types, PlotType());
}

}  // namespace vrk::visualization
