#pragma once
// What the drawing of structures, loads and connections reads of a result
// view: the plot data it appends to, the view's display manager and colour
// table, and the model queries of IStructureDrawModel (structure lists,
// drawn positions, structure-node results, visibility, the element sides of
// structures). The visualization builder implements the model side; tests
// fake it. Every reference must outlive the drawing call.

#include <optional>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/elem_side.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure.h"
#include "plot/color_table.h"
#include "plot/plot_data.h"
#include "plot/plot_rec_geometry.h"
#include "reports/flag_manager.h"
#include "visualization/display_manager.h"

namespace vrk::visualization {

static_assert(static_cast<int>(plot::TMaterialInfoText::mitSide) == static_cast<int>(reports::mitSide));

// Shared by the drawing of structures and of connections.
inline constexpr int kInactiveStructureSlot = 30;
inline constexpr int kNodeNumbersFlag = 17;

// Every node entry of the structure is filled in; a structure still
// missing nodes has no place to be drawn.
inline bool HasAllNodes(const model::TStructure& structure) {
  for (const model::TNode* node : structure.Nodes()) {
    if (node == nullptr) return false;
  }
  return !structure.Nodes().empty();
}

class IStructureDrawModel {
 public:
  virtual ~IStructureDrawModel() = default;
  // The data model's structures of one type, in list order.
  virtual const model::TStructureList& GetStructureTypeList(model::TStructureType structureType) const = 0;
  // The drawn place of a structure node (deformed, offset, exploded as the
  // view asks).
  virtual geometry::TVrkPointRec GetStructureNodePosition(const model::TStructure& structure, const model::TNode& node,
                                                          bool useConnectivityOffset) const = 0;
  // The drawn place of a soil node as the element sees it ("soilElem" may
  // be null).
  virtual geometry::TVrkPointRec GetSoilNodePosition(const model::TSoilElem* soilElem, const model::TNode& node,
                                                     bool useConnectivityOffset) const = 0;
  virtual geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                                   const model::TStructure& structure,
                                                                   const model::TNode& node) const = 0;
  virtual double GetStructureNodeScalar(model::TContourType contourType, const model::TStructure& structure,
                                        const model::TNode& node) const = 0;
  virtual const model::TMagnitudeExtents& MagnitudeExtents() const = 0;
  virtual double MeshDiag() const = 0;
  virtual model::TCallType CallType() const = 0;
  // The display manager's IsConnectivityPlot, as the builder sees it.
  virtual bool IsConnectivityPlot() const = 0;
  // The state of the structure (or node) in the view's visibilities.
  virtual bool IsVisible(const model::TStructure& structure) const = 0;
  virtual bool IsVisible(const model::TNode& node) const = 0;
  // The model has a reaction-forces entity and the view shows it.
  virtual bool ReactionForcesVisible() const = 0;
  // A safety calculation hides the structure as not participating.
  virtual bool IsHiddenSafetyStructure(const model::TStructure& structure) const = 0;
  // The element side standing for the structure in plot records; null for
  // types without one.
  virtual const model::T3DElemSide* GetDummyStructureSide(const model::TStructure& structure) const = 0;
  // The colour of the structure's material set, none when the set has no
  // material.
  virtual std::optional<plot::TColorValue> GetStructureMaterialColor(const model::TStructure& structure) const = 0;
  // The batched triangle and line records of a surface structure type
  // (the builder's StructRecTris and StructRecLines); null for other types.
  virtual plot::TPlotRecTris* StructRecTris(model::TStructureType structureType) const = 0;
  virtual plot::TPlotRecLinePieces* StructRecLines(model::TStructureType structureType) const = 0;
};

struct TStructureDrawContext {
  plot::TPlotData& PlotData;
  const TDisplayManager& DisplayManager;
  const plot::TColorManager& Colors;
  const IStructureDrawModel& Model;

  plot::TColorValue Color(int slot) const { return Colors.GetColor(slot); }
  // False without a flag manager.
  bool IsGeometryFlagSet(int flag) const {
    const reports::TFlagManager* flags = DisplayManager.FlagManager();
    return flags != nullptr && flags->IsGeometryFlagSet(flag);
  }
  // The label kind of the flag manager (both lists share their order);
  // mitNone without a flag manager.
  plot::TMaterialInfoText MaterialInfoText() const {
    const reports::TFlagManager* flags = DisplayManager.FlagManager();
    return flags == nullptr ? plot::TMaterialInfoText::mitNone
                            : static_cast<plot::TMaterialInfoText>(flags->GetMaterialInfoText());
  }
};

}  // namespace vrk::visualization
