#pragma once
// The contents of the result catalogue as rows: 121 categories, 565 reports
// in registration order and 144 alternative links. InitializeOutputReports
// (report_registration.h) feeds them through the registration routines;
// nothing else needs them, except tests that check the tables themselves.

#include <cstdint>
#include <span>
#include <vector>

#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/definitions/data_model_types.h"
#include "model/definitions/project_type.h"
#include "reports/flag_types.h"
#include "reports/report_information.h"

namespace vrk::reports {

struct TCategoryRow {
  int No;      // registration number, 1-based
  int Level;   // 0 at the top
  int Parent;  // registration number of the parent; 0 at the top
  const char* Name;
  const char* Description;
  const char* MenuText;
  std::int32_t SortOrder;
  bool IsMainMenuItem;
  bool IsChildMenuSpawner;
};

// The fields of a report that most reports leave at their usual value.
struct TReportRowOptions {
  bool NotStepDependent = false;
  bool NotForMPM = false;
  bool AxisymmetricOnly = false;
  bool HasVectorData = false;
  model::TNSPMPType DefaultNSPMPType = model::nspmpNode;
  TShortCut Shortcut = 0;
  TGeometryFlagSet EnabledGeometryFlags{};
  TGeometryFlagSet DisabledGeometryFlags{};
  TGeometryFlagSet ReadOnlyGeometryFlags{};
  TViewFlagSet DisabledViewFlags{};
};

struct TReportRow {
  int Category;  // registration number of the category it hangs under
  std::int32_t ID;
  const char* MenuText;
  const char* Description;
  TReportOutputType OutputType;
  std::vector<model::TContourType> ContourTypes;
  model::TScaleGroup ScaleGroup;
  std::int32_t SortOrder;
  model::TProjectTypeSet ProjectTypeSet;
  model::TCallTypeSet CallTypeSet;
  model::TStructureTypeSet StructureTypeSet;
  model::TNSPMPTypeSet NSPMPTypeSet;
  model::TSoilModelTypeSet SoilModelSet;
  model::TCrossSectionSet CrossSectionModeSet;
  model::TTestableCalculationTypeSet TestableCalculationTypeSet;
  TReportRowOptions Further;
};

struct TReportLink {
  std::int32_t ID;
  std::int32_t AlternativeID;
};

std::span<const TCategoryRow> CatalogueCategoryRows();
std::span<const TReportRow> CatalogueReportRows();
std::span<const TReportLink> CatalogueReportLinks();

}  // namespace vrk::reports
