/*
 * Sets up a structure view in a few calls and gives its plot back as text. Nodes come from Node,
 * structures from Add and values from the maps in Results; Show then makes the builder for the
 * scene's dimension and Build fills a fresh TPlotData, which Dump and DumpLines print. Show must
 * come before Build, and Build before a dump. The model and the results can also be used without a
 * builder, as the curve data tests do.
 */
#pragma once
// Small in-memory structure views for the tests of the structure plot
// builders: structures made of nodes placed by hand, their results from
// plain maps (a missing value is NaN), and the display state, plot data
// and 2D or 3D builder wired as the structure view data wires them.

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/structures/structure.h"
#include "plot/plot_data_dump.h"
#include "reports/flag_manager.h"
#include "reports/report_information.h"
#include "visualization/structure_results.h"
#include "visualization/tests/model_2d_fixture.h"
#include "visualization/tests/visualization_base_fakes.h"
#include "visualization/visualization_structures_2d.h"
#include "visualization/visualization_structures_3d.h"

namespace vrk::visualization::structure_test {

using base_test::TFakeProject;
using base_test::TFakeVisibility;
using base_test::TRegistryFolder;
using geometry::TVrkPointRec;

// The global axes, as local axes of straight structures.
inline const TVrkPointRec kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// Most lookups are keyed by the structure's address, so an entry holds for that one object and not
// for another with the same number.
class TFakeStructureResults : public IStructureResults {
 public:
  using TNodeKey = std::tuple<const model::TStructure*, std::int32_t, model::TContourType>;

  double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                         const model::TNode& node, std::int32_t smoothingType) override {
    // Noted before the lookup, so a request counts even when no value is found. A test can read
    // the set to see which smoothing types were asked for.
    AskedSmoothing.insert(smoothingType);
    // A value set for the node wins over Field, and Field over NaN. A test can thus describe a
    // whole field by a function and override single nodes.
    const auto found = NodeValues.find({&structure, node.ID(), contourType});
    if (found != NodeValues.end()) return found->second;
    return Field ? Field(contourType, structure, node) : NAN;
  }
  TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType, const model::TStructure& structure,
                                                 const model::TNode& node, bool) override {
    const auto found = NodeVectors.find({&structure, node.ID(), contourType});
    // Unlike the scalars, a vector that was not set is zero and not NaN.
    return found == NodeVectors.end() ? TVrkPointRec{} : found->second;
  }
  double GetStructureStressPointContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                                const model::TStressPoint& stressPoint) override {
    // The id in this key is that of a stress point. The separate map keeps it from clashing with a
    // node of the same number.
    const auto found = StressPointValues.find({&structure, stressPoint.ID(), contourType});
    return found == StressPointValues.end() ? NAN : found->second;
  }
  double GetStructureContourTypeDataAt(model::TContourType contourType, const model::TStructure& structure, double xi,
                                       double, double, std::int32_t) override {
    // Linear along a two-node line from node 0 (xi = 0) to node 1.
    if (structure.NodeCount() < 2) return NAN;
    // With 2 at node 0 and 6 at node 1, xi = 0.25 gives 2 + 0.25 * 4 = 3. A NaN at either end
    // makes the result NaN, and xi is not limited to 0..1. Both lookups ask with smoothing 0, so 0
    // also lands in AskedSmoothing.
    const double a = GetStructureNodeContourTypeData(contourType, structure, *structure.GetNode(0), 0);
    const double b = GetStructureNodeContourTypeData(contourType, structure, *structure.GetNode(1), 0);
    return a + xi * (b - a);
  }
  double GetStructureContourTypeData(model::TContourType contourType, const model::TStructure& structure) override {
    const auto found = StructureValues.find({&structure, contourType});
    return found == StructureValues.end() ? NAN : found->second;
  }
  bool IsResultFiltered(model::TContourType, const model::TStructure& structure) override {
    // The filter holds for the structure as a whole, whatever the contour type.
    return Filtered.contains(&structure);
  }
  TStructureStrength GetStructureStrength(const model::TStructure& structure) override {
    const auto found = Strengths.find(&structure);
    return found == Strengths.end() ? TStructureStrength{} : found->second;
  }
  bool IsSoilMaterialElastic(const model::TStructure& structure) override {
    return ElasticSoilMaterial.contains(&structure);
  }
  bool IsInElasticSoil(const model::TStructure& structure) override { return InElasticSoil.contains(&structure); }
  // Depends on FootN alone; an entry in FootNode does not switch the foot forces on.
  bool HasFootForces() override { return !FootN.empty(); }
  // Tested with contains first, because operator[] would insert a 0 for an unknown chain and
  // HasFootForces would answer true from then on.
  double GetFootForceN(std::int32_t chainNo) override { return FootN.contains(chainNo) ? FootN[chainNo] : 0; }
  double GetFootForceS(std::int32_t) override { return 0; }
  double GetFootForceT(std::int32_t) override { return 0; }
  std::int32_t GetFootForceNodeID(std::int32_t chainNo) override {
    // -1 stands for a chain without a foot node.
    return FootNode.contains(chainNo) ? FootNode[chainNo] : -1;
  }
  std::string UnitSymbol(model::TUnitType unitType) override {
    // Every unit type other than utLinearForce reads "kN", moments included.
    return unitType == model::utLinearForce ? "kN/m" : "kN";
  }
  const TStructureNodeLists& NodeLists() override { return Lists; }
  std::pair<const model::TStructure*, const model::TStructure*> GetLinkedInterfaces(
      const model::TStructure& structure) override {
    const auto found = Linked.find(&structure);
    // Two null pointers when no interfaces were linked to the structure.
    return found == Linked.end() ? std::pair<const model::TStructure*, const model::TStructure*>{} : found->second;
  }

  std::map<TNodeKey, double> NodeValues;
  // Empty unless a test sets it, which is why it is tested before the call.
  std::function<double(model::TContourType, const model::TStructure&, const model::TNode&)> Field;
  std::map<TNodeKey, TVrkPointRec> NodeVectors;
  std::map<TNodeKey, double> StressPointValues;
  std::map<std::pair<const model::TStructure*, model::TContourType>, double> StructureValues;
  std::set<const model::TStructure*> Filtered;
  std::map<const model::TStructure*, TStructureStrength> Strengths;
  std::set<const model::TStructure*> ElasticSoilMaterial;
  std::set<const model::TStructure*> InElasticSoil;
  std::map<std::int32_t, double> FootN;
  std::map<std::int32_t, std::int32_t> FootNode;
  TStructureNodeLists Lists;
  std::map<const model::TStructure*, std::pair<const model::TStructure*, const model::TStructure*>> Linked;
  std::set<std::int32_t> AskedSmoothing;
};

// One structure view over a hand-made model.
struct TStructureScene {
  // The components and the dimension are fixed for the life of the scene; the report can be
  // replaced later with SetReport.
  TStructureScene(bool is3D, model::TContourType contourType, model::TModelComponentSet components,
                  model::TScaleGroup scaleGroup = model::sgMoment)
      : Folder(is3D ? "structures3d" : "structures2d"),
        Project(*Folder.Registry),
        Display(nullptr, TDisplayManProjectData{},
                reports::TFlagManager::Create<reports::TFlagManagerStructures>(5, is3D)),
        Components(components),
        Is3D(is3D) {
    plot::InitColorTable();
    Project.Colors.SetDefaultColors();
    Project.ThreeD = is3D;
    Display.SetMeshDiagonal(10);
    SetReport({contourType}, scaleGroup);
    // Leaves the geometry flags empty, so a test switches on just what it wants to see in the
    // dump.
    Display.FlagManager()->SetGeometryFlags({});
    // The model axes would add arrows and texts of their own.
    Display.FlagManager()->RemoveViewFlag(reports::vfAxes);
    Project.Model_.SetBounds({0, 0, 0}, {10, 10, 0});
    // Set by hand after the bounds: the 10 by 10 box has a diagonal of about 14.14, but the scene
    // works with the round 10 that Display was given above.
    Project.Model_.Diag = 10;
  }

  // The report shown: its scalar contour types (main first).
  void SetReport(const std::vector<model::TContourType>& contourTypes, model::TScaleGroup scaleGroup) {
    // Replacing the report destroys the previous one, so Display must get the new pointer at the
    // end of this method before it is used again.
    Report = std::make_unique<reports::TReportInformation>();
    Report->SetOutputType(reports::otImage);
    // The position in the list becomes the contour index, so the first type has index 0.
    for (std::size_t i = 0; i < contourTypes.size(); ++i)
      Report->SetScalarContour(static_cast<int>(i), contourTypes[i]);
    Report->SetScaleGroup(scaleGroup);
    // Display gets a raw pointer; the scene keeps the ownership.
    Display.SetDisplayType(Report.get());
  }

  // A fixed scale factor for the report's scale group.
  void SetScale(double factor) {
    // Works on the scale group of the report shown now. After SetReport with another group the
    // factor has to be set again.
    plot::TScaleFactorManager& scales = Display.ScaleFactors();
    scales.SetScalingType(Report->ScaleGroup(), plot::stManualScaling);
    scales.SetScaleFactorOfType(Report->ScaleGroup(), plot::stManualScaling, factor);
  }

  // The node belongs to the model's node list. z may be left out for 2D scenes.
  model::TNode& Node(double x, double y, double z = 0) { return Project.Model_.NodeList.Add(x, y, z); }

  // Appends a structure of the model over the nodes, with the local axes
  // given (location at the first node).
  template <class T>
  T& Add(std::unique_ptr<T> structure, const std::vector<model::TNode*>& nodes, const TVrkPointRec& axis1,
         const TVrkPointRec& axis2, const TVrkPointRec& axis3) {
    // The order of "nodes" becomes the local node numbering, on which results along the structure
    // depend: node 0 is where xi = 0.
    for (std::size_t i = 0; i < nodes.size(); ++i) structure->SetNode(static_cast<int>(i), nodes[i]);
    model::TStructureCoordSystem& axes = structure->LocalCoords();
    // front() on an empty vector is undefined, so a structure without nodes is placed at the
    // origin.
    axes.Location = nodes.empty() ? TVrkPointRec{} : nodes.front()->Coord();
    axes.Axis1 = axis1;
    axes.Axis2 = axis2;
    axes.Axis3 = axis3;
    // The model takes the structure over; the reference returned is the one to use as key in
    // Results and Visibility.
    return *Project.Model_.AddStructure(std::move(structure));
  }

  // The builder of the scene's dimension over the shown global numbers.
  void Show(const std::vector<std::int32_t>& numbers) {
    // Calling Show again makes a new builder, which has no plot data until the next Build.
    Shown = numbers;
    if (Is3D) {
      Builder3D = std::make_unique<TVisualizationStructures>(Display, Project, &Visibility, Results, Components);
      Builder3D->SetPlotWorld(&Camera3D);
      // The elements are created before Initialize, in the same order for both dimensions.
      Builder3D->CreateElementsFromStructureIndices(numbers);
      Builder3D->Initialize();
    } else {
      // The 2D builder takes Results2D as well as the structure results.
      Builder2D =
          std::make_unique<TVisualizationStructures2D>(Display, Project, &Visibility, Results2D, Results, Components);
      Builder2D->SetPlotWorld(&Camera2D);
      Builder2D->CreateElementsFromStructureIndices(numbers);
      Builder2D->Initialize();
    }
  }

  // Dereferences the builder of the scene's dimension, so Show must have run. The casts give both
  // branches the common base type.
  TVisualizationBase& Builder() const {
    return Is3D ? static_cast<TVisualizationBase&>(*Builder3D) : static_cast<TVisualizationBase&>(*Builder2D);
  }

  void Build(plot::TPlotType plotType) {
    // Set before building, so that the builder finds the new plot type in Display.
    Display.SetPlotType(plotType);
    // The old plot data is destroyed here, so records do not add up over several builds, and
    // pointers to records of an earlier build are no longer valid.
    Data = std::make_unique<plot::TPlotData>();
    Builder().SetPlotData(Data.get());
    Builder().BuildPlotData();
  }

  // The colour names the dumps use for the structure slots.
  plot::TPlotDumpOptions DumpOptions() const {
    plot::TPlotDumpOptions options;
    // The slots to be named in the dumps; a test that expects another slot by name needs its
    // number added here.
    options.ColorNames = plot::SlotColorNames(
        Project.Colors, {74, 75, 87, 76, 77, 78, 19, 52, 83, 88, 104, 125, 126, 127, 109, 110, 124, 37});
    return options;
  }
  std::string Dump(const std::vector<plot::TPlotRecLayer>& layers = {}) const {
    plot::TPlotDumpOptions options = DumpOptions();
    options.Layers = layers;
    // Data is null until the first Build.
    return plot::DumpPlotData(*Data, options);
  }
  // The lines of the dump that contain "text".
  std::vector<std::string> DumpLines(const std::string& text) const {
    std::vector<std::string> lines;
    // Searches the whole dump, over all layers. The match is a plain substring, so "1" also finds
    // a line with "10".
    std::istringstream in(Dump());
    for (std::string line; std::getline(in, line);)
      if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
  }

  // Members are built in this order, and Project needs the registry of Folder, so Folder must stay
  // first.
  TRegistryFolder Folder;
  TFakeProject Project;
  TFakeVisibility Visibility;
  std::unique_ptr<reports::TReportInformation> Report;
  // Declared after Report, to which it holds a pointer, so it is destroyed before the report is.
  TDisplayManager Display;
  TFakeStructureResults Results;
  model2d_test::TFake2DResults Results2D;
  model::TModelComponentSet Components;
  bool Is3D;
  std::vector<std::int32_t> Shown;
  plot::TPlotWorld2D Camera2D;
  plot::TPlotWorldGimbleLockZTop Camera3D;
  // The plot data and the builders come last and are therefore destroyed first, the builders
  // before the plot data, display and project they were given.
  std::unique_ptr<plot::TPlotData> Data;
  std::unique_ptr<TVisualizationStructures2D> Builder2D;
  std::unique_ptr<TVisualizationStructures> Builder3D;
};

}  // namespace vrk::visualization::structure_test
