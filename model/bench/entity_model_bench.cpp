// Rebuilding the entity model of a large mesh (250 000 elements, 400 000
// nodes, 1 000 000 stress points) against the floor of a build with an
// object per mesh entity: creating, listing and freeing as many bare heap
// objects. The mesh entities are numbered, not made, so the rebuild should
// take a small part of that floor; "bytes_per_mesh_entity" is the heap a
// build keeps per mesh entity, and "bytes_per_adapter" the heap of an
// adapter made on request, measured by the allocator.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/elements/soil_elem_2d.h"
#include "model/entities/entity_adapters.h"
#include "model/entities/entity_data_model.h"
#include "model/entities/entity_model.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"

namespace vrk::model {
namespace {

constexpr int kElements = 250000;
constexpr int kNodes = 400000;
constexpr int kStressPoints = 1000000;

// One cluster of all elements, no structures, no materials; the entity
// file names the cluster, so its entity adopts every element adapter.
class TLargeMesh : public IEntityDataModel, public IEntityFileSource {
 public:
  TLargeMesh() {
    for (int i = 0; i < kNodes; ++i) FNodes.Add(i, 0.0, 0.0);
    auto& cluster = FClusters.Add(std::make_unique<TCluster>(1, nullptr));
    cluster.SetID(1);
    cluster.AnticipateSoilElementCount(0);
    for (int e = 0; e < kElements; ++e) {
      auto* element = new TSoilElem2D6Node(TSoilElem::TGlobalID::CreateFromZeroBasedIndex(e));
      element->SetCluster(&cluster);
      FElements.Add(element);
      cluster.SoilElemList().Add(element);
    }
    FStressPoints.SetIDLimit(kStressPoints);
    for (int id = 1; id <= kStressPoints; ++id) FStressPoints.Add(id, 0.0, 0.0, 0.0);
    FFile = (std::filesystem::temp_directory_path() / "vrk_entity_bench.e00").string();
    std::ofstream(FFile)
        << R"({"uid": "R", "type": "Phase", "objects": [)"
           R"({"uid": "S", "description": "Soils", "objects": [{"uid": "C", "type": "Soil", "ref": "1"}]}]})";
  }
  ~TLargeMesh() override { std::filesystem::remove(FFile); }

  std::int32_t Phase() const override { return 0; }
  std::int32_t Step() const override { return StepNo; }
  bool Is3D() const override { return false; }
  const TSoilElemList& SoilElements() const override { return FElements; }
  const TNodeList& Nodes() const override { return FNodes; }
  const TStressPointList& StressPoints() const override { return FStressPoints; }
  const TStructureList& Structures() const override { return FStructures; }
  const TClusterList& Clusters() const override { return FClusters; }
  std::vector<TStructure*> GetStructureTypeList(TStructureType) const override { return {}; }
  materials::TVrkMaterial* GetStructureMaterial(const TStructure&) const override { return nullptr; }
  int MaterialCount() const override { return 0; }
  materials::TVrkMaterial* GetMaterial(int) const override { return nullptr; }
  std::string GetMaterialTypeName(const materials::TVrkMaterial&) const override { return {}; }
  std::string GetMaterialName(const materials::TVrkMaterial&) const override { return {}; }
  IMesh* Mesh() const override { return nullptr; }
  const TSoilStructureLink* SoilStructureLink() const override { return nullptr; }
  std::string GetEntityFileName(std::int32_t) const override { return FFile; }

  std::int32_t StepNo = 0;

 private:
  TNodeList FNodes;
  TStressPointList FStressPoints;
  TSoilElemList FElements{true};
  TClusterList FClusters;
  TStructureList FStructures{true};
  std::string FFile;
};

// The floor: as many small heap objects, each created, listed and freed.
struct TBareObject {
  const void* Adaptee;
  std::int32_t Idx;
};

double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

void BM_EntityModelRebuild(benchmark::State& state) {
  TLargeMesh mesh;
  TModel model(mesh, mesh);
  model.Root();  // the first build; every iteration is a rebuild
  const std::size_t count = static_cast<std::size_t>(kElements) + kNodes + kStressPoints;
  double rebuildSeconds = 0;
  double bareSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    ++mesh.StepNo;
    benchmark::DoNotOptimize(model.Root());
    rebuildSeconds += Seconds(std::chrono::steady_clock::now() - start);

    start = std::chrono::steady_clock::now();
    std::vector<TBareObject*> objects;
    objects.reserve(count);
    for (std::size_t i = 0; i < count; ++i) objects.push_back(new TBareObject{&mesh, static_cast<std::int32_t>(i)});
    std::int64_t sum = 0;
    for (const TBareObject* object : objects) sum += object->Idx;
    benchmark::DoNotOptimize(sum);
    for (TBareObject* object : objects) delete object;
    bareSeconds += Seconds(std::chrono::steady_clock::now() - start);
  }
  state.counters["rebuild_ms"] = 1000 * rebuildSeconds / static_cast<double>(state.iterations());
  state.counters["bare_ms"] = 1000 * bareSeconds / static_cast<double>(state.iterations());
  state.counters["ratio"] = rebuildSeconds / bareSeconds;
  state.counters["entities"] = model.EntityCount();
}
BENCHMARK(BM_EntityModelRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EntityModelBytes(benchmark::State& state) {
  TLargeMesh mesh;
  const std::size_t count = static_cast<std::size_t>(kElements) + kNodes + kStressPoints;
  double bytes = 0;
  double adapterBytes = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    TModel model(mesh, mesh);
    model.Root();
    const std::size_t built = mallinfo2().uordblks;
    bytes = static_cast<double>(built - before) / static_cast<double>(count);
    // A thousand nodes asked for, each with its parent.
    TEntityRegistry& registry = model.EntityRegistry();
    for (int id = 1; id <= 1000; ++id) benchmark::DoNotOptimize(registry.GetInternalEntity(*mesh.Nodes().Get(id)));
    adapterBytes = static_cast<double>(mallinfo2().uordblks - built) / 1000.0;
  }
  state.counters["bytes_per_mesh_entity"] = bytes;
  state.counters["bytes_per_adapter"] = adapterBytes;
  state.counters["sizeof_node_adapter"] = sizeof(TNodeEntityAdapter);
}
BENCHMARK(BM_EntityModelBytes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vrk::model
