#pragma once
// The scene renderer of one view (TRenderer): turns the records of the plot
// data and of the view's visualization items into primitive renderers,
// keeps them between frames, rebuilds only what a change touched and draws
// them in one of four passes. The output (drawing context, camera set-up,
// picking, client/world conversions) belongs to descendants: the OpenGL
// renderers in plot/opengl/.
//
// A view calls Prepare with the changes since the last frame (which frees
// the renderers and the records of every touched layer), refills the
// touched layers, then Render. Render and Prepare mask floating-point
// exceptions while they run.
//
// Plot data, camera, output settings, render settings and colour table are
// not owned unless handed over as unique_ptr; they must outlive the
// renderer (or be replaced before they die).

#include <cfenv>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "plot/color_table.h"
#include "plot/opengl_support.h"
#include "plot/plot_data.h"
#include "plot/plot_rec_renderer.h"
#include "plot/plot_world.h"
#include "plot/visualization_item.h"

namespace vrk::plot {

enum TVisChangeModes : std::uint8_t {
  vcmAllChanged,
  vcmCrossSectionChanged,
  vcmSelectionChanged,
  vcmInteractionChanged,
  vcmCameraChanged,
  vcmZoomChanged
};
using TVisChangeModesSet = std::uint8_t;
constexpr TVisChangeModesSet VisChange(TVisChangeModes mode) { return static_cast<TVisChangeModesSet>(1u << mode); }
constexpr bool Has(TVisChangeModesSet set, TVisChangeModes mode) { return (set & VisChange(mode)) != 0; }

using TRendererList = std::vector<std::unique_ptr<TBasePlotRecRenderer>>;

class TRenderer {
 public:
  // "renderSettings", "colorManager" and "visualizationItems" must outlive
  // the renderer; items may be null (none).
  TRenderer(TOpenGLRenderSettings* renderSettings, TColorManager* colorManager,
            const std::vector<TVisualizationItem*>* visualizationItems);
  virtual ~TRenderer();
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;

  TPlotData* PlotData() const { return FPlotData; }
  void SetPlotData(TPlotData* value) { FPlotData = value; }
  TPlotWorld* PlotWorld() const { return FPlotWorld; }
  void SetPlotWorld(TPlotWorld* value);
  void SetPlotWorld(std::unique_ptr<TPlotWorld> value);
  TPlotOutputSettings* PlotOutputSettings() const { return FPlotOutputSettings; }
  void SetPlotOutputSettings(TPlotOutputSettings* value);
  void SetPlotOutputSettings(std::unique_ptr<TPlotOutputSettings> value);
  TOpenGLRenderSettings* RenderSettings() const { return FRenderSettings; }
  void SetRenderSettings(TOpenGLRenderSettings* value);
  void SetRenderSettings(std::unique_ptr<TOpenGLRenderSettings> value);
  TColorManager* ColorManager() const { return FColorManager; }
  // Null switches progress reports off; not owned.
  void SetProgressFuncs(TProgressFuncs* value) { FProgressFuncs = value; }
  TProgressFuncs* ProgressFuncs() const { return FProgressFuncs; }

  // Brings the renderers up to date and draws one frame, then clears the
  // camera's changed flag and the pending changes.
  void Render();
  // Frees the renderers and records of the layers (and changed items) the
  // set touches; see the class comment.
  virtual void Prepare(TVisChangeModesSet visChangeModesSet);
  // The records drawn within "pickSize" pixels of the client point, nearest
  // first. Valid until the next pick or Prepare.
  std::vector<TPlotRec*> PlotRecsAt(int x, int y, int pickSize);
  // ClearItemSelection and ClearItem, then frees the item's renderers.
  void FreeRenderer(TVisualizationItem* item);
  // Records of the ten layers plus every item's records.
  int PlotRecCount() const;
  // Every layer record, in layer order.
  std::vector<TPlotRec*> CreatePlotRecsEnumerable() const;

  const TRendererList& PlotRecRendererList() const { return FPlotRecRendererList; }
  // The renderers of an item; null when it has none.
  const TRendererList* ItemRenderers(TVisualizationItem* item) const;
  TVisChangeModesSet PendingChanges() const { return FVisChangeModesSet; }

  virtual void ClearLayerSelection(TPlotRecLayer layer);
  virtual void ClearItemSelection(TVisualizationItem* item);
  virtual void ClearLayer(TPlotRecLayer layer);
  virtual void ClearItem(TVisualizationItem* item);
  virtual void ClearZoomDependent();
  virtual void Disable() {}
  virtual void Enable() {}
  virtual double GetSymbolDrawFactor() const = 0;
  virtual TVrkPointRec ClientToWorld(int x, int y) { return {}; }
  virtual bool ClientToWorldFromPlotRec(int x, int y, const TPlotRec& plotRec, TVrkPointRec& pointRec) { return false; }
  virtual TVrkPointRec ClientToWorldNoHit(int x, int y) { return {}; }
  virtual void WorldToClient(const TVrkPointRec& worldPoint, int& x, int& y) { x = y = 0; }

 protected:
  // Draws the layer renderers, then every visible item's, in the pass of
  // the current render quality; material points after each list.
  virtual void DoRender();
  virtual void RenderMPM(bool forPicking) {}
  virtual void DoPlotRecsAt(int x, int y, int pickSize, std::vector<TPlotRec*>& result) = 0;
  // A new factory of this renderer's kind; null in the base.
  virtual std::unique_ptr<TPlotRecRendererFactoryAbs> CreateRendererFactory() { return nullptr; }
  virtual bool IsFirstSelectPass() const { return true; }

  // Whether any item is marked changed.
  bool AnyItemChanged() const;

  TPlotData* FPlotData = nullptr;
  TPlotOutputSettings* FPlotOutputSettings = nullptr;
  TPlotWorld* FPlotWorld = nullptr;
  const std::vector<TVisualizationItem*>* FVisualizationItems;
  std::map<TVisualizationItem*, TRendererList> FVisualizationItemRenderers;
  TColorManager* FColorManager;
  TProgressFuncs* FProgressFuncs = nullptr;
  TVisChangeModesSet FVisChangeModesSet = 0;
  TRendererList FPlotRecRendererList;
  TOpenGLRenderSettings* FRenderSettings;

 private:
  void AssignRecords(const std::vector<TPlotRec*>& records, TRendererList& target, TPlotRecLayer layer);
  void AssignLayer(TPlotRecLayer layer);
  void UpdateRenderers();
  void FreeLayer(TPlotRecLayer layer);
  void DrawList(TRendererList& list, bool first);

  std::unique_ptr<TPlotWorld> FOwnedPlotWorld;
  std::unique_ptr<TPlotOutputSettings> FOwnedPlotOutputSettings;
  std::unique_ptr<TOpenGLRenderSettings> FOwnedRenderSettings;
};

// Masks every floating-point exception for its lifetime and restores the
// previous environment, however the scope is left.
class TFloatingPointMask {
 public:
  TFloatingPointMask();
  ~TFloatingPointMask();
  TFloatingPointMask(const TFloatingPointMask&) = delete;
  TFloatingPointMask& operator=(const TFloatingPointMask&) = delete;

 private:
  std::fenv_t FSaved;
};

}  // namespace vrk::plot
