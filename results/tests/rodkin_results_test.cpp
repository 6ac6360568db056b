// The in-house library results: the map from the library's result kinds to
// quantities and the providers that answer from the library or fall back to
// the ordinary ones.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "model/model_errors.h"
#include "objectmodel/hidden_toggles.h"
#include "results/store/rodkin_data_providers.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/store_test_project.h"

namespace vrk::results::rodkin_test {

using namespace vrk::model;

// One library result as the fake reports it. Size is the number of components (1, 3 or 6 for a
// usable result), and Continuity is filled in for nodal results only and left empty for the other
// places.
struct TFakeResult {
  std::string Name;
  std::uint32_t Size;
  std::string Location;
  std::string Continuity;
};

// A result set whose values encode where they were read: result index x
// 1000 + element index x 10 + local index (material points: the result
// index x 1000 + the identifier).
class TFakeResults : public IResults {
 public:
  // The order of this list matters: a result's position in it is the index the library calls take
  // and the thousands digit of the values they give back.
  explicit TFakeResults(std::vector<TFakeResult> results) : FResults(std::move(results)) {}

  // Like the other calls of the fake, this returns 0 for success and hands its answer back through
  // the reference.
  std::int32_t GetResultCount(std::uint64_t& count) override {
    count = FResults.size();
    return 0;
  }
  std::int32_t GetResultName(std::uint64_t i, std::string& name) override {
    name = FResults.at(i).Name;
    return 0;
  }
  std::int32_t GetResultDataSize(std::uint64_t i, std::uint32_t& size) override {
    size = FResults.at(i).Size;
    return 0;
  }
  std::int32_t GetResultLocation(std::uint64_t i, std::string& location) override {
    location = FResults.at(i).Location;
    return 0;
  }
  std::int32_t GetNodeResultContinuity(std::uint64_t i, std::string& continuity) override {
    continuity = FResults.at(i).Continuity;
    return 0;
  }
  std::int32_t GetNodeScalar(std::uint64_t r, std::int64_t e, std::int64_t n, double& v) override {
    v = Code(r, e, n);
    return 0;
  }
  // Each component adds another tenth, so a test can tell components apart: result 1, element 2,
  // local index 1 gives 1021, 1021.1 and 1021.2.
  std::int32_t GetNodeVector(std::uint64_t r, std::int64_t e, std::int64_t n, double* v) override {
    for (int i = 0; i < 3; ++i) v[i] = Code(r, e, n) + 0.1 * i;
    return 0;
  }
  std::int32_t GetNodeTensor(std::uint64_t r, std::int64_t e, std::int64_t n, double* v) override {
    for (int i = 0; i < 6; ++i) v[i] = Code(r, e, n) + 0.1 * i;
    return 0;
  }
  std::int32_t GetStressPointScalar(std::uint64_t r, std::int64_t e, std::int64_t s, double& v) override {
    v = Code(r, e, s);
    return 0;
  }
  // The local stress point takes the place of the local node, so both kinds of place share one
  // code.
  std::int32_t GetStressPointVector(std::uint64_t r, std::int64_t e, std::int64_t s, double* v) override {
    return GetNodeVector(r, e, s, v);
  }
  std::int32_t GetStressPointTensor(std::uint64_t r, std::int64_t e, std::int64_t s, double* v) override {
    return GetNodeTensor(r, e, s, v);
  }
  // There is no element term here: material point 7 reads 7 from result 0 and 1007 from result 1.
  std::int32_t GetMaterialPointScalar(std::uint64_t r, std::uint64_t m, double& v) override {
    v = 1000.0 * r + m;
    return 0;
  }
  // The one call of the fake that reports failure; the material-point test uses it to see how a
  // non-zero return reaches the caller.
  std::int32_t GetMaterialPointVector(std::uint64_t, std::uint64_t, double*) override { return -3; }
  std::int32_t GetMaterialPointTensor(std::uint64_t r, std::uint64_t m, double* v) override {
    for (int i = 0; i < 6; ++i) v[i] = 1000.0 * r + m;
    return 0;
  }
  // The half in x keeps a coordinate apart from a scalar result: point 7 has x 7.5, while its
  // value in result 0 is 7.
  std::int32_t GetMaterialPointCoordinates(std::uint64_t m, double& x, double& y, double& z) override {
    x = m + 0.5;
    y = -1;
    z = 2;
    return 0;
  }

 private:
  // Element 1 with local index 4 in result 0 gives 14. The code is unambiguous only while local
  // indices stay below 10: element 1 with local index 10 would read 20, the same as element 2 with
  // local index 0.
  static double Code(std::uint64_t r, std::int64_t e, std::int64_t local) {
    return 1000.0 * static_cast<double>(r) + 10.0 * static_cast<double>(e) + static_cast<double>(local);
  }
  std::vector<TFakeResult> FResults;
};

// The ordinary provider the library providers fall back to.
class TFallbackProvider : public TAtomicDataProvider {
 public:
  using TAtomicDataProvider::TAtomicDataProvider;

 protected:
  // Answers whatever the quantity with -42, which none of the library lookups in these tests
  // yields, so the value alone shows that the fallback has answered.
  bool DoGetScalarData(const TDataQueryContext&, double& value) override {
    value = -42;
    return true;
  }
};

// Binds the library provider to the fallback above, so a query the library cannot answer shows up
// as -42.
class TTestNodeProvider : public TRodkinNodeDataProvider<TFallbackProvider> {
 public:
  using TRodkinNodeDataProvider<TFallbackProvider>::TRodkinSoilProvider;
};
class TTestStressPointProvider : public TRodkinStressPointDataProvider<TFallbackProvider> {
 public:
  using TRodkinStressPointDataProvider<TFallbackProvider>::TRodkinSoilProvider;
};

// Shares a small mesh and a project among the tests. The stores are locals of the test bodies, so
// they are gone before the project is destroyed.
class RodkinResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDataModelTexts();
    // Six nodes per triangle are needed: the node test reads local node 4. The tests also take the
    // elements at positions 1 and 2.
    FMesh.BuildTriangles(6, 2, 1, 1.0);
    FProject.SetAllUnits("m", "kN");
  }
  // The setting outlives a single test, so it is cleared here. TearDown also runs when a test body
  // ends early on a fatal failure, and the next test starts without the mode.
  void TearDown() override { objectmodel::ClearHiddenSetting("MPM_MODE"); }

  // Makes a result store that answers from a fake library. The store shares ownership of the fake,
  // so nothing else has to keep it alive.
  std::unique_ptr<TResultData> Store(std::vector<TFakeResult> results, bool isMPM = false) {
    auto store = std::make_unique<TResultData>(FProject, nullptr, isMPM);
    store->SetRodkinResults(std::make_shared<TFakeResults>(std::move(results)));
    return store;
  }

  testing::TTestMesh FMesh;
  testing::TStoreTestProject FProject;
};

// The mapper returns positions in the library's own list. The two names it does not know are
// passed over without an error but still count, which is why PExcess is found at 5 and not at 3.
TEST_F(RodkinResultsTest, MapperFilesResultsByQuantityPlaceAndSize) {
  const auto library = std::make_shared<TFakeResults>(std::vector<TFakeResult>{
      {"ResultTypes.Soil.Utot", 3, "Node", "FullyContinuous"},
      {"ResultTypes.Soil.SigxxE", 1, "StressPoint", ""},
      {"ResultTypes.Soil.Sig", 6, "MaterialPoint", ""},
      {"Something.Else", 1, "Node", "Discontinuous"},
      {"ResultTypes.Soil.NoSuchQuantity", 1, "Node", "Discontinuous"},
      {"ResultTypes.Soil.PExcess", 1, "Node", "Discontinuous"},
  });
  // The true marks a material-point project, which changes how effective stress names are filed.
  const TRodkinResultTypeMapper mapper(library, true);
  // Starts at a value that is no index of this list, so a lookup that succeeds without writing its
  // result cannot pass for index 0.
  std::uint64_t index = 99;
  EXPECT_TRUE(mapper.GetRodkinResultIdx_Node(ctUtot, 3, 0, index));
  EXPECT_EQ(index, 0U);
  // Quantity and size match, but the continuity does not: 0 finds the fully continuous results and
  // 2 the discontinuous ones.
  EXPECT_FALSE(mapper.GetRodkinResultIdx_Node(ctUtot, 3, 2, index));
  // In a material-point project the effective stresses are the total ones.
  EXPECT_TRUE(mapper.GetRodkinResultIdx_StressPoint(ctSigxxT, 1, index));
  EXPECT_EQ(index, 1U);
  // The result is filed under the total stress instead of the effective one, not under both.
  EXPECT_FALSE(mapper.GetRodkinResultIdx_StressPoint(ctSigxxE, 1, index));
  EXPECT_TRUE(mapper.GetRodkinResultIdx_MPMPoint(ctSig, 9, index));  // six components filed as nine
  EXPECT_EQ(index, 2U);
  EXPECT_TRUE(mapper.GetRodkinResultIdx_Node(ctPExcess, 1, 2, index));
  EXPECT_EQ(index, 5U);
  EXPECT_EQ(mapper.ContourTypeOfResultName("Point.Coordinates.X"), ctX);
  EXPECT_EQ(mapper.ContourTypeOfResultName("ResultTypes.Soil"), ctNone);
  // Outside a material-point project the same name keeps its effective meaning.
  EXPECT_EQ(TRodkinResultTypeMapper(library, false).ContourTypeOfResultName("ResultTypes.Soil.SigxxE"), ctSigxxE);
}

// The mapper checks the whole list in its constructor, so a result it cannot file prevents the
// mapper from being made at all.
TEST_F(RodkinResultsTest, MapperRejectsWhatItCannotFile) {
  const struct {
    TFakeResult Result;
    const char* Message;
  } cases[] = {
      {{"ResultTypes.Soil.Ux", 1, "Element", ""}, "Unsupported result location: Element"},
      {{"ResultTypes.Soil.Ux", 5, "Node", "Discontinuous"}, "Unexpected rodkin result data size 5."},
      {{"ResultTypes.Soil.Ux", 1, "Node", "Smooth"}, "Unsupported nodal result continuity: Smooth"},
  };
  // Each bad result gets a mapper of its own, since the first one would otherwise hide the rest.
  // ADD_FAILURE does not leave the loop, so the later cases still run.
  for (const auto& c : cases) {
    try {
      TRodkinResultTypeMapper(std::make_shared<TFakeResults>(std::vector<TFakeResult>{c.Result}), false);
      ADD_FAILURE() << c.Message;
    } catch (const runtime::ERuntimeError& error) {
      EXPECT_STREQ(error.what(), c.Message);
    }
  }
  // Two results with the same name, size and place would compete for one entry; the mapper refuses
  // them instead of letting one replace the other.
  const std::vector<TFakeResult> twice{{"ResultTypes.Soil.Ux", 1, "StressPoint", ""},
                                       {"ResultTypes.Soil.Ux", 1, "StressPoint", ""}};
  EXPECT_THROW(TRodkinResultTypeMapper(std::make_shared<TFakeResults>(twice), false), runtime::ERuntimeError);
}

TEST_F(RodkinResultsTest, NodeProviderLooksUpByContinuityAndFallsBack) {
  auto store = Store({{"ResultTypes.Soil.PExcess", 1, "Node", "Discontinuous"},
                      {"ResultTypes.Soil.PSteady", 1, "Node", "FullyContinuous"}});
  TRootDataProvider root;
  root.Add<TTestNodeProvider>();
  TSoilElem* element = FMesh.Elements.Items(1);
  TNode* node = element->Nodes()[4];
  // The value starts at 0, so a query nobody answers differs from both a library value and -42.
  // The smoothing type is set on the finished context because InitializeRecord is not given one.
  auto ask = [&](TContourType contourType, TSoilElem* soilElem, TSmoothingType smoothing) {
    TDataQueryContext context = TDataQueryContext::InitializeRecord(store.get(), contourType, soilElem, node);
    context.FSmoothingType = smoothing;
    double value = 0;
    root.GetScalarData(context, value);
    return value;
  };
  // Smoothed, only discontinuous: from the discontinuous results (result 0,
  // element 1, local node 4).
  EXPECT_EQ(ask(ctPExcess, element, stNormalSmoothing), 14);
  // With an element known, the discontinuous result can be read without smoothing too.
  EXPECT_EQ(ask(ctPExcess, element, stNoSmoothing), 14);
  // Unsmoothed without an element: the fully continuous results only.
  EXPECT_EQ(ask(ctPExcess, nullptr, stNoSmoothing), -42);
  // Without an element the provider passes -1 as the element and the node's zero-based ID as the
  // local index: a node with ID 5 would read 1000 - 10 + 4 = 994.
  EXPECT_EQ(ask(ctPSteady, nullptr, stNoSmoothing), 1000 + 10 * -1 + (node->ID() - 1));
  // Not in the library: the ordinary provider answers.
  EXPECT_EQ(ask(ctTemperature, element, stNormalSmoothing), -42);
  // Without library results the library provider is the ordinary one.
  store->SetRodkinResults(nullptr);
  EXPECT_EQ(ask(ctPExcess, element, stNormalSmoothing), -42);
}

// The nodal result comes first in the list so that the stress is result 1: a provider that ignored
// the index would read 21 instead of 1021.
TEST_F(RodkinResultsTest, StressPointProviderReadsLocalStressPoints) {
  auto store =
      Store({{"ResultTypes.Soil.Ux", 1, "Node", "Discontinuous"}, {"ResultTypes.Soil.Sig", 6, "StressPoint", ""}});
  TRootDataProvider root;
  root.Add<TTestStressPointProvider>();
  TSoilElem* element = FMesh.Elements.Items(2);
  TStressPoint* sp = element->GetStressPoint(1);
  TStressRec stress;
  root.GetStressTensorData(TDataQueryContext::InitializeRecord(store.get(), ctSig, element, sp), stress);
  EXPECT_EQ(stress.Sxx, 1000 + 20 + 1);
  // Szx is the sixth component, so it carries 5 x 0.1 on top of 1021.
  EXPECT_DOUBLE_EQ(stress.Szx, 1021.5);
  geometry::TVrkPointRec position;
  // The library list has no coordinates, and the position still comes out as the stress point's
  // own.
  root.GetVectorData(TDataQueryContext::InitializeRecord(store.get(), ctXYZ, element, sp), position);
  EXPECT_EQ(position.X, sp->Coord().X);
}

TEST_F(RodkinResultsTest, MaterialPointProviderNeedsTheLibraryAndTheMode) {
  auto store = Store(
      {{"ResultTypes.Soil.SigxxE", 1, "MaterialPoint", ""}, {"ResultTypes.Soil.Utot", 3, "MaterialPoint", ""}}, true);
  TRootDataProvider root;
  root.Add<TAtomicMaterialPointDataProviderRodkin>();
  // Placed behind the library provider to show whether a query travels on: it would then come back
  // as -42.
  auto& after = root.Add<TFallbackProvider>();
  (void)after;
  auto ask = [&](TContourType contourType, TResultData* resultData) {
    double value = 0;
    root.GetScalarData(TDataQueryContext::InitializeRecord(resultData, contourType, TMaterialPoint{7}), value);
    return value;
  };
  // This has to run before the mode is set below: without it even the identifier, which needs no
  // library result, is refused.
  try {
    ask(ctMaterialPointID, store.get());
    FAIL() << "no exception";
  } catch (const EDataProviderExceptionWrapper& error) {
    EXPECT_NE(std::string(error.what()).find("Wrapped exception message: MPM not supported in this version"),
              std::string::npos);
  }
  objectmodel::SetHiddenSetting("MPM_MODE", true);
  EXPECT_EQ(ask(ctMaterialPointID, store.get()), 7.0);
  EXPECT_EQ(ask(ctX, store.get()), 7.5);
  EXPECT_EQ(ask(ctSigxxT, store.get()), 7.0);  // result 0 of material point 7
  // A quantity the library lacks: NaN, and the chain stops there.
  EXPECT_TRUE(std::isnan(ask(ctTemperature, store.get())));
  // A failing library call is a failure of the query.
  geometry::TVrkPointRec vector;
  // The displacement is in the library with three components, so the provider does call
  // GetMaterialPointVector, and its -3 comes out as an exception.
  EXPECT_THROW(root.GetVectorData(TDataQueryContext::InitializeRecord(store.get(), ctUtot, TMaterialPoint{7}), vector),
               EDataProviderExceptionWrapper);
  bool flag = false;
  // A material-point store that was never given library results.
  auto plain = std::make_unique<TResultData>(FProject, nullptr, true);
  TDataQueryContext noLibrary = TDataQueryContext::InitializeRecord(plain.get(), ctX, TMaterialPoint{7});
  // In this mode the failure sets the flag instead of throwing. Both the mode and the pointer must
  // be in the context before the query runs.
  noLibrary.FErrorReportingMode = ermSetErrorStatus;
  noLibrary.SetErrorStatusPointer(&flag);
  double value = 0;
  root.GetScalarData(noLibrary, value);
  EXPECT_TRUE(flag);
  try {
    // The same query in the context's initial mode throws. The text is searched for, not compared
    // whole, because the wrapper puts words of its own around it.
    ask(ctX, plain.get());
    FAIL() << "no exception";
  } catch (const EDataProviderExceptionWrapper& error) {
    EXPECT_NE(std::string(error.what()).find("Wrapped exception message: This is not a Rodkin project"),
              std::string::npos);
  }
}

}  // namespace vrk::results::rodkin_test
