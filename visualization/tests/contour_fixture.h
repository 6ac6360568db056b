#pragma once
// Shared set-up of the contouring tests: a display manager whose legend
// holds chosen intervals, and readers that turn the emitted records back
// into plain triangles and lines.

#include <memory>
#include <vector>

#include "geometry/point.h"
#include "plot/plot_data.h"
#include "plot/plot_rec_batches.h"
#include "plot/plot_rec_geometry.h"
#include "reports/flag_manager.h"
#include "visualization/display_manager.h"

namespace vrk::visualization::contour_fixture {

using geometry::TVrkPointRec;

struct TTri {
  TVrkPointRec P[3];
  plot::TColorValue Color = 0;
};

struct TLine {
  TVrkPointRec A, B;
  plot::TColorValue Color = 0;
};

// A display manager with "count" equal intervals over [minValue, maxValue]
// and, when "materials" is set, the "Materials" geometry flag.
inline std::unique_ptr<TDisplayManager> MakeDisplayManager(double minValue, double maxValue, int count,
                                                           bool materials) {
  auto flags = reports::TFlagManager::Create<reports::TFlagManager>(5, false);
  flags->SetGeometryFlags(materials ? reports::TGeometryFlagSet{3} : reports::TGeometryFlagSet{});
  auto manager = std::make_unique<TDisplayManager>(nullptr, TDisplayManProjectData{}, std::move(flags));
  plot::TLegendData& legend = manager->LegendData();
  legend.SetMinMaxValues(minValue, maxValue);
  legend.SetAutoScale(false);
  legend.SetNumberIntervals(count);
  legend.SetMinValue(minValue);
  legend.SetMaxValue(maxValue);
  return manager;
}

inline std::vector<TTri> ReadTris(const plot::TPlotRecTris& record) {
  std::vector<TTri> tris;
  for (int t = 0; t < record.Count(); ++t) {
    TTri tri;
    for (int v = 0; v < 3; ++v) {
      const int base = 9 * t + 3 * v;
      tri.P[v] = {record.GetVectorValueAt(base), record.GetVectorValueAt(base + 1), record.GetVectorValueAt(base + 2)};
    }
    tri.Color = record.GetColorAt(t);
    tris.push_back(tri);
  }
  return tris;
}

inline std::vector<TTri> ReadTris(const plot::TPlotData& data, plot::TPlotRecLayer layer = plot::layerMain) {
  std::vector<TTri> tris;
  for (const auto& rec : data.GetPlotElementList(layer)) {
    const auto* triangle = dynamic_cast<const plot::TPlotRecTriangle*>(rec.get());
    if (triangle == nullptr) continue;
    tris.push_back({{triangle->P1(), triangle->P2(), triangle->P3()}, triangle->Color()});
  }
  return tris;
}

inline std::vector<TLine> ReadLines(const plot::TPlotRecLinePieces& record) {
  std::vector<TLine> lines;
  for (int l = 0; l < record.Count(); ++l) {
    const int base = 6 * l;
    lines.push_back(
        {{record.GetVectorValueAt(base), record.GetVectorValueAt(base + 1), record.GetVectorValueAt(base + 2)},
         {record.GetVectorValueAt(base + 3), record.GetVectorValueAt(base + 4), record.GetVectorValueAt(base + 5)},
         record.GetColorAt(l)});
  }
  return lines;
}

// Twice the signed area of the projection on the x-y plane.
inline double SignedArea2(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c) {
  return (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
}

}  // namespace vrk::visualization::contour_fixture
