/*
 * Turns the plot type enumeration into text properties that scripts can read. DeclareOwnProperties
 * picks the types through IsScriptedPlotType and declares one property for each under its
 * PlotTypeCode; InitializeNewObject later walks the same range and fills in what was declared. The
 * code is the key on both sides, so the two loops must build it the same way.
 */
#include "views/observable_plot_types.h"

#include "objectmodel/hidden_toggles.h"
#include "objectmodel/property_kinds.h"

namespace vrk::views {

std::string PlotTypeCode(plot::TPlotType plotType) {
  std::string_view identifier = plot::PlotTypeIdentifiers()[plotType];
  // rfind with position 0 tests the start only, so a "pt" further on is left alone; an identifier
  // without the prefix comes back whole.
  if (identifier.rfind("pt", 0) == 0) identifier.remove_prefix(2);
  return std::string(identifier);
}

bool IsScriptedPlotType(plot::TPlotType plotType, bool experimentalPlots) {
  switch (plotType) {
    case plot::ptColorContourLines:
    case plot::ptGradient:
    case plot::ptGradientWithLines:
    case plot::ptStressPointColoring:
    case plot::ptShrinkShading:
    case plot::ptShrinkContourLines:
    case plot::ptShrinkColorContourLines:
    case plot::ptSoilFill:
    case plot::ptGridGradientBoxes:
    case plot::ptGridGradientGlyphs:
    case plot::ptGridDirGlyphs:
    case plot::ptSingleIsoArea:
    case plot::ptGridPrincipalBoxesNoColour:
    case plot::ptDistributionColor:
    case plot::ptUnused1:
    case plot::ptUnused2: return false;
    case plot::ptGridPrincipalBoxes:
    case plot::ptGridArrows: return experimentalPlots;
    // A plot type not listed above is offered, so a new enumerator reaches scripts unless it gets
    // a case here.
    default: return true;
  }
}

void TObservablePlotTypes::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  const bool experimental = objectmodel::HiddenSettingEnabled(kExperimentalPlotsToggle);
  for (int i = 0; i < plot::kPlotTypeCount; ++i) {
    const auto plotType = static_cast<plot::TPlotType>(i);
    if (!IsScriptedPlotType(plotType, experimental)) continue;
    const std::string code = PlotTypeCode(plotType);
    list.Add(std::make_unique<objectmodel::TVrkIntrinsicPropertyDeclaration>(
        code, objectmodel::TIPText::StaticClass(),
        objectmodel::TVrkIntrinsicPropertyConfig{objectmodel::TVrkIntrinsicPropertyKind::ipkReadOnly}, code));
  }
}

void TObservablePlotTypes::InitializeNewObject() {
  TVrkObservableObject::InitializeNewObject();
  for (int i = 0; i < plot::kPlotTypeCount; ++i) {
    const std::string code = PlotTypeCode(static_cast<plot::TPlotType>(i));
    // Undeclared types have no text property to find and are skipped, so the toggle is not read
    // again.
    if (auto* text = dynamic_cast<objectmodel::TIPText*>(GetIntrinsicPropertyByName(code))) text->SetValue(code);
  }
}

}  // namespace vrk::views
