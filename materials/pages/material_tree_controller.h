#pragma once
// Tree controllers: the builder and owner of the tree definition of one
// property page for one kind of material (a soil-model strategy class for
// soil pages, a material class for structure materials), and the
// process-wide registry the material views ask, per page, for the
// controller that fits a material's tree target object best.
//
// A page is described by a controller class, its mandatory ancestor: only
// controllers of that class are candidates, and the class gives the page's
// columns. The best fit is the candidate whose target class is the nearest
// ancestor of the target object's class (0 ends the scan); ties keep the
// earlier registration. Controllers are made once while their units start,
// in a fixed order, then amended once (AmendMaterialTreeControllers) and
// never changed; every view shares their trees read-only.
//
// Registration and look-ups run on the main thread; the registry owns the
// controllers until the unit ends.

#include <memory>
#include <string>
#include <vector>

#include "materials/base/material_declarations.h"
#include "materials/pages/material_tree_definition.h"
#include "objectmodel/class_associations.h"
#include "objectmodel/class_descriptor.h"

namespace vrk::objectmodel {
class TVrkObject;
}

namespace vrk::materials {

class TMaterialTreeController : public objectmodel::TAssociation {
  VRK_ROOT_CLASS(TMaterialTreeController, .abstract = true)
 public:
  // A root group with the page caption, level 0, not advanced.
  explicit TMaterialTreeController(const std::string& rootCaption = "");
  ~TMaterialTreeController() override;

  TTreeDefinitionGroup& TreeDefinition() const { return *FRoot; }
  const std::string& RootCaption() const { return FRoot->Caption(); }

  // Inheritance steps from "aClass" up to TargetClass (0: the class itself),
  // -1 when it does not descend from it or the controller serves none.
  int GetSupportLevel(const objectmodel::TClassDescriptor* aClass) const override;
  // The class of tree target object served; nil in the base.
  virtual const objectmodel::TClassDescriptor* TargetClass() const { return nullptr; }
  // The columns of the pages of this controller's family; nil in the base.
  virtual const TMaterialColumnsDefinition* ColumnsDefinition() const { return nullptr; }

  // The intrinsic-property name of a parameter kind (its Description).
  static std::string PropertyName(TMatPropKind parameter);

 private:
  std::unique_ptr<TTreeDefinitionGroup> FRoot;
};

// The registry, through static operations only.
class TMaterialTreeControllers {
 public:
  // Takes the controller; raises "An association object of type "%s" has
  // already been registered" for a second controller of one class (the
  // registry unchanged).
  static void RegisterMaterialTreeController(std::unique_ptr<TMaterialTreeController> controller);
  // Frees one registered controller (tests); nothing when absent.
  static void UnregisterMaterialTreeController(const TMaterialTreeController* controller);
  // Frees every registered controller (the unit's end).
  static void Clear();

  // The best fitting candidate (nil "mandatoryAncestor": every controller is
  // a candidate); nil when none fits.
  static TMaterialTreeController* GetAssociatedObjectByClass(const objectmodel::TClassDescriptor* associatedObjectClass,
                                                             const objectmodel::TClassDescriptor* mandatoryAncestor);
  // Nil for a nil target object.
  static TMaterialTreeController* GetAssociatedObjectFor(const objectmodel::TVrkObject* targetObject,
                                                         const objectmodel::TClassDescriptor* mandatoryAncestor);
  // Every fitting candidate in registration order; a controller removes the
  // first listed one whose class is a strict ancestor of its own.
  static std::vector<TMaterialTreeController*> GetAssociatedObjectListByClass(
      const objectmodel::TClassDescriptor* associatedObjectClass,
      const objectmodel::TClassDescriptor* mandatoryAncestor);
  static std::vector<TMaterialTreeController*> GetAssociatedObjectListFor(
      const objectmodel::TVrkObject* targetObject, const objectmodel::TClassDescriptor* mandatoryAncestor);
  // Every registered controller of the controller class, in registration
  // order.
  static std::vector<TMaterialTreeController*> GetAssociatedObjectList(
      const objectmodel::TClassDescriptor* ancestorClass);
  static int Count();
};

}  // namespace vrk::materials
