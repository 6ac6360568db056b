#pragma once
// TResultTypeMapper: which result quantities (contour types) each kind of
// entity, soil or one structure type, offers in the opened project. Nothing
// records this; it is found out once per opened project by asking every
// quantity of the provider chains of a small probe model (one soil element
// with its nodes and stress points, one structure of each kind) and keeping
// those answered with a number. A result store served by the in-house
// results library is not probed: its soil offers a fixed list of
// quantities and no structure offers any. The result-type tree is built
// from the answers.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_set>

#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "results/store/data_provider.h"
#include "results/store/data_query_context.h"
#include "results/store/result_data.h"

namespace vrk::visualization {

// One (quantity, kind of entity) pair; the padding byte is always zero so
// that equal pairs hash alike.
struct TContourOfStructure {
  constexpr TContourOfStructure(model::TStructureType structureType, model::TContourType contourType)
      : ContourType(contourType), StructureType(structureType) {}
  model::TContourType ContourType;
  model::TStructureType StructureType;
  std::uint8_t _PADDING = 0;
  bool operator==(const TContourOfStructure&) const = default;
};

struct TContourOfStructureHash {
  std::size_t operator()(const TContourOfStructure& pair) const noexcept {
    return (static_cast<std::size_t>(pair.ContourType) << 8) | pair.StructureType;
  }
};

// The model the mapper probes: its result store, the soil entities asked
// and a structure of each kind. It lives only while the mapper is made.
class IResultTypeProbeModel {
 public:
  virtual ~IResultTypeProbeModel() = default;
  virtual results::TResultData* ResultData() = 0;
  virtual model::TSoilElem* StubSoilElement() = 0;
  virtual model::TNode* StubSoilNode() = 0;
  virtual model::TStressPoint* StubStressPoint() = 0;
  // A new stub structure of the type, prepared with nodes, stress points
  // and forces (the caller owns it); null for types without a stub.
  virtual std::unique_ptr<model::TStructure> CreateStructure(model::TStructureType structureType) = 0;
  // The chain that answers a query on the entities of "context": the
  // provider registry's chain of that kind of entity.
  virtual results::TRootDataProvider& ChainFor(const results::TDataQueryContext& context);
};

// Makes the probe model of a project's dimension, call type and kind.
using TResultTypeProbeModelFactory =
    std::function<std::unique_ptr<IResultTypeProbeModel>(bool is3D, model::TCallType callType, bool isMPM)>;

class TResultTypeMapper {
 public:
  // For "resultStore" served by the in-house results library: the fixed
  // soil list. Otherwise the probe model made by "probeModels" is probed,
  // soil first, then every structure kind of the result tree for the
  // dimension, and freed again (also when probing fails). Raises
  // runtime::ERuntimeError "Unimplemented stub structure <identifier>" for a
  // kind the probe model makes no structure of; provider failures other
  // than EDataProvider reach the caller.
  TResultTypeMapper(bool is3D, model::TCallType callType, bool isMPM, const results::TResultData& resultStore,
                    const TResultTypeProbeModelFactory& probeModels);

  // A mapper that knows exactly the given pairs.
  explicit TResultTypeMapper(std::span<const TContourOfStructure> pairs)
      : FStructureContourTypes(pairs.begin(), pairs.end()) {}

  bool IsContourOfStructure(model::TContourType contourType, model::TStructureType structureType) const {
    return FStructureContourTypes.contains({structureType, contourType});
  }
  int Count() const { return static_cast<int>(FStructureContourTypes.size()); }

  // The 248 soil quantities of stores served by the in-house results
  // library, in ordinal order.
  static std::span<const model::TContourType> InHouseSoilContourTypes();
  // Whether probing leaves "contourType" out for "structureType": never
  // the undefined, connectivity, none and envelope quantities; minima of
  // totals; node IDs and local numbers of connections; for rigid bodies
  // everything but the rigid-body quantities; the plastic-point histories
  // for anything but soil and interfaces.
  static bool IsExcludedFromProbe(model::TContourType contourType, model::TStructureType structureType);

  // Asks every quantity not excluded for "structureType" of the chain
  // "root" with a copy of "context" that reports failures through a flag,
  // and maps those answered with a number (no error flag, not NaN). An
  // EDataProvider failure skips the quantity; other failures propagate.
  void ProbeChain(const results::TDataQueryContext& context, model::TStructureType structureType,
                  results::TRootDataProvider& root);

 private:
  // Probes the chain the model gives for "context".
  void ProbeEntity(IResultTypeProbeModel& model, const results::TDataQueryContext& context,
                   model::TStructureType structureType);
  void ProbeSoil(IResultTypeProbeModel& model);
  void ProbeStructures(IResultTypeProbeModel& model, bool is3D);

  std::unordered_set<TContourOfStructure, TContourOfStructureHash> FStructureContourTypes;
};

}  // namespace vrk::visualization
