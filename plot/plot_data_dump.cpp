/*
 * Turns the plot records of a scene into lines of text that tests can compare. DumpPlotData walks
 * the chosen layers and hands each record to DumpPlotRec, which finds the record's class by
 * dynamic_cast. A batch becomes a head line plus one indented line per item; another record
 * becomes one line made of the common head, the extras of its class and its points. Numbers and
 * colours go through DumpNumber and DumpColor, so their format is decided in one place. The scene
 * is only read.
 */
#include "plot/plot_data_dump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace vrk::plot {

namespace {

std::string DumpPoint(double x, double y, double z) {
  return "(" + DumpNumber(x) + " " + DumpNumber(y) + " " + DumpNumber(z) + ")";
}

std::string DumpPoint(const TVrkPointRec& p) { return DumpPoint(p.X, p.Y, p.Z); }

std::string DumpPoint(const TVrkPoint& p) { return DumpPoint(p.X(), p.Y(), p.Z()); }

// The given names are searched in order before the value is written as hex. The lowest byte is the
// red one, so 0x00803000 gives "#003080". The top byte is left out: two unnamed values that differ
// only there read the same.
std::string DumpColor(TColorValue color, const TPlotDumpOptions& options) {
  for (const auto& [value, name] : options.ColorNames)
    if (value == color) return name;
  const auto rgb = static_cast<std::uint32_t>(color);
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb & 0xFFu, (rgb >> 8) & 0xFFu, (rgb >> 16) & 0xFFu);
  return text;
}

std::string DumpSide(const T3DElemSide* side) {
  if (side == nullptr) return "-";
  return std::to_string(static_cast<int>(side->FSide)) + ":" + std::to_string(side->FElem);
}

// The start of the line for records that are not batches. Batches write a shorter head of their
// own, because each of their item lines carries its own colour.
std::string Head(const TPlotRec& rec, TPlotRecLayer layer, TColorValue color, const T3DElemSide* side,
                 const TPlotDumpOptions& options) {
  return PlotRecLayerName(layer) + " " + PlotRecClassName(rec) + " c=" + DumpColor(color, options) +
         " w=" + DumpNumber(rec.LineWidth()) + " s=" + DumpSide(side);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The batched triangles, one indented line each, as stored.
void DumpTris(const TPlotRecTris& tris, TPlotRecLayer layer, const TPlotDumpOptions& options,
              std::vector<std::string>& lines) {
  std::string head = PlotRecLayerName(layer) + " " + PlotRecClassName(tris) + " n=" + std::to_string(tris.Count());
  // Transparency and sidedness belong to the batch as a whole, so they stand on the head line;
  // colour and element side are read per triangle.
  if (tris.IsTransparent()) head += " transparent";
  if (tris.TwoSided()) head += " two-sided";
  lines.push_back(head);
  for (int i = 0; i < tris.Count(); ++i) {
    std::string line = "  tri c=" + DumpColor(tris.GetColorAt(i), options) + " s=" + DumpSide(tris.GetElementSide(i));
    line += ":";
    for (int corner = 0; corner < 3; ++corner) {
      // Nine values per triangle, three per corner: corner 1 of triangle 2 starts at 9 * 2 + 3 * 1
      // = 21, with x, y and z in a row.
      const int base = 9 * i + 3 * corner;
      line += " " +
              DumpPoint(tris.GetVectorValueAt(base), tris.GetVectorValueAt(base + 1), tris.GetVectorValueAt(base + 2));
    }
    lines.push_back(line);
  }
}

void DumpLinePieces(const TPlotRecLinePieces& pieces, TPlotRecLayer layer, const TPlotDumpOptions& options,
                    std::vector<std::string>& lines) {
  lines.push_back(PlotRecLayerName(layer) + " " + PlotRecClassName(pieces) + " n=" + std::to_string(pieces.Count()));
  for (int i = 0; i < pieces.Count(); ++i) {
    std::string line =
        "  piece c=" + DumpColor(pieces.GetColorAt(i), options) + " s=" + DumpSide(pieces.GetElementSide(i)) + ":";
    for (int end = 0; end < 2; ++end) {
      // Six values per piece, three per end: end 1 of piece 2 starts at 6 * 2 + 3 * 1 = 15.
      const int base = 6 * i + 3 * end;
      line += " " + DumpPoint(pieces.GetVectorValueAt(base), pieces.GetVectorValueAt(base + 1),
                              pieces.GetVectorValueAt(base + 2));
    }
    lines.push_back(line);
  }
}

// Words are added only where a symbol departs from the plain case: one that is filled, without
// number text and without script gives just its number and size, such as " id=7 rel=1".
std::string SymbolExtra(const TPlotRecSymbol& symbol) {
  std::string extra = " id=" + std::to_string(symbol.ID()) + " rel=" + DumpNumber(symbol.RelativeSize());
  if (!symbol.IsFilled()) extra += " open";
  if (symbol.Text()) extra += " numbered";
  if (!symbol.Script().empty()) extra += " script=" + Quoted(symbol.Script());
  return extra;
}

}  // namespace

// Slots with equal colours each get an entry, and DumpColor then writes the name of the earlier
// one. The order of "slots" therefore decides between them.
std::vector<std::pair<TColorValue, std::string>> SlotColorNames(const TColorManager& colors,
                                                                const std::vector<int>& slots) {
  std::vector<std::pair<TColorValue, std::string>> names;
  names.reserve(slots.size());
  for (const int slot : slots) names.emplace_back(colors.GetColor(slot), colors.GetRegistryName(slot));
  return names;
}

std::string PlotRecLayerName(TPlotRecLayer layer) {
  // The enum value is the index, so this table must keep the order of TPlotRecLayer. A value
  // outside it, say 12, gives "layer12" instead of a read past the end.
  static const char* const kNames[kPlotRecLayerCount] = {
      "layerMaterial",     "layerMain",     "layerGeo",       "layerStructures",  "layerAboveStructures",
      "layerCrossSection", "layerScanLine", "layerSelection", "layerInteraction", "layerTopMost"};
  const int index = static_cast<int>(layer);
  return index >= 0 && index < kPlotRecLayerCount ? kNames[index] : "layer" + std::to_string(index);
}

std::string PlotRecClassName(const TPlotRec& rec) {
  // On a reference to a polymorphic class typeid gives the class of the object itself, not
  // TPlotRec.
  const char* mangled = typeid(rec).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the mangled name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string DumpNumber(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  // Rounding can leave a negative zero: -2e-10 is scaled to -0.2 and rounds to -0, which the next
  // statement replaces by a plain 0.
  double rounded = std::round(value * 1e9) / 1e9;
  if (rounded == 0) rounded = 0;  // no "-0"
  char text[64];
  std::snprintf(text, sizeof text, "%.9f", rounded);
  std::string result = text;
  const std::size_t dot = result.find('.');
  // The point stops the stripping, so zeros of the whole part survive: "1.250000000" becomes
  // "1.25", and "100.000000000" becomes "100." and then "100".
  if (dot != std::string::npos) {
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
  }
  return result == "-0" ? "0" : result;
}

std::vector<std::string> DumpPlotRec(const TPlotRec& rec, TPlotRecLayer layer, const TPlotDumpOptions& options) {
  std::vector<std::string> lines;
  // The batch classes are tested first because each returns its own set of lines and must not
  // reach the single-line form further down.
  if (const auto* tris = dynamic_cast<const TPlotRecTris*>(&rec)) {
    DumpTris(*tris, layer, options, lines);
    return lines;
  }
  if (const auto* pieces = dynamic_cast<const TPlotRecLinePieces*>(&rec)) {
    DumpLinePieces(*pieces, layer, options, lines);
    return lines;
  }
  if (const auto* nodes = dynamic_cast<const TPlotRecNodeCollection*>(&rec)) {
    lines.push_back(PlotRecLayerName(layer) + " " + PlotRecClassName(rec) + " n=" + std::to_string(nodes->Count()));
    for (int i = 0; i < nodes->Count(); ++i) {
      const TPlotRecSymbolNode& node = nodes->GetSymbolNode(i);
      lines.push_back("  node c=" + DumpColor(node.Color(), options) + SymbolExtra(node) +
                      " normal=" + DumpPoint(node.Normal()) + ": " + DumpPoint(node.Position()));
    }
    return lines;
  }
  if (const auto* points = dynamic_cast<const TPlotRecStressPointCollection*>(&rec)) {
    lines.push_back(PlotRecLayerName(layer) + " " + PlotRecClassName(rec) + " n=" + std::to_string(points->Count()));
    for (int i = 0; i < points->Count(); ++i) {
      const TPlotRecSymbolStressPoint& point = points->GetStressPoint(i);
      lines.push_back("  stresspoint c=" + DumpColor(point.Color(), options) + SymbolExtra(point) + ": " +
                      DumpPoint(point.Position()));
    }
    return lines;
  }
  std::string line = Head(rec, layer, rec.Color(), rec.ElemSide(), options);
  std::string points;
  // The first cast that matches wins, so a class derived from another one in this chain has to be
  // tested before its base. A record that matches none still gets its head.
  if (const auto* quad = dynamic_cast<const TPlotRecQuadText*>(&rec)) {
    points =
        DumpPoint(quad->P1()) + " " + DumpPoint(quad->P2()) + " " + DumpPoint(quad->P3()) + " " + DumpPoint(quad->P4());
  } else if (const auto* triangle = dynamic_cast<const TPlotRecTriangle*>(&rec)) {
    if (triangle->IsTransparent()) line += " transparent";
    if (triangle->TwoSided()) line += " two-sided";
    if (triangle->MaterialInfoText() != TMaterialInfoText::mitNone)
      line += " info=" + std::to_string(static_cast<int>(triangle->MaterialInfoText()));
    points = DumpPoint(triangle->P1()) + " " + DumpPoint(triangle->P2()) + " " + DumpPoint(triangle->P3());
  } else if (const auto* plotLine = dynamic_cast<const TPlotRecLine*>(&rec)) {
    if (plotLine->LineStyle() != TPenStyle::psSolid)
      line += " ps=" + std::to_string(static_cast<int>(plotLine->LineStyle()));
    points = DumpPoint(plotLine->StartPoint()) + " " + DumpPoint(plotLine->EndPoint());
  } else if (const auto* pipe = dynamic_cast<const TPlotRecPipe*>(&rec)) {
    points = DumpPoint(pipe->StartPoint()) + " " + DumpPoint(pipe->EndPoint());
  } else if (const auto* disk = dynamic_cast<const TPlotRecDisk*>(&rec)) {
    line += " r=" + DumpNumber(disk->Radius());
    points = DumpPoint(disk->CenterPoint());
  } else if (const auto* arrow = dynamic_cast<const THelperObjectPlotRec*>(&rec)) {
    points = DumpPoint(arrow->StartPoint()) + " " + DumpPoint(arrow->EndPoint());
  } else if (const auto* text = dynamic_cast<const TPlotRecText*>(&rec)) {
    line += " " + Quoted(text->FText) + " size=" + std::to_string(text->FFontSize) +
            " bg=" + DumpColor(text->FBackgroundColor, options);
    points = DumpPoint(text->Position());
  } else if (const auto* symbol = dynamic_cast<const TPlotRecSymbol*>(&rec)) {
    line += SymbolExtra(*symbol);
    points = DumpPoint(symbol->Position());
  } else if (const auto* helper = dynamic_cast<const THelperSymbolPlotRec*>(&rec)) {
    points = DumpPoint(helper->Position());
  } else if (const auto* crossSection = dynamic_cast<const TPlotRecCrossSec*>(&rec)) {
    for (int i = 0; i < crossSection->Poly().Count(); ++i) {
      if (i > 0) points += " ";
      points += DumpPoint(crossSection->Poly().Item(i));
    }
  }
  line += ":";
  // With no points, as for an empty cross-section polygon, the line ends in the bare colon without
  // a trailing blank.
  if (!points.empty()) line += " " + points;
  lines.push_back(line);
  return lines;
}

std::string DumpPlotData(const TPlotData& data, const TPlotDumpOptions& options) {
  std::string dump;
  // The walk follows the enum, so options.Layers is purely a filter: neither its order nor a
  // repeated entry changes the dump.
  for (int index = 0; index < kPlotRecLayerCount; ++index) {
    const auto layer = static_cast<TPlotRecLayer>(index);
    if (!options.Layers.empty() &&
        std::find(options.Layers.begin(), options.Layers.end(), layer) == options.Layers.end())
      continue;
    for (const std::unique_ptr<TPlotRec>& rec : data.GetPlotElementList(layer))
      for (const std::string& line : DumpPlotRec(*rec, layer, options)) dump += line + "\n";
  }
  return dump;
}

}  // namespace vrk::plot
