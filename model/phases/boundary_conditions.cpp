/*
 * Line pieces are brought to one order of their ends before a cluster border stores them, so an
 * edge gives the same ends from whichever side it is added. The hashes rely on that order, since
 * they read the ends as they stand.
 */
#include "model/phases/boundary_conditions.h"

#include <functional>

#include "geometry/lookup3.h"
#include "runtime/translation.h"

namespace vrk::model {

// Ends 7 and 3 become {3, 7}.
THardLinePiece THardLinePiece::Create(std::int32_t p1, std::int32_t p2) {
  return p1 <= p2 ? THardLinePiece{p1, p2} : THardLinePiece{p2, p1};
}

TSoftLinePiece TSoftLinePiece::Create(std::int32_t p1, std::int32_t p2, const geometry::TVrkPointRec& normal1,
                                      const geometry::TVrkPointRec& normal2) {
  // Each normal belongs to an end, so the two change places together with the ends.
  if (p1 < p2) return {p1, p2, normal1, normal2};
  return {p2, p1, normal2, normal1};
}

std::size_t THardLinePieceHash::operator()(const THardLinePiece& piece) const {
  // P1 fills the upper half and P2 the lower: {1, 2} gives 4294967298. The unsigned casts keep a
  // negative P2 from overwriting the upper half.
  const std::uint64_t key =
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(piece.P1)) << 32) | static_cast<std::uint32_t>(piece.P2);
  return std::hash<std::uint64_t>{}(key);
}

std::size_t TSoftLinePieceHash::operator()(const TSoftLinePiece& piece) const {
  // The normals stay out of the hash, so pieces with the same ends hash alike whatever their
  // normals.
  const std::int32_t ends[2] = {piece.P1, piece.P2};
  return geometry::HashLittle(ends, sizeof ends, 0);
}

void TClusterBorder3D::AddHardLine(std::int32_t p1, std::int32_t p2) {
  FHardLines.insert(THardLinePiece::Create(p1, p2));
}

void TClusterBorder3D::AddSoftLine(std::int32_t p1, std::int32_t p2, const geometry::TVrkPointRec& normal1,
                                   const geometry::TVrkPointRec& normal2) {
  FSoftLines.insert(TSoftLinePiece::Create(p1, p2, normal1, normal2));
}

void TClusterBorder3D::Clear() {
  FHardLines.clear();
  FSoftLines.clear();
}

std::string TMaterialPoint::ToString() const {
  return runtime::TranslateUiText("Material point") + " " + std::to_string(ID);
}

void TMaterialPointWithCoordinateRec::Initialize(std::uint64_t id, double x, double y, double z) {
  MaterialPoint.Initialize(id);
  Coord = {x, y, z};
}

}  // namespace vrk::model
