// Point, line, distributed and water loads (3D and 2D) and 2D prescribed
// displacements.

#include <array>
#include <limits>
#include <map>
#include <string>

#include "model/mesh/node.h"
#include "model/structures/builder/builder_support.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"

namespace vrk::model {

using builder::At;
using builder::ChainCount;
using builder::DefaultLocalAxes;
using builder::RequireValues;
using geometry::TVrkPointRec;

namespace {

// The key of the water-load unique counter: the element's node numbers in
// stored order, -1 in the places it does not have.
using TNodeArray = std::array<std::int32_t, 8>;

}  // namespace

// Each load is numbered by its position in the array, so a skipped entry leaves a gap: if the
// second of three node numbers is unknown, loads 1 and 3 are built. The result tells whether the
// array held entries, not whether a load was made, so it is true even when every entry was
// reported and left out.
bool TStructureBuilder::BuildPointLoads() {
  FStructureList.RemoveFromList(fsPointLoad);
  for (std::size_t i = 0; i < FPointLoads.size(); ++i) {
    const auto number = static_cast<std::int32_t>(i + 1);
    TNode* node = LookupNode(FPointLoads[i]);
    if (node == nullptr) {
      // Putting it on some other node would show a load where there is none.
      Report("Point load " + std::to_string(number) + " refers to node " + std::to_string(FPointLoads[i]) +
             ", which is not in the mesh; it is left out.");
      continue;
    }
    auto load = std::make_unique<TStructurePointLoad>(number);
    load->SetChainNo(number);
    load->SetNode(0, node);
    DefaultLocalAxes(*load);
    Append(std::move(load));
  }
  return !FPointLoads.empty();
}

bool TStructureBuilder::BuildLineLoads() {
  FStructureList.RemoveFromList(fsLineLoad);
  const std::span<const std::int32_t> values = FLineLoads;
  const char* what = "The line-load array";
  std::int64_t p = 0;
  std::int32_t chain = 0;
  std::int64_t total = 0;
  while (p < static_cast<std::int64_t>(values.size())) {
    const std::int32_t header = values[static_cast<std::size_t>(p)];
    // The count drives the walk through the array: -2 gives two elements, so with p = 0 the nodes
    // are values 1 to 6 and the next header is value 7. A positive header gives 0 elements and
    // opens no chain; the walk then simply goes on with the next value as a header.
    const std::int64_t n = ChainCount(header);
    if (header <= 0) {
      ++chain;
      total += n;
    }
    ++p;
    // Checked before the first element of the chain is made, so a chain that is cut short adds
    // none of its loads, while the loads of earlier chains stay in the list.
    RequireValues(values.size(), p + 3 * n, what);
    for (std::int64_t l = 1; l <= n; ++l, p += 3) {
      auto load = std::make_unique<TStructureLineLoad>(static_cast<std::int32_t>(total), 3);
      load->SetLocalNumber(static_cast<std::int32_t>(l));
      load->SetChainNo(chain);
      // An unknown node number does not drop the load here, unlike in BuildPointLoads: the slot
      // stays empty and DefaultLocalAxes leaves the axes alone.
      for (int i = 0; i < 3; ++i) load->SetNode(i, LookupNode(At(values, p + i, what)));
      DefaultLocalAxes(*load);
      Append(std::move(load));
    }
  }
  return !values.empty();
}

bool TStructureBuilder::BuildDistLoads() {
  FStructureList.RemoveFromList(fsDistLoad);
  const std::span<const std::int32_t> values = FDistLoads;
  const char* what = "The distributed-load array";
  std::int64_t p = 0;
  std::int32_t e = 0;
  std::int32_t chain = 0;
  // Builds one run of equal elements and moves p past it, so the caller finds the next header at
  // p. It shares p, e and chain by reference: e runs on over triangles and quadrilaterals, while
  // the local number starts again at 1 in each run. For a header -1 with 6 nodes and a header -1
  // with 8 nodes, the loads get numbers 1 and 2, both with local number 1 in chain 1.
  auto group = [&](std::int64_t count, int nodes, auto make) {
    RequireValues(values.size(), p + nodes * count, what);
    for (std::int64_t l = 1; l <= count; ++l, p += nodes) {
      std::unique_ptr<TStructure> load = make(++e);
      load->SetLocalNumber(static_cast<std::int32_t>(l));
      load->SetChainNo(chain);
      for (int i = 0; i < nodes; ++i) load->SetNode(i, LookupNode(At(values, p + i, what)));
      DefaultLocalAxes(*load);
      Append(std::move(load));
    }
  };
  while (p < static_cast<std::int64_t>(values.size())) {
    const std::int32_t triangleHeader = At(values, p++, what);
    // Only the triangle header opens a chain; the quadrilaterals that follow belong to the same
    // one. A load without triangles therefore still needs its 0 header to be counted.
    if (triangleHeader <= 0) ++chain;
    group(ChainCount(triangleHeader), 6, [](std::int32_t n) { return std::make_unique<TStructureDistLoad6>(n); });
    // The quadrilateral header is mandatory, 0 when there are none. An array that ends right after
    // the triangles raises in At, with those triangles already in the list.
    const std::int32_t quadHeader = At(values, p++, what);
    group(ChainCount(quadHeader), 8, [](std::int32_t n) { return std::make_unique<TStructureDistLoad8>(n); });
  }
  return !values.empty();
}

bool TStructureBuilder::BuildWDistLoads() {
  FStructureList.RemoveFromList(fsWDistLoad);
  const std::span<const std::int32_t> values = FWDistLoads;
  const char* what = "The water-load array";
  std::map<TNodeArray, std::int32_t> uniqueCounters;
  std::int64_t p = 0;
  // Starts one lower than in BuildLineLoads and BuildDistLoads, so the first water-load chain is
  // number 0 rather than 1.
  std::int32_t chain = -1;
  std::int64_t total = 0;
  auto group = [&](std::int64_t count, int nodes, auto make) {
    RequireValues(values.size(), p + nodes * count, what);
    for (std::int64_t l = 1; l <= count; ++l, p += nodes) {
      TNodeArray key;
      // The fill gives the two unused places of a triangle a fixed value; without it they would be
      // indeterminate and equal triangles would not reliably find the same key.
      key.fill(-1);
      for (int i = 0; i < nodes; ++i) key[i] = At(values, p + i, what);
      // The first element on a set of nodes gets counter 0, the next one on the same nodes 1, then
      // 2, across all chains of this call. Since the key keeps the stored order, the same nodes
      // listed from another starting corner count as a different element.
      const auto [entry, isNew] = uniqueCounters.try_emplace(key, 0);
      if (!isNew) ++entry->second;
      std::unique_ptr<TStructure> load = make(static_cast<std::int32_t>(total), entry->second);
      load->SetLocalNumber(static_cast<std::int32_t>(l));
      load->SetChainNo(chain);
      for (int i = 0; i < nodes; ++i) load->SetNode(i, LookupNode(key[i]));
      DefaultLocalAxes(*load);
      Append(std::move(load));
    }
  };
  while (p < static_cast<std::int64_t>(values.size())) {
    const std::int32_t triangleHeader = At(values, p++, what);
    const std::int64_t triangles = ChainCount(triangleHeader);
    if (triangleHeader <= 0) {
      ++chain;
      total += triangles;
    }
    group(triangles, 6, [](std::int32_t n, std::int32_t u) { return std::make_unique<TStructureWDistLoad6>(n, u); });
    const std::int32_t quadHeader = At(values, p++, what);
    group(ChainCount(quadHeader), 8,
          [](std::int32_t n, std::int32_t u) { return std::make_unique<TStructureWDistLoad8>(n, u); });
  }
  return !values.empty();
}

namespace {

// A force record per node with one vector result; false (nothing added)
// when a node slot is empty, since a record needs the node's ID.
bool AddNodeRecords(TStructure& s, TStructureForces::TResultTypeVector type, const std::vector<TVrkPointRec>& vectors) {
  // All slots are checked before the first record is added, so a false result never leaves a
  // partly filled force list behind.
  for (const TNode* node : s.Nodes())
    if (node == nullptr) return false;
  // The vectors are matched to the nodes by index without a range check; callers must pass at
  // least one vector per node.
  for (int i = 0; i < s.NodeCount(); ++i) {
    TStructureForces& record = s.Forces().Add(s.GetNode(i)->ID());
    record.SetResultVector(type, vectors[static_cast<std::size_t>(i)]);
    // A raw water load is stored under both types, so the two vectors of a new record start out
    // equal.
    if (type == TStructureForces::rtvWaterLoadRaw)
      record.SetResultVector(TStructureForces::rtvWaterLoad, vectors[static_cast<std::size_t>(i)]);
  }
  return true;
}

std::string LeftOut(const char* what, std::int32_t number) {
  return std::string(what) + " " + std::to_string(number) +
         " refers to a node that is not in the mesh; it is left out.";
}

// Without elements nothing is checked, so even a node count of 0 passes. Otherwise the count must
// be at least 1 before callers turn it into an unsigned offset, and the nodes must cover all
// elements: 3 elements of 5 nodes need 15 values. Surplus values are accepted.
void CheckNodeCount(int nodeCount, std::size_t elements, std::size_t nodeValues, const char* what) {
  if (elements == 0) return;
  if (nodeCount < 1)
    throw runtime::EIndexOutOfBounds(std::string(what) + ": " + std::to_string(nodeCount) +
                                     " nodes per element; at least 1 expected");
  RequireValues(nodeValues, static_cast<std::int64_t>(elements) * nodeCount, what);
}

}  // namespace

bool TStructureBuilder::BuildPointLoads2D(TLoadType loadType, std::span<const std::int32_t> loadNodes,
                                          std::span<const double> loadDir) {
  // Checking the whole array up front makes the plain indexing of loadDir below valid and raises
  // before any load is added.
  RequireValues(loadDir.size(), 2 * static_cast<std::int64_t>(loadNodes.size()), "The point-load values");
  for (std::size_t i = 0; i < loadNodes.size(); ++i) {
    const auto number = static_cast<std::int32_t>(i + 1);
    auto load = std::make_unique<TStructurePointLoad>(number);
    load->SetChainNo(number);
    load->SetLoadType(loadType);
    load->SetNode(0, LookupNode(loadNodes[i]));
    // The node's vector lies in the plane, hence Z = 0. On failure the load is still owned by the
    // local pointer, so continue destroys it and its number stays unused.
    if (!AddNodeRecords(*load, TStructureForces::rtvLoad, {{loadDir[2 * i], loadDir[2 * i + 1], 0}})) {
      Report(LeftOut("Point load", number));
      continue;
    }
    DefaultLocalAxes(*load);
    Append(std::move(load));
  }
  return !loadNodes.empty();
}

namespace {

// The per-node vectors of element e: X, Y pairs, or the turned pressure of
// a water load.
std::vector<TVrkPointRec> PairVectors(std::span<const double> values, std::size_t first, int count, const char* what) {
  std::vector<TVrkPointRec> result;
  for (int i = 0; i < count; ++i) {
    // The position counts nodes over the whole array, not within the element: with first = 6 and
    // count = 3 the pairs are values 12 to 17.
    const auto d = static_cast<std::int64_t>(first) + i;
    result.push_back({At(values, 2 * d, what), At(values, 2 * d + 1, what), 0});
  }
  return result;
}

}  // namespace

bool TStructureBuilder::BuildLineLoads2D(TLoadType loadType, int nodeCount, std::span<const std::int32_t> loadChain,
                                         std::span<const std::int32_t> loadNodes, std::span<const double> loadDir) {
  CheckNodeCount(nodeCount, loadChain.size(), loadNodes.size(), "The line-load nodes");
  for (std::size_t e = 0; e < loadChain.size(); ++e) {
    const auto number = static_cast<std::int32_t>(e + 1);
    auto load = std::make_unique<TStructureLineLoad>(number, nodeCount);
    load->SetLocalNumber(number);
    load->SetLoadType(loadType);
    load->SetChainNo(loadChain[e]);
    // Elements lie back to back: with 5 nodes per element, element index 2 starts at value 10.
    const std::size_t first = e * static_cast<std::size_t>(nodeCount);
    for (int i = 0; i < nodeCount; ++i) load->SetNode(i, LookupNode(loadNodes[first + i]));
    // The vectors are read before AddNodeRecords looks at the nodes, so a too short loadDir raises
    // even for an element that would have been left out. Loads of earlier elements are in the list
    // by then.
    if (!AddNodeRecords(*load, TStructureForces::rtvLoad,
                        PairVectors(loadDir, first, nodeCount, "The line-load values"))) {
      Report(LeftOut("Line load", number));
      continue;
    }
    DefaultLocalAxes(*load);
    Append(std::move(load));
  }
  return !loadNodes.empty();
}

// The length of predChain sets the number of elements, and each entry is passed on as the chain
// number. The result reports whether elements were given, not whether one survived the node check.
bool TStructureBuilder::Build2DPrescibedDispl(int nodeCount, std::span<const std::int32_t> predChain,
                                              std::span<const std::int32_t> predNodes,
                                              std::span<const double> predDir) {
  CheckNodeCount(nodeCount, predChain.size(), predNodes.size(), "The prescribed-displacement nodes");
  for (std::size_t e = 0; e < predChain.size(); ++e) {
    const auto number = static_cast<std::int32_t>(e + 1);
    auto displacement = std::make_unique<TStructurePrescribedDispl>(number, nodeCount);
    displacement->SetLocalNumber(number);
    const std::size_t first = e * static_cast<std::size_t>(nodeCount);
    for (int i = 0; i < nodeCount; ++i) displacement->SetNode(i, LookupNode(predNodes[first + i]));
    if (!AddNodeRecords(*displacement, TStructureForces::rtvPrescribedDisplacement,
                        PairVectors(predDir, first, nodeCount, "The prescribed-displacement values"))) {
      Report(LeftOut("Prescribed displacement", number));
      continue;
    }
    displacement->SetChainNo(predChain[e]);
    DefaultLocalAxes(*displacement);
    Append(std::move(displacement));
  }
  return !predChain.empty();
}

bool TStructureBuilder::BuildWaterLoads2D(int nodeCount, std::span<const std::int32_t> loadChain,
                                          std::span<const std::int32_t> loadNodes, std::span<const double> loadForce) {
  // This is the type BuildWDistLoads also clears, so a call to either drops what the other left
  // under it. The removal comes before the checks: input that raises still leaves the old water
  // loads gone.
  FStructureList.RemoveFromList(fsWDistLoad);
  CheckNodeCount(nodeCount, loadChain.size(), loadNodes.size(), "The water-load nodes");
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t e = 0; e < loadChain.size(); ++e) {
    const auto number = static_cast<std::int32_t>(e + 1);
    auto load = std::make_unique<TStructureWDistLoad2d>(number, nodeCount);
    load->SetLocalNumber(number);
    load->SetChainNo(loadChain[e]);
    const std::size_t first = e * static_cast<std::size_t>(nodeCount);
    // One entry per node in slot order, as AddNodeRecords expects; a pressure of 12.5 becomes
    // (NaN, NaN, -12.5). NaN marks X and Y as having no value, which 0 would not, and any
    // arithmetic on them stays NaN.
    std::vector<TVrkPointRec> pressures;
    for (int i = 0; i < nodeCount; ++i) {
      load->SetNode(i, LookupNode(loadNodes[first + i]));
      // Only Z carries the pressure, with the sign turned.
      pressures.push_back({kNaN, kNaN, -At(loadForce, static_cast<std::int64_t>(first) + i, "The water-load values")});
    }
    if (!AddNodeRecords(*load, TStructureForces::rtvWaterLoadRaw, pressures)) {
      Report(LeftOut("Water load", number));
      continue;
    }
    DefaultLocalAxes(*load);
    Append(std::move(load));
  }
  return !loadNodes.empty();
}

}  // namespace vrk::model
