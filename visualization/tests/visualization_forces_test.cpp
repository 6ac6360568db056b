// The force diagram plots of hand-set force models, read back from the
// text dump of the plot data: the diagram segments of one side (sign
// changes, zero values, tiny values), circular sides, the total-stress
// diagram row by row, the arrows of the forces-as-forces and equivalent
// forces groups, the 3D stress surfaces and the automatic scaling against
// a reference of the 1-2-5 rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "model/mesh/node.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_loads.h"
#include "plot/plot_data_dump.h"
#include "plot/scale_factor_manager.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/tests/model_2d_fixture.h"
#include "visualization/tests/model_3d_fixture.h"
#include "visualization/visualization_forces.h"

namespace vrk::visualization::forces_plot_test {
namespace {

// The slots of the force diagrams, each given a colour of its own so that
// the dump names them.
const std::vector<int> kSlots = {
    kSlotWaterLoad,    kSlotPrescribedDisplacements, kSlotWaterLoadLines, kSlotWaterLoadBg,     kSlotSoilStressLines,
    kSlotSoilStressBg, kSlotStructureForces,         kSlotForcesGravity,  kSlotForcesPointLoad, kSlotForcesLineLoad};

const char* const kSlotNames[] = {
    "clWaterLoad",    "clPrescribedDisplacements", "clWaterLoadLines", "clWaterLoadBg", "clSoilStressLines",
    "clSoilStressBg", "clStructureForces",         "clForcesGravity",  "clPointLoad",   "clLineLoad"};

void GiveSlotsColours(plot::TColorManager& colors) {
  plot::TColorValue value = 0x101010;
  for (int slot : kSlots) colors.SetColor(slot, value += 0x010203);
}

// The slot colours named as the colour table names them.
std::vector<std::pair<plot::TColorValue, std::string>> SlotNames(const plot::TColorManager& colors) {
  std::vector<std::pair<plot::TColorValue, std::string>> names;
  for (std::size_t i = 0; i < kSlots.size(); ++i) names.emplace_back(colors.GetColor(kSlots[i]), kSlotNames[i]);
  return names;
}

// One dumped record or batch item: its kind ("TPlotRecArrow", "tri",
// "piece"), colour name and points.
struct TDumped {
  std::string Kind;
  std::string Color;
  std::vector<TVrkPointRec> Points;
  std::string Line;
};

std::vector<TDumped> Parse(const std::string& dump) {
  std::vector<TDumped> result;
  std::istringstream in(dump);
  static const std::regex point(R"(\(([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+)\))");
  for (std::string line; std::getline(in, line);) {
    TDumped item;
    item.Line = line;
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (first == "tri" || first == "piece") {
      item.Kind = first;
      item.Color = second.substr(2);
    } else {
      item.Kind = second;
      std::string third;
      words >> third;
      if (third.rfind("c=", 0) == 0) item.Color = third.substr(2);
    }
    for (std::sregex_iterator it(line.begin(), line.end(), point), end; it != end; ++it)
      item.Points.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
    result.push_back(item);
  }
  return result;
}

int Count(const std::vector<TDumped>& items, const std::string& kind, const std::string& color = {}) {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const TDumped& item) {
    return item.Kind == kind && (color.empty() || item.Color == color);
  }));
}

bool HasPoint(const TDumped& item, const TVrkPointRec& p) {
  return std::any_of(item.Points.begin(), item.Points.end(),
                     [&](const TVrkPointRec& q) { return TVrkPointRec::Distance(p, q) < 1e-6; });
}

// Nodes that stay where they are.
class TNodes {
 public:
  model::TNode* Add(double x, double y, double z = 0) {
    return &FNodes.emplace_back(static_cast<std::int32_t>(FNodes.size() + 1), x, y, z);
  }

 private:
  std::deque<model::TNode> FNodes;
};

// A 2D forces view over an empty mesh with a hand-set force model;
// manual scale factors of 1 unless a test switches to automatic ones.
class TForces2DScene {
 public:
  TForces2DScene() : Scene(6, 10, 10, 0, 0, model2d_test::TDiagonal::Rising, model::ctSigyyE) {
    GiveSlotsColours(Scene.Project.Colors);
    Builder = std::make_unique<TVisualizationForces2D>(Scene.Display, Scene.Project, &Scene.Visibility, Scene.Results,
                                                       Forces);
    Builder->SetPlotWorld(&Scene.Camera);
    SetManualScale(1);
  }

  void SetManualScale(double factor) {
    plot::TScaleFactorManager& scale = Scene.Display.ScaleFactors();
    for (model::TScaleGroup group : {model::sgForcesForce, model::sgForcesLoad, model::sgPrescDispl}) {
      scale.SetScalingType(group, plot::stManualScaling);
      scale.SetScaleFactorOfType(group, plot::stManualScaling, factor);
    }
  }
  void SetFlags(std::initializer_list<int> flags) { Scene.Display.FlagManager()->SetGeometryFlags(flags); }

  TSFSide& AddSide(std::initializer_list<model::TNode*> nodes) {
    auto side = std::make_unique<TSFSide>(static_cast<int>(nodes.size()));
    int i = 0;
    for (model::TNode* node : nodes) side->SetNodes(i++, node);
    return Forces.SideStructure().SideList().AddSide(std::move(side));
  }

  std::vector<TDumped> Build() {
    Data = std::make_unique<plot::TPlotData>();
    Builder->SetPlotData(Data.get());
    Builder->BuildPlotData();
    plot::TPlotDumpOptions options;
    options.ColorNames = SlotNames(Scene.Project.Colors);
    options.Layers = {plot::layerStructures, plot::layerAboveStructures};
    DumpText = plot::DumpPlotData(*Data, options);
    return Parse(DumpText);
  }

  model2d_test::TModel2DScene Scene;
  TForceData Forces;
  TNodes Nodes;
  std::unique_ptr<plot::TPlotData> Data;
  std::unique_ptr<TVisualizationForces2D> Builder;
  std::string DumpText;
};

TEST(ForcesPlot2D, DiagramSegmentsSplitFillAndVanishByTheirValues) {
  // One side from (0, 0) to (2, 0), its normal (0, -1): the normal stress
  // v is drawn at P - v s n (negative values below... towards n).
  struct TCase {
    const char* Name;
    double Vi, Vj;
    int Tris, Pieces;
    std::vector<TVrkPointRec> Points;  // where the diagram must reach
  };
  const TCase cases[] = {
      // Opposite signs: triangles meeting at the zero crossing at 1/4.
      {"sign change", -1, 3, 1, 6, {{0.5, 0, 0}, {0, -1, 0}, {2, 3, 0}}},
      // A value of at most 1e-15 never splits: one quad, unfilled as v_i > 0.
      {"tiny first value", 1e-16, -1, 0, 4, {{2, -1, 0}}},
      // v_i = 0 and v_i+1 > 0: a filled quad (the fill looks at v_i).
      {"zero then positive", 0, 1, 2, 4, {{2, 1, 0}}},
      // Both scaled values at most 1e-5: nothing.
      {"tiny values", 1e-6, 2e-6, 0, 0, {}},
      // Both negative: a filled quad.
      {"negative", -1, -2, 2, 4, {{0, -1, 0}, {2, -2, 0}}},
  };
  for (const TCase& c : cases) {
    TForces2DScene scene;
    scene.SetFlags({52, 50});
    TSFSide& side = scene.AddSide({scene.Nodes.Add(0, 0), scene.Nodes.Add(2, 0)});
    side.Forces(0).SoilStressNormalLoadValue = c.Vi;
    side.Forces(1).SoilStressNormalLoadValue = c.Vj;
    const std::vector<TDumped> items = scene.Build();
    EXPECT_EQ(Count(items, "tri", "clSoilStressBg"), c.Tris) << c.Name << "\n" << scene.DumpText;
    EXPECT_EQ(Count(items, "piece", "clSoilStressLines"), c.Pieces) << c.Name << "\n" << scene.DumpText;
    for (const TVrkPointRec& p : c.Points)
      EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const TDumped& item) { return HasPoint(item, p); }))
          << c.Name << ": no item reaches " << p.AsString() << "\n"
          << scene.DumpText;
  }
}

TEST(ForcesPlot2D, CircularSideFollowsTheRadiusOnTheSideOfItsNormal) {
  // An arc around the origin from (1, 0) to (0, 1): its normal points away
  // from the centre, so the diagram goes out along the radius; reversed,
  // the normal points in and the diagram follows it inwards.
  for (const bool reversed : {false, true}) {
    TForces2DScene scene;
    scene.SetFlags({52, 50});
    const double h = std::sqrt(0.5);
    TSFSide& side = scene.AddSide({scene.Nodes.Add(1, 0), scene.Nodes.Add(h, h), scene.Nodes.Add(0, 1)});
    if (reversed) side.Reverse();
    side.SetIsCircle(true);
    side.SetCircleCenter({0, 0, 0});
    for (int i = 0; i < 3; ++i) side.Forces(i).SoilStressNormalLoadValue = -0.5;
    const std::vector<TDumped> items = scene.Build();
    const double r = reversed ? 0.5 : 1.5;
    for (const TVrkPointRec& p : {TVrkPointRec{r, 0, 0}, TVrkPointRec{r * h, r * h, 0}, TVrkPointRec{0, r, 0}})
      EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const TDumped& item) { return HasPoint(item, p); }))
          << (reversed ? "reversed" : "as made") << ": " << p.AsString() << "\n"
          << scene.DumpText;
  }
}

TEST(ForcesPlot2D, TotalStressDiagramDrawsOneRowOfItsTable) {
  // Constant water pressure w and normal stress n along a side: W = 2 w
  // and N = 2 n over its one segment; eps = 1e-5.
  constexpr double kOut = 0.6e-5, kIn = 0.4e-5;
  struct TCase {
    const char* Name;
    double W, N;
    int WaterTris, SoilTris, WaterPieces, SoilPieces;
  };
  const TCase cases[] = {
      {"W<0 N<0", -kOut, -kOut, 2, 2, 4, 4},
      {"W<0 N>0 T<0", -2 * kOut, kOut, 2, 0, 5, 4},
      {"W<0 N>0 T>=0", -kOut, kOut, 0, 2, 4, 4},
      {"W<0 N~0", -kOut, kIn, 2, 0, 4, 0},
      {"W<0 N~0 negative", -kOut, -kIn, 2, 0, 4, 0},
      {"W>0 N>0", kOut, kOut, 0, 0, 4, 4},
      {"W>0 N<0 T<0", kOut, -2 * kOut, 0, 2, 4, 4},
      {"W>0 N<0 T>=0", kOut, -kOut, 0, 2, 5, 4},
      {"W>0 N~0", kOut, -kIn, 0, 0, 4, 0},
      {"W~0 N<eps filled", kIn, -kOut, 0, 2, 0, 4},
      {"W~0 N inside eps filled", -kIn, kIn, 0, 2, 0, 4},
      {"W~0 N>=eps outlined", -kIn, kOut, 0, 0, 0, 4},
  };
  for (const TCase& c : cases) {
    TForces2DScene scene;
    scene.SetFlags({52, 58});
    TSFSide& side = scene.AddSide({scene.Nodes.Add(0, 0), scene.Nodes.Add(2, 0)});
    for (int i = 0; i < 2; ++i) {
      side.Forces(i).WaterLoadValue = c.W;
      side.Forces(i).SoilStressNormalLoadValue = c.N;
    }
    scene.SetManualScale(1e5);
    const std::vector<TDumped> items = scene.Build();
    EXPECT_EQ(Count(items, "tri", "clWaterLoadBg"), c.WaterTris) << c.Name << "\n" << scene.DumpText;
    EXPECT_EQ(Count(items, "tri", "clSoilStressBg"), c.SoilTris) << c.Name << "\n" << scene.DumpText;
    EXPECT_EQ(Count(items, "piece", "clWaterLoadLines"), c.WaterPieces) << c.Name << "\n" << scene.DumpText;
    EXPECT_EQ(Count(items, "piece", "clSoilStressLines"), c.SoilPieces) << c.Name << "\n" << scene.DumpText;
  }
}

TEST(ForcesPlot2D, ForcesAsForcesAndEquivalentForcesDrawEachArrowOnce) {
  TForces2DScene scene;
  scene.Scene.Project.Model_.SetBounds({0, 0, 0}, {10, 10, 0});
  scene.SetFlags({53, 54, 45, 46, 48, 56, 57});
  scene.Forces.SetGravityPoint({5, 5, 0});
  scene.Forces.SetGravityForce({0, -10, 0});
  model::TStructurePointLoad load(1);
  model::TStructurePlate2D plate(1, 3);
  model::TStructurePlate2D unloaded(2, 3);
  model::TStructureFixedAnchor anchor(1);
  auto& forces = scene.Forces.StructureInformation().StructuresForces;
  TStructuresForce& pointForce = forces.emplace_back(&load);
  pointForce.Force = {0, -3, 0};
  pointForce.Location = {2, 10, 0};
  TStructuresForce& plateForce = forces.emplace_back(&plate);
  plateForce.Force = {4, 0, 0};
  plateForce.Location = {10, 5, 0};
  plateForce.Moment = 7;
  // A zero force goes with its moment.
  TStructuresForce& zero = forces.emplace_back(&unloaded);
  zero.Location = {10, 8, 0};
  zero.Moment = 9;
  TStructuresForce& anchorForce = forces.emplace_back(&anchor);
  anchorForce.Force = {2, -1, 0};
  anchorForce.Location = {0, 9, 0};
  // One straight part with its water resultant inside the bounds, one
  // outside them.
  TSFSide& inside = scene.AddSide({scene.Nodes.Add(0, 0), scene.Nodes.Add(0, 10)});
  TSFSide& outside = scene.AddSide({scene.Nodes.Add(10, 0), scene.Nodes.Add(10, 10)});
  TEQSFSideList& in = scene.Forces.SideStructure().StraightSides().NewList();
  in.Add(inside);
  in.WaterPressureForce = {5, 0, 0};
  in.WaterPressureLocation = {0, 3, 0};
  TEQSFSideList& out = scene.Forces.SideStructure().StraightSides().NewList();
  out.Add(outside);
  out.WaterPressureForce = {-5, 0, 0};
  out.WaterPressureLocation = {12, 3, 0};

  const std::vector<TDumped> items = scene.Build();
  EXPECT_EQ(Count(items, "TPlotRecArrow", "clForcesGravity"), 1) << scene.DumpText;
  EXPECT_EQ(Count(items, "TPlotRecArrow", "clPointLoad"), 1) << scene.DumpText;
  // The plate force and the anchor force.
  EXPECT_EQ(Count(items, "TPlotRecArrow", "clStructureForces"), 2) << scene.DumpText;
  EXPECT_EQ(Count(items, "TPlotRecRotationArrow", "clStructureForces"), 1) << scene.DumpText;
  EXPECT_EQ(Count(items, "TPlotRecArrow", "clWaterLoad"), 1) << scene.DumpText;
  for (const TDumped& item : items) {
    if (item.Kind != "TPlotRecArrow") continue;
    ASSERT_EQ(item.Points.size(), 2u) << item.Line;
    // Arrows end at their point, but the anchor's starts there.
    if (item.Color == "clStructureForces" && HasPoint(item, {0, 9, 0})) {
      EXPECT_TRUE(TVrkPointRec::Distance(item.Points[1], TVrkPointRec{2, 8, 0}) < 1e-9) << item.Line;
    }
    if (item.Color == "clPointLoad") {
      EXPECT_TRUE(TVrkPointRec::Distance(item.Points[0], TVrkPointRec{2, 13, 0}) < 1e-9) << item.Line;
    }
  }
}

// A 3D forces view over a hidden cube with a hand-set force model.
class TForces3DScene {
 public:
  TForces3DScene() : Scene(1, 1, model::ctSigzzE) {
    GiveSlotsColours(Scene.Project.Colors);
    Builder = std::make_unique<TVisualizationForces3D>(Scene.Display, Scene.Project, &Scene.Visibility, Scene.Results,
                                                       Forces);
    Builder->SetPlotWorld(&Scene.Camera);
    for (const model::TSoilElem* e : Scene.Mesh.Elements) Scene.Visibility.Hidden.insert(e);
    plot::TScaleFactorManager& scale = Scene.Display.ScaleFactors();
    for (model::TScaleGroup group : {model::sgForcesForce, model::sgForcesLoad}) {
      scale.SetScalingType(group, plot::stManualScaling);
      scale.SetScaleFactorOfType(group, plot::stManualScaling, 1);
    }
  }

  std::vector<TDumped> Build() {
    Data = std::make_unique<plot::TPlotData>();
    Builder->SetPlotData(Data.get());
    Builder->BuildPlotData();
    plot::TPlotDumpOptions options;
    options.ColorNames = SlotNames(Scene.Project.Colors);
    options.ColorNames.emplace_back(kForces3DRed, "red");
    options.ColorNames.emplace_back(kForces3DBlack, "black");
    options.Layers = {plot::layerStructures, plot::layerAboveStructures};
    DumpText = plot::DumpPlotData(*Data, options);
    return Parse(DumpText);
  }

  model3d_test::TModel3DScene Scene;
  TForceData Forces;
  TNodes Nodes;
  std::unique_ptr<plot::TPlotData> Data;
  std::unique_ptr<TVisualizationForces3D> Builder;
  std::string DumpText;
};

TEST(ForcesPlot3D, StressSurfaceOfASideIsAllOrNothing) {
  for (const double value : {1e-5, 2.0}) {
    TForces3DScene scene;
    scene.Scene.Display.FlagManager()->SetGeometryFlags({52, 50});
    auto side = std::make_unique<TSFSide3D>();
    const TVrkPointRec corners[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int k = 0; k < 6; ++k) side->SetNodes(k, scene.Nodes.Add(corners[k].X, corners[k].Y, corners[k].Z));
    for (int k = 0; k < 6; ++k) side->Forces(k).SoilStressNormalLoadValue = k % 2 == 0 ? value : -value;
    scene.Forces.SideStructure().SideList().AddSide(std::move(side));
    const std::vector<TDumped> items = scene.Build();
    if (value <= 1e-5) {
      EXPECT_EQ(Count(items, "TPlotRecArrow", "red"), 0) << scene.DumpText;
      EXPECT_EQ(Count(items, "TPlotRecLine", "red"), 0) << scene.DumpText;
      EXPECT_EQ(Count(items, "TPlotRecTriangle", "red"), 0) << scene.DumpText;
    } else {
      EXPECT_EQ(Count(items, "TPlotRecArrow", "red"), 6) << scene.DumpText;
      EXPECT_EQ(Count(items, "TPlotRecLine", "red"), 6) << scene.DumpText;
      EXPECT_EQ(Count(items, "TPlotRecTriangle", "red"), 4) << scene.DumpText;
      for (const TDumped& item : items) {
        if (item.Kind == "TPlotRecTriangle") {
          EXPECT_NE(item.Line.find("transparent two-sided"), std::string::npos);
        }
      }
    }
  }
}

TEST(ForcesPlot3D, ResultantsOutsideTheBoundsAreDrawnAndGravityIsBlack) {
  TForces3DScene scene;
  scene.Scene.Display.FlagManager()->SetGeometryFlags({54, 55, 45, 49});
  scene.Forces.SetGravityPoint({0.5, 0.5, 0.5});
  scene.Forces.SetGravityForce({0, 0, -3});
  auto side = std::make_unique<TSFSide3D>();
  for (int k = 0; k < 6; ++k) side->SetNodes(k, scene.Nodes.Add(k, 0, 0));
  TSFSide& added = scene.Forces.SideStructure().SideList().AddSide(std::move(side));
  TEQSFSideList& part = scene.Forces.SideStructure().StraightSides().NewList();
  part.Add(added);
  part.WaterPressureForce = {1, 0, 0};
  part.WaterPressureLocation = {5, 5, 5};
  part.SoilStressForce = {0, 1, 0};
  part.SoilStressLocation = {-5, 0, 0};
  const std::vector<TDumped> items = scene.Build();
  EXPECT_EQ(Count(items, "TPlotRecArrow", "clWaterLoad"), 2) << scene.DumpText;  // resultant and total
  EXPECT_EQ(Count(items, "TPlotRecArrow", "red"), 2) << scene.DumpText;          // resultant and total
  ASSERT_EQ(Count(items, "TPlotRecArrow", "black"), 1) << scene.DumpText;
  for (const TDumped& item : items)
    if (item.Kind == "TPlotRecArrow" && item.Color == "black") {
      EXPECT_TRUE(TVrkPointRec::Distance(item.Points[1], TVrkPointRec{0.5, 0.5, 0.5}) < 1e-9) << item.Line;
      EXPECT_TRUE(TVrkPointRec::Distance(item.Points[0], TVrkPointRec{0.5, 0.5, 3.5}) < 1e-9) << item.Line;
    }
}

TEST(ForcesPlot3D, ShearDisplayDrawsTheShearTractionsInThePlane) {
  TForces3DScene scene;
  scene.Scene.Display.FlagManager()->SetGeometryFlags({52, 51});
  auto side = std::make_unique<TSFSide3D>();
  const TVrkPointRec corners[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (int k = 0; k < 6; ++k) side->SetNodes(k, scene.Nodes.Add(corners[k].X, corners[k].Y, corners[k].Z));
  TSFSide& added = scene.Forces.SideStructure().SideList().AddSide(std::move(side));
  for (int k = 0; k < 6; ++k) {
    added.Forces(k).SoilStressNormalLoadValue = 5;
    added.Forces(k).SoilStressShearLoadSValue = 2;
    added.Forces(k).SoilStressShearLoadTValue = k == 0 ? 0 : 1;
  }
  added.Forces(3).SoilStressShearLoadSValue = 0;
  added.Forces(3).SoilStressShearLoadTValue = 0;
  TEQSFSideList& part = scene.Forces.SideStructure().StraightSides().NewList();
  part.Add(added);
  const std::vector<TDumped> items = scene.Build();
  // Five nodes carry shear; the normal values are not drawn.
  ASSERT_EQ(Count(items, "TPlotRecArrow", "red"), 5) << scene.DumpText;
  const TVrkPointRec s = part.S_Axis(), t = part.T_Axis();
  for (const TDumped& item : items) {
    if (item.Kind != "TPlotRecArrow") continue;
    const TVrkPointRec tail = item.Points[1] - item.Points[0];
    EXPECT_NEAR(TVrkPointRec::Dot(tail, part.Normal()), 0, 1e-9) << item.Line;
    if (TVrkPointRec::Distance(item.Points[1], TVrkPointRec{0, 0, 0}) < 1e-9) {
      EXPECT_TRUE(TVrkPointRec::Distance(tail, 2 * s) < 1e-9) << item.Line;
    } else {
      EXPECT_TRUE(TVrkPointRec::Distance(tail, 2 * s + t) < 1e-9) << item.Line;
    }
  }
}

TEST(ForcesPlotScaling, LargestForceArrowFollowsTheMeshDiagonal) {
  // Forces of 1 to 9100 on meshes of 10 to 70: the factor is 0.03 x
  // diagonal / (0.4 x force) in 2D and 0.03 x diagonal / (0.3 x force) in
  // 3D rounded as the scale factors round: to 1, 2 or 5 times the power of
  // ten below the value, whichever is nearest in logarithms (the first on a
  // tie).
  struct TCase {
    double Diagonal, Force;
  };
  const TCase cases[] = {{10, 1}, {20, 3600}, {70, 17}, {14.1421356, 9100}};
  std::vector<double> lengths2D, lengths3D;
  for (const TCase& c : cases) {
    TForces2DScene scene;
    scene.Scene.Display.SetMeshDiagonal(c.Diagonal);
    scene.Scene.Display.ScaleFactors().SetScalingType(model::sgForcesForce, plot::stAutoScaling);
    scene.SetFlags({55, 45});
    scene.Forces.SetGravityForce({0, -c.Force, 0});
    for (const TDumped& item : scene.Build())
      if (item.Color == "clForcesGravity" && item.Kind == "TPlotRecArrow")
        lengths2D.push_back(TVrkPointRec::Distance(item.Points[0], item.Points[1]));
    TForces3DScene scene3D;
    scene3D.Scene.Display.SetMeshDiagonal(c.Diagonal);
    scene3D.Scene.Display.ScaleFactors().SetScalingType(model::sgForcesForce, plot::stAutoScaling);
    scene3D.Scene.Display.FlagManager()->SetGeometryFlags({55, 45});
    scene3D.Forces.SetGravityForce({0, 0, -c.Force});
    for (const TDumped& item : scene3D.Build())
      if (item.Color == "black" && item.Kind == "TPlotRecArrow")
        lengths3D.push_back(TVrkPointRec::Distance(item.Points[0], item.Points[1]));
  }
  ASSERT_EQ(lengths2D.size(), std::size(cases));
  ASSERT_EQ(lengths3D.size(), std::size(cases));
  std::ostringstream script;
  script.precision(17);
  script << "cases = [";
  for (const TCase& c : cases) script << "(" << c.Diagonal << ", " << c.Force << "),";
  script << R"(]
def factor(x):
    g = np.log10(x)
    e = np.floor(g)
    b = g - e
    m = min((1, 2, 5), key=lambda c: abs(np.log10(c) - b))
    return min(m * 10.0 ** e, 1e9)
for share in (0.4, 0.3):
    for d, f in cases:
        print(repr(factor(0.03 * d / (share * f)) * f))
)";
  const auto expected = test_support::RunNumpy(script.str());
  if (!expected) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not available";
  ASSERT_EQ(expected->size(), 2 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The records keep single precision.
    EXPECT_NEAR(lengths2D[i], (*expected)[i], 1e-6 * (*expected)[i]) << i;
    EXPECT_NEAR(lengths3D[i], (*expected)[std::size(cases) + i], 1e-6 * (*expected)[std::size(cases) + i]) << i;
    // Within the rounding of the target length: at worst half of it (just
    // below the next power of ten) or sqrt(2) times it (1.41 rounded to 2).
    for (const double ratio : {lengths2D[i] / (0.075 * cases[i].Diagonal), lengths3D[i] / (0.1 * cases[i].Diagonal)}) {
      EXPECT_GE(ratio, 0.5 - 1e-6) << i;
      EXPECT_LE(ratio, std::sqrt(2.0) + 1e-6) << i;
    }
  }
  // An empty body: factor 1.
  TForces2DScene empty;
  empty.Scene.Display.SetMeshDiagonal(20);
  empty.Scene.Display.ScaleFactors().SetScalingType(model::sgForcesForce, plot::stAutoScaling);
  empty.Build();
  EXPECT_EQ(empty.Scene.Display.ScaleFactors().GetScaleFactor(model::sgForcesForce), 1);
  EXPECT_EQ(empty.Scene.Display.ScaleFactors().GetScaleFactor(model::sgForcesLoad), 1);
}

}  // namespace
}  // namespace vrk::visualization::forces_plot_test
