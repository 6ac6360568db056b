/*
 * Shows structures where a cross section cuts them. The base keeps the structure types and
 * indices, the section supplies the cuts, and one builder turns both into drawable elements
 * whenever the view is initialized. The display state comes from a factory handed to the base
 * constructor, while the section and the builder follow in the constructor body. The builder
 * borrows the section, so it is dropped before the section is replaced, given another data model
 * or destroyed. Moving the section rebuilds the elements and uses the outcome to decide whether
 * the new place is kept.
 */
#include "visualization/visualization_data_cs_structures.h"

#include <algorithm>
#include <stdexcept>

#include "plot/xml_helpers.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/translation.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_manager.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {

namespace {

// A null project and one without structure views both come out of the cast as null and raise the
// same exception.
IStructureViewProject& CSStructureViewProjectOf(IVisualizationProject* project) {
  auto* structureProject = dynamic_cast<IStructureViewProject*>(project);
  if (structureProject == nullptr)
    throw std::invalid_argument("A cross-section structures view needs the project of a structures view");
  return *structureProject;
}

// The result is borrowed from the project. Raising here spares the callers a null test before they
// use the model for a section.
results::TDataModel& CSStructureDataModelOf(IVisualizationProject& project) {
  results::TDataModel* dataModel = project.ResultDataModel();
  if (dataModel == nullptr)
    throw std::invalid_argument("A cross-section structures view needs the project's result data model");
  return *dataModel;
}

// Needs the kinds to be numbered without a gap. The -1 that LoadFromXML uses for a missing kind
// lies below the range and is refused.
bool IsStoredSectionKind(int type) { return type >= model::cstHorizontal && type <= model::cst3DLine; }

// A named object, because the constructor takes the indices by pointer and needs an address that
// stays valid.
const std::vector<std::int32_t> kNoStructures;

// The display state's notion of the section: horizontal, vertical (also a
// line through a 2D model) or any other plane or line.
TCrossSectionType DisplaySectionType(model::TCrossSectionType type) {
  switch (type) {
    case model::cstHorizontal: return TCrossSectionType::cstHorizontal;
    case model::cstVertical:
    case model::cst2D: return TCrossSectionType::cstVertical;
    case model::cstFree:
    case model::cst3DLine: return TCrossSectionType::cstArbitrary;
    // An unknown kind does not raise here; NewSection refuses it afterwards, when the constructor
    // body runs.
    default: return TCrossSectionType::cstNone;
  }
}

}  // namespace

// The factory refers to the points record by reference, so it may be called only while the
// caller's record exists, as it does throughout construction.
TVisualizationDataCSStructures::TVisualizationDataCSStructures(IStructureViewProject& project,
                                                               const TDisplayManager* displayManager,
                                                               model::TModelComponentSet structureTypes,
                                                               const std::vector<std::int32_t>* structureIndices,
                                                               int crossSectionNumber,
                                                               const results::TCrossSectionPoints& points)
    : TVisualizationDataStructures(project, displayManager, structureTypes, structureIndices,
                                   [&project, displayManager, &points](model::TModelComponentSet types) {
                                     // The project data is copied and the section type is entered
                                     // in the copy, so the project's own record stays as it was.
                                     TDisplayManProjectData data = project.DisplayProjectData();
                                     data.CrossSectionType = DisplaySectionType(points.CSType);
                                     auto display = std::make_unique<TDisplayManagerCSStructures>(
                                         displayManager, data, project.ReportCatalogue(), types);
                                     display->ContourTypePresent = [&project](model::TContourType contourType) {
                                       return project.IsContourTypePresent(contourType);
                                     };
                                     // Follows the contour callback, so the callback is already in
                                     // place when the plot types are set.
                                     display->SetPlotTypes();
                                     return std::unique_ptr<TDisplayManagerStructures>(std::move(display));
                                   }) {
  // Must precede CreateVisualization, which returns without making a builder while there is no
  // section.
  FCrossSectionData = NewSection(crossSectionNumber, points);
  CreateVisualization();
}

// Starts with no structure types, no structures and a placeholder section at height 0, so the
// section pointer is valid before LoadFromXML runs.
TVisualizationDataCSStructures::TVisualizationDataCSStructures(IVisualizationProject* project)
    : TVisualizationDataCSStructures(CSStructureViewProjectOf(project), nullptr, {}, &kNoStructures, 0,
                                     results::TCrossSectionPoints::CreateHorizontalCSPoints(0)) {}

// Members of this class are destroyed before the base, which holds the builder; the reset keeps
// the builder from outliving the section.
TVisualizationDataCSStructures::~TVisualizationDataCSStructures() {
  // The builder refers to the section.
  SetVisualization(nullptr);
}

// Asks for the structure data of the model and passes no soil element filter. The view is not
// changed, so callers can make a section before they drop the one in use.
std::unique_ptr<results::TBaseCrossSection> TVisualizationDataCSStructures::NewSection(
    int number, const results::TCrossSectionPoints& points) const {
  results::TDataModel& dataModel = CSStructureDataModelOf(StructureProject());
  std::unique_ptr<results::TBaseCrossSection> section =
      results::TBaseCrossSection::CreateFromCSPoints(dataModel, number, points, results::csdmStructure, nullptr);
  if (section == nullptr)
    throw EVisualizationError(runtime::Format(runtime::TranslateUiText("Invalid cross-section type (CSType) %d"),
                                              {static_cast<int>(points.CSType)}));
  return section;
}

// Null without a builder or with one of another class; DoInitialize and MoveCrossSection both
// allow for that.
TVisualizationCSStructures* TVisualizationDataCSStructures::CSVisualization() const {
  return dynamic_cast<TVisualizationCSStructures*>(Visualization());
}

void TVisualizationDataCSStructures::CreateVisualization() {
  // The base's constructor runs before the section exists.
  if (FCrossSectionData == nullptr) return;
  // The section is lent as a raw pointer and stays owned by FCrossSectionData. The structure types
  // are handed over here, so a later change of types needs a new builder.
  SetVisualization(std::make_unique<TVisualizationCSStructures>(
      DisplayManager(), StructureProject(), &EntityVisibility(), StructureProject().StructureResults(),
      StructureTypes(), FCrossSectionData.get()));
}

// Creates the elements from the indices the view holds now, and does nothing while there is no
// builder.
void TVisualizationDataCSStructures::DoInitialize() {
  if (TVisualizationCSStructures* builder = CSVisualization())
    builder->CreateElementsFromStructureIndices(StructureIndices());
}

// Repeats the full creation of elements and does not merely drop evaluated values, as the soil
// cross-section view does.
void TVisualizationDataCSStructures::DoReInitialize() { DoInitialize(); }

// The step is a fraction of the mesh diagonal and its sign gives the direction: 0.05 with a
// diagonal of 40 moves the section by 2. If the builder then has no correct data, the section
// moves back by 2 and the result is false.
bool TVisualizationDataCSStructures::MoveCrossSection(double fraction) {
  const double distance = fraction * FCrossSectionData->DataModel().MeshDiag();
  FCrossSectionData->Move(distance);
  Initialize();
  const TVisualizationCSStructures* builder = CSVisualization();
  // A missing builder counts as a failed move, so the section goes back in that case too.
  if (builder != nullptr && builder->HasCorrectData()) return true;
  FCrossSectionData->Move(-distance);
  // The builder still holds the elements of the rejected place, so they have to be made again for
  // the restored one.
  Initialize();
  return false;
}

std::string TVisualizationDataCSStructures::GetDescription() const {
  const IStructureViewProject& project = StructureProject();
  const std::string phaseStep = project.PhaseStepDescription();
  const std::string callType = project.CallTypeName();
  const std::string title = DisplayManager().GetTitle();
  // The structure names take the place of the section's letters here. An empty phase step gets its
  // own pattern, as the longer one would show two commas in a row.
  if (phaseStep.empty())
    return runtime::Format(runtime::TranslateUiText("%s, %s cross section, %s"),
                           {callType, GetStructureNames(), title});
  return runtime::Format(runtime::TranslateUiText("%s, %s cross section, %s, %s"),
                         {callType, GetStructureNames(), phaseStep, title});
}

// Integrates ctQn along the cuts of the interfaces that are shown. For cuts of interface 3,
// interface 7 and a structure 5 of another type, with 3 and 5 shown, only the cut of 3 counts: 7
// is not shown and 5 is not an interface.
double TVisualizationDataCSStructures::CalculateTotalDischarge() {
  // The shown interfaces by their global numbers, as the view keeps them.
  const std::vector<std::int32_t>& shown = StructureIndices();
  results::TCrossSectionStructureList interfaces;
  for (const auto& cut : FCrossSectionData->CrossSectionStructureList()) {
    const model::TStructure* structure = cut->Structure();
    // Cuts without a structure are passed over before their type is read.
    if (structure == nullptr || structure->StructureType() != model::fsInterface) continue;
    if (std::find(shown.begin(), shown.end(), structure->GlobalID()) == shown.end()) continue;
    // The list owns its entries, so it gets copies, and the section keeps its own cuts.
    interfaces.Add(std::make_unique<results::TCrossSectionStructure>(*cut));
  }
  return FCrossSectionData->IntegrateLineValuesForce(
      interfaces, [](const results::TCSStructurePoint& point) { return point.StructureResults[model::ctQn]; });
}

// Uses the same colour slot and the same drawing as the soil cross-section views, so the traces of
// both look alike in other plots.
void TVisualizationDataCSStructures::CrossSectionToPlotData(plot::TPlotData& plotData) const {
  AddCrossSectionTrace(*FCrossSectionData, Project().ColorManager().GetColor(kSlotCrossSection), plotData);
}

// Writes the section with the same node names as the soil cross-section view, after what the base
// stores. The record is taken from the section itself and not from the one the view was opened
// with.
void TVisualizationDataCSStructures::SaveToXML(pugi::xml_node root) const {
  TVisualizationDataStructures::SaveToXML(root);
  const results::TCrossSectionPoints points = FCrossSectionData->GetCSPoints();
  pugi::xml_node node = root.append_child("CSPoints");
  node.append_child("CSType").text().set(static_cast<int>(points.CSType));
  plot::WritePointToXML(points.P1, node, "Point1");
  plot::WritePointToXML(points.P2, node, "Point2");
  plot::WritePointToXML(points.P3, node, "Point3");
  node.append_child("IsInfinite").text().set(points.IsInfinite);
}

// The base is read first, as it brings the structure types and indices the new builder needs.
// Without a "CSPoints" node the present section stays, but the builder is still made again.
void TVisualizationDataCSStructures::LoadFromXML(const pugi::xml_node& root) {
  TVisualizationDataStructures::LoadFromXML(root);
  const pugi::xml_node node = root.child("CSPoints");
  if (node) {
    const pugi::xml_node type = node.child("CSType");
    // No entry or an empty one becomes -1, and text that is not a number becomes 0, so neither
    // passes the range check.
    const int kind = type ? type.text().as_int(-1) : -1;
    if (!IsStoredSectionKind(kind))
      throw EVisualizationError(runtime::Format(
          runtime::TranslateUiText(
              "The stored cross-section structures view has no valid cross-section type (CSType \"%s\")"),
          {std::string(type ? type.text().as_string() : "")}));
    results::TCrossSectionPoints points;
    points.CSType = static_cast<model::TCrossSectionType>(kind);
    points.P1 = plot::ReadPointFromXML(node, "Point1");
    points.P2 = plot::ReadPointFromXML(node, "Point2");
    points.P3 = plot::ReadPointFromXML(node, "Point3");
    const pugi::xml_node infinite = node.child("IsInfinite");
    points.IsInfinite = infinite ? infinite.text().as_bool() : false;
    std::unique_ptr<results::TBaseCrossSection> section = NewSection(0, points);
    // The old section is deleted by the next assignment, so the builder that points to it has to
    // go before that.
    SetVisualization(nullptr);
    FCrossSectionData = std::move(section);
  }
  // The kinds read may differ from those the builder was made with.
  SetVisualization(nullptr);
  // Works on whichever section is now current, the one just read or the one kept.
  CreateVisualization();
}

// The data model is fetched before anything changes, so a project without results raises and
// leaves the view intact. The section then gets the new model before the base takes over the new
// project. The pointer must not be null.
void TVisualizationDataCSStructures::SwitchProjectManager(IVisualizationProject* projectManager) {
  results::TDataModel& dataModel = CSStructureDataModelOf(*projectManager);
  SetVisualization(nullptr);
  FCrossSectionData->SwitchDataModel(dataModel);
  TVisualizationDataStructures::SwitchProjectManager(projectManager);
}

// The copy makes its own section from the points record, so moving the section in one view does
// not move it in the other. The structure types, the indices and the section number are carried
// over.
std::unique_ptr<TVisualizationData> TVisualizationDataCSStructures::CreateCopy() const {
  return std::make_unique<TVisualizationDataCSStructures>(StructureProject(), &DisplayManager(), StructureTypes(),
                                                          &StructureIndices(), FCrossSectionData->CrossSectionNumber(),
                                                          FCrossSectionData->GetCSPoints());
}

void RegisterCSStructureViewKind() {
  TVisualizationDataManager::Register<TVisualizationDataCSStructures>(kCSStructureViewKind);
}

}  // namespace vrk::visualization
