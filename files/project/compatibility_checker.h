#pragma once
// Whether this viewer may open a project: each product's viewer reads only
// projects written by a range of versions of its own input program. A
// refusal comes with a message of lines ending in CR LF that starts with
// "Compatibility error." and ends with a reference line naming a code
// ("OTHER_PRODUCT", "OLD_PROJECT; CODE=5", ...). Nothing here raises.

#include <string>
#include <string_view>

#include "files/project/output_project_information.h"
#include "files/project/project_dir.h"

namespace vrk::files {

enum TProductType { ptUnsupported, pt2D, pt2DX, pt3D };

class TCompatibilityChecker {
 public:
  // From the running executable's file name: "2D" in it (case-sensitive)
  // gives pt2DX, else "3D" pt3D, else ptUnsupported.
  static TProductType DetermineExecutableProductType();
  static TProductType DetermineProductTypeOfExecutable(std::string_view executableFileName);
  // The product a project kind belongs to.
  static TProductType ProductOfProjectType(model::TProjectType projectType);
  static std::string ProductName(TProductType product);

  // May this viewer open the directory's project? On refusal the reason is
  // in "errorMessage" (empty on success). "executableFileName" names the
  // program deciding; empty: the running executable.
  static bool Check(TProjectDir& projectDir, std::string& errorMessage, std::string_view executableFileName = {});
  // The same decision for a project announced by the input program: its
  // version must be exactly the product's current one.
  static bool Check(const TIOCommunicationData& ioCommunicationData, std::string_view executableFileName = {});
};

}  // namespace vrk::files
