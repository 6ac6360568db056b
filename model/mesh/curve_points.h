#pragma once
// Curve and selection points of the model.
//
// TPointVariant holds one point of the mesh: a node, a stress point or a
// material point (the references are not owned). TNodeStressPoint adds the
// structure the point belongs to (fsNone for soil, fsRigidBody for a whole
// rigid body) and is one curve or selection point. TNodeStressPointList is
// the project's ordered set of curve points: it refuses duplicates and
// invalid points on AddIfNotExists, reports changes through OnChanged and
// reads the curve-point file.
//
// The nodes, stress points and structures given to a list must outlive it.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"
#include "model/phases/boundary_conditions.h"

namespace pugi {
class xml_node;
}

namespace vrk::model {

class TNode;
class TNodeList;
class TStressPoint;
class TStressPointList;
class TStructureList;

class TPointVariant {
 public:
  enum TDiscriminator : std::uint8_t { dNode, dStressPoint, dMaterialPoint };

  // A node point without a node (what an entry read from a file holds until
  // it names one).
  TPointVariant() = default;
  TPointVariant(TNode* node) : FDiscriminator(dNode), FNode(node) {}
  TPointVariant(TStressPoint* stressPoint) : FDiscriminator(dStressPoint), FStressPoint(stressPoint) {}
  TPointVariant(const TMaterialPointWithCoordinateRec& materialPoint)
      : FDiscriminator(dMaterialPoint), FMaterialPoint(materialPoint) {}

  TDiscriminator Discriminator() const { return FDiscriminator; }
  // The held point; another kind raises EModelError "Cannot convert to a
  // TNode" (TStressPoint, TMaterialPointWithCoordinateRec).
  TNode* AsNode() const;
  TStressPoint* AsStressPoint() const;
  const TMaterialPointWithCoordinateRec& AsMaterialPoint() const;
  // Whether a node or stress point is actually held (material points: true).
  bool IsAssigned() const;
  // Same kind and the same node or stress-point object, or equal
  // material-point IDs.
  bool operator==(const TPointVariant& other) const;
  // The ID of the point; a material-point ID of 2^31 or more raises
  // runtime::ERangeError, a point without its node or stress point
  // EModelError.
  std::int32_t GetID() const;

 private:
  TDiscriminator FDiscriminator = dNode;
  TNode* FNode = nullptr;
  TStressPoint* FStressPoint = nullptr;
  TMaterialPointWithCoordinateRec FMaterialPoint;
};

// The texts the curve-point file keeps with each point.
struct TNodeStressPointDescription {
  std::string Identification;
  std::string Name;
  std::string GUID;
};

class TNodeStressPoint {
 public:
  explicit TNodeStressPoint(const TPointVariant& point) : FPoint(point) {}
  TNodeStressPoint(const TPointVariant& point, TStructureType structureType, std::int32_t structureID)
      : FPoint(point), FStructureType(structureType), FStructureID(structureID) {}

  const TPointVariant& Point() const { return FPoint; }
  TNSPMPType NSPMPType() const;
  bool IsNode() const;
  bool IsStressPoint() const;
  bool IsMaterialPoint() const;
  TNode* Node() const { return FPoint.AsNode(); }
  TStressPoint* StressPoint() const { return FPoint.AsStressPoint(); }
  TMaterialPoint MaterialPoint() const { return FPoint.AsMaterialPoint().MaterialPoint; }
  TStructureType StructureType() const { return FStructureType; }
  std::int32_t StructureID() const { return FStructureID; }
  std::int32_t ID() const { return FPoint.GetID(); }
  // A rigid body's reference position; otherwise the point's position. A
  // point without its node or stress point raises EModelError.
  geometry::TVrkPointRec Coord() const;
  geometry::TVrkPointRec UpdatedCoord() const;

  // Equal points and, unless "structureType" is fsNone, the same structure.
  bool IsEqual(const TPointVariant& point, TStructureType structureType, std::int32_t structureID) const;
  // Rigid bodies by structure ID; otherwise as above with the other's
  // structure.
  bool IsEqual(const TNodeStressPoint& other) const;
  bool IsEqualTo(const TNodeStressPoint& other) const { return IsEqual(other); }

  // Whether the point may be a curve point. A node or stress point that is
  // not there (an ID the mesh lacks) is not valid; a structure point is
  // valid unless its structure exists and does not hold it ("structures"
  // may be null); a rigid-body point is valid whenever it is there.
  bool Valid(const TStructureList* structures) const;
  bool IsValidStructureNode(const TStructureList* structures) const;
  bool IsValidStructureStressPoint(const TStructureList* structures) const;
  // For a rigid body found in "structures": its undeformed and updated
  // positions become the reference points.
  void SetRigidBodyProperties(const TStructureList* structures);
  std::unique_ptr<TNodeStressPoint> Clone() const;
  // Reads the child elements "NodeID", "StressPointID" (wins over NodeID),
  // "StructureType" and "StructureNr" of one curve-point element; missing
  // children leave the fields as they are. A stress point of a structure
  // that "structures" holds is that structure's stress point of the ID
  // (structures number their stress points of their own), else the one of
  // "stressPoints". A value that is not an integer raises EModelError
  // naming the child and the text.
  void LoadFromXML(const pugi::xml_node& element, TNodeList* nodes, TStressPointList* stressPoints,
                   const TStructureList* structures);

 private:
  TPointVariant FPoint;
  TStructureType FStructureType = fsNone;
  std::int32_t FStructureID = 0;
  geometry::TVrkPointRec FRigidBodyRefPoint;
  geometry::TVrkPointRec FRigidBodyUpdatedRefPoint;
};

// Called for each point read from the curve-point file.
using TCurvePointAddedProcedure =
    std::function<void(TNodeStressPoint& point, bool added, const TNodeStressPointDescription& description)>;

class TNodeStressPointList {
 public:
  // The number that GetNodeCode and its kin add to an index.
  static constexpr std::int32_t kCodeBase = 268435456;

  TNodeStressPointList(TNodeList* nodes, TStressPointList* stressPoints, const TStructureList* structures)
      : FNodes(nodes), FStressPoints(stressPoints), FStructures(structures) {}
  TNodeStressPointList(const TNodeStressPointList&) = delete;
  TNodeStressPointList& operator=(const TNodeStressPointList&) = delete;

  bool Changed() const { return FChanged; }
  // Setting true calls OnChanged.
  void SetChanged(bool value);
  std::function<void(TNodeStressPointList&)> OnChanged;

  // Appends a copy of a valid point not yet in the list and returns it;
  // null otherwise (the argument stays the caller's).
  TNodeStressPoint* AddIfNotExists(const TNodeStressPoint* point);
  // A soil point for a node, stress point or material point.
  TNodeStressPoint* AddIfNotExists(const TPointVariant& point);
  // A structure point for a node or stress point; a material point raises
  // EModelError "Invalid point type".
  TNodeStressPoint* AddIfNotExists(const TPointVariant& point, TStructureType structureType, std::int32_t structureID);
  TNodeStressPoint* AddIfNotExistsAndFree(std::unique_ptr<TNodeStressPoint> point);

  // Removes every entry for the point of entry "index" (raises
  // runtime::EIndexOutOfBounds outside the list).
  void Delete(int index);
  // Removes the first entry equal to "point"; Changed is not touched.
  bool Delete(const TNodeStressPoint& point);
  // Removes every entry of that point, whatever its structure.
  bool Delete(const TPointVariant& point);
  void Clear();
  void Sort(const std::function<bool(const TNodeStressPoint&, const TNodeStressPoint&)>& less);
  int Count() const { return static_cast<int>(FList.size()); }
  // Shortens the list to "count" entries (a longer count raises EModelError).
  void SetCount(int count);

  int Find(const TNodeStressPoint* point) const;
  bool ContainsEqual(const TNodeStressPoint* point) const { return Find(point) >= 0; }
  // Whether that very object is in the list.
  bool Contains(const TNodeStressPoint* point) const;
  // Raises runtime::EIndexOutOfBounds outside the list.
  TNodeStressPoint& GetNodeStresspoint(int index) const;
  TNodeStressPoint* Last() const { return FList.empty() ? nullptr : FList.back().get(); }

  int GetNrNodes() const;
  int GetNrStressPoints() const;
  int GetNrMaterialPoints() const;
  int GetNrStructureNodes() const;
  // kCodeBase + index when the list holds more than "index" entries of that
  // kind, else 0.
  std::int32_t GetNodeCode(int index) const;
  std::int32_t GetStressCode(int index) const;
  std::int32_t GetStructureNodeCode(int index) const;

  // The first entry of that point whose structure fits: any for a material
  // point or fsNone; soil entries for fsSoil; otherwise that exact type.
  bool IsKnown(const TPointVariant& point, TStructureType structureType) const;
  bool IsKnown(const TPointVariant& point, TNodeStressPoint*& found, TStructureType structureType) const;
  // Clear, then AddIfNotExists of each entry (copies).
  void Assign(std::span<const TNodeStressPoint* const> points);

  // Appends the valid points of the curve-point file (the list is not
  // cleared first) and reports each through "curvePointAdded". A missing
  // file does nothing. Never raises: a file that cannot be parsed or read
  // ends the reading with the points read so far, is logged and marks the
  // list as not cleanly read, so that whoever writes the file back first
  // keeps a copy of the user's file as it was. Entries naming a node or
  // stress point the mesh lacks, or a structure point its structure does
  // not hold, are skipped with a log line and mark the list the same way;
  // so does another element beside the document's first one (only the
  // first one's entries are read), a file without any element (an empty
  // one) and a file over 32 MB, which is not read.
  void Load(const std::string& fileName, const TCurvePointAddedProcedure& curvePointAdded);
  // False once a Load skipped an entry or stopped on an error (the list
  // then holds part of a file), or a reader of another file of points
  // said so (MarkNotReadCleanly); it stays false for the list's lifetime.
  bool ReadCleanly() const { return FReadCleanly; }
  // For a reader of another form of point file: the list holds part of
  // it, for the reason given (the first one is kept).
  void MarkNotReadCleanly(const std::string& problem) {
    FReadCleanly = false;
    if (FReadProblem.empty()) FReadProblem = problem;
  }
  // The first thing a Load could not read (an empty file, a parse error, a
  // skipped entry), for the user; empty while the list was read cleanly.
  const std::string& ReadProblem() const { return FReadProblem; }

  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }

 private:
  std::vector<std::unique_ptr<TNodeStressPoint>> FList;
  bool FChanged = false;
  bool FReadCleanly = true;
  std::string FReadProblem;
  TNodeList* FNodes;
  TStressPointList* FStressPoints;
  const TStructureList* FStructures;
};

}  // namespace vrk::model
