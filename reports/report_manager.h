#pragma once
// The global report-information manager: the result catalogue with the
// look-ups the rest of the program asks (which report shows a quantity,
// which report belongs to another, which report matches a view) and the
// result menus built from it (report_menus.h).
//
// Reports are scanned in catalogue order. Main thread only.

#include <cstdint>

#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_types.h"
#include "model/definitions/project_type.h"
#include "reports/report_information.h"

namespace vrk::reports {

class TOutputReportInfoManager : public TReportInfoManager {
 public:
  // The first report of output type "outputType" whose main contour type
  // is "contourType"; else the default report of the output type
  // (ReportConnectivityPlot for images, ReportTotalDisplacementTable for
  // tables, null for the others).
  TReportInformation* FindInformationOfContourType(TReportOutputType outputType,
                                                   model::TContourType contourType) const;
  // The report of a stored or scripted choice: the first report with "id";
  // else the last report of the output type with that main contour type;
  // else the default report of the output type.
  TReportInformation* FindInformationOfContourTypeOrID(TReportOutputType outputType,
                                                       model::TContourType contourType,
                                                       std::int32_t id) const;
  // The report of another output type that belongs to "source" (the table
  // of a plot): its alternative when that fits, else the first report of
  // the source's category, then of each ancestor category, that fits the
  // project kind, call and structure types; else the default report of the
  // output type. An empty "structureTypes" matches every report.
  TReportInformation* FindRelatedInformation(TReportOutputType outputType, const TReportInformation& source,
                                             model::TProjectType projectType, model::TCallType callType,
                                             model::TStructureTypeSet structureTypes) const;
  // The first report of the output type that offers "contourType" anywhere
  // in its contour list in that situation; null when none does.
  TReportInformation* FindMatchingInformation(TReportOutputType outputType, model::TContourType contourType,
                                              model::TStructureTypeSet structureTypes,
                                              model::TProjectType projectType,
                                              model::TCallType callType) const;
};

// The default report of an output type: ReportConnectivityPlot for images,
// ReportTotalDisplacementTable for tables, null otherwise.
TReportInformation* DefaultReportOfOutputType(TReportOutputType outputType);

}  // namespace vrk::reports
