/*
 * Decides what a curve point refers to, whether two of them count as the same, and whether one may
 * enter the project's list. A variant selects one of three kinds, and the entry class combines
 * that kind with a structure type and ID to answer queries on classification, position and
 * validity. The adding overloads funnel into one that searches, validates, copies and then reports
 * the change. Loading from XML instead resolves IDs against the mesh lists and appends directly.
 * Comparison is not symmetric: fsNone on the argument's side acts as a wildcard, which adding,
 * deleting and lookup rely on.
 */
#include "model/mesh/curve_points.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>
#include <new>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/model_errors.h"
#include "model/structures/rigid_body.h"
#include "model/structures/structure.h"
#include "runtime/errors.h"
#include "runtime/logging.h"
#include "runtime/number_format.h"

namespace vrk::model {

using geometry::TVrkPointRec;

// ---- TPointVariant ----

TNode* TPointVariant::AsNode() const {
  // Only the kind is checked. A node variant that holds no node returns null here, so callers must
  // test the pointer or call IsAssigned first.
  if (FDiscriminator != dNode) throw EModelError("Cannot convert to a TNode");
  return FNode;
}

TStressPoint* TPointVariant::AsStressPoint() const {
  if (FDiscriminator != dStressPoint) throw EModelError("Cannot convert to a TStressPoint");
  return FStressPoint;
}

const TMaterialPointWithCoordinateRec& TPointVariant::AsMaterialPoint() const {
  if (FDiscriminator != dMaterialPoint) throw EModelError("Cannot convert to a TMaterialPointWithCoordinateRec");
  return FMaterialPoint;
}

bool TPointVariant::IsAssigned() const {
  switch (FDiscriminator) {
    case dNode: return FNode != nullptr;
    case dStressPoint: return FStressPoint != nullptr;
    default: return true;
  }
}

bool TPointVariant::operator==(const TPointVariant& other) const {
  if (FDiscriminator != other.FDiscriminator) return false;
  switch (FDiscriminator) {
    case dNode: return FNode == other.FNode;
    case dStressPoint: return FStressPoint == other.FStressPoint;
    // Coordinates take no part: the same material point at two positions compares equal.
    default: return FMaterialPoint.MaterialPoint == other.FMaterialPoint.MaterialPoint;
  }
}

std::int32_t TPointVariant::GetID() const {
  switch (FDiscriminator) {
    case dNode:
      if (FNode == nullptr) throw EModelError("The point holds no node");
      return FNode->ID();
    case dStressPoint:
      if (FStressPoint == nullptr) throw EModelError("The point holds no stress point");
      return FStressPoint->ID();
    default: {
      const std::uint64_t id = FMaterialPoint.MaterialPoint.ID;
      // Compared as unsigned 64-bit before narrowing, so the cast below cannot change the value:
      // 2147483647 is returned, 2147483648 raises.
      if (id > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        throw runtime::ERangeError("Material point ID " + std::to_string(id) + " does not fit in 32 bits");
      return static_cast<std::int32_t>(id);
    }
  }
}

// ---- TNodeStressPoint ----

TNSPMPType TNodeStressPoint::NSPMPType() const {
  // Only fsNone means "no structure"; every other type, fsSoil included, gives the structure
  // variants for nodes and stress points. Material points come out as nspmpSoilMaterialPoint
  // whatever the structure type.
  const bool structure = FStructureType != fsNone;
  switch (FPoint.Discriminator()) {
    case TPointVariant::dNode: return structure ? nspmpStructureNode : nspmpNode;
    case TPointVariant::dStressPoint: return structure ? nspmpStructureStressPoint : nspmpStressPoint;
    case TPointVariant::dMaterialPoint: return nspmpSoilMaterialPoint;
  }
  throw EModelError("Invalid point type");
}

bool TNodeStressPoint::IsNode() const {
  const TNSPMPType type = NSPMPType();
  return type == nspmpNode || type == nspmpStructureNode;
}

bool TNodeStressPoint::IsStressPoint() const {
  const TNSPMPType type = NSPMPType();
  return type == nspmpStressPoint || type == nspmpStructureStressPoint;
}

bool TNodeStressPoint::IsMaterialPoint() const {
  const TNSPMPType type = NSPMPType();
  return type == nspmpSoilMaterialPoint || type == nspmpStructureMaterialPoint;
}

namespace {

// A node or stress-point variant without its object falls out of the switch to the throw at the
// end. A material point carries a single coordinate, so "updated" makes no difference for it.
TVrkPointRec PointCoord(const TPointVariant& point, bool updated) {
  switch (point.Discriminator()) {
    case TPointVariant::dNode:
      if (const TNode* node = point.AsNode()) return updated ? node->UpdatedCoord() : node->Coord();
      break;
    case TPointVariant::dStressPoint:
      if (const TStressPoint* sp = point.AsStressPoint()) return updated ? sp->UpdatedCoord() : sp->Coord();
      break;
    case TPointVariant::dMaterialPoint: return point.AsMaterialPoint().Coord;
  }
  throw EModelError("Invalid point type.");
}

}  // namespace

TVrkPointRec TNodeStressPoint::Coord() const {
  // For a rigid body the held point is not consulted at all. The result is whatever
  // SetRigidBodyProperties last stored, so that call has to come first for the position to mean
  // anything.
  return FStructureType == fsRigidBody ? FRigidBodyRefPoint : PointCoord(FPoint, false);
}

TVrkPointRec TNodeStressPoint::UpdatedCoord() const {
  return FStructureType == fsRigidBody ? FRigidBodyUpdatedRefPoint : PointCoord(FPoint, true);
}

bool TNodeStressPoint::IsEqual(const TPointVariant& point, TStructureType structureType,
                               std::int32_t structureID) const {
  if (!(FPoint == point)) return false;
  // With fsNone the structure ID is ignored too, which is why callers pass -1 as a filler.
  return structureType == fsNone || (FStructureType == structureType && FStructureID == structureID);
}

bool TNodeStressPoint::IsEqual(const TNodeStressPoint& other) const {
  // Two entries for rigid body 3 are equal even when they hold different nodes. If only one side
  // is a rigid body, the points themselves are compared below.
  if (FStructureType == fsRigidBody && other.FStructureType == fsRigidBody) return FStructureID == other.FStructureID;
  // The wildcard follows the argument: a structure entry for node 5 equals a soil argument for
  // node 5, but a soil entry for node 5 does not equal a structure argument for it. Swapping the
  // two sides changes the answer.
  return IsEqual(other.FPoint, other.FStructureType, other.FStructureID);
}

bool TNodeStressPoint::Valid(const TStructureList* structures) const {
  // Has to come first: the structure checks below read the held object, and a null one would be
  // dereferenced in the stress-point check.
  if (!FPoint.IsAssigned()) return false;
  // A rigid body has no nodes or stress points of its own to hold the point.
  if (FStructureType == fsRigidBody) return true;
  switch (NSPMPType()) {
    case nspmpNode:
    case nspmpStressPoint: return true;
    case nspmpStructureNode: return IsValidStructureNode(structures);
    case nspmpStructureStressPoint: return IsValidStructureStressPoint(structures);
    // A material point with ID 0 counts as no point.
    case nspmpSoilMaterialPoint: return MaterialPoint().ID != 0;
    default: throw EModelError("Unsupported NSPMP type encountered: " + std::to_string(static_cast<int>(NSPMPType())));
  }
}

bool TNodeStressPoint::IsValidStructureNode(const TStructureList* structures) const {
  const TStructure* structure = structures ? structures->FindElement(FStructureType, FStructureID) : nullptr;
  // A structure that cannot be found cannot disprove the point, so the point is accepted.
  if (structure == nullptr) return true;
  const TNode* node = Node();
  // Matches by node object, not by ID, so the structure and the point must draw on the same mesh
  // nodes.
  return std::find(structure->Nodes().begin(), structure->Nodes().end(), node) != structure->Nodes().end();
}

bool TNodeStressPoint::IsValidStructureStressPoint(const TStructureList* structures) const {
  const TStructure* structure = structures ? structures->FindElement(FStructureType, FStructureID) : nullptr;
  if (structure == nullptr) return true;
  const TStressPoint* sp = StressPoint();
  if (sp->ID() > structure->NrStressPoints()) return true;
  // Not by the place ID - 1: a 2D interface numbers its stress points from
  // 0, the other kinds from 1.
  return structure->UseStressPoint(sp);
}

void TNodeStressPoint::SetRigidBodyProperties(const TStructureList* structures) {
  if (FStructureType != fsRigidBody || structures == nullptr) return;
  const auto* body = dynamic_cast<const TStructureRigidBody*>(structures->FindElement(fsRigidBody, FStructureID));
  // Without a body or its result the earlier reference points stay as they were; nothing is
  // raised.
  if (body == nullptr || body->RigidBodyResult() == nullptr) return;
  FRigidBodyRefPoint = body->GetPosition(false);
  FRigidBodyUpdatedRefPoint = body->GetPosition(true);
}

// The copy shares the node or stress-point pointer with the original; only the entry itself is
// duplicated.
std::unique_ptr<TNodeStressPoint> TNodeStressPoint::Clone() const { return std::make_unique<TNodeStressPoint>(*this); }

namespace {

std::int32_t ChildInteger(const pugi::xml_node& child) {
  // A view into the document's own text, trimmed in place because from_chars does not skip leading
  // white space.
  std::string_view text = child.text().get();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: " 12 " gives 12, while "12a" stops before the "a" and raises.
  // A value outside 32 bits is reported through "error", and a leading "+" is not accepted either.
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw EModelError(std::string(child.name()) + " \"" + child.text().get() + "\" is not an integer");
  return value;
}

}  // namespace

void TNodeStressPoint::LoadFromXML(const pugi::xml_node& element, TNodeList* nodes, TStressPointList* stressPoints,
                                   const TStructureList* structures) {
  if (const pugi::xml_node child = element.child("NodeID")) {
    const std::int32_t id = ChildInteger(child);
    // An ID without a node list leaves a node variant holding null, which Load later recognises
    // through IsAssigned.
    FPoint = TPointVariant(nodes ? nodes->Get(id) : static_cast<TNode*>(nullptr));
  }
  const pugi::xml_node stressPointChild = element.child("StressPointID");
  // Kept beyond this step because the structure's type and number, read further down, decide
  // whether the ID is looked up again within the structure.
  const std::int32_t stressPointID = stressPointChild ? ChildInteger(stressPointChild) : 0;
  if (stressPointChild)
    FPoint = TPointVariant(stressPoints ? stressPoints->Get(stressPointID) : static_cast<TStressPoint*>(nullptr));
  if (const pugi::xml_node child = element.child("StructureType")) {
    const std::int32_t type = ChildInteger(child);
    // Checked before the cast so that no number outside 0 to kStructureTypeCount - 1 is stored as
    // an enum value.
    if (type < 0 || type >= kStructureTypeCount)
      throw EModelError("StructureType " + std::to_string(type) + " is not a structure type");
    FStructureType = static_cast<TStructureType>(type);
  }
  if (const pugi::xml_node child = element.child("StructureNr")) FStructureID = ChildInteger(child);
  // A structure's stress point is numbered within its structure (a 2D
  // interface's from 0): it is that structure's point of the ID, not the
  // soil's.
  if (stressPointChild && FStructureType != fsNone && structures != nullptr)
    if (const TStructure* structure = structures->FindElement(FStructureType, FStructureID))
      for (int k = 0; k < structure->NrStressPoints(); ++k)
        if (structure->GetStressPoints(k)->ID() == stressPointID) {
          // Replaces the point taken from the general stress-point list above. If no stress point
          // of the structure has the ID, that earlier point stays and validation decides on it.
          FPoint = TPointVariant(static_cast<TStressPoint*>(structure->GetStressPoints(k)));
          break;
        }
  // Last, since it looks the body up by the type and ID just read.
  SetRigidBodyProperties(structures);
}

// ---- TNodeStressPointList ----

void TNodeStressPointList::SetChanged(bool value) {
  FChanged = value;
  // Runs on each call with true, even when the flag was already set, and before the calling method
  // returns.
  if (value && OnChanged) OnChanged(*this);
}

TNodeStressPoint* TNodeStressPointList::AddIfNotExists(const TNodeStressPoint* point) {
  // Find compares each entry with the candidate as argument, so a soil candidate is refused when
  // any entry holds its point, while a structure candidate can still join an existing soil entry.
  // For node 5: soil first, then structure gives two entries; the reverse order gives one.
  if (point == nullptr || Find(point) >= 0 || !point->Valid(FStructures)) return nullptr;
  TNodeStressPoint* added = FList.emplace_back(point->Clone()).get();
  // Applied to the stored copy, because the caller's object may never have had its rigid-body
  // positions filled.
  added->SetRigidBodyProperties(FStructures);
  SetChanged(true);
  return added;
}

TNodeStressPoint* TNodeStressPointList::AddIfNotExists(const TPointVariant& point) {
  for (const auto& entry : FList)
    if (entry->IsEqual(point, fsNone, -1)) return nullptr;
  return AddIfNotExistsAndFree(std::make_unique<TNodeStressPoint>(point));
}

TNodeStressPoint* TNodeStressPointList::AddIfNotExists(const TPointVariant& point, TStructureType structureType,
                                                       std::int32_t structureID) {
  for (const auto& entry : FList)
    if (entry->IsEqual(point, structureType, structureID)) return nullptr;
  if (point.Discriminator() == TPointVariant::dMaterialPoint) throw EModelError("Invalid point type");
  // The search above compares point and structure together. For rigid bodies the second search
  // inside AddIfNotExists goes by structure ID alone, so another node of a body already listed is
  // refused there.
  return AddIfNotExistsAndFree(std::make_unique<TNodeStressPoint>(point, structureType, structureID));
}

TNodeStressPoint* TNodeStressPointList::AddIfNotExistsAndFree(std::unique_ptr<TNodeStressPoint> point) {
  // The list stores a clone and the argument is destroyed on return; keep the returned pointer,
  // not one to the object passed in.
  return AddIfNotExists(point.get());
}

void TNodeStressPointList::Delete(int index) {
  const TNodeStressPoint& entry = GetNodeStresspoint(index);
  if (!entry.IsNode() && !entry.IsStressPoint() && !entry.IsMaterialPoint())
    throw EModelError("TNodeStressPointList should not contain elements.");
  // Copied, not referenced: the entry that owns it is destroyed during the deletion, while the
  // loop still compares against the point.
  const TPointVariant point = entry.Point();
  Delete(point);
  SetChanged(true);
}

bool TNodeStressPointList::Delete(const TNodeStressPoint& point) {
  // The first match under the wildcard rule goes: for a soil argument that may be a structure
  // entry of the same point. "point" may be the listed object itself, so it must not be read after
  // the erase.
  const int index = Find(&point);
  if (index < 0) return false;
  FList.erase(FList.begin() + index);
  return true;
}

bool TNodeStressPointList::Delete(const TPointVariant& point) {
  bool removed = false;
  // Runs backwards so that an erase shifts only entries already visited.
  for (int i = Count() - 1; i >= 0; --i) {
    if (!FList[static_cast<std::size_t>(i)]->IsEqual(point, fsNone, -1)) continue;
    FList.erase(FList.begin() + i);
    removed = true;
    SetChanged(true);
  }
  return removed;
}

void TNodeStressPointList::Clear() {
  // Destroys the entries, so pointers returned earlier by the adding methods become invalid.
  FList.clear();
  SetChanged(true);
}

void TNodeStressPointList::Sort(const std::function<bool(const TNodeStressPoint&, const TNodeStressPoint&)>& less) {
  // Stable, so entries that "less" ranks equal keep their order. Only the owning pointers move;
  // addresses of entries remain valid.
  std::stable_sort(FList.begin(), FList.end(), [&](const auto& a, const auto& b) { return less(*a, *b); });
  SetChanged(true);
}

void TNodeStressPointList::SetCount(int count) {
  // Growing is refused because resize would fill the list with null pointers, which the other
  // methods dereference. Shortening drops entries from the end.
  if (count < 0 || count > Count())
    throw EModelError("A curve-point list of " + std::to_string(Count()) + " points cannot be given " +
                      std::to_string(count));
  FList.resize(static_cast<std::size_t>(count));
  SetChanged(true);
}

int TNodeStressPointList::Find(const TNodeStressPoint* point) const {
  if (point == nullptr) return -1;
  for (int i = 0; i < Count(); ++i)
    if (FList[static_cast<std::size_t>(i)]->IsEqual(*point)) return i;
  return -1;
}

bool TNodeStressPointList::Contains(const TNodeStressPoint* point) const {
  // Compares addresses, so an equal copy is not found; use Find for equality.
  return std::any_of(FList.begin(), FList.end(), [&](const auto& entry) { return entry.get() == point; });
}

TNodeStressPoint& TNodeStressPointList::GetNodeStresspoint(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Curve point index " + std::to_string(index) + " is outside 0 to " +
                                     std::to_string(Count() - 1));
  return *FList[static_cast<std::size_t>(index)];
}

int TNodeStressPointList::GetNrNodes() const {
  // Includes structure nodes, which GetNrStructureNodes counts separately as a subset.
  return static_cast<int>(std::count_if(FList.begin(), FList.end(), [](const auto& e) { return e->IsNode(); }));
}

int TNodeStressPointList::GetNrStressPoints() const {
  return static_cast<int>(std::count_if(FList.begin(), FList.end(), [](const auto& e) { return e->IsStressPoint(); }));
}

int TNodeStressPointList::GetNrMaterialPoints() const {
  return static_cast<int>(
      std::count_if(FList.begin(), FList.end(), [](const auto& e) { return e->IsMaterialPoint(); }));
}

int TNodeStressPointList::GetNrStructureNodes() const {
  return static_cast<int>(
      std::count_if(FList.begin(), FList.end(), [](const auto& e) { return e->NSPMPType() == nspmpStructureNode; }));
}

namespace {

std::int32_t Code(int index, int count) {
  // The index counts within one kind, not along the list. With two entries of the kind, index 1
  // gives 268435457, while 2 or a negative index gives 0.
  return index >= 0 && count >= index + 1 ? TNodeStressPointList::kCodeBase + index : 0;
}

}  // namespace

std::int32_t TNodeStressPointList::GetNodeCode(int index) const { return Code(index, GetNrNodes()); }

std::int32_t TNodeStressPointList::GetStressCode(int index) const { return Code(index, GetNrStressPoints()); }

std::int32_t TNodeStressPointList::GetStructureNodeCode(int index) const { return Code(index, GetNrStructureNodes()); }

bool TNodeStressPointList::IsKnown(const TPointVariant& point, TStructureType structureType) const {
  TNodeStressPoint* found = nullptr;
  return IsKnown(point, found, structureType);
}

bool TNodeStressPointList::IsKnown(const TPointVariant& point, TNodeStressPoint*& found,
                                   TStructureType structureType) const {
  const bool any = point.Discriminator() == TPointVariant::dMaterialPoint || structureType == fsNone;
  for (const auto& entry : FList) {
    // Matches the point alone; the structure is judged afterwards by the looser rule for soil
    // below.
    if (!entry->IsEqual(point, fsNone, -1)) continue;
    const TStructureType type = entry->StructureType();
    // A request for fsSoil accepts entries stored as fsNone or fsSoil; any other type must match
    // exactly.
    const bool fits = any || (structureType == fsSoil ? (type == fsNone || type == fsSoil) : type == structureType);
    if (fits) {
      // Written only on success, so after a false result the caller's pointer still has its former
      // value.
      found = entry.get();
      return true;
    }
  }
  return false;
}

void TNodeStressPointList::Assign(std::span<const TNodeStressPoint* const> points) {
  // Happens before the points are read, so they must not be entries owned by this list. Null,
  // repeated or invalid points are then dropped without notice, and the rest keep their order.
  Clear();
  for (const TNodeStressPoint* point : points) AddIfNotExists(point);
}

void TNodeStressPointList::Load(const std::string& fileName, const TCurvePointAddedProcedure& curvePointAdded) {
  // Selects the filesystem overloads that report failure through a code instead of raising.
  std::error_code ignored;
  if (!std::filesystem::exists(fileName, ignored)) return;
  // Each failure is logged, but MarkNotReadCleanly keeps only the first reason.
  auto fail = [&](const std::string& reason) {
    MarkNotReadCleanly(reason);
    runtime::LogToLogger(runtime::GlobalLogger(), runtime::llError,
                         "The curve-point file " + fileName + " was not read completely: " + reason);
  };
  // Far more than any user chooses: a larger file is not read at all.
  constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
  // A size that cannot be determined does not stop the reading; the parser then reports what is
  // wrong. A file of exactly 33554432 bytes is still read.
  if (const std::uintmax_t size = std::filesystem::file_size(fileName, ignored); !ignored && size > kMaxFileBytes) {
    fail("it holds " + std::to_string(size) + " bytes; at most " + std::to_string(kMaxFileBytes) + " are read");
    return;
  }
  try {
    pugi::xml_document document;
    // As a fragment the document keeps the text outside its first element,
    // which is how bytes after its end show.
    const pugi::xml_parse_result parsed =
        document.load_file(fileName.c_str(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!parsed) {
      fail(std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
      return;
    }
    // The points are those of the first element: another element beside
    // it (a list behind a note) is not read, and the file not read cleanly.
    const pugi::xml_node root = document.document_element();
    // The program writes a list element even for no points: a file without
    // one was cut or emptied.
    if (!root) {
      // Parsing as a fragment succeeds even without any element, so this case has to be caught
      // here.
      fail(document.first_child() ? "it holds no element" : "it is empty");
      return;
    }
    // These findings mark the list but do not stop the reading; the entries of the first element
    // are still loaded. White space alone yields no text node under parse_default.
    for (const pugi::xml_node top : document.children()) {
      if (top.type() == pugi::node_element && top != root)
        fail("it holds the element <" + std::string(top.name()) + "> beside <" + root.name() + ">, which is not read");
      if (top.type() == pugi::node_pcdata) fail("it holds text outside <" + std::string(root.name()) + ">");
    }
    int position = 0;
    for (const pugi::xml_node child : root.children()) {
      if (child.type() != pugi::node_element) continue;
      // Counts from 1 and includes skipped entries, so the number in a message is the element's
      // place in the file.
      ++position;
      // A fresh entry for each element: LoadFromXML leaves fields without a child untouched, so a
      // reused one would carry over the previous structure.
      TNodeStressPoint entry{TPointVariant()};
      entry.LoadFromXML(child, FNodes, FStressPoints, FStructures);
      // Tested apart from Valid, which would also refuse it, so that the log can name the IDs that
      // were not found.
      if (!entry.Point().IsAssigned()) {
        runtime::LogToLogger(runtime::GlobalLogger(), runtime::llWarning,
                             "Curve point " + std::to_string(position) + " of " + fileName +
                                 " names no node or stress point of the mesh (NodeID \"" +
                                 child.child("NodeID").text().get() + "\", StressPointID \"" +
                                 child.child("StressPointID").text().get() + "\"); skipped");
        if (FReadProblem.empty())
          FReadProblem = "curve point " + std::to_string(position) + " names no node or stress point of the mesh";
        FReadCleanly = false;
        continue;
      }
      if (!entry.Valid(FStructures)) {
        runtime::LogToLogger(
            runtime::GlobalLogger(), runtime::llWarning,
            "Curve point " + std::to_string(position) + " of " + fileName + " is no point of its structure; skipped");
        if (FReadProblem.empty())
          FReadProblem = "curve point " + std::to_string(position) + " is no point of its structure";
        FReadCleanly = false;
        continue;
      }
      // Appended without a duplicate search, so a point repeated in the file appears repeatedly,
      // in file order. LoadFromXML has already set any rigid-body positions.
      TNodeStressPoint* added = FList.emplace_back(entry.Clone()).get();
      const TNodeStressPointDescription description{child.child("Identification").text().get(),
                                                    child.child("Name").text().get(), child.child("GUID").text().get()};
      // Receives the listed object itself, so changes made to it persist, and it runs before
      // OnChanged for this point.
      if (curvePointAdded) curvePointAdded(*added, true, description);
      SetChanged(true);
    }
  } catch (const std::bad_alloc&) {
    fail("there is not enough memory to read it");
  } catch (const std::exception& e) {
    // Reached, for example, when an ID is not an integer: the remaining elements are not read, but
    // points appended before it stay.
    fail(e.what());
  }
}

}  // namespace vrk::model
