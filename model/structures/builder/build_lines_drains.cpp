// 2D plates, geotextiles and embedded beam rows, drains and wells (2D and
// chained 3D) and 3D surface drains.

#include <string>

#include "model/mesh/node.h"
#include "model/structures/builder/builder_support.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_surfaces.h"

namespace vrk::model {

using builder::AllNodesSet;
using builder::DefaultLocalAxes;
using builder::RequireValues;

namespace {

// Builds plates, geotextiles, embedded beam rows, drains and wells from three array layouts, each
// walked mainly by a shared template. Parallel arrays give a chain number per element beside its
// nodes; this check throws for fewer than one node per element and compares the sizes before
// anything is indexed. Plain node lists become lines of a single chain that are added to those
// already present. Chained 3D arrays put a zero or negative element count before each chain's
// nodes. In all three, nodes are set before the axes and middle points are derived from them.
void CheckElementArrays(const char* what, int nodeCount, std::size_t elements, std::size_t nodeValues) {
  if (elements == 0) return;
  if (nodeCount < 1)
    throw runtime::EIndexOutOfBounds(std::string(what) + ": " + std::to_string(nodeCount) +
                                     " nodes per element; at least 1 expected");
  RequireValues(nodeValues, static_cast<std::int64_t>(elements) * nodeCount, what);
}

// Whether the type has CalculateMP is decided at compile time, so line types without it can use
// the same template and nothing happens for them. Types that have it are computed only when all
// nodes are set.
template <typename T>
void SetMiddlePoint(T& structure) {
  if constexpr (requires { structure.CalculateMP(); })
    if (AllNodesSet(structure)) structure.CalculateMP();
}

}  // namespace

// Element e takes nodeCount nodes from e * nodeCount on: with three nodes per element the third
// element (e = 2) reads positions 6 to 8. Numbers and local numbers both start at 1 on each call,
// and the chain number comes from the parallel array.
template <typename TLine>
bool TStructureBuilder::BuildElementByElement(const char* what, int nodeCount, std::span<const std::int32_t> chain,
                                              std::span<const std::int32_t> nodes) {
  CheckElementArrays(what, nodeCount, chain.size(), nodes.size());
  for (std::size_t e = 0; e < chain.size(); ++e) {
    const auto number = static_cast<std::int32_t>(e + 1);
    auto line = std::make_unique<TLine>(number, nodeCount);
    line->SetLocalNumber(number);
    const std::size_t first = e * static_cast<std::size_t>(nodeCount);
    for (int i = 0; i < nodeCount; ++i) line->SetNode(i, LookupNode(nodes[first + i]));
    line->SetChainNo(chain[e]);
    DefaultLocalAxes(*line);
    SetMiddlePoint(*line);
    Append(std::move(line));
  }
  return !chain.empty();
}

bool TStructureBuilder::Build2DPlate(int nodeCount, std::span<const std::int32_t> plateChain,
                                     std::span<const std::int32_t> plateNodes) {
  return BuildElementByElement<TStructurePlate2D>("The plate nodes", nodeCount, plateChain, plateNodes);
}

bool TStructureBuilder::Build2DGeoTextile(int nodeCount, std::span<const std::int32_t> geoTextileChain,
                                          std::span<const std::int32_t> geoTextileNodes) {
  return BuildElementByElement<TStructureGeoTextile2D>("The geotextile nodes", nodeCount, geoTextileChain,
                                                       geoTextileNodes);
}

bool TStructureBuilder::BuildDrains(int nodeCount, std::span<const std::int32_t> drainChain,
                                    std::span<const std::int32_t> drainNodes) {
  return BuildElementByElement<TStructureDrain>("The drain nodes", nodeCount, drainChain, drainNodes);
}

bool TStructureBuilder::BuildEmbeddedBeams(int nrSideNodes, std::span<const std::int32_t> chainIds,
                                           std::span<const std::int32_t> nodes) {
  const char* what = "The embedded beam row nodes";
  // Every position along the row has two node numbers, so the size is halved before the
  // comparison: two rows of three positions need 12 values, which count as 6.
  CheckElementArrays(what, nrSideNodes, chainIds.size(), nodes.size() / 2);
  for (std::size_t e = 0; e < chainIds.size(); ++e) {
    const auto number = static_cast<std::int32_t>(e + 1);
    auto row = std::make_unique<TStructureEmbeddedBeam>(number, nrSideNodes);
    row->SetLocalNumber(number);
    for (int i = 0; i < nrSideNodes; ++i) {
      // With three positions per row, the third position of the second row starts at 2 * (3 + 2) =
      // 10, and its W node is at 11.
      const std::size_t pair = 2 * (e * static_cast<std::size_t>(nrSideNodes) + i);
      row->SetNode(i, LookupNode(nodes[pair]));
      row->SetNodesW(i, LookupNode(nodes[pair + 1]));
    }
    row->SetChainNo(chainIds[e]);
    DefaultLocalAxes(*row);
    Append(std::move(row));
  }
  return !chainIds.empty();
}

// Adds lines to the model instead of numbering from 1, all in the given chain. A bad node count is
// reported, while a list too short for one line just returns false.
template <typename TWell>
bool TStructureBuilder::BuildNewLine(const char* what, TStructureType type, int nodeCount, std::int32_t chainNr,
                                     std::span<const std::int32_t> nodes, double qWell, double head) {
  if (nodeCount < 1) {
    Report(std::string(what) + " of " + std::to_string(nodeCount) + " nodes cannot be built; it is left out.");
    return false;
  }
  // Nodes left over after the last full line are ignored: seven nodes at three per line give two
  // lines.
  const std::size_t count = nodes.size() / static_cast<std::size_t>(nodeCount);
  if (count < 1) return false;
  // Existing lines of the same type are counted so that the new numbers follow on: with four
  // drains present the first new one is number 5. Local numbers still start at 1.
  std::int32_t before = 0;
  for (const TStructure* s : FStructureList)
    if (s->StructureType() == type) ++before;
  for (std::size_t j = 0; j < count; ++j) {
    auto line = std::make_unique<TWell>(before + static_cast<std::int32_t>(j + 1), nodeCount);
    line->SetLocalNumber(static_cast<std::int32_t>(j + 1));
    const std::size_t first = j * static_cast<std::size_t>(nodeCount);
    for (int i = 0; i < nodeCount; ++i) line->SetNode(i, LookupNode(nodes[first + i]));
    line->SetChainNo(chainNr);
    line->SetHead(head);
    // A type without SetQWell compiles without this call, and its discharge argument has no
    // effect.
    if constexpr (requires { line->SetQWell(qWell); }) line->SetQWell(qWell);
    DefaultLocalAxes(*line);
    Append(std::move(line));
  }
  return true;
}

bool TStructureBuilder::BuildNewDrains(int nodeCount, std::int32_t chainNr, std::span<const std::int32_t> drainNodes,
                                       double head) {
  return BuildNewLine<TStructureDrain>("A boundary drain", fsDrain, nodeCount, chainNr, drainNodes, 0, head);
}

bool TStructureBuilder::BuildNewWells(int nodeCount, std::int32_t chainNr, std::span<const std::int32_t> wellNodes,
                                      double qWell, double head) {
  return BuildNewLine<TStructureWell>("A boundary well", fsWell, nodeCount, chainNr, wellNodes, qWell, head);
}

bool TStructureBuilder::BuildWells(int nodeCount, std::span<const std::int32_t> wells) {
  if (nodeCount < 1) {
    // An empty array is no reason for a message, whatever the node count.
    if (!wells.empty()) Report("Wells of " + std::to_string(nodeCount) + " nodes cannot be built; they are left out.");
    return false;
  }
  const std::size_t count = wells.size() / static_cast<std::size_t>(nodeCount);
  for (std::size_t e = 0; e < count; ++e) {
    auto well = std::make_unique<TStructureWell>(static_cast<std::int32_t>(e + 1), nodeCount);
    const std::size_t first = e * static_cast<std::size_t>(nodeCount);
    for (int i = 0; i < nodeCount; ++i) well->SetNode(i, LookupNode(wells[first + i]));
    DefaultLocalAxes(*well);
    Append(std::move(well));
  }
  return count > 0;
}

// Walks the chains and lets the given function create each element from its running number. With
// three nodes per element and a header of -2 at position 0, the nodes fill positions 1 to 6 and
// the next header is at 7.
template <typename TMake>
bool TStructureBuilder::BuildChained3D(const char* what, std::span<const std::int32_t> values, int nodesPerElement,
                                       TMake make) {
  if (values.empty()) return false;
  if (nodesPerElement < 1) {
    Report(std::string(what) + " of " + std::to_string(nodesPerElement) + " nodes per element cannot be built.");
    return false;
  }
  const auto length = static_cast<std::int64_t>(values.size());
  std::int64_t h = 0;
  std::int32_t s = 0;
  std::int32_t chain = 0;
  // A header in the last position could have no nodes after it, so the walk stops before it.
  while (h < length - 1) {
    const std::int32_t header = values[static_cast<std::size_t>(h)];
    if (header > 0) {
      // A positive header is no element count: walking on from it would
      // read the array backwards.
      Report(std::string(what) + ": chain " + std::to_string(chain + 1) + " has the header " + std::to_string(header) +
             " instead of a negative element count.");
      // Chains read before the bad header have already been appended and stay in the list.
      return false;
    }
    // The header is widened before its sign is changed, because the smallest 32-bit value has no
    // positive counterpart in 32 bits.
    const std::int64_t n = -static_cast<std::int64_t>(header);
    // A chain that runs past the end stops the walk without a message. The complete chains before
    // it are kept and the result is true, unlike in IsValidChainedData, which refuses the whole
    // array.
    if (h + n * nodesPerElement > length - 1) return true;
    for (std::int64_t l = 1; l <= n; ++l) {
      std::unique_ptr<TStructure> element = make(++s);
      element->SetLocalNumber(static_cast<std::int32_t>(l));
      element->SetChainNo(chain + 1);
      for (int i = 0; i < nodesPerElement; ++i)
        element->SetNode(i, LookupNode(values[static_cast<std::size_t>(h + 1 + (l - 1) * nodesPerElement + i)]));
      // The elements are handled through their base type, so the surface drains, which need an
      // area and a middle point, are recognised at run time.
      if (auto* surface = dynamic_cast<TStructureSurfaceDrain*>(element.get());
          surface != nullptr && AllNodesSet(*surface)) {
        surface->CalculateArea();
        surface->CalculateMP();
      }
      DefaultLocalAxes(*element);
      Append(std::move(element));
    }
    // A header of 0 moves on by one position and still counts as a chain, so the chains after it
    // keep their numbers.
    h += 1 + n * nodesPerElement;
    ++chain;
  }
  return true;
}

bool TStructureBuilder::Build3DLineDrains(std::span<const std::int32_t> drains3D, int nrSideNodes) {
  // The node count is used twice: to step through the array and, captured in the function, to size
  // each drain.
  return BuildChained3D("The line drains", drains3D, nrSideNodes,
                        [nrSideNodes](std::int32_t n) { return std::make_unique<TStructureDrain>(n, nrSideNodes); });
}

bool TStructureBuilder::Build3DWells(std::span<const std::int32_t> wells3D, int nrSideNodes) {
  return BuildChained3D("The wells", wells3D, nrSideNodes,
                        [nrSideNodes](std::int32_t n) { return std::make_unique<TStructureWell>(n, nrSideNodes); });
}

bool TStructureBuilder::Build3DSurfaceDrains(std::span<const std::int32_t> drains3D) {
  // Surface drains have a fixed six nodes, so their constructor needs only the number.
  return BuildChained3D("The surface drains", drains3D, 6,
                        [](std::int32_t n) { return std::make_unique<TStructureSurfaceDrain>(n); });
}

}  // namespace vrk::model
