// The open requester's readers, filter, steps and dialog rules, and the
// rules of the phase list, on the calculated 2D reference project.
#include "app/file_requester.h"

#include <gtest/gtest.h>

#include "app/calculation_codes.h"
#include "app/phase_list_rules.h"
#include "app/tests/project_copy.h"
#include "objectmodel/hidden_toggles.h"

namespace vrk::app {
namespace {

using testing::TProjectCopy;

// Holds the MPM_MODE toggle for one scope. The destructor clears the setting instead of putting an
// earlier value back, so after an inner object ends, the value of an outer one is gone too.
class TMpmMode {
 public:
  explicit TMpmMode(bool on) { objectmodel::SetHiddenSetting("MPM_MODE", on); }
  ~TMpmMode() { objectmodel::ClearHiddenSetting("MPM_MODE"); }
};

TEST(FileRequester, FilterOfTheRegisteredReaders) {
  TMpmMode off(false);
  TFileRequester only2D;
  only2D.AddFileReader(std::make_unique<T2DXFileReader>());
  // The comparison is exact down to the blanks around the bars. A list that ends with the 2D entry
  // closes with a bar, one that ends with the 3D entry does not.
  EXPECT_EQ(only2D.BuildFilter(), "Gorvan files (*.v2dx) | *.v2dx|GORVAN 2D project files (*.v2dx)| *.v2dx|");

  TFileRequester both;
  both.AddFileReader(std::make_unique<T2DXFileReader>());
  both.AddFileReader(std::make_unique<TV3DFileReader>());
  EXPECT_EQ(both.BuildFilter(),
            "Gorvan files (*.v2dx;*.v3d;*.v3di) | *.v2dx;*.v3d;*.v3di|GORVAN 2D project files (*.v2dx)| *.v2dx|"
            "GORVAN 3D project files (*.v3d;*.v3di)|*.v3d;*.v3di");

  // The same requester is asked again with its readers already added, so the filter has to follow
  // the toggle at the time of the call and not at registration.
  TMpmMode on(true);
  EXPECT_EQ(both.BuildFilter(),
            "Gorvan files (*.v2dx;*.v3d;*.v3di;*.vm3d) | *.v2dx;*.v3d;*.v3di;*.vm3d|"
            "GORVAN 2D project files (*.v2dx)| *.v2dx|"
            "GORVAN 3D project files (*.v3d;*.v3di)|*.v3d;*.v3di|GORVAN MPM project files (*.vm3d)|*.vm3d");
  // Qt separates the patterns inside the parentheses by blanks, so the semicolons of the filter
  // text turn into spaces.
  const std::vector<TNameFilter> entries = SplitFilter(both.BuildFilter());
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].QtFilter(), "Gorvan files (*.v2dx *.v3d *.v3di *.vm3d)");
  EXPECT_EQ(entries[1].QtFilter(), "GORVAN 2D project files (*.v2dx)");
  EXPECT_EQ(entries[3].QtFilter(), "GORVAN MPM project files (*.vm3d)");
}

TEST(FileRequester, ReadersSupportTheirExtensions) {
  const T2DXFileReader reader2D;
  const TV3DFileReader reader3D;
  // Upper case counts like lower case, and a name that merely spells the extension without a dot
  // is no match. Only c.vm3d differs between the last two columns.
  const std::tuple<const char*, bool, bool, bool> cases[] = {
      // file, 2D, 3D, 3D with MPM_MODE
      {"a.v2dx", true, false, false}, {"A.V2DX", true, false, false}, {"b.v3d", false, true, true},
      {"b.V3DI", false, true, true},  {"c.vm3d", false, false, true}, {"d.txt", false, false, false},
      {"v2dx", false, false, false},
  };
  for (auto [file, in2D, in3D, in3DMpm] : cases) {
    EXPECT_EQ(reader2D.Supports(file), in2D) << file;
    {
      TMpmMode off(false);
      EXPECT_EQ(reader3D.Supports(file), in3D) << file;
    }
    TMpmMode on(true);
    EXPECT_EQ(reader3D.Supports(file), in3DMpm) << file;
  }
}

TEST(FileRequester, LastStepOrPhaseWhenNoneWasChosen) {
  TProjectCopy project("last-step");
  TFileRequester requester;
  requester.AddFileReader(std::make_unique<T2DXFileReader>());
  requester.SetFilename(project.ProjectFile());
  // The answer falls back in stages: the highest step file, then the last load file, then an empty
  // text. With data.000 to data.004 gone, data.l02 gives L2. Files disappear between calls on one
  // requester, so the folder has to be looked at afresh.
  EXPECT_EQ(requester.GetLastStepPhase(), "4");
  for (const char* step : {"data.000", "data.001", "data.002", "data.003", "data.004"}) project.Remove(step);
  EXPECT_EQ(requester.GetLastStepPhase(), "L2");
  for (const char* load : {"data.l00", "data.l01", "data.l02"}) project.Remove(load);
  EXPECT_EQ(requester.GetLastStepPhase(), "");

  requester.SetFilename("elsewhere.txt");  // no reader: the last supported file stays
  EXPECT_EQ(requester.FindFileReader(), nullptr);
  TFileRequester without;
  without.SetFilename(project.ProjectFile());
  EXPECT_EQ(without.GetLastStepPhase(), "");
}

TEST(FileRequester, ProjectNameAndRunResult) {
  TFileRequester requester;
  requester.SetRunResult("/p/footing2d.v2dx|3", "3");
  // The project name is the part before the bar. The empty result further down must leave nothing
  // of this one behind.
  EXPECT_EQ(requester.GetProjectName(), "/p/footing2d.v2dx");
  EXPECT_EQ(requester.Step(), "3");
  requester.SetRunResult("", "");
  EXPECT_EQ(requester.Filename(), "");
  EXPECT_EQ(requester.GetProjectName(), "");
}

TEST(OpenDialogRules, EnlargedSize) {
  // The expected size is the screen less 200 in both directions, capped at 800 by 600: 900 by 700
  // gives 700 by 500, while 1000 by 800 just reaches the cap.
  const std::tuple<int, int, int, int> cases[] = {
      {900, 700, 700, 500}, {1920, 1080, 800, 600}, {1000, 800, 800, 600}, {640, 480, 440, 280}};
  for (auto [sw, sh, w, h] : cases) {
    const TDialogSize size = EnlargedDialogSize(sw, sh);
    EXPECT_EQ(size.Width, w) << sw;
    EXPECT_EQ(size.Height, h) << sh;
  }
}

TEST(OpenDialogRules, ResultTextNamesTheProjectFile) {
  TProjectCopy project("result-text");
  const std::string folder = std::filesystem::path(project.ProjectFile()).parent_path().string();
  EXPECT_EQ(BuildProjectFileName(folder, "footing2d.v2dx", "3"), project.ProjectFile() + "|3");
  EXPECT_EQ(BuildProjectFileName(folder + "/", "footing2d.v2dx", ""), project.ProjectFile());
  // A choice made inside the data folder comes back as the project file beside that folder:
  // footing2d.v2dxdat without its last three letters names it, whatever the chosen file is called.
  // The bar is added only when there is a step.
  EXPECT_EQ(BuildProjectFileName(folder + "/footing2d.v2dxdat", "data.v2dx", "L2"), project.ProjectFile() + "|L2");
  EXPECT_EQ(BuildProjectFileName(folder + "/footing2d.v2dxdat", "../data.v2dx", ""), project.ProjectFile());

  // Inside a project's own data folder a project file of that name is the
  // one one level up.
  const auto exists = [](const std::string&) { return true; };
  // Going one level up needs both the matching folder name and a yes from the callback. With
  // either missing, or for a name like notes.txt, the selection comes back unchanged.
  EXPECT_EQ(SelectionInFolder("/p/footing2d.v2dxdat", "footing2d.v2dx", exists), "../footing2d.v2dx");
  EXPECT_EQ(SelectionInFolder("/p/other.v2dxdat", "footing2d.v2dx", exists), "footing2d.v2dx");
  EXPECT_EQ(SelectionInFolder("/p/footing2d.v2dxdat", "footing2d.v2dx", [](const std::string&) { return false; }),
            "footing2d.v2dx");
  EXPECT_EQ(SelectionInFolder("/p/footing2d.v2dxdat", "notes.txt", exists), "notes.txt");
  EXPECT_EQ(SelectionInFolder("/p", "", exists), "");
}

TEST(CalculationCodes, TextsAndUnknownCodes) {
  const std::pair<int, const char*> cases[] = {
      {1, "Plastic"}, {7, "K0 procedure"}, {2, "Consolidation"}, {201, "Staged construction"},
      {17, "N/A"},    {-1, "N/A"},         {65535, "N/A"}};
  for (auto [code, text] : cases) EXPECT_EQ(CalculationCodeToText(code), text) << code;
}

class PhaseListRules : public ::testing::Test {
 protected:
  // startPhase is the ID of another phase, not its row, and -1 stands for no start phase. The list
  // owns the phase; the tests go on using the returned reference after further calls, which relies
  // on phases keeping their address while the list grows.
  model::TPhaseData& AddPhase(int id, int startPhase, bool withPicture) {
    auto phase = std::make_unique<model::TPhaseData>();
    phase->SetID(id);
    phase->Parameters().StartPhase = startPhase;
    if (withPicture) {
      objectmodel::TPngGraphic picture;
      picture.SetImage(objectmodel::TRasterImage::Filled(2, 2, 0xff0000ff));
      phase->SetPreviewGraphic(&picture);
    }
    return FPhases.Add(std::move(phase));
  }
  model::TPhaseDataList FPhases;
};

// Phase 3 starts from 2 and 2 from 1; the first two have no picture, so the search ends at 1. A
// phase with a picture is its own source. Phase 0 has no predecessor, which yields no phase but
// sets ProjectPreview.
TEST_F(PhaseListRules, PreviewFollowsTheStartFromChain) {
  AddPhase(0, -1, false);
  model::TPhaseData& first = AddPhase(1, 0, true);
  AddPhase(2, 1, false);
  model::TPhaseData& third = AddPhase(3, 2, false);
  EXPECT_EQ(FindPreviewSource(FPhases, third).Phase, &first);
  EXPECT_EQ(FindPreviewSource(FPhases, first).Phase, &first);
  const TPreviewSource initial = FindPreviewSource(FPhases, FPhases[0]);
  EXPECT_EQ(initial.Phase, nullptr);
  EXPECT_TRUE(initial.ProjectPreview);
}

// Unlike the initial phase, a chain that ends at a missing phase or runs in a circle sets neither
// result. The circle also requires the search to notice it, since a plain walk along StartPhase
// would not end.
TEST_F(PhaseListRules, BrokenChainsShowNothing) {
  AddPhase(0, -1, false);
  model::TPhaseData& orphan = AddPhase(1, 7, false);  // phase 7 is missing
  model::TPhaseData& a = AddPhase(2, 3, false);       // 2 -> 3 -> 2
  AddPhase(3, 2, false);
  for (const model::TPhaseData* phase : {&orphan, &a}) {
    const TPreviewSource source = FindPreviewSource(FPhases, *phase);
    EXPECT_EQ(source.Phase, nullptr);
    EXPECT_FALSE(source.ProjectPreview);
  }
}

TEST(PhaseListRulesOnProject, StepsDefaultRowAndOutputSteps) {
  TProjectCopy project("phase-rules");
  files::TProjectDir directory(project.ProjectFile(), "", files::omNormal);
  auto loader = files::TProjectLoaderDispencer::GetProjectLoader(directory);
  ASSERT_NE(loader, nullptr);
  model::TPhaseDataList phases;
  ASSERT_TRUE(loader->LoadPhases(phases));
  ASSERT_EQ(phases.Count(), 3);
  EXPECT_EQ(DefaultPhaseIndex(phases), 2);
  // The list holds the steps whose files exist, so without data.003 only step 4 is left. The
  // output step is the last of them, and falls back to the load file and then to an empty text.
  EXPECT_EQ(ExistingStepsOfPhase(phases[2], directory), (std::vector<int>{3, 4}));
  EXPECT_EQ(PhaseOutputStep(phases[2], directory), "4");
  EXPECT_EQ(PhaseOutputStep(phases[0], directory), "0");

  project.Remove("data.003");
  EXPECT_EQ(ExistingStepsOfPhase(phases[2], directory), (std::vector<int>{4}));
  project.Remove("data.004");
  EXPECT_EQ(PhaseOutputStep(phases[2], directory), "L2");
  project.Remove("data.l02");
  EXPECT_EQ(PhaseOutputStep(phases[2], directory), "");

  model::TPhaseDataList empty;
  // With three phases the default is the last row, 2; an empty list gives -1, which callers must
  // not use as an index.
  EXPECT_EQ(DefaultPhaseIndex(empty), -1);
}

}  // namespace
}  // namespace vrk::app
