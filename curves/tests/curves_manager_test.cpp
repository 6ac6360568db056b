// The curves manager of an opened project (a copy of footing2d): the modes
// of the curve-data loader, other projects opened once per canonical path
// of their project file (case-sensitive) and per inclusion of their output
// points, the failures shown to the user, and the chart rules per kind of
// point.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "curves/charts/curves_manager.h"
#include "curves/curves_errors.h"
#include "curves/data/data_for_curves_sources.h"
#include "curves/tests/curves_test_support.h"
#include "model/definitions/contour_type_tables.h"
#include "model/phases/phase_data.h"
#include "objectmodel/object_manager.h"
#include "results/datamodel/data_model.h"

namespace vrk::curves {
namespace {

namespace fs = std::filesystem;

// Another project as the opener lends it: its own two curve sources on a
// folder of its own, or none (a project without phases).
class TLentProject : public IExternalCurveProject {
 public:
  TLentProject(files::TProjectDir& dir, results::TDataModel& model, bool hasPhases) {
    if (hasPhases)
      FContainer = std::make_unique<TCurveDataContainer>(std::make_unique<TDataForCurvesPreCalc>(dir, model, nullptr),
                                                         std::make_unique<TDataForCurvesPostCalc>(dir, model, nullptr));
  }
  TCurveDataContainer* CurveDataContainer() override { return FContainer.get(); }

 private:
  std::unique_ptr<TCurveDataContainer> FContainer;
};

class CurvesManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The opener lends a project for every existing file and fails for
    // others, as opening a project does; each call is recorded.
    Manager.ExternalProjectOpener = [this](const std::string& file, bool includeOutputPoints) {
      Opened.emplace_back(file, includeOutputPoints);
      if (!fs::exists(file)) throw ECurvesError("Project file \"" + file + "\" does not exist");
      return std::unique_ptr<IExternalCurveProject>(
          std::make_unique<TLentProject>(*Copy.Dir, Model, file.find("nophases") == std::string::npos));
    };
  }
  std::string InFolder(const std::string& relative) const { return (Copy.Folder() / relative).string(); }
  std::string Canonical(const std::string& file) const { return fs::canonical(file).string(); }

  testing::TReferenceProjectCopy Copy{"footing2d", "footing2d.v2dx"};
  objectmodel::TUniqueIDRegister Register;
  objectmodel::TVrkObjectManager Objects{&Register};
  model::TPhaseDataList Phases;
  results::TDataModel Model{&Phases, &Objects};
  TCurvesManager Manager{nullptr, *Copy.Dir, Model, nullptr};
  std::vector<std::pair<std::string, bool>> Opened;
};

TEST_F(CurvesManagerTest, LoaderModesOpenEveryOtherProjectOncePerPathAndInclusion) {
  EXPECT_EQ(Manager.CurveDataContainerLoader(cdlmCurrent, "ignored"), &Manager.CurveDataContainer());
  EXPECT_TRUE(Opened.empty());
  EXPECT_FALSE(Manager.IsExternal());

  // Four spellings of one file, the last through a link, in both modes
  // without output points: one project.
  const std::string file = Copy.ProjectFile();
  fs::create_directory(InFolder("sub"));
  fs::create_symlink(file, InFolder("sub/link.v2dx"));
  TCurveDataContainer* first = Manager.CurveDataContainerLoader(cdlmNewExternalCXX, file);
  ASSERT_NE(first, nullptr);
  for (const std::string& spelling :
       {InFolder("./footing2d.v2dx"), InFolder("sub/../footing2d.v2dx"), InFolder("sub/link.v2dx")}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(Manager.CurveDataContainerLoader(cdlmExistingExternalCXX, spelling), first);
    EXPECT_EQ(Manager.CurveDataContainerLoader(cdlmNewExternalCXX, spelling), first);
  }
  ASSERT_EQ(Opened.size(), 1U);
  EXPECT_EQ(Opened[0], std::make_pair(Canonical(file), false));
  EXPECT_TRUE(first->External);
  EXPECT_EQ(first->ProjectDir, Canonical(file));

  // With its output points it is another key.
  TCurveDataContainer* all = Manager.CurveDataContainerLoader(cdlmExistingExternalAll, InFolder("sub/link.v2dx"));
  ASSERT_NE(all, nullptr);
  EXPECT_NE(all, first);
  EXPECT_EQ(Manager.CurveDataContainerLoader(cdlmNewExternalAll, file), all);
  ASSERT_EQ(Opened.size(), 2U);
  EXPECT_EQ(Opened[1], std::make_pair(Canonical(file), true));

  // Names differing in case are different files.
  const std::string upper = InFolder("FOOTING2D.v2dx");
  fs::copy_file(file, upper);
  TCurveDataContainer* other = Manager.CurveDataContainerLoader(cdlmNewExternalCXX, upper);
  EXPECT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_EQ(Manager.ExternalProjectCount(), 3);
  EXPECT_TRUE(Copy.Boxes.Entries().empty());
  // The manager's own container stays its own.
  EXPECT_FALSE(Manager.IsExternal());
}

TEST_F(CurvesManagerTest, ProjectsThatCannotLendCurves) {
  struct TCase {
    const char* What;
    std::string File;
    bool RemoveOpener;
    bool Shown;         // the error box
    std::size_t Calls;  // opener calls after asking twice
    int Kept;           // projects kept by the manager
  };
  const std::string noPhases = InFolder("nophases.v2dx");
  fs::copy_file(Copy.ProjectFile(), noPhases);
  const TCase cases[] = {
      {"missing file", InFolder("missing.v2dx"), false, true, 2, 0},
      // Kept with no data: asked again, it is not opened again.
      {"no phases", noPhases, false, false, 1, 1},
      {"no opener", Copy.ProjectFile(), true, true, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TCurvesManager manager(nullptr, *Copy.Dir, Model, nullptr);
    if (!c.RemoveOpener) manager.ExternalProjectOpener = Manager.ExternalProjectOpener;
    Opened.clear();
    Copy.Boxes.Clear();
    EXPECT_EQ(manager.CurveDataContainerLoader(cdlmNewExternalAll, c.File), nullptr);
    EXPECT_EQ(manager.CurveDataContainerLoader(cdlmNewExternalAll, c.File), nullptr);
    EXPECT_EQ(Opened.size(), c.Calls);
    EXPECT_EQ(manager.ExternalProjectCount(), c.Kept);
    if (c.Shown) {
      ASSERT_EQ(Copy.Boxes.Entries().size(), 2U);
      EXPECT_EQ(Copy.Boxes.Entries()[0].Text, "Unable to load project \"" + c.File + "\".");
      EXPECT_EQ(Copy.Boxes.Entries()[0].Caption, "Load curve from other project");
    } else {
      EXPECT_TRUE(Copy.Boxes.Entries().empty());
    }
  }
}

TEST_F(CurvesManagerTest, ChartRulesPerKindOfPoint) {
  model::InitializeDataModelTexts();
  const auto q = [](const char* identifier) { return model::GetContourTypeFromIdentifier(identifier); };
  struct TCase {
    const char* Quantity;
    model::TNSPMPType Kind;
    bool Chart;
  };
  const TCase cases[] = {
      {"ctUx", model::nspmpNode, true},
      {"ctSigxxE", model::nspmpNode, false},
      {"ctSigxxE", model::nspmpStressPoint, true},
      {"ctUx", model::nspmpStressPoint, false},
      {"ctLinearStructureN", model::nspmpStructureNode, true},
      {"ctIRelUx", model::nspmpStructureNode, true},
      {"ctUx", model::nspmpStructureNode, false},
      {"ctLinearStructureN", model::nspmpStructureStressPoint, false},
      {"ctUx", model::nspmpSoilMaterialPoint, true},
      {"ctSigxxE", model::nspmpSoilMaterialPoint, true},
      {"ctLinearStructureN", model::nspmpSoilMaterialPoint, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TCurvesManager::CanCreateChartForDisplayType(q(c.Quantity), c.Kind), c.Chart)
        << c.Quantity << " " << static_cast<int>(c.Kind);
  for (model::TNSPMPType kind :
       {model::nspmpSoilElement, model::nspmpStructureElement, model::nspmpStructureMaterialPoint}) {
    try {
      TCurvesManager::CanCreateChartForDisplayType(model::ctUx, kind);
      ADD_FAILURE() << "no error for kind " << static_cast<int>(kind);
    } catch (const ECurvesError& error) {
      EXPECT_EQ(std::string(error.what()), "Unsupported NSPMP type encountered: " + std::to_string(kind));
    }
  }
  // Without a point after the calculation no chart is made.
  ASSERT_EQ(Manager.PostCalc().Count(), 0);
  EXPECT_EQ(Manager.CreateChartFromDisplaytype(model::ctUx), nullptr);
  EXPECT_EQ(Manager.GraphList().Count(), 0);
}

}  // namespace
}  // namespace vrk::curves
