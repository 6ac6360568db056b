/*
 * Walks the registered page controllers by class and edits their trees in place. Order matters
 * within one controller: the optional header group goes in at the top first, and the
 * MaterialNumber row then goes into whatever group is on top.
 */
#include "materials/pages/material_tree_amendment.h"

#include "materials/base/material.h"
#include "materials/pages/non_soil_tree_controllers.h"
#include "materials/pages/soil_tree_controllers.h"

namespace vrk::materials {

namespace {

// With a header, the top group ends up as MaterialNumber, MaterialName, SoilModel, DrainageType,
// Colour, since the number is inserted at index 0 afterwards. Without one, a root whose first item
// is a plain row gets nothing.
void AmendTreeControllersOfClass(const objectmodel::TClassDescriptor& controllerClass, bool withHeader) {
  for (TMaterialTreeController* controller : TMaterialTreeControllers::GetAssociatedObjectList(&controllerClass)) {
    TTreeDefinitionGroup& root = controller->TreeDefinition();
    if (withHeader) {
      TTreeDefinitionGroup& header = *root.InsertGroup("Material set");
      header.SetIsHeader(true);
      for (TMatPropKind kind : {ppMaterialName, ppSoilModel, ppDrainage, ppColor})
        header.AddIntrinsicProperty(TVrkMaterial::PropertyName(kind));
    }
    // GetItem throws for index 0 of an empty root, so a page without items is passed over.
    if (root.ItemCount() == 0) continue;
    // The group named like the root's first item: the first group itself.
    if (auto* first = dynamic_cast<TTreeDefinitionGroup*>(root.GetItem(0)))
      if (TTreeDefinitionGroup* group = root.GetGroup(first->Caption()))
        group->InsertIntrinsicProperty(0, "MaterialNumber");
  }
}

}  // namespace

void AmendMaterialTreeControllers() {
  AmendTreeControllersOfClass(TNonSoilTreeController::StaticClass(), false);
  AmendTreeControllersOfClass(TSoilGeneralTreeController::StaticClass(), false);
  AmendTreeControllersOfClass(TSoilParametersTreeController::StaticClass(), true);
  AmendTreeControllersOfClass(TSoilInterfacesTreeController::StaticClass(), true);
  AmendTreeControllersOfClass(TSoilInitialTreeController::StaticClass(), true);
  AmendTreeControllersOfClass(TSoilFlowParametersTreeController::StaticClass(), true);
}

}  // namespace vrk::materials
