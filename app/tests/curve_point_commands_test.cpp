// The curveresults command of the project's curve points on the opened 2D
// footing: the values over steps of a point chosen in this program, mined
// from the saved steps, against the loader's expected values; reductions;
// NaN for a step without results; and its refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/opened_project_support.h"
#include "commands/interpreter.h"
#include "commands/values_list.h"
#include "curves/data/curve_points.h"
#include "files/project/project_dir.h"
#include "files/project/project_filer.h"
#include "model/mesh/node.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "test_support/file_size_limit.h"

namespace vrk::app {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// Runs commands through the interpreter of an opened project and checks the answer text, the
// returned objects or values, the files on disk and the message boxes recorded by the project
// copy. The first fixture opens one calculated project, turns nodes into command-line objects and
// asks for their results over steps. The second opens the same copy repeatedly for choosing
// points, so that what one opening saves is what the next one reads. Its tests follow one path:
// open, change the list of points, run the save command, then compare the list's file, the change
// mark and the boxes.
class CurvePointCommandsTest : public ::testing::Test {
 protected:
  CurvePointCommandsTest() : Project(Copy.Open(CallType(10), -1)) {}

  // Chooses the node as a curve point, as a click in a view does, and
  // answers its command-line object.
  curves::TCurvePoint& ChooseNode(int id) {
    // Adding to the list is not enough for a command: the sync after it makes the object that the
    // interpreter can name. The newest object is taken from the end of the list, so call this with
    // a node that is not chosen yet.
    Project->CurvesManager()->PostCalc().AddIfNotExists(model::TPointVariant(Project->Data().Nodes().Get(id)));
    Project->SyncCurvePointObjects();
    const std::vector<curves::TCurvePoint*> points =
        Project->CurvePointObjects()->Points(model::cptNode, model::cpcoPostCalc);
    // EXPECT_ and not ASSERT_, since the fatal form returns without a value and cannot be used in
    // a function that returns one.
    EXPECT_FALSE(points.empty());
    return *points.back();
  }
  // The expected total displacement y of a named node at each step.
  std::vector<double> ExpectedUy(const std::string& node) const {
    std::vector<double> values;
    // Steps 0 to 4 give five values, in the order in which the commands below list the steps;
    // index 1 of "total" is the y component.
    for (int step = 0; step <= 4; ++step)
      values.push_back(Copy.Expected["nodes"][node]["by_step"][std::to_string(step)]["total"][1].get<double>());
    return values;
  }
  commands::TVrkInterpreter& Interpreter() { return Project->Interpreter(); }

  // Declared before Project because the constructor opens the project from it; members are
  // destroyed in reverse, so the project goes first.
  TFootingCopy Copy;
  std::unique_ptr<TOutputProjectManager> Project;
};

TEST_F(CurvePointCommandsTest, ValuesOverStepsAndTheirReductions) {
  curves::TCurvePoint& centre = ChooseNode(Copy.Expected["nodes"]["surface_centre"]["id"].get<int>());
  curves::TCurvePoint& left = ChooseNode(Copy.Expected["nodes"]["mid_depth_left"]["id"].get<int>());
  const std::string points =
      "(" + Interpreter().GetCommandText(centre) + ", " + Interpreter().GetCommandText(left) + ")";
  const std::string steps = "(Step_0, Step_1, Step_2, Step_3, Step_4)";
  ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints " + points + " " + steps + " ResultTypes.Soil.Uy"))
      << Interpreter().LastExtraInfo();
  const std::vector<commands::TReturnedObject> returned = Interpreter().ReturnedObjects();
  ASSERT_EQ(returned.size(), 2u);
  // The answer text lists the names of the new objects in the order of the points given, which is
  // also the order of the returned objects.
  EXPECT_EQ(Interpreter().LastExtraInfo(), "Uy_" + centre.Name() + ", Uy_" + left.Name());
  const struct {
    const curves::TCurvePoint* Point;
    const char* Node;
  } expected[] = {{&centre, "surface_centre"}, {&left, "mid_depth_left"}};
  commands::TVrkValuesList& results = commands::TVrkValuesList::GetInstance(&Project->ObjectManager());
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].Node);
    auto* values = dynamic_cast<commands::TVrkValues*>(returned[i].Object);
    // The interpreter returns objects by a base type; the cast proves that a list of values came
    // back before its content is read.
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->Name(), "Uy_" + expected[i].Point->Name());
    EXPECT_GE(results.IndexOf(values), 0) << "in \"Results\"";
    const std::vector<double> uy = ExpectedUy(expected[i].Node);
    ASSERT_EQ(values->Values().size(), uy.size());
    for (std::size_t k = 0; k < uy.size(); ++k) EXPECT_NEAR(values->Values()[k], uy[k], 1e-9) << "step " << k;
    EXPECT_FALSE(values->HasNaN());
  }
  // A second run names its values anew.
  ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints " + points + " " + steps + " ResultTypes.Soil.Uy"));
  EXPECT_NE(Interpreter().ReturnedObjects()[0].Object->Name(), "Uy_" + centre.Name());

  // Reduced: one number per point; steps also by number.
  const std::vector<double> uy = ExpectedUy("surface_centre");
  // The expected values are worked out here from the same five numbers. "absmax" is taken as the
  // size of the minimum, which holds only while the largest displacement is a negative one, as for
  // a footing that settles. "MEAN" in capitals shows that the case of an operation's name does not
  // matter.
  const struct {
    const char* Operation;
    double Expected;
  } reductions[] = {
      {"min", *std::min_element(uy.begin(), uy.end())},
      {"max", *std::max_element(uy.begin(), uy.end())},
      {"absmax", std::fabs(*std::min_element(uy.begin(), uy.end()))},
      {"sum", uy[0] + uy[1] + uy[2] + uy[3] + uy[4]},
      {"MEAN", (uy[0] + uy[1] + uy[2] + uy[3] + uy[4]) / 5},
  };
  for (const auto& r : reductions) {
    SCOPED_TRACE(r.Operation);
    ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints (" + Interpreter().GetCommandText(centre) +
                                        ") (0, 1, 2, Step_3, 4) ResultTypes.Soil.Uy \"" + r.Operation + "\""))
        << Interpreter().LastExtraInfo();
    ASSERT_EQ(Interpreter().ReturnedValues().size(), 1u);
    EXPECT_NEAR(Interpreter().ReturnedValues()[0], r.Expected, 1e-12);
    // The text is the number in %g form, so it carries six significant digits; the exact value has
    // to be taken from ReturnedValues.
    EXPECT_EQ(Interpreter().LastExtraInfo(), runtime::Format("%g", {Interpreter().ReturnedValues()[0]}));
    // A reduction answers with numbers alone; the objects returned by the run before it must not
    // linger here.
    EXPECT_TRUE(Interpreter().ReturnedObjects().empty());
  }
}

TEST_F(CurvePointCommandsTest, AStepWithoutResultsGivesNaN) {
  curves::TCurvePoint& centre = ChooseNode(431);
  const std::string point = "(" + Interpreter().GetCommandText(centre) + ")";
  // Step 7 has no results, yet the command is not refused. Two steps asked for give two values, so
  // each value keeps the place of its step and index 1 is the NaN.
  ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints " + point + " (4, 7) ResultTypes.Soil.Uy"))
      << Interpreter().LastExtraInfo();
  ASSERT_EQ(Interpreter().ReturnedObjects().size(), 1u);
  const auto& values = dynamic_cast<const commands::TVrkValues&>(*Interpreter().ReturnedObjects()[0].Object);
  ASSERT_EQ(values.Values().size(), 2u);
  EXPECT_TRUE(std::isnan(values.Values()[1]));
  EXPECT_TRUE(values.HasNaN());
  // The NaN of step 7 carries through the maximum. Skipping it would pass off the value of step 4
  // as the maximum over both steps.
  ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints " + point + " (4, 7) ResultTypes.Soil.Uy \"max\""));
  EXPECT_TRUE(std::isnan(Interpreter().ReturnedValues().at(0)));
  // No steps: the operation answers nothing, which gives NaN.
  ASSERT_TRUE(Interpreter().Interpret("curveresults CurvePoints " + point + " () ResultTypes.Soil.Uy \"sum\""));
  // at() throws on an empty list, so a missing value fails the test instead of being read out of
  // bounds.
  EXPECT_TRUE(std::isnan(Interpreter().ReturnedValues().at(0)));
}

TEST_F(CurvePointCommandsTest, RefusalsNameWhatIsWrong) {
  curves::TCurvePoint& centre = ChooseNode(431);
  const std::string point = "(" + Interpreter().GetCommandText(centre) + ")";
  commands::TVrkValuesList& results = commands::TVrkValuesList::GetInstance(&Project->ObjectManager());
  const int before = results.Count();
  // Each message is only a fragment to be found in the answer; the first one stops at "(known: "
  // so that the list of operations may grow. The last case passes a step where a point belongs,
  // and is refused because no form of the command fits, not because of its value.
  const struct {
    std::string Command;
    const char* Message;
  } cases[] = {
      {"curveresults CurvePoints " + point + " (4) ResultTypes.Soil.Uy \"median\"",
       "Unknown operation \"median\" (known: "},
      {"curveresults CurvePoints " + point + " (Phase_1) ResultTypes.Soil.Uy", "Phase_1 is no step"},
      {"curveresults CurvePoints " + point + " (2.5) ResultTypes.Soil.Uy", "2.5 is no step"},
      {"curveresults CurvePoints (Step_1) (4) ResultTypes.Soil.Uy", "No form of \"curveresults\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Command);
    EXPECT_FALSE(Interpreter().Interpret(c.Command));
    EXPECT_NE(Interpreter().LastExtraInfo().find(c.Message), std::string::npos) << Interpreter().LastExtraInfo();
    // A refused command must leave no half-made entry in the results list.
    EXPECT_EQ(results.Count(), before);
  }
}

// A project opened to choose curve points before the calculation: the
// points it chose, written by "savecurvepointsprecalc" into its ".cps" and
// read back by a new opening of it.
class PreCalcCurvePointsTest : public ::testing::Test {
 protected:
  // Each call is a separate opening of the same copy on disk. The mode matters for saving: with
  // nsmPostCalc a change to the list chosen before the calculation does not count as one.
  std::unique_ptr<TOutputProjectManager> OpenForChoosing(TNodeSelectionMode mode = nsmPreCalc) {
    auto project = std::make_unique<TOutputProjectManager>(nullptr, "tester", Copy.ProjectFile(),
                                                           model::TCallType::MeshPointSelection, smStandalone, mode);
    EXPECT_TRUE(project->InitializeProject(0));
    return project;
  }
  // The lines of the file's two sections (byte-order mark and CR LF
  // checked on the way), "[SoilNodes]" first.
  static std::vector<std::string> FileLines(const std::filesystem::path& file) {
    const std::string bytes = files::testing::ReadFileBytes(file);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<std::string> lines;
    // Reading starts after the three bytes of the mark. For "ab" and CR LF behind it, the end is
    // found at 5, the line is "ab" and the next start is 7, the size, which ends the loop.
    std::size_t at = 3;
    while (at < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
      // Without this the next start would be npos + 2, which wraps round to 1, and the loop would
      // not end.
      if (end == std::string::npos) break;
      lines.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  // For commands that are expected to succeed; it answers the interpreter's text, such as
  // "written", "removed" or "unchanged". Tests of a refusal call Interpret themselves.
  static std::string Run(TOutputProjectManager& project, const std::string& command) {
    commands::TVrkInterpreter& interpreter = project.Interpreter();
    EXPECT_TRUE(interpreter.Interpret(command)) << interpreter.LastExtraInfo();
    return interpreter.LastExtraInfo();
  }

  TFootingCopy Copy;
};

TEST_F(PreCalcCurvePointsTest, TheCommandWritesThePointsChosenAndRemovesTheFileWhenNoneIsLeft) {
  std::string cps;
  {
    std::unique_ptr<TOutputProjectManager> project = OpenForChoosing();
    EXPECT_FALSE(project->PreCalcCurvePointsChanged()) << "the points as read are no change";
    EXPECT_EQ(Run(*project, "savecurvepointsprecalc CurvePoints"), "unchanged");
    cps = files::RemoveLongPathPrefix(project->ProjectDir().CPS());
    EXPECT_FALSE(std::filesystem::exists(cps));
    // Help offers the command.
    EXPECT_NE(Run(*project, "help").find("savecurvepointsprecalc"), std::string::npos);

    // Chosen as a click in a view chooses them.
    results::TDataModel& model = project->Data();
    // Unlike Clear further down, adding a point here is followed by no SetChanged call: the add
    // itself has to mark the list as changed.
    project->CurvesManager()->PreCalc().AddIfNotExists(model::TPointVariant(model.Nodes().Get(431)));
    project->CurvesManager()->PreCalc().AddIfNotExists(model::TPointVariant(model.StressPoints().Get(3)));
    project->CurvesManager()->PreCalc().AddIfNotExists(model::TPointVariant(model.StressPoints().Get(7)));
    EXPECT_TRUE(project->PreCalcCurvePointsChanged());
    // Written in mixed case on purpose: the command is found whatever the case of its letters.
    EXPECT_EQ(Run(*project, "SaveCurvePointsPreCalc CurvePoints"), "written");
    // A successful save takes the change mark away, so a second run would have nothing to write.
    EXPECT_FALSE(project->PreCalcCurvePointsChanged());
    const std::vector<std::string> lines = FileLines(cps);
    // Two section headings and three points; a heading is written even when its section is empty.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "[SoilNodes]");
    EXPECT_EQ(lines[1].substr(0, 4), "431\t");
    EXPECT_EQ(lines[2], "[SoilStressPoints]");
    EXPECT_EQ(lines[3].substr(0, 2), "3\t");
    EXPECT_EQ(lines[4].substr(0, 2), "7\t");
    // Three tabs separate four fields, and they are there even if the last field is empty.
    for (const std::size_t i : {1u, 3u, 4u})
      EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 3) << lines[i];
    // The data folder is never written.
    EXPECT_FALSE(std::filesystem::exists(Copy.Data("data.cps")));
    EXPECT_TRUE(Copy.Boxes.Entries().empty());
  }
  {
    // A new opening reads them back; with every point taken away again
    // the command removes the file.
    std::unique_ptr<TOutputProjectManager> project = OpenForChoosing();
    model::TNodeStressPointList& chosen = project->CurvesManager()->PreCalc();
    ASSERT_EQ(chosen.Count(), 3);
    std::vector<int> ids;
    for (int i = 0; i < chosen.Count(); ++i) ids.push_back(chosen.GetNodeStresspoint(i).ID());
    // The file holds nodes first and stress points second, and the list comes back in that order.
    EXPECT_EQ(ids, (std::vector<int>{431, 3, 7}));
    // No sync call is made here: the objects of points read from the file are expected to be there
    // after the opening.
    EXPECT_EQ(project->CurvePointObjects()->Points(model::cptStressPoint, model::cpcoPreCalc).size(), 2u);
    chosen.Clear();
    // Marked by hand, so the test does not rest on what Clear does to the mark. An unchanged list
    // would be answered with "unchanged" and the file would stay.
    chosen.SetChanged(true);
    EXPECT_EQ(Run(*project, "savecurvepointsprecalc CurvePoints"), "removed");
    EXPECT_FALSE(std::filesystem::exists(cps));
  }
  // With the file gone and none in the data folder, an opening starts with an empty list and
  // reports nothing.
  EXPECT_EQ(OpenForChoosing()->CurvesManager()->PreCalc().Count(), 0);
  EXPECT_TRUE(Copy.Boxes.Entries().empty());
}

// A working-folder list the opening could not read whole: told at the
// opening with the file and why; the command then keeps the file as it was
// beside the one it writes (or removes) as ".unread", tells where, and
// writes over the new file later without another copy.
TEST_F(PreCalcCurvePointsTest, AListNotReadWholeIsToldAndKeptBesideTheNewOne) {
  std::string cps;
  {
    std::unique_ptr<TOutputProjectManager> project = OpenForChoosing();
    cps = files::RemoveLongPathPrefix(project->ProjectDir().CPS());
  }
  const std::string bom = "\xEF\xBB\xBF";
  // A well-formed list: number and three more fields joined by tabs, the last one, the GUID, left
  // empty.
  const std::string twoPoints = bom + "[SoilNodes]\r\n431\tA\tN_A\t\r\n[SoilStressPoints]\r\n3\tB\tS_B\t\r\n";
  std::string overBound = twoPoints;
  while (overBound.size() <= (std::size_t{32} << 20)) overBound += "\r\n";
  // The loop adds two bytes at a time and stops at 33554433 or 33554434 bytes. Cutting to 32 MiB +
  // 1 gives 33554433 in both cases, the smallest size over the bound and the number that the
  // message names.
  overBound.resize((std::size_t{32} << 20) + 1, '\n');
  const struct {
    const char* Name;
    std::string File;
    std::string Problem;
    // The points the new file holds once node 432 is chosen too ("" when
    // every point is taken away instead, which removes the file).
    std::vector<std::string> Written;
  } cases[] = {
      {"two points and blank lines past the size bound",
       overBound,
       "the file holds 33554433 bytes; at most 33554432 are read",
       {"[SoilNodes]", "432", "[SoilStressPoints]"}},
      {"a line that is not read",
       bom + "[SoilNodes]\r\n431\tA\tN_A\t\r\nx\tword\r\n[SoilStressPoints]\r\n3\tB\tS_B\t\r\n",
       "line 3: \"x\tword\" names no point number",
       {"[SoilNodes]", "431", "432", "[SoilStressPoints]", "3"}},
      {"a trailing line without a tab",
       twoPoints + "the user's note",
       "line 5: \"the user's note\" is no curve point: a number and a text joined by TAB are expected",
       {"[SoilNodes]", "431", "432", "[SoilStressPoints]", "3"}},
      {"a point with more fields than are read",
       bom + "[SoilNodes]\r\n431\tA\tN_A\t{0A1B2C3D-0000-4000-8000-000000000001}\tmore\r\n[SoilStressPoints]\r\n",
       "line 2: \"431\tA\tN_A\t{0A1B2C3D-0000-4000-8000-000000000001}\tmore\" holds more than four fields: the "
       "point is read without the rest",
       {"[SoilNodes]", "431", "432", "[SoilStressPoints]"}},
      {"a line that is not read, every point taken away",
       bom + "[SoilNodes]\r\n431\tA\tN_A\t\r\n12345\tno such node\r\n[SoilStressPoints]\r\n",
       "line 3: \"12345\tno such node\" names no node of the mesh",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    files::testing::WriteFileBytes(cps, c.File);
    // The copy kept by the case before must go, or the checks below could meet that one instead of
    // this case's.
    std::filesystem::remove(cps + ".unread");
    Copy.Boxes.Clear();
    std::unique_ptr<TOutputProjectManager> project = OpenForChoosing();
    ASSERT_EQ(Copy.Boxes.Entries().size(), 1u);
    EXPECT_EQ(Copy.Boxes.Entries()[0].Caption, "Curve points");
    EXPECT_EQ(Copy.Boxes.Entries()[0].Text,
              "Unable to load every curve point.\n" + cps + ": the file could not be read completely: " + c.Problem);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both contents on a failure, and
    // one of these files is over 32 MiB.
    EXPECT_TRUE(files::testing::ReadFileBytes(cps) == c.File) << "opening changes nothing";

    // Emptied between the steps, so that each expected count of one box belongs to a single step.
    Copy.Boxes.Clear();
    model::TNodeStressPointList& chosen = project->CurvesManager()->PreCalc();
    if (c.Written.empty())
      chosen.Clear();
    else
      chosen.AddIfNotExists(model::TPointVariant(project->Data().Nodes().Get(432)));
    chosen.SetChanged(true);
    EXPECT_EQ(Run(*project, "savecurvepointsprecalc CurvePoints"), c.Written.empty() ? "removed" : "written");
    ASSERT_TRUE(std::filesystem::exists(cps + ".unread"));
    EXPECT_TRUE(files::testing::ReadFileBytes(cps + ".unread") == c.File) << "kept as it was";
    ASSERT_EQ(Copy.Boxes.Entries().size(), 1u);
    EXPECT_EQ(Copy.Boxes.Entries()[0].Caption, "Curve points");
    EXPECT_EQ(Copy.Boxes.Entries()[0].Text, cps +
                                                " could not be read completely when the project was opened; the file "
                                                "as it was is kept as " +
                                                cps + ".unread.");
    if (c.Written.empty()) {
      EXPECT_FALSE(std::filesystem::exists(cps));
    } else {
      std::vector<std::string> numbers;
      // Cuts a point's line down to its number, "431" from "431", tab and the rest. A heading has
      // no tab, so find gives npos and substr keeps the whole line.
      for (const std::string& line : FileLines(cps)) numbers.push_back(line.substr(0, line.find('\t')));
      EXPECT_EQ(numbers, c.Written);
      // A point read without its GUID keeps its name.
      for (const std::string& line : FileLines(cps)) {
        if (line.rfind("431\t", 0) == 0) {
          // Ten characters cover the number and the two fields after it with their tabs. The
          // fourth field is left out, as its content is not fixed here.
          EXPECT_EQ(line.substr(0, 10), "431\tA\tN_A\t");
        }
      }
    }

    // The file written is the list's: a later change writes over it, with
    // no copy and no word.
    Copy.Boxes.Clear();
    // This also holds for the case whose file was just removed: the list is then written as a new
    // file, and the first copy must still be the one with the original bytes.
    chosen.AddIfNotExists(model::TPointVariant(project->Data().StressPoints().Get(7)));
    EXPECT_EQ(Run(*project, "savecurvepointsprecalc CurvePoints"), "written");
    EXPECT_FALSE(std::filesystem::exists(cps + ".unread2"));
    EXPECT_TRUE(Copy.Boxes.Entries().empty());
    EXPECT_TRUE(files::testing::ReadFileBytes(cps + ".unread") == c.File);
  }
}

// When no copy of a list not read whole can be kept (a file-size limit
// cuts it, which stops root as well), the command writes nothing and says
// why; the points stay to be saved.
TEST_F(PreCalcCurvePointsTest, AListNotReadWholeIsNotWrittenWithoutACopy) {
  std::string cps;
  {
    std::unique_ptr<TOutputProjectManager> project = OpenForChoosing();
    cps = files::RemoveLongPathPrefix(project->ProjectDir().CPS());
  }
  // One good line and one of 4096 characters without a tab. The bad line makes the opening
  // incomplete and also makes the file larger than the limit of 1024 below, while the new list of
  // two points would fit. So it is the copy that fails and not the list.
  const std::string damaged = "\xEF\xBB\xBF[SoilNodes]\r\n431\tA\tN_A\t\r\n" + std::string(4096, 'x') + "\r\n";
  files::testing::WriteFileBytes(cps, damaged);
  std::unique_ptr<TOutputProjectManager> project = OpenForChoosing();
  project->CurvesManager()->PreCalc().AddIfNotExists(model::TPointVariant(project->Data().Nodes().Get(432)));
  // The opening has already shown its own box about the incomplete reading; only the one from the
  // save is to be counted.
  Copy.Boxes.Clear();
  commands::TVrkInterpreter& interpreter = project->Interpreter();
  // Set inside the block and checked after it, so that the limit is in force for the command and
  // not for the checks.
  bool done = true;
  {
    const test_support::TFileSizeLimit limit(1024);
    ASSERT_TRUE(limit.Took());
    done = interpreter.Interpret("savecurvepointsprecalc CurvePoints");
  }
  EXPECT_FALSE(done);
  EXPECT_NE(interpreter.LastExtraInfo().find("Unable to save the CPS file"), std::string::npos)
      << interpreter.LastExtraInfo();
  ASSERT_EQ(Copy.Boxes.Entries().size(), 1u);
  EXPECT_EQ(Copy.Boxes.Entries()[0].Caption, "Saving CPS");
  EXPECT_NE(Copy.Boxes.Entries()[0].Text.find(cps + ": it could not be read completely when the project was opened "
                                                    "and a copy of what it holds could not be kept"),
            std::string::npos)
      << Copy.Boxes.Entries()[0].Text;
  EXPECT_EQ(files::testing::ReadFileBytes(cps), damaged);
  // The part of the copy that did get written must be removed, or it would look like a complete
  // one.
  EXPECT_FALSE(std::filesystem::exists(cps + ".unread"));
  EXPECT_TRUE(project->PreCalcCurvePointsChanged()) << "still to be saved";
}

TEST_F(PreCalcCurvePointsTest, PointsRemovedStayRemovedOverTheDataFoldersOwnFile) {
  // The calculation's own list of one node, which the program never
  // changes: removing the node leaves an empty list in the working folder
  // in its place.
  const std::string own = "\xEF\xBB\xBF[SoilNodes]\r\n431\tA\tNode_A\t\r\n[SoilStressPoints]\r\n";
  files::testing::WriteFileBytes(Copy.Data("data.cps"), own);
  std::string cps;
  {
    std::unique_ptr<TOutputProjectManager> project = OpenForChoosing();
    model::TNodeStressPointList& chosen = project->CurvesManager()->PreCalc();
    // The working folder has no list yet, so the opening takes the point from the data folder's
    // file.
    ASSERT_EQ(chosen.Count(), 1);
    chosen.Clear();
    chosen.SetChanged(true);
    EXPECT_EQ(Run(*project, "savecurvepointsprecalc CurvePoints"), "removed");
    cps = files::RemoveLongPathPrefix(project->ProjectDir().CPS());
  }
  // The answer is "removed", yet a file with two bare headings has to remain. If it were missing,
  // the next opening would fall back to the data folder's list and node 431 would return.
  EXPECT_EQ(FileLines(cps), (std::vector<std::string>{"[SoilNodes]", "[SoilStressPoints]"}));
  EXPECT_EQ(files::testing::ReadFileBytes(Copy.Data("data.cps")), own);
  EXPECT_EQ(OpenForChoosing()->CurvesManager()->PreCalc().Count(), 0);
  EXPECT_TRUE(Copy.Boxes.Entries().empty());
}

TEST_F(PreCalcCurvePointsTest, OnlyAProjectChoosingThemMarksThemChanged) {
  std::unique_ptr<TOutputProjectManager> project = OpenForChoosing(nsmPostCalc);
  results::TDataModel& model = project->Data();
  project->CurvesManager()->PreCalc().AddIfNotExists(model::TPointVariant(model.Nodes().Get(431)));
  // A point is added to each of the two lists, to show that neither marks the list of this command
  // as changed in this mode.
  project->CurvesManager()->PostCalc().AddIfNotExists(model::TPointVariant(model.Nodes().Get(432)));
  EXPECT_FALSE(project->PreCalcCurvePointsChanged());
  EXPECT_EQ(Run(*project, "savecurvepointsprecalc CurvePoints"), "unchanged");
  EXPECT_FALSE(std::filesystem::exists(files::RemoveLongPathPrefix(project->ProjectDir().CPS())));
}

TEST_F(PreCalcCurvePointsTest, AFolderThatCannotBeWrittenIsTold) {
  std::unique_ptr<TOutputProjectManager> project = OpenForChoosing();
  results::TDataModel& model = project->Data();
  project->CurvesManager()->PreCalc().AddIfNotExists(model::TPointVariant(model.Nodes().Get(431)));
  // The working folder cannot be made: a file has its name (the tests run
  // as root, whom no permission bit stops).
  const files::TProjectFiler* filer = project->ProjectDir().ProjectFiler();
  ASSERT_NE(filer, nullptr);
  // For a path that ends in a separator, parent_path only drops that separator: "x/work/" gives
  // "x/work", a name that a plain file can take.
  const std::filesystem::path working = std::filesystem::path(filer->WorkingFolder()).parent_path();
  // Must hold before remove_all below, which would otherwise delete the project's data.
  ASSERT_NE(working, std::filesystem::path(filer->DataFolder()).parent_path());
  std::filesystem::remove_all(working);
  // The parent folder may not exist yet, and the file that blocks the working folder needs a place
  // to be written to.
  std::filesystem::create_directories(working.parent_path());
  files::testing::WriteFileBytes(working, "not a folder");
  ASSERT_TRUE(std::filesystem::is_regular_file(working));
  // Taken after the blocking file is in place, so that any difference later comes from the failed
  // save.
  const std::map<std::string, std::string> before = Copy.Snapshot();
  commands::TVrkInterpreter& interpreter = project->Interpreter();
  EXPECT_FALSE(interpreter.Interpret("savecurvepointsprecalc CurvePoints"));
  EXPECT_NE(interpreter.LastExtraInfo().find("Unable to save the CPS file"), std::string::npos)
      << interpreter.LastExtraInfo();
  ASSERT_EQ(Copy.Boxes.Entries().size(), 1u);
  EXPECT_EQ(Copy.Boxes.Entries()[0].Caption, "Saving CPS");
  const std::string& text = Copy.Boxes.Entries()[0].Text;
  // Only the first line of the text is fixed. The rest has to name the path that could not be
  // made, in whatever wording.
  EXPECT_EQ(text.substr(0, text.find('\n')), "Unable to save the CPS file");
  EXPECT_NE(text.find(working.string()), std::string::npos) << text;
  EXPECT_TRUE(project->PreCalcCurvePointsChanged()) << "still to be saved";
  EXPECT_EQ(Copy.Snapshot(), before);
  EXPECT_EQ(files::testing::ReadFileBytes(working), "not a folder");
  // Once the folder can be made again, the points are saved.
  std::filesystem::remove(working);
  // The same project is used and nothing is chosen again: the mark and the points outlived the
  // failure, and the command makes the missing folder itself.
  EXPECT_TRUE(interpreter.Interpret("savecurvepointsprecalc CurvePoints")) << interpreter.LastExtraInfo();
  EXPECT_EQ(interpreter.LastExtraInfo(), "written");
}

}  // namespace
}  // namespace vrk::app
