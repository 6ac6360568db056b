// Fills the data-model tables once for the whole test program, the way the
// application does at start-up, and records what the enumeration registrar
// received and what the tables held before the first fill.
#include "model/tests/model_test_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "runtime/translation.h"

namespace vrk::model::testing {

TFillRecord& FillRecord() {
  static TFillRecord record;
  return record;
}

std::string Translated(const std::string& english, const std::string& german) {
  return FillRecord().CatalogueLoaded ? german : english;
}

namespace {

// Translations for a few texts that are translated when the tables are
// filled, and for texts that must never be translated ("NICHT" would show).
const char kCatalogue[] = R"po(msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgid "Soil"
msgstr "Boden"

msgid "Δu_y#"
msgstr "Δu_y# (übersetzt)"

msgid "Generated mesh"
msgstr "Erzeugtes Netz"

msgid "Cap + Hardening"
msgstr "Kappe + Verfestigung"

msgid "Head"
msgstr "Kopf"

msgid "Plane strain"
msgstr "Ebener Verzerrungszustand"

msgid "Deformation"
msgstr "Verformung"

msgid "ctUndefined"
msgstr "NICHT"

msgid "σ'_1#^0#"
msgstr "NICHT"

msgid "R_u#"
msgstr "NICHT"

msgid "*** NO LONGER SUPPORTED ***"
msgstr "NICHT"

msgid "Calculated result"
msgstr "NICHT"

msgid "Initial stage calculation"
msgstr "NICHT"

msgid " *"
msgstr "NICHT"

msgid "ctUx"
msgstr "NICHT"

msgid "fsSoil"
msgstr "NICHT"

msgid "cst2D"
msgstr "NICHT"

msgid "sgDeformation"
msgstr "NICHT"

msgid "CalculationResults"
msgstr "NICHT"
)po";

// Compiles the catalogue with msgfmt into a temporary folder and installs
// it; false when msgfmt is missing.
bool InstallTestCatalogue() {
  if (std::system("msgfmt --version >/dev/null 2>&1") != 0) return false;
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("vrk_model_tests_" + std::to_string(::getpid()));
  const std::filesystem::path file = runtime::TranslationCatalogueFile(directory, "de");
  std::filesystem::create_directories(file.parent_path());
  const std::filesystem::path source = directory / "de.po";
  std::ofstream(source) << kCatalogue;
  const std::string command = "msgfmt -o '" + file.string() + "' '" + source.string() + "'";
  const bool compiled = std::system(command.c_str()) == 0;
  const bool loaded = compiled && runtime::LoadTranslationLanguage(directory, "de");
  std::filesystem::remove_all(directory);
  return loaded;
}

class TDataModelTextsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    TFillRecord& record = FillRecord();
    record.EmptyBeforeFill = CallTypeCaptions()[1].empty() && ContourTypeCaptions()[4].empty() &&
                             ContourTypeIdentifiers()[4].empty() && ContourTypeParents()[ctUx] == ctUndefined;
    SetEnumerationNamesRegistrar([](std::string_view typeName, const std::vector<std::string>& names, int lastIndex) {
      FillRecord().Registrations.push_back({std::string(typeName), names, lastIndex});
    });
    record.CatalogueLoaded = InstallTestCatalogue();
    InitializeDataModelTexts();
    // The tables keep what they got: later texts are English again.
    runtime::InstallTranslationCatalogue(nullptr);
    runtime::SetTranslationActive(false);
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TDataModelTextsEnvironment);

}  // namespace

}  // namespace vrk::model::testing
