#pragma once
// The project-file and data-folder extensions of every project kind: a table
// of positions (project kind, column, material-point flag). Only the kinds
// this viewer opens have entries; row 0 holds the text "Undefined", so that
// text maps back to ptUndefined.
//
// A 3D project keeps its data beside the project file in a folder with the
// extension ".v3ddat", named as the 2D projects name theirs (".v2dxdat").

#include <string_view>

#include "model/definitions/project_type.h"

namespace vrk::files {

inline constexpr int kProjectExtensionColumns = 2;

// The entry at a table position; empty where the table has none (also for a
// position outside the table).
std::string_view ProjectTypeFileExtension(model::TProjectType projectType, int column, bool isMPM);
std::string_view ProjectTypeDirectoryExtension(model::TProjectType projectType, int column, bool isMPM);
// The first column's entries, as callers that know only kind and flag ask.
inline std::string_view ProjectTypeFileExtension(model::TProjectType projectType, bool isMPM) {
  return ProjectTypeFileExtension(projectType, 0, isMPM);
}
inline std::string_view ProjectTypeDirectoryExtension(model::TProjectType projectType, bool isMPM) {
  return ProjectTypeDirectoryExtension(projectType, 0, isMPM);
}

// A table position: project kind, column and flag.
struct TProjectExtensionPosition {
  model::TProjectType ProjectType = model::ptUndefined;
  int Column = 0;
  bool IsMPM = false;
};

// Calls "visit" for every table position in search order: project kinds 0
// to 13, then columns, then the flag (false first). "visit" answers true to
// stop; the result tells whether it stopped.
template <typename TVisit>
bool VisitProjectExtensionPositions(TVisit&& visit) {
  for (int type = 0; type < model::kProjectTypeCount; ++type)
    for (int column = 0; column < kProjectExtensionColumns; ++column)
      for (bool mpm : {false, true})
        if (visit(TProjectExtensionPosition{static_cast<model::TProjectType>(type), column, mpm})) return true;
  return false;
}

}  // namespace vrk::files
