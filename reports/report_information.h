#pragma once
// The records of the result catalogue. Every result a user can ask for (a
// plot of a quantity, a table, a name/value list) is one TReportInformation
// ("report"); reports hang in a tree of TReportCategory objects. The
// catalogue is registered once in code at start-up (report_registration.h)
// and read-only afterwards.
//
// The one derived property nearly every reader needs is a report's main
// contour type (GetMainContourType): the quantity a plot report stands for,
// from which views, legends, scale factors, curves and tables decide what
// to compute.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/contour_type_list.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/definitions/data_model_types.h"
#include "model/definitions/project_type.h"
#include "reports/flag_types.h"
#include "runtime/errors.h"

namespace vrk::reports {

// A misuse of a report (a contour operation for the wrong output type, a
// vector of fewer than three quantities) or of the catalogue's registration;
// the text says which.
class EReportException : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

// What a report produces (one byte).
enum TReportOutputType : std::uint8_t {
  otNone = 0,
  otImage = 1,          // a plot: a vector and/or scalar quantities
  otTable = 2,          // a table: the contour types are its columns
  otNameValuePair = 3,  // an information list; no contour types
  otMetafile = 4,
  otCustomForm = 5,
};
inline constexpr int kReportOutputTypeCount = 6;
using TReportOutputTypeSet = model::TEnumSet<TReportOutputType, std::uint8_t>;

class TReportInformation;

// Raised when the user picks a report in a result menu, with the menu
// entry's state-parameter index (its tag).
using TReportInformationEvent = std::function<void(TReportInformation* reportInformation, int stateParameterIndex)>;

// A keyboard shortcut as a 16-bit key code with modifier bits; 0 is none.
using TShortCut = std::uint16_t;
inline constexpr TShortCut kScShift = 0x2000;
inline constexpr TShortCut kScCtrl = 0x4000;
inline constexpr TShortCut kScAlt = 0x8000;
// Ctrl with a digit or capital-letter key ("Ctrl+3").
constexpr TShortCut CtrlKey(char key) { return static_cast<TShortCut>(kScCtrl | static_cast<unsigned char>(key)); }
// The portable text of a shortcut ("Ctrl+3", "Shift+Ctrl+F2"); empty for 0
// and for a key without a name.
std::string ShortCutToText(TShortCut shortcut);

// The x, y and z components of a vector quantity.
using TContourVectorType = std::array<model::TContourType, 3>;

// Whether "value" is in "set", where a value beyond the width of the set
// counts as not contained (sets hold 8, 16 or 32 bits).
template <typename TSet, typename TValue>
constexpr bool InSet(const TSet& set, TValue value) {
  const auto ordinal = static_cast<unsigned>(value);
  return ordinal < sizeof(set.Bits()) * 8 && ((set.Bits() >> ordinal) & 1u) != 0;
}

// A node of the category tree.
class TReportCategory {
 public:
  TReportCategory() = default;
  virtual ~TReportCategory() = default;
  TReportCategory(const TReportCategory&) = delete;
  TReportCategory& operator=(const TReportCategory&) = delete;

  // Orders categories by SortOrder, ascending: -1, 0 or 1.
  static int Comparer(const TReportCategory& left, const TReportCategory& right);

  TReportCategory* Parent() const { return FParent; }  // null at the top; not owned
  void SetParent(TReportCategory* value) { FParent = value; }
  // Untranslated identifier ("Displacements"); may be empty; other code tests it literally.
  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  const std::string& Description() const { return FDescription; }
  void SetDescription(std::string value) { FDescription = std::move(value); }
  // A top-level menu of a view's main menu.
  bool IsMainMenuItem() const { return FIsMainMenuItem; }
  void SetIsMainMenuItem(bool value) { FIsMainMenuItem = value; }
  // Opens a submenu of its own; false: its entries stand inline in the
  // parent's menu as a separated group.
  bool IsChildMenuSpawner() const { return FIsChildMenuSpawner; }
  void SetIsChildMenuSpawner(bool value) { FIsChildMenuSpawner = value; }
  std::int32_t SortOrder() const { return FSortOrder; }
  void SetSortOrder(std::int32_t value) { FSortOrder = value; }
  // Menu caption; "&" marks the accelerator letter.
  const std::string& MenuText() const { return FMenuText; }
  void SetMenuText(std::string value) { FMenuText = std::move(value); }

 private:
  TReportCategory* FParent = nullptr;
  std::string FName;
  std::string FDescription;
  bool FIsMainMenuItem = false;
  bool FIsChildMenuSpawner = true;
  std::int32_t FSortOrder = 0;
  std::string FMenuText;
};

// An owning list of categories: deleting, replacing or clearing frees them
// while OwnsObjects is true (the default).
class TReportCategoryList {
 public:
  TReportCategoryList() = default;
  ~TReportCategoryList();
  TReportCategoryList(const TReportCategoryList&) = delete;
  TReportCategoryList& operator=(const TReportCategoryList&) = delete;

  // Takes the category over (when owning) and returns it.
  TReportCategory* Add(TReportCategory* reportCategory);
  TReportCategory* Add(std::unique_ptr<TReportCategory> reportCategory) { return Add(reportCategory.release()); }
  void Clear();
  void Delete(int index);
  TReportCategory* GetItems(int index) const;
  void SetItems(int index, TReportCategory* reportCategory);
  int Count() const { return static_cast<int>(FList.size()); }
  int IndexOf(const TReportCategory* reportCategory) const;
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

 private:
  void CheckIndex(int index) const;
  std::vector<TReportCategory*> FList;
  bool FOwnsObjects = true;
};

// One report of the catalogue, or a free-standing definition (a table
// definition, a view's displayed report).
//
// Contour-type layout by output type: otImage without vector s0, s1, ...;
// otImage with vector vx, vy, vz, s0, s1, ...; otTable the columns c0, c1,
// ...; other types none. Contour operations for the wrong output type raise
// EReportException and change nothing. Reading or writing an entry beyond
// the end extends the list with ctNone, so a read can lengthen it.
class TReportInformation {
 public:
  TReportInformation() = default;
  virtual ~TReportInformation() = default;
  TReportInformation(const TReportInformation&) = delete;
  TReportInformation& operator=(const TReportInformation&) = delete;

  // Copies every field of "source"; the contour types into this report's
  // own list; category and alternative as references.
  virtual void Assign(const TReportInformation& source);
  // True when the IDs are equal; nothing else is compared.
  virtual bool IsEqual(const TReportInformation& compared) const;
  // Orders reports by SortOrder, ascending: -1, 0 or 1.
  static int Comparer(const TReportInformation& left, const TReportInformation& right);

  // A copy of the whole contour list, for any output type.
  model::TContourTypeArray GetContourTypes() const { return FContourTypes.GetArray(); }
  // The quantity the report stands for: ctNone for an empty list or a
  // vector of fewer than three entries; the first scalar of a vector report
  // with scalars; else entry 0. Ignores the output type.
  model::TContourType GetMainContourType() const;

  // Image reports only.
  bool HasVector() const;
  // Switching on inserts three ctNone entries at the front, off deletes the
  // first three.
  void SetHasVector(bool value);
  TContourVectorType VectorContour() const;
  void SetVectorContour(const TContourVectorType& value);
  bool HasScalar() const { return ScalarCount() > 0; }
  int ScalarCount() const;
  model::TContourType GetScalarContour(int index);
  void SetScalarContour(int index, model::TContourType value);

  // Table reports only.
  int ContourCount() const;
  void SetContourCount(int value);
  model::TContourType GetContourType(int index);
  void SetContourType(int index, model::TContourType value);

  // Whether the report shows one of the plastic-point kinds (its enabled
  // geometry flags hold one of the plastic-point flags).
  bool HasPlasticPoints() const;
  // The description, or the menu text, completed by the caption of the
  // main contour type (image reports with a scalar).
  std::string DescriptionWithUnits() const;
  std::string MenuTextWithUnits() const;

  TReportCategory* ReportCategory() const { return FReportCategory; }  // not owned
  void SetReportCategory(TReportCategory* value) { FReportCategory = value; }
  TReportOutputType OutputType() const { return FOutputType; }
  // A different type clears the contour list; an equal one changes nothing.
  void SetOutputType(TReportOutputType value);
  const std::string& Description() const { return FDescription; }
  void SetDescription(std::string value) { FDescription = std::move(value); }
  const std::string& MenuText() const { return FMenuText; }
  void SetMenuText(std::string value) { FMenuText = std::move(value); }
  TShortCut Shortcut() const { return FShortcut; }
  void SetShortcut(TShortCut value) { FShortcut = value; }
  // The scale-factor group whose scale applies to the plot.
  model::TScaleGroup ScaleGroup() const { return FScaleGroup; }
  void SetScaleGroup(model::TScaleGroup value) { FScaleGroup = value; }
  model::TNSPMPType DefaultNSPMPType() const { return FDefaultNSPMPType; }
  void SetDefaultNSPMPType(model::TNSPMPType value) { FDefaultNSPMPType = value; }
  bool IsAxissymetricDependent() const { return FIsAxissymetricDependent; }
  void SetIsAxissymetricDependent(bool value) { FIsAxissymetricDependent = value; }
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t value) { FID = value; }
  // The related report to fall back on; not owned.
  TReportInformation* AlternativeReportInformation() const { return FAlternativeReportInformation; }
  void SetAlternativeReportInformation(TReportInformation* value) { FAlternativeReportInformation = value; }
  bool IsStepDependent() const { return FIsStepDependent; }
  void SetIsStepDependent(bool value) { FIsStepDependent = value; }
  model::TProjectTypeSet ProjectTypeSet() const { return FProjectTypeSet; }
  void SetProjectTypeSet(model::TProjectTypeSet value) { FProjectTypeSet = value; }
  bool IsAvailableForMPM() const { return FIsAvailableForMPM; }
  void SetIsAvailableForMPM(bool value) { FIsAvailableForMPM = value; }
  model::TCallTypeSet CallTypeSet() const { return FCallTypeSet; }
  void SetCallTypeSet(model::TCallTypeSet value) { FCallTypeSet = value; }
  model::TStructureTypeSet StructureTypeSet() const { return FStructureTypeSet; }
  void SetStructureTypeSet(model::TStructureTypeSet value) { FStructureTypeSet = value; }
  model::TNSPMPTypeSet NSPMPTypeSet() const { return FNSPMPTypeSet; }
  void SetNSPMPTypeSet(model::TNSPMPTypeSet value) { FNSPMPTypeSet = value; }
  model::TSoilModelTypeSet SoilModelSet() const { return FSoilModelSet; }
  void SetSoilModelSet(model::TSoilModelTypeSet value) { FSoilModelSet = value; }
  model::TCrossSectionSet CrossSectionModeSet() const { return FCrossSectionModeSet; }
  void SetCrossSectionModeSet(model::TCrossSectionSet value) { FCrossSectionModeSet = value; }
  model::TTestableCalculationTypeSet TestableCalculationTypeSet() const { return FTestableCalculationTypeSet; }
  void SetTestableCalculationTypeSet(model::TTestableCalculationTypeSet value) { FTestableCalculationTypeSet = value; }
  const TGeometryFlagSet& EnabledGeometryFlags() const { return FEnabledGeometryFlags; }
  void SetEnabledGeometryFlags(const TGeometryFlagSet& value) { FEnabledGeometryFlags = value; }
  const TGeometryFlagSet& DisabledGeometryFlags() const { return FDisabledGeometryFlags; }
  void SetDisabledGeometryFlags(const TGeometryFlagSet& value) { FDisabledGeometryFlags = value; }
  const TGeometryFlagSet& ReadOnlyGeometryFlags() const { return FReadOnlyGeometryFlags; }
  void SetReadOnlyGeometryFlags(const TGeometryFlagSet& value) { FReadOnlyGeometryFlags = value; }
  TViewFlagSet EnabledViewFlags() const { return FEnabledViewFlags; }
  void SetEnabledViewFlags(TViewFlagSet value) { FEnabledViewFlags = value; }
  TViewFlagSet DisabledViewFlags() const { return FDisabledViewFlags; }
  void SetDisabledViewFlags(TViewFlagSet value) { FDisabledViewFlags = value; }
  TViewFlagSet ReadOnlyViewFlags() const { return FReadOnlyViewFlags; }
  void SetReadOnlyViewFlags(TViewFlagSet value) { FReadOnlyViewFlags = value; }
  std::int32_t SortOrder() const { return FSortOrder; }
  void SetSortOrder(std::int32_t value) { FSortOrder = value; }

 private:
  void RequireImage(bool applying) const;
  void RequireTable(bool applying) const;

  TReportCategory* FReportCategory = nullptr;
  TReportOutputType FOutputType = otNone;
  bool FHasVector = false;
  files::TContourTypeList FContourTypes;
  std::string FDescription;
  std::string FMenuText;
  TShortCut FShortcut = 0;
  model::TScaleGroup FScaleGroup = model::sgUndefined;
  model::TNSPMPType FDefaultNSPMPType = model::nspmpNode;
  bool FIsAxissymetricDependent = false;
  std::int32_t FID = 0;
  TReportInformation* FAlternativeReportInformation = nullptr;
  bool FIsStepDependent = false;
  model::TProjectTypeSet FProjectTypeSet;
  bool FIsAvailableForMPM = false;
  model::TCallTypeSet FCallTypeSet;
  model::TStructureTypeSet FStructureTypeSet;
  model::TNSPMPTypeSet FNSPMPTypeSet;
  model::TSoilModelTypeSet FSoilModelSet;
  model::TCrossSectionSet FCrossSectionModeSet;
  model::TTestableCalculationTypeSet FTestableCalculationTypeSet;
  TGeometryFlagSet FEnabledGeometryFlags;
  TGeometryFlagSet FDisabledGeometryFlags;
  TGeometryFlagSet FReadOnlyGeometryFlags;
  TViewFlagSet FEnabledViewFlags;
  TViewFlagSet FDisabledViewFlags;
  TViewFlagSet FReadOnlyViewFlags;
  std::int32_t FSortOrder = 0;
};

// The report a display manager shows in its view, filled by Assign from a
// catalogue entry; it owns nothing the catalogue owns.
class TDisplayReportInformation : public TReportInformation {};

// An owning list of reports.
class TReportInformationList {
 public:
  TReportInformationList() = default;
  ~TReportInformationList() = default;
  TReportInformationList(const TReportInformationList&) = delete;
  TReportInformationList& operator=(const TReportInformationList&) = delete;

  // Takes the report over and returns it.
  TReportInformation* Add(std::unique_ptr<TReportInformation> reportInformation);
  void Clear() { FList.clear(); }
  void Delete(int index);
  int Count() const { return static_cast<int>(FList.size()); }
  TReportInformation* Items(int index) const;
  // Index of the first report with that ID, -1 when none has it.
  int IndexOfID(std::int32_t id) const;

 private:
  std::vector<std::unique_ptr<TReportInformation>> FList;
};

// Owns the category list and the report list of a catalogue.
class TReportInfoManager {
 public:
  TReportInfoManager();
  virtual ~TReportInfoManager();
  TReportInfoManager(const TReportInfoManager&) = delete;
  TReportInfoManager& operator=(const TReportInfoManager&) = delete;

  TReportCategoryList& ReportCategoryList() { return *FReportCategoryList; }
  const TReportCategoryList& ReportCategoryList() const { return *FReportCategoryList; }
  TReportInformationList& ReportInformationList() { return *FReportInformationList; }
  const TReportInformationList& ReportInformationList() const { return *FReportInformationList; }

  // Frees the reports, then the categories.
  void Clear();

 private:
  std::unique_ptr<TReportCategoryList> FReportCategoryList;
  std::unique_ptr<TReportInformationList> FReportInformationList;
};

}  // namespace vrk::reports
