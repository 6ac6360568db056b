#pragma once
// TResultData: the result store of the loaded step. It owns every result
// buffer of the step, knows which result groups are loaded, turns freshly
// loaded stress-point and node data into node values (interpolation, strain
// calculation, extrapolation and smoothing), rescales its buffers when the
// project units change, and offers the typed query entry points through
// which every consumer asks for a value: each fills a TDataQueryContext and
// hands it to the registry's chain for the entity kind.
//
// The data model creates one store per opened project and keeps it; it
// hands in the project (IResultProject) and the structure list, which must
// outlive the store. The loaders write into the buffers directly.
//
// Units: the loaders fill the buffers in the storage units. UnitsChanged
// rescales the buffers to the new presentation units and remembers, per
// result group, the factor its buffers now hold; a query converts a stored
// value once, from the storage units through that factor to the
// presentation units, so a rescaled buffer is never converted twice. Values
// the data model keeps and rescales itself (coordinates, structure records)
// are treated alike through the factor it reports (SetModelUnitScale).
//
// Threads: SetLoadedResultGroups, BeginDisallowUnloading and
// EndDisallowUnloading take the store's monitor, and the elastic zones are
// built under it; nothing else locks. Buffers are written only while groups
// load (under the project manager's lock); queries may run on several
// threads otherwise.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/structure_records.h"
#include "model/structures/connectivity_displacement.h"
#include "results/buffers/extreme_buffer.h"
#include "results/buffers/node_smooth_information.h"
#include "results/buffers/node_vector_buffer.h"
#include "results/buffers/smoothing_type.h"
#include "results/buffers/sp_buffers.h"
#include "results/buffers/state_param_buffer.h"
#include "results/buffers/strain_buffer.h"
#include "results/buffers/stress_buffer.h"
#include "results/store/data_query_context.h"
#include "results/store/in_house_results.h"
#include "results/store/result_groups.h"
#include "results/store/result_project.h"
#include "results/store/rodkin_result_type_mapper.h"
#include "results/tensors/rounded_cylinder.h"

namespace vrk::model {
class TNodeList;
class TSoilElemList;
class TStructureList;
}  // namespace vrk::model

namespace vrk::results {

// The foot of an embedded pile.
struct TStructureFootData {
  geometry::TVrkPointRec FN{}, FS{}, FT{};
  geometry::TVrkPointRec Location{};
  std::int32_t NodeNo = 0;
  std::int32_t ChainNo = -1;
  double FNValue = 0, FSValue = 0, FTValue = 0;
};
using TStructureFootDataArray = std::vector<TStructureFootData>;

class TResultData {
 public:
  // Stores the references, creates every buffer and marks every quantity
  // present. "structures" may be null (no structures).
  TResultData(const IResultProject& project, const model::TStructureList* structures, bool isMPM);
  ~TResultData();
  TResultData(const TResultData&) = delete;
  TResultData& operator=(const TResultData&) = delete;

  const IResultProject& Project() const { return FProject; }
  bool IsMPM() const { return FIsMPM; }
  model::TCallType CallType() const { return FCallType; }
  void SetCallType(model::TCallType value) { FCallType = value; }
  double MaxLineLength() const { return FMaxLineLength; }
  void SetMaxLineLength(double value) { FMaxLineLength = value; }

  // ---- result groups ----
  void SetInitialResultGroups(TResultGroupSet groups) { FInitialResultGroups = groups; }
  TResultGroupSet InitialResultGroups() const { return FInitialResultGroups; }
  TResultGroupSet LoadedResultGroups() const;
  // Prepares the groups of "groups" that are not loaded yet and adds them
  // to the loaded set; never unloads. Under the monitor.
  void SetLoadedResultGroups(TResultGroupSet groups);
  // Takes "groups" out of the loaded set and frees their buffers, so that
  // a load that failed part-way is tried again by the next request. Under
  // the monitor.
  void ForgetResultGroups(TResultGroupSet groups);
  // Clears every loaded buffer, empties the loaded set, then prepares the
  // initial groups.
  void ResetLoadedResultGroups();
  // Readers that must not lose groups bracket their work with these.
  void BeginDisallowUnloading();
  void EndDisallowUnloading();
  int DisallowUnloadingDepth() const;
  // Every quantity present, the groups reset, the feet emptied, the node
  // smoothing information cleared, the elastic zones dropped.
  void Reset();

  bool IsContourTypePresent(model::TContourType contourType) const { return FContourTypePresent[contourType]; }
  // A quantity outside 0 to 653 raises runtime::EIndexOutOfBounds.
  void SetContourTypeNotPresent(std::span<const model::TContourType> contourTypes);
  // Marks not present every quantity that needs one of "groups": the step
  // lacks their blocks, so they are shown as not available, never as the
  // zeros of an unread buffer. Until the next Reset.
  void SetResultGroupsNotPresent(TResultGroupSet groups);
  // The groups marked so since the last Reset: a request for them reads
  // nothing again for the step.
  TResultGroupSet LackingResultGroups() const;

  // ---- buffers ----
  bool HasVectorContourType(model::TContourType contourType) const;
  // Raises runtime::ERuntimeError "There is no vector buffer for contour
  // type %s." for a quantity without one.
  TBufNodeVectorData& GetVectorContourBuffer(model::TContourType contourType) const;
  // Raises runtime::ERuntimeError "Extreme buffer not found." outside the
  // seven groups.
  TBufExtremeData& GetExtremeContourBuffer(TContourExtremeGroup group) const;
  // Raise runtime::ERuntimeError for a group without such a buffer.
  TBufStrainData& StrainBuffer(TResultGroup group) const;
  TBufSPValueData& SPValueBuffer(TResultGroup group) const;

  TBufStressData& StressData() const { return *FStressData; }
  TBufSPStateParamData& StateParamData() const { return *FStateParamData; }
  TBufNodeSPValueData& PExcess() const { return *FPExcessData; }
  TBufNodeSPValueData& PSteadyWithSuction() const { return *FPSteadyWithSuctionData; }
  TBufNodeSPValueData& PExcessPhaseMin() const { return *FPExcessPhaseMin; }
  TBufNodeSPValueData& PExcessPhaseMax() const { return *FPExcessPhaseMax; }
  TBufNodeSPValueData& PExcessTotalMin() const { return *FPExcessTotalMin; }
  TBufNodeSPValueData& PExcessTotalMax() const { return *FPExcessTotalMax; }
  TBufSPVectorData& HeatFlowVectorData() const { return *FHeatFlowVectorData; }
  TBufSPVectorData& HydraulicGradientData() const { return *FHydraulicGradientData; }
  TBufSPVectorData& FlowVectorData() const { return *FFlowVectorData; }
  TBufSPVectorData& FlowEPPVectorData() const { return *FFlowEPPVectorData; }
  TBufSPVectorData& ActualPermeabilityData() const { return *FActualPermeabilityData; }
  TBufSPVectorData& VapourFluxData() const { return *FVapourFluxData; }
  model::TConnectivityDisplacementData& ConnectivityDisplacementData() const { return *FConnectivityDisplacementData; }
  const TNodeSmoothInformation& NodeSmoothInformation() const { return *FNodeSmoothInformation; }
  TStructureFootDataArray& EmbeddedPilesFootForces() { return FEmbeddedPilesFootForces; }
  // Bytes held by the node-vector, extreme and stress-point buffers and the
  // node smoothing information (state parameters and connectivity
  // displacements not counted).
  std::size_t MemoryBytes() const;

  // ---- processing after a load ----
  // Node vectors to stress points (total, phase, incremental displacements;
  // updated stress-point positions for an updated mesh), then the strains.
  // Nothing for an empty set.
  // "pointsByPlace" as for TBufNodeVectorData::InterpolateStressPoints.
  void InterpolateData(TResultGroupSet resultGroups, const model::TNodeList& nodeList,
                       const model::TSoilElemList& soilElementList, int pointsByPlace = 0);
  void CalculateStrains(TResultGroupSet resultGroups, const model::TSoilElemList& soilElements);
  // Rebuilds the node smoothing information and smooths every buffer of
  // the groups into node values. "structures" describes the step's
  // structures for the smoothing (the data model fills it from its
  // structure list and soil-structure link). A set without a smoothed group
  // (the displacements alone, as a step change loads them first) leaves the
  // information as it is: nothing is smoothed, and the buffers smoothed
  // before keep the information they were smoothed with. With the mesh's
  // version (0: unknown) the information and its gathers are kept for the
  // next step of that mesh, which takes them back when its elements' state
  // left them as they are (TNodeSmoothInformation::Build), which also
  // tells what "stressPointsByPlace" means. What the checks of the
  // InterpolateData just before read of the same list's elements (when the
  // list keeps no node rows) serves its smoothing table: the list and its
  // elements (their nodes, clusters, Det, IDs and activity) must not change
  // in between, as they do not between the two calls of a step.
  void ExtrapolateData(TResultGroupSet resultGroups, const model::TNodeList& nodeList,
                       const model::TSoilElemList& soilElementList,
                       std::span<const TSmoothStructureInfo> structures = {}, std::uint64_t meshVersion = 0,
                       int stressPointsByPlace = 0);
  void ExtrapolateStrains(TResultGroupSet resultGroups, const model::TSoilElemList& soilElements);
  // Works out every smoothed value of the stress-point buffers that was not
  // asked for yet, on all cores (TStressPointBuffer::SmoothRemainingNodes):
  // the stresses together with the scalar buffers (the pore pressures) in
  // one walk over the element nodes, the strains and the vectors by kind.
  // The bits are those of asking for each value.
  void SmoothRemainingNodes();
  // Rescales the buffers from the backup to the presentation units. False,
  // and nothing changed, when the force, length and time units are the
  // same in both. The hydraulic gradient has no unit and is not rescaled.
  bool UnitsChanged();
  // The factor the buffers of "group" hold relative to the storage units
  // (1 until UnitsChanged rescales them; back to 1 when they are prepared
  // or cleared).
  double HeldUnitScale(TResultGroup group) const { return FHeldUnitScale[group]; }
  // The factor that values of "unitType" kept by the data model (node and
  // stress-point coordinates, structure records) hold relative to the
  // storage units: the data model sets it when it rescales them on a change
  // of units. 1 until set.
  double ModelUnitScale(model::TUnitType unitType) const { return FModelUnitScale[unitType]; }
  void SetModelUnitScale(model::TUnitType unitType, double scale) { FModelUnitScale[unitType] = scale; }
  // Converts a stored value of the quantity to the presentation units: from
  // the storage units, through the factor its source holds. "sourceGroups"
  // are the groups whose buffers the value was read from (the first whose
  // buffers were rescaled counts); an empty set means the value comes from
  // the data model.
  void ApplyUnitConversion(model::TContourType contourType, double& value, TResultGroupSet sourceGroups) const;
  // The same for several values of the quantity read from the same groups
  // (the components of a vector or tensor), each converted exactly as on
  // its own; the units are looked up once.
  void ApplyUnitConversion(model::TContourType contourType, std::span<double* const> values,
                           TResultGroupSet sourceGroups) const;
  // The conversion those apply, looked up once for many values; it holds
  // until the units change.
  struct TUnitConversion {
    double Scale = 1.0;
    const runtime::units::TUnitPrototype* Storage = nullptr;
    const runtime::units::TUnitPrototype* Presentation = nullptr;
    double Apply(double value) const {
      if (Scale != 1.0) value /= Scale;
      return Presentation->SourceToProject(value, Storage);
    }
  };
  TUnitConversion UnitConversionOf(model::TContourType contourType, TResultGroupSet sourceGroups) const;

  // ---- in-house library results ----
  // The step's results when the in-house library delivers them (set by the
  // loaders), else null. Replacing them without Reset keeps the old maps.
  const std::shared_ptr<IResults>& RodkinResults() const { return FRodkinResults; }
  // Also forgets the result-kind map of the previous interface: a new step's
  // results may list their kinds differently.
  void SetRodkinResults(std::shared_ptr<IResults> results);
  bool IsRodkin() const { return FRodkinResults != nullptr; }
  // The library's result index of a quantity; false without library
  // results. The first call builds the type mapper (once, under the
  // monitor); its failures raise as the mapper's do.
  bool GetRodkinResultIdx_Node(model::TContourType contourType, TRodkinResultDataSize dataSize, int continuity,
                               std::uint64_t& index);
  bool GetRodkinResultIdx_StressPoint(model::TContourType contourType, TRodkinResultDataSize dataSize,
                                      std::uint64_t& index);
  bool GetRodkinResultIdx_MaterialPoint(model::TContourType contourType, TRodkinResultDataSize dataSize,
                                        std::uint64_t& index);

  // ---- embedded piles ----
  // One foot per entry with its node and the chain number of the first
  // embedded pile (or pile row) that has the node; -1 when none.
  void InitializeEmbeddedPilesFootData(std::span<const TStructureFootData> footData);
  // Of the last foot of that chain; -1 (node) or 0 (forces) when none.
  std::int32_t GetFootForceNodeID(std::int32_t chainNo) const;
  double GetFootForceN(std::int32_t chainNo) const;
  double GetFootForceS(std::int32_t chainNo) const;
  double GetFootForceT(std::int32_t chainNo) const;
  // One capsule per enabled embedded pile whose material is found, from its
  // first to its last node; built on first use, once, until Reset.
  const std::vector<TRoundedCylinder>& ElasticZones();

  // ---- queries (the error flag, when given, is set on failure and never
  // cleared; without one a failure raises the EDataProvider) ----
  double GetScalarData(model::TContourType contourType, model::TSoilElem* soilElem, bool* errorStatus = nullptr);
  // At local coordinates of the element: the shape-weighted sum of the
  // node values, clamped into the fixed bounds (NaN stays NaN); 1e-100 for
  // a null element.
  double GetScalarData(model::TContourType contourType, model::TSoilElem* soilElem, double xi, double eta, double zeta,
                       std::int32_t stateParameterIndex, double noStateParameterDefault, bool smoothed,
                       bool* errorStatus = nullptr);
  double GetScalarData(model::TContourType contourType, model::TSoilElem* soilElem, model::TNode* node,
                       std::int32_t stateParameterIndex, double noStateParameterDefault, bool smoothed,
                       bool* errorStatus = nullptr);
  TStressRec GetSoilNodeContourTypeStressTensor(model::TContourType contourType, model::TSoilElem* soilElem,
                                                model::TNode* node, std::int32_t stateParameterIndex,
                                                double noStateParameterDefault, bool smoothed,
                                                bool* errorStatus = nullptr);
  TStrainRec GetSoilNodeContourTypeStrainTensor(model::TContourType contourType, model::TSoilElem* soilElem,
                                                model::TNode* node, std::int32_t stateParameterIndex,
                                                double noStateParameterDefault, bool smoothed,
                                                bool* errorStatus = nullptr);
  geometry::TVrkPointRec GetSoilNodeContourTypeVector(model::TContourType contourType, model::TSoilElem* soilElem,
                                                      model::TNode* node, std::int32_t stateParameterIndex,
                                                      double noStateParameterDefault, bool smoothed,
                                                      bool* errorStatus = nullptr);
  double GetScalarData(model::TContourType contourType, model::TSoilElem* soilElem, model::TStressPoint* stressPoint,
                       std::int32_t stateParameterIndex, double noStateParameterDefault, bool* errorStatus = nullptr);
  // The principal directions of the strain or stress tensor that the
  // principal quantity belongs to; the identity for other quantities.
  model::TTensor GetSoilStressPointContourTypeTensor(model::TContourType contourType, model::TSoilElem* soilElem,
                                                     model::TStressPoint* stressPoint, std::int32_t stateParameterIndex,
                                                     double noStateParameterDefault, bool* errorStatus = nullptr);
  // The nine principal strains straight from the strain buffers (the
  // component of the principal value, the others 0); other quantities
  // through the stress-point chain.
  geometry::TVrkPointRec GetSoilStressPointContourTypeVector(
      model::TContourType contourType, model::TSoilElem* soilElem, model::TStressPoint* stressPoint,
      std::int32_t stateParameterIndex, double noStateParameterDefault, bool* errorStatus = nullptr);
  double GetScalarData(model::TContourType contourType, TMaterialPoint materialPoint, std::int32_t stateParameterIndex,
                       double noStateParameterDefault, bool* errorStatus = nullptr);
  geometry::TVrkPointRec GetSoilMaterialPointContourTypeVector(model::TContourType contourType,
                                                               TMaterialPoint materialPoint,
                                                               double noStateParameterDefault,
                                                               bool* errorStatus = nullptr);
  double GetScalarData(model::TContourType contourType, model::TStructure* structure, bool* errorStatus = nullptr);
  // At local coordinates of the structure: the shape-weighted sum of the
  // node values, not clamped; 1e-100 for a null structure.
  double GetScalarData(model::TContourType contourType, model::TStructure* structure, double xi, double eta,
                       double zeta, TSmoothingType smoothingType, bool* errorStatus = nullptr);
  double GetScalarData(model::TContourType contourType, model::TStructure* structure, model::TNode* node,
                       TSmoothingType smoothingType, bool* errorStatus = nullptr);
  geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                           model::TStructure* structure, model::TNode* node,
                                                           bool smoothed, bool* errorStatus = nullptr);
  geometry::TVrkPointRec GetStructureContourTypeVector(model::TContourType contourType, model::TStructure* structure,
                                                       double xi, double eta, double zeta, bool smoothed,
                                                       bool* errorStatus = nullptr);
  double GetScalarData(model::TContourType contourType, model::TStructure* structure, model::TStressPoint* stressPoint,
                       bool* errorStatus = nullptr);

 private:
  void PrepareResultGroups(TResultGroupSet groups);
  // With "keepNodeStorage" the node vectors keep their memory for the next
  // preparation of the same size.
  void UnloadResultGroups(TResultGroupSet groups, bool keepNodeStorage = false);
  void ResetLoadedResultGroups(bool keepNodeStorage);
  void BuildElasticZones();
  const TRodkinResultTypeMapper& Mapper();

  const IResultProject& FProject;
  const model::TStructureList* FStructures;
  bool FIsMPM;
  model::TCallType FCallType{};
  double FMaxLineLength = 0;
  int FDisallowUnloadingDepth = 0;
  TStructureFootDataArray FEmbeddedPilesFootForces;
  std::unique_ptr<TNodeSmoothInformation> FNodeSmoothInformation;
  // The elements' node IDs and more as the checks of the last
  // InterpolateData read them, for the smoothing table of the ExtrapolateData after it; forgotten
  // by that, the next InterpolateData and a reset.
  TNotedNodeRows FNotedNodeRows;
  TResultGroupSet FLoadedResultGroups;
  TResultGroupSet FInitialResultGroups;
  // Keyed ctUtot, ctdUtot, ctPUtot, ctSPUtot, ctVtot, ctAtot, in this order.
  std::array<std::unique_ptr<TBufNodeVectorData>, 6> FVectorBuffers;
  std::array<std::unique_ptr<TBufExtremeData>, 7> FExtremeBuffers;
  std::unique_ptr<model::TConnectivityDisplacementData> FConnectivityDisplacementData;
  std::map<TResultGroup, std::unique_ptr<TBufStrainData>> FStrainBuffers;
  std::unique_ptr<TBufStressData> FStressData;
  std::map<TResultGroup, std::unique_ptr<TBufSPValueData>> FSPValueBuffers;
  std::unique_ptr<TBufSPVectorData> FHeatFlowVectorData;
  std::unique_ptr<TBufSPStateParamData> FStateParamData;
  std::unique_ptr<TBufNodeSPValueData> FPExcessData, FPSteadyWithSuctionData, FPExcessPhaseMin, FPExcessPhaseMax,
      FPExcessTotalMin, FPExcessTotalMax;
  std::unique_ptr<TBufSPVectorData> FHydraulicGradientData, FFlowVectorData, FFlowEPPVectorData,
      FActualPermeabilityData, FVapourFluxData;
  std::array<bool, model::kContourTypeCount> FContourTypePresent{};
  TResultGroupSet FLackingResultGroups;
  std::array<double, 64> FHeldUnitScale{};
  std::array<double, 64> FModelUnitScale{};
  std::vector<TRoundedCylinder> FElasticZones;
  std::atomic<bool> FElasticZonesBuilt{false};
  std::shared_ptr<IResults> FRodkinResults;
  std::unique_ptr<TRodkinResultTypeMapper> FRodkinResultTypeMapper;
  std::atomic<bool> FMapperBuilt{false};
  mutable std::mutex FMonitor;
};

}  // namespace vrk::results
