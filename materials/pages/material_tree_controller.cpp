/*
 * Keeps the process-wide list of page controllers and answers queries on it by two tests: whether
 * a controller's class descends from the page's mandatory ancestor, and how far the target
 * object's class lies below the class the controller serves. Each query takes a fresh list of raw
 * pointers from the registry and scans it in registration order. The controllers returned stay
 * owned by the registry, so the pointers end with UnregisterMaterialTreeController or Clear.
 */
#include "materials/pages/material_tree_controller.h"

#include <algorithm>

#include "materials/base/material.h"
#include "objectmodel/vrk_object.h"

namespace vrk::materials {

namespace {

// The registered controllers in registration order, owned. The registry
// keeps no cache: the look-ups scan the few controllers each time.
objectmodel::TClassObjectAssociations& ControllerRegistry() {
  static objectmodel::TClassObjectAssociations registry;
  return registry;
}

bool IsCandidate(const TMaterialTreeController& controller, const objectmodel::TClassDescriptor* mandatoryAncestor) {
  return mandatoryAncestor == nullptr || controller.ClassType().InheritsFrom(mandatoryAncestor);
}

// The downcast needs no check, because RegisterMaterialTreeController is the only way into this
// registry and takes nothing but a TMaterialTreeController.
std::vector<TMaterialTreeController*> RegisteredControllers() {
  std::vector<TMaterialTreeController*> controllers;
  objectmodel::TClassObjectAssociations& registry = ControllerRegistry();
  for (int i = 0; i < registry.Count(); ++i)
    controllers.push_back(static_cast<TMaterialTreeController*>(registry.Items(i)));
  return controllers;
}

}  // namespace

// The root sits at level 0, so groups and rows added directly to it get level 1.
TMaterialTreeController::TMaterialTreeController(const std::string& rootCaption)
    : FRoot(std::make_unique<TTreeDefinitionGroup>(rootCaption, 0, false)) {}

TMaterialTreeController::~TMaterialTreeController() = default;

int TMaterialTreeController::GetSupportLevel(const objectmodel::TClassDescriptor* aClass) const {
  const objectmodel::TClassDescriptor* target = TargetClass();
  // A controller that serves no class answers -1 whatever class is asked, so the list look-up by
  // class leaves it out.
  if (target == nullptr) return -1;
  return objectmodel::InheritanceDistance(aClass, target);
}

std::string TMaterialTreeController::PropertyName(TMatPropKind parameter) {
  return TVrkMaterial::PropertyName(parameter);
}

void TMaterialTreeControllers::RegisterMaterialTreeController(std::unique_ptr<TMaterialTreeController> controller) {
  ControllerRegistry().RegisterAssociation(std::move(controller));
}

void TMaterialTreeControllers::UnregisterMaterialTreeController(const TMaterialTreeController* controller) {
  ControllerRegistry().UnregisterAssociation(controller);
}

void TMaterialTreeControllers::Clear() {
  // Controllers are freed from the last registered back to the first, with the count read again on
  // each pass because a removal shortens the list. The registry object itself stays and can be
  // filled again.
  objectmodel::TClassObjectAssociations& registry = ControllerRegistry();
  while (registry.Count() > 0) registry.UnregisterAssociation(registry.Items(registry.Count() - 1));
}

TMaterialTreeController* TMaterialTreeControllers::GetAssociatedObjectByClass(
    const objectmodel::TClassDescriptor* associatedObjectClass,
    const objectmodel::TClassDescriptor* mandatoryAncestor) {
  TMaterialTreeController* best = nullptr;
  int bestLevel = -1;
  for (TMaterialTreeController* controller : RegisteredControllers()) {
    if (!IsCandidate(*controller, mandatoryAncestor)) continue;
    const int level = controller->GetSupportLevel(associatedObjectClass);
    if (!objectmodel::TAbstractAssociationRegistry::IsBetterFitness(level, bestLevel)) continue;
    best = controller;
    if (level == 0) break;
  }
  return best;
}

TMaterialTreeController* TMaterialTreeControllers::GetAssociatedObjectFor(
    const objectmodel::TVrkObject* targetObject, const objectmodel::TClassDescriptor* mandatoryAncestor) {
  return targetObject != nullptr ? GetAssociatedObjectByClass(&targetObject->ClassType(), mandatoryAncestor) : nullptr;
}

// Take two fitting controllers, Base and a class derived from it. If Base was registered first, it
// is listed and then erased when the derived one comes, so only the derived one remains.
// Registered the other way round, both stay, as a controller removes only what is already listed.
std::vector<TMaterialTreeController*> TMaterialTreeControllers::GetAssociatedObjectListByClass(
    const objectmodel::TClassDescriptor* associatedObjectClass,
    const objectmodel::TClassDescriptor* mandatoryAncestor) {
  std::vector<TMaterialTreeController*> list;
  for (TMaterialTreeController* controller : RegisteredControllers()) {
    if (!IsCandidate(*controller, mandatoryAncestor) || controller->GetSupportLevel(associatedObjectClass) == -1)
      continue;
    // A controller supersedes the first listed one of an ancestor class.
    const auto superseded = std::find_if(list.begin(), list.end(), [controller](const TMaterialTreeController* listed) {
      return controller->ClassType().InheritanceDistance(&listed->ClassType()) > 0;
    });
    if (superseded != list.end()) list.erase(superseded);
    list.push_back(controller);
  }
  return list;
}

std::vector<TMaterialTreeController*> TMaterialTreeControllers::GetAssociatedObjectListFor(
    const objectmodel::TVrkObject* targetObject, const objectmodel::TClassDescriptor* mandatoryAncestor) {
  if (targetObject == nullptr) return {};
  return GetAssociatedObjectListByClass(&targetObject->ClassType(), mandatoryAncestor);
}

// Asks no support level, so controllers that serve no class are included too; the start-up
// amendment uses this to reach pages whatever material they serve.
std::vector<TMaterialTreeController*> TMaterialTreeControllers::GetAssociatedObjectList(
    const objectmodel::TClassDescriptor* ancestorClass) {
  std::vector<TMaterialTreeController*> list;
  for (TMaterialTreeController* controller : RegisteredControllers())
    if (IsCandidate(*controller, ancestorClass)) list.push_back(controller);
  return list;
}

int TMaterialTreeControllers::Count() { return ControllerRegistry().Count(); }

}  // namespace vrk::materials
