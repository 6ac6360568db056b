#pragma once
// TProjectStructureElements: the structural elements of an opened project
// as its selection manager sees them. Each element is the structure at its
// place in the data model's structure list of the loaded step, named by the
// same element side the model views draw and pick it with, so a picked
// structure and a listed one compare equal. Groups are the data model's
// small, large and curved structure groups; a structure without such a
// group stands for itself. Read afresh at every ask: the list follows the
// step.

#include <vector>

#include "visualization/selection_manager.h"

namespace vrk::app {

class TOutputProjectManager;

class TProjectStructureElements : public visualization::IStructureElementSource {
 public:
  // "project" must outlive this object.
  explicit TProjectStructureElements(TOutputProjectManager& project) : FProject(project) {}

  // Every enabled structure drawn as "kind", in list order. The view's
  // visibility record does not say which structures it shows yet, so
  // "visibility" is not consulted.
  std::vector<model::T3DElemSide> VisibleElementsOfKind(model::TElemSideKind kind,
                                                        const plot::TVisibilityManager* visibility) const override;
  std::vector<model::T3DElemSide> GroupElements(const model::T3DElemSide& side,
                                                plot::TStructureGroup group) const override;

 private:
  TOutputProjectManager& FProject;
};

}  // namespace vrk::app
