#pragma once
// TProjectDir: the one place that knows how the files of a calculated
// project are named. A project is a project file beside its data folder; the
// data folder holds the input and mesh files, a result file per saved step,
// the load, water, calculation-control, material and entity files of each
// phase, the kernel log, the project information and the files this program
// writes itself. Callers ask for the full path of a file by kind (and phase
// or step number); the answer may name a file that does not exist, and the
// caller tests existence. Nothing here raises for a missing file.
//
// For the preview of intermediate results (omSyncToTemp) every file is read
// from a private copy in a temporary folder that the directory makes itself
// and removes with everything in it when it is destroyed.

#include <memory>
#include <string>
#include <string_view>

#include "files/project/project_filer.h"
#include "model/definitions/project_type.h"
#include "model/phases/phase_data.h"

namespace vrk::files {

enum TOperationMode { omNormal, omReadonly, omSyncToTemp };

// The path without a leading "\\?\" (the long-path prefix), for messages.
std::string RemoveLongPathPrefix(std::string_view path);

class TProjectDir : public model::IStepDataProbe {
 public:
  // "project" is the project file or a project file inside its data folder.
  // In omSyncToTemp the temporary folder is made inside "tempDir" (the
  // system's temporary folder when empty). Never raises for a missing or
  // foreign file: an unknown extension gives a directory of type ptUndefined.
  TProjectDir(std::string project, std::string tempDir, TOperationMode operationMode);
  ~TProjectDir() override;
  TProjectDir(const TProjectDir&) = delete;
  TProjectDir& operator=(const TProjectDir&) = delete;

  TProjectFiler* ProjectFiler() const { return FProjectFiler.get(); }
  model::TProjectType ProjectType() const { return FProjectType; }
  bool IsMPM() const { return FIsMPM; }
  TOperationMode OperationMode() const { return FOperationMode; }
  // The folder of the resolved project file, with a trailing delimiter.
  const std::string& Dir() const { return FDir; }
  // The private folder of omSyncToTemp; empty in the other modes.
  const std::string& TempDir() const { return FTempDir; }

  // From now on the numbered phase files are first looked for in their
  // ".calc" form.
  void ReadAfterCalculation() { FReadAfterCalculation = true; }
  void ForceDynamics() { FProjectType = model::pt2DKindB; }
  // Forgets the file in the project filer, then deletes it from disk. Does
  // nothing in omSyncToTemp.
  void DeleteFile(const std::string& fileName);

  // Project kinds from extensions of project files and data folders; the
  // comparison ignores case, and the first table position that matches wins.
  static bool DetermineProjectPropertiesFromFileExtension(std::string_view fileExtension,
                                                          model::TProjectType& projectType, bool& isMPM);
  static model::TProjectType DetermineProjectTypeFromFileExtension(std::string_view fileExtension);
  static bool DetermineIsProjectMPMFromFileExtension(std::string_view fileExtension);
  static bool DetermineProjectPropertiesFromDirectory(std::string_view projectDirectory,
                                                      model::TProjectType& projectType, bool& isMPM);
  static model::TProjectType DetermineProjectTypeFromDirectory(std::string_view projectDirectory);
  static bool DetermineIsProjectMPMFromDirectory(std::string_view projectDirectory);
  // The 2D kinds; every other kind counts as 3D where a dimension is needed.
  static bool IsProjectType2D(model::TProjectType projectType);

  bool StepDataExists(int step) override;
  bool PreviewDataExists(int phase);
  bool MeshExists(bool is2D);
  // The phase that the preview of intermediate results shows: value 0 of the
  // integer block "GENERAL" of the curve-result file; -1 when it cannot be
  // read.
  int PreviewIntermediateResultsPhaseID();

  // Files without a number.
  std::string Project();
  std::string HomeProject() const;
  std::string HomeProjectDir() const;
  std::string INP() { return Read(".inp"); }
  std::string MSH() { return Read(".msh"); }
  std::string ZIN() { return Read(".zin"); }
  std::string ZMS() { return Read(".zms"); }
  std::string FSD() { return Read(".fsd"); }
  std::string BrinmoOutput() { return Read(".BrinmoOutput"); }
  std::string SoilMesh() { return Read(".SoilMesh"); }
  std::string StructureMesh() { return Read(".StructureMesh"); }
  std::string DAT() { return ReadNamed("data", ".dat"); }
  std::string VMS() { return ReadNamed("data", ".vms"); }
  std::string OPI() { return Read(".opi"); }
  std::string LOG() { return Read(".log"); }
  std::string H00() { return Read(".h00"); }
  std::string CXX() { return Read(".cXX"); }
  std::string OTNL();
  std::string ITS() { return Read(".its"); }
  std::string KG() { return Read(".KG"); }
  std::string SXX() { return Read(".SXX"); }
  // Files this program changes: they live in the working folder.
  std::string GXX() { return Modify(FFileName, ".GXX"); }
  std::string ANT() { return Modify(FFileName, ".ant"); }
  std::string GXL() { return Modify(FFileName, ".gxl"); }
  std::string GPV() { return Modify(FFileName, ".gpv"); }
  std::string HIS() { return Modify(FFileName, ".his"); }
  std::string SIS() { return Modify(FFileName, ".sis"); }
  std::string CPS() { return Modify(FFileName, ".cps"); }
  std::string NSL() { return Modify(FFileName, ".nsl"); }
  std::string SVS() { return Modify(FFileName, ".SVS"); }
  std::string GetCenterLines(std::string_view fileExtension) { return Modify("centerlines", fileExtension); }
  // Where such a file is read from: the working folder's copy when there is
  // one, else the data folder's. Unlike the paths above, asking copies and
  // makes nothing, so that a project only looked at leaves its working
  // folder as it was. "extension" as above (".gxl").
  std::string WorkingFileToRead(std::string_view extension) { return Read(extension); }
  std::string CenterLinesToRead(std::string_view fileExtension) { return ReadNamed("centerlines", fileExtension); }

  // Numbered files.
  std::string GetXXX(int step);
  std::string GetStepFile(int step) { return GetXXX(step); }
  std::string GetNXX(int step) { return Read(".N", step); }
  std::string GetCNN(int phase) { return Read(".c", phase); }
  std::string GetLXX(int phase) { return AfterCalculation(".l", phase); }
  std::string GetPhaseFile(int step) { return GetLXX(step); }
  std::string GetWXX(int phase) { return AfterCalculation(".w", phase); }
  std::string GetSNN(int phase);
  std::string GetMAT(int phase);
  std::string GetEXX(int phase);
  std::string GetXXXCXX(int phase, int step);

  // Turns a path handed to the program (a project file, a file of its data
  // folder, a project file with "|" and a selector) into the project file,
  // a step or phase number and a kind of call. False when no project file
  // is found; "fileName" is then the full path and "callType" unchanged.
  static bool CanGetProjectFile(std::string& fileName, int& step, int& callType);
  // How far the project is calculated: 0 no project file, 1 no mesh, 3 mesh
  // without both files of phase 0, 4 and 5 the phase files, 6 results for
  // the call (call types 5, 10 and 11). For call types 3 and 4 "step" is a
  // phase number.
  static int CheckProjectStatus(const std::string& projectFile, int step, int callType);
  // The data folder a project file needs beside it ("name.v2dx" needs
  // "name.v2dxdat") when that folder is missing; empty when it is there,
  // when the file lies inside its data folder, or when the file is no
  // project file.
  static std::string MissingDataFolder(const std::string& projectFile);

 private:
  // The read rule: the file "name" with the extension (and number).
  std::string ReadNamed(std::string_view name, std::string_view extension, int number = -1);
  std::string Read(std::string_view extension, int number = -1) { return ReadNamed(FFileName, extension, number); }
  std::string Modify(std::string_view name, std::string_view extension);
  // The ".calc" form of a numbered phase file when it exists after the
  // calculation, else the plain form.
  std::string AfterCalculation(std::string_view extension, int phase);
  std::string TempCopy(std::string_view name, std::string_view extensionText, bool forWriting);

  std::unique_ptr<TProjectFiler> FProjectFiler;
  std::string FDir;
  bool FReadAfterCalculation = false;
  TOperationMode FOperationMode;
  std::string FTempDir;
  model::TProjectType FProjectType = model::ptUndefined;
  bool FIsMPM = false;
  std::string FFileName;
};

}  // namespace vrk::files
