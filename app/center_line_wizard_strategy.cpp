/*
 * Decides how the automatic centre-line wizard words its "generate" command and whether symmetry
 * planes are supported, by the kind of structural-forces view it works on.
 * CenterLineWizardStrategyTypeOf reads the kind from the view's class, and
 * CreateCenterLineWizardStrategy turns it into a strategy object. The strategies hold no state and
 * only make the command text; running it is left to the caller.
 */
#include "app/center_line_wizard_strategy.h"

#include <stdexcept>

#include "objectmodel/interpreter_virtual.h"
#include "objectmodel/tagged_value.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_data_structural_forces_cross_section.h"

namespace vrk::app {

namespace {

class T2DVolumeCenterLineWizardStrategy final : public TCenterLineWizardStrategy {
 public:
  bool AreSymmetryPlanesSupported() const override { return false; }
  std::string MakeGenerateCenterlineCommand(const objectmodel::TVrkInterpreter_Virtual& interpreter,
                                            objectmodel::TVrkObject& phase, objectmodel::TVrkObject&,
                                            objectmodel::TVrkObject& criteria) const override {
    // Without a plot the command detects through whole regions of elements, which is why the plot
    // parameter is left unnamed.
    return interpreter.MakeCommandText("generate",
                                       {objectmodel::ObjectVarRec(&phase), objectmodel::ObjectVarRec(&criteria)});
  }
};

class T3DCrossSectionCenterLineWizardStrategy final : public TCenterLineWizardStrategy {
 public:
  bool AreSymmetryPlanesSupported() const override { return false; }
  std::string MakeGenerateCenterlineCommand(const objectmodel::TVrkInterpreter_Virtual& interpreter,
                                            objectmodel::TVrkObject& phase, objectmodel::TVrkObject& plot,
                                            objectmodel::TVrkObject& criteria) const override {
    // The plot must come first: this form of the command reads its arguments as plot, phase and
    // criteria object, and cuts along the section that the plot's view shows.
    return interpreter.MakeCommandText("generate", {objectmodel::ObjectVarRec(&plot), objectmodel::ObjectVarRec(&phase),
                                                    objectmodel::ObjectVarRec(&criteria)});
  }
};

class T3DVolumeCenterLineWizardStrategy final : public TCenterLineWizardStrategy {
 public:
  // The command text is the same as for 2D; this answer is what sets the two apart, since lines
  // are moved onto symmetry planes only in 3D volume detection.
  bool AreSymmetryPlanesSupported() const override { return true; }
  std::string MakeGenerateCenterlineCommand(const objectmodel::TVrkInterpreter_Virtual& interpreter,
                                            objectmodel::TVrkObject& phase, objectmodel::TVrkObject&,
                                            objectmodel::TVrkObject& criteria) const override {
    return interpreter.MakeCommandText("generate",
                                       {objectmodel::ObjectVarRec(&phase), objectmodel::ObjectVarRec(&criteria)});
  }
};

}  // namespace

std::unique_ptr<TCenterLineWizardStrategy> CreateCenterLineWizardStrategy(int type) {
  switch (type) {
    case cws2DVolume: return std::make_unique<T2DVolumeCenterLineWizardStrategy>();
    case cws3DCrossSection: return std::make_unique<T3DCrossSectionCenterLineWizardStrategy>();
    case cws3DVolume: return std::make_unique<T3DVolumeCenterLineWizardStrategy>();
    // The type arrives as a plain int, so a number outside the three cases is possible; it throws
    // here, and callers never get a null strategy.
    default: throw std::runtime_error("Fatal error: unexpected center line strategy type " + std::to_string(type));
  }
}

TCenterLineWizardStrategyType CenterLineWizardStrategyTypeOf(const visualization::TVisualizationDataBase& view) {
  if (dynamic_cast<const visualization::TVisualizationDataStructuralForces2D*>(&view) != nullptr) return cws2DVolume;
  if (dynamic_cast<const visualization::TVisualizationDataStructuralForces3D*>(&view) != nullptr) return cws3DVolume;
  if (dynamic_cast<const visualization::TVisualizationDataStructuralForcesCrossSection*>(&view) != nullptr)
    return cws3DCrossSection;
  throw std::runtime_error("Fatal error: automatic centerline wizard can only work with structural forces views");
}

}  // namespace vrk::app
