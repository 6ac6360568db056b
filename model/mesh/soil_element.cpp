/*
 * Keeps the soil elements of a mesh and the list that owns or refers to them. An element reaches
 * its nodes through a pointer array and its stress points through numbers computed from its own
 * ID. The list finds elements by ID straight from their positions while the IDs rise without
 * nulls, and otherwise through a separate sorted index. An owning list can also bind its elements,
 * which moves their activity flags into one array and copies clusters, determinants and IDs by
 * position. Those copies count as current only while class-wide change counters still match, and
 * methods that alter the item array call DropKept first.
 */
#include "model/mesh/soil_element.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <sstream>
#include <vector>

#include "model/mesh/cluster.h"
#include "model/mesh/mesh_interface.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "model/model_errors.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"
#include "runtime/large_blocks.h"
#include "runtime/number_format.h"

namespace vrk::model {

using geometry::TVrkPointRec;

const TSoilElem::TGlobalID TSoilElem::TGlobalID::None{};

// IDs are one-based, so 1 gives 0 and 0 gives -1; callers test for a negative result themselves.
// The smallest 32-bit value is refused because subtracting 1 from it would overflow a signed
// integer.
std::int32_t TSoilElem::TGlobalID::AsZeroBasedIndex() const {
  if (FValue == std::numeric_limits<std::int32_t>::min())
    throw runtime::EMathError("Element ID " + std::to_string(FValue) + " has no index");
  return FValue - 1;
}

namespace {

// Refuses the count before narrowing it: 65536 cast to 16 bits would become 0 and the element
// would appear to have no nodes.
std::uint16_t CheckedNodeCount(std::size_t count) {
  if (count > std::numeric_limits<std::uint16_t>::max())
    throw EModelError("A soil element cannot hold " + std::to_string(count) + " nodes (at most " +
                      std::to_string(std::numeric_limits<std::uint16_t>::max()) + ")");
  return static_cast<std::uint16_t>(count);
}

}  // namespace

// The element owns its node array here. A negative count is taken as 0 and allocates nothing;
// otherwise make_unique fills the slots with null, which is why the node loops below skip null
// entries.
TSoilElem::TSoilElem(TGlobalID globalID, int nodeCount, TSoilElemOptions options)
    : FGlobalID(globalID),
      FNodeCount(CheckedNodeCount(static_cast<std::size_t>(std::max(nodeCount, 0)))),
      FNodeCapacity(FNodeCount),
      FOptions(options) {
  if (FNodeCount > 0) {
    FOwnNodes = std::make_unique<TNode*[]>(FNodeCount);
    FNodes = FOwnNodes.get();
  }
}

// The node array belongs to the caller. It must hold at least nodeCount pointers and stay alive as
// long as the element uses it, that is until SetNodes needs more room and moves to an array of its
// own.
TSoilElem::TSoilElem(TGlobalID globalID, TNode** nodeStorage, int nodeCount, TSoilElemOptions options)
    : FNodes(nodeStorage),
      FGlobalID(globalID),
      FNodeCount(CheckedNodeCount(static_cast<std::size_t>(std::max(nodeCount, 0)))),
      FNodeCapacity(FNodeCount),
      FOptions(options) {}

// These five read through FCluster at each call, so a change made to the cluster shows at once in
// all its elements. An element without a cluster answers with 0, a null material or the default
// colour.
std::int32_t TSoilElem::ClusterID() const { return FCluster ? FCluster->ID() : 0; }
std::int32_t TSoilElem::ClusterNo() const { return FCluster ? FCluster->No() - 1 : 0; }
std::int32_t TSoilElem::MaterialID() const { return FCluster ? FCluster->SoilMatNo() : 0; }
TVrkMaterial* TSoilElem::Material() const { return FCluster ? FCluster->Material() : nullptr; }
std::int32_t TSoilElem::MatColor() const { return FCluster ? FCluster->SoilMatColor() : kDefaultSoilColor; }

// Null nodes are skipped. With no node at all the box stays in its impossible initial state, so
// callers must be ready for a box that contains nothing.
geometry::TDoubleAABB TSoilElem::BoundingBox() const {
  geometry::TDoubleAABB box;
  box.InitializeAsImpossible();
  for (const TNode* node : Nodes())
    if (node) box.Expand(static_cast<geometry::TVector3d>(node->Coord()));
  return box;
}

// Answers false and leaves the three output values as the caller set them, so they may be read
// only after a true result.
bool TSoilElem::CalculatePointFactors(const TVrkPointRec&, double&, double&, double&, bool, bool) { return false; }

// Throws for a null slot as well as for an index out of range, so methods built on it, such as
// CheckSoilElementSideIsDegenerated, need the nodes they name to be set.
std::int32_t TSoilElem::GetConnectivity(int index) const {
  if (index < 0 || index >= FNodeCount || FNodes[index] == nullptr)
    throw runtime::EIndexOutOfBounds("Element " + std::to_string(FGlobalID.AsOneBasedIndex()) +
                                     " has no node at local index " + std::to_string(index));
  return FNodes[index]->ID();
}

const TShapeData& TSoilElem::GetSideShapeData(TModelComponentType) const { return ShapeData(); }

std::vector<TNode*> TSoilElem::CreateCornerNodeList() const { throw EModelError("Unimplemented"); }

// The storage grows but never shrinks: an element made for 15 nodes and given 6 keeps room for 15,
// and only the first 6 slots count. Outgrown storage that came from the caller is left to the
// caller; only an array in FOwnNodes is released.
void TSoilElem::SetNodes(std::span<TNode* const> nodes) {
  CountBoundChange(FNodeChanges);
  const std::uint16_t count = CheckedNodeCount(nodes.size());
  if (count > FNodeCapacity) {
    // "nodes" may be a view of the present storage: copied before it goes.
    auto grown = std::make_unique<TNode*[]>(count);
    std::copy(nodes.begin(), nodes.end(), grown.get());
    FOwnNodes = std::move(grown);
    FNodes = FOwnNodes.get();
    // Raised only here, together with the new array, because the capacity describes whichever
    // storage FNodes points to.
    FNodeCapacity = count;
  } else if (count > 0 && nodes.data() != FNodes) {
    std::copy(nodes.begin(), nodes.end(), FNodes);
  }
  FNodeCount = count;
}

// Only remembers the list, without owning it, so the list must outlive its use here. Until this
// call the lookups answer null, 0 or -1, and AddStressPoint throws.
void TSoilElem::CreateStressPoints(TStressPointList& stressPointList) { FStressPointList = &stressPointList; }

void TSoilElem::ResetSoilData() {
  if (FCluster) {
    FCluster->SetDoDraw(true);
    FCluster->SetSoilMatNo(0);
  }
  *FActive = false;
}

void TSoilElem::GetNodeIds(std::span<const int>, std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
                           std::int32_t& n4) const {
  n1 = n2 = n3 = n4 = 0;
}

// The plain mean of all nodes set, mid-side nodes included, so a node that fills two slots weighs
// twice. Dividing by the number found rather than FNodeCount keeps null slots from pulling the
// result towards the origin.
TVrkPointRec TSoilElem::GetCenterPoint() const {
  TVrkPointRec sum;
  int count = 0;
  for (const TNode* node : Nodes())
    if (node) {
      sum = sum + node->Coord();
      ++count;
    }
  return count == 0 ? sum : (1.0 / count) * sum;
}

TStressPoint* TSoilElem::GetStressPoint(int index) const {
  if (FStressPointList == nullptr) return nullptr;
  // Stress points are numbered element by element from 1: with 12 points per element, element 3
  // has the numbers 25 to 36, and index 0 gives 2 * 12 + 0 + 1 = 25. The product is formed in 64
  // bits so that a large ID cannot overflow before the range test. Element ID 0 gives numbers of
  // at most 0 for its local indices, and therefore null.
  const std::int64_t id = static_cast<std::int64_t>(FGlobalID.AsZeroBasedIndex()) * NrStressPoints() + index + 1;
  if (id <= 0 || id > std::numeric_limits<std::int32_t>::max()) return nullptr;
  return FStressPointList->Get(static_cast<std::int32_t>(id));
}

std::int32_t TSoilElem::GetStressPointID(int index) const {
  if (FStressPointList == nullptr) return 0;
  const std::int64_t id = static_cast<std::int64_t>(FGlobalID.AsZeroBasedIndex()) * NrStressPoints() + index + 1;
  if (id <= 0 || id > std::numeric_limits<std::int32_t>::max()) return 0;
  return FStressPointList->FoundID(static_cast<std::int32_t>(id));
}

// Fills the whole span by the numbering of GetStressPoint, with the element's base computed once.
// Entry k stands for local point k, and a number outside the 32-bit range gives 0. The span should
// be no longer than the element's stress-point count, since further entries run into the next
// element's numbers.
void TSoilElem::GetStressPointIDs(std::span<std::int32_t> ids) const {
  if (FStressPointList == nullptr) {
    std::fill(ids.begin(), ids.end(), 0);
    return;
  }
  const std::int64_t base = static_cast<std::int64_t>(FGlobalID.AsZeroBasedIndex()) * NrStressPoints();
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::int64_t id = base + static_cast<std::int64_t>(k) + 1;
    ids[k] = id <= 0 || id > std::numeric_limits<std::int32_t>::max()
                 ? 0
                 : FStressPointList->FoundID(static_cast<std::int32_t>(id));
  }
}

TStressPoint* TSoilElem::AddStressPoint(std::int32_t stressPointID, double x, double y, double z) {
  if (FStressPointList == nullptr)
    throw EModelError("Element " + std::to_string(FGlobalID.AsOneBasedIndex()) +
                      " has no stress-point list to add stress point " + std::to_string(stressPointID) + " to");
  return FStressPointList->Add(stressPointID, x, y, z);
}

// The range is tested before the cast, so any integer may be asked for, and one outside 0 to 63 is
// simply unsupported.
bool TSoilElem::SupportsSideType(int sideType) const {
  return sideType >= 0 && sideType < 64 && SupportedSideTypes().Contains(static_cast<TModelComponentType>(sideType));
}

// Runs through all side types without stopping, so when an element touches on several sides the
// highest side number is returned. 0 means no side matched. A null element matches a supported
// side that has no neighbour.
int TSoilElem::IsAdjacentSoil(const TSoilElem* element) const {
  int result = 0;
  for (int side = esSoil_Tr_Front; side <= esSoil_TSide_4; ++side)
    if (SupportsSideType(side) && GetAdjacentElement(static_cast<TModelComponentType>(side)) == element) result = side;
  return result;
}

// Gives the lowest local index when a collapsed element holds the same node twice, and -1 when the
// node is not part of the element.
int TSoilElem::GetNodeIndex(std::int32_t nodeID) const {
  for (int i = 0; i < FNodeCount; ++i)
    if (FNodes[i] && FNodes[i]->ID() == nodeID) return i;
  return -1;
}

// The result is a position in the whole stress-point list, not a local index within this element.
// The position ID - 1 is tried first because it is right for a list filled in ID order without
// gaps; the linear search covers other lists.
int TSoilElem::GetStressPointIndex(std::int32_t stressPointID) const {
  if (FStressPointList == nullptr) return -1;
  const TStressPoint* point = FStressPointList->Get(stressPointID);
  if (point == nullptr) return -1;
  if (FStressPointList->Items(stressPointID - 1) == point) return stressPointID - 1;
  for (int i = 0; i < FStressPointList->Count(); ++i)
    if (FStressPointList->Items(i) == point) return i;
  return -1;
}

// Counts the collapsed edges between bottom and top on a rectangular side of a wedge, where bottom
// corner k lies below top corner k + 3. 0 is a proper side, 1 a side reduced to a triangle and 2
// one reduced to a line. If nodes 1 and 4 share an ID but 0 and 3 do not, side B gives 1. Other
// side types give 0 without reading a node.
int TSoilElem::CheckSoilElementSideIsDegenerated(TModelComponentType sideType) const {
  int pairs[2][2];
  switch (sideType) {
    case esSoil_Rect_SideA:
      pairs[0][0] = 2;
      pairs[0][1] = 5;
      pairs[1][0] = 0;
      pairs[1][1] = 3;
      break;
    case esSoil_Rect_SideB:
      pairs[0][0] = 1;
      pairs[0][1] = 4;
      pairs[1][0] = 0;
      pairs[1][1] = 3;
      break;
    case esSoil_Rect_SideC:
      pairs[0][0] = 2;
      pairs[0][1] = 5;
      pairs[1][0] = 1;
      pairs[1][1] = 4;
      break;
    default: return 0;
  }
  int count = 0;
  for (const auto& pair : pairs)
    if (GetConnectivity(pair[0]) == GetConnectivity(pair[1])) ++count;
  return count;
}

void TSoilElem::ConvertCoord(double coordFactor) {
  for (int i = 0; i < NrStressPoints(); ++i)
    if (TStressPoint* point = GetStressPoint(i)) point->ScaleCoord(coordFactor);
}

// The mean edge of the box around the nodes, not a true element length. A box of 6 by 3 with no
// extent in Z counts as plane and gives (6 + 3) / 2 = 4.5; with a Z extent of 3 it gives 12 / 3 =
// 4. Only Z is tested, so an element flat in X or Y is still divided by 3.
double TSoilElem::GetApproximateSize() const {
  TVrkPointRec low = TVrkPointRec::Inf(), high = TVrkPointRec::NegInf();
  bool any = false;
  for (const TNode* node : Nodes()) {
    if (!node) continue;
    any = true;
    const TVrkPointRec& p = node->Coord();
    low = {std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
    high = {std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
  }
  if (!any) return 0;
  const TVrkPointRec d = high - low;
  return d.Z != 0 ? (d.X + d.Y + d.Z) / 3 : (d.X + d.Y) / 2;
}

// Measures each pair of different corners once. Four corners give six lengths, in the order 0-3,
// 0-2, 0-1, 1-3, 1-2, 2-3. The test on the pointers drops i = j and also corners that share a
// node, so a collapsed element yields fewer lengths instead of zeros.
std::vector<double> TSoilElem::CreateEdgeLengthsList() const {
  const std::vector<TNode*> corners = CreateCornerNodeList();
  std::vector<double> lengths;
  const int count = static_cast<int>(corners.size());
  for (int i = 0; i < count; ++i)
    for (int j = count - 1; j >= i; --j)
      if (corners[i] != corners[j]) lengths.push_back(TVrkPointRec::Distance(corners[i]->Coord(), corners[j]->Coord()));
  return lengths;
}

std::int32_t TSoilElem::GetNrMaterialPoints(IMesh* mesh) const {
  if (mesh == nullptr) return 0;
  const std::int32_t index = FGlobalID.AsZeroBasedIndex();
  // Must precede the cast to an unsigned index below, where -1 would turn into an enormous element
  // number.
  if (index < 0) throw runtime::ERangeError("Element index " + std::to_string(index) + " is negative");
  std::uint64_t count = 0;
  CheckMeshResult(mesh->GetElementMaterialPointCount(static_cast<std::uint64_t>(index), count), "Material point count");
  if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw runtime::ERangeError("Element " + std::to_string(index + 1) + " reports " + std::to_string(count) +
                               " material points");
  return static_cast<std::int32_t>(count);
}

std::uint64_t TSoilElem::GetMaterialPointID(std::int32_t localMaterialPointIdx, IMesh& mesh) const {
  const std::int32_t index = FGlobalID.AsZeroBasedIndex();
  if (index < 0 || localMaterialPointIdx < 0)
    throw runtime::ERangeError("Material point " + std::to_string(localMaterialPointIdx) + " of element index " +
                               std::to_string(index) + " is out of range");
  std::uint64_t id = 0;
  CheckMeshResult(mesh.GetElementMaterialPointID(static_cast<std::uint64_t>(index),
                                                 static_cast<std::uint64_t>(localMaterialPointIdx), id),
                  "Material point ID");
  return id;
}

// Only negative codes are failures; 0 and positive codes pass.
void CheckMeshResult(std::int32_t code, const char* operation) {
  if (code < 0) throw EModelError(std::string(operation) + " failed with result code " + std::to_string(code));
}

// ---- TSoilElemList ----

TSoilElemList::TSoilElemList(bool ownsObjects) : FOwnsObjects(ownsObjects) { FSortList.SetSorted(true); }

// The order matters. Unbinding writes to the elements, so they must still exist; their destructors
// run inside the blocks, so the blocks go last.
TSoilElemList::~TSoilElemList() {
  UnbindActivity();
  if (FOwnsObjects)
    for (TSoilElem* element : FItems) Dispose(element);
  FreeBlocks();
}

// Returns raw memory in which the caller constructs elements. Once in the list they are destroyed
// by Dispose, while the memory itself stays until Clear or the list's end, even if single elements
// are deleted earlier.
std::byte* TSoilElemList::AllocateElementBlock(std::size_t count, std::size_t size) {
  if (!FOwnsObjects) throw EModelError("Only the list that owns its soil elements can hold element memory");
  // Tests by division because the product itself could wrap round; the test for 0 keeps that
  // division valid.
  if (count != 0 && size > std::numeric_limits<std::size_t>::max() / count)
    throw EModelError("Memory for " + std::to_string(count) + " soil elements of " + std::to_string(size) +
                      " bytes cannot be addressed");
  const std::size_t bytes = std::max<std::size_t>(count * size, 1);
  // Room for the entry is made before the memory is taken, so the push_back below cannot throw and
  // lose the block. The memory is later given to std::free and must come from an allocator that
  // permits this.
  FBlocks.reserve(FBlocks.size() + 1);
  auto* memory = static_cast<std::byte*>(runtime::AllocateLargeBlock(bytes));
  if (memory == nullptr) throw std::bad_alloc();
  FBlocks.push_back({memory, bytes});
  return memory;
}

// An element inside a block gets only its destructor, since delete on an address within a larger
// allocation is undefined; one made with new is deleted. std::less is used because the plain
// comparison of pointers into different allocations has no specified result.
void TSoilElemList::Dispose(TSoilElem* element) {
  if (element == nullptr) return;
  const auto* address = reinterpret_cast<const std::byte*>(element);
  const std::less<const std::byte*> before;
  for (const TElementBlock& block : FBlocks)
    if (!before(address, block.Memory) && before(address, block.Memory + block.Bytes)) {
      element->~TSoilElem();
      return;
    }
  delete element;
}

void TSoilElemList::FreeBlocks() {
  for (const TElementBlock& block : FBlocks) std::free(block.Memory);
  FBlocks.clear();
}

TSoilElem* TSoilElemList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Soil element list index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<std::size_t>(index)];
}

// Moves the list from its unindexed state, in which FItems holds no null and strictly rising IDs,
// to one where FSortList answers lookups. It must run before a change that breaks that state,
// because Get and Add read the items without a null test while FIndexed is false.
void TSoilElemList::IndexAll() {
  if (FIndexed) return;
  FSortList.Clear();
  FSortList.SetSorted(false);
  FSortList.SetCapacity(Count());
  for (TSoilElem* element : FItems)
    if (element) FSortList.AddObject(element->GlobalID().AsOneBasedIndex(), element);
  // Rising IDs: in order already, also where a large add sorts at its end.
  FSortList.SetSorted(!FLargeAdd);
  FIndexed = true;
}

// The new slots are null, which the unindexed state does not allow, so the index is built first.
void TSoilElemList::Grow(int count) {
  if (count <= Count()) return;
  DropKept();
  IndexAll();
  FItems.resize(static_cast<std::size_t>(count), nullptr);
}

void TSoilElemList::Reserve(int count) {
  if (count <= 0) return;
  FItems.reserve(static_cast<std::size_t>(count));
  if (FIndexed && FSortList.Capacity() < count) FSortList.SetCapacity(count);
}

int TSoilElemList::Add(TSoilElem* soilElem) {
  DropKept();
  const std::int32_t id = soilElem->GlobalID().AsOneBasedIndex();
  // An ID that is not above the last one ends the rising order. The index is built from the
  // elements already present, and the new one is then filed separately below, so that it is not
  // entered twice.
  if (!FIndexed && !FItems.empty() && id <= FItems.back()->GlobalID().AsOneBasedIndex()) IndexAll();
  FItems.push_back(soilElem);
  if (FIndexed) FSortList.AddObject(id, soilElem);
  return Count() - 1;
}

void TSoilElemList::AddAll(std::span<TSoilElem* const> soilElems) {
  if (soilElems.empty()) return;
  DropKept();
  // Grown as push_back grows, so that many short runs added one after
  // another cost no more than adding their elements one by one.
  const std::size_t needed = FItems.size() + soilElems.size();
  // With capacity 1000 and 1100 needed, 2000 is reserved. Reserving exactly what is needed would
  // copy the whole array again at each short run.
  if (needed > FItems.capacity()) FItems.reserve(std::max(needed, 2 * FItems.capacity()));
  std::int32_t last = FIndexed || FItems.empty() ? 0 : FItems.back()->GlobalID().AsOneBasedIndex();
  for (TSoilElem* soilElem : soilElems) {
    const std::int32_t id = soilElem->GlobalID().AsOneBasedIndex();
    // If 4, 3, 7 are added after 1, 2, 3, the 4 is just appended, the 3 triggers the index with 1,
    // 2, 3, 4 in it, and then 3 and 7 are filed one by one. The IDs within the run are thus
    // checked as well as its first.
    if (!FIndexed && !FItems.empty() && id <= last) IndexAll();
    FItems.push_back(soilElem);
    if (FIndexed) FSortList.AddObject(id, soilElem);
    last = id;
  }
}

// Call Resort after the last replacement and before looking up by ID, because until then the index
// knows the former element and not the new one. Putting the same element back into its slot does
// not destroy it.
void TSoilElemList::AddAt(int index, TSoilElem* soilElem) {
  Items(index);  // checks the index
  DropKept();
  // The index keeps what it filed until the next Resort.
  IndexAll();
  TSoilElem*& slot = FItems[static_cast<std::size_t>(index)];
  if (FOwnsObjects && slot != soilElem) Dispose(slot);
  slot = soilElem;
}

// While unindexed, first tries position ID - 1 and then a binary search. With the IDs 1, 2, 5, ID
// 2 is found at once and ID 5 by the search; for 3 the search stops at 5, whose ID differs, and
// the answer is null.
TSoilElem* TSoilElemList::Get(TSoilElem::TGlobalID globalID) const {
  const std::int32_t id = globalID.AsOneBasedIndex();
  if (!FIndexed) {
    // Rising IDs without gaps put an element at the position its ID names.
    if (id >= 1 && id <= Count() && FItems[static_cast<std::size_t>(id - 1)]->GlobalID().AsOneBasedIndex() == id)
      return FItems[static_cast<std::size_t>(id - 1)];
    const auto found = std::ranges::lower_bound(
        FItems, id, {}, [](const TSoilElem* element) { return element->GlobalID().AsOneBasedIndex(); });
    return found != FItems.end() && (*found)->GlobalID().AsOneBasedIndex() == id ? *found : nullptr;
  }
  int position = -1;
  if (!FSortList.Find(globalID.AsOneBasedIndex(), position)) return nullptr;
  return static_cast<TSoilElem*>(FSortList.GetObject(position));
}

// The element is taken out of the index and the array before it is destroyed, so neither holds a
// dangling pointer. Later elements move down one position; a rising order stays rising, so no
// index has to be built.
void TSoilElemList::Delete(int index) {
  TSoilElem* element = Items(index);
  DropKept();
  if (FIndexed) {
    const int filed = FSortList.IndexOfObject(element);
    if (filed >= 0) FSortList.Delete(filed);
  }
  FItems.erase(FItems.begin() + index);
  if (FOwnsObjects) Dispose(element);
}

// An empty list is trivially rising, so it starts again without an index. The blocks are freed
// only after the elements in them have been destroyed.
void TSoilElemList::Clear() {
  DropKept();
  FSortList.Clear();
  FIndexed = false;
  if (FOwnsObjects)
    for (TSoilElem* element : FItems) Dispose(element);
  FItems.clear();
  FreeBlocks();
}

// Changes the ID but not the position, after which positions need no longer rise with the IDs;
// hence the index comes first. The entry is removed under the old number and added under the new
// one, because the index is ordered by it. An unknown old number changes nothing.
void TSoilElemList::Renumber(std::int32_t oldNumber, std::int32_t newNumber) {
  IndexAll();
  int position = -1;
  if (!FSortList.Find(oldNumber, position)) return;
  auto* element = static_cast<TSoilElem*>(FSortList.GetObject(position));
  FSortList.Delete(position);
  element->SetGlobalID(TSoilElem::TGlobalID::CreateFromOneBasedIndex(newNumber));
  FSortList.AddObject(newNumber, element);
}

// Chooses the state afresh from the present items: 2, 5, 9 needs no index, while 2, 5, 5 or a null
// entry does. Nulls are looked for first because the comparison of neighbours reads both elements.
void TSoilElemList::Resort() {
  const bool rising = std::ranges::none_of(FItems, [](const TSoilElem* element) { return element == nullptr; }) &&
                      std::ranges::adjacent_find(FItems, [](const TSoilElem* a, const TSoilElem* b) {
                        return a->GlobalID().AsOneBasedIndex() >= b->GlobalID().AsOneBasedIndex();
                      }) == FItems.end();
  FSortList.Clear();
  if (rising) {
    FIndexed = false;
    return;
  }
  FIndexed = true;
  FSortList.SetSorted(false);
  FSortList.SetCapacity(Count());
  for (TSoilElem* element : FItems)
    if (element) FSortList.AddObject(element->GlobalID().AsOneBasedIndex(), element);
  FSortList.SetSorted(true);
}

// Suspends sorting so that many additions cost one sort at EndLargeAdd, with which this must be
// paired. The flag is kept even without an index, since IndexAll consults it if an index is built
// midway.
void TSoilElemList::StartLargeAdd() {
  FLargeAdd = true;
  if (FIndexed) FSortList.SetSorted(false);
}

void TSoilElemList::EndLargeAdd() {
  FLargeAdd = false;
  if (FIndexed) FSortList.SetSorted(true);
}

namespace {

// Elements a block of the soil data reset takes.
constexpr int kResetBlock = 8192;

}  // namespace

// Afterwards each element's FActive points to its slot in FActivity, so a reset can clear the
// flags without visiting the elements. Only an owning list binds, and a second call does nothing.
// At least one slot is allocated, so that FActivity is non-null and marks even an empty list as
// bound.
void TSoilElemList::BindActivity() {
  if (!FOwnsObjects || FActivity) return;
  const int count = Count();
  FActivity = std::make_unique_for_overwrite<bool[]>(static_cast<std::size_t>(std::max(count, 1)));
  // The clusters by position too, read from the same lines.
  FClusterOf.resize(static_cast<std::size_t>(count));
  FHasResetClusters = false;
  // And the determinants and IDs, from the same lines: each core makes the
  // pages of its part.
  auto dets = std::make_shared<runtime::TUnfilledVector<double>>(static_cast<std::size_t>(count));
  auto globalIDs = std::make_shared<runtime::TUnfilledVector<std::int32_t>>(static_cast<std::size_t>(count));
  double* const detOf = dets->data();
  std::int32_t* const globalIDOf = globalIDs->data();
  // The counters are read before the elements. A change counted during the loop then leaves the
  // copies marked with an older count, and they are discarded instead of passing as current.
  const std::uint64_t clusterChanges = TSoilElem::ClusterChangeCount();
  const std::uint64_t recordChanges = TSoilElem::RecordChangeCount();
  const std::uint64_t nodeChanges = TSoilElem::NodeChangeCount();
  // Rounds up: 20000 elements make 3 blocks, the last holding 3616. Each block writes only its own
  // positions, so the blocks need no lock.
  const int blocks = (count + kResetBlock - 1) / kResetBlock;
  runtime::ExecuteClaimedBlocks("Soil activity binding", blocks, [&](int b) {
    for (int i = b * kResetBlock; i < std::min(count, (b + 1) * kResetBlock); ++i) {
      TSoilElem* element = FItems[static_cast<std::size_t>(i)];
      bool& place = FActivity[static_cast<std::size_t>(i)];
      place = element != nullptr && element->FIsActive;
      FClusterOf[static_cast<std::size_t>(i)] = element != nullptr ? element->Cluster() : nullptr;
      detOf[static_cast<std::size_t>(i)] = element != nullptr ? element->FDet : 0.0;
      globalIDOf[static_cast<std::size_t>(i)] = element != nullptr ? element->FGlobalID.AsOneBasedIndex() : 0;
      if (element != nullptr) element->FActive = &place;
    }
  });
  FKeptClusterChanges = clusterChanges;
  FHasKeptClusters = true;
  FDetOf = std::move(dets);
  FGlobalIDOf = std::move(globalIDs);
  FKeptRecordChanges = recordChanges;
  FKeptRecordNodeChanges = nodeChanges;
}

// The counters belong to the class, not to this list, so a change counted for an element of
// another list also retires these copies. That costs a fresh read but never gives out an old
// value.
bool TSoilElemList::KeepsRecords() const {
  return FActivity && FDetOf != nullptr && FGlobalIDOf != nullptr && FDetOf->size() == FItems.size() &&
         FGlobalIDOf->size() == FItems.size() && FKeptRecordChanges == TSoilElem::RecordChangeCount() &&
         FKeptRecordNodeChanges == TSoilElem::NodeChangeCount();
}

std::span<const double> TSoilElemList::KeptDets() const {
  if (!KeepsRecords()) return {};
  return {FDetOf->data(), FDetOf->size()};
}

std::span<const std::int32_t> TSoilElemList::KeptGlobalIDs() const {
  if (!KeepsRecords()) return {};
  return {FGlobalIDOf->data(), FGlobalIDOf->size()};
}

// Unlike the span of KeptDets, the returned pointer keeps the array alive after UnbindActivity has
// let go of it.
std::shared_ptr<const runtime::TUnfilledVector<double>> TSoilElemList::SharedKeptDets() const {
  return KeepsRecords() ? FDetOf : nullptr;
}

std::shared_ptr<const runtime::TUnfilledVector<std::int32_t>> TSoilElemList::SharedKeptGlobalIDs() const {
  return KeepsRecords() ? FGlobalIDOf : nullptr;
}

std::span<TCluster* const> TSoilElemList::KeptClusters() const {
  if (!FActivity || !FHasKeptClusters || FKeptClusterChanges != TSoilElem::ClusterChangeCount() ||
      FClusterOf.size() != FItems.size())
    return {};
  return FClusterOf;
}

// Hands out one byte per element for the caller's marks. The same bytes come back until a node
// change or a clearing of the node flags is counted; then a new array, filled with 0, replaces
// them, and spans obtained earlier are no longer valid.
std::span<std::uint8_t> TSoilElemList::NodesMarked() {
  if (!FActivity) return {};
  const std::uint64_t nodeChanges = TSoilElem::NodeChangeCount();
  const std::uint64_t flagClears = TNode::SoilFlagClearCount();
  if (!FNodesMarked || FNodesMarkedNodeChanges != nodeChanges || FNodesMarkedFlagClears != flagClears) {
    FNodesMarked = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(FItems.size(), 1));
    FNodesMarkedNodeChanges = nodeChanges;
    FNodesMarkedFlagClears = flagClears;
  }
  return {FNodesMarked.get(), FItems.size()};
}

// Copies each flag back into its element and points FActive there before the array goes, since the
// elements would otherwise refer to freed memory. An element whose FActive points elsewhere is
// left alone.
void TSoilElemList::UnbindActivity() {
  FClusterOf = {};
  FHasKeptClusters = false;
  FResetClusters = {};
  FHasResetClusters = false;
  FDetOf.reset();
  FGlobalIDOf.reset();
  FNodesMarked.reset();
  if (!FActivity) return;
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (TSoilElem* element = FItems[i]; element != nullptr && element->FActive == &FActivity[i]) {
      element->FIsActive = FActivity[i];
      element->FActive = &element->FIsActive;
    }
  FActivity.reset();
}

// Takes one of three ways. If the kept clusters are out of date, the elements are read and the
// copies refilled; if they hold, only the arrays are read and the clusters met are noted; if those
// are noted already, the flags are filled and just these clusters reset. After a cluster change,
// successive resets take the three ways in this order.
void TSoilElemList::ResetSoilData() {
  BindActivity();
  const int count = Count();
  // The clusters by position as the list keeps them, while they hold: then
  // no element is read. Else from the elements, kept again when bound.
  const std::span<TCluster* const> kept = KeptClusters();
  const bool fromElements = kept.empty();
  if (!fromElements && FHasResetClusters) {
    // The clusters as the last reset found them: only the activity is
    // cleared, no position's cluster read again.
    std::fill_n(FActivity.get(), static_cast<std::size_t>(count), false);
    for (TCluster* cluster : FResetClusters) {
      cluster->SetDoDraw(true);
      cluster->SetSoilMatNo(0);
    }
    return;
  }
  FHasResetClusters = false;
  // The refill below makes the kept clusters current again. The lasts worked out from the former
  // ones would then appear valid too, so they are dropped here.
  if (fromElements) DropClusterLasts();
  if (fromElements && FActivity) FClusterOf.resize(static_cast<std::size_t>(count));
  const std::uint64_t clusterChanges = TSoilElem::ClusterChangeCount();
  // Each block notes the clusters of its elements, a run of elements of
  // one cluster once; the clusters, shared by many elements, are reset
  // afterwards in the order of the runs (a repeated reset changes nothing).
  const int blocks = (count + kResetBlock - 1) / kResetBlock;
  std::vector<std::vector<TCluster*>> clusters(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks("Soil data reset", blocks, [&](int b) {
    std::vector<TCluster*>& own = clusters[static_cast<std::size_t>(b)];
    for (int i = b * kResetBlock; i < std::min(count, (b + 1) * kResetBlock); ++i) {
      const auto at = static_cast<std::size_t>(i);
      TCluster* cluster = nullptr;
      if (!fromElements) {
        FActivity[at] = false;
        cluster = kept[at];
      } else {
        TSoilElem* element = FItems[at];
        if (FActivity) FClusterOf[at] = element != nullptr ? element->Cluster() : nullptr;
        if (element == nullptr) continue;
        element->SetIsActive(false);
        cluster = element->Cluster();
      }
      if (cluster && (own.empty() || own.back() != cluster)) own.push_back(cluster);
    }
  });
  if (fromElements && FActivity) {
    FKeptClusterChanges = clusterChanges;
    FHasKeptClusters = true;
  }
  std::vector<TCluster*> runs;
  for (const std::vector<TCluster*>& own : clusters)
    for (TCluster* cluster : own) {
      cluster->SetDoDraw(true);
      cluster->SetSoilMatNo(0);
      // Joins runs across blocks: if one block ends with a cluster and the next begins with it, it
      // is noted once. Clusters met in the order A, B, A still give three entries.
      if (!fromElements && (runs.empty() || runs.back() != cluster)) runs.push_back(cluster);
    }
  // Taken from the kept clusters: the same clusters for the next resets, as
  // long as those hold.
  if (!fromElements) {
    FResetClusters = std::move(runs);
    FHasResetClusters = true;
  }
}

// Expects width IDs per element in list order, so 1000 elements of width 15 need 15000. Earlier
// rows are dropped first, so a refused set leaves nothing kept. Bounds of the wrong length are
// ignored without losing the rows, and KeptNodeIDBounds then answers with empty bounds.
void TSoilElemList::KeepNodeIDs(TNodeIDRows ids, int width, TNodeIDBounds bounds) {
  DropNodeIDs();
  if (width <= 0 || ids.size() != static_cast<std::size_t>(Count()) * static_cast<std::size_t>(width)) return;
  FKeptNodeIDs = std::make_shared<const TNodeIDRows>(std::move(ids));
  FKeptNodeWidth = width;
  const auto blocks = static_cast<std::size_t>((Count() + kNodeIDBlock - 1) / kNodeIDBlock);
  if (bounds.Min.size() == blocks && bounds.Max.size() == blocks) FKeptNodeIDBounds = std::move(bounds);
}

const TSoilElemList::TNodeIDBounds& TSoilElemList::KeptNodeIDBounds() const {
  static const TNodeIDBounds none;
  const auto blocks = static_cast<std::size_t>((Count() + kNodeIDBlock - 1) / kNodeIDBlock);
  if (FKeptNodeWidth == 0 || FKeptNodeIDs == nullptr ||
      FKeptNodeIDs->size() != static_cast<std::size_t>(Count()) * static_cast<std::size_t>(FKeptNodeWidth) ||
      FKeptNodeIDBounds.Min.size() != blocks || FKeptNodeIDBounds.Max.size() != blocks)
    return none;
  return FKeptNodeIDBounds;
}

std::shared_ptr<const TSoilElemList::TNodeIDRows> TSoilElemList::KeptNodeIDs(int width) const {
  if (width <= 0 || width != FKeptNodeWidth || FKeptNodeIDs == nullptr ||
      FKeptNodeIDs->size() != static_cast<std::size_t>(Count()) * static_cast<std::size_t>(width))
    return nullptr;
  return FKeptNodeIDs;
}

// filterChangeCount must be the counter as read before the flags were gathered, so that a change
// made meanwhile shows up in KeptUnfiltered. Flags of the wrong length are not kept.
void TSoilElemList::KeepUnfiltered(TFlags flags, std::uint64_t filterChangeCount) {
  DropClusterLasts();
  FHasKeptUnfiltered = flags.size() == static_cast<std::size_t>(Count());
  FKeptUnfiltered = FHasKeptUnfiltered ? std::move(flags) : TFlags();
  FKeptFilterChanges = filterChangeCount;
}

const TSoilElemList::TClusterLasts* TSoilElemList::KeptClusterLasts() const {
  // A bound element given another cluster or filter flag drops the kept
  // clusters or flags, and so these.
  if (!FHasClusterLasts || KeptClusters().empty() || KeptUnfiltered().empty()) return nullptr;
  return &FClusterLasts;
}

void TSoilElemList::KeepClusterLasts(TClusterLasts lasts) {
  FClusterLasts = std::move(lasts);
  FHasClusterLasts = true;
}

std::span<const std::uint8_t> TSoilElemList::KeptUnfiltered() const {
  if (!FHasKeptUnfiltered || FKeptUnfiltered.size() != static_cast<std::size_t>(Count()) ||
      FKeptFilterChanges != TSoilElem::FilterChangeCount())
    return {};
  return FKeptUnfiltered;
}

// Writes one line per element with its ID and each supported side as side=neighbour, where 0 means
// no neighbour. Element 7 with element 9 on side s and nothing on side t gives "7: s=9 t=0", with
// the side numbers in place of s and t.
std::string TSoilElemList::OutputAdjacencies() const {
  std::ostringstream text;
  for (const TSoilElem* element : FItems) {
    if (!element) continue;
    text << element->GlobalID().AsOneBasedIndex() << ':';
    for (int side = esSoil_Tr_Front; side <= esSoil_TSide_4; ++side) {
      if (!element->SupportsSideType(side)) continue;
      const TSoilElem* neighbour = element->GetAdjacentElement(static_cast<TModelComponentType>(side));
      text << ' ' << side << '=' << (neighbour ? neighbour->GlobalID().AsOneBasedIndex() : 0);
    }
    text << '\n';
  }
  return text.str();
}

}  // namespace vrk::model
