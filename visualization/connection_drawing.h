#pragma once
// Plot data of structure connections (beam to plate, plate to plate in 3D
// and in 2D): node symbols for both nodes of a pair, pipes along connected
// plate edges, and arrows and torus segments that show the free (axis
// colour) and fixed (inactive colour) directions while the "Hinge" flag is
// set. TPlotDataBuilderConnectionsFactory picks the builder of a
// connection; each builder is made for one connection and one drawing pass
// and appends to the context's plot data. Node symbols go into the plot
// data's current node collection, which the caller makes.

#include <memory>
#include <utility>
#include <vector>

#include "model/structures/structure_connection.h"
#include "visualization/structure_draw_context.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {

class EPlotDataBuilderException : public EVisualizationError {
 public:
  using EVisualizationError::EVisualizationError;
};

// A structure of no kind that has a builder.
class EPlotDataBuilderNotFound : public EPlotDataBuilderException {
 public:
  using EPlotDataBuilderException::EPlotDataBuilderException;
};

class TPlotDataBuilder {
 public:
  explicit TPlotDataBuilder(const TStructureDrawContext& context) : FContext(context) {}
  virtual ~TPlotDataBuilder() = default;
  TPlotDataBuilder(const TPlotDataBuilder&) = delete;
  TPlotDataBuilder& operator=(const TPlotDataBuilder&) = delete;

  virtual void AddPlotData() = 0;

 protected:
  const TStructureDrawContext& FContext;
};

class TConnectionBuilder : public TPlotDataBuilder {
 public:
  using TPlotDataBuilder::TPlotDataBuilder;

 protected:
  virtual void AddConnectionNodeSymbol(const model::TNode& node, const geometry::TVrkPointRec& position,
                                       plot::TColorValue color, const geometry::TVrkPointRec& normal,
                                       double relativeSize);
  // The drawn place of a node on a part, connectivity offset on.
  geometry::TVrkPointRec PartPosition(const model::TStructure& part, const model::TNode& node) const;
  // The part's second node for its first node, its second-to-last node for
  // its last node, else null.
  static const model::TNode* GetNeighbourNode(const model::TStructure& structure, const model::TNode& node);
};

class TConnectionBuilder2D : public TConnectionBuilder {
 public:
  using TConnectionBuilder::TConnectionBuilder;
};

class TConnectionPlatePlateBuilder2D : public TConnectionBuilder2D {
 public:
  TConnectionPlatePlateBuilder2D(const TStructureDrawContext& context,
                                 const model::TStructureConnectionPlatePlate2D& structure)
      : TConnectionBuilder2D(context), FStructure(structure) {}
  // The custom node's symbol moves inward along its plate; a custom node
  // that is no end of its plate stays where it is.
  void AddPlotData() override;

 protected:
  // A node symbol of relative size 1.2 whatever is asked, above structures.
  void AddConnectionNodeSymbol(const model::TNode& node, const geometry::TVrkPointRec& position,
                               plot::TColorValue color, const geometry::TVrkPointRec& normal,
                               double relativeSize) override;

 private:
  const model::TStructureConnectionPlatePlate2D& FStructure;
};

class TConnectionBuilder3D : public TConnectionBuilder {
 public:
  using TConnectionBuilder::TConnectionBuilder;

 protected:
  virtual double GetGlyphOffset(const model::TConnectionNodePair& pair, const geometry::TVrkPointRec& e1,
                                const geometry::TVrkPointRec& e2) const = 0;
  virtual bool HideFixedTranslations() const = 0;
  virtual bool HideFixedRotations() const = 0;
  // Both node symbols, then a translation arrow and a rotation glyph per
  // direction along the frame (e1, e2, e3).
  void DrawConnectionNodePair(const model::TConnectionNodePair& pair, const geometry::TVrkPointRec& e1,
                              const geometry::TVrkPointRec& e2, const geometry::TVrkPointRec& e3);
  void DrawTranslationArrow(const geometry::TVrkPointRec& start, const geometry::TVrkPointRec& direction,
                            plot::TColorValue color);
  void DrawRotationGlyph(const geometry::TVrkPointRec& start, const geometry::TVrkPointRec& axis1,
                         const geometry::TVrkPointRec& axis2, const geometry::TVrkPointRec& axis3,
                         plot::TColorValue color);
};

class TConnectionBeamPlateBuilder : public TConnectionBuilder3D {
 public:
  TConnectionBeamPlateBuilder(const TStructureDrawContext& context,
                              const model::TStructureConnectionBeamPlate& structure)
      : TConnectionBuilder3D(context), FStructure(structure) {}
  // Nothing unless the custom node is an end of its beam.
  void AddPlotData() override;

 protected:
  double GetGlyphOffset(const model::TConnectionNodePair&, const geometry::TVrkPointRec&,
                        const geometry::TVrkPointRec&) const override {
    return 0;
  }
  bool HideFixedTranslations() const override { return false; }
  bool HideFixedRotations() const override { return false; }

 private:
  const model::TStructureConnectionBeamPlate& FStructure;
};

// The pairs of a plate-plate connection grouped by the plate whose edge
// they run along, in the order of the plate's nodes.
using TConnectionPairGroups =
    std::vector<std::pair<const model::TStructure*, std::vector<const model::TConnectionNodePair*>>>;

class TConnectionPlatePlateBuilder : public TConnectionBuilder3D {
 public:
  TConnectionPlatePlateBuilder(const TStructureDrawContext& context,
                               const model::TStructureConnectionPlatePlate& structure)
      : TConnectionBuilder3D(context), FStructure(structure) {}
  void AddPlotData() override;
  // Plates in the order they first appear as a reference part; plates
  // holding a single pair are left out.
  TConnectionPairGroups GroupConnectionNodePairsByPlate() const;

 protected:
  double GetGlyphOffset(const model::TConnectionNodePair&, const geometry::TVrkPointRec&,
                        const geometry::TVrkPointRec&) const override {
    return 0;
  }
  bool HideFixedTranslations() const override { return true; }
  bool HideFixedRotations() const override { return true; }

 private:
  void DrawConnectionLines();
  void DrawConnectionGlyphs();
  // The unit normal of the deformed plate at one of its nodes; the plate's
  // own normal when the neighbouring nodes are collinear.
  geometry::TVrkPointRec GetDeformedPlateNodeNormal(const model::TStructure& plate, const model::TNode& node) const;

  const model::TStructureConnectionPlatePlate& FStructure;
};

class TPlotDataBuilderConnectionsFactory {
 public:
  explicit TPlotDataBuilderConnectionsFactory(const TStructureDrawContext& context) : FContext(context) {}
  // Raises EPlotDataBuilderNotFound "No TPlotDataBuilder-class found for
  // '<class>'" for a structure of no connection kind.
  std::unique_ptr<TPlotDataBuilder> GetBuilder(const model::TStructure& structure) const;

 private:
  const TStructureDrawContext& FContext;
};

// Every connection (fsHingePoint) of the model, in list order.
void DrawConnections(const TStructureDrawContext& context);

}  // namespace vrk::visualization
