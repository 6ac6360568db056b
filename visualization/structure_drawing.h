#pragma once
// Drawing of the structural elements of a result view in their drawn
// position: line structures as pipes, point supports as symbols with their
// spring-force arrows, surface structures as batched triangles with their
// inner edges, outline and material text, structure and soil nodes as node
// symbols; and the colour of a structure. Surface triangles and edges go
// into the builder's batched records of their structure type; every other
// record is appended to layerStructures.

#include <functional>

#include "model/mesh/soil_element.h"
#include "visualization/structure_draw_context.h"

namespace vrk::visualization {

class TStructureDrawing {
 public:
  explicit TStructureDrawing(const TStructureDrawContext& context) : FContext(context) {}
  virtual ~TStructureDrawing() = default;

  // Line structures, point supports and surface structures; in a preview
  // or results call the loads (TLoadDrawing) and the connections follow.
  virtual void DrawStructures();
  void DrawLineStructuresOfType(model::TStructureType structureType);
  virtual void DrawLineStructure(const model::TStructure& structure, const model::T3DElemSide* elemSide);
  void DrawPointSupportsOfType(model::TStructureType structureType);
  void DrawPointSupport(const model::TStructure& structure, const model::T3DElemSide* elemSide);
  void DrawSurfaceStructuresOfType(model::TStructureType structureType);
  // Curved surface structures are drawn with the same flat triangles.
  virtual void DrawSurfaceStructure(const model::TStructure& structure, const model::T3DElemSide* elemSide);
  void DrawStructureInnerEdges(const model::TStructure& structure, plot::TColorValue color);
  void DrawStructureOutline(const model::TStructure& structure);
  void DrawStructureMaterialText(const model::TStructure& structure, const model::T3DElemSide* elemSide);
  // Into the plot data's current node collection.
  void DrawStructureNodes();
  void DrawStructureNodesOfType(model::TStructureType structureType);
  // A soil node as the element sees it ("soilElem" may be null).
  void DrawSoilNode(const model::TNode& node, const model::TSoilElem* soilElem, const geometry::TVrkPoint* normal);
  // The symbols of visible soil nodes whose drawn positions are known, in
  // order, as DrawSoilNode adds them; symbolAt (i) gives the i-th (from 0)
  // and is asked on any thread, as the symbols are made on all cores.
  struct TSoilNodeSymbol {
    const model::TNode* Node;
    geometry::TVrkPointRec Position;
    geometry::TVrkPointRec Normal;
  };
  void AddSoilNodeSymbols(int count, const std::function<const TSoilNodeSymbol&(int)>& symbolAt);

  plot::TColorValue GetStructureColor(const model::TStructure& structure) const;
  plot::TColorValue GetStructureDrawColor(const model::TStructure& structure) const;

 private:
  geometry::TVrkPointRec Position(const model::TStructure& structure, int nodeIndex) const;
  plot::TColorValue DrawnColor(const model::TStructure& structure) const;

  const TStructureDrawContext& FContext;
};

}  // namespace vrk::visualization
