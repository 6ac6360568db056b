/*
 * Answers which catalogue report fits a wanted output type and quantity, or belongs to another
 * report, by linear scans of the manager's report list, so list order decides between several
 * candidates. Three of the look-ups end in the default report of the output type, which is null
 * for anything but images and tables, so their callers must still allow for null. The look-up for
 * a view's situation gives null instead of a default. The scans cache nothing, and the caller does
 * not own the returned report.
 */
#include "reports/report_manager.h"

#include "reports/report_registration.h"

namespace vrk::reports {

namespace {

// An empty wanted set is no restriction, but an empty offered set fails every non-empty wanted
// set.
bool SharesStructureType(model::TStructureTypeSet wanted, model::TStructureTypeSet offered) {
  return wanted.IsEmpty() || !(wanted & offered).IsEmpty();
}

}  // namespace

TReportInformation* DefaultReportOfOutputType(TReportOutputType outputType) {
  if (outputType == otImage) return ReportConnectivityPlot;
  if (outputType == otTable) return ReportTotalDisplacementTable;
  return nullptr;
}

TReportInformation* TOutputReportInfoManager::FindInformationOfContourType(TReportOutputType outputType,
                                                                           model::TContourType contourType) const {
  const TReportInformationList& reports = ReportInformationList();
  for (int i = 0; i < reports.Count(); ++i) {
    TReportInformation* report = reports.Items(i);
    if (report->OutputType() == outputType && report->GetMainContourType() == contourType) return report;
  }
  return DefaultReportOfOutputType(outputType);
}

TReportInformation* TOutputReportInfoManager::FindInformationOfContourTypeOrID(TReportOutputType outputType,
                                                                               model::TContourType contourType,
                                                                               std::int32_t id) const {
  const TReportInformationList& reports = ReportInformationList();
  TReportInformation* match = nullptr;
  for (int i = 0; i < reports.Count(); ++i) {
    TReportInformation* report = reports.Items(i);
    // The ID wins at once, even over an earlier quantity match and whatever the report's output
    // type.
    if (report->ID() == id) return report;
    // No return here, because the ID may still follow. Later matches overwrite earlier ones: with
    // quantity matches at 2 and 7 and the ID at 9 the result is report 9, and without that ID it
    // is report 7.
    if (report->OutputType() == outputType && report->GetMainContourType() == contourType) match = report;
  }
  return match ? match : DefaultReportOfOutputType(outputType);
}

TReportInformation* TOutputReportInfoManager::FindRelatedInformation(TReportOutputType outputType,
                                                                     const TReportInformation& source,
                                                                     model::TProjectType projectType,
                                                                     model::TCallType callType,
                                                                     model::TStructureTypeSet structureTypes) const {
  // The alternative is held only to the output type and structure types; project and call type are
  // not tested for it.
  if (TReportInformation* alternative = source.AlternativeReportInformation();
      alternative && alternative->OutputType() == outputType &&
      SharesStructureType(structureTypes, alternative->StructureTypeSet()))
    return alternative;
  const TReportInformationList& reports = ReportInformationList();
  const TReportCategory* category = source.ReportCategory();
  // Works outwards from the source's own category, so a nearer category beats an earlier place in
  // the list. Only reports directly in the category count, not those of its subcategories. A
  // source without a category goes straight to the default.
  while (category) {
    for (int i = 0; i < reports.Count(); ++i) {
      TReportInformation* report = reports.Items(i);
      if (report->ReportCategory() == category && report->OutputType() == outputType &&
          InSet(report->ProjectTypeSet(), projectType) && InSet(report->CallTypeSet(), callType) &&
          SharesStructureType(structureTypes, report->StructureTypeSet()))
        return report;
    }
    // A category that is its own parent would otherwise keep this loop running forever.
    if (category->Parent() == category) break;
    category = category->Parent();
  }
  return DefaultReportOfOutputType(outputType);
}

TReportInformation* TOutputReportInfoManager::FindMatchingInformation(TReportOutputType outputType,
                                                                      model::TContourType contourType,
                                                                      model::TStructureTypeSet structureTypes,
                                                                      model::TProjectType projectType,
                                                                      model::TCallType callType) const {
  const TReportInformationList& reports = ReportInformationList();
  for (int i = 0; i < reports.Count(); ++i) {
    TReportInformation* report = reports.Items(i);
    if (report->OutputType() != outputType || !InSet(report->ProjectTypeSet(), projectType) ||
        !InSet(report->CallTypeSet(), callType) || !SharesStructureType(structureTypes, report->StructureTypeSet()))
      continue;
    // Compares every entry, so a vector component or a later table column matches too, not just
    // the main contour type. GetContourTypes gives a copy, so the search cannot lengthen the
    // report's list.
    for (model::TContourType type : report->GetContourTypes())
      if (type == contourType) return report;
  }
  return nullptr;
}

}  // namespace vrk::reports
