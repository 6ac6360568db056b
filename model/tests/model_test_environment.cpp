// Fills the data-model tables once for the whole test program, the way the
// application does at start-up, and records what the enumeration registrar
// received and what the tables held before the first fill.
#include "model/tests/model_test_environment.h"

#include <gtest/gtest.h>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"

namespace vrk::model::testing {

TFillRecord& FillRecord() {
  static TFillRecord record;
  return record;
}

namespace {

class TDataModelTextsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    TFillRecord& record = FillRecord();
    record.emptyBeforeFill = CallTypeCaptions()[1].empty() && ContourTypeCaptions()[4].empty() &&
                             ContourTypeIdentifiers()[4].empty() &&
                             ContourTypeParents()[ctUx] == ctUndefined;
    SetEnumerationNamesRegistrar(
        [](std::string_view typeName, const std::vector<std::string>& names, int lastIndex) {
          FillRecord().registrations.push_back({std::string(typeName), names, lastIndex});
        });
    InitializeDataModelTexts();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TDataModelTextsEnvironment);

}  // namespace

}  // namespace vrk::model::testing
