// Forces views over the opened reference projects: the view data rebuilds
// its force model once per announced change of its soil (interfaces
// following their soil), writes its title, and the model view data's
// visibility editing shows and hides what it says (soil, structures and
// their groups); pictures of the force
// diagram rendered off screen (footing2d's water diagram, footing3d's
// gravity arrow).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/output_project_manager.h"
#include "app/tests/opened_project_support.h"
#include "app/visualization_project.h"
#include "model/mesh/node.h"
#include "model/structures/structure_interface.h"
#include "plot/color_table.h"
#include "plot/opengl/opengl_renderer.h"
#include "plot/opengl/render_output.h"
#include "plot/opengl_support.h"
#include "reports/flag_manager.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "runtime/format.h"
#include "test_support/requirements.h"
#include "views/stored_views.h"
#include "visualization/visualization_data_forces.h"
#include "visualization/visualization_data_manager.h"
#include "visualization/visualization_forces.h"

namespace vrk::app {
namespace {

using geometry::TVrkPointRec;
using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// Looks at the first few nodes of the element, which have to be its corners, so corners must not
// exceed its node count. The slack of 1e-9 keeps nodes on the border inside despite rounding. Z is
// not compared.
bool CornersWithin(const model::TSoilElem& e, int corners, double x0, double x1, double y0, double y1) {
  for (int k = 0; k < corners; ++k) {
    const TVrkPointRec& c = e.Nodes()[static_cast<std::size_t>(k)]->Coord();
    if (c.X < x0 - 1e-9 || c.X > x1 + 1e-9 || c.Y < y0 - 1e-9 || c.Y > y1 + 1e-9) return false;
  }
  return true;
}

// A reference project opened at a phase with its views' adapter.
class TOpenedForces {
 public:
  // The colour table and the reports are set up before the project opens, and the adapter comes
  // last because it is built on the project. The phase is switched only when opening did not
  // already arrive at the wanted one.
  TOpenedForces(const std::string& folder, const std::string& file, int phase) : Copy(folder, file) {
    plot::InitColorTable();
    reports::InitializeOutputReports();
    Project = Copy.Open(CallType(10), -1);
    if (Project->GetPhase() != phase) {
      EXPECT_EQ(Project->SetPhase(phase), ceNone);
    }
    Adapter = std::make_unique<TOutputVisualizationProject>(*Project);
  }
  // Tears down in reverse: the adapter refers to the project and goes first, and the reports are
  // finalized after both. Left to the members' own destruction, adapter and project would end
  // after the reports. A view built on the adapter has to be declared after this object, so that
  // it is destroyed earlier.
  ~TOpenedForces() {
    Adapter.reset();
    Project.reset();
    reports::FinalizeOutputReports();
  }
  results::TDataModel& Data() { return Project->Data(); }
  // Hides the soil elements "hidden" picks, as one announced change.
  void Hide(visualization::TVisualizationData& view, const std::function<bool(const model::TSoilElem&)>& hidden) {
    visualization::IEntityVisibilityEditor* editor = view.VisibilityEditor();
    // A failed ASSERT leaves this helper but not the calling test, which runs on with unchanged
    // visibility.
    ASSERT_NE(editor, nullptr);
    editor->BeginUpdate();
    // Elements that the predicate does not pick keep their state, so successive calls add up
    // instead of replacing one another.
    for (const model::TSoilElem* e : Data().SoilElementList())
      if (hidden(*e)) editor->SetVisible(*e, false);
    editor->EndUpdate(true);
  }

  TFootingCopy Copy;
  std::unique_ptr<TOutputProjectManager> Project;
  std::unique_ptr<TOutputVisualizationProject> Adapter;
};

TEST(ForcesViewData, RebuildsItsModelOncePerAnnouncedChangeAndTitlesIt) {
  TOpenedForces opened("footing2d", "footing2d.v2dx", 0);
  visualization::TVisualizationDataForces view(*opened.Adapter);
  // Construction alone already builds the model once; the later counts of 2 and 3 start from here.
  EXPECT_EQ(view.ForceModelBuilds(), 1);
  EXPECT_NEAR(view.ForceData().Weight(), 3600, 1e-9);

  // The block 8 <= x <= 12, 4 <= y <= 10, the rest hidden: one change, one
  // build, the block in equilibrium.
  opened.Hide(view, [](const model::TSoilElem& e) { return !CornersWithin(e, 3, 8, 12, 4, 10); });
  EXPECT_EQ(view.ForceModelBuilds(), 2);
  // The block is 4 wide and 6 high, an area of 24, and 24 x 18 = 432. At the same 18 per unit of
  // area, the 3600 of the whole model stand for an area of 200.
  EXPECT_NEAR(view.ForceData().Weight(), 432, 1e-9);
  // In equilibrium the forces on the block cancel. What rounding leaves grows with the size of the
  // forces, so the tolerance is tied to the weight.
  EXPECT_NEAR(view.ForceData().TotalResult().GetVectorLength(), 0, 1e-9 * 432);
  // A change that is not announced builds nothing.
  visualization::IEntityVisibilityEditor& editor = *view.VisibilityEditor();
  // Ending the update with false changes the visibility but raises no event, so until the next
  // announcement the force model describes an older state than the one the editor holds.
  editor.BeginUpdate();
  editor.SetVisible(*opened.Data().SoilElementList().Items(0), true);
  editor.EndUpdate(false);
  EXPECT_EQ(view.ForceModelBuilds(), 2);
  // The next announced change takes it along: one build.
  opened.Hide(view, [&](const model::TSoilElem& e) { return &e == opened.Data().SoilElementList().Items(0); });
  EXPECT_EQ(view.ForceModelBuilds(), 3);

  const visualization::TTitleTextArray title = view.DetermineTitleText();
  const visualization::TForceData& data = view.ForceData();
  EXPECT_EQ(title[0], "Force results");
  // The expected lines are formatted from the view's own force data, so they check wording, order
  // and units. The value of the stress is checked on its own further down.
  EXPECT_EQ(title[1], runtime::Format("Maximum force is %s %.3f %s", {data.MaxForceType(), data.MaxForce(),
                                                                      opened.Adapter->UnitTypeText(model::utForce)}));
  EXPECT_EQ(title[2], runtime::Format("Maximum stress is %s %.3f %s at node %d",
                                      {data.MaxStressType(), data.MaxStress(),
                                       opened.Adapter->UnitTypeText(model::utStress), data.MaxStressNode()}));
  EXPECT_EQ(title[3], "");
  // If the unit text were empty, the comparisons above would pass without any unit in the title.
  EXPECT_FALSE(opened.Adapter->UnitTypeText(model::utForce).empty());
  // The block's largest stress: the effective vertical stress at its base,
  // 36 + 8 x 4 = 68, larger than the water pressure 40 there.
  EXPECT_EQ(data.MaxStressType(), "Soil stress");
  // Above the water table at y = 8 lie 2 metres of 18, which makes 36; the 4 metres below it count
  // 18 - 10 = 8 each, which makes 32.
  EXPECT_NEAR(data.MaxStress(), 68, 1e-9);
  EXPECT_NE(view.GetDescription().find(", forces"), std::string::npos);
}

TEST(ForcesViewData, StoredViewsReopenAsForcesViewsOfTheSameSoil) {
  TOpenedForces opened("footing2d", "footing2d.v2dx", 0);
  // Comes before GetIdentifier and LoadFromXML, which both work with the kind of the view.
  visualization::RegisterForcesViewKind();
  visualization::TVisualizationDataForces view(*opened.Adapter);
  opened.Hide(view, [](const model::TSoilElem& e) { return !CornersWithin(e, 3, 8, 12, 4, 10); });
  EXPECT_EQ(visualization::TVisualizationDataManager::GetIdentifier(view), visualization::kForcesViewKind);
  pugi::xml_document document;
  // The frame is put together by hand: SaveToXML gets a node that already carries the ID of the
  // view kind, and loading starts one level higher, at the StoredView element.
  pugi::xml_node element = document.append_child("StoredView");
  pugi::xml_node node = element.append_child("VisualizationData");
  node.append_attribute("ID") = visualization::kForcesViewKind;
  view.SaveToXML(node);

  views::TStoredView stored;
  stored.LoadFromXML(element, opened.Adapter.get());
  // The cast proves the kind of the reopened view, and the weight proves its content: had the
  // hidden elements been lost, it would be 3600 instead of 432.
  auto* reopened = dynamic_cast<visualization::TVisualizationDataForces*>(stored.VisualizationDataBase());
  ASSERT_NE(reopened, nullptr);
  EXPECT_NEAR(reopened->ForceData().Weight(), 432, 1e-9);
  // A copy for a new view builds the same model.
  std::unique_ptr<visualization::TVisualizationDataBase> copy = reopened->Clone();
  auto* copied = dynamic_cast<visualization::TVisualizationDataForces*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_NEAR(copied->ForceData().Weight(), 432, 1e-9);
  EXPECT_NEAR(copied->ForceData().TotalResult().GetVectorLength(), 0, 1e-9 * 432);
}

TEST(ForcesViewData, InterfacesFollowTheVisibilityOfTheirSoil) {
  TOpenedForces opened("wall2d", "wall2d.v2dx", 2);
  visualization::TVisualizationDataForces view(*opened.Adapter);
  const int builds = view.ForceModelBuilds();
  // The soil right of the wall hidden: its interfaces go with it, those on
  // the left stay where their soil is not excavated (interfaces 5 to 10).
  opened.Hide(view, [](const model::TSoilElem& e) { return !CornersWithin(e, 3, 0, 10, 0, 15); });
  // Soil and interfaces change together but must arrive as one announcement; interfaces announced
  // separately would raise the count by 2.
  EXPECT_EQ(view.ForceModelBuilds(), builds + 1);
  int left = 0, right = 0;
  for (const model::TStructure* s : opened.Data().GetStructureTypeList(model::fsInterface)) {
    const auto* interface = dynamic_cast<const model::TStructureInterface*>(s);
    ASSERT_NE(interface, nullptr);
    ASSERT_NE(interface->SoilElem(), nullptr);
    const bool soilVisible = view.EntityVisibility().IsVisible(*interface->SoilElem());
    EXPECT_EQ(view.EntityVisibility().IsVisible(*s), soilVisible) << "interface " << s->ID();
    // Counts by the visibility of the soil and not by position: an interface on the left whose
    // soil is excavated goes into right. The two numbers add up to 20 interfaces.
    ++(soilVisible ? left : right);
  }
  EXPECT_EQ(left, 6);
  EXPECT_EQ(right, 14);
}

TEST(ModelViewVisibility, EditingShowsAndHidesWhatItSays) {
  TOpenedForces opened("footing2d", "footing2d.v2dx", 0);
  visualization::TVisualizationDataModel view(*opened.Adapter, nullptr, nullptr);
  const model::TSoilElemList& elements = opened.Data().SoilElementList();
  const model::TSoilElem* sand = elements.Items(5);    // cluster 1: elements 1-40
  const model::TSoilElem* clay = elements.Items(100);  // cluster 2
  struct TAnnouncements {
    int Count = 0;
    void Heard() { ++Count; }
  } heard;
  // The listener is registered with the event manager before its handler is added, and the end of
  // the test undoes both in the opposite order.
  runtime::TMulticastEventManager::Register(&heard);
  runtime::TMulticastEvent<plot::TVisibilityStateChanged>& changed =
      *view.VisibilityManager().States().OnStateChanged();
  changed.AddHandler(plot::TVisibilityStateChanged::Bind<&TAnnouncements::Heard>(&heard));
  // Same-cluster neighbours of the sand element.
  int sandNeighbours = 0;
  for (int side = model::esSoil_TSide_1; side <= model::esSoil_TSide_3; ++side)
    if (const model::TSoilElem* n = sand->GetAdjacentElement(static_cast<model::TModelComponentType>(side)))
      sandNeighbours += n->ClusterNo() == sand->ClusterNo();
  const model::TNode* corner = clay->Nodes()[0];
  // Compares node addresses, which relies on neighbouring elements sharing one node object. The
  // sum is the number of elements that must stay visible around that node.
  int holdingCorner = 0;
  for (const model::TSoilElem* e : elements)
    for (const model::TNode* n : e->Nodes()) holdingCorner += n == corner;

  // Each edit is announced once, when it changed something.
  struct TCase {
    const char* Name;
    std::function<void()> Edit;
    int Visible;
    int Announced;
  };
  // The visible counts start from 200 elements, 40 in the sand's cluster and 160 in the clay's.
  // Hiding the sand's cluster leaves 160, and hiding the clay's group leaves 40. The exception row
  // gives back the sand element and its neighbours in the same cluster, hence 160 + 1 +
  // sandNeighbours.
  const TCase cases[] = {
      {"all hidden", [&] { view.CompleteSoilSelection(false); }, 0, 1},
      // Shown by hand: the states stop following activity, a change too.
      {"all shown", [&] { view.CompleteSoilSelection(true); }, 200, 1},
      {"one element", [&] { view.DeleteSoilElement(clay); }, 199, 1},
      {"nil element", [&] { view.DeleteSoilElement(nullptr); }, 200, 0},
      {"cluster", [&] { view.DeleteSoilElementCluster(sand); }, 160, 1},
      {"cluster group", [&] { view.DeleteSoilElementClusterGroup(clay); }, 40, 1},
      {"cluster but the element and its neighbours", [&] { view.DeleteSoilElementClusterException(sand); },
       160 + 1 + sandNeighbours, 1},
      {"only around a node", [&] { view.DeleteSoilElementExceptNode(corner->ID()); }, holdingCorner, 1},
      {"around no node", [&] { view.DeleteSoilElementExceptNode(0); }, 0, 1},
      {"neighbour of a hidden element",
       [&] {
         // This row makes two edits, hiding the soil and then showing one neighbour, and therefore
         // expects two announcements.
         view.CompleteSoilSelection(false);
         view.AddAdjacentSoilElement(sand, model::esSoil_TSide_1);
       },
       sand->GetAdjacentElement(model::esSoil_TSide_1) != nullptr ? 1 : 0, 2},
  };
  // Without such a neighbour, the exception row could not tell keeping the neighbours from keeping
  // the element alone.
  ASSERT_GT(sandNeighbours, 0);
  for (const TCase& c : cases) {
    view.CompleteSoilSelection(true);
    // Read after the reset to fully visible soil, so that an announcement made by the reset itself
    // is not counted for the edit.
    const int before = heard.Count;
    c.Edit();
    EXPECT_EQ(static_cast<int>(view.GetVisibleSoilElements(true).size()), c.Visible) << c.Name;
    EXPECT_EQ(heard.Count - before, c.Announced) << c.Name;
  }
  // The listener is a local declared after the view and is destroyed before it, so the handler
  // must be gone by then; otherwise the event would keep a pointer to a dead object.
  changed.RemoveHandler(plot::TVisibilityStateChanged::Bind<&TAnnouncements::Heard>(&heard));
  runtime::TMulticastEventManager::Unregister(&heard);
}

TEST(ModelViewVisibility, HidingAStructureOrItsGroupHidesWhatItSays) {
  TOpenedForces opened("wall2d", "wall2d.v2dx", 2);
  visualization::TVisualizationDataModel view(*opened.Adapter, nullptr, nullptr);
  const model::TStructureList& structures = opened.Data().StructureList();
  const model::TStructureList& plates = opened.Data().GetStructureTypeList(model::fsPlate2D);
  ASSERT_EQ(plates.Count(), 10);
  const model::TStructure* plate = plates.Items(0);
  ASSERT_NE(plate->SmallGroup(), nullptr);
  // The wall's group as the model has it: the structures sharing the
  // plate's small group.
  std::set<const model::TStructure*> wall;
  for (const model::TStructure* s : structures)
    if (s->SmallGroup() == plate->SmallGroup()) wall.insert(s);
  // The group must be larger than the one plate and smaller than the whole list. Otherwise its row
  // would expect the same as hiding a single structure, or as hiding everything.
  ASSERT_GT(wall.size(), 1u);
  ASSERT_LT(static_cast<int>(wall.size()), structures.Count());
  struct TStructureAnnouncements {
    int Count = 0;
    void Heard() { ++Count; }
  } heard;
  runtime::TMulticastEventManager::Register(&heard);
  runtime::TMulticastEvent<plot::TVisibilityStateChanged>& changed =
      *view.VisibilityManager().States().OnStateChanged();
  changed.AddHandler(plot::TVisibilityStateChanged::Bind<&TStructureAnnouncements::Heard>(&heard));
  // Returns the whole set of hidden structures, so a case fails for one hidden too many as well as
  // for one left visible.
  const auto hidden = [&] {
    std::set<const model::TStructure*> result;
    for (const model::TStructure* s : structures)
      if (!view.EntityVisibility().IsVisible(*s)) result.insert(s);
    return result;
  };

  struct TCase {
    const char* Name;
    std::function<void()> Edit;
    std::set<const model::TStructure*> Hidden;
    int Announced;
  };
  // Null changes nothing and announces nothing. For the group this also means that null must not
  // be matched against structures whose own SmallGroup is null.
  const TCase cases[] = {
      {"one structure", [&] { view.DeleteStructure(plate); }, {plate}, 1},
      {"no structure", [&] { view.DeleteStructure(nullptr); }, {}, 0},
      {"its group", [&] { view.DeleteStructureGroup(plate->SmallGroup()); }, wall, 1},
      {"no group", [&] { view.DeleteStructureGroup(nullptr); }, {}, 0},
  };
  const std::size_t soil = view.GetVisibleSoilElements(true).size();
  ASSERT_GT(soil, 0u);
  for (const TCase& c : cases) {
    visualization::IEntityVisibilityEditor& editor = *view.VisibilityEditor();
    // Shows the structures again before the count is read, which makes the rows independent of one
    // another and of their order.
    editor.BeginUpdate();
    for (const model::TStructure* s : structures) editor.SetVisible(*s, true);
    editor.EndUpdate(true);
    const int before = heard.Count;
    c.Edit();
    EXPECT_EQ(hidden(), c.Hidden) << c.Name;
    EXPECT_EQ(heard.Count - before, c.Announced) << c.Name;
    // The soil stays as it was.
    EXPECT_EQ(view.GetVisibleSoilElements(true).size(), soil) << c.Name;
  }
  changed.RemoveHandler(plot::TVisibilityStateChanged::Bind<&TStructureAnnouncements::Heard>(&heard));
  runtime::TMulticastEventManager::Unregister(&heard);
}

// Draws the view off screen into a bitmap of width x height pixels; false
// without an OpenGL context.
bool RenderView(visualization::TVisualizationData& view, int width, int height, plot::opengl::TBitmapOutput& bitmap,
                plot::opengl::TOpenGLRenderer*& renderer) {
  if (!plot::GetOpenGLSupport().Facts().ContextCreated) return false;
  // The pointer handed back refers to the view's own renderer. Callers use it after drawing to
  // convert coordinates, so it is good for no longer than the view.
  renderer = dynamic_cast<plot::opengl::TOpenGLRenderer*>(&view.Renderer());
  if (renderer == nullptr) return false;
  // Smoothed edges would mix neighbouring colours, and such pixels would miss the colours that
  // NearColor looks for.
  if (plot::TOpenGLRenderSettings* settings = renderer->RenderSettings()) settings->SetAAMode(plot::TAAModes::aaNone);
  // Size and output object are set before Initialize and DrawPlot, so that the picture is drawn at
  // this size and into this bitmap.
  view.PlotWorld().SetDrawingWidth(width);
  view.PlotWorld().SetDrawingHeight(height);
  renderer->SetOutputObject(&bitmap);
  view.Initialize();
  view.Visualization()->DrawPlot();
  return bitmap.Width == width && bitmap.Height == height;
}

// The colour value holds red in its lowest byte, then green, then blue, so 0x0000FF is pure red.
// Each channel is compared for itself: with a tolerance of 6, a red of 250 matches 255 and 248
// does not. Points outside the bitmap count as no match, which lets callers search across its
// border.
bool NearColor(const plot::opengl::TBitmapOutput& bitmap, int x, int y, plot::TColorValue color, int tolerance) {
  if (x < 0 || y < 0 || x >= bitmap.Width || y >= bitmap.Height) return false;
  std::uint8_t r, g, b;
  bitmap.Rgb(x, y, r, g, b);
  const auto value = static_cast<std::uint32_t>(color);
  return std::abs(r - static_cast<int>(value & 0xFF)) <= tolerance &&
         std::abs(g - static_cast<int>((value >> 8) & 0xFF)) <= tolerance &&
         std::abs(b - static_cast<int>((value >> 16) & 0xFF)) <= tolerance;
}

TEST(ForcesViewPictures, WaterDiagramBesideTheLeftSideGrowsLinearlyWithDepth) {
  TOpenedForces opened("footing2d", "footing2d.v2dx", 0);
  visualization::TVisualizationDataForces view(*opened.Adapter);
  reports::TFlagManager& flags = *view.DisplayManager().FlagManager();
  flags.SetForceFlags({52, 49});
  // Lines of the axes could otherwise cover or join the pixels counted beside the model.
  flags.RemoveViewFlag(reports::vfAxes);
  plot::opengl::TBitmapOutput bitmap;
  plot::opengl::TOpenGLRenderer* renderer = nullptr;
  if (!RenderView(view, 1800, 1000, bitmap, renderer)) VRK_SKIP_UNLESS_CI() << "no EGL context";
  const plot::TColorValue water = opened.Adapter->Colors().GetColor(visualization::kSlotWaterLoadBg);
  const plot::TColorValue outline = opened.Adapter->Colors().GetColor(visualization::kSlotWaterLoadLines);
  // The width of the water diagram (fill and outline) left of the side at
  // height y, in pixels.
  const auto widthAt = [&](double y) {
    // Scans one pixel row from the side x = 0 to the left border and counts the matching pixels.
    // Starting 2 pixels out keeps the edge of the model itself from counting. Where the diagram is
    // wider than that, the loss is the same at each height and shifts the fitted line without
    // tilting it.
    int x = 0, row = 0;
    renderer->WorldToClient({0, y, 0}, x, row);
    int width = 0;
    for (int px = x - 2; px >= 0; --px)
      width += NearColor(bitmap, px, row, water, 6) || NearColor(bitmap, px, row, outline, 6) ? 1 : 0;
    return width;
  };
  std::vector<double> ys, widths;
  // Takes 29 heights, (7.5 - 0.5) / 0.25 + 1, and stops half a metre below the water table, where
  // the diagram runs out.
  for (double y = 0.5; y <= 7.5 + 1e-9; y += 0.25) {
    ys.push_back(y);
    widths.push_back(widthAt(y));
  }
  // Least squares: width = a + b y.
  const double n = static_cast<double>(ys.size());
  double sy = 0, sw = 0, syy = 0, syw = 0;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    sy += ys[i];
    sw += widths[i];
    syy += ys[i] * ys[i];
    syw += ys[i] * widths[i];
  }
  // b is the change of width in pixels per metre of height, negative for a diagram that narrows
  // upwards, and a is the width at y = 0. The divisor is zero only if the heights are equal, which
  // these are not.
  const double b = (n * syw - sy * sw) / (n * syy - sy * sy), a = (sw - b * sy) / n;
  // The water pressure 10 (8 - y) drawn s metres per unit: 10 s metres
  // narrower per metre up.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  renderer->WorldToClient({0, 0, 0}, x0, y0);
  renderer->WorldToClient({10, 0, 0}, x1, y1);
  // Measured over 10 metres, so that rounding both ends to whole pixels weighs a tenth of what it
  // would over one metre.
  const double pixelsPerMetre = (x1 - x0) / 10.0;
  const double scale = view.DisplayManager().ScaleFactors().GetScaleFactor(model::sgForcesLoad);
  // With a scale of 0.02 and 50 pixels per metre, for instance, the width must shrink by 10 x 0.02
  // x 50 = 10 pixels per metre, give or take 1. The tolerance is a tenth of the expected slope.
  EXPECT_NEAR(b, -10 * scale * pixelsPerMetre, 0.1 * 10 * scale * pixelsPerMetre);
  // Rules out a diagram so narrow that the remaining checks would hold for almost nothing drawn.
  EXPECT_GT(widths.front(), 20);
  double squares = 0;
  std::string table;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    // Collects the squared distances from the fitted line; their root mean square may be one pixel
    // at most, so a stepped or curved edge fails even when its mean slope is right.
    squares += (widths[i] - (a + b * ys[i])) * (widths[i] - (a + b * ys[i]));
    table += " " + std::to_string(widths[i]);
  }
  EXPECT_LE(std::sqrt(squares / n), 1.0) << "widths:" << table;
  // It vanishes at the water table (y = 8) and stays away above it.
  EXPECT_LE(std::abs(a + b * 8), 1.5);
  for (double y = 8.25; y <= 9.75; y += 0.25) EXPECT_EQ(widthAt(y), 0) << "y " << y;
}

TEST(ForcesViewPictures, GravityArrowOf3DViewIsBlackAtTheCentreOfGravity) {
  TOpenedForces opened("footing3d", "footing3d.v3d", 0);
  visualization::TVisualizationDataForces view(*opened.Adapter);
  // Two slabs, x <= 2 and x >= 8: the centre of gravity lies in the gap.
  opened.Hide(view, [](const model::TSoilElem& e) {
    // One corner strictly between x = 2 and x = 8 is enough to hide the element. Corners lying on
    // either plane do not count, so the elements that border the gap stay visible.
    for (int k = 0; k < 4; ++k) {
      const double x = e.Nodes()[static_cast<std::size_t>(k)]->Coord().X;
      if (x > 2 + 1e-9 && x < 8 - 1e-9) return true;
    }
    return false;
  });
  view.DisplayManager().FlagManager()->SetForceFlags({55, 45});
  // Taken after Hide, so the point belongs to the two slabs. They lie equally far from x = 5,
  // which puts their common centre there.
  const TVrkPointRec centre = view.ForceData().GravityPoint();
  EXPECT_NEAR(centre.X, 5, 1e-9);
  EXPECT_NEAR(centre.Y, 5, 1e-9);
  plot::opengl::TBitmapOutput bitmap;
  plot::opengl::TOpenGLRenderer* renderer = nullptr;
  if (!RenderView(view, 600, 600, bitmap, renderer)) VRK_SKIP_UNLESS_CI() << "no EGL context";
  int x = 0, y = 0;
  // Converted after drawing, when the renderer has the size and the projection of the finished
  // picture.
  renderer->WorldToClient(centre, x, y);
  int black = 0;
  // Searches 7 by 7 pixels around the point and is content with one hit, since rounding can shift
  // a thin arrow by a pixel. The colour 0 is black, and 40 per channel still accepts a very dark
  // grey.
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) black += NearColor(bitmap, x + dx, y + dy, 0, 40) ? 1 : 0;
  EXPECT_GT(black, 0) << "no black pixel near (" << x << ", " << y << ")";
}

}  // namespace
}  // namespace vrk::app
