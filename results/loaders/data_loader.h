#pragma once
// TDataLoader: fills the data model of an opened project with everything a
// view needs for one step (calculation settings, input, mesh, materials and
// step results). GetDataLoader picks the class for the model's dimension
// and kind of call; Load runs once, Reload on every change of step or
// phase, LoadResultGroups when a view needs quantities not loaded yet and
// LoadPhaseResults for the table of all steps.
//
// Every operation answers whether it succeeded; the reasons of a failure
// are the lines of LoadProblems (newest first, CR LF between lines).
// Missing or damaged files never raise. Load, Reload and LoadResultGroups
// turn an allocation failure into "Not enough memory to load this model."
// and false, and OutOfMemory tells that it was one; other exceptions of
// the data model pass to the caller.
//
// The data model, the project folder and the material list are not owned
// and must outlive the loader. One thread at a time.

#include <memory>
#include <new>
#include <optional>
#include <string>

#include "materials/base/material_colors.h"
#include "results/loaders/files_opened_ahead.h"
#include "results/loaders/sf4_loader.h"
#include "results/store/result_groups.h"

namespace vrk::files {
class TPhaseResults;
class TProjectDir;
}  // namespace vrk::files

namespace vrk::materials {
class TVrkMaterialList;
}

namespace vrk::results {

class TDataModel;
class TBaseloader;
class TStepFileNames;

// The in-house results library as the data loaders reach it. Until a
// binding is set (SetRodkinBinding), no model is library-backed and these
// calls are never made.
class IRodkinBinding {
 public:
  virtual ~IRodkinBinding() = default;
  // Builds the library's mesh for the project folder, call type, phase
  // name and dimension flag and hands it to the data model; answers the
  // file it was built from, empty when none was built.
  virtual std::string ConstructRodkinMesh(files::TProjectDir& projectDir, TDataModel& dataModel, int callType) = 0;
  // Builds the mesh of the data model from the library's mesh; an error
  // text, empty on success.
  virtual std::string LoadRodkinMesh(TDataModel& dataModel) = 0;
  // Opens the library's results of "fileName" for the model's phase, call
  // type and step into the result store.
  virtual void LoadRodkinResults(TDataModel& dataModel, const std::string& fileName) = 0;
  // Whether the result store holds a results interface of the library.
  virtual bool HasRodkinResults(TDataModel& dataModel) = 0;
  virtual void ApplyResultsToDataModel(TDataModel& dataModel) = 0;
  // Fills the calculation information and reached values of the step.
  virtual void LoadCalculationInfoRodkin(TDataModel& dataModel, int step) = 0;
  virtual void LoadCalculationInfoRodkin(TDataModel& dataModel, int step, files::TPhaseResults& phaseResults) = 0;
};

// The hidden toggles of the loaders, off by default; the results unit sets
// them from the hidden settings at start-up (OutputRodkin together with the
// binding, rodkin_binding.h).
struct TDataLoaderToggles {
  static bool OutputRodkin;        // OUTPUT_RODKIN
  static bool OutputKnowsFsdFile;  // OUTPUT_KNOWS_FSD_FILE
};

// Process-wide: the binding stays the caller's; null removes it.
void SetRodkinBinding(IRodkinBinding* binding);
IRodkinBinding* GetRodkinBinding();

// Process-wide: the colours of the user's colour table by slot, installed by
// the layer that owns the colour table (empty: none). After a material load
// of a pt2DKindA or pt2DKindB project the structure materials get the
// colours of their kinds of structure from it; without one they keep the
// colours of the material file.
void SetStructureMaterialSlotColors(materials::TSlotColorFunc slotColor);

class TDataLoader {
 public:
  TDataLoader(TDataModel& dataModel, files::TProjectDir& projectDir);
  virtual ~TDataLoader();
  TDataLoader(const TDataLoader&) = delete;
  TDataLoader& operator=(const TDataLoader&) = delete;

  // A new loader for the data model's dimension and call type. Raises
  // runtime::ERuntimeError "No implementation" for call type 9 in 2D and
  // "Unexpected CallType: %d" for a call type no loader serves.
  static std::unique_ptr<TDataLoader> GetDataLoader(TDataModel& dataModel, files::TProjectDir& projectDir);

  // The list the materials are read into (cleared first); without one, a
  // material load only checks that the material file is there.
  void SetMaterialList(materials::TVrkMaterialList* materialList) { FMaterialList = materialList; }

  const std::string& LoadProblems() const { return FLoadProblems; }
  // Whether the last operation failed because memory ran out.
  bool OutOfMemory() const { return FOutOfMemory; }

  virtual bool Load(int step, int phase) = 0;
  // The base answers true and loads nothing.
  virtual bool Reload(int step, int phase);
  // The base answers false with "No implementation for Loading the Phase
  // Results.".
  virtual bool LoadPhaseResults(files::TPhaseResults& phaseResults);
  // Loads the groups of the current step; when that left no problem the
  // data model processes them. Starts from an empty problem list.
  bool LoadResultGroups(TResultGroupSet resultGroups);
  // The calculation-control file of the phase into the calculation
  // settings and step count. What a file set is kept with the file's bytes
  // and set again, without reading its blocks, while the phase's file is
  // the same and holds the same bytes.
  bool LoadSNN();

 protected:
  virtual bool LoadInput() = 0;
  virtual bool LoadMesh() = 0;
  virtual void LoadResultGroupFiles(TResultGroupSet resultGroups) = 0;
  virtual void LoadPhaseSettings() = 0;
  virtual void LoadResults() = 0;

  void AddLoadProblem(const std::string& text);
  void MergeLoadProblems(const std::string& errorText);
  void ClearProblems() { FLoadProblems.clear(); }
  void SetProblems(std::string text) { FLoadProblems = std::move(text); }
  bool HasProblems() const { return !FLoadProblems.empty(); }

  // Loads the block file with the loader; true on success, else the
  // loader's messages and "Could not read %s" in front are problems.
  bool LoadBlockFile(TBaseloader& loader);
  bool LoadMaterials();
  bool LoadMaterialsWithRetry();
  // A problem for each structure with a node the files left unset (a node
  // number that names no node of the mesh): "Node 1 of structure 3 of type
  // 4 is not set". The data model's steps and the views take every node of
  // a structure as set; every call type runs this after the mesh and after
  // a step's structures were built. Answers whether all were set.
  bool CheckStructureNodes();
  void LoadRodkinMesh();
  void ResetForReload();
  void SetPhase(int phase);
  // The soil test: false, with the soil message as LoadProblems, when a
  // soil cluster has no material.
  bool SoilTest();
  bool LibraryBacked() const;
  bool Backed() const;
  // Runs "sequence" and turns an allocation failure into the memory
  // message and false.
  template <class F>
  bool Guarded(F&& sequence) {
    FOutOfMemory = false;
    try {
      const bool done = sequence();
      if (!done) AddLeftOutElementNote();
      return done;
    } catch (const std::bad_alloc&) {
      FOutOfMemory = true;
      FLoadProblems = NotEnoughMemoryText();
      return false;
    }
  }
  static std::string NotEnoughMemoryText();
  // The note of an element the mesh was read without, in front of the
  // problems of a failed load (which may be a count it misses).
  void AddLeftOutElementNote();

  TDataModel& FDataModel;
  files::TProjectDir& FProjectDir;
  materials::TVrkMaterialList* FMaterialList = nullptr;

 private:
  std::string FLoadProblems;
  bool FOutOfMemory = false;
  struct TKeptSNN {
    std::string FileName;
    std::string Bytes;
    TSNNSettings Settings;
  };
  std::optional<TKeptSNN> FKeptSNN;
};

class TDataLoader2D : public TDataLoader {
 public:
  using TDataLoader::TDataLoader;

 protected:
  bool LoadInput() override;
  bool LoadMesh() override;
  void LoadResultGroupFiles(TResultGroupSet resultGroups) override;
  void LoadPhaseSettings() override;
  void LoadResults() override;
};

class TDataLoader3D : public TDataLoader {
 public:
  using TDataLoader::TDataLoader;
  ~TDataLoader3D() override;

 protected:
  bool LoadInput() override;
  bool LoadMesh() override;
  void LoadResultGroupFiles(TResultGroupSet resultGroups) override;
  void LoadPhaseSettings() override;
  void LoadResults() override;
  std::string ConstructRodkinMesh(int callType);
  void LoadRodkinResults(const std::string& fileName);
  // Results of the step for the 3D calculation-results loader; a missing
  // step file gives the long form (Load) or only "Could not read %s".
  void LoadStepResultsChecked(int step, bool longMissingMessage);
  // Starts opening, on a worker, the files the next LoadResults of the data
  // model's step opens; that call takes them and hands them back to be
  // closed on a worker. EndFilesAhead has the ones it did not take closed
  // there too; the next reading of a file of the project (WaitForFilesAhead)
  // or the loader's end waits for the closing.
  void OpenFilesAhead();
  void EndFilesAhead();
  void WaitForFilesAhead();

 private:
  std::unique_ptr<TFilesOpenedAhead> FFilesAhead;
  // The names of the files of the step change under way, from
  // OpenFilesAhead to EndFilesAhead.
  std::unique_ptr<TStepFileNames> FStepNames;
};

// Formats of the shared messages.
std::string CouldNotReadText(const std::string& path);

}  // namespace vrk::results
