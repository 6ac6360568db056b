// Symbol renderers: shapes through feedback mode (outward faces, sizes in
// symbol units), labels, kinds per pass, picking and batching.
#include <gtest/gtest.h>

#include <cmath>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "plot/renderers/symbol_renderers.h"
#include "plot/tests/renderer_family_fixture.h"

namespace vrk::plot::renderers {
namespace {

using testing::TProbe;

class SymbolRenderers : public testing::RendererFamilyTest {
 protected:
  // A renderer of the given class with draw factor 1, holding "recs".
  template <class R>
  std::unique_ptr<TProbe<R>> Holding(std::initializer_list<TPlotRec*> recs) {
    auto r = std::make_unique<TProbe<R>>(*renderer);
    r->SetDrawFactor(1);
    r->SetPrecision(4);
    for (TPlotRec* rec : recs) r->AddPlotRec(rec);
    return r;
  }
};

// Every triangle of "v" faces away from "centre".
void ExpectOutward(const std::vector<TVrkPointRec>& v, const TVrkPointRec& centre) {
  ASSERT_EQ(v.size() % 3, 0u);
  for (std::size_t t = 0; t < v.size(); t += 3) {
    const TVrkPointRec normal = TVrkPointRec::Cross(v[t + 1] - v[t], v[t + 2] - v[t]);
    const TVrkPointRec centroid = (1.0 / 3) * (v[t] + v[t + 1] + v[t + 2]);
    EXPECT_GT(TVrkPointRec::Dot(normal, centroid - centre), 0) << "triangle " << t / 3;
  }
}

double Extent(const std::vector<TVrkPointRec>& v, const TVrkPointRec& centre) {
  double m = 0;
  for (const auto& p : v) m = std::max(m, (p - centre).GetVectorLength());
  return m;
}

TEST_F(SymbolRenderers, MarksAreOutwardAndSizedInSymbolUnits) {
  MakeScene(true, nullptr);
  renderer->Render();
  const TVrkPointRec p{0.3, -0.2, 0.1};
  TPlotRecSymbolStressPoint small, large;
  small.Position().SetPoint(p.X, p.Y, p.Z);
  large.Position().SetPoint(p.X, p.Y, p.Z);
  small.SetRelativeSize(0.2);
  large.SetRelativeSize(0.4);
  for (TPlotRecSymbolStressPoint* sp : {&small, &large}) {
    auto r = Holding<TPlotRecSymbolRenderer1>({sp});
    const auto v = FeedbackWorld(2, [&] { r->RenderNormal(); });
    EXPECT_EQ(v.size(), 24u);  // eight faces
    ExpectOutward(v, p);
    EXPECT_NEAR(Extent(v, p), 0.5, 1e-4);  // h = 0.5 u whatever the relative size
  }
  TPlotRecSymbolPointSupport support1, support2;
  support1.SetRelativeSize(0.4);
  support2.SetRelativeSize(0.8);
  auto r = Holding<TPlotRecSymbolRenderer1>({&support1});
  auto v = FeedbackWorld(2, [&] { r->RenderNormal(); });
  ExpectOutward(v, {0, 0, 0});
  EXPECT_NEAR(Extent(v, {0, 0, 0}), 0.3, 1e-4);  // 0.75 s
  r = Holding<TPlotRecSymbolRenderer1>({&support2});
  EXPECT_NEAR(Extent(FeedbackWorld(2, [&] { r->RenderNormal(); }), {0, 0, 0}), 0.6, 1e-4);

  // In 2D the stress-point mark is the four-faced pyramid.
  MakeScene(false, nullptr);
  renderer->Render();
  auto flat = Holding<TPlotRecSymbolRenderer1>({&small});
  v = FeedbackWorld(2, [&] { flat->RenderNormal(); });
  EXPECT_EQ(v.size(), 12u);
  ExpectOutward(v, p);
}

TEST_F(SymbolRenderers, FixationsAnchorsAndRotationFixities) {
  MakeScene(false, nullptr);
  renderer->Render();
  TPlotRecSymbolFixation fixation;
  fixation.SetRelativeSize(0.5);
  auto r = Holding<TPlotRecSymbolRenderer1>({&fixation});
  fixation.SetFixityType(TFixityType::ftZ);
  EXPECT_TRUE(FeedbackWorld(2, [&] { r->RenderNormal(); }).empty());
  EXPECT_TRUE(LineVertices.empty());
  fixation.SetFixityType(TFixityType::ftX);
  EXPECT_TRUE(FeedbackWorld(2, [&] { r->RenderNormal(); }).empty());
  ASSERT_EQ(LineVertices.size(), 4u);  // two vertical lines at x = +-0.6 s
  EXPECT_NEAR(std::fabs(LineVertices[0].X), 0.3, 1e-4);
  EXPECT_NEAR(LineVertices[0].X, LineVertices[1].X, 1e-4);
  fixation.SetFixityType(TFixityType::ftXPos);
  auto v = FeedbackWorld(2, [&] { r->RenderNormal(); });
  ASSERT_FALSE(v.empty());
  for (const auto& q : v) {  // the tip touches P, the disk closes at P + s x
    EXPECT_GE(q.X, -1e-4);
    EXPECT_LE(q.X, 0.5 + 1e-4);
    EXPECT_LE(std::hypot(q.Y, q.Z), 0.15 + 1e-4);
  }

  // Anchor along x: the crossbar runs along y through E = P + 4 s x.
  MakeScene(true, nullptr);
  renderer->Render();
  TPlotRecSymbolAnchor anchor;
  anchor.SetRelativeSize(0.25);
  anchor.Normal().SetPoint(1, 0, 0);
  auto a = Holding<TPlotRecSymbolRenderer1>({&anchor});
  v = FeedbackWorld(2, [&] { a->RenderNormal(); });
  double maxX = 0, maxY = 0;
  for (const auto& q : v) {
    maxX = std::max(maxX, q.X);
    maxY = std::max(maxY, std::fabs(q.Y));
  }
  EXPECT_NEAR(maxX, 1 + 0.0625, 1e-3);  // E plus the shaft's radius
  EXPECT_NEAR(maxY, 0.5, 1e-3);         // the crossbar ends 2 s from E

  TPlotRecSymbolRotationFixation rotation;
  rotation.SetRelativeSize(0.5);
  auto rf = Holding<TPlotRecSymbolRenderer1>({&rotation});
  FeedbackWorld(2, [&] { rf->RenderNormal(); });
  EXPECT_EQ(LineVertices.size(), 24u);  // twelve cube edges
  for (const auto& q : LineVertices) EXPECT_NEAR(std::fabs(q.X), 0.5, 1e-4);
}

TEST_F(SymbolRenderers, LabelsNeedANumberOrTheirItem) {
  EXPECT_EQ(SymbolLabelText(TPlotRecSymbolNode(), 12), "12");
  TPlotRecSymbolPointSupport support;
  support.SetScript("A");
  EXPECT_EQ(SymbolLabelText(support, 12), "A");
  EXPECT_EQ(SymbolLabelText(support, 0), "");
  TPlotRecSymbolNode quiet;
  quiet.SetText(false);
  EXPECT_EQ(SymbolLabelText(quiet, 5), "");

  MakeScene(true, nullptr);
  renderer->Render();
  model::TNode node(-7, 0, 0, 0), zero(0, 0, 0, 0), seven(7, 0, 0, 0);
  struct Case {
    const model::TNode* node;
    std::size_t labels;
  };
  // No node: "0" in 3D; a node numbered 0 or below: nothing.
  for (const Case& c : {Case{nullptr, 1}, Case{&zero, 0}, Case{&node, 0}, Case{&seven, 1}}) {
    TPlotRecSymbolNode symbol;
    if (c.node) symbol.SetNode(c.node, c.node->ID());
    auto r = Holding<TPlotRecSymbolRenderer1>({&symbol});
    FeedbackWorld(2, [&] { r->RenderNormal(); });
    EXPECT_EQ(PixelRects.size(), c.labels);
  }
  // In 2D a node symbol without its node, and a stress point without its
  // stress point, show no label.
  MakeScene(false, nullptr);
  renderer->Render();
  TPlotRecSymbolNode orphan;
  TPlotRecSymbolStressPoint lonely;
  lonely.SetScript("S");
  for (TPlotRec* rec : std::initializer_list<TPlotRec*>{&orphan, &lonely}) {
    auto r = Holding<TPlotRecSymbolRenderer1>({rec});
    FeedbackWorld(2, [&] { r->RenderNormal(); });
    EXPECT_TRUE(PixelRects.empty());
  }
}

TEST_F(SymbolRenderers, PassesPickingAndBatching) {
  MakeScene(true, nullptr);
  renderer->Render();
  TPlotRecSymbolNode node, orphan;
  model::TNode item(3, 0, 0, 0);
  node.SetNode(&item, 3);
  TPlotRecSymbolPipe pipeMark;
  TPlotRecSymbolNodeSelected selected;
  auto r = Holding<TPlotRecSymbolRenderer1>({});
  EXPECT_FALSE(r->AcceptPlotRec(node));
  r->AddPlotRec(&node);
  EXPECT_TRUE(r->AcceptPlotRec(orphan));
  EXPECT_FALSE(r->AcceptPlotRec(pipeMark));
  EXPECT_FALSE(r->AcceptPlotRec(selected));
  r->AddPlotRec(&orphan);
  // Node marks are left out while the view moves.
  EXPECT_TRUE(FeedbackWorld(2, [&] { r->RenderQuick(); }).empty());
  // Only the node with its node takes a picking colour.
  TColorPlotRecRefList& table = renderer->ColorPlotRecRefList();
  table.Clear();
  EXPECT_FALSE(FeedbackWorld(2, [&] { r->RenderSelect(true); }).empty());
  EXPECT_EQ(table.Count(), 1);

  // A level-2 picking list keeps the colours of its recording pass.
  auto level2 = Holding<TPlotRecSymbolRenderer2>({&node});
  table.Clear();
  FeedbackWorld(2, [&] { level2->RenderSelect(true); });
  FeedbackWorld(2, [&] { level2->RenderSelect(true); });
  EXPECT_EQ(table.Count(), 1);
  level2->ClearSelection();
  FeedbackWorld(2, [&] { level2->RenderSelect(true); });
  EXPECT_EQ(table.Count(), 2);

  // Highlights: normal pass only.
  auto highlight = Holding<TPlotRecSelectedSymbolRenderer1>({&selected});
  EXPECT_FALSE(FeedbackWorld(2, [&] { highlight->RenderNormal(); }).empty());
  EXPECT_TRUE(FeedbackWorld(2, [&] { highlight->RenderExport(); }).empty());
  EXPECT_TRUE(FeedbackWorld(2, [&] { highlight->RenderSelect(true); }).empty());
}

}  // namespace
}  // namespace vrk::plot::renderers
