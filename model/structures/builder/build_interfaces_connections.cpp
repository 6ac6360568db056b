// Interfaces (3D and 2D) and connections (3D and 2D).

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/mesh/node.h"
#include "model/structures/builder/builder_support.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/structure_connection.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines_2d.h"

namespace vrk::model {

using builder::AllNodesSet;
using builder::At;
using builder::RequireValues;

namespace {

// Builds interface elements from pairs of node numbers, and connections that tie a reference part
// to a custom part at node pairs. Connections look for their parts in the structure list, so the
// plates and beams must have been appended before. Both connection methods first remove the
// existing fsHingePoint entries, so a repeated call replaces the old connections. Freedoms,
// parameters and results are optional arrays whose sizes are checked before they are read by
// offset. Axes are set once the parts are known. The constant is the thickness of 3D interfaces
// without a list of their own.
constexpr double kDefaultVirtualThickness = 0.0001;

// A connection's axes come from its reference part at its reference nodes;
// without them it keeps the global axes.
void ConnectionLocalAxes(TStructureConnection& connection) {
  // Only the first pair needs a reference part, but every pair needs its reference node.
  if (connection.NodePairCount() == 0 || connection.NodePair(0).ReferencePart() == nullptr) return;
  for (const auto& pair : connection.ConnectionNodePairs())
    if (pair->ReferenceNode() == nullptr) return;
  connection.InitializeLocalCoords();
}

// S(v, f) and M(v, f, limit) of the connection parameters: fixed and free
// axes have no stiffness; a fixed axis takes no moment, a free or elastic
// one has no limit.
double Stiffness(double value, TConnectionFreedom freedom) { return freedom == 0 || freedom == 1 ? 0 : value; }
// With a maximum of 50 and an infinite limit, freedom 0 gives 0, freedoms 1 and 2 give infinity,
// and other freedoms keep 50. The caller passes minus infinity for the lower bound.
double MomentLimit(double value, TConnectionFreedom freedom, double limit) {
  if (freedom == 0) return 0;
  return freedom == 1 || freedom == 2 ? limit : value;
}

// The higher bytes are dropped before the cast, so -1 becomes 255, the value that
// BuildConnections2D treats as not set.
TConnectionFreedom LowByte(std::int32_t value) { return static_cast<TConnectionFreedom>(value & 0xFF); }

}  // namespace

bool TStructureBuilder::BuildInterfaces(int nrNodes) {
  constexpr int kPairs = 6;
  if (FInterfaceConn.empty()) return false;
  if (nrNodes != kPairs) {
    Report("3D interfaces of " + std::to_string(nrNodes) + " node pairs cannot be built; " + std::to_string(kPairs) +
           " were expected.");
    return false;
  }
  // Each element takes twelve node numbers, and an incomplete last group is ignored: 30 values
  // give two elements.
  const std::size_t count = FInterfaceConn.size() / (2 * kPairs);
  for (std::size_t e = 0; e < count; ++e) {
    auto item = std::make_unique<TStructureWallInterface6>(static_cast<std::int32_t>(e + 1));
    item->SetLocalNumber(static_cast<std::int32_t>(e + 1));
    for (int i = 0; i < kPairs; ++i) {
      // The two nodes of a pair are neighbours. For the second element (e = 1) and i = 2, q is 12
      // + 4 = 16, so the W node is at 16 and the other at 17.
      const std::size_t q = 2 * e * kPairs + 2 * i;
      item->SetNodesW(i, LookupNode(FInterfaceConn[q]));
      item->SetNode(i, LookupNode(FInterfaceConn[q + 1]));
    }
    // Here the chain numbers are listed per element, not per chain as for beams and plates.
    item->SetChainNo(e < FInterfaceChainNumbers.size() ? FInterfaceChainNumbers[e] : static_cast<std::int32_t>(e + 1));
    // A single value is no per-element list.
    item->SetInterfVThickness(
        FInterfaceElemVThicknes.size() < 2
            ? kDefaultVirtualThickness
            : At<double>(FInterfaceElemVThicknes, static_cast<std::int64_t>(e), "The interface thicknesses"));
    // These steps use the nodes, so an element with a failed lookup skips them all but is still
    // appended, keeping the numbering in step with the input.
    if (AllNodesSet(*item)) {
      item->CreateMiddleNodes();
      item->CreateStressPoints();
      item->CalulateArea();
      item->InitializeLocalCoords(static_cast<int>(e), FInterfaceLocalAxes);
    }
    Append(std::move(item));
  }
  return count > 0;
}

// The chain array decides how many elements there are, and the number of node pairs follows from
// it: 20 node numbers for two elements make five pairs each. Nothing is built without chains,
// which also keeps the division from having a zero divisor.
bool TStructureBuilder::Build2DInterface(std::span<const std::int32_t> interfaceNodes,
                                         std::span<const std::int32_t> chainArray,
                                         std::span<const std::int32_t> interfaceConnData,
                                         std::span<const double> interfaceThickness,
                                         std::span<const double> interfaceSPCoord) {
  const std::size_t n = chainArray.size();
  if (n == 0) return false;
  const std::size_t pairs = interfaceNodes.size() / (2 * n);
  for (std::size_t e = 0; e < n; ++e) {
    const auto number = static_cast<std::int32_t>(e + 1);
    auto item = std::make_unique<TStructureInterface2D>(number, static_cast<int>(pairs));
    item->SetLocalNumber(number);
    for (std::size_t i = 0; i < pairs; ++i) {
      const std::size_t q = 2 * (e * pairs + i);
      item->SetNodesW(static_cast<int>(i), LookupNode(interfaceNodes[q]));
      item->SetNode(static_cast<int>(i), LookupNode(interfaceNodes[q + 1]));
    }
    item->SetChainNo(chainArray[e]);
    // The builder's own thickness list comes first, and the argument is read only for elements
    // beyond its end.
    item->SetInterfVThickness(e < FInterfaceElemVThicknes.size()
                                  ? FInterfaceElemVThicknes[e]
                                  : At(interfaceThickness, static_cast<std::int64_t>(e), "The interface thicknesses"));
    // Each element has two values, the side first and then the soil: the second element (e = 1)
    // has its side at 2 and its soil at 3.
    const auto connPosition = static_cast<std::int64_t>(2 * e);
    item->SetLinkedSoil(At(interfaceConnData, connPosition + 1, "The interface soil data"));
    item->SetLinkedSoilSide(At(interfaceConnData, connPosition, "The interface soil data"));
    const bool complete = AllNodesSet(*item);
    if (complete) item->CalculateLength();
    // Stress points are made only when coordinates are given, and they do not wait for a complete
    // set of nodes, since the positions are read and not computed.
    if (!interfaceSPCoord.empty()) {
      item->CreateStressPoints();
      for (std::size_t i = 0; i < pairs; ++i) {
        // Coordinates are stored as x and y per pair. With three pairs, e = 1 and i = 2 read
        // positions 10 and 11; z is 0.
        const auto k = static_cast<std::int64_t>(2 * (e * pairs + i));
        const char* what = "The interface stress-point coordinates";
        item->GetStressPoints(static_cast<int>(i))
            ->SetCoord({At(interfaceSPCoord, k, what), At(interfaceSPCoord, k + 1, what), 0});
      }
    }
    // The cluster block starts with its count: element e is at e + 1.
    if (FInterfaceClusters.size() > e + 1) item->SetClusterID(FInterfaceClusters[e + 1]);
    if (complete) {
      item->InitializeLocalCoords();
      item->CalulateMP();
    }
    Append(std::move(item));
  }
  return true;
}

// Each connection has three integers, the first being the kind and the other two its nodes.
// Beam-plate connections are appended at once. Plate-plate pairs are first collected by the chains
// they join, and each group of at least two becomes one connection with several node pairs.
bool TStructureBuilder::BuildConnections(std::span<const std::int32_t> connectionData,
                                         std::span<const std::int32_t> connectionFreedom,
                                         std::span<const double> connectionParameters) {
  // The result tells only that there was data; unknown kinds and single plate-plate pairs produce
  // no connection.
  const bool result = !connectionData.empty();
  FStructureList.RemoveFromList(fsHingePoint);
  const std::size_t count = connectionData.size() / 3;
  if (!connectionFreedom.empty()) RequireValues(connectionFreedom.size(), 6 * count, "The connection freedoms");
  if (!connectionParameters.empty())
    RequireValues(connectionParameters.size(), 18 * count, "The connection parameters");
  // The plates holding each recorded node, in the order first met.
  using TNodesOfPlates = std::vector<std::pair<TStructure*, std::vector<const TNode*>>>;
  TNodesOfPlates referenceNodes;
  TNodesOfPlates customNodes;
  // The key is the reference chain and then the custom chain. The map is ordered, so plate-plate
  // connections are appended by ascending chain numbers and not in input order.
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<TConnectionNodePair>> chainPairs;
  // Files the node under every plate that uses it, but returns only the last such plate, whose
  // chain number then forms the key. Null means that the node is missing or that no plate uses it.
  auto record = [this](TNodesOfPlates& map, const TNode* node) {
    TStructure* last = nullptr;
    if (node == nullptr) return last;
    for (TStructure* s : FStructureList) {
      if (s->StructureType() != fsPlate || !s->UseNode(node->ID(), true)) continue;
      auto entry = std::find_if(map.begin(), map.end(), [s](const auto& e) { return e.first == s; });
      if (entry == map.end()) entry = map.insert(map.end(), {s, {}});
      entry->second.push_back(node);
      last = s;
    }
    return last;
  };
  // Takes the first match in list order, so the order of appending decides when several parts
  // share the node.
  auto firstUsing = [this](TStructureType type, const TNode* node) -> TStructure* {
    if (node == nullptr) return nullptr;
    for (TStructure* s : FStructureList)
      if (s->StructureType() == type && s->UseNode(node->ID(), true)) return s;
    return nullptr;
  };
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t kind = connectionData[3 * i] & 0xFF;
    TConnectionNodePair pair(LookupNode(connectionData[3 * i + 2]), LookupNode(connectionData[3 * i + 1]));
    if (!connectionFreedom.empty())
      for (int j = 0; j < 3; ++j) {
        // The six freedoms of a connection are three rotations followed by three translations.
        pair.RotationFreedom[j] = LowByte(connectionFreedom[6 * i + j]);
        pair.TranslationFreedom[j] = LowByte(connectionFreedom[6 * i + 3 + j]);
      }
    if (!connectionParameters.empty())
      for (int j = 0; j < 3; ++j) {
        // The 18 values form six groups of three: stiffness, minimum and maximum for rotation at
        // 0, 3 and 6, then the same for translation at 9, 12 and 15. The freedoms must be read
        // before this, since they decide which values count.
        const double* v = connectionParameters.data() + 18 * i;
        const TConnectionFreedom r = pair.RotationFreedom[j];
        const TConnectionFreedom t = pair.TranslationFreedom[j];
        pair.RotationStiffness[j] = Stiffness(v[j], r);
        pair.RotationMinimalMoment[j] = MomentLimit(v[3 + j], r, -kInfinity);
        pair.RotationMaximalMoment[j] = MomentLimit(v[6 + j], r, kInfinity);
        pair.TranslationStiffness[j] = Stiffness(v[9 + j], t);
        pair.TranslationMinimalMoment[j] = MomentLimit(v[12 + j], t, -kInfinity);
        pair.TranslationMaximalMoment[j] = MomentLimit(v[15 + j], t, kInfinity);
      }
    if (kind == TStructureConnection::kBeamPlate) {
      pair.SetReferencePart(firstUsing(fsPlate, pair.ReferenceNode()));
      pair.SetCustomPart(firstUsing(fsBeam, pair.CustomNode()));
      auto connection = std::make_unique<TStructureConnectionBeamPlate>();
      // AddNodePair returns a reference to the new pair, and the assignment fills that pair with
      // the nodes, freedoms and parts gathered here.
      connection->AddNodePair(nullptr, nullptr) = pair;
      ConnectionLocalAxes(*connection);
      Append(std::move(connection));
    } else if (kind == TStructureConnection::kPlatePlate) {
      // Both sides are recorded even when one has no plate, so such a node still counts towards
      // the plates chosen later.
      TStructure* referencePlate = record(referenceNodes, pair.ReferenceNode());
      TStructure* customPlate = record(customNodes, pair.CustomNode());
      // Without a plate on both sides the pair joins no chains.
      if (referencePlate != nullptr && customPlate != nullptr)
        chainPairs[{referencePlate->ChainNo(), customPlate->ChainNo()}].push_back(pair);
    }
  }
  // The parts of a plate-plate pair are the plates that carry at least two
  // of the recorded nodes.
  auto partOf = [](const TNodesOfPlates& map, const TNode* node) -> TStructure* {
    for (const auto& [plate, nodes] : map)
      if (nodes.size() > 1 && node != nullptr && plate->UseNode(node->ID(), true)) return plate;
    return nullptr;
  };
  for (auto& [chains, pairs] : chainPairs) {
    // Plate-plate connections need two or more node pairs; a single shared pair is dropped.
    if (pairs.size() < 2) continue;
    auto connection = std::make_unique<TStructureConnectionPlatePlate>();
    for (TConnectionNodePair& pair : pairs) {
      pair.SetReferencePart(partOf(referenceNodes, pair.ReferenceNode()));
      pair.SetCustomPart(partOf(customNodes, pair.CustomNode()));
      connection->AddNodePair(nullptr, nullptr) = pair;
    }
    ConnectionLocalAxes(*connection);
    Append(std::move(connection));
  }
  return result;
}

// Each connection has four integers, a node and a plate number for either side, and gives one
// connection even when a plate is not found. Chain numbers count from 1 in input order.
bool TStructureBuilder::BuildConnections2D(std::span<const std::int32_t> connectionData,
                                           std::span<const std::int32_t> connectionFreedom,
                                           std::span<const double> connectionParameters,
                                           std::optional<std::span<const double>> connectionRotations,
                                           std::optional<std::span<const double>> connectionBendingMoments) {
  const bool result = !connectionData.empty();
  FStructureList.RemoveFromList(fsHingePoint);
  const std::size_t count = connectionData.size() / 4;
  const bool hasRotations = connectionRotations && !connectionRotations->empty();
  const bool hasMoments = connectionBendingMoments && !connectionBendingMoments->empty();
  if (!connectionFreedom.empty()) RequireValues(connectionFreedom.size(), 3 * count, "The connection freedoms");
  if (!connectionParameters.empty()) RequireValues(connectionParameters.size(), 3 * count, "The connection parameters");
  if (hasRotations) RequireValues(connectionRotations->size(), 6 * count, "The connection rotations");
  if (hasMoments) RequireValues(connectionBendingMoments->size(), count, "The connection bending moments");
  auto plate = [this](std::int32_t id) -> TStructure* {
    // Plates are matched by their ID among the 2D plates only, so those must already be in the
    // list.
    for (TStructure* s : FStructureList)
      if (s->StructureType() == fsPlate2D && s->ID() == id) return s;
    return nullptr;
  };
  constexpr std::uint8_t kNotSet = 255;
  std::int32_t chain = 1;
  for (std::size_t i = 0; i < count; ++i) {
    auto connection = std::make_unique<TStructureConnectionPlatePlate2D>();
    // Without freedom data the connection stays disabled; with it, the rotation freedom decides
    // below.
    connection->SetEnabled(false);
    connection->SetChainNo(chain++);
    const std::int32_t* d = connectionData.data() + 4 * i;
    // The pair is filled in place through this reference, so everything set on it below belongs to
    // the connection directly.
    TConnectionNodePair& pair = connection->AddNodePair(LookupNode(d[2]), LookupNode(d[0]));
    if (!connectionFreedom.empty()) {
      // Three freedoms per connection: one rotation, then the two translations in the plane.
      pair.RotationFreedom[0] = LowByte(connectionFreedom[3 * i]);
      pair.TranslationFreedom[0] = LowByte(connectionFreedom[3 * i + 1]);
      pair.TranslationFreedom[1] = LowByte(connectionFreedom[3 * i + 2]);
      connection->SetEnabled(pair.RotationFreedom[0] != kNotSet);
    }
    if (!connectionParameters.empty()) {
      // Stiffness and moment bounds are stored as given, without the adjustment by freedom that
      // the 3D method makes.
      pair.RotationStiffness[0] = connectionParameters[3 * i];
      pair.RotationMinimalMoment[0] = connectionParameters[3 * i + 1];
      pair.RotationMaximalMoment[0] = connectionParameters[3 * i + 2];
    }
    if (hasRotations) {
      const double* r = connectionRotations->data() + 6 * i;
      // The six rotations alternate between custom and reference side, first total, then
      // incremental, then phase.
      pair.CustomTotalRotation[0] = r[0];
      pair.ReferenceTotalRotation[0] = r[1];
      pair.CustomIncrementalRotation[0] = r[2];
      pair.ReferenceIncrementalRotation[0] = r[3];
      pair.CustomPhaseRotation[0] = r[4];
      pair.ReferencePhaseRotation[0] = r[5];
    }
    if (hasMoments) pair.ActualBendingMoment[0] = (*connectionBendingMoments)[i];
    pair.SetReferencePart(plate(d[3]));
    pair.SetCustomPart(plate(d[1]));
    // The axes need the reference part, so this follows the plate lookups.
    ConnectionLocalAxes(*connection);
    Append(std::move(connection));
  }
  return result;
}

}  // namespace vrk::model
