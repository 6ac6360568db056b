// Beams, plates and geogrids of a 3D mesh, from their chained arrays.

#include <map>
#include <utility>

#include "model/mesh/node.h"
#include "model/structures/builder/builder_support.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "runtime/translation.h"

namespace vrk::model {

using builder::AllNodesSet;
using builder::ChainCount;

// Decodes arrays in which every chain is a header followed by the nodes of its elements, three per
// beam and six per plate or geogrid. This check walks a whole array first, so the build loops can
// index it without testing bounds again. Headers must not be positive, chains must fit, and node
// numbers must lie between 0 and the node count; an empty array passes. The builders then create
// and append the elements one by one. Surfaces need a second pass, since a chain's middle point is
// known only once all its elements exist.
bool TStructureBuilder::IsValidChainedData(std::span<const std::int32_t> values, int nodesPerElement,
                                           bool allowEmptyChain) const {
  const auto length = static_cast<std::int64_t>(values.size());
  const std::int32_t nodeCount = FNodes.Count();
  std::int64_t p = 0;
  while (p < length) {
    const std::int32_t header = values[static_cast<std::size_t>(p)];
    if (header > 0 || (header == 0 && !allowEmptyChain)) return false;
    const std::int64_t count = ChainCount(header);
    ++p;
    if (p + nodesPerElement * count > length) return false;
    for (std::int64_t i = p; i < p + nodesPerElement * count; ++i) {
      const std::int32_t node = values[static_cast<std::size_t>(i)];
      if (node < 0 || node > nodeCount) return false;
    }
    p += nodesPerElement * count;
  }
  return true;
}

bool TStructureBuilder::BuildBeams() {
  const std::span<const std::int32_t> beams = FBeams;
  // Empty chains are refused because the chain's end nodes are read right after the header, and
  // without elements those positions would belong to something else.
  if (!IsValidChainedData(beams, 3, false)) {
    Report(runtime::TranslateUiText("Unable to load beams."));
    return false;
  }
  std::size_t p = 0;
  int chain = -1;
  int e = 0;
  while (p < beams.size()) {
    const auto n = static_cast<std::size_t>(ChainCount(beams[p]));
    ++p;
    ++chain;
    TNode* firstChainNode = LookupNode(beams[p]);
    // The last of the 3n nodes ends the chain: with two elements it is at p + 5.
    TNode* lastChainNode = LookupNode(beams[p + 3 * n - 1]);
    for (std::size_t l = 1; l <= n; ++l, p += 3) {
      ++e;
      auto beam = std::make_unique<TStructureBeam>(e);
      beam->SetLocalNumber(static_cast<std::int32_t>(l));
      for (int i = 0; i < 3; ++i) beam->SetNode(i, LookupNode(beams[p + i]));
      const bool complete = AllNodesSet(*beam);
      // Length, middle node and stress points are made only when all three lookups succeeded. An
      // incomplete beam is still appended, so numbering stays in step with the input.
      if (complete) {
        beam->CalculateLength();
        beam->SetMiddleNode();
        beam->CreateBeamStressPoints();
      }
      beam->SetFirstChainNode(firstChainNode);
      beam->SetLastChainNode(lastChainNode);
      // The chain index starts at 0 for the first chain, so the third chain reads entry 2 of the
      // list or falls back to number 3.
      beam->SetChainNo(chain < static_cast<int>(FBeamChainNumbers.size()) ? FBeamChainNumbers[chain] : chain + 1);
      // Given axes replace the computed ones; unusable ones become the
      // global unit axes, not the beam's default.
      if (FBeamLocalAxes.size() >= 9 * static_cast<std::size_t>(e)) {
        const double* v = FBeamLocalAxes.data() + 9 * static_cast<std::size_t>(e - 1);
        TStructureCoordSystem& axes = beam->LocalCoords();
        axes.Axis1 = {v[0], v[1], v[2]};
        axes.Axis2 = {v[3], v[4], v[5]};
        axes.Axis3 = {v[6], v[7], v[8]};
        axes.Normalize();
        axes.TestValid();
      } else if (complete) {
        beam->InitializeLocalCoords();
      }
      Append(std::move(beam));
    }
  }
  return !beams.empty();
}

template <typename TSurface>
bool TStructureBuilder::BuildSurfaces(std::span<const std::int32_t> values, std::span<const std::int32_t> chainNumbers,
                                      std::span<const double> localAxes, const char* failureText) {
  // Empty chains are allowed here; they add no elements but still use up a chain index, so later
  // chains keep their numbers.
  if (!IsValidChainedData(values, 6, true)) {
    Report(runtime::TranslateUiText(failureText));
    return false;
  }
  // Remembers where this call starts appending, so that surfaces already in the list stay out of
  // the chain averages.
  const int firstIndex = FStructureList.Count();
  TStructureType type = fsNone;
  std::size_t p = 0;
  int chain = -1;
  int e = 0;
  while (p < values.size()) {
    const auto n = static_cast<std::size_t>(ChainCount(values[p]));
    ++p;
    ++chain;
    for (std::size_t l = 1; l <= n; ++l, p += 6) {
      ++e;
      auto surface = std::make_unique<TSurface>(e);
      type = surface->StructureType();
      surface->SetLocalNumber(static_cast<std::int32_t>(l));
      for (int i = 0; i < 6; ++i) surface->SetNode(i, LookupNode(values[p + i]));
      const bool complete = AllNodesSet(*surface);
      if (complete) {
        surface->CreateStressPoints();
        surface->CalculateArea();
        surface->CalculateMP();
      }
      surface->SetChainNo(chain < static_cast<int>(chainNumbers.size()) ? chainNumbers[chain] : chain + 1);
      // The axes routine gets the zero-based element index together with the whole array, not a
      // slice of it.
      if (complete) surface->InitializeLocalCoords(e - 1, localAxes);
      Append(std::move(surface));
    }
  }
  // The type is taken from the surfaces built, so it is still fsNone when every chain was empty
  // and there is nothing to average.
  if (type != fsNone) SetChainMiddlePoints(type, firstIndex);
  return !values.empty();
}

bool TStructureBuilder::BuildPlates() {
  return BuildSurfaces<TStructurePlate>(FPlates, FPlateChainNumbers, FPlateLocalAxes, "Unable to load plates.");
}

bool TStructureBuilder::BuildGeoGrids() {
  return BuildSurfaces<TStructureGeoGrid>(FGeoGrids, FGeoGridChainNumbers, FGeoGridLocalAxes,
                                          "Unable to load geogrids.");
}

// Gives each element the plain average of the middle points in its chain, not weighted by area:
// points at x = 1 and x = 3 give both elements x = 2. Elements are grouped by chain number, so
// separate chains given the same number share one average.
void TStructureBuilder::SetChainMiddlePoints(TStructureType type, int firstIndex) {
  std::map<std::int32_t, std::pair<geometry::TVrkPointRec, int>> sums;
  for (int i = firstIndex; i < FStructureList.Count(); ++i) {
    const TStructure* s = FStructureList.Items(i);
    if (s->StructureType() != type) continue;
    auto& [sum, count] = sums[s->ChainNo()];
    sum = sum + s->MP();
    ++count;
  }
  for (int i = firstIndex; i < FStructureList.Count(); ++i) {
    TStructure* s = FStructureList.Items(i);
    if (s->StructureType() != type) continue;
    const auto& [sum, count] = sums[s->ChainNo()];
    // The count is at least 1 here, because the first loop visited the same elements with the same
    // filter.
    s->SetMPChain((1.0 / count) * sum);
  }
}

}  // namespace vrk::model
