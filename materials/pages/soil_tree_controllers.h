#pragma once
// The property pages of soil material sets. Every soil controller serves a
// soil-model strategy class: a view looks the controllers up with the set's
// strategy object, so a page can differ per soil model. The page classes
// below are the mandatory ancestors the views name per page ("General",
// "Parameters", "Groundwater", "Thermal", "Interfaces", "Initial",
// "Contact"); the model-parameter and per-model interface controllers are
// private to the source and reached through the registry.
//
// RegisterSoilTreeControllers registers the 25 soil controllers once, after
// the structure-material ones (a second call raises the registry's
// duplicate error on the general page). Runs at start-up on the main
// thread, before AmendMaterialTreeControllers.

#include "materials/pages/material_tree_controller.h"

namespace vrk::materials {

// The base of every soil page: serves every soil model (target class
// TMatSoilStrategy) with the common property columns. Not registered.
class TSoilTreeController : public TMaterialTreeController {
  VRK_CLASS(TSoilTreeController)
 public:
  explicit TSoilTreeController(const std::string& rootCaption = "") : TMaterialTreeController(rootCaption) {}
  const objectmodel::TClassDescriptor* TargetClass() const override;
  const TMaterialColumnsDefinition* ColumnsDefinition() const override { return &MaterialPropertyColumns(); }
};

// "General": material set, weights, void ratio and damping.
class TSoilGeneralTreeController : public TSoilTreeController {
  VRK_CLASS(TSoilGeneralTreeController)
 public:
  TSoilGeneralTreeController();
};

// "Parameters": the page of the soil model's parameters; starts the page
// only (each model adds its groups). Not registered.
class TSoilParametersTreeController : public TSoilTreeController {
  VRK_CLASS(TSoilParametersTreeController)
 public:
  TSoilParametersTreeController() : TSoilTreeController("Parameters") {}
};

// "Groundwater".
class TSoilFlowParametersTreeController : public TSoilTreeController {
  VRK_CLASS(TSoilFlowParametersTreeController)
 public:
  TSoilFlowParametersTreeController();
};

// "Thermal".
class TSoilThermalParametersTreeController : public TSoilTreeController {
  VRK_CLASS(TSoilThermalParametersTreeController)
 public:
  TSoilThermalParametersTreeController();
};

// "Interfaces": starts the page only; the common, Modified Cam-Clay,
// Sekiguchi-Ohta and user-defined controllers fill it. Not registered.
class TSoilInterfacesTreeController : public TSoilTreeController {
  VRK_CLASS(TSoilInterfacesTreeController)
 public:
  TSoilInterfacesTreeController() : TSoilTreeController("Interfaces") {}
};

// "Initial": K0 settings and overconsolidation.
class TSoilInitialTreeController : public TSoilTreeController {
  VRK_CLASS(TSoilInitialTreeController)
 public:
  TSoilInitialTreeController();
};

// "Contact" (material-point projects).
class TSoilContactTreeController : public TSoilTreeController {
  VRK_CLASS(TSoilContactTreeController)
 public:
  TSoilContactTreeController();
};

// Registers the 25 soil controllers in their fixed order.
void RegisterSoilTreeControllers();

}  // namespace vrk::materials
