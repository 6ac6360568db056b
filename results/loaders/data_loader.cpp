/*
 * Creates the loader that fits a model's dimension and call type, and supplies the loading steps
 * from which the derived loaders build their sequences. The steps write into one shared data model
 * and report failures in one shared problem text, so steps that answer nothing are judged by
 * whether that text is still empty. Control and material file names depend on the model's LFile,
 * so SetPhase has to run before LoadSNN and LoadMaterials. In 3D, OpenFilesAhead, LoadResults and
 * EndFilesAhead form a bracket around a step change, and other readings of result files first wait
 * for the files it opened.
 */
#include "results/loaders/data_loader.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <optional>

#include "files/materials/material_file_reader.h"
#include "files/project/project_dir.h"
#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "materials/client/output_material_client.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/block_access.h"
#include "results/loaders/call_type_loaders.h"
#include "results/loaders/files_opened_ahead.h"
#include "results/loaders/fsd_loader.h"
#include "results/loaders/inp_loader.h"
#include "results/loaders/msh_loader.h"
#include "results/loaders/result3d_loader.h"
#include "results/loaders/result_2d_loader.h"
#include "results/loaders/sf4_loader.h"
#include "results/loaders/udsm_param_file_reader.h"
#include "results/loaders/zin_loader.h"
#include "results/loaders/zms_loader.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

// When on, 3D loading opens no files ahead and LoadStepResultsChecked does not test for the step
// file.
bool TDataLoaderToggles::OutputRodkin = false;
bool TDataLoaderToggles::OutputKnowsFsdFile = false;

namespace {
// Borrowed and shared by every loader of the process. While it is null the Rodkin steps return
// without doing anything and without a problem.
IRodkinBinding* gDataLoaderRodkinBinding = nullptr;
materials::TSlotColorFunc gDataLoaderSlotColors;

// The error_code overload turns a file-system error into false, so a path that cannot be examined
// counts as missing. A folder of that name counts as missing too.
bool DataLoaderFileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The bytes of a regular file of at most 64 kB, nothing for another file
// or a failed read.
std::optional<std::string> SmallFileBytes(const std::string& fileName) {
  // 65536 bytes; a file of exactly this size is still accepted. A larger one is no error for
  // LoadSNN, which then reads it without keeping it.
  constexpr std::streamsize kLargest = 64 << 10;
  std::ifstream file(fileName, std::ios::binary | std::ios::ate);
  if (!file) return std::nullopt;
  // The file was opened at its end, so the position is its size; a failed query gives -1, which
  // the range test rejects.
  const std::streamsize size = file.tellg();
  if (size < 0 || size > kLargest) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  file.seekg(0);
  // A file that shrank after it was measured ends the read early and gives nothing. An empty file
  // passes and gives an empty string, which differs from no value.
  if (!file.read(bytes.data(), size)) return std::nullopt;
  // A file that grew while it was read is not the one measured.
  if (file.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
  return bytes;
}

// For these call types LoadSNN and LoadMaterials have the project folder run ReadAfterCalculation
// before they ask it for a file name.
bool IsAfterCalculationCallType(model::TCallType callType) {
  return callType == model::TCallType::CalculationResults || callType == model::TCallType::CurveResults ||
         callType == model::TCallType::PreviewIntermediateResults;
}
}  // namespace

void SetRodkinBinding(IRodkinBinding* binding) { gDataLoaderRodkinBinding = binding; }
IRodkinBinding* GetRodkinBinding() { return gDataLoaderRodkinBinding; }
void SetStructureMaterialSlotColors(materials::TSlotColorFunc slotColor) {
  gDataLoaderSlotColors = std::move(slotColor);
}

std::string CouldNotReadText(const std::string& path) {
  return runtime::Format(runtime::TranslateUiText("Could not read %s"), {files::RemoveLongPathPrefix(path)});
}

TDataLoader::TDataLoader(TDataModel& dataModel, files::TProjectDir& projectDir)
    : FDataModel(dataModel), FProjectDir(projectDir) {}

TDataLoader::~TDataLoader() = default;

// The dimension is tested first because the same number can mean different loaders: call type 6
// has a curve class of its own in 3D, while in 2D it shares the calculation-results class with 5,
// 10 and 11.
std::unique_ptr<TDataLoader> TDataLoader::GetDataLoader(TDataModel& dataModel, files::TProjectDir& projectDir) {
  const int callType = static_cast<int>(dataModel.CallType());
  if (dataModel.Is3D()) {
    switch (callType) {
      case 1: return std::make_unique<TDataLoader3DGeneratedMesh>(dataModel, projectDir);
      case 2: return std::make_unique<TDataLoader3DMeshPointSelection>(dataModel, projectDir);
      case 3:
      case 4: return std::make_unique<TDataLoader3DPreview>(dataModel, projectDir);
      case 5:
      case 10:
      case 11: return std::make_unique<TDataLoader3DCalculationResults>(dataModel, projectDir);
      case 6: return std::make_unique<TDataLoader3DCurveResults>(dataModel, projectDir);
      case 9: return std::make_unique<TDataLoader3DGenerateLine>(dataModel, projectDir);
      default: break;
    }
  } else {
    switch (callType) {
      case 1:
      case 2: return std::make_unique<TDataLoader2DGeneratedMesh>(dataModel, projectDir);
      case 3:
      case 4: return std::make_unique<TDataLoader2DCalculationPreview>(dataModel, projectDir);
      case 5:
      case 6:
      case 10:
      case 11: return std::make_unique<TDataLoader2DCalculationResults>(dataModel, projectDir);
      case 9: throw runtime::ERuntimeError("No implementation");
      default: break;
    }
  }
  throw runtime::ERuntimeError(runtime::Format("Unexpected CallType: %d", {callType}));
}

bool TDataLoader::Reload(int /*step*/, int /*phase*/) { return true; }

bool TDataLoader::LoadPhaseResults(files::TPhaseResults& /*phaseResults*/) {
  // Assigned rather than added, so lines of an earlier operation do not remain behind this one.
  FLoadProblems = runtime::TranslateUiText("No implementation for Loading the Phase Results.");
  return false;
}

bool TDataLoader::LoadResultGroups(TResultGroupSet resultGroups) {
  // A problem left by an earlier operation that still succeeded (the 2D
  // preview's soil message) must not fail this load.
  ClearProblems();
  return Guarded([&] {
    // This step answers nothing, so the problem text, emptied above, is the only sign of failure.
    // Processing is skipped after any problem, which keeps the data model from working on
    // half-read groups.
    LoadResultGroupFiles(resultGroups);
    if (!HasProblems()) FDataModel.ProcessAfterLoadResultGroups(resultGroups);
    return !HasProblems();
  });
}

// Puts the new text in front: adding "A" and then "B" gives "B", CR LF, "A". No line end follows
// the last line.
void TDataLoader::AddLoadProblem(const std::string& text) {
  if (FLoadProblems.empty()) {
    FLoadProblems = text;
  } else {
    FLoadProblems = text + "\r\n" + FLoadProblems;
  }
}

// Line breaks inside the text stay, only those at its end go. A text that is empty or holds
// nothing but line ends adds no problem, so callers can merge the text of a successful load too.
void TDataLoader::MergeLoadProblems(const std::string& errorText) {
  // The loaders end every line with CR LF; the last one is the separator.
  std::string text = errorText;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) AddLoadProblem(text);
}

bool TDataLoader::LoadBlockFile(TBaseloader& loader) {
  const std::string& fileName = loader.FileName();
  if (DataLoaderFileExists(fileName)) {
    // On success the loader's ErrorText is not looked at; a missing file skips the loader
    // altogether and gets only the general line below.
    if (loader.Load()) return true;
    MergeLoadProblems(loader.ErrorText());
  }
  AddLoadProblem(CouldNotReadText(fileName));
  return false;
}

bool TDataLoader::LoadSNN() {
  if (IsAfterCalculationCallType(FDataModel.CallType())) FProjectDir.ReadAfterCalculation();
  const std::string snn = FProjectDir.GetSNN(FDataModel.LFile());
  // The small file of a phase is read once for all its steps: while it
  // holds the same bytes, what it set is set again; a file changed,
  // replaced or removed is read anew, and one that failed is never kept.
  std::optional<std::string> bytes = SmallFileBytes(snn);
  // Both name and bytes must match: two phases may have different files with equal contents, and
  // one file may be rewritten under the same name. Missing, oversized or unreadable files have no
  // bytes and never match.
  if (FKeptSNN && bytes && FKeptSNN->FileName == snn && FKeptSNN->Bytes == *bytes) {
    FKeptSNN->Settings.ApplyTo(FDataModel);
    return true;
  }
  // Dropped before the new read, so that a failure below leaves nothing behind that a later call
  // could set again.
  FKeptSNN.reset();
  if (DataLoaderFileExists(snn)) {
    TSF4Loader loader(snn, FDataModel);
    if (!LoadBlockFile(loader)) return false;
    // Kept only when the file did not change while it was read.
    if (bytes && SmallFileBytes(snn) == bytes) FKeptSNN = TKeptSNN{snn, std::move(*bytes), loader.Settings()};
    return true;
  }
  // A phase without a control file is no failure: the step count becomes -1 and the load goes on.
  FDataModel.SetNStep(-1);
  return true;
}

// Reads the material file into the list, if there is one, and then the parameter file beside it.
// Failures replace the problem text instead of adding to it, so earlier lines are lost when this
// step fails.
bool TDataLoader::LoadMaterials() {
  if (IsAfterCalculationCallType(FDataModel.CallType())) FProjectDir.ReadAfterCalculation();
  const std::string materialFile = FProjectDir.GetMAT(FDataModel.LFile());
  if (!DataLoaderFileExists(materialFile)) {
    FLoadProblems = CouldNotReadText(materialFile);
    return false;
  }
  if (FMaterialList) {
    const model::TGenInfo& genInfo = FDataModel.GenInfo();
    runtime::units::TUnitConverter& units = FMaterialList->PresentationUnitConverter();
    materials::TOutputMaterialClient* client =
        materials::CreateOutputMaterialClient(!FDataModel.Is3D(), FDataModel.Is3D());
    client->SetAllowFlow(files::TProjectDir::IsProjectType2D(genInfo.ProjectType));
    client->SetAllowMultipleMaterials(true);
    try {
      // The materials are shown in the units the project was calculated in.
      if (!genInfo.UnitL().empty()) units.Length().SetProjectUnit(genInfo.UnitL());
      if (!genInfo.UnitF().empty()) units.SetForceProjectUnit(genInfo.UnitF());
      if (!genInfo.UnitT().empty()) units.Time().SetProjectUnit(genInfo.UnitT());
      if (!genInfo.UnitMass().empty()) units.Mass().SetProjectUnit(genInfo.UnitMass());
      if (!genInfo.UnitTemp().empty()) units.Temperature().SetProjectUnit(genInfo.UnitTemp());
      if (!genInfo.UnitEnergy().empty()) units.Energy().SetProjectUnit(genInfo.UnitEnergy());
      if (!genInfo.UnitPower().empty()) units.Power().SetProjectUnit(genInfo.UnitPower());
      // The reader works with this converter, so the project units have to be set before it runs.
      // An empty unit name leaves the converter's present unit in place. The unit calls stand
      // inside the try block so that one that throws is also reported as a problem of the material
      // file.
      files::TMaterialFileReader reader(materialFile, &units);
      reader.Read(*FMaterialList, true, {files::frsDontReadGUIDs, files::frsExpandLoadCases});
    } catch (const std::bad_alloc&) {
      // bad_alloc is itself a std::exception, so it needs its own handler first; passed on, it
      // reaches Guarded, which sets OutOfMemory and the memory message.
      throw;
    } catch (const std::exception& error) {
      // A damaged material file is a problem of this load, not a crash of
      // the viewer.
      FLoadProblems = CouldNotReadText(materialFile) + "\r\n" + error.what();
      return false;
    }
    // Done after the read because it visits the materials now in the list: their properties are
    // locked against editing and they show values through the same converter.
    for (int i = 0; i < FMaterialList->Count(); ++i) {
      materials::TVrkMaterial* material = FMaterialList->GetMaterial(i);
      material->MakeAllPropertiesReadOnly();
      material->SetPresentationUnitConverter(&units);
    }
  }
  // Same folder and stem as the material file, other extension: "p/a.x" gives "p/a.udsmoutput". It
  // is read even when no material list was set.
  std::filesystem::path parameterFile(materialFile);
  parameterFile.replace_extension(".udsmoutput");
  try {
    TUDSMParamFileReader().Execute(parameterFile.string(), FDataModel);
  } catch (const runtime::ERuntimeError& error) {
    FLoadProblems = CouldNotReadText(parameterFile.string()) + "\r\n" + error.what();
    return false;
  }
  const model::TProjectType projectType = FDataModel.GenInfo().ProjectType;
  if (FMaterialList && gDataLoaderSlotColors && (projectType == model::pt2DKindA || projectType == model::pt2DKindB))
    materials::AssignDefaultStructureMaterialColors(*FMaterialList, gDataLoaderSlotColors);
  return true;
}

// Tries again after the phase settings of the step were read. The first attempt's message must be
// cleared, or a successful second attempt would still leave HasProblems true.
bool TDataLoader::LoadMaterialsWithRetry() {
  if (LoadMaterials()) return true;
  // The material file may exist only for the phase the step's result file
  // names.
  ClearProblems();
  // In 3D this also waits for the files opened ahead and drops the kept step file names.
  LoadPhaseSettings();
  return LoadMaterials();
}

// Answers nothing, so callers have to look at the problems. The node check is left out when any
// problem is present, including one from before this call.
void TDataLoader::LoadRodkinMesh() {
  IRodkinBinding* binding = GetRodkinBinding();
  if (!binding) return;
  const std::string errorText = binding->LoadRodkinMesh(FDataModel);
  if (!errorText.empty()) FLoadProblems = errorText;
  if (FLoadProblems.empty()) CheckStructureNodes();
}

// With 13 damaged structures the problem has ten named lines and a last one that counts 3 more.
bool TDataLoader::CheckStructureNodes() {
  // A few lines name the structures; a file whose every reference is
  // damaged is told in a count instead of thousands of lines.
  constexpr int kNamed = 10;
  int unset = 0;
  std::string lines;
  const model::TStructureList& structures = FDataModel.StructureList();
  for (int s = 0; s < structures.Count(); ++s) {
    const model::TStructure* structure = structures.Items(s);
    if (structure == nullptr) continue;
    const std::string line = UnsetStructureNodeText(*structure);
    if (line.empty()) continue;
    // The count goes on past the limit, since the summary line and the answer depend on the full
    // number.
    if (++unset <= kNamed) lines += (lines.empty() ? "" : "\r\n") + line;
  }
  if (unset > kNamed)
    lines += "\r\n" + runtime::Format(runtime::TranslateUiText("%d structures more have nodes that are not set"),
                                      {unset - kNamed});
  // Added as one text, so the structures keep their ascending order although problems are
  // otherwise listed newest first.
  if (!lines.empty()) AddLoadProblem(lines);
  return unset == 0;
}

// The reset comes first so that the steps after it work on the reset model. Only 2D models get
// their XZ diagonal and structure forces set up again here, and only curve results enable the soil
// used for curves.
void TDataLoader::ResetForReload() {
  FDataModel.ResetReInitializedData();
  if (!FDataModel.Is3D()) {
    FDataModel.InitializeXZDiagonal();
    FDataModel.StructureList().CreateForces();
  }
  if (FDataModel.CallType() == model::TCallType::CurveResults) FDataModel.SoilSetUp().EnableSoilUsedforCurves();
}

// The three numbers move together; changing the phase alone would leave LoadSNN and LoadMaterials
// reading the files of the previous LFile.
void TDataLoader::SetPhase(int phase) {
  FDataModel.SetPhase(phase);
  FDataModel.SetWFile(phase);
  FDataModel.SetLFile(phase);
}

bool TDataLoader::SoilTest() {
  if (FDataModel.SoilSetUp().TestSoilMat()) return true;
  FLoadProblems = runtime::TranslateUiText("Soil cluster without assigned material set detected.");
  return false;
}

// Guarded calls this for every sequence that answers false. The search keeps the note from
// appearing twice when a step has already reported it.
void TDataLoader::AddLeftOutElementNote() {
  const std::string& note = FDataModel.LeftOutElementNote();
  if (!note.empty() && FLoadProblems.find(note) == std::string::npos) AddLoadProblem(note);
}

std::string TDataLoader::NotEnoughMemoryText() {
  return runtime::TranslateUiText("Not enough memory to load this model.");
}

// Needs the toggle as well as the model's flag, whereas Backed looks at the flag alone: for a
// Rodkin model with the toggle off, this is false and Backed is true.
bool TDataLoader::LibraryBacked() const { return TDataLoaderToggles::OutputRodkin && FDataModel.GetIsRodkin(); }

bool TDataLoader::Backed() const { return FDataModel.GetIsRodkin(); }

// ---- 2D ----

bool TDataLoader2D::LoadInput() {
  TINPLoader loader(FProjectDir.INP(), FDataModel);
  return LoadBlockFile(loader);
}

bool TDataLoader2D::LoadMesh() {
  TMshLoader loader(FProjectDir.MSH(), FDataModel);
  // The nodes are checked only after a successful read, so a broken mesh file is not followed by a
  // list of unset nodes.
  return LoadBlockFile(loader) && CheckStructureNodes();
}

// Errors of this read are not merged into the problems; in LoadMaterialsWithRetry the second
// material load decides the outcome.
void TDataLoader2D::LoadPhaseSettings() {
  TResult2DLoader loader(FProjectDir, FDataModel);
  loader.LoadPhaseSettings();
}

void TDataLoader2D::LoadResults() {
  TResult2DLoader loader(FProjectDir, FDataModel);
  loader.Load();
  // Success is judged by the error text alone. An earlier problem that is still listed also
  // suppresses the node check below.
  MergeLoadProblems(loader.ErrorText());
  if (!HasProblems()) CheckStructureNodes();
}

void TDataLoader2D::LoadResultGroupFiles(TResultGroupSet resultGroups) {
  // The 2D loader reads the plastic-point histories with every step.
  resultGroups = resultGroups - TResultGroupSet{rgPlasticPointHistory};
  // A request for the histories alone ends here without opening a file. The set was passed by
  // value, so LoadResultGroups still hands the full request to the data model for processing.
  if (resultGroups.Empty()) return;
  TResult2DLoader loader(FProjectDir, FDataModel);
  loader.LoadResultGroups(resultGroups);
  MergeLoadProblems(loader.ErrorText());
  if (HasProblems()) AddLoadProblem(CouldNotReadText(FProjectDir.GetXXX(FDataModel.Step())));
}

// ---- 3D ----

bool TDataLoader3D::LoadInput() {
  const std::string zin = FProjectDir.ZIN();
  // Tested here and not left to LoadBlockFile, because for one project type a missing input file
  // is allowed.
  if (DataLoaderFileExists(zin)) {
    TZinLoader loader(zin, FDataModel);
    return LoadBlockFile(loader);
  }
  if (FProjectDir.ProjectType() == model::pt3DKindD) {
    // A 3D model without input file: the defaults of a ten-node mesh.
    model::TGenInfo& genInfo = FDataModel.GenInfo();
    // The mesh counts start at zero, while the numbers per element are fixed: 10 nodes, 4 stress
    // points and 27 material points.
    genInfo.NumSeg = 1;
    genInfo.AnalysisType = model::atUndefined;
    genInfo.WWater = 10.0;
    genInfo.NrSoilElements = 0;
    genInfo.NrNodes = 0;
    genInfo.NumIntEl = 0;
    genInfo.NrNodesPerElement = 10;
    genInfo.NrStressPointsPerElement = 4;
    genInfo.NrMaterialPointsPerElement = 27;
    genInfo.NrSideNodes = 3;
    return true;
  }
  SetProblems("Could not find the ZIN file");
  return false;
}

bool TDataLoader3D::LoadMesh() {
  TZmsLoader loader(FProjectDir.ZMS(), FDataModel);
  if (!LoadBlockFile(loader)) return false;
  // This file is optional: with the toggle off or the file absent the mesh load goes on, but a
  // damaged one fails it. The node check runs last and so covers what both files set.
  if (TDataLoaderToggles::OutputKnowsFsdFile) {
    const std::string fsd = FProjectDir.FSD();
    if (DataLoaderFileExists(fsd)) {
      TFsdLoader frames(fsd, FDataModel);
      if (!LoadBlockFile(frames)) return false;
    }
  }
  return CheckStructureNodes();
}

void TDataLoader3D::LoadPhaseSettings() {
  WaitForFilesAhead();
  TResult3DLoader loader(FProjectDir, FDataModel);
  loader.LoadPhaseSettings();
}

// Defined here because the header only declares TStepFileNames, and destroying the unique_ptr to
// it needs the complete type.
TDataLoader3D::~TDataLoader3D() = default;

void TDataLoader3D::LoadResults() {
  TResult3DLoader loader(FProjectDir, FDataModel);
  // Both pointers are lent and must be handed over before Load. They are null when nothing was
  // opened ahead.
  loader.UseFilesOpenedAhead(FFilesAhead.get());
  loader.UseStepFileNames(FStepNames.get());
  loader.Load();
  MergeLoadProblems(loader.ErrorText());
  if (!HasProblems()) CheckStructureNodes();
}

// Drops the names but keeps the FFilesAhead object, so the closing can continue on the worker;
// destroying it here would make the caller wait.
void TDataLoader3D::EndFilesAhead() {
  FStepNames.reset();
  if (FFilesAhead) FFilesAhead->CloseLater({});
}

void TDataLoader3D::WaitForFilesAhead() {
  FStepNames.reset();
  FFilesAhead.reset();
}

// Needs the step already set in the data model, since the names are worked out for that step.
void TDataLoader3D::OpenFilesAhead() {
  // Destroying the previous object waits for its files to be closed before new ones are opened.
  FFilesAhead.reset();
  FStepNames.reset();
  if (TDataLoaderToggles::OutputRodkin) return;
  FStepNames = std::make_unique<TStepFileNames>(FProjectDir);
  // Used only to list the file names. It shares the names object with the step file test and the
  // later LoadResults, so all three refer to the same files.
  TResult3DLoader names(FProjectDir, FDataModel);
  names.UseStepFileNames(FStepNames.get());
  FFilesAhead = std::make_unique<TFilesOpenedAhead>(names.FileNamesOfLoad(), files::cmCacheOnDemand);
}

void TDataLoader3D::LoadResultGroupFiles(TResultGroupSet resultGroups) {
  if (resultGroups.Empty()) return;
  WaitForFilesAhead();
  TResult3DLoader loader(FProjectDir, FDataModel);
  loader.LoadResultGroups(resultGroups);
  MergeLoadProblems(loader.ErrorText());
  // The plastic-point histories are read long after their step was
  // opened, when a view first asks for them: damaged, they name its file.
  if (HasProblems() && resultGroups.Contains(rgPlasticPointHistory))
    AddLoadProblem(CouldNotReadText(FProjectDir.GetXXX(FDataModel.Step())));
}

// An empty answer means either that no binding is set or that no mesh was built; callers cannot
// tell the two apart.
std::string TDataLoader3D::ConstructRodkinMesh(int callType) {
  IRodkinBinding* binding = GetRodkinBinding();
  return binding ? binding->ConstructRodkinMesh(FProjectDir, FDataModel, callType) : std::string();
}

void TDataLoader3D::LoadRodkinResults(const std::string& fileName) {
  if (IRodkinBinding* binding = GetRodkinBinding()) binding->LoadRodkinResults(FDataModel, fileName);
}

// Tests for the step file before loading, so that a missing one gives a single clear message. A
// negative step is refused before any file name is formed from it.
void TDataLoader3D::LoadStepResultsChecked(int step, bool longMissingMessage) {
  if (step < 0) {
    AddLoadProblem(runtime::Format(runtime::TranslateUiText("Could not read step %d"), {step}));
    return;
  }
  // The step file is not required here, so whatever fails is reported by LoadResults itself.
  if (TDataLoaderToggles::OutputRodkin) {
    LoadResults();
    return;
  }
  // Takes the name kept by OpenFilesAhead while a step change is under way. After EndFilesAhead or
  // WaitForFilesAhead there is none, and the project folder is asked.
  const std::string stepFile = FStepNames != nullptr ? FStepNames->Step(step) : FProjectDir.GetXXX(step);
  if (DataLoaderFileExists(stepFile)) {
    LoadResults();
  } else if (longMissingMessage) {
    // Replaces earlier problems with two lines, the advice first and the unreadable path in
    // brackets below it.
    SetProblems(runtime::TranslateUiText("The output step could not be found, please recalculate.") + "\r\n(" +
                CouldNotReadText(stepFile) + ")");
  } else {
    SetProblems(CouldNotReadText(stepFile));
  }
}

}  // namespace vrk::results
