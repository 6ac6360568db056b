/*
 * Implements the descriptions of reports and their categories, the lists that hold them and the
 * manager that owns both lists. A report keeps its quantities in one list whose layout depends on
 * its kind: an image with a vector has the vector in the first three entries and its scalars after
 * them, an image without one has scalars from entry 0, and a table has one entry per column. The
 * accessors for images and tables check the output type first and throw EReportException on the
 * wrong one. Changing the output type empties the list, so it has to be set before the quantities.
 */
#include "reports/report_information.h"

#include "model/definitions/contour_type_tables.h"

namespace vrk::reports {

namespace {

constexpr const char* kOnlyAvailableForTables = "Information is only available for tables.";
constexpr const char* kOnlyApplicableToTables = "Information is only applicable to tables.";
constexpr const char* kOnlyAvailableForImages = "Information is only available for images.";
constexpr const char* kOnlyApplicableToImages = "Information is only applicable to images.";
constexpr const char* kNoVectorData = "No vector data available for this image.";
constexpr const char* kVectorCannotBeApplied = "Vector data cannot be applied to this image.";

// The geometry flags that show the kinds of plastic point.
constexpr TGeometryFlagSet kPlasticPointFlags{40, 41, 42, 43, 44, 76, 77, 78, 79, 80, 85, 88, 89, 90, 92};

// Uses only "<" instead of subtracting, so that sort orders far apart cannot overflow.
template <typename T>
int CompareValues(T left, T right) {
  return left < right ? -1 : (right < left ? 1 : 0);
}

// Digits and capital letters are their own key codes; 0x70 to 0x87 give F1 to F24 (0x74 - 0x70 + 1
// = 5, so "F5"). Any other key gives an empty string, for which ShortCutToText returns no text at
// all, modifiers included.
std::string KeyName(unsigned key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x70 + 1);
  return {};
}

}  // namespace

// The low byte is the key. The modifiers come in a fixed order whatever the shortcut: F5 with Ctrl
// and Shift gives "Shift+Ctrl+F5".
std::string ShortCutToText(TShortCut shortcut) {
  const std::string key = KeyName(shortcut & 0xFFu);
  if (key.empty()) return {};
  std::string text;
  if (shortcut & kScShift) text += "Shift+";
  if (shortcut & kScCtrl) text += "Ctrl+";
  if (shortcut & kScAlt) text += "Alt+";
  return text + key;
}

// --- TReportCategory ---------------------------------------------------

int TReportCategory::Comparer(const TReportCategory& left, const TReportCategory& right) {
  return CompareValues(left.SortOrder(), right.SortOrder());
}

// --- TReportCategoryList -----------------------------------------------

TReportCategoryList::~TReportCategoryList() { Clear(); }

void TReportCategoryList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Report category index " + std::to_string(index) + " is out of bounds (count " +
                                     std::to_string(Count()) + ")");
}

// An owning list deletes what every slot points to, so a category may be added to it only once and
// must come from new.
TReportCategory* TReportCategoryList::Add(TReportCategory* reportCategory) {
  FList.push_back(reportCategory);
  return reportCategory;
}

void TReportCategoryList::Clear() {
  std::vector<TReportCategory*> doomed;
  // The list is emptied before the first delete, so it holds no dangling pointer while the
  // destructors run.
  doomed.swap(FList);
  if (FOwnsObjects)
    for (TReportCategory* category : doomed) delete category;
}

void TReportCategoryList::Delete(int index) {
  CheckIndex(index);
  TReportCategory* category = FList[static_cast<std::size_t>(index)];
  // Taken out of the list before it is freed, for the same reason as in Clear. Later categories
  // move down by one index.
  FList.erase(FList.begin() + index);
  if (FOwnsObjects) delete category;
}

TReportCategory* TReportCategoryList::GetItems(int index) const {
  CheckIndex(index);
  return FList[static_cast<std::size_t>(index)];
}

void TReportCategoryList::SetItems(int index, TReportCategory* reportCategory) {
  CheckIndex(index);
  TReportCategory*& slot = FList[static_cast<std::size_t>(index)];
  // Without this, an owning list would delete the category and then keep the pointer to it.
  if (slot == reportCategory) return;
  if (FOwnsObjects) delete slot;
  slot = reportCategory;
}

int TReportCategoryList::IndexOf(const TReportCategory* reportCategory) const {
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (FList[i] == reportCategory) return static_cast<int>(i);
  return -1;
}

// --- TReportInformation ------------------------------------------------

void TReportInformation::Assign(const TReportInformation& source) {
  // The fields are copied directly, not through the setters: SetOutputType would clear the
  // quantities and SetHasVector would shift them.
  if (&source == this) return;
  FReportCategory = source.FReportCategory;
  FOutputType = source.FOutputType;
  FHasVector = source.FHasVector;
  FContourTypes.Assign(&source.FContourTypes);
  FDescription = source.FDescription;
  FMenuText = source.FMenuText;
  FShortcut = source.FShortcut;
  FScaleGroup = source.FScaleGroup;
  FDefaultNSPMPType = source.FDefaultNSPMPType;
  FIsAxissymetricDependent = source.FIsAxissymetricDependent;
  // The copy takes over the identity as well, so IsEqual holds between it and the source
  // afterwards.
  FID = source.FID;
  FAlternativeReportInformation = source.FAlternativeReportInformation;
  FIsStepDependent = source.FIsStepDependent;
  FProjectTypeSet = source.FProjectTypeSet;
  FIsAvailableForMPM = source.FIsAvailableForMPM;
  FCallTypeSet = source.FCallTypeSet;
  FStructureTypeSet = source.FStructureTypeSet;
  FNSPMPTypeSet = source.FNSPMPTypeSet;
  FSoilModelSet = source.FSoilModelSet;
  FCrossSectionModeSet = source.FCrossSectionModeSet;
  FTestableCalculationTypeSet = source.FTestableCalculationTypeSet;
  FEnabledGeometryFlags = source.FEnabledGeometryFlags;
  FDisabledGeometryFlags = source.FDisabledGeometryFlags;
  FReadOnlyGeometryFlags = source.FReadOnlyGeometryFlags;
  FEnabledViewFlags = source.FEnabledViewFlags;
  FDisabledViewFlags = source.FDisabledViewFlags;
  FReadOnlyViewFlags = source.FReadOnlyViewFlags;
  FSortOrder = source.FSortOrder;
}

// Only the ID counts: two reports with different texts or quantities are equal when their IDs are.
bool TReportInformation::IsEqual(const TReportInformation& compared) const { return FID == compared.FID; }

int TReportInformation::Comparer(const TReportInformation& left, const TReportInformation& right) {
  return CompareValues(left.SortOrder(), right.SortOrder());
}

// The quantity that stands for the whole report: the first scalar if there is one, else the first
// entry of the vector. With a vector, five entries give types[3], exactly three give types[0], and
// fewer than three give ctNone, as an empty list does. It does not check the output type, so it
// works for tables too, where it gives the first column.
model::TContourType TReportInformation::GetMainContourType() const {
  const model::TContourTypeArray types = FContourTypes.GetArray();
  if (types.empty()) return model::ctNone;
  if (FHasVector) {
    if (types.size() < 3) return model::ctNone;
    if (types.size() > 3) return types[3];
  }
  return types[0];
}

// "applying" only chooses the message: true when a setter calls, false when a value is read.
void TReportInformation::RequireImage(bool applying) const {
  if (FOutputType != otImage) throw EReportException(applying ? kOnlyApplicableToImages : kOnlyAvailableForImages);
}

void TReportInformation::RequireTable(bool applying) const {
  if (FOutputType != otTable) throw EReportException(applying ? kOnlyApplicableToTables : kOnlyAvailableForTables);
}

bool TReportInformation::HasVector() const {
  RequireImage(false);
  return FHasVector;
}

void TReportInformation::SetHasVector(bool value) {
  RequireImage(true);
  // Setting true twice would otherwise insert a second group of three entries.
  if (value == FHasVector) return;
  FHasVector = value;
  if (value) {
    // Scalars already set move up by three, so scalar 0 goes from entry 0 to entry 3, where
    // GetScalarContour then looks for it.
    for (int i = 0; i < 3; ++i) FContourTypes.Insert(0, model::ctNone);
  } else {
    // Drops the vector entries at the front, which moves the scalars back to entry 0; the count
    // check ends the loop early on a list shorter than three.
    for (int i = 0; i < 3 && FContourTypes.Count() > 0; ++i) FContourTypes.Delete(0);
  }
}

TContourVectorType TReportInformation::VectorContour() const {
  RequireImage(false);
  if (!FHasVector) throw EReportException(kNoVectorData);
  // Reading the vector of a list shorter than three entries sees ctNone
  // where the list has no entry, as an extending read would.
  const model::TContourTypeArray types = FContourTypes.GetArray();
  TContourVectorType vector{model::ctNone, model::ctNone, model::ctNone};
  for (std::size_t i = 0; i < 3 && i < types.size(); ++i) vector[i] = types[i];
  return vector;
}

void TReportInformation::SetVectorContour(const TContourVectorType& value) {
  RequireImage(true);
  // SetHasVector(true) has to come first, as it makes the three entries at the front; without them
  // the values would overwrite scalars.
  if (!FHasVector) throw EReportException(kVectorCannotBeApplied);
  for (int i = 0; i < 3; ++i) FContourTypes.SetItems(i, value[static_cast<std::size_t>(i)]);
}

int TReportInformation::ScalarCount() const {
  RequireImage(false);
  // Five entries with a vector leave 2 scalars; a list of two would give -1, which is returned as
  // 0.
  const int count = FContourTypes.Count() - (FHasVector ? 3 : 0);
  return count < 0 ? 0 : count;
}

model::TContourType TReportInformation::GetScalarContour(int index) {
  RequireImage(false);
  // "index" counts scalars, not entries: with a vector, scalar 1 is entry 4.
  return FContourTypes.GetItems(FHasVector ? index + 3 : index);
}

void TReportInformation::SetScalarContour(int index, model::TContourType value) {
  RequireImage(true);
  FContourTypes.SetItems(FHasVector ? index + 3 : index, value);
}

int TReportInformation::ContourCount() const {
  RequireTable(false);
  return FContourTypes.Count();
}

void TReportInformation::SetContourCount(int value) {
  // Shrinking drops columns from the end and growing appends ctNone, so the columns that remain
  // keep their index and quantity. A negative value empties the list.
  RequireTable(true);
  while (FContourTypes.Count() > value && FContourTypes.Count() > 0) FContourTypes.Delete(FContourTypes.Count() - 1);
  while (FContourTypes.Count() < value) FContourTypes.Add(model::ctNone);
}

model::TContourType TReportInformation::GetContourType(int index) {
  RequireTable(false);
  return FContourTypes.GetItems(index);
}

void TReportInformation::SetContourType(int index, model::TContourType value) {
  RequireTable(true);
  FContourTypes.SetItems(index, value);
}

void TReportInformation::SetOutputType(TReportOutputType value) {
  if (value == FOutputType) return;
  FOutputType = value;
  // The entries mean different things in an image and in a table, so none are carried over.
  // Setting the same type again returns above and keeps them.
  FContourTypes.Clear();
}

bool TReportInformation::HasPlasticPoints() const { return !(FEnabledGeometryFlags & kPlasticPointFlags).IsEmpty(); }

std::string TReportInformation::DescriptionWithUnits() const {
  // Tables, and images without a scalar, have no single quantity whose caption could be added.
  if (FOutputType != otImage || !HasScalar()) return FDescription;
  const model::TContourType main = GetMainContourType();
  const std::string& caption = model::ContourTypeCaptions()[main];
  if (FDescription.empty()) return caption;
  // Avoids a trailing blank and a caption given twice; plastic points keep the plain description.
  if (caption.empty() || FDescription == caption || main == model::ctPlasticPoint) return FDescription;
  return FDescription + " " + caption;
}

std::string TReportInformation::MenuTextWithUnits() const {
  if (FOutputType != otImage || !HasScalar()) return FMenuText;
  const model::TContourType main = GetMainContourType();
  const std::string& caption = model::ContourTypeCaptions()[main];
  // A menu text equal to the caption is not repeated, and an empty one is replaced by it.
  if (FMenuText.empty() || FMenuText == caption) return caption;
  if (main == model::ctPlasticPoint) return FDescription;
  return FMenuText + " " + caption;
}

// --- TReportInformationList --------------------------------------------

TReportInformation* TReportInformationList::Add(std::unique_ptr<TReportInformation> reportInformation) {
  FList.push_back(std::move(reportInformation));
  // The pointer stays valid when the list grows, since only the unique_ptr moves; it ends with
  // Delete or Clear.
  return FList.back().get();
}

void TReportInformationList::Delete(int index) {
  (void)Items(index);
  // Items has already thrown for a bad index, which erase itself does not check. Erasing frees the
  // report.
  FList.erase(FList.begin() + index);
}

TReportInformation* TReportInformationList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Report index " + std::to_string(index) + " is out of bounds (count " +
                                     std::to_string(Count()) + ")");
  return FList[static_cast<std::size_t>(index)].get();
}

// Searches from the front, so among reports with the same ID the first is found; -1 when there is
// none.
int TReportInformationList::IndexOfID(std::int32_t id) const {
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (FList[i]->ID() == id) return static_cast<int>(i);
  return -1;
}

// --- TReportInfoManager ------------------------------------------------

TReportInfoManager::TReportInfoManager()
    : FReportCategoryList(std::make_unique<TReportCategoryList>()),
      FReportInformationList(std::make_unique<TReportInformationList>()) {}

TReportInfoManager::~TReportInfoManager() {
  // Reports refer to categories, so they are freed first; Clear keeps the same order.
  FReportInformationList.reset();
  FReportCategoryList.reset();
}

// Both lists stay usable and can be filled again, but pointers to the reports they held are no
// longer valid.
void TReportInfoManager::Clear() {
  FReportInformationList->Clear();
  FReportCategoryList->Clear();
}

}  // namespace vrk::reports
