// A stand-in for the in-house results library, for the binding's tests: it
// serves a tiny project described by the JSON file that it is given as
// project, mesh or results file. Built as a loadable module; a second one,
// linked from the same object with without_results.map, lacks the
// CreateResults entry point.
//
// The JSON: "firstSteps", "lastSteps" (per phase entry), "resultIndex"
// (global step as text -> index), "nodes" ([x, y, z] each), "clusters"
// (global element indices per cluster), "elements" (each "nodes",
// "materialPoints" identifiers, "stressPoints" [x, y, z] each),
// "stressPointCount", "materialPointCount" (optional: the sums otherwise),
// "elementStatus", "clusterMaterials", "calculationInfo" (global step as
// text -> 14 values), "materialPointCoordinates" (identifier as text ->
// [x, y, z]), "results" (each "name", "size", "location", "continuity" and
// "nodeValues": node index as text -> [x, y, z]). Every unknown index fails
// with -1.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "results/rodkin/rodkin_abi.h"

namespace {

using nlohmann::json;

// Parses with exceptions switched off, so a malformed file yields a discarded value instead of a
// throw. A missing file and bad JSON both end as null, which MakeFake reports as -2.
std::shared_ptr<const json> ReadFakeProject(const char* fileName) {
  std::ifstream in(fileName);
  if (!in) return nullptr;
  auto data = std::make_shared<json>(json::parse(in, nullptr, false));
  if (data->is_discarded()) return nullptr;
  return data;
}

// A JSON value by path, or null when missing.
const json* At(const json& data, const char* key) {
  // Calling find on a value that is not an object gives end(), so that case also comes out as
  // null.
  auto it = data.find(key);
  return it == data.end() ? nullptr : &*it;
}
// The pointer overloads accept null and pass it on, so lookups can be nested and tested once at
// the end: At(At(data, "clusters"), 4) is null when the key is missing, is not an array or has
// fewer than five entries.
const json* At(const json* list, std::uint64_t index) {
  if (!list || !list->is_array() || index >= list->size()) return nullptr;
  return &(*list)[index];
}
const json* At(const json* map, const std::string& key) {
  if (!map || !map->is_object()) return nullptr;
  auto it = map->find(key);
  return it == map->end() ? nullptr : &*it;
}

// Needs exactly three entries; with [1, 2] it returns -1 and leaves x, y and z unchanged.
TRodkinStatus Point(const json* p, double* x, double* y, double* z) {
  if (!p || !p->is_array() || p->size() != 3) return -1;
  *x = (*p)[0].get<double>();
  *y = (*p)[1].get<double>();
  *z = (*p)[2].get<double>();
  return 0;
}

// Derives from the interface struct, so the pointer handed to the client is the start of an object
// that also carries the JSON. The count begins at 1 for the reference that the creating call gives
// away. Text keeps an answered string alive after the call returns.
template <typename TSelf>
struct TFakeObject : TSelf {
  std::shared_ptr<const json> Data;
  std::uint32_t References = 1;
  std::string Text;  // the last text answered
};

// The downcast is unchecked. It holds because each function table is only attached by MakeFake to
// the object type that its functions name here.
template <typename TObject, typename TSelf>
TObject& Me(TSelf* self) {
  return *static_cast<TObject*>(self);
}

template <typename TObject, typename TSelf>
std::uint32_t AddRefFake(TSelf* self) {
  return ++Me<TObject>(self).References;
}
template <typename TObject, typename TSelf>
std::uint32_t ReleaseFake(TSelf* self) {
  const std::uint32_t left = --Me<TObject>(self).References;
  // Deletes through the full object type, so that the JSON reference and the text are released
  // too. The count was copied to left beforehand, because self is gone after this line.
  if (left == 0) delete &Me<TObject>(self);
  return left;
}

// ---- project ----
using TFakeProject = TFakeObject<TRodkinProject>;

// The list under the key is indexed by phase: with "firstSteps" [0, 5], phase 1 gives step 5 and
// phase 2 fails with -1, leaving the step unwritten.
TRodkinStatus StepOf(TRodkinProject* self, const char* key, std::uint64_t phase, std::int64_t* step) {
  const json* value = At(At(*Me<TFakeProject>(self).Data, key), phase);
  if (!value) return -1;
  *step = value->get<std::int64_t>();
  return 0;
}

// The entries are matched by position, so their order must stay that of the table struct. Lambdas
// without captures convert to the plain function pointers it holds.
const TRodkinProjectTable kFakeProjectTable = {
    &AddRefFake<TFakeProject, TRodkinProject>,
    &ReleaseFake<TFakeProject, TRodkinProject>,
    [](TRodkinProject* self, std::uint64_t phase, std::int64_t* step) {
      return StepOf(self, "firstSteps", phase, step);
    },
    [](TRodkinProject* self, std::uint64_t phase, std::int64_t* step) {
      return StepOf(self, "lastSteps", phase, step);
    },
    [](TRodkinProject* self, std::uint64_t globalStep, std::int64_t* index) -> TRodkinStatus {
      // JSON keys are text, so step 7 is looked up as "7". A step that is not listed is still a
      // successful call: the status is 0 and the index is -1, so a caller has to look at the
      // index.
      const json* value = At(At(*Me<TFakeProject>(self).Data, "resultIndex"), std::to_string(globalStep));
      *index = value ? value->get<std::int64_t>() : -1;
      return 0;
    },
};

// ---- mesh ----
using TFakeMesh = TFakeObject<TRodkinMesh>;

const json& MeshData(TRodkinMesh* self) { return *Me<TFakeMesh>(self).Data; }
const json* Element(TRodkinMesh* self, std::uint64_t element) { return At(At(MeshData(self), "elements"), element); }

// An empty array is a valid answer of 0; only a missing value or one that is not an array fails.
TRodkinStatus Count(const json* list, std::uint64_t* count) {
  if (!list || !list->is_array()) return -1;
  *count = list->size();
  return 0;
}

// Adds up the list lengths over all elements: lists of 3 and 1 entries give 4. Elements without
// the list add nothing, and without "elements" the sum is 0.
std::uint64_t SumOf(TRodkinMesh* self, const char* key) {
  std::uint64_t sum = 0;
  if (const json* elements = At(MeshData(self), "elements"))
    for (const json& element : *elements)
      if (const json* list = At(element, key)) sum += list->size();
  return sum;
}

// A count given in the JSON wins and is not compared with the lists, so a test can announce a
// total that differs from what the elements hold.
TRodkinStatus CountOrSum(TRodkinMesh* self, const char* countKey, const char* listKey, std::uint64_t* count) {
  if (const json* value = At(MeshData(self), countKey)) {
    *count = value->get<std::uint64_t>();
    return 0;
  }
  *count = SumOf(self, listKey);
  return 0;
}

// A cluster lists global element indices, not elements, so each one is resolved first. For cluster
// [0, 2], with 3 points in element 0 and 1 in element 2, the count is 4. An index without an
// element adds nothing and does not fail the call.
TRodkinStatus ClusterMaterialPoints(TRodkinMesh* self, std::uint64_t cluster, std::uint64_t* count) {
  const json* elements = At(At(MeshData(self), "clusters"), cluster);
  if (!elements) return -1;
  *count = 0;
  for (const json& g : *elements) {
    const json* element = Element(self, g.get<std::uint64_t>());
    const json* points = element ? At(*element, "materialPoints") : nullptr;
    if (points) *count += points->size();
  }
  return 0;
}

const TRodkinMeshTable kFakeMeshTable = {
    &AddRefFake<TFakeMesh, TRodkinMesh>,
    &ReleaseFake<TFakeMesh, TRodkinMesh>,
    [](TRodkinMesh* self, std::uint64_t* count) { return Count(At(MeshData(self), "clusters"), count); },
    [](TRodkinMesh* self, std::uint64_t* count) {
      // As with the point totals, a stated count takes precedence over the length of the list.
      if (const json* value = At(MeshData(self), "elementCount")) {
        *count = value->get<std::uint64_t>();
        return 0;
      }
      return Count(At(MeshData(self), "elements"), count);
    },
    [](TRodkinMesh* self, std::uint64_t* count) { return Count(At(MeshData(self), "nodes"), count); },
    [](TRodkinMesh* self, std::uint64_t* count) { return CountOrSum(self, "stressPointCount", "stressPoints", count); },
    [](TRodkinMesh* self, std::uint64_t* count) {
      return CountOrSum(self, "materialPointCount", "materialPoints", count);
    },
    [](TRodkinMesh* self, std::uint64_t cluster, std::uint64_t* count) {
      return Count(At(At(MeshData(self), "clusters"), cluster), count);
    },
    [](TRodkinMesh* self, std::uint64_t element, std::uint64_t* count) {
      const json* e = Element(self, element);
      // Element gives null for an unknown index, and this has to be tested before the pointer is
      // dereferenced for its list.
      return e ? Count(At(*e, "nodes"), count) : -1;
    },
    [](TRodkinMesh* self, std::uint64_t element, std::uint64_t* count) {
      const json* e = Element(self, element);
      return e ? Count(At(*e, "materialPoints"), count) : -1;
    },
    &ClusterMaterialPoints,
    [](TRodkinMesh* self, std::uint64_t cluster, std::uint64_t position, std::uint64_t* element) -> TRodkinStatus {
      // Turns a position within the cluster into a global element index: for cluster [4, 7],
      // position 1 gives 7.
      const json* value = At(At(At(MeshData(self), "clusters"), cluster), position);
      if (!value) return -1;
      *element = value->get<std::uint64_t>();
      return 0;
    },
    [](TRodkinMesh* self, std::uint64_t element, std::uint64_t localNode, std::uint64_t* node) -> TRodkinStatus {
      const json* e = Element(self, element);
      // The local node counts within the element; the result is the index into the mesh's "nodes".
      const json* value = e ? At(At(*e, "nodes"), localNode) : nullptr;
      if (!value) return -1;
      *node = value->get<std::uint64_t>();
      return 0;
    },
    [](TRodkinMesh* self, std::uint64_t node, double* x, double* y, double* z) {
      return Point(At(At(MeshData(self), "nodes"), node), x, y, z);
    },
    [](TRodkinMesh* self, std::uint64_t element, std::uint64_t k, double* x, double* y, double* z) {
      const json* e = Element(self, element);
      return Point(e ? At(At(*e, "stressPoints"), k) : nullptr, x, y, z);
    },
    [](TRodkinMesh* self, std::uint64_t element, std::uint64_t k, std::uint64_t* id) -> TRodkinStatus {
      const json* e = Element(self, element);
      const json* value = e ? At(At(*e, "materialPoints"), k) : nullptr;
      if (!value) return -1;
      *id = value->get<std::uint64_t>();
      return 0;
    },
    [](TRodkinMesh*, const char*, std::int32_t* index) -> TRodkinStatus {
      *index = -1;
      // Every text gets the same answer, index -1 with a successful status, so nothing is ever
      // found by this call.
      return 0;
    },
};

// ---- results ----
using TFakeResults = TFakeObject<TRodkinResults>;

const json& ResultsData(TRodkinResults* self) { return *Me<TFakeResults>(self).Data; }

const json* ResultEntry(TRodkinResults* self, std::uint64_t result) {
  return At(At(ResultsData(self), "results"), result);
}

// The text is copied into the object because the caller receives a bare pointer. That pointer
// holds until the next text is asked of the same results object or the object is released, so a
// caller who needs two texts must copy the first.
TRodkinStatus ResultText(TRodkinResults* self, std::uint64_t result, const char* key, const char** text) {
  const json* entry = ResultEntry(self, result);
  const json* value = entry ? At(*entry, key) : nullptr;
  if (!value) return -1;
  TFakeResults& me = Me<TFakeResults>(self);
  me.Text = value->get<std::string>();
  *text = me.Text.c_str();
  return 0;
}

// Node vectors by node index; a local node of an element is first turned
// into its node index.
TRodkinStatus NodeVector(TRodkinResults* self, std::uint64_t result, std::int64_t element, std::int64_t node,
                         double values[3]) {
  // A negative element means that node already is a node index. Otherwise node is local: in an
  // element with nodes [5, 8, 9], local node 1 becomes 8 and the vector is read under "8". A
  // negative local node turns into a huge unsigned index and fails the bounds check.
  std::int64_t nodeIndex = node;
  if (element >= 0) {
    const json* e = At(At(ResultsData(self), "elements"), static_cast<std::uint64_t>(element));
    const json* value = e ? At(At(*e, "nodes"), static_cast<std::uint64_t>(node)) : nullptr;
    if (!value) return -1;
    nodeIndex = value->get<std::int64_t>();
  }
  const json* entry = ResultEntry(self, result);
  const json* vector = entry ? At(At(*entry, "nodeValues"), std::to_string(nodeIndex)) : nullptr;
  return Point(vector, &values[0], &values[1], &values[2]);
}

// Fills the table slots for values the JSON does not describe: the call fails and the output is
// not written.
TRodkinStatus NoNodeValue(TRodkinResults*, std::uint64_t, std::int64_t, std::int64_t, double*) { return -1; }
TRodkinStatus NoPointValue(TRodkinResults*, std::uint64_t, std::uint64_t, double*) { return -1; }

// Only the second of the node value slots has data behind it, and it yields three components; the
// order must again be that of the table struct.
const TRodkinResultsTable kFakeResultsTable = {
    &AddRefFake<TFakeResults, TRodkinResults>,
    &ReleaseFake<TFakeResults, TRodkinResults>,
    [](TRodkinResults* self, std::uint64_t* count) -> TRodkinStatus {
      // Without "results" the count is 0 and the call succeeds, unlike the mesh counts taken
      // straight from a list, which fail when it is missing.
      const json* list = At(ResultsData(self), "results");
      *count = list ? list->size() : 0;
      return 0;
    },
    [](TRodkinResults* self, std::uint64_t result, const char** text) {
      return ResultText(self, result, "name", text);
    },
    [](TRodkinResults* self, std::uint64_t result, std::uint32_t* size) -> TRodkinStatus {
      const json* entry = ResultEntry(self, result);
      const json* value = entry ? At(*entry, "size") : nullptr;
      if (!value) return -1;
      *size = value->get<std::uint32_t>();
      return 0;
    },
    [](TRodkinResults* self, std::uint64_t result, const char** text) {
      return ResultText(self, result, "location", text);
    },
    [](TRodkinResults* self, std::uint64_t result, const char** text) {
      return ResultText(self, result, "continuity", text);
    },
    &NoNodeValue,
    &NodeVector,
    &NoNodeValue,
    &NoNodeValue,
    &NoNodeValue,
    &NoNodeValue,
    &NoPointValue,
    &NoPointValue,
    &NoPointValue,
    [](TRodkinResults* self, std::uint64_t id, double* x, double* y, double* z) {
      // Coordinates are keyed by the material point's identifier as text, not by its position in
      // an element.
      return Point(At(At(ResultsData(self), "materialPointCoordinates"), std::to_string(id)), x, y, z);
    },
    [](TRodkinResults* self, std::uint64_t element, std::int64_t* status) -> TRodkinStatus {
      const json* value = At(At(ResultsData(self), "elementStatus"), element);
      if (!value) return -1;
      *status = value->get<std::int64_t>();
      return 0;
    },
    [](TRodkinResults* self, std::uint64_t cluster, const char** materialID) -> TRodkinStatus {
      const json* value = At(At(ResultsData(self), "clusterMaterials"), cluster);
      if (!value) return -1;
      TFakeResults& me = Me<TFakeResults>(self);
      // Uses the same buffer as the result texts, so asking for a material ID invalidates a name
      // answered earlier.
      me.Text = value->get<std::string>();
      *materialID = me.Text.c_str();
      return 0;
    },
    [](TRodkinResults* self, std::uint64_t globalStep, double values[14]) -> TRodkinStatus {
      const json* list = At(At(ResultsData(self), "calculationInfo"), std::to_string(globalStep));
      // The length is checked before anything is copied, so a list of the wrong size leaves the
      // caller's array as it was.
      if (!list || !list->is_array() || list->size() != 14) return -1;
      for (int i = 0; i < 14; ++i) values[i] = (*list)[i].get<double>();
      return 0;
    },
};

// Shared by the three entry points. The output is cleared first, so a failed call leaves null
// there. On success the caller owns the single reference and gives it back through the table's
// release function. Each call parses the file anew, so objects made from one file share no state.
template <typename TObject, typename TInterface>
TRodkinStatus MakeFake(const char* fileName, const auto* table, TInterface** out) {
  *out = nullptr;
  auto data = ReadFakeProject(fileName);
  if (!data) return -2;
  auto* object = new TObject();
  // The client reaches every function through this pointer, so it has to be set before the object
  // is handed out.
  object->Table = table;
  object->Data = std::move(data);
  *out = object;
  return 0;
}

}  // namespace

extern "C" {

// C linkage keeps the name unmangled and default visibility keeps it exported, so that it can be
// found by name in the loaded module. The unnamed integer is ignored.
__attribute__((visibility("default"))) TRodkinStatus CreateProject(const char* fileName, std::int32_t,
                                                                   TRodkinProject** project) {
  return MakeFake<TFakeProject>(fileName, &kFakeProjectTable, project);
}

// Only the first file name is read; the second text and the integer have no effect.
__attribute__((visibility("default"))) TRodkinStatus CreateMesh(const char* fileName, const char*, std::int32_t,
                                                                TRodkinMesh** mesh) {
  return MakeFake<TFakeMesh>(fileName, &kFakeMeshTable, mesh);
}

// The unnamed arguments do not select anything: the object serves all results and steps in the
// file. The module variant without this entry point still offers the other two.
__attribute__((visibility("default"))) TRodkinStatus CreateResults(const char* fileName, const char*, std::uint64_t,
                                                                   std::int32_t, TRodkinResults** results) {
  return MakeFake<TFakeResults>(fileName, &kFakeResultsTable, results);
}
}
