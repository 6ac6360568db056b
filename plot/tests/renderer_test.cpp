// The scene renderer's core with a fake factory, the picking table, the
// plot data's Add operations, delayed progress and visualization items.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include <unistd.h>
#include <string>

#include "plot/color_plot_rec_ref_list.h"
#include "plot/plot_errors.h"
#include "plot/renderer.h"
#include "runtime/user_registry.h"

namespace vrk::plot {
namespace {

// Records of four "kinds" (the colour field says which); a renderer of
// kind k accepts records of kind k. Every call lands in a shared log.
std::vector<std::string> gLog;

// Draws nothing and writes a word plus its kind to gLog, so that tests can compare whole call
// sequences, such as "normal2" for a normal pass of kind 2.
class TFakeRenderer : public TBasePlotRecRenderer {
 public:
  explicit TFakeRenderer(TColorValue kind, bool zoomDependent) : FKind(kind), FZoom(zoomDependent) {}
  // Logging the destruction shows when the scene renderer drops a renderer, and where that falls
  // among the other calls.
  ~TFakeRenderer() override { gLog.push_back("free" + std::to_string(FKind)); }
  void RenderNormal() override { gLog.push_back("normal" + std::to_string(FKind)); }
  void RenderQuick() override { gLog.push_back("quick" + std::to_string(FKind)); }
  // The digit after "select" is the flag and the one after the dash is the kind: "select1-2" is a
  // first pass of kind 2.
  void RenderSelect(bool first) override {
    gLog.push_back(std::string(first ? "select1-" : "select0-") + std::to_string(FKind));
  }
  void Clear() override { gLog.push_back("clear" + std::to_string(FKind)); }
  void ClearSelection() override { gLog.push_back("clearsel" + std::to_string(FKind)); }
  bool IsZoomDepenant() const override { return FZoom; }
  // Decides batching: a record whose colour equals the kind may join this renderer, any other is
  // refused.
  bool AcceptPlotRec(const TPlotRec& rec) const override { return rec.Color() == FKind; }

 private:
  TColorValue FKind;
  bool FZoom;
};

class TFakeFactory : public TPlotRecRendererFactoryAbs {
 public:
  // The first record's colour fixes the kind of the new renderer. A negative colour yields the
  // null renderer, which leaves no trace in gLog, and colour 9 yields the one kind that reports
  // itself zoom dependent.
  std::unique_ptr<TBasePlotRecRenderer> GetRenderer(const TPlotRec& rec) override {
    ++Made;
    if (rec.Color() < 0) return std::make_unique<TNullPlotRecRenderer>();
    return std::make_unique<TFakeRenderer>(rec.Color(), rec.Color() == 9);
  }
  static inline int Made = 0;
};

// Supplies the overrides that a concrete scene renderer needs, so the batching, passes and
// clearing of TRenderer run without drawing anything.
class TFakeSceneRenderer : public TRenderer {
 public:
  using TRenderer::TRenderer;
  double GetSymbolDrawFactor() const override { return 1; }

 protected:
  void DoPlotRecsAt(int, int, int, std::vector<TPlotRec*>&) override {}
  // Leaves a mark in the log, so the tests can see at which point of a pass this hook is called
  // and whether it was for picking.
  void RenderMPM(bool forPicking) override { gLog.push_back(forPicking ? "mpm-pick" : "mpm"); }
  std::unique_ptr<TPlotRecRendererFactoryAbs> CreateRendererFactory() override {
    return std::make_unique<TFakeFactory>();
  }
};

// Adds an arrow whose colour carries the kind; its shape does not matter. The data keeps the
// record, and the returned pointer is for identity checks. Set the colour before Render, since the
// fake factory and renderers go by it.
TPlotRec* AddKind(TPlotData& data, TPlotRecLayer layer, TColorValue kind) {
  TPlotRec* rec = data.AddArrow({0, 0, 0}, {1, 0, 0}, 0, 1, layer);
  rec->SetColor(kind);
  return rec;
}

// An item that builds a single record of kind 7 and counts how often it was asked to build.
class TItem : public TVisualizationItem {
 public:
  int Builds = 0;

 protected:
  void BuildPlotRecs() override {
    ++Builds;
    auto rec = std::make_unique<TPlotRecArrow>();
    rec->SetColor(7);
    FPlotRecs.push_back(std::move(rec));
  }
};

// The renderer is given raw pointers to Data, Camera and Items. It is declared last and so
// destroyed first, while those members still exist; keep that order.
struct Scene {
  TOpenGLSupport Support;
  // Not owned: the settings move into the renderer, and this pointer lets tests change the render
  // quality afterwards.
  TOpenGLRenderSettings* Settings = nullptr;
  TPlotData Data;
  TPlotWorld2D Camera;
  std::vector<TVisualizationItem*> Items;
  std::unique_ptr<TFakeSceneRenderer> Renderer;

  // The raw settings pointer is taken before the move, which empties the local one. The log is
  // cleared last, so that a test starts without entries from an earlier scene or from this setup.
  explicit Scene(runtime::TUserRegistry& registry) {
    auto settings = std::make_unique<TOpenGLRenderSettings>(Support, registry);
    Settings = settings.get();
    Renderer = std::make_unique<TFakeSceneRenderer>(nullptr, nullptr, &Items);
    Renderer->SetRenderSettings(std::move(settings));
    Renderer->SetPlotData(&Data);
    Renderer->SetPlotWorld(&Camera);
    gLog.clear();
    TFakeFactory::Made = 0;
  }
  // Lists the kind of each renderer in list order, read from its first record; -1 stands for a
  // renderer without records. A null renderer shows the negative colour of its record.
  std::vector<int> Kinds() const {
    std::vector<int> kinds;
    for (const auto& r : Renderer->PlotRecRendererList())
      kinds.push_back(r->PlotRecList().empty() ? -1 : r->PlotRecList()[0]->Color());
    return kinds;
  }
};

// Gives each test a registry file in a temporary folder, which is removed afterwards.
class RendererCore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("vrk_renderer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    registry = std::make_unique<runtime::TUserRegistry>(folder / "registry.json");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  std::unique_ptr<runtime::TUserRegistry> registry;
};

// A record may join one of the last three renderers that accepts it; otherwise it gets a new one.
TEST_F(RendererCore, WindowOfThreeBatchesByOrder) {
  Scene s(*registry);
  for (int i = 0; i < 5; ++i) AddKind(s.Data, layerMain, 1);
  s.Renderer->Render();
  EXPECT_EQ(s.Kinds(), (std::vector<int>{1}));
  EXPECT_EQ(s.Renderer->PlotRecRendererList()[0]->PlotRecList().size(), 5u);

  Scene t(*registry);
  // 1 2 3 4 1: renderer 1 has fallen out of the window of three.
  for (int kind : {1, 2, 3, 1, 4, 1}) AddKind(t.Data, layerMain, kind);
  t.Renderer->Render();
  // Kinds 1, 2 and 3 open three renderers, and the fourth record, again kind 1, joins the first.
  // Kind 4 then moves the window on to 2, 3 and 4, so the last record of kind 1 opens a fifth
  // renderer.
  EXPECT_EQ(t.Kinds(), (std::vector<int>{1, 2, 3, 4, 1}));
  // Same kind in another layer: a renderer of its own.
  Scene u(*registry);
  AddKind(u.Data, layerMain, 1);
  AddKind(u.Data, layerGeo, 1);
  u.Renderer->Render();
  EXPECT_EQ(u.Kinds(), (std::vector<int>{1, 1}));
}

// Each render quality selects its own pass, and records without a real renderer stay silent in
// them.
TEST_F(RendererCore, NullRenderersAndPasses) {
  Scene s(*registry);
  AddKind(s.Data, layerMain, -5);
  AddKind(s.Data, layerMain, -5);
  AddKind(s.Data, layerTopMost, 2);
  s.Renderer->Render();
  // The two records of colour -5 do not share a null renderer: two of those plus the one of kind 2
  // make three.
  EXPECT_EQ(s.Renderer->PlotRecRendererList().size(), 3u);
  EXPECT_EQ(gLog, (std::vector<std::string>{"normal2", "mpm"}));
  gLog.clear();
  // The lower quality takes the quick pass and leaves out the extra "mpm" call.
  s.Settings->FRenderQuality = TRenderQuality::rqLower;
  s.Renderer->Render();
  EXPECT_EQ(gLog, (std::vector<std::string>{"quick2"}));
  gLog.clear();
  s.Settings->FRenderQuality = TRenderQuality::rqPicking;
  s.Renderer->Render();
  EXPECT_EQ(gLog, (std::vector<std::string>{"select1-2", "mpm-pick"}));
  // The cast makes a value outside the handled qualities. Render must raise an error that names
  // the number instead of drawing nothing.
  s.Settings->FRenderQuality = static_cast<TRenderQuality>(7);
  try {
    s.Renderer->Render();
    FAIL();
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "Unknown RenderQuality encountered: 7");
  }
}

// A second Render reuses the existing renderers, and a changed selection replaces those of the
// selection layer alone.
TEST_F(RendererCore, PrepareBySelectionAndNoNewRendererOnSecondRender) {
  Scene s(*registry);
  AddKind(s.Data, layerMain, 1);
  AddKind(s.Data, layerSelection, 2);
  AddKind(s.Data, layerTopMost, 3);
  s.Renderer->Render();
  const std::size_t before = s.Renderer->PlotRecRendererList().size();
  // Kept for its address only: the same pointer after the second Render proves that the renderer
  // was reused, which an equal list size would not.
  const TBasePlotRecRenderer* first = s.Renderer->PlotRecRendererList()[0].get();
  s.Renderer->Render();
  EXPECT_EQ(s.Renderer->PlotRecRendererList().size(), before);
  EXPECT_EQ(s.Renderer->PlotRecRendererList()[0].get(), first);

  gLog.clear();
  // Drops the records of the selection layer along with their renderer, kind 2. That renderer is
  // cleared before it is freed, while kinds 1 and 3 keep their records and lose only their
  // selection state.
  s.Renderer->Prepare(VisChange(vcmSelectionChanged));
  EXPECT_TRUE(s.Data.GetPlotElementList(layerSelection).empty());
  EXPECT_EQ(s.Data.GetPlotElementList(layerMain).size(), 1u);
  // Picking colours dropped by every remaining renderer.
  EXPECT_EQ(gLog, (std::vector<std::string>{"clearsel2", "clear2", "free2", "clearsel1", "clearsel3"}));
  AddKind(s.Data, layerSelection, 5);
  s.Renderer->Render();
  EXPECT_EQ(s.Kinds(), (std::vector<int>{1, 3, 5}));  // appended behind the top-most layer
  EXPECT_EQ(s.Renderer->PendingChanges(), 0);
}

// Zooming clears the renderers that report themselves zoom dependent, and no others.
TEST_F(RendererCore, ZoomClearsOnlyZoomDependent) {
  Scene s(*registry);
  AddKind(s.Data, layerMain, 1);
  AddKind(s.Data, layerMain, 9);
  s.Renderer->Render();
  gLog.clear();
  s.Renderer->Prepare(VisChange(vcmZoomChanged));
  // There is no "free9" entry: the renderer is cleared but stays in the list.
  EXPECT_EQ(gLog, (std::vector<std::string>{"clear9"}));
  gLog.clear();
  s.Renderer->Prepare(VisChange(vcmCameraChanged));
  EXPECT_TRUE(gLog.empty());
}

// Items bring their own records, which are drawn after the plot data and released once the item is
// invalidated.
TEST_F(RendererCore, VisualizationItems) {
  Scene s(*registry);
  TItem visible, hidden;
  hidden.SetIsVisible(false);
  visible.VisualizeData();
  // The second call finds the records already built and does not build them again.
  visible.VisualizeData();
  EXPECT_EQ(visible.Builds, 1);
  // Hiding an item does not stop it from building records; it only keeps them from being drawn.
  hidden.VisualizeData();
  s.Items = {&visible, &hidden};
  AddKind(s.Data, layerMain, 1);
  s.Renderer->Render();
  // The data comes first, then the visible item, each followed by its own "mpm" call. The hidden
  // item also holds a record of kind 7, so a second "normal7" would mean that it had been drawn.
  EXPECT_EQ(gLog, (std::vector<std::string>{"normal1", "mpm", "normal7", "mpm"}));
  ASSERT_NE(s.Renderer->ItemRenderers(&hidden), nullptr);
  EXPECT_EQ(s.Renderer->ItemRenderers(&hidden)->at(0)->Layer(), layerMain);
  // One record from the data and one from each item, the hidden one included.
  EXPECT_EQ(s.Renderer->PlotRecCount(), 3);
  int invalidated = 0;
  visible.OnInvalidated().push_back([&] { ++invalidated; });
  visible.Invalidate();
  EXPECT_EQ(invalidated, 1);
  // No change flag is passed, yet the renderers and records of the invalidated item are dropped,
  // so invalidation alone is enough.
  s.Renderer->Prepare(0);
  EXPECT_EQ(s.Renderer->ItemRenderers(&visible), nullptr);
  EXPECT_EQ(visible.PlotRecCount(), 0);
}

// Records come layer by layer, and within a layer in the order they were added.
TEST_F(RendererCore, Enumerable) {
  Scene s(*registry);
  TPlotRec* a = AddKind(s.Data, layerMaterial, 1);
  TPlotRec* b = AddKind(s.Data, layerMaterial, 1);
  TPlotRec* c = AddKind(s.Data, layerGeo, 1);
  EXPECT_EQ(s.Renderer->CreatePlotRecsEnumerable(), (std::vector<TPlotRec*>{a, b, c}));
}

// ---- picking table ----

class TBatch : public TPlotRec {
 public:
  // A record with n parts that can be picked separately. Keep n at 3 or below, because FParts has
  // room for three.
  explicit TBatch(int n) : FN(n) {}
  void DoExpandBoundingBox(TBox&) const override {}
  int GetNrSubItems() const override { return FN; }
  TPlotRec* GetSubItem(int index) override { return index < FN ? &FParts[index] : nullptr; }

 private:
  int FN;
  TPlotRec2DModelAxis FParts[3];
};

// Each part of a record gets a picking colour of its own, numbered on from 0x800001, and a colour
// leads back to its part.
TEST(PickingTable, ColoursAndLookUp) {
  TBatch three(3), one(1);
  TColorPlotRecRefList table;
  EXPECT_TRUE(table.IsEmpty());
  table.Add(&three);
  // Index 2 is the third part, so the colour is 0x800001 + 2 = 0x800003.
  EXPECT_EQ(table.SetSubItem(2), 0x800003);
  table.Add(&one);
  // The parts of the first record took 0x800001 to 0x800003, so the next record starts right
  // behind them.
  EXPECT_EQ(table.CurrentColor(), 0x800004);
  EXPECT_EQ(table.FindByColor(0x800002), three.GetSubItem(1));
  // A record with a single part is found as itself, not as its sub-item.
  EXPECT_EQ(table.FindByColor(0x800004), &one);
  // One past the last colour given out finds nothing, and neither does 0x800000, one before the
  // first.
  EXPECT_EQ(table.FindByColor(0x800005), nullptr);
  EXPECT_EQ(table.FindByColor(0x800000), nullptr);
  // Clearing restarts the numbering, so colours from before it no longer identify the same
  // records.
  table.Clear();
  table.Add(&one);
  EXPECT_EQ(table.CurrentColor(), 0x800001);
}

// ---- plot data ----

TEST(PlotData, AddOperations) {
  TPlotData data;
  // Two equal corners leave no area, so no record is made and the result is null. Callers must
  // allow for that.
  EXPECT_EQ(data.AddTriangle({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, layerMain, nullptr, false, false), nullptr);
  TPlotRecTriangle* t = data.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, layerMain, nullptr, false, false);
  ASSERT_NE(t, nullptr);
  // The corners are stored in reverse: the third point given becomes P1 and the first becomes P3.
  EXPECT_TRUE(t->P1() == (TVrkPointRec{0, 1, 0}));
  EXPECT_TRUE(t->P3() == (TVrkPointRec{0, 0, 0}));
  data.AddQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, 0, layerGeo, nullptr, false, false);
  EXPECT_EQ(data.GetPlotElementList(layerGeo).size(), 1u);
  const std::vector<TVrkPointRec> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // The line is closed: three points give three segments, the last running from the third point
  // back to the first.
  data.AddPolyLine(tri, 0, TPenStyle::psSolid, layerTopMost);
  ASSERT_EQ(data.GetPlotElementList(layerTopMost).size(), 3u);
  auto* last = dynamic_cast<TPlotRecLine*>(data.GetPlotElementList(layerTopMost)[2].get());
  EXPECT_TRUE(last->StartPoint() == tri[2] && last->EndPoint() == tri[0]);
  EXPECT_EQ(last->LineWidth(), 0);
  // Pipes are not closed, so the same three points give two.
  data.AddPolyPipes(tri, 0, 2, layerStructures);
  EXPECT_EQ(data.GetPlotElementList(layerStructures).size(), 2u);
  // A single point has no segment, so neither call adds a record.
  data.AddPolyLine({{0, 0, 0}}, 0, TPenStyle::psSolid, layerScanLine);
  data.AddPolyPipes({{0, 0, 0}}, 0, 2, layerScanLine);
  EXPECT_TRUE(data.GetPlotElementList(layerScanLine).empty());
}

TEST(PlotData, AreaTextsAndSelectedRecords) {
  TPlotData data;
  const TVrkPointRec p1{0, 0, 0}, p2{1, 0, 0}, p4{0, 1, 0};
  // The second and third corners coincide, so the quad becomes a triangle text, with its corners
  // reversed to p4, p2, p1.
  data.AddQuadAreaText(p1, p2, p2, p4, layerMain, nullptr, TMaterialInfoText::mitCluster, false);
  ASSERT_EQ(data.GetPlotElementList(layerMain).size(), 1u);
  const auto* text = dynamic_cast<const TPlotRecTriText*>(data.GetPlotElementList(layerMain)[0].get());
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->P1() == p4 && text->P2() == p2 && text->P3() == p1);
  EXPECT_EQ(text->AreaFormat(), TAreaFormat::afTextOnly);
  EXPECT_FALSE(text->IsDepthLeading());
  // Only two distinct points remain, so nothing is added and the count stays at one.
  data.AddQuadAreaText(p1, p1, p2, p2, layerMain, nullptr, TMaterialInfoText::mitCluster, false);
  EXPECT_EQ(data.GetPlotElementList(layerMain).size(), 1u);
  data.AddQuadAreaText(p1, p2, {1, 1, 0}, p4, layerMain, nullptr, TMaterialInfoText::mitCluster, false);
  EXPECT_NE(dynamic_cast<const TPlotRecQuadText*>(data.GetPlotElementList(layerMain)[1].get()), nullptr);

  // Selected records are transparent on the interaction layer and opaque on the selection layer.
  for (TPlotRecLayer layer : {layerInteraction, layerSelection}) {
    const bool inInteraction = layer == layerInteraction;
    EXPECT_EQ(data.AddSelectedCircle(p1, 1, true, layer, 0, nullptr)->IsTransparent(), inInteraction);
    EXPECT_EQ(data.AddSelectedPipe(p1, p2, 1, layer, 0)->IsTransparent(), inInteraction);
    TPlotRecTriangleSelected* tri = data.AddSelectedTriangle(p1, p2, p4, false, false, layer, 0);
    EXPECT_EQ(tri->IsTransparent(), inInteraction);
    EXPECT_TRUE(tri->GetIsDepthLeading());
  }
  // The new collection also becomes the current one of the plot data, the one that later nodes go
  // into.
  TPlotRecNodeCollection* nodes = data.AddNodeCollection(layerMain, true);
  EXPECT_EQ(data.PlotRecNodeCollection(), nodes);
  EXPECT_NE(dynamic_cast<TPlotRecNodeCollectionPointSprite*>(nodes), nullptr);
  TPlotRec* torus = data.AddTorusWithArrow(p1, p2, p4, {0, 0, 1}, 1, 1, 0, 1);
  EXPECT_EQ(torus, data.GetPlotElementList(layerAboveStructures).back().get());
}

TEST(PlotData, Symbols) {
  TPlotData data;
  // The reference below stores a pointer to this side, so the side must outlive it.
  T3DElemSide anchorSide(model::esFixedNodeAnchor, 4);
  TSymbolReference anchor;
  anchor.ElemSide = &anchorSide;
  EXPECT_NE(dynamic_cast<TPlotRecSymbolAnchorSelected*>(
                data.AddSymbol({0, 0, 0}, TSymbol::symAnchor, anchor, 1, 0, true, false, layerMain, nullptr, true)),
            nullptr);
  auto* fixation = dynamic_cast<TPlotRecSymbolFixation*>(
      data.AddSymbol({0, 0, 0}, TSymbol::symYNFixation, {}, 1, 0, true, false, layerMain, nullptr, false));
  ASSERT_NE(fixation, nullptr);
  EXPECT_EQ(fixation->FixityType(), TFixityType::ftYNeg);
  // Counted before the failing call, to show that an unsupported symbol leaves no half-made record
  // behind.
  const std::size_t before = data.GetPlotElementList(layerMain).size();
  try {
    data.AddSymbol({0, 0, 0}, TSymbol::symCircle, {}, 1, 0, true, false, layerMain, nullptr, false);
    FAIL();
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "This symbol type is not supported yet.");
  }
  EXPECT_EQ(data.GetPlotElementList(layerMain).size(), before);
  // Nodes go into the current collection, not into a layer.
  TPlotRecNodeCollection* nodes = data.AddNodeCollection(layerGeo, false);
  data.AddNode({1, 2, 3}, {}, 1, 0, true, false, nullptr);
  EXPECT_EQ(nodes->Count(), 1);
  // The layer holds the collection as one record; the node inside it does not count separately.
  EXPECT_EQ(data.GetPlotElementList(layerGeo).size(), 1u);
  EXPECT_TRUE(data.AddSelectedNode({0, 0, 0}, {}, 1, "Node 1", layerInteraction, 0, nullptr)->IsTransparent());
  EXPECT_EQ(data.AddCrossSectionLine({0, 0, 0}, {1, 0, 0}, 2, 0, TPenStyle::psDash, layerCrossSection), 0);
  const auto* section = dynamic_cast<const TPlotRecCrossSec*>(data.GetPlotElementList(layerCrossSection)[0].get());
  EXPECT_EQ(section->Poly().Count(), 2);
  EXPECT_EQ(section->PRCSType(), TPRCSType::prcsline);
  EXPECT_FALSE(section->IsDepthLeading());
}

TEST(PlotData, Glyphs) {
  TPlotData data;
  TPlotRecDirectionGlyph* one =
      data.AddDirGlyph({1, 2, 3}, 0x123456, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 4, 5, 6, TDirGlyphType::dgtBox, layerMain);
  // The overload with a single colour uses it for the third colour too, whereas the one below
  // takes three separate colours.
  EXPECT_EQ(one->Color3(), 0x123456);
  EXPECT_EQ(one->Value2(), 5);
  EXPECT_EQ(one->Position().Z(), 3);
  TPlotRecDirectionGlyph* three =
      data.AddDirGlyph({0, 0, 0}, 1, 2, 3, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 1, 1, TDirGlyphType::dgtBox, layerMain);
  EXPECT_EQ(three->Color(), 1);
  EXPECT_EQ(three->Color2(), 2);
  TPlotRecPositionGlyph* pos = data.AddPosGlyph({0, 0, 1}, 2.5, 0x80000005, TPosGlyphType::pgtSphere, layerGeo);
  // The literal is too large for a signed 32-bit int and is therefore unsigned; the cast gives it
  // the type that Color returns.
  EXPECT_EQ(pos->Color(), static_cast<TColorValue>(0x80000005));  // stored as given
  EXPECT_EQ(pos->Size(), 2.5);
}

TEST(PlotData, HitPlane) {
  THitPlane plane;
  // Either direction of the normal is accepted, as only the orientation of the plane matters. The
  // check after SetZPlane takes the absolute value for the same reason.
  EXPECT_TRUE(plane.Normal() == (TVrkPointRec{0, -1, 0}) || plane.Normal() == (TVrkPointRec{0, 1, 0}));
  plane.SetZPlane(5);
  EXPECT_EQ(plane.P2().Z, 5);
  EXPECT_NEAR(std::fabs(plane.Normal().Z), 1, 1e-12);
}

// ---- progress ----

TEST(Progress, DelayedStartOnInjectedClock) {
  // The test moves this clock by hand, so the delay is checked without waiting.
  std::uint32_t now = 1000;
  std::vector<std::string> calls;
  TProgressFuncs progress(
      [&](int max, const std::string& d) { calls.push_back("start " + std::to_string(max) + " " + d); },
      [&](int p) { calls.push_back("update " + std::to_string(p)); }, [&] { calls.push_back("end"); },
      [&] { return now; }, [&](bool busy) { calls.push_back(busy ? "hourglass" : "cursor"); });
  progress.StartProgress(10, "Drawing");
  // 400 after the start is still within the delay, so the start and this update are held back.
  now += 400;
  progress.UpdateProgress(1);
  EXPECT_TRUE(calls.empty());
  // 501 have now passed, so the next update first delivers the held start with its own values, 10
  // and "Drawing", then the hourglass, then itself. Update 1 is not made up for.
  now += 101;
  progress.UpdateProgress(2);
  // Progress is already showing, so this start goes through at once and without a second
  // hourglass. One EndProgress then closes both.
  progress.StartProgress(20, "More");
  progress.EndProgress();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"start 10 Drawing", "hourglass", "update 2", "start 20 More", "end", "cursor"}));
  calls.clear();
  // Ended before the delay has passed, so nothing is reported, not even the end.
  progress.StartProgress(1, "Quick");
  progress.EndProgress();
  EXPECT_TRUE(calls.empty());
}

TEST(OutputSettings, Defaults) {
  TPlotOutputSettings settings;
  EXPECT_EQ(settings.BackgroundColorIndex, 0);
  EXPECT_EQ(settings.TextgroundColorIndex, 50);
}

}  // namespace
}  // namespace vrk::plot
