// Face-number renderers (quad and triangle faces) and label renderers: the
// texts, their placement against closed forms (incentre, inscribed
// diameter, upright on the face), levels drawing the same pixels, and
// label picking.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/renderers/quad_text_renderers.h"
#include "plot/renderers/text_renderers.h"
#include "plot/renderers/tri_text_renderers.h"
#include "plot/tests/renderer_family_fixture.h"

namespace vrk::plot::renderers {
namespace {

class TextRenderers : public testing::RendererFamilyTest {
 protected:
  // A side of "kind" whose soil element has the given numbers (the element
  // itself is never read, only whether one is bound).
  std::unique_ptr<T3DElemSide> SoilSide(model::TElemSideKind kind, int elemNo, int clusterId, int clusterNo = -1,
                                        int matNo = -1) {
    auto side = std::make_unique<T3DElemSide>(kind, elemNo);
    side->SetSoilElem(reinterpret_cast<const model::TSoilElem*>(side.get()), elemNo, clusterId, clusterNo, matNo);
    return side;
  }
};

std::vector<TCharQuad> Quads(const TFaceTextRenderer& r) {
  std::vector<TCharQuad> quads;
  r.ForEachQuad([&](const TCharQuad& q) { quads.push_back(q); });
  return quads;
}

TEST_F(TextRenderers, FaceTexts) {
  // An element with its cluster number and material set, one without.
  auto soil = SoilSide(static_cast<model::TElemSideKind>(5), 12, 3, 2, 4);
  auto bare = SoilSide(static_cast<model::TElemSideKind>(5), 12, 3);
  auto known = SoilSide(static_cast<model::TElemSideKind>(4), 12, 3, 41, 2);
  auto orphan = std::make_unique<T3DElemSide>(static_cast<model::TElemSideKind>(5), 12);
  T3DElemSide plate(static_cast<model::TElemSideKind>(19), 7), other(static_cast<model::TElemSideKind>(30), 7);
  // Plates bound to their chain and material set (the structure is never read).
  T3DElemSide platedSet(static_cast<model::TElemSideKind>(19), 7);
  platedSet.SetStructure(reinterpret_cast<const model::TStructure*>(&platedSet), 7, 1, nullptr, nullptr, 5);
  T3DElemSide wall(static_cast<model::TElemSideKind>(19), 8);
  wall.SetStructure(reinterpret_cast<const model::TStructure*>(&wall), 8, 5, nullptr, nullptr, 6);
  struct Case {
    const T3DElemSide* side;
    TMaterialInfoText what;
    std::string text;
  };
  const Case cases[] = {
      {soil.get(), TMaterialInfoText::mitElement, "12"},
      {soil.get(), TMaterialInfoText::mitCluster, "3"},
      {soil.get(), TMaterialInfoText::mitClusterSubCluster, "3#2"},  // "#": the second line
      {soil.get(), TMaterialInfoText::mitSide, "5"},
      {soil.get(), TMaterialInfoText::mitChain, ""},
      {soil.get(), TMaterialInfoText::mitNone, ""},
      {soil.get(), TMaterialInfoText::mitMaterial, "4"},
      {bare.get(), TMaterialInfoText::mitMaterial, ""},            // no material set: -1
      {bare.get(), TMaterialInfoText::mitClusterSubCluster, "3"},  // no cluster number
      {known.get(), TMaterialInfoText::mitMaterial, "2"},
      {known.get(), TMaterialInfoText::mitClusterSubCluster, "3#41"},
      {&platedSet, TMaterialInfoText::mitMaterial, "5"},
      {&platedSet, TMaterialInfoText::mitChain, "1"},
      {orphan.get(), TMaterialInfoText::mitElement, ""},  // -1: no number, no "1"
      {&plate, TMaterialInfoText::mitCluster, ""},
      {&plate, TMaterialInfoText::mitChain, ""},  // no structure: -1
      {&plate, TMaterialInfoText::mitSide, "19"},
      {&wall, TMaterialInfoText::mitChain, "5"},
      {&wall, TMaterialInfoText::mitClusterSubCluster, ""},
      {orphan.get(), TMaterialInfoText::mitClusterSubCluster, ""},
      {&other, TMaterialInfoText::mitSide, ""},
      {nullptr, TMaterialInfoText::mitSide, ""},
  };
  for (const Case& c : cases) {
    TPlotRecTriText face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, false, false, nullptr);
    face.SetElemSide(c.side);
    face.SetMaterialInfoText(c.what);
    EXPECT_EQ(FaceText(face), c.text);
  }
  double angle;
  EXPECT_TRUE(NearestAxis({0, 0, -1}, angle) == (TVrkPointRec{0, 0, 1}));
  EXPECT_TRUE(NearestAxis({1, 1, 0}, angle) == (TVrkPointRec{0, 1, 0}));  // tie: Y before X
  EXPECT_NEAR(angle, std::acos(-1) / 4, 1e-12);
}

TEST_F(TextRenderers, TriangleTextSitsOnTheIncentre) {
  MakeScene(true, nullptr);
  renderer->Render();
  T3DElemSide side(static_cast<model::TElemSideKind>(9), 1);
  const TVrkPointRec a{0.1, 0.2, 0.3}, b{0.9, 0.1, 0.35}, c{0.4, 0.8, 0.25};
  TPlotRecTriText face(a, b, c, 0, false, true, &side);
  face.SetMaterialInfoText(TMaterialInfoText::mitSide);  // "9": one character
  TPlotRecTriTextRenderer3 r(*renderer);
  r.AddPlotRec(&face);
  r.InitTextures();
  const auto quads = Quads(r);
  ASSERT_EQ(quads.size(), 2u);  // front and back
  // The incentre and inradius, (aA + bB + cC) / (a + b + c) and 2 area / perimeter.
  const double la = (b - c).GetVectorLength(), lb = (c - a).GetVectorLength(), lc = (a - b).GetVectorLength();
  const TVrkPointRec incentre = (1 / (la + lb + lc)) * (la * a + lb * b + lc * c);
  const double inradius = TVrkPointRec::Cross(b - a, c - a).GetVectorLength() / (la + lb + lc);
  for (const TCharQuad& q : quads) {
    const TVrkPointRec mid = 0.25 * (q.Corners[0] + q.Corners[1] + q.Corners[2] + q.Corners[3]);
    EXPECT_NEAR((mid - incentre).GetVectorLength(), 0, 1e-9);
    // The box's diagonal is the inscribed circle's diameter.
    EXPECT_NEAR((q.Corners[0] - q.Corners[2]).GetVectorLength(), 2 * inradius, 1e-9);
  }
  // The back side carries the opposite normal.
  EXPECT_NEAR(TVrkPointRec::Dot(quads[0].Normal, quads[1].Normal), -1, 1e-9);
  // The arrays hold every quad written.
  r.PrepareArrays();
  EXPECT_EQ(r.Count(), 2);
  EXPECT_EQ(r.Vectors().size(), 24u);
}

// Cluster and sub-cluster: the cluster ID on the first line, the
// sub-cluster number lower and further right on the second.
TEST_F(TextRenderers, ClusterAndSubClusterTakeTwoLines) {
  MakeScene(true, nullptr);
  renderer->Render();
  auto side = SoilSide(static_cast<model::TElemSideKind>(6), 47, 3, 2);
  TPlotRecQuadText face({-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}, 0, false, false, side.get());
  face.SetMaterialInfoText(TMaterialInfoText::mitClusterSubCluster);  // "3#2"
  TPlotRecQuadTextRenderer1 r(*renderer);
  r.AddPlotRec(&face);
  r.InitTextures();
  const auto quads = Quads(r);
  ASSERT_EQ(quads.size(), 2u) << "two digits; the line break draws nothing";
  const TVrkPointRec up = quads[0].Corners[1] - quads[0].Corners[2];
  const TVrkPointRec right = quads[0].Corners[0] - quads[0].Corners[1];
  const TVrkPointRec step = quads[1].Corners[0] - quads[0].Corners[0];
  EXPECT_LT(TVrkPointRec::Dot(step, up), 0) << "the sub-cluster number lies lower";
  EXPECT_GT(TVrkPointRec::Dot(step, right), 0) << "and continues to the right";
}

TEST_F(TextRenderers, QuadTextUprightCappedAndOnItsFace) {
  MakeScene(true, nullptr);
  renderer->Render();
  auto side = SoilSide(static_cast<model::TElemSideKind>(6), 47, 1);
  for (double nz : {1.0, -1.0}) {
    // A square in the x-y plane, its corners running round +z or -z.
    const TVrkPointRec p1{-0.5, -0.5, 0}, p3{0.5, 0.5, 0};
    const TVrkPointRec p2 = nz > 0 ? TVrkPointRec{0.5, -0.5, 0} : TVrkPointRec{-0.5, 0.5, 0};
    const TVrkPointRec p4 = nz > 0 ? TVrkPointRec{-0.5, 0.5, 0} : TVrkPointRec{0.5, -0.5, 0};
    TPlotRecQuadText face(p1, p2, p3, p4, 0, false, false, side.get());
    face.SetMaterialInfoText(TMaterialInfoText::mitElement);  // "47"
    TPlotRecQuadTextRenderer1 r(*renderer);
    r.AddPlotRec(&face);
    r.InitTextures();
    const auto quads = Quads(r);
    ASSERT_EQ(quads.size(), 2u);
    for (const TCharQuad& q : quads) {
      const TVrkPointRec up = q.Corners[1] - q.Corners[2];  // top left - bottom left
      EXPECT_NEAR(up.X, 0, 1e-9);
      EXPECT_GT(up.Y, 0);
      for (const auto& corner : q.Corners) EXPECT_NEAR(corner.Z, 0, 1e-12);
    }
    // The second digit continues to the right of the first, right being
    // up x normal: -x seen from below.
    const TVrkPointRec right = quads[0].Corners[0] - quads[0].Corners[1];
    EXPECT_GT(right.X * nz, 0);
    EXPECT_GT(TVrkPointRec::Dot(quads[1].Corners[0] - quads[0].Corners[0], right), 0);
  }
  // A face turned exactly downwards (normal -y) still gets an upright
  // text of full size instead of one collapsed onto its normal.
  TPlotRecQuadText down({0.5, 0, -0.5}, {0.5, 0, 0.5}, {-0.5, 0, 0.5}, {-0.5, 0, -0.5}, 0, false, false, side.get());
  down.SetMaterialInfoText(TMaterialInfoText::mitElement);
  TPlotRecQuadTextRenderer1 underneath(*renderer);
  underneath.AddPlotRec(&down);
  underneath.InitTextures();
  const auto below = Quads(underneath);
  ASSERT_EQ(below.size(), 2u);
  EXPECT_NEAR(below[0].Normal.Y, 1, 1e-12);  // the face normal is -y
  EXPECT_GT((below[0].Corners[0] - below[0].Corners[2]).GetVectorLength(), 0.1);
  for (const auto& corner : below[0].Corners) EXPECT_TRUE(std::isfinite(corner.X) && std::isfinite(corner.Z));
  // A very large face: the text is at most FontSize x CharHeight tall.
  TPlotRecQuadText big({-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}, 0, false, false, side.get());
  big.SetMaterialInfoText(TMaterialInfoText::mitElement);
  TPlotRecQuadTextRenderer1 r(*renderer);
  r.AddPlotRec(&big);
  r.InitTextures();
  const auto quads = Quads(r);
  ASSERT_FALSE(quads.empty());
  EXPECT_NEAR((quads[0].Corners[1] - quads[0].Corners[2]).GetVectorLength(),
              settings->FFontSize * r.FontTexture().CharHeight(), 1e-9);
  // Face numbers are neither drawn while moving nor picked.
  EXPECT_TRUE(FeedbackWorld(2, [&] { r.RenderQuick(); }).empty());
  EXPECT_TRUE(FeedbackWorld(2, [&] { r.RenderSelect(true); }).empty());
}

TEST_F(TextRenderers, FaceTextLevelsDrawTheSamePixels) {
  auto side = SoilSide(static_cast<model::TElemSideKind>(6), 47, 1);
  testing::TRgbImage quadImages[6], triImages[6];
  for (int level = 1; level <= 5; ++level) {
    TPlotData scene;
    MakeScene(true, [level](const TPlotRec& rec, opengl::TOpenGLRenderer& o) -> std::unique_ptr<TBasePlotRecRenderer> {
      const bool quad = dynamic_cast<const TPlotRecQuadText*>(&rec) != nullptr;
      switch (level) {
        case 1:
          return quad ? std::unique_ptr<TBasePlotRecRenderer>(std::make_unique<TPlotRecQuadTextRenderer1>(o))
                      : std::make_unique<TPlotRecTriTextRenderer1>(o);
        case 2:
          return quad ? std::unique_ptr<TBasePlotRecRenderer>(std::make_unique<TPlotRecQuadTextRenderer2>(o))
                      : std::make_unique<TPlotRecTriTextRenderer2>(o);
        case 3:
          return quad ? std::unique_ptr<TBasePlotRecRenderer>(std::make_unique<TPlotRecQuadTextRenderer3>(o))
                      : std::make_unique<TPlotRecTriTextRenderer3>(o);
        case 4:
          return quad ? std::unique_ptr<TBasePlotRecRenderer>(std::make_unique<TPlotRecQuadTextRenderer4>(o))
                      : std::make_unique<TPlotRecTriTextRenderer4>(o);
        default:
          return quad ? std::unique_ptr<TBasePlotRecRenderer>(std::make_unique<TPlotRecQuadTextRenderer5>(o))
                      : std::make_unique<TPlotRecTriTextRenderer5>(o);
      }
    });
    renderer->SetPlotData(&scene);
    auto* quad = scene.Append(std::make_unique<TPlotRecQuadText>(TVrkPointRec{-1.8, -1, 0}, TVrkPointRec{-0.2, -1, 0},
                                                                 TVrkPointRec{-0.2, 1, 0}, TVrkPointRec{-1.8, 1, 0}, 0,
                                                                 false, false, side.get()),
                              layerMain);
    quad->SetMaterialInfoText(TMaterialInfoText::mitElement);
    // TriNormal points towards the viewer for clockwise corners.
    auto* tri = scene.Append(std::make_unique<TPlotRecTriText>(TVrkPointRec{0.2, -1, 0}, TVrkPointRec{1, 1, 0},
                                                               TVrkPointRec{1.8, -1, 0}, 0, false, false, side.get()),
                             layerMain);
    tri->SetMaterialInfoText(TMaterialInfoText::mitElement);
    quadImages[level] = Draw("facetext_level" + std::to_string(level));
    int dark = 0;
    for (int y = 0; y < quadImages[level].Height; ++y)
      for (int x = 0; x < quadImages[level].Width; ++x) dark += (quadImages[level].At(x, y) & 0xFF) < 128;
    EXPECT_GT(dark, 20) << level;  // black digits on the white background
    renderer.reset();
  }
  for (int level = 2; level <= 5; ++level)
    EXPECT_EQ(testing::DifferentPixels(quadImages[1], quadImages[level]), 0) << level;
}

TEST_F(TextRenderers, LabelsDrawAndPick) {
  MakeScene(true,
            [](const TPlotRec&, opengl::TOpenGLRenderer& o) { return std::make_unique<TPlotRecTextRenderer2>(o); });
  T3DElemSide first(model::esBeam, 1), second(model::esBeam, 2);
  auto label = [&](double x, double y, const T3DElemSide* side) {
    auto text = std::make_unique<TPlotRecText>();
    TVrkPoint at(x, y, 0);
    text->SetTextProperties(at, "LABEL", TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, 0, "Tahoma", 12,
                            fsBold, 0xFFFFFF, false);
    text->SetColor(0x0000C0);
    text->SetElemSide(side);
    return data.Append(std::move(text), layerMain);
  };
  TPlotRecText* a = label(0, 1.5, &first);
  label(0, 0, &second);
  label(0, -1.5, nullptr);
  TPlotRecTextRenderer1 empty(*renderer);
  EXPECT_FALSE(empty.AcceptPlotRec(*a));
  empty.AddPlotRec(a);
  EXPECT_TRUE(empty.AcceptPlotRec(*a));
  const testing::TRgbImage image = Draw("labels");
  std::vector<const T3DElemSide*> picked;
  for (double y : {1.5, 0.0, -1.5}) {
    int x, py;
    renderer->WorldToClient({0, y, 0}, x, py);
    bool drawn = false;
    for (int dx = -8; dx <= 8; ++dx) drawn |= image.At(x + dx, py) != 0xFFFFFFu;
    EXPECT_TRUE(drawn) << y;
    const auto hits = renderer->PlotRecsAt(x, py, 1);
    picked.push_back(hits.empty() ? nullptr : hits[0]->ElemSide());
  }
  EXPECT_EQ(picked[0], &first);
  EXPECT_EQ(picked[1], &second);
  EXPECT_EQ(picked[2], nullptr);  // drawn, never picked
}

}  // namespace
}  // namespace vrk::plot::renderers
