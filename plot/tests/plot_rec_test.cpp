// Plot record base classes, batched records and single geometry records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "plot/plot_errors.h"
#include "plot/plot_rec_batches.h"
#include "plot/plot_rec_geometry.h"
#include "runtime/errors.h"

namespace vrk::plot {
namespace {

using model::T3DElemSide;

// Gives the same parent text for whatever side is asked about, so a test sets FParent and knows
// exactly which text can turn up between the brackets of a description.
class TFakeModelInfo : public IPlotModelInfo {
 public:
  std::string ParentDescription(const T3DElemSide&) const override { return FParent; }
  std::string FParent;
};

// A model record that can be instantiated: the concrete classes all add
// geometry; this one adds none.
class TTestModelRec : public TModelPlotRec {
 public:
  using TModelPlotRec::TModelPlotRec;
  void DoExpandBoundingBox(TBox&) const override {}
};

// The element pointer is just a non-null address cast to the wanted type; there is no TSoilElem
// behind it. Sides built here suit code that reads the ids or tests the pointer, never code that
// reads through it.
T3DElemSide SoilSide(TElemSideKind kind, int globalId, int clusterId) {
  T3DElemSide side(kind, globalId);
  side.SetSoilElem(reinterpret_cast<const model::TSoilElem*>(&side), globalId, clusterId);
  return side;
}

// As with SoilSide, the structure pointer must not be read through. The two group pointers are
// opaque: tests compare their addresses, and null means that no group was given.
T3DElemSide StructureSide(TElemSideKind kind, int id, int chainNo, const void* large = nullptr,
                          const void* small = nullptr) {
  T3DElemSide side(kind, id);
  side.SetStructure(reinterpret_cast<const model::TStructure*>(&side), id, chainNo, large, small);
  return side;
}

// With no element side at all the record itself answers 0 for chain and element number. A side
// that exists but has no structure answers -1 instead, so callers can meet both values. The
// description returns an empty text here even though the model info is null.
TEST(PlotRecBase, ModelRecordWithoutElementSide) {
  TTestModelRec rec;
  EXPECT_EQ(rec.GetSideKind(), model::esNone);
  EXPECT_EQ(rec.ChainNo(), 0);
  EXPECT_EQ(rec.ElemNo(), 0);
  EXPECT_EQ(rec.LargeGroup(), nullptr);
  EXPECT_EQ(rec.SmallGroup(), nullptr);
  EXPECT_EQ(rec.GetShortDescription(nullptr), "");
}

TEST(PlotRecBase, Defaults) {
  TTestModelRec rec;
  EXPECT_EQ(rec.Color(), 0);
  EXPECT_EQ(rec.LineWidth(), 1.0);
  EXPECT_FALSE(rec.IsTransparent());
  EXPECT_TRUE(rec.IsDepthSensitive());
  EXPECT_TRUE(rec.IsDepthLeading());
  EXPECT_FALSE(rec.UseSymbolSize());
  EXPECT_EQ(rec.GetNrSubItems(), 1);
  // A count of 1 stands for the record itself, so there is no separate sub-record to hand out and
  // index 0 gives null.
  EXPECT_EQ(rec.GetSubItem(0), nullptr);
}

// SetStructure is not called on this side, so the -1 comes from the side's own defaults and
// replaces the 0 that a record without any side reports.
TEST(PlotRecBase, ElementSideWithoutStructureAnswersItsOwnMinusOne) {
  T3DElemSide side(model::esNode, 5);
  TTestModelRec rec(&side);
  EXPECT_EQ(rec.ChainNo(), -1);
  EXPECT_EQ(rec.ElemNo(), -1);
}

// The getter combines two flags. Turning depth sensitivity off hides the leading flag without
// clearing it, which is why turning it on again brings leading back with no further call.
TEST(PlotRecBase, DepthLeadingNeedsDepthSensitive) {
  TTestModelRec rec;
  rec.SetIsDepthSensitive(false);
  EXPECT_FALSE(rec.GetIsDepthLeading());
  rec.SetIsDepthSensitive(true);
  EXPECT_TRUE(rec.GetIsDepthLeading());
}

// SetColor stores the value as passed, so a system colour stays symbolic, while SetBasicProperties
// turns it into a plain RGB value first. A value that is already plain, such as 0x123456, passes
// through unchanged.
TEST(PlotRecBase, ColorWriterKeepsSystemColourButBasicPropertiesResolve) {
  TTestModelRec rec;
  rec.SetColor(clBtnFace);
  EXPECT_EQ(rec.Color(), clBtnFace);
  rec.SetBasicProperties(clBtnFace, 2.5);
  EXPECT_EQ(rec.Color(), ColorToRGB(clBtnFace));
  EXPECT_FALSE(IsSystemColor(rec.Color()));
  EXPECT_EQ(rec.LineWidth(), 2.5);
  rec.SetBasicProperties(0x123456, 1);
  EXPECT_EQ(rec.Color(), 0x123456);
}

TEST(PlotRecBase, GroupsOnlyForGroupedStructuralKinds) {
  int large = 0, small = 0;
  struct TCase {
    TElemSideKind Kind;
    bool HasGroups;
  };
  for (const TCase& c :
       {TCase{model::esBeam, true}, TCase{model::esEmbeddedPileRow, true}, TCase{model::esFixedNodeAnchor, false},
        TCase{model::esDrain, false}, TCase{model::esNode, false}}) {
    // Each side gets both groups, also for kinds that must not show them. A null answer therefore
    // comes from the record's choice by kind and not from a missing group, while the chain and
    // element numbers come through for any of these kinds.
    const T3DElemSide side = StructureSide(c.Kind, 4, 2, &large, &small);
    TTestModelRec rec(&side);
    EXPECT_EQ(rec.LargeGroup(), c.HasGroups ? &large : nullptr) << int(c.Kind);
    EXPECT_EQ(rec.SmallGroup(), c.HasGroups ? &small : nullptr) << int(c.Kind);
    EXPECT_EQ(rec.ChainNo(), 2);
    EXPECT_EQ(rec.ElemNo(), 4);
  }
}

TEST(PlotRecBase, ShortDescriptions) {
  model::InitializeDataModelTexts();
  TFakeModelInfo info;
  info.FParent = "Soil_1";
  struct TCase {
    T3DElemSide Side;
    const char* Parent;
    const char* Expected;
  };
  // The cases fix the format by kind. The 2D soil triangle drops the parent although one is
  // supplied; the other soil kinds and the structures append it in brackets, and the brackets stay
  // when it is empty. Point support and fixed node anchor share one name. Heat pipe, drain, well
  // and phreatic surface give an empty text whatever the parent is.
  const TCase cases[] = {
      {SoilSide(model::esSoil_Triangle_2D, 12, 3), "Soil_1", "Soil 12 (cluster 3)"},
      {SoilSide(model::esSoil_TSide_2, 40, 7), "Soil_1", "Soil 40 (cluster 7) [Soil_1]"},
      {SoilSide(model::esSoil_Tr_Front, 41, 1), "", "Soil 41 (cluster 1) []"},
      {StructureSide(model::esBeam, 8, 0), "Beam_2", "Beam 8 [Beam_2]"},
      {StructureSide(model::esPointSupport, 9, 0), "S", "Fixed-end anchor 9 [S]"},
      {StructureSide(model::esFixedNodeAnchor, 10, 0), "A", "Fixed-end anchor 10 [A]"},
      {StructureSide(model::esEmbeddedPileRow, 11, 0), "R", "Embedded beam row 11 [R]"},
      {StructureSide(model::esHeatpipe, 12, 0), "H", ""},
      {StructureSide(model::esDrain, 13, 0), "D", ""},
      {StructureSide(model::esWell, 14, 0), "W", ""},
      {T3DElemSide(model::esPhreaticSurface, 0), "P", ""},
  };
  for (const TCase& c : cases) {
    info.FParent = c.Parent;
    TTestModelRec rec(&c.Side);
    EXPECT_EQ(rec.GetShortDescription(&info), c.Expected) << int(c.Side.FSide);
  }
}

// Start and end need not be ordered: the box takes the lower and higher value on each axis
// separately. From (1,2,3) and (-1,5,0) it gets X -1 to 1, Y 2 to 5 and Z 0 to 3, so neither
// corner is one of the given points.
TEST(PlotRecBase, HelperAndModelObjectBoundingBoxes) {
  THelperObjectPlotRec helper;
  helper.SetHelperObjectProperties({1, 2, 3}, {-1, 5, 0});
  TBox box;
  helper.ExpandBoundingBox(box);
  EXPECT_EQ(box.Min().AsRec(), (TVrkPointRec{-1, 2, 0}));
  EXPECT_EQ(box.Max().AsRec(), (TVrkPointRec{1, 5, 3}));

  TPlotRecDisk disk;  // a model object record: start (0,0,0), end (0,1,0)
  TBox box2;
  disk.ExpandBoundingBox(box2);
  EXPECT_EQ(box2.Min().AsRec(), (TVrkPointRec{0, 0, 0}));
  EXPECT_EQ(box2.Max().AsRec(), (TVrkPointRec{0, 1, 0}));

  TPlotRec3DModelAxis axis3;
  TPlotRec2DModelAxis axis2;
  // Both axis records expand the same box, so it stays empty only if neither of them adds a point.
  TBox empty;
  axis3.ExpandBoundingBox(empty);
  axis2.ExpandBoundingBox(empty);
  EXPECT_TRUE(empty.IsEmpty());
}

// ---- batches ----

const TVrkPointRec kA{0, 0, 0}, kB{1, 0, 0}, kC{0, 1, 0}, kD{-1, -1, 0};

// A triangle takes nine consecutive floats, three for each vertex, so vertex 1 of triangle 2
// starts at 2 * 9 + 1 * 3 = 21. The indices refer to the stored order, which for AddTri is the
// reverse of the order passed in.
TVrkPointRec StoredVertex(const TPlotRecTris& tris, int triangle, int vertex) {
  const int base = triangle * 9 + vertex * 3;
  return {tris.GetVectorValueAt(base), tris.GetVectorValueAt(base + 1), tris.GetVectorValueAt(base + 2)};
}

TEST(PlotRecTris, VertexOrderOfTheAddOperations) {
  // The three constructor flags are, in order, transparent, two-sided and one normal shared by the
  // whole batch. With the last one false a normal is stored for each vertex.
  TPlotRecTris tris(false, false, false);
  tris.AddTri(kA, kB, kC, 1, nullptr);
  tris.AddNormaledTri(kA, kB, kC, kD, kD, kD, 2, nullptr);
  tris.AddQuad(kA, kB, kC, kD, 3, nullptr);
  struct TCase {
    int Triangle;
    TVrkPointRec V0, V1, V2;
  };
  // AddTri stores C, B, A, while AddNormaledTri keeps the given order. AddQuad becomes two
  // triangles, C, B, A and A, D, C, which run round the quad in the same direction and cross the
  // shared diagonal in opposite ones. Three calls thus give four triangles, the last two both in
  // colour 3.
  for (const TCase& c : {TCase{0, kC, kB, kA}, TCase{1, kA, kB, kC}, TCase{2, kC, kB, kA}, TCase{3, kA, kD, kC}}) {
    EXPECT_EQ(StoredVertex(tris, c.Triangle, 0), c.V0) << c.Triangle;
    EXPECT_EQ(StoredVertex(tris, c.Triangle, 1), c.V1) << c.Triangle;
    EXPECT_EQ(StoredVertex(tris, c.Triangle, 2), c.V2) << c.Triangle;
  }
  EXPECT_EQ(tris.Count(), 4);
  EXPECT_EQ(tris.GetColorAt(3), 3);
  // AddNormaledTri stores the given normals.
  EXPECT_EQ(tris.GetNormalValueAt(9 + 3), -1.0f);
  // The face normal TriNormal(A, B, C) = (0, 0, -1) at each stored vertex.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(tris.GetNormalValueAt(k * 3 + 2), -1.0f);
}

// A batch large enough to find its box on all cores, block by block, gives
// the corners of its stored vertices, and of equal coordinates (0 and -0)
// the first one stored, as one walk over them does.
TEST(PlotRecTris, LargeBatchBoundingBoxIsTheFirstExtremeOfEachAxis) {
  TPlotRecTris tris(false, false, true);
  constexpr int kTriangles = 100000;  // 300,000 vertices, several blocks
  // X: +0 in the first triangle and -0 later, so +0 is the lowest met
  // first; Y: -0 first, +0 later; Z: the extremes in the last triangles.
  for (int t = 0; t < kTriangles; ++t) {
    // The filler runs from 1 to 245 in steps of a quarter, which a float holds exactly. The zeros
    // are therefore the lowest X and Y, and -5.5 and 1000.5 the outermost Z, with no rounding to
    // allow for in the comparisons.
    const double u = 1.0 + (t % 977) * 0.25;
    const double x = t == 0 ? 0.0 : t == kTriangles / 2 ? -0.0 : u;
    const double y = t == 10 ? -0.0 : t == kTriangles - 10 ? 0.0 : u;
    const double z = t == kTriangles - 1 ? -5.5 : t == kTriangles - 2 ? 1000.5 : u;
    tris.AddNormaledTri({x, y, z}, {u, u, u}, {u, u, u}, kA, kA, kA, 0, nullptr);
  }
  TBox box;
  tris.ExpandBoundingBox(box);
  EXPECT_EQ(box.Min().AsRec(), (TVrkPointRec{0, 0, -5.5}));
  EXPECT_EQ(box.Max().AsRec(), (TVrkPointRec{1.0 + 976 * 0.25, 1.0 + 976 * 0.25, 1000.5}));
  // Comparing values cannot tell 0 from -0, as the two are equal, so the sign bit is checked
  // separately. X met +0 in triangle 0 before -0 in triangle 50000; Y met -0 in triangle 10 before
  // +0 in triangle 99990.
  EXPECT_FALSE(std::signbit(box.Min().X()));
  EXPECT_TRUE(std::signbit(box.Min().Y()));
}

// Two coinciding corners leave a triangle without area, whose cross product is zero and has no
// direction to normalise. The batch then stores (0, 0, 1). The two triangles place the equal
// corners differently: next to each other, and first and last.
TEST(PlotRecTris, DegenerateTriangleGetsUnitZ) {
  TPlotRecTris tris(false, false, false);
  tris.AddTri(kA, kA, kC, 0, nullptr);
  tris.AddTri(kB, kC, kB, 0, nullptr);
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ(tris.GetNormalValueAt(t * 9 + 0), 0.0f);
    EXPECT_EQ(tris.GetNormalValueAt(t * 9 + 1), 0.0f);
    EXPECT_EQ(tris.GetNormalValueAt(t * 9 + 2), 1.0f);
  }
}

TEST(PlotRecTris, CapacityGrowsByHalf) {
  TPlotRecTris tris(false, false, false);
  TPlotRecLinePieces lines;
  EXPECT_EQ(tris.Capacity(), 100);
  EXPECT_EQ(lines.Capacity(), 100);
  struct TCase {
    int Count, Capacity;
  };
  // The counter runs on from case to case, so the same two batches keep filling and the cases must
  // be listed with rising counts.
  int added = 0;
  // A batch grows at the add that no longer fits, by half its capacity rounded down: 100 to 150 at
  // the 101st, then 225, then 225 + 112 = 337 and 337 + 168 = 505.
  for (const TCase& c :
       {TCase{100, 100}, TCase{101, 150}, TCase{150, 150}, TCase{151, 225}, TCase{226, 337}, TCase{338, 505}}) {
    for (; added < c.Count; ++added) {
      tris.AddTri(kA, kB, kC, added, nullptr);
      lines.AddLine(kA, kB, added, nullptr);
    }
    EXPECT_EQ(tris.Capacity(), c.Capacity) << c.Count;
    EXPECT_EQ(lines.Capacity(), c.Capacity) << c.Count;
  }
  // Contents survive growing.
  EXPECT_EQ(tris.GetColorAt(99), 99);
  EXPECT_EQ(StoredVertex(tris, 99, 0), kC);
}

// Batches filled apart and joined hold what one batch filled in the same
// order holds; a cleared batch starts again from its first triangle.
TEST(PlotRecTris, AppendFromJoinsBatchesInOrder) {
  const T3DElemSide side(model::esSoil_TSide_1, 7);
  TPlotRecTris whole(false, false, false), first(false, false, false), second(false, false, false);
  // The first 70 triangles go to one batch and the other 110 to the second, which must therefore
  // grow beyond its starting capacity of 100 before it is joined.
  for (int i = 0; i < 180; ++i) {
    const TVrkPointRec shift{static_cast<double>(i), 0, 0};
    const TVrkPointRec* corners[3] = {&kA, &kB, &kC};
    if (i % 3 == 1) std::swap(corners[0], corners[1]);  // flipped normals too
    whole.AddTri(*corners[0] + shift, *corners[1] + shift, *corners[2] + shift, i, i % 2 ? &side : nullptr);
    TPlotRecTris& part = i < 70 ? first : second;
    part.AddTri(*corners[0] + shift, *corners[1] + shift, *corners[2] + shift, i, i % 2 ? &side : nullptr);
  }
  TPlotRecTris joined(false, false, false);
  // This triangle must leave no trace. If Clear kept its place, everything appended later would
  // sit one triangle too far on, and colour 99 would show at index 0.
  joined.AddTri(kA, kB, kD, 99, nullptr);
  joined.Clear();
  EXPECT_EQ(joined.Count(), 0);
  joined.AppendFrom(first);
  joined.AppendFrom(TPlotRecTris(false, false, false));
  joined.AppendFrom(second);
  ASSERT_EQ(joined.Count(), whole.Count());
  for (int t = 0; t < whole.Count(); ++t) {
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(joined.GetVectorValueAt(9 * t + k), whole.GetVectorValueAt(9 * t + k)) << t;
      EXPECT_EQ(joined.GetNormalValueAt(9 * t + k), whole.GetNormalValueAt(9 * t + k)) << t;
    }
    EXPECT_EQ(joined.GetColorAt(t), whole.GetColorAt(t));
    EXPECT_EQ(joined.GetElementSide(t), whole.GetElementSide(t));
  }
  // Batches storing their normals differently do not join.
  EXPECT_THROW(joined.AppendFrom(TPlotRecTris(false, false, true)), EPlotError);
  // The contour batch is accepted as a parameter because it is a kind of TPlotRecTris, so the
  // refusal has to happen at run time. It also carries a value for each vertex, which a plain
  // batch has no place for.
  TPlotRecContourTris contour(false, false, false);
  EXPECT_THROW(joined.AppendFrom(contour), EPlotError);
}

// A join of many batches, large enough to be copied on several threads,
// holds what one batch filled in the same order holds, after what the
// target held before; an empty source and a batch of another kind among
// the sources are handled as by AppendFrom.
TEST(PlotRecTris, AppendInOrderJoinsManyBatchesLikeOne) {
  const T3DElemSide side(model::esSoil_TSide_1, 7);
  constexpr int kParts = 37;
  TPlotRecTris whole(false, false, false), target(false, false, false);
  TPlotRecLinePieces wholeLines, targetLines;
  std::vector<std::unique_ptr<TPlotRecTris>> parts;
  std::vector<std::unique_ptr<TPlotRecLinePieces>> lineParts;
  for (int p = 0; p < kParts; ++p) {
    parts.push_back(std::make_unique<TPlotRecTris>(false, false, false));
    lineParts.push_back(std::make_unique<TPlotRecLinePieces>());
  }
  // Consecutive runs of triangles and pieces: the first 50 in the target
  // itself, then part by part, with part 5 left empty.
  for (int i = 0; i < 30000; ++i) {
    // Each i gets its own shift, X from 0 to 999 and Y from 0 to 29, so a triangle copied to the
    // wrong place differs from the expected one in its coordinates as well as its colour.
    const TVrkPointRec shift{static_cast<double>(i % 1000), static_cast<double>(i / 1000), 0};
    // After the first 50, runs of 811 go to one part each: i = 50 to 860 to part 0, and i = 29999
    // to part 36, the last. Sending part 5's run to part 4 keeps the overall order, because that
    // run follows directly on part 4's own.
    int p = i < 50 ? -1 : std::min(kParts - 1, (i - 50) / 811);
    if (p == 5) p = 4;
    TPlotRecTris& tris = p < 0 ? target : *parts[static_cast<std::size_t>(p)];
    TPlotRecLinePieces& lines = p < 0 ? targetLines : *lineParts[static_cast<std::size_t>(p)];
    tris.AddTri(kA + shift, kB + shift, kC + shift, i, i % 2 ? &side : nullptr);
    lines.AddLine(kA + shift, kC + shift, i, i % 3 ? &side : nullptr);
    whole.AddTri(kA + shift, kB + shift, kC + shift, i, i % 2 ? &side : nullptr);
    wholeLines.AddLine(kA + shift, kC + shift, i, i % 3 ? &side : nullptr);
  }
  ASSERT_EQ(parts[5]->Count(), 0);
  std::vector<const TPlotRecTris*> sources;
  std::vector<const TPlotRecLinePieces*> lineSources;
  for (int p = 0; p < kParts; ++p) {
    sources.push_back(parts[static_cast<std::size_t>(p)].get());
    lineSources.push_back(lineParts[static_cast<std::size_t>(p)].get());
  }
  target.AppendInOrder(sources);
  targetLines.AppendInOrder(lineSources);
  ASSERT_EQ(target.Count(), whole.Count());
  for (int t = 0; t < whole.Count(); ++t) {
    for (int k = 0; k < 9; ++k) {
      // ASSERT stops at the first difference. With EXPECT a single misplaced part could report up
      // to 270,000 vertex floats one by one.
      ASSERT_EQ(target.GetVectorValueAt(9 * t + k), whole.GetVectorValueAt(9 * t + k)) << t;
      ASSERT_EQ(target.GetNormalValueAt(9 * t + k), whole.GetNormalValueAt(9 * t + k)) << t;
    }
    ASSERT_EQ(target.GetColorAt(t), whole.GetColorAt(t));
    ASSERT_EQ(target.GetElementSide(t), whole.GetElementSide(t));
  }
  ASSERT_EQ(targetLines.Count(), wholeLines.Count());
  for (int t = 0; t < wholeLines.Count(); ++t) {
    for (int k = 0; k < 6; ++k)
      ASSERT_EQ(targetLines.GetVectorValueAt(6 * t + k), wholeLines.GetVectorValueAt(6 * t + k));
    ASSERT_EQ(targetLines.GetColorAt(t), wholeLines.GetColorAt(t));
    ASSERT_EQ(targetLines.GetElementSide(t), wholeLines.GetElementSide(t));
  }
  // A batch of another kind anywhere among the sources: nothing appended.
  TPlotRecTris oneNormal(false, false, true);
  // The odd batch stands behind three acceptable ones, so a join that checked each source just
  // before copying it would already have added triangles by the time it threw. The unchanged count
  // below rules that out.
  sources.insert(sources.begin() + 3, &oneNormal);
  EXPECT_THROW(target.AppendInOrder(sources), EPlotError);
  EXPECT_EQ(target.Count(), whole.Count());
  // Cleared line batches start again from their first piece.
  targetLines.Clear();
  EXPECT_EQ(targetLines.Count(), 0);
}

// The corners a walk over the stored vertex floats finds, a coordinate
// replaced only when strictly beyond: the box a batch must give.
std::pair<TVrkPointRec, TVrkPointRec> WalkedCorners(int floats, const std::function<float(int)>& value) {
  // The start values lie far outside the coordinates used here, so the first vertex replaces them
  // on each axis. With no vertices the result stays inverted, low above high, and is no usable
  // box.
  TVrkPointRec lo = TVrkPointRec::Create(1e10), hi = TVrkPointRec::Create(-1e10);
  for (int f = 0; f + 2 < floats; f += 3) {
    const double x = value(f), y = value(f + 1), z = value(f + 2);
    if (x < lo.X) lo.X = x;
    if (y < lo.Y) lo.Y = y;
    if (z < lo.Z) lo.Z = z;
    if (x > hi.X) hi.X = x;
    if (y > hi.Y) hi.Y = y;
    if (z > hi.Z) hi.Z = z;
  }
  return {lo, hi};
}

// A failed ASSERT leaves this helper and not the test that called it, so the remaining cases still
// run. The name passed in tells which case a message belongs to.
void ExpectSameCorners(const TBox& box, const std::pair<TVrkPointRec, TVrkPointRec>& walked, const char* what) {
  ASSERT_FALSE(box.IsEmpty()) << what;
  const TVrkPointRec lo = box.Min().AsRec(), hi = box.Max().AsRec();
  EXPECT_EQ(lo, walked.first) << what;
  EXPECT_EQ(hi, walked.second) << what;
  // Of 0 and -0 the first one met.
  auto signs = [](const TVrkPointRec& p) {
    return std::array<bool, 3>{std::signbit(p.X), std::signbit(p.Y), std::signbit(p.Z)};
  };
  EXPECT_EQ(signs(lo), signs(walked.first)) << what;
  EXPECT_EQ(signs(hi), signs(walked.second)) << what;
}

// A joined batch keeps the corners its join found: its box is the box of
// what it holds whatever came before the join (stored ones, a join that
// found none), after it (more triangles, a clear, a smaller capacity), and
// whether the join ran in one thread or on all cores. The extremes and the
// 0 / -0 ties lie across the parts, so a kept range that is stale, taken
// for too many vertices or merged out of order shows.
TEST(PlotRecTris, JoinedBatchBoxFollowsEveryChange) {
  struct TCase {
    const char* Name;
    int Triangles;       // over all the parts
    int StoredBefore;    // triangles in the target before the join
    int AddedAfter;      // triangles added after the join
    int ClearAndRefill;  // > 0: cleared after, then this many added
    int ShrinkTo;        // > 0: capacity set to this many after
  };
  const TCase cases[] = {
      {"small join into an empty batch", 600, 0, 0, 0, 0},
      {"large join into an empty batch", 40000, 0, 0, 0, 0},
      {"large join after stored triangles", 40000, 25, 0, 0, 0},
      {"triangles added after the join", 40000, 0, 30, 0, 0},
      {"cleared and refilled after the join", 40000, 0, 0, 7, 0},
      {"capacity cut after the join", 40000, 0, 0, 0, 5000},
  };
  constexpr int kParts = 23;
  // Triangle t of a run: extremes at chosen places, -0 after +0 on X and
  // +0 after -0 on Y.
  auto corner = [](int t, int run) {
    // The filler lies between 1 and 307 in steps of a half, exact in a float. For t = 100 and run
    // = 2 it is 1 + (702 % 613) * 0.5 = 45.5. Different run numbers give the corners of one
    // triangle different values.
    const double u = 1.0 + ((t * 7 + run) % 613) * 0.5;
    const double x = t == 11 ? 0.0 : t == 30011 ? -0.0 : u;
    const double y = t == 13 ? -0.0 : t == 20013 ? 0.0 : u;
    const double z = t == 30001 ? -7.25 : t == 401 ? 900.5 : u;
    return TVrkPointRec{x, y, z};
  };
  for (const TCase& c : cases) {
    TPlotRecTris target(false, false, false);
    TPlotRecLinePieces lines;
    for (int t = 0; t < c.StoredBefore; ++t) {
      // These Y values reach -84 for the 25 stored triangles, below anything in the parts. The box
      // is wrong if the join keeps the range of the parts alone and forgets what the target
      // already held.
      target.AddTri(corner(t, 1), TVrkPointRec{0, -60.0 - t, 0}, kC, t, nullptr);
      lines.AddLine(corner(t, 1), TVrkPointRec{0, -60.0 - t, 0}, t, nullptr);
    }
    std::vector<std::unique_ptr<TPlotRecTris>> parts;
    std::vector<std::unique_ptr<TPlotRecLinePieces>> lineParts;
    for (int p = 0; p < kParts; ++p) {
      parts.push_back(std::make_unique<TPlotRecTris>(false, false, false));
      lineParts.push_back(std::make_unique<TPlotRecLinePieces>());
    }
    for (int t = 0; t < c.Triangles; ++t) {
      // Uneven parts, part 4 empty.
      int p = (t / 97) % kParts;
      if (p == 4) p = 5;
      parts[static_cast<std::size_t>(p)]->AddTri(corner(t, 2), kB + corner(t, 3), kC, t, nullptr);
      lineParts[static_cast<std::size_t>(p)]->AddLine(kA, corner(t, 4), t, nullptr);
    }
    std::vector<const TPlotRecTris*> sources;
    std::vector<const TPlotRecLinePieces*> lineSources;
    for (int p = 0; p < kParts; ++p) {
      sources.push_back(parts[static_cast<std::size_t>(p)].get());
      lineSources.push_back(lineParts[static_cast<std::size_t>(p)].get());
    }
    // Add registers a target with its sources and Run does the copying, so the parts have to stay
    // alive and unchanged until Run has returned. One join can serve targets of different kinds,
    // here triangles and line pieces.
    TBatchJoin join;
    join.Add(target, sources);
    join.Add(lines, lineSources);
    join.Run();
    // The added points go beyond everything joined, down to X = -79 for the triangles and up to Z
    // = 2029 for the lines, so a range kept from the join and not extended afterwards would be too
    // small.
    for (int t = 0; t < c.AddedAfter; ++t) {
      target.AddTri(kA, TVrkPointRec{-50.0 - t, 0, 0}, kC, t, nullptr);
      lines.AddLine(kA, TVrkPointRec{0, 0, 2000.0 + t}, t, nullptr);
    }
    // The refill stays within a few units of the origin. Corners left over from the join, such as
    // Z = -7.25 or 900.5, would make the box visibly too large.
    if (c.ClearAndRefill > 0) {
      target.Clear();
      lines.Clear();
      for (int t = 0; t < c.ClearAndRefill; ++t) {
        target.AddTri(kA, kB, TVrkPointRec{0, 3.0 + t, 0}, t, nullptr);
        lines.AddLine(kA, TVrkPointRec{0, 4.0 + t, 0}, t, nullptr);
      }
    }
    // The batch is stored part by part, so its first 5000 triangles come from parts 0 to 2. The Z
    // extremes, t = 401 in part 5 and t = 30001 in part 10, lie behind the cut, and a range kept
    // from the join would still contain them.
    if (c.ShrinkTo > 0) {
      target.SetCapacity(c.ShrinkTo);
      lines.SetCapacity(c.ShrinkTo);
    }
    TBox box, lineBox;
    target.ExpandBoundingBox(box);
    lines.ExpandBoundingBox(lineBox);
    // The expected corners are read back from the batch as it stands now, so they depend neither
    // on the corners the join kept nor on the rounding of the input to float.
    ExpectSameCorners(box, WalkedCorners(9 * target.Count(), [&](int f) { return target.GetVectorValueAt(f); }),
                      c.Name);
    ExpectSameCorners(lineBox, WalkedCorners(6 * lines.Count(), [&](int f) { return lines.GetVectorValueAt(f); }),
                      c.Name);
  }
}

// A join checks every target before it copies: a refused source leaves
// all of them as they were, and a target joined into twice is refused.
TEST(PlotRecTris, BatchJoinRefusesBeforeCopying) {
  TPlotRecTris first(false, false, false), second(false, false, false), part(false, false, false);
  TPlotRecTris oneNormal(false, false, true);
  first.AddTri(kA, kB, kC, 1, nullptr);
  part.AddTri(kA, kB, kD, 2, nullptr);
  const TPlotRecTris* good[] = {&part};
  const TPlotRecTris* bad[] = {&part, &oneNormal};
  TBatchJoin join;
  join.Add(first, good);
  // The good source stands before the bad one, so the whole list must be checked before the target
  // is accepted. The second refusal is for a target that is already registered, although its
  // sources are fine.
  EXPECT_THROW(join.Add(second, bad), EPlotError);
  EXPECT_THROW(join.Add(first, good), EPlotError);
  EXPECT_EQ(first.Count(), 1);
  EXPECT_EQ(second.Count(), 0);
  // The refused calls leave the join usable: it still holds the one accepted target and appends
  // its single source triangle. That one was added as A, B, D and is stored reversed, which puts A
  // at vertex 2.
  join.Run();
  EXPECT_EQ(first.Count(), 2);
  EXPECT_EQ(StoredVertex(first, 1, 2), kA);
}

TEST(PlotRecTris, ColourBytes) {
  struct TCase {
    bool Transparent;
    bool Lines;
    std::vector<std::uint8_t> Expected;
  };
  // There are four bytes for each vertex, red, green, blue and alpha: twelve for a triangle and
  // eight for a line piece. Opaque gives alpha 255 for both, while transparent gives 89 for
  // triangles and 204 for line pieces.
  const TCase cases[] = {
      {true, false, {255, 0, 0, 89, 255, 0, 0, 89, 255, 0, 0, 89}},
      {false, false, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}},
      {true, true, {255, 0, 0, 204, 255, 0, 0, 204}},
      {false, true, {255, 0, 0, 255, 255, 0, 0, 255}},
  };
  for (const TCase& c : cases) {
    const std::uint8_t* bytes;
    // Both batches are declared outside the branches so that whichever one supplies the pointer
    // still exists when the bytes are compared.
    TPlotRecTris tris(c.Transparent, false, false);
    TPlotRecLinePieces lines;
    lines.SetIsTransparent(c.Transparent);
    if (c.Lines) {
      lines.AddLine(kA, kB, 255, nullptr);
      bytes = lines.GetColourPointer();
    } else {
      tris.AddTri(kA, kB, kC, 255, nullptr);
      bytes = tris.GetColourPointer();
    }
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + c.Expected.size()), c.Expected);
  }
}

TEST(PlotRecTris, ColourBytesTakeRedFromTheLowByte) {
  TPlotRecTris tris(false, false, false);
  // The colour holds red in its lowest byte, so 0x00332211 must come out as 11, 22, 33 in
  // hexadecimal. Reading it from the top would swap red and blue.
  tris.AddTri(kA, kB, kC, 0x00332211, nullptr);
  const std::uint8_t* bytes = tris.GetColourPointer();
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[1], 0x22);
  EXPECT_EQ(bytes[2], 0x33);
}

// Colours and indices follow the count, so an empty batch has no first element to point at and
// raises. The vertex floats follow the capacity: 100 triangles of 9 floats make 899 the last valid
// index and 900 the first to raise.
TEST(PlotRecTris, EmptyArraysRaise) {
  TPlotRecTris tris(false, false, false);
  EXPECT_THROW(tris.GetColourPointer(), runtime::EIndexOutOfBounds);
  EXPECT_THROW(tris.GetIndexPointer(), runtime::EIndexOutOfBounds);
  EXPECT_NE(tris.GetVectorPointer(), nullptr);  // capacity 100, never empty
  EXPECT_THROW(tris.GetVectorValueAt(900), runtime::EIndexOutOfBounds);
  EXPECT_THROW(tris.GetColorAt(-1), runtime::EIndexOutOfBounds);
  TPlotRecLinePieces lines;
  EXPECT_THROW(lines.GetColourPointer(), runtime::EIndexOutOfBounds);
}

TEST(PlotRecTris, IndexArrays) {
  TPlotRecTris tris(false, false, false);
  TPlotRecLinePieces lines;
  tris.AddTri(kA, kB, kC, 0, nullptr);
  tris.AddTri(kA, kB, kC, 0, nullptr);
  lines.AddLine(kA, kB, 0, nullptr);
  const std::int32_t* t = tris.GetIndexPointer();
  const std::int32_t* l = lines.GetIndexPointer();
  // Vertices are not shared: two identical triangles still use six separate indices, simply
  // counted upwards.
  EXPECT_EQ(std::vector<std::int32_t>(t, t + 6), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(std::vector<std::int32_t>(l, l + 2), (std::vector<std::int32_t>{0, 1}));
  // Line pieces keep the order of their points, unlike AddTri, so float 3 is the X of the second
  // point passed.
  EXPECT_EQ(lines.GetVectorValueAt(3), 1.0f);  // end point X
}

TEST(PlotRecTris, OneNormal) {
  TPlotRecTris tris(false, false, true);
  tris.SetNormal({0.25, 0.5, 0.75});
  tris.AddTri(kA, kB, kC, 0, nullptr);
  // With a shared normal the index just selects the component, as its remainder by three: 4 gives
  // Y, 8 gives Z and 892 gives Y again, although a single triangle is stored. AddTri does not
  // replace the normal that was set.
  EXPECT_EQ(tris.GetNormalValueAt(4), 0.5f);
  EXPECT_EQ(tris.GetNormalValueAt(8), 0.75f);
  EXPECT_EQ(tris.GetNormalValueAt(9 * 99 + 1), 0.5f);  // any index: the shared normal
}

TEST(PlotRecTris, DummyRecordsForPicking) {
  T3DElemSide side0(model::esPlate, 1), side1(model::esBeam, 2);
  TPlotRecTris tris(false, false, false);
  tris.AddTri(kA, kB, kC, 0, &side0);
  EXPECT_EQ(tris.GetNrSubItems(), 1);  // picked as the batch itself
  tris.AddTri(kA, kC, kD, 0, &side1);
  EXPECT_EQ(tris.GetNrSubItems(), 2);
  // GetPlotRec reports a record that already exists, and GetSubItem creates it on first request.
  // Later calls return the same object, so a picked record keeps its identity.
  EXPECT_EQ(tris.GetPlotRec(1), nullptr);
  TPlotRec* dummy = tris.GetSubItem(1);
  EXPECT_EQ(tris.GetSubItem(1), dummy);
  EXPECT_EQ(tris.GetPlotRec(1), dummy);
  EXPECT_EQ(dummy->ElemSide(), &side1);
  EXPECT_EQ(dummy->GetSideKind(), model::esBeam);
  auto poly = static_cast<TTriDummyPlotRecs*>(dummy)->GetPoly();
  ASSERT_EQ(poly->Count(), 3);
  // The polygon follows the stored order. The triangle was added as A, C, D, so it reads D, C, A.
  EXPECT_EQ(poly->Item(0).AsRec(), kD);
  EXPECT_EQ(poly->Item(2).AsRec(), kA);
  TBox box;
  dummy->ExpandBoundingBox(box);
  EXPECT_TRUE(box.IsEmpty());
}

TEST(PlotRecTris, BoundingBox) {
  TPlotRecTris tris(false, false, false);
  TBox box;
  // A new batch has room for 100 triangles, but the unused room must not count, or the box would
  // gain points that nobody added.
  tris.ExpandBoundingBox(box);
  EXPECT_TRUE(box.IsEmpty());
  tris.AddTri({1, 2, 3}, {-4, 5, 0}, {2, -1, 7}, 0, nullptr);
  tris.ExpandBoundingBox(box);
  EXPECT_EQ(box.Min().AsRec(), (TVrkPointRec{-4, -1, 0}));
  EXPECT_EQ(box.Max().AsRec(), (TVrkPointRec{2, 5, 7}));
  TPlotRecLinePieces lines;
  lines.AddLine({10, 0, 0}, {0, 0, -10}, 0, nullptr);
  // The same box is expanded again, so the earlier corners stay where the line does not reach: X
  // grows to 10 and Z drops to -10, while Y keeps its range.
  lines.ExpandBoundingBox(box);
  EXPECT_EQ(box.Min().AsRec(), (TVrkPointRec{-4, -1, -10}));
  EXPECT_EQ(box.Max().AsRec(), (TVrkPointRec{10, 5, 7}));
}

TEST(PlotRecTris, BatchStartsDepthLeadingAndLinePiecesHaveWidthZero) {
  TPlotRecTris tris(true, true, false);
  EXPECT_TRUE(tris.GetIsDepthLeading());
  EXPECT_TRUE(tris.IsTwoSided());
  EXPECT_TRUE(tris.GetIsTransparent());
  EXPECT_EQ(tris.GetSideKind(), model::esNone);
  TPlotRecLinePieces lines;
  EXPECT_EQ(lines.LineWidth(), 0.0);
  EXPECT_EQ(lines.GetNrSubItems(), 1);
}

TEST(PlotRecContourTris, ValuesFollowTheVertexOrder) {
  TPlotRecContourTris tris(false, false, false);
  tris.AddTri(kA, kB, kC, 0.1, 0.2, 0.3, nullptr);
  tris.AddNormaledTri(kA, kB, kC, kD, kD, kD, 0.1, 0.2, 0.3, nullptr);
  tris.AddQuad(kA, kB, kC, kD, 0.1, 0.2, 0.3, 0.4, nullptr);
  // Each value must move with its vertex. AddTri reverses both, AddNormaledTri keeps both, and the
  // quad gives 0.3, 0.2, 0.1 for C, B, A and then 0.1, 0.4, 0.3 for A, D, C.
  const float expected[] = {0.3f, 0.2f, 0.1f, 0.1f, 0.2f, 0.3f, 0.3f, 0.2f, 0.1f, 0.1f, 0.4f, 0.3f};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(tris.GetValueAt(i), expected[i]) << i;
  EXPECT_EQ(tris.GetColorAt(0), 0);
  for (int i = 0; i < 200; ++i) tris.AddTri(kA, kB, kC, 0.5, 0.5, 0.5, nullptr);
  // The four triangles from above and 200 more make 204, which takes the capacity from 100 through
  // 150 to 225. The values must grow along with the vertices, so the last value, at 3 * 203 + 2,
  // and the first are both read back.
  EXPECT_EQ(tris.Capacity(), 225);
  EXPECT_EQ(tris.GetValueAt(3 * 203 + 2), 0.5f);
  EXPECT_EQ(tris.GetValueAt(0), 0.3f);
}

TEST(PlotRecContourTris, GetContourMap) {
  auto makeMap = [](int n) {
    TColorMap map;
    for (int i = 0; i < n; ++i)
      map.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(20 + i),
                     static_cast<std::uint8_t>(30 + i)});
    return map;
  };
  struct TCase {
    int Length, Width;
    std::vector<int> Entries;
  };
  // Entry i of the result is source entry i * Length / Width, rounded down. Eight colours in a
  // width of four give 0, 2, 4, 6, and three in a width of six repeat each one twice; colours are
  // picked and not blended.
  for (const TCase& c : {TCase{8, 4, {0, 2, 4, 6}}, TCase{3, 6, {0, 0, 1, 1, 2, 2}}, TCase{5, 5, {0, 1, 2, 3, 4}}}) {
    TPlotRecContourTris tris(false, false, false);
    const TColorMap source = makeMap(c.Length);
    tris.SetContourMap(source);
    const TColorMap result = tris.GetContourMap(c.Width);
    ASSERT_EQ(result.size(), c.Entries.size());
    for (std::size_t i = 0; i < result.size(); ++i)
      EXPECT_EQ(result[i], source[static_cast<std::size_t>(c.Entries[i])]) << c.Length << "/" << i;
  }
}

// ---- single geometry ----

TEST(PlotRecTriangle, TwoSidedFollowsTheSideOnlyWhenAssigned) {
  const T3DElemSide plate(model::esPlate, 1), soil(model::esSoil_TSide_1, 2);
  // The constructor takes the flag as passed, even for a plate. Assigning a side later overrides
  // it by kind, on for the plate and off for the soil.
  TPlotRecTriangle tri(kA, kB, kC, 0, false, false, &plate);
  EXPECT_FALSE(tri.IsTwoSided());
  tri.SetElemSide(&plate);
  EXPECT_TRUE(tri.IsTwoSided());
  tri.SetElemSide(&soil);
  EXPECT_FALSE(tri.IsTwoSided());
  // SetModelProperties copies through the virtual setter.
  TPlotRecTriangle other(kA, kB, kC, 0x00FF00, false, false, &plate);
  // The source record is itself not two-sided, so the true below cannot be a copied flag; it
  // follows from assigning the plate side. Colour and line width are copied along with it.
  tri.SetModelProperties(other);
  EXPECT_TRUE(tri.IsTwoSided());
  EXPECT_EQ(tri.Color(), 0x00FF00);
  EXPECT_EQ(tri.LineWidth(), 0.0);
}

TEST(PlotRecTriangle, DepthLeadingByKindAndTransparency) {
  struct TCase {
    TElemSideKind Kind;
    bool Transparent, DepthLeading;
  };
  // Transparency takes the leading role away from interfaces and plates, whereas a geogrid and a
  // side of no kind keep it. An opaque interface keeps it too.
  for (const TCase& c :
       {TCase{model::esInterface, true, false}, TCase{model::esInterface, false, true},
        TCase{model::esPlate, true, false}, TCase{model::esGeoGrid, true, true}, TCase{model::esNone, true, true}}) {
    const T3DElemSide side(c.Kind, 1);
    TPlotRecTriangle tri(kA, kB, kC, 0, c.Transparent, false, &side);
    EXPECT_EQ(tri.GetIsDepthLeading(), c.DepthLeading) << int(c.Kind) << c.Transparent;
    EXPECT_EQ(tri.MaterialInfoText(), TMaterialInfoText::mitNone);
    EXPECT_EQ(tri.AreaFormat(), TAreaFormat::afArea);
  }
}

// The fourth point is kept and can be read back, but the box is spanned by the first three alone,
// so its maximum stays at (1, 1, 0) and not at 50.
TEST(PlotRecQuadText, FourthPointStaysOutOfTheBox) {
  TPlotRecQuadText quad(kA, kB, kC, {50, 50, 50}, 0, false, false, nullptr);
  TBox box;
  quad.ExpandBoundingBox(box);
  EXPECT_EQ(box.Max().AsRec(), (TVrkPointRec{1, 1, 0}));
  EXPECT_EQ(quad.P4(), (TVrkPointRec{50, 50, 50}));
}

TEST(PlotRecLine, LinearOnlyAtWidthZero) {
  TPlotRecLine line;
  EXPECT_EQ(line.LineStyle(), TPenStyle::psSolid);
  line.SetLineWidth(0.0);
  EXPECT_TRUE(line.IsLinear());
  line.SetLineWidth(0.5);
  EXPECT_FALSE(line.IsLinear());
}

TEST(PlotRecPipe, SelectedPipeKeepsItsTransparency) {
  // The third argument is the transparency, which the selected pipe has to keep; the plain pipe
  // takes no such argument and is opaque.
  TPlotRecPipeSelected selected(kA, kB, true, 0, 2, nullptr);
  TPlotRecPipe pipe(kA, kB, 0, 2, nullptr);
  EXPECT_TRUE(selected.GetIsTransparent());
  EXPECT_FALSE(pipe.GetIsTransparent());
  TPlotRecSoftClusterPipe soft(kA, kB, kC, kD, 0, 2, nullptr);
  EXPECT_EQ(soft.Normal2(), kD);
}

TEST(PlotRecDisk, Extent) {
  struct TCase {
    TVrkPointRec Center;
    double Radius;
    bool WithNormal;
    TVrkPointRec Start, End;
  };
  // With a normal the extent runs from the centre minus the normal to the centre plus the normal,
  // and the radius of 6 does not enter. Without one it is the centre minus and plus the radius on
  // X and Y with Z unchanged: (1, 2, 3) and radius 1 give (0, 1, 3) to (2, 3, 3).
  for (const TCase& c :
       {TCase{{0, 0, 0}, 6, true, {0, 0, -1}, {0, 0, 1}}, TCase{{1, 2, 3}, 1, false, {0, 1, 3}, {2, 3, 3}}}) {
    TPlotRecDisk disk;
    EXPECT_EQ(disk.Radius(), 1.0);
    const TVrkPoint normal(0, 0, 1);
    // The normal is optional and passed as a pointer, null meaning none. The filled and symbol
    // flags get opposite values, so mixing them up would show in the checks below.
    disk.SetDiskProperties(c.Center, c.Radius, false, c.WithNormal ? &normal : nullptr, true);
    EXPECT_EQ(disk.StartPoint().AsRec(), c.Start);
    EXPECT_EQ(disk.EndPoint().AsRec(), c.End);
    EXPECT_EQ(disk.Radius(), c.Radius);
    EXPECT_FALSE(disk.IsFilled());
    EXPECT_TRUE(disk.AsSymbol());
    TBox box;
    disk.ExpandBoundingBox(box);
    EXPECT_EQ(box.Min().AsRec(), c.Start);
    EXPECT_EQ(box.Max().AsRec(), c.End);
  }
}

}  // namespace
}  // namespace vrk::plot
