#include "files/project/compatibility_checker.h"

#include <array>
#include <filesystem>
#include <vector>

#include "runtime/format.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/translation.h"
#include "runtime/version_info.h"

namespace vrk::files {

namespace {

struct TProductRow {
  const char* Name;
  bool Supported;
  int CurrentVersion;
  int OldestVersion;
};

constexpr std::array<TProductRow, 4> kProducts = {{
    {"Unsupported", false, -1, -1},
    {"GORVAN 2D Classic", false, -1, -1},
    {"GORVAN 2D", true, 15, 1},
    {"GORVAN 3D", true, 25, 6},
}};

constexpr const char* kViewerName = "Output";

std::string Translated(std::string_view text, runtime::TFormatArgs args) {
  return runtime::Format(runtime::TranslateUiText(text), args);
}

// The lines of a refusal joined with CR LF after each line, between the
// heading and the reference line.
std::string Refusal(const std::vector<std::string>& lines, const std::string& code) {
  std::string message = runtime::TranslateUiText("Compatibility error.") + "\r\n\r\n";
  for (const std::string& line : lines) message += line + "\r\n";
  message += "\r\n" +
             Translated(
                 "For more information, please check the Gorvan knowledge base article about Output project "
                 "compatibility (%s).",
                 {code}) +
             "\r\n";
  return message;
}

std::string NotSupported() { return Translated("This project is not supported by this version of %s.", {kViewerName}); }

std::string Older(TProductType product) {
  return Translated(
      "This project has been created using an older version of %s and is not supported by this "
      "version of %s.",
      {kProducts[product].Name, kViewerName});
}

bool DecideVersion(TProductType product, int version, bool strict, std::string_view executableFileName,
                   std::string& message) {
  message.clear();
  if (runtime::IsHiddenToggleOn("OUTPUT_VERSION_COMPATIBILITY_CHECK_ALWAYS_PASS")) return true;
  if (runtime::IsHiddenToggleOn("OUTPUT_VERSION_COMPATIBILITY_CHECK_ALWAYS_FAIL")) {
    message = Refusal({NotSupported()}, "TOGGLE");
    return false;
  }
  const TProductRow& row = kProducts[product];
  if (!row.Supported) {
    message = product == ptUnsupported ? Refusal({NotSupported()}, "UNSUPPORTED") : Refusal({Older(product)}, "LEGACY");
    return false;
  }
  const TProductType executable = TCompatibilityChecker::DetermineProductTypeOfExecutable(executableFileName);
  if (executable != ptUnsupported && executable != product) {
    message = Refusal({Translated("This project has been created using %s and is not supported by this version of %s.",
                                  {row.Name, kViewerName})},
                      "OTHER_PRODUCT");
    return false;
  }
  const int lowest = strict ? row.CurrentVersion : row.OldestVersion;
  if (version < lowest) {
    message = Refusal({Older(product)}, runtime::FormatDot("OLD_PROJECT; CODE=%d", {version}));
    return false;
  }
  if (version <= row.CurrentVersion) return true;
  message = Refusal({Translated("This project has been created using a newer version of %s and is not supported by "
                                "this version of %s.",
                                {row.Name, kViewerName})},
                    runtime::FormatDot("NEW_PROJECT; CODE=%d", {version}));
  return false;
}

std::string ExecutableNameOr(std::string_view executableFileName) {
  if (!executableFileName.empty()) return std::string(executableFileName);
  return std::filesystem::path(runtime::ExecutableFileName()).filename().string();
}

}  // namespace

TProductType TCompatibilityChecker::DetermineExecutableProductType() {
  return DetermineProductTypeOfExecutable(ExecutableNameOr({}));
}

TProductType TCompatibilityChecker::DetermineProductTypeOfExecutable(std::string_view executableFileName) {
  const std::string name = std::filesystem::path(ExecutableNameOr(executableFileName)).filename().string();
  if (name.find("2D") != std::string::npos) return pt2DX;
  if (name.find("3D") != std::string::npos) return pt3D;
  return ptUnsupported;
}

TProductType TCompatibilityChecker::ProductOfProjectType(model::TProjectType projectType) {
  switch (projectType) {
    case model::pt2DKindE: return pt2DX;
    case model::pt2DKindA:
    case model::pt2DKindB:
    case model::pt2DKindD: return pt2D;
    case model::pt3DKindD:
    case model::pt3DKindH: return pt3D;
    default: return ptUnsupported;
  }
}

std::string TCompatibilityChecker::ProductName(TProductType product) { return kProducts[product].Name; }

bool TCompatibilityChecker::Check(TProjectDir& projectDir, std::string& errorMessage,
                                  std::string_view executableFileName) {
  errorMessage.clear();
  if (runtime::IsHiddenToggleOn("OUTPUT_VERSION_COMPATIBILITY_CHECK_ALWAYS_PASS")) return true;
  TOutputProjectInformation information;
  const std::string opi = projectDir.OPI();
  if (!information.Load(opi)) {
    // The reason the file did not read follows, so that the user learns
    // what is wrong with it.
    errorMessage = Refusal(
        {NotSupported(), "", Translated("%s could not be loaded.", {RemoveLongPathPrefix(opi)}), information.LoadError},
        "OPI");
    return false;
  }
  const TProductType product = ProductOfProjectType(projectDir.ProjectType());
  std::error_code error;
  const std::string his = projectDir.WorkingFileToRead(".his");
  const std::string sis = projectDir.WorkingFileToRead(".sis");
  if (std::filesystem::exists(his, error) || std::filesystem::exists(sis, error)) {
    errorMessage = Refusal({Older(product)}, "OLD_PROJECT; CODE=CPS");
    return false;
  }
  return DecideVersion(product, information.Version, false, ExecutableNameOr(executableFileName), errorMessage);
}

bool TCompatibilityChecker::Check(const TIOCommunicationData& ioCommunicationData,
                                  std::string_view executableFileName) {
  TProductType product = ptUnsupported;
  if (ioCommunicationData.FInputProductType == model::pt3DKindD) product = pt3D;
  if (ioCommunicationData.FInputProductType == model::pt2DKindE) product = pt2DX;
  std::string discarded;
  return DecideVersion(product, ioCommunicationData.FInputCompatibilityVersion, true,
                       ExecutableNameOr(executableFileName), discarded);
}

}  // namespace vrk::files
