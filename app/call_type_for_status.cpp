/*
 * Turns a project's numeric disk status into the call type to open it with: a fixed answer for 2
 * and 6, a yes/no question for 3, a dialog supplied by the caller for 4, and an error message for
 * the rest.
 */
#include "app/call_type_for_status.h"

#include "files/project/project_dir.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::app {

namespace {

std::string TrStatus(std::string_view text) { return runtime::TranslateUiText(text); }

}  // namespace

model::TCallType AskCallTypeForStatus(int status, const std::string& projectFile, const TCallTypeChooser& chooser) {
  // Used in the message texts only; the chooser below still receives the path as the caller gave
  // it, prefix included.
  const std::string fileName = files::RemoveLongPathPrefix(projectFile);
  switch (status) {
    case 2: return model::TCallType::GeneratedMesh;
    case 3:
      return runtime::AskYesNo(TrStatus("The selected calculation step was not found.") + "\n" +
                                   runtime::Format(TrStatus("The file \"%s\" has probably been removed."), {fileName}) +
                                   "\n" + TrStatus("Do you want to view the generated mesh?"),
                               TrStatus("Error"))
                 ? model::TCallType::GeneratedMesh
                 : model::TCallType::Undefined;
    // Calling an empty std::function would throw std::bad_function_call, so a caller without a
    // dialog gets Undefined, the same as a cancelled one.
    case 4: return chooser ? chooser(projectFile) : model::TCallType::Undefined;
    case 6: return model::TCallType::CalculationResults;
    default:
      runtime::ShowErrorMessage(
          TrStatus("The selected calculation step was not found.") + "\n" +
              TrStatus("The mesh has not been generated for this project.") + "\n" +
              runtime::Format(TrStatus("The selected project \"%s\" cannot be opened with output."), {fileName}),
          TrStatus("Error"));
      return model::TCallType::Undefined;
  }
}

}  // namespace vrk::app
