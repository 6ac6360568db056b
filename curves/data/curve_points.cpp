/*
 * Keeps the curve points of a project in six observed lists, one for each point type and origin,
 * and finds, names, captions and synchronises them. AddPoint builds a point around a clone of the
 * given position, attaches the shared observer and passes ownership to the list that GetPoints
 * selects. What that observer reports goes to the OnCurvePointsChanged handlers. SyncCurvePoints
 * brings one list in line with a selection. A point gets its name in InitializeNewObject, from
 * what its constructor set aside.
 */
#include "curves/data/curve_points.h"

#include <algorithm>
#include <cmath>

#include "curves/curves_errors.h"
#include "curves/data/curve_point_picking.h"
#include "model/definitions/curve_point_types.h"
#include "model/structures/structure.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/unique_id.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/format_settings.h"
#include "runtime/translation.h"

namespace vrk::curves {

namespace {

// Indexed by the numeric value of the point type, so the order must follow the enumeration;
// CurvePointTypeCaption checks the range first.
constexpr const char* kCurvePointTypeEnglish[3] = {"Node", "Stress point", "Material point"};
constexpr const char* kCurvePointOriginEnglish[2] = {"Precalc", "Postcalc"};

// Puts a backslash before an underscore, caret, hash or backslash, so "CN_1" becomes "CN\_1";
// other characters pass unchanged.
std::string EscapeRichText(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '_' || c == '^' || c == '#' || c == '\\') result.push_back('\\');
    result.push_back(c);
  }
  return result;
}

}  // namespace

// Both post-calculation modes share one origin. A mode without an origin, nsmNone among them,
// raises ECurvesError, so callers have to sort it out beforehand.
model::TCurvePointCalcOrigin NodeSelectionModeToCalcOrigin(TNodeSelectionMode mode) {
  switch (mode) {
    case nsmPreCalc: return model::cpcoPreCalc;
    case nsmPostCalc:
    case nsmPostCalcStructures: return model::cpcoPostCalc;
    default: break;
  }
  throw ECurvesError(runtime::FormatDot("Invalid TNodeSelectionMode: %d", {static_cast<int>(mode)}));
}

std::string CurvePointTypeCaption(model::TCurvePointType type) {
  if (type > model::cptMaterialPoint)
    throw ECurvesError(runtime::FormatDot("Invalid curve point type: %d.", {static_cast<int>(type)}));
  return runtime::TranslateUiText(kCurvePointTypeEnglish[type]);
}

// Every origin other than cpcoPreCalc counts as post-calculation, the same rule by which GetPoints
// chooses a list.
std::string CurvePointCalcOriginCaption(model::TCurvePointCalcOrigin origin) {
  return runtime::TranslateUiText(kCurvePointOriginEnglish[origin == model::cpcoPreCalc ? 0 : 1]);
}

// ---- a curve point ----

TCurvePoint::TCurvePoint(objectmodel::TVrkObjectManager* objectManager) : TVrkObservableObject(objectManager) {}

// The position is cloned, so the caller keeps its own. The reserved names are held by address
// only: the set must stay alive until InitializeNewObject has used it.
TCurvePoint::TCurvePoint(objectmodel::TVrkObjectManager* objectManager,
                         const std::set<std::string>& reservedObjectNames, bool is3D,
                         model::TCurvePointCalcOrigin origin, const model::TNodeStressPoint* point,
                         const std::string& identification, const std::string& name, const std::string& uniqueID)
    : TVrkObservableObject(objectManager),
      FPoint(point != nullptr ? point->Clone() : nullptr),
      FOrigin(origin),
      FIs3D(is3D),
      FIdentification(identification) {
  if (!uniqueID.empty()) {
    // A GUID that cannot be read, or that another object already holds,
    // would break identity look-ups: the point keeps its own new one.
    try {
      const objectmodel::TUniqueID id = objectmodel::TUniqueID::FromText(uniqueID);
      if (!id.IsEmpty() && !DefaultUIDRegister().HasID(id)) SetUniqueID(id);
    } catch (const std::exception&) {
    }
  }
  FPendingName = name;
  FReservedNames = &reservedObjectNames;
}

TCurvePoint::~TCurvePoint() = default;

void TCurvePoint::InitializeNewObject() {
  TVrkObservableObject::InitializeNewObject();
  // A point made with the short constructor has no position and stays without a generated name.
  if (FPoint == nullptr) return;
  if (!FPendingName.empty()) SetName(FPendingName);
  // Reading the name back shows whether SetName took it unchanged; if not, or if none was given, a
  // generated name replaces it.
  if (GetName() != FPendingName || FPendingName.empty()) {
    static const std::set<std::string> kNoNames;
    SetName(
        GenerateCurvePointName(ObjectManager(), FReservedNames != nullptr ? *FReservedNames : kNoNames, PointType()));
    // The name as read and its replacement are kept as a pair, so that GetIdentification and
    // StoredName can still return the original.
    if (!FPendingName.empty()) {
      FNameAsRead = FPendingName;
      FGeneratedName = GetName();
    }
  }
  // In a 2D project the Z coordinate is neither shown nor editable.
  if (!FIs3D) Property(ZProperty).SetPublishedAndEditable(false);
  // The set belongs to the caller and may be gone after this, so the pointer is dropped.
  FReservedNames = nullptr;
}

std::string TCurvePoint::GenerateCurvePointName(objectmodel::TVrkObjectManager* manager,
                                                const std::set<std::string>& reservedObjectNames,
                                                model::TCurvePointType type) {
  const char* prefix = nullptr;
  switch (type) {
    case model::cptNode: prefix = "CN_"; break;
    case model::cptStressPoint: prefix = "CS_"; break;
    case model::cptMaterialPoint: prefix = "CM_"; break;
    default: throw ECurvesError(runtime::FormatDot("Invalid curve point: (PointType = %d)", {static_cast<int>(type)}));
  }
  // Raising k moves past reserved names. Without a registry and with CN_1 and CN_2 reserved, the
  // third round returns CN_3.
  for (int k = 1;; ++k) {
    const std::string name = manager != nullptr && manager->ObjectRegistry() != nullptr
                                 ? manager->ObjectRegistry()->GetUniqueName(prefix, k)
                                 : std::string(prefix) + std::to_string(k);
    if (reservedObjectNames.count(name) == 0) return name;
  }
}

// A point without a position counts as a node, so captions and look-ups by type still get a valid
// value.
model::TCurvePointType TCurvePoint::PointType() const {
  return FPoint != nullptr ? model::NSPMPTypeToCurvePointType(FPoint->NSPMPType()) : model::cptNode;
}

// A material point reports its ID even when Point() is not assigned; for the other kinds an
// unassigned point gives 0.
std::int32_t TCurvePoint::Number() const {
  return FPoint != nullptr && (FPoint->Point().IsAssigned() || FPoint->IsMaterialPoint()) ? FPoint->ID() : 0;
}

// The coordinates read 0 when no position is assigned, so three zeros do not prove that the point
// lies at the origin.
double TCurvePoint::X() const { return FPoint != nullptr && FPoint->Point().IsAssigned() ? FPoint->Coord().X : 0; }
double TCurvePoint::Y() const { return FPoint != nullptr && FPoint->Point().IsAssigned() ? FPoint->Coord().Y : 0; }
double TCurvePoint::Z() const { return FPoint != nullptr && FPoint->Point().IsAssigned() ? FPoint->Coord().Z : 0; }

std::string TCurvePoint::DefaultCurvePointIdentification() const {
  return CurvePointTypeCaption(PointType()) + " " + std::to_string(Number());
}

// An identification set explicitly wins, then the name as read while the generated one is still in
// use, then the type and number, such as "Node 12" in English.
std::string TCurvePoint::GetIdentification() const {
  if (!FIdentification.empty()) return FIdentification;
  if (!FNameAsRead.empty() && GetName() == FGeneratedName) return FNameAsRead;
  return DefaultCurvePointIdentification();
}

// If "A 1" was not accepted and CN_4 was generated, this returns "A 1" until the point is renamed;
// from then on the new name is stored.
std::string TCurvePoint::StoredName() const {
  return !FNameAsRead.empty() && GetName() == FGeneratedName ? FNameAsRead : GetName();
}

void TCurvePoint::SetIdentification(const std::string& value) {
  // An unchanged value returns early, so observers are not told about a change that did not
  // happen.
  if (value == FIdentification) return;
  FIdentification = value;
  Changed();
}

// Copies the name as it is now: a later renaming of the source shows only after another call.
// Without a source the identification stays as it is.
void TCurvePoint::SetRigidBodyProperties() {
  if (FDataFrom != nullptr) SetIdentification(FDataFrom->GetName());
}

// The trailing " *" marks a point chosen before the calculation, as in "Node 12 *".
std::string GetCurvePointCaption(const TCurvePoint& point) {
  return point.GetIdentification() + (point.Origin() == model::cpcoPreCalc ? " *" : "");
}

std::string CurvePointDisplayName(const TCurvePoint& point) { return EscapeRichText(GetCurvePointCaption(point)); }

// In 2D this gives, for example, "Node 12 * (1.500; 2.000)", with the source's name in angle
// brackets before the coordinates if there is one. The semicolon keeps the numbers apart where the
// user's decimal sign is a comma.
std::string CurvePointDisplayText(const TCurvePoint& point) {
  std::string text = GetCurvePointCaption(point);
  if (point.DataFrom() != nullptr) text = text + " <" + point.DataFrom()->GetName() + ">";
  const runtime::TFormatSettings& settings = runtime::UserFormatSettings();
  const std::string coordinates =
      point.Is3D() ? runtime::Format(settings, "(%.3f; %.3f; %.3f)", {point.X(), point.Y(), point.Z()})
                   : runtime::Format(settings, "(%.3f; %.3f)", {point.X(), point.Y()});
  return text + " " + coordinates;
}

// ---- the curve points of a project ----

TCurvePoints::TCurvePoints(objectmodel::TVrkObjectManager* objectManager) : TVrkObservableObject(objectManager) {
  MakeLists();
}

TCurvePoints::TCurvePoints(objectmodel::TVrkObjectManager* objectManager, results::TDataModel* dataModel)
    : TVrkObservableObject(objectManager), FDataModel(dataModel) {
  MakeLists();
}

TCurvePoints::~TCurvePoints() {
  // The lists go first: their items tell no one any more.
  if (FObserver) FObserver->SetOnNotify(nullptr);
  for (auto& byOrigin : FLists)
    for (auto& list : byOrigin) list.reset();
}

void TCurvePoints::MakeLists() {
  // The observer must exist before the loop below attaches it to the lists. Its handler holds this
  // object's address, which is why the destructor silences it.
  FObserver = std::make_unique<objectmodel::TObserver>([this](objectmodel::TRootObject*) { NotifyChanged(); });
  // Rows follow the point type and columns the origin, 0 for before and 1 for after the
  // calculation; GetPoints relies on the same layout.
  const char* names[3][2] = {{"Nodes", "PostCalcNodes"},
                             {"StressPoints", "PostCalcStressPoints"},
                             {"MaterialPoints", "PostCalcMaterialPoints"}};
  for (int type = 0; type < 3; ++type)
    for (int origin = 0; origin < 2; ++origin) {
      FLists[type][origin] = objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(ObjectManager(), true);
      FLists[type][origin]->SetName(names[type][origin]);
      FLists[type][origin]->AttachObserver(FObserver.get());
    }
}

void TCurvePoints::InitializeNewObject() {
  TVrkObservableObject::InitializeNewObject();
  // Only the pre-calculation node and stress point lists are set as properties here; the other
  // four are reached through GetPoints. The constructors have already made the lists.
  Set(NodesProperty, static_cast<objectmodel::TVrkObject*>(FLists[0][0].get()));
  Set(StressPointsProperty, static_cast<objectmodel::TVrkObject*>(FLists[1][0].get()));
}

void TCurvePoints::NotifyChanged() {
  for (const auto& handler : OnCurvePointsChanged)
    if (handler) handler();
}

objectmodel::TVrkObservableObjectList& TCurvePoints::GetPoints(model::TCurvePointType type,
                                                               model::TCurvePointCalcOrigin origin) const {
  // The type is used as an array index below, so a value out of range has to stop here.
  if (type > model::cptMaterialPoint)
    throw ECurvesError(runtime::FormatDot("Invalid curve point type: %d.", {static_cast<int>(type)}));
  return *FLists[type][origin == model::cpcoPreCalc ? 0 : 1];
}

// Returns a snapshot of the pointers, so the list may change while a caller walks the result. The
// list still owns the points. The cast relies on the lists holding nothing but TCurvePoint
// objects, as AddPoint ensures.
std::vector<TCurvePoint*> TCurvePoints::Points(model::TCurvePointType type, model::TCurvePointCalcOrigin origin) const {
  std::vector<TCurvePoint*> result;
  const objectmodel::TVrkObservableObjectList& list = GetPoints(type, origin);
  for (int i = 0; i < list.Count(); ++i) result.push_back(static_cast<TCurvePoint*>(list.GetItem(i)));
  return result;
}

// Searches only the list of the point's own type and the given origin, so a position chosen before
// the calculation is not found among those chosen after it.
TCurvePoint* TCurvePoints::GetPoint(const model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin) const {
  for (TCurvePoint* candidate : Points(model::NSPMPTypeToCurvePointType(point.NSPMPType()), origin))
    if (candidate->NodeStressPoint() != nullptr && candidate->NodeStressPoint()->IsEqualTo(point)) return candidate;
  return nullptr;
}

// Without a data model the project counts as 3D, which keeps the Z coordinate of new points
// available.
bool TCurvePoints::Is3D() const { return FDataModel == nullptr || FDataModel->Is3D(); }

// Does not look for an equal point already in the list; a caller that wants no duplicates asks
// GetPoint first, as SyncCurvePoints does.
TCurvePoint* TCurvePoints::AddPoint(const model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin,
                                    const std::string& identification, const std::string& name,
                                    const std::string& uniqueID) {
  static const std::set<std::string> kNoReservedNames;
  const std::set<std::string>& reserved = FDataModel != nullptr ? FDataModel->ReservedObjectNames() : kNoReservedNames;
  objectmodel::TVrkOwned<TCurvePoint> created = objectmodel::VrkNew<TCurvePoint>(
      ObjectManager(), reserved, Is3D(), origin, &point, identification, name, uniqueID);
  // Taken before release() empties the owner; the returned pointer is for use only, since the list
  // takes over the point.
  TCurvePoint* raw = created.get();
  raw->AttachObserver(FObserver.get());
  GetPoints(model::NSPMPTypeToCurvePointType(point.NSPMPType()), origin).Add(created.release());
  return raw;
}

std::unique_ptr<model::TNodeStressPointList> TCurvePoints::FindPoint(model::TCurvePointCalcOrigin origin,
                                                                     model::TCurvePointType type,
                                                                     const geometry::TVrkPointRec& coord,
                                                                     const geometry::TVrkPointRec& direction,
                                                                     std::int32_t clusterID) const {
  // With no model to search, a valid type gives an empty list instead of null, so callers can read
  // the result without a null check.
  if (FDataModel == nullptr) {
    if (type > model::cptMaterialPoint) throw ECurvesError("Invalid TCurvePointType enum value.");
    return std::make_unique<model::TNodeStressPointList>(nullptr, nullptr, nullptr);
  }
  return PickCurvePoints(*FDataModel, origin, type, coord, direction, clusterID);
}

// Lists the points of the given structures, nearest to "coord" first and without a distance limit,
// so the caller decides how far is too far. Material points pass the type check but add nothing,
// which leaves the list empty.
std::unique_ptr<model::TNodeStressPointList> TCurvePoints::FindStructurePoints(
    model::TCurvePointType type, const geometry::TVrkPointRec& coord, const std::vector<model::TStructure*>& structures,
    TNodeSelectionMode mode) const {
  auto result = std::make_unique<model::TNodeStressPointList>(nullptr, nullptr, nullptr);
  if (mode != nsmPreCalc && mode != nsmPostCalc && mode != nsmPostCalcStructures)
    throw ECurvesError(runtime::FormatDot("Invalid NodeSelectionMode: %d", {static_cast<int>(mode)}));
  if (type > model::cptMaterialPoint)
    throw ECurvesError(runtime::FormatDot("Unknown TCurvePointType encountered: %d", {static_cast<int>(type)}));
  for (model::TStructure* structure : structures) {
    if (structure == nullptr) continue;
    const auto add = [&](const model::TPointVariant& variant) {
      // After the calculation a point is stored together with its structure's type and number;
      // before it, the point goes in alone.
      if (mode == nsmPreCalc)
        result->AddIfNotExists(variant);
      else
        result->AddIfNotExists(variant, structure->StructureType(), structure->ID());
    };
    if (type == model::cptNode) {
      for (model::TNode* node : structure->Nodes())
        if (node != nullptr) add(model::TPointVariant(node));
    } else if (type == model::cptStressPoint) {
      for (int k = 0; k < structure->NrStressPoints(); ++k) add(model::TPointVariant(structure->GetStressPoints(k)));
    }
  }
  // The squared distance is enough for ordering and saves the root: from the origin, (3, 4, 0)
  // gives 25 and sorts before (0, 0, 6) with 36.
  const auto distance = [&coord](const model::TNodeStressPoint& p) {
    const geometry::TVrkPointRec c = p.Coord();
    return (c.X - coord.X) * (c.X - coord.X) + (c.Y - coord.Y) * (c.Y - coord.Y) + (c.Z - coord.Z) * (c.Z - coord.Z);
  };
  result->Sort(
      [&](const model::TNodeStressPoint& a, const model::TNodeStressPoint& b) { return distance(a) < distance(b); });
  return result;
}

// Deletes what is no longer selected, then adds what is new. Points in both stay the same objects
// and so keep their name and identification.
void SyncCurvePoints(TCurvePoints& curvePoints, model::TCurvePointType type, TNodeSelectionMode mode,
                     const std::vector<const model::TNodeStressPoint*>& activePoints) {
  // nsmNone has no origin and would raise an error in the conversion below; here it means that
  // nothing changes.
  if (mode == nsmNone) return;
  const model::TCurvePointCalcOrigin origin = NodeSelectionModeToCalcOrigin(mode);
  objectmodel::TVrkObservableObjectList& list = curvePoints.GetPoints(type, origin);
  list.BeginUpdate();
  // Ending the update in a destructor pairs it with BeginUpdate on every way out, including the
  // early return for material points and an exception.
  struct TEndUpdate {
    objectmodel::TVrkObservableObjectList& List;
    ~TEndUpdate() { List.EndUpdate(); }
  } endUpdate{list};
  // Runs backwards because a deletion moves the later items down by one; going forwards, the item
  // after a deleted one would be skipped.
  for (int i = list.Count() - 1; i >= 0; --i) {
    const auto* point = static_cast<TCurvePoint*>(list.GetItem(i));
    // Null entries of the selection match nothing, and a listed point without a position is never
    // matched, so it is removed.
    const bool selected =
        std::any_of(activePoints.begin(), activePoints.end(), [&](const model::TNodeStressPoint* active) {
          return point->NodeStressPoint() != nullptr && active != nullptr &&
                 active->IsEqualTo(*point->NodeStressPoint());
        });
    if (!selected) list.Delete(i);
  }
  // Material points chosen before the calculation have no place in the
  // pre-calculation point file and would be lost at closing: none is added.
  if (type == model::cptMaterialPoint && origin == model::cpcoPreCalc) return;
  for (const model::TNodeStressPoint* active : activePoints) {
    // The selection may mix types; entries of another type belong in another list and are passed
    // over.
    if (active == nullptr || model::NSPMPTypeToCurvePointType(active->NSPMPType()) != type) continue;
    // The list is asked again for each entry, so a position that occurs twice in the selection is
    // added once: the second look-up finds the first.
    if (curvePoints.GetPoint(*active, origin) == nullptr) curvePoints.AddPoint(*active, origin);
  }
}

}  // namespace vrk::curves
