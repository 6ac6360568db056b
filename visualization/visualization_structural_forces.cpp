/*
 * Keeps the diagram, soil-line and radius-band items of two plot builders in step with a list of
 * centre lines that both only refer to. The list's added and deleted events, a line's
 * OnInvalidated and the display manager's contour-type event drive the changes. The 3D builder
 * answers by remaking its items for the whole list, while the 2D builder keeps a map from line to
 * items and edits single entries. In both, the plot holds the items, and the containers here hold
 * plain pointers that must be dropped whenever an item is removed. Contour type and legend range
 * go through two free functions that both builders call.
 */
#include "visualization/visualization_structural_forces.h"

#include <algorithm>

#include "runtime/main_thread_calls.h"
#include "visualization/visualization_item_1d_entity.h"

namespace vrk::visualization {

// When CalcMinMax reports no values, the zeros are not passed on and the display manager keeps the
// range it had. Otherwise an empty list would look like a real range of 0 to 0.
void HandCenterLinesRange(results::TStructuralForcesCenterLinesList& centerLines, TDisplayManager& displayManager) {
  double minValue = 0, maxValue = 0;
  if (centerLines.CalcMinMax(minValue, maxValue))
    displayManager.SetMinMaxValues(minValue, maxValue, -1, -1, -1, -1, TMeshPointType::mptNode,
                                   TMeshPointType::mptNode);
}

void SetCenterLinesContourType(results::TStructuralForcesCenterLinesList& centerLines,
                               model::TContourType contourType) {
  centerLines.WalkSegments([contourType](results::TStructuralForcesSegment& segment) {
    results::TSampleEvaluator& evaluator = segment.SampleEvaluator();
    // This test comes before any change, so a segment that already has the type, or cannot
    // evaluate it, is not invalidated. With one segment on the new type, one on another and one
    // not supporting it, only the second changes.
    if (evaluator.ContourType() == contourType || !evaluator.IsSupportedContourType(contourType)) return;
    evaluator.SetContourType(contourType);
    segment.Invalidate(false);
  });
}

TVisualizationStructuralForces::TVisualizationStructuralForces(TDisplayManagerStructuralForcesBase& displayManager,
                                                               IVisualizationProject& project,
                                                               const IEntityVisibility* visibility,
                                                               IModel3DResults& results,
                                                               results::TStructuralForcesCenterLinesList& centerLines)
    : TVisualizationModel3D(displayManager, project, visibility, results),
      FStructuralDisplayManager(displayManager),
      FCenterLines(centerLines) {
  // The base has registered this builder with the event manager, and
  // unregisters it.
  FCenterLines.StructuralForcesCLAdded().AddHandler(
      results::TStructuralForcesCenterLineEvent::Bind<&TVisualizationStructuralForces::CenterLineAdded>(this));
  FCenterLines.StructuralForcesCLDeleted().AddHandler(
      results::TStructuralForcesCenterLineEvent::Bind<&TVisualizationStructuralForces::CenterLineDeleted>(this));
  displayManager.OnContourTypeChanged().AddHandler(
      runtime::TMethod<model::TContourType>::Bind<&TVisualizationStructuralForces::ContourTypeChanged>(this));
  // A view made over a list that has lines already (a copy) follows them.
  for (int i = 0; i < FCenterLines.Count(); ++i)
    FCenterLines.Item(i)->OnInvalidated().AddHandler(
        results::TInvalidationEvent::Bind<&TVisualizationStructuralForces::HandleInvalidation>(this));
  // With an empty list there is nothing to build, and the first line added triggers the first
  // rebuild.
  if (FCenterLines.Count() > 0) HandleInvalidation();
}

TVisualizationStructuralForces::~TVisualizationStructuralForces() {
  // The base's unregistering detaches the handlers (the list may be gone
  // already: the view data can own it).
  // The items' generators refer to the centre lines; they go first.
  for (plot::TVisualizationItem* item : FCenterLineItems) RemoveVisualizationItem(item);
}

// The rebuild reads the list and not the argument, so the new line gets items only if the list
// already holds it when the event is raised.
void TVisualizationStructuralForces::CenterLineAdded(results::TStructuralForcesCenterLine* line) {
  line->OnInvalidated().AddHandler(
      results::TInvalidationEvent::Bind<&TVisualizationStructuralForces::HandleInvalidation>(this));
  HandleInvalidation();
}

// The line must still be alive here, since its handler is detached through the pointer. It must
// also have left the list already, or the rebuild would make items for it again.
void TVisualizationStructuralForces::CenterLineDeleted(results::TStructuralForcesCenterLine* line) {
  line->OnInvalidated().RemoveHandler(
      results::TInvalidationEvent::Bind<&TVisualizationStructuralForces::HandleInvalidation>(this));
  HandleInvalidation();
}

void TVisualizationStructuralForces::ContourTypeChanged(model::TContourType contourType) {
  SetCenterLinesContourType(FCenterLines, contourType);
}

// It has no argument telling what changed, so each call rebuilds for the whole list. Adding three
// visible lines one by one makes items for 1 + 2 + 3 = 6 lines in total.
void TVisualizationStructuralForces::HandleInvalidation() {
  // A line may be invalidated on a worker of its segments' loops: the
  // items are rebuilt on the main thread, which takes the call while it
  // waits for that loop.
  runtime::Synchronize([this] { RebuildCenterLineItems(); });
}

void TVisualizationStructuralForces::RebuildCenterLineItems() {
  // Soil lines were made after their diagrams: both go, the last first.
  for (auto item = FCenterLineItems.rbegin(); item != FCenterLineItems.rend(); ++item) RemoveVisualizationItem(*item);
  // The pointers refer to items just removed from the plot. Left in place, they would be handed to
  // RemoveVisualizationItem a second time by the next rebuild or by the destructor.
  FCenterLineItems.clear();
  const plot::TColorManager& colors = ProjectManager().ColorManager();
  for (int i = 0; i < FCenterLines.Count(); ++i) {
    results::TStructuralForcesCenterLine& line = *FCenterLines.Item(i);
    // A hidden line gets no items at all, so positions in FCenterLineItems do not follow list
    // positions. With lines A, B and C and B hidden, the vector holds four items, and C's diagram
    // is at index 2, not 4.
    if (!line.IsVisible()) continue;
    FCenterLineItems.push_back(AddVisualizationItem(CreateCenterLineForcesItem(line, DisplayManager(), colors)));
    FCenterLineItems.push_back(AddVisualizationItem(CreateCenterLineSoilLineItem(line, DisplayManager(), colors)));
  }
  Invalidate(plot::VisChange(plot::vcmAllChanged));
}

void TVisualizationStructuralForces::CalcMinMax() { HandCenterLinesRange(FCenterLines, DisplayManager()); }

// ---- 2D ----

TVisualizationSoilStructureForces::TVisualizationSoilStructureForces(
    TDisplayManagerStructuralForcesBase& displayManager, IVisualizationProject& project,
    const IEntityVisibility* visibility, IModel2DResults& results,
    results::TStructuralForcesCenterLinesList& centerLines)
    : TVisualizationModel2D(displayManager, project, visibility, results),
      FStructuralDisplayManager(displayManager),
      FCenterLines(centerLines) {
  // Only the list and the contour type are subscribed to here; a line's own OnInvalidated is
  // attached in OnCenterLineAdded. Lines already in the list therefore have no map entry, yet
  // contour changes, radius bands and sample points still reach them, because those walk the list
  // itself.
  FCenterLines.StructuralForcesCLAdded().AddHandler(
      results::TStructuralForcesCenterLineEvent::Bind<&TVisualizationSoilStructureForces::OnCenterLineAdded>(this));
  FCenterLines.StructuralForcesCLDeleted().AddHandler(
      results::TStructuralForcesCenterLineEvent::Bind<&TVisualizationSoilStructureForces::OnCenterLineDeleted>(this));
  displayManager.OnContourTypeChanged().AddHandler(
      runtime::TMethod<model::TContourType>::Bind<&TVisualizationSoilStructureForces::ContourTypeChanged>(this));
}

TVisualizationSoilStructureForces::~TVisualizationSoilStructureForces() {
  // The base's unregistering detaches the handlers (the list may be gone
  // already: the view data can own it).
  RemoveRadiiItems();
  // The keys are not dereferenced, so this loop does not itself need the lines to exist still.
  for (const auto& [line, items] : FItemsByCenterLine)
    for (plot::TVisualizationItem* item : items) RemoveVisualizationItem(item);
}

void TVisualizationSoilStructureForces::ContourTypeChanged(model::TContourType contourType) {
  SetCenterLinesContourType(FCenterLines, contourType);
}

void TVisualizationSoilStructureForces::OnCenterLineAdded(results::TStructuralForcesCenterLine* line) {
  line->OnInvalidated().AddHandler(
      results::TInvalidationEvent::Bind<&TVisualizationSoilStructureForces::UpdateItemsVisibility>(this));
  const plot::TColorManager& colors = ProjectManager().ColorManager();
  // The order of these two calls fixes the order within the map entry, and so what ItemsOf
  // returns: diagram first, then soil line.
  AddItemForCenterLine(*line, CreateCenterLineForcesItem(*line, DisplayManager(), colors));
  AddItemForCenterLine(*line, CreateCenterLineSoilLineItem(*line, DisplayManager(), colors));
  // All bands are remade, not just those of the new line. While radii are switched off this leaves
  // none.
  RebuildRadiiItems();
  Invalidate(plot::VisChange(plot::vcmAllChanged));
}

void TVisualizationSoilStructureForces::AddItemForCenterLine(results::TStructuralForcesCenterLine& line,
                                                             std::unique_ptr<plot::TVisualizationItem> item) {
  auto found = FItemsByCenterLine.find(&line);
  if (found == FItemsByCenterLine.end()) {
    found = FItemsByCenterLine.emplace(&line, std::vector<plot::TVisualizationItem*>{}).first;
    item->SetIsVisible(line.IsVisible());
  }
  // Ownership moves to the plot here and "item" is empty afterwards, so anything to be set on it
  // through this pointer has to come before. The map keeps only the returned plain pointer.
  found->second.push_back(AddVisualizationItem(std::move(item)));
}

// The line must still own its segments when this runs, because its bands are found by comparing
// segment addresses.
void TVisualizationSoilStructureForces::OnCenterLineDeleted(results::TStructuralForcesCenterLine* line) {
  // The bands of the line's segments go with it.
  if (!FRadiiItems.empty()) {
    for (auto item = FRadiiItems.begin(); item != FRadiiItems.end();) {
      const auto& segments = line->Segments();
      const bool ofLine = std::any_of(segments.begin(), segments.end(),
                                      [&](const auto& segment) { return segment.get() == &(*item)->Segment(); });
      if (ofLine) {
        RemoveVisualizationItem(*item);
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
        // advances by itself only when nothing was erased.
        item = FRadiiItems.erase(item);
      } else {
        ++item;
      }
    }
  }
  const auto found = FItemsByCenterLine.find(line);
  // A line without an entry never had UpdateItemsVisibility attached by this builder, so there is
  // no handler to detach and no diagram or soil line to remove.
  if (found == FItemsByCenterLine.end()) return;
  line->OnInvalidated().RemoveHandler(
      results::TInvalidationEvent::Bind<&TVisualizationSoilStructureForces::UpdateItemsVisibility>(this));
  // The items are removed before the entry is erased, since the vector being walked lives inside
  // that entry.
  for (plot::TVisualizationItem* item : found->second) RemoveVisualizationItem(item);
  FItemsByCenterLine.erase(found);
  Invalidate(plot::VisChange(plot::vcmAllChanged));
}

// The event does not say which line changed, so every line of the list is looked up and its items
// take its current visibility. Nothing is created or removed, so pointers from ItemsOf stay valid.
void TVisualizationSoilStructureForces::UpdateItemsVisibility() {
  for (int i = 0; i < FCenterLines.Count(); ++i) {
    const results::TStructuralForcesCenterLine* line = FCenterLines.Item(i);
    const auto found = FItemsByCenterLine.find(line);
    if (found == FItemsByCenterLine.end()) continue;
    for (plot::TVisualizationItem* item : found->second) item->SetIsVisible(line->IsVisible());
  }
  Invalidate(plot::VisChange(plot::vcmAllChanged));
}

// Returns a copy of the vector, so a caller can keep walking it while the map changes. The
// pointers in it still end with the line's deletion.
std::vector<plot::TVisualizationItem*> TVisualizationSoilStructureForces::ItemsOf(
    const results::TStructuralForcesCenterLine& line) const {
  const auto found = FItemsByCenterLine.find(&line);
  return found != FItemsByCenterLine.end() ? found->second : std::vector<plot::TVisualizationItem*>{};
}

namespace {

// Picks items by their run-time type out of the whole plot, which may hold other kinds too. Plot
// order is kept, so front() in the callers is the earliest item of that kind.
template <class TItem>
std::vector<plot::TVisualizationItem*> ItemsOfKind(const std::vector<plot::TVisualizationItem*>& items) {
  std::vector<plot::TVisualizationItem*> result;
  for (plot::TVisualizationItem* item : items)
    if (dynamic_cast<TItem*>(item) != nullptr) result.push_back(item);
  return result;
}

}  // namespace

// Only the first soil line is asked, so with mixed visibility the answer speaks for that one
// alone: first hidden and second shown gives false.
bool TVisualizationSoilStructureForces::ShowSoilLine() const {
  const auto lines = ItemsOfKind<TVisualizationItemCenterLineSoilLine>(VisualizationItems());
  return !lines.empty() && lines.front()->IsVisible();
}

bool TVisualizationSoilStructureForces::ShowForces() const {
  const auto diagrams = ItemsOfKind<TVisualizationItemCenterLineForces>(VisualizationItems());
  return !diagrams.empty() && diagrams.front()->IsVisible();
}

// The choice is stored in the items themselves and not in a member, unlike FShowRadii, so it
// reaches just the items that exist at the time of the call.
void TVisualizationSoilStructureForces::SetShowSoilLine(bool value) {
  for (plot::TVisualizationItem* item : ItemsOfKind<TVisualizationItemCenterLineSoilLine>(VisualizationItems()))
    item->SetIsVisible(value);
  Invalidate();
}

void TVisualizationSoilStructureForces::SetShowForces(bool value) {
  for (plot::TVisualizationItem* item : ItemsOfKind<TVisualizationItemCenterLineForces>(VisualizationItems()))
    item->SetIsVisible(value);
  Invalidate();
}

void TVisualizationSoilStructureForces::SetShowRadii(bool value) {
  // The flag is set first because RebuildRadiiItems reads it and would add nothing while it is
  // still false. Assigning RadiiFilter rebuilds nothing by itself; calling this again with true
  // applies a new filter.
  FShowRadii = value;
  if (value)
    RebuildRadiiItems();
  else
    RemoveRadiiItems();
  Invalidate(plot::VisChange(plot::vcmAllChanged));
}

void TVisualizationSoilStructureForces::RemoveRadiiItems() {
  for (TVisualizationItemCenterLineSegmentRadii* item : FRadiiItems) RemoveVisualizationItem(item);
  FRadiiItems.clear();
}

void TVisualizationSoilStructureForces::RebuildRadiiItems() {
  // Removal comes before the flag test, so a call never leaves old bands or doubles them.
  RemoveRadiiItems();
  if (!FShowRadii) return;
  for (int i = 0; i < FCenterLines.Count(); ++i) {
    results::TStructuralForcesCenterLine& line = *FCenterLines.Item(i);
    // An empty std::function throws when called, so its presence is tested first. Line visibility
    // is not asked here. With lines of 2, 4 and 3 segments and a filter refusing the second, 5
    // bands result.
    if (RadiiFilter && !RadiiFilter(line)) continue;
    for (const std::unique_ptr<results::TStructuralForcesSegment>& segment : line.Segments())
      FRadiiItems.push_back(static_cast<TVisualizationItemCenterLineSegmentRadii*>(
          AddVisualizationItem(std::make_unique<TVisualizationItemCenterLineSegmentRadii>(*segment))));
  }
}

// The pointer is only compared, never cast or dereferenced, so an address of some other kind of
// object simply gives null. It has to be the address of the segment itself, not of its band.
results::TStructuralForcesSegment* TVisualizationSoilStructureForces::RadiiSegmentOf(const void* item) const {
  if (item == nullptr) return nullptr;
  for (TVisualizationItemCenterLineSegmentRadii* band : FRadiiItems)
    if (&band->Segment() == item) return &band->Segment();
  return nullptr;
}

// One pass both sets the new highlight and clears the old one. Null matches no band and so clears
// them all.
void TVisualizationSoilStructureForces::HighlightRadiiSegment(const results::TStructuralForcesSegment* segment) {
  for (TVisualizationItemCenterLineSegmentRadii* item : FRadiiItems)
    item->SetIsHighlighted(&item->Segment() == segment);
  Invalidate();
}

void TVisualizationSoilStructureForces::DrawCrossSections() {
  TVisualizationModel2D::DrawCrossSections();
  DrawSamplePoints();
}

void TVisualizationSoilStructureForces::DrawSamplePoints() {
  if (!FShowPrimarySamplePoints && !FShowSecondarySamplePoints) return;
  // Walks the segments of the list and not the items, so a line's visibility is not considered
  // here. A segment without a primary section, or a secondary entry without one, is passed over.
  FCenterLines.WalkSegments([this](results::TStructuralForcesSegment& segment) {
    if (FShowPrimarySamplePoints)
      if (const results::TBaseCrossSection* primary = segment.CrossSectionIfAny())
        DrawCrossSectionSamplePoints(*primary);
    if (FShowSecondarySamplePoints)
      for (const results::TStructuralForcesSegment::TSecondaryEntry& entry : segment.SecondaryCrossSections())
        if (entry.Section) DrawCrossSectionSamplePoints(*entry.Section);
  });
}

void TVisualizationSoilStructureForces::DrawCrossSectionSamplePoints(const results::TBaseCrossSection& crossSection) {
  plot::TPlotData* data = PlotData();
  if (data == nullptr) return;
  // The symbol size of the render settings (0.01 of the mesh diagonal)
  // times 0.1.
  const double d = 0.01 * 0.1 * ProjectManager().Model().MeshDiag();
  constexpr plot::TColorValue kRed = 255;
  const geometry::TVrkPointRec normal = crossSection.Normal();
  for (const std::unique_ptr<results::TCrossSectionSoilElem>& polygon :
       crossSection.CrossSectionSoilElemList().Items()) {
    const results::TCrossSectionSoilElem::TPoints& points = polygon->Points();
    // Writing i + 1 < size() avoids the unsigned wrap of size() - 1 on an empty polygon. Four
    // points give three lines and four ticks; no line joins the last point to the first.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
      data->AddLine(points[i].Coord(), points[i + 1].Coord(), kRed, plot::TPenStyle::psSolid, 1.0, plot::layerGeo);
    for (const results::TCrossSectionSoilElemPoint& point : points)
      data->AddLine(point.Coord() + d * normal, point.Coord() - d * normal, kRed, plot::TPenStyle::psSolid, 1.0,
                    plot::layerGeo);
  }
}

// The range comes from the list, so hiding diagrams with SetShowForces does not enter into this
// call.
void TVisualizationSoilStructureForces::CalcMinMax() { HandCenterLinesRange(FCenterLines, DisplayManager()); }

}  // namespace vrk::visualization
