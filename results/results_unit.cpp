#include "results/results_unit.h"

#include "files/files_unit.h"
#include "materials/materials_unit.h"
#include "model/model_unit.h"
#include "objectmodel/class_table.h"
#include "objectmodel/hidden_toggles.h"
#include "objectmodel/list_converters.h"
#include "results/centerlines/center_line.h"
#include "results/centerlines/center_line_criteria.h"
#include "results/centerlines/center_line_definitions.h"
#include "results/centerlines/center_line_persisters.h"
#include "results/crosssections/cross_section_line.h"
#include "results/datamodel/entity_proxy.h"
#include "results/loaders/data_loader.h"
#include "results/providers/derived_structure_providers.h"
#include "results/providers/register_providers.h"
#include "results/rodkin/delay_load.h"
#include "results/rodkin/rodkin_binding.h"
#include "results/rodkin/rodkin_tools.h"
#include "results/store/data_provider_registry.h"
#include "results/store/data_query_context.h"
#include "results/store/result_filter.h"
#include "results/store/rodkin_data_providers.h"
#include "runtime/logging.h"

namespace vrk::results {

namespace {

// The proxy with material shares the type name "Entity"; stored data and
// commands create the plain proxy by it.
const objectmodel::TClassTableEntry kClasses[] = {&TEntityProxy::StaticClass,
                                                  &TCenterLine::StaticClass,
                                                  &TObservableCenterLines::StaticClass,
                                                  &TCenterLineCriteriaObject::StaticClass,
                                                  &TCenterLineCriteriaObjects::StaticClass,
                                                  &TSFCenterLineDataObject::StaticClass,
                                                  &TSFCenterLineCylindricalObject::StaticClass};

const objectmodel::TObjectToListConverter* gCriteriaObjectsConverter = nullptr;

// The phase loader's step ranges come from the in-house results library
// while OUTPUT_RODKIN is on.
std::unique_ptr<files::IResultsLibraryProject> MakeRodkinPhaseProject(files::TProjectDir& projectDir, int is3D) {
  std::unique_ptr<rodkin::TRodkinProjectInterface> project;
  rodkin::TRodkinTools::ConstructRodkinProjectInterface(projectDir, project, is3D != 0);
  return project;
}

void InitialiseResults() {
  SetDelayLoadHook(&GeneralDelayLoadHook);
  rodkin::InstallRodkinDelayLoadHook();
  files::SetResultsLibraryProjectFactory(&MakeRodkinPhaseProject);
  rodkin::InstallRodkinDataLoaderBinding();
  TDataLoaderToggles::OutputKnowsFsdFile = objectmodel::HiddenSettingEnabled("OUTPUT_KNOWS_FSD_FILE");
  TCrossSectionLineToggles::ReadHiddenToggles();
  RegisterCenterLineTypeNames();
  objectmodel::RegisterClassTable(kClasses);
  gCriteriaObjectsConverter = objectmodel::TObjectToListConverters::Register(std::make_unique<TOLCCriteriaObjects>());
  RegisterCenterLinePersisters();
  RegisterCenterLineDefinitionClasses();
  RegisterProviderClasses();
  TResultFilter::SetDoNotFilterAnisotropicNonUDSMStateParams(
      objectmodel::HiddenSettingEnabled("DO_NOT_FILTER_ANISOTROPIC_NON_UDSM_STATE_PARAMS"));
  TDerivedStructureNodeDataProvider::SetSubgradeReactionResults(
      objectmodel::HiddenSettingEnabled("SUBGRADE_REACTION_RESULTS"));
  // Read once: every query context copies the start-up value.
  const bool returnDefault = objectmodel::HiddenSettingEnabled("OUTPUT_GETDATA_RETURN_DEFAULT_ON_ERROR");
  SetReturnDefaultOnAllExceptionsAtStartUp(returnDefault);
  // The switch hides every failing query behind a default value, so say
  // once that it is on.
  if (returnDefault)
    runtime::LogInfo("OUTPUT_GETDATA_RETURN_DEFAULT_ON_ERROR is on: failing result queries return their default value");
}

void FinaliseResults() {
  TDataProviderRegistry::Finalize();
  objectmodel::UnregisterClassTable(kClasses);
  UnregisterCenterLineDefinitionClasses();
  UnregisterCenterLinePersisters();
  objectmodel::TObjectToListConverters::Unregister(gCriteriaObjectsConverter);
  gCriteriaObjectsConverter = nullptr;
  TDataLoaderToggles::OutputKnowsFsdFile = false;
  rodkin::RemoveRodkinDataLoaderBinding();
  files::SetResultsLibraryProjectFactory(nullptr);
  rodkin::RemoveRodkinDelayLoadHook();
  SetDelayLoadHook(nullptr);
}

}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("results", {&model::LibraryUnit(), &materials::LibraryUnit(), &files::LibraryUnit()},
                             InitialiseResults, FinaliseResults);
  return unit;
}

}  // namespace vrk::results
