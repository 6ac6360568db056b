// What a label shows: its caption, its node's number or the result value.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/plot_annotations.h"
#include "results/data_provider_errors.h"

namespace vrk::plot {
namespace {

// Made-up addresses that stand for model objects. The fakes below only compare them; nothing lies
// behind them, so reading through one would be undefined behaviour.
const auto* kNode17 = reinterpret_cast<const model::TNode*>(0x1700);
const auto* kSoilElem = reinterpret_cast<const model::TSoilElem*>(0x2000);
const auto* kStructure = reinterpret_cast<const model::TStructure*>(0x3000);

// The fixed answers 42, 3, true and 2 are what TFakeDataModel expects to receive, so the two fakes
// must be changed together.
class TFakeDisplay : public IAnnotationDisplay {
 public:
  model::TContourType MainContourType() const override { return static_cast<model::TContourType>(42); }
  std::int32_t StateParameterIndex() const override { return 3; }
  bool UseSmoothing() const override { return true; }
  std::int32_t SmoothingType() const override { return 2; }
};

// Element 5 and structure 0 exist; values come from "FValue", or the query
// raises "not available" when FThrow is set.
class TFakeDataModel : public IAnnotationDataModel {
 public:
  // Soil elements count from 1 and structures from 0, so the tests use 5 and 0 as known numbers
  // and 6 and 1 as unknown ones.
  const model::TSoilElem* SoilElemByOneBasedIndex(std::int32_t n) const override {
    return n == 5 ? kSoilElem : nullptr;
  }
  const model::TStructure* StructureAt(std::int32_t i) const override { return i == 0 ? kStructure : nullptr; }
  double GetSoilNodeContourTypeData(model::TContourType ct, const model::TSoilElem& e, const model::TNode& n,
                                    std::int32_t stateParameterIndex, double defaultResult,
                                    bool smoothed) const override {
    // The query and its arguments are recorded before the possible throw, so a test can check them
    // in either case.
    FCall = "soil";
    FArgumentsOk =
        ct == 42 && &e == kSoilElem && &n == kNode17 && stateParameterIndex == 3 && defaultResult == 0.0 && smoothed;
    if (FThrow) throw results::EDataProviderResultNotAvailable("not available");
    return FValue;
  }
  double GetStructureNodeContourTypeData(model::TContourType ct, const model::TStructure& s, const model::TNode& n,
                                         std::int32_t smoothingType, bool) const override {
    FCall = "structure";
    FArgumentsOk = ct == 42 && &s == kStructure && &n == kNode17 && smoothingType == 2;
    if (FThrow) throw results::EDataProviderResultNotAvailable("not available");
    return FValue;
  }
  std::string UnitSymbol(model::TContourType) const override { return "kN/m²"; }
  double FValue = 0.001234;
  bool FThrow = false;
  // Mutable because the queries that record into these two members are const.
  mutable std::string FCall;
  mutable bool FArgumentsOk = false;
};

// Builds a label that owns its point. The context number 5 matches the one soil element the fake
// knows, so a result lookup without an explicit context can succeed.
std::unique_ptr<TLabelAnnotation> LabelOn(std::unique_ptr<TAnnotationPoint> point, TCaptionType type) {
  auto label = std::make_unique<TLabelAnnotation>();
  label->SetPosition(std::move(point));
  label->FCaptionType = type;
  label->FCaption = "My label";
  label->FContextID = 5;
  return label;
}

// Runs each caption type through GetDisplayedCaption. The two lambdas build a new point per case
// because the label takes ownership of it.
TEST(AnnotationCaptions, CaptionTypes) {
  const TFakeDisplay display;
  TFakeDataModel data;
  auto onNode = [] { return std::make_unique<TNodeAnnotationPoint>(kNode17, 17); };
  auto onStatic = [] { return std::make_unique<TStaticAnnotationPoint>(TVrkPointRec{1, 2, 3}); };
  struct TCase {
    const char* Name;
    std::unique_ptr<TAnnotationPoint> Point;
    TCaptionType Type;
    bool Throw;
    std::string Expected;
  };
  // A query that throws and a point off a node must both end in "Result N/A", so the exception may
  // not leave GetDisplayedCaption. The value 0.001234 is expected with four significant digits, an
  // exponent and the unit.
  TCase cases[] = {
      {"user text", onNode(), TCaptionType::ctUserDefined, false, "My label"},
      {"ID on a static point", onStatic(), TCaptionType::ctID, false, "ID N/A"},
      {"ID on node 17", onNode(), TCaptionType::ctID, false, "Node 17"},
      {"result with unit", onNode(), TCaptionType::ctResultValue, false, "1.234E-3 kN/m²"},
      {"result not available", onNode(), TCaptionType::ctResultValue, true, "Result N/A"},
      {"result off a node", onStatic(), TCaptionType::ctResultValue, false, "Result N/A"},
  };
  for (TCase& c : cases) {
    // One data model serves all cases, so the flag is set anew each time and a throwing case does
    // not affect the next.
    data.FThrow = c.Throw;
    const auto label = LabelOn(std::move(c.Point), c.Type);
    EXPECT_EQ(label->GetDisplayedCaption(data, display), c.Expected) << c.Name;
  }
}

TEST(AnnotationCaptions, ResultValueContexts) {
  const TFakeDisplay display;
  TFakeDataModel data;
  data.FValue = 12.5;
  const auto owned = LabelOn(std::make_unique<TNodeAnnotationPoint>(kNode17, 17), TCaptionType::ctResultValue);
  const TLabelAnnotation& label = *owned;
  // Without context arguments the label's own context applies, which leads to soil element 5.
  EXPECT_EQ(label.GetResultValue(data, display), 12.5);
  EXPECT_EQ(data.FCall, "soil");
  EXPECT_TRUE(data.FArgumentsOk);
  // Explicit arguments take precedence over the label's stored context and reach the structure
  // query.
  EXPECT_EQ(label.GetResultValue(data, display, TContextType::ctStructuralElement, 0), 12.5);
  EXPECT_EQ(data.FCall, "structure");
  EXPECT_TRUE(data.FArgumentsOk);
  // An unknown element or structure gives NaN, whereas a context type outside the enumeration
  // raises an error.
  EXPECT_TRUE(std::isnan(label.GetResultValue(data, display, TContextType::ctSoilElement, 6)));
  EXPECT_TRUE(std::isnan(label.GetResultValue(data, display, TContextType::ctStructuralElement, 1)));
  EXPECT_THROW(label.GetResultValue(data, display, static_cast<TContextType>(7), 0), EPlotError);
  // Caught by hand because EXPECT_THROW checks only the type, and the message must name the bad
  // number.
  try {
    label.GetDisplayedCaption(data, display, static_cast<TCaptionType>(9), TContextType::ctSoilElement, 5);
    FAIL() << "no error";
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "Invalid caption-type: 9");
  }
}

}  // namespace
}  // namespace vrk::plot
