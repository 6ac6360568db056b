// The builder base's draw pipeline: what each change rebuilds, the passes
// that leave interactive records alone, the bounding box, the scan-line
// thinning, items, structure sides, the result filter and material points.
#include "visualization/visualization_base.h"

#include <gtest/gtest.h>

#include "model/elements/soil_elem_3d_tetra.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"
#include "model/structures/structure_surfaces.h"
#include "visualization/tests/visualization_base_fakes.h"

namespace vrk::visualization::base_test {
namespace {

using plot::VisChange;

// The four numbers are the increases that one further draw must cause after the first draw, not
// totals.
struct TChangeCase {
  const char* Name;
  TVisChangeModesSet Changes;
  int Builds, CrossSections, Selections, Highlights;
};

// Each row starts from a scene that is already drawn, reports one set of changes and draws again.
// A full change redoes all four parts, a narrower one only its own, and camera and zoom changes
// none, but the render takes place in each row.
TEST(VisualizationBasePipeline, ChangeModeTable) {
  const TChangeCase cases[] = {
      {"all", VisChange(plot::vcmAllChanged), 1, 1, 1, 1},
      {"cross section", VisChange(plot::vcmCrossSectionChanged), 0, 1, 0, 0},
      {"selection", VisChange(plot::vcmSelectionChanged), 0, 0, 1, 0},
      {"interaction", VisChange(plot::vcmInteractionChanged), 0, 0, 0, 1},
      {"camera", VisChange(plot::vcmCameraChanged), 0, 0, 0, 0},
      {"zoom", VisChange(plot::vcmZoomChanged), 0, 0, 0, 0},
      {"selection and interaction",
       static_cast<TVisChangeModesSet>(VisChange(plot::vcmSelectionChanged) | VisChange(plot::vcmInteractionChanged)),
       0, 0, 1, 1},
  };
  for (const TChangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScene scene("table");
    scene.FirstDraw();
    TCountingVisualization& vis = *scene.Builder;
    // The first draw has already raised these counters, so they are saved and only the differences
    // are compared.
    const int builds = vis.Builds, cross = vis.CrossSections, highlights = vis.Highlights;
    const int selections = scene.Project.Prepared;
    vis.Invalidate(c.Changes);
    vis.DrawPlot();
    EXPECT_EQ(vis.Builds - builds, c.Builds);
    EXPECT_EQ(vis.CrossSections - cross, c.CrossSections);
    // DrawSelection starts by preparing the report's result groups.
    EXPECT_EQ(scene.Project.Prepared - selections, c.Selections);
    EXPECT_EQ(vis.Highlights - highlights, c.Highlights);
    EXPECT_EQ(scene.Log.back(), "render");
    // Drawing consumes the changes. If they stayed set, the next draw would repeat the same work.
    EXPECT_EQ(vis.VisualizationChanged(), 0);
    EXPECT_FALSE(vis.Invalidated());
  }
}

// A picking, lower or better quality pass rebuilds the plot itself but leaves cross sections,
// selection, highlights and material points as they were.
TEST(VisualizationBasePipeline, OtherPassesRebuildThePlotButNotTheInteractiveRecords) {
  for (plot::TRenderQuality quality :
       {plot::TRenderQuality::rqPicking, plot::TRenderQuality::rqLower, plot::TRenderQuality::rqBetter}) {
    TScene scene("pass");
    scene.Project.Model_.MaterialPoints = true;
    scene.FirstDraw();
    TCountingVisualization& vis = *scene.Builder;
    // The first draw runs before the quality is changed, so it has made its own material point
    // calls, which are dropped here. Anything found later comes from the second draw.
    vis.MPMCalls.clear();
    scene.Settings.FRenderQuality = quality;
    const int cross = vis.CrossSections, highlights = vis.Highlights, selections = scene.Project.Prepared;
    vis.Invalidate(VisChange(plot::vcmAllChanged));
    vis.DrawPlot();
    // One build is from the first draw and one from the pass, although all changes were reported.
    EXPECT_EQ(vis.Builds, 2);
    EXPECT_EQ(vis.CrossSections, cross);
    EXPECT_EQ(vis.Highlights, highlights);
    EXPECT_EQ(scene.Project.Prepared, selections);
    EXPECT_TRUE(vis.MPMCalls.empty());
  }
}

TEST(VisualizationBasePipeline, RepaintRequestAloneRebuildsNothingButStillRenders) {
  TScene scene("repaint");
  int repaints = 0;
  // The callback is shared by the whole class and captures a local counter by reference. It must
  // be taken away before this test returns, which the last line does.
  TVisualizationBase::SetRepaintAllViews([&repaints] { ++repaints; });
  scene.FirstDraw();
  TCountingVisualization& vis = *scene.Builder;
  EXPECT_EQ(repaints, 1);

  // A drawn plot without a new request renders only.
  vis.DrawPlot();
  EXPECT_EQ(scene.Log, (std::vector<std::string>{"render"}));

  // Without an argument this asks for a repaint but names no change, so nothing has to be rebuilt.
  vis.Invalidate();
  EXPECT_EQ(repaints, 2);
  EXPECT_TRUE(vis.Invalidated());
  // The start value differs from the expected one, so the check below also fails if the panels are
  // never called.
  TVisChangeModesSet seenByPanels = 0xFF;
  vis.SetOnDrawPanels([&] { seenByPanels = vis.VisualizationChanged(); });
  // The camera change is not passed to Invalidate. The draw has to pick it up from the camera
  // itself and show it to the panels.
  scene.Camera.SetChanged(true);
  vis.DrawPlot();
  EXPECT_EQ(vis.Builds, 1);
  // The panels read the gathered changes before the render clears them.
  EXPECT_EQ(seenByPanels, VisChange(plot::vcmCameraChanged));
  EXPECT_EQ(vis.VisualizationChanged(), 0);
  EXPECT_EQ(scene.Log.back(), "render");

  // Changed display settings rebuild everything and are taken as handled.
  scene.Display.SetChangedDisplaySettings(true);
  vis.Invalidate();
  vis.DrawPlot();
  EXPECT_EQ(vis.Builds, 2);
  EXPECT_FALSE(scene.Display.ChangedDisplaySettings());
  TVisualizationBase::SetRepaintAllViews({});
}

// The item counts its rebuilds in the test's counter and reports its own end in the scene's log.
// It holds both by reference, so they must exist for as long as the item uses them.
class TCountingItem : public plot::TVisualizationItem {
 public:
  TCountingItem(int& builds, std::vector<std::string>& log) : FBuilds(builds), FLog(log) {}
  ~TCountingItem() override { FLog.push_back("item freed"); }

 protected:
  void BuildPlotRecs() override {
    ++FBuilds;
    // The old records go first, so a rebuild replaces the arrow instead of adding a second one.
    FPlotRecs.clear();
    auto arrow = std::make_unique<plot::TPlotRecArrow>();
    // The arrow ends at x = 41, and that number shows up in the bounding box if the item is taken
    // into account.
    arrow->SetHelperObjectProperties({40, 0, 0}, {41, 0, 0});
    FPlotRecs.push_back(std::move(arrow));
  }

 private:
  int& FBuilds;
  std::vector<std::string>& FLog;
};

TEST(VisualizationBasePipeline, ItemsRebuildWhenMarkedAndAreFreedAfterTheirRenderers) {
  TScene scene("items");
  TCountingVisualization& vis = *scene.Builder;
  int itemBuilds = 0;
  // The builder takes ownership and returns a plain pointer, which may be used until the item is
  // removed.
  plot::TVisualizationItem* item = vis.AddVisualizationItem(std::make_unique<TCountingItem>(itemBuilds, scene.Log));
  scene.FirstDraw();
  EXPECT_EQ(itemBuilds, 1);
  // The item's arrow is part of the box.
  EXPECT_NEAR(scene.Camera.BoundingBox().MaxX(), 41, 1e-12);

  // Marking the item and asking for a repaint are separate steps. Together they rebuild this item
  // alone, while the plot's own build count stays at 1.
  item->Invalidate();
  vis.Invalidate();
  vis.DrawPlot();
  EXPECT_EQ(itemBuilds, 2);
  EXPECT_EQ(vis.Builds, 1);
  // vcmAllChanged marks every item.
  vis.Invalidate(VisChange(plot::vcmAllChanged));
  EXPECT_TRUE(item->IsChanged());

  scene.Log.clear();
  // The log shows the required order: the renderer lets go of the item first, and only then is the
  // item destroyed. From here on the item pointer must not be used.
  vis.RemoveVisualizationItem(item);
  EXPECT_TRUE(vis.VisualizationItems().empty());
  EXPECT_EQ(scene.Log, (std::vector<std::string>{"clear item", "item freed"}));
}

// A box without extent is widened so that it has some size, but an empty box must not be turned
// into one around an invented place.
TEST(VisualizationBaseBoundingBox, OnePointGetsRoomAndEmptyStaysEmpty) {
  TScene scene("box");
  TCountingVisualization& vis = *scene.Builder;
  std::unique_ptr<geometry::TBox> empty = vis.CreatePlotBoundingBox();
  EXPECT_TRUE(empty->IsEmpty());

  // Both points are the same, so the box has no size in any direction. It grows by 1 to each side,
  // for example from x = 3 to the range 2 to 4.
  vis.BuildPoints = {{3, 4, 5}, {3, 4, 5}};
  scene.FirstDraw();
  std::unique_ptr<geometry::TBox> box = vis.CreatePlotBoundingBox();
  EXPECT_DOUBLE_EQ(box->MinX(), 2);
  EXPECT_DOUBLE_EQ(box->MaxX(), 4);
  EXPECT_DOUBLE_EQ(box->MinY(), 3);
  EXPECT_DOUBLE_EQ(box->MaxY(), 5);
  EXPECT_DOUBLE_EQ(box->MinZ(), 4);
  EXPECT_DOUBLE_EQ(box->MaxZ(), 6);
  // The camera receives the widened box too, not the bare point.
  EXPECT_DOUBLE_EQ(scene.Camera.BoundingBox().MaxZ(), 6);

  // Points farther apart than 1e-5 keep their own box.
  vis.BuildPoints = {{0, 0, 0}, {0, 0, 1e-4}};
  vis.Invalidate(VisChange(plot::vcmAllChanged));
  vis.DrawPlot();
  box = vis.CreatePlotBoundingBox();
  EXPECT_DOUBLE_EQ(box->MinX(), 0);
  EXPECT_DOUBLE_EQ(box->MaxZ(), 1e-4);
}

// With many intervals the scan line takes only some of the levels, so that its list stays
// readable. The table gives the step expected for each number of intervals.
TEST(VisualizationBaseScanLine, OnlyEveryStepthLevelIsOffered) {
  struct {
    int Intervals;
    int Step;
  } cases[] = {{20, 1}, {30, 2}, {100, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Intervals);
    TScene scene("scan");
    plot::TLegendData& legend = scene.Display.LegendData();
    // A fixed range keeps the number of intervals as asked.
    legend.SetAutoScale(false);
    legend.SetMinValue(0);
    legend.SetMaxValue(1);
    legend.SetNumberIntervals(c.Intervals);
    scene.Display.SetScanLineType(TScanLineType::sltMinMax);
    scene.FirstDraw();
    TCountingVisualization& vis = *scene.Builder;
    // The scan line runs along x from 0 to 10, with values from 0 to 1. The level pieces offered
    // below cross it at x = 5.
    model::TDataPoint spMin(0, 0, 0, 0, 0), spMax(10, 0, 0, 1, 0);
    vis.FillScanline(spMin, spMax, {0, 0, 1});
    const auto& intervals = scene.Display.LegendData().ContourIntervalArray();
    ASSERT_EQ(static_cast<int>(intervals.size()), c.Intervals);
    // Every level piece crosses the scan line between its ends.
    // Offered as contouring offers them, through the level-line event.
    const TCheckScanLine offer = vis.CheckScanLineHandler();
    for (int iso = 0; iso < c.Intervals; ++iso) offer({5, -1, 0}, {5, 1, 0}, {0, 0, 1}, iso);
    const model::TDataPointList& list = vis.ScanLine()->ScanList();
    // The list holds three entries that are not levels, so the levels start at index 3. The
    // division rounds up because level 0 is always taken: 30 levels with step 2 give 15 and 100
    // with step 4 give 25.
    ASSERT_EQ(list.Count() - 3, (c.Intervals + c.Step - 1) / c.Step);
    for (int k = 3; k < list.Count(); ++k) {
      // Ids count the accepted levels without gaps, while the values jump by the step. With step
      // 4, entry 4 has id 1 and the low end of interval 4.
      EXPECT_EQ(list.GetItems(k).ID, k - 3);
      // The value comes from the level's own interval and is not interpolated along the scan line,
      // where x = 5 would give 0.5 for each piece.
      EXPECT_DOUBLE_EQ(list.GetItems(k).Value, intervals[(k - 3) * c.Step].Low);
    }
  }
}

// Batched records exist once per scene and are shared by many drawing calls, so their number per
// layer is fixed after the first draw. A repeated or missing record would show in the counts.
TEST(VisualizationBaseRecords, SharedBatchedRecordsGoToTheirLayers) {
  TScene scene("records");
  scene.FirstDraw();
  TCountingVisualization& vis = *scene.Builder;
  // Triangle and line records come in pairs for surface structure types. Other types return null,
  // so a caller has to check before using them.
  for (int type = 0; type < model::kStructureTypeCount; ++type) {
    const auto structureType = static_cast<model::TStructureType>(type);
    SCOPED_TRACE(type);
    EXPECT_EQ(vis.StructRecTris(structureType) != nullptr, IsSurfaceStructureType(structureType));
    EXPECT_EQ(vis.StructRecLines(structureType) != nullptr, IsSurfaceStructureType(structureType));
  }
  EXPECT_EQ(RecordsOf<plot::TPlotRecTris>(scene.Data, plot::layerStructures).size(), 4u);
  // Plates and interfaces have different polygon offsets, which keeps coinciding faces of the two
  // from fighting over the same depth.
  EXPECT_EQ(vis.StructRecTris(model::fsPlate)->PolygonOffsetValue(), 2);
  EXPECT_TRUE(vis.StructRecTris(model::fsPlate)->UsePolygonOffset());
  EXPECT_EQ(vis.StructRecTris(model::fsInterface)->PolygonOffsetValue(), 1);
  EXPECT_FALSE(vis.PhreaticTris()->IsDepthLeading());
  EXPECT_EQ(vis.PhreaticLines()->ElemSide()->FSide, model::esPhreaticSurface);
  EXPECT_EQ(RecordsOf<plot::TPlotRecScanline>(scene.Data, plot::layerScanLine).size(), 1u);
  EXPECT_EQ(RecordsOf<plot::TPlotRecLinePieces>(scene.Data, plot::layerGeo).size(), 2u);
  EXPECT_EQ(RecordsOf<plot::TPlotRecTris>(scene.Data, plot::layerGeo).size(), 1u);
  // The value 28 lies past the last type and must be refused with an exception instead of being
  // used as an index.
  EXPECT_THROW(vis.StructRecTris(static_cast<model::TStructureType>(28)), runtime::EIndexOutOfBounds);
}

// Sides are found by the global id of a structure and renewed only when the number of structures
// changes. Replacing structures without changing their number keeps the old sides.
TEST(VisualizationBaseStructures, DummySidesFollowTheStructureListOnlyByCount) {
  TScene scene("sides");
  model::TStructureList& list = scene.Project.Model_.Structures;
  auto* beam = list.Add(std::make_unique<model::TStructureBeam>(1));
  auto* load = list.Add(std::make_unique<model::TStructureLineLoad>(2, 3));
  beam->SetGlobalID(0);
  load->SetGlobalID(1);
  TCountingVisualization& vis = *scene.Builder;
  vis.Initialize();
  EXPECT_EQ(vis.Initialized, 1);
  ASSERT_NE(vis.GetDummyStructureSide(*beam), nullptr);
  EXPECT_EQ(vis.GetDummyStructureSide(*beam)->Structure(), beam);
  // A line load gets no side, so a caller must be ready for null even after initialisation.
  EXPECT_EQ(vis.GetDummyStructureSide(*load), nullptr);

  // Same count: the sides stay, though they now describe other structures.
  const model::T3DElemSide* before = vis.GetDummyStructureSide(*beam);
  // This destroys the beam and the load, so their pointers are no longer used below. Only the
  // address of the old side is kept for comparison.
  list.Clear();
  auto* plate = list.Add(std::make_unique<model::TStructurePlate>(3));
  auto* drain = list.Add(std::make_unique<model::TStructureSurfaceDrain>(4));
  plate->SetGlobalID(0);
  drain->SetGlobalID(1);
  // The list again has two structures, so this call changes nothing. The plate has global id 0 and
  // is given the side that was made for the beam.
  vis.CreateDummyStructureSides();
  EXPECT_EQ(vis.GetDummyStructureSide(*plate), before);

  auto* added = list.Add(std::make_unique<model::TStructureBeam>(5));
  added->SetGlobalID(2);
  // Not yet renewed: the new structure has no side.
  EXPECT_EQ(vis.GetDummyStructureSide(*added), nullptr);
  // The count is now three instead of two, so all sides are made anew and again belong to the
  // structures in the list.
  vis.CreateDummyStructureSides();
  EXPECT_EQ(vis.GetDummyStructureSide(*plate)->Structure(), plate);
  EXPECT_EQ(vis.GetDummyStructureSide(*added)->Structure(), added);
}

// Drawing code reads the component and the colour slots from this table, so a changed entry
// changes what the view shows.
TEST(VisualizationBaseStructures, TypeTableMatchesTheDrawnKinds) {
  EXPECT_EQ(StructureTypeStyle(model::fsBeam).Component, model::esBeam);
  EXPECT_EQ(StructureTypeStyle(model::fsBeam).ColorSlot, 25);
  EXPECT_EQ(StructureTypeStyle(model::fsBeam).DeformedColorSlot, 43);
  // A wall has no component of its own, so this flag must be tested before the component field is
  // used.
  EXPECT_FALSE(StructureTypeStyle(model::fsWall).HasComponent);
  EXPECT_EQ(StructureTypeStyle(model::fsSurfaceDrain).Component, model::esDrain);
  EXPECT_EQ(StructureTypeStyle(model::fsRigidBody).ColorSlot, 143);
  EXPECT_THROW(StructureTypeStyle(static_cast<model::TStructureType>(28)), runtime::EIndexOutOfBounds);
}

// An item is hidden only if it is excluded and the model is in its safety state. The steps below
// add one condition at a time, and each check depends on those set before it.
TEST(VisualizationBaseFilter, SafetyHidesOnlyNonParticipatingItems) {
  TScene scene("filter");
  TCountingVisualization& vis = *scene.Builder;
  model::TStructureBeam in(1), out(2);
  TFakeModel& model = scene.Project.Model_;
  model.Excluded.insert(&out);
  EXPECT_FALSE(vis.ResultFilter().IsHidden(out));
  model.Safety = true;
  EXPECT_TRUE(vis.ResultFilter().IsHidden(out));
  EXPECT_FALSE(vis.ResultFilter().IsHidden(in));
  // In a material point project the result filter lets the item through, but the separate question
  // about hidden safety structures still answers yes. The two must not be swapped for one another.
  scene.Project.MaterialPointProject = true;
  EXPECT_FALSE(vis.ResultFilter().IsHidden(out));
  EXPECT_TRUE(vis.IsHiddenSafetyStructure(out));
  // The display setting overrides the exclusion, so the structure is shown although it still takes
  // no part.
  scene.Display.SetShowInactiveSafetyClusters(true);
  EXPECT_FALSE(vis.IsHiddenSafetyStructure(out));
}

TEST(VisualizationBaseMaterialPoints, ParametersOnFullRebuildAndClustersOnInteraction) {
  TScene scene("mpm");
  TFakeModel& model = scene.Project.Model_;
  model.MaterialPoints = true;
  model::TSoilElem3DTetra visible(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
  model::TSoilElem3DTetra hidden(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(2));
  model::TSoilElem3DTetra plain(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(3));
  model::TStressPoint point(1, 0, 0, 0);
  scene.Visibility.Hidden.insert(&hidden);
  // Only the first cluster can be drawn. The second has a hidden element, the third has its flag
  // off, and the fourth has neither an element nor a stress point, so null must be tolerated.
  model.Clusters = {{1, 11, &visible, true, &point},
                    {2, 12, &hidden, true, &point},
                    {3, 13, &plain, false, &point},
                    {4, 14, nullptr, false, nullptr}};
  scene.Display.SetPlotType(plot::ptNodeArrows);
  // Changed display settings would force a full rebuild by themselves. With the flag off, the
  // rebuild in the first draw has another cause.
  scene.Display.SetChangedDisplaySettings(false);
  TCountingVisualization& vis = *scene.Builder;
  vis.Initialize();
  vis.DrawPlot();
  // The parameters are set before the clusters are handed over, and the order in this list checks
  // that.
  EXPECT_EQ(vis.MPMCalls, (std::vector<std::string>{"parameters", "clusters"}));
  ASSERT_EQ(vis.MPMClusters.size(), 1u);
  EXPECT_EQ(vis.MPMClusters[0].ClusterID, 1);
  EXPECT_EQ(vis.MPMClusters[0].Color, 11);
  EXPECT_EQ(model.AskedComponents, std::vector<int>{3});
  EXPECT_EQ(vis.MPMTensorMode, 4);

  // After the calls are cleared, an interaction change must refresh the clusters alone. Setting
  // the parameters again would be wasted work, as the quantity has not changed.
  vis.MPMCalls.clear();
  vis.Invalidate(VisChange(plot::vcmInteractionChanged));
  vis.DrawPlot();
  EXPECT_EQ(vis.MPMCalls, std::vector<std::string>{"clusters"});

  // A quantity the results library lacks is shown as no result.
  model.ResultIndexKnown = false;
  // The method is called directly, since only the choice of plot kind is of interest and no draw
  // is needed for it.
  vis.SetupMPMRendererParameters();
  EXPECT_EQ(vis.MPMPlotKind, plot::opengl::mpmrptNoResult);
}

}  // namespace
}  // namespace vrk::visualization::base_test
