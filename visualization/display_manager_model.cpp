#include "visualization/display_manager_model.h"

#include <stdexcept>
#include <string>

#include "model/definitions/project_type.h"

namespace vrk::visualization {

namespace {

const reports::TReportInformation* CatalogueReport(const reports::TReportInformationList& catalogue, int id) {
  const int index = catalogue.IndexOfID(id);
  return index >= 0 ? catalogue.Items(index) : nullptr;
}

// The 2D kinds whose model views draw in the plane (kind C is not one).
bool IsPlane2DProject(model::TProjectType type) {
  return type == model::pt2DKindA || type == model::pt2DKindB || type == model::pt2DKindD ||
         type == model::pt2DKindE;
}

model::TCrossSectionType ModelCrossSectionType(TCrossSectionType type) {
  switch (type) {
    case TCrossSectionType::cstVertical: return model::cstVertical;
    case TCrossSectionType::cstHorizontal: return model::cstHorizontal;
    case TCrossSectionType::cstArbitrary: return model::cstFree;
    case TCrossSectionType::cstNone: break;
  }
  return model::cstNone;
}

bool IsAvailableForModelView(const reports::TReportInformation& report, const TDisplayManProjectData& projectData) {
  return report.StructureTypeSet().Contains(model::fsSoil) && report.CallTypeSet().Contains(projectData.CallType) &&
         report.CrossSectionModeSet().Contains(ModelCrossSectionType(projectData.CrossSectionType));
}

}  // namespace

reports::TGeometryFlagSet PlasticPointGeometryFlags() {
  return {40, 41, 42, 43, 44, 76, 77, 78, 79, 80, 85, 88, 89, 90, 92};
}

const reports::TReportInformation* GetValidModelDisplayType(const reports::TReportInformation* wished,
                                                            const TDisplayManProjectData& projectData,
                                                            const reports::TReportInformationList& catalogue) {
  if (wished == nullptr) return nullptr;
  const reports::TReportInformation* report = wished;
  if (IsPlane2DProject(projectData.ProjectType) && wished->ID() == kReportTableOfQualityID) {
    report = CatalogueReport(catalogue, kReportQualityID);
  } else {
    const model::TContourType main = wished->GetMainContourType();
    const bool needsCamClayOrSoftening =
        main == model::ctIsotropicOCR || main == model::ctEquivalentIsotropicStress ||
        main == model::ctIsotropicPreconsolidationStress || main == model::ctHardParam;
    if ((needsCamClayOrSoftening && !projectData.UsesCamClayModel && !projectData.UsesSofteningModel) ||
        (main == model::ctStateParameter && !projectData.UsesUserDefinedModel) || main == model::ctUndefined ||
        main == model::ctNone)
      report = CatalogueReport(catalogue, kReportDeformedMeshID);
  }
  // The alternatives form a chain; a catalogue that loops back must not
  // hang the view.
  int steps = 0;
  for (const reports::TReportInformation* candidate = report; candidate != nullptr && steps <= catalogue.Count();
       candidate = candidate->AlternativeReportInformation(), ++steps)
    if (IsAvailableForModelView(*candidate, projectData)) return candidate;
  return CatalogueReport(catalogue, kReportConnectivityPlotID);
}

reports::TGeometryFlagSet CallTypeGeometryFlags(const reports::TGeometryFlagSet& flags, model::TCallType callType) {
  const reports::TGeometryFlagSet plastic = PlasticPointGeometryFlags();
  reports::TGeometryFlagSet wished;
  switch (static_cast<int>(callType)) {
    case 1:
    case 3:
    case 4:
    case 6:
    case 9:
      break;
    case 2:
      wished.Include(kElasticPointFlag);
      break;
    case 5:
    case 10:
    case 11:
      wished = plastic;
      wished.Exclude(kElasticPointFlag);
      break;
    default:
      throw std::invalid_argument("Unexpected CallType: " + std::to_string(static_cast<int>(callType)));
  }
  return (flags - plastic) | wished;
}

}  // namespace vrk::visualization
