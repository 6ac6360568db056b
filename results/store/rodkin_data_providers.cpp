/*
 * Answers queries at nodes, stress points and material points with values read from the in-house
 * results library. A soil query runs in two stages: a lookup picks the library's result index from
 * quantity and data size and works out zero-based element and point indices, then one library call
 * fetches the value. Finding no result gives false, which lets the templates in the header turn to
 * their base provider, while a failed library call or an index out of range raises. Material-point
 * queries need no element and first pass checks that raise. No state is kept here between queries.
 */
#include "results/store/rodkin_data_providers.h"

#include "model/mesh/mesh_interface.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/errors.h"

namespace vrk::results {

using namespace vrk::model;

namespace rodkin_detail {

namespace {

// The order within each list is the order of search, and the first size found wins. Size 3 stands
// in both the vector and the tensor list, so a quantity filed with three components can answer
// either kind of query.
constexpr TRodkinResultDataSize kScalarSizes[] = {1};
constexpr TRodkinResultDataSize kVectorSizes[] = {2, 3};
constexpr TRodkinResultDataSize kTensorSizes[] = {3, 4, 9};

// Library element indices start at 0 and global IDs at 1, so ID 25 gives 24. The check keeps an ID
// of 0 from turning into -1, the value LookUpNode leaves in Element for a query without an
// element.
std::int64_t ElementIndex(const TSoilElem& element) {
  const std::int32_t globalID = element.GlobalID().AsOneBasedIndex();
  if (globalID < 1) throw runtime::EIndexOutOfBounds("Soil element global ID " + std::to_string(globalID) + " below 1");
  return globalID - 1;
}

// The library's element and node index of the queried node, and the index
// of its result of one of "sizes".
struct TNodeLookup {
  std::int64_t Element = -1;
  std::int64_t Node = -1;
  std::uint64_t Result = 0;
};

// The element and node indices are worked out only after a result is found, so a quantity the
// library lacks returns false before the index checks can raise.
bool LookUpNode(const TDataQueryContext& context, std::span<const TRodkinResultDataSize> sizes, TNodeLookup& lookup) {
  TResultData& store = context.GetResultData();
  const TNode& node = context.GetNode();
  const bool hasElement = context.FSoilElem != nullptr;
  const bool smoothed = context.IsSmoothed();
  // All sizes are tried within one continuity before the next one. In a smoothed query a
  // three-component vector in continuity 0 therefore wins over a two-component one in continuity
  // 1.
  auto find = [&](int continuity) {
    for (TRodkinResultDataSize size : sizes)
      if (store.GetRodkinResultIdx_Node(context.FContourType, size, continuity, lookup.Result)) return true;
    return false;
  };
  bool found = false;
  bool final = false;
  if (smoothed || !hasElement) {
    found = find(0);
    if (!found && smoothed) found = find(1);
    // True just for an unsmoothed query without an element, which keeps it from the find(2) below.
    // An unsmoothed query with an element skips this whole block, so find(2) is its only search.
    final = !smoothed && !hasElement;
  }
  if (!found && !final) found = find(2);
  if (!found) return false;
  // Node changes meaning here: with an element it is the local position in that element, without
  // one the global node index. Node ID 12 without an element gives Element -1 and Node 11.
  if (hasElement) {
    lookup.Element = ElementIndex(*context.FSoilElem);
    lookup.Node = context.FSoilElem->GetNodeIndex(node.ID());
    if (lookup.Node < 0)
      throw runtime::EIndexOutOfBounds("Node " + std::to_string(node.ID()) + " is no node of soil element " +
                                       std::to_string(lookup.Element + 1));
  } else {
    lookup.Node = node.ID() - 1;
  }
  return true;
}

// The result index comes first: when the quantity is missing, neither the element nor the stress
// point is read from the context, and element and stressPoint stay as the caller set them.
bool LookUpStressPoint(const TDataQueryContext& context, std::span<const TRodkinResultDataSize> sizes,
                       std::int64_t& element, std::int64_t& stressPoint, std::uint64_t& result) {
  TResultData& store = context.GetResultData();
  bool found = false;
  for (TRodkinResultDataSize size : sizes)
    if (!found) found = store.GetRodkinResultIdx_StressPoint(context.FContourType, size, result);
  if (!found) return false;
  const TSoilElem& soilElem = context.GetSoilElem();
  element = ElementIndex(soilElem);
  const int local = soilElem.GetStressPointIndex(context.GetStressPoint().ID());
  if (local < 0)
    throw runtime::EIndexOutOfBounds("Stress point " + std::to_string(context.GetStressPoint().ID()) +
                                     " is no stress point of soil element " + std::to_string(element + 1));
  // Brings the index into the range 0 to NrStressPoints() - 1. In an element of 4 points, 3 stays
  // 3 and 5 becomes 1.
  stressPoint = local % soilElem.NrStressPoints();
  return true;
}

// Dereferences without a null check, so it must follow a lookup that returned true, as it does in
// the functions below.
IResults& Library(const TDataQueryContext& context) { return *context.GetResultData().RodkinResults(); }

}  // namespace

TStressRec StressOf(std::span<const double, 6> v) { return TStressRec(v[0], v[1], v[2], v[3], v[4], v[5]); }

// Shear components are taken over as they come, in the order xy, yz, zx, with no factor of two
// applied.
TStrainRec StrainOf(std::span<const double, 6> v) {
  TStrainRec strain;
  strain.Exx = v[0];
  strain.Eyy = v[1];
  strain.Ezz = v[2];
  strain.Gxy = v[3];
  strain.Gyz = v[4];
  strain.Gzx = v[5];
  return strain;
}

// When the lookup fails, value still holds what the caller put there.
bool NodeScalar(const TDataQueryContext& context, double& value) {
  TNodeLookup lookup;
  if (!LookUpNode(context, kScalarSizes, lookup)) return false;
  CheckMeshResult(Library(context).GetNodeScalar(lookup.Result, lookup.Element, lookup.Node, value), "Node scalar");
  return true;
}

bool NodeVector(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  // Positions come from the mesh, so this branch precedes the lookup and answers even when the
  // library lists no coordinates.
  if (context.FContourType == ctXYZ) {
    const TNode& node = context.GetNode();
    value = context.GetResultData().Project().IsUpdatedMesh() ? node.UpdatedCoord() : node.Coord();
    return true;
  }
  TNodeLookup lookup;
  if (!LookUpNode(context, kVectorSizes, lookup)) return false;
  double v[3];
  CheckMeshResult(Library(context).GetNodeVector(lookup.Result, lookup.Element, lookup.Node, v), "Node vector");
  value = {v[0], v[1], v[2]};
  return true;
}

// Serves stress and strain alike: the contour type selects the result, and the caller turns the
// six numbers into the record it needs.
bool NodeTensor(const TDataQueryContext& context, std::span<double, 6> value) {
  TNodeLookup lookup;
  if (!LookUpNode(context, kTensorSizes, lookup)) return false;
  CheckMeshResult(Library(context).GetNodeTensor(lookup.Result, lookup.Element, lookup.Node, value.data()),
                  "Node tensor");
  return true;
}

bool StressPointScalar(const TDataQueryContext& context, double& value) {
  std::int64_t element = 0, stressPoint = 0;
  std::uint64_t result = 0;
  if (!LookUpStressPoint(context, kScalarSizes, element, stressPoint, result)) return false;
  CheckMeshResult(Library(context).GetStressPointScalar(result, element, stressPoint, value), "Stress-point scalar");
  return true;
}

bool StressPointVector(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  // Uses the stress point's own coordinates; the element and its index checks are not involved.
  if (context.FContourType == ctXYZ) {
    const TStressPoint& sp = context.GetStressPoint();
    value = context.GetResultData().Project().IsUpdatedMesh() ? sp.UpdatedCoord() : sp.Coord();
    return true;
  }
  std::int64_t element = 0, stressPoint = 0;
  std::uint64_t result = 0;
  if (!LookUpStressPoint(context, kVectorSizes, element, stressPoint, result)) return false;
  double v[3];
  CheckMeshResult(Library(context).GetStressPointVector(result, element, stressPoint, v), "Stress-point vector");
  value = {v[0], v[1], v[2]};
  return true;
}

bool StressPointTensor(const TDataQueryContext& context, std::span<double, 6> value) {
  std::int64_t element = 0, stressPoint = 0;
  std::uint64_t result = 0;
  if (!LookUpStressPoint(context, kTensorSizes, element, stressPoint, result)) return false;
  CheckMeshResult(Library(context).GetStressPointTensor(result, element, stressPoint, value.data()),
                  "Stress-point tensor");
  return true;
}

}  // namespace rodkin_detail

namespace {

// The conditions every material-point answer starts with.
IResults& CheckMaterialPointLibrary(const TDataQueryContext& context) {
  // A store without library results raises its own error whatever the toggle says, and the pointer
  // is dereferenced only after IsRodkin() has held.
  TResultData& store = context.GetResultData();
  if (!store.IsRodkin()) throw runtime::ERuntimeError("This is not a Rodkin project");
  if (!objectmodel::HiddenSettingEnabled("MPM_MODE")) throw runtime::ERuntimeError("MPM not supported in this version");
  return *store.RodkinResults();
}

// The library gives three coordinates at once, so a query for ctX, ctY or ctZ fetches them all and
// keeps one.
geometry::TVrkPointRec MaterialPointCoordinates(IResults& library, TMaterialPoint materialPoint) {
  geometry::TVrkPointRec p{};
  CheckMeshResult(library.GetMaterialPointCoordinates(materialPoint, p.X, p.Y, p.Z), "Material-point coordinates");
  return p;
}

}  // namespace

bool TAtomicMaterialPointDataProviderRodkin::DoGetScalarData(const TDataQueryContext& context, double& value) {
  IResults& library = CheckMaterialPointLibrary(context);
  // Must precede the switch, because its default branch writes value only when the library has a
  // result of size 1.
  value = context.FDefaultScalar;
  const TMaterialPoint materialPoint = context.GetMaterialPoint();
  switch (context.FContourType) {
    case ctMaterialPointID: value = static_cast<double>(materialPoint); break;
    case ctX: value = MaterialPointCoordinates(library, materialPoint).X; break;
    case ctY: value = MaterialPointCoordinates(library, materialPoint).Y; break;
    case ctZ: value = MaterialPointCoordinates(library, materialPoint).Z; break;
    default: {
      std::uint64_t index = 0;
      if (context.GetResultData().GetRodkinResultIdx_MaterialPoint(context.FContourType, 1, index))
        CheckMeshResult(library.GetMaterialPointScalar(index, materialPoint, value), "Material-point scalar");
    }
  }
  // The library is the only source of material-point values: a quantity it
  // lacks ends the walk with the default.
  return true;
}

bool TAtomicMaterialPointDataProviderRodkin::DoGetVectorData(const TDataQueryContext& context,
                                                             geometry::TVrkPointRec& value) {
  IResults& library = CheckMaterialPointLibrary(context);
  if (context.FContourType == ctXYZ) {
    value = MaterialPointCoordinates(library, context.GetMaterialPoint());
    return true;
  }
  // When neither size is filed, the method returns false and leaves value untouched, unlike the
  // scalar method.
  for (TRodkinResultDataSize size : {2, 3}) {
    std::uint64_t index = 0;
    if (!context.GetResultData().GetRodkinResultIdx_MaterialPoint(context.FContourType, size, index)) continue;
    double v[3];
    CheckMeshResult(library.GetMaterialPointVector(index, context.GetMaterialPoint(), v), "Material-point vector");
    value = {v[0], v[1], v[2]};
    return true;
  }
  return false;
}

bool TAtomicMaterialPointDataProviderRodkin::DoGetStressTensorData(const TDataQueryContext& context,
                                                                   TStressRec& value) {
  IResults& library = CheckMaterialPointLibrary(context);
  for (TRodkinResultDataSize size : {3, 4, 9}) {
    std::uint64_t index = 0;
    if (!context.GetResultData().GetRodkinResultIdx_MaterialPoint(context.FContourType, size, index)) continue;
    // Six places serve whichever size matched, since StressOf takes exactly six values.
    double v[6];
    CheckMeshResult(library.GetMaterialPointTensor(index, context.GetMaterialPoint(), v), "Material-point tensor");
    value = rodkin_detail::StressOf(std::span<const double, 6>(v));
    return true;
  }
  return false;
}

bool TAtomicMaterialPointDataProviderRodkin::DoGetStrainTensorData(const TDataQueryContext& context,
                                                                   TStrainRec& value) {
  // Called for its exceptions alone. No strain result is looked up, so the answer is false with
  // the default in value.
  CheckMaterialPointLibrary(context);
  value = context.FDefaultStrainTensor;
  return false;
}

}  // namespace vrk::results
