/*
 * Builds the strings that name a structural-forces view, from the arguments alone, with no state
 * kept between calls. The contour title has the form that the description takes as its last part,
 * and the unit text depends on the point-force test.
 */
#include "visualization/structural_forces_texts.h"

#include "model/definitions/contour_type_tables.h"

namespace vrk::visualization {

std::string StructuralForcesKindText(bool is3D) {
  return is3D ? kStructuralForces3DKindText : kStructuralForces2DKindText;
}

std::string StructuralForcesContourTitle(const reports::TOutputReportInfoManager& catalogue,
                                         model::TContourType contourType) {
  // The blank before the caption is added in either case, so a null report gives a title that
  // starts with a blank.
  const reports::TReportInformation* report = catalogue.FindInformationOfContourType(reports::otImage, contourType);
  const std::string description = report != nullptr ? report->Description() : std::string();
  return description + " " + model::ContourTypeCaptions()[contourType];
}

bool IsStructuralForcesPointForce(model::TContourType contourType) {
  return contourType == model::ctPlaneStructureQ23 || contourType == model::ctPlaneStructureQ13 ||
         contourType == model::ct2DNx;
}

std::string StructuralForcesUnitText(model::TContourType contourType, const results::TDataModel& dataModel) {
  // Tested first, so the data model's own unit is not asked for these quantities.
  if (IsStructuralForcesPointForce(contourType)) return dataModel.GenInfo().UnitTypeToString(model::utPointForce);
  return dataModel.GetUnit(contourType);
}

std::string StructuralForcesDescription(const std::string& callTypeName, const std::string& kindText,
                                        const std::string& phaseStepDescription, const std::string& contourTitle) {
  std::string result = callTypeName + ", " + kindText;
  // Only this part may drop out along with its comma: "A", "B", "" and "D" give "A, B, D".
  if (!phaseStepDescription.empty()) result += ", " + phaseStepDescription;
  return result + ", " + contourTitle;
}

}  // namespace vrk::visualization
