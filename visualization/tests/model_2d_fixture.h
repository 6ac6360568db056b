#pragma once
// A 2D model view for the tests of the 2D builder: a rectangle meshed with
// 6- or 15-node triangles (either diagonal), a nodal field given as a
// function of position, element and stress-point values from plain maps,
// and the display state, plot data and builder wired as the view wires
// them.

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "model/elements/soil_elem_2d.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/stress_point.h"
#include "visualization/tests/visualization_base_fakes.h"
#include "visualization/visualization_model_2d.h"

namespace vrk::visualization::model2d_test {

using base_test::TFakeProject;
using base_test::TFakeVisibility;
using base_test::TRegistryFolder;
using geometry::TVrkPointRec;

// Answers every query from the fields; a missing value is NaN.
class TFake2DResults : public IModel2DResults {
 public:
  TFake2DResults() : Elements(false) {}
  const model::TSoilElemList& SoilElements() override { return Elements; }
  double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem&, const model::TNode& node,
                                    std::int32_t, double, bool) override {
    AskedNodeTypes.insert(contourType);
    auto special = NodeValues.find(node.ID());
    if (special != NodeValues.end()) return special->second;
    return Field ? Field(node.Coord()) : NAN;
  }
  double GetSoilContourTypeData(model::TContourType, const model::TSoilElem& soilElem) override {
    auto found = ElementValues.find(&soilElem);
    return found == ElementValues.end() ? NAN : found->second;
  }
  double GetSoilStressPointContourTypeData(model::TContourType, const model::TSoilElem&,
                                           const model::TStressPoint& stressPoint, std::int32_t, double) override {
    auto found = StressPointValues.find(stressPoint.ID());
    return found == StressPointValues.end() ? NAN : found->second;
  }
  TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType, const model::TSoilElem&,
                                                   const model::TStressPoint& stressPoint, std::int32_t,
                                                   double) override {
    auto found = StressPointVectors.find(stressPoint.ID());
    return found == StressPointVectors.end() ? TVrkPointRec{NAN, NAN, NAN} : found->second;
  }
  double GetStructureNodeContourTypeData(model::TContourType, const model::TStructure&, const model::TNode&,
                                         std::int32_t) override {
    return NAN;
  }
  double GetStructureStressPointContourTypeData(model::TContourType, const model::TStructure&,
                                                const model::TStressPoint& stressPoint) override {
    auto found = StressPointValues.find(stressPoint.ID());
    return found == StressPointValues.end() ? NAN : found->second;
  }
  const TModel2DLines& Lines() override { return GeometryLines; }
  // The first element holding the point; where several do, "select"
  // chooses pairwise as a hash search would offer them.
  model::TSoilElem* FindSoilElementAt(const TVrkPointRec& point, const TSelectSoilElem& select) override {
    ++ElementSearches;
    model::TSoilElem* found = nullptr;
    for (model::TSoilElem* soilElem : Elements) {
      if (!soilElem->ContainsPoint(point, false)) continue;
      if (found == nullptr) {
        found = soilElem;
        if (!select) return found;
      } else if (model::TSoilElem* chosen = select(found, soilElem)) {
        return chosen;
      }
    }
    return found != nullptr && select ? select(found, nullptr) : found;
  }
  // The field interpolated by the element's shape functions.
  double GetSoilContourTypeDataAt(model::TContourType, const model::TSoilElem& soilElem, double xi, double eta,
                                  double zeta, std::int32_t, double, bool) override {
    const model::TShapeArray shape = soilElem.GetShapeArray(xi, eta, zeta);
    double value = 0;
    for (size_t i = 0; i < soilElem.Nodes().size(); ++i) value += shape[i] * Field(soilElem.Nodes()[i]->Coord());
    return value;
  }
  bool IsResultFiltered(model::TContourType, const model::TSoilElem& soilElem) override {
    return ResultFiltered.contains(&soilElem);
  }
  bool GetIsRodkin() override { return Rodkin; }

  model::TSoilElemList Elements;
  std::function<double(const TVrkPointRec&)> Field;
  std::map<std::int32_t, double> NodeValues;
  std::map<const model::TSoilElem*, double> ElementValues;
  std::map<std::int32_t, double> StressPointValues;
  std::map<std::int32_t, TVrkPointRec> StressPointVectors;
  std::set<const model::TSoilElem*> ResultFiltered;
  std::set<model::TContourType> AskedNodeTypes;
  int ElementSearches = 0;
  bool Rodkin = false;
  TModel2DLines GeometryLines;
};

enum class TDiagonal { Rising, Falling };

// The view of a W x H rectangle from the origin, cut into nx x ny cells of
// two triangles each. Every element has nodes of its own, placed by the
// local positions of its shape data.
struct TModel2DScene {
  TModel2DScene(int nodesPerElement, double width, double height, int nx, int ny, TDiagonal diagonal,
                model::TContourType contourType)
      : Folder("model2d"),
        Project(*Folder.Registry),
        Display(nullptr, TDisplayManProjectData{}, reports::TFlagManager::Create<reports::TFlagManager>(5, false)) {
    Project.ThreeD = false;
    Report.SetOutputType(reports::otImage);
    Report.SetScalarContour(0, contourType);
    Display.SetDisplayType(&Report);
    Display.FlagManager()->SetGeometryFlags({});
    Project.Model_.SetBounds({0, 0, 0}, {width, height, 0});
    const double dx = width / nx, dy = height / ny;
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const TVrkPointRec p00{i * dx, j * dy, 0}, p10{(i + 1) * dx, j * dy, 0};
        const TVrkPointRec p01{i * dx, (j + 1) * dy, 0}, p11{(i + 1) * dx, (j + 1) * dy, 0};
        if (diagonal == TDiagonal::Rising) {
          AddElement(nodesPerElement, p00, p10, p11);
          AddElement(nodesPerElement, p00, p11, p01);
        } else {
          AddElement(nodesPerElement, p00, p10, p01);
          AddElement(nodesPerElement, p10, p11, p01);
        }
      }
    Builder = std::make_unique<TVisualizationModel2D>(Display, Project, &Visibility, Results);
    Builder->SetPlotWorld(&Camera);
  }

  model::TSoilElem2D& AddElement(int nodesPerElement, const TVrkPointRec& c0, const TVrkPointRec& c1,
                                 const TVrkPointRec& c2) {
    const auto id = model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(static_cast<int>(Owned.size()));
    std::unique_ptr<model::TSoilElem2D> elem;
    if (nodesPerElement == 15)
      elem = std::make_unique<model::TSoilElem2D15Node>(id);
    else
      elem = std::make_unique<model::TSoilElem2D6Node>(id);
    const model::TShapeData& shape = elem->ShapeData();
    std::vector<model::TNode*> nodes;
    for (int k = 0; k < nodesPerElement; ++k) {
      const TVrkPointRec local = shape.GetShapeLocations(k);
      const TVrkPointRec p = c0 + local.X * (c1 - c0) + local.Y * (c2 - c0);
      nodes.push_back(&Project.Model_.NodeList.Add(p.X, p.Y, p.Z));
    }
    elem->SetNodes(nodes);
    elem->SetIsActive(true);
    elem->CreateStressPoints(StressPoints);
    Results.Elements.Add(elem.get());
    Owned.push_back(std::move(elem));
    return *Owned.back();
  }

  // count equal intervals over [low, high], the range fixed by the user
  // (the values found do not move it).
  void SetLegend(double low, double high, int count) {
    Display.SetMinMaxLocked(true);
    plot::TLegendData& legend = Display.LegendData();
    legend.SetMinMaxValues(low, high);
    legend.SetAutoScale(false);
    legend.SetNumberIntervals(count);
    legend.SetMinValue(low);
    legend.SetMaxValue(high);
  }

  void Build(plot::TPlotType plotType) {
    Display.SetPlotType(plotType);
    // The view empties its plot data before every full build.
    Data = std::make_unique<plot::TPlotData>();
    Builder->SetPlotData(Data.get());
    Builder->BuildPlotData();
  }

  TRegistryFolder Folder;
  TFakeProject Project;
  TFakeVisibility Visibility;
  reports::TReportInformation Report;
  TDisplayManager Display;
  std::unique_ptr<plot::TPlotData> Data;
  plot::TPlotWorld2D Camera;
  TFake2DResults Results;
  model::TStressPointList StressPoints;
  std::vector<std::unique_ptr<model::TSoilElem2D>> Owned;
  std::unique_ptr<TVisualizationModel2D> Builder;
};

}  // namespace vrk::visualization::model2d_test
