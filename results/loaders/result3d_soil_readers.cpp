// The soil results of a 3D step at the stress points: stresses (per stress
// point, or at the nodes of 15-node wedges), state parameters, plastic
// points and their history, and the other per-stress-point values, pore
// pressures and flows.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/mesh/shape_functions.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/gen_info.h"
#include "results/buffers/buffer_tasks.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_loader.h"
#include "results/loaders/stress_point_walk.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"
#include "runtime/translation.h"
#include "runtime/worker_pool.h"

namespace vrk::results {

namespace {

// Codes a claim of the plastic-point read takes: a dozen claims a core on
// the larger meshes, each one read of the block (a read of the file costs
// as much as copying some ten thousand codes).
constexpr std::int64_t kPlasticCodePiece = 16384;

// Local coordinates of the six stress points of a 15-node wedge, as the
// kernel numbers them: three in the lower and three in the upper Gauss
// plane.
constexpr double kWedgeSixth = 0.166666666666667;
constexpr double kWedgeTwoThirds = 0.666666666666667;
constexpr double kWedgeGauss = 0.57735026921;
constexpr std::array<std::array<double, 3>, 6> kWedgeStressPoints{{
    {kWedgeSixth, kWedgeTwoThirds, -kWedgeGauss},
    {kWedgeSixth, kWedgeSixth, -kWedgeGauss},
    {kWedgeTwoThirds, kWedgeSixth, -kWedgeGauss},
    {kWedgeSixth, kWedgeTwoThirds, kWedgeGauss},
    {kWedgeSixth, kWedgeSixth, kWedgeGauss},
    {kWedgeTwoThirds, kWedgeSixth, kWedgeGauss},
}};

constexpr int kWedgeNodes = 15;
constexpr int kWedgeStressPointCount = 6;

// The plastic-point history bits, in the order of the values a stress point
// has in the history block.
constexpr std::array<int, 5> kHistoryBits{1, 2, 3, 5, 6};

using loader3d::ForEachInBlocks;
using loader3d::ReportMissingStressPoint;
using loader3d::TStressPointStop;
using loader3d::WalkSoilStressPoints;

}  // namespace

// ---- per-stress-point value blocks ----

bool TResult3DLoader::ReadSPBlockUnchecked(std::string_view blockName, std::int64_t capacity,
                                           const std::function<void(std::int32_t, double)>& store) {
  if (StepFile() == nullptr || HasErrors()) return false;
  const TDblBlockView block = StepBlocks().Doubles(blockName, TBlockNeed::Optional);
  if (!block.HasValues()) return false;
  TSPTargets targets;
  if (!CollectSoilStressPoints(block, block.Count(), 1, capacity, targets)) return false;
  const std::span<const double> values = block.Values();
  // Every stress point has an ID of its own (it follows from its element's
  // place), so each store writes a place of its own: on all cores.
  ForEachInBlocks(targets,
                  [&](const TSPTarget& t) { store(t.Point->ID(), values[static_cast<std::size_t>(t.Position)]); });
  return true;
}

void TResult3DLoader::ReadSPValuesUnchecked(std::string_view blockName, TBufSPValueData& buffer) {
  ReadSPBlockUnchecked(blockName, buffer.StressPointCapacity(),
                       [&buffer](std::int32_t id, double value) { buffer.SetValue(id, value); });
}

void TResult3DLoader::ReadSPNodeValues(std::string_view blockName, TBufNodeSPValueData& buffer) {
  if (ReadSPBlockUnchecked(blockName, buffer.StressPointCapacity(),
                           [&buffer](std::int32_t id, double value) { buffer.SetStressPointValue(id, value); }))
    buffer.SetHasValueInStressPoints(true);
}

void TResult3DLoader::ReadSPPair(std::string_view blockName, TBufNodeSPValueData& first, TBufNodeSPValueData& second) {
  if (StepFile() == nullptr || HasErrors()) return;
  const std::int64_t nInt = NInt();
  const bool read = ReadSoilStress(
      blockName, 2, {loAllowMissing, loSkipEmpty},
      [&first, &second, nInt](const TDblBlockView& block, model::TSoilElem&, int e, model::TStressPoint& point, int k) {
        const auto at = static_cast<std::size_t>(2 * (e * nInt + k));
        first.SetStressPointValue(point.ID(), block.Values()[at]);
        second.SetStressPointValue(point.ID(), block.Values()[at + 1]);
      },
      std::min(first.StressPointCapacity(), second.StressPointCapacity()));
  if (!read) return;
  first.SetHasValueInStressPoints(true);
  second.SetHasValueInStressPoints(true);
}

void TResult3DLoader::ReadEffectiveSaturation() {
  DataModel().GenInfo().HasEffectiveSaturation = false;
  if (ReadSoilStress("SATEFFE", 1, {loAllowMissing, loSkipEmpty}, ResultData().SPValueBuffer(rgEffectiveSaturation)))
    DataModel().GenInfo().HasEffectiveSaturation = true;
}

void TResult3DLoader::ReadStiffnessAndCohesion(TResultGroupSet groups) {
  if (StepFile() == nullptr || HasErrors()) return;
  const TDblBlockView block = StepBlocks().Doubles("E__C___", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  TBufSPValueData& stiffness = ResultData().SPValueBuffer(rgStiffness);
  TBufSPValueData& cohesion = ResultData().SPValueBuffer(rgCohesion);
  const bool wantStiffness = groups.Contains(rgStiffness);
  const bool wantCohesion = groups.Contains(rgCohesion);
  std::int64_t capacity = std::numeric_limits<std::int64_t>::max();
  if (wantStiffness) capacity = std::min<std::int64_t>(capacity, stiffness.StressPointCapacity());
  if (wantCohesion) capacity = std::min<std::int64_t>(capacity, cohesion.StressPointCapacity());
  TSPTargets targets;
  if (!CollectSoilStressPoints(block, block.Count(), 2, capacity, targets)) return;
  const std::span<const double> values = block.Values();
  ForEachInBlocks(targets, [&](const TSPTarget& t) {
    if (wantStiffness) stiffness.SetValue(t.Point->ID(), values[static_cast<std::size_t>(2 * t.Position)]);
    if (wantCohesion) cohesion.SetValue(t.Point->ID(), values[static_cast<std::size_t>(2 * t.Position + 1)]);
  });
}

void TResult3DLoader::ReadASSStateValues(TResultGroupSet groups) {
  TBufSPValueData& gammaP = ResultData().SPValueBuffer(rgASSGammaP);
  TBufSPValueData& rKappa = ResultData().SPValueBuffer(rgASSRKappa);
  const bool wantGammaP = groups.Contains(rgASSGammaP);
  const bool wantRKappa = groups.Contains(rgASSRKappa);
  std::int64_t capacity = std::numeric_limits<std::int64_t>::max();
  if (wantGammaP) capacity = std::min<std::int64_t>(capacity, gammaP.StressPointCapacity());
  if (wantRKappa) capacity = std::min<std::int64_t>(capacity, rKappa.StressPointCapacity());
  const std::int64_t nInt = NInt();
  ReadSoilStress(
      "ADPSTVA", 2, {loAllowMissing, loSkipEmpty},
      [&, nInt](const TDblBlockView& block, model::TSoilElem&, int e, model::TStressPoint& point, int k) {
        const auto at = static_cast<std::size_t>(2 * (e * nInt + k));
        if (wantGammaP) gammaP.SetValue(point.ID(), block.Values()[at]);
        if (wantRKappa) rKappa.SetValue(point.ID(), block.Values()[at + 1]);
      },
      capacity);
}

void TResult3DLoader::ReadSteadyPorePressure(TResultGroupSet groups) {
  if (HasErrors()) return;
  TBufNodeSPValueData& buffer = ResultData().PSteadyWithSuction();
  ReadSPNodeValues("WPINIT_", buffer);
  if (HasErrors()) return;
  const model::TCallType callType = DataModel().CallType();
  if (callType == model::TCallType::WaterPreview || callType == model::TCallType::Preview ||
      (!buffer.HasValueInNodes() && !buffer.HasValueInStressPoints()))
    ReadWaterPressuresInNodes(groups);
}

void TResult3DLoader::ReadWaterPressuresInNodes(TResultGroupSet groups) {
  if (HasErrors() || FWXXBinFile == nullptr) return;
  const TDblBlockView block = WaterBlocks().Doubles("FSWPRES", TBlockNeed::Optional);
  if (!block.HasValues() || !groups.Contains(rgSteadyPorePressure)) return;
  const model::TSoilElemList& elements = DataModel().SoilElementList();
  const int nodesPerElement = DataModel().GenInfo().NrNodesPerElement;
  // Checked before anything is stored, so that a short block or an element
  // outside the prepared array leaves the buffer as it was.
  std::int64_t offset = 0;
  for (const model::TSoilElem* element : elements) {
    if (element == nullptr || element->IsFiltered()) continue;
    const auto m = static_cast<std::int64_t>(element->Nodes().size());
    const std::int32_t id = element->GlobalID().AsOneBasedIndex();
    if (offset + m > block.Count() || m > nodesPerElement || id < 1 || id > SoilElementCount()) {
      block.ReportWrongSize();
      return;
    }
    offset += m;
  }
  TBufNodeSPValueData& buffer = ResultData().PSteadyWithSuction();
  const std::span<const double> values = block.Values();
  offset = 0;
  try {
    for (const model::TSoilElem* element : elements) {
      if (element == nullptr || element->IsFiltered()) continue;
      const int m = static_cast<int>(element->Nodes().size());
      for (int j = 0; j < m; ++j) buffer.SetNodeValue(*element, j, values[static_cast<std::size_t>(offset + j)]);
      offset += m;
    }
  } catch (const runtime::EIndexOutOfBounds&) {
    // The buffer was not prepared for this mesh.
    block.ReportWrongSize();
    return;
  }
  buffer.SetHasValueInNodes(true);
}

// ---- stresses ----

void TResult3DLoader::ReadSoilStresses() {
  if (StepFile() == nullptr || HasErrors()) return;
  TBlockAccess blocks = StepBlocks();
  static constexpr std::array<std::string_view, 6> kNames{"SIG_XX0", "SIG_YY0", "SIG_ZZ0",
                                                          "SIG_XY0", "SIG_YZ0", "SIG_ZX0"};
  // The six components are read piece by piece straight into the buffer
  // (no copy of a whole block, no list of the stress points is held), the
  // pieces on all cores.
  std::vector<TBlockRanges<double>> components;
  components.reserve(kNames.size());
  for (std::string_view name : kNames) components.push_back(blocks.DoubleRanges(name, TBlockNeed::Optional));
  const TBlockRanges<double>& xx = components[0];
  if (!xx.Present()) {
    ReadNodeStresses();
    return;
  }
  const int nInt = std::max(NInt(), 0);
  // A step that gives its stresses per stress point gives all six
  // components: one missing would be drawn as zeros.
  if (static_cast<std::int64_t>(nInt) * SoilElementCount() > 0) {
    for (std::size_t c = 0; c < kNames.size(); ++c)
      if (!components[c].HasValues()) {
        if (IsFlowOnlyStep())
          MarkStepLacks({rgStresses});
        else
          ReportStepLacks("stresses", kNames[c], {rgStresses});
        return;
      }
  }
  if (xx.HasValues() && xx.Count() != static_cast<std::int64_t>(nInt) * SoilElementCount()) {
    xx.ReportWrongSize();
    return;
  }
  TBufStressData& buffer = ResultData().StressData();
  const model::TSoilElemList& elements = DataModel().SoilElementList();
  // The stress points are found by element position, not asked of each
  // element by ID.
  const model::TSoilStressPointTable& table = DataModel().SoilStressPointTable();
  model::TSoilElem* const* items = elements.Count() > 0 ? std::to_address(elements.begin()) : nullptr;
  // The filter flags as the step's activity reader noted them, while they
  // hold; else from the elements.
  const std::span<const std::uint8_t> unfiltered = elements.KeptUnfiltered();
  auto takesPart = [items, unfiltered](int e) {
    if (!unfiltered.empty()) return unfiltered[static_cast<std::size_t>(e)] != 0;
    const model::TSoilElem* element = items[e];
    return element != nullptr && !element->IsFiltered();
  };
  const int count = elements.Count();
  // Every stress point of the unfiltered elements is checked before
  // anything is stored. Almost every element has the stress points its
  // place gives (IDs e * nInt + 1 ..): the check marks those, and keeps the
  // IDs only of the others (0 for an element that takes no part), so that
  // the store visits neither the elements nor their stress points again and
  // reads no ID it can work out.
  const std::int64_t capacity = buffer.StressPointCapacity();
  const std::size_t perElement = static_cast<std::size_t>(nInt);
  // A mesh whose stress points all lie in their places (as the table found
  // them) with the largest ID in the array has nothing to check.
  const bool byPlace =
      table.PointsByPlace(nInt) && TDblBlockView::ValidStressPointID(static_cast<std::int64_t>(count) * nInt, capacity);
  std::vector<std::uint8_t, buffer_detail::TUnsetValueAllocator<std::uint8_t>> listed(
      byPlace ? 0 : static_cast<std::size_t>(count));
  std::vector<std::int32_t, buffer_detail::TUnsetValueAllocator<std::int32_t>> ids(
      byPlace ? 0 : static_cast<std::size_t>(count) * perElement);
  const TStressPointStop stop =
      byPlace ? TStressPointStop{} : WalkSoilStressPoints(count, [&](int e) -> TStressPointStop {
        const std::size_t p = static_cast<std::size_t>(e);
        std::int32_t* at = ids.data() + p * perElement;
        if (!takesPart(e)) {
          listed[p] = 1;
          std::fill_n(at, nInt, 0);
          return {};
        }
        const std::int64_t first = static_cast<std::int64_t>(e) * nInt + 1;
        bool inPlace = true;
        for (int k = 0; k < nInt; ++k) {
          const std::int32_t id = table.PointID(e, k);
          if (id == 0) return {e, k, TStressPointStop::Reason::rsMissingPoint};
          if (!TDblBlockView::ValidStressPointID(id, capacity))
            return {e, k, TStressPointStop::Reason::rsOutOfCapacity, id};
          inPlace = inPlace && id == first + k;
        }
        listed[p] = inPlace ? 0 : 1;
        if (!inPlace)
          for (int k = 0; k < nInt; ++k) at[k] = table.PointID(e, k);
        return {};
      });
  if (stop.Why == TStressPointStop::Reason::rsMissingPoint) {
    ReportMissingStressPoint(xx.Reporter(), *elements.Items(stop.Element), stop.Point);
    return;
  }
  if (stop.Why == TStressPointStop::Reason::rsOutOfCapacity) {
    xx.Reporter().CheckStressPointID(stop.StressPointID, capacity);
    return;
  }
  // The block position after the last stress point read. A component whose
  // block is absent reads as 0; one too short for the mesh is refused
  // before anything is stored.
  std::int64_t end = 0;
  for (int e = elements.Count() - 1; e >= 0 && nInt > 0; --e)
    if (takesPart(e)) {
      end = (static_cast<std::int64_t>(e) + 1) * nInt;
      break;
    }
  for (const TBlockRanges<double>& component : components)
    if (component.HasValues() && end > component.Count()) {
      component.ReportWrongSize();
      return;
    }
  // Every ID stored below was checked against the capacity above.
  TStressRec* const stored = buffer.CheckedStressPoints().data();
  constexpr std::size_t kComponents = kNames.size();
  static_assert(sizeof(TStressRec) == kComponents * sizeof(double));
  static_assert(kComponents == 6, "the streamed store below writes six components");
  // Records of the array's 16-byte alignment are streamed in pairs of
  // components.
  [[maybe_unused]] const bool streamed = reinterpret_cast<std::uintptr_t>(stored) % 16 == 0;
  // The piece's values of each component, one after the other (zeros for
  // an absent block).
  struct TPiece {
    std::vector<double, buffer_detail::TUnsetValueAllocator<double>> Values;
    std::int64_t From = 0, Size = 0;
  };
  loader3d::WalkSoilStressPointPieces<TPiece>(
      elements.Count(),
      [&](TPiece& piece, int blockFirst, int blockLast) {
        // In pieces small enough to stay in the core's cache from their
        // read to their store.
        constexpr int kPieceElements = 1024;
        for (int first = blockFirst; first < blockLast; first += kPieceElements) {
          const int last = std::min(blockLast, first + kPieceElements);
          piece.From = static_cast<std::int64_t>(first) * nInt;
          piece.Size = std::max<std::int64_t>(0, std::min(static_cast<std::int64_t>(last) * nInt, end) - piece.From);
          piece.Values.resize(static_cast<std::size_t>(piece.Size) * kComponents);
          if (piece.Size == 0) break;
          const auto size = static_cast<std::size_t>(piece.Size);
          for (std::size_t c = 0; c < kComponents; ++c) {
            if (components[c].HasValues())
              components[c].Read(piece.From, piece.Size, piece.Values.data() + c * size);
            else
              std::fill_n(piece.Values.data() + c * size, size, 0.0);
          }
          // The whole piece at once; the visit below has nothing left to do.
          const double* v = piece.Values.data();
          auto store = [&](std::int32_t id, std::size_t at) {
            stored[id] =
                TStressRec(v[at], v[size + at], v[2 * size + at], v[3 * size + at], v[4 * size + at], v[5 * size + at]);
          };
          for (int e = first; e < last; ++e) {
            const std::size_t p = static_cast<std::size_t>(e);
            const std::int64_t from = static_cast<std::int64_t>(e) * nInt;
            if (byPlace ? takesPart(e) : listed[p] == 0) {
              const auto at = static_cast<std::size_t>(from - piece.From);
              const auto id = static_cast<std::int32_t>(from + 1);
#if defined(__SSE2__)
              if (streamed) {
                // The element's records lie one after the other: written
                // past the caches, whose lines the fresh buffer would
                // otherwise first read from memory.
                double* out = reinterpret_cast<double*>(stored + id);
                for (int k = 0; k < nInt; ++k, out += kComponents) {
                  const std::size_t a = at + static_cast<std::size_t>(k);
                  _mm_stream_pd(out, _mm_set_pd(v[size + a], v[a]));
                  _mm_stream_pd(out + 2, _mm_set_pd(v[3 * size + a], v[2 * size + a]));
                  _mm_stream_pd(out + 4, _mm_set_pd(v[5 * size + a], v[4 * size + a]));
                }
                continue;
              }
#endif
              for (int k = 0; k < nInt; ++k) store(id + k, at + static_cast<std::size_t>(k));
              continue;
            }
            if (byPlace) continue;
            const std::int32_t* elementIDs = ids.data() + p * perElement;
            for (int k = 0; k < nInt; ++k) {
              if (elementIDs[k] == 0) break;
              store(elementIDs[k], static_cast<std::size_t>(from + k - piece.From));
            }
          }
        }
#if defined(__SSE2__)
        // The streamed records are seen by every thread that reads the
        // buffer after this task.
        if (streamed) _mm_sfence();
#endif
      },
      [](const TPiece&, int) -> TStressPointStop { return {}; });
}

void TResult3DLoader::ReadNodeStresses() {
  if (StepFile() == nullptr || HasErrors()) return;
  TBlockAccess blocks = StepBlocks();
  const TDblBlockView normal = blocks.Doubles("FSNSTRS", TBlockNeed::Optional);
  const TDblBlockView shear = blocks.Doubles("FSSSTRS", TBlockNeed::Optional);
  // Stresses at the element nodes come in both blocks; a step of a
  // deformation calculation without either holds no stresses at all.
  if (!normal.HasValues() || !shear.HasValues()) {
    if (SoilElementCount() == 0 || NInt() <= 0) return;
    if (IsFlowOnlyStep())
      MarkStepLacks({rgStresses});
    else
      ReportStepLacks("stresses",
                      !normal.HasValues() && !shear.HasValues() ? "SIG_XX0"
                      : normal.HasValues()                      ? "FSSSTRS"
                                                                : "FSNSTRS",
                      {rgStresses});
    return;
  }
  const model::TSoilElemList& elements = DataModel().SoilElementList();
  TBufStressData& buffer = ResultData().StressData();

  static const std::array<model::TShapeArray, kWedgeStressPointCount> kShapes = [] {
    std::array<model::TShapeArray, kWedgeStressPointCount> shapes{};
    for (std::size_t k = 0; k < shapes.size(); ++k)
      shapes[k] = model::CalculatePrism15ShapeFunctions(kWedgeStressPoints[k][0], kWedgeStressPoints[k][1],
                                                        kWedgeStressPoints[k][2]);
    return shapes;
  }();

  // Interpolated first and stored only when every element passed, so that
  // a short block leaves the buffer untouched.
  std::vector<std::pair<std::int32_t, TStressRec>> records;
  std::int64_t offset = 0;
  int otherElements = 0;
  for (const model::TSoilElem* element : elements) {
    if (element == nullptr || element->IsFiltered()) continue;
    const int m = static_cast<int>(element->Nodes().size());
    for (const TDblBlockView* block : {&normal, &shear})
      if (3 * (offset + m) > block->Count()) {
        block->ReportWrongSize();
        return;
      }
    // The shape functions are those of the 15-node wedge: any other element
    // would get wrong stresses, so it gets none.
    if (m != kWedgeNodes || element->NrStressPoints() != kWedgeStressPointCount) {
      ++otherElements;
      offset += m;
      continue;
    }
    std::array<TStressRec, kWedgeNodes> nodeStress{};
    for (int j = 0; j < m; ++j) {
      const auto at = static_cast<std::size_t>(3 * (offset + j));
      TStressRec& s = nodeStress[static_cast<std::size_t>(j)];
      s.Sxx = normal.Values()[at];
      s.Syy = normal.Values()[at + 1];
      s.Szz = normal.Values()[at + 2];
      s.Sxy = shear.Values()[at];
      s.Syz = shear.Values()[at + 1];
      s.Szx = shear.Values()[at + 2];
    }
    for (int k = 0; k < kWedgeStressPointCount; ++k) {
      const model::TStressPoint* point = element->GetStressPoint(k);
      if (point == nullptr) {
        normal.CheckStressPointID(
            static_cast<std::int64_t>(element->GlobalID().AsZeroBasedIndex()) * kWedgeStressPointCount + k + 1, 0);
        return;
      }
      if (!normal.CheckStressPointID(point->ID(), buffer.StressPointCapacity())) return;
      TStressRec sum;
      sum.Clear();
      for (int j = 0; j < kWedgeNodes; ++j)
        sum.WeightAdd(kShapes[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)],
                      nodeStress[static_cast<std::size_t>(j)]);
      records.emplace_back(point->ID(), sum);
    }
    offset += m;
  }
  for (const auto& [id, stress] : records)
    buffer.SetStress(id, stress.Sxx, stress.Syy, stress.Szz, stress.Sxy, stress.Syz, stress.Szx);
  if (otherElements > 0)
    AddError(normal.QualifiedName() + ": " +
             runtime::TranslateUiText("stresses at element nodes are read for 15-node wedges only") + "; " +
             std::to_string(otherElements) + " " + runtime::TranslateUiText("other elements got no stresses"));
  DataModel().SetStressInStressPoints(false);
}

void TResult3DLoader::CheckNodeStresses() {
  if (StepFile() == nullptr || HasErrors()) return;
  if (StepFile()->GetByName("SIG_XX0", files::btDouble) != nullptr) return;
  if (StepBlockHasValues("FSNSTRS", files::btDouble) || StepBlockHasValues("FSSSTRS", files::btDouble))
    DataModel().SetStressInStressPoints(false);
}

// ---- state parameters ----

void TResult3DLoader::ReadStateParameters() {
  if (StepFile() == nullptr || HasErrors()) return;
  TBlockAccess blocks = StepBlocks();
  TDblBlockView block = blocks.Doubles("STVARAL", TBlockNeed::Optional);
  if (!block.HasValues()) block = blocks.Doubles("FSUSRSL", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  const int nInt = NInt();
  TStateParameters& parameters = DataModel().StateParameters();
  const int maxParameters = parameters.GetMaxNumberStateParameters();
  const std::int64_t nrStressPoints = static_cast<std::int64_t>(SoilElementCount()) * nInt;
  const model::TSoilElemList& elements = DataModel().SoilElementList();
  auto countOf = [&parameters](const model::TSoilElem& element) {
    if (element.Material() == nullptr || !element.IsActive()) return 0;
    return parameters.GetStateParameterCount(element.MaterialID());
  };
  // Every place is checked first: a block too short for the mesh, or a
  // stress point beyond the buffer, stores nothing.
  std::int64_t offset = 0;
  for (const model::TSoilElem* element : elements) {
    if (element == nullptr) continue;
    const int c = countOf(*element);
    if (!element->IsFiltered())
      for (int k = 0; k < nInt; ++k) {
        const model::TStressPoint* point = element->GetStressPoint(k);
        if (!block.CheckStressPointID(point == nullptr ? 0 : point->ID(), nrStressPoints + 1)) return;
      }
    offset += static_cast<std::int64_t>(nInt) * c;
    if (offset > block.Count() || c > maxParameters) {
      block.ReportWrongSize();
      return;
    }
  }
  TBufSPStateParamData& buffer = ResultData().StateParamData();
  buffer.PrepareStressPointFilling(static_cast<int>(nrStressPoints), maxParameters);
  const std::span<const double> values = block.Values();
  offset = 0;
  for (const model::TSoilElem* element : elements) {
    if (element == nullptr) continue;
    const int c = countOf(*element);
    if (element->IsFiltered()) {
      offset += static_cast<std::int64_t>(nInt) * c;
      continue;
    }
    for (int k = 0; k < nInt; ++k) {
      const std::int32_t id = element->GetStressPoint(k)->ID();
      for (int j = 0; j < c; ++j) buffer.SetValue(id, j, values[static_cast<std::size_t>(offset + j)]);
      offset += c;
    }
  }
}

// ---- plastic points ----

void TResult3DLoader::ReadPlasticPoints() {
  if (ResultData().IsRodkin() || DataModel().GetIsRodkin() || HasErrors() || StepFile() == nullptr) return;
  const TBlockRanges<std::int32_t> block = StepBlocks().IntRanges("PLASGPS", TBlockNeed::Optional);
  const bool present = block.HasValues();
  const int nInt = std::max(NInt(), 0);
  const model::TSoilElemList& elements = DataModel().SoilElementList();
  const model::TSoilStressPointTable& table = DataModel().SoilStressPointTable();
  // Filtered elements too: every soil stress point gets an indicator. The
  // block is read piece by piece twice: once to check every code, then, when
  // all of them are good, to set them.
  using TCodes = std::vector<std::int32_t, buffer_detail::TUnsetValueAllocator<std::int32_t>>;
  auto prepare = [&](TCodes& codes, int first, int end) {
    if (!present) return;
    const std::int64_t from = static_cast<std::int64_t>(first) * nInt;
    const std::int64_t to = std::min<std::int64_t>(static_cast<std::int64_t>(end) * nInt, block.Count());
    codes.resize(static_cast<std::size_t>(std::max<std::int64_t>(to - from, 0)));
    if (to > from) block.Read(from, to - from, codes.data());
  };
  auto codeAt = [&](const TCodes& codes, int e, int k) {
    return codes[static_cast<std::size_t>((e % loader3d::kWalkElementBlock) * nInt + k)];
  };
  // Where every element's points lie in their places of the list's block,
  // every point is there, and the codes go straight into the list's array
  // at the point's place: neither pass reads an element or a point.
  const bool byPlace = table.StatesByPlace(nInt);
  const std::span<std::uint8_t> dense = byPlace ? DataModel().StressPoints().PlasticCodes() : std::span<std::uint8_t>();
  if (byPlace && dense.size() >= static_cast<std::size_t>(elements.Count()) * static_cast<std::size_t>(nInt)) {
    ReadPlasticCodesByPlace(block, static_cast<std::int64_t>(elements.Count()) * nInt, dense);
    return;
  }
  const TStressPointStop stop = loader3d::WalkSoilStressPointPieces<TCodes>(
      elements.Count(), prepare, [&](const TCodes& codes, int e) -> TStressPointStop {
        if (!byPlace && elements.Items(e) == nullptr) return {};
        for (int k = 0; k < nInt; ++k) {
          const std::int64_t position = static_cast<std::int64_t>(e) * nInt + k;
          if (!byPlace && table.Point(e, k) == nullptr) return {e, k, TStressPointStop::Reason::rsMissingPoint};
          // The smallest integer has no absolute value to keep.
          if (present && (position >= block.Count() || codeAt(codes, e, k) == std::numeric_limits<std::int32_t>::min()))
            return {e, k, TStressPointStop::Reason::rsWrongSize};
        }
        return {};
      });
  if (stop.Why == TStressPointStop::Reason::rsMissingPoint) {
    ReportMissingStressPoint(block.Reporter(), *elements.Items(stop.Element), stop.Point);
    return;
  }
  if (stop.Why == TStressPointStop::Reason::rsWrongSize) {
    block.ReportWrongSize();
    return;
  }
  if (byPlace) {
    loader3d::WalkSoilStressPointPieces<TCodes>(
        elements.Count(), prepare, [&](const TCodes& codes, int e) -> TStressPointStop {
          std::uint8_t* at = dense.data() + static_cast<std::size_t>(e) * nInt;
          for (int k = 0; k < nInt; ++k)
            at[k] = present ? model::TStressPoint::PlasticCode(codeAt(codes, e, k)) : std::uint8_t{0};
          return {};
        });
    return;
  }
  loader3d::WalkSoilStressPointPieces<TCodes>(elements.Count(), prepare,
                                              [&](const TCodes& codes, int e) -> TStressPointStop {
                                                if (elements.Items(e) == nullptr) return {};
                                                for (int k = 0; k < nInt; ++k)
                                                  table.Point(e, k)->SetIPL(present ? codeAt(codes, e, k) : 0);
                                                return {};
                                              });
}

// ---- plastic-point codes read ahead ----

namespace {

// Reads and converts the codes of [0, points) of the block, pieces claimed
// by "next", into "staged"; answers whether a piece held a bad code.
template <class TNext>
bool ConvertPlasticCodePieces(const TBlockRanges<std::int32_t>& block, std::int64_t points, std::uint8_t* staged,
                              const TNext& next) {
  std::vector<std::int32_t, buffer_detail::TUnsetValueAllocator<std::int32_t>> read;
  bool bad = false;
  for (std::int64_t piece = next(); piece >= 0; piece = next()) {
    const std::int64_t from = piece * kPlasticCodePiece;
    const std::int64_t count = std::min<std::int64_t>(kPlasticCodePiece, points - from);
    read.resize(static_cast<std::size_t>(count));
    block.Read(from, count, read.data());
    // The smallest integer has no absolute value to keep. Through plain
    // pointers: a store of a byte could change the vector's own pointer
    // for all the compiler knows, which keeps the loop from vectorising.
    const std::int32_t* const in = read.data();
    std::uint8_t* const out = staged + from;
    for (std::int64_t i = 0; i < count; ++i) {
      const std::int32_t code = in[i];
      bad |= code == std::numeric_limits<std::int32_t>::min();
      out[i] = model::TStressPoint::PlasticCode(code);
    }
  }
  return bad;
}

}  // namespace

// The workers read the codes while this thread reads the activity, the
// clusters and the structures that come before them; the reader of the
// codes then takes what they made. Nothing is stored into the model
// before that reader runs, so a step that fails earlier (or is never
// read) leaves every code as it was, and the read's own exception is
// raised by that reader, as without the read ahead.
class TResult3DLoader::TPlasticCodesAhead {
 public:
  TPlasticCodesAhead(const TBlockRanges<std::int32_t>& block, std::int64_t points, const files::TBinaryFile* file)
      : FBlock(block),
        FPoints(points),
        FFile(file),
        FStaged(static_cast<std::size_t>(points)),
        FPieces((points + kPlasticCodePiece - 1) / kPlasticCodePiece) {
    // The workers of this thread's share of the cores, this thread being
    // one of them when it takes what is left.
    const int workers =
        static_cast<int>(std::min<std::int64_t>(FPieces, std::max(1, runtime::LogicalProcessorCount() - 1)));
    FBatch = std::make_shared<runtime::TWorkerPoolBatch>(static_cast<std::size_t>(workers), [this](std::size_t) {
      try {
        if (ConvertPlasticCodePieces(FBlock, FPoints, FStaged.data(), [this] { return Claim(); }))
          FBad.store(true, std::memory_order_relaxed);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(FErrorMutex);
        if (!FError) FError = std::current_exception();
      }
      FEnded.fetch_add(1, std::memory_order_acq_rel);
    });
    runtime::TWorkerPool::Shared().Submit(FBatch);
  }
  TPlasticCodesAhead(const TPlasticCodesAhead&) = delete;
  TPlasticCodesAhead& operator=(const TPlasticCodesAhead&) = delete;
  // The workers may still be reading: they end before the block's file.
  ~TPlasticCodesAhead() { WaitForWorkers(); }

  // Whether this read is the one of "points" codes of "file".
  bool Reads(std::int64_t points, const files::TBinaryFile* file) const { return points == FPoints && file == FFile; }
  // Takes the pieces nobody took yet and waits for the others; raises the
  // first exception of a read. Then whether every code was good, and the
  // converted codes.
  bool Finish() {
    if (ConvertPlasticCodePieces(FBlock, FPoints, FStaged.data(), [this] { return Claim(); }))
      FBad.store(true, std::memory_order_relaxed);
    WaitForWorkers();
    if (FError) std::rethrow_exception(FError);
    return !FBad.load();
  }
  std::span<const std::uint8_t> Staged() const { return FStaged; }

 private:
  std::int64_t Claim() {
    const std::int64_t piece = FNext.fetch_add(1, std::memory_order_relaxed);
    return piece < FPieces ? piece : -1;
  }
  void WaitForWorkers() {
    // A worker's job not yet begun is run here; one begun is waited for.
    while (runtime::TWorkerPool::RunNext(*FBatch)) {
    }
    while (FEnded.load(std::memory_order_acquire) < FBatch->Count) std::this_thread::yield();
  }

  const TBlockRanges<std::int32_t> FBlock;
  const std::int64_t FPoints;
  const files::TBinaryFile* const FFile;
  std::vector<std::uint8_t, buffer_detail::TUnsetValueAllocator<std::uint8_t>> FStaged;
  const std::int64_t FPieces;
  std::atomic<std::int64_t> FNext{0};
  std::atomic<std::size_t> FEnded{0};
  std::atomic<bool> FBad{false};
  std::mutex FErrorMutex;
  std::exception_ptr FError;
  std::shared_ptr<runtime::TWorkerPoolBatch> FBatch;
};

void TResult3DLoader::TPlasticCodesAheadEnd::operator()(TPlasticCodesAhead* ahead) const { delete ahead; }

void TResult3DLoader::StartPlasticCodesAhead() {
  FPlasticCodesAhead.reset();
  // Only where the reader of the codes will read them as a whole, by place,
  // and has other threads to do it with.
  if (ResultData().IsRodkin() || DataModel().GetIsRodkin() || HasErrors() || StepFile() == nullptr) return;
  if (runtime::LogicalProcessorCount() <= 1 || runtime::TInlineClaimedBlocks::Active()) return;
  const int nInt = std::max(NInt(), 0);
  const std::int64_t points = static_cast<std::int64_t>(DataModel().SoilElementList().Count()) * nInt;
  if (points < 2 * kPlasticCodePiece || !DataModel().SoilStressPointTable().StatesByPlace(nInt) ||
      DataModel().StressPoints().PlasticCodes().size() < static_cast<std::size_t>(points))
    return;
  const TBlockRanges<std::int32_t> block = StepBlocks().IntRanges("PLASGPS", TBlockNeed::Optional);
  if (!block.HasValues() || block.Count() < points) return;
  FPlasticCodesAhead.reset(new TPlasticCodesAhead(block, points, StepFile()));
}

void TResult3DLoader::ReadPlasticCodesByPlace(const TBlockRanges<std::int32_t>& block, std::int64_t points,
                                              std::span<std::uint8_t> codes) {
  // Every point has its place: the codes of [0, points) go to the same
  // places of "codes". The block is read once, range by range on all
  // cores, checked and converted into a copy; only when every code is
  // good does the copy replace the list's codes, so that a bad block
  // leaves the step's codes as they were.
  const std::span<std::uint8_t> target = codes.first(static_cast<std::size_t>(points));
  if (!block.HasValues()) {
    buffer_detail::ForClaimedRanges("Plastic point codes", static_cast<int>(points), [&](int first, int last) {
      std::fill(target.begin() + first, target.begin() + last + 1, std::uint8_t{0});
    });
    return;
  }
  if (block.Count() < points) {
    block.ReportWrongSize();
    return;
  }
  // Read ahead by the workers when the step's read began; else now.
  std::unique_ptr<TPlasticCodesAhead, TPlasticCodesAheadEnd> ahead = std::move(FPlasticCodesAhead);
  using TStaged = std::vector<std::uint8_t, buffer_detail::TUnsetValueAllocator<std::uint8_t>>;
  TStaged staged;
  std::span<const std::uint8_t> converted;
  bool good = true;
  if (ahead && ahead->Reads(points, StepFile())) {
    good = ahead->Finish();
    converted = ahead->Staged();
  } else {
    staged.resize(static_cast<std::size_t>(points));
    std::atomic<bool> bad{false};
    const int pieces = static_cast<int>((points + kPlasticCodePiece - 1) / kPlasticCodePiece);
    runtime::ExecuteClaimedBlockTasks("Plastic points", pieces, [&](const auto& next) {
      if (ConvertPlasticCodePieces(block, points, staged.data(), next)) bad.store(true, std::memory_order_relaxed);
    });
    good = !bad.load();
    converted = staged;
  }
  if (!good) {
    block.ReportWrongSize();
    return;
  }
  buffer_detail::ForClaimedRanges("Plastic point codes", static_cast<int>(points), [&](int first, int last) {
    std::copy(converted.begin() + first, converted.begin() + last + 1, target.begin() + first);
  });
}

void TResult3DLoader::ReadPlasticPointHistory() {
  if (ResultData().IsRodkin() || DataModel().GetIsRodkin() || StepFile() == nullptr || HasErrors()) return;
  const int nInt = NInt();
  const TBlockRanges<std::int32_t> block = StepBlocks().IntRanges("IPLHIST", TBlockNeed::Optional);
  if (!block.Present()) {
    ClearPlasticPointHistory(nInt);
    return;
  }
  // Without soil stress points there is nothing to divide the block among.
  const std::int64_t points = static_cast<std::int64_t>(nInt) * SoilElementCount();
  if (points <= 0) return;
  const std::int64_t q = block.Count() / points;
  if (block.HasValues() && block.Count() != q * points) {
    block.ReportWrongSize();
    return;
  }
  if (!block.HasValues()) {
    ClearPlasticPointHistory(nInt);
    return;
  }
  // A stress point has q values; with fewer than the five kinds only the
  // kinds it has values for are read.
  const int kinds = static_cast<int>(std::min<std::int64_t>(q, static_cast<std::int64_t>(kHistoryBits.size())));
  const model::TSoilElemList& elements = DataModel().SoilElementList();
  const model::TSoilStressPointTable& table = DataModel().SoilStressPointTable();
  // The filter flags as the step's activity reader noted them, while they
  // hold; else from the elements. Neither pass then reads the elements.
  const std::span<const std::uint8_t> unfiltered = elements.KeptUnfiltered();
  auto takesPart = [&elements, unfiltered](int e) {
    if (!unfiltered.empty()) return unfiltered[static_cast<std::size_t>(e)] != 0;
    const model::TSoilElem* element = elements.Items(e);
    return element != nullptr && !element->IsFiltered();
  };
  // The histories are set only once every stress point is known to be
  // there; then the block is read piece by piece and set as it is read.
  // As for the codes: where every point lies in its place of the list's
  // block, all of them are there and the histories go into the list's array.
  const bool byPlace = table.StatesByPlace(nInt) && SoilElementCount() == elements.Count();
  const std::span<model::TPlasticPointSet> dense =
      byPlace ? DataModel().StressPoints().PlasticHistories() : std::span<model::TPlasticPointSet>();
  const TStressPointStop stop = WalkSoilStressPoints(byPlace ? 0 : SoilElementCount(), [&](int e) -> TStressPointStop {
    if (!takesPart(e)) return {};
    for (int k = 0; k < nInt; ++k)
      if (table.Point(e, k) == nullptr) return {e, k, TStressPointStop::Reason::rsMissingPoint};
    return {};
  });
  if (stop.Why == TStressPointStop::Reason::rsMissingPoint) {
    ReportMissingStressPoint(block.Reporter(), *elements.Items(stop.Element), stop.Point);
    return;
  }
  using TValues = std::vector<std::int32_t, buffer_detail::TUnsetValueAllocator<std::int32_t>>;
  loader3d::WalkSoilStressPointPieces<TValues>(
      SoilElementCount(),
      [&](TValues& values, int first, int end) {
        const std::int64_t from = q * nInt * first;
        const std::int64_t count = q * nInt * (end - first);
        values.resize(static_cast<std::size_t>(count));
        block.Read(from, count, values.data());
      },
      [&](const TValues& values, int e) -> TStressPointStop {
        if (!takesPart(e)) return {};
        for (int k = 0; k < nInt; ++k) {
          const std::int64_t first = q * ((e % loader3d::kWalkElementBlock) * nInt + k);
          model::TPlasticPointSet history;
          for (int i = 0; i < kinds; ++i)
            if (values[static_cast<std::size_t>(first + i)] != 0)
              history.Include(static_cast<model::TPlasticPointType>(kHistoryBits[static_cast<std::size_t>(i)]));
          if (byPlace)
            dense[static_cast<std::size_t>(e) * nInt + k] = history;
          else
            table.Point(e, k)->SetIPLHistory(history);
        }
        return {};
      });
}

}  // namespace vrk::results
