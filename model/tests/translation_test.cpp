// Which texts of the name tables pass through the translation call when the
// tables are filled, and that nothing is translated again later. The test
// environment filled the tables through a small German catalogue.
#include <gtest/gtest.h>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/tests/model_test_environment.h"
#include "runtime/translation.h"
#include "test_support/requirements.h"

namespace vrk::model {
namespace {

class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::FillRecord().CatalogueLoaded) VRK_SKIP_UNLESS_CI() << "msgfmt is not installed";
  }
};

TEST_F(TranslationTest, CaptionsAreTranslatedWhenFilled) {
  EXPECT_EQ(StructureTypeCaptions()[fsSoil], "Boden");
  EXPECT_EQ(ModelComponentCaptions()[esSoil_Tr_Front], "Boden");
  EXPECT_EQ(ContourTypeCaptions()[ctdUy], "Δu_y# (übersetzt)");
  EXPECT_EQ(ContourTypeColumnHeaders()[ctdUy], "Δu_y# (übersetzt)");
  EXPECT_EQ(ContourTypeColumnHeaders()[ctGWHead], "Kopf");
  EXPECT_EQ(CallTypeCaptions()[1], "Erzeugtes Netz");
  EXPECT_EQ(PlasticPointCaptions()[14], "Kappe + Verfestigung *");
  EXPECT_EQ(AnalysisTypeCaptions()[atPlaneStrain], "Ebener Verzerrungszustand");
  EXPECT_EQ(ScaleGroupCaptions()[sgDeformation], "Verformung");
}

TEST_F(TranslationTest, UntranslatedTextsStayAsWritten) {
  EXPECT_EQ(ContourTypeCaptions()[ctUndefined], "ctUndefined");
  EXPECT_EQ(ContourTypeCaptions()[ctSig1_0], "σ'_1#^0#");
  EXPECT_EQ(ContourTypeCaptions()[ctPorePressureRatio], "R_u#");
  EXPECT_EQ(ContourTypeColumnHeaders()[ctCalcParameter], "Calculated result");
  EXPECT_EQ(CallTypeCaptions()[7], "*** NO LONGER SUPPORTED ***");
  EXPECT_EQ(CallTypeCaptions()[8], "*** NO LONGER SUPPORTED ***");
  EXPECT_EQ(CalculationTypeNames()[calInitial], "Initial stage calculation");
  EXPECT_EQ(PlasticPointCaptions()[13], "Cap *");
  EXPECT_EQ(ContourTypeIdentifiers()[ctUx], "ctUx");
  EXPECT_EQ(StructureTypeIdentifiers()[fsSoil], "fsSoil");
  EXPECT_EQ(CrossSectionTypeIdentifiers()[cst2D], "cst2D");
  EXPECT_EQ(ScaleGroupIdentifiers()[sgDeformation], "sgDeformation");
  EXPECT_EQ(CallTypeIdentifiers()[5], "CalculationResults");
  EXPECT_EQ(GetCallTypeFromString("CalculationResults"), TCallType::CalculationResults);
  EXPECT_EQ(GetContourTypeFromIdentifier("ctUx"), ctUx);
}

// The translation happened once: with the catalogue gone the call gives
// English again, the tables keep their texts, and a second fill does
// nothing.
TEST_F(TranslationTest, TranslatedOnlyOnce) {
  EXPECT_EQ(runtime::TranslateUiText("Soil"), "Soil");
  InitializeDataModelTexts();
  EXPECT_EQ(StructureTypeCaptions()[fsSoil], "Boden");
  EXPECT_EQ(ContourTypeCaptions()[ctdUy], "Δu_y# (übersetzt)");
}

}  // namespace
}  // namespace vrk::model
