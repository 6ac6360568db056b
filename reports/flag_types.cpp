#include "reports/flag_types.h"
#include "runtime/text_utils.h"

#include <algorithm>
#include <cctype>

#include "runtime/translation.h"

namespace vrk::reports {

namespace {

// Row n - 1 is flag n.
constexpr std::array<TGeometryFlagProperties, kLastGeometryFlag> kGeometryFlagRows = {{
    {"Element contours", "ElementContours", true},                                                      // 1
    {"Element deformation contours", "ElementDeformationContours", true},                               // 2
    {"Materials", "Materials", true},                                                                   // 3
    {"Phreatic level", "PhreaticLevel", false},                                                         // 4
    {"Loads", "Loads", true},                                                                           // 5
    {"Prescribed displacements", "PrescribedDisplacements", true},                                      // 6
    {"Viscous boundary", "ViscousBoundary", true},                                                      // 7
    {"Wells", "Wells", true},                                                                           // 8
    {"Drains", "Drains", true},                                                                         // 9
    {"Fixities", "Fixities", true},                                                                     // 10
    {"", "", false},                                                                                    // 11
    {"Input nodes", "InputNodes", true},                                                                // 12
    {"", "", false},                                                                                    // 13
    {"Cross section soil boundries", "CrossSectionSoilBoundries", true},                                // 14
    {"Cluster contours", "ClusterContours", true},                                                      // 15
    {"CrossSection contour", "CrossSectionContour", true},                                              // 16
    {"Node numbers", "NodeNumbers", true},                                                              // 17
    {"Input node numbers", "InputNodeNumbers", true},                                                   // 18
    {"Stress point numbers", "StressPointNumbers", true},                                               // 19
    {"Element numbers", "ElementNumbers", true},                                                        // 20
    {"Chain numbers", "ChainNumbers", true},                                                            // 21
    {"", "", false},                                                                                    // 22
    {"Cluster numbers", "ClusterNumbers", true},                                                        // 23
    {"Cluster/subcluster numbers", "ClusterSubClusterNumbers", true},                                   // 24
    {"", "", false},                                                                                    // 25
    {"Material numbers", "MaterialNumbers", true},                                                      // 26
    {"Interfaces", "Interfaces", true},                                                                 // 27
    {"Beams", "Beams", true},                                                                           // 28
    {"", "", false},                                                                                    // 29
    {"Plates", "Plates", true},                                                                         // 30
    {"Plates 2D", "Plates2D", true},                                                                    // 31
    {"Geogrid", "GeoGrid", true},                                                                       // 32
    {"Heat pipes", "HeatPipes", true},                                                                  // 33
    {"Embedded beams", "EmbeddedPiles", true},                                                          // 34
    {"Volume piles", "VolumePiles", true},                                                              // 35
    {"Springs", "Springs", true},                                                                       // 36
    {"Anchors", "Anchors", true},                                                                       // 37
    {"", "", false},                                                                                    // 38
    {"", "", false},                                                                                    // 39
    {"Plastic points: Failure", "PlasticPointsFailure", true},                                          // 40
    {"Plastic points: Tension cutoff", "PlasticPointsTensionCutoff", true},                             // 41
    {"Plastic points: Cap", "PlasticPointsCap", true},                                                  // 42
    {"Plastic points: Cap + hardening", "PlasticPointsCapAndHardening", true},                          // 43
    {"Plastic points: Hardening", "PlasticPointsHardening", true},                                      // 44
    {"Gravity force", "GravityForce", true},                                                            // 45
    {"Load force load", "gfForcesLoadsLoad", true},                                                     // 46
    {"Prescribed displacement force load", "gfForcesPresDisplLoad", true},                              // 47
    {"Structure force", "StructureForce", true},                                                        // 48
    {"Water pressure", "WaterPressureForce", true},                                                     // 49
    {"Normal soil stress", "NormalSoilStress", true},                                                   // 50
    {"Shear soil stress", "ShearSoilStress", true},                                                     // 51
    {"Forces as loads", "ForcesAsLoads", true},                                                         // 52
    {"Forces as forces", "ForcesAsForces", true},                                                       // 53
    {"Forces as equivalent forces", "ForcesAsEquivalentForces", true},                                  // 54
    {"Forces as total forces", "ForcesAsTotalForces", true},                                            // 55
    {"Water equivalent force", "gfForcesWaterPressureForce", true},                                     // 56
    {"Soil stress equivalent force", "gfForcesSoilStressForce", true},                                  // 57
    {"Total stress", "gfForcesTotalStress", true},                                                      // 58
    {"Loads equivalent force", "gfForcesLoadsForce", true},                                             // 59
    {"Prescribed displacement equivalent force", "gfForcesPresDisplForce", true},                       // 60
    {"Cross section element contours", "CSElementContours", true},                                      // 61
    {"Structure axes", "StructureAxes", true},                                                          // 62
    {"Closed boundary", "ClosedBoundary", true},                                                        // 63
    {"Seepage boundary", "SeepageBoundary", true},                                                      // 64
    {"Infiltration boundary", "InfiltrationBoundary", true},                                            // 65
    {"Flux boundary", "FluxBoundary", true},                                                            // 66
    {"Head boundary", "HeadBoundary", true},                                                            // 67
    {"Structures in cross section ", "StructuresInCrossSection", true},                                 // 68
    {"WholeStructures in cross section", "WholeStructuresInCrossSection", true},                        // 69
    {"", "", false},                                                                                    // 70
    {"", "", false},                                                                                    // 71
    {"Geogrid", "GeoGrid2D", true},                                                                     // 72
    {"Hinge", "Hinge", true},                                                                           // 73
    {"Frames", "Frames", true},                                                                         // 74
    {"selection labels", "gfSelectionLabels", true},                                                    // 75
    {"Plastic points: Failure (Inaccurate)", "PlasticPointsFailureInaccurate", true},                   // 76
    {"Plastic points: Tension cutoff (Inaccurate)", "PlasticPointsTensionCutoffInaccurate", true},      // 77
    {"Plastic points: Cap (Inaccurate)", "PlasticPointsCapInaccurate", true},                           // 78
    {"Plastic points: Cap + hardening (Inaccurate)", "PlasticPointsCapAndHardeningInaccurate", true},   // 79
    {"Plastic points: Hardening (Inaccurate)", "PlasticPointsHardeningInaccurate", true},               // 80
    {"Structure material numbers", "StructureMaterialNumbers", true},                                   // 81
    {"Group numbering", "GroupClusters", true},                                                         // 82
    {"Element sides", "ElementSides", true},                                                            // 83
    {"Embedded beam rows", "EmbeddedPileRows", true},                                                   // 84
    {"Elastic point", "ElasticPoint", true},                                                            // 85
    {"Frost surface", "FrostSurface", true},                                                            // 86
    {"Show equivalent forces", "ShowEquivalentForces", true},                                           // 87
    {"Plastic points: Failure in local 1 direction", "PlasticPointsFailureDirection1", true},           // 88
    {"Plastic points: Failure in local 2 direction", "PlasticPointsFailureDirection2", true},           // 89
    {"Plastic points: Failure in local 1 and 2 direction", "PlasticPointsFailureDirectionBoth", true},  // 90
    {"", "", false},                                                                                    // 91
    {"Plastic points: Liquefaction", "PlasticPointsLiquefaction", true},                                // 92
}};

constexpr std::array<std::string_view, kViewFlagCount> kViewFlagCaptionTexts = {
    "Axes", "Model contour", "Rulers", "Legend", "Title", "Command line", "Model explorer"};
constexpr std::array<std::string_view, kViewFlagCount> kViewFlagStorageNames = {
    "Axes", "ModelContour", "Rulers", "Legend", "Title", "CommandLine", "ModelExplorer"};
constexpr std::array<std::string_view, kViewFlagCount> kViewFlagIdentifiers = {
    "vfAxes", "vfModelContour", "vfRulers", "vfLegend", "vfTitle", "vfCommandLine", "vfModelExplorer"};

std::array<std::string, kViewFlagCount>& ViewFlagCaptions() {
  static std::array<std::string, kViewFlagCount> captions = [] {
    std::array<std::string, kViewFlagCount> texts;
    for (int i = 0; i < kViewFlagCount; ++i) texts[i] = std::string(kViewFlagCaptionTexts[i]);
    return texts;
  }();
  return captions;
}

}  // namespace

const TGeometryFlagProperties& GeometryFlagTable(int flag) {
  if (flag < kFirstGeometryFlag || flag > kLastGeometryFlag)
    throw EFlagError("Geometry flag " + std::to_string(flag) + " is outside 1..92");
  return kGeometryFlagRows[static_cast<std::size_t>(flag - 1)];
}

const TGeometryFlagSet& StorableGeometryFlags() {
  static const TGeometryFlagSet flags = [] {
    TGeometryFlagSet set;
    for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag)
      if (!GeometryFlagTable(flag).StorageName.empty()) set.Include(flag);
    return set;
  }();
  return flags;
}

const std::string& ViewFlagCaption(TViewFlag flag) { return ViewFlagCaptions().at(flag); }
std::string_view ViewFlagStorageName(TViewFlag flag) { return kViewFlagStorageNames.at(flag); }
std::string_view ViewFlagIdentifier(TViewFlag flag) { return kViewFlagIdentifiers.at(flag); }

void InitGeometryFlagTable() {
  for (int i = 0; i < kViewFlagCount; ++i) ViewFlagCaptions()[i] = runtime::TranslateUiText(kViewFlagCaptionTexts[i]);
}

TViewFlag StrToViewFlag(std::string_view text) {
  for (int i = 0; i < kViewFlagCount; ++i)
    if (runtime::SameText(text, kViewFlagIdentifiers[i])) return static_cast<TViewFlag>(i);
  throw EFlagError("Unknown view flag: \"" + std::string(text) + "\"");
}

int StrToGeometryFlag(std::string_view text) {
  for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag) {
    const std::string_view name = kGeometryFlagRows[flag - 1].StorageName;
    if (!name.empty() && runtime::SameText(text, name)) return flag;
  }
  throw EFlagError("Unknown geometry flag: \"" + std::string(text) + "\"");
}

}  // namespace vrk::reports
