/*
 * Moves values from an open step file into the result buffers, nodes and structures of the data
 * model, checking counts and IDs before it stores anything. The shared error list links the
 * readers: those that open a block return at once when a message is recorded, so one failure stops
 * the next ones. Values are found in a block by position but stored by stress-point or node ID.
 * Order matters between calls: the over-consolidation ratio needs the maximum stress and the
 * stresses in their buffers, and the contraction values need the node list of the mesh file.
 */
#include "results/loaders/base_result_loader.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files/binary_file.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "results/buffers/buffer_tasks.h"
#include "results/buffers/sp_buffers.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_data.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

namespace {

// A step file's header up to its padding.
std::string_view HeaderText(std::string_view header) {
  // The length 4 is given because the set contains a zero byte, at which a plain literal would
  // end. When none of the four characters occurs, find_first_of gives npos and substr keeps the
  // whole header.
  return header.substr(0, header.find_first_of(std::string_view("\x1A\0\r\n", 4)));
}

}  // namespace

using model::TStructureType;

// Searches the whole header, padding included, and upper case matters. A header with both PLAS and
// UPDA gives calUpdatedMesh because UPDA stands later in the table; PLAS with MENU gives
// calInitial, which is also the answer when no word is found.
model::TCalculationType CalculationTypeOfHeader(std::string_view header) {
  struct TKeyWord {
    std::string_view Word;
    model::TCalculationType Type;
  };
  // Later matches override earlier ones, so the order is part of the rule.
  static constexpr TKeyWord kKeyWords[] = {{"PLAS", model::calPlastic},     {"UPDA", model::calUpdatedMesh},
                                           {"ELAS", model::calElastic},     {"CONS", model::calConsolidation},
                                           {"VISK", model::calViscous},     {"MENU", model::calInitial},
                                           {"GWAT", model::calGroundwater}, {"DYNA", model::calDynamic}};
  model::TCalculationType type = model::calInitial;
  for (const TKeyWord& keyWord : kKeyWords)
    if (header.find(keyWord.Word) != std::string_view::npos) type = keyWord.Type;
  return type;
}

// The position in this list is the kernel code: 0 is soil, 1 a fixed anchor, 3 a node-to-node
// anchor and 7 an interface. The other codes stay fsNone until a subclass sets them, and
// ReadSafetyData passes over entries of type fsNone.
TBaseResultLoader::TBaseResultLoader(TDataModel& dataModel)
    : FStructureTypes{model::fsSoil, model::fsFixedAnchor, model::fsNone, model::fsNodeToNodeAnchor,
                      model::fsNone, model::fsNone,        model::fsNone, model::fsInterface},
      FDataModel(dataModel),
      FResultData(dataModel.ResultData()) {}

TBaseResultLoader::~TBaseResultLoader() = default;

// The file held before is freed by the assignment, so a pointer taken from StepFile earlier must
// not be used afterwards.
void TBaseResultLoader::SetStepFile(std::unique_ptr<files::TBinaryFile> file) { FXXXBinFile = std::move(file); }

void TBaseResultLoader::SetLoadFile(std::unique_ptr<files::TBinaryFile> file) { FLXXBinFile = std::move(file); }

TStructureType TBaseResultLoader::StructureTypeOfCode(std::int32_t code) const {
  // The range is checked before the cast, since a negative code would turn into a huge index.
  if (code < 0 || code >= kElementKindCount) return model::fsNone;
  return FStructureTypes[static_cast<std::size_t>(code)];
}

// ---- what a step holds ----

bool TBaseResultLoader::IsFlowOnlyStep() const {
  return FXXXBinFile != nullptr && CalculationTypeOfHeader(FXXXBinFile->Header()) == model::calGroundwater;
}

bool TBaseResultLoader::IsInitialKindOfStep() const {
  // The step number is tested as well because calInitial is also the answer for a header without
  // any key word. A step 3 with such a header is therefore not taken for the initial step.
  return FXXXBinFile != nullptr && FDataModel.Step() == 0 &&
         CalculationTypeOfHeader(FXXXBinFile->Header()) == model::calInitial;
}

std::string TBaseResultLoader::StepFileMessage(const std::string& fileName, const std::string& text) const {
  std::string name = std::filesystem::path(fileName).filename().string();
  // The name is empty when ReportStepLacks runs without an open file; a general phrase then keeps
  // the message readable.
  if (name.empty()) name = runtime::TranslateUiText("the step file");
  return runtime::Format(runtime::TranslateUiText("Step %d of phase %d: %s"),
                         {FDataModel.Step(), FDataModel.Phase(), name}) +
         " " + text;
}

void TBaseResultLoader::MarkStepLacks(TResultGroupSet groups) { FResultData.SetResultGroupsNotPresent(groups); }

void TBaseResultLoader::ReportStepLacks(std::string_view what, std::string_view blockName, TResultGroupSet groups) {
  // The message recorded after this makes HasErrors true, so block readers called later return
  // without reading. MarkStepLacks alone lets them go on.
  MarkStepLacks(groups);
  AddError(StepFileMessage(FXXXBinFile != nullptr ? FXXXBinFile->FileName() : std::string(),
                           runtime::Format(runtime::TranslateUiText("holds no %s (%s)"),
                                           {runtime::TranslateUiText(std::string(what)), std::string(blockName)})));
}

std::optional<int> TBaseResultLoader::StepNumberOfHeader() const {
  if (FXXXBinFile == nullptr) return std::nullopt;
  // The header's words up to its padding: "step" and a number (2D), or
  // "s" and four or more digits (3D).
  const std::string& header = FXXXBinFile->Header();
  std::vector<std::string> words;
  std::string word;
  for (const char c : HeaderText(header)) {
    if (c == ' ' || c == '\t') {
      // A moved-from string has no defined content, so the word is cleared before it is filled
      // again. The test for an empty word makes several blanks in a row count as one separator.
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  const auto number = [](std::string_view digits) -> std::optional<int> {
    // At most nine digits are accepted, so the largest number is 999999999, which fits an int and
    // keeps stoi from raising out_of_range. Signs and other characters are refused.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    return std::stoi(std::string(digits));
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    // A "step" that no number follows does not end the search; later words are still tried. "step
    // 0003" gives 3.
    if (words[i] == "step" && i + 1 < words.size())
      if (const std::optional<int> step = number(words[i + 1])) return step;
    // Five characters are the "s" and at least four digits: "s0003" gives 3 and "s003" is too
    // short. A word such as "step1" gets this far but fails on its letters.
    if (words[i].size() >= 5 && words[i][0] == 's')
      if (const std::optional<int> step = number(std::string_view(words[i]).substr(1))) return step;
  }
  return std::nullopt;
}

// The step file must be open when this is called, because its header and file name are used
// directly for the checks and messages below.
bool TBaseResultLoader::CheckStepOfHeader(int step) {
  const std::optional<int> named = StepNumberOfHeader();
  if (!named) {
    // A header that names no step could be any step's, and is refused
    // rather than shown as this one: the kernel's step header ("STEP2D ...",
    // "STEP3D ...") whose number cannot be read, and a blank one (nothing
    // but blanks before its padding, or padding from its first byte on: a
    // file overwritten at its start). A header of other words, as older
    // kernels wrote, is taken as it stands.
    const std::string& header = FXXXBinFile->Header();
    const std::string_view text = HeaderText(header);
    const std::size_t start = text.find_first_not_of(" \t");
    // Leading blanks are skipped before the comparison, so "  STEP2D" is refused like "STEP2D".
    // Fewer than four remaining characters compare as different and count as other words. A start
    // of npos means that the text is empty or blank.
    if (start != std::string_view::npos && text.compare(start, 4, "STEP") != 0) return true;
    AddError(StepFileMessage(FXXXBinFile->FileName(), runtime::TranslateUiText("names no step in its header")));
    return false;
  }
  if (*named == step) return true;
  AddError(StepFileMessage(FXXXBinFile->FileName(),
                           runtime::Format(runtime::TranslateUiText("holds the results of step %d"), {*named})));
  return false;
}

// ---- per-stress-point blocks ----

bool TBaseResultLoader::ReadSoilStressChecked(std::string_view blockName, int valuesPerPoint,
                                              TLoadOptionsSet loadOptions, std::int64_t idCapacity,
                                              const TSoilStressConsumer& consumer) {
  if (FXXXBinFile == nullptr || HasErrors()) return false;
  const TDblBlockView block = StepBlocks().Doubles(
      blockName, loadOptions.Contains(loAllowMissing) ? TBlockNeed::Optional : TBlockNeed::Required);
  if (!block.Present()) return false;
  // Without loSkipEmpty an empty block goes on to the count check, which it passes only if no
  // values are expected.
  if (loadOptions.Contains(loSkipEmpty) && !block.HasValues()) return false;

  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  const std::int64_t nInt = FDataModel.GenInfo().NrStressPointsPerElement;
  // Filtered elements are counted too, since the block holds their share. With 12 points per
  // element, 100 elements and 2 values per point, 2400 values must be there. nInt is 64 bits wide,
  // so the product is not computed in int.
  if (!block.RequireCount(nInt * elements.Count() * valuesPerPoint) || valuesPerPoint <= 0) return false;

  // Every stress point is found and checked before the first value is
  // passed on, so that a damaged mesh leaves the buffers untouched.
  const int count = elements.Count();
  for (int i = 0; i < count; ++i) {
    const model::TSoilElem* element = elements.Items(i);
    if (element == nullptr || element->IsFiltered()) continue;
    for (int j = 0; j < nInt; ++j) {
      const model::TStressPoint* point = element->GetStressPoint(j);
      // A missing point has no ID to report, so its number is worked out from the element's:
      // element 3 with 12 points per element gives (3 - 1) * 12 + 0 + 1 = 25 for its first point.
      const std::int64_t expectedID =
          static_cast<std::int64_t>(element->GlobalID().AsOneBasedIndex() - 1) * element->NrStressPoints() + j + 1;
      // With a capacity of 0 the check always fails and names the point.
      if (point == nullptr) return block.CheckStressPointID(expectedID, 0);
      // A negative idCapacity turns this check off, for consumers that do not write to a buffer by
      // ID.
      if (idCapacity >= 0 && !block.CheckStressPointID(point->ID(), idCapacity)) return false;
    }
  }
  // The points can be dereferenced without a test here, because the first pass returned on any
  // null one. The index i also counts null and filtered elements, which keeps it in step with the
  // block.
  for (int i = 0; i < count; ++i) {
    model::TSoilElem* element = elements.Items(i);
    if (element == nullptr || element->IsFiltered()) continue;
    for (int j = 0; j < nInt; ++j) consumer(block, *element, i, *element->GetStressPoint(j), j);
  }
  return true;
}

bool TBaseResultLoader::ReadSoilStress(std::string_view blockName, int valuesPerPoint, TLoadOptionsSet loadOptions,
                                       const TSoilStressConsumer& consumer, std::int64_t idCapacity) {
  return ReadSoilStressChecked(blockName, valuesPerPoint, loadOptions, idCapacity, consumer);
}

bool TBaseResultLoader::ReadSoilStress(std::string_view blockName, int valuesPerPoint, TLoadOptionsSet loadOptions,
                                       TBufSPValueData& buffer) {
  const std::int64_t nInt = FDataModel.GenInfo().NrStressPointsPerElement;
  return ReadSoilStressChecked(
      blockName, valuesPerPoint, loadOptions, buffer.StressPointCapacity(),
      [&buffer, nInt](const TDblBlockView& block, model::TSoilElem&, int i, model::TStressPoint& point, int j) {
        // The position assumes one value per point: with 12 points per element, point 5 of element
        // 2 takes value 2 * 12 + 5 = 29.
        buffer.SetValue(point.ID(), block.Values()[static_cast<std::size_t>(i * nInt + j)]);
      });
}

bool TBaseResultLoader::ReadSoilStress(std::string_view blockName, int valuesPerPoint, TLoadOptionsSet loadOptions,
                                       TBufSPVectorData& buffer) {
  const std::int64_t nInt = FDataModel.GenInfo().NrStressPointsPerElement;
  return ReadSoilStressChecked(blockName, valuesPerPoint, loadOptions, buffer.StressPointCapacity(),
                               [&buffer, nInt, valuesPerPoint](const TDblBlockView& block, model::TSoilElem&, int i,
                                                               model::TStressPoint& point, int j) {
                                 const std::span<const double> v = block.Values();
                                 // With 12 points per element and 3 values per point, point 5 of
                                 // element 2 starts at (2 * 12 + 5) * 3 = 87 and takes values 87
                                 // to 89. At least 2 values per point are needed, as v[at + 1] is
                                 // read in every case.
                                 const std::size_t at = static_cast<std::size_t>((i * nInt + j) * valuesPerPoint);
                                 buffer.SetVector(point.ID(), v[at], v[at + 1], valuesPerPoint >= 3 ? v[at + 2] : 0.0);
                               });
}

void TBaseResultLoader::ReadInitialStress() {
  ReadSoilStress("SIG1_0E", 1, {loAllowMissing, loSkipEmpty}, FResultData.SPValueBuffer(rgInitialPrincipalStress));
}

void TBaseResultLoader::ReadSpatialVariationResults(TResultGroupSet resultGroups) {
  if (resultGroups.Contains(rgPreOverburdenPressure))
    ReadSoilStress("PRECONS", 1, {loAllowMissing, loSkipEmpty}, FResultData.SPValueBuffer(rgPreOverburdenPressure));
  if (resultGroups.Contains(rgMaxPrincipalStress))
    ReadSoilStress("SIG1MAX", 1, {loAllowMissing, loSkipEmpty}, FResultData.SPValueBuffer(rgMaxPrincipalStress));
  // Comes last because it divides by way of the buffer that SIG1MAX has just filled. When
  // rgMaxPrincipalStress is not asked for, the ratio uses what that buffer already holds.
  if (resultGroups.Contains(rgOCR1)) CalculateOCR1();
}

void TBaseResultLoader::CalculateOCR1() {
  // The floor keeps the divisor positive when a stress is zero or tensile, which is a positive
  // value here. With a force factor of 1000 the floor is 1: a maximum of -200 and a stress of -100
  // give 2, while a stress of +5 gives 200 / 1.
  const double floor = 1000.0 / FDataModel.GenInfo().StorageUnitConverter().Force().Factor();
  const TBufSPValueData& maxStress = FResultData.SPValueBuffer(rgMaxPrincipalStress);
  const TBufStressData& stresses = FResultData.StressData();
  TBufSPValueData& ocr = FResultData.SPValueBuffer(rgOCR1);
  // One ID is used in all three buffers, so the smallest capacity sets the limit. A capacity of
  // 101 admits IDs 1 to 100.
  const std::int64_t capacity =
      std::min({maxStress.StressPointCapacity(), stresses.StressPointCapacity(), ocr.StressPointCapacity()});
  // Checked first: a point beyond one of the three buffers fails the whole
  // ratio instead of leaving it half computed.
  std::vector<const model::TStressPoint*> points;
  for (const model::TSoilElem* element : FDataModel.SoilElementList()) {
    if (element == nullptr || element->IsFiltered()) continue;
    for (int j = 0; j < element->NrStressPoints(); ++j) {
      const model::TStressPoint* point = element->GetStressPoint(j);
      if (point == nullptr) continue;
      if (point->ID() < 1 || point->ID() >= capacity) {
        AddError(InvalidStressPointText(point->ID(), StepBlocks().QualifiedName("SIG1MAX", files::btDouble)));
        return;
      }
      points.push_back(point);
    }
  }
  for (const model::TStressPoint* point : points) {
    const double sigma1Max = maxStress.StressPointValue(point->ID());
    const double sigma1 = stresses.StressPointStress(point->ID()).Sigma1();
    ocr.SetValue(point->ID(), std::max(-sigma1Max, floor) / std::max(-sigma1, floor));
  }
}

void TBaseResultLoader::ReadContraction() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  const TDblBlockView block = StepBlocks().Doubles("CONTRRV", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  const std::vector<std::int32_t>& nodes = FDataModel.ContractionNodes();
  // Values and nodes are paired by position alone, so a different count would give values to the
  // wrong nodes.
  if (!block.RequireCount(static_cast<std::int64_t>(nodes.size()))) return;

  std::unordered_map<std::int32_t, double> contraction;
  // If a node is listed twice, its last value stays.
  for (std::size_t k = 0; k < nodes.size(); ++k) contraction[nodes[k]] = block.Values()[k];

  const bool is3D = FDataModel.Is3D();
  for (const TStructureType type :
       {is3D ? model::fsPlate : model::fsPlate2D, is3D ? model::fsGeoGrid : model::fsGeoGrid2D}) {
    model::TStructureList& structures = FDataModel.GetStructureTypeList(type);
    for (int s = 0; s < structures.Count(); ++s)
      for (model::TStructureForces& forces : structures.Items(s)->Forces()) {
        // Several structures may share a node, and each of their records gets the value. Records
        // of nodes outside the list keep what they had.
        const auto found = contraction.find(forces.NodeID());
        if (found != contraction.end()) forces.SetResult(model::TStructureForces::rtTunnelContraction, found->second);
      }
  }
}

void TBaseResultLoader::ReadSafetyData() {
  // Reset comes before the error check, so that the data of an earlier step does not remain when
  // this one fails or has no block.
  FDataModel.SafetyData().Reset();
  if (HasErrors()) return;
  TIntBlockView block = StepBlocks().Ints("SAFETYC", TBlockNeed::Optional);
  if (!block.Present()) block = LoadBlocks().Ints("SAFETYC", TBlockNeed::Optional);
  if (!block.Present()) return;

  const int clusterCount = FDataModel.Clusters().Count();
  std::vector<std::int32_t> clusters;
  std::vector<model::TSafetyData::TStructureChain> chains;
  const std::span<const std::int32_t> values = block.Values();
  // The values are pairs of a number and an element-kind code. The bound k + 1 leaves out an
  // unpaired last value: 5 values give 2 pairs.
  for (std::size_t k = 0; k + 1 < values.size(); k += 2) {
    const std::int32_t number = values[k];
    const std::int32_t code = values[k + 1];
    if (code < 0 || code >= kElementKindCount) continue;
    const TStructureType type = FStructureTypes[static_cast<std::size_t>(code)];
    if (type == model::fsSoil) {
      // A cluster the mesh does not have would make the safety data raise
      // half-way; it is a damaged block, so it is named and nothing is set.
      if (number < 1 || number > clusterCount) {
        AddError(runtime::Format(runtime::TranslateUiText("Invalid cluster number %d in %s"),
                                 {number, block.QualifiedName()}));
        return;
      }
      clusters.push_back(number);
    } else if (type != model::fsNone) {
      chains.emplace_back(type, number);
    }
  }
  // Clusters and chains are collected first and handed over together, so the return on an invalid
  // cluster leaves the data reset.
  FDataModel.SafetyData().Initialize(FDataModel.Clusters(), clusters, chains);
}

// ---- node coordinates ----

void TBaseResultLoader::ReadNodePoint(geometry::TVrkPointRec& point, const TDblBlockView& block,
                                      std::int64_t index) const {
  // The index counts points from 0. In 2D, index 4 reads values 8 and 9 into X and Y, and Z keeps
  // what the caller put there.
  const int coordinates = GetCoordinateCount();
  double* target[3] = {&point.X, &point.Y, &point.Z};
  for (int k = 0; k < coordinates && k < 3; ++k) {
    const std::int64_t at = index * coordinates + k;
    if (at < 0 || at >= block.Count()) {
      block.Get(at);  // reports the read past the end
      continue;
    }
    *target[k] = block.Values()[static_cast<std::size_t>(at)];
  }
}

void TBaseResultLoader::ReadUpdatedCoordinates() {
  if (FXXXBinFile == nullptr || HasErrors()) return;
  const TDblBlockView block = StepBlocks().Doubles("PHICUMS", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  const std::int64_t coordinates = GetCoordinateCount();
  // The block covers all nodes of the model, also those that a filter leaves out of the loops
  // below.
  if (block.Count() != coordinates * FDataModel.Nodes().Count()) {
    AddError(runtime::Format(runtime::TranslateUiText("The %s block contains invalid number of elements."),
                             {block.QualifiedName()}));
    return;
  }
  // A node whose ID lies beyond the node count has no values in the block.
  bool inRange = true;
  FDataModel.ForEachFilteredNode([&](model::TNode& node) {
    // The flag limits the report to the first bad node, since the lambda cannot end the loop. All
    // nodes are checked before any is changed.
    if (inRange && (node.ID() < 1 || node.ID() > FDataModel.Nodes().Count())) {
      AddError(InvalidNodeText(node.ID(), block.QualifiedName()));
      inRange = false;
    }
  });
  if (!inRange) return;
  FDataModel.ForEachFilteredNode([&](model::TNode& node) {
    geometry::TVrkPointRec point{0, 0, 0};
    // Node IDs start at 1 and block positions at 0, so node 5 reads point 4. The place in the
    // block follows from the ID, not from the order of the visit.
    ReadNodePoint(point, block, node.ID() - 1);
    node.SetUpdatedCoord(point);
  });
}

void TBaseResultLoader::SetSafetyUpdatedCoordinates() {
  if (FDataModel.CalcInfo().UpdatedMesh) {
    ReadUpdatedCoordinates();
    return;
  }
  // Without an updated mesh the nodes go back to their original position, which replaces any
  // position stored for another step.
  FDataModel.ForEachFilteredNode([](model::TNode& node) { node.SetUpdatedCoord(node.Coord()); });
}

void TBaseResultLoader::UpdateNodeCoordinates() {
  // Must come first: the choice between the safety and the displacement path below reads the
  // calculation info that this call brings up to date.
  FDataModel.UpdateCalcInfo();
  if (FDataModel.CalcInfo().IsSafety()) {
    SetSafetyUpdatedCoordinates();
    return;
  }
  const bool updatedMesh = FDataModel.CalcInfo().UpdatedMesh;
  // The total displacements have to be in this buffer before the call, because they are added here
  // and not read from the file.
  const TBufNodeVectorData* displacements = updatedMesh ? &FResultData.GetVectorContourBuffer(model::ctUtot) : nullptr;
  const std::size_t held = displacements != nullptr ? displacements->NodeBuffer().size() : 0;
  // Without displacements every node's updated position becomes its Coord:
  // nothing to do while no node stores one (the passes of the steps after
  // the first read every node to find none changed).
  if (displacements == nullptr && !model::TNode::AnyUpdatedCoordStored()) return;
  auto update = [&](model::TNode& node) {
    geometry::TVrkPointRec p = node.Coord();
    // The buffer is tested for three numbers per node ID: node 10 uses entries 30 to 32, so at
    // least 33 must be held. A node beyond that gets its plain Coord.
    if (displacements != nullptr && node.ID() >= 0 && 3 * static_cast<std::size_t>(node.ID()) + 2 < held)
      p = p + displacements->GetVector(node.ID());
    node.SetUpdatedCoord(p);
  };
  // A node filter's list may name a node twice: one by one. Otherwise every
  // node is updated on its own, on all cores.
  if (FDataModel.SoilSetUp().FilteredNodes() != nullptr) {
    FDataModel.ForEachFilteredNode(update);
    return;
  }
  model::TNodeList& nodes = FDataModel.Nodes();
  buffer_detail::ForClaimedRanges("Updated node positions", nodes.Count(), [&](int first, int last) {
    // Both ends of a range are included, hence the <=. Each call of update reads the shared
    // displacements and sets the position of just the node it is given.
    for (int i = first; i <= last; ++i) update(nodes[i]);
  });
}

void TBaseResultLoader::ClearPlasticPointHistory(int count) {
  for (const model::TSoilElem* element : FDataModel.SoilElementList()) {
    if (element == nullptr || element->IsFiltered()) continue;
    // The count comes from the caller and not from the element, so a null answer for a point is
    // passed over.
    for (int j = 0; j < count; ++j)
      if (model::TStressPoint* point = element->GetStressPoint(j)) point->SetIPLHistory({});
  }
}

}  // namespace vrk::results
