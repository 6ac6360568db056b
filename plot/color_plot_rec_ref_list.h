#pragma once
// The picking table: hands out one picking colour per record, or per
// sub-item of a batched record, and maps a colour read back under the
// mouse to the record. Entry i has the colour $800001 + i, so black (the
// cleared background) and the material-point colours $400000..$7FFFFF never
// collide with it. The table never owns records.

#include <cstdint>
#include <vector>

#include "plot/plot_rec.h"

namespace vrk::plot {

inline constexpr TColorValue kFirstPickColor = 0x800001;
inline constexpr TColorValue kLastPickColor = 0xFFFFFF;

struct TColorPlotRecRef {
  TPlotRec* PlotRec = nullptr;
  TColorValue Color = 0;
  std::int32_t Offset = 0;
};

class TColorPlotRecRefList {
 public:
  // Appends GetNrSubItems entries for the record; CurrentColor becomes the
  // colour of its first entry. Entries past $FFFFFF cannot be told apart:
  // they are not added (the record stays unpickable) and the first such
  // record is logged once per table fill.
  void Add(TPlotRec* plotRec);
  // The colour of sub-item "index" of the record added last.
  TColorValue SetSubItem(int index) const { return FCurrentColor + index; }
  // The record (or the record's sub-item) of a colour; null when none.
  TPlotRec* FindByColor(TColorValue color) const;
  void Clear();
  bool IsEmpty() const { return FPlotRecs.empty(); }
  int Count() const { return static_cast<int>(FPlotRecs.size()); }
  TColorValue CurrentColor() const { return FCurrentColor; }
  void SetCurrentColor(TColorValue value) { FCurrentColor = value; }

 private:
  std::vector<TColorPlotRecRef> FPlotRecs;
  TColorValue FCurrentColor = kFirstPickColor;
  bool FOverflowLogged = false;
};

}  // namespace vrk::plot
