/*
 * Keeps one process-wide table of colour slots (default, registry name, caption, groups) and, in
 * each TColorManager, a separate set of current colours indexed by the same slot numbers.
 * InitColorTable fills the table and has to run before a manager is constructed, because the
 * manager takes both its defaults and the names of its registry values from there. Colours then
 * flow from the registry or the defaults into the manager, are changed through SetColor, and go
 * back through WriteToRegistry. ShadeColor and PaleColor stand apart and work on single colour
 * values.
 */
#include "plot/color_table.h"

#include <algorithm>

#include "runtime/colour.h"
#include "runtime/translation.h"
#include "runtime/user_registry.h"

namespace vrk::plot {

namespace {

// One slot as the program uses it, with the caption already translated. An empty RegistryName
// marks a slot that is neither read from nor written to the registry.
struct TSlotDefinition {
  TColorValue Default = 0;
  std::string RegistryName;
  std::string Caption;
  TColorGroupsSet Groups = 0;
};

// The table is built on the first call, so it can be used whatever the order of static
// initialisation. Until slots are defined, each is black, unnamed and in no group.
std::array<TSlotDefinition, kColorSlotCount>& SlotTable() {
  static std::array<TSlotDefinition, kColorSlotCount> table;
  return table;
}

// Indexed by group number; the captions are empty until InitColorTable has run.
std::array<std::string, kColorGroupCount>& GroupCaptions() {
  static std::array<std::string, kColorGroupCount> captions;
  return captions;
}

// The constant form of a slot. It holds untranslated text, so the captions can be translated when
// InitColorTable runs rather than during static initialisation.
struct TSlotSource {
  std::uint8_t Slot;
  TColorValue Color;
  const char* RegistryName;
  const char* Caption;  // source text; empty: not offered in the settings
  TColorGroupsSet Groups;
};

// The 112 defined slots; the other 36 stay black, unnamed and unlisted.
const TSlotSource kSlotSources[] = {
    {0, clBtnFace, "clPlotBackground", "Plot background", Bit(cgGeneral)},
    {1, 0xFFFFFF, "clPrintBackground", "Print background", Bit(cgGeneral)},
    {2, 0x808080, "clNoColor", "", 0},
    {3, 0x000000, "clPenColor", "", 0},
    {4, 0x000000, "clOpaqueTextBackground", "", 0},
    {5, 0xFFFFFF, "clOpaqueTextColor", "", 0},
    {12, 0x0000FF, "clSelectedObjects", "Selected objects", Bit(cgGeneral)},
    {17, 0x800000, "clLoad", "Loads", Bit(cgGeneral)},
    {19, 0x008000, "clFixations", "Fixities", Bit(cgGeneral)},
    {20, 0xFF4FB9, "clEmbeddedPile", "Embedded beams", Bit(cg3DX)},
    {23, 0x458B74, "clInterface", "Interfaces", Bit(cg2D) | Bit(cg3DX)},
    {24, 0xFF0000, "clPlate", "Plates", Bit(cg3DX)},
    {25, 0x8515C7, "clBeam", "Beams", Bit(cg2D) | Bit(cg3DX)},
    {26, 0x000000, "clNodeToNodeAnchor", "Anchors (Node-to-node)", Bit(cg2D) | Bit(cg3DX)},
    {29, 0xFF0000, "clPointSupport", "Springs", Bit(cg2D) | Bit(cg3DX)},
    {30, 0xC0C0C0, "clInactiveStructure", "Disabled structures", Bit(cgGeneral)},
    {37, 0x000000, "clStructureContour", "Structure contours", Bit(cgGeneral)},
    {38, 0xFFBFE6, "clEmbeddedPileDeformed", "Embedded beams (deformed)", Bit(cg3DX)},
    {41, 0x90EE90, "clInterfaceDeformed", "Interfaces (deformed)", Bit(cg2D) | Bit(cg3DX)},
    {42, 0xED9564, "clPlateDeformed", "Plates (deformed)", Bit(cg3DX)},
    {43, 0xFF00FF, "clBeamDeformed", "Beams (deformed)", Bit(cg2D) | Bit(cg3DX)},
    {44, 0x808080, "clNodeToNodeAnchorDeformed", "Anchors (Node-to-node) (deformed)", Bit(cg2D) | Bit(cg3DX)},
    {46, 0xFFFFFF, "clSetZoomColor", "", 0},
    {47, 0x00FFFF, "clPenZoomWindow", "", 0},
    {48, 0x808080, "clDistanceMeasurement", "Distance measurement line", Bit(cgGeneral)},
    {49, 0x008000, "clScanline", "Scan line", Bit(cgGeneral)},
    {50, 0xCDFAFF, "clHintBoxBg", "Label text", Bit(cgGeneral)},
    {51, 0x000000, "clHintBoxText", "", 0},
    {52, 0x0000BE, "clNodes", "Nodes", Bit(cgGeneral)},
    {54, 0x0000FF, "clMohrCoulomb", "Failure points", Bit(cgGeneral)},
    {55, 0xFFFFFF, "clTensionCutOff", "Tension cut-off points", Bit(cgGeneral)},
    {56, 0x800000, "clCap", "Cap points", Bit(cgGeneral)},
    {57, 0x008000, "clHardening", "Hardening points", Bit(cgGeneral)},
    {58, 0x800080, "clStressPoint3D", "Stress points", Bit(cgGeneral)},
    {59, 0xFF00FF, "clStressPointAbove", "Stress points above work planes", Bit(cgGeneral)},
    {60, 0x800080, "clStressPointBelow", "Stress points below work planes", Bit(cgGeneral)},
    {61, 0x808000, "clWaterLoad", "Water loads", Bit(cgGeneral)},
    {62, 0x800000, "clPhreaticLevelContour", "Phreatic surface contours", Bit(cgGeneral)},
    {63, 0x808000, "clPhreaticLevelSurface", "Phreatic surface", Bit(cgGeneral)},
    {64, 0x0BB886, "clModelSurface", "Model surface", Bit(cgGeneral)},
    {65, 0x808080, "clSoilContour", "Soil contour", Bit(cgGeneral)},
    {66, 0x993399, "clHighlightedSoil", "Highlighted soil", Bit(cgGeneral)},
    {74, 0xFF3333, "clPositive", "Positive forces", Bit(cgResults)},
    {75, 0x1111BB, "clNegative", "Negative forces", Bit(cgResults)},
    {76, 0x0000FF, "clMinMaxSymbol", "Min/Max value indicator", Bit(cgResults)},
    {77, 0x000000, "clMinMaxBg", "", 0},
    {78, 0xFF0000, "clFootForces", "Foot forces", Bit(cgResults)},
    {79, 0x000000, "clFootForcesText", "Foot forces text", Bit(cgResults)},
    {80, 0x00FFFF, "clFootForcesBg", "", 0},
    {81, 0x0000FF, "clStressDirections", "Stress directions", Bit(cgResults)},
    {82, 0x0000FF, "clForcesDirections", "Forces directions", Bit(cgResults)},
    {83, 0x0000FF, "clDeformationsDirections", "Deformations directions", Bit(cgResults)},
    {84, 0x0000FF, "clDisplacementDirections", "Displacement directions", Bit(cgResults)},
    {85, 0x0000FF, "clContourIsolines", "Isolines", Bit(cgResults)},
    {86, 0xFF0000, "clContourIsolinesTemperatures", "Temperature isolines", Bit(cgResults)},
    {87, 0x0000FF, "clForcesContour", "Forces contour", Bit(cgResults)},
    {88, 0x0000FF, "clDeformationsContour", "Deformations contour", Bit(cgResults)},
    {89, 0x800080, "clCrossSection", "Cross sections", Bit(cgGeneral)},
    {90, 0x0000FF, "clCrossSectionPlane", "Cross section plane", Bit(cgGeneral)},
    {91, 0x808080, "clCrossSectionElementLines", "Cross section element lines", Bit(cgGeneral)},
    {92, 0x00FFFF, "clPenCrossSectionWindow", "", 0},
    {93, 0x800000, "clContourAxis", "", Bit(cgGeneral)},
    {94, 0x00FFFF, "clContourAxisBg", "", 0},
    {95, 0x00FFFF, "clInputNodes", "Input nodes", Bit(cgGeneral)},
    {96, 0x20A5DA, "clGeoGrid", "Geogrid", Bit(cg2D) | Bit(cg3DX)},
    {97, 0x00FFFF, "clGeoGridDeformed", "Geogrid (deformed)", Bit(cg2D) | Bit(cg3DX)},
    {98, 0xE16941, "clClusterContour", "Cluster contours", Bit(cgGeneral)},
    {99, 0x790AC5, "clPrescribedDisplacements", "Prescribed displacements", Bit(cgGeneral)},
    {100, 0xFF0000, "clWell", "Well", Bit(cg2D)},
    {101, 0xF5BE00, "clDrain", "Drain", Bit(cg2D)},
    {102, 0x047135, "clViscousBoundary", "Viscous boundary", Bit(cgBoundary)},
    {103, 0xFF0000, "clContourIsolinesWater", "Water isolines", Bit(cgResults)},
    {104, 0xFF0000, "clDirectionsWater", "Water arrows", Bit(cgResults)},
    {105, 0x00A5FF, "clConsolidationBoundary", "Consolidation boundary", Bit(cgBoundary)},
    {106, 0x000000, "clFlowBoundary", "Flow boundary", Bit(cgBoundary)},
    {107, 0xFF0000, "cl2DPlate", "Plates", Bit(cg2D)},
    {108, 0xED9564, "cl2DPlateDeformed", "Plates (deformed)", Bit(cg2D)},
    {109, 0x30C4DE, "clEnvelope", "Envelope", Bit(cgResults)},
    {110, 0x30C4DE, "clEnvelopeLine", "Envelope border", Bit(cgResults)},
    {111, 0x808000, "clWaterLoadLines", "Water load lines", Bit(cgResults)},
    {112, 0x1E3C0F, "clWaterLoadBg", "Water load background", Bit(cgResults)},
    {113, 0x0000FF, "clSoilStressLines", "Soil stress lines", Bit(cgResults)},
    {114, 0x1111BB, "clSoilStressBg", "Soil stress background", Bit(cgResults)},
    {115, 0x00A5FF, "clStructureForces", "Structure forces", Bit(cgResults)},
    {116, 0x000000, "clForcesGravity", "Gravity", Bit(cgResults)},
    {117, 0x000000, "clBoundaryFlow", "Flow boundary", Bit(cgBoundary)},
    {118, 0x000000, "clBoundaryConsolidation", "Consolidation boundary", Bit(cgBoundary)},
    {119, 0x000000, "clBoundaryClosed", "Closed boundary", Bit(cgBoundary)},
    {120, 0xFFFCAD, "clBoundarySeepage", "Seepage boundary", Bit(cgBoundary)},
    {121, 0xF5BE00, "clBoundaryInfiltration", "Infiltration boundary", Bit(cgBoundary)},
    {122, 0x9B8219, "clBoundaryFlux", "Flux boundary", Bit(cgBoundary)},
    {123, 0xFF7D00, "clBoundaryHead", "Head boundary", Bit(cgBoundary)},
    {124, 0x168EA3, "clEnvelopeDark", "Envelope dark", Bit(cgResults)},
    {125, 0x0000FF, "clAxes1", "Axes 1(X)", Bit(cgGeneral)},
    {126, 0x008000, "clAxes2", "Axes 2(Y)", Bit(cgGeneral)},
    {127, 0xFF0000, "clAxes3", "Axes 3(Z)", Bit(cgGeneral)},
    {130, 0xAA5500, "clPointLoad", "Point load", Bit(cgGeneral)},
    {131, 0xFF8000, "clLineLoad", "Line load", Bit(cgGeneral)},
    {132, 0xFFAA55, "clAreaLoad", "Distributed load", Bit(cgGeneral)},
    {134, 0x00FFFF, "clHighLight", "Highlight", Bit(cgGeneral)},
    {135, 0x13458B, "clCapHardening", "Cap + hardening points", Bit(cgGeneral)},
    {136, 0xED9564, "clConnectionSlave", "Connection (custom part)", Bit(cg2D) | Bit(cg3DX)},
    {137, 0x00FFFF, "clConnectionLeading", "Connection (reference part)", Bit(cg2D) | Bit(cg3DX)},
    {138, 0xFF4FB9, "clEmbeddedPileRow", "Embedded beam rows", Bit(cg2D)},
    {139, 0xFFBFE6, "clEmbeddedPileRowDeformed", "Embedded beam rows (deformed)", Bit(cg2D)},
    {140, 0xFFFFFF, "clFrostLine", "Frost line", Bit(cgGeneral)},
    {141, 0x000000, "clLineAnnotation", "Line annotation", Bit(cgGeneral)},
    {142, 0xC0C0C0, "clSafetyNonParticipating", "Safety calculations", Bit(cgGeneral)},
    {143, 0x0000FF, "clFailurePointDirection1", "Failure points direction 1", Bit(cgGeneral)},
    {144, 0xC37C8E, "clFailurePointDirection2", "Failure points direction 2", Bit(cgGeneral)},
    {145, 0xE31AF4, "clFailurePointDirectionBoth", "Failure points both directions", Bit(cgGeneral)},
    {146, 0xFF0099, "clLiquefaction", "Liquefaction points", Bit(cgGeneral)},
};

// Guards the manager's accessors, which take a plain int and so can be handed negative numbers as
// well as ones too large.
bool ValidSlot(int index) { return index >= 0 && index < kColorSlotCount; }

}  // namespace

// Replaces the whole definition of a slot. The colour is resolved to RGB here, once, so slot 0
// keeps what clBtnFace meant at this moment. Managers that already exist keep their current
// colours, but see the new name, caption and groups at once, since they look those up in the
// shared table.
void DefineColorSlot(std::uint8_t slot, TColorValue color, const std::string& registryName, const std::string& caption,
                     TColorGroupsSet groups) {
  // A std::uint8_t reaches 255, beyond the last slot; such a number is ignored without an error.
  if (slot >= kColorSlotCount) return;
  SlotTable()[slot] = TSlotDefinition{ColorToRGB(color), registryName, caption, groups};
}

// Running it again translates the captions afresh and puts the listed slots back to their source
// definitions; slots absent from the list are left as they are.
void InitColorTable() {
  // An empty caption bypasses the translation and stays empty, which keeps the slot's mark of not
  // being offered in the settings.
  for (const TSlotSource& source : kSlotSources)
    DefineColorSlot(source.Slot, source.Color, source.RegistryName,
                    *source.Caption ? runtime::TranslateUiText(source.Caption) : std::string(), source.Groups);
  // The text at position g becomes the caption of group g, so the order here has to follow the
  // numbering of the groups.
  static const char* const kGroupSources[kColorGroupCount] = {"General", "Results", "Boundary", "2D items", "3D items"};
  for (int g = 0; g < kColorGroupCount; ++g) GroupCaptions()[g] = runtime::TranslateUiText(kGroupSources[g]);
}

// Gives the default from the table, not a manager's current colour; a number outside the table
// gives black.
TColorValue DefaultSlotColor(int slot) {
  return slot >= 0 && slot < kColorSlotCount ? SlotTable()[static_cast<std::size_t>(slot)].Default : 0;
}

// The reference is to the live array, so a later InitColorTable changes the captions a caller sees
// through it.
const std::array<std::string, kColorGroupCount>& ColorGroupCaptions() { return GroupCaptions(); }

// Changes the colour in place, leaving it as plain RGB even if it came in as a system colour. The
// level is clamped to 0..4: -2 acts as 0, 2 stays 2 and 7 acts as 4.
void ShadeColor(TColorValue& color, int level) {
  runtime::TColor value = static_cast<runtime::TColor>(ColorToRGB(color));
  runtime::AdjustColorLightness(value, level > 3 ? 4 : level < 1 ? 0 : level);
  color = static_cast<TColorValue>(value);
}

// Keeps the hue, halves the saturation and moves the lightness halfway towards 50, so light
// colours get darker and dark ones lighter. Lightness 90 becomes 40 / 2 + 50 = 70, and 20 becomes
// -30 / 2 + 50 = 35. With truncation 25 gives -12 + 50 = 38 and 75 gives 12 + 50 = 62, symmetrical
// about 50.
TColorValue PaleColor(TColorValue color) {
  const runtime::TRGB rgb = runtime::ColorToRGBComponents(static_cast<runtime::TColor>(ColorToRGB(color)));
  runtime::THSL hsl = runtime::RGBToHSL(rgb.Red, rgb.Green, rgb.Blue);
  // Integer division truncates toward zero, as the lightness formula wants.
  hsl.Lightness = (hsl.Lightness - 50) / 2 + 50;
  hsl.Saturation = hsl.Saturation / 2;
  const runtime::TRGB pale = runtime::HSLToRGB(hsl.Hue, hsl.Saturation, hsl.Lightness);
  return static_cast<TColorValue>(runtime::RGBToColor(pale.Red, pale.Green, pale.Blue));
}

TColorManager::TColorManager() : TColorManager(runtime::TUserRegistry::Default()) {}

// Only the address of the registry is kept, so the registry must outlive the manager. All colours
// start as 0, which is what slots without a registry name keep when the settings are read.
TColorManager::TColorManager(runtime::TUserRegistry& registry) : FRegistry(&registry), FColors(kColorSlotCount, 0) {
  // Without stored settings the defaults are taken, and SetDefaultColors then leaves the new
  // manager marked as changed. Reading stored settings does not set that mark.
  if (!ReadFromRegistry()) SetDefaultColors();
}

// Returns false, with the colours untouched, only when the settings key is missing. An existing
// key with no usable values still returns true, and every named slot then has its default.
bool TColorManager::ReadFromRegistry() {
  if (!FRegistry->KeyExists(kColorSettingsKey)) return false;
  const auto& table = SlotTable();
  for (int i = 0; i < kColorSlotCount; ++i) {
    const TSlotDefinition& slot = table[static_cast<std::size_t>(i)];
    // An unnamed slot has nothing to read and keeps the colour it has, including one set earlier
    // through SetColor.
    if (slot.RegistryName.empty()) continue;
    // A missing value or one of another type takes the slot's default.
    const auto value = FRegistry->ReadInteger(kColorSettingsKey, slot.RegistryName);
    // The test is for the presence of a value, so a stored 0 is black and not the default. The
    // number is cut to its low 32 bits before it becomes a colour, and a stored system colour is
    // resolved to RGB.
    FColors[static_cast<std::size_t>(i)] =
        value ? ColorToRGB(static_cast<TColorValue>(static_cast<std::uint32_t>(*value))) : slot.Default;
  }
  return true;
}

// Writes every named slot, changed or not, and leaves the changed mark alone.
void TColorManager::WriteToRegistry() const {
  const auto& table = SlotTable();
  for (int i = 0; i < kColorSlotCount; ++i) {
    const std::string& name = table[static_cast<std::size_t>(i)].RegistryName;
    if (name.empty()) continue;
    // The first failure ends the loop: slots before it are already stored and later ones are not.
    // The error is rethrown as the plot module's own type, with the settings key added to the
    // message.
    try {
      FRegistry->WriteInteger(kColorSettingsKey, name, FColors[static_cast<std::size_t>(i)]);
    } catch (const runtime::ERegistryError& e) {
      throw EPlotRegistryError(std::string("Cannot store the colour settings under \"") + kColorSettingsKey +
                               "\": " + e.what());
    }
  }
}

// A number outside the table is ignored. The changed mark is set only by a real difference, so
// assigning the same colour again does not raise it, and setting the old colour back does not
// clear it. The value is stored as given, without being resolved to RGB.
void TColorManager::SetColor(int index, TColorValue value) {
  if (!ValidSlot(index)) return;
  TColorValue& slot = FColors[static_cast<std::size_t>(index)];
  if (slot != value) FIsChanged = true;
  slot = value;
}

// Covers unnamed slots too, and sets the changed mark even when every colour already equals its
// default.
void TColorManager::SetDefaultColors() {
  for (int i = 0; i < kColorSlotCount; ++i)
    FColors[static_cast<std::size_t>(i)] = SlotTable()[static_cast<std::size_t>(i)].Default;
  FIsChanged = true;
}

// Black is also the answer for a number outside the table, so the result alone does not tell the
// two cases apart.
TColorValue TColorManager::GetColor(int index) const {
  return ValidSlot(index) ? FColors[static_cast<std::size_t>(index)] : 0;
}

// Groups form a bit set, so a slot can belong to several; 0 means none, or a number outside the
// table.
TColorGroupsSet TColorManager::GetColorGroup(int index) const {
  return ValidSlot(index) ? SlotTable()[static_cast<std::size_t>(index)].Groups : 0;
}

// Empty for a slot that is not offered in the settings as well as for a number outside the table.
std::string TColorManager::GetColorName(int index) const {
  return ValidSlot(index) ? SlotTable()[static_cast<std::size_t>(index)].Caption : std::string();
}

// Unlike GetColorName, this tells the cases apart: a number outside the table gives
// kColorManagerError, an unnamed slot inside it an empty string.
std::string TColorManager::GetRegistryName(int index) const {
  return ValidSlot(index) ? SlotTable()[static_cast<std::size_t>(index)].RegistryName : std::string(kColorManagerError);
}

}  // namespace vrk::plot
