#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/elements/soil_elem_2d.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/node.h"
#include "model/model_errors.h"
#include "model/structures/connectivity_smoother.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;

struct TSmootherElement {
  TNodeList Nodes;
  std::unique_ptr<TSoilElem> Elem;
  TSoilElemList List{false};

  TSmootherElement(std::unique_ptr<TSoilElem> elem, int nodeCount) : Elem(std::move(elem)) {
    std::vector<TNode*> nodes;
    for (int i = 0; i < nodeCount; ++i) nodes.push_back(&Nodes.Add(i, 0, 0));
    Elem->SetNodes(nodes);
    List.Add(Elem.get());
  }
  TNode* Node(int i) const { return Elem->Nodes()[static_cast<std::size_t>(i)]; }
};

// The weight of each corner at every node: one run per corner with a unit
// displacement there alone.
std::vector<std::vector<double>> SmootherWeights(TSmootherElement& e, bool is3D, int nodes, int corners) {
  std::vector<std::vector<double>> weights(static_cast<std::size_t>(nodes));
  for (int c = 0; c < corners; ++c) {
    TConnectivityDisplacementData data;
    data.SetConnectivityDisplacement(e.Node(c), {1, 0, 0});
    TConnectivitySmoother().Execute(data, e.List, is3D, nodes);
    for (int k = 0; k < nodes; ++k) weights[k].push_back(data.GetConnectivityDisplacement(e.Node(k)).X);
  }
  return weights;
}

TEST(ConnectivitySmootherTest, WeightsAreTheLinearShapeFunctionsAtTheNodes) {
  struct TKind {
    const char* Name;
    bool Is3D;
    int Nodes;
    int Corners;
    std::function<std::unique_ptr<TSoilElem>()> Make;
  };
  const auto id = TSoilElem::TGlobalID::CreateFromOneBasedIndex(1);
  const TKind kinds[] = {
      {"6-node triangle", false, 6, 3, [id] { return std::make_unique<TSoilElem2D6Node>(id); }},
      {"15-node triangle", false, 15, 3, [id] { return std::make_unique<TSoilElem2D15Node>(id); }},
      {"10-node tetrahedron", true, 10, 4, [id] { return std::make_unique<TSoilElem3DTetra>(id); }},
  };
  for (const TKind& kind : kinds) {
    SCOPED_TRACE(kind.Name);
    TSmootherElement e(kind.Make(), kind.Nodes);
    const auto weights = SmootherWeights(e, kind.Is3D, kind.Nodes, kind.Corners);
    // numpy solves for the barycentric (linear) coordinates of every node's
    // local position with respect to the corners' local positions.
    std::ostringstream script;
    script.precision(17);
    script << "loc = np.array([";
    for (int k = 0; k < kind.Nodes; ++k) {
      const TVrkPointRec p = e.Elem->ShapeData().GetShapeLocations(k);
      script << "[" << p.X << "," << p.Y << "," << p.Z << "],";
    }
    script << "])\n"
           << "c = " << kind.Corners << "\n"
           << "a = np.vstack([loc[:c, :c - 1].T, np.ones(c)])\n"
           << "for k in range(len(loc)):\n"
           << "    print(*np.linalg.solve(a, np.append(loc[k, :c - 1], 1.0)))\n";
    const auto expected = test_support::RunNumpy(script.str());
    if (!VRK_AVAILABLE(expected.has_value(), "python3 with numpy")) return;
    ASSERT_EQ(expected->size(), static_cast<std::size_t>(kind.Nodes * kind.Corners));
    for (int k = kind.Corners; k < kind.Nodes; ++k)
      for (int c = 0; c < kind.Corners; ++c)
        EXPECT_NEAR(weights[k][c], (*expected)[k * kind.Corners + c], 1e-12) << "node " << k << " corner " << c;
  }
}

TEST(ConnectivitySmootherTest, WhichElementsMove) {
  const auto id = TSoilElem::TGlobalID::CreateFromOneBasedIndex(1);
  {
    TSmootherElement e(std::make_unique<TSoilElem2D6Node>(id), 6);
    TConnectivityDisplacementData data;
    data.SetConnectivityDisplacement(e.Node(0), {2, 0, 0});
    TConnectivitySmoother().Execute(data, e.List, false, 6);
    EXPECT_EQ(data.GetConnectivityDisplacement(e.Node(3)).X, 1);
    EXPECT_EQ(data.GetConnectivityDisplacement(e.Node(5)).X, 1);
    EXPECT_TRUE(data.HasConnectivityDisplacement(e.Node(4)));
    EXPECT_EQ(data.GetConnectivityDisplacement(e.Node(4)).X, 0);
  }
  {
    // A displaced mid-side node among the tested ones is overwritten.
    TSmootherElement e(std::make_unique<TSoilElem3DTetra>(id), 10);
    TConnectivityDisplacementData data;
    data.SetConnectivityDisplacement(e.Node(5), {7, 7, 7});
    TConnectivitySmoother().Execute(data, e.List, true, 10);
    EXPECT_EQ(data.GetConnectivityDisplacement(e.Node(5)).X, 0);
  }
  {
    // Node 7 is not tested: the element is left alone.
    TSmootherElement e(std::make_unique<TSoilElem3DTetra>(id), 10);
    TConnectivityDisplacementData data;
    data.SetConnectivityDisplacement(e.Node(7), {7, 7, 7});
    TConnectivitySmoother().Execute(data, e.List, true, 10);
    EXPECT_EQ(data.GetConnectivityDisplacement(e.Node(7)).X, 7);
    EXPECT_FALSE(data.HasConnectivityDisplacement(e.Node(4)));
  }
}

TEST(ConnectivitySmootherTest, UnknownKindFailsOnlyWhenSomethingMoves) {
  const auto id = TSoilElem::TGlobalID::CreateFromOneBasedIndex(1);
  TSmootherElement e(std::make_unique<TSoilElem2D6Node>(id), 6);
  TConnectivityDisplacementData data;
  EXPECT_NO_THROW(TConnectivitySmoother().Execute(data, e.List, true, 6));
  data.SetConnectivityDisplacement(e.Node(0), {1, 0, 0});
  try {
    TConnectivitySmoother().Execute(data, e.List, true, 6);
    ADD_FAILURE() << "no error";
  } catch (const EModelError& error) {
    EXPECT_STREQ(error.what(), "TConnectivitySmoother.Execute: Unknown soil type");
  }
  // A 15-node kind over 6-node elements names the missing node.
  EXPECT_THROW(TConnectivitySmoother().Execute(data, e.List, false, 15), runtime::EIndexOutOfBounds);
}

}  // namespace
}  // namespace vrk::model
