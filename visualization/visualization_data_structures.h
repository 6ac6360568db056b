#pragma once
// The view data of structure result views (view kind 2): which structures
// the view shows (their global numbers, in the order they were chosen,
// repeats kept) and the model components they belong to, the display state
// of structure views (TDisplayManagerStructures), and the 2D or 3D
// structure builder. A new view takes both from the project's selection
// when they are not given: the structures of the selected elements, else
// every structure of the selected kinds.
//
// Besides the inherited title lines the view may show the realised and
// total contraction of the tunnel its 2D plates line, and the total
// discharge through the interfaces it shows. It offers the filters of its
// plot type (TStructureViewFilter) and writes the shown structures into
// stored views ("Structures" with one "StrId" each).
//
// A stored number that names no structure of the model stays stored; the
// titles, filters and the discharge leave it out, as the builders do.
//
// The project (IStructureViewProject) is borrowed and must outlive the view
// data. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/definitions/data_model_types.h"
#include "visualization/display_manager_structures.h"
#include "visualization/structure_results.h"
#include "visualization/visualization_data_model.h"

namespace vrk::visualization {

inline constexpr int kStructureViewKind = 2;

// What a structure view needs of its project besides a model view's needs.
class IStructureViewProject : public IModelViewProject {
 public:
  virtual IStructureResults& StructureResults() = 0;
  // The step's results hold the quantity (the envelopes are offered only
  // then).
  virtual bool IsContourTypePresent(model::TContourType contourType) = 0;
  virtual bool IsAxisymmetric() const = 0;
  // The value of a soil quantity at a node, whatever element (NaN where
  // the results have none).
  virtual double SoilNodeValue(model::TContourType contourType, const model::TNode& node,
                               std::int32_t stateParameterIndex) = 0;
};

// One filter the view offers: a coordinates filter (a box) or a value
// filter (a range), and the function of the view that applies it.
struct TStructureViewFilter {
  enum class TKind : std::uint8_t { fkCoordinates, fkValue };
  enum class TFunction : std::uint8_t {
    FilterStructuresByBounds,
    FilterNodesByCoordinate,
    FilterNodesByValue,
    FilterStressPointsByCoordinate,
    FilterStressPointsByValue,
    FilterStructuresByValueRange,
    FilterStructuresByValue
  };
  TKind Kind = TKind::fkCoordinates;
  TFunction Function = TFunction::FilterStructuresByBounds;
  TFilterWholeOrOne WholeOrOne = TFilterWholeOrOne::fwoWhole;
  TFilterStartPos StartPos = TFilterStartPos::fspKeepOldResults;
  TFilterEnableDisable EnableDisable = TFilterEnableDisable::fedDisable;
  // Coordinates filter: the model's bounds, its dimension, the texts of
  // its minimum and maximum (the length unit).
  geometry::TVrkPointRec BoundsLow;
  geometry::TVrkPointRec BoundsHigh;
  bool Is3D = false;
  std::string MinText;
  std::string MaxText;
  // Value filter: the quantity's title.
  std::string FilterTypeText;
  // What the user set up: the box and the value range the tests keep to.
  geometry::TVrkPointRec Low;
  geometry::TVrkPointRec High;
  double MinValue = 0;
  double MaxValue = 0;

  // A point inside the box (its 3D or plane part).
  bool FilterCoordinate(const geometry::TVrkPointRec& p) const;
  // A box that lies inside the box; "whole" asks for all of it, otherwise
  // any overlap does.
  bool FilterCoordinates(const geometry::TVrkPointRec& low, const geometry::TVrkPointRec& high) const;
  bool FilterValue(double value) const { return value >= MinValue && value <= MaxValue; }
  // A range within (whole) or overlapping the filter's.
  bool FilterValues(double low, double high) const;
};

// Sets what the view's filters change: the filter state of nodes and
// stress points and the visibility of structures. The view's visibility
// states implement it (IEntityVisibilityEditor and the filter states);
// every call sequence of one filter runs in one update bracket.
class IStructureFilterTarget {
 public:
  virtual ~IStructureFilterTarget() = default;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate(bool notify) = 0;
  virtual bool GetFilterState(const model::TNode& node) const = 0;
  virtual void SetFilterState(const model::TNode& node, bool state) = 0;
  virtual bool GetFilterState(const model::TStressPoint& stressPoint) const = 0;
  virtual void SetFilterState(const model::TStressPoint& stressPoint, bool state) = 0;
  virtual bool GetVisibility(const model::TStructure& structure) const = 0;
  virtual void SetVisibility(const model::TStructure& structure, bool visible) = 0;
};

class TVisualizationDataStructures : public TVisualizationData {
 public:
  // "structureTypes" empty: the kinds of the project's selected elements;
  // "structureIndices" null: the structures of the selected elements, else
  // every structure of those kinds.
  TVisualizationDataStructures(IStructureViewProject& project, const TDisplayManager* displayManager,
                               model::TModelComponentSet structureTypes,
                               const std::vector<std::int32_t>* structureIndices);
  // An empty view for reading a stored view: "project" must be a structure
  // view project (std::invalid_argument otherwise).
  explicit TVisualizationDataStructures(IVisualizationProject* project);

  IStructureViewProject& StructureProject() const { return *FStructureProject; }
  TDisplayManagerStructures& StructuresDisplayManager() const;
  const std::vector<std::int32_t>& StructureIndices() const { return FStructureIndices; }
  model::TModelComponentSet StructureTypes() const { return FStructureTypes; }
  // The shown numbers that name structures of the model, in order.
  std::vector<const model::TStructure*> ShownStructures() const;

  // The inherited state (the display state with the view's component kinds
  // as "StructureTypes", bit n for kind n), then "Structures" with one
  // "StrId" per number.
  void SaveToXML(pugi::xml_node root) const override;
  // The inherited state; the kinds of the display state read; the numbers
  // of every "StrId" of every "Structures" child, in document order.
  void LoadFromXML(const pugi::xml_node& root) override;
  // The inherited lines, the tunnel contraction and the total discharge.
  TTitleTextArray DetermineTitleText() override;
  // "<call type>, <structure names>, [<phase and step>, ]<title>".
  std::string GetDescription() const override;
  void SwitchProjectManager(IVisualizationProject* projectManager) override;

  // The captions of the view's component kinds, ", " between them.
  std::string GetStructureNames() const;
  // The shown interfaces, in the order of the numbers (none unless the view
  // shows interfaces).
  std::vector<const model::TStructure*> GetSelectedInterfaces() const;
  // The discharge through the shown interfaces as one chain (0 for none).
  virtual double CalculateTotalDischarge();
  // Only a 3D view whose builder can draw one.
  virtual bool CanDisplayScanline() const;

  // The filters of the current plot type; none for the connectivity plot
  // and plastic points.
  std::vector<TStructureViewFilter> GetFilters() const;
  // Applies one of the view's filters; nothing without a target.
  void ApplyFilter(const TStructureViewFilter& filter);
  // What the filters change (the view's visibility states when they can);
  // null: the filters change nothing.
  void SetFilterTarget(IStructureFilterTarget* target) { FFilterTarget = target; }

 protected:
  // Makes the display state of a kind of structure view from the view's
  // resolved component kinds.
  using TStructuresDisplayFactory =
      std::function<std::unique_ptr<TDisplayManagerStructures>(model::TModelComponentSet structureTypes)>;
  // For kinds with a display state and builder of their own: the subclass
  // makes its builder (CreateVisualization) once it is complete.
  TVisualizationDataStructures(IStructureViewProject& project, const TDisplayManager* displayManager,
                               model::TModelComponentSet structureTypes,
                               const std::vector<std::int32_t>* structureIndices,
                               const TStructuresDisplayFactory& createDisplayManager);

  void CreateVisualization() override;
  std::unique_ptr<TVisualizationData> CreateCopy() const override;
  void DoInitialize() override { UpdateStructureElements(); }
  void DoReInitialize() override { UpdateStructureElements(); }

 private:
  void FillStructureIndicesFromSelection();
  void UpdateStructureElements();
  const model::TStructure* StructureAt(std::int32_t number) const;
  // Calls "apply" with the state accessors of the filter's scope.
  void RunFilter(const TStructureViewFilter& filter);

  IStructureViewProject* FStructureProject;
  std::vector<std::int32_t> FStructureIndices;
  model::TModelComponentSet FStructureTypes;
  IStructureFilterTarget* FFilterTarget = nullptr;
};

// Registers TVisualizationDataStructures as view kind 2 ("Structures
// view").
void RegisterStructureViewKind();

}  // namespace vrk::visualization
