/*
 * Keeps one view's list of structural-forces centre lines and passes additions, contour type
 * changes and stored lines on to it. The list is made in the constructor and never replaced, so
 * references to it hold as long as this object.
 */
#include "visualization/center_line_visualization_data.h"

namespace vrk::visualization {

TCenterLineVisualizationData::TCenterLineVisualizationData(objectmodel::TVrkObjectManager* objectManager,
                                                           results::IStructuralForcesProject* project)
    : FObjectManager(objectManager),
      FProject(project),
      FStructuralForcesCenterLines(std::make_unique<results::TStructuralForcesCenterLinesList>(true)) {}

TCenterLineVisualizationData::~TCenterLineVisualizationData() = default;

void TCenterLineVisualizationData::AddCenterLine(results::TStructuralForcesCenterLine* centerLine) {
  FStructuralForcesCenterLines->Add(centerLine);
}

// Reaches only the segments present at the call; a line added later is not given the type here.
void TCenterLineVisualizationData::SetContourType(model::TContourType contourType) {
  FStructuralForcesCenterLines->WalkSegments([contourType](results::TStructuralForcesSegment& segment) {
    segment.SampleEvaluator().SetContourType(contourType);
  });
}

void TCenterLineVisualizationData::LoadFromXML(const pugi::xml_node& root, bool useSmoothing) {
  // Only the object manager decides whether lines are read; the project is passed on as it is.
  if (FObjectManager == nullptr) return;
  FStructuralForcesCenterLines->LoadFromXML(root, FObjectManager, FProject, useSmoothing);
}

}  // namespace vrk::visualization
