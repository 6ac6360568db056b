/*
 * Answers structure queries by translating arguments and forwarding them to the borrowed data
 * model. Queries for node, stress-point and in-structure values turn a standard exception into
 * NaN, so one failed value does not stop a plot. Material and soil queries first look up an object
 * and settle the null cases themselves, while foot forces and unit symbols pass straight through.
 * The result filter and the node lists are the only things the object owns, and callers see the
 * lists by reference.
 */
#include "visualization/structure_results_data.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "materials/base/material_queries.h"
#include "model/mesh/material_services.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "results/buffers/smoothing_type.h"

namespace vrk::visualization {

namespace {

// The data model's queries take mutable entities; they only read them.
model::TStructure* Mutable(const model::TStructure& structure) { return const_cast<model::TStructure*>(&structure); }
// Dropping const is acceptable only while the queries leave the entity alone; a query that began
// to write would change objects that callers hold as read-only.
model::TNode* Mutable(const model::TNode& node) { return const_cast<model::TNode*>(&node); }

// Zero and any unknown number, such as 7, fall to the default and give unsmoothed values instead
// of an error.
results::TSmoothingType SmoothingOf(std::int32_t smoothingType) {
  switch (smoothingType) {
    case kStructureNormalSmoothing: return results::stNormalSmoothing;
    case kStructureSmoothingIgnoreDiscontinuities: return results::stSmoothingIgnoreDiscontinuities;
    default: return results::stNoSmoothing;
  }
}

// NaN never compares equal, not even to itself, so callers must detect it with std::isnan.
constexpr double kNoResult = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The filter is built once on the same data model and reused by each IsResultFiltered call.
TStructureResults::TStructureResults(results::TDataModel& dataModel)
    : FDataModel(dataModel), FResultFilter(std::make_unique<results::TResultFilter>(dataModel)) {}

TStructureResults::~TStructureResults() = default;

double TStructureResults::GetStructureNodeContourTypeData(model::TContourType contourType,
                                                          const model::TStructure& structure, const model::TNode& node,
                                                          std::int32_t smoothingType) {
  // An undefined quantity is answered without asking the data model; the other value queries have
  // no such shortcut.
  if (contourType == model::ctUndefined) return kNoResult;
  try {
    return FDataModel.GetStructureNodeContourTypeData(contourType, Mutable(structure), Mutable(node),
                                                      SmoothingOf(smoothingType), true);
  } catch (const std::exception&) {
    return kNoResult;
  }
}

geometry::TVrkPointRec TStructureResults::GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                                            const model::TStructure& structure,
                                                                            const model::TNode& node, bool smoothed) {
  try {
    return FDataModel.GetStructureNodeContourTypeVector(contourType, Mutable(structure), Mutable(node), smoothed);
  } catch (const std::exception&) {
    // On failure all three components become NaN together, so a caller never gets a partly filled
    // vector from this branch.
    return {kNoResult, kNoResult, kNoResult};
  }
}

double TStructureResults::GetStructureStressPointContourTypeData(model::TContourType contourType,
                                                                 const model::TStructure& structure,
                                                                 const model::TStressPoint& stressPoint) {
  try {
    return FDataModel.GetStructureStressPointContourTypeData(contourType, Mutable(structure),
                                                             const_cast<model::TStressPoint*>(&stressPoint));
  } catch (const std::exception&) {
    return kNoResult;
  }
}

// The local coordinates go through unchanged, with no check that they lie inside the structure.
double TStructureResults::GetStructureContourTypeDataAt(model::TContourType contourType,
                                                        const model::TStructure& structure, double xi, double eta,
                                                        double zeta, std::int32_t smoothingType) {
  try {
    return FDataModel.GetStructureContourTypeDataAt(contourType, Mutable(structure), xi, eta, zeta,
                                                    SmoothingOf(smoothingType));
  } catch (const std::exception&) {
    return kNoResult;
  }
}

double TStructureResults::GetStructureContourTypeData(model::TContourType contourType,
                                                      const model::TStructure& structure) {
  try {
    return FDataModel.GetStructureContourTypeData(contourType, Mutable(structure));
  } catch (const std::exception&) {
    return kNoResult;
  }
}

bool TStructureResults::IsResultFiltered(model::TContourType contourType, const model::TStructure& structure) {
  return FResultFilter->IsResultFiltered(contourType, structure);
}

TStructureStrength TStructureResults::GetStructureStrength(const model::TStructure& structure) {
  // The sign of the material ID is dropped before the lookup, so -4 and 4 find the same material.
  const materials::TVrkMaterial* material = materials::GetStructureMaterialByNumber(
      FDataModel.MaterialList(), structure.StructureType(), std::abs(structure.MaterialID()));
  TStructureStrength strength;
  // The null test comes first, so the material is examined only when one was found. A structure
  // without a material counts as elastic.
  strength.Elastic = material == nullptr || materials::IsMaterialElasticStructure(material);
  // The limits are filled in for elastic materials as well, and stay 0 when there is no material.
  // Callers must therefore read Elastic first, as a 0 beside Elastic = true does not mean zero
  // strength.
  if (material != nullptr) {
    strength.Np = materials::MaterialNp(material);
    strength.Mp = materials::MaterialMp(material);
  }
  return strength;
}

// The cluster materials take precedence, and the general material list is consulted only when that
// service is absent. A number the service does not know is not looked up again in the list. A
// missing material gives false here, the opposite of GetStructureStrength.
bool TStructureResults::IsSoilMaterialElastic(const model::TStructure& structure) {
  const std::int32_t number = std::abs(structure.MaterialID());
  const model::IClusterMaterials* clusterMaterials = FDataModel.ClusterMaterials();
  const materials::TVrkMaterial* material = clusterMaterials != nullptr
                                                ? clusterMaterials->GetSoilMaterialByNumber(number)
                                                : materials::GetSoilMaterialByNumber(FDataModel.MaterialList(), number);
  return material != nullptr && materials::IsMaterialElastic(material);
}

bool TStructureResults::IsInElasticSoil(const model::TStructure& structure) {
  // The cast yields null for any structure that is not an embedded pile, which settles those cases
  // before SoilElem is needed.
  const auto* pile = dynamic_cast<const model::TStructureEmbeddedPile*>(&structure);
  if (pile == nullptr) return false;
  const model::TSoilElem* element = FDataModel.SoilElementList().Get(pile->SoilElem());
  // Both the element and its cluster are tested because the material is reached through the
  // cluster.
  if (element == nullptr || element->Cluster() == nullptr) return false;
  return materials::IsMaterialElastic(element->Cluster()->Material());
}

bool TStructureResults::HasFootForces() { return !FDataModel.ResultData().EmbeddedPilesFootForces().empty(); }

// By the interface's rule a chain without a foot force answers 0, the same as a true zero;
// GetFootForceNodeID tells them apart with -1.
double TStructureResults::GetFootForceN(std::int32_t chainNo) { return FDataModel.ResultData().GetFootForceN(chainNo); }
double TStructureResults::GetFootForceS(std::int32_t chainNo) { return FDataModel.ResultData().GetFootForceS(chainNo); }
double TStructureResults::GetFootForceT(std::int32_t chainNo) { return FDataModel.ResultData().GetFootForceT(chainNo); }
std::int32_t TStructureResults::GetFootForceNodeID(std::int32_t chainNo) {
  return FDataModel.ResultData().GetFootForceNodeID(chainNo);
}

std::string TStructureResults::UnitSymbol(model::TUnitType unitType) {
  return FDataModel.GenInfo().UnitTypeToString(unitType);
}

// The reference returned points to a member that the next call overwrites. A caller that needs the
// earlier lists must copy them, and two threads must not call this at the same time.
const TStructureNodeLists& TStructureResults::NodeLists() {
  // Copied at every ask: a reload of the mesh replaces the lists.
  FNodeLists.FixationsX = FDataModel.FixationsX();
  FNodeLists.FixationsY = FDataModel.FixationsY();
  FNodeLists.FixationsZ = FDataModel.FixationsZ();
  FNodeLists.RotFix = FDataModel.RotFix();
  return FNodeLists;
}

std::pair<const model::TStructure*, const model::TStructure*> TStructureResults::GetLinkedInterfaces(
    const model::TStructure& structure) {
  // Both pointers start as null, so a side the link query leaves unset is reported as having no
  // interface.
  model::TStructureInterface* first = nullptr;
  model::TStructureInterface* second = nullptr;
  // When the query finds nothing, the empty braces give a pair of two null pointers, so callers
  // test each pointer and need no separate flag.
  if (!FDataModel.SoilStructureLink().GetStructureLinkedInterfaces(&structure, first, second)) return {};
  return {first, second};
}

}  // namespace vrk::visualization
