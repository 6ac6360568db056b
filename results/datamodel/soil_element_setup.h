#pragma once
// TSoilElementSetUp: the data model's soil side of the mesh. The mesh
// loaders create clusters and elements through it, mark elements that a
// filter excludes and let it drop and renumber them; the data model's hooks
// then derive the soil facts of the model (active and curved elements,
// cluster centres, the soil models in use, element sizes), and views,
// curves and tables look elements and stress points up through it.
//
// It works on the lists the data model owns (through IDataModelSoil) and
// keeps only the derived facts. An element whose kind the nodes per element
// do not name raises model::EModelError; positions from the files are
// checked and raise runtime::EIndexOutOfBounds naming them.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "model/definitions/data_model_types.h"
#include "model/mesh/soil_element.h"
#include "results/datamodel/data_model_soil.h"

namespace vrk::model {
class TNode;
class TStressPoint;
}  // namespace vrk::model

namespace vrk::results {

class TSoilElementSetUp {
 public:
  // Makes the element of a 15-node 3D mesh (a wedge); model::TSoilElem3DWedge
  // unless another factory is set. An empty factory makes such meshes fail
  // with model::EModelError.
  using TWedgeFactory = std::function<std::unique_ptr<model::TSoilElem>(model::TSoilElem::TGlobalID globalID,
                                                                        model::TSoilElemOptions options)>;

  // "model" must outlive the set-up.
  explicit TSoilElementSetUp(IDataModelSoil& model);

  void SetWedgeFactory(TWedgeFactory factory) { FWedgeFactory = std::move(factory); }

  // ---- building the mesh (first load) ----
  // A new cluster with number and ID "clusterID", appended to the clusters.
  model::TCluster& AddCluster(std::int32_t clusterID);
  // Grows the element list to "elementCount" empty positions.
  void AnticipateSoilElementCount(int elementCount);
  // A new element of the kind the nodes per element name (6 and 15 in 2D:
  // the triangles; 10: the tetrahedron; 15 in 3D: the wedge), in the
  // cluster (may be null). With "smartPlacement" it is put at position
  // ID - 1 of the model's list and "clusterLocalIndex" of the cluster's
  // list (both must exist: AnticipateSoilElementCount); otherwise appended.
  model::TSoilElem* CreateNewSoilElement(model::TSoilElem::TGlobalID globalID, model::TCluster* cluster,
                                         bool smartPlacement, int clusterLocalIndex, bool isMPM);
  // New elements appended in order, element i (zero-based) with ID i + 1 in
  // clusters[i] (none may be null); they are made on all cores and filed
  // in order, as by CreateNewSoilElement without smart placement one by one.
  void CreateNewSoilElements(std::span<model::TCluster* const> clusters);
  // Drops the filtered elements from every list, numbers the others 1, 2,
  // ... in list order and sets SoilElementCount.
  void InitializeSoilElements();
  // The stress points of every unfiltered element (3D).
  void InitializeStressPoints();

  // ---- curve filter (call type 6) ----
  std::vector<model::TSoilElem::TGlobalID>& SoilUsedForCurves() { return FSoilUsedForCurves; }
  std::vector<model::TNode*>& StructureNodesForCurves() { return FStructureNodesUsedForCurves; }
  // Filters all soil but the elements used for curves (and their clusters)
  // and lists their nodes and the structure nodes for curves by node ID.
  void EnableSoilUsedforCurves();
  // Null until EnableSoilUsedforCurves.
  const std::vector<model::TNode*>* FilteredNodes() const { return FFilteredNodes.get(); }

  // ---- soil facts ----
  void SwitchOnAllSoil();
  void TestCurvedSoil();
  void CalculateClusterCenterPoints();
  // Some element is active and not filtered.
  bool HasSoil() const;
  // Every cluster that is not filtered out has a material.
  bool TestSoilMat() const;
  void CheckUsedSoilModel();
  void DetermineSoilModelTypes();
  void ClearSoilModelTypes() { FSoilModelTypeSet = {}; }
  // Whether plastic points of that kind (3 cap, 4 cap + hardening, 5
  // hardening, 6 liquefaction) can occur; other kinds always can.
  bool IsPlasticPointTypeAvailable(int kind) const;
  bool CamClay() const { return FCamClay; }
  bool Softening() const { return FSoftening; }
  bool UserDefined() const { return FUserDefined; }
  model::TSoilModelTypeSet SoilModelTypes() const { return FSoilModelTypeSet; }
  int SoilElementCount() const { return FSoilElementCount; }
  int StressPointCount() const { return FStressPointCount; }

  // ---- look-ups (linear; for single picks) ----
  // The stress point with that ID among the elements that are unfiltered
  // and active (or also inactive); null when none.
  model::TStressPoint* GetStressPoint(std::int32_t stressPointNumber, bool includeInactiveSoilElements) const;
  // The active, unfiltered element owning the stress point; null when none.
  model::TSoilElem* GetStressPointSoil(const model::TStressPoint* stressPoint) const;
  // The first element (any state) using the node; null when none.
  model::TSoilElem* GetNodeSoil(const model::TNode* node) const;

  // ---- element sizes (computed on first read, kept across reloads) ----
  double GetMinApproximateSoilElementSize();
  double GetMaxApproximateSoilElementSize();
  // The geometric tolerance of point searches: 1 % of the smallest size.
  double GetSoilEpsilon() { return 0.01 * GetMinApproximateSoilElementSize(); }
  // Forgets the sizes, so the next read measures again (after the length
  // unit changed).
  void ResetApproximateSoilElementSizes() {
    FMinAproxElementSize = std::numeric_limits<double>::infinity();
    FMaxAproxElementSize = -std::numeric_limits<double>::infinity();
  }

 private:
  void DetermineApproximateSoilElementSizes();
  // A new element of the kind the nodes per element name, in no list.
  std::unique_ptr<model::TSoilElem> MakeSoilElement(model::TSoilElem::TGlobalID globalID, bool isMPM) const;

  IDataModelSoil& FModel;
  TWedgeFactory FWedgeFactory;
  int FSoilElementCount = 0;
  int FStressPointCount = 0;
  model::TSoilModelTypeSet FSoilModelTypeSet;
  bool FCamClay = false;
  bool FSoftening = false;
  bool FUserDefined = false;
  double FMinAproxElementSize = std::numeric_limits<double>::infinity();
  double FMaxAproxElementSize = -std::numeric_limits<double>::infinity();
  std::vector<model::TSoilElem::TGlobalID> FSoilUsedForCurves;
  std::vector<model::TNode*> FStructureNodesUsedForCurves;
  std::unique_ptr<std::vector<model::TNode*>> FFilteredNodes;
};

}  // namespace vrk::results
