/*
 * Turns the active soil and the enabled beams of a data model into coloured triangles and writes
 * them twice, as binary and as ASCII STL. StlModelOf first gathers elements, beam polylines and
 * bounds into a TStlModel. Export then derives the offset and scale from the bounds, fills FFacets
 * with the soil's outer faces and a tube per beam segment, and serialises that one list into both
 * formats. Transform reads FOffset and FScale, so both must be set before facets are added.
 */
#include "export/stl_exporter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

#include "export/export_errors.h"
#include "geometry/box.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::exports {

namespace {

using geometry::TVrkPointRec;

TVrkPointRec StlPlus(const TVrkPointRec& a, const TVrkPointRec& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
TVrkPointRec StlMinus(const TVrkPointRec& a, const TVrkPointRec& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
TVrkPointRec StlTimes(const TVrkPointRec& a, double f) { return {a.X * f, a.Y * f, a.Z * f}; }

// Beam facets take this colour: red 85, green 2, blue 0.
constexpr std::int32_t kTubeColour = 0x000255;
constexpr double kTubeRadius = 0.03;

void PutFloat(std::vector<char>& out, double value) {
  const float f = static_cast<float>(value);
  char bytes[4];
  std::memcpy(bytes, &f, 4);
  out.insert(out.end(), bytes, bytes + 4);
}

std::string StlNumber(double value) { return runtime::FormatDot("%e", {value}); }

}  // namespace

// Soil elements are kept as pointers, so the data model must outlive the result; beam nodes are
// copied as coordinates. Disabled beams are dropped here, inactive soil elements only in
// AddSurface.
TStlModel StlModelOf(results::TDataModel& dataModel) {
  TStlModel result;
  for (model::TSoilElem* element : dataModel.SoilElementList()) result.SoilElements.push_back(element);
  for (model::TStructure* beam : dataModel.GetStructureTypeList(model::fsBeam)) {
    if (!beam->Enabled()) continue;
    std::vector<TVrkPointRec>& nodes = result.Beams.emplace_back();
    for (const model::TNode* node : beam->Nodes()) nodes.push_back(node->Coord());
  }
  const geometry::TBox& bounds = dataModel.GeometryBounds();
  result.BoundsMin = TVrkPointRec::FromPoint(&bounds.Min());
  result.BoundsMax = TVrkPointRec::FromPoint(&bounds.Max());
  return result;
}

// Packs 0xBBGGRR into five bits per channel, red lowest, with bit 15 set to mark the colour as
// present. For 0x000255, red 85 >> 3 is 10 while green 2 and blue 0 vanish, giving 0x800A. Bits
// above the lowest 24 are ignored.
std::uint16_t StlColourAttribute(std::int32_t colour) {
  if (colour < 0)
    throw EExportError(runtime::Format(runtime::TranslateUiText("The colour %d is no RGB colour"), {colour}));
  const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  return static_cast<std::uint16_t>(0x8000 + (red >> 3) + 32 * (green >> 3) + 1024 * (blue >> 3));
}

// Model Y becomes the file's Z. Negating Z makes this a rotation rather than a mirror image, so
// the facets' winding survives.
TVrkPointRec TSTLExporter::Transform(const TVrkPointRec& p) const {
  return {FScale * (p.X - FOffset.X), -FScale * (p.Z - FOffset.Z), FScale * (p.Y - FOffset.Y)};
}

void TSTLExporter::AddSurface(const TStlModel& model) {
  for (const model::TSoilElem* element : model.SoilElements) {
    if (!element->IsActive()) continue;
    const std::uint16_t attribute = StlColourAttribute(element->MatColor());
    // Relies on the side types being consecutive enum values from esSoil_Tr_Front to
    // esSoil_TSide_4.
    for (int side = model::esSoil_Tr_Front; side <= model::esSoil_TSide_4; ++side) {
      if (!element->SupportsSideType(side)) continue;
      const auto sideType = static_cast<model::TModelComponentType>(side);
      // A face between two active elements lies inside the soil.
      if (const model::TSoilElem* next = element->GetAdjacentElement(sideType); next != nullptr && next->IsActive())
        continue;
      const model::TShapeData& shape = element->GetSideShapeData(sideType);
      const auto node = [&](int k) { return Transform(element->Nodes()[shape.GetNodeIndices(k)]->Coord()); };
      const TVrkPointRec normal = TVrkPointRec::TriNormal(node(0), node(1), node(2));
      FFacets.push_back({normal, {node(0), node(2), node(1)}, attribute});
      // Six node indices mean a triangular side, done with one facet. Any other count is taken as
      // a quadrilateral with corners at indices 0 to 3, split along the diagonal 0-2; the second
      // half reuses the first one's normal.
      if (shape.NrNodeIndices() != 6) FFacets.push_back({normal, {node(3), node(2), node(0)}, attribute});
    }
  }
}

// Takes points that are already transformed. Each segment is closed by its own end caps, so
// consecutive segments of a beam simply overlap at their shared node.
void TSTLExporter::AddTube(const TVrkPointRec& p, const TVrkPointRec& q) {
  TVrkPointRec d = StlMinus(q, p);
  d.Normalize();
  const TVrkPointRec up{0, 0, 1};
  TVrkPointRec u;
  // The cross product with up vanishes when the segment runs along Z, so such a segment takes
  // another reference axis: d = (0, 0, 1) gives u = (1, 0, 0).
  if (TVrkPointRec::Distance(d, up) >= 1e-5 && TVrkPointRec::Distance(d, StlTimes(up, -1)) >= 1e-5)
    u = TVrkPointRec::Cross(d, up);
  else
    u = TVrkPointRec::Cross(d, {0, -1, 0});
  u.Normalize();
  TVrkPointRec v = TVrkPointRec::Cross(d, u);
  v.Normalize();
  const std::uint16_t attribute = StlColourAttribute(kTubeColour);
  const auto ring = [&](const TVrkPointRec& centre, double angle) {
    return StlPlus(centre, StlTimes(StlPlus(StlTimes(u, std::sin(angle)), StlTimes(v, std::cos(angle))), kTubeRadius));
  };
  // Ten steps of 36 degrees, each adding two side triangles and one triangle per end cap: 40
  // facets per segment.
  for (int s = 0; s < 10; ++s) {
    const double a = s / 10.0 * 2 * std::numbers::pi, b = (s + 1) / 10.0 * 2 * std::numbers::pi;
    const TVrkPointRec a1 = ring(p, a), b1 = ring(p, b), b2 = ring(q, b), a2 = ring(q, a);
    FFacets.push_back({TVrkPointRec::TriNormal(a1, b1, b2), {a1, b2, b1}, attribute});
    FFacets.push_back({TVrkPointRec::TriNormal(b2, a2, a1), {b2, a1, a2}, attribute});
    FFacets.push_back({StlTimes(d, -1), {a1, b1, p}, attribute});
    FFacets.push_back({d, {b2, a2, q}, attribute});
  }
}

void TSTLExporter::Export(const TStlModel& model, const std::filesystem::path& fileName) {
  FOffset = model.BoundsMin;
  const double extent = std::max({model.BoundsMax.X - model.BoundsMin.X, model.BoundsMax.Y - model.BoundsMin.Y,
                                  model.BoundsMax.Z - model.BoundsMin.Z});
  // Written as a negated comparison so that a NaN extent is refused too. A model flat in one or
  // two directions still passes.
  if (!(extent > 0) || !std::isfinite(extent))
    throw EExportError(runtime::TranslateUiText("The model has no extent: there is nothing to export"));
  // A model of 50 by 20 by 30 gets the factor 0.2 and becomes 10 by 4 by 6.
  FScale = 10 / extent;
  FFacets.clear();
  AddSurface(model);
  for (const std::vector<TVrkPointRec>& beam : model.Beams)
    for (std::size_t k = 0; k + 1 < beam.size(); ++k) AddTube(Transform(beam[k]), Transform(beam[k + 1]));

  // Binary: an 80-byte header, the count, 50 bytes per facet.
  std::vector<char> binary(80, 0);
  const char header[] =
      "\x0A"
      "Color="
      "\x00\x00\xFF\x7D";
  // Copied by length because the colour bytes contain zeros, at which a string copy would stop.
  std::memcpy(binary.data(), header, 11);
  const auto count = static_cast<std::uint32_t>(FFacets.size());
  for (int i = 0; i < 4; ++i) binary.push_back(static_cast<char>(count >> (8 * i)));
  std::string ascii = "solid soil\r\n";
  const auto line = [&ascii](const char* start, const TVrkPointRec& p) {
    ascii += start;
    ascii += StlNumber(p.X) + " " + StlNumber(p.Y) + " " + StlNumber(p.Z) + "\r\n";
  };
  for (const TFacet& facet : FFacets) {
    for (const TVrkPointRec* p : {&facet.Normal, &facet.Vertices[0], &facet.Vertices[1], &facet.Vertices[2]}) {
      PutFloat(binary, p->X);
      PutFloat(binary, p->Y);
      PutFloat(binary, p->Z);
    }
    binary.push_back(static_cast<char>(facet.Attribute & 0xFF));
    binary.push_back(static_cast<char>(facet.Attribute >> 8));
    line("facet normal ", facet.Normal);
    ascii += "outer loop\r\n";
    for (const TVrkPointRec& vertex : facet.Vertices) line("vertex ", vertex);
    ascii += "endloop\r\nendfacet\r\n";
  }
  ascii += "endsolid\r\n";
  FNrFacets = static_cast<int>(count);

  std::filesystem::path asciiName = fileName;
  asciiName.replace_extension(".stla");
  for (const auto& [name, bytes] : {std::pair<const std::filesystem::path&, std::string_view>(
                                        fileName, std::string_view(binary.data(), binary.size())),
                                    std::pair<const std::filesystem::path&, std::string_view>(asciiName, ascii)}) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, so a failed open, write or final flush all end here. If the ASCII file
    // fails, the binary one is already on disk.
    if (!out) throw EExportError(runtime::Format(runtime::TranslateUiText("Could not write [%s]"), {name.string()}));
  }
}

}  // namespace vrk::exports
