// The view data of model views: the builder of the project's dimension, the
// view node of the stored-views file (read back by Python's xml.etree as an
// independent parser), and copies of a view.
#include "visualization/visualization_data_model.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plot/opengl/opengl_renderer_2d.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/global_settings.h"
#include "visualization/tests/model_view_fake_project.h"
#include "visualization/view_image.h"
#include "visualization/visualization_data_manager.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::visualization {
namespace {

using viewdata_test::TModelViewFakeProject;
using viewdata_test::TViewDataStates;

// Writes the view under a root of its own with fixed indentation, so two views that store the same
// state give the same text. The round-trip and clone checks compare whole views this way.
std::string ViewNode(const TVisualizationData& data) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("VisualizationData");
  data.SaveToXML(root);
  std::ostringstream text;
  document.save(text, "  ");
  return text.str();
}

// The cast is unchecked. It holds for views whose project is a TModelViewFakeProject, which
// supplies TViewDataStates as the visibility states; a view on another project must not be passed
// here.
const TViewDataStates& StatesOf(const TVisualizationData& data) {
  return static_cast<const TViewDataStates&>(data.VisibilityManager().States());
}

TEST(VisualizationDataModel, MakesTheBuilderOfTheProjectsDimension) {
  TModelViewFakeProject flat(false);
  // With a null report the view picks a display type itself, here the connectivity plot with ID
  // 278. The 3D view below passes a catalogue item and gets ID 41 instead.
  TVisualizationDataModel view2D(flat, nullptr, nullptr);
  EXPECT_NE(dynamic_cast<TVisualizationModel2D*>(view2D.Visualization()), nullptr);
  EXPECT_NE(dynamic_cast<plot::TPlotWorld2D*>(&view2D.PlotWorld()), nullptr);
  ASSERT_NE(view2D.DisplayManager().DisplayType(), nullptr);
  EXPECT_EQ(view2D.DisplayManager().DisplayType()->ID(), 278);
  EXPECT_EQ(view2D.GetDescription(), "Calculation results, Phase_1 [Phase_1], Step 4, Connectivity plot");
  // The view is not told of this change. The next description still follows it, so the text is put
  // together on request, and the phase and step part disappears together with its separator.
  flat.PhaseStep.clear();
  EXPECT_EQ(view2D.GetDescription(), "Calculation results, Connectivity plot");

  TModelViewFakeProject solid(true);
  TVisualizationDataModel view3D(solid, nullptr, solid.Catalogue.Items(1));
  EXPECT_NE(dynamic_cast<TVisualizationModel3D*>(view3D.Visualization()), nullptr);
  EXPECT_NE(dynamic_cast<plot::TPlotWorldGimbleLockZTop*>(&view3D.PlotWorld()), nullptr);
  EXPECT_EQ(view3D.DisplayManager().DisplayType()->ID(), 41);
  EXPECT_TRUE(view3D.Is3D());
}

// A view of a state parameter is titled by the parameter's name as its
// project names it: in the title block, in the view's description (which
// the proposed export file name is made of) and after a move to another
// project, by that project's names (the first project is gone by then).
TEST(VisualizationDataModel, AStateParameterViewIsTitledByTheParameterNameOfItsProject) {
  // This report is not in the catalogue and is passed by address, so it is declared ahead of the
  // view and outlives it.
  reports::TReportInformation stateParameter;
  stateParameter.SetID(222);
  stateParameter.SetOutputType(reports::otImage);
  stateParameter.SetDescription("State parameter");
  stateParameter.SetScalarContour(0, model::ctStateParameter);
  // Held by pointer so that it can be destroyed while the view lives on.
  auto first = std::make_unique<TModelViewFakeProject>(false);
  first->StateParameterNames = {"[ClayModel] kappa", "[ClayModel] p_c"};
  TModelViewFakeProject second(false);
  second.StateParameterNames = {"[SandModel] e", "[SandModel] OCR"};
  TVisualizationDataModel view(*first, nullptr, &stateParameter);
  // The index counts from zero: 1 picks the second name, "[ClayModel] p_c". The fallback title at
  // the end counts from one, so the same index reads "State parameter 2".
  view.DisplayManager().SetStateParameterIndex(1);
  view.Initialize();
  EXPECT_EQ(view.DisplayManager().GetTitle(), "[ClayModel] p_c");
  // rfind with position 0 is a prefix test, which leaves room for further text after the name in
  // the title line.
  EXPECT_EQ(view.DetermineTitleText()[0].rfind("[ClayModel] p_c", 0), 0U) << view.DetermineTitleText()[0];
  EXPECT_EQ(view.GetDescription(), "Calculation results, Phase_1 [Phase_1], Step 4, [ClayModel] p_c");
  // The proposal adds the extension and leaves the brackets, commas and blanks of this description
  // as they are.
  EXPECT_EQ(ExportFileNameProposal(view.GetDescription()),
            "Calculation results, Phase_1 [Phase_1], Step 4, [ClayModel] p_c.PNG");

  // The move has to come before the reset, because until then the view refers to the first
  // project. The index 1 survives the move and now selects the second name of the new project.
  view.SwitchProjectManager(&second);
  first.reset();
  EXPECT_EQ(view.DisplayManager().GetTitle(), "[SandModel] OCR");
  // A project that names none leaves the number.
  TModelViewFakeProject unnamed(false);
  view.SwitchProjectManager(&unnamed);
  EXPECT_EQ(view.DisplayManager().GetTitle(), "State parameter 2");
}

TEST(VisualizationDataModel, TheDeformedMeshIsScaledUnlessTheModelHasMaterialPoints) {
  reports::TReportInformation deformedMesh;
  deformedMesh.SetID(235);
  deformedMesh.SetOutputType(reports::otImage);
  deformedMesh.SetHasVector(true);
  deformedMesh.SetVectorContour(reports::TContourVectorType{model::ctUx, model::ctUy, model::ctUz});
  deformedMesh.SetScalarContour(0, model::ctUtot);
  for (const bool materialPoints : {false, true}) {
    TModelViewFakeProject project(true);
    // Set before the view is made, since the view decides about the scaling while it takes the
    // report.
    project.Base.Model_.MaterialPoints = materialPoints;
    TVisualizationDataModel view(project, nullptr, &deformedMesh);
    // The report asks for a deformed mesh in both passes, so this stays true. Material points
    // change only the answer of IsDeformedMesh.
    EXPECT_TRUE(view.DisplayManager().ShowDeformedMesh());
    EXPECT_EQ(view.DisplayManager().IsDeformedMesh(), !materialPoints);
  }
}

TEST(VisualizationDataModel, TheViewNodeHoldsItsFiveParts) {
  TModelViewFakeProject project(false);
  TVisualizationDataModel view(project, nullptr, nullptr);
  const std::string xml = ViewNode(view);
  // The XML is pasted into a triple-quoted Python string, so it must hold no triple quotes or
  // backslashes. The assert compares lists and thereby fixes the order of the parts as well as
  // their names. The script prints the number of parts and the stored display type, which is the
  // report's ID: 5 and 278.
  const auto result = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET\n"
      "root = ET.fromstring('''" +
      xml +
      "''')\n"
      "tags = [child.tag for child in root]\n"
      "expected = ['DisplayManager', 'PlotWorld', 'VisibilityManager', 'PlotAnnotations', 'CenterLines']\n"
      "assert tags == expected, tags\n"
      "print(len(tags), root.find('DisplayManager').findtext('DisplayType'))\n");
  if (!VRK_AVAILABLE(result.has_value(), "python3 with numpy")) return;
  EXPECT_EQ(*result, (std::vector<double>{5, 278}));
}

TEST(VisualizationDataModel, ReadingTheViewNodeRestoresTheView) {
  TModelViewFakeProject project(false);
  // Every setting changed from here on differs from what a new view has, so a part that is not
  // read back shows up as a difference: report 41 instead of 278, a plot type, a moved camera, a
  // hidden entry and a label.
  TVisualizationDataModel stored(project, nullptr, project.Catalogue.Items(1));
  stored.DisplayManager().SetPlotType(plot::ptShadings);
  stored.PlotWorld().Pan(3.5, -1.25);
  static_cast<TViewDataStates&>(stored.VisibilityManager().States()).Visible[0] = false;
  auto label = std::make_unique<plot::TLabelAnnotation>();
  label->FCaption = "Toe of the slope";
  label->SetPosition(std::make_unique<plot::TStaticAnnotationPoint>(geometry::TVrkPointRec{1, 2, 0}));
  stored.LocalPlotAnnotations().Add(std::move(label));
  const std::string xml = ViewNode(stored);

  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(xml.c_str()));
  // Read back as a stored view is: an empty view of the registered kind.
  TVisualizationDataManager::Clear();
  RegisterModelViewKind();
  // The kind pointer is used within this one expression, before the registry is cleared again.
  std::unique_ptr<TVisualizationDataBase> read =
      TVisualizationDataManager::GetVisualizationDataBaseClass(kModelViewKind)->CreateEmpty(&project);
  // The view is already made and owned by the caller, so the registry can be emptied here. Reading
  // the node needs no registered kind.
  TVisualizationDataManager::Clear();
  read->LoadFromXML(document.document_element());
  auto& view = dynamic_cast<TVisualizationDataModel&>(*read);
  EXPECT_EQ(view.DisplayManager().DisplayType()->ID(), 41);
  EXPECT_EQ(view.DisplayManager().PlotType(), plot::ptShadings);
  EXPECT_FALSE(StatesOf(view).Visible[0]);
  EXPECT_TRUE(StatesOf(view).Visible[1]);
  ASSERT_EQ(view.LocalPlotAnnotations().Count(), 1);
  EXPECT_EQ(static_cast<plot::TLabelAnnotation&>(view.LocalPlotAnnotations().Items(0)).FCaption, "Toe of the slope");
  // Comparing the whole text covers what has no check of its own above, such as the pan of 3.5 and
  // -1.25.
  EXPECT_EQ(ViewNode(view), xml);  // the camera too

  // A copy shows the same, with state of its own.
  std::unique_ptr<TVisualizationDataBase> copy = view.Clone();
  auto& clone = dynamic_cast<TVisualizationDataModel&>(*copy);
  EXPECT_EQ(ViewNode(clone), xml);
  // Equal text alone would also hold for a copy that shared its parts. The differing addresses
  // show that the visibility manager and the annotation were really duplicated.
  EXPECT_NE(&clone.VisibilityManager(), &view.VisibilityManager());
  EXPECT_NE(&clone.LocalPlotAnnotations().Items(0), &view.LocalPlotAnnotations().Items(0));
}

TEST(VisualizationDataModel, AMissingPartKeepsWhatTheViewHas) {
  TModelViewFakeProject project(false);
  TVisualizationDataModel view(project, nullptr, project.Catalogue.Items(1));
  view.DisplayManager().SetPlotType(plot::ptIsoAreas);
  view.LocalPlotAnnotations().Add(std::make_unique<plot::TLabelAnnotation>());
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("VisualizationData");
  // One of the five parts is present but empty and the other four are absent. The report, the plot
  // type and the label must all survive the reading.
  root.append_child("PlotWorld");
  view.LoadFromXML(root);
  EXPECT_EQ(view.DisplayManager().DisplayType()->ID(), 41);
  EXPECT_EQ(view.DisplayManager().PlotType(), plot::ptIsoAreas);
  EXPECT_EQ(view.LocalPlotAnnotations().Count(), 1);
}

TEST(VisualizationDataModel, AReportTheCatalogueLacksFailsTheReading) {
  TModelViewFakeProject project(false);
  TVisualizationDataModel view(project, nullptr, nullptr);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("VisualizationData");
  view.SaveToXML(root);
  // The node is otherwise a valid one written by a view of the same project, so the unknown ID is
  // the sole reason for the failure.
  root.child("DisplayManager").child("DisplayType").text().set("99999");
  TVisualizationDataModel other(project, nullptr, project.Catalogue.Items(1));
  EXPECT_THROW(other.LoadFromXML(root), EDisplayManagerError);
  // The view started with report 41 and still has it: the failed lookup throws before the display
  // type is replaced.
  EXPECT_EQ(other.DisplayManager().DisplayType()->ID(), 41);
}

TEST(VisualizationDataModel, TheRendererDrawsTheViewsSceneWithItsCamera) {
  for (bool is3D : {false, true}) {
    TModelViewFakeProject project(is3D);
    TVisualizationDataModel view(project, nullptr, nullptr);
    // These checks compare addresses. The renderer and the model builder must work on the view's
    // own objects, because a copy would miss later changes to the scene, the camera or the output
    // settings.
    EXPECT_EQ(view.Renderer().PlotData(), &view.PlotData());
    EXPECT_EQ(view.Renderer().PlotWorld(), &view.PlotWorld());
    EXPECT_EQ(view.Renderer().PlotOutputSettings(), &view.PlotOutputSettings());
    EXPECT_EQ(view.Visualization()->Renderer(), &view.Renderer());
    EXPECT_EQ(view.Visualization()->PlotOutputSettings(), &view.PlotOutputSettings());
    // Both sides are booleans, so this demands the 2D renderer for a flat project and also forbids
    // it for a solid one.
    EXPECT_EQ(dynamic_cast<plot::opengl::TOpenGLRenderer2D*>(&view.Renderer()) != nullptr, !is3D);
  }
}

TEST(VisualizationDataModel, ALegendRangeChangeRefreshesTitleAndLegend) {
  TModelViewFakeProject project(false);
  reports::TReportInformation report;
  report.SetOutputType(reports::otImage);
  report.SetScalarContour(0, model::ctUtot);
  report.SetDescription("Total displacements |u|");
  TVisualizationDataModel view(project, nullptr, &report);
  view.Initialize();
  // No range yet.
  EXPECT_EQ(view.TitleDrawer().TitleText()[1], "No results");
  // No UpdateTitle follows: the range change itself reaches the title drawer. For the maximum, 2.5
  // is printed as 2.500, and the arguments 9 and 4 come back as its node and element.
  view.DisplayManager().SetMinMaxValues(0.25, 2.5, 7, 9, 3, 4, TMeshPointType::mptNode, TMeshPointType::mptNode);
  const TTitleTextArray& title = view.TitleDrawer().TitleText();
  EXPECT_EQ(title[0].rfind("Total displacements |u|", 0), 0u) << title[0];
  EXPECT_EQ(title[1].rfind("Maximum value = 2.500", 0), 0u) << title[1];
  EXPECT_NE(title[1].find("(Element 4 at Node 9)"), std::string::npos) << title[1];
  EXPECT_FALSE(view.TitleDrawer().IsPlasticPointsTitle);

  // A plastic-point report turns the title into rows of symbols, drawn
  // from the view's plastic-point switches.
  reports::TReportInformation plastic;
  plastic.SetOutputType(reports::otImage);
  plastic.SetDescription("Plastic points");
  plastic.SetEnabledGeometryFlags({40, 88});
  view.DisplayManager().SetDisplayType(&plastic);
  // The report enables flags 40 and 88, and the flag manager has to have them set as well.
  // Together they switch on the two failure symbols checked below, while the cap symbol stays off.
  view.DisplayManager().FlagManager()->SetGeometryFlags({40, 88});
  view.UpdateTitle();
  EXPECT_TRUE(view.TitleDrawer().IsPlasticPointsTitle);
  EXPECT_TRUE(view.TitleDrawer().PaintFailurePoint && view.TitleDrawer().PaintFailureDirection1);
  EXPECT_FALSE(view.TitleDrawer().PaintCap);
  EXPECT_EQ(view.TitleDrawer().TitleText()[3], "XXX");

  // Back on the displacements the switches stay on, but the key goes and
  // the range lines come back.
  view.DisplayManager().SetDisplayType(&report);
  view.DisplayManager().SetMinMaxValues(0.25, 2.5, 7, 9, 3, 4, TMeshPointType::mptNode, TMeshPointType::mptNode);
  // Without this the next check would prove little: with flag 40 cleared, the key could vanish for
  // lack of switches rather than because of the report.
  ASSERT_TRUE(view.DisplayManager().FlagManager()->IsGeometryFlagSet(40));
  view.UpdateTitle();
  EXPECT_FALSE(view.TitleDrawer().IsPlasticPointsTitle);
  EXPECT_EQ(view.TitleDrawer().TitleText()[1].rfind("Maximum value = 2.500", 0), 0u)
      << view.TitleDrawer().TitleText()[1];
}

TEST(VisualizationDataModel, AnEmptyModelViewNeedsAModelViewProject) {
  // The plain project takes a reference to the folder's registry, so the folder is declared first
  // and destroyed last.
  base_test::TRegistryFolder folder("viewdata_plain");
  base_test::TFakeProject plain(*folder.Registry);
  // A project of the wrong kind and a null project are refused with the same exception, so no view
  // without a usable project comes into being.
  EXPECT_THROW(TVisualizationDataModel{&plain}, std::invalid_argument);
  EXPECT_THROW(TVisualizationDataModel{nullptr}, std::invalid_argument);
}

// ---- visibility, global switches, centre lines and moving projects ----

// The program-wide switches a new view starts with; read from the store
// again afterwards.
class TGlobalSwitches {
 public:
  // A view reads the switches while it is constructed, so an object of this class has to exist
  // before the view does.
  TGlobalSwitches(bool nodes, bool stressPoints, bool disabledStructures, bool reactionForces) {
    TGlobalSettings& settings = TGlobalSettings::Instance();
    settings.SetDisplayNodes(nodes);
    settings.SetDisplayStressPoints(stressPoints);
    settings.SetDisplayDisabledStructures(disabledStructures);
    settings.SetDisplayReactionForces(reactionForces);
  }
  // Doing this in the destructor restores the settings even when a failed ASSERT leaves the test
  // early.
  ~TGlobalSwitches() { TGlobalSettings::ResetInstance(); }
};

// Draws before counting, but a draw alone does not rebuild a plot that is still considered
// current. A missing node collection counts as zero drawn nodes.
int DrawnNodes(TVisualizationData& view) {
  view.Visualization()->DrawPlot();
  const plot::TPlotRecNodeCollection* nodes = view.PlotData().PlotRecNodeCollection();
  return nodes != nullptr ? nodes->Count() : 0;
}

// Writable counterpart of StatesOf, with the same unchecked cast and the same condition on the
// project. Changing the states through it tells the view nothing until Changed is fired.
TViewDataStates& MutableStatesOf(TVisualizationData& data) {
  return static_cast<TViewDataStates&>(data.VisibilityManager().States());
}

class ViewDataVisibility : public ::testing::Test {
 protected:
  ViewDataVisibility() : FProject(false) {
    // Three nodes at x = 0, 1 and 2; the drawn counts in the tests below are measured against
    // these.
    for (int i = 0; i < 3; ++i) FProject.Base.Model_.NodeList.Add(i, 0, 0);
    FProject.StatesAnswerVisibility = true;
  }
  TModelViewFakeProject FProject;
};

TEST_F(ViewDataVisibility, GlobalSwitchesDecideWhatANewViewDraws) {
  using K = plot::TGlobalEntityKind;
  struct TCase {
    bool Nodes, StressPoints, DisabledStructures, ReactionForces, ProjectHasReactionForces;
    std::vector<std::pair<K, std::string>> Calls;
    int DrawnNodes;
  };
  // A node or stress point switch that is off gives "hidden", but the structure switch gives
  // "automatic" when off and "shown" when on. Reaction forces get a call only if the project has
  // them: the first row has three calls, while the third has a fourth, "hidden", because its
  // switch is off. The order of the calls counts too.
  const TCase cases[] = {
      {true,
       false,
       false,
       false,
       false,
       {{K::gekNodeGroups, "automatic"}, {K::gekStressPointGroups, "hidden"}, {K::gekStructures, "automatic"}},
       3},
      {false,
       true,
       true,
       true,
       true,
       {{K::gekNodeGroups, "hidden"},
        {K::gekStressPointGroups, "automatic"},
        {K::gekStructures, "shown"},
        {K::gekReactionForces, "automatic"}},
       0},
      {true,
       true,
       false,
       false,
       true,
       {{K::gekNodeGroups, "automatic"},
        {K::gekStressPointGroups, "automatic"},
        {K::gekStructures, "automatic"},
        {K::gekReactionForces, "hidden"}},
       3},
  };
  for (const TCase& c : cases) {
    // Declared ahead of the view, so the switches are in place when it is built and are reset
    // after it is gone.
    TGlobalSwitches switches(c.Nodes, c.StressPoints, c.DisabledStructures, c.ReactionForces);
    FProject.Base.ReactionForces = c.ProjectHasReactionForces;
    TVisualizationDataModel view(FProject, nullptr, nullptr);
    // Compared before Initialize, which shows that the constructor already makes these calls.
    EXPECT_EQ(StatesOf(view).Calls, c.Calls) << c.Nodes << c.StressPoints;
    view.Initialize();
    EXPECT_EQ(DrawnNodes(view), c.DrawnNodes) << c.Nodes;
  }
}

TEST_F(ViewDataVisibility, AChangeOfTheVisibilityStatesRebuildsThePlot) {
  TGlobalSwitches switches(true, false, false, false);
  TVisualizationDataModel view(FProject, nullptr, nullptr);
  view.Initialize();
  ASSERT_EQ(DrawnNodes(view), 3);
  TViewDataStates& states = MutableStatesOf(view);
  // Hidden nodes are identified by address, so the entry must point into the project's own node
  // list.
  states.HiddenNodes.insert(&FProject.Base.Model_.NodeList[0]);
  // Nothing asked for a new plot yet.
  EXPECT_EQ(DrawnNodes(view), 3);
  // Notify() yields the callable and the second pair of brackets fires it. The view then marks its
  // plot as outdated, and the next draw leaves out the hidden node, giving 2 of 3.
  states.Changed.Notify()();
  EXPECT_EQ(DrawnNodes(view), 2);

  // A copy of the view listens to its own states.
  std::unique_ptr<TVisualizationDataBase> copy = view.Clone();
  auto& copied = dynamic_cast<TVisualizationData&>(*copy);
  copied.Initialize();
  // The copy starts with the hidden node of the original. Clearing its set and firing its event
  // brings it to 3, while the original stays at 2, so neither the states nor the event are shared.
  EXPECT_EQ(DrawnNodes(copied), 2);
  MutableStatesOf(copied).HiddenNodes.clear();
  MutableStatesOf(copied).Changed.Notify()();
  EXPECT_EQ(DrawnNodes(copied), 3);
  EXPECT_EQ(DrawnNodes(view), 2);
}

// Hears the centre lines a view announces.
class TCenterLineListener {
 public:
  // Registration spans the listener's whole life. The test does not remove the handler itself; the
  // listener is declared after the view and so signs off before the view is destroyed.
  TCenterLineListener() { runtime::TMulticastEventManager::Register(this); }
  ~TCenterLineListener() { runtime::TMulticastEventManager::Unregister(this); }
  void Added(TVisualizationData* view, results::TStructuralForcesCenterLine* line) { Heard.emplace_back(view, line); }
  // Plain pointers kept for comparison; the listener owns neither the views nor the lines.
  std::vector<std::pair<TVisualizationData*, results::TStructuralForcesCenterLine*>> Heard;
};

TEST_F(ViewDataVisibility, AnAddedCentreLineIsAnnouncedWithTheViewAndStoredInTheViewNode) {
  // Must be set before the view is made, as the view takes its centre line manager from the
  // project.
  FProject.WithCenterLines = true;
  TVisualizationDataModel view(FProject, nullptr, nullptr);
  TCenterLineVisualizationData& lines = view.CenterLineVisualizationData();
  EXPECT_EQ(lines.ObjectManager(), &FProject.CenterLinesManager);
  TCenterLineListener listener;
  view.StructuralForcesCenterLineAdded().AddHandler(
      TVisualizationData::TCenterLineAddedEvent::Bind<&TCenterLineListener::Added>(&listener));
  objectmodel::TVrkOwned<results::TStructuralForcesCenterLine> line =
      objectmodel::VrkNew<results::TStructuralForcesCenterLine>(&FProject.CenterLinesManager);
  const objectmodel::TUniqueID centerLineID =
      objectmodel::TUniqueID::FromText("{CC2C856D-EE59-5DCA-865F-0F6547A21D04}");
  line->SetCenterLineUniqueID(centerLineID);
  // Ownership is given up before the line is handed over; the raw pointer is kept to compare with
  // what the listener hears.
  results::TStructuralForcesCenterLine* added = line.release();
  lines.AddCenterLine(added);
  ASSERT_EQ(listener.Heard.size(), 1u);
  EXPECT_EQ(listener.Heard[0].first, &view);
  EXPECT_EQ(listener.Heard[0].second, added);
  EXPECT_EQ(lines.StructuralForcesCenterLines().Count(), 1);

  const std::string xml = ViewNode(view);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(xml.c_str()));
  const pugi::xml_node stored = document.child("VisualizationData").child("CenterLines");
  ASSERT_TRUE(stored) << xml;
  EXPECT_STREQ(stored.child("CenterLine").attribute("CenterLineUID").value(), centerLineID.AsText().c_str());
  TVisualizationDataModel reopened(FProject, nullptr, nullptr);
  reopened.LoadFromXML(document.child("VisualizationData"));
  ASSERT_EQ(reopened.CenterLineVisualizationData().StructuralForcesCenterLines().Count(), 1);
  // The reopened view finds the line again by the identifier in the stored attribute, which ties
  // the stored element to this line and not merely to some line.
  EXPECT_EQ(reopened.CenterLineVisualizationData().StructuralForcesCenterLines().Item(0)->CenterLineUniqueID(),
            centerLineID);

  // A project that keeps no centre lines: an empty element, and stored
  // lines are not read.
  FProject.WithCenterLines = false;
  TVisualizationDataModel plain(FProject, nullptr, nullptr);
  // The search relies on the way pugixml writes an empty element, with a blank before the slash.
  EXPECT_NE(ViewNode(plain).find("<CenterLines />"), std::string::npos);
  // The document still comes from the earlier view and holds one line, so a count of zero means
  // that it was passed over and not that there was nothing to read.
  plain.LoadFromXML(document.child("VisualizationData"));
  EXPECT_EQ(plain.CenterLineVisualizationData().StructuralForcesCenterLines().Count(), 0);
}

TEST_F(ViewDataVisibility, AViewMovedToAnotherProjectFollowsThatProjectsSteps) {
  TModelViewFakeProject other(false);
  TVisualizationDataModel view(FProject, nullptr, nullptr);
  // The first argument is the step that the states record; the second does not appear in the list.
  FProject.StepChanged.Notify()(5, 1);
  EXPECT_EQ(StatesOf(view).Steps, std::vector<int>{5});
  view.SwitchProjectManager(&other);
  EXPECT_EQ(&view.Project(), &other);
  EXPECT_EQ(view.ProjectManager(), &other);
  EXPECT_EQ(&view.Visualization()->ProjectManager(), &other);
  FProject.StepChanged.Notify()(7, 1);
  other.StepChanged.Notify()(8, 2);
  // Step 7 of the old project is missing, so the move ended that subscription, and 8 shows that
  // the new one works. Step 5, recorded before the move, is kept.
  EXPECT_EQ(StatesOf(view).Steps, (std::vector<int>{5, 8}));
  base_test::TRegistryFolder folder("viewdata_move");
  base_test::TFakeProject plain(*folder.Registry);
  EXPECT_THROW(view.SwitchProjectManager(&plain), std::invalid_argument);
  // The refused project leaves the view where it was: the kind of project is tested before
  // anything is switched.
  EXPECT_EQ(&view.Project(), &other);
}

}  // namespace
}  // namespace vrk::visualization
