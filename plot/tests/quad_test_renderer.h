/*
 * Flat coloured quads in immediate mode let tests run the scene renderer's drawing and picking
 * without a real record family. The factory picks a renderer by the record's dynamic type, and
 * normal, quick, export and picking passes all end in one shared drawing loop.
 */
#pragma once
// A test renderer of flat quads standing in for the renderer families: it
// batches every quad, draws them unlit in their colours and, in the
// picking pass, each in the colour the picking table gave it.

#include <GL/gl.h>

#include <array>
#include <memory>

#include "plot/opengl/plot_rec_opengl_renderer.h"

namespace vrk::plot::testing {

class TTestQuad : public TPlotRec {
 public:
  // The colour is a base class member, so it is set in the body.
  TTestQuad(std::array<TVrkPointRec, 4> corners, TColorValue color) : Corners(corners) { FColor = color; }
  void DoExpandBoundingBox(TBox& box) const override {
    for (const auto& p : Corners) box.ExpandToContain(p);
  }
  std::array<TVrkPointRec, 4> Corners;
};

class TQuadTestRenderer : public opengl::TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool AcceptPlotRec(const TPlotRec& rec) const override { return dynamic_cast<const TTestQuad*>(&rec) != nullptr; }
  void RenderNormal() override { Draw(false, false); }
  void RenderQuick() override { Draw(false, false); }
  void RenderExport() override { Draw(false, false); }
  void RenderSelect(bool firstTime) override {
    ++SelectPasses;
    Draw(true, firstTime);
  }
  // Shared by all instances and not reset here, so compare differences.
  static inline int SelectPasses = 0;

 private:
  void Draw(bool picking, bool firstTime) {
    // Quads show whichever way their corners wind.
    FOpenGLRuntimeSettings->SetCull(false);
    glDisable(GL_LIGHTING);
    for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
      // The unchecked cast relies on AcceptPlotRec admitting quads alone.
      auto* quad = static_cast<TTestQuad*>(FPlotRecList[i]);
      if (picking)
        SetPickingColourFor(firstTime, *quad, static_cast<int>(i));
      else
        SetColour(quad->Color());
      glBegin(GL_QUADS);
      for (const auto& p : quad->Corners) Vertex(p);
      glEnd();
    }
    CheckGLError("TQuadTestRenderer");
  }
};

class TQuadFactory : public TPlotRecRendererFactoryAbs {
 public:
  explicit TQuadFactory(opengl::TOpenGLRenderer& owner) : FOwner(owner) {}
  std::unique_ptr<TBasePlotRecRenderer> GetRenderer(const TPlotRec& rec) override {
    if (dynamic_cast<const TTestQuad*>(&rec)) return std::make_unique<TQuadTestRenderer>(FOwner);
    // Other records get a renderer object too, not a null pointer.
    return std::make_unique<TNullPlotRecRenderer>();
  }

 private:
  // Held by reference: the owner must outlive the factory.
  opengl::TOpenGLRenderer& FOwner;
};

}  // namespace vrk::plot::testing
