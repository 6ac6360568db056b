// The cross-section self-check: one ten-node tetrahedron cut by horizontal,
// vertical and free planes, and the cut polygons that must result.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/self_check_registration.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "results/crosssections/cross_section_points.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"

namespace vrk::diagnostics {

namespace {

using geometry::TVrkPointRec;
using results::TCrossSectionPoints;

class TTestTetraCS : public TSelfCheckCase {
 public:
  // N1..N4 the corners, N5..N10 the mid-side nodes (N1 N2, N2 N3, N3 N1,
  // N1 N4, N2 N4, N3 N4); one element of cluster 1 with N1..N10.
  void SetUp() override {
    model::InitializeDataModelTexts();
    FDataModel = std::make_unique<results::TDataModel>(nullptr, nullptr);
    FDataModel->SetCallType(model::TCallType::CalculationResults);
    FDataModel->SetIs3D(true);
    FDataModel->GenInfo().NrNodesPerElement = 10;
    const TVrkPointRec corners[4] = {{1, -1, 1}, {2, -6, 1}, {5, -3, -1}, {3, -4, 5}};
    for (const TVrkPointRec& c : corners) FDataModel->Nodes().Add(c.X, c.Y, c.Z);
    for (const auto& [a, b] : {std::pair{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}) {
      const TVrkPointRec m = 0.5 * (corners[a] + corners[b]);
      FDataModel->Nodes().Add(m.X, m.Y, m.Z);
    }
    std::vector<model::TNode*> nodes;
    for (int i = 0; i < 10; ++i) nodes.push_back(&FDataModel->Nodes()[i]);
    model::TCluster& cluster = FDataModel->SoilSetUp().AddCluster(1);
    model::TSoilElem* element = FDataModel->SoilSetUp().CreateNewSoilElement(
        model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(1), &cluster, false, -1, false);
    element->SetNodes(nodes);
    element->SetIsActive(true);
    FDataModel->InitializeXZDiagonal();
  }
  void TearDown() override { FDataModel.reset(); }

  void TestCSNormal3Sides() { CheckBothWays({1, -4, 0}, {5, -6, 0}, 1, 3); }
  void TestCSNormal4Sides() { CheckBothWays({1, -2, 0}, {5, -4, 0}, 1, 4); }
  void TestCSHorizontal() {
    for (const double height : {2.0, -0.5, 1.0}) CheckCut(TCrossSectionPoints::CreateHorizontalCSPoints(height), 1, 3);
  }
  void TestCSPoint() {
    CheckBothWays({-1, -1, 0}, {5, -1, 0}, 0, 0);
    CheckCut(TCrossSectionPoints::CreateFreeCSPoints({0, -4, 1}, {2, -6, 1}, {2.5, -6.5, 2}), 0, 0);
  }
  void TestCSLine() { CheckBothWays({9, -5, 0}, {-3, 1, 0}, 0, 0); }
  void TestCSPartial() { CheckBothWays({3, -3, 0}, {5, -6, 0}, 0, 0); }
  void TestCSMiss() {
    CheckCut(Vertical({200, -100, 0}, {100, -200, 0}), 0, 0);
    CheckBothWays({100, -100, 0}, {200, -201, 0}, 0, 0);
  }
  void TestCSSoilElem() {
    {
      auto section = Cut(Vertical({1, -2, 0}, {5, -4, 0}));
      const results::TCrossSectionSoilElemList& list = section->CrossSectionSoilElemList();
      CheckEquals(std::int64_t{1}, list.Count(), "One element expected");
      const results::TCrossSectionSoilElem& polygon = list[0];
      CheckEquals(std::int64_t{8}, polygon.NrTriangles(), "Nr Nodes");
      CheckEquals(std::int64_t{8}, polygon.NrVisiblePoints(), "Nr Nodes");
      const TVrkPointRec expected{1.2222222222, -2.1111111111, 1};
      const results::TCrossSectionSoilElemPoint* first = polygon.GetTrianglePoint(0, 0);
      Check(first != nullptr);
      for (int i = 0; i < 3; ++i) {
        CheckEquals(expected.GetCoordinate(i), first->Coord().GetCoordinate(i), 1e-5);
        CheckEquals(expected.GetCoordinate(i), polygon.GetCornerPoint(0).Coord().GetCoordinate(i), 1e-5);
      }
    }
    auto section = Cut(Vertical({1, -4, 0}, {5, -6, 0}));
    const results::TCrossSectionSoilElemList& list = section->CrossSectionSoilElemList();
    CheckEquals(std::int64_t{1}, list.Count(), "One element expected");
    CheckEquals(std::int64_t{4}, list[0].NrTriangles(), "Nr Nodes");
    CheckEquals(std::int64_t{6}, list[0].NrVisiblePoints(), "Nr Nodes");
  }

 private:
  static TCrossSectionPoints Vertical(const TVrkPointRec& p1, const TVrkPointRec& p2) {
    return TCrossSectionPoints::CreateVerticalCSPoints(p1, p2, false);
  }
  std::unique_ptr<results::TBaseCrossSection> Cut(const TCrossSectionPoints& points) {
    auto section = results::TBaseCrossSection::CreateFromCSPoints(*FDataModel, 1, points, results::csdmSoil, nullptr);
    section->BuildCrossSectionList(1e-12);
    return section;
  }
  void CheckCut(const TCrossSectionPoints& points, int elements, int corners) {
    auto section = Cut(points);
    const results::TCrossSectionSoilElemList& list = section->CrossSectionSoilElemList();
    CheckEquals(std::int64_t{elements}, list.Count(), "One element expected");
    if (elements > 0) CheckEquals(std::int64_t{corners}, list[0].NrCornerPoints(), "Nr Nodes");
  }
  // The cut and the cut with its two points swapped.
  void CheckBothWays(const TVrkPointRec& p1, const TVrkPointRec& p2, int elements, int corners) {
    CheckCut(Vertical(p1, p2), elements, corners);
    CheckCut(Vertical(p2, p1), elements, corners);
  }

  std::unique_ptr<results::TDataModel> FDataModel;
};

}  // namespace

void RegisterCrossSectionSelfChecks(TSelfCheckRegistry& registry) {
  registry.Register<TTestTetraCS>("Test", "TTestTetraCS",
                                  {{"TestCSNormal3Sides", &TTestTetraCS::TestCSNormal3Sides},
                                   {"TestCSNormal4Sides", &TTestTetraCS::TestCSNormal4Sides},
                                   {"TestCSHorizontal", &TTestTetraCS::TestCSHorizontal},
                                   {"TestCSPoint", &TTestTetraCS::TestCSPoint},
                                   {"TestCSLine", &TTestTetraCS::TestCSLine},
                                   {"TestCSPartial", &TTestTetraCS::TestCSPartial},
                                   {"TestCSMiss", &TTestTetraCS::TestCSMiss},
                                   {"TestCSSoilElem", &TTestTetraCS::TestCSSoilElem}});
}

}  // namespace vrk::diagnostics
