// The typed query entry points of the result store: values at local
// coordinates, principal strains and directions at stress points, the
// smoothing and error flags they pass on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "model/mesh/shape_data.h"
#include "model/structures/structure.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/store/result_data.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/store_test_project.h"

namespace vrk::results::query_test {

using namespace vrk::model;

// Records every query it sees; answers node scalars with the node's X
// coordinate (or NaN for ctUtot), stress tensors with a fixed tensor.
class TRecordingProvider : public TDataProvider {
 public:
  using TDataProvider::TDataProvider;
  static inline std::vector<TDataQueryContext> Seen;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override {
    Seen.push_back(context);
    if (context.FContourType == ctUtot)
      value = std::numeric_limits<double>::quiet_NaN();
    else
      value = context.GetNode().Coord().X;
    return true;
  }
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override {
    Seen.push_back(context);
    value = context.GetNode().Coord();
    return true;
  }
  bool DoGetStressTensorData(const TDataQueryContext& context, TStressRec& value) override {
    Seen.push_back(context);
    value = TStressRec(-10, -30, -20, 0, 0, 0);
    return true;
  }
};

class ResultStoreQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDataModelTexts();
    TRecordingProvider::Seen.clear();
    for (const char* name :
         {"TAtomicSoilNodeDataProvider", "TAtomicSoilStressPointDataProvider", "TAtomicStructureNodeDataProvider"})
      RegisterDataProviderClass<TRecordingProvider>(name);
    FMesh.BuildTriangles(6, 2, 1, 1.0);
    FProject.SoilElements = FMesh.Elements.Count();
    FProject.StressPointsPerElement = 3;
    FProject.Nodes = FMesh.Nodes.Count();
    FProject.NodesPerElement = 6;
    FProject.Strain.NrStressPointsPerElement = 3;
    FProject.SetAllUnits("m", "kN");
    FStore = std::make_unique<TResultData>(FProject, nullptr, false);
  }
  void TearDown() override {
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }

  testing::TTestMesh FMesh;
  testing::TStoreTestProject FProject;
  std::unique_ptr<TResultData> FStore;
};

TEST_F(ResultStoreQueriesTest, ValueAtLocalCoordinatesIsTheShapeWeightedSum) {
  TSoilElem* element = FMesh.Elements.Items(0);
  EXPECT_EQ(FStore->GetScalarData(ctX, static_cast<TSoilElem*>(nullptr), 0.2, 0.2, 0, 0, 0.0, false), 1e-100);
  EXPECT_EQ(FStore->GetScalarData(ctX, static_cast<TStructure*>(nullptr), 0.2, 0.2, 0, stNoSmoothing), 1e-100);

  // X is linear, so the sum of the node values is the point's X.
  // At (0.2, 0.3) the first corner's weight vanishes: five nodes are asked.
  const double xi = 0.2, eta = 0.3;
  const TShapeArray shape = element->GetShapeArray(xi, eta, 0);
  double x = 0;
  std::size_t weighted = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    x += shape[i] * element->Nodes()[i]->Coord().X;
    if (std::fabs(shape[i]) >= 1e-10) ++weighted;
  }
  EXPECT_EQ(weighted, 5U);
  EXPECT_NEAR(FStore->GetScalarData(ctX, element, xi, eta, 0, 0, 0.0, true), x, 1e-12);
  ASSERT_EQ(TRecordingProvider::Seen.size(), weighted);
  EXPECT_EQ(TRecordingProvider::Seen[0].FSmoothingType, stNormalSmoothing);

  // At a corner only that node is asked.
  TRecordingProvider::Seen.clear();
  const geometry::TVrkPointRec corner = element->ShapeData().GetShapeLocations(1);
  EXPECT_EQ(FStore->GetScalarData(ctX, element, corner.X, corner.Y, 0, 0, 0.0, false), element->Nodes()[1]->Coord().X);
  ASSERT_EQ(TRecordingProvider::Seen.size(), 1U);
  EXPECT_EQ(TRecordingProvider::Seen[0].FNode, element->Nodes()[1]);
  EXPECT_EQ(TRecordingProvider::Seen[0].FSmoothingType, stNoSmoothing);

  // ctUtot has a fixed minimum of 0; a missing (NaN) value is no minimum.
  EXPECT_TRUE(std::isnan(FStore->GetScalarData(ctUtot, element, xi, eta, 0, 0, 0.0, false)));
}

TEST_F(ResultStoreQueriesTest, PrincipalStrainsComeStraightFromTheStrainBuffers) {
  UnregisterAllDataProviderClasses();  // no provider may be asked
  FStore->SetLoadedResultGroups({rgTotalDisplacements, rgTotalStrains});
  for (const TNode& node : FMesh.Nodes)
    FStore->GetVectorContourBuffer(ctUtot).SetVector(node.ID(), 0.003 * node.Coord().X, -0.001 * node.Coord().Y, 0);
  FStore->InterpolateData({rgTotalDisplacements, rgTotalStrains}, FMesh.Nodes, FMesh.Elements);
  TSoilElem* element = FMesh.Elements.Items(1);
  TStressPoint* sp = element->GetStressPoint(2);
  const TStrainRec& strain = FStore->StrainBuffer(rgTotalStrains).StressPointStrain(sp->ID());
  const geometry::TVrkPointRec eps2 = FStore->GetSoilStressPointContourTypeVector(ctEps2, element, sp, 0, 0.0);
  EXPECT_EQ(eps2.X, 0.0);
  EXPECT_EQ(eps2.Y, strain.Eps2());
  EXPECT_EQ(eps2.Z, 0.0);
  EXPECT_EQ(FStore->GetSoilStressPointContourTypeVector(ctEps1, element, sp, 0, 0.0).X, strain.Eps1());
  // Other quantities go to the (now empty) chain.
  bool flag = false;
  const geometry::TVrkPointRec other =
      FStore->GetSoilStressPointContourTypeVector(ctFlowField, element, sp, 0, 0.0, &flag);
  EXPECT_TRUE(flag);
  EXPECT_TRUE(std::isnan(other.X));
}

TEST_F(ResultStoreQueriesTest, PrincipalDirectionsAskForTheWholeTensor) {
  TSoilElem* element = FMesh.Elements.Items(0);
  TStressPoint* sp = element->GetStressPoint(0);
  const TTensor none = FStore->GetSoilStressPointContourTypeTensor(ctSigxxE, element, sp, 0, 0.0);
  EXPECT_TRUE(TRecordingProvider::Seen.empty());
  EXPECT_EQ(none.T1.X, 1.0);
  EXPECT_EQ(none.T2.Y, 1.0);
  EXPECT_EQ(none.T3.Z, 1.0);
  const TTensor directions = FStore->GetSoilStressPointContourTypeTensor(ctSigmaEffective1, element, sp, 0, 0.0);
  ASSERT_EQ(TRecordingProvider::Seen.size(), 1U);
  EXPECT_EQ(TRecordingProvider::Seen[0].FContourType, ctSig);
  EXPECT_EQ(TRecordingProvider::Seen[0].FStressPoint, sp);
  // The major compressive stress (-30) acts along Y.
  const TTensor expected = TStressRec(-10, -30, -20, 0, 0, 0).Tensor();
  EXPECT_EQ(directions.T1.Y, expected.T1.Y);
  EXPECT_NEAR(std::fabs(directions.T1.Y), 1.0, 1e-12);
}

TEST_F(ResultStoreQueriesTest, StructureQueriesPassTheirSmoothingTypeThrough) {
  TLinearStructure beam(1, 2, fsBeam);
  beam.SetNode(0, &FMesh.Nodes[0]);
  beam.SetNode(1, &FMesh.Nodes[2]);
  FStore->GetScalarData(ctX, &beam, &FMesh.Nodes[0], stSmoothingIgnoreDiscontinuities);
  ASSERT_EQ(TRecordingProvider::Seen.size(), 1U);
  EXPECT_EQ(TRecordingProvider::Seen[0].FSmoothingType, stSmoothingIgnoreDiscontinuities);
  EXPECT_EQ(TRecordingProvider::Seen[0].FStructure, &beam);
  FStore->GetStructureNodeContourTypeVector(ctXYZ, &beam, &FMesh.Nodes[0], true);
  EXPECT_EQ(TRecordingProvider::Seen[1].FSmoothingType, stNormalSmoothing);
  // Along the beam: the weighted sum of the node vectors.
  const geometry::TVrkPointRec a = FMesh.Nodes[0].Coord(), b = FMesh.Nodes[2].Coord();
  const TShapeArray shape = beam.GetShapeArray(0.25, 0, 0);
  const geometry::TVrkPointRec along = FStore->GetStructureContourTypeVector(ctXYZ, &beam, 0.25, 0, 0, false);
  EXPECT_NEAR(along.X, shape[0] * a.X + shape[1] * b.X, 1e-12);
  EXPECT_NEAR(along.Y, shape[0] * a.Y + shape[1] * b.Y, 1e-12);
}

TEST_F(ResultStoreQueriesTest, ErrorFlagIsSetAndNeverCleared) {
  TSoilElem* element = FMesh.Elements.Items(0);
  // Chain 0 (soil elements) has no provider here.
  EXPECT_THROW(FStore->GetScalarData(ctX, element), EDataProviderResultNotAvailable);
  bool flag = false;
  EXPECT_TRUE(std::isnan(FStore->GetScalarData(ctX, element, &flag)));
  EXPECT_TRUE(flag);
  EXPECT_EQ(FStore->GetScalarData(ctX, element, element->Nodes()[0], 0, 0.0, false, &flag),
            element->Nodes()[0]->Coord().X);
  EXPECT_TRUE(flag);
  EXPECT_EQ(TRecordingProvider::Seen.back().FErrorReportingMode, ermSetErrorStatus);
  FStore->GetScalarData(ctX, element, element->Nodes()[0], 4, -1.0, false);
  EXPECT_EQ(TRecordingProvider::Seen.back().FErrorReportingMode, ermRaiseException);
  EXPECT_EQ(TRecordingProvider::Seen.back().FStateParameterIndex, 4);
  EXPECT_EQ(TRecordingProvider::Seen.back().FNoStateParameterDefaultResult, -1.0);
}

}  // namespace vrk::results::query_test
