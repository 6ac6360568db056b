#pragma once
// One run of every build operation of the structure builder over arrays cut
// from arbitrary bytes: the shared body of the fuzz target and of the test
// that replays its corpus. Every input must build or be refused with one of
// the program's errors (runtime::EVrkError and its kinds); nothing else may
// escape, crash, hang or allocate beyond the input's size.
//
// Layout of the bytes: a node count (one byte, up to 63 nodes), then arrays
// one after the other, each a length byte followed by that many 32-bit
// little-endian values (doubles are those values divided by 8; a value
// 0x7FC00000 gives NaN). Missing bytes read as an empty rest.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "model/mesh/node.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/rigid_body.h"
#include "model/structures/structure.h"
#include "runtime/errors.h"

namespace vrk::model::fuzz {

class TFuzzInput {
 public:
  TFuzzInput(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

  std::uint8_t Byte() { return FPosition < FSize ? FData[FPosition++] : 0; }
  std::int32_t Int() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    std::int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
  }
  std::vector<std::int32_t> Ints() {
    std::vector<std::int32_t> result(Byte());
    for (std::int32_t& v : result) v = Int();
    return result;
  }
  std::vector<double> Doubles() {
    std::vector<double> result;
    for (std::int32_t v : Ints())
      result.push_back(v == 0x7FC00000 ? std::numeric_limits<double>::quiet_NaN() : v / 8.0);
    return result;
  }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPosition = 0;
};

class TIgnoredErrors : public IStructureBuildErrors {
 public:
  void AddError(const std::string&) override {}
};

// Runs "action"; the program's own errors are a valid answer to bad input.
template <typename F>
void Refusable(F action) {
  try {
    action();
  } catch (const runtime::EVrkError&) {
  }
}

inline void ExerciseStructureBuilder(const std::uint8_t* data, std::size_t size) {
  TFuzzInput in(data, size);
  TNodeList nodes;
  const int nodeCount = in.Byte() % 64;
  for (int k = 0; k < nodeCount; ++k) nodes.Add(in.Int() % 97, in.Int() % 89, in.Int() % 83);
  TStructureList list;
  TIgnoredErrors errors;
  TStructureBuilder builder(nodes, list, errors);

  builder.SetBeams(in.Ints());
  builder.SetBeamChainNumbers(in.Ints());
  builder.SetBeamLocalAxes(in.Doubles());
  builder.SetPlates(in.Ints());
  builder.SetPlateChainNumbers(in.Ints());
  builder.SetPlateLocalAxes(in.Doubles());
  builder.SetGeoGrids(in.Ints());
  builder.SetGeoGridLocalAxes(in.Doubles());
  builder.SetInterfaces(in.Ints());
  builder.SetInterfaceChainNumbers(in.Ints());
  builder.SetInterfaceVThickness(in.Doubles());
  builder.SetInterfaceLocalAxes(in.Doubles());
  builder.Set2dInterfaceClusters(in.Ints());
  builder.SetPointSupports(in.Ints());
  builder.SetPointSupportChainNumbers(in.Ints());
  std::vector<TMshNodeToNodeAnchorConnectivities> anchors;
  const std::vector<std::int32_t> anchorEnds = in.Ints();
  for (std::size_t i = 0; i + 1 < anchorEnds.size(); i += 2) anchors.push_back({{anchorEnds[i], anchorEnds[i + 1]}});
  builder.SetAnchors(anchors);
  std::vector<TMshEmbeddedStructure> piles(in.Byte() % 4);
  for (TMshEmbeddedStructure& pile : piles) {
    pile.Nodes = in.Ints();
    for (std::int32_t soil : in.Ints()) pile.SoilElem.push_back(TSoilElem::TGlobalID::CreateFromOneBasedIndex(soil));
  }
  builder.SetEmbeddedPilesAndAnchorGroutBodies(piles);
  builder.SetEmbeddedPileLocalAxes(in.Doubles());
  builder.SetNoGroutBodies(in.Byte() % 2 == 1);
  std::vector<TMshVolumePile> volumePiles(in.Byte() % 3);
  for (TMshVolumePile& pile : volumePiles) pile.Nodes = in.Ints();
  builder.SetVolumePiles(volumePiles);
  builder.SetVolumePileMat(in.Ints());
  builder.SetFixedAnchorData(in.Doubles());
  builder.SetPointLoads(in.Ints());
  builder.SetLineLoads(in.Ints());
  builder.SetDistLoads(in.Ints());
  builder.SetWDistLoads(in.Ints());

  Refusable([&] { builder.BuildBeams(); });
  Refusable([&] { builder.BuildPlates(); });
  Refusable([&] { builder.BuildGeoGrids(); });
  Refusable([&] { builder.BuildInterfaces(in.Byte() % 2 == 0 ? 6 : in.Int()); });
  Refusable([&] { builder.BuildPointSupportElements(); });
  Refusable([&] { builder.BuildEmbeddedPileAndAnchorGroutBodys(); });
  Refusable([&] { builder.BuildAnchers(); });
  Refusable([&] { builder.BuildVolumePiles(); });
  Refusable([&] { builder.Build2DNodeToNodeAnchors(in.Ints()); });
  Refusable([&] { builder.Build2DFixedAnchors(in.Ints()); });
  Refusable([&] {
    const auto interfaceNodes = in.Ints();
    const auto chain = in.Ints();
    const auto conn = in.Ints();
    const auto thickness = in.Doubles();
    const auto spCoord = in.Doubles();
    builder.Build2DInterface(interfaceNodes, chain, conn, thickness, spCoord);
  });
  Refusable([&] {
    const auto connectionData = in.Ints();
    const auto freedom = in.Ints();
    const auto parameters = in.Doubles();
    builder.BuildConnections(connectionData, freedom, parameters);
  });
  Refusable([&] {
    const auto connectionData = in.Ints();
    const auto freedom = in.Ints();
    const auto parameters = in.Doubles();
    const auto rotations = in.Doubles();
    const auto moments = in.Doubles();
    builder.BuildConnections2D(connectionData, freedom, parameters,
                               in.Byte() % 2 ? std::optional<std::span<const double>>(rotations) : std::nullopt,
                               in.Byte() % 2 ? std::optional<std::span<const double>>(moments) : std::nullopt);
  });
  for (int step = 0; step < 2; ++step) {
    Refusable([&] { builder.BuildPointLoads(); });
    Refusable([&] { builder.BuildLineLoads(); });
    Refusable([&] { builder.BuildDistLoads(); });
    Refusable([&] { builder.BuildWDistLoads(); });
  }
  Refusable([&] {
    const auto loadNodes = in.Ints();
    const auto loadDir = in.Doubles();
    builder.BuildPointLoads2D(LoadTypeA, loadNodes, loadDir);
  });
  // The element-by-element builds take a node count and two arrays.
  const auto nodeCount2D = [&in] { return static_cast<int>(in.Byte()) - 2; };
  Refusable([&] {
    const int count = nodeCount2D();
    const auto chain = in.Ints();
    const auto loadNodes = in.Ints();
    const auto values = in.Doubles();
    builder.BuildLineLoads2D(LoadTypeB, count, chain, loadNodes, values);
    builder.BuildWaterLoads2D(count, chain, loadNodes, values);
    builder.Build2DPrescibedDispl(count, chain, loadNodes, values);
    builder.Build2DPlate(count, chain, loadNodes);
    builder.Build2DGeoTextile(count, chain, loadNodes);
    builder.BuildDrains(count, chain, loadNodes);
  });
  Refusable([&] {
    const int count = nodeCount2D();
    const auto chain = in.Ints();
    const auto rowNodes = in.Ints();
    builder.BuildEmbeddedBeams(count, chain, rowNodes);
  });
  Refusable([&] {
    const int count = nodeCount2D();
    const auto lineNodes = in.Ints();
    builder.BuildNewDrains(count, in.Int(), lineNodes, 1.5);
    builder.BuildNewWells(count, in.Int(), lineNodes, 2, 3);
    builder.BuildWells(count, lineNodes);
  });
  Refusable([&] {
    const int count = nodeCount2D();
    const auto chained = in.Ints();
    builder.Build3DLineDrains(chained, count);
    builder.Build3DWells(chained, count);
    builder.Build3DSurfaceDrains(chained);
  });
  Refusable([&] {
    TRigidBodyInfo info;
    const int bodies = in.Byte() % 4;
    info.Rebuild(std::vector<double>(bodies * TRigidBodyConfiguration::kValueCount, 0),
                 std::vector<double>(bodies * TRigidBodyInfo::kResultValueCount, 0), std::nullopt, std::nullopt, {},
                 nodes, {}, {}, 9.81);
    TRigidBodyNodeIds nodeIds;
    for (int b = in.Byte() % 5; b > 0; --b) nodeIds[in.Byte() % 6 - 1] = in.Ints();
    const auto mappings = in.Ints();
    for (int step = 0; step < 2; ++step) builder.BuildRigidBodies(&nodeIds, &mappings, info);
  });
  // What the loaders do after a step load, and the data model's set-up.
  for (TStructure* s : list) {
    Refusable([&] { s->CreateForces(); });
    Refusable([&] { s->PostProcess(); });
    Refusable([&] { s->InitializeUpdatedStressPoints(); });
    Refusable([&] { SetSingleNode(*s, nodes.Get(in.Int())); });
    Refusable([&] { SetChainEndNodes(*s, nodes.Get(in.Int()), nodes.Get(in.Int())); });
    // A step that names no node for a support or an anchor end, then one
    // that names them again.
    Refusable([&] {
      if (in.Byte() % 2 == 0) ClearSingleNode(*s);
      SetChainEnds(*s, nodes.Get(in.Int()), nodes.Get(in.Int()));
      s->CreateForces();
      SetSingleNode(*s, nodes.Get(in.Int()));
    });
  }
  builder.Clear();
  builder.EmptyMshVolumePiles();
}

}  // namespace vrk::model::fuzz
