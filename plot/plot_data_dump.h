#pragma once
// A plain-text dump of a view's plot data, for tests that check what a
// builder drew without a renderer: one line per record, layer by layer in
// drawing order, and one indented line per triangle, line piece or symbol
// of a batched record (the batch's own line gives its count).
//
// A record line reads
//   <layer> <class> c=<colour> w=<line width> s=<side>[ <extra>]: (x y z) ...
// with the record's class without namespace, its colour as the name given
// for it in TPlotDumpOptions::ColorNames (the first entry of that value) or
// else as #rrggbb, the element side as "<kind>:<item number>" ("-" for
// none), and the points the record draws in its stored order. Every number
// is rounded to 1e-9 and written without trailing zeros, so that dumps of
// equal plots compare equal as text and a dump reads the same on every
// machine. Extras: a line's pen style ("ps=<n>" unless solid), a text's
// text in double quotes, a symbol's number and script, a triangle's
// transparency and sidedness ("transparent", "two-sided").

#include <string>
#include <utility>
#include <vector>

#include "plot/color_table.h"
#include "plot/plot_data.h"

namespace vrk::plot {

struct TPlotDumpOptions {
  // Colour values and the names the dump writes for them; the first entry
  // of a value wins.
  std::vector<std::pair<TColorValue, std::string>> ColorNames;
  // Only these layers (empty: all ten).
  std::vector<TPlotRecLayer> Layers;
};

// The names of the colour slots, as "colors" holds them now, in the order
// given (the registry name of each slot, e.g. "clPositive").
std::vector<std::pair<TColorValue, std::string>> SlotColorNames(const TColorManager& colors,
                                                                const std::vector<int>& slots);

// "layerMaterial" .. "layerTopMost".
std::string PlotRecLayerName(TPlotRecLayer layer);

// The class name of the record without namespace ("TPlotRecPipe").
std::string PlotRecClassName(const TPlotRec& rec);

// A number rounded to 1e-9 without trailing zeros ("-0" becomes "0").
std::string DumpNumber(double value);

// The lines of one record, as DumpPlotData writes them.
std::vector<std::string> DumpPlotRec(const TPlotRec& rec, TPlotRecLayer layer, const TPlotDumpOptions& options);

// Every line of the dump, each ended by a newline.
std::string DumpPlotData(const TPlotData& data, const TPlotDumpOptions& options = {});

}  // namespace vrk::plot
