#include "results/loaders/zin_loader.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vrk::results {

void TZinLoader::ReadBlocks() {
  ReadGeneralData();
  ReadInterfaceThicknesses();
}

void TZinLoader::ReadGeneralData() {
  if (HasErrors()) return;
  // Each required block is checked before any is used, so one reading
  // reports every missing or malformed one.
  auto require = [this]<class T>(std::optional<T> values, std::size_t count, const char* qualifiedName) {
    if (!values) {
      AddError(InterimUnableToFind(qualifiedName));
    } else if (values->size() != count) {
      AddError(InterimWrongSize(qualifiedName));
      values.reset();
    }
    return values;
  };
  const auto counter = require(InterimInts(*FBinFile, "COUNTER"), 7, "ZIN.COUNTERI");
  const auto general = require(InterimInts(*FBinFile, "GENERAL"), 4, "ZIN.GENERALI");
  const auto generalR = require(InterimDoubles(*FBinFile, "GENERAL"), 2, "ZIN.GENERALR");
  const auto count3D = InterimInts(*FBinFile, "COUNT3D");
  if (count3D && count3D->size() < 7) AddError(InterimWrongSize("ZIN.COUNT3DI"));
  if (HasErrors()) return;

  model::TGenInfo& genInfo = FDataModel->GenInfo();
  const bool is3D = FDataModel->Is3D();
  const std::vector<std::int32_t>& c = *counter;
  const std::vector<std::int32_t>& g = *general;
  genInfo.NumSeg = 1;
  genInfo.NrSoilElements = c[0];
  genInfo.NrNodes = c[1];
  // The kernel swaps these two counts between its 2D and 3D forms.
  genInfo.NumIntEl = is3D ? c[4] : c[2];
  genInfo.NTot2D = c[3];
  genInfo.NumClus2D = count3D ? (*count3D)[6] / genInfo.NumSeg : 0;
  genInfo.NrNodesPerElement = g[0];
  genInfo.NrSideNodes = g[1] == 0 ? 3 : g[1];
  genInfo.NrStressPointsPerElement = g[3];
  genInfo.WWater = (*generalR)[1];
  genInfo.AnalysisType = model::atUndefined;
  if (!is3D && g[1] == 3) genInfo.AnalysisType = model::atPlaneStrain;
  if (!is3D && g[1] == 4) genInfo.AnalysisType = model::atAxisymmetric;

  const auto zCoordinates = InterimDoubles(*FBinFile, "ZCOOR3D");
  FDataModel->SetRedundantNumberOfSegments(
      zCoordinates ? (static_cast<std::int32_t>(zCoordinates->size()) - 1) / 2 : 0);
  const auto gravity = InterimDoubles(*FBinFile, "GRAVITY");
  if (gravity && gravity->size() == 1) genInfo.Gravity = (*gravity)[0];
}

void TZinLoader::ReadInterfaceThicknesses() {
  if (HasErrors()) return;
  // The mesh file may hand its own thicknesses later; they replace these.
  if (const auto thicknesses = InterimDoubles(*FBinFile, "FSINTFA"))
    FDataModel->StructureBuilder().SetInterfaceVThickness(*thicknesses);
}

}  // namespace vrk::results
