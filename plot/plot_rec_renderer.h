#pragma once
// The interface of every primitive renderer (TBasePlotRecRenderer): an
// object that collects the plot records handed to it and draws them all
// together in each pass; the renderer that draws nothing
// (TNullPlotRecRenderer); and the factory through which the scene renderer
// obtains a new primitive renderer for a record (TPlotRecRendererFactoryAbs).
//
// A renderer never owns its records: the plot data or a visualization item
// does, and they outlive the renderer.

#include <memory>
#include <vector>

#include "plot/plot_data.h"

namespace vrk::plot {

class TBasePlotRecRenderer {
 public:
  TBasePlotRecRenderer() = default;
  // Descendants release what they prepared in their own destructor (Clear
  // and ClearSelection are safe to call when nothing was prepared).
  virtual ~TBasePlotRecRenderer() = default;
  TBasePlotRecRenderer(const TBasePlotRecRenderer&) = delete;
  TBasePlotRecRenderer& operator=(const TBasePlotRecRenderer&) = delete;

  // The four passes; the scene renderer calls one of them per frame.
  virtual void RenderQuick() {}
  virtual void RenderNormal() {}
  virtual void RenderExport() {}
  // Draws every record in its picking colour; "firstTime" when the picking
  // table is empty (register the records, take colours).
  virtual void RenderSelect(bool firstTime) {}
  // Releases prepared drawing data; safe twice and when nothing was made.
  virtual void Clear() {}
  // Releases picking data (colours, picking geometry).
  virtual void ClearSelection() {}
  virtual bool IsZoomDepenant() const { return false; }
  // Whether the renderer takes a further record to draw with the others.
  virtual bool AcceptPlotRec(const TPlotRec& plotRec) const { return false; }

  // Appends without asking AcceptPlotRec.
  void AddPlotRec(TPlotRec* plotRec) { FPlotRecList.push_back(plotRec); }
  const std::vector<TPlotRec*>& PlotRecList() const { return FPlotRecList; }
  TPlotRecLayer Layer() const { return FLayer; }
  void SetLayer(TPlotRecLayer value) { FLayer = value; }

 protected:
  std::vector<TPlotRec*> FPlotRecList;
  TPlotRecLayer FLayer = layerMaterial;
};

// Keeps its records, draws and picks none, accepts nothing.
class TNullPlotRecRenderer : public TBasePlotRecRenderer {
 public:
  bool AcceptPlotRec(const TPlotRec&) const override { return false; }
};

class TPlotRecRendererFactoryAbs {
 public:
  virtual ~TPlotRecRendererFactoryAbs() = default;
  // A new renderer able to draw "plotRec" (a null renderer for a record it
  // cannot draw); never null. The caller owns it.
  virtual std::unique_ptr<TBasePlotRecRenderer> GetRenderer(const TPlotRec& plotRec) = 0;
};

}  // namespace vrk::plot
