/*
 * Turns one picked plot record into a hit record, choosing the rule by the kind of side the record
 * reports. Nodes, stress points and material points take their location from the symbol or its
 * model item, while soil elements and structures are looked up through the target and located with
 * the renderer. Only a hit that one of the rules has filled goes on to the target for completion.
 */
#include "views/mousemodes/hit_picking.h"

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "plot/plot_rec_symbols.h"
#include "views/hint_info.h"
#include "views/mousemodes/partial_geometry_mode.h"

namespace vrk::views {

bool FillHitData(visualization::THitData& hit, const plot::TPlotRec* rec, int x, int y, plot::TRenderer& renderer,
                 IHitPickingTarget& target, THitLocation location) {
  // Each branch checks all it needs before it writes a field, so every false return leaves the hit
  // as cleared here.
  hit = {};
  if (!rec) return false;
  const model::TModelComponentType kind = rec->GetSideKind();
  const model::T3DElemSide* side = rec->ElemSide();
  const auto locate = [&](geometry::TVrkPointRec& point) {
    if (location == THitLocation::hlMouseWorldPoint) {
      point = renderer.ClientToWorld(x, y);
      return true;
    }
    // This lookup can fail, and the branch that asked then gives no hit; the mouse world point
    // above is taken as it comes.
    return renderer.ClientToWorldFromPlotRec(x, y, *rec, point);
  };
  if (kind == model::esNode) {
    const auto* symbol = dynamic_cast<const plot::TPlotRecSymbolNode*>(rec);
    if (!symbol || !symbol->Node()) return false;
    hit.ComponentType = model::esNode;
    hit.Node = symbol->Node();
    hit.Location = hit.Node->Coord();
  } else if (kind == model::esStressPoint) {
    const auto* symbol = dynamic_cast<const plot::TPlotRecSymbolStressPoint*>(rec);
    if (!symbol || !symbol->StressPoint()) return false;
    hit.ComponentType = model::esStressPoint;
    hit.StressPoint = symbol->StressPoint();
    hit.Location = hit.StressPoint->Coord();
  } else if (IsSoilSideComponent(kind) && side) {
    const model::TSoilElem* soil = target.SoilElemOfSide(*side);
    geometry::TVrkPointRec point;
    if (!soil || !locate(point)) return false;
    hit.ComponentType = kind;
    hit.SoilElem = soil;
    hit.Location = point;
  } else if (IsSelectableStructureComponent(kind) && side) {
    const model::TStructure* structure = target.StructureOfSide(*side);
    geometry::TVrkPointRec point;
    if (!structure || !locate(point)) return false;
    hit.ComponentType = kind;
    hit.Structure = structure;
    hit.Location = point;
  } else if (kind == kMaterialPointComponent) {
    const auto* symbol = dynamic_cast<const plot::TPlotRecSymbol_MPMPoint*>(rec);
    if (!symbol) return false;
    hit.ComponentType = kind;
    hit.MaterialPoint = symbol->MaterialPointID();
    hit.Location = symbol->Position().AsRec();
  } else {
    return false;
  }
  // Stored before the target runs, so that ProcessHitData gets the hit with its record, item and
  // location in place.
  hit.PlotRec = rec;
  target.ProcessHitData(hit);
  return true;
}

}  // namespace vrk::views
