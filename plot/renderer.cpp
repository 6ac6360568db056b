/*
 * Sorts plot records into primitive renderers, keeps those renderers between frames and draws
 * them. Layer records go to one shared list and item records to a map keyed by item; AssignRecords
 * fills both, and DrawList draws both. Prepare stores the change set and removes stale renderers
 * together with their records, and the next Render reads that set to decide what to refill. An
 * absent map entry or an empty layer list also means "build this". Renderers are handed raw record
 * pointers, so they are dropped before the records.
 */
#include "plot/renderer.h"

#include <algorithm>
#include <string>

#include "plot/plot_errors.h"

namespace vrk::plot {

TFloatingPointMask::TFloatingPointMask() { std::feholdexcept(&FSaved); }
// Restoring the whole environment also drops the exception flags raised under the mask, so a
// division by zero while drawing neither traps later nor shows up in the caller's flags.
TFloatingPointMask::~TFloatingPointMask() { std::fesetenv(&FSaved); }

TRenderer::TRenderer(TOpenGLRenderSettings* renderSettings, TColorManager* colorManager,
                     const std::vector<TVisualizationItem*>* visualizationItems)
    : FVisualizationItems(visualizationItems), FColorManager(colorManager), FRenderSettings(renderSettings) {}

TRenderer::~TRenderer() = default;

void TRenderer::SetPlotWorld(TPlotWorld* value) {
  // Passing the pointer that is already owned keeps the ownership; any other value, null included,
  // destroys the owned object. The other two raw-pointer setters follow the same rule.
  if (FOwnedPlotWorld.get() != value) FOwnedPlotWorld.reset();
  FPlotWorld = value;
}
void TRenderer::SetPlotWorld(std::unique_ptr<TPlotWorld> value) {
  // The raw pointer is read first because the move leaves "value" null. It also means FPlotWorld
  // already points to the new object when the move assignment destroys the old one.
  FPlotWorld = value.get();
  FOwnedPlotWorld = std::move(value);
}
void TRenderer::SetPlotOutputSettings(TPlotOutputSettings* value) {
  if (FOwnedPlotOutputSettings.get() != value) FOwnedPlotOutputSettings.reset();
  FPlotOutputSettings = value;
}
void TRenderer::SetPlotOutputSettings(std::unique_ptr<TPlotOutputSettings> value) {
  FPlotOutputSettings = value.get();
  FOwnedPlotOutputSettings = std::move(value);
}
void TRenderer::SetRenderSettings(TOpenGLRenderSettings* value) {
  if (FOwnedRenderSettings.get() != value) FOwnedRenderSettings.reset();
  FRenderSettings = value;
}
void TRenderer::SetRenderSettings(std::unique_ptr<TOpenGLRenderSettings> value) {
  FRenderSettings = value.get();
  FOwnedRenderSettings = std::move(value);
}

// The returned pointer refers to a map node: adding or removing other items leaves it valid, but
// FreeRenderer on this item, or a rebuild of it, ends its life.
const TRendererList* TRenderer::ItemRenderers(TVisualizationItem* item) const {
  auto it = FVisualizationItemRenderers.find(item);
  return it == FVisualizationItemRenderers.end() ? nullptr : &it->second;
}

bool TRenderer::AnyItemChanged() const {
  if (!FVisualizationItems) return false;
  return std::any_of(FVisualizationItems->begin(), FVisualizationItems->end(),
                     [](TVisualizationItem* item) { return item->IsChanged(); });
}

// Appends to "target" and never empties it, so the caller must have removed the renderers that
// already hold these records, or they would be added twice. The layer test is needed because the
// layer renderers share one list: with n = 5 the candidates are 2, 3 and 4, which may belong to
// different layers.
void TRenderer::AssignRecords(const std::vector<TPlotRec*>& records, TRendererList& target, TPlotRecLayer layer) {
  std::unique_ptr<TPlotRecRendererFactoryAbs> factory = CreateRendererFactory();
  if (!factory) throw EPlotError("The renderer has no primitive-renderer factory");
  for (TPlotRec* rec : records) {
    TBasePlotRecRenderer* chosen = nullptr;
    const std::size_t n = target.size();
    // Only the last three renderers may take a record: batching depends on
    // the order the builders add records in.
    for (std::size_t i = n > 3 ? n - 3 : 0; i < n && !chosen; ++i)
      if (target[i]->Layer() == layer && target[i]->AcceptPlotRec(*rec)) chosen = target[i].get();
    if (!chosen) {
      std::unique_ptr<TBasePlotRecRenderer> made = factory->GetRenderer(*rec);
      made->SetLayer(layer);
      // Taken before the move empties "made"; the renderer itself stays at its address when the
      // vector grows.
      chosen = made.get();
      target.push_back(std::move(made));
    }
    chosen->AddPlotRec(rec);
  }
}

void TRenderer::AssignLayer(TPlotRecLayer layer) {
  if (!FPlotData) return;
  std::vector<TPlotRec*> records;
  for (const auto& rec : FPlotData->GetPlotElementList(layer)) records.push_back(rec.get());
  AssignRecords(records, FPlotRecRendererList, layer);
}

// Refills what Prepare emptied. An item with a map entry counts as up to date unless everything
// changed; FreeRenderer erases the entry, which is how a changed item gets here again.
void TRenderer::UpdateRenderers() {
  const bool all = Has(FVisChangeModesSet, vcmAllChanged);
  if (FVisualizationItems) {
    for (TVisualizationItem* item : *FVisualizationItems) {
      auto it = FVisualizationItemRenderers.find(item);
      if (it != FVisualizationItemRenderers.end()) {
        if (!all) continue;
        FVisualizationItemRenderers.erase(it);
      }
      std::vector<TPlotRec*> records;
      for (const auto& rec : item->PlotRecs()) records.push_back(rec.get());
      // The subscript creates the entry even when the item has no records, so an empty item is not
      // gathered again each frame.
      AssignRecords(records, FVisualizationItemRenderers[item], layerMain);
    }
  }
  // These four modes make the mask 1 + 2 + 4 + 8 = 15. A zoom-only set is 1 << 5 = 32, and 32 & 15
  // is 0, so the layer renderers are reused.
  const TVisChangeModesSet layerChanges = VisChange(vcmAllChanged) | VisChange(vcmCrossSectionChanged) |
                                          VisChange(vcmSelectionChanged) | VisChange(vcmInteractionChanged);
  if ((FVisChangeModesSet & layerChanges) == 0 && !FPlotRecRendererList.empty()) return;
  // An empty list gets every layer, whatever the set says. Returning here keeps the single-layer
  // steps below from adding the same records a second time.
  if (all || FPlotRecRendererList.empty()) {
    for (int layer = 0; layer < kPlotRecLayerCount; ++layer) AssignLayer(static_cast<TPlotRecLayer>(layer));
    return;
  }
  // A refilled layer goes to the end of the list, so after a partial change the list, and with it
  // the drawing order, need not follow the layer numbers.
  if (Has(FVisChangeModesSet, vcmCrossSectionChanged)) AssignLayer(layerCrossSection);
  if (Has(FVisChangeModesSet, vcmSelectionChanged)) AssignLayer(layerSelection);
  if (Has(FVisChangeModesSet, vcmInteractionChanged)) AssignLayer(layerInteraction);
}

void TRenderer::Render() {
  TFloatingPointMask mask;
  UpdateRenderers();
  DoRender();
  // Both resets come after DoRender, so drawing code still sees the camera's changed flag and the
  // pending set.
  if (FPlotWorld) FPlotWorld->SetChanged(false);
  FVisChangeModesSet = 0;
}

void TRenderer::DrawList(TRendererList& list, bool first) {
  // Needs render settings to be set. The quality is read once, so the whole list is drawn in the
  // same pass.
  const TRenderQuality quality = FRenderSettings->FRenderQuality;
  for (auto& renderer : list) {
    switch (quality) {
      case TRenderQuality::rqPicking: renderer->RenderSelect(first); break;
      case TRenderQuality::rqLower: renderer->RenderQuick(); break;
      case TRenderQuality::rqNormal: renderer->RenderNormal(); break;
      case TRenderQuality::rqBetter: renderer->RenderExport(); break;
    }
  }
  // Runs once per list, even an empty one. A quality outside the enum matches no case in the loop
  // above, so nothing is drawn before this switch throws.
  switch (quality) {
    case TRenderQuality::rqPicking: RenderMPM(true); break;
    case TRenderQuality::rqLower: break;
    case TRenderQuality::rqNormal:
    case TRenderQuality::rqBetter: RenderMPM(false); break;
    default: throw EPlotError("Unknown RenderQuality encountered: " + std::to_string(static_cast<int>(quality)));
  }
}

void TRenderer::DoRender() {
  const bool first = IsFirstSelectPass();
  DrawList(FPlotRecRendererList, first);
  if (!FVisualizationItems) return;
  for (TVisualizationItem* item : *FVisualizationItems) {
    auto it = FVisualizationItemRenderers.find(item);
    // A hidden item keeps its renderers, so showing it again needs no rebuild.
    if (item->IsVisible() && it != FVisualizationItemRenderers.end()) DrawList(it->second, first);
  }
}

// The order matters: the clearing calls find renderers through the list, so they precede the
// erase, and the records go last because renderers were given pointers to them.
void TRenderer::FreeLayer(TPlotRecLayer layer) {
  ClearLayerSelection(layer);
  ClearLayer(layer);
  // Walking backwards, an erase shifts only elements already visited. For size 3 the index runs 2,
  // 1, 0; for size 0 the body never runs.
  for (std::size_t i = FPlotRecRendererList.size(); i-- > 0;)
    if (FPlotRecRendererList[i]->Layer() == layer) FPlotRecRendererList.erase(FPlotRecRendererList.begin() + i);
  if (FPlotData) FPlotData->GetPlotElementList(layer).clear();
}

void TRenderer::Prepare(TVisChangeModesSet set) {
  TFloatingPointMask mask;
  // Replaces the previous set rather than merging with it.
  FVisChangeModesSet = set;
  bool freed = false;
  if (Has(set, vcmAllChanged)) {
    for (int layer = 0; layer < kPlotRecLayerCount; ++layer) FreeLayer(static_cast<TPlotRecLayer>(layer));
    freed = true;
  } else {
    const std::pair<TVisChangeModes, TPlotRecLayer> rules[] = {{vcmCrossSectionChanged, layerCrossSection},
                                                               {vcmSelectionChanged, layerSelection},
                                                               {vcmInteractionChanged, layerInteraction}};
    for (const auto& [mode, layer] : rules)
      if (Has(set, mode)) {
        FreeLayer(layer);
        freed = true;
      }
  }
  // Cleared renderers stay in their lists here, unlike those of a freed layer.
  if (Has(set, vcmZoomChanged)) ClearZoomDependent();
  if (FVisualizationItems)
    for (TVisualizationItem* item : *FVisualizationItems)
      if (item->IsChanged()) {
        // Must precede ClearPlotRecs, which drops the records these renderers were given.
        FreeRenderer(item);
        item->ClearPlotRecs();
        freed = true;
      }
  // Freeing anything drops the selection everywhere, in untouched layers and items too; a camera
  // or zoom change alone keeps it.
  if (freed) {
    for (int layer = 0; layer < kPlotRecLayerCount; ++layer) ClearLayerSelection(static_cast<TPlotRecLayer>(layer));
    if (FVisualizationItems)
      for (TVisualizationItem* item : *FVisualizationItems) ClearItemSelection(item);
  }
}

std::vector<TPlotRec*> TRenderer::PlotRecsAt(int x, int y, int pickSize) {
  TFloatingPointMask mask;
  std::vector<TPlotRec*> result;
  DoPlotRecsAt(x, y, pickSize, result);
  return result;
}

// Both clearing calls look the item up in the map, so the erase comes last. For an item without an
// entry the lookups miss and the erase does nothing.
void TRenderer::FreeRenderer(TVisualizationItem* item) {
  ClearItemSelection(item);
  ClearItem(item);
  FVisualizationItemRenderers.erase(item);
}

int TRenderer::PlotRecCount() const {
  int count = 0;
  if (FPlotData)
    for (int layer = 0; layer < kPlotRecLayerCount; ++layer)
      count += static_cast<int>(FPlotData->GetPlotElementList(static_cast<TPlotRecLayer>(layer)).size());
  if (FVisualizationItems)
    for (TVisualizationItem* item : *FVisualizationItems) count += item->PlotRecCount();
  return count;
}

// Item records are left out: with 3 layer records and 2 item records this returns 3 pointers while
// PlotRecCount gives 5. The pointers die when FreeLayer empties their layer.
std::vector<TPlotRec*> TRenderer::CreatePlotRecsEnumerable() const {
  std::vector<TPlotRec*> result;
  if (!FPlotData) return result;
  for (int layer = 0; layer < kPlotRecLayerCount; ++layer)
    for (const auto& rec : FPlotData->GetPlotElementList(static_cast<TPlotRecLayer>(layer)))
      result.push_back(rec.get());
  return result;
}

void TRenderer::ClearLayerSelection(TPlotRecLayer layer) {
  for (std::size_t i = FPlotRecRendererList.size(); i-- > 0;)
    if (FPlotRecRendererList[i]->Layer() == layer) FPlotRecRendererList[i]->ClearSelection();
}

void TRenderer::ClearItemSelection(TVisualizationItem* item) {
  auto it = FVisualizationItemRenderers.find(item);
  if (it != FVisualizationItemRenderers.end())
    for (auto& renderer : it->second) renderer->ClearSelection();
}

void TRenderer::ClearLayer(TPlotRecLayer layer) {
  for (std::size_t i = FPlotRecRendererList.size(); i-- > 0;)
    if (FPlotRecRendererList[i]->Layer() == layer) FPlotRecRendererList[i]->Clear();
}

void TRenderer::ClearItem(TVisualizationItem* item) {
  auto it = FVisualizationItemRenderers.find(item);
  if (it != FVisualizationItemRenderers.end())
    for (auto& renderer : it->second) renderer->Clear();
}

void TRenderer::ClearZoomDependent() {
  for (auto& renderer : FPlotRecRendererList)
    if (renderer->IsZoomDepenant()) renderer->Clear();
  for (auto& [item, list] : FVisualizationItemRenderers)
    for (auto& renderer : list)
      if (renderer->IsZoomDepenant()) renderer->Clear();
}

}  // namespace vrk::plot
