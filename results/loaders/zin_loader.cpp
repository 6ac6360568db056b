#include "results/loaders/zin_loader.h"

#include <cstdint>

#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

void TZinLoader::ReadBlocks() {
  ReadGeneralData();
  ReadInterfaceThicknesses();
}

void TZinLoader::ReadGeneralData() {
  if (HasErrors()) return;
  const TBlockAccess blocks = Blocks();
  // Every required block is checked before any is used, so one reading
  // reports each missing or malformed one.
  auto required = [](const auto& view, int count) {
    if (view.Present()) view.RequireCount(count);
    return view;
  };
  const TIntBlockView counter = required(blocks.Ints("COUNTER"), 7);
  const TIntBlockView general = required(blocks.Ints("GENERAL"), 4);
  const TDblBlockView generalR = required(blocks.Doubles("GENERAL"), 2);
  const TIntBlockView count3D = blocks.Ints("COUNT3D", TBlockNeed::Optional);
  if (count3D.Present()) count3D.RequireAtLeast(7);
  if (HasErrors()) return;

  model::TGenInfo& genInfo = DataModel().GenInfo();
  const bool is3D = DataModel().Is3D();
  genInfo.NumSeg = 1;
  genInfo.NrSoilElements = counter.Get(0);
  genInfo.NrNodes = counter.Get(1);
  // The kernel swaps these two counts between its 2D and 3D forms.
  genInfo.NumIntEl = is3D ? counter.Get(4) : counter.Get(2);
  genInfo.NTot2D = counter.Get(3);
  genInfo.NumClus2D = count3D.Present() ? count3D.Get(6) / genInfo.NumSeg : 0;
  genInfo.NrNodesPerElement = general.Get(0);
  genInfo.NrSideNodes = general.Get(1) == 0 ? 3 : general.Get(1);
  genInfo.NrStressPointsPerElement = general.Get(3);
  // The buffers of every step are sized by this count: it must be the
  // element family's own.
  const int family = StressPointsOfElementFamily(is3D, genInfo.NrNodesPerElement);
  if (family > 0 && genInfo.NrStressPointsPerElement != family)
    general.ReportInvalidValue(3,
                               runtime::Format(runtime::TranslateUiText("elements of %d nodes have %d stress points"),
                                               {genInfo.NrNodesPerElement, family}));
  genInfo.WWater = generalR.Get(1);
  genInfo.AnalysisType = model::atUndefined;
  if (!is3D && general.Get(1) == 3) genInfo.AnalysisType = model::atPlaneStrain;
  if (!is3D && general.Get(1) == 4) genInfo.AnalysisType = model::atAxisymmetric;

  const TDblBlockView zCoordinates = blocks.Doubles("ZCOOR3D", TBlockNeed::Optional);
  DataModel().SetRedundantNumberOfSegments(zCoordinates.Present() ? (zCoordinates.Count() - 1) / 2 : 0);
  const TDblBlockView gravity = blocks.Doubles("GRAVITY", TBlockNeed::Optional);
  if (gravity.Count() == 1) genInfo.Gravity = gravity.Get(0);
}

void TZinLoader::ReadInterfaceThicknesses() {
  if (HasErrors()) return;
  // The mesh file may hand its own thicknesses later; they replace these.
  const TDblBlockView thicknesses = Blocks().Doubles("FSINTFA", TBlockNeed::Optional);
  if (thicknesses.Present()) DataModel().StructureBuilder().SetInterfaceVThickness(thicknesses.Values());
}

}  // namespace vrk::results
