/*
 * Holds the user's selection: a list of element sides without duplicates, and curve points kept in
 * two lists, one for points chosen before the calculation and one for after. The node selection
 * mode decides which point list the point methods work on, so it has to be set before they are
 * called. Element methods compare sides through IndexOf and can widen one side to its whole group
 * with the help of the structure source. Methods that modify a selection report it through
 * Changed, bulk operations once at their end.
 */
#include "visualization/selection_manager.h"

#include <string>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"

#include "plot/checked_index.h"
#include "visualization/visualization_base.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {

// Both post-calculation modes share one origin, and any other value throws. GetActiveCurvePoints
// is more lenient: there everything except nsmPreCalc means the post-calculation list.
model::TCurvePointCalcOrigin NodeSelectionModeToCalcOrigin(TNodeSelectionMode mode) {
  switch (mode) {
    case TNodeSelectionMode::nsmPreCalc: return model::cpcoPreCalc;
    case TNodeSelectionMode::nsmPostCalc:
    case TNodeSelectionMode::nsmPostCalcStructures: return model::cpcoPostCalc;
    default: throw EVisualizationError("Invalid node selection mode: " + std::to_string(static_cast<int>(mode)));
  }
}

// This form creates and owns both point lists. The plain pointers are taken from the owned ones,
// so the class must declare the owned members first, as members are initialised in order of
// declaration.
TSelectionManager::TSelectionManager(const IStructureElementSource* structures, model::TNodeList* nodes,
                                     model::TStressPointList* stressPoints, const model::TStructureList* structureList)
    : FStructures(structures),
      FStructureList(structureList),
      FOwnedPreCalc(std::make_unique<model::TNodeStressPointList>(nodes, stressPoints, structureList)),
      FOwnedPostCalc(std::make_unique<model::TNodeStressPointList>(nodes, stressPoints, structureList)),
      FCurvePointsPreCalc(FOwnedPreCalc.get()),
      FCurvePointsPostCalc(FOwnedPostCalc.get()) {}

// Here the lists belong to the caller and must outlive the manager; the owning members stay empty.
TSelectionManager::TSelectionManager(const IStructureElementSource* structures, model::TNodeStressPointList& preCalc,
                                     model::TNodeStressPointList& postCalc, const model::TStructureList* structureList)
    : FStructures(structures),
      FStructureList(structureList),
      FCurvePointsPreCalc(&preCalc),
      FCurvePointsPostCalc(&postCalc) {}

// Compares by IsIdenticalTo, not by address, so a copy of a side is found too. Returns -1 when the
// side is not selected. The search is linear, so adding many sides costs more as the selection
// grows.
int TSelectionManager::IndexOf(const model::T3DElemSide& side) const {
  for (std::size_t i = 0; i < FElements.size(); ++i) {
    if (FElements[i].IsIdenticalTo(&side)) return static_cast<int>(i);
  }
  return -1;
}

void TSelectionManager::RemoveAllElements() {
  // Clearing an empty selection reports no change.
  if (FElements.empty()) return;
  FElements.clear();
  Changed();
}

void TSelectionManager::AddElement(const model::T3DElemSide& side) {
  if (IndexOf(side) >= 0) return;
  FElements.push_back(side);
  Changed();
}

void TSelectionManager::RemoveElement(const model::T3DElemSide& side) {
  const int index = IndexOf(side);
  if (index < 0) return;
  // Later sides move down by one, so indexes obtained before the call may point to other elements.
  FElements.erase(FElements.begin() + index);
  Changed();
}

bool TSelectionManager::IsSelected(const model::T3DElemSide& side) const { return IndexOf(side) >= 0; }

void TSelectionManager::SelectStructuralElementAll(model::TElemSideKind kind,
                                                   const plot::TVisibilityManager* visibility) {
  // The old selection is replaced, not extended. Without a structure source it simply ends up
  // empty.
  FElements.clear();
  if (FStructures != nullptr) {
    for (const model::T3DElemSide& side : FStructures->VisibleElementsOfKind(kind, visibility)) {
      if (IndexOf(side) < 0) FElements.push_back(side);
    }
  }
  // Reported in every case, even when the new selection equals the old one.
  Changed();
}

bool TSelectionManager::SelectGroup(const model::T3DElemSide& side, plot::TStructureGroup group,
                                    plot::TSelectionMode mode) {
  if (FStructures == nullptr) return false;
  bool changed = false;
  for (const model::T3DElemSide& member : FStructures->GroupElements(side, group)) {
    // Looked up anew for each member because an erase shifts the rest: after removing position 2
    // of five, the former 3 and 4 are at 2 and 3. Modes other than add and remove leave the
    // selection as it is.
    const int index = IndexOf(member);
    if (mode == plot::TSelectionMode::smAddElement && index < 0) {
      FElements.push_back(member);
      changed = true;
    } else if (mode == plot::TSelectionMode::smRemoveElement && index >= 0) {
      FElements.erase(FElements.begin() + index);
      changed = true;
    }
  }
  if (changed) Changed();
  return changed;
}

bool TSelectionManager::AddElements(const std::vector<model::T3DElemSide>& sides) {
  bool changed = false;
  for (const model::T3DElemSide& side : sides) {
    std::vector<model::T3DElemSide> members;
    // Each side is widened to its curved group. Without a source, or when the group comes back
    // empty, the side stands for itself.
    if (FStructures != nullptr) members = FStructures->GroupElements(side, plot::TStructureGroup::sgCurved);
    if (members.empty()) members.push_back(side);
    for (const model::T3DElemSide& member : members) {
      // Two sides of the same curved group expand to the same members, which are added only once.
      if (IndexOf(member) >= 0) continue;
      FElements.push_back(member);
      changed = true;
    }
  }
  if (changed) Changed();
  return changed;
}

const model::T3DElemSide& TSelectionManager::GetElementWithIndex(int index) const {
  return plot::CheckedAt(FElements, index, "selected element");
}

const model::T3DElemSide& TSelectionManager::GetHighLightElement(int index) const {
  return plot::CheckedAt(FHighLightElements, index, "highlighted element");
}

std::set<model::TElemSideKind> TSelectionManager::GetSelectedElementTypes() const {
  std::set<model::TElemSideKind> kinds;
  for (const model::T3DElemSide& side : FElements) kinds.insert(side.FSide);
  return kinds;
}

model::TNodeStressPointList& TSelectionManager::GetActiveCurvePoints() {
  return FNodeSelectionMode == TNodeSelectionMode::nsmPreCalc ? *FCurvePointsPreCalc : *FCurvePointsPostCalc;
}

bool TSelectionManager::Add(const model::TNodeStressPoint& point) {
  // A null result means that nothing was added, so no change is reported.
  if (GetActiveCurvePoints().AddIfNotExists(&point) == nullptr) return false;
  Changed();
  return true;
}

bool TSelectionManager::Remove(const model::TNodeStressPoint& point) {
  if (!GetActiveCurvePoints().Delete(point)) return false;
  Changed();
  return true;
}

namespace {

// The curve-point lists take the mesh's entities as they are; they only
// read them.
template <class T>
T* SelectionEntity(const T& entity) {
  return const_cast<T*>(&entity);
}

}  // namespace

// A stress point of a structure is stored with the structure's type and ID. If there is no
// structure list, or no structure uses the point, nothing is added and the result is false. It
// does not call Changed; AddStressPoint does that.
bool TSelectionManager::AddStructureStressPoint(const model::TStressPoint& stressPoint) {
  const model::TStructure* structure =
      FStructureList != nullptr ? FStructureList->GetStructuresUsingStressPoint(&stressPoint) : nullptr;
  return structure != nullptr &&
         GetActiveCurvePoints().AddIfNotExists(model::TPointVariant(SelectionEntity(stressPoint)),
                                               structure->StructureType(), structure->ID()) != nullptr;
}

// Removes the point if the active list knows it, otherwise adds it. The result tells whether the
// list was altered, not whether the point is now selected: removal returns true as well.
bool TSelectionManager::TogglePoint(const model::TPointVariant& point,
                                    const std::set<model::TModelComponentType>& components, std::int32_t structureID,
                                    TSelectAmount amount) {
  model::TNodeStressPointList& list = GetActiveCurvePoints();
  if (list.IsKnown(point, model::fsNone)) {
    list.Delete(point);
    Changed();
    return true;
  }
  // Stress points outside the soil need their structure, which AddStressPoint looks up. It also
  // reports the change, so returning directly avoids a second report.
  if (point.Discriminator() == model::TPointVariant::dStressPoint && point.AsStressPoint() != nullptr &&
      !point.AsStressPoint()->OriginatesFromSoil())
    return AddStressPoint(*point.AsStressPoint());
  bool added = false;
  if (point.Discriminator() == model::TPointVariant::dNode && point.AsNode() != nullptr && !components.empty() &&
      FStructureList != nullptr) {
    // A node can be shared by several structures, and each matching one may give an entry of its
    // own.
    const model::TStructureList holders = FStructureList->CreateStructureListUsingNode(point.AsNode()->ID());
    for (int i = 0; i < holders.Count(); ++i) {
      const model::TStructure* structure = holders.Items(i);
      // A negative ID accepts any structure.
      if (structureID >= 0 && structure->ID() != structureID) continue;
      const TStructureTypeStyle& style = StructureTypeStyle(structure->StructureType());
      if (!style.HasComponent || components.count(style.Component) == 0) continue;
      if (list.AddIfNotExists(point, structure->StructureType(), structure->ID()) != nullptr) added = true;
      // With a node shared by structures 4 and 7, both matching and structureID -1,
      // saSelectOnlyOne stores only the one listed first; otherwise both are stored.
      if (added && amount == TSelectAmount::saSelectOnlyOne) break;
    }
  }
  // Soil stress points, and nodes for which no structure entry was added, are stored as plain
  // points without a structure.
  if (!added) added = list.AddIfNotExists(point) != nullptr;
  if (added) Changed();
  return added;
}

bool TSelectionManager::AddNode(const model::TNode& node, model::TStructureType structureType,
                                std::int32_t structureID) {
  const model::TPointVariant point(SelectionEntity(node));
  model::TNodeStressPointList& list = GetActiveCurvePoints();
  // With fsNone the node is stored as a plain point and structureID is ignored.
  const bool added = structureType == model::fsNone ? list.AddIfNotExists(point) != nullptr
                                                    : list.AddIfNotExists(point, structureType, structureID) != nullptr;
  if (added) Changed();
  return added;
}

bool TSelectionManager::AddStressPoint(const model::TStressPoint& stressPoint) {
  const bool added =
      stressPoint.OriginatesFromSoil()
          ? GetActiveCurvePoints().AddIfNotExists(model::TPointVariant(SelectionEntity(stressPoint))) != nullptr
          : AddStructureStressPoint(stressPoint);
  if (!added) return false;
  Changed();
  return true;
}

}  // namespace vrk::visualization
