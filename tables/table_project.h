#pragma once
// What the information trees and model tables read of an opened project.
// The application implements it for its opened projects (app/); tests
// implement it over a loaded reference project. The project outlives every
// tree and table built from it. Main thread only.

#include <string>

#include "model/definitions/data_model_enums.h"
#include "model/definitions/project_type.h"
#include "plot/plot_frame.h"

namespace vrk::files {
class TPhaseResults;
}

namespace vrk::model {
class TModel;
class TPhaseDataList;
}  // namespace vrk::model

namespace vrk::results {
class IStructuralForcesProject;
class TDataModel;
}  // namespace vrk::results

namespace vrk::visualization {
class IVisualizationProject;
class TSelectionManager;
}  // namespace vrk::visualization

namespace vrk::tables {

class ITableProject {
 public:
  virtual ~ITableProject() = default;

  // Null before a project is loaded.
  virtual results::TDataModel* DataModel() = 0;
  // The table of every saved step, loaded on first use; null when the
  // project has none.
  virtual files::TPhaseResults* PhaseResults() = 0;
  // The entity model of the current phase; null when the project has none.
  virtual model::TModel* EntityModel() = 0;
  virtual const model::TPhaseDataList* PhaseList() const = 0;
  // The project as the result views see it; null in tests without views.
  virtual visualization::IVisualizationProject* VisualizationProject() = 0;
  // What the centre lines of structural forces read of the project; null
  // when it offers none (stored centre lines are then not read).
  virtual results::IStructuralForcesProject* StructuralForcesProject() { return nullptr; }

  virtual bool Is3D() const = 0;
  virtual model::TCallType CallType() const = 0;
  virtual model::TProjectType ProjectType() const = 0;

  // The project file's name and folder as the user opened them (not the
  // working copy), e.g. "footing2d" and "/data/".
  virtual std::string HomeProjectName() const = 0;
  virtual std::string HomeProjectDirectoryName() const = 0;
  // ".v2dx" and ".v2dxdat" and the like.
  virtual std::string ProjectFileExtension() const = 0;
  virtual std::string ProjectDirectoryExtension() const = 0;
  // The folder of the opened (working) project file, with a trailing
  // delimiter.
  virtual std::string ProjectDirectoryName() const = 0;
  virtual std::string Title() const = 0;
  virtual std::string Comment() const = 0;
  // "Version a.b.c.d" of the program.
  virtual std::string Version() const = 0;
  virtual std::string ProjectTypeName() const = 0;
  // "<phase> (<phase nr>/<step>)" for calculation results; see the project.
  virtual std::string PhaseStepDescription() const = 0;
  virtual std::string CurrentProjectDescription() const = 0;
  // What the frame of a printed table page shows of the project.
  virtual plot::TPlotFrameData PlotFrameData() const = 0;
};

}  // namespace vrk::tables
