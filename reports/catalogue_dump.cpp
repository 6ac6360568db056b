#include "reports/catalogue_dump.h"

#include <sstream>

namespace vrk::reports {

namespace {

std::string Flags(const TGeometryFlagSet& set) {
  std::string text;
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag)
    if (set.Contains(flag)) text += (text.empty() ? "" : " ") + std::to_string(flag);
  return text;
}

}  // namespace

std::string DumpCatalogue(const TReportInfoManager& manager) {
  std::ostringstream out;
  const TReportCategoryList& categories = manager.ReportCategoryList();
  const auto number = [&](const TReportCategory* category) { return category ? categories.IndexOf(category) + 1 : 0; };
  for (int i = 0; i < categories.Count(); ++i) {
    const TReportCategory& c = *categories.GetItems(i);
    int level = 0;
    for (const TReportCategory* p = c.Parent(); p; p = p->Parent()) ++level;
    out << "C|" << i + 1 << '|' << level << '|' << number(c.Parent()) << '|' << c.Name() << '|' << c.Description()
        << '|' << c.MenuText() << '|' << c.SortOrder() << '|' << c.IsMainMenuItem() << '|' << c.IsChildMenuSpawner()
        << '\n';
  }
  const TReportInformationList& reports = manager.ReportInformationList();
  for (int i = 0; i < reports.Count(); ++i) {
    const TReportInformation& r = *reports.Items(i);
    out << "R|" << number(r.ReportCategory()) << '|' << r.ID() << '|' << r.MenuText() << '|' << r.Description() << '|'
        << static_cast<int>(r.OutputType()) << '|';
    bool first = true;
    for (model::TContourType type : r.GetContourTypes()) {
      out << (first ? "" : " ") << static_cast<int>(type);
      first = false;
    }
    const bool vector = r.OutputType() == otImage && r.HasVector();
    out << '|' << static_cast<int>(r.ScaleGroup()) << '|' << r.SortOrder() << '|' << r.ProjectTypeSet().Bits() << ' '
        << r.CallTypeSet().Bits() << ' ' << r.StructureTypeSet().Bits() << ' '
        << static_cast<int>(r.NSPMPTypeSet().Bits()) << ' ' << r.SoilModelSet().Bits() << ' '
        << static_cast<int>(r.CrossSectionModeSet().Bits()) << ' '
        << static_cast<int>(r.TestableCalculationTypeSet().Bits()) << '|' << r.IsStepDependent() << '|'
        << r.IsAvailableForMPM() << '|' << r.IsAxissymetricDependent() << '|' << vector << '|'
        << static_cast<int>(r.DefaultNSPMPType()) << '|' << ShortCutToText(r.Shortcut()) << '|'
        << Flags(r.EnabledGeometryFlags()) << '|' << Flags(r.DisabledGeometryFlags()) << '|'
        << Flags(r.ReadOnlyGeometryFlags()) << '|' << static_cast<int>(r.EnabledViewFlags().Bits()) << '|'
        << static_cast<int>(r.DisabledViewFlags().Bits()) << '|' << static_cast<int>(r.ReadOnlyViewFlags().Bits())
        << '|' << (r.AlternativeReportInformation() ? r.AlternativeReportInformation()->ID() : 0) << '\n';
  }
  return out.str();
}

}  // namespace vrk::reports
