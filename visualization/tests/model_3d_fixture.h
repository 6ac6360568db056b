/*
 * Feeds a real TVisualizationModel3D with in-memory answers instead of a calculated project. A
 * TModel3DScene builds the cube mesh into its project's node list, hands mesh, display state and
 * visibility to the builder, and lets a test set fields and maps on Results or on the project's
 * Deformation3D. The builder asks for values during a build, so what a test sets must be in place
 * before Build, which swaps in fresh plot data and runs the builder. Triangles and TriangleArea
 * then turn a drawn batch back into corners and areas that a test can check.
 */
#pragma once
// A 3D model view for the tests of the 3D builder: the unit cube of 10-node
// tetrahedra (cube_tetra_mesh.h), a nodal field and a displacement field
// given as functions of position, element and stress-point values from
// plain maps, and the display state, plot data and builder wired as the
// view wires them.

#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "model/mesh/shape_functions.h"
#include "visualization/tests/cube_tetra_mesh.h"
#include "visualization/tests/visualization_base_fakes.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::visualization::model3d_test {

using base_test::TFakeModel;
using base_test::TFakeProject;
using base_test::TFakeVisibility;
using base_test::TRegistryFolder;
using geometry::TVrkPointRec;

using TVectorField = std::function<TVrkPointRec(const TVrkPointRec&)>;

// Displacements from a field; clusters moved apart around their centres.
class TFieldDeformation : public IDeformationModel {
 public:
  // The contour type and the element are ignored, so each displacement quantity gets the same
  // vector, taken from the node's own position.
  TVrkPointRec GetSoilNodeContourTypeVector(model::TContourType, const model::TSoilElem*,
                                            const model::TNode& node) const override {
    // An empty Displacement means an undeformed mesh: the zero vector, not NaN, so positions stay
    // finite.
    return Displacement ? Displacement(node.Coord()) : TVrkPointRec{};
  }
  TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType, const model::TSoilElem*,
                                                   const model::TStressPoint& stressPoint) const override {
    return Displacement ? Displacement(stressPoint.Coord()) : TVrkPointRec{};
  }
  TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType, const model::TStructure&,
                                                 const model::TNode&) const override {
    return {};
  }
  double GetContourTypeDataAtPosition(model::TContourType, const TVrkPointRec&) const override { return NAN; }
  double GetStructureContourTypeDataAtPosition(model::TContourType, model::TStructureType,
                                               const TVrkPointRec&) const override {
    return NAN;
  }
  // Cluster 2 gets the centre x = 0.75 and any other ID x = 0.25, also in a mesh with a single
  // cluster. Against the model centre at x = 0.5 the two lie 0.25 to either side, and they differ
  // in x only.
  TClusterPlace SoilElemCluster(const model::TSoilElem& soilElem) const override {
    const std::int32_t id = soilElem.ClusterID();
    return {id, id == 2 ? TVrkPointRec{0.75, 0.5, 0.5} : TVrkPointRec{0.25, 0.5, 0.5}};
  }
  TVrkPointRec ModelCentre() const override { return {0.5, 0.5, 0.5}; }
  TVrkPointRec StructureLocation(const model::TStructure&) const override { return {}; }
  bool PositionQueriesAreExpensive() const override { return ExpensivePositions; }

  TVectorField Displacement;
  // Makes the builder cache drawn positions, which keeps its passes on one
  // thread.
  bool ExpensivePositions = false;
};

// Deformation3D is public and handed out by reference, so a displacement set on it after the scene
// is wired is seen by the next query.
class TFake3DModel : public TFakeModel {
 public:
  const IDeformationModel& DeformationModel() const override { return Deformation3D; }
  TFieldDeformation Deformation3D;
};

class TFake3DProject : public TFakeProject {
 public:
  using TFakeProject::TFakeProject;
  IVisualizationModel& Model() override { return Model3D; }
  TFake3DModel Model3D;
};

// Answers every query from the fields; a missing value is NaN.
class TFake3DResults : public IModel3DResults {
 public:
  // Keeps a reference: the mesh must outlive these results, and elements added to it later are
  // seen without further wiring.
  explicit TFake3DResults(cube_mesh::TCubeTetraMesh& mesh) : Mesh(mesh) {}
  const model::TSoilElemList& SoilElements() override { return Mesh.Elements; }
  const model::TClusterList& Clusters() override { return Mesh.Clusters; }
  double GetSoilNodeContourTypeData(model::TContourType, const model::TSoilElem&, const model::TNode& node,
                                    std::int32_t, double, bool) override {
    // A value given for a node ID wins over Field, even when it is NaN, so one node can be made
    // missing or extreme while its neighbours follow the field.
    auto special = NodeValues.find(node.ID());
    if (special != NodeValues.end()) return special->second;
    return Field ? Field(node.Coord()) : NAN;
  }
  double GetNodeContourTypeData(model::TContourType contourType, const model::TNode& node) override {
    // NodeValues is not consulted here: a value set there shows up through the soil-node query
    // above but not through this one.
    return Field ? Field(node.Coord()) : NAN;
  }
  double GetSoilContourTypeData(model::TContourType, const model::TSoilElem& soilElem) override {
    // Keyed by the element's address, so entries must be made from this mesh's own elements after
    // it is built.
    auto found = ElementValues.find(&soilElem);
    return found == ElementValues.end() ? NAN : found->second;
  }
  double GetSoilStressPointContourTypeData(model::TContourType, const model::TSoilElem&,
                                           const model::TStressPoint& stressPoint, std::int32_t, double) override {
    auto found = StressPointValues.find(stressPoint.ID());
    return found == StressPointValues.end() ? NAN : found->second;
  }
  TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType, const model::TSoilElem&,
                                                   const model::TStressPoint& stressPoint, std::int32_t,
                                                   double) override {
    // A stress point without an entry gives NaN in all three components, while an unset
    // Displacement below gives a zero vector.
    auto found = StressPointVectors.find(stressPoint.ID());
    return found == StressPointVectors.end() ? TVrkPointRec{NAN, NAN, NAN} : found->second;
  }
  TVrkPointRec GetSoilNodeContourTypeVector(model::TContourType, const model::TNode& node) override {
    return Displacement ? Displacement(node.Coord()) : TVrkPointRec{};
  }
  double GetStructureNodeContourTypeData(model::TContourType, const model::TStructure&, const model::TNode&,
                                         std::int32_t) override {
    return NAN;
  }
  // The first element holding the point; where several do, "select"
  // chooses pairwise as a hash search would offer them.
  model::TSoilElem* FindSoilElementAt(const TVrkPointRec& point, const TSelectSoilElem& select) override {
    // Without "select" the first hit is returned at once. With it, say A, B and C hold the point:
    // select(A, B) is asked; an element it returns ends the search, null goes on to select(A, C).
    // A stays the first argument throughout.
    model::TSoilElem* found = nullptr;
    for (model::TSoilElem* soilElem : Mesh.Elements) {
      if (!soilElem->ContainsPoint(point, false)) continue;
      if (found == nullptr) {
        found = soilElem;
        if (!select) return found;
      } else if (model::TSoilElem* chosen = select(found, soilElem)) {
        return chosen;
      }
    }
    // When no pair was decided, "select" gets the first hit with null as the other candidate and
    // may still refuse it, which makes the answer null. Null also results when no element holds
    // the point.
    return found != nullptr && select ? select(found, nullptr) : found;
  }
  // The field interpolated by the element's shape functions.
  double GetSoilContourTypeDataAt(model::TContourType, const model::TSoilElem& soilElem, double xi, double eta,
                                  double zeta, std::int32_t, double, bool) override {
    // Interpolates Field at the element's nodes, leaving NodeValues out. Field must be set:
    // calling an empty std::function throws std::bad_function_call.
    const model::TShapeArray shape = soilElem.GetShapeArray(xi, eta, zeta);
    double value = 0;
    for (size_t i = 0; i < soilElem.Nodes().size(); ++i) value += shape[i] * Field(soilElem.Nodes()[i]->Coord());
    return value;
  }
  bool IsResultFiltered(model::TContourType, const model::TSoilElem& soilElem) override {
    return ResultFiltered.contains(&soilElem);
  }
  TSideStructures GetSideStructures(const model::TSoilElem& soilElem, model::TModelComponentType side) override {
    // The key is element and side together, so the same structure seen from the neighbouring
    // element needs an entry of its own.
    auto found = SideStructures.find({&soilElem, side});
    return found == SideStructures.end() ? TSideStructures{} : found->second;
  }
  IResultRangeLibrary* RangeLibrary() override { return Library; }
  std::uint64_t MeshVersion() override { return Version; }
  double GetStructureStressPointContourTypeData(model::TContourType, const model::TStructure&,
                                                const model::TStressPoint& stressPoint) override {
    auto found = StructureStressPointValues.find(&stressPoint);
    return found == StructureStressPointValues.end() ? NAN : found->second;
  }
  const TModel3DNodeLists& NodeLists() override { return Lists; }

  cube_mesh::TCubeTetraMesh& Mesh;
  std::function<double(const TVrkPointRec&)> Field;
  // Separate from the Displacement of TFieldDeformation: setting one leaves the other unchanged,
  // so a test that needs both must set both.
  TVectorField Displacement;
  std::map<std::int32_t, double> NodeValues;
  std::map<const model::TSoilElem*, double> ElementValues;
  std::map<std::int32_t, double> StressPointValues;
  std::map<std::int32_t, TVrkPointRec> StressPointVectors;
  std::set<const model::TSoilElem*> ResultFiltered;
  std::map<std::pair<const model::TSoilElem*, model::TModelComponentType>, TSideStructures> SideStructures;
  // Not owned. While it is null there are no range queries, and the builder searches for the
  // extremes itself.
  IResultRangeLibrary* Library = nullptr;
  // 0: the mesh version is not known.
  std::uint64_t Version = 0;
  std::map<const model::TStressPoint*, double> StructureStressPointValues;
  TModel3DNodeLists Lists;
};

// The view of the unit cube cut into n^3 cubes of six tetrahedra.
struct TModel3DScene {
  TModel3DScene(int n, int clusterCount, model::TContourType contourType)
      : Folder("model3d"),
        Project(*Folder.Registry),
        Display(nullptr, TDisplayManProjectData{}, reports::TFlagManager::Create<reports::TFlagManager>(5, true)),
        Results(Mesh) {
    Project.ThreeD = true;
    Report.SetOutputType(reports::otImage);
    Report.SetScalarContour(0, contourType);
    // The display state takes the report's quantity when it is given the report, so the contour
    // must be set before this. Changing it later needs SetDisplayType(nullptr) and then the report
    // again.
    Display.SetDisplayType(&Report);
    Display.FlagManager()->SetGeometryFlags({3});
    Project.Model3D.SetBounds({0, 0, 0}, {1, 1, 1});
    Mesh.Build(n, clusterCount, Project.Model3D.NodeList);
    Builder = std::make_unique<TVisualizationModel3D>(Display, Project, &Visibility, Results);
    Builder->SetPlotWorld(&Camera);
  }

  // count equal intervals over [low, high], fixed by the user.
  void SetLegend(double low, double high, int count) {
    // Locks the range first, so that the limits given here stay in force instead of those found in
    // the values. SetLegend(0, 10, 5), for example, asks for five intervals of width 2.
    Display.SetMinMaxLocked(true);
    plot::TLegendData& legend = Display.LegendData();
    legend.SetMinMaxValues(low, high);
    legend.SetAutoScale(false);
    legend.SetNumberIntervals(count);
    legend.SetMinValue(low);
    legend.SetMaxValue(high);
  }

  void Build(plot::TPlotType plotType) {
    Display.SetPlotType(plotType);
    // The view empties its plot data before every full build.
    Data = std::make_unique<plot::TPlotData>();
    // The assignment above has destroyed the previous plot data, so the builder must get the new
    // pointer before it builds. Record pointers taken from an earlier Build no longer hold.
    Builder->SetPlotData(Data.get());
    Builder->BuildPlotData();
  }

  // The order of the members matters: Project is constructed from Folder's registry and Results
  // binds to Mesh, so each must come after what it uses. Builder stands last and is destroyed
  // first, while all it refers to still exists. Those references also mean that a scene must stay
  // where it was constructed.
  TRegistryFolder Folder;
  TFake3DProject Project;
  TFakeVisibility Visibility;
  reports::TReportInformation Report;
  TDisplayManager Display;
  std::unique_ptr<plot::TPlotData> Data;
  plot::TPlotWorld2D Camera;
  cube_mesh::TCubeTetraMesh Mesh;
  TFake3DResults Results;
  std::unique_ptr<TVisualizationModel3D> Builder;
};

// The triangles of a batch as double corners (the batch stores floats).
inline std::vector<std::array<TVrkPointRec, 3>> Triangles(const plot::TPlotRecTris& tris) {
  std::vector<std::array<TVrkPointRec, 3>> result;
  // Each triangle takes nine floats, three per corner. Corner 1 of triangle 2 starts at 9 * 2 + 3
  // * 1 = 21, so its x, y and z are floats 21, 22 and 23.
  for (int t = 0; t < tris.Count(); ++t) {
    std::array<TVrkPointRec, 3> corners;
    for (int v = 0; v < 3; ++v)
      corners[v] = {tris.GetVectorValueAt(9 * t + 3 * v), tris.GetVectorValueAt(9 * t + 3 * v + 1),
                    tris.GetVectorValueAt(9 * t + 3 * v + 2)};
    result.push_back(corners);
  }
  return result;
}

inline double TriangleArea(const std::array<TVrkPointRec, 3>& t) {
  // Half the length of the cross product of two edges: (0, 0, 0), (1, 0, 0), (0, 1, 0) gives 0.5.
  // The winding order does not matter, and a triangle collapsed to a line gives 0.
  return 0.5 * TVrkPointRec::Cross(t[1] - t[0], t[2] - t[0]).GetVectorLength();
}

}  // namespace vrk::visualization::model3d_test
