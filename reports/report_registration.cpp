/*
 * Turns the catalogue's category, report and link rows into objects held by one global manager.
 * InitializeOutputReports walks the report rows and, through TReportRegistrar, adds the categories
 * due before a report and then the report itself, so the order of the rows decides what hangs
 * below what. The registrar's array of the last category per level carries that position from one
 * call to the next. Links come after the reports because they look up both ends by ID, and pruning
 * comes last because it counts what was registered. The report variables are plain pointers into
 * the manager's reports and are cleared before the manager is freed.
 */
#include "reports/report_registration.h"

#include <memory>
#include <string>

#include "reports/catalogue_rows.h"
#include "reports/report_manager.h"
#include "runtime/translation.h"

namespace vrk::reports {

TReportInformation* ReportTotalDisplacement = nullptr;
TReportInformation* ReportSteadyStatePorePressure = nullptr;
TReportInformation* ReportGroundwaterHead = nullptr;
TReportInformation* ReportDrainsTable = nullptr;
TReportInformation* ReportStateParameter = nullptr;
TReportInformation* ReportStateParameterTable = nullptr;
TReportInformation* ReportTotalDisplacementTable = nullptr;
TReportInformation* ReportDeformedMesh = nullptr;
TReportInformation* ReportConnectivityPlot = nullptr;
TReportInformation* ReportSpringForcesTable = nullptr;
TReportInformation* ReportMeshQuality = nullptr;
TReportInformation* ReportMeshQualityTable = nullptr;
TReportInformation* ReportForcesPlot = nullptr;
TReportInformation* ReportNodeToNodeAnchorsTable2D = nullptr;
TReportInformation* ReportVirtualInterfaceThicknessTable = nullptr;
TReportInformation* ReportWellsTable = nullptr;
TReportInformation* ReportNodeToNodeAnchorsTable3D = nullptr;
TReportInformation* ReportCalculatedResults = nullptr;
TReportInformation* ReportCalculatedResultsTable = nullptr;
TReportInformation* ReportFixedAnchorsTable = nullptr;

namespace {

// A function-local static is constructed on the first call, so the manager can be reached during
// start-up whatever the order in which other globals are initialised.
std::unique_ptr<TOutputReportInfoManager>& GlobalManager() {
  static std::unique_ptr<TOutputReportInfoManager> manager;
  return manager;
}

// Pairs a report ID with the address of its variable, so that one loop can set the variables and
// another can clear them.
struct TReportVariable {
  std::int32_t ID;
  TReportInformation** Variable;
};

// A new report variable needs an entry here; without one it is neither filled during registration
// nor cleared before its report is freed.
const TReportVariable kReportVariables[] = {
    {41, &ReportTotalDisplacement},
    {128, &ReportSteadyStatePorePressure},
    {129, &ReportGroundwaterHead},
    {148, &ReportDrainsTable},
    {222, &ReportStateParameter},
    {223, &ReportStateParameterTable},
    {225, &ReportTotalDisplacementTable},
    {235, &ReportDeformedMesh},
    {278, &ReportConnectivityPlot},
    {355, &ReportSpringForcesTable},
    {385, &ReportMeshQuality},
    {387, &ReportMeshQualityTable},
    {395, &ReportForcesPlot},
    {424, &ReportNodeToNodeAnchorsTable2D},
    {455, &ReportVirtualInterfaceThicknessTable},
    {479, &ReportWellsTable},
    {493, &ReportNodeToNodeAnchorsTable3D},
    {527, &ReportCalculatedResults},
    {528, &ReportCalculatedResultsTable},
    {550, &ReportFixedAnchorsTable},
};

void ClearReportVariables() {
  for (const TReportVariable& variable : kReportVariables) *variable.Variable = nullptr;
}

// The cast is unchecked. It holds because AddReportCategory creates its categories as
// TReportCategoryInit; a plain TReportCategory in the manager's list would make the pruning pass
// undefined.
TReportCategoryInit& AsInit(TReportCategory* category) { return static_cast<TReportCategoryInit&>(*category); }

}  // namespace

// --- TReportRegistrar ----------------------------------------------------

TReportRegistrar::TReportRegistrar(TReportInfoManager& manager) : FManager(manager) {}

// Gives null for a valid level at which nothing has been registered yet.
TReportCategory* TReportRegistrar::LastCategoryOfLevel(int level) const {
  if (level < 0 || level >= kCategoryLevelCount)
    throw EReportException("Category level " + std::to_string(level) + " is outside 0..9");
  return FLastCategoryOfLevel[static_cast<std::size_t>(level)];
}

TReportCategory* TReportRegistrar::AddReportCategory(const std::string& name, const std::string& description,
                                                     const std::string& menuText, int level, std::int32_t sortOrder,
                                                     bool isMainMenuItem, bool isChildMenuSpawner) {
  if (level < 0 || level >= kCategoryLevelCount)
    throw EReportException("Category \"" + name + "\" has level " + std::to_string(level) + ", outside 0..9");
  auto category = std::make_unique<TReportCategoryInit>();
  category->SetName(name);
  category->SetDescription(description);
  category->SetMenuText(menuText);
  category->SetIsMainMenuItem(isMainMenuItem);
  category->SetSortOrder(sortOrder);
  category->SetIsChildMenuSpawner(isChildMenuSpawner);
  // Entries of deeper levels are not reset when a shallower category arrives. After a new level 1
  // category, a level 3 row without its own level 2 row before it would still hang below the level
  // 2 category of the previous branch.
  if (level > 0) category->SetParent(FLastCategoryOfLevel[static_cast<std::size_t>(level - 1)]);
  // The raw pointer is taken before the move below empties the unique_ptr; moving ownership does
  // not move the object itself.
  FLastCategoryOfLevel[static_cast<std::size_t>(level)] = category.get();
  return FManager.ReportCategoryList().Add(std::move(category));
}

TReportInformation* TReportRegistrar::AddReportInformation(std::initializer_list<model::TContourType> contourTypes,
                                                           int level, const TReportInitializationRecord& rec) {
  return AddReportInformation(model::TContourTypeArray(contourTypes), level, rec);
}

TReportInformation* TReportRegistrar::AddReportInformation(const model::TContourTypeArray& contourTypes, int level,
                                                           const TReportInitializationRecord& rec) {
  // The report level is one more than the index used below: level 1 reads entry 0 and level 10
  // reads entry 9, the last one.
  if (level < 1 || level > kCategoryLevelCount)
    throw EReportException("Report " + std::to_string(rec.ID) + " has level " + std::to_string(level) +
                           ", outside 1..10");
  // Ownership stays here until Add at the end, so an exception on the way frees the half-filled
  // report.
  auto report = std::make_unique<TReportInformation>();
  report->SetDescription(rec.Description);
  report->SetMenuText(rec.MenuText);
  report->SetOutputType(rec.OutputType);
  report->SetReportCategory(FLastCategoryOfLevel[static_cast<std::size_t>(level - 1)]);
  report->SetSortOrder(rec.SortOrder);
  report->SetScaleGroup(rec.ScaleGroup);
  // The mask drops everything above the low 16 bits, so 0x14051 would become 0x4051.
  report->SetShortcut(static_cast<TShortCut>(rec.MenuShortcut & 0xFFFF));
  report->SetDefaultNSPMPType(rec.DefaultNSPMPType);
  report->SetIsAxissymetricDependent(rec.IsAxissymetricDependent);
  report->SetID(rec.ID);
  report->SetIsStepDependent(rec.IsStepDependent);
  report->SetProjectTypeSet(rec.ProjectTypeSet);
  report->SetIsAvailableForMPM(rec.IsAvailableForMPM);
  report->SetCallTypeSet(rec.CallTypeSet);
  report->SetStructureTypeSet(rec.StructureTypeSet);
  report->SetNSPMPTypeSet(rec.NSPMPTypeSet);
  report->SetSoilModelSet(rec.SoilModelSet);
  report->SetCrossSectionModeSet(rec.CrossSectionModeSet);
  report->SetTestableCalculationTypeSet(rec.TestableCalculationTypeSet);
  report->SetEnabledGeometryFlags(rec.EnabledGeometryFlags);
  report->SetDisabledGeometryFlags(rec.DisabledGeometryFlags);
  report->SetReadOnlyGeometryFlags(rec.ReadOnlyGeometryFlags);
  report->SetEnabledViewFlags(rec.EnabledViewFlags);
  report->SetDisabledViewFlags(rec.DisabledViewFlags);
  report->SetReadOnlyViewFlags(rec.ReadOnlyViewFlags);

  const int count = static_cast<int>(contourTypes.size());
  if (rec.OutputType == otImage) {
    report->SetHasVector(rec.HasVectorData);
    int first = 0;
    if (rec.HasVectorData) {
      // Checked before the first three elements are read. With five types and vector data, types 0
      // to 2 form the vector and types 3 and 4 become scalars 0 and 1; without vector data, all
      // five become scalars 0 to 4.
      if (count < 3) throw EReportException("Data marked as vector, but less than 3 values supplied.");
      report->SetVectorContour({contourTypes[0], contourTypes[1], contourTypes[2]});
      first = 3;
    }
    for (int i = first; i < count; ++i) report->SetScalarContour(i - first, contourTypes[static_cast<std::size_t>(i)]);
  } else if (rec.OutputType == otTable) {
    report->SetContourCount(count);
    for (int i = 0; i < count; ++i) report->SetContourType(i, contourTypes[static_cast<std::size_t>(i)]);
  }
  return FManager.ReportInformationList().Add(std::move(report));
}

void TReportRegistrar::LinkAlternative(std::int32_t id, std::int32_t alternativeId) {
  const TReportInformationList& reports = FManager.ReportInformationList();
  // The link goes one way; a link back needs a call of its own. Both IDs are resolved before
  // anything is set, and if neither exists the message names the first.
  const int index = reports.IndexOfID(id);
  const int alternativeIndex = reports.IndexOfID(alternativeId);
  if (index < 0 || alternativeIndex < 0)
    throw EReportException("Alternative link " + std::to_string(id) + " -> " + std::to_string(alternativeId) +
                           ": no report has ID " + std::to_string(index < 0 ? id : alternativeId));
  reports.Items(index)->SetAlternativeReportInformation(reports.Items(alternativeIndex));
}

// Marks empty categories until a pass finds no more, then deletes the marked ones.
// FLastCategoryOfLevel is not updated, so registration must be finished before this call.
void TReportRegistrar::FinalizeReportCategories() {
  TReportCategoryList& categories = FManager.ReportCategoryList();
  const TReportInformationList& reports = FManager.ReportInformationList();
  for (int i = 0; i < categories.Count(); ++i) AsInit(categories.GetItems(i)).FDeleted = false;
  bool changed = true;
  while (changed) {
    changed = false;
    // Counts are rebuilt from zero in each pass, leaving out categories already marked, so nothing
    // carries over from the pass before.
    for (int i = 0; i < categories.Count(); ++i) AsInit(categories.GetItems(i)).FChildCount = 0;
    for (int i = 0; i < categories.Count(); ++i) {
      TReportCategoryInit& category = AsInit(categories.GetItems(i));
      if (!category.FDeleted && category.Parent()) ++AsInit(category.Parent()).FChildCount;
    }
    for (int i = 0; i < reports.Count(); ++i) {
      TReportCategory* category = reports.Items(i)->ReportCategory();
      if (category && !AsInit(category).FDeleted) ++AsInit(category).FChildCount;
    }
    // Going backwards meets children before their parents when the list keeps registration order.
    // For a chain A, B, C without reports the counts are 1, 1, 0: C is marked and lowers B to 0,
    // then B lowers A to 0, all in one pass. In another order the outer loop repeats until nothing
    // changes.
    for (int i = categories.Count() - 1; i >= 0; --i) {
      TReportCategoryInit& category = AsInit(categories.GetItems(i));
      if (category.FChildCount == 0 && !category.FDeleted) {
        category.FDeleted = true;
        if (category.Parent()) --AsInit(category.Parent()).FChildCount;
        changed = true;
      }
    }
  }
  // Deletion waits until marking is done, because marking follows parent pointers. Running from
  // the end keeps the remaining indexes valid. A category with a report has a count of at least 1
  // and is never marked, so no report loses its category here.
  for (int i = categories.Count() - 1; i >= 0; --i)
    if (AsInit(categories.GetItems(i)).FDeleted) categories.Delete(i);
}

// --- InitializeOutputReports ---------------------------------------------

TOutputReportInfoManager* OutputReportInfoManager() { return GlobalManager().get(); }

void FinalizeOutputReports() {
  ClearReportVariables();
  GlobalManager().reset();
}

void InitializeOutputReports() {
  ClearReportVariables();
  // Freed explicitly before the new manager is made, so the old and the new catalogue do not exist
  // side by side.
  GlobalManager().reset();
  GlobalManager() = std::make_unique<TOutputReportInfoManager>();
  TReportRegistrar registrar(*GlobalManager());

  const std::span<const TCategoryRow> categories = CatalogueCategoryRows();
  std::size_t nextCategory = 0;
  // Categories are registered just before the first report below them, so
  // that every report finds its category as the last one of its level.
  const auto registerCategoriesUpTo = [&](int number) {
    // The cursor moves forward across calls, so a row is registered once. If row 4 is next and a
    // report asks for category 7, rows 4 to 7 are added; this relies on ascending numbers.
    while (nextCategory < categories.size() && categories[nextCategory].No <= number) {
      const TCategoryRow& row = categories[nextCategory++];
      // Inline groups show their texts only as group names; only categories
      // with a menu of their own are translated.
      const auto text = [&](const char* source) {
        return row.IsChildMenuSpawner ? runtime::TranslateUiText(source) : std::string(source);
      };
      registrar.AddReportCategory(row.Name, text(row.Description), text(row.MenuText), row.Level, row.SortOrder,
                                  row.IsMainMenuItem, row.IsChildMenuSpawner);
    }
  };

  // One record serves all rows, so a field that differs between reports must be assigned in every
  // round, or it keeps the value of the row before.
  TReportInitializationRecord rec;
  for (const TReportRow& row : CatalogueReportRows()) {
    registerCategoriesUpTo(row.Category);
    // Category numbers start at 1 and must match the position in the table: category 1 is element
    // 0.
    const TCategoryRow& category = categories[static_cast<std::size_t>(row.Category - 1)];
    rec.ID = row.ID;
    rec.Description = runtime::TranslateUiText(row.Description);
    rec.MenuText = runtime::TranslateUiText(row.MenuText);
    rec.OutputType = row.OutputType;
    // The row flags name the exceptions, so a row that leaves NotStepDependent unset yields a
    // step-dependent report; NotForMPM below is inverted in the same way.
    rec.IsStepDependent = !row.Further.NotStepDependent;
    rec.IsAxissymetricDependent = row.Further.AxisymmetricOnly;
    rec.SortOrder = row.SortOrder;
    rec.ScaleGroup = row.ScaleGroup;
    rec.DefaultNSPMPType = row.Further.DefaultNSPMPType;
    rec.MenuShortcut = row.Further.Shortcut;
    rec.HasVectorData = row.Further.HasVectorData;
    rec.ProjectTypeSet = row.ProjectTypeSet;
    rec.IsAvailableForMPM = !row.Further.NotForMPM;
    rec.CallTypeSet = row.CallTypeSet;
    rec.StructureTypeSet = row.StructureTypeSet;
    rec.NSPMPTypeSet = row.NSPMPTypeSet;
    rec.SoilModelSet = row.SoilModelSet;
    rec.CrossSectionModeSet = row.CrossSectionModeSet;
    rec.TestableCalculationTypeSet = row.TestableCalculationTypeSet;
    rec.EnabledGeometryFlags = row.Further.EnabledGeometryFlags;
    rec.DisabledGeometryFlags = row.Further.DisabledGeometryFlags;
    rec.ReadOnlyGeometryFlags = row.Further.ReadOnlyGeometryFlags;
    rec.EnabledViewFlags = TViewFlagSet{};
    rec.DisabledViewFlags = row.Further.DisabledViewFlags;
    rec.ReadOnlyViewFlags = TViewFlagSet{};
    // A report in a level 2 category is passed level 3, which makes the registrar read entry 2,
    // the category just registered. Report rows must therefore be grouped in category order; a row
    // returning to an earlier category would land in the latest one of that level.
    TReportInformation* report = registrar.AddReportInformation(row.ContourTypes, category.Level + 1, rec);
    // Most IDs match no entry and set nothing.
    for (const TReportVariable& variable : kReportVariables)
      if (variable.ID == row.ID) *variable.Variable = report;
  }
  // Adds the categories numbered after the last report's. No report follows them, so the pruning
  // below removes them again. With an empty table the bound 0 is never used.
  registerCategoriesUpTo(categories.empty() ? 0 : categories.back().No);

  // Links wait until all reports exist, since an alternative may be registered after the report
  // that refers to it.
  for (const TReportLink& link : CatalogueReportLinks()) registrar.LinkAlternative(link.ID, link.AlternativeID);
  registrar.FinalizeReportCategories();
}

}  // namespace vrk::reports
