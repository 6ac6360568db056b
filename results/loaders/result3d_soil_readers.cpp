// The soil results of a 3D step at the stress points: stresses (per stress
// point, or at the nodes of 15-node wedges), state parameters, plastic
// points and their history, and the other per-stress-point values, pore
// pressures and flows.
#include <array>
#include <limits>

#include "model/mesh/shape_functions.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/gen_info.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_loader.h"
#include "runtime/errors.h"
#include "runtime/translation.h"

namespace vrk::results {

namespace {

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

std::string Qualified(std::string_view label, std::string_view name, char type) {
  return std::string(label) + "." + std::string(name) + type;
}

}  // namespace

// ---- per-stress-point value blocks ----

void TResult3DLoader::ReadSPValues(std::string_view blockName, TBufSPValueData& buffer, bool requireExactSize) {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), blockName);
  if (!HasValues(block)) return;
  const std::int64_t count = block->Count();
  if (requireExactSize && count != static_cast<std::int64_t>(NInt()) * SoilElementCount()) {
    AddWrongSize("XXX", *block);
    return;
  }
  std::vector<TSPTarget> targets;
  if (!CollectSoilStressPoints(Qualified("XXX", blockName, 'R'), count, 1, buffer.StressPointCapacity(), targets))
    return;
  const std::vector<double> values = Values(*block);
  for (const TSPTarget& t : targets) buffer.SetValue(t.ID, values[static_cast<std::size_t>(t.Position)]);
}

void TResult3DLoader::ReadSPVectors(std::string_view blockName, TBufSPVectorData& buffer, bool checkWhenEmpty,
                                    bool requireExactSize) {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), blockName);
  if (block == nullptr || (!checkWhenEmpty && block->Count() == 0)) return;
  const std::int64_t count = block->Count();
  if (requireExactSize && count != 3LL * NInt() * SoilElementCount()) {
    AddWrongSize("XXX", *block);
    return;
  }
  if (count == 0) return;
  std::vector<TSPTarget> targets;
  if (!CollectSoilStressPoints(Qualified("XXX", blockName, 'R'), count, 3, buffer.StressPointCapacity(), targets))
    return;
  const std::vector<double> values = Values(*block);
  for (const TSPTarget& t : targets) {
    const double* v = &values[static_cast<std::size_t>(3 * t.Position)];
    buffer.SetVector(t.ID, v[0], v[1], v[2]);
  }
}

void TResult3DLoader::ReadSPPair(std::string_view blockName, TBufNodeSPValueData& first,
                                 TBufNodeSPValueData& second) {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), blockName);
  if (!HasValues(block)) return;
  const std::int64_t count = block->Count();
  if (count != 2LL * NInt() * SoilElementCount()) {
    AddWrongSize("XXX", *block);
    return;
  }
  std::vector<TSPTarget> targets;
  if (!CollectSoilStressPoints(Qualified("XXX", blockName, 'R'), count, 2,
                               std::min(first.StressPointCapacity(), second.StressPointCapacity()), targets))
    return;
  const std::vector<double> values = Values(*block);
  for (const TSPTarget& t : targets) {
    first.SetStressPointValue(t.ID, values[static_cast<std::size_t>(2 * t.Position)]);
    second.SetStressPointValue(t.ID, values[static_cast<std::size_t>(2 * t.Position + 1)]);
  }
  first.SetHasValueInStressPoints(true);
  second.SetHasValueInStressPoints(true);
}

void TResult3DLoader::ReadEffectiveSaturation() {
  FDataModel.GenInfo().HasEffectiveSaturation = false;
  const std::size_t before = FErrorList.size();
  if (FXXXBinFile == nullptr || HasErrors()) return;
  if (!HasValues(DoubleBlock(FXXXBinFile.get(), "SATEFFE"))) return;
  ReadSPValues("SATEFFE", FResultData.SPValueBuffer(rgEffectiveSaturation), true);
  if (FErrorList.size() == before) FDataModel.GenInfo().HasEffectiveSaturation = true;
}

void TResult3DLoader::ReadStiffnessAndCohesion(TResultGroupSet groups) {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "E__C___");
  if (!HasValues(block)) return;
  TBufSPValueData& stiffness = FResultData.SPValueBuffer(rgStiffness);
  TBufSPValueData& cohesion = FResultData.SPValueBuffer(rgCohesion);
  const bool wantStiffness = groups.Contains(rgStiffness);
  const bool wantCohesion = groups.Contains(rgCohesion);
  int capacity = std::numeric_limits<int>::max();
  if (wantStiffness) capacity = std::min(capacity, stiffness.StressPointCapacity());
  if (wantCohesion) capacity = std::min(capacity, cohesion.StressPointCapacity());
  std::vector<TSPTarget> targets;
  if (!CollectSoilStressPoints("XXX.E__C___R", block->Count(), 2, capacity, targets)) return;
  const std::vector<double> values = Values(*block);
  for (const TSPTarget& t : targets) {
    if (wantStiffness) stiffness.SetValue(t.ID, values[static_cast<std::size_t>(2 * t.Position)]);
    if (wantCohesion) cohesion.SetValue(t.ID, values[static_cast<std::size_t>(2 * t.Position + 1)]);
  }
}

void TResult3DLoader::ReadASSStateValues(TResultGroupSet groups) {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "ADPSTVA");
  if (!HasValues(block)) return;
  if (block->Count() != 2LL * NInt() * SoilElementCount()) {
    AddWrongSize("XXX", *block);
    return;
  }
  TBufSPValueData& gammaP = FResultData.SPValueBuffer(rgASSGammaP);
  TBufSPValueData& rKappa = FResultData.SPValueBuffer(rgASSRKappa);
  const bool wantGammaP = groups.Contains(rgASSGammaP);
  const bool wantRKappa = groups.Contains(rgASSRKappa);
  int capacity = std::numeric_limits<int>::max();
  if (wantGammaP) capacity = std::min(capacity, gammaP.StressPointCapacity());
  if (wantRKappa) capacity = std::min(capacity, rKappa.StressPointCapacity());
  std::vector<TSPTarget> targets;
  if (!CollectSoilStressPoints("XXX.ADPSTVAR", block->Count(), 2, capacity, targets)) return;
  const std::vector<double> values = Values(*block);
  for (const TSPTarget& t : targets) {
    if (wantGammaP) gammaP.SetValue(t.ID, values[static_cast<std::size_t>(2 * t.Position)]);
    if (wantRKappa) rKappa.SetValue(t.ID, values[static_cast<std::size_t>(2 * t.Position + 1)]);
  }
}

void TResult3DLoader::ReadExcessPorePressure() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "SIG_WP0");
  if (!HasValues(block)) return;
  TBufNodeSPValueData& buffer = FResultData.PExcess();
  std::vector<TSPTarget> targets;
  if (!CollectSoilStressPoints("XXX.SIG_WP0R", block->Count(), 1, buffer.StressPointCapacity(), targets)) return;
  const std::vector<double> values = Values(*block);
  for (const TSPTarget& t : targets) buffer.SetStressPointValue(t.ID, values[static_cast<std::size_t>(t.Position)]);
  buffer.SetHasValueInStressPoints(true);
}

void TResult3DLoader::ReadSteadyPorePressure(TResultGroupSet groups) {
  if (HasErrors()) return;
  TBufNodeSPValueData& buffer = FResultData.PSteadyWithSuction();
  if (files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "WPINIT_"); HasValues(block)) {
    std::vector<TSPTarget> targets;
    if (!CollectSoilStressPoints("XXX.WPINIT_R", block->Count(), 1, buffer.StressPointCapacity(), targets)) return;
    const std::vector<double> values = Values(*block);
    for (const TSPTarget& t : targets) buffer.SetStressPointValue(t.ID, values[static_cast<std::size_t>(t.Position)]);
    buffer.SetHasValueInStressPoints(true);
  }
  const model::TCallType callType = FDataModel.CallType();
  if (callType == model::TCallType::WaterPreview || callType == model::TCallType::Preview ||
      (!buffer.HasValueInNodes() && !buffer.HasValueInStressPoints()))
    ReadWaterPressuresInNodes(groups);
}

void TResult3DLoader::ReadWaterPressuresInNodes(TResultGroupSet groups) {
  if (HasErrors() || FWXXBinFile == nullptr) return;
  files::TDoubleBlock* block = DoubleBlock(FWXXBinFile.get(), "FSWPRES");
  if (!HasValues(block)) return;
  if (!groups.Contains(rgSteadyPorePressure)) return;
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  const std::int64_t count = block->Count();
  const int nodesPerElement = FDataModel.GenInfo().NrNodesPerElement;
  // Checked before anything is stored, so that a short block or an element
  // outside the prepared array leaves the buffer as it was.
  std::int64_t offset = 0;
  for (int e = 0; e < elements.Count(); ++e) {
    const model::TSoilElem* element = elements.Items(e);
    if (element == nullptr || element->IsFiltered()) continue;
    const auto m = static_cast<std::int64_t>(element->Nodes().size());
    const std::int32_t id = element->GlobalID().AsOneBasedIndex();
    if (offset + m > count || m > nodesPerElement || id < 1 || id > SoilElementCount()) {
      AddWrongSize("WXX", *block);
      return;
    }
    offset += m;
  }
  TBufNodeSPValueData& buffer = FResultData.PSteadyWithSuction();
  const std::vector<double> values = Values(*block);
  offset = 0;
  try {
    for (int e = 0; e < elements.Count(); ++e) {
      const model::TSoilElem* element = elements.Items(e);
      if (element == nullptr || element->IsFiltered()) continue;
      const int m = static_cast<int>(element->Nodes().size());
      for (int j = 0; j < m; ++j) buffer.SetNodeValue(*element, j, values[static_cast<std::size_t>(offset + j)]);
      offset += m;
    }
  } catch (const runtime::EIndexOutOfBounds&) {
    // The buffer was not prepared for this mesh.
    AddWrongSize("WXX", *block);
    return;
  }
  buffer.SetHasValueInNodes(true);
}

void TResult3DLoader::ReadHydraulicGradient() {
  ReadSPVectors("HYDRGRD", FResultData.HydraulicGradientData(), false, true);
}

void TResult3DLoader::ReadGroundwaterFlow() { ReadSPVectors("DARCYFL", FResultData.FlowVectorData(), false, true); }

void TResult3DLoader::ReadInitialStress() {
  ReadSPValues("SIG1_0E", FResultData.SPValueBuffer(rgInitialPrincipalStress), true);
}

void TResult3DLoader::ReadSpatialVariationResults(TResultGroupSet groups) {
  if (groups.Contains(rgPreOverburdenPressure))
    ReadSPValues("PRECONS", FResultData.SPValueBuffer(rgPreOverburdenPressure), true);
  if (groups.Contains(rgMaxPrincipalStress))
    ReadSPValues("SIG1MAX", FResultData.SPValueBuffer(rgMaxPrincipalStress), true);
  // The over-consolidation ratio is computed by the result loader base.
}

// ---- stresses ----

void TResult3DLoader::ReadSoilStresses() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* xx = DoubleBlock(FXXXBinFile.get(), "SIG_XX0");
  if (xx == nullptr) {
    ReadNodeStresses();
    return;
  }
  static constexpr std::array<std::string_view, 6> kNames{"SIG_XX0", "SIG_YY0", "SIG_ZZ0",
                                                          "SIG_XY0", "SIG_YZ0", "SIG_ZX0"};
  if (HasValues(xx) && xx->Count() != static_cast<std::int64_t>(NInt()) * SoilElementCount()) {
    AddWrongSize("XXX", *xx);
    return;
  }
  TBufStressData& buffer = FResultData.StressData();
  std::vector<TSPTarget> targets;
  if (!CollectSoilStressPoints("XXX.SIG_XX0R", std::numeric_limits<std::int64_t>::max(), 1,
                               buffer.StressPointCapacity(), targets))
    return;
  // A component whose block is absent reads as 0; one too short for the
  // mesh is refused before anything is stored.
  std::array<std::vector<double>, 6> components;
  for (std::size_t c = 0; c < kNames.size(); ++c) {
    files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), kNames[c]);
    if (!HasValues(block)) continue;
    if (!targets.empty() && targets.back().Position >= block->Count()) {
      AddWrongSize("XXX", *block);
      return;
    }
    components[c] = Values(*block);
  }
  auto at = [&components](std::size_t c, std::int64_t position) {
    return components[c].empty() ? 0.0 : components[c][static_cast<std::size_t>(position)];
  };
  for (const TSPTarget& t : targets)
    buffer.SetStress(t.ID, at(0, t.Position), at(1, t.Position), at(2, t.Position), at(3, t.Position),
                     at(4, t.Position), at(5, t.Position));
}

void TResult3DLoader::ReadNodeStresses() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* normal = DoubleBlock(FXXXBinFile.get(), "FSNSTRS");
  files::TDoubleBlock* shear = DoubleBlock(FXXXBinFile.get(), "FSSSTRS");
  if (!HasValues(normal) && !HasValues(shear)) return;
  const std::vector<double> normalValues = HasValues(normal) ? Values(*normal) : std::vector<double>{};
  const std::vector<double> shearValues = HasValues(shear) ? Values(*shear) : std::vector<double>{};
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  TBufStressData& buffer = FResultData.StressData();
  const int capacity = buffer.StressPointCapacity();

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
  for (int e = 0; e < elements.Count(); ++e) {
    const model::TSoilElem* element = elements.Items(e);
    if (element == nullptr || element->IsFiltered()) continue;
    const int m = static_cast<int>(element->Nodes().size());
    const std::int64_t end = 3 * (offset + m);
    for (files::TDoubleBlock* block : {normal, shear}) {
      if (HasValues(block) && end > block->Count()) {
        AddWrongSize("XXX", *block);
        return;
      }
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
      if (!normalValues.empty()) {
        s.Sxx = normalValues[at];
        s.Syy = normalValues[at + 1];
        s.Szz = normalValues[at + 2];
      }
      if (!shearValues.empty()) {
        s.Sxy = shearValues[at];
        s.Syz = shearValues[at + 1];
        s.Szx = shearValues[at + 2];
      }
    }
    for (int k = 0; k < kWedgeStressPointCount; ++k) {
      const model::TStressPoint* point = element->GetStressPoint(k);
      if (point == nullptr || point->ID() >= capacity) {
        AddWrongSize(Qualified("XXX", HasValues(normal) ? "FSNSTRS" : "FSSSTRS", 'R'));
        return;
      }
      TStressRec sum;
      sum.Clear();
      for (int j = 0; j < kWedgeNodes; ++j)
        sum.WeightAdd(kShapes[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)],
                      nodeStress[static_cast<std::size_t>(j)]);
      records.emplace_back(point->ID(), sum);
    }
    offset += m;
  }
  for (const auto& [id, stress] : records) buffer.SetStress(id, stress.Sxx, stress.Syy, stress.Szz, stress.Sxy,
                                                             stress.Syz, stress.Szx);
  if (otherElements > 0)
    AddError(Qualified("XXX", HasValues(normal) ? "FSNSTRS" : "FSSSTRS", 'R') + ": " +
             runtime::TranslateUiText("stresses at element nodes are read for 15-node wedges only") + "; " +
             std::to_string(otherElements) + " " + runtime::TranslateUiText("other elements got no stresses"));
  FDataModel.SetStressInStressPoints(false);
}

void TResult3DLoader::CheckNodeStresses() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  if (DoubleBlock(FXXXBinFile.get(), "SIG_XX0") != nullptr) return;
  if (HasValues(DoubleBlock(FXXXBinFile.get(), "FSNSTRS")) || HasValues(DoubleBlock(FXXXBinFile.get(), "FSSSTRS")))
    FDataModel.SetStressInStressPoints(false);
}

// ---- state parameters ----

void TResult3DLoader::ReadStateParameters() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  files::TDoubleBlock* block = DoubleBlock(FXXXBinFile.get(), "STVARAL");
  std::string_view name = "STVARAL";
  if (!HasValues(block)) {
    block = DoubleBlock(FXXXBinFile.get(), "FSUSRSL");
    name = "FSUSRSL";
  }
  if (!HasValues(block)) return;
  const int nInt = NInt();
  const int maxParameters = FDataModel.StateParameters().GetMaxNumberStateParameters();
  const int nrStressPoints = SoilElementCount() * nInt;
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  auto countOf = [this](const model::TSoilElem& element) {
    if (element.Material() == nullptr || !element.IsActive()) return 0;
    return FDataModel.StateParameters().GetStateParameterCount(element.MaterialID());
  };
  // Every place is checked first: a block too short for the mesh, or a
  // count beyond the parameters the buffer is sized for, stores nothing.
  std::int64_t offset = 0;
  for (int e = 0; e < elements.Count(); ++e) {
    const model::TSoilElem* element = elements.Items(e);
    if (element == nullptr) continue;
    const int c = countOf(*element);
    if (!element->IsFiltered()) {
      for (int k = 0; k < nInt; ++k) {
        const model::TStressPoint* point = element->GetStressPoint(k);
        if (point == nullptr || point->ID() > nrStressPoints || c > maxParameters) {
          AddWrongSize(Qualified("XXX", name, 'R'));
          return;
        }
      }
    }
    offset += static_cast<std::int64_t>(nInt) * c;
    if (offset > block->Count()) {
      AddWrongSize("XXX", *block);
      return;
    }
  }
  TBufSPStateParamData& buffer = FResultData.StateParamData();
  buffer.PrepareStressPointFilling(nrStressPoints, maxParameters);
  const std::vector<double> values = Values(*block);
  offset = 0;
  for (int e = 0; e < elements.Count(); ++e) {
    const model::TSoilElem* element = elements.Items(e);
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
  if (FResultData.IsRodkin() || HasErrors() || FXXXBinFile == nullptr) return;
  files::TIntegerBlock* block = IntegerBlock(FXXXBinFile.get(), "PLASGPS");
  const bool present = HasValues(block);
  const std::vector<std::int32_t> values = present ? Values(*block) : std::vector<std::int32_t>{};
  const int nInt = NInt();
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  // Filtered elements too: every soil stress point gets an indicator.
  std::vector<std::pair<model::TStressPoint*, std::int32_t>> codes;
  codes.reserve(static_cast<std::size_t>(elements.Count()) * static_cast<std::size_t>(std::max(nInt, 0)));
  for (int e = 0; e < elements.Count(); ++e) {
    const model::TSoilElem* element = elements.Items(e);
    if (element == nullptr) continue;
    for (int k = 0; k < nInt; ++k) {
      const auto position = static_cast<std::size_t>(static_cast<std::int64_t>(e) * nInt + k);
      model::TStressPoint* point = element->GetStressPoint(k);
      // The smallest integer has no absolute value to keep.
      if (point == nullptr || (present && (position >= values.size() ||
                                           values[position] == std::numeric_limits<std::int32_t>::min()))) {
        AddWrongSize("XXX.PLASGPSI");
        return;
      }
      codes.emplace_back(point, present ? values[position] : 0);
    }
  }
  for (const auto& [point, code] : codes) point->SetIPL(code);
}

void TResult3DLoader::ClearPlasticPointHistory(int count) {
  for (const model::TSoilElem* element : FDataModel.SoilElementList()) {
    if (element == nullptr || element->IsFiltered()) continue;
    for (int k = 0; k < count; ++k)
      if (model::TStressPoint* point = element->GetStressPoint(k)) point->SetIPLHistory({});
  }
}

void TResult3DLoader::ReadPlasticPointHistory() {
  if (FResultData.IsRodkin() || FXXXBinFile == nullptr || HasErrors()) return;
  const int nInt = NInt();
  files::TIntegerBlock* block = IntegerBlock(FXXXBinFile.get(), "IPLHIST");
  if (block == nullptr) {
    ClearPlasticPointHistory(nInt);
    return;
  }
  // Without soil stress points there is nothing to divide the block among.
  const std::int64_t points = static_cast<std::int64_t>(nInt) * SoilElementCount();
  if (points <= 0) return;
  const std::int64_t count = block->Count();
  const std::int64_t q = count / points;
  if (count > 0 && count != q * points) {
    AddWrongSize("XXX", *block);
    return;
  }
  if (count == 0) {
    ClearPlasticPointHistory(nInt);
    return;
  }
  std::vector<TSPTarget> targets;
  if (!CollectSoilStressPoints("XXX.IPLHISTI", points, 1, std::nullopt, targets)) return;
  const std::vector<std::int32_t> values = Values(*block);
  // A stress point has q values; with fewer than the five kinds only the
  // kinds it has values for are read.
  const int kinds = static_cast<int>(std::min<std::int64_t>(q, static_cast<std::int64_t>(kHistoryBits.size())));
  for (const TSPTarget& t : targets) {
    model::TPlasticPointSet history;
    for (int i = 0; i < kinds; ++i)
      if (values[static_cast<std::size_t>(q * t.Position + i)] != 0)
        history.Include(static_cast<model::TPlasticPointType>(kHistoryBits[static_cast<std::size_t>(i)]));
    t.Point->SetIPLHistory(history);
  }
}

}  // namespace vrk::results
