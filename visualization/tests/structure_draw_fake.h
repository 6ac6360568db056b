/*
 * Answers the drawing code's questions about structures from containers that a test fills
 * directly. AddNode and AddStructure take ownership and give back raw pointers, which then serve
 * as keys for vectors, scalars, material colours and the hidden sets. A lookup with nothing set
 * gives a neutral answer: an empty list, a zero vector, 0 or no colour. StructRecTris and
 * StructRecLines give null until CreateSurfaceRecords has run for the plot data being drawn into.
 */
#pragma once
// A data model for the drawing of structures, loads and connections: nodes
// and structures it owns, per-type lists, node vectors and scalars set by
// the test, and a drawn position equal to the node's coordinates plus
// "Offset" when the connectivity offset is asked for.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "model/mesh/node.h"
#include "visualization/structure_draw_context.h"
#include "visualization/tests/visualization_base_fakes.h"

namespace vrk::visualization::test {

class TFakeStructureDrawModel : public IStructureDrawModel {
 public:
  // FNodes holds pointers, so the returned node keeps its address when the vector grows. Ids are
  // not checked for duplicates; the maps here go by address, so two nodes with id 1 stay distinct.
  model::TNode* AddNode(std::int32_t id, double x, double y, double z) {
    return FNodes.emplace_back(std::make_unique<model::TNode>(id, x, y, z)).get();
  }
  template <class T>
  T* AddStructure(std::unique_ptr<T> structure, model::TStructureType listType) {
    // Taken before the move below, which leaves "structure" empty.
    T* raw = structure.get();
    // The list is made with the first structure of its type and reused afterwards. listType is the
    // caller's choice and is not compared with the structure.
    FLists.try_emplace(listType, false).first->second.Add(raw);
    FStructures.push_back(std::move(structure));
    return raw;
  }
  // A vector of a contour type at a structure node.
  void SetVector(const model::TStructure& structure, const model::TNode& node, model::TContourType contourType,
                 const geometry::TVrkPointRec& value) {
    // The structure is part of the key, so a node shared by two structures can carry a different
    // vector in each. Setting the same key again overwrites.
    FVectors[{&structure, &node, contourType}] = value;
  }
  void SetScalar(const model::TStructure& structure, const model::TNode& node, model::TContourType contourType,
                 double value) {
    FScalars[{&structure, &node, contourType}] = value;
  }

  const model::TStructureList& GetStructureTypeList(model::TStructureType structureType) const override {
    const auto it = FLists.find(structureType);
    // A reference is returned, so the empty list has to be a member that outlives the call.
    return it == FLists.end() ? FEmpty : it->second;
  }
  geometry::TVrkPointRec GetStructureNodePosition(const model::TStructure&, const model::TNode& node,
                                                  bool useConnectivityOffset) const override {
    return useConnectivityOffset ? node.Coord() + Offset : node.Coord();
  }
  geometry::TVrkPointRec GetSoilNodePosition(const model::TSoilElem*, const model::TNode& node,
                                             bool useConnectivityOffset) const override {
    return useConnectivityOffset ? node.Coord() + Offset : node.Coord();
  }
  geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                           const model::TStructure& structure,
                                                           const model::TNode& node) const override {
    const auto it = FVectors.find({&structure, &node, contourType});
    return it == FVectors.end() ? geometry::TVrkPointRec{} : it->second;
  }
  double GetStructureNodeScalar(model::TContourType contourType, const model::TStructure& structure,
                                const model::TNode& node) const override {
    const auto it = FScalars.find({&structure, &node, contourType});
    // A scalar that was not set reads as 0, the same as one set to 0.
    return it == FScalars.end() ? 0 : it->second;
  }
  const model::TMagnitudeExtents& MagnitudeExtents() const override { return Extents; }
  double MeshDiag() const override { return Diag; }
  model::TCallType CallType() const override { return Call; }
  bool IsConnectivityPlot() const override { return Connectivity; }
  // Structures and nodes share one set of untyped addresses. A derived pointer put into it matches
  // here only because the TStructure part starts at the same address.
  bool IsVisible(const model::TStructure& structure) const override { return !Hidden.contains(&structure); }
  bool IsVisible(const model::TNode& node) const override { return !Hidden.contains(&node); }
  bool ReactionForcesVisible() const override { return ReactionForcesShown; }
  bool IsHiddenSafetyStructure(const model::TStructure& structure) const override {
    return NonParticipating.contains(&structure);
  }
  const model::T3DElemSide* GetDummyStructureSide(const model::TStructure&) const override { return nullptr; }
  std::optional<plot::TColorValue> GetStructureMaterialColor(const model::TStructure& structure) const override {
    const auto it = MaterialColors.find(&structure);
    // The explicit optional gives both branches a common type.
    return it == MaterialColors.end() ? std::nullopt : std::optional<plot::TColorValue>(it->second);
  }
  plot::TPlotRecTris* StructRecTris(model::TStructureType structureType) const override {
    const auto it = Tris.find(structureType);
    return it == Tris.end() ? nullptr : it->second;
  }
  plot::TPlotRecLinePieces* StructRecLines(model::TStructureType structureType) const override {
    const auto it = Lines.find(structureType);
    return it == Lines.end() ? nullptr : it->second;
  }
  // Batched records for the surface types, as the builder makes them.
  void CreateSurfaceRecords(plot::TPlotData& data) {
    // The records belong to "data" and only raw pointers are kept, so the plot data must live as
    // long as the model is asked for them. A second call points the types at new records.
    for (model::TStructureType type : {model::fsPlate, model::fsInterface, model::fsGeoGrid, model::fsSurfaceDrain}) {
      Tris[type] = data.AddPlotRecTris(plot::layerStructures, false, true, false);
      Lines[type] = data.AddPlotRecLinePieces(plot::layerStructures);
    }
  }

  // At zero, positions with and without the connectivity offset coincide; a test sets it to tell
  // them apart.
  geometry::TVrkPointRec Offset{0, 0, 0};
  model::TMagnitudeExtents Extents;
  double Diag = 10;
  model::TCallType Call = model::TCallType::CalculationResults;
  bool Connectivity = false;
  bool ReactionForcesShown = true;
  std::set<const void*> Hidden;
  std::set<const model::TStructure*> NonParticipating;
  std::map<const model::TStructure*, plot::TColorValue> MaterialColors;
  std::map<model::TStructureType, plot::TPlotRecTris*> Tris;
  std::map<model::TStructureType, plot::TPlotRecLinePieces*> Lines;

 private:
  using TKey = std::tuple<const model::TStructure*, const model::TNode*, model::TContourType>;
  // Members are destroyed in reverse order, so the structures go before the nodes they point to,
  // and the lists before the structures.
  std::vector<std::unique_ptr<model::TNode>> FNodes;
  std::vector<std::unique_ptr<model::TStructure>> FStructures;
  std::map<model::TStructureType, model::TStructureList> FLists;
  model::TStructureList FEmpty{false};
  std::map<TKey, geometry::TVrkPointRec> FVectors;
  std::map<TKey, double> FScalars;
};

using base_test::RecordsOf;

}  // namespace vrk::visualization::test
