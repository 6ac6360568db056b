// Loads, prescribed displacements, water loads and the structure data that
// the step and load files carry (anchor nodes and geometry, prestress,
// connections, reaction forces) of a 2D step.
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "files/binary_file.h"
#include "geometry/point.h"
#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "model/structures/structure_lines.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result2d_reader_support.h"
#include "results/loaders/result2d_structure_reader.h"
#include "runtime/translation.h"

namespace vrk::results {

using namespace reader2d;
using geometry::TVrkPointRec;
using model::TStructureForces;

namespace {

constexpr double kZeroTolerance = 1e-12;

bool IsZeroVector(const TVrkPointRec& v) {
  return std::abs(std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z)) <= kZeroTolerance;
}
bool IsZeroValue(double value) { return std::abs(value) <= kZeroTolerance; }

// "block" has values and fewer than "needed": the size message.
bool ShortOptional(const TBlockValues<double>& block, std::int64_t needed) {
  return block.HasValues() && block.Count() < needed;
}

}  // namespace

// ---- loads ----

void TResult2DStructureReader::ReadLineLoads() {
  if (!Ready(FHost.LoadFile())) return;
  TDataModel& dataModel = FHost.DataModel();
  model::TStructureList& loads = dataModel.GetStructureTypeList(model::fsLineLoad);
  const std::int64_t n = loads.Count();
  const std::int64_t sideNodes = dataModel.GenInfo().NrSideNodes;
  const TBlockValues<double> input = Doubles(FHost.LoadFile(), "TRALOAD");
  if (!input.Present) return FHost.AddError(UnableToFind("LXX.TRALOADR"));
  if (input.Count() < 2 * sideNodes * n) return FHost.AddError(WrongSize("LXX.TRALOADR"));
  files::TBinaryFile* stepFile = FHost.StepFile();
  const int extra = stepFile != nullptr ? 0 : 2;
  const TBlockValues<double> previous = Doubles(stepFile, "FSLOA03");
  const TBlockValues<double> applied = Doubles(stepFile, "APLOAD3");
  const TBlockValues<double> dynamic = Doubles(stepFile != nullptr ? stepFile : FHost.LoadFile(), "DYLOAD3");
  if (ShortOptional(applied, 2 * sideNodes * n)) FHost.AddError(WrongSize("XXX.APLOAD3R"));
  if (ShortOptional(previous, 2 * sideNodes * n)) FHost.AddError(WrongSize("XXX.FSLOA03R"));
  if (ShortOptional(dynamic, (2 * sideNodes + extra) * n)) FHost.AddError(WrongSize("XXX.DYLOAD3R"));
  if (FHost.HasErrors()) return;
  // The sizes above cover S nodes a load; a load with more nodes must still
  // find its values inside the blocks.
  std::int64_t needed = 0, neededDynamic = 0;
  for (model::TStructure* load : loads) {
    needed += 2 * load->Forces().Count();
    neededDynamic += 2 * load->Forces().Count() + extra;
  }
  if (input.Count() < needed) return FHost.AddError(WrongSize("LXX.TRALOADR"));
  if (ShortOptional(applied, needed)) return FHost.AddError(WrongSize("XXX.APLOAD3R"));
  if (ShortOptional(previous, needed)) return FHost.AddError(WrongSize("XXX.FSLOA03R"));
  if (ShortOptional(dynamic, neededDynamic)) return FHost.AddError(WrongSize("XXX.DYLOAD3R"));
  int p = 0, q = 0;
  for (model::TStructure* load : loads) {
    bool allZero = true;
    for (TStructureForces& f : load->Forces()) {
      f.SetResultVector(TStructureForces::rtvLoad, {input[p], input[p + 1], 0});
      if (applied.HasValues()) f.SetResultVector(TStructureForces::rtvAppliedLoad, {applied[p], applied[p + 1], 0});
      if (previous.HasValues()) f.SetResultVector(TStructureForces::rtvPrevLoad, {previous[p], previous[p + 1], 0});
      if (dynamic.HasValues()) f.SetResultVector(TStructureForces::rtvDynamicLoad, {dynamic[q], dynamic[q + 1], 0});
      allZero = allZero && IsZeroVector(f.GetResultVector(TStructureForces::rtvLoad)) &&
                IsZeroVector(f.GetResultVector(TStructureForces::rtvAppliedLoad)) &&
                IsZeroVector(f.GetResultVector(TStructureForces::rtvDynamicLoad));
      p += 2;
      q += 2;
    }
    q += extra;
    load->SetEnabled(!allZero);
  }
}

void TResult2DStructureReader::ReadPointLoads() {
  TDataModel& dataModel = FHost.DataModel();
  if (dataModel.ResultData().IsRodkin() || !Ready(FHost.LoadFile())) return;
  model::TStructureList& loads = dataModel.GetStructureTypeList(model::fsPointLoad);
  const int n = loads.Count();
  TBlockValues<double> withMoments = Doubles(FHost.StepFile(), "FSLOAD1");
  if (!withMoments.Present) withMoments = Doubles(FHost.LoadFile(), "FSLOAD1");
  if (withMoments.Present && withMoments.Count() == 3 * n) return ReadPointLoadsWithMoments(withMoments.Values);

  const TBlockValues<double> input = Doubles(FHost.LoadFile(), "NFORCES");
  if (!input.Present) return FHost.AddError(UnableToFind("LXX.NFORCESR"));
  if (input.Count() < 2 * n) return FHost.AddError(WrongSize("LXX.NFORCESR"));
  files::TBinaryFile* source = FHost.StepFile() != nullptr ? FHost.StepFile() : FHost.LoadFile();
  const TBlockValues<double> applied = Doubles(source, "APLOAD1");
  const TBlockValues<double> dynamic = Doubles(source, "DYLOAD1");
  const TBlockValues<double> moments = Doubles(FHost.LoadFile(), "NMOMENT");
  if (ShortOptional(applied, 2 * n)) FHost.AddError(WrongSize("XXX.APLOAD1R"));
  if (ShortOptional(dynamic, 2 * n)) FHost.AddError(WrongSize("XXX.DYLOAD1R"));
  // One moment a load: a shorter block would be read past its end.
  if (moments.Present && moments.Count() < n) FHost.AddError(WrongSize("LXX.NMOMENTR"));
  if (FHost.HasErrors()) return;
  for (int i = 0; i < n; ++i) {
    model::TStructure* load = loads.Items(i);
    if (load->Forces().Count() == 0) continue;
    TStructureForces& f = load->Forces()[0];
    f.SetResultVector(TStructureForces::rtvLoad, {input[i], input[i + n], 0});
    if (applied.HasValues()) f.SetResultVector(TStructureForces::rtvAppliedLoad, {applied[i], applied[i + n], 0});
    if (dynamic.HasValues())
      f.SetResultVector(TStructureForces::rtvDynamicLoad, {dynamic[2 * i], dynamic[2 * i + 1], 0});
    f.SetResult(TStructureForces::rtMxx, moments.Present ? moments[i] : 0.0);
    load->SetEnabled(!(IsZeroVector(f.GetResultVector(TStructureForces::rtvLoad)) &&
                       IsZeroVector(f.GetResultVector(TStructureForces::rtvAppliedLoad)) &&
                       IsZeroVector(f.GetResultVector(TStructureForces::rtvDynamicLoad)) &&
                       IsZeroValue(f.GetResult(TStructureForces::rtMxx))));
  }
}

void TResult2DStructureReader::ReadPointLoadsWithMoments(const std::vector<double>& block) {
  model::TStructureList& loads = FHost.DataModel().GetStructureTypeList(model::fsPointLoad);
  const int n = loads.Count();
  files::TBinaryFile* stepFile = FHost.StepFile();
  const TBlockValues<double> applied = Doubles(stepFile, "APLOAD1");
  const TBlockValues<double> previous = Doubles(stepFile, "FSLOA01");
  const TBlockValues<double> dynamic = Doubles(stepFile, "DYLOAD1");
  // An existing but empty block ends the reader silently, as a wrong size
  // ends it with a message.
  for (const TBlockValues<double>* extra : {&applied, &previous, &dynamic}) {
    if (!extra->Present) continue;
    const char* name = extra == &applied ? "APLOAD1" : extra == &previous ? "FSLOA01" : "DYLOAD1";
    if (!CheckBlockSize(FHost, "XXX", *extra, name, 3, n, true)) return;
  }
  for (int i = 0; i < n; ++i) {
    model::TStructure* load = loads.Items(i);
    if (load->Forces().Count() == 0) continue;
    TStructureForces& f = load->Forces()[0];
    f.SetResultVector(TStructureForces::rtvLoad, {block[3 * i], block[3 * i + 1], 0});
    f.SetResult(TStructureForces::rtMoment, block[3 * i + 2]);
    if (applied.Present) {
      f.SetResultVector(TStructureForces::rtvAppliedLoad, {applied[3 * i], applied[3 * i + 1], 0});
      f.SetResult(TStructureForces::rtAppliedMoment, applied[3 * i + 2]);
    }
    if (previous.Present) {
      f.SetResultVector(TStructureForces::rtvPrevLoad, {previous[3 * i], previous[3 * i + 1], 0});
      f.SetResult(TStructureForces::rtPrevMoment, previous[3 * i + 2]);
    }
    if (dynamic.Present) {
      f.SetResultVector(TStructureForces::rtvDynamicLoad, {dynamic[3 * i], dynamic[3 * i + 1], 0});
      f.SetResult(TStructureForces::rtDynamicMoment, dynamic[3 * i + 2]);
    }
    // This layout keeps its moments in the moment slots it writes, so those
    // decide with the vectors whether the load acts.
    const bool allZero = IsZeroVector(f.GetResultVector(TStructureForces::rtvLoad)) &&
                         IsZeroVector(f.GetResultVector(TStructureForces::rtvAppliedLoad)) &&
                         IsZeroVector(f.GetResultVector(TStructureForces::rtvDynamicLoad)) &&
                         IsZeroValue(f.GetResult(TStructureForces::rtMoment)) &&
                         IsZeroValue(f.GetResult(TStructureForces::rtAppliedMoment)) &&
                         IsZeroValue(f.GetResult(TStructureForces::rtDynamicMoment));
    load->SetEnabled(!allZero);
  }
}

void TResult2DStructureReader::ReadPointLoadNodes() {
  if (!Ready(FHost.StepFile())) return;
  TDataModel& dataModel = FHost.DataModel();
  model::TStructureList& loads = dataModel.GetStructureTypeList(model::fsPointLoad);
  const TBlockValues<std::int32_t> block = Integers(FHost.StepFile(), "NFORCES");
  if (!block.HasValues()) return;
  if (block.Count() != loads.Count() + 2) return FHost.AddError(WrongSize("XXX.NFORCESI"));
  for (int i = 0; i < loads.Count(); ++i)
    if (ResolveNode(dataModel.Nodes(), block[i + 2]) == nullptr)
      return FHost.AddError(InvalidNode(block[i + 2], "XXX.NFORCESI"));
  for (int i = 0; i < loads.Count(); ++i) {
    model::TStructure* load = loads.Items(i);
    const std::int32_t v = block[i + 2];
    model::TNode* first = load->FirstNode();
    if (first != nullptr && first->ID() == v) continue;
    if (load->NodeCount() == 0) continue;
    load->SetNode(0, ResolveNode(dataModel.Nodes(), v));
    if (load->Forces().Count() > 0) load->Forces()[0].SetNodeID(v);
  }
}

void TResult2DStructureReader::ReadPrescribedDisplacements() {
  if (!Ready(FHost.LoadFile())) return;
  TDataModel& dataModel = FHost.DataModel();
  const TBlockValues<double> block = Doubles(FHost.LoadFile(), "DISPLA2");
  if (!block.HasValues()) return;
  const int triples = block.Count() / 3;
  const auto skipped = [](double value) { return std::abs(value) > 1e19 || std::abs(value) < 1e-10; };
  for (int i = 0; i < triples; ++i) {
    if (skipped(block[3 * i + 1]) && skipped(block[3 * i + 2])) continue;
    const std::int32_t node = NodeNumberFromDouble(block[3 * i]);
    if (ResolveNode(dataModel.Nodes(), node) == nullptr) return FHost.AddError(InvalidNode(node, "LXX.DISPLA2R"));
  }
  dataModel.StructureList().RemoveFromList(model::fsPrediscDispl);
  TReactionRecords records;
  for (int i = 0; i < triples; ++i) {
    const double x = block[3 * i + 1];
    const double y = block[3 * i + 2];
    if (skipped(x) && skipped(y)) continue;
    const std::int32_t nodeID = NodeNumberFromDouble(block[3 * i]);
    auto structure = std::make_unique<model::TStructurePrescribedDispl>(i + 1, 1);
    structure->SetNode(0, ResolveNode(dataModel.Nodes(), nodeID));
    TStructureForces& record = structure->Forces().Add(nodeID);
    record.SetResultVector(TStructureForces::rtvPrescribedDisplacement, {x, y, 1e20});
    // A node named twice keeps the reaction record of its last displacement.
    records[nodeID] = &record;
    dataModel.StructureList().Add(std::move(structure));
  }
  ReadReactionForces(records);
}

void TResult2DStructureReader::ReadReactionForces(const TReactionRecords& records) {
  if (!Ready(FHost.StepFile())) return;
  const TBlockValues<double> forces = Doubles(FHost.StepFile(), "BFORCES");
  const TBlockValues<std::int32_t> nodes = Integers(FHost.StepFile(), "BFORCES");
  if (!forces.Present || !nodes.Present) return;
  if (forces.Count() != 2 * nodes.Count())
    return FHost.AddError(runtime::TranslateUiText("Wrong size of XXX.BFORCESI and XXX.BFORCESR"));
  for (int k = 0; k < nodes.Count(); ++k) {
    const auto found = records.find(nodes[k]);
    if (found == records.end()) continue;
    found->second->SetResultVector(TStructureForces::rtvReactionForce, {forces[2 * k], forces[2 * k + 1], 0});
  }
}

namespace {

// The water loads of "g" chain entries of "sideNodes" nodes each.
bool BuildWaterLoadsChecked(IResult2DReaderHost& host, std::vector<std::int32_t> chain,
                            const TBlockValues<std::int32_t>& integers, int nodeStart,
                            const TBlockValues<double>& forces, int sideNodes, std::string_view argument) {
  const std::int64_t count = static_cast<std::int64_t>(chain.size()) * sideNodes;
  if (nodeStart + count > integers.Count() || count > forces.Count()) {
    host.AddError(WrongSize(argument));
    return false;
  }
  TDataModel& dataModel = host.DataModel();
  std::vector<std::int32_t> nodes(integers.Values.begin() + nodeStart, integers.Values.begin() + nodeStart + count);
  for (std::int32_t node : nodes)
    if (node > dataModel.Nodes().Count() || node < 1) {
      host.AddError(WrongSize(argument));
      return false;
    }
  std::vector<double> values(forces.Values.begin(), forces.Values.begin() + count);
  dataModel.StructureBuilder().BuildWaterLoads2D(sideNodes, chain, nodes, values);
  return true;
}

}  // namespace

void TResult2DStructureReader::ReadWaterLoads() {
  TDataModel& dataModel = FHost.DataModel();
  if (dataModel.ResultData().IsRodkin() || FHost.HasErrors()) return;
  if (FHost.StepFile() == nullptr) return ReadWaterLoadsFromWaterFile();
  const TBlockValues<std::int32_t> integers = Integers(FHost.StepFile(), "BOUNDWP");
  const TBlockValues<double> forces = Doubles(FHost.StepFile(), "BOUNDWP");
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  if (!integers.Present || !forces.Present || sideNodes <= 0) return;
  const int g = integers.Count() / sideNodes;
  if (g == 0) return;
  std::vector<std::int32_t> chain(static_cast<std::size_t>(g));
  for (int i = 0; i < g; ++i) chain[static_cast<std::size_t>(i)] = i;
  BuildWaterLoadsChecked(FHost, std::move(chain), integers, 0, forces, sideNodes, "XXX.BOUNDWPI");
}

void TResult2DStructureReader::ReadWaterLoadsFromWaterFile() {
  if (!Ready(FHost.WaterFile())) return;
  TBlockValues<std::int32_t> integers = Integers(FHost.WaterFile(), "PRBNDWP");
  TBlockValues<double> forces = Doubles(FHost.WaterFile(), "PRBNDWP");
  if (!integers.Present || !forces.Present) {
    integers = Integers(FHost.WaterFile(), "BOUNDWP");
    forces = Doubles(FHost.WaterFile(), "BOUNDWP");
  }
  const int sideNodes = FHost.DataModel().GenInfo().NrSideNodes;
  if (!integers.Present || !forces.Present || sideNodes <= 0) return;
  int c = 0;
  while (c < integers.Count() && integers[c] != -1) ++c;
  if (c == integers.Count() || c == 0) return;  // no -1: no water load
  std::vector<std::int32_t> chain(integers.Values.begin(), integers.Values.begin() + c);
  BuildWaterLoadsChecked(FHost, std::move(chain), integers, c + 1, forces, sideNodes, "WXX.BOUNDWPI");
}

// ---- structure data of the step and load files ----

void TResult2DStructureReader::ReadFixedAnchorNodes() {
  if (FHost.StepFile() == nullptr) return;
  TDataModel& dataModel = FHost.DataModel();
  const TBlockValues<std::int32_t> block = Integers(FHost.StepFile(), "FIXANCH");
  if (!block.Present) return;
  model::TStructureList& anchors = dataModel.GetStructureTypeList(model::fsFixedAnchor);
  // One node an anchor: a shorter block leaves every anchor as it was.
  if (block.Count() < anchors.Count()) return FHost.AddError(WrongSize("XXX.FIXANCHI"));
  for (int k = 0; k < anchors.Count(); ++k) {
    if (anchors.Items(k)->NodeCount() == 0) continue;
    anchors.Items(k)->SetNode(0, ResolveNode(dataModel.Nodes(), block[k]));
  }
}

void TResult2DStructureReader::ReadFixedAnchorGeometry() {
  TDataModel& dataModel = FHost.DataModel();
  if (!Ready(FHost.LoadFile()) || !dataModel.ShouldReadStructures()) return;
  model::TStructureList& anchors = dataModel.GetStructureTypeList(model::fsFixedAnchor);
  const TBlockValues<double> block = Doubles(FHost.LoadFile(), "FIXEDAN");
  if (!CheckBlockSize(FHost, "LXX", block, "FIXEDAN", 2, anchors.Count(), false)) return;
  for (int k = 0; k < anchors.Count(); ++k) {
    auto* anchor = dynamic_cast<model::TStructureFixedAnchor*>(anchors.Items(k));
    if (anchor == nullptr) continue;
    anchor->SetAngle(block[2 * k]);
    anchor->SetLength(block[2 * k + 1]);
  }
}

void TResult2DStructureReader::ReadAnchorPrestress() {
  TDataModel& dataModel = FHost.DataModel();
  if (!Ready(FHost.LoadFile()) || !dataModel.ShouldReadStructures()) return;
  const TBlockValues<std::int32_t> switches = Integers(FHost.LoadFile(), "PRESTRE");
  const TBlockValues<double> values = Doubles(FHost.LoadFile(), "PRESTRE");
  if (!switches.HasValues() || !values.HasValues()) return;
  model::TStructureList& fixed = dataModel.GetStructureTypeList(model::fsFixedAnchor);
  model::TStructureList& nodeToNode = dataModel.GetStructureTypeList(model::fsNodeToNodeAnchor);
  const int a = fixed.Count();
  const int b = nodeToNode.Count();
  if (switches.Count() != a + b || values.Count() != a + b) return FHost.AddError(WrongSize("LXX.PRESTRE_(I/R)"));
  for (int k = 0; k < a + b; ++k) {
    model::TStructure* anchor = k < a ? fixed.Items(k) : nodeToNode.Items(k - a);
    anchor->SetPreStress(switches[k] != 0 ? values[k] : 0.0);
  }
}

void TResult2DStructureReader::ReadConnections() {
  if (!Ready(FHost.LoadFile())) return;
  files::TBinaryFile* load = FHost.LoadFile();
  files::TBinaryFile* step = FHost.StepFile();
  const TBlockValues<std::int32_t> data = Integers(load, "CONNECE");
  const TBlockValues<std::int32_t> freedom = Integers(load, "CONNEC2");
  const TBlockValues<double> parameters = Doubles(load, "CONNEC2");
  const TBlockValues<double> rotations = Doubles(step, "ROT_ROT");
  const TBlockValues<double> moments = Doubles(step, "ROTSPRM");
  if (!CheckBlockSize(FHost, "LXX", data, "CONNECE", 4, -1, false)) return;
  const int m = data.Count() / 4;
  CheckBlockSize(FHost, "LXX", freedom, "CONNEC2", 3, m, false);
  CheckBlockSize(FHost, "LXX", parameters, "CONNEC2", 3, m, false);
  CheckBlockSize(FHost, "XXX", rotations, "ROT_ROT", 6, m, false);
  CheckBlockSize(FHost, "XXX", moments, "ROTSPRM", 1, m, false);
  if (FHost.HasErrors()) return;
  const auto optional = [](const TBlockValues<double>& block) -> std::optional<std::span<const double>> {
    if (!block.Present) return std::nullopt;
    return std::span<const double>(block.Values);
  };
  TDataModel& dataModel = FHost.DataModel();
  const bool built =
      dataModel.StructureBuilder().BuildConnections2D(data.Values, freedom.Values, parameters.Values,
                                                      optional(rotations), optional(moments));
  dataModel.SetStructureExists(model::fsHingePoint, built);
}

}  // namespace vrk::results
