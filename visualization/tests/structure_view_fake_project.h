/*
 * Stands in for a project when a structure view is tested without a loaded one. Model, colours,
 * selection and call type are forwarded to an embedded base fake, while results, annotation nodes
 * and present contour types come from public members that a test fills directly. The remaining
 * queries give fixed answers. A test typically creates nodes first, then adds structures that
 * point to them, and then hands the project to the code under test.
 */
#pragma once
// A structures-view project for the tests of the structure view data: the
// builders' fake project with its model and selection, the result
// catalogue, the structure results of the structure scenes and the view
// states of the model-view tests.

#include <memory>
#include <set>
#include <string>

#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "visualization/tests/model_view_fake_project.h"
#include "visualization/tests/structure_scene.h"
#include "visualization/visualization_data_structures.h"

namespace vrk::visualization::structure_test {

class TStructureViewFakeProject : public IStructureViewProject {
 public:
  // Base keeps to the registry that Folder provides, so Folder has to be constructed first. The
  // dimension flag is set in the body, after Base exists.
  explicit TStructureViewFakeProject(bool is3D) : Folder("structureview"), Base(*Folder.Registry) {
    plot::InitColorTable();
    Base.Colors.SetDefaultColors();
    Base.ThreeD = is3D;
    Base.Model_.SetBounds({0, 0, 0}, {20, 15, 0});
  }
  IVisualizationModel& Model() override { return Base.Model(); }
  const plot::TColorManager& ColorManager() const override { return Base.ColorManager(); }
  TSelectionManager* SelectionManager() override { return Base.SelectionManager(); }
  bool Is3D() const override { return Base.Is3D(); }
  bool IsMaterialPointProject() const override { return false; }
  model::TCallType CallType() const override { return Base.CallType(); }
  bool HasReactionForces() const override { return false; }
  void PrepareResultData(std::span<const model::TContourType>) override {}
  // Reports no label for any point and leaves the output string untouched.
  bool FindCurvePointLabel(const model::TNodeStressPoint&, model::TCurvePointCalcOrigin, std::string&) const override {
    return false;
  }
  const reports::TReportInformationList& ReportCatalogue() const override {
    return reports::OutputReportInfoManager()->ReportInformationList();
  }
  TDisplayManProjectData DisplayProjectData() const override {
    TDisplayManProjectData data;
    data.ProjectType = Base.ThreeD ? model::pt3DKindA : model::pt2DKindA;
    data.CallType = model::TCallType::CalculationResults;
    // The diagonal of the 20 by 15 bounds set in the constructor: sqrt(400 + 225) = 25. Change
    // both together.
    data.MeshDiagonal = 25;
    return data;
  }
  std::unique_ptr<reports::TFlagManager> CreateFlagManager() override {
    return reports::TFlagManager::Create<reports::TFlagManager>(5, Base.ThreeD);
  }
  std::unique_ptr<plot::IVisibilityStates> CreateVisibilityStates() override {
    return std::make_unique<viewdata_test::TViewDataStates>();
  }
  const plot::IAnnotationNodeList& AnnotationNodes() const override { return Nodes; }
  std::string UnitText(model::TContourType contourType, std::int32_t) const override {
    return contourType == model::ctX ? "m" : "kN/m";
  }
  std::string UnitTypeText(model::TUnitType unitType) const override {
    return unitType == model::utTotalDischarge ? "m^3/day/m#" : "";
  }
  IModel2DResults& Model2DResults() override { return Results2D; }
  IModel3DResults& Model3DResults() override { return Results3D; }
  std::string CallTypeName() const override { return "Calculation results"; }
  std::string PhaseStepDescription() const override { return PhaseStep; }
  IStructureResults& StructureResults() override { return Results; }
  bool IsContourTypePresent(model::TContourType contourType) override { return Present.contains(contourType); }
  bool IsAxisymmetric() const override { return Axisymmetric; }
  // The value is the node's own x, whatever the contour type or last argument, so a node at x = 8
  // yields 8.
  double SoilNodeValue(model::TContourType, const model::TNode& node, std::int32_t) override { return node.Coord().X; }

  model::TNode& Node(double x, double y, double z = 0) { return Base.Model_.NodeList.Add(x, y, z); }
  // Node i of the list becomes local node i. The list must not be empty, because its first node
  // gives the axes their origin. The axes stay global even for an inclined structure. Ownership
  // moves to the model, and the returned reference points to the object held there.
  template <class T>
  T& Add(std::unique_ptr<T> structure, const std::vector<model::TNode*>& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i) structure->SetNode(static_cast<int>(i), nodes[i]);
    model::TStructureCoordSystem& axes = structure->LocalCoords();
    axes.Location = nodes.front()->Coord();
    axes.Axis1 = kX;
    axes.Axis2 = kY;
    axes.Axis3 = kZ;
    return *Base.Model_.AddStructure(std::move(structure));
  }

  // Members are constructed in declaration order, so this must stay above Base.
  base_test::TRegistryFolder Folder;
  base_test::TFakeProject Base;
  viewdata_test::TViewDataNodes Nodes;
  model2d_test::TFake2DResults Results2D;
  viewdata_test::TViewData3DResults Results3D;
  TFakeStructureResults Results;
  // Empty at first, so every contour type counts as absent until a test inserts it.
  std::set<model::TContourType> Present;
  std::string PhaseStep = "Phase_2 [Phase_2], Step 3";
  bool Axisymmetric = false;
};

}  // namespace vrk::visualization::structure_test
