#pragma once
// What the 3D soil-model builder reads of the results data model: the soil
// elements and clusters, their values at nodes, stress points and inside
// elements, point location, the structures on element sides and, when the
// in-house results library holds the step, its range queries. The view
// layer implements IModel3DResults; the builder borrows it.

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "results/datamodel/kept_node_values.h"
#include "results/datamodel/range_search.h"

namespace vrk::visualization {

// Where the library keeps a result: its node results by continuity, or at
// stress points or material points.
enum class TRangeResultKind : std::uint8_t {
  rrkFullyContinuous,
  rrkPartiallyContinuous,
  rrkDiscontinuous,
  rrkStressPoint,
  rrkMaterialPoint
};

// The answer of one range query. Ids are as the library gives them
// (unsigned); Found is false when none of the given entities has a value.
using TRangeAnswer = results::TStepRange;

// The four range queries of the in-house results library over a set of
// entities, and its result index of a quantity. A failing library call
// raises (EVisualizationError naming the call).
class IResultRangeLibrary {
 public:
  virtual ~IResultRangeLibrary() = default;
  // False when the library has no such result.
  virtual bool GetResultIndex(model::TContourType contourType, int dataSize, TRangeResultKind kind,
                              std::uint32_t& index) = 0;
  virtual TRangeAnswer GetNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> nodeIds) = 0;
  // "nodeCounts" runs parallel to "elementIds".
  virtual TRangeAnswer GetElementNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> elementIds,
                                             std::span<const std::uint32_t> nodeCounts) = 0;
  virtual TRangeAnswer GetStressPointsMinMax(std::uint32_t resultIndex, std::uint32_t stressPointsPerElement,
                                             std::span<const std::uint32_t> elementIds) = 0;
  virtual TRangeAnswer GetMaterialPointsMinMax(std::uint32_t resultIndex,
                                               std::span<const std::uint32_t> clusterIds) = 0;
  // False for a quantity whose range the queries cannot give as the
  // builder's own search would (the builder then searches itself).
  virtual bool Covers(model::TContourType) { return true; }
};

// The structures lying on one side of a soil element; null for none.
struct TSideStructures {
  const model::TStructure* Interface = nullptr;
  // The soil element the interface belongs to.
  const model::TSoilElem* InterfaceSoilElem = nullptr;
  const model::TStructure* Other = nullptr;
};

// The node-ID lists of a 3D mesh that the builder marks on the surface, as
// the loaders give them. An ID that names no node of the model is skipped.
struct TModel3DNodeLists {
  // Nodes fixed in X, Y and Z, and in rotation.
  std::vector<std::int32_t> FixationsX;
  std::vector<std::int32_t> FixationsY;
  std::vector<std::int32_t> FixationsZ;
  std::vector<std::int32_t> RotFix;
  // The nodes of the seepage, closed and head flow boundaries.
  std::vector<std::int32_t> SeepageNodes;
  std::vector<std::int32_t> ClosedNodes;
  std::vector<std::int32_t> HeadNodes;
  // The model surface: node IDs, three per triangle.
  std::vector<std::int32_t> ModelSurface;
};

// The soil of a 3D model and the result queries of the builder. Values are
// NaN (or the given default) where the results have none. The builder asks
// the value queries and GetSideStructures from several threads at once
// (read-only), so they must be safe for concurrent calls.
class IModel3DResults {
 public:
  virtual ~IModel3DResults() = default;
  // Every soil element in model order; neighbours across sides are set.
  virtual const model::TSoilElemList& SoilElements() = 0;
  // Every cluster in model order.
  virtual const model::TClusterList& Clusters() = 0;
  virtual double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                            const model::TNode& node, std::int32_t stateParameterIndex,
                                            double defaultValue, bool useSmoothing) = 0;
  // One value for the whole element (mesh quality, element geometry).
  virtual double GetSoilContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem) = 0;
  virtual double GetSoilStressPointContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                                   const model::TStressPoint& stressPoint,
                                                   std::int32_t stateParameterIndex, double defaultValue) = 0;
  virtual geometry::TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType contourType,
                                                                     const model::TSoilElem& soilElem,
                                                                     const model::TStressPoint& stressPoint,
                                                                     std::int32_t stateParameterIndex,
                                                                     double defaultValue) = 0;
  // A node value without an element (unsmoothed), as the whole-mesh
  // ranges of displacements read it.
  virtual double GetNodeContourTypeData(model::TContourType contourType, const model::TNode& node) = 0;
  // The vector of a quantity (displacements) at a node, whatever element.
  virtual geometry::TVrkPointRec GetSoilNodeContourTypeVector(model::TContourType contourType,
                                                              const model::TNode& node) = 0;
  virtual double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                                 const model::TNode& node, std::int32_t smoothingType) = 0;
  // Chooses between two candidate elements at a point; null for neither.
  using TSelectSoilElem = std::function<model::TSoilElem*(model::TSoilElem*, model::TSoilElem*)>;
  // The element holding the point in the undeformed mesh (through the
  // model's soil hash); null outside. Where elements meet, "select" (when
  // given) decides between them.
  virtual model::TSoilElem* FindSoilElementAt(const geometry::TVrkPointRec& point, const TSelectSoilElem& select) = 0;
  // The element's result at local coordinates.
  virtual double GetSoilContourTypeDataAt(model::TContourType contourType, const model::TSoilElem& soilElem, double xi,
                                          double eta, double zeta, std::int32_t stateParameterIndex,
                                          double defaultValue, bool useSmoothing) = 0;
  // The element is drawn but its result is not.
  virtual bool IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) = 0;
  // True when IsResultFiltered answers alike for the elements of a cluster;
  // false (ask each) by default.
  virtual bool IsResultFilteredPerCluster(model::TContourType) { return false; }
  // The interface and the other structure linked to a side; none by default.
  virtual TSideStructures GetSideStructures(const model::TSoilElem&, model::TModelComponentType) { return {}; }
  // The value of a quantity at a stress point of a structure (interfaces);
  // NaN where the results have none.
  virtual double GetStructureStressPointContourTypeData(model::TContourType, const model::TStructure&,
                                                        const model::TStressPoint&) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  // The fixities, flow boundaries and model surface of the mesh; none by
  // default.
  virtual const TModel3DNodeLists& NodeLists() {
    static const TModel3DNodeLists none;
    return none;
  }
  // The range queries of the in-house results library when it holds the
  // step's results; null otherwise (the builder then loops itself).
  virtual IResultRangeLibrary* RangeLibrary() { return nullptr; }
  // A number that changes whenever the soil elements, their order, their
  // kinds or their neighbours may have changed (a mesh loaded or read
  // again); 0 when not known. Element addresses can come back after a
  // reload, so a builder keeps what it learnt of the mesh by this number,
  // never by addresses alone. Activity and visibility are not part of it.
  virtual std::uint64_t MeshVersion() { return 0; }
  // Where a pass over the nodes takes the answers of
  // GetSoilNodeContourTypeData for that quantity and smoothing (any
  // parameter and default) from: the values kept for the step and the
  // quantity's buffer. Asked when the pass starts, it holds until the pass
  // ends; empty where the results keep none (the pass then asks
  // GetSoilNodeContourTypeData).
  virtual results::TNodeValueSource NodeValueSource(model::TContourType, bool) { return {}; }
};

}  // namespace vrk::visualization
