/*
 * Turns each request of the data loaders into calls of TRodkinTools and the mesh loader.
 * ConstructRodkinMesh leaves the mesh interface in the data model, where the later LoadRodkinMesh
 * works from it; LoadRodkinResults fills the result store, which HasRodkinResults and
 * ApplyResultsToDataModel then read. The binding has no fields of its own, so one process-wide
 * instance serves whatever data model is passed in, and the two free functions at the end register
 * and withdraw it.
 */
#include "results/rodkin/rodkin_binding.h"

#include <memory>

#include "files/project/phase_results.h"
#include "materials/base/material_queries.h"
#include "model/model_errors.h"
#include "objectmodel/hidden_toggles.h"
#include "results/datamodel/data_model.h"
#include "results/rodkin/rodkin_mesh_loader.h"
#include "results/rodkin/rodkin_tools.h"
#include "results/store/data_provider_registry.h"

namespace vrk::results::rodkin {

namespace {

// Built on first use and then kept at one address, which RemoveRodkinDataLoaderBinding compares to
// recognise its own binding.
TRodkinDataLoaderBinding& SharedRodkinDataLoaderBinding() {
  static TRodkinDataLoaderBinding binding;
  return binding;
}

// Null both when the store is empty and when it holds another type of results, because the cast
// checks the real type.
TRodkinResultsInterface* StoredRodkinResults(TDataModel& dataModel) {
  return dynamic_cast<TRodkinResultsInterface*>(dataModel.ResultData().RodkinResults().get());
}

}  // namespace

std::string TRodkinDataLoaderBinding::ConstructRodkinMesh(files::TProjectDir& projectDir, TDataModel& dataModel,
                                                          int callType) {
  std::shared_ptr<TRodkinMeshInterface> mesh;
  std::string fileName;
  const std::string phaseName = TRodkinTools::RodkinPhaseName(dataModel.Phase(), dataModel);
  // When no interface is built the answer is an empty file name, and SetRodkinMesh is not reached.
  if (!TRodkinTools::ConstructRodkinMeshInterface(projectDir, static_cast<model::TCallType>(callType), phaseName, mesh,
                                                  fileName, dataModel.Is3D()))
    return {};
  dataModel.SetRodkinMesh(std::move(mesh));
  return fileName;
}

std::string TRodkinDataLoaderBinding::LoadRodkinMesh(TDataModel& dataModel) {
  // The mesh takes the place of the mesh file, so what is wrong with it is
  // a problem of this load, as a damaged mesh file is.
  try {
    // The qualifier matters: the bare name would find this member, which takes the same argument
    // and would call itself without end.
    rodkin::LoadRodkinMesh(dataModel);
  } catch (const model::EModelError& error) {
    return error.what();
  }
  return {};
}

void TRodkinDataLoaderBinding::LoadRodkinResults(TDataModel& dataModel, const std::string& fileName) {
  std::shared_ptr<TRodkinResultsInterface> results;
  const std::string phaseName = TRodkinTools::RodkinPhaseName(dataModel.Phase(), dataModel);
  // On false neither the result store nor the provider registry is touched.
  if (!TRodkinTools::ConstructRodkinResultsInterface(fileName, phaseName, static_cast<int>(dataModel.CallType()),
                                                     dataModel.Step(), results, dataModel.Is3D()))
    return;
  dataModel.ResultData().SetRodkinResults(std::move(results));
  // The chains pick their library-backed providers when they are built.
  TDataProviderRegistry::ReInitialize();
}

bool TRodkinDataLoaderBinding::HasRodkinResults(TDataModel& dataModel) {
  return StoredRodkinResults(dataModel) != nullptr;
}

void TRodkinDataLoaderBinding::ApplyResultsToDataModel(TDataModel& dataModel) {
  TRodkinResultsInterface* results = StoredRodkinResults(dataModel);
  // Callers ask HasRodkinResults first; applying without stored results raises instead of leaving
  // the model silently unchanged.
  if (!results) throw model::EModelError("The result store holds no results of the in-house results library");
  const materials::TVrkMaterialList& materialList = dataModel.MaterialList();
  TRodkinTools::ApplyResultsToDataModel(*results, dataModel, [&materialList](const std::string& identification) {
    return materials::FindMaterialByIdentification(materialList, identification);
  });
}

void TRodkinDataLoaderBinding::LoadCalculationInfoRodkin(TDataModel& dataModel, int step) {
  TRodkinTools::LoadCalculationInfoRodkin(dataModel, step, dataModel.CalcInfo(), dataModel.Reached());
}

void TRodkinDataLoaderBinding::LoadCalculationInfoRodkin(TDataModel& dataModel, int step,
                                                         files::TPhaseResults& phaseResults) {
  files::TStepResult* stepResult = phaseResults.GetStepResults(step);
  // A step that is absent, or lacks either of the two records to fill, is skipped without an
  // error.
  if (!stepResult || !stepResult->CalcInfo() || !stepResult->Reached()) return;
  TRodkinTools::LoadCalculationInfoRodkin(dataModel, step, *stepResult->CalcInfo(), *stepResult->Reached());
}

void InstallRodkinDataLoaderBinding() {
  if (!objectmodel::HiddenSettingEnabled(kRodkinToggle)) {
    RemoveRodkinDataLoaderBinding();
    return;
  }
  TDataLoaderToggles::OutputRodkin = true;
  SetRodkinBinding(&SharedRodkinDataLoaderBinding());
}

void RemoveRodkinDataLoaderBinding() {
  TDataLoaderToggles::OutputRodkin = false;
  // A binding that someone else has set stays in place; the toggle goes off in either case.
  if (GetRodkinBinding() == &SharedRodkinDataLoaderBinding()) SetRodkinBinding(nullptr);
}

}  // namespace vrk::results::rodkin
