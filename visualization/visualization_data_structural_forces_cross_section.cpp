/*
 * Shows structural forces on a cross section: a builder draws the cut with force items for the
 * centre lines, and a view data class supplies its title, unit, storage and copies. The builder
 * listens to the list of centre lines, to each line and to the display manager. An added, deleted
 * or invalidated line leads to a rebuild of the line items, while a new component is handed to the
 * lines. The view borrows the cross-section view it was made from and forgets it once that view is
 * reported as removed. Its builder is made last in construction and dropped first in destruction,
 * because it refers to the centre lines.
 */
#include "visualization/visualization_data_structural_forces_cross_section.h"

#include "model/definitions/contour_type_tables.h"
#include "runtime/translation.h"
#include "visualization/structural_forces_texts.h"
#include "visualization/visualization_item_1d_entity.h"
#include "visualization/visualization_structural_forces.h"

namespace vrk::visualization {

namespace {

using geometry::TVrkPointRec;

// The first image report whose main quantity is "contourType"; null for
// none.
const reports::TReportInformation* CrossSectionForcesReportOf(const reports::TReportInformationList& catalogue,
                                                              model::TContourType contourType) {
  // With several matching image reports the first in catalogue order is taken.
  for (int i = 0; i < catalogue.Count(); ++i) {
    const reports::TReportInformation* report = catalogue.Items(i);
    if (report->OutputType() == reports::otImage && report->GetMainContourType() == contourType) return report;
  }
  // There is no substitute report here: the title then has an empty description before the
  // component's caption.
  return nullptr;
}

TVisualizationData::TDisplayManagerFactory CrossSectionForcesDisplayManager(IModelViewProject& project) {
  return [&project]() -> std::unique_ptr<TDisplayManager> {
    // This is a local copy of the project's display data, so setting the cross-section type to
    // none affects this display manager and leaves the project's data as they are.
    TDisplayManProjectData data = project.DisplayProjectData();
    data.CrossSectionType = TCrossSectionType::cstNone;
    return std::make_unique<TDisplayManagerCrossSectionStructuralForces>(data, project.ReportCatalogue());
  };
}

}  // namespace

// ---- builder ----

TVisualizationStructuralForcesCrossSection::TVisualizationStructuralForcesCrossSection(
    TDisplayManagerCrossSectionStructuralForces& displayManager, IVisualizationProject& project,
    const IEntityVisibility* visibility, results::TBaseCrossSection& crossSection,
    results::TStructuralForcesCenterLinesList& centerLines)
    : TVisualizationCrossSection(displayManager, project, visibility, crossSection), FCenterLines(centerLines) {
  // The component shown is one of the centre lines: the section's soil is
  // drawn without values.
  Helper().EvaluatesValues = false;
  // The handlers are bound to this object, so they must be detached before it is gone.
  FCenterLines.StructuralForcesCLAdded().AddHandler(
      results::TStructuralForcesCenterLineEvent::Bind<&TVisualizationStructuralForcesCrossSection::CenterLineAdded>(
          this));
  FCenterLines.StructuralForcesCLDeleted().AddHandler(
      results::TStructuralForcesCenterLineEvent::Bind<&TVisualizationStructuralForcesCrossSection::CenterLineDeleted>(
          this));
  displayManager.OnContourTypeChanged().AddHandler(
      runtime::TMethod<model::TContourType>::Bind<&TVisualizationStructuralForcesCrossSection::ContourTypeChanged>(
          this));
  // Lines already in the list were added before the handler for additions was attached, so each
  // needs its invalidation handler here. Without it, a change to such a line would not rebuild the
  // items.
  for (int i = 0; i < FCenterLines.Count(); ++i)
    FCenterLines.Item(i)->OnInvalidated().AddHandler(
        results::TInvalidationEvent::Bind<&TVisualizationStructuralForcesCrossSection::HandleInvalidation>(this));
  // Lines present from the start get their items at once. With an empty list there is nothing to
  // build, and the first added line triggers the first rebuild.
  if (FCenterLines.Count() > 0) HandleInvalidation();
}

TVisualizationStructuralForcesCrossSection::~TVisualizationStructuralForcesCrossSection() {
  // The base's unregistering detaches the handlers; the items' generators
  // refer to the centre lines, so the items go first.
  for (plot::TVisualizationItem* item : FCenterLineItems) RemoveVisualizationItem(item);
}

void TVisualizationStructuralForcesCrossSection::CenterLineAdded(results::TStructuralForcesCenterLine* line) {
  // Attached before the rebuild, so that later changes of the new line are followed as well.
  line->OnInvalidated().AddHandler(
      results::TInvalidationEvent::Bind<&TVisualizationStructuralForcesCrossSection::HandleInvalidation>(this));
  HandleInvalidation();
}

void TVisualizationStructuralForcesCrossSection::CenterLineDeleted(results::TStructuralForcesCenterLine* line) {
  // Binding the same method and object again names the handler attached earlier. The rebuild that
  // follows first removes all line items, including those made from this line.
  line->OnInvalidated().RemoveHandler(
      results::TInvalidationEvent::Bind<&TVisualizationStructuralForcesCrossSection::HandleInvalidation>(this));
  HandleInvalidation();
}

void TVisualizationStructuralForcesCrossSection::ContourTypeChanged(model::TContourType contourType) {
  // No items are rebuilt here; the lines just receive the new component.
  SetCenterLinesContourType(FCenterLines, contourType);
}

void TVisualizationStructuralForcesCrossSection::HandleInvalidation() {
  // Items are removed in the reverse order of their adding, and the list is cleared at once so
  // that no pointer to a removed item is used again.
  for (auto item = FCenterLineItems.rbegin(); item != FCenterLineItems.rend(); ++item) RemoveVisualizationItem(*item);
  FCenterLineItems.clear();
  const plot::TColorManager& colors = ProjectManager().ColorManager();
  for (int i = 0; i < FCenterLines.Count(); ++i) {
    results::TStructuralForcesCenterLine& line = *FCenterLines.Item(i);
    // A hidden line gets no items, a visible one gets two: its forces and its soil line. With
    // three lines of which one is hidden, FCenterLineItems ends up with four entries.
    if (!line.IsVisible()) continue;
    FCenterLineItems.push_back(AddVisualizationItem(CreateCenterLineForcesItem(line, DisplayManager(), colors)));
    FCenterLineItems.push_back(AddVisualizationItem(CreateCenterLineSoilLineItem(line, DisplayManager(), colors)));
  }
  // Reached even when no line is visible, so that the removal of the last items is announced too.
  Invalidate(plot::VisChange(plot::vcmAllChanged));
}

// The value range comes from the centre lines, as the soil of the section is drawn without values.
void TVisualizationStructuralForcesCrossSection::CalcMinMax() { HandCenterLinesRange(FCenterLines, DisplayManager()); }

void TVisualizationStructuralForcesCrossSection::DrawCrossSectionAxes() {
  const TVrkPointRec normal = FCrossSectionData.Normal();
  // The fourth component of 0 puts the plane through the origin, parallel to the cut. CutPlane, in
  // contrast, gives the plane at the cut's real position.
  const geometry::TVector4d plane = {normal.X, normal.Y, normal.Z, 0};
  for (int i = 0; i < FCenterLines.Count(); ++i) {
    results::TStructuralForcesCenterLine& line = *FCenterLines.Item(i);
    // The test for segments must come before front() and back(), which need at least one element.
    // Lines not yet calculated get no axes either.
    if (line.Segments().empty() || !line.IsCalculated()) continue;
    // The axes follow the straight connection from the start of the first segment to the end of
    // the last, so bends between them have no influence.
    const TVrkPointRec start = line.Segments().front()->SegmentStartPoint();
    const TVrkPointRec end = line.Segments().back()->SegmentEndPoint();
    const results::TLocalAxes axes = results::TCenterLineSegment3D::CreatePlaneStructureLocalAxes(start, end, plane);
    // The axes sit at the midpoint of that connection: for a start of (0, 0, 0) and an end of (4,
    // 0, -2) this is (2, 0, -1).
    DrawLocalAxes(0.5 * (start + end), normal, axes.Axis1, axes.Axis2, axes.Axis3);
  }
}

// ---- view data ----

TVisualizationDataStructuralForcesCrossSection::TVisualizationDataStructuralForcesCrossSection(
    IModelViewProject& project, int crossSectionNumber, const TVisualizationDataCrossSection& source)
    : TVisualizationDataCrossSection(project, CrossSectionForcesDisplayManager(project), crossSectionNumber,
                                     source.CrossSectionData().GetCSPoints()),
      FOriginal(&source) {
  // Must be set before the call below, which returns without making a builder as long as the flag
  // is false.
  FConstructed = true;
  CreateVisualization();
}

TVisualizationDataStructuralForcesCrossSection::~TVisualizationDataStructuralForcesCrossSection() {
  // The builder refers to the centre lines.
  SetVisualization(nullptr);
}

results::TBaseCrossSection* TVisualizationDataStructuralForcesCrossSection::OriginalCrossSectionData() const {
  // Null after the source view was removed, so a caller has to check the result.
  return FOriginal != nullptr ? &FOriginal->CrossSectionData() : nullptr;
}

void TVisualizationDataStructuralForcesCrossSection::ViewDataRemoved(const TVisualizationDataBase& removed) {
  // Views are compared by address. Clearing the pointer keeps OriginalCrossSectionData from
  // reaching into a view that is gone; the removal of any other view changes nothing.
  if (&removed == FOriginal) FOriginal = nullptr;
}

TDisplayManagerCrossSectionStructuralForces& TVisualizationDataStructuralForcesCrossSection::ForcesDisplayManager()
    const {
  // Throws std::bad_cast for another kind of display manager; CrossSectionForcesDisplayManager
  // makes the matching one.
  return dynamic_cast<TDisplayManagerCrossSectionStructuralForces&>(DisplayManager());
}

geometry::TVector4d TVisualizationDataStructuralForcesCrossSection::CutPlane() const {
  const results::TBaseCrossSection& cut = CrossSectionData();
  // Computed from the cut's first point and normal at each call, so the result follows the cut as
  // it currently is.
  return geometry::PlaneFromPointAndNormal(cut.P1().AsVector3d(), cut.Normal().AsVector3d());
}

void TVisualizationDataStructuralForcesCrossSection::CreateVisualization() {
  // The base's constructor runs before this view's builder can be made.
  if (!FConstructed) return;
  SetVisualization(std::make_unique<TVisualizationStructuralForcesCrossSection>(
      ForcesDisplayManager(), ModelProject(), &EntityVisibility(), CrossSectionData(), GetCenterLines()));
}

void TVisualizationDataStructuralForcesCrossSection::DoReInitialize() {
  // The base goes first; the component shown is then handed to all centre lines in the list.
  TVisualizationDataCrossSection::DoReInitialize();
  SetCenterLinesContourType(GetCenterLines(), GetContourType());
}

std::string TVisualizationDataStructuralForcesCrossSection::GetContourTitle() const {
  const model::TContourType type = GetContourType();
  const reports::TReportInformation* report = CrossSectionForcesReportOf(Project().ReportCatalogue(), type);
  const std::string description = report != nullptr ? report->Description() : std::string();
  return description + " " + model::ContourTypeCaptions()[type];
}

TTitleTextArray TVisualizationDataStructuralForcesCrossSection::DetermineTitleText() {
  // Calls the model view's version directly, passing over the cross-section class in between, and
  // then replaces the first line.
  TTitleTextArray lines = TVisualizationDataModel::DetermineTitleText();
  lines[0] = GetContourTitle() + GetScaleAndStepText();
  return lines;
}

std::string TVisualizationDataStructuralForcesCrossSection::GetUnitText() const {
  return Project().UnitText(GetContourType(), 0);
}

std::string TVisualizationDataStructuralForcesCrossSection::GetDescription() const {
  // The kind named is the 2D one, volume plates, whatever project the cut belongs to.
  return StructuralForcesDescription(ModelProject().CallTypeName(),
                                     runtime::TranslateUiText(kStructuralForces2DKindText),
                                     ModelProject().PhaseStepDescription(), GetContourTitle());
}

void TVisualizationDataStructuralForcesCrossSection::SaveToXML(pugi::xml_node root) const {
  TVisualizationDataCrossSection::SaveToXML(root);
  // Found only after the base has saved; if the node is absent, the force type is written below
  // the root itself.
  pugi::xml_node display = root.child("DisplayManager");
  ForcesDisplayManager().SaveForceTypeToXML(display ? display : root);
}

void TVisualizationDataStructuralForcesCrossSection::LoadFromXML(const pugi::xml_node& root) {
  TVisualizationDataCrossSection::LoadFromXML(root);
  // Takes the first "DisplayManager" at any depth below the root; an empty node is passed on when
  // there is none.
  const pugi::xml_node display =
      root.find_node([](const pugi::xml_node& node) { return std::string_view(node.name()) == "DisplayManager"; });
  ForcesDisplayManager().LoadForceTypeFromXML(display);
}

std::unique_ptr<TVisualizationData> TVisualizationDataStructuralForcesCrossSection::CreateCopy() const {
  // The copy is made through a source: this view's own cut serves.
  auto copy = std::make_unique<TVisualizationDataStructuralForcesCrossSection>(
      ModelProject(), CrossSectionData().CrossSectionNumber(), *this);
  // The constructor has just recorded this view as the source. Replacing it with this view's own
  // source makes the copy independent of this view; it is null if that source was already removed.
  copy->FOriginal = FOriginal;
  // The copy's builder is already listening, so the component is set while the copy has no cloned
  // lines yet, and each line added afterwards is picked up through the handler for additions.
  copy->SetContourType(GetContourType());
  for (int i = 0; i < GetCenterLines().Count(); ++i)
    copy->GetCenterLines().Add(GetCenterLines().Item(i)->Clone().release());
  return copy;
}

}  // namespace vrk::visualization
