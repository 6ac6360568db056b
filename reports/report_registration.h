#pragma once
// Registration of the result catalogue. InitializeOutputReports builds the
// whole catalogue in code (121 categories, 565 reports, 144 alternative
// links) into a new global manager, keeps 20 reports in the report
// variables below and prunes categories that hold nothing.
//
// It runs twice per program run: from the unit initialisation, before the
// interface language is set (English texts; the start-up consistency check
// examines this one), and again from the start-up sequence after the
// language is set (translated texts). Each run frees the previous manager
// with all its categories and reports and overwrites the report variables:
// no reference to a report may be kept across a run. Main thread only.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "reports/report_information.h"

namespace vrk::reports {

class TOutputReportInfoManager;

// The description of one report as AddReportInformation takes it.
struct TReportInitializationRecord {
  std::int32_t ID = 0;
  std::string Description;
  std::string MenuText;
  TReportOutputType OutputType = otNone;
  bool IsAvailableForNonCrossSection = false;  // kept for the record's shape; never read
  bool IsStepDependent = false;
  bool IsAxissymetricDependent = false;
  std::int32_t SortOrder = 0;
  model::TScaleGroup ScaleGroup = model::sgUndefined;
  model::TNSPMPType DefaultNSPMPType = model::nspmpNode;
  std::int32_t MenuShortcut = 0;  // the low 16 bits are the TShortCut
  bool HasVectorData = false;
  model::TProjectTypeSet ProjectTypeSet;
  bool IsAvailableForMPM = false;
  model::TCallTypeSet CallTypeSet;
  model::TStructureTypeSet StructureTypeSet;
  model::TNSPMPTypeSet NSPMPTypeSet;
  model::TSoilModelTypeSet SoilModelSet;
  model::TCrossSectionSet CrossSectionModeSet;
  model::TTestableCalculationTypeSet TestableCalculationTypeSet;
  TGeometryFlagSet EnabledGeometryFlags;
  TGeometryFlagSet DisabledGeometryFlags;
  TGeometryFlagSet ReadOnlyGeometryFlags;
  TViewFlagSet EnabledViewFlags;
  TViewFlagSet DisabledViewFlags;
  TViewFlagSet ReadOnlyViewFlags;
};

// A category with the bookkeeping of the pruning pass.
class TReportCategoryInit : public TReportCategory {
 public:
  std::int32_t FChildCount = 0;  // reports and surviving sub-categories directly below
  bool FDeleted = false;         // pruned
};

inline constexpr int kCategoryLevelCount = 10;

// Registers categories and reports into one manager, which must outlive it.
// A category of level L hangs below the category registered last at level
// L - 1; a report of level L below the category registered last at level
// L - 1 (one more than its category's level).
class TReportRegistrar {
 public:
  explicit TReportRegistrar(TReportInfoManager& manager);

  // Levels 0..9; EReportException naming a level outside. A level whose
  // parent level has no category yet gives a category without parent.
  TReportCategory* AddReportCategory(const std::string& name, const std::string& description,
                                     const std::string& menuText, int level, std::int32_t sortOrder,
                                     bool isMainMenuItem, bool isChildMenuSpawner);
  // Levels 1..10 (EReportException naming a level outside; a level with
  // no category registered above gives a report without category). Image contour types fill the vector first when the
  // record has vector data (EReportException "Data marked as vector, but less than 3 values supplied." for fewer than
  // three), then the scalars; table contour types become the columns; other output types ignore them. A failed report
  // is not added.
  TReportInformation* AddReportInformation(std::initializer_list<model::TContourType> contourTypes, int level,
                                           const TReportInitializationRecord& rec);
  TReportInformation* AddReportInformation(const model::TContourTypeArray& contourTypes, int level,
                                           const TReportInitializationRecord& rec);
  // Sets the alternative of the first report with "id" to the first report
  // with "alternativeId"; EReportException naming an ID no report has.
  void LinkAlternative(std::int32_t id, std::int32_t alternativeId);
  // Removes, bottom-up, every category that holds neither a report nor a
  // surviving sub-category.
  void FinalizeReportCategories();

  TReportCategory* LastCategoryOfLevel(int level) const;

 private:
  TReportInfoManager& FManager;
  std::array<TReportCategory*, kCategoryLevelCount> FLastCategoryOfLevel{};
};

// Builds the catalogue into a new global manager (freeing the previous one)
// and sets the report variables.
void InitializeOutputReports();
// Frees the global manager and clears the report variables.
void FinalizeOutputReports();

// The global manager; null before the first InitializeOutputReports.
TOutputReportInfoManager* OutputReportInfoManager();

// Reports of the catalogue used without a look-up; reset by every
// InitializeOutputReports.
extern TReportInformation* ReportTotalDisplacement;               // 41
extern TReportInformation* ReportSteadyStatePorePressure;         // 128
extern TReportInformation* ReportGroundwaterHead;                 // 129
extern TReportInformation* ReportDrainsTable;                     // 148
extern TReportInformation* ReportStateParameter;                  // 222
extern TReportInformation* ReportStateParameterTable;             // 223
extern TReportInformation* ReportTotalDisplacementTable;          // 225
extern TReportInformation* ReportDeformedMesh;                    // 235
extern TReportInformation* ReportConnectivityPlot;                // 278
extern TReportInformation* ReportSpringForcesTable;               // 355
extern TReportInformation* ReportMeshQuality;                     // 385
extern TReportInformation* ReportMeshQualityTable;                // 387
extern TReportInformation* ReportForcesPlot;                      // 395
extern TReportInformation* ReportNodeToNodeAnchorsTable2D;        // 424
extern TReportInformation* ReportVirtualInterfaceThicknessTable;  // 455
extern TReportInformation* ReportWellsTable;                      // 479
extern TReportInformation* ReportNodeToNodeAnchorsTable3D;        // 493
extern TReportInformation* ReportCalculatedResults;               // 527
extern TReportInformation* ReportCalculatedResultsTable;          // 528
extern TReportInformation* ReportFixedAnchorsTable;               // 550

}  // namespace vrk::reports
