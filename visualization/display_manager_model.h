#pragma once
// The rules the display state of model views follows in an opened project:
// which report a new model view may show (falling back along the report's
// alternatives to report 278 "Connectivity plot") and which plastic-point
// flags a view starts with for the project's call type.

#include "reports/flag_types.h"
#include "reports/report_information.h"
#include "visualization/display_manager.h"

namespace vrk::visualization {

inline constexpr int kReportConnectivityPlotID = 278;
inline constexpr int kReportDeformedMeshID = 235;
inline constexpr int kReportQualityID = 385;
inline constexpr int kReportTableOfQualityID = 387;

// The plastic-point flag group: 40 to 44, 76 to 80, 85, 88 to 90 and 92.
reports::TGeometryFlagSet PlasticPointGeometryFlags();
inline constexpr int kElasticPointFlag = 85;

// The report a model view of the project shows when "wished" is asked for:
// in 2D the quality table becomes the quality plot; quantities the project
// cannot have (OCR-like ones without Cam-Clay or softening models, state
// parameters without user-defined models, none) become "Deformed mesh";
// then the first report along the alternatives that is available for soil,
// the call type and the cross-section type, else "Connectivity plot". Null
// when "wished" is null or the catalogue lacks a report it needs.
const reports::TReportInformation* GetValidModelDisplayType(const reports::TReportInformation* wished,
                                                            const TDisplayManProjectData& projectData,
                                                            const reports::TReportInformationList& catalogue);

// The plastic-point flags of the call type: none for meshes, previews and
// curves, the elastic points alone for mesh-point selection, every one but
// the elastic points for results. The other flags stay. Raises
// std::invalid_argument "Unexpected CallType: %d" for other call types.
reports::TGeometryFlagSet CallTypeGeometryFlags(const reports::TGeometryFlagSet& flags, model::TCallType callType);

}  // namespace vrk::visualization
