/*
 * Builds the query records that providers are asked with and gives checked access to their parts.
 * Each InitializeRecord overload starts from a simpler one and adds its own fields, so every
 * record begins with the same NaN defaults. The getters turn a missing part into an exception of
 * its own kind, which spares providers the null checks. ToStrings describes the entities and
 * settings of a record as text lines.
 */
#include "results/store/data_query_context.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <memory>

#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "results/data_provider_errors.h"
#include "results/no_value.h"
#include "runtime/format.h"

namespace vrk::results {

namespace {

// Read once for each new context, so a change affects contexts created afterwards and leaves
// existing ones as they are. It is atomic because contexts may be created on several threads.
std::atomic<bool> gReturnDefaultOnAllExceptions{false};

}  // namespace

bool ReturnDefaultOnAllExceptionsAtStartUp() { return gReturnDefaultOnAllExceptions.load(); }
void SetReturnDefaultOnAllExceptionsAtStartUp(bool value) { gReturnDefaultOnAllExceptions.store(value); }

// A value outside the enumeration raises, and ToStrings passes that exception on to its caller.
std::string SmoothingTypeToText(TSmoothingType smoothingType) {
  switch (smoothingType) {
    case stNoSmoothing: return "No smoothing";
    case stNormalSmoothing: return "Normal smoothing";
    case stSmoothingIgnoreDiscontinuities: return "Smoothing ignoring discontinuities";
  }
  throw runtime::ERuntimeError("Fatal error: unknown smoothing type: " +
                               std::to_string(static_cast<int>(smoothingType)));
}

// Splits a type's readable name at its last "::". For example, "vrk::model::TNode" gives the unit
// "vrk::model" and the class "TNode"; a name without "::" gives an empty unit.
std::pair<std::string, std::string> TypeUnitAndClassName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it has to be released with free and not
  // with delete. The unique_ptr also does this when copying the string throws.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  // If demangling fails, the raw name from type_info is used, so the caller still gets a text.
  std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
  // Classes in an anonymous namespace (test providers) name it in the unit.
  const std::size_t cut = name.rfind("::");
  if (cut == std::string::npos) return {std::string(), name};
  return {name.substr(0, cut), name.substr(cut + 2)};
}

// The common start of all overloads: a default added here reaches every kind of context.
TDataQueryContext TDataQueryContext::InitializeRecord(TResultData* resultData) {
  TDataQueryContext context;
  context.FResultData = resultData;
  context.FReturnDefaultOnAllExceptions = ReturnDefaultOnAllExceptionsAtStartUp();
  // NaN marks "no value", so an unanswered query cannot be mistaken for a computed zero. NaN
  // compares unequal even to itself, so a result needs a NaN test and not ==. A caller that wants
  // another default sets it after this call.
  context.FDefaultScalar = kNaN;
  context.FDefaultVector = {kNaN, kNaN, kNaN};
  context.FDefaultStressTensor = TStressRec(kNaN, kNaN, kNaN, kNaN, kNaN, kNaN);
  context.FDefaultStrainTensor.Exx = context.FDefaultStrainTensor.Eyy = context.FDefaultStrainTensor.Ezz = kNaN;
  context.FDefaultStrainTensor.Gxy = context.FDefaultStrainTensor.Gyz = context.FDefaultStrainTensor.Gzx = kNaN;
  return context;
}

TDataQueryContext TDataQueryContext::InitializeRecord(TResultData* resultData, model::TContourType contourType) {
  TDataQueryContext context = InitializeRecord(resultData);
  context.FContourType = contourType;
  return context;
}

// The context stores the bare pointer and owns nothing, so the entity must outlive it. Null is
// accepted here and in the other overloads; it only raises once a provider asks for the missing
// part through its getter.
TDataQueryContext TDataQueryContext::InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                                      model::TSoilElem* soilElem) {
  TDataQueryContext context = InitializeRecord(resultData, contourType);
  context.FSoilElem = soilElem;
  return context;
}

TDataQueryContext TDataQueryContext::InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                                      model::TStructure* structure) {
  TDataQueryContext context = InitializeRecord(resultData, contourType);
  context.FStructure = structure;
  return context;
}

TDataQueryContext TDataQueryContext::InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                                      model::TSoilElem* soilElem, model::TNode* node) {
  TDataQueryContext context = InitializeRecord(resultData, contourType, soilElem);
  context.FNode = node;
  return context;
}

TDataQueryContext TDataQueryContext::InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                                      model::TSoilElem* soilElem, model::TStressPoint* stressPoint) {
  TDataQueryContext context = InitializeRecord(resultData, contourType, soilElem);
  context.FStressPoint = stressPoint;
  return context;
}

TDataQueryContext TDataQueryContext::InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                                      model::TStructure* structure, model::TNode* node) {
  TDataQueryContext context = InitializeRecord(resultData, contourType, structure);
  context.FNode = node;
  return context;
}

// Setting the stress point also decides where GetForce looks: with it the force comes from the
// structure's stress points, without it from its nodes.
TDataQueryContext TDataQueryContext::InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                                      model::TStructure* structure, model::TStressPoint* stressPoint) {
  TDataQueryContext context = InitializeRecord(resultData, contourType, structure);
  context.FStressPoint = stressPoint;
  return context;
}

TDataQueryContext TDataQueryContext::InitializeRecord(TResultData* resultData, model::TContourType contourType,
                                                      TMaterialPoint materialPoint) {
  TDataQueryContext context = InitializeRecord(resultData, contourType);
  context.FMaterialPoint = materialPoint;
  return context;
}

// Appends to "lines" and keeps what is already there. Entities that are not set are left out,
// while the settings block is always written. A node with ID 12 gives a tab followed by
// "vrk::model::TNode [GlobalID=12]".
void TDataQueryContext::ToStrings(std::vector<std::string>& lines) const {
  auto typeText = [](const auto& object) {
    const auto [unit, name] = TypeUnitAndClassName(typeid(object));
    return unit + "." + name;
  };
  // The soil element is shown by its one-based number; the other entities show their IDs as the
  // model returns them.
  if (FSoilElem != nullptr)
    lines.push_back("\t" + typeText(*FSoilElem) +
                    " [GlobalID=" + std::to_string(FSoilElem->GlobalID().AsOneBasedIndex()) + "]");
  if (FStructure != nullptr)
    lines.push_back("\t" + typeText(*FStructure) + " [ElementNo=" + std::to_string(FStructure->ID()) +
                    ", GlobalID=" + std::to_string(FStructure->GlobalID()) + "]");
  if (FNode != nullptr) lines.push_back("\t" + typeText(*FNode) + " [GlobalID=" + std::to_string(FNode->ID()) + "]");
  if (FStressPoint != nullptr)
    lines.push_back("\t" + typeText(*FStressPoint) + " [GlobalID=" + std::to_string(FStressPoint->GlobalID()) + "]");
  lines.emplace_back();
  lines.emplace_back("Common settings:");
  lines.push_back("\tStateParameterIndex=" + std::to_string(FStateParameterIndex));
  lines.push_back("\tNoStateParameterDefaultResult=" + runtime::FormatDot("%f", {FNoStateParameterDefaultResult}));
  lines.push_back("\tUseDataSmoothing=" + SmoothingTypeToText(FSmoothingType));
}

TResultData& TDataQueryContext::GetResultData() const {
  if (FResultData == nullptr) throw EDataProviderGetResultData();
  return *FResultData;
}

model::TSoilElem& TDataQueryContext::GetSoilElem() const {
  if (FSoilElem == nullptr) throw EDataProviderGetSoilElem();
  return *FSoilElem;
}

// Two different failures can leave here: EDataProviderGetSoilElem when the context has no soil
// element, and EDataProviderGetCluster when the element has no cluster.
model::TCluster& TDataQueryContext::GetCluster() const {
  model::TCluster* cluster = GetSoilElem().Cluster();
  if (cluster == nullptr) throw EDataProviderGetCluster();
  return *cluster;
}

model::TStructure& TDataQueryContext::GetStructure() const {
  if (FStructure == nullptr) throw EDataProviderGetStructure();
  return *FStructure;
}

model::TNode& TDataQueryContext::GetNode() const {
  if (FNode == nullptr) throw EDataProviderGetNode();
  return *FNode;
}

model::TStressPoint& TDataQueryContext::GetStressPoint() const {
  if (FStressPoint == nullptr) throw EDataProviderGetStressPoint();
  return *FStressPoint;
}

// The stress point takes precedence when the context holds both a stress point and a node. If the
// structure has no force for it, this raises and does not fall back to the node. The smoothing
// type plays no part on this path.
model::TStructureForces& TDataQueryContext::GetForce() const {
  if (FStressPoint != nullptr) {
    model::TStructureForces* force = GetStructure().GetSPForce(FStressPoint);
    if (force == nullptr) throw EDataProviderGetForce();
    return *force;
  }
  return GetNodeForce();
}

// Prefers the smoothed forces that the context asks for and falls back to the unsmoothed ones. The
// structure is fetched before the node, so a context lacking both raises
// EDataProviderGetStructure.
model::TStructureForces& TDataQueryContext::GetNodeForce() const {
  model::TStructure& structure = GetStructure();
  const std::int32_t nodeID = GetNode().ID();
  model::TStructureForces* force = nullptr;
  // An empty smoothed set counts as not available and is not searched. If a set has forces for
  // nodes 5 and 6 only and node 7 is asked for, "force" stays null and the next step reads node 7
  // from Forces(). One smoothed set never stands in for the other.
  if (FSmoothingType == stNormalSmoothing && structure.SmoothedForces().Count() > 0)
    force = structure.SmoothedForces().Get(nodeID);
  else if (FSmoothingType == stSmoothingIgnoreDiscontinuities &&
           structure.SmoothedForcesIgnoringDiscontinuities().Count() > 0)
    force = structure.SmoothedForcesIgnoringDiscontinuities().Get(nodeID);
  // Reached with null when no smoothing was requested, when the set was empty or when it had no
  // entry for the node. The caller is not told that it got an unsmoothed force.
  if (force == nullptr) force = structure.Forces().Get(nodeID);
  // Raised only when the unsmoothed forces have no entry for the node either.
  if (force == nullptr) throw EDataProviderGetForce();
  return *force;
}

}  // namespace vrk::results
