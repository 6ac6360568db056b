/*
 * Ties colours to records by position: a colour less kFirstPickColor is the index of its entry, so
 * Add must only append and FindByColor needs no search.
 */
#include "plot/color_plot_rec_ref_list.h"

#include <string>

#include "runtime/logging.h"

namespace vrk::plot {

void TColorPlotRecRefList::Add(TPlotRec* plotRec) {
  const int n = plotRec->GetNrSubItems();
  const TColorValue first = kFirstPickColor + Count();
  // A record is refused whole unless its last sub-item fits. A single item still fits at a count
  // of 8388606, where its colour is exactly $FFFFFF.
  if (static_cast<std::int64_t>(first) + n - 1 > kLastPickColor) {
    if (!FOverflowLogged) {
      FOverflowLogged = true;
      runtime::LogToLogger(runtime::GlobalLogger(), runtime::llWarning,
                           "Picking: more than " + std::to_string(kLastPickColor - kFirstPickColor + 1) +
                               " pickable items; the rest cannot be picked");
    }
    FCurrentColor = first;
    return;
  }
  for (int k = 0; k < n; ++k) FPlotRecs.push_back({plotRec, first + k, k});
  FCurrentColor = first;
}

TPlotRec* TColorPlotRecRefList::FindByColor(TColorValue color) const {
  const std::int64_t i = static_cast<std::int64_t>(color) - kFirstPickColor;
  if (i < 0 || i >= Count()) return nullptr;
  const TColorPlotRecRef& ref = FPlotRecs[static_cast<std::size_t>(i)];
  // A record with fewer than two sub-items is itself the answer.
  if (ref.PlotRec->GetNrSubItems() < 2) return ref.PlotRec;
  return ref.PlotRec->GetSubItem(ref.Offset);
}

void TColorPlotRecRefList::Clear() {
  FPlotRecs.clear();
  FCurrentColor = kFirstPickColor;
  FOverflowLogged = false;
}

}  // namespace vrk::plot
