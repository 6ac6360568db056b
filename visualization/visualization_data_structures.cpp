/*
 * Keeps the structure numbers and component kinds that a structure result view shows, and hands
 * them to a 2D or 3D builder, the titles and the filters. Both are settled during construction,
 * from the arguments or the project's selection, before the builder is made; loading a stored view
 * replaces them. The builder gets the numbers later, when the view initialises or reinitialises.
 * Titles, discharge and filters look the numbers up in the model again on each call and keep no
 * structure pointers in between. A caller takes a filter offered for the current plot type, fills
 * in its limits and has it run against a borrowed filter target.
 */
#include "visualization/visualization_data_structures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/data_model_texts.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines_2d.h"
#include "reports/rich_text_conversions.h"
#include "runtime/format.h"
#include "runtime/translation.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_data_manager.h"
#include "visualization/visualization_structures_2d.h"
#include "visualization/visualization_structures_3d.h"

namespace vrk::visualization {

namespace {

// A null project ends in the same exception as one of the wrong kind, because dynamic_cast of a
// null pointer gives null.
IStructureViewProject& StructureViewProjectOf(IVisualizationProject* project) {
  auto* structureProject = dynamic_cast<IStructureViewProject*>(project);
  if (structureProject == nullptr)
    throw std::invalid_argument("A structures view needs the project of a structures view");
  return *structureProject;
}

// The given kinds, else those of the project's selected elements.
model::TModelComponentSet ResolveStructureTypes(IStructureViewProject& project, model::TModelComponentSet types) {
  // Given kinds win outright and are not merged with the selection. Without given kinds and
  // without a selection manager the result is the empty set.
  if (!types.IsEmpty()) return types;
  model::TModelComponentSet selected;
  if (const TSelectionManager* selection = project.SelectionManager())
    for (const model::TElemSideKind kind : selection->GetSelectedElementTypes())
      if (static_cast<int>(kind) < model::kModelComponentTypeCount) selected.Include(kind);
  return selected;
}

// Text of white space alone gives an empty string; the early return keeps npos out of the length
// sum below. For "  ab " first is 2 and last is 3, so two characters are taken from position 2.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

// ---- filters ----

bool TStructureViewFilter::FilterCoordinate(const geometry::TVrkPointRec& p) const {
  // The limits themselves count as inside. With Low (0, 0) and High (10, 5) the point (10, 5)
  // passes, and in a 2D model its Z is not looked at.
  const bool inPlane = p.X >= Low.X && p.X <= High.X && p.Y >= Low.Y && p.Y <= High.Y;
  return inPlane && (!Is3D || (p.Z >= Low.Z && p.Z <= High.Z));
}

// For "whole" the two extreme corners are enough: both boxes have sides along the axes, so
// everything between two inside corners is inside too.
bool TStructureViewFilter::FilterCoordinates(const geometry::TVrkPointRec& low,
                                             const geometry::TVrkPointRec& high) const {
  if (WholeOrOne == TFilterWholeOrOne::fwoWhole) return FilterCoordinate(low) && FilterCoordinate(high);
  // Two intervals overlap when each starts no later than the other ends. Touching counts: 0 to 2
  // against a filter of 2 to 5 passes on the shared 2. Every setting other than fwoWhole comes
  // here, fwoNoQuestion included.
  const bool overlapPlane = low.X <= High.X && high.X >= Low.X && low.Y <= High.Y && high.Y >= Low.Y;
  return overlapPlane && (!Is3D || (low.Z <= High.Z && high.Z >= Low.Z));
}

// With a filter of 10 to 20, a range of 12 to 18 passes either way, while 5 to 12 passes only when
// an overlap is enough, since its low end 5 lies below 10.
bool TStructureViewFilter::FilterValues(double low, double high) const {
  if (WholeOrOne == TFilterWholeOrOne::fwoWhole) return low >= MinValue && high <= MaxValue;
  return low <= MaxValue && high >= MinValue;
}

// ---- view data ----

TVisualizationDataStructures::TVisualizationDataStructures(IStructureViewProject& project,
                                                           const TDisplayManager* displayManager,
                                                           model::TModelComponentSet structureTypes,
                                                           const std::vector<std::int32_t>* structureIndices)
    : TVisualizationDataStructures(project, displayManager, structureTypes, structureIndices,
                                   [&project, displayManager](model::TModelComponentSet types) {
                                     auto display = std::make_unique<TDisplayManagerStructures>(
                                         displayManager, project.DisplayProjectData(), project.ReportCatalogue(),
                                         types);
                                     // The callback is set before SetPlotTypes runs, so the
                                     // display state can already ask the project which quantities
                                     // the step holds.
                                     display->ContourTypePresent = [&project](model::TContourType contourType) {
                                       return project.IsContourTypePresent(contourType);
                                     };
                                     display->SetPlotTypes();
                                     return display;
                                   }) {
  // The delegated constructor has finished by now, so the kinds and numbers are filled in. A
  // virtual call in a constructor runs this class's own version, never a subclass's override,
  // which is why the protected constructor makes no builder.
  CreateVisualization();
}

TVisualizationDataStructures::TVisualizationDataStructures(IStructureViewProject& project,
                                                           const TDisplayManager* displayManager,
                                                           model::TModelComponentSet structureTypes,
                                                           const std::vector<std::int32_t>* structureIndices,
                                                           const TStructuresDisplayFactory& createDisplayManager)
    : TVisualizationData(project, displayManager, nullptr,
                         [&project, structureTypes, &createDisplayManager] {
                           // The base is constructed before the members, so FStructureTypes cannot
                           // be read here and the kinds are resolved separately from the same
                           // arguments. The factory is captured by reference and may be a
                           // temporary of the calling constructor, so this lambda must not be kept
                           // beyond construction.
                           return std::unique_ptr<TDisplayManager>(
                               createDisplayManager(ResolveStructureTypes(project, structureTypes)));
                         }),
      FStructureProject(&project),
      FStructureTypes(ResolveStructureTypes(project, structureTypes)) {
  // A non-null list is taken as it is, even when empty; only a null pointer leads to the
  // selection.
  if (structureIndices != nullptr)
    FStructureIndices = *structureIndices;
  else
    FillStructureIndicesFromSelection();
}

// Empty kinds and a null list take the same path as a new view, so the view starts from the
// selection or the model until LoadFromXML replaces both. The project check runs first, as an
// argument of the delegated call, so a wrong project throws before any part of the view exists.
TVisualizationDataStructures::TVisualizationDataStructures(IVisualizationProject* project)
    : TVisualizationDataStructures(StructureViewProjectOf(project), nullptr, {}, nullptr) {}

TDisplayManagerStructures& TVisualizationDataStructures::StructuresDisplayManager() const {
  // The cast is unchecked. It relies on the constructor having made the display state through
  // TStructuresDisplayFactory, whose return type is this class; a new way of making it must keep
  // to that.
  return static_cast<TDisplayManagerStructures&>(DisplayManager());
}

// Selected elements are taken whatever their kind, without a look at FStructureTypes. The kinds
// decide only in the fallback, when the selection gives no number at all.
void TVisualizationDataStructures::FillStructureIndicesFromSelection() {
  FStructureIndices.clear();
  if (const TSelectionManager* selection = FStructureProject->SelectionManager()) {
    for (int i = 0; i < selection->GetElementCount(); ++i) {
      // A side without a structure contributes its element number instead. If that names no
      // structure of the model, StructureAt leaves it out later.
      const model::T3DElemSide& side = selection->GetElementWithIndex(i);
      // Several selected elements of one structure give it several times.
      FStructureIndices.push_back(side.Structure() != nullptr ? side.Structure()->GlobalID() : side.FElem);
    }
  }
  if (!FStructureIndices.empty()) return;
  const model::TStructureList& structures = FStructureProject->Model().StructureList();
  for (int i = 0; i < structures.Count(); ++i) {
    const model::TModelComponentType component = structures.Items(i)->GetElementType();
    // Kind n is bit n of a set that is stored as one 64-bit number, so a kind above 63 has no bit
    // to ask for and is passed over before the set is asked.
    if (static_cast<int>(component) <= 63 && FStructureTypes.Contains(component))
      FStructureIndices.push_back(structures.Items(i)->GlobalID());
  }
}

// The number is used as a position in the structure list, while the numbers collected above are
// global IDs. The view therefore depends on each structure's GlobalID being its position in the
// list. Numbers outside the list give null, which the callers test for.
const model::TStructure* TVisualizationDataStructures::StructureAt(std::int32_t number) const {
  const model::TStructureList& structures = FStructureProject->Model().StructureList();
  return number >= 0 && number < structures.Count() ? structures.Items(number) : nullptr;
}

std::vector<const model::TStructure*> TVisualizationDataStructures::ShownStructures() const {
  std::vector<const model::TStructure*> shown;
  for (const std::int32_t number : FStructureIndices)
    if (const model::TStructure* structure = StructureAt(number)) shown.push_back(structure);
  return shown;
}

// Passes the builder the kinds but not the numbers; those follow through UpdateStructureElements.
// A new builder therefore needs an initialisation before it has been given the view's structures.
void TVisualizationDataStructures::CreateVisualization() {
  if (FStructureProject->Is3D())
    SetVisualization(
        std::make_unique<TVisualizationStructures>(DisplayManager(), *FStructureProject, &EntityVisibility(),
                                                   FStructureProject->StructureResults(), FStructureTypes));
  else
    SetVisualization(std::make_unique<TVisualizationStructures2D>(
        DisplayManager(), *FStructureProject, &EntityVisibility(), FStructureProject->Model2DResults(),
        FStructureProject->StructureResults(), FStructureTypes));
}

// A builder that is neither of these types, or no builder at all, gets nothing. A subclass with an
// unrelated builder has to override DoInitialize and DoReInitialize to pass on its numbers.
void TVisualizationDataStructures::UpdateStructureElements() {
  if (auto* builder3D = dynamic_cast<TVisualizationStructures*>(Visualization()))
    builder3D->CreateElementsFromStructureIndices(FStructureIndices);
  else if (auto* builder2D = dynamic_cast<TVisualizationStructures2D*>(Visualization()))
    builder2D->CreateElementsFromStructureIndices(FStructureIndices);
}

// Handing over the address of the numbers, even of an empty list, keeps the copy from filling its
// list from the current selection. The filter target is not passed on, so the copy's filters do
// nothing until it is given one.
std::unique_ptr<TVisualizationData> TVisualizationDataStructures::CreateCopy() const {
  return std::make_unique<TVisualizationDataStructures>(*FStructureProject, &DisplayManager(), FStructureTypes,
                                                        &FStructureIndices);
}

void TVisualizationDataStructures::SwitchProjectManager(IVisualizationProject* projectManager) {
  // Checked before anything changes, so a project of the wrong kind throws and leaves the view on
  // its old one.
  IStructureViewProject& project = StructureViewProjectOf(projectManager);
  TVisualizationData::SwitchProjectManager(&project);
  // Must be set before CreateVisualization, which reads the model's dimension and the results
  // through this pointer. The numbers and kinds are kept and from here on refer to the new
  // project's model.
  FStructureProject = &project;
  CreateVisualization();
}

// ---- stored views ----

void TVisualizationDataStructures::SaveToXML(pugi::xml_node root) const {
  // The inherited state has to be written first, because the kinds are added inside its
  // "DisplayManager" child. If that child is absent, the kinds are not stored, but the numbers
  // still are.
  TVisualizationData::SaveToXML(root);
  // The kinds belong to the display state of the view.
  if (pugi::xml_node display = root.child("DisplayManager"))
    display.append_child("StructureTypes").text().set(static_cast<unsigned long long>(FStructureTypes.Bits()));
  pugi::xml_node structures = root.append_child("Structures");
  for (const std::int32_t number : FStructureIndices)
    structures.append_child("StrId").text().set(static_cast<int>(number));
}

void TVisualizationDataStructures::LoadFromXML(const pugi::xml_node& root) {
  TVisualizationData::LoadFromXML(root);
  // The search covers the whole tree below the root and takes the first match. The parent's name
  // is compared as well, so that an element of the same name elsewhere is not mistaken for the
  // kinds.
  if (pugi::xml_node types = root.find_node([](pugi::xml_node node) {
        return std::string_view(node.name()) == "StructureTypes" &&
               std::string_view(node.parent().name()) == "DisplayManager";
      }))
    StructuresDisplayManager().SetStructureTypes(model::TModelComponentSet::FromBits(types.text().as_ullong()));
  // Read back from the display state in either case, so view and display state agree even when the
  // stored view holds no kinds.
  FStructureTypes = StructuresDisplayManager().StructureTypes();
  // Drops the numbers that the constructor took from the selection or the model.
  FStructureIndices.clear();
  for (pugi::xml_node structures = root.child("Structures"); structures;
       structures = structures.next_sibling("Structures"))
    for (pugi::xml_node id = structures.child("StrId"); id; id = id.next_sibling("StrId"))
      FStructureIndices.push_back(id.text().as_int());
}

// ---- titles and description ----

std::string TVisualizationDataStructures::GetStructureNames() const {
  std::string names;
  // Captions come in the order of the kind numbers, not in the order in which the structures were
  // chosen.
  for (int i = 0; i < model::kModelComponentTypeCount; ++i) {
    if (!FStructureTypes.Contains(static_cast<model::TModelComponentType>(i))) continue;
    if (!names.empty()) names += ", ";
    names += model::ModelComponentCaptions()[static_cast<std::size_t>(i)];
  }
  return names;
}

std::string TVisualizationDataStructures::GetDescription() const {
  const std::string phaseStep = FStructureProject->PhaseStepDescription();
  const std::string callType = FStructureProject->CallTypeName();
  const std::string title = DisplayManager().GetTitle();
  if (phaseStep.empty()) return callType + ", " + GetStructureNames() + ", " + title;
  return callType + ", " + GetStructureNames() + ", " + phaseStep + ", " + title;
}

TTitleTextArray TVisualizationDataStructures::DetermineTitleText() {
  TTitleTextArray lines = TVisualizationData::DetermineTitleText();
  // The contraction of the one tunnel the shown 2D plates line.
  std::int32_t tunnel = 0;
  double realized = 0, total = 0;
  bool first = true;
  for (const std::int32_t number : FStructureIndices) {
    // Numbers without a structure and structures of other classes both give null here. Plates of
    // another structure type are skipped too, so they do not spoil the search for a common tunnel.
    const auto* plate = dynamic_cast<const model::TStructurePlate2D*>(StructureAt(number));
    if (plate == nullptr || plate->StructureType() != model::fsPlate2D) continue;
    // The first plate sets the tunnel and the two contraction values, and later plates are only
    // compared by tunnel. Tunnel numbers 2, 2 keep tunnel 2; 2, 3 reset it to 0 and end the loop,
    // so no line is shown.
    if (first) {
      tunnel = plate->TunnelID();
      realized = plate->RealizedContraction();
      total = plate->TotalContraction();
      first = false;
    } else if (plate->TunnelID() != tunnel) {
      tunnel = 0;
      break;
    }
  }
  if (tunnel > 0) {
    // The third title line is used when it holds nothing but white space, otherwise the fourth is
    // replaced. The inherited title must therefore have at least four lines.
    const std::string line = runtime::Format(runtime::TranslateUiText("Realised contraction increment %s%%"),
                                             {reports::FloatToRichText(realized, 3)}) +
                             " - " +
                             runtime::Format(runtime::TranslateUiText("Total realised contraction %s%%"),
                                             {reports::FloatToRichText(total, 3)});
    (Trimmed(lines[2]).empty() ? lines[2] : lines[3]) = line;
  }
  // The discharge through the shown interfaces of a flow quantity.
  if (model::IsFlowContourType(DisplayManager().MainContourType()) && FStructureTypes.Contains(model::esInterface)) {
    // CalculateTotalDischarge is virtual, so a subclass's own figure appears here as well. This
    // step follows the contraction: when that has taken the third line, the discharge goes to the
    // fourth.
    const std::string line = runtime::Format(runtime::TranslateUiText("Total discharge is %s %s"),
                                             {reports::FloatToRichText(CalculateTotalDischarge(), 4),
                                              FStructureProject->UnitTypeText(model::utTotalDischarge)});
    (lines[2].empty() ? lines[2] : lines[3]) = line;
  }
  return lines;
}

std::vector<const model::TStructure*> TVisualizationDataStructures::GetSelectedInterfaces() const {
  std::vector<const model::TStructure*> interfaces;
  if (!FStructureTypes.Contains(model::esInterface)) return interfaces;
  for (const std::int32_t number : FStructureIndices)
    if (const model::TStructure* structure = StructureAt(number);
        structure && structure->StructureType() == model::fsInterface)
      interfaces.push_back(structure);
  return interfaces;
}

double TVisualizationDataStructures::CalculateTotalDischarge() {
  // The discharge calculation takes pointers it may write through, hence the const_cast below. The
  // chain keeps the order of the view's numbers, and its first interface does the calculation for
  // the whole chain.
  const std::vector<const model::TStructure*> selected = GetSelectedInterfaces();
  std::vector<model::TStructureInterface*> chain;
  for (const model::TStructure* structure : selected)
    if (auto* interface = dynamic_cast<model::TStructureInterface*>(const_cast<model::TStructure*>(structure)))
      chain.push_back(interface);
  // Needed before front(), which has no defined result on an empty vector.
  if (chain.empty()) return 0;
  return chain.front()->CalculateDischarge(chain, FStructureProject->IsAxisymmetric());
}

bool TVisualizationDataStructures::CanDisplayScanline() const {
  // A 2D builder or a missing one gives null here, and so false.
  const auto* builder = dynamic_cast<const TVisualizationStructures*>(Visualization());
  return builder != nullptr && builder->CanDisplayScanline();
}

// ---- filters ----

std::vector<TStructureViewFilter> TVisualizationDataStructures::GetFilters() const {
  using F = TStructureViewFilter::TFunction;
  std::vector<TStructureViewFilter> filters;
  // No display type means no filters. The plastic point rule applies only to image reports; a
  // report with plastic points and another output type goes on to the plot type below.
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  if (report == nullptr || report->ID() == kReportConnectivityPlotID ||
      (report->OutputType() == reports::otImage && report->HasPlasticPoints()))
    return filters;
  // Fills in what a filter dialog needs to start from: bounds, dimension and unit. The limits Low
  // and High are left for the caller to set. A model with empty bounds leaves BoundsLow and
  // BoundsHigh at their defaults.
  const auto coordinates = [this](F function, TFilterWholeOrOne whole) {
    TStructureViewFilter filter;
    filter.Kind = TStructureViewFilter::TKind::fkCoordinates;
    filter.Function = function;
    filter.WholeOrOne = whole;
    const geometry::TBox& bounds = FStructureProject->Model().GeometryBounds();
    if (!bounds.IsEmpty()) {
      filter.BoundsLow = {bounds.MinX(), bounds.MinY(), bounds.MinZ()};
      filter.BoundsHigh = {bounds.MaxX(), bounds.MaxY(), bounds.MaxZ()};
    }
    filter.Is3D = FStructureProject->Is3D();
    filter.MinText = filter.MaxText = FStructureProject->UnitText(model::ctX, 0);
    return filter;
  };
  // The displayed minimum and maximum go into the texts only. MinValue and MaxValue stay 0 until
  // the caller sets them, and those are what the tests compare with.
  const auto value = [this](F function, TFilterWholeOrOne whole) {
    TStructureViewFilter filter;
    filter.Kind = TStructureViewFilter::TKind::fkValue;
    filter.Function = function;
    filter.WholeOrOne = whole;
    const TDisplayManager& display = DisplayManager();
    filter.FilterTypeText = display.GetTitle();
    const std::string unit = FStructureProject->UnitText(display.MainContourType(), display.StateParameterIndex());
    filter.MinText = reports::FloatToRichText(display.MinDisplayedValue(), 4) + " " + unit;
    filter.MaxText = reports::FloatToRichText(display.MaxDisplayedValue(), 4) + " " + unit;
    return filter;
  };
  switch (DisplayManager().PlotType()) {
    case plot::ptNone: filters.push_back(coordinates(F::FilterStructuresByBounds, TFilterWholeOrOne::fwoWhole)); break;
    case plot::ptNodeArrows:
    case plot::ptNodeLabels:
      filters.push_back(coordinates(F::FilterNodesByCoordinate, TFilterWholeOrOne::fwoNoQuestion));
      filters.push_back(value(F::FilterNodesByValue, TFilterWholeOrOne::fwoNoQuestion));
      break;
    case plot::ptContourLines:
    case plot::ptColorContourLines:
    case plot::ptShadings:
    case plot::ptIsoAreas:
    case plot::ptDeformationsPlane:
    case plot::ptDistributionPlane:
    case plot::ptDeformation:
    case plot::ptDistribution:
    case plot::ptDistributionOpen:
    case plot::ptShrinkShading:
    case plot::ptSoilFill:
    case plot::ptDistributionEnvelope:
    case plot::ptDistributionEnvelopeOpen:
    case plot::ptDistributionColor:
      filters.push_back(coordinates(F::FilterStructuresByBounds, TFilterWholeOrOne::fwoWhole));
      // An element geometry quantity is tested as one value per structure, so whole or overlap is
      // no question there. Other quantities vary from node to node and are tested as a range.
      if (model::IsElementGeometryContourType(DisplayManager().MainContourType()))
        filters.push_back(value(F::FilterStructuresByValue, TFilterWholeOrOne::fwoNoQuestion));
      else
        filters.push_back(value(F::FilterStructuresByValueRange, TFilterWholeOrOne::fwoWhole));
      break;
    case plot::ptPrincipalDirectionsNoColour:
    case plot::ptStressPointColoring:
    case plot::ptStressPointLabels:
    case plot::ptStressPointArrows:
    case plot::ptPrincipalDirections:
      filters.push_back(coordinates(F::FilterStressPointsByCoordinate, TFilterWholeOrOne::fwoNoQuestion));
      filters.push_back(value(F::FilterStressPointsByValue, TFilterWholeOrOne::fwoNoQuestion));
      break;
    // Plot types not listed above offer no filters.
    default: break;
  }
  return filters;
}

void TVisualizationDataStructures::ApplyFilter(const TStructureViewFilter& filter) {
  if (FFilterTarget == nullptr) return;
  // One bracket: the view hears of the change once.
  FFilterTarget->BeginUpdate();
  // The bracket is closed on both paths, because a target left in an open update would not hear
  // its end. After an exception the items already changed stay changed, and the caller still gets
  // the exception.
  try {
    RunFilter(filter);
  } catch (...) {
    FFilterTarget->EndUpdate(true);
    throw;
  }
  FFilterTarget->EndUpdate(true);
}

void TVisualizationDataStructures::RunFilter(const TStructureViewFilter& filter) {
  using F = TStructureViewFilter::TFunction;
  IStructureFilterTarget& target = *FFilterTarget;
  // A new selection first puts each item in the state the filter works on: off for fedEnable, on
  // otherwise. Every item is then tested, whatever its state was before.
  const bool reset = filter.StartPos == TFilterStartPos::fspNewSelection;
  const bool resetState = filter.EnableDisable != TFilterEnableDisable::fedEnable;
  // Only items in the state the filter works on are tested.
  const auto tested = [&filter](bool state) {
    // Without a reset, fedEnable tests only items that are off, so it can switch items on but
    // never off. fedDisable tests only items that are on and can only switch them off. fedBoth
    // gives every item the test's answer.
    switch (filter.EnableDisable) {
      case TFilterEnableDisable::fedEnable: return !state;
      case TFilterEnableDisable::fedDisable: return state;
      case TFilterEnableDisable::fedBoth: return true;
    }
    return true;
  };
  const model::TContourType main = DisplayManager().MainContourType();
  IStructureResults& results = FStructureProject->StructureResults();
  // Repeated numbers give repeated structures. That does no harm to the result, because a second
  // pass over a structure either skips it or reaches the same answer.
  const std::vector<const model::TStructure*> shown = ShownStructures();
  switch (filter.Function) {
    case F::FilterNodesByCoordinate:
    case F::FilterNodesByValue: {
      // Node filters run over all nodes of the model, not just those of the shown structures.
      model::TNodeList& nodes = FStructureProject->Model().Nodes();
      for (int i = 0; i < nodes.Count(); ++i) {
        const model::TNode& node = nodes[i];
        if (reset) target.SetFilterState(node, resetState);
        if (!tested(target.GetFilterState(node))) continue;
        // A node without a result has the value NaN. Every comparison with NaN is false, so such a
        // node fails the value test and is switched off.
        const bool pass = filter.Function == F::FilterNodesByCoordinate
                              ? filter.FilterCoordinate(node.Coord())
                              : filter.FilterValue(FStructureProject->SoilNodeValue(
                                    main, node, DisplayManager().StateParameterIndex()));
        target.SetFilterState(node, pass);
      }
      break;
    }
    case F::FilterStressPointsByCoordinate:
    case F::FilterStressPointsByValue:
      for (const model::TStructure* structure : shown)
        for (int i = 0; i < structure->NrStressPoints(); ++i) {
          const model::TStressPoint& point = *structure->GetStressPoints(i);
          if (reset) target.SetFilterState(point, resetState);
          if (!tested(target.GetFilterState(point))) continue;
          const bool pass =
              filter.Function == F::FilterStressPointsByCoordinate
                  ? filter.FilterCoordinate(point.Coord())
                  : filter.FilterValue(results.GetStructureStressPointContourTypeData(main, *structure, point));
          target.SetFilterState(point, pass);
        }
      break;
    case F::FilterStructuresByBounds:
    case F::FilterStructuresByValueRange:
    case F::FilterStructuresByValue:
      for (const model::TStructure* structure : shown) {
        if (reset) target.SetVisibility(*structure, resetState);
        if (!tested(target.GetVisibility(*structure))) continue;
        bool pass = false;
        if (filter.Function == F::FilterStructuresByBounds) {
          // The limits start inverted so that the first node sets both. A structure without nodes
          // keeps them and fails the test, since its low X of 1e100 lies beyond any ordinary box.
          geometry::TVrkPointRec low{1e100, 1e100, 1e100}, high{-1e100, -1e100, -1e100};
          for (const model::TNode* node : structure->Nodes()) {
            if (node == nullptr) continue;
            const geometry::TVrkPointRec& p = node->Coord();
            low = {std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
            high = {std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
          }
          pass = filter.FilterCoordinates(low, high);
        } else if (filter.Function == F::FilterStructuresByValueRange) {
          double low = 1e100, high = -1e100;
          for (const model::TNode* node : structure->Nodes()) {
            if (node == nullptr) continue;
            const double v =
                results.GetStructureNodeContourTypeData(main, *structure, *node, DisplayManager().SmoothingType());
            // Values that are not finite are left out so that a single infinite one cannot stretch
            // the structure's range.
            if (!std::isfinite(v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
          }
          pass = filter.FilterValues(low, high);
        } else {
          pass = filter.FilterValue(results.GetStructureContourTypeData(main, *structure));
        }
        target.SetVisibility(*structure, pass);
      }
      break;
  }
}

// Nothing in this file registers the kind by itself at program start; this function has to be
// called for that.
void RegisterStructureViewKind() {
  TVisualizationDataManager::Register<TVisualizationDataStructures>(kStructureViewKind);
}

}  // namespace vrk::visualization
