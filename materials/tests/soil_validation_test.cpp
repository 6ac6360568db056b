#include "materials/soil/soil_validation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/tests/soil_test_host.h"
#include "runtime/message_box.h"

namespace vrk::materials {
namespace {

using soil_test::TTestSoilHost;

struct TFinding {
  TValidateEventType Type;
  std::string Message;
  TMatPropKind Kind;
};

// Records every finding and answers from "Answers" (then true).
struct TRecordingCallback {
  std::vector<TFinding> Findings;
  std::vector<bool> Answers;
  TValidateEventFunc Func() {
    return [this](TValidateEventType type, const std::string& message, TMatPropKind kind, int indexer) {
      EXPECT_EQ(indexer, -1);
      Findings.push_back({type, message, kind});
      const std::size_t i = Findings.size() - 1;
      return i < Answers.size() ? Answers[i] : true;
    };
  }
};

TTestSoilHost ValidSoil() {
  TTestSoilHost host;
  host.Params[ppGammaUnsat].Value = 17;
  host.Params[ppGammaSat].Value = 20;
  host.Params[ppNu].Value = 0.3;
  return host;
}

TEST(SoilValidation, AValidMaterialReportsNothing) {
  TTestSoilHost host = ValidSoil();
  TRecordingCallback callback;
  bool go = true;
  EXPECT_TRUE(ValidateSoilBase(host, dsDrained, callback.Func(), go));
  EXPECT_TRUE(callback.Findings.empty());
  host.Params[ppGammaSat].Value = 17 - 1e-11;  // equal within 1e-10
  EXPECT_TRUE(ValidateSoilBase(host, dsDrained, callback.Func(), go));
}

// Numbers in the texts are written with the material layer's four digits.
TEST(SoilValidation, TextsAndOrder) {
  TTestSoilHost host = ValidSoil();
  host.Params[ppGammaSat].Value = 15;
  host.Props[ppDataSetFlow].Value = fdsUserDefined;
  host.Params[ppSres].Value = 0.9;
  host.Params[ppSsat].Value = 0.5;
  host.Props[ppUndrainedBehaviour].Value = ubManualConstantKw;
  host.Params[ppKw].Value = 0;
  host.Params[ppBiotAlpha].Value = 0;
  host.Params[ppSkemptonB].Value = 0;
  host.Params[ppNuU].Value = 0.2;
  host.Props[ppCrossPermeability].Value = cpSemiPermeable;
  host.Props[ppInterfaceStiffness].Value = isevManual;
  TRecordingCallback callback;
  bool go = true;
  EXPECT_FALSE(ValidateSoilBase(host, dsUndrainedA, callback.Func(), go));
  EXPECT_TRUE(go);
  const std::vector<TFinding> expected = {
      {veWarning,
       "The currently specified parameters indicate this may be a material with drainage type \"Undrained (A)\", "
       "but it is currently configured as \"Drained\".\r\n\r\nDo you want to modify the drainage type?",
       ppDrainage},
      {veError, "Wet weight is smaller than dry weight!\r\nEnter total soil weight for wet weight and dry weight.",
       ppGammaSat},
      {veError,
       "Residual saturation is larger than saturated degree of saturation!\r\nSpecify values such that Sres < Ssat.",
       ppSres},
      {veError, "Kw is zero!\r\nA value > 0.000 is recommended.", ppKw},
      {veError, "Biot coefficient is zero!\r\nA value 0.000 < Biot coefficient <= 1.000 is recommended.", ppBiotAlpha},
      {veError, "SkemptonB is zero!\r\nBiot coefficient is probably very small.", ppBiotAlpha},
      {veError, "vu < v'!\r\nBiot coefficient is probably very small.", ppBiotAlpha},
      {veError, "HydraulicResistance is zero!\r\nA value > 0.000 is recommended.", ppHydraulicResistance},
      {veError, "Zero interface stiffness!\r\nPlease correct.", ppInterfaceKn},
      {veError, "Zero interface stiffness!\r\nPlease correct.", ppInterfaceKs},
  };
  ASSERT_EQ(callback.Findings.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(callback.Findings[i].Type, expected[i].Type) << i;
    EXPECT_EQ(callback.Findings[i].Message, expected[i].Message) << i;
    EXPECT_EQ(callback.Findings[i].Kind, expected[i].Kind) << i;
  }
}

TEST(SoilValidation, ACallbackThatStopsEndsChecking) {
  TTestSoilHost host = ValidSoil();
  host.Props[ppUndrainedBehaviour].Value = ubManualConstantKw;
  host.Params[ppKw].Value = 0;
  host.Params[ppBiotAlpha].Value = 0;
  host.Params[ppSkemptonB].Value = 0.5;
  host.Params[ppNuU].Value = 0.4;
  TRecordingCallback callback;
  callback.Answers = {false};
  bool go = true;
  EXPECT_FALSE(ValidateSoilBase(host, dsDrained, callback.Func(), go));
  EXPECT_FALSE(go);
  ASSERT_EQ(callback.Findings.size(), 1u);
  EXPECT_EQ(callback.Findings[0].Kind, ppKw);

  // Without a callback every finding lets checking go on; errors fail.
  bool go2 = true;
  EXPECT_FALSE(ValidateSoilBase(host, dsDrained, nullptr, go2));
  EXPECT_TRUE(go2);
}

TEST(SoilValidation, WarningsFailOnlyWhenTheCallbackStops) {
  TTestSoilHost host = ValidSoil();
  host.Props[ppUndrainedBehaviour].Value = ubManualConstantKw;
  host.Params[ppKw].Value = 1e6;
  host.Params[ppBiotAlpha].Value = 1;
  host.Params[ppSkemptonB].Value = 0.999;
  host.Params[ppNuU].Value = 0.4995;
  TRecordingCallback passing;
  bool go = true;
  EXPECT_TRUE(ValidateSoilBase(host, dsDrained, passing.Func(), go));
  ASSERT_EQ(passing.Findings.size(), 2u);
  EXPECT_EQ(passing.Findings[0].Message,
            "SkemptonB > 0.9950!\r\nThe bulk modulus of water is probably too high or the bulk modulus of soil "
            "grains is too small.\r\n\r\nDo you want to modify the value?");
  EXPECT_EQ(passing.Findings[1].Message.substr(0, 13), "vu > 0.4990!\r");
  TRecordingCallback stopping;
  stopping.Answers = {false};
  bool go2 = true;
  EXPECT_FALSE(ValidateSoilBase(host, dsDrained, stopping.Func(), go2));
  EXPECT_EQ(stopping.Findings.size(), 1u);
}

TEST(SoilValidation, DrainageHintCanBeSwitchedOff) {
  TTestSoilHost host = ValidSoil();
  host.Settings.NoDrainageTypeHint = true;
  TRecordingCallback callback;
  bool go = true;
  EXPECT_TRUE(ValidateSoilBase(host, dsUndrainedC, callback.Func(), go));
  EXPECT_TRUE(callback.Findings.empty());
}

TEST(SoilValidation, PoissonRatioAdvice) {
  struct TRow {
    TDrainageSetting Drainage;
    double Nu;
    bool Warned;
  };
  const std::vector<TRow> rows = {
      {dsDrained, 0.4, false},      {dsDrained, 0.41, true},    {dsUndrainedB, 0.45, true},
      {dsUndrainedC, 0.495, false}, {dsUndrainedC, 0.45, true}, {dsNonPorous, 0.1, false},
  };
  for (const TRow& r : rows) {
    TTestSoilHost host = ValidSoil();
    host.Props[ppDrainage].Value = r.Drainage;
    host.Params[ppNu].Value = r.Nu;
    TRecordingCallback callback;
    bool go = true;
    bool result = true;
    ValidatePoissonRatio(host, callback.Func(), go, ppNu, result);
    EXPECT_EQ(callback.Findings.size(), r.Warned ? 1u : 0u) << r.Nu;
    EXPECT_TRUE(result);
    if (r.Warned) {
      EXPECT_EQ(callback.Findings[0].Message,
                r.Drainage == dsUndrainedC ? LowUndrainedPoissonAdvice() : HighEffectivePoissonAdvice());
    }
  }
  EXPECT_EQ(HighEffectivePoissonAdvice(),
            "The specified effective Poisson's ratio is too high. A value \xe2\x89\xa4 0.4000 is recommended.\r\n\r\n"
            "Do you want to change this value?");
  EXPECT_EQ(LowUndrainedPoissonAdvice(),
            "The specified undrained Poisson's ratio seems too low. A value \xe2\x89\xa5 0.4900 is recommended.\r\n\r\n"
            "Do you want to change this value?");
}

TEST(SoilValidation, DesignValueMessageBoxes) {
  runtime::TMessageBoxRecorder boxes;
  boxes.QueueAnswer(runtime::IDOK);
  boxes.QueueAnswer(runtime::IDCANCEL);
  EXPECT_FALSE(ShowDesignValueMessage(veWarning, "w", ppNu, -1));
  EXPECT_TRUE(ShowDesignValueMessage(veWarning, "w", ppNu, -1));
  EXPECT_FALSE(ShowDesignValueMessage(veError, "e", ppNu, -1));
  ASSERT_EQ(boxes.Entries().size(), 3u);
  EXPECT_EQ(boxes.Entries()[0].Caption, "Warning");
  EXPECT_EQ(boxes.Entries()[2].Caption, "Error");
  EXPECT_EQ(boxes.Entries()[2].Text, "e");
}

}  // namespace
}  // namespace vrk::materials
