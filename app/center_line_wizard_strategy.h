#pragma once
// What the automatic centre-line tool's wizard does differently per kind of
// view: whether the model's boundary planes can be symmetry planes, and the
// text of the command "generate" that detects the centre lines.
//
//   kind                 symmetry planes   "generate" of
//   cws2DVolume          no                the phase, the criteria object
//   cws3DCrossSection    no                the plot, the phase, the criteria
//   cws3DVolume          yes               the phase, the criteria object
//
// The texts are made by the interpreter's MakeCommandText, so names that
// need quoting arrive as one name.

#include <memory>
#include <string>

namespace vrk::objectmodel {
class TVrkObject;
class TVrkInterpreter_Virtual;
}  // namespace vrk::objectmodel

namespace vrk::visualization {
class TVisualizationDataBase;
}

namespace vrk::app {

enum TCenterLineWizardStrategyType { cws2DVolume, cws3DCrossSection, cws3DVolume };

class TCenterLineWizardStrategy {
 public:
  virtual ~TCenterLineWizardStrategy() = default;
  virtual bool AreSymmetryPlanesSupported() const = 0;
  // The volume strategies ignore "plot".
  virtual std::string MakeGenerateCenterlineCommand(const objectmodel::TVrkInterpreter_Virtual& interpreter,
                                                    objectmodel::TVrkObject& phase, objectmodel::TVrkObject& plot,
                                                    objectmodel::TVrkObject& criteria) const = 0;
};

// A new strategy of the kind; any other value raises std::runtime_error
// "Fatal error: unexpected center line strategy type <value>".
std::unique_ptr<TCenterLineWizardStrategy> CreateCenterLineWizardStrategy(int type);

// The kind that fits a view: the 2D structural-forces view cws2DVolume, the
// 3D one cws3DVolume, that of a free cross section cws3DCrossSection. Any
// other view raises std::runtime_error "Fatal error: automatic centerline
// wizard can only work with structural forces views".
TCenterLineWizardStrategyType CenterLineWizardStrategyTypeOf(const visualization::TVisualizationDataBase& view);

}  // namespace vrk::app
