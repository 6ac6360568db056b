/*
 * Shows a whole model in 2D or 3D and changes which parts of it are seen. The visibility edits
 * open a TVisibilityEdit, set states through the view's editor and announce the change once when
 * the bracket closes. GetFilters offers the filters that suit the current plot, and ApplyFilter
 * tests elements, nodes or stress points against a criterion, with values read through
 * TModelFilterValues. Element filters change visibility, while node and stress point filters
 * change separate filter states. FModelProject is the base's project in its model view type, so
 * both must be switched together.
 */
#include "visualization/visualization_data_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "model/definitions/contour_type_classes.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "reports/rich_text_conversions.h"

#include "visualization/visualization_data_manager.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::visualization {

namespace {

// A null project fails the cast too and raises the same exception.
IModelViewProject& ModelViewProjectOf(IVisualizationProject* project) {
  auto* modelProject = dynamic_cast<IModelViewProject*>(project);
  if (modelProject == nullptr) throw std::invalid_argument("A model view needs the project of a model view");
  return *modelProject;
}

// The wished report, else the connectivity plot of the catalogue (null
// when the catalogue has none).
const reports::TReportInformation* ModelViewReport(const IModelViewProject& project,
                                                   const reports::TReportInformation* displayType) {
  if (displayType != nullptr) return displayType;
  const reports::TReportInformationList& catalogue = project.ReportCatalogue();
  const int index = catalogue.IndexOfID(kConnectivityPlotReport);
  return index >= 0 ? catalogue.Items(index) : nullptr;
}

}  // namespace

// Within this constructor the call reaches this class's CreateVisualization even when a subclass
// is being made. A subclass with a plot builder of its own therefore uses the constructor with a
// display manager factory.
TVisualizationDataModel::TVisualizationDataModel(IModelViewProject& project, const TDisplayManager* displayManager,
                                                 const reports::TReportInformation* displayType)
    : TVisualizationData(project, displayManager, ModelViewReport(project, displayType)), FModelProject(&project) {
  CreateVisualization();
}

// Makes no plot builder: the subclass calls its own CreateVisualization once its members exist.
// The display type is passed on unchanged, so a null one is not replaced by the connectivity plot
// here.
TVisualizationDataModel::TVisualizationDataModel(IModelViewProject& project, const TDisplayManager* displayManager,
                                                 const reports::TReportInformation* displayType,
                                                 const TDisplayManagerFactory& createDisplayManager)
    : TVisualizationData(project, displayManager, displayType, createDisplayManager), FModelProject(&project) {}

// With neither a display manager nor a report given, the view starts from the connectivity plot,
// if the catalogue has it.
TVisualizationDataModel::TVisualizationDataModel(IVisualizationProject* project)
    : TVisualizationDataModel(ModelViewProjectOf(project), nullptr, nullptr) {}

// Joins the parts with commas: "A", "B" and "C" give "A, B, C", and an empty phase and step gives
// "A, C" without a doubled comma.
std::string TVisualizationDataModel::GetDescription() const {
  const std::string callType = FModelProject->CallTypeName();
  const std::string phaseStep = FModelProject->PhaseStepDescription();
  const std::string title = DisplayManager().GetTitle();
  if (phaseStep.empty()) return callType + ", " + title;
  return callType + ", " + phaseStep + ", " + title;
}

// Asks the project only for the results of its own dimension; the 2D results are not requested
// from a 3D project, nor the reverse.
void TVisualizationDataModel::CreateVisualization() {
  if (FModelProject->Is3D())
    SetVisualization(std::make_unique<TVisualizationModel3D>(DisplayManager(), *FModelProject, &EntityVisibility(),
                                                             FModelProject->Model3DResults()));
  else
    SetVisualization(std::make_unique<TVisualizationModel2D>(DisplayManager(), *FModelProject, &EntityVisibility(),
                                                             FModelProject->Model2DResults()));
}

void TVisualizationDataModel::SwitchProjectManager(IVisualizationProject* projectManager) {
  // Checked first, so that a project of the wrong kind raises before the view has changed.
  IModelViewProject& project = ModelViewProjectOf(projectManager);
  TVisualizationData::SwitchProjectManager(&project);
  // Set before CreateVisualization, which reads the project and its results from this field. That
  // call is virtual, so a subclass gets its own kind of builder here.
  FModelProject = &project;
  // The builders keep the results of their project: a new one reads the
  // new project's.
  CreateVisualization();
}

std::unique_ptr<TVisualizationData> TVisualizationDataModel::CreateCopy() const {
  return std::make_unique<TVisualizationDataModel>(*FModelProject, &DisplayManager(), nullptr);
}

// ---- visibility editing ----

namespace {

// One announced change of a view's visibility: the bracket closes however
// the edit ends.
class TVisibilityEdit {
 public:
  // A view without an editor gives a null pointer; the bracket then does nothing, and the callers
  // find out by testing the object.
  explicit TVisibilityEdit(IEntityVisibilityEditor* editor) : FEditor(editor) {
    if (FEditor != nullptr) FEditor->BeginUpdate();
  }
  // Runs on early returns and exceptions as well, so an edit that changed nothing still closes its
  // update. Passing true lets the change be announced, once for the whole bracket.
  ~TVisibilityEdit() {
    if (FEditor != nullptr) FEditor->EndUpdate(true);
  }
  // A copy would end the same update a second time.
  TVisibilityEdit(const TVisibilityEdit&) = delete;
  TVisibilityEdit& operator=(const TVisibilityEdit&) = delete;
  explicit operator bool() const { return FEditor != nullptr; }
  // Valid only after the test above has given true.
  IEntityVisibilityEditor& operator*() const { return *FEditor; }

 private:
  IEntityVisibilityEditor* FEditor;
};

}  // namespace

// Sets each element of the soil list, whether active or not, and leaves the structures as they
// are.
void TVisualizationDataModel::CompleteSoilSelection(bool visible) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr) return;
  for (const model::TSoilElem* e : *elements)
    if (e != nullptr) (*edit).SetVisible(*e, visible);
}

void TVisualizationDataModel::DeleteSoilElement(const model::TSoilElem* soilElem) {
  TVisibilityEdit edit(VisibilityEditor());
  if (edit && soilElem != nullptr) (*edit).SetVisible(*soilElem, false);
}

// Compares cluster numbers, and the given element is hidden along with the rest. Elements of other
// clusters keep their state.
void TVisualizationDataModel::DeleteSoilElementCluster(const model::TSoilElem* soilElem) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr || soilElem == nullptr) return;
  for (const model::TSoilElem* e : *elements)
    if (e != nullptr && e->ClusterNo() == soilElem->ClusterNo()) (*edit).SetVisible(*e, false);
}

// The same sweep by ClusterID instead of ClusterNo: elements with different cluster numbers are
// hidden together when they share the ID.
void TVisualizationDataModel::DeleteSoilElementClusterGroup(const model::TSoilElem* soilElem) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr || soilElem == nullptr) return;
  for (const model::TSoilElem* e : *elements)
    if (e != nullptr && e->ClusterID() == soilElem->ClusterID()) (*edit).SetVisible(*e, false);
}

// Hides the element's cluster, then shows the element and its direct neighbours of that cluster
// again. Example: A, B, C and D are in cluster 3 and E is in cluster 4, and A touches B and E.
// Afterwards A and B are visible, C and D are hidden, and E is as it was. The hiding must come
// first, or it would undo the showing; one bracket covers both, so they are announced together.
void TVisualizationDataModel::DeleteSoilElementClusterException(const model::TSoilElem* soilElem) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr || soilElem == nullptr) return;
  for (const model::TSoilElem* e : *elements)
    if (e != nullptr && e->ClusterNo() == soilElem->ClusterNo()) (*edit).SetVisible(*e, false);
  (*edit).SetVisible(*soilElem, true);
  // The range spans side types of different element shapes, so each is checked for support before
  // the neighbour is asked for.
  for (int side = model::esSoil_Tr_Front; side <= model::esSoil_TSide_4; ++side) {
    if (!soilElem->SupportsSideType(side)) continue;
    // A side may have no neighbour, which gives null.
    const model::TSoilElem* neighbour = soilElem->GetAdjacentElement(static_cast<model::TModelComponentType>(side));
    if (neighbour != nullptr && neighbour->ClusterNo() == soilElem->ClusterNo()) (*edit).SetVisible(*neighbour, true);
  }
}

// Sets the state of each element, so hidden elements that hold the node become visible as well. An
// ID that no node has hides all soil elements.
void TVisualizationDataModel::DeleteSoilElementExceptNode(std::int32_t nodeID) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr) return;
  model::TNodeList& nodes = FModelProject->Model().Nodes();
  const model::TNode* node = nullptr;
  // Where nodes are numbered from 1 without gaps, node 7 is at index 6 and is found without a
  // search. The ID is compared as well, because in a list with gaps or another order that position
  // holds a different node.
  if (nodeID > 0 && nodeID <= nodes.Count() && nodes[nodeID - 1].ID() == nodeID)
    node = &nodes[nodeID - 1];
  else
    node = nodes.GetNodeByID(nodeID);
  for (const model::TSoilElem* e : *elements) {
    if (e == nullptr) continue;
    // Elements are matched by the address of the node, not by its ID or coordinates.
    const bool holds = node != nullptr && std::find(e->Nodes().begin(), e->Nodes().end(), node) != e->Nodes().end();
    (*edit).SetVisible(*e, holds);
  }
}

// Only adds to what is visible, and the neighbour may belong to another cluster.
void TVisualizationDataModel::AddAdjacentSoilElement(const model::TSoilElem* soilElem, int side) {
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || elements == nullptr || soilElem == nullptr) return;
  // Compares addresses only, so an element that is not in this model's list is turned away before
  // its members are used.
  if (std::find(elements->begin(), elements->end(), soilElem) == elements->end()) return;
  // The side arrives as a plain integer; its range is checked before it is cast to a component
  // type below.
  if (side < model::esSoil_Tr_Front || side > model::esSoil_TSide_4 || !soilElem->SupportsSideType(side)) return;
  if (const model::TSoilElem* neighbour = soilElem->GetAdjacentElement(static_cast<model::TModelComponentType>(side)))
    (*edit).SetVisible(*neighbour, true);
}

void TVisualizationDataModel::DeleteStructure(const model::TStructure* structure) {
  TVisibilityEdit edit(VisibilityEditor());
  if (edit && structure != nullptr) (*edit).SetVisible(*structure, false);
}

// A null group is refused because it would match the structures whose own group is null.
void TVisualizationDataModel::DeleteStructureGroup(const model::TStructureGroupBase* group) {
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit || group == nullptr) return;
  for (const model::TStructure* structure : FModelProject->Model().StructureList())
    if (structure->SmallGroup() == group) (*edit).SetVisible(*structure, false);
}

// Returns borrowed pointers in the order of the model's list. Hidden and filtered elements are
// left out whatever "includeInactive" says; a missing soil list gives an empty result.
std::vector<const model::TSoilElem*> TVisualizationDataModel::GetVisibleSoilElements(bool includeInactive) const {
  std::vector<const model::TSoilElem*> result;
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  if (elements == nullptr) return result;
  for (const model::TSoilElem* e : *elements) {
    if (e == nullptr || e->IsFiltered() || !EntityVisibility().IsVisible(*e)) continue;
    // Without "includeInactive", an active element is still dropped when its cluster has no soil.
    // An active element without a cluster is kept.
    if (!includeInactive && (!e->IsActive() || (e->Cluster() != nullptr && !e->Cluster()->HasSoil()))) continue;
    result.push_back(e);
  }
  return result;
}

// ---- result filters ----

std::vector<TModelViewFilter> TVisualizationDataModel::GetFilters() const {
  using F = TModelViewFilter::TFunction;
  std::vector<TModelViewFilter> filters;
  const TDisplayManager& display = DisplayManager();
  const reports::TReportInformation* report = display.DisplayType();
  // Connectivity and plastic point plots offer no filters, and neither does a view without a
  // report.
  if (report == nullptr || report->ID() == kConnectivityPlotReport || report->HasPlasticPoints()) return filters;
  // Makes a filter on position. Its limits are the bounds of the whole model, not of the visible
  // part; for empty bounds they keep their initial values.
  const auto coordinates = [this](F function, TFilterWholeOrOne whole) {
    TModelViewFilter filter;
    filter.Function = function;
    filter.WholeOrOne = whole;
    const geometry::TBox& bounds = FModelProject->Model().GeometryBounds();
    if (!bounds.IsEmpty()) {
      filter.BoundsLow = {bounds.MinX(), bounds.MinY(), bounds.MinZ()};
      filter.BoundsHigh = {bounds.MaxX(), bounds.MaxY(), bounds.MaxZ()};
    }
    filter.Is3D = FModelProject->Is3D();
    filter.MinText = filter.MaxText = FModelProject->UnitText(model::ctX, 0);
    return filter;
  };
  // Makes a filter on the displayed quantity. The two texts give the lowest and highest value the
  // display shows now, with the unit, so they describe the moment of this call.
  const auto value = [this, &display](F function, TFilterWholeOrOne whole) {
    TModelViewFilter filter;
    filter.Function = function;
    filter.WholeOrOne = whole;
    filter.FilterTypeText = display.GetTitle();
    const std::string unit = FModelProject->UnitText(display.MainContourType(), display.StateParameterIndex());
    filter.MinText = reports::FloatToRichText(display.MinDisplayedValue(), 4) + " " + unit;
    filter.MaxText = reports::FloatToRichText(display.MaxDisplayedValue(), 4) + " " + unit;
    return filter;
  };
  const model::TContourType main = display.MainContourType();
  const plot::TPlotType plotType = display.PlotType();
  // Tested before the plot type, because mesh quality is judged per element however it is drawn.
  if (model::IsMeshQualityContourType(main)) {
    filters.push_back(coordinates(F::ElementCoordinates, TFilterWholeOrOne::fwoWhole));
    filters.push_back(value(F::ElementValues, TFilterWholeOrOne::fwoWhole));
    return filters;
  }
  // In these plots a stress point carries three values, so the filter tests their range. The same
  // plot types with another main quantity fall through to the switch below and are filtered by a
  // single value per stress point.
  if (model::IsPrincipalDirectionsContourType(main) &&
      (plotType == plot::ptPrincipalDirectionsNoColour || plotType == plot::ptPrincipalDirections)) {
    filters.push_back(coordinates(F::StressPointCoordinates, TFilterWholeOrOne::fwoNoQuestion));
    filters.push_back(value(F::StressPointVectorRange, TFilterWholeOrOne::fwoWhole));
    return filters;
  }
  // The plot type decides what is tested: nodes for node arrows and labels, elements for lines and
  // shadings, stress points for the plots drawn at them. A plot type not listed gives an empty
  // list.
  switch (plotType) {
    case plot::ptNone: filters.push_back(coordinates(F::ElementCoordinates, TFilterWholeOrOne::fwoWhole)); break;
    case plot::ptNodeArrows:
    case plot::ptNodeLabels:
      filters.push_back(coordinates(F::NodeCoordinates, TFilterWholeOrOne::fwoNoQuestion));
      filters.push_back(value(F::NodeValues, TFilterWholeOrOne::fwoNoQuestion));
      break;
    case plot::ptContourLines:
    case plot::ptColorContourLines:
    case plot::ptShadings:
    case plot::ptIsoAreas:
    case plot::ptShrinkShading:
    case plot::ptSoilFill:
      filters.push_back(coordinates(F::ElementCoordinates, TFilterWholeOrOne::fwoWhole));
      // A quantity of the element's geometry has one value per element; others vary over the
      // element and are tested by the range of their node values.
      if (model::IsElementGeometryContourType(main))
        filters.push_back(value(F::ElementValues, TFilterWholeOrOne::fwoNoQuestion));
      else
        filters.push_back(value(F::ElementNodeRange, TFilterWholeOrOne::fwoWhole));
      break;
    case plot::ptPrincipalDirectionsNoColour:
    case plot::ptStressPointColoring:
    case plot::ptStressPointLabels:
    case plot::ptStressPointArrows:
    case plot::ptPrincipalDirections:
      filters.push_back(coordinates(F::StressPointCoordinates, TFilterWholeOrOne::fwoNoQuestion));
      filters.push_back(value(F::StressPointValues, TFilterWholeOrOne::fwoNoQuestion));
      break;
    default: break;
  }
  return filters;
}

namespace {

// The values the model view's filters test, from the 2D or the 3D results
// of the view's project.
class TModelFilterValues {
 public:
  // The main quantity is fixed here, while the state parameter index and the smoothing are read at
  // each call. An object therefore serves one filter run, and the project and display manager must
  // outlive it.
  TModelFilterValues(IModelViewProject& project, const TDisplayManager& display)
      : FProject(project), FDisplay(display), FMain(display.MainContourType()) {}

  double ElementValue(const model::TSoilElem& soilElem) {
    return FProject.Is3D() ? FProject.Model3DResults().GetSoilContourTypeData(FMain, soilElem)
                           : FProject.Model2DResults().GetSoilContourTypeData(FMain, soilElem);
  }
  double ElementNodeValue(const model::TSoilElem& soilElem, const model::TNode& node) {
    const std::int32_t index = FDisplay.StateParameterIndex();
    const bool smoothing = FDisplay.UseSmoothing();
    return FProject.Is3D()
               ? FProject.Model3DResults().GetSoilNodeContourTypeData(FMain, soilElem, node, index, NAN, smoothing)
               : FProject.Model2DResults().GetSoilNodeContourTypeData(FMain, soilElem, node, index, NAN, smoothing);
  }
  // A node's value whatever element holds it; the 2D results answer node
  // values per element, so the first element that holds the node speaks.
  double NodeValue(const model::TNode& node) {
    if (FProject.Is3D()) return FProject.Model3DResults().GetNodeContourTypeData(FMain, node);
    // Filled at the first 2D node value, so that later nodes need a look-up and not a search
    // through the elements. A node already entered is not overwritten by emplace: one shared by
    // the first and third elements keeps the first.
    if (FFirstElement.empty()) {
      if (const model::TSoilElemList* elements = FProject.Model().SoilElementList())
        for (const model::TSoilElem* e : *elements)
          if (e != nullptr)
            for (const model::TNode* n : e->Nodes()) FFirstElement.emplace(n, e);
    }
    const auto found = FFirstElement.find(&node);
    // A node that no element holds has no value, and the criterion is then given NAN.
    return found != FFirstElement.end() ? ElementNodeValue(*found->second, node) : NAN;
  }
  double StressPointValue(const model::TSoilElem& soilElem, const model::TStressPoint& point) {
    const std::int32_t index = FDisplay.StateParameterIndex();
    return FProject.Is3D()
               ? FProject.Model3DResults().GetSoilStressPointContourTypeData(FMain, soilElem, point, index, NAN)
               : FProject.Model2DResults().GetSoilStressPointContourTypeData(FMain, soilElem, point, index, NAN);
  }
  // The vector's components are three separate values to the caller, which takes their lowest and
  // highest.
  geometry::TVrkPointRec StressPointVector(const model::TSoilElem& soilElem, const model::TStressPoint& point) {
    const std::int32_t index = FDisplay.StateParameterIndex();
    return FProject.Is3D()
               ? FProject.Model3DResults().GetSoilStressPointContourTypeVector(FMain, soilElem, point, index, NAN)
               : FProject.Model2DResults().GetSoilStressPointContourTypeVector(FMain, soilElem, point, index, NAN);
  }

 private:
  IModelViewProject& FProject;
  const TDisplayManager& FDisplay;
  model::TContourType FMain;
  std::unordered_map<const model::TNode*, const model::TSoilElem*> FFirstElement;
};

}  // namespace

// Works on items of one sort, chosen by the filter's function: an optional reset of all of them,
// then a test of those in the state the criterion asks for. The result of the test becomes the
// item's new state, and items not tested keep theirs.
void TVisualizationDataModel::ApplyFilter(const TModelViewFilter& filter, const IModelFilterCriterion& criterion) {
  using F = TModelViewFilter::TFunction;
  IEntityFilterEditor* filterStates = FilterEditor();
  // Opened for node and stress point filters too, so that their changes are announced with the
  // same bracket. Without a visibility editor no filter is applied.
  TVisibilityEdit edit(VisibilityEditor());
  if (!edit) return;
  const model::TSoilElemList* elements = FModelProject->Model().SoilElementList();
  const bool reset = criterion.StartPos() == TFilterStartPos::fspNewSelection;
  // A new selection starts from the state that makes each item eligible: all off for enabling,
  // otherwise all on. Without that reset, enabling can only add and disabling can only remove.
  // Example: element 1 is visible and 2 is hidden. Enabling leaves 1 visible even if it fails the
  // criterion, and shows 2 if it passes; with the reset, both are tested.
  const bool resetState = criterion.EnableDisable() != TFilterEnableDisable::fedEnable;
  // Only the items in the state the filter works on are judged.
  const auto judged = [&criterion](bool state) {
    switch (criterion.EnableDisable()) {
      case TFilterEnableDisable::fedEnable: return !state;
      case TFilterEnableDisable::fedDisable: return state;
      case TFilterEnableDisable::fedBoth: return true;
    }
    return true;
  };
  // Made once for the whole run, so the node look-up it may build is shared by all nodes.
  TModelFilterValues values(*FModelProject, DisplayManager());
  switch (filter.Function) {
    case F::ElementCoordinates:
    case F::ElementValues:
    case F::ElementNodeRange: {
      if (elements == nullptr) return;
      if (reset)
        for (const model::TSoilElem* e : *elements)
          if (e != nullptr) (*edit).SetVisible(*e, resetState);
      for (const model::TSoilElem* e : *elements) {
        if (e == nullptr || !judged(EntityVisibility().IsVisible(*e))) continue;
        bool shown = false;
        if (filter.Function == F::ElementCoordinates) {
          // The element's extent is the box around its nodes; the criterion gets the box and not
          // the separate nodes.
          geometry::TBox box;
          for (const model::TNode* node : e->Nodes())
            if (node != nullptr) box.ExpandToContain(node->Coord());
          shown = criterion.FilterCoordinates(box);
        } else if (filter.Function == F::ElementValues) {
          shown = criterion.FilterValue(values.ElementValue(*e));
        } else {
          // The limits start inverted so that the first finite value replaces both: node values 2,
          // NAN and 5 give 2 to 5. An element without a finite value passes the inverted pair,
          // 1e100 and -1e100, to the criterion.
          double low = 1e100, high = -1e100;
          for (const model::TNode* node : e->Nodes()) {
            if (node == nullptr) continue;
            const double v = values.ElementNodeValue(*e, *node);
            if (!std::isfinite(v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
          }
          shown = criterion.FilterValues(low, high);
        }
        (*edit).SetVisible(*e, shown);
      }
      break;
    }
    case F::NodeCoordinates:
    case F::NodeValues: {
      // Nodes are filtered through their filter state and not through visibility, so nothing can
      // be done without a filter editor.
      if (filterStates == nullptr) return;
      model::TNodeList& nodes = FModelProject->Model().Nodes();
      if (reset)
        for (int i = 0; i < nodes.Count(); ++i) filterStates->SetFilterState(nodes[i], resetState);
      for (int i = 0; i < nodes.Count(); ++i) {
        const model::TNode& node = nodes[i];
        // The filter state plays the part that visibility plays for elements, so enabling tests
        // only the nodes now filtered out.
        if (!judged(filterStates->PassesFilter(node))) continue;
        filterStates->SetFilterState(node, filter.Function == F::NodeCoordinates
                                               ? criterion.FilterCoordinate(node.Coord())
                                               : criterion.FilterValue(values.NodeValue(node)));
      }
      break;
    }
    case F::StressPointCoordinates:
    case F::StressPointValues:
    case F::StressPointVectorRange: {
      if (filterStates == nullptr || elements == nullptr) return;
      // Serves both the reset and the test, so both cover the same points. Each point comes with
      // its element, because a stress point value is asked for by element and point together.
      const auto eachPoint = [elements](const auto& visit) {
        for (const model::TSoilElem* e : *elements)
          if (e != nullptr)
            for (int i = 0; i < e->NrStressPoints(); ++i)
              if (const model::TStressPoint* point = e->GetStressPoint(i)) visit(*e, *point);
      };
      // A complete pass of its own, so that each point has its starting state before the first one
      // is tested.
      if (reset)
        eachPoint([&](const model::TSoilElem&, const model::TStressPoint& point) {
          filterStates->SetFilterState(point, resetState);
        });
      eachPoint([&](const model::TSoilElem& e, const model::TStressPoint& point) {
        if (!judged(filterStates->PassesFilter(point))) return;
        bool passes = false;
        if (filter.Function == F::StressPointCoordinates) {
          passes = criterion.FilterCoordinate(point.Coord());
        } else if (filter.Function == F::StressPointValues) {
          passes = criterion.FilterValue(values.StressPointValue(e, point));
        } else {
          // The three components are reduced to their range: (-3, 1, 2) is tested as -3 to 2.
          const geometry::TVrkPointRec v = values.StressPointVector(e, point);
          passes = criterion.FilterValues(std::min({v.X, v.Y, v.Z}), std::max({v.X, v.Y, v.Z}));
        }
        filterStates->SetFilterState(point, passes);
      });
      break;
    }
  }
}

// Registration needs the constructor that takes an IVisualizationProject, since the registry makes
// the empty view through it.
void RegisterModelViewKind() { TVisualizationDataManager::Register<TVisualizationDataModel>(kModelViewKind); }

}  // namespace vrk::visualization
