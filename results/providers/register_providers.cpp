#include "results/providers/register_providers.h"

#include "results/providers/atomic_soil_providers.h"
#include "results/providers/atomic_structure_point_providers.h"
#include "results/providers/atomic_structure_providers.h"
#include "results/providers/derived_soil_providers.h"
#include "results/providers/derived_structure_providers.h"
#include "results/providers/derived_water_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/store/rodkin_data_providers.h"

namespace vrk::results {

void RegisterProviderClasses() {
  RegisterDataProviderClass<TAtomicSoilDataProvider>("TAtomicSoilDataProvider");
  RegisterDataProviderClass<TAtomicSoilNodeDataProvider>("TAtomicSoilNodeDataProvider");
  RegisterDataProviderClass<TAtomicSoilStressPointDataProvider>("TAtomicSoilStressPointDataProvider");
  RegisterDataProviderClass<TAtomicStructureDataProvider>("TAtomicStructureDataProvider");
  RegisterDataProviderClass<TAtomicWaterLoadDataProvider>("TAtomicWaterLoadDataProvider");
  RegisterDataProviderClass<TAtomicStructureNodeDataProvider>("TAtomicStructureNodeDataProvider");
  RegisterDataProviderClass<TAtomicStructureStressPointDataProvider>("TAtomicStructureStressPointDataProvider");
  RegisterDataProviderClass<TDerivedPointDataProvider>("TDerivedPointDataProvider");
  RegisterDataProviderClass<TDerivedNodeDataProvider>("TDerivedNodeDataProvider");
  RegisterDataProviderClass<TDerivedDisplacementDataProvider>("TDerivedDisplacementDataProvider");
  RegisterDataProviderClass<TDerivedWaterDataProvider>("TDerivedWaterDataProvider");
  RegisterDataProviderClass<TDerivedFlowDataProvider>("TDerivedFlowDataProvider");
  RegisterDataProviderClass<TDerivedStressDataProvider>("TDerivedStressDataProvider");
  RegisterDataProviderClass<TDerivedStrainDataProvider>("TDerivedStrainDataProvider");
  RegisterDataProviderClass<TDerivedSoilDataProvider>("TDerivedSoilDataProvider");
  RegisterDataProviderClass<TDerivedStructureWaterDataProvider>("TDerivedStructureWaterDataProvider");
  RegisterDataProviderClass<TDerivedVectorFromScalarDataProvider>("TDerivedVectorFromScalarDataProvider");
  RegisterDataProviderClass<TDerivedStructureDataProvider>("TDerivedStructureDataProvider");
  RegisterDataProviderClass<TDerivedStructureNodeDataProvider>("TDerivedStructureNodeDataProvider");
  RegisterDataProviderClass<TRodkinNodeDataProvider<TAtomicSoilNodeDataProvider>>("TAtomicNodeDataProviderRodkin");
  RegisterDataProviderClass<TRodkinStressPointDataProvider<TAtomicSoilStressPointDataProvider>>(
      "TAtomicStressPointDataProviderRodkin");
  RegisterDataProviderClass<TAtomicMaterialPointDataProviderRodkin>("TAtomicMaterialPointDataProviderRodkin");
}

}  // namespace vrk::results
