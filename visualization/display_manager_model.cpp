/*
 * Chooses the report, flags and plot types of model views and of the forces views built on them. A
 * start report is picked before the base is constructed; if another view's state is given, it
 * passes through an XML document and the picked report is put back over it, after which the flags
 * are corrected for the call type. Plot types come from tables that group quantities: one function
 * computes the choice without touching a display, and another applies it, taking the project kind
 * and an experimental toggle into account. Lookups by ID may give null, and that null travels on
 * to the callers.
 */
#include "visualization/display_manager_model.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "model/definitions/project_type.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::visualization {

namespace {

const reports::TReportInformation* ModelCatalogueReport(const reports::TReportInformationList& catalogue, int id) {
  const int index = catalogue.IndexOfID(id);
  return index >= 0 ? catalogue.Items(index) : nullptr;
}

// The 2D kinds whose model views draw in the plane (kind C is not one).
bool IsPlane2DProject(model::TProjectType type) {
  // Decides three things at once: whether the quality table is replaced by the quality report,
  // whether plot types a plane cannot draw are removed, and whether the rulers stay. Adding a kind
  // here changes all of them.
  return type == model::pt2DKindA || type == model::pt2DKindB || type == model::pt2DKindD || type == model::pt2DKindE;
}

// Translates between two enumerations with similar names: arbitrary becomes free, and cstNone,
// like a value outside the enumeration, ends as cstNone.
model::TCrossSectionType ModelCrossSectionType(TCrossSectionType type) {
  switch (type) {
    case TCrossSectionType::cstVertical: return model::cstVertical;
    case TCrossSectionType::cstHorizontal: return model::cstHorizontal;
    case TCrossSectionType::cstArbitrary: return model::cstFree;
    case TCrossSectionType::cstNone: break;
  }
  return model::cstNone;
}

// The quantities that share one choice of plot types.
constexpr model::TContourType kDisplacementTypes[] = {
    model::ctUx,    model::ctUy,   model::ctUz,    model::ctUtot, model::ctdUx,   model::ctdUy,  model::ctdUz,
    model::ctdUtot, model::ctPUy,  model::ctPUz,   model::ctPUx,  model::ctPUtot, model::ctVx,   model::ctVy,
    model::ctVz,    model::ctVtot, model::ctAx,    model::ctAy,   model::ctAz,    model::ctAtot, model::ctAgx,
    model::ctAgy,   model::ctAgz,  model::ctAgtot, model::ctSPUx, model::ctSPUy,  model::ctSPUz, model::ctSPUtot,
};
// Membership in this table gives a quantity contour lines, shadings, iso areas and stress point
// labels. ModelPlotTypesFor searches the tables one after another, so a quantity entered in two of
// them would follow the one tested first.
constexpr model::TContourType kScalarStressPointTypes[] = {
    model::ctEpsxx,
    model::ctEpsyy,
    model::ctEpszz,
    model::ctGamxy,
    model::ctGamyz,
    model::ctGamzx,
    model::ctdEpsxx,
    model::ctdEpsyy,
    model::ctdEpszz,
    model::ctdGamxy,
    model::ctdGamyz,
    model::ctdGamzx,
    model::ctPEpsxx,
    model::ctPEpsyy,
    model::ctPEpszz,
    model::ctPGamxy,
    model::ctPGamyz,
    model::ctPGamzx,
    model::ctPhaseVolumetricStrain,
    model::ctPhaseDeviatoricStrain,
    model::ctIncrementalDeviatoricStrain,
    model::ctIncrementalVolumetricStrain,
    model::ctTotalDeviatoricStrain,
    model::ctTotalVolumetricStrain,
    model::ctSigxxE,
    model::ctSigyyE,
    model::ctSigzzE,
    model::ctSigxxT,
    model::ctSigyyT,
    model::ctSigzzT,
    model::ctSigxy,
    model::ctSigyz,
    model::ctSigzx,
    model::ctMeanEffStress,
    model::ctMeanTotStress,
    model::ctRelativeShearStress,
    model::ctDeviatoricStress,
    model::ctGWHead,
    model::ctTemperature,
    model::ctSaturation,
    model::ctIsotropicOCR,
    model::ctMobilizedShearStrength,
    model::ctEquivalentIsotropicStress,
    model::ctIsotropicPreconsolidationStress,
    model::ctStateParameter,
    model::ctVoidRatio,
    model::ctE,
    model::ctC,
    model::ctPhi,
    model::ctSigmaTSum2,
    model::ctSigmaTMin2,
    model::ctSigmaTAngle,
    model::ctSigmaTRotation,
    model::ctSigmaESum2,
    model::ctEpsSum2,
    model::ctEpsMin2,
    model::ctEpsAngle,
    model::ctEpsRotation,
    model::ctdEpsSum2,
    model::ctdEpsMin2,
    model::ctdEpsAngle,
    model::ctdEpsRotation,
    model::ctPEpsSum2,
    model::ctPEpsMin2,
    model::ctPEpsAngle,
    model::ctPEpsRotation,
    model::ctHardParam,
    model::ctStrainHistory_xx,
    model::ctStrainHistory_yy,
    model::ctStrainHistory_zz,
    model::ctStrainHistory_xy,
    model::ctStrainHistory_zx,
    model::ctStrainHistory_yz,
    model::ctCurrentStiff,
    model::ctMinRelStiff,
    model::ctRelPermeability,
    model::ctSuction,
    model::ctEffSaturationAsPercentage,
    model::ctEur,
    model::ctTotalShearStrength,
    model::ctASSGammaP,
    model::ctASSRKappa,
    model::ctCalcParameter,
    model::ctActualPermeabilityX,
    model::ctActualPermeabilityY,
    model::ctActualPermeabilityZ,
    model::ctEffSuction,
    model::ctEffSaturationAsRatio,
    model::ctIceSaturationAsRatio,
    model::ctIceSaturationAsPercentage,
    model::ctDeltaT,
    model::ctFc,
    model::ctFcy,
    model::ctUtilFC,
    model::ctUtilFT,
    model::ctHc,
    model::ctHt,
    model::ctEpsxxcrE,
    model::ctEpsyycrE,
    model::ctEpszzcrE,
    model::ctEpsxycrE,
    model::ctEpsyzcrE,
    model::ctEpsxzcrE,
    model::ctSinPhiMob,
    model::ctSinPhiMobMax,
    model::ctPhiPReached,
    model::ctRUPEff,
    model::ctRUPEffMax,
    model::ctRUSigEffVert,
    model::ctRUSigEffVertMax,
    model::ctEpsDilTot,
    model::ctNRev,
    model::ctPOP,
    model::ctSigmaEffective1Max,
    model::ctOCR1,
};
// Tested together with the pressures below, so both groups get the same set, principal directions
// included.
constexpr model::TContourType kPrincipalTypes[] = {
    model::ctEps1,
    model::ctEps2,
    model::ctEps3,
    model::ctdEps1,
    model::ctdEps2,
    model::ctdEps3,
    model::ctPEps1,
    model::ctPEps2,
    model::ctPEps3,
    model::ctSigmaTotal1,
    model::ctSigmaTotal2,
    model::ctSigmaTotal3,
    model::ctSigmaEffective1,
    model::ctSigmaEffective2,
    model::ctSigmaEffective3,
};
constexpr model::TContourType kPressureTypes[] = {
    model::ctPExcess,         model::ctPActive,         model::ctPSteady,           model::ctPSteadyWithSuction,
    model::ctPExcessTotalMin, model::ctPExcessTotalMax, model::ctPExcessPhaseMin,   model::ctPExcessPhaseMax,
    model::ctPActivePhase,    model::ctPWater,          model::ctPorePressureRatio,
};
// These show directions alone: no contour lines or shadings are offered, and the default is the
// centred directions without colour.
constexpr model::TContourType kPrincipalDirectionTypes[] = {
    model::ctPhasePrincipalStrain, model::ctPrincipalTotalStress,     model::ctTotPrincipalStrain,
    model::ctIncPrincipalStrain,   model::ctPrincipalEffectiveStress,
};
// Offered stress point arrows besides the labels, and grid arrows too when the experimental toggle
// is on.
constexpr model::TContourType kFlowTypes[] = {
    model::ctFlowField,
    model::ctQx,
    model::ctQy,
    model::ctQz,
    model::ctQtx,
    model::ctQty,
    model::ctQtz,
    model::ctQtTot,
    model::ctQEPP,
    model::ctQEPPx,
    model::ctQEPPy,
    model::ctQEPPz,
    model::ctVapourFluxX,
    model::ctVapourFluxY,
    model::ctVapourFluxZ,
    model::ctVapourFluxTot,
    model::ctHydraulicGradientTot,
    model::ctHydraulicGradientx,
    model::ctHydraulicGradienty,
    model::ctHydraulicGradientz,
};
// ctNone is listed so that a report without a quantity ends with an empty set; left out, it would
// reach the last branch and keep the plot types of the report shown before.
constexpr model::TContourType kConnectivityTypes[] = {
    model::ctCUx, model::ctCUy, model::ctCUz, model::ctCUtot, model::ctNone,
};
// These get the filter shading alone. They are also the group that sets QualityIsoValue, which
// makes ApplyModelPlotTypes write the legend's iso value.
constexpr model::TContourType kQualityTypes[] = {
    model::ctQualityLength,  model::ctQualityArea, model::ctQualityAngle, model::ctQualityCircles,
    model::ctQualitySpheres, model::ctQualityMesh, model::ctQualitySICN,
};
constexpr model::TContourType kElementGeometryTypes[] = {
    model::ctVolume, model::ctArea, model::ctIsCurved, model::ctCurvatureFactor, model::ctLength,
};
constexpr model::TContourType kHeightTypes[] = {
    model::ctHeight,
};
// Extremes share the node scalar set with the height. Unlike the plain displacements, velocities
// and accelerations, they are offered no node arrows.
constexpr model::TContourType kExtremeTypes[] = {
    model::ctUxMin,    model::ctUyMin,     model::ctUzMin,   model::ctUxMax,    model::ctUyMax,    model::ctUzMax,
    model::ctUtotMax,  model::ctVxMin,     model::ctVyMin,   model::ctVzMin,    model::ctVxMax,    model::ctVyMax,
    model::ctVzMax,    model::ctVtotMax,   model::ctAxMin,   model::ctAyMin,    model::ctAzMin,    model::ctAxMax,
    model::ctAyMax,    model::ctAzMax,     model::ctAtotMax, model::ctAgxMin,   model::ctAgyMin,   model::ctAgzMin,
    model::ctAgxMax,   model::ctAgyMax,    model::ctAgzMax,  model::ctAgtotMax, model::ctPUxMin,   model::ctPUyMin,
    model::ctPUzMin,   model::ctPUxMax,    model::ctPUyMax,  model::ctPUzMax,   model::ctPUtotMax, model::ctPVxMin,
    model::ctPVyMin,   model::ctPVzMin,    model::ctPVxMax,  model::ctPVyMax,   model::ctPVzMax,   model::ctPVtotMax,
    model::ctPAxMin,   model::ctPAyMin,    model::ctPAzMin,  model::ctPAxMax,   model::ctPAyMax,   model::ctPAzMax,
    model::ctPAtotMax, model::ctPAgxMin,   model::ctPAgyMin, model::ctPAgzMin,  model::ctPAgxMax,  model::ctPAgyMax,
    model::ctPAgzMax,  model::ctPAgtotMax,
};

// What a plane 2D view cannot draw.
constexpr plot::TPlotType kModelPlanePlotTypesRemoved[] = {plot::ptIsoAreas, plot::ptShrinkShading,
                                                           plot::ptShrinkContourLines, plot::ptShrinkColorContourLines,
                                                           plot::ptSingleIsoArea};

// N is deduced from the table, so a table can grow without a separate count to keep in step. The
// search is linear and compares exact values.
template <std::size_t N>
bool IsModelPlotQuantityOf(const model::TContourType (&list)[N], model::TContourType contourType) {
  return std::find(std::begin(list), std::end(list), contourType) != std::end(list);
}

// The enumerator value indexes the name table, so the two must keep the same order. The dimension
// is read from the first two characters of the name.
bool IsModelViewProject3D(model::TProjectType type) {
  return model::kProjectTypeNames[static_cast<std::size_t>(type)].starts_with("3D");
}

// The report the display manager to take over shows, made valid; when that
// falls back to the connectivity plot, the wished report made valid.
const reports::TReportInformation* ModelStartReport(const reports::TReportInformation* displayType,
                                                    const TDisplayManager* displayManager,
                                                    const TDisplayManProjectData& projectData,
                                                    const reports::TReportInformationList& catalogue, bool validate) {
  // With validate false the report passes through untouched. Forces and cross-section views use
  // this, as the model view rules could replace a report that they can show.
  const auto valid = [&](const reports::TReportInformation* report) {
    return validate ? GetValidModelDisplayType(report, projectData, catalogue) : report;
  };
  // A given display manager outranks displayType: its report is returned, even when it is null,
  // unless validation falls back as described above.
  if (displayManager != nullptr) {
    const reports::TReportInformation* shown = displayManager->DisplayType();
    const reports::TReportInformation* report = valid(shown);
    // Compares IDs rather than pointers, because validation may return a catalogue entry where the
    // view holds its own copy. One null against one report counts as a difference.
    const bool differs = (report == nullptr) != (shown == nullptr) ||
                         (report != nullptr && shown != nullptr && report->ID() != shown->ID());
    // displayType gets its turn when validation has replaced the shown report by the connectivity
    // plot. A view that already showed the connectivity plot keeps it, and with validate false
    // nothing differs, so displayType is not used in this branch.
    if (differs && report != nullptr && report->ID() == kReportConnectivityPlotID && displayType != nullptr)
      report = valid(displayType);
    return report;
  }
  if (displayType != nullptr) return valid(displayType);
  // With neither a view to take over nor a wished report, the start is the connectivity plot, or
  // null if the catalogue lacks it.
  return ModelCatalogueReport(catalogue, kReportConnectivityPlotID);
}

// TFlags selects the kind of flag manager, which is how model and forces views get different flags
// from the same project data. The call type is narrowed to one byte, so its values have to stay
// below 256.
template <class TFlags>
std::unique_ptr<reports::TFlagManager> NewModelFlagManager(const TDisplayManProjectData& projectData) {
  return reports::TFlagManager::Create<TFlags>(static_cast<std::uint8_t>(projectData.CallType),
                                               IsModelViewProject3D(projectData.ProjectType));
}

// The soil structure type, the call type and the section kind must all be supported. A view
// without a section asks for cstNone, so a report has to list that mode to be available there.
bool IsAvailableForModelView(const reports::TReportInformation& report, const TDisplayManProjectData& projectData) {
  return report.StructureTypeSet().Contains(model::fsSoil) && report.CallTypeSet().Contains(projectData.CallType) &&
         report.CrossSectionModeSet().Contains(ModelCrossSectionType(projectData.CrossSectionType));
}

}  // namespace

// Serves as a mask: CallTypeGeometryFlags clears these flags before it adds its own choice, and
// cross sections clear them for reports without plastic points. A plastic-point flag left out of
// this set would survive both.
reports::TGeometryFlagSet PlasticPointGeometryFlags() {
  return {40, 41, 42, 43, 44, 76, 77, 78, 79, 80, 85, 88, 89, 90, 92};
}

// First replaces a wished report whose quantity does not suit the project, then walks the
// alternatives of the replacement, not those of the wished report. A null wish gives null;
// otherwise the result is null only when the catalogue has no connectivity plot.
const reports::TReportInformation* GetValidModelDisplayType(const reports::TReportInformation* wished,
                                                            const TDisplayManProjectData& projectData,
                                                            const reports::TReportInformationList& catalogue) {
  if (wished == nullptr) return nullptr;
  const reports::TReportInformation* report = wished;
  // This case skips the checks on soil models below; the quality report still has to pass the
  // availability test in the loop.
  if (IsPlane2DProject(projectData.ProjectType) && wished->ID() == kReportTableOfQualityID) {
    report = ModelCatalogueReport(catalogue, kReportQualityID);
  } else {
    const model::TContourType main = wished->GetMainContourType();
    // Any of these four quantities is acceptable as soon as the project uses either a Cam-Clay or
    // a softening model.
    const bool needsCamClayOrSoftening = main == model::ctIsotropicOCR || main == model::ctEquivalentIsotropicStress ||
                                         main == model::ctIsotropicPreconsolidationStress || main == model::ctHardParam;
    // With both model flags false, ctHardParam leads to the deformed mesh report; with
    // UsesSofteningModel true it stays. ctStateParameter depends on user-defined models alone,
    // while ctUndefined and ctNone are replaced whatever the project uses.
    if ((needsCamClayOrSoftening && !projectData.UsesCamClayModel && !projectData.UsesSofteningModel) ||
        (main == model::ctStateParameter && !projectData.UsesUserDefinedModel) || main == model::ctUndefined ||
        main == model::ctNone)
      report = ModelCatalogueReport(catalogue, kReportDeformedMeshID);
  }
  // The alternatives form a chain; a catalogue that loops back must not
  // hang the view.
  int steps = 0;
  // At most Count() + 1 reports are looked at: with 3 in the catalogue, steps runs from 0 to 3. A
  // null from the lookups above skips the loop altogether.
  for (const reports::TReportInformation* candidate = report; candidate != nullptr && steps <= catalogue.Count();
       candidate = candidate->AlternativeReportInformation(), ++steps)
    if (IsAvailableForModelView(*candidate, projectData)) return candidate;
  // The last resort is returned without the availability test, so callers can receive a report
  // that does not list this call type or section kind.
  return ModelCatalogueReport(catalogue, kReportConnectivityPlotID);
}

// Returns a new set in which flags outside the plastic-point group come through unchanged. From
// the flags 41 and 52, call type 1 gives just 52, while call type 5 gives 52 and the whole
// plastic-point group except kElasticPointFlag.
reports::TGeometryFlagSet CallTypeGeometryFlags(const reports::TGeometryFlagSet& flags, model::TCallType callType) {
  const reports::TGeometryFlagSet plastic = PlasticPointGeometryFlags();
  reports::TGeometryFlagSet wished;
  switch (static_cast<int>(callType)) {
    case 1:
    case 3:
    case 4:
    case 6:
    case 9: break;
    case 2: wished.Include(kElasticPointFlag); break;
    case 5:
    case 10:
    case 11:
      wished = plastic;
      wished.Exclude(kElasticPointFlag);
      break;
    // A call type that is not listed, such as 0, 7 or 8, throws. The model view constructor does
    // not catch this, so no model, forces or cross-section display can be created for it.
    default: throw std::invalid_argument("Unexpected CallType: " + std::to_string(static_cast<int>(callType)));
  }
  // The old plastic-point flags are taken out before the wished ones go in; with a union alone,
  // points switched on for an earlier call type would remain.
  return (flags - plastic) | wished;
}

// Works from its arguments and changes no display. Plastic points are tested before vectors and
// vectors before the quantity, so a report with plastic points does not reach the tables. Each
// default offered is a member of its set, or ptNone where the set is empty.
TModelPlotTypes ModelPlotTypesFor(const reports::TReportInformation* report, bool plane2D, bool experimental) {
  using namespace plot;
  TModelPlotTypes result;
  // Replaces the set as a whole, so the experimental types have to be inserted after this call and
  // not before it.
  const auto offer = [&result](TPlotTypeSet types, TPlotType defaultType) {
    result.Types = std::move(types);
    result.Default = defaultType;
  };
  if (report == nullptr) {
    offer({}, ptNone);
  } else if (report->HasPlasticPoints()) {
    offer({ptPlasticPoints}, ptPlasticPoints);
  } else if (report->HasVector()) {
    // A report with a vector is offered no plot types, whatever its main quantity is.
    offer({}, ptNone);
  } else {
    const model::TContourType c = report->GetMainContourType();
    const TPlotTypeSet principal = {ptContourLines,
                                    ptShadings,
                                    ptIsoAreas,
                                    ptPrincipalDirectionsNoColour,
                                    ptCenterPrincipalDirectionsNoColour,
                                    ptStressPointLabels,
                                    ptPrincipalDirections,
                                    ptCenterPrincipalDirections};
    const TPlotTypeSet nodeScalar = {ptContourLines, ptShadings, ptIsoAreas, ptNodeLabels};
    if (IsModelPlotQuantityOf(kDisplacementTypes, c)) {
      offer({ptNodeArrows, ptContourLines, ptShadings, ptIsoAreas, ptNodeLabels}, ptShadings);
      if (experimental) result.Types.insert(ptGridArrows);
    } else if (IsModelPlotQuantityOf(kScalarStressPointTypes, c)) {
      offer({ptContourLines, ptShadings, ptIsoAreas, ptStressPointLabels}, ptShadings);
    } else if (IsModelPlotQuantityOf(kPrincipalTypes, c) || IsModelPlotQuantityOf(kPressureTypes, c)) {
      offer(principal, ptShadings);
      if (experimental) result.Types.insert(ptGridPrincipalBoxes);
    } else if (IsModelPlotQuantityOf(kPrincipalDirectionTypes, c)) {
      offer({ptPrincipalDirectionsNoColour, ptCenterPrincipalDirectionsNoColour, ptPrincipalDirections,
             ptCenterPrincipalDirections},
            ptCenterPrincipalDirectionsNoColour);
      if (experimental) result.Types.insert(ptGridPrincipalBoxes);
    } else if (IsModelPlotQuantityOf(kFlowTypes, c)) {
      offer({ptContourLines, ptShadings, ptIsoAreas, ptStressPointLabels, ptStressPointArrows}, ptShadings);
      if (experimental) result.Types.insert(ptGridArrows);
    } else if (IsModelPlotQuantityOf(kConnectivityTypes, c)) {
      offer({}, ptNone);
    } else if (IsModelPlotQuantityOf(kQualityTypes, c)) {
      offer({ptFilterShading}, ptFilterShading);
      result.QualityIsoValue = true;
    } else if (IsModelPlotQuantityOf(kElementGeometryTypes, c)) {
      offer({ptShadings}, ptShadings);
    } else if (IsModelPlotQuantityOf(kHeightTypes, c) || IsModelPlotQuantityOf(kExtremeTypes, c)) {
      offer(nodeScalar, ptShadings);
    } else {
      // The quantity is in none of the tables. Types is empty here too, but that does not mean an
      // empty choice: Unchanged tells the caller to keep what the display has.
      result.Unchanged = true;
    }
  }
  // None of the defaults above is among the removed types, so a default stays valid in a plane
  // view. The node scalar set, for example, shrinks from four types to three as the iso areas go.
  // An unchanged choice has nothing to remove here; ApplyModelPlotTypes filters the display's own
  // set instead.
  if (plane2D && !result.Unchanged)
    for (TPlotType removed : kModelPlanePlotTypesRemoved) result.Types.erase(removed);
  return result;
}

// ---- model views ----

TDisplayManagerModel::TDisplayManagerModel(const reports::TReportInformation* displayType,
                                           const TDisplayManager* displayManager,
                                           const TDisplayManProjectData& projectData,
                                           const reports::TReportInformationList& catalogue)
    : TDisplayManagerModel(displayType, displayManager, projectData, catalogue,
                           NewModelFlagManager<reports::TFlagManagerModel>(projectData), true) {}

// The public constructor and the derived views all end up here and differ in the flag manager and
// in whether the report is validated. ModelStartReport runs before the base is constructed and so
// can use nothing but the arguments. Ownership of the flag manager moves to the base, which is why
// the body fetches it through FlagManager().
TDisplayManagerModel::TDisplayManagerModel(const reports::TReportInformation* displayType,
                                           const TDisplayManager* displayManager,
                                           const TDisplayManProjectData& projectData,
                                           const reports::TReportInformationList& catalogue,
                                           std::unique_ptr<reports::TFlagManager> flagManager, bool validateReport)
    : TDisplayManager(ModelStartReport(displayType, displayManager, projectData, catalogue, validateReport),
                      projectData, std::move(flagManager)),
      FCatalogue(catalogue) {
  if (displayManager != nullptr) {
    // The state travels through the view node both read and write, so that
    // every stored setting is taken over; the report chosen above stays.
    const reports::TReportInformation* report = DisplayType();
    // A separate copy, because loading the state below may replace the report that DisplayType()
    // points to. It stays null when no report was chosen.
    const std::unique_ptr<reports::TReportInformation> chosen =
        report != nullptr ? std::make_unique<reports::TReportInformation>() : nullptr;
    if (chosen) chosen->Assign(*report);
    pugi::xml_document document;
    displayManager->SaveToXML(document);
    LoadFromXML(document, catalogue);
    // Has to come after the load, which would otherwise put the other view's report in place of
    // the chosen one.
    SetDisplayType(chosen.get());
  }
  reports::TFlagManager* flags = FlagManager();
  // Runs after the load so that flags taken over are corrected as well: plastic-point flags from a
  // view of call type 5 go when this view has call type 1.
  flags->SetGeometryFlags(CallTypeGeometryFlags(flags->GeometryFlags(), projectData.CallType));
  // The flag may have come with the state taken over, so it is removed here at the end. Kind C is
  // not a plane kind and loses the rulers like a 3D project.
  if (!IsPlane2DProject(projectData.ProjectType)) flags->RemoveViewFlag(reports::vfRulers);
}

TScaleGroupArray TDisplayManagerModel::GetDefaultScaleGroups() const {
  return {model::sgLoadPoint,      model::sgLoadLine,         model::sgLoadArea,
          model::sgWaterLoad,      model::sgBendingMomentX,   model::sgBendingMomentY,
          model::sgBendingMomentZ, model::sgConnectivityPlot, model::sgLocalAxes};
}

// A free function on the base type, so a display that does not derive from TDisplayManagerModel
// can follow the same rules.
void ApplyModelPlotTypes(TDisplayManager& display) {
  const bool plane2D = IsPlane2DProject(display.ProjectData().ProjectType);
  const TModelPlotTypes plotTypes =
      ModelPlotTypesFor(display.DisplayType(), plane2D, runtime::IsHiddenToggleOn(kExperimentalPlotTypesToggle));
  // Written each time plot types are set for a quality quantity, so it replaces a value chosen in
  // the meantime. Other quantities leave the iso value as it is.
  if (plotTypes.QualityIsoValue) display.LegendData().SetIsoValue(0.1);
  if (!plotTypes.Unchanged) {
    display.ApplyPlotTypeSet(plotTypes.Types, plotTypes.Default);
  } else if (plane2D) {
    // The quantity keeps the plot types it has, less those a plane cannot
    // draw.
    TPlotTypeSet kept = display.PlotTypeSet();
    // The filter works on a copy, which is then applied with the current plot type as the
    // preferred one. In a project that is not plane, an unchanged quantity leads to no call at
    // all.
    for (plot::TPlotType removed : kModelPlanePlotTypesRemoved) kept.erase(removed);
    display.ApplyPlotTypeSet(kept, display.PlotType());
  }
}

// Forces and cross-section views override this, but while the constructor of this class runs, a
// virtual call lands here even for them.
void TDisplayManagerModel::SetPlotTypes() { ApplyModelPlotTypes(*this); }

// ---- forces views ----

TDisplayManagerForces::TDisplayManagerForces(const reports::TReportInformation* displayType,
                                             const TDisplayManager* displayManager,
                                             const TDisplayManProjectData& projectData,
                                             const reports::TReportInformationList& catalogue)
    : TDisplayManagerModel(displayType, displayManager, projectData, catalogue,
                           NewModelFlagManager<reports::TFlagManagerForces>(projectData), false) {
  reports::TFlagManager* flags = FlagManager();
  // Flag 52 or 54 can already be on when another view's state was taken over. That selection is
  // then left alone and none of the defaults below is added.
  if (flags->IsGeometryFlagSet(52) || flags->IsGeometryFlagSet(54)) return;
  // Forces as loads (52), gravity (45), structure forces (48), loads (46),
  // prescribed displacements (47), normal soil stresses (50), water
  // pressures (49).
  for (int flag : {52, 45, 48, 46, 47, 50, 49}) flags->AddGeometryFlag(flag);
}

// The report is not consulted: a forces view has no plot types to choose from, whatever quantity
// the report has.
void TDisplayManagerForces::SetPlotTypes() { ApplyPlotTypeSet({}, plot::ptNone); }

// The null test comes first because a view can be without a report; it then has no legend. With a
// report, the answer depends on its output type alone and not on the plot types, which are empty
// here.
bool TDisplayManagerForces::CanDisplayLegend() const {
  return DisplayType() != nullptr && DisplayType()->OutputType() == reports::otImage;
}

}  // namespace vrk::visualization
