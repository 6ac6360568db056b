/*
 * Reads the input blocks in five steps, of which the first fills the general information and the
 * later ones add to it or feed the structure builder. Each step returns at once when an error is
 * already listed, so a bad count stops what depends on it. The order matters: the interface
 * thicknesses are checked against NumIntEl, which the first step sets.
 */
#include "results/loaders/inp_loader.h"

#include "model/phases/gen_info.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

void TINPLoader::ReadBlocks() {
  ReadGeneralData();
  ReadGeneralValues();
  ReadInterfaceClusters();
  ReadInterfaceThicknesses();
  ReadFixedAnchors();
}

void TINPLoader::ReadGeneralData() {
  if (HasErrors()) return;
  TBlockAccess blocks = Blocks();
  // All three are checked before anything is set, so that each problem is
  // named.
  const TIntBlockView counter = blocks.Ints("COUNTER");
  // The size rule is applied only to a block that is there, so that an absent one is not reported
  // a second time for its size.
  if (counter.Present()) counter.RequireCount(7);
  const TIntBlockView generalI = blocks.Ints("GENERAL");
  if (generalI.Present()) generalI.RequireCount(4);
  const TDblBlockView generalR = blocks.Doubles("GENERAL");
  if (generalR.Present()) generalR.RequireCount(2);
  if (HasErrors()) return;

  model::TGenInfo& info = DataModel().GenInfo();
  info.NumSeg = 1;
  info.NrSoilElements = counter.Get(0);
  info.NrNodes = counter.Get(1);
  info.NumIntEl = counter.Get(2);
  info.NTot2D = counter.Get(3);
  info.NrNodesPerElement = generalI.Get(0);
  info.NrStressPointsPerElement = generalI.Get(3);
  info.NrMaterialPointsPerElement = -1;
  info.AnalysisType = model::atUndefined;
  // In a 2D project 3 selects plane strain and 4 axisymmetry; another value, or a 3D project,
  // leaves the type undefined.
  if (!DataModel().Is3D()) {
    if (generalI.Get(1) == 3) info.AnalysisType = model::atPlaneStrain;
    if (generalI.Get(1) == 4) info.AnalysisType = model::atAxisymmetric;
  }
  info.GravityAngle = generalR.Get(0);
  info.WWater = generalR.Get(1);
  const TDblBlockView gravity = blocks.Doubles("GRAVITY", TBlockNeed::Optional);
  if (gravity.Count() >= 1) info.Gravity = gravity.Get(0);
  const TDblBlockView accel = blocks.Doubles("ACCEL__", TBlockNeed::Optional);
  // Both components are needed: a block with a single value leaves the two accelerations as they
  // were.
  if (accel.Count() >= 2) {
    info.AccelerationX = accel.Get(0);
    info.AccelerationY = accel.Get(1);
  }

  // The buffers of every step are sized by this count: it must be the
  // element family's own.
  const int family = StressPointsOfElementFamily(DataModel().Is3D(), info.NrNodesPerElement);
  if (family > 0 && info.NrStressPointsPerElement != family)
    generalI.ReportInvalidValue(3,
                                runtime::Format(runtime::TranslateUiText("elements of %d nodes have %d stress points"),
                                                {info.NrNodesPerElement, family}));

  const int nodes = info.NrNodesPerElement;
  // A 6-node element gets 3 side nodes and 4 side stress points, a 15-node one 5 and 8. A count
  // other than 3, 6 or 15 falls through to 3 and 8.
  info.NrSideNodes = nodes == 3 ? 2 : nodes == 15 ? 5 : 3;
  info.NrSideStressPoints = nodes == 3 || nodes == 6 ? 4 : 8;
}

void TINPLoader::ReadGeneralValues() {
  if (HasErrors()) return;
  TBlockAccess blocks = Blocks();
  const TDblBlockView values = blocks.Doubles("GENVALU", TBlockNeed::Optional);
  // A GENVALU block of the wrong size ends the step before the declination is read; an absent one
  // does not.
  if (values.Present() && !values.RequireCount(10)) return;
  const TDblBlockView additional = blocks.Doubles("ADDITIO", TBlockNeed::Optional);
  if (additional.Present() && additional.RequireCount(10)) DataModel().GenInfo().Declination = additional.Get(0);
}

void TINPLoader::ReadInterfaceClusters() {
  if (HasErrors()) return;
  const TIntBlockView clusters = Blocks().Ints("INTERFA", TBlockNeed::Optional);
  if (!clusters.HasValues()) return;
  // The first value tells how many follow: a 5 asks for at least 6 values. The cast comes before
  // the addition, so the largest 32-bit count cannot overflow.
  if (!clusters.RequireAtLeast(static_cast<std::int64_t>(clusters.Get(0)) + 1)) return;
  DataModel().StructureBuilder().Set2dInterfaceClusters(clusters.Values());
}

void TINPLoader::ReadInterfaceThicknesses() {
  if (HasErrors()) return;
  const TDblBlockView thickness = Blocks().Doubles("INTFACE", TBlockNeed::Optional);
  if (!thickness.HasValues()) return;
  // One thickness per interface element, by the count from COUNTER.
  if (!thickness.RequireCount(DataModel().GenInfo().NumIntEl)) return;
  DataModel().StructureBuilder().SetInterfaceVThickness(thickness.Values());
}

void TINPLoader::ReadFixedAnchors() {
  if (HasErrors()) return;
  const TDblBlockView anchors = Blocks().Doubles("FIXEDAN", TBlockNeed::Optional);
  // The values are handed over with no size rule applied here.
  if (anchors.Present()) DataModel().StructureBuilder().SetFixedAnchorData(anchors.Values());
}

}  // namespace vrk::results
