#pragma once
// The call type a project is opened with, decided by its status on disk
// (files::TProjectDir::CheckProjectStatus): the generated mesh when the
// calculated step is missing (after asking), the call-type dialog when a
// mesh and the first phase's files exist, the results when they exist.

#include <functional>
#include <string>

#include "model/definitions/data_model_enums.h"

namespace vrk::app {

// Shows the call-type dialog for the project file; answers the chosen call
// type (Undefined when cancelled).
using TCallTypeChooser = std::function<model::TCallType(const std::string& projectFile)>;

// Status 2: generated mesh; 3: asks whether to view the generated mesh
// (generated mesh, else undefined); 4: the chooser's answer; 6: results;
// any other: undefined after an error message. The messages name the file
// without a long-path prefix.
model::TCallType AskCallTypeForStatus(int status, const std::string& projectFile, const TCallTypeChooser& chooser);

}  // namespace vrk::app
