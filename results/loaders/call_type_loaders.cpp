/*
 * Runs the load sequences of the result views, one loader class for each kind of view. A Load sets
 * step and phase, then reads input, mesh and materials, has the data model process the mesh, and
 * goes on to results where the view has them. A Reload keeps the mesh, resets the model and reads
 * the results again. The mesh comes from LoadRodkinMesh or LoadMesh, depending on LibraryBacked()
 * in most loaders. The steps share the data model and one problem list, and HasProblems() between
 * them decides whether the sequence goes on.
 */
#include "results/loaders/call_type_loaders.h"

#include "files/project/phase_results.h"
#include "files/project/project_dir.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_loader.h"
#include "results/loaders/result_2d_loader.h"
#include "results/store/result_data.h"
#include "runtime/translation.h"

namespace vrk::results {

namespace {

// A model opened without a step (its generated mesh) has no result
// quantity to show: a result view reopened there answers "No results"
// instead of querying buffers no step filled.
void MarkNoStepResults(TDataModel& dataModel) {
  TResultGroupSet all;
  // The upper bound is included, and the value 0 is never put into the set.
  for (int group = 1; group <= kMaxResultGroup; ++group) all.Include(static_cast<TResultGroup>(group));
  dataModel.ResultData().SetResultGroupsNotPresent(all);
}

}  // namespace

// ---- 2D ----

bool TDataLoader2DGeneratedMesh::Load(int /*step*/, int /*phase*/) {
  // A step of -1 stands for "no step" here; the step and phase arguments are ignored.
  FDataModel.SetStep(-1);
  FDataModel.SetWFile(0);
  FDataModel.SetLFile(0);
  return Guarded([&] {
    ClearProblems();
    if (!LoadInput()) return false;
    if (LibraryBacked()) {
      LoadRodkinMesh();
    } else {
      LoadMesh();
    }
    // The return values of the mesh calls are not used above, so a failed mesh is noticed through
    // the problem list. This has to happen before materials and results build on the mesh.
    if (HasProblems()) return false;
    if (!LoadMaterials()) return false;
    FDataModel.ProcessAfterMeshLoaded();
    LoadResults();
    if (HasProblems()) return false;
    FDataModel.ProcessAfterResultsLoaded();
    // Runs last, so that this load's final word is that no result group is present.
    MarkNoStepResults(FDataModel);
    return true;
  });
}

bool TDataLoader2DCalculationPreview::Load(int /*step*/, int phase) {
  FDataModel.SetStep(-1);
  SetPhase(phase);
  return Guarded([&] {
    ClearProblems();
    if (!LoadInput()) return false;
    if (LibraryBacked()) {
      LoadRodkinMesh();
    } else {
      LoadMesh();
    }
    if (HasProblems()) return false;
    if (!LoadMaterialsWithRetry()) return false;
    FDataModel.ProcessAfterMeshLoaded();
    LoadResults();
    if (HasProblems()) return false;
    FDataModel.ProcessAfterResultsLoaded();
    // A cluster without material is shown, not refused.
    SoilTest();
    return true;
  });
}

bool TDataLoader2DCalculationPreview::Reload(int step, int phase) {
  if (step == FDataModel.Step()) return true;
  // The requested step serves only for the comparison above; the model is set to -1 whichever step
  // was asked for.
  FDataModel.SetStep(-1);
  SetPhase(phase);
  return Guarded([&] {
    ClearProblems();
    if (!LoadMaterials()) return false;
    ResetForReload();
    LoadResults();
    if (HasProblems()) return false;
    FDataModel.ProcessAfterReLoaded();
    SoilTest();
    return true;
  });
}

bool TDataLoader2DCalculationResults::Load(int step, int phase) {
  FDataModel.SetStep(step);
  SetPhase(phase);
  return Guarded([&] {
    // Comes before ClearProblems, so lines recorded by a failing LoadSNN stay for the caller,
    // while those of a successful one are dropped.
    if (!LoadSNN()) return false;
    ClearProblems();
    if (!LoadInput()) return false;
    if (LibraryBacked()) {
      LoadRodkinMesh();
    } else {
      LoadMesh();
    }
    if (HasProblems()) return false;
    if (!LoadMaterialsWithRetry()) return false;
    FDataModel.ProcessAfterMeshLoaded();
    LoadResults();
    // ProcessAfterResultsLoaded runs here even when the results left problems, but SoilTest does
    // not. Lines that SoilTest adds make the load answer false, unlike in the preview.
    if (!Backed()) {
      if (!HasProblems()) SoilTest();
      FDataModel.ProcessAfterResultsLoaded();
    }
    return !HasProblems();
  });
}

bool TDataLoader2DCalculationResults::Reload(int step, int phase) {
  if (step == FDataModel.Step()) return true;
  // Read before step and phase are set, so that the comparison below sees the value of the former
  // load.
  const int formerWFile = FDataModel.WFile();
  FDataModel.SetStep(step);
  SetPhase(phase);
  return Guarded([&] {
    if (!LoadSNN()) return false;
    ClearProblems();
    // Materials are read again only on a change: moving between two steps of phase 3 keeps them,
    // going on to phase 4 loads them.
    if (phase != formerWFile && !LoadMaterials()) return false;
    ResetForReload();
    LoadResults();
    if (HasProblems()) return false;
    FDataModel.ProcessAfterReLoaded();
    if (!Backed()) SoilTest();
    return !HasProblems();
  });
}

bool TDataLoader2DCalculationResults::LoadPhaseResults(files::TPhaseResults& phaseResults) {
  return Guarded([&] {
    ClearProblems();
    // One loader serves all steps and gathers their errors, so a step with errors does not stop
    // those after it.
    TResult2DLoader loader(FProjectDir, FDataModel);
    const objectmodel::TVrkIntegerList& steps = phaseResults.Steps();
    for (int i = 0; i < steps.Count(); ++i) {
      // A step without a result object is skipped and leaves no message.
      if (files::TStepResult* stepResult = phaseResults.GetStepResults(steps.Get(i))) {
        loader.LoadStepResults(*stepResult);
      }
    }
    MergeLoadProblems(loader.ErrorText());
    return !HasProblems();
  });
}

// ---- 3D ----

bool TDataLoader3DGeneratedMesh::Load(int /*step*/, int phase) {
  FDataModel.SetStep(-1);
  SetPhase(phase);
  return Guarded([&] {
    ClearProblems();
    // Unlike the 2D loaders, this one reads the input only when the library does not supply the
    // mesh; LoadMesh must come after it.
    if (LibraryBacked()) {
      LoadRodkinMesh();
    } else if (LoadInput()) {
      LoadMesh();
    }
    if (HasProblems()) return false;
    if (!LoadMaterials()) return false;
    FDataModel.ProcessAfterMeshLoaded();
    LoadResults();
    if (HasProblems()) return false;
    FDataModel.ProcessAfterResultsLoaded();
    MarkNoStepResults(FDataModel);
    return !HasProblems();
  });
}

bool TDataLoader3DPreview::Load(int /*step*/, int phase) {
  FDataModel.SetStep(-1);
  SetPhase(phase);
  return Guarded([&] {
    ClearProblems();
    if (LibraryBacked()) {
      LoadRodkinMesh();
    } else if (LoadInput()) {
      LoadMesh();
    }
    if (HasProblems()) return false;
    if (!LoadMaterialsWithRetry()) return false;
    FDataModel.ProcessAfterMeshLoaded();
    LoadResults();
    if (HasProblems()) return false;
    FDataModel.ProcessAfterResultsLoaded();
    SoilTest();
    return !HasProblems();
  });
}

bool TDataLoader3DPreview::Reload(int step, int phase) {
  if (step == FDataModel.Step()) return true;
  SetPhase(phase);
  // The 2D preview goes back to -1 at this point, whereas this one takes over the requested step.
  FDataModel.SetStep(step);
  // Kept in a variable so that the closing line below is added once, after whatever was recorded,
  // no matter which step failed.
  const bool reloaded = Guarded([&] {
    ClearProblems();
    if (!LoadMaterials()) return false;
    ResetForReload();
    LoadResults();
    if (HasProblems()) return false;
    FDataModel.ProcessAfterReLoaded();
    SoilTest();
    return true;
  });
  if (!reloaded) {
    // The separator matches the other lines of the list (CR LF).
    SetProblems(LoadProblems() + "\r\n" + runtime::TranslateUiText("The data model is not reinitialized."));
  }
  return reloaded;
}

bool TDataLoader3DCalculationResults::Load(int step, int phase) {
  // File work started by an earlier Reload may still be running on its worker; it is waited for
  // before the model is changed.
  WaitForFilesAhead();
  // Cleared here as well as after LoadSNN, so that a failing LoadSNN does not leave its lines
  // behind those of an earlier load.
  ClearProblems();
  FDataModel.SetStep(step);
  SetPhase(phase);
  return Guarded([&] {
    if (!LoadSNN()) return false;
    ClearProblems();
    if (LibraryBacked()) {
      LoadRodkinMesh();
    } else if (LoadInput()) {
      LoadMesh();
    }
    if (HasProblems()) return false;
    if (!LoadMaterialsWithRetry()) return false;
    FDataModel.ProcessAfterMeshLoaded();
    LoadStepResultsChecked(step, true);
    if (HasProblems()) return false;
    FDataModel.ProcessAfterResultsLoaded();
    if (!Backed()) SoilTest();
    return !HasProblems();
  });
}

bool TDataLoader3DCalculationResults::Reload(int step, int phase) {
  if (step == FDataModel.Step()) return true;
  const int formerPhase = FDataModel.Phase();
  FDataModel.SetStep(step);
  SetPhase(phase);
  return Guarded([&] {
    if (!LoadSNN()) return false;
    ClearProblems();
    if (phase != formerPhase && !LoadMaterials()) return false;
    // The step's files are opened on a worker while the results are reset,
    // and closed there after the step's read.
    struct TEndAhead {
      TDataLoader3DCalculationResults& Loader;
      // Covers an exception between opening and the explicit call below. On the normal path
      // EndFilesAhead therefore runs twice, and the second call must stay harmless.
      ~TEndAhead() { Loader.EndFilesAhead(); }
    } endAhead{*this};
    // Started after the materials, so a failure there opens no files, and after the guard exists,
    // so the files are ended on every way out.
    OpenFilesAhead();
    ResetForReload();
    LoadStepResultsChecked(step, false);
    // Called here rather than left to the guard, so that the files are ended before the model is
    // processed.
    EndFilesAhead();
    if (!HasProblems()) {
      FDataModel.ProcessAfterReLoaded();
      if (!Backed()) SoilTest();
    }
    return !HasProblems();
  });
}

bool TDataLoader3DCalculationResults::LoadPhaseResults(files::TPhaseResults& phaseResults) {
  WaitForFilesAhead();
  return Guarded([&] {
    ClearProblems();
    const objectmodel::TVrkIntegerList& steps = phaseResults.Steps();
    // A backed model gets its step data from the binding, which writes into phaseResults; no
    // TResult3DLoader is made and no problem text is merged.
    if (Backed()) {
      if (IRodkinBinding* binding = GetRodkinBinding()) {
        for (int i = 0; i < steps.Count(); ++i)
          binding->LoadCalculationInfoRodkin(FDataModel, steps.Get(i), phaseResults);
      }
      return true;
    }
    TResult3DLoader loader(FProjectDir, FDataModel);
    for (int i = 0; i < steps.Count(); ++i) {
      if (files::TStepResult* stepResult = phaseResults.GetStepResults(steps.Get(i))) {
        loader.LoadStepResults(*stepResult);
      }
    }
    MergeLoadProblems(loader.ErrorText());
    return !HasProblems();
  });
}

void TDataLoader3DCurveResults::ApplyRodkinResults() {
  IRodkinBinding* binding = GetRodkinBinding();
  // The binding is tested for null before it is asked for results. If a condition fails, the
  // method leaves the model alone and records nothing.
  if (!LibraryBacked() || !binding || !binding->HasRodkinResults(FDataModel)) return;
  binding->ApplyResultsToDataModel(FDataModel);
  // Uses the model's current step, so SetStep must have run before; Load and Reload both do that
  // first.
  binding->LoadCalculationInfoRodkin(FDataModel, FDataModel.Step());
}

bool TDataLoader3DCurveResults::Load(int step, int phase) {
  // Stands in the list until ClearProblems, so a failing LoadSNN cannot end with an empty list.
  SetProblems(runtime::TranslateUiText("The data model is not initialized."));
  FDataModel.SetStep(step);
  SetPhase(phase);
  return Guarded([&] {
    if (!LoadSNN()) return false;
    ClearProblems();
    // The name is kept in a member because Reload reads results from the same file without
    // building it again. It must be set before LoadRodkinResults below.
    if (TDataLoaderToggles::OutputRodkin) FRodkinMeshAndResultsFileName = ConstructRodkinMesh(6);
    if (LibraryBacked()) {
      LoadRodkinMesh();
    } else {
      if (!LoadInput()) return false;
      if (!LoadMesh()) return false;
    }
    if (HasProblems()) return false;
    if (!LoadMaterials()) return false;
    FDataModel.ProcessAfterMeshLoaded();
    if (LibraryBacked()) LoadRodkinResults(FRodkinMeshAndResultsFileName);
    LoadResults();
    if (HasProblems()) return false;
    // Applied after LoadResults and its check, so the binding's results go on top of a model that
    // loaded without problems, and before the final processing.
    ApplyRodkinResults();
    FDataModel.ProcessAfterResultsLoaded();
    return true;
  });
}

bool TDataLoader3DCurveResults::Reload(int step, int phase) {
  if (step == FDataModel.Step()) return true;
  const int formerPhase = FDataModel.Phase();
  FDataModel.SetStep(step);
  SetPhase(phase);
  return Guarded([&] {
    ClearProblems();
    if (phase != formerPhase && !LoadMaterials()) return false;
    ResetForReload();
    // Relies on the file name that an earlier Load stored; this method does not set it.
    if (LibraryBacked()) LoadRodkinResults(FRodkinMeshAndResultsFileName);
    LoadResults();
    if (HasProblems()) return false;
    ApplyRodkinResults();
    FDataModel.ProcessAfterReLoaded();
    return true;
  });
}

bool TDataLoader3DGenerateLine::Load(int /*step*/, int phase) {
  FDataModel.SetStep(-1);
  SetPhase(phase);
  return Guarded([&] {
    ClearProblems();
    if (!LoadInput()) return false;
    if (!LoadMesh()) return false;
    if (!LoadMaterials()) return false;
    FDataModel.ProcessAfterMeshLoaded();
    if (HasProblems()) return false;
    // Runs although no results were read, so the model passes through the same closing step as in
    // the other loads.
    FDataModel.ProcessAfterResultsLoaded();
    FDataModel.SwitchOnAllStructures();
    MarkNoStepResults(FDataModel);
    return true;
  });
}

}  // namespace vrk::results
