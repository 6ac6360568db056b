// Structure results along cross sections: the pieces a diagram is drawn on
// (directions in the section plane, perpendicular to the piece, averaged
// only within a curved group, flipped for interfaces with stress
// quantities), deformed cut points over the displacement families, the
// builder's cut structures and highlights, and its curve data per step.
#include "visualization/visualization_cs_structures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/definitions/contour_type_classes.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "plot/plot_rec_geometry.h"
#include "results/datamodel/data_model.h"
#include "results/tests/tetra_box_model.h"
#include "visualization/tests/structure_scene.h"

namespace vrk::visualization::structure_test {
namespace {

using results::TCrossSectionPoints;

class TCurvedGroup : public model::TStructureGroupBase {};

void ExpectNear(const TVrkPointRec& actual, const TVrkPointRec& expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
  EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

// A model of 2 x 2 x 2 unit cells with structures added by hand.
struct TCutModel {
  TCutModel() : Model(nullptr, nullptr) {
    Model.SetCallType(model::TCallType::CalculationResults);
    results::testing::BuildTetraBox(Model, 2, 2, 2, {1, 1, 1});
  }
  model::TNode* NodeAt(double x, double y, double z) { return &Model.Nodes().Add(x, y, z); }
  template <class T>
  T& Add(std::unique_ptr<T> structure, const TVrkPointRec& axis3) {
    structure->LocalCoords().Axis1 = kX;
    structure->LocalCoords().Axis2 = kY;
    structure->LocalCoords().Axis3 = axis3;
    T& added = *structure;
    Model.StructureList().Add(std::move(structure));
    return added;
  }
  std::unique_ptr<results::TBaseCrossSection> Section(const TCrossSectionPoints& points) {
    return results::TBaseCrossSection::CreateFromCSPoints(Model, 0, points, results::csdmStructure, nullptr);
  }
  results::TDataModel Model;
};

// A cut of "structure" through the points, each with the value "value" +
// its index of "contourType".
void AddCut(results::TBaseCrossSection& section, model::TStructure& structure, const std::vector<TVrkPointRec>& points,
            model::TContourType contourType = model::ctUtot, double value = 0) {
  auto cut = std::make_unique<results::TCrossSectionStructure>(&structure, static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    cut->GetPoint(static_cast<int>(i)).Coord = points[i];
    cut->GetPoint(static_cast<int>(i)).StructureResults[contourType] = value + static_cast<double>(i);
  }
  section.CrossSectionStructureList().Add(std::move(cut));
}

TEST(CSStructuresSegments, DirectionsLieInThePlanePerpendicularToThePieceAndAverageWithinACurvedGroup) {
  TCutModel m;
  std::unique_ptr<results::TBaseCrossSection> section = m.Section(TCrossSectionPoints::CreateHorizontalCSPoints(0.5));
  TCurvedGroup wall, other;
  // A bent plate whose axis 3 leans out of the plane, a plate of another
  // curved group meeting it at its bend, a beam cut in one point, an
  // interface and a plate the view does not show.
  auto& bent = m.Add(std::make_unique<model::TStructurePlate>(1), TVrkPointRec{0.6, 0, 0.8});
  bent.SetCurvedGroup(&wall);
  auto& meeting = m.Add(std::make_unique<model::TStructurePlate>(2), kY);
  meeting.SetCurvedGroup(&other);
  auto& beam = m.Add(std::make_unique<model::TStructureBeam>(3), kX);
  auto& interface = m.Add(std::make_unique<model::TStructureWallInterface6>(4), kX);
  auto& hidden = m.Add(std::make_unique<model::TStructurePlate>(5), kX);
  AddCut(*section, bent, {{0, 0, 0.5}, {0, 1, 0.5}, {1, 2, 0.5}}, model::ctUtot, 10);
  AddCut(*section, meeting, {{0, 1, 0.5}, {-1, 1, 0.5}});
  AddCut(*section, beam, {{1, 1, 0.5}});
  AddCut(*section, interface, {{3, 0, 0.5}, {3, 1, 0.5}});
  AddCut(*section, hidden, {{5, 0, 0.5}, {5, 1, 0.5}});
  const TShownCutStructure shown = [&](const model::TStructure& s) { return &s != &hidden; };

  const std::vector<TDistributionSegment> segments = BuildDistributionSegments(*section, model::ctUtot, shown);
  ASSERT_EQ(segments.size(), 4U) << "two pieces of the bent plate, one each of the meeting plate and the interface";
  const TVrkPointRec n = section->Normal();
  for (const TDistributionSegment& s : segments) {
    EXPECT_NEAR(TVrkPointRec::Dot(s.Normal, n), 0, 1e-12) << "in the section plane";
    EXPECT_NEAR(TVrkPointRec::Dot(s.Normal, s.PointB - s.PointA), 0, 1e-12) << "perpendicular to the piece";
    EXPECT_NEAR(s.Normal.GetVectorLength(), 1, 1e-12);
  }
  const double h = std::sqrt(0.5);
  ExpectNear(segments[0].Normal, {1, 0, 0});
  ExpectNear(segments[1].Normal, {h, -h, 0});
  EXPECT_EQ(segments[0].ValueA, 10);
  EXPECT_EQ(segments[1].ValueB, 12);
  // At the bend both pieces take the mean; the ends keep their own.
  const TVrkPointRec bend = (TVrkPointRec{1, 0, 0} + TVrkPointRec{h, -h, 0}).Normalized();
  ExpectNear(segments[0].NormalSmoothedB, bend);
  ExpectNear(segments[1].NormalSmoothedA, bend);
  ExpectNear(segments[0].NormalSmoothedA, segments[0].Normal);
  ExpectNear(segments[1].NormalSmoothedB, segments[1].Normal);
  // The plate of the other group keeps its own direction where it meets.
  ExpectNear(segments[2].Normal, {0, 1, 0});
  ExpectNear(segments[2].NormalSmoothedA, {0, 1, 0});

  // An interface: its axis 3 for displacements, negated for stresses.
  ExpectNear(segments[3].Normal, {1, 0, 0});
  ASSERT_TRUE(model::IsStressUnitContourType(model::ctSigxxE));
  const std::vector<TDistributionSegment> stresses = BuildDistributionSegments(*section, model::ctSigxxE, shown);
  ASSERT_EQ(stresses.size(), 4U);
  ExpectNear(stresses[3].Normal, {-1, 0, 0});
  ExpectNear(stresses[0].Normal, {1, 0, 0});  // a plate is not flipped

  // Envelopes come from the envelope contours, 0 without them.
  EXPECT_EQ(segments[0].MinA, 0);
  section->CrossSectionStructureList().GetCrossSectionStructure(0).GetPoint(1).StructureResults[model::ctUx] = -3;
  section->CrossSectionStructureList().GetCrossSectionStructure(0).GetPoint(1).StructureResults[model::ctUy] = 4;
  const std::vector<TDistributionSegment> envelope =
      BuildDistributionSegments(*section, model::ctUtot, shown, TSegmentEnvelope{true, model::ctUx, model::ctUy});
  EXPECT_EQ(envelope[0].MinB, -3);
  EXPECT_EQ(envelope[0].MaxB, 4);
  EXPECT_EQ(envelope[1].MinA, -3);
  EXPECT_TRUE(std::isnan(envelope[0].MinA));
}

TEST(CSStructuresSegments, DeformedCutPointsOverTheDisplacementFamilies) {
  model::TStructurePlate plate(1);
  plate.LocalCoords().Axis1 = kY;
  plate.LocalCoords().Axis2 = kZ;
  plate.LocalCoords().Axis3 = kX;
  // Every family's components get values of their own: x = 10 f + 1,
  // y = 10 f + 2, z = 10 f + 3 for family f.
  struct TFamily {
    model::TContourType X, Y, Z, Total;
  };
  const TFamily families[] = {
      {model::ctUx, model::ctUy, model::ctUz, model::ctUtot},
      {model::ctdUx, model::ctdUy, model::ctdUz, model::ctdUtot},
      {model::ctPUx, model::ctPUy, model::ctPUz, model::ctPUtot},
      {model::ctVx, model::ctVy, model::ctVz, model::ctVtot},
      {model::ctAx, model::ctAy, model::ctAz, model::ctAtot},
      {model::ctIRelUx, model::ctIRelUy, model::ctIRelUz, model::ctIRelUtot},
      {model::ctIReldUx, model::ctIReldUy, model::ctIReldUz, model::ctIReldUtot},
      {model::ctIRelPUx, model::ctIRelPUy, model::ctIRelPUz, model::ctIRelPUtot},
      {model::ctAgx, model::ctAgy, model::ctAgz, model::ctAgtot},
      {model::ctSPUx, model::ctSPUy, model::ctSPUz, model::ctSPUtot},
  };
  results::TCSStructurePoint point;
  point.Coord = {1, 2, 3};
  for (std::size_t f = 0; f < std::size(families); ++f) {
    const double base = 10.0 * static_cast<double>(f);
    point.StructureResults[families[f].X] = base + 1;
    point.StructureResults[families[f].Y] = base + 2;
    point.StructureResults[families[f].Z] = base + 3;
    point.StructureResults[families[f].Total] = 1000;  // never used as a component
  }
  // The local components along the structure's axes.
  const model::TContourType local[3][3] = {{model::ctU1, model::ctdU1, model::ctPU1},
                                           {model::ctU2, model::ctdU2, model::ctPU2},
                                           {model::ctU3, model::ctdU3, model::ctPU3}};
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 0; k < 3; ++k) point.StructureResults[local[axis][k]] = 0.5 + k;
  point.StructureResults[model::ctQn] = 11;
  const auto twice = [](const TVrkPointRec& v) { return 2.0 * v; };
  for (std::size_t f = 0; f < std::size(families); ++f) {
    SCOPED_TRACE(f);
    const double base = 10.0 * static_cast<double>(f);
    const TFamily& family = families[f];
    ExpectNear(GetDeformedCutPoint(point, plate, family.X, true, twice),
               point.Coord + TVrkPointRec{2 * base + 2, 0, 0});
    ExpectNear(GetDeformedCutPoint(point, plate, family.Y, true, twice),
               point.Coord + TVrkPointRec{0, 2 * base + 4, 0});
    ExpectNear(GetDeformedCutPoint(point, plate, family.Z, true, twice),
               point.Coord + TVrkPointRec{0, 0, 2 * base + 6});
    ExpectNear(GetDeformedCutPoint(point, plate, family.Total, true, twice),
               point.Coord + TVrkPointRec{2 * base + 2, 2 * base + 4, 2 * base + 6});
  }
  const TVrkPointRec axes[3] = {kY, kZ, kX};
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 0; k < 3; ++k)
      ExpectNear(GetDeformedCutPoint(point, plate, local[axis][k], true, twice),
                 point.Coord + (2 * (0.5 + k)) * axes[axis]);
  // Any other quantity: no offset; a missing result draws as none.
  ExpectNear(GetDeformedCutPoint(point, plate, model::ctQn, true, twice), point.Coord);
  results::TCSStructurePoint empty;
  empty.Coord = {1, 2, 3};
  ExpectNear(GetDeformedCutPoint(empty, plate, model::ctUtot, true, twice), empty.Coord);
  // Not a displacement: the undeformed point.
  ExpectNear(GetDeformedCutPoint(point, plate, model::ctUtot, false, twice), point.Coord);
}

// The builder over a real cut: a vertical plate triangle crossed by the
// plane z = 1 and a beam crossing it in one point.
struct TCutScene {
  TCutScene() : Scene(true, model::ctUtot, {model::esPlate, model::esBeam}) {
    Scene.Display.FlagManager()->AddGeometryFlag(3);
    plate = &m.Add(std::make_unique<model::TStructurePlate>(1), kY);
    const TVrkPointRec corner[3] = {{0.5, 0.5, 0.4}, {1.5, 0.5, 0.4}, {1.5, 0.5, 1.8}};
    for (int i = 0; i < 3; ++i) {
      const TVrkPointRec c = corner[i], next = corner[(i + 1) % 3];
      plate->SetNode(2 * i, m.NodeAt(c.X, c.Y, c.Z));
      const TVrkPointRec mid = 0.5 * (c + next);
      plate->SetNode(2 * i + 1, m.NodeAt(mid.X, mid.Y, mid.Z));
    }
    beam = &m.Add(std::make_unique<model::TStructureBeam>(2), kX);
    beam->SetNode(0, m.NodeAt(0.2, 0.2, 0));
    beam->SetNode(1, m.NodeAt(0.2, 0.2, 0.8));
    beam->SetNode(2, m.NodeAt(0.2, 0.2, 2));
    section = m.Section(TCrossSectionPoints::CreateHorizontalCSPoints(1));
    builder = std::make_unique<TVisualizationCSStructures>(Scene.Display, Scene.Project, &Scene.Visibility,
                                                           Scene.Results, Scene.Components, section.get());
    builder->SetPlotWorld(&Scene.Camera3D);
  }
  void Build() {
    Scene.Data = std::make_unique<plot::TPlotData>();
    builder->SetPlotData(Scene.Data.get());
    builder->BuildPlotData();
  }

  TCutModel m;
  TStructureScene Scene;
  model::TStructurePlate* plate = nullptr;
  model::TStructureBeam* beam = nullptr;
  std::unique_ptr<results::TBaseCrossSection> section;
  std::unique_ptr<TVisualizationCSStructures> builder;
};

TEST(CSStructuresBuilder, APointCutIsOneCircleAndACutOfNoShownStructureHasNoData) {
  TCutScene s;
  s.builder->CreateElementsFromStructureIndices(std::vector<std::int32_t>{0, 1, 7});
  EXPECT_EQ(s.builder->StructureList().size(), 2U) << "an index outside the list is left out";
  s.builder->Initialize();
  EXPECT_TRUE(s.builder->HasCorrectData());
  s.Build();
  const auto disks = base_test::RecordsOf<plot::TPlotRecDisk>(*s.Scene.Data, plot::layerStructures);
  ASSERT_EQ(disks.size(), 1U);
  EXPECT_EQ(disks[0]->Radius(), 1.0);
  ExpectNear(disks[0]->CenterPoint(), {0.2, 0.2, 1}, 1e-12);
  const auto pipes = base_test::RecordsOf<plot::TPlotRecPipe>(*s.Scene.Data, plot::layerStructures);
  ASSERT_EQ(pipes.size(), 3U) << "the plate's chain of four cut points";
  for (const plot::TPlotRecPipe* pipe : pipes) EXPECT_NEAR(pipe->StartPoint().Z, 1, 1e-12);
  // Its pieces: none from the beam's single point.
  EXPECT_EQ(s.builder->BuildSegments(model::ctUtot).size(), 3U);
  // The highlight of the beam is a circle too.
  s.builder->DrawStructure(*s.beam, plot::layerInteraction, 0xFF);
  EXPECT_EQ(base_test::RecordsOf<plot::TPlotRecDiskSelected>(*s.Scene.Data, plot::layerInteraction).size(), 1U);
  EXPECT_TRUE(base_test::RecordsOf<plot::TPlotRecPipeSelected>(*s.Scene.Data, plot::layerInteraction).empty());

  // Showing only a structure the section does not cut: no data, range 0..0.
  s.builder->CreateElementsFromStructureIndices(std::vector<std::int32_t>{});
  s.builder->Initialize();
  EXPECT_FALSE(s.builder->HasCorrectData());
  s.Build();
  EXPECT_EQ(s.Scene.Display.MinDisplayedValue(), 0);
  EXPECT_EQ(s.Scene.Display.MaxDisplayedValue(), 0);
  std::vector<double> values;
  s.builder->GetValues(values);
  EXPECT_TRUE(values.empty());
}

TEST(CSStructuresBuilder, CurveDataHasAnEntryPerStepAndAnEmptyGroupWhereThePlateIsNotCutOrNotActiveAfterTheViewWent) {
  TCutScene s;
  s.builder->CreateElementsFromStructureIndices(std::vector<std::int32_t>{0, 1});
  s.builder->Initialize();
  std::vector<std::int32_t> visited;
  std::vector<TVrkPointRec> original;
  for (int i = 0; i < s.plate->NodeCount(); ++i) original.push_back(s.plate->GetNode(i)->Coord());
  const auto factory = s.builder->CreateCrossSectionDataFactory([&](std::int32_t step, model::TContourType) {
    visited.push_back(step);
    // In step 7 the plate has moved up out of the plane; in step 5 it is
    // not active (the view shows none of it there).
    for (int i = 0; i < s.plate->NodeCount(); ++i) {
      const TVrkPointRec p = original[static_cast<std::size_t>(i)];
      s.plate->GetNode(i)->SetCoord({p.X, p.Y, step == 7 ? p.Z + 5 : p.Z});
    }
    s.plate->SetEnabled(step != 5);
  });
  // The curves outlive the view that made them.
  s.builder.reset();
  s.section.reset();
  const std::vector<std::vector<TStructureCurveGroup>> curves = factory({3, 7, 4, 5}, model::ctUtot);
  EXPECT_EQ(visited, (std::vector<std::int32_t>{3, 7, 4, 5}));
  ASSERT_EQ(curves.size(), 4U);
  ASSERT_EQ(curves[0].size(), 1U);
  EXPECT_EQ(curves[0][0].Segments.size(), 3U) << "a two-point curve per piece of the plate";
  for (const auto& curve : curves[0][0].Segments) {
    ASSERT_EQ(curve.size(), 2U);
    EXPECT_NEAR(curve[0].Position.Z, 1, 1e-12);
  }
  // The plane through the section's first point with its normal.
  EXPECT_EQ(curves[0][0].Plane[2], 1);
  EXPECT_EQ(curves[0][0].Plane[3], -1);
  ASSERT_EQ(curves[1].size(), 1U);
  EXPECT_TRUE(curves[1][0].Segments.empty());
  EXPECT_EQ(curves[2][0].Segments.size(), 3U);
  ASSERT_EQ(curves[3].size(), 1U);
  EXPECT_TRUE(curves[3][0].Segments.empty()) << "no value of the inactive plate";
}

TEST(CSStructuresBuilder, APickOnTheCutFindsThePlatesLocalPositionAndADirectionInThePlane) {
  TCutScene s;
  s.builder->CreateElementsFromStructureIndices(std::vector<std::int32_t>{0, 1});
  s.builder->Initialize();
  s.Build();
  const auto pipes = base_test::RecordsOf<plot::TPlotRecPipe>(*s.Scene.Data, plot::layerStructures);
  ASSERT_FALSE(pipes.empty());
  THitData hit;
  hit.ComponentType = model::esPlate;
  hit.Structure = s.plate;
  hit.Location = 0.5 * (pipes[0]->StartPoint() + pipes[0]->EndPoint());
  hit.PlotRec = pipes[0];
  // An axis 3 leaning out of the plane and along the pipe.
  s.plate->LocalCoords().Axis3 = TVrkPointRec{0.3, 0.8, 0.52}.Normalized();
  s.builder->ProcessHitData(hit);
  // The plate's shape functions at the local position give the location.
  const model::TShapeArray shape = s.plate->GetShapeArray(hit.Xi, hit.Eta, hit.Zeta);
  TVrkPointRec mapped{0, 0, 0};
  for (int i = 0; i < s.plate->NodeCount(); ++i) mapped = mapped + shape[i] * s.plate->GetNode(i)->Coord();
  ExpectNear(mapped, hit.Location, 1e-9);
  // Axis 3 taken into the plane z = 1 and made perpendicular to the pipe
  // (along x): y.
  ExpectNear(hit.Normal, kY, 1e-12);
  // Values inside the structure for structure hits only.
  s.Scene.Results.Field = [](model::TContourType, const model::TStructure&, const model::TNode& node) {
    return node.Coord().X;
  };
  const std::array<model::TContourType, 1> types = {model::ctUtot};
  EXPECT_TRUE(std::isfinite(s.builder->GetHitDataContourTypeValues(hit, types)[0]));
  THitData soil;
  soil.ComponentType = model::esSoil_Triangle_2D;
  EXPECT_TRUE(std::isnan(s.builder->GetHitDataContourTypeValues(soil, types)[0]));
}

}  // namespace
}  // namespace vrk::visualization::structure_test
