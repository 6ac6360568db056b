// The project information file: the reference project's values, and damaged
// files refused with a message naming the file and the value.

#include "files/project/output_project_information.h"

#include <gtest/gtest.h>

#include "files/tests/test_support.h"

namespace vrk::files {
namespace {

using testing::TTempFolder;
using testing::WriteFileBytes;

// Loads information files into a TOutputProjectInformation and checks what it then holds. The
// first test reads a good file and compares its fields with literal values. The second writes one
// damaged text after another under a single temporary name and loads each into a new object, so no
// case sees values from the one before. Load answers with a bool, and after a refusal LoadError
// carries the text to check.
TEST(OutputProjectInformation, ReadsTheReferenceProject) {
  TOutputProjectInformation info;
  ASSERT_TRUE(info.Load(std::string(VRK_TEST_DATA_DIR) + "/projects/footing2d/footing2d.v2dxdat/data.opi"))
      << info.LoadError;
  EXPECT_EQ(info.Version, 15);
  EXPECT_EQ(info.Title, "Footing on a two-layer soil block (reference project)");
  EXPECT_EQ(info.Comment, "Analytic geostatic stresses; synthetic displacements and footing results");
  // Joined in this order the seven units read m, kN, day, K, t, kJ and kW, so one comparison
  // covers them all.
  EXPECT_EQ(info.UnitLength + info.UnitForce + info.UnitTime + info.UnitTemperature + info.UnitMass + info.UnitEnergy +
                info.UnitPower,
            "mkNdayKtkJkW");
  // Must stop the test on a mismatch, because the loop below indexes three phases without a check.
  ASSERT_EQ(info.Phases.size(), 3u);
  struct Expected {
    int ID, Previous, CalcType, Start, End;
    const char* Description;
  };
  // A previous phase of -1 marks the phase that starts from none. The step ranges follow on from
  // each other: 0, then 1 to 2, then 3 to 4.
  const Expected expected[] = {{0, -1, 7, 0, 0, "Initial phase [InitialPhase]"},
                               {1, 0, 1, 1, 2, "Settlement [Phase_1]"},
                               {2, 1, 1, 3, 4, "Footing load [Phase_2]"}};
  for (std::size_t i = 0; i < 3; ++i) {
    const TOPIPhase& phase = info.Phases[i];
    EXPECT_EQ(phase.ID, expected[i].ID);
    EXPECT_EQ(phase.PreviousPhase, expected[i].Previous);
    EXPECT_EQ(phase.CalcType, expected[i].CalcType);
    EXPECT_EQ(phase.StartStep, expected[i].Start);
    EXPECT_EQ(phase.EndStep, expected[i].End);
    EXPECT_EQ(phase.Description, expected[i].Description);
    EXPECT_EQ(phase.LoadInput, 201);
    EXPECT_EQ(phase.CalcStatus, 3);
    EXPECT_EQ(phase.LogInfo, "");
  }
}

TEST(OutputProjectInformation, DamagedFilesAreRefusedNamingWhatIsWrong) {
  TTempFolder folder;
  const std::string name = folder.File("data.opi");
  struct Case {
    const char* Content;
    const char* Message;
  };
  const Case cases[] = {
      {"[Project]\nVersion=fifteen\n", "the value \"fifteen\" of Version in [Project] is not a whole number"},
      {"[Project]\nVersion=15\n[Phase3]\nID=3\nStartStep=1e3\n", "of StartStep in [Phase3]"},
      {"[Phase0]\nID=0\n", "the section [Project] is missing"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(name, c.Content);
    TOutputProjectInformation info;
    EXPECT_FALSE(info.Load(name)) << c.Content;
    EXPECT_NE(info.LoadError.find(name), std::string::npos) << info.LoadError;
    EXPECT_NE(info.LoadError.find(c.Message), std::string::npos) << info.LoadError;
    // In the second case a valid Version=15 and ID=3 stand before the bad StartStep, yet the
    // version is 0 and no phase is kept: a refused file leaves no partial values.
    EXPECT_TRUE(info.Phases.empty());
    EXPECT_EQ(info.Version, 0);
  }
  TOutputProjectInformation info;
  EXPECT_FALSE(info.Load(folder.File("absent.opi")));
  EXPECT_NE(info.LoadError.find("absent.opi"), std::string::npos);
}

}  // namespace
}  // namespace vrk::files
