#pragma once
// Project and phase loaders: the general data of a project (title, comment,
// units) and its list of calculation phases, read before any model data.
// Both come from the project information file (or, when that is missing,
// from the project file read as one); for the preview of intermediate
// results the phase list comes from the calculation kernel's log instead.
// Loaders answer false for missing or unreadable files and raise only for a
// phase that names an unknown parent ("Invalid start phase %d.").

#include <functional>
#include <memory>
#include <string>

#include "files/project/project_dir.h"
#include "model/phases/phase_data.h"
#include "objectmodel/graphic.h"

namespace vrk::files {

struct TProjectData {
  std::string UnitLength;
  std::string UnitForce;
  std::string UnitTime;
  std::string UnitTemperature;
  std::string UnitMass;
  std::string UnitEnergy;
  std::string UnitPower;
  std::string Title;
  std::string Comment;
};

// The project interface of the in-house results library: the step range of
// a phase entry. Installed by the library's binding; absent otherwise.
class IResultsLibraryProject {
 public:
  virtual ~IResultsLibraryProject() = default;
  virtual int FirstStep(int phaseIndex) = 0;
  virtual int LastStep(int phaseIndex) = 0;
};
// Makes the library's project interface for a directory (is3D 1 or 0); nil
// when the library or its project file is not there.
using TResultsLibraryProjectFactory =
    std::function<std::unique_ptr<IResultsLibraryProject>(TProjectDir& projectDir, int is3D)>;
void SetResultsLibraryProjectFactory(TResultsLibraryProjectFactory factory);

class TPhaseLoader {
 public:
  explicit TPhaseLoader(TProjectDir& projectDir);
  virtual ~TPhaseLoader();
  // Appends one phase per phase entry of the project information; answers
  // whether a file was read.
  virtual bool DoLoadPhases(model::TPhaseDataList& phaseDataList);

 protected:
  // The phase record of one entry of the project information file.
  struct TEntry;
  std::unique_ptr<model::TPhaseData> BuildPhase(const TEntry& entry, int entryIndex);
  bool LoadFromInformationFile(const std::string& fileName, model::TPhaseDataList& phaseDataList);

  TProjectDir& FProjectDir;
  std::unique_ptr<IResultsLibraryProject> FRodkinProject;
};

// The one phase whose intermediate results are being previewed, from step 1
// to the kernel log's step count.
class TPhaseLoaderFromLog : public TPhaseLoader {
 public:
  using TPhaseLoader::TPhaseLoader;
  bool DoLoadPhases(model::TPhaseDataList& phaseDataList) override;
};

class TProjectLoaderAbs {
 public:
  explicit TProjectLoaderAbs(TProjectDir& projectDir);
  virtual ~TProjectLoaderAbs();

  // Reads the general data into ProjectData; true on success.
  virtual bool Load() = 0;
  // Loads the project's preview picture; true when one was found.
  virtual bool LoadPreview() = 0;
  virtual bool HasDynamics() { return false; }

  // Fills the list through the phase loader, then resolves the parents.
  bool LoadPhases(model::TPhaseDataList& phaseDataList);
  void SetPhaseLoader(std::unique_ptr<TPhaseLoader> phaseLoader) { FPhaseLoader = std::move(phaseLoader); }

  const std::string& ErrorMessage() const { return FErrorMessage; }
  TProjectDir& ProjectDir() const { return FProjectDir; }
  const TProjectData& ProjectData() const { return FProjectData; }
  const objectmodel::TGraphic* Preview() const { return FPreview.get(); }

 protected:
  bool LoadGeneralData();
  bool LoadPreviewPicture();

  std::unique_ptr<TPhaseLoader> FPhaseLoader;
  std::string FErrorMessage;
  TProjectDir& FProjectDir;
  TProjectData FProjectData;
  std::unique_ptr<objectmodel::TGraphic> FPreview;
};

class TProjectLoader2DX : public TProjectLoaderAbs {
 public:
  using TProjectLoaderAbs::TProjectLoaderAbs;
  bool Load() override { return LoadGeneralData(); }
  bool LoadPreview() override { return LoadPreviewPicture(); }
  // Whether a phase is a dynamic one (calculation type 4 or 10).
  bool HasDynamics() override;
};

class TProjectLoader3DX : public TProjectLoaderAbs {
 public:
  using TProjectLoaderAbs::TProjectLoaderAbs;
  bool Load() override { return LoadGeneralData(); }
  bool LoadPreview() override { return LoadPreviewPicture(); }
};

class TProjectLoaderDispencer {
 public:
  // The loader for the directory's project kind; nil for a kind this viewer
  // has no loader for. The caller owns the loader.
  static std::unique_ptr<TProjectLoaderAbs> GetProjectLoader(TProjectDir& projectDir);
};

}  // namespace vrk::files
