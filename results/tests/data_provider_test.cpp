// The query protocol: chain order, the hint cache, the three error modes,
// derived providers asking their own chain, and the diagnostic message of a
// failed query.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "results/data_provider_errors.h"
#include "results/no_value.h"
#include "results/store/data_provider.h"
#include "results/tests/buffer_test_mesh.h"

namespace vrk::results::chain_test {

using model::TContourType;

// Answers the scalar quantities of its table, optionally only at one node,
// and counts how often it was asked.
class TTableProvider : public TDataProvider {
 public:
  using TDataProvider::TDataProvider;
  // A quantity that is not in the table counts as unanswered. Tests change the table between
  // queries to make a provider give a new value or fall silent.
  std::map<TContourType, double> Answers;
  // Zero means that the node does not matter. The nodes used in the tests have numbers from 1 up,
  // so zero cannot be mistaken for one of them.
  std::int32_t OnlyNode = 0;
  int Calls = 0;

 protected:
  // Returning false means "not mine" and sends the query on to the next provider; value is then
  // left as it was.
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override {
    // Counted before the checks, so a query that is turned down counts as well. The tests of order
    // and cache depend on this, since it shows who was asked and not only who answered.
    ++Calls;
    // With a node demanded, a query without one is turned down. The test for null has to come
    // first because the number is read through the pointer.
    if (OnlyNode != 0 && (context.FNode == nullptr || context.FNode->ID() != OnlyNode)) return false;
    const auto found = Answers.find(context.FContourType);
    if (found == Answers.end()) return false;
    value = found->second;
    return true;
  }
};

// A second class, so that the diagnostic lines tell the two apart.
class TOtherTableProvider : public TTableProvider {
 public:
  using TTableProvider::TTableProvider;
};

// ctUtot = ctUx + ctUy, each asked of the chain.
class TDerivedSumProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override {
    // The inner queries start at the head of the chain and so come back to this provider too.
    // Turning down everything but ctUtot sends them on and keeps the provider from calling itself
    // without end.
    if (context.FContourType != model::ctUtot) return false;
    // The copies differ from the query only in the quantity, so node, error mode and error flag
    // apply to the parts as well. A part that nobody answers can arrive as NaN, and the sum is
    // then NaN.
    value = GetRootScalarData(context.CreateModifiedCopy(model::ctUx)) +
            GetRootScalarData(context.CreateModifiedCopy(model::ctUy));
    return true;
  }
};

// Needs a node for every quantity.
class TNodeNeedingProvider : public TDataProvider {
 public:
  using TDataProvider::TDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override {
    // GetNode throws when the query has no node. That ends the walk with an error, unlike
    // returning false, which would let the next provider try.
    value = context.GetNode().Coord().X;
    return true;
  }
};

// Fails inside like a library call with a bad index.
class TFaultyProvider : public TDataProvider {
 public:
  using TDataProvider::TDataProvider;

 protected:
  // A standard exception and not one of the data-provider classes, so the chain has to wrap it
  // before the error modes can apply to it.
  bool DoGetScalarData(const TDataQueryContext&, double&) override { throw std::out_of_range("index 7 beyond 3"); }
};

class DataProviderChainTest : public ::testing::Test {
 protected:
  void SetUp() override { model::InitializeDataModelTexts(); }

  // Builds a query without result data or element, and with the error mode that raises exceptions.
  // Tests of the other modes change the returned copy.
  static TDataQueryContext Context(TContourType contourType, model::TNode* node = nullptr) {
    TDataQueryContext context = TDataQueryContext::InitializeRecord(nullptr, contourType);
    context.FNode = node;
    return context;
  }

  // Empty lines are kept, since the blank ones in a message are compared too: "a", a blank line
  // and "b" give three entries.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each round cuts up to the next line break and goes on just behind it. The loop ends when
    // there is no further break.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    // The rest behind the last break is added even when it is empty, so a text that ends in a
    // break gives an empty last entry, and an empty text gives one entry.
    lines.push_back(text.substr(start));
    return lines;
  }
};

TEST_F(DataProviderChainTest, InitializedContextHasNaNDefaultsAndRaises) {
  model::TNode node(5, 1, 2, 3);
  // The cast gives the null pointer its type, so the call passes an element that is absent,
  // followed by the node.
  const TDataQueryContext context =
      TDataQueryContext::InitializeRecord(nullptr, model::ctUx, static_cast<model::TSoilElem*>(nullptr), &node);
  // NaN marks "no value" in the defaults, so a caller who forgets to choose one does not get a
  // number that looks like a result.
  EXPECT_TRUE(std::isnan(context.FDefaultScalar));
  EXPECT_TRUE(std::isnan(context.FDefaultVector.Z));
  EXPECT_TRUE(std::isnan(context.FDefaultStressTensor.Szx));
  EXPECT_TRUE(std::isnan(context.FDefaultStrainTensor.Gzx));
  EXPECT_EQ(context.FErrorReportingMode, ermRaiseException);
  EXPECT_EQ(context.FNode, &node);
  EXPECT_EQ(context.FSoilElem, nullptr);
  EXPECT_EQ(context.FSmoothingType, stNoSmoothing);
  EXPECT_FALSE(context.GetErrorStatus());
  context.SetErrorStatus(true);  // no flag: nothing to write
  EXPECT_FALSE(context.GetErrorStatus());
  // Each getter has an exception class of its own, which lets a failure say what the query was
  // lacking. The plain fields can be read without this check and may be null, as FSoilElem is
  // here.
  EXPECT_THROW(context.GetSoilElem(), EDataProviderGetSoilElem);
  EXPECT_THROW(context.GetResultData(), EDataProviderGetResultData);
  EXPECT_THROW(context.GetStructure(), EDataProviderGetStructure);
  EXPECT_THROW(context.GetStressPoint(), EDataProviderGetStressPoint);
  EXPECT_EQ(&context.GetNode(), &node);
  // Only the quantity differs. The copy points to the same node and does not own it.
  const TDataQueryContext copy = context.CreateModifiedCopy(model::ctUy);
  EXPECT_EQ(copy.FContourType, model::ctUy);
  EXPECT_EQ(copy.FNode, &node);
}

TEST_F(DataProviderChainTest, FirstProviderInChainOrderAnswers) {
  TRootDataProvider root;
  auto& first = root.Add<TTableProvider>();
  auto& second = root.Add<TOtherTableProvider>();
  // Both providers know ctUx but with different values, so the value shows which of them answered.
  // Only the second knows ctUy.
  first.Answers = {{model::ctUx, 1.0}};
  second.Answers = {{model::ctUx, 2.0}, {model::ctUy, 3.0}};
  double value = 0;
  EXPECT_TRUE(root.GetScalarData(Context(model::ctUx), value));
  EXPECT_EQ(value, 1.0);
  // The walk stops at the first answer, so the second provider has not been asked so far.
  EXPECT_EQ(second.Calls, 0);
  EXPECT_TRUE(root.GetScalarData(Context(model::ctUy), value));
  EXPECT_EQ(value, 3.0);
  // Asked once for each query: it answered ctUx and turned down ctUy.
  EXPECT_EQ(first.Calls, 2);
  ASSERT_EQ(root.DataProviders().size(), 2U);
  // Add returns a reference to the object that the chain itself holds, so tests can go on changing
  // a provider after adding it.
  EXPECT_EQ(root.DataProviders()[0].get(), &first);
}

TEST_F(DataProviderChainTest, HintCacheGoesStraightToTheProviderThatAnswered) {
  for (const bool cached : {false, true}) {
    TRootDataProvider root;
    // Placed in front of the provider that knows ctUx, so a plain walk has to pass it in vain each
    // time.
    auto& other = root.Add<TOtherTableProvider>();
    auto& table = root.Add<TTableProvider>();
    other.Answers = {{model::ctUy, 1.0}};
    table.Answers = {{model::ctUx, 2.0}};
    if (cached) {
      root.SetupLocalCaching();
      root.SetupLocalCaching();  // keeps the first cache
    }
    double value = 0;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(root.GetScalarData(Context(model::ctUx), value));
    EXPECT_EQ(value, 2.0);
    // Without a cache the three queries each ask it first. With one, only the first query walks
    // the chain, and the next two go straight to the provider that answered.
    EXPECT_EQ(other.Calls, cached ? 1 : 3) << "cached " << cached;
    EXPECT_EQ(table.Calls, 3);
  }
}

TEST_F(DataProviderChainTest, HintCacheForgetsAQuantityThatTwoProvidersAnswer) {
  TRootDataProvider root;
  // Both providers answer the same quantity, but at different nodes. The cache cannot see the
  // difference, because the node is not part of its key.
  auto& atNode1 = root.Add<TTableProvider>();
  auto& atNode2 = root.Add<TOtherTableProvider>();
  atNode1.Answers = {{model::ctPExcess, 1.0}};
  atNode1.OnlyNode = 1;
  atNode2.Answers = {{model::ctPExcess, 2.0}};
  atNode2.OnlyNode = 2;
  root.SetupLocalCaching();
  model::TNode node1(1, 0, 0, 0), node2(2, 0, 0, 0);
  double value = 0;
  ASSERT_TRUE(root.GetScalarData(Context(model::ctPExcess, &node2), value));  // remembers atNode2
  EXPECT_EQ(value, 2.0);
  ASSERT_TRUE(root.GetScalarData(Context(model::ctPExcess, &node1), value));  // cached one fails: walk
  EXPECT_EQ(value, 1.0);
  // The two calls are the answer for node 2 and the failed try through the cache for node 1. The
  // walk after that stopped at the first provider, so it adds none.
  EXPECT_EQ(atNode2.Calls, 2);
  // Now ambiguous: every query walks from the first provider.
  const int before = atNode1.Calls;
  ASSERT_TRUE(root.GetScalarData(Context(model::ctPExcess, &node2), value));
  EXPECT_EQ(value, 2.0);
  // If the second provider were still remembered, the first would not be asked here at all.
  EXPECT_EQ(atNode1.Calls, before + 1);
  EXPECT_EQ(atNode2.Calls, 3);
}

TEST_F(DataProviderChainTest, HintCacheKeysOnTheContourTypeAlone) {
  TRootDataProvider root;
  auto& provider = root.Add<TTableProvider>();
  // Used without a chain, so only the bookkeeping is tested and the provider is never asked for a
  // value.
  THintBasedDataProviderCache cache;
  TDataQueryContext context = Context(model::ctUx);
  EXPECT_EQ(cache.GetDataProviderFor(context), nullptr);
  cache.Add(context, &provider);
  context.FStateParameterIndex = 4;  // not part of the key
  EXPECT_EQ(cache.GetDataProviderFor(context), &provider);
  // Adding the same provider again is no conflict, so the entry stays usable.
  cache.Add(context, &provider);
  EXPECT_EQ(cache.GetDataProviderFor(context), &provider);
  // A null pointer differs from the remembered provider and so counts as a conflict, which makes
  // the quantity ambiguous.
  cache.Add(context, nullptr);
  EXPECT_EQ(cache.GetDataProviderFor(context), nullptr);
  cache.Add(context, &provider);  // once ambiguous, always ambiguous
  EXPECT_EQ(cache.GetDataProviderFor(context), nullptr);
}

TEST_F(DataProviderChainTest, ErrorModesWhenNobodyAnswers) {
  TRootDataProvider empty;
  // Starts at a number that none of the defaults has, so a default that was not written would be
  // noticed.
  double value = 1.0;
  EXPECT_THROW(empty.GetScalarData(Context(model::ctUx), value), EDataProviderResultNotAvailable);

  TDataQueryContext returnDefault = Context(model::ctUx);
  returnDefault.FErrorReportingMode = ermReturnDefault;
  // The default is written to the result although the query returns false, so the caller has to
  // look at the return value to tell it from an answer.
  returnDefault.FDefaultScalar = -7;
  EXPECT_FALSE(empty.GetScalarData(returnDefault, value));
  EXPECT_EQ(value, -7);

  bool flag = false;
  TDataQueryContext setStatus = Context(model::ctUx);
  setStatus.FErrorReportingMode = ermSetErrorStatus;
  setStatus.SetErrorStatusPointer(&flag);
  geometry::TVrkPointRec vector{1, 2, 3};
  // The vector query follows the same modes with a default of its own. The starting values 1, 2
  // and 3 have to be overwritten with NaN.
  EXPECT_FALSE(empty.GetVectorData(setStatus, vector));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(std::isnan(vector.X) && std::isnan(vector.Y) && std::isnan(vector.Z));

  // The walk never clears the caller's flag.
  TRootDataProvider answering;
  answering.Add<TTableProvider>().Answers = {{model::ctUx, 4.0}};
  // The flag is still true from the failed query before, although this one succeeds. A caller can
  // thus run many queries with one flag and look at it once, but has to clear it before starting
  // anew.
  EXPECT_TRUE(answering.GetScalarData(setStatus, value));
  EXPECT_EQ(value, 4.0);
  EXPECT_TRUE(flag);

  TDataQueryContext invalid = Context(model::ctUx);
  invalid.FErrorReportingMode = static_cast<TErrorReportingMode>(7);
  // The handler for the narrower class comes first, because the one for the general runtime error
  // could take both and hide the difference.
  try {
    empty.GetScalarData(invalid, value);
    FAIL() << "no exception";
  } catch (const EDataProvider&) {
    FAIL() << "a bad mode is no data-provider failure";
  } catch (const runtime::ERuntimeError& error) {
    EXPECT_STREQ(error.what(), "Invalid error reporting mode: 7");
  }
}

TEST_F(DataProviderChainTest, ProviderFailuresFollowTheErrorMode) {
  // The first round fails with a data-provider error raised by the missing node, the second with a
  // foreign exception that arrives wrapped. After that both have to behave alike.
  for (const bool faulty : {false, true}) {
    TRootDataProvider root;
    if (faulty)
      root.Add<TFaultyProvider>();
    else
      root.Add<TNodeNeedingProvider>();
    double value = 0;
    // Returning the default covers only a query nobody answered.
    TDataQueryContext returnDefault = Context(model::ctX);
    // A provider that breaks is not the same as a chain that has no answer, so in this mode the
    // error still reaches the caller.
    returnDefault.FErrorReportingMode = ermReturnDefault;
    if (faulty)
      EXPECT_THROW(root.GetScalarData(returnDefault, value), EDataProviderExceptionWrapper);
    else
      EXPECT_THROW(root.GetScalarData(returnDefault, value), EDataProviderGetNode);
    // The start-up switch swallows every data-provider failure.
    returnDefault.FReturnDefaultOnAllExceptions = true;
    // Set back to a number so that the NaN seen below must have been written by this query.
    value = 0;
    EXPECT_FALSE(root.GetScalarData(returnDefault, value));
    EXPECT_TRUE(std::isnan(value));
    // The error-status mode swallows and flags.
    bool flag = false;
    TDataQueryContext setStatus = Context(model::ctX);
    setStatus.FErrorReportingMode = ermSetErrorStatus;
    setStatus.SetErrorStatusPointer(&flag);
    EXPECT_FALSE(root.GetScalarData(setStatus, value));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(std::isnan(value));
  }
}

TEST_F(DataProviderChainTest, DerivedProviderAsksItsOwnChain) {
  TRootDataProvider root;
  // The derived provider stands in front of the table it depends on. This works because its inner
  // queries go through the whole chain and not only through the providers before it.
  root.Add<TDerivedSumProvider>();
  auto& table = root.Add<TTableProvider>();
  table.Answers = {{model::ctUx, 3.0}, {model::ctUy, 4.0}};
  double value = 0;
  EXPECT_TRUE(root.GetScalarData(Context(model::ctUtot), value));
  EXPECT_EQ(value, 7.0);

  // ctUy unanswered: the inner query gives NaN and the outer one goes on.
  table.Answers.erase(model::ctUy);
  TDataQueryContext returnDefault = Context(model::ctUtot);
  returnDefault.FErrorReportingMode = ermReturnDefault;
  // True, although one part is missing: the derived provider did answer, with 3 + NaN = NaN. Under
  // this mode the return value alone does not show that a part failed.
  EXPECT_TRUE(root.GetScalarData(returnDefault, value));
  EXPECT_TRUE(std::isnan(value));

  // The inner query's copy keeps the caller's flag.
  bool flag = false;
  TDataQueryContext setStatus = Context(model::ctUtot);
  setStatus.FErrorReportingMode = ermSetErrorStatus;
  setStatus.SetErrorStatusPointer(&flag);
  // The outer query succeeds again, so the flag is the only sign besides the value that an inner
  // one found no answer.
  EXPECT_TRUE(root.GetScalarData(setStatus, value));
  EXPECT_TRUE(flag);
}

TEST_F(DataProviderChainTest, PostProcessingClampsScalarsAndKeepsNaN) {
  // ctSaturation has the fixed bounds 0 and 100.
  TRootDataProvider root;
  auto& table = root.Add<TTableProvider>();
  double value = 0;
  // Above the upper bound, so 130 comes back as 100. The provider's own table is not changed by
  // this; the limit is applied to the answer on its way out.
  table.Answers = {{model::ctSaturation, 130.0}};
  root.GetScalarData(Context(model::ctSaturation), value);
  EXPECT_EQ(value, 100.0);
  table.Answers = {{model::ctSaturation, -3.0}};
  root.GetScalarData(Context(model::ctSaturation), value);
  EXPECT_EQ(value, 0.0);
  // NaN has to pass through: turned into 0 or 100 it would look like a real saturation.
  table.Answers = {{model::ctSaturation, kNaN}};
  root.GetScalarData(Context(model::ctSaturation), value);
  EXPECT_TRUE(std::isnan(value));
}

TEST_F(DataProviderChainTest, DiagnosticMessageOfAFailedQuery) {
  testing::TTestMesh mesh;
  mesh.BuildTriangles(6, 1, 1, 1.0);
  // The second of the two triangles. Its global number is 2 although its index is 1, and the
  // message shows the global one.
  model::TSoilElem* element = mesh.Elements.Items(1);
  model::TNode node(5, 0, 0, 0);

  TRootDataProvider root;
  // The derived provider takes ctUtot and asks the chain for its parts; the second provider then
  // throws for lack of a node. The failure therefore happens two queries deep.
  root.Add<TDerivedSumProvider>();
  root.Add<TNodeNeedingProvider>();
  TDataQueryContext context = TDataQueryContext::InitializeRecord(nullptr, model::ctUtot, element);
  // Given a value other than the default, as is the smoothing below, so the settings part of the
  // message shows that it is read from the query.
  context.FStateParameterIndex = 3;
  context.FSmoothingType = stNormalSmoothing;
  try {
    double value = 0;
    root.GetScalarData(context, value);
    FAIL() << "no exception";
  } catch (const EDataProviderGetNode& error) {
    const std::string unit = "vrk::results::chain_test.";
    // The innermost query stands first in the trace and the one the caller made stands last, while
    // the headline names the caller's quantity. The provider list follows the order of the chain.
    const std::vector<std::string> expected = {
        "Data-query failed for ctUtot",
        "",
        "Stack-trace:",
        "\t" + unit + "TNodeNeedingProvider.GetData<Double>(ctUx)",
        "\t" + unit + "TDerivedSumProvider.GetData<Double>(ctUtot)",
        "",
        "Data providers:",
        "\t" + unit + "TDerivedSumProvider",
        "\t" + unit + "TNodeNeedingProvider",
        "",
        "Data context:",
        "\tvrk::model.TSoilElem2D6Node [GlobalID=2]",
        "",
        "Common settings:",
        "\tStateParameterIndex=3",
        "\tNoStateParameterDefaultResult=0.00",
        "\tUseDataSmoothing=Normal smoothing",
    };
    EXPECT_EQ(Lines(error.what()), expected);
  }

  TRootDataProvider faulty;
  faulty.Add<TFaultyProvider>();
  try {
    double value = 0;
    faulty.GetScalarData(
        TDataQueryContext::InitializeRecord(nullptr, model::ctPWater, static_cast<model::TSoilElem*>(nullptr), &node),
        value);
    FAIL() << "no exception";
  } catch (const EDataProviderExceptionWrapper& error) {
    const std::vector<std::string> lines = Lines(error.what());
    // The end of a message for a foreign exception: the usual parts, then the class and text of
    // the exception that was caught. What follows the last heading would be a trace, and here
    // there is none.
    const std::vector<std::string> expectedTail = {
        "Data context:",
        "\tvrk::model.TNode [GlobalID=5]",
        "",
        "Common settings:",
        "\tStateParameterIndex=0",
        "\tNoStateParameterDefaultResult=0.00",
        "\tUseDataSmoothing=No smoothing",
        "",
        "Wrapped exception class:   out_of_range",
        "Wrapped exception message: index 7 beyond 3",
        "",
        "Wrapped stack-trace:",
    };
    // Needed before the next check, which steps back from the end by the length of the expected
    // tail and would otherwise start before the first line.
    ASSERT_GE(lines.size(), expectedTail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expectedTail.size()), lines.end()),
              expectedTail);
    // Index 3 is the first entry of the trace, after the headline, a blank line and the heading.
    EXPECT_EQ(lines[3], "\tvrk::results::chain_test.TFaultyProvider.GetData<Double>(ctPWater)");
  }
}

TEST_F(DataProviderChainTest, SmoothingTypeTexts) {
  EXPECT_EQ(SmoothingTypeToText(stNoSmoothing), "No smoothing");
  EXPECT_EQ(SmoothingTypeToText(stNormalSmoothing), "Normal smoothing");
  EXPECT_EQ(SmoothingTypeToText(stSmoothingIgnoreDiscontinuities), "Smoothing ignoring discontinuities");
  // A number outside the known types raises an error, so it cannot end up in a message as an empty
  // text.
  EXPECT_THROW(SmoothingTypeToText(static_cast<TSmoothingType>(9)), runtime::ERuntimeError);
}

}  // namespace vrk::results::chain_test
