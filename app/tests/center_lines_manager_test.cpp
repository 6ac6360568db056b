// The centre lines of an opened project: the manager made when the project
// is loaded, its file written at closing and read back at the next opening
// (also as XML, read by Python's xml.etree), the read rules, and the
// handlers that keep the views' structural-forces centre lines in step.

#include "app/center_lines_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/output_project_manager.h"
#include "app/tests/opened_project_support.h"
#include "app/visualization_project.h"
#include "commands/interpreter.h"
#include "files/tests/test_support.h"
#include "objectmodel/storage/binary_storage.h"
#include "plot/color_table.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/centerlines/center_line_helper.h"
#include "results/datamodel/data_model.h"
#include "runtime/text_utils.h"
#include "views/view_factory.h"
#include "visualization/center_line_visualization.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data_model.h"

namespace vrk::app {
namespace {

using geometry::TVrkPointRec;
using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;
using results::TCenterLine;
using results::TCenterLineType;
using results::TStructuralForcesCenterLine;

// The tags of the XML file's elements, depth first, one per line, indented
// by depth, as Python's xml.etree reads them.
std::string ElementTreeOutline(const std::string& xmlFile) {
  // The outline goes through a file because std::system hands back only an exit status, not what
  // the script prints.
  const std::string out = xmlFile + ".outline";
  // The script sits inside shell double quotes, so its own strings use single quotes. The "\n" at
  // the line ends are real line breaks between Python statements, while "\\n" reaches Python as an
  // escape inside a string. The function w writes one space per depth level and then calls itself
  // for the children, so a grandchild of the root is written as "  tag".
  const std::string command =
      "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
      "def w(e, d, f):\n"
      "    f.write(' ' * d + e.tag + '\\n')\n"
      "    [w(c, d + 1, f) for c in e]\n"
      "w(E.parse(sys.argv[1]).getroot(), 0, open(sys.argv[2], 'w'))\" " +
      xmlFile + " " + out;
  // A non-zero status covers both a missing interpreter and XML that does not parse. ADD_FAILURE
  // is used because the fatal ASSERT macros cannot stand in a function that returns a value; the
  // empty result then makes the caller's searches fail as well.
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "python3 could not read " << xmlFile;
    return {};
  }
  std::ifstream in(out);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Base for the tests of this suite: it sets up the colour table and the report registration before
// a project is opened, and undoes the shared state afterwards. Test bodies open their own projects
// as locals, so those are closed before the destructor here runs.
class CenterLinesManagerTest : public ::testing::Test {
 protected:
  CenterLinesManagerTest() {
    plot::InitColorTable();
    reports::InitializeOutputReports();
  }
  ~CenterLinesManagerTest() override {
    visualization::TGlobalSettings::ResetInstance();
    reports::FinalizeOutputReports();
  }

  // Adds a centre line through the points to the manager's list.
  static TCenterLine* AddLine(TCenterLinesManager& manager, const std::vector<TVrkPointRec>& points,
                              TCenterLineType type) {
    // The line is made with the list's own object manager and dimension, so it fits the list it is
    // about to join.
    objectmodel::TVrkOwned<TCenterLine> line = results::TCenterLineHelper::PointsToCenterLine(
        points, manager.CenterLines().GetObjectManager(), type, manager.CenterLines().Is3D(), 0);
    // Ownership passes from the smart pointer to the list. The returned pointer is only borrowed
    // and must not be used once the line is removed from the list or the project is closed.
    TCenterLine* raw = line.release();
    manager.CenterLines().Add(raw);
    return raw;
  }
};

// With nothing added, the stored form must still hold all three parts in a fixed order: lines,
// criteria objects, infos. The checks on the live manager come first, since the manager goes away
// with the project.
TEST_F(CenterLinesManagerTest, EmptyProjectWritesTheThreeParts) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  TCenterLinesManager* manager = project->CenterLines();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->CenterLines().Name(), "CenterLines");
  EXPECT_EQ(manager->CriteriaObjects().Name(), "CenterLineCriteriaObjects");
  const auto& defaults = project->Interpreter().Environment().DefaultObjects();
  // The search compares addresses, so the environment must hold the manager's own lists; another
  // object of the same name would not pass.
  EXPECT_NE(std::find(defaults.begin(), defaults.end(), &manager->CenterLines()), defaults.end());
  EXPECT_NE(std::find(defaults.begin(), defaults.end(), &manager->CriteriaObjects()), defaults.end());
  const std::string file = project->ProjectDir().GetCenterLines(".vrkml");
  // The three parts as the file would hold them; a project only looked at
  // writes no file.
  const std::string stored = file + ".stored";
  files::testing::WriteFileBytes(stored, manager->StoredForm());
  // Closing the project is the moment at which its file would be written, so the check for a
  // missing file only means something after this line. The manager pointer is dead from here on.
  project.reset();
  EXPECT_FALSE(std::filesystem::exists(file));
  objectmodel::THSVrkBinaryXML root("");
  root.LoadFromFile(stored, false);
  // The binary form keeps names in lower case (names are compared
  // ignoring case).
  EXPECT_EQ(root.Name(), "centerlinesmanager");
  // Fatal on purpose: the children are fetched by index below.
  ASSERT_EQ(root.ChildCount(), 3);
  EXPECT_EQ(root.GetChildByIndex(0)->Name(), "centerlines");
  EXPECT_EQ(root.GetChildByIndex(0)->ChildCount(), 0);
  EXPECT_EQ(root.GetChildByIndex(1)->Name(), "centerlinecriteriaobjects");
  EXPECT_EQ(root.GetChildByIndex(2)->Name(), "centerlinesinfos");
  EXPECT_EQ(root.GetChildByIndex(2)->ChildCount(), 0);
}

// A full round trip: the inner block fills and closes one project, the file is looked at as XML,
// and a second opening of the same copy must give everything back. Only unique IDs and the file
// name are carried across, because object pointers die with the first project.
TEST_F(CenterLinesManagerTest, CenterLinesAndCriteriaComeBackOnReopening) {
  TFootingCopy copy;
  objectmodel::TUniqueID firstID, secondID, criteriaID;
  // A freshly made ID, not taken from the project's material list. That it comes back shows that
  // criteria keep material IDs as plain IDs and do not drop those without a matching material.
  const objectmodel::TUniqueID material = objectmodel::TUniqueID::Make();
  std::string file;
  {
    std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
    TCenterLinesManager& manager = *project->CenterLines();
    TCenterLine* first = AddLine(manager, {{4, 5.5, 0}, {10, 5.5, 0}, {16, 5.5, 0}}, TCenterLineType::cltManual);
    TCenterLine* second = AddLine(manager, {{2, 9, 0}, {2, 1, 0}}, TCenterLineType::cltAutomatic);
    // Lines are visible unless told otherwise, as the first line shows after reopening, so hiding
    // the second proves that the flag is really stored.
    second->SetIsVisible(false);
    firstID = first->UniqueID();
    secondID = second->UniqueID();
    // No criteria object exists for this new plot ID, so the call makes one and adds it to the
    // list; that is the single object counted after reopening.
    results::TCenterLineCriteriaObject* criteria =
        manager.CriteriaObjects().GetCriteriaObjectByPlotID(objectmodel::TUniqueID::Make());
    criteria->ClustersIDs() = {1, 2};
    criteria->MaterialsIDs().Add(material);
    criteria->SetXMinSymmetry(true);
    criteriaID = criteria->UniqueID();
    // The info ties the second line to phase 2 and to the criteria object just made. It is kept
    // beside the lines, keyed by the line's ID, and not in the line itself.
    manager.CenterLines().CenterLinesInfos().SetCenterLineInfo(secondID, {2, criteriaID});
    // The path must be asked for while the project lives. The end of this block closes the
    // project, and that writes the file.
    file = project->ProjectDir().GetCenterLines(".vrkml");
  }
  // The binary file as XML, read by xml.etree.
  const std::string xml = file + ".xml";
  objectmodel::THierarchicStorage::ConvertFromTo(file, xml);
  const std::string outline = ElementTreeOutline(xml);
  // Each fragment must appear as an unbroken run of lines. After a line break the leading spaces
  // fix the depth exactly: " centerlines" is a child of the root and "  centerline" a child of
  // that. The first line of a fragment is matched as a substring, so its spaces give only a least
  // depth. The fragments are lowered before the search because the stored names are in lower case.
  for (const char* expected :
       {"CenterLinesManager\n CenterLines\n  CenterLine\n", "   CenterLineType\n    IntegerValue\n    TextValue\n",
        "   Visible\n", "   Points\n", "    VrkObservablePoint\n     x\n     y\n     z\n",
        " CenterLineCriteriaObjects\n", "   CenterLineCriteriaObject\n    xmin_symmetry\n",
        "    ClustersIDsList\n     ClustersID\n     ClustersID\n    MaterialsIDsList\n     ID\n",
        " CenterLinesInfos\n  CenterLineInfo\n   CenterLineUID\n   PhaseID\n   CriteriaUID\n"})
    EXPECT_NE(outline.find(runtime::LowerCase(expected)), std::string::npos) << expected << "\nin\n" << outline;
  std::filesystem::remove(xml);

  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  TCenterLinesManager& manager = *project->CenterLines();
  ASSERT_EQ(manager.CenterLines().Count(), 2);
  const TCenterLine* first = manager.CenterLines().FindCenterLine(firstID);
  const TCenterLine* second = manager.CenterLines().FindCenterLine(secondID);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Count(), 3);
  // The third of the points given above, (16, 5.5, 0), so the order of the points is kept too.
  EXPECT_EQ(first->GetPoint(2).X, 16);
  EXPECT_EQ(first->CenterLineType(), TCenterLineType::cltManual);
  EXPECT_TRUE(first->IsVisible());
  // The axes are made anew as the line joins the list.
  ASSERT_EQ(first->LocalAxes().size(), 2u);
  // Three points give two sets of axes. The line runs along x, and the second axis of its first
  // set points along +y.
  EXPECT_EQ(first->LocalAxes()[0].Axis2.Y, 1);
  EXPECT_EQ(second->CenterLineType(), TCenterLineType::cltAutomatic);
  EXPECT_FALSE(second->IsVisible());
  EXPECT_EQ(second->GetPoint(1).Y, 1);
  ASSERT_EQ(manager.CriteriaObjects().Count(), 1);
  const results::TCenterLineCriteriaObject* criteria = manager.CriteriaObjects().FindCriteriaObject(criteriaID);
  ASSERT_NE(criteria, nullptr);
  EXPECT_EQ(criteria->ClustersIDs(), (results::TClustersIDsList{1, 2}));
  ASSERT_EQ(criteria->MaterialsIDs().Count(), 1);
  EXPECT_EQ(criteria->MaterialsIDs().Get(0), material);
  EXPECT_TRUE(criteria->XMinSymmetry());
  // A pointer cannot come from the file, so reading has to attach the criteria to the data model
  // of the project opened now.
  EXPECT_EQ(criteria->DataModel(), &project->Data());
  ASSERT_TRUE(manager.CenterLines().CenterLinesInfos().ContainsCenterLineID(secondID));
  EXPECT_EQ(manager.CenterLines().CenterLinesInfos().GetInfo(secondID).PhaseID, 2);
  EXPECT_EQ(manager.CenterLines().CenterLinesInfos().GetInfo(secondID).CriteriaID, criteriaID);
}

// Reading is forgiving item by item: a bad value or an unknown item is reported and left out, and
// the rest still loads. A file that cannot be read at all gives empty lists and is not overwritten
// at closing.
TEST_F(CenterLinesManagerTest, ReadRules) {
  TFootingCopy copy;
  std::string file;
  {
    std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
    TCenterLinesManager& manager = *project->CenterLines();
    AddLine(manager, {{4, 5.5, 0}, {16, 5.5, 0}}, TCenterLineType::cltManual);
    manager.CriteriaObjects().GetCriteriaObjectByPlotID(objectmodel::TUniqueID::Make())->ClustersIDs() = {3, 4};
    file = project->ProjectDir().GetCenterLines(".vrkml");
  }
  objectmodel::THSVrkBinaryXML root("");
  root.LoadFromFile(file, false);
  // Each case damages the stored tree in one way, then names the severity and part of the message
  // that must be reported, and the number of centre lines that must survive.
  const struct {
    const char* Case;
    std::function<void(objectmodel::THierarchicStorage&)> Damage;
    objectmodel::THPReadErrorSeverity Severity;
    const char* Message;
    int Lines;
  } cases[] = {
      {"a cluster ID that is no integer",
       [](objectmodel::THierarchicStorage& r) {
         objectmodel::THierarchicStorage* criteria = r.GetChildByName("CenterLineCriteriaObjects");
         // Each criteria object sits inside a wrapping item, so the search goes one level down and
         // skips items without one. The ID list 3, 4 becomes 3, 4, "four".
         for (int i = 0; i < criteria->ChildCount(); ++i)
           if (auto* item = criteria->GetChildByIndex(i)->GetChildByName("CenterLineCriteriaObject"))
             item->GetChildByName("ClustersIDsList")->AddChild("ClustersID")->SetValueAsString("four");
       },
       objectmodel::hresError, "Cannot convert string to integer", 1},
      {"an unknown item class",
       [](objectmodel::THierarchicStorage& r) { r.GetChildByName("CenterLines")->AddChild("NoSuchLine"); },
       objectmodel::hresWarning, "Encountered unknown object type", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    objectmodel::THSVrkBinaryXML damaged("");
    // The intact file is loaded afresh for each case, so the damage of one case does not carry
    // over into the next.
    damaged.LoadFromFile(file, true);
    c.Damage(damaged);
    const std::string damagedFile = file + ".damaged.vrkml";
    damaged.SaveToFile(damagedFile, false);
    // Opening already reads the intact file, so the lists are not empty when the damaged one is
    // loaded. A count of 1 and not 2 afterwards shows that loading replaces the contents and does
    // not append to them.
    std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
    TCenterLinesManager& manager = *project->CenterLines();
    objectmodel::THPReadErrorList errors;
    manager.LoadFromFile(damagedFile, &errors);
    // Read into lists made before (their default names moved on): the
    // point and criteria lists are found by their identity.
    EXPECT_EQ(manager.CenterLines().Count(), c.Lines);
    ASSERT_GT(manager.CenterLines().Count(), 0);
    EXPECT_EQ(manager.CenterLines().CenterLine(0)->Count(), 2);
    if (*c.Message != 0) {
      bool found = false;
      // One entry must match in both severity and text; other entries in the list do not matter.
      for (int i = 0; i < errors.Count(); ++i)
        if (errors.Items(i).Severity() == c.Severity && errors.Items(i).Error().find(c.Message) != std::string::npos)
          found = true;
      EXPECT_TRUE(found);
    }
    if (std::string(c.Case) == "a cluster ID that is no integer") {
      ASSERT_EQ(manager.CriteriaObjects().Count(), 1);
      // Only the entry "four" is dropped. The two good IDs before it stay, and so does the
      // criteria object itself.
      EXPECT_EQ(manager.CriteriaObjects().Item(0)->ClustersIDs(), (results::TClustersIDsList{3, 4}));
    }
  }
  // A file that cannot be read is left as it was at closing.
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a storage file"; }
  {
    // The manager must still be there and usable, only with no lines in it.
    std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
    ASSERT_NE(project->CenterLines(), nullptr);
    EXPECT_EQ(project->CenterLines()->CenterLines().Count(), 0);
  }
  // Read only after the block above has closed the project, since closing is when a file could
  // have been replaced.
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "not a storage file");
}

// The command takes two bracketed lists, materials first and soil clusters second, and puts the
// IDs of the objects named there into a new criteria object.
TEST_F(CenterLinesManagerTest, CenterLineConfigMakesACriteriaObject) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  TCenterLinesManager& manager = *project->CenterLines();
  commands::TVrkInterpreter& interpreter = project->Interpreter();
  ASSERT_GT(project->Data().MaterialList().Count(), 0);
  objectmodel::TVrkObject* sand = project->Data().MaterialList().GetItem(0);
  // The text by which the interpreter finds this object again, so the test does not depend on how
  // the material is named.
  const std::string sandText = interpreter.GetCommandText(*sand);
  ASSERT_TRUE(interpreter.Interpret("centerlineconfig (" + sandText + ") ()")) << interpreter.LastExtraInfo();
  ASSERT_EQ(manager.CriteriaObjects().Count(), 1);
  // A reference to the live object, not a copy, so the flag changed by the "set" command below is
  // seen through it.
  const results::TCenterLineCriteriaObject& criteria = *manager.CriteriaObjects().Item(0);
  ASSERT_EQ(criteria.MaterialsIDs().Count(), 1);
  EXPECT_EQ(criteria.MaterialsIDs().Get(0), sand->UniqueID());
  EXPECT_TRUE(criteria.ClustersIDs().empty());
  // Its flags are set by "set", as the criteria tools do.
  ASSERT_TRUE(interpreter.Interpret("set " + criteria.Name() + ".xmin_symmetry True")) << interpreter.LastExtraInfo();
  EXPECT_TRUE(criteria.XMinSymmetry());
  // A material where a soil cluster belongs: refused, nothing added.
  EXPECT_FALSE(interpreter.Interpret("centerlineconfig () (" + sandText + ")"));
  // Still the one object from the first command: the refused command must not leave a half-made
  // one behind.
  EXPECT_EQ(manager.CriteriaObjects().Count(), 1);
}

// Views of the 3D footing with structural-forces lines.
class CenterLinesManagerViews : public CenterLinesManagerTest {
 protected:
  CenterLinesManagerViews() : Copy("footing3d", "footing3d.v3d") {
    Project = Copy.Open(CallType(10), -1);
    Manager = Project->CenterLines();
    Adapter = std::make_unique<TOutputVisualizationProject>(*Project);
  }
  // Views are built on the adapter and the adapter on the project, so they are taken down in the
  // opposite order. The base destructor resets the shared state after that.
  ~CenterLinesManagerViews() override {
    Views.clear();
    Adapter.reset();
    Project.reset();
  }
  // Makes a view and reports it to the manager, which from then on follows the lines added to it.
  // The vector holds pointers, so a returned reference stays valid when later views make the
  // vector grow.
  visualization::TVisualizationDataModel& NewView() {
    Views.push_back(std::make_unique<visualization::TVisualizationDataModel>(*Adapter, nullptr, nullptr));
    Views.back()->Initialize();
    Manager->HandleVisualizationDataAdded(Views.back().get());
    return *Views.back();
  }
  static results::TStructuralForcesCenterLinesList& LinesOf(visualization::TVisualizationData& view) {
    return view.CenterLineVisualizationData().StructuralForcesCenterLines();
  }
  // Adding is what sets the manager to work: for a reported view, the new line has its segments
  // when this returns. The view's list owns the line, so the returned pointer is only borrowed.
  TStructuralForcesCenterLine* AddTo(visualization::TVisualizationData& view, const TCenterLine& line) {
    objectmodel::TVrkOwned<TStructuralForcesCenterLine> forces =
        objectmodel::VrkNew<TStructuralForcesCenterLine>(&Project->ObjectManager(), line);
    TStructuralForcesCenterLine* raw = forces.release();
    LinesOf(view).Add(raw);
    return raw;
  }

  // Declared first and so destroyed last: the copied files are still there while the project
  // closes.
  TFootingCopy Copy;
  std::unique_ptr<TOutputProjectManager> Project;
  // Owned by the project and not to be used after it is closed.
  TCenterLinesManager* Manager = nullptr;
  std::unique_ptr<TOutputVisualizationProject> Adapter;
  std::vector<std::unique_ptr<visualization::TVisualizationDataModel>> Views;
};

TEST_F(CenterLinesManagerViews, ViewsFollowTheirCenterLines) {
  ASSERT_NE(Manager, nullptr);
  // A vertical line of three points. As a manual line it is cut between neighbours: -0.3 to -2.5
  // and -2.5 to -4.7, hence the two segments expected below.
  TCenterLine* pile =
      AddLine(*Manager, {{5.3, 4.6, -0.3}, {5.3, 4.6, -2.5}, {5.3, 4.6, -4.7}}, TCenterLineType::cltManual);
  visualization::TVisualizationDataModel& view = NewView();
  TStructuralForcesCenterLine* a = AddTo(view, *pile);
  TStructuralForcesCenterLine* b = AddTo(view, *pile);
  // Both get segments (a manual line: one per pair) and are counted.
  EXPECT_EQ(a->Segments().size(), 2u);
  EXPECT_EQ(b->Segments().size(), 2u);
  const auto* counterparts = Manager->GetSFCenterLines(*pile);
  ASSERT_NE(counterparts, nullptr);
  EXPECT_EQ(counterparts->size(), 2u);
  EXPECT_FALSE(Manager->IsAutomaticCenterLine(*a));
  // The first line's cuts still read the soil it was made in after the
  // second line came (each line keeps the visible soil it was cut in).
  a->Segments()[0]->Compute();
  EXPECT_TRUE(a->Segments()[0]->IsCalculated());
  // Reported again: one entry still, segments kept.
  const results::TStructuralForcesSegment* segment = a->Segments()[0].get();
  Manager->HandleVisualizationDataAdded(&view);
  EXPECT_EQ(Manager->GetSFCenterLines(*pile)->size(), 2u);
  EXPECT_EQ(a->Segments()[0].get(), segment);
  // Visibility follows the centre line.
  pile->SetIsVisible(false);
  EXPECT_FALSE(a->IsVisible());
  EXPECT_FALSE(b->IsVisible());
  pile->SetIsVisible(true);
  EXPECT_TRUE(b->IsVisible());
  // An automatic 3D line without criteria: one segment from the end points.
  TCenterLine* automatic =
      AddLine(*Manager, {{2.5, 2.5, -0.5}, {2.6, 2.5, -2}, {2.5, 2.5, -4.5}}, TCenterLineType::cltAutomatic);
  visualization::TVisualizationDataModel& other = NewView();
  TStructuralForcesCenterLine* c = AddTo(other, *automatic);
  TStructuralForcesCenterLine* d = AddTo(other, *pile);
  ASSERT_EQ(c->Segments().size(), 1u);
  EXPECT_TRUE(Manager->IsAutomaticCenterLine(*c));
  // Counted over all views: a and b in the first, d in the second.
  EXPECT_EQ(Manager->GetSFCenterLines(*pile)->size(), 3u);
  EXPECT_EQ(d->Segments().size(), 2u);
  // Deleting the centre line frees its counterparts in every view.
  Manager->CenterLines().Remove(pile);
  EXPECT_EQ(LinesOf(view).Count(), 0);
  EXPECT_EQ(LinesOf(other).Count(), 1);
  EXPECT_EQ(LinesOf(other).Item(0), c);
  Manager->CenterLines().Remove(automatic);
  EXPECT_EQ(LinesOf(other).Count(), 0);
  // A line of a centre line that is not in the list gets no segments.
  objectmodel::TVrkOwned<TCenterLine> stranger = objectmodel::VrkNew<TCenterLine>(&Project->ObjectManager());
  TStructuralForcesCenterLine* lost = AddTo(view, *stranger);
  EXPECT_TRUE(lost->Segments().empty());
  // The manager is told to let go of both views while they and the project still exist.
  Manager->HandleVisualizationDataRemoved(&view);
  Manager->HandleVisualizationDataRemoved(&other);
}

// A centre line added to the project and the view at once: a manual line
// of the points in "CenterLines", its counterpart in the view cut in the
// soil of the clusters given only (sand above 2 m depth, clay below), and
// the view's soil hidden. Without "CenterLines" nothing is added.
TEST_F(CenterLinesManagerViews, AddCenterLineCutsOnlyTheGivenClusters) {
  ASSERT_NE(Manager, nullptr);
  const model::TCluster* sand = &Project->Data().Clusters().GetClusterByID(1);
  const model::TCluster* clay = &Project->Data().Clusters().GetClusterByID(2);
  struct TCase {
    const char* What;
    std::vector<const model::TCluster*> Clusters;
    bool Above;  // cut polygons down to 2 m depth (the boundary belongs to both)
    bool Below;
  };
  // Clay alone is not a case that tells the two flags apart: its top edge lies on the boundary at
  // 2 m depth, and such points count as above.
  const TCase cases[] = {
      {"no clusters", {}, false, false},
      {"sand", {sand}, true, false},
      {"sand and clay", {sand, clay}, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // A new view for each case keeps its list at one line, while the lines of earlier cases stay
    // in the project. That is why the project's count is compared with the one taken before the
    // call.
    visualization::TVisualizationDataModel& view = NewView();
    visualization::TCenterLineVisualization lines(view);
    const int before = Manager->CenterLines().Count();
    // The first axis runs down along the line and the other two lie in the horizontal plane. The
    // call gets one set for each of the two points.
    const results::TLocalAxes axes{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
    TStructuralForcesCenterLine* added =
        lines.AddCenterLine({{5.3, 4.6, -0.3}, {5.3, 4.6, -4.7}}, {axes, axes}, c.Clusters);
    ASSERT_EQ(Manager->CenterLines().Count(), before + 1);
    const TCenterLine& made = *Manager->CenterLines().CenterLine(before);
    EXPECT_EQ(made.CenterLineType(), TCenterLineType::cltManual);
    EXPECT_EQ(made.Count(), 2);
    ASSERT_EQ(LinesOf(view).Count(), 1);
    EXPECT_EQ(LinesOf(view).Item(0), added);
    EXPECT_EQ(added->CenterLineUniqueID(), made.UniqueID());
    ASSERT_EQ(added->Segments().size(), 1u);
    ASSERT_NE(Manager->GetSFCenterLines(made), nullptr) << "the manager follows the view's line";
    results::TStructuralForcesSegment& segment = *added->Segments()[0];
    // The cross section is computed here and must be ready before its polygons are read. The
    // segment runs from -0.3 to -4.7 and so crosses the boundary at -2.
    segment.Compute();
    bool above = false, below = false;
    // Each corner point sets one of the two flags: -2 counts as above, with 1e-9 of slack for
    // rounding, and -2.5 counts as below. With no clusters there are no polygons, and both flags
    // stay false.
    for (const auto& polygon : segment.GetCrossSection().CrossSectionSoilElemList().Items())
      for (const results::TCrossSectionSoilElemPoint& point : polygon->Points())
        (point.Coord().Z >= -2 - 1e-9 ? above : below) = true;
    EXPECT_EQ(above, c.Above);
    EXPECT_EQ(below, c.Below);
    const plot::IVisibilityStates& states = view.VisibilityManager().States();
    // Only leaves are checked, as they stand for single items; entities that group others are
    // passed over.
    for (int entity = 0; entity < states.EntityCount(); ++entity)
      if (states.EntityIsLeaf(entity)) {
        EXPECT_EQ(states.GetTriState(entity), plot::TTriState::sFalse) << entity;
      }
  }

  // A project whose object manager holds no "CenterLines": refused, named.
  objectmodel::TVrkObjectManager bare;
  visualization::TVisualizationDataModel& view = NewView();
  visualization::TCenterLineVisualization lines(&bare, &Project->StructuralForces(), false, view.VisibilityManager(),
                                                LinesOf(view));
  // Taken before the call that must fail, to show that it changed neither the project's list nor
  // the view's.
  const int before = Manager->CenterLines().Count();
  // Caught by hand because the message matters as well as the type: it has to name the missing
  // list.
  try {
    lines.AddCenterLine({{5.3, 4.6, -0.3}, {5.3, 4.6, -4.7}}, {}, {});
    // Reached only if nothing was thrown. Another type of exception is not caught here and fails
    // the test through the framework.
    ADD_FAILURE() << "added without CenterLines";
  } catch (const visualization::ECenterLineError& error) {
    EXPECT_NE(std::string(error.what()).find("\"CenterLines\""), std::string::npos) << error.what();
  }
  EXPECT_EQ(LinesOf(view).Count(), 0);
  EXPECT_EQ(Manager->CenterLines().Count(), before);
}

}  // namespace
}  // namespace vrk::app
