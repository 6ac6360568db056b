/*
 * Turns structures of the loaded step into element sides, each made from the structure and its
 * index in the project's structure list. Both queries walk that list from front to back, so
 * results come in list order, and nothing is kept between calls.
 */
#include "app/project_structure_elements.h"

#include <algorithm>

#include "app/output_project_manager.h"
#include "model/elements/element_side_codes.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/structure_groups.h"

namespace vrk::app {

namespace {

const model::TStructureGroupBase* GroupOfStructure(const model::TStructure& structure, plot::TStructureGroup group) {
  switch (group) {
    case plot::TStructureGroup::sgSmall: return structure.SmallGroup();
    case plot::TStructureGroup::sgLarge: return structure.LargeGroup();
    case plot::TStructureGroup::sgCurved: return structure.CurvedGroup();
  }
  return nullptr;
}

}  // namespace

std::vector<model::T3DElemSide> TProjectStructureElements::VisibleElementsOfKind(
    model::TElemSideKind kind, const plot::TVisibilityManager*) const {
  const model::TStructureList& structures = FProject.Data().StructureList();
  std::vector<model::T3DElemSide> sides;
  for (int i = 0; i < structures.Count(); ++i) {
    const model::TStructure& structure = *structures.Items(i);
    if (structure.Enabled() && model::StructureTypeSideCode(structure.StructureType()) == kind)
      sides.push_back(*model::T3DElemSide::CreateDummyStructuralElementSide(structure, i));
  }
  return sides;
}

std::vector<model::T3DElemSide> TProjectStructureElements::GroupElements(const model::T3DElemSide& side,
                                                                         plot::TStructureGroup group) const {
  const model::TStructure* picked = side.Structure();
  // A side that names no structure has no group, so the answer is empty.
  if (picked == nullptr) return {};
  // Null both when the structure has no such group and when the group is of another class; the
  // loop then matches the picked structure alone.
  const auto* members = dynamic_cast<const results::TStructureGroup*>(GroupOfStructure(*picked, group));
  const model::TStructureList& structures = FProject.Data().StructureList();
  std::vector<model::T3DElemSide> sides;
  // Membership goes by address. With structures A, B, C and a group holding C and A, the sides
  // come out as A with index 0 and C with index 2.
  for (int i = 0; i < structures.Count(); ++i) {
    const model::TStructure* structure = structures.Items(i);
    const bool member = members != nullptr
                            ? std::ranges::find(members->StructureList(), structure) != members->StructureList().end()
                            : structure == picked;
    if (member) sides.push_back(*model::T3DElemSide::CreateDummyStructuralElementSide(*structure, i));
  }
  return sides;
}

}  // namespace vrk::app
