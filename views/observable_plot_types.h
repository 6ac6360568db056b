#pragma once
// The scripting object "PlotTypes": one read-only text property per plot
// type that scripts may ask for, named and valued by the plot-type code
// (the identifier without "pt": "Shadings", "NodeArrows", ...). Plot types
// the views no longer offer are left out, and the grid plots unless the
// hidden toggle "OUTPUT_EXPERIMENTAL_PLOTS" was on when the class was first
// used. The opened project creates one among its scripting objects.

#include <string>

#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "plot/plot_types.h"

namespace vrk::views {

inline constexpr const char* kExperimentalPlotsToggle = "OUTPUT_EXPERIMENTAL_PLOTS";

// "ptShadings" -> "Shadings".
std::string PlotTypeCode(plot::TPlotType plotType);
// Whether the "PlotTypes" object names the plot type.
bool IsScriptedPlotType(plot::TPlotType plotType, bool experimentalPlots);

class TObservablePlotTypes : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TObservablePlotTypes, .typeName = "PlotTypes")
 public:
  explicit TObservablePlotTypes(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);

 protected:
  // Gives each property its own code.
  void InitializeNewObject() override;
};

}  // namespace vrk::views
