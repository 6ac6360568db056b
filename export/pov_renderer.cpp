/*
 * Translates the records of a plot into a POV-Ray scene text. SceneLines writes the camera and
 * lights through Header and then passes each record to DrawRecord, which selects a texture with
 * UseTexture and adds solids through small shape helpers. The solids are gathered per texture and
 * come out only at the end, as one union for each texture in use. A texture therefore has to be
 * selected before the shapes that belong to it. Render builds the complete list of lines before it
 * opens the output file.
 */
#include "export/pov_renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <numbers>

#include "export/export_errors.h"
#include "plot/color_table.h"
#include "plot/plot_rec_batches.h"
#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_scanline.h"
#include "plot/plot_rec_symbols.h"
#include "plot/system_colors.h"
#include "plot/visualization_item.h"
#include "runtime/format.h"

namespace vrk::exports {

namespace {

using geometry::TVrkPointRec;
using runtime::FormatDot;

constexpr const char* kCrLf = "\r\n";

// The three channels of a colour, each / 255.
struct TRgb {
  double R, G, B;
};
TRgb RgbOf(plot::TColorValue color) {
  const auto rgb = static_cast<std::uint32_t>(plot::ColorToRGB(color));
  return {(rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0};
}

// Three decimals are all that reaches the scene, so points closer than about 0.001 can print
// alike. Several size limits below are of that order.
std::string P3(const TVrkPointRec& p) { return FormatDot("<%.3f,%.3f,%.3f>", {p.X, p.Y, p.Z}); }

// A zero vector comes back unchanged, which avoids a division by zero. Callers can thus receive a
// result whose length is not 1.
TVrkPointRec Unit(const TVrkPointRec& v) {
  const double length = v.GetVectorLength();
  return length > 0 ? TVrkPointRec{v.X / length, v.Y / length, v.Z / length} : v;
}

// "v" turned about the unit axis by "angle" (Rodrigues).
TVrkPointRec RotateAbout(const TVrkPointRec& v, const TVrkPointRec& axis, double angle) {
  // Example: (0,1,0) turned about (0,0,1) by pi / 2 has the cross product (-1,0,0) and becomes
  // (-1,0,0).
  const TVrkPointRec k = Unit(axis);
  const double c = std::cos(angle), s = std::sin(angle);
  const TVrkPointRec cross = TVrkPointRec::Cross(k, v);
  const double dot = TVrkPointRec::Dot(k, v);
  return {v.X * c + cross.X * s + k.X * dot * (1 - c), v.Y * c + cross.Y * s + k.Y * dot * (1 - c),
          v.Z * c + cross.Z * s + k.Z * dot * (1 - c)};
}

// The point where two lines meet (the nearest point of the first to the
// second); false for parallel lines.
bool LinesMeet(const TVrkPointRec& p1, const TVrkPointRec& d1, const TVrkPointRec& p2, const TVrkPointRec& d2,
               TVrkPointRec& at) {
  const TVrkPointRec n = TVrkPointRec::Cross(d1, d2);
  const double nn = TVrkPointRec::Dot(n, n);
  // The squared length of the cross product grows with both directions, so the limit grows with
  // them as well. Long vectors are then not taken for crossing ones because of rounding.
  if (nn < 1e-20 * std::max(1.0, TVrkPointRec::Dot(d1, d1) * TVrkPointRec::Dot(d2, d2))) return false;
  const TVrkPointRec w = p2 - p1;
  // Example: from (0,0,0) along x, and from (2,-1,0) along y. The normal is (0,0,1), w x d2 is
  // (0,0,2), so t is 2 and the lines meet at (2,0,0).
  const double t = TVrkPointRec::Dot(TVrkPointRec::Cross(w, d2), n) / nn;
  at = p1 + t * d1;
  return true;
}

double DistanceToLine(const TVrkPointRec& point, const TVrkPointRec& through, const TVrkPointRec& direction) {
  const double length = direction.GetVectorLength();
  // The cross product is the area spanned by the offset and the direction, and dividing by the
  // direction's length leaves the height. Without a direction the line shrinks to its point.
  return length > 0 ? TVrkPointRec::Cross(point - through, direction).GetVectorLength() / length
                    : TVrkPointRec::Distance(point, through);
}

bool SamePoint(const TVrkPointRec& a, const TVrkPointRec& b) {
  return std::fabs(a.X - b.X) <= 1e-10 && std::fabs(a.Y - b.Y) <= 1e-10 && std::fabs(a.Z - b.Z) <= 1e-10;
}

// The label of an element text; empty for none.
std::string ElementLabel(const plot::TPlotRecTriangle& record) {
  const model::T3DElemSide* side = record.ElemSide();
  if (side == nullptr) return {};
  const int s = static_cast<int>(side->FSide);
  using plot::TMaterialInfoText;
  const TMaterialInfoText kind = record.MaterialInfoText();
  // The two groups of side numbers offer different texts: the cluster texts exist only for 3 to
  // 12, the chain number only for 19, 21 and 22. A combination without a text gives an empty
  // label, and DrawElementText then draws nothing. Cluster 4 with cluster number 2 reads "4#2".
  if (s >= 3 && s <= 12) {
    switch (kind) {
      case TMaterialInfoText::mitElement: return std::to_string(side->GetElemNo());
      case TMaterialInfoText::mitCluster: return std::to_string(side->GetClusterID());
      case TMaterialInfoText::mitClusterSubCluster:
        return std::to_string(side->GetClusterID()) + "#" + std::to_string(side->GetClusterNo());
      case TMaterialInfoText::mitMaterial: return std::to_string(side->GetMatNo());
      case TMaterialInfoText::mitSide: return std::to_string(s);
      default: return {};
    }
  }
  if (s == 19 || s == 21 || s == 22) {
    switch (kind) {
      case TMaterialInfoText::mitElement: return std::to_string(side->GetElemNo());
      case TMaterialInfoText::mitMaterial: return std::to_string(side->GetMatNo());
      case TMaterialInfoText::mitChain: return std::to_string(side->GetChainNo());
      case TMaterialInfoText::mitSide: return std::to_string(s);
      default: return {};
    }
  }
  return {};
}

}  // namespace

// ---- textures ----

TPovTexture::TPovTexture(const plot::TPlotRec& plotRec, plot::TColorValue color)
    : FHasRecord(true), FClass(typeid(plotRec)), FColor(color) {
  const TRgb c = RgbOf(color);
  // Without diffuse and specular light only the ambient part remains, so line pieces show their
  // plain colour whichever way they face the lights.
  const bool pieces = dynamic_cast<const plot::TPlotRecLinePieces*>(&plotRec) != nullptr;
  const char* finish = pieces ? "diffuse 0 specular 0" : "diffuse 0.5 specular 0.5";
  // The fourth component of rgbf is the filter: 0.85 lets most of the light through, tinted by the
  // colour.
  if (plotRec.GetIsTransparent())
    FTextureText = FormatDot("texture{pigment{rgbf <%g,%g,%g,%g>} finish {ambient rgbf <%g,%g,%g,%g> %s}}",
                             {c.R, c.G, c.B, 0.85, c.R, c.G, c.B, 0.85, finish});
  else
    FTextureText = FormatDot("texture{pigment{rgb <%g,%g,%g>} finish {ambient rgb <%g,%g,%g> %s}}",
                             {c.R, c.G, c.B, c.R, c.G, c.B, finish});
}

bool TPovTexture::IsSame(const plot::TPlotRec& plotRec, plot::TColorValue color) const {
  // The exact runtime class counts, so a derived record does not share the texture of its base
  // class. The default texture has no record and never matches, which keeps it out of the search
  // in UseTexture.
  return FHasRecord && FClass == std::type_index(typeid(plotRec)) && FColor == color;
}

void TPovTexture::AddObject(const std::string& text) { FObjectText += "  " + text + kCrLf; }

std::string TPovTexture::ToDefinitionString() const {
  // The default texture has no text and gives an empty line. The number in the name is the one
  // ToString refers to, so SetID must have been called before either.
  return FTextureText.empty() ? std::string() : FormatDot("#declare T_%d = %s", {FID, FTextureText});
}

std::string TPovTexture::ToString() const {
  // A texture nothing was drawn with gives an empty line instead of an empty union.
  if (FObjectText.empty()) return {};
  return std::string("union{ ") + kCrLf + FObjectText + " texture {T_" + std::to_string(FID) + "}}";
}

// Makes text fit for a quoted POV-Ray string: a quote or backslash gets a backslash in front, and
// control characters are dropped.
std::string PovQuotedText(const std::string& text) {
  std::string quoted;
  for (const char c : text) {
    // As a signed char, a byte above 127 would be negative, count as less than 32 and be lost. The
    // unsigned value keeps such bytes.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) continue;
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted;
}

// Maps a font name to a file POV-Ray can load. A name ending in .ttf is kept with its own letter
// case, and the rest fall back on the two fonts supplied with POV-Ray. "Times New Roman" gives
// timrom.ttf and "Arial" gives cyrvetic.ttf.
std::string PovFontFile(const std::string& fontName) {
  std::string lower;
  for (const char c : fontName) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() > 4 && lower.ends_with(".ttf")) return PovQuotedText(fontName);
  // "Sans" is tested inside this branch because a name such as "MS Sans Serif" also contains
  // "serif" but has to get the sans-serif font.
  if (lower.find("times") != std::string::npos || lower.find("serif") != std::string::npos ||
      lower.find("roman") != std::string::npos)
    return lower.find("sans") != std::string::npos ? "cyrvetic.ttf" : "timrom.ttf";
  return "cyrvetic.ttf";
}

// ---- the renderer ----

TPovRenderer::TPovRenderer(plot::TColorManager* colorManager,
                           const std::vector<plot::TVisualizationItem*>* visualizationItems)
    : TRenderer(nullptr, colorManager, visualizationItems) {}

TPovRenderer::~TPovRenderer() = default;

// Symbols grow with the model: a symbol size of 0.01 and a mesh diagonal of 50 give 0.5 model
// units. Without settings or a plot world the defaults 0.01 and 1 apply.
double TPovRenderer::GetSymbolDrawFactor() const {
  const double size = RenderSettings() != nullptr ? RenderSettings()->FSymbolSize : 0.01;
  return size * (PlotWorld() != nullptr ? PlotWorld()->MeshDiag() : 1.0);
}

void TPovRenderer::UseTexture(const plot::TPlotRec& plotRec, plot::TColorValue color) {
  // The search starts with the newest texture, so a run of records of one class and colour finds
  // its texture at once.
  for (auto it = FTextureList.rbegin(); it != FTextureList.rend(); ++it)
    if ((*it)->IsSame(plotRec, color)) {
      FCurrentTexture = it->get();
      return;
    }
  FTextureList.push_back(std::make_unique<TPovTexture>(plotRec, color));
  // The number is the position counted from 1. SceneLines puts the default texture first, so the
  // first texture made here is 2.
  FTextureList.back()->SetID(static_cast<int>(FTextureList.size()));
  // The raw pointer stays valid while the list grows, because the list holds pointers and the
  // texture itself does not move.
  FCurrentTexture = FTextureList.back().get();
}

void TPovRenderer::UseTexture(const plot::TPlotRec& plotRec) { UseTexture(plotRec, plotRec.Color()); }

// Draws a thin line as a cylinder whose radius is the scene constant SLW. Header declares it, so
// its lines must stand above the objects.
void TPovRenderer::SlwCylinder(const TVrkPointRec& a, const TVrkPointRec& b) {
  // Both ends of a shorter piece could print as the same point, and a cylinder without length is
  // degenerate.
  if (TVrkPointRec::Distance(a, b) < 0.001) return;
  Add(FormatDot("cylinder{<%.3f,%.3f,%.3f>,<%.3f,%.3f,%.3f>,SLW %s}", {a.X, a.Y, a.Z, b.X, b.Y, b.Z, FTexture}));
}

void TPovRenderer::Cylinder(const TVrkPointRec& a, const TVrkPointRec& b, double radius) {
  if (SamePoint(a, b)) return;
  Add(FormatDot("cylinder{<%.3f,%.3f,%.3f>,<%.3f,%.3f,%.3f>,%.4f %s}",
                {a.X, a.Y, a.Z, b.X, b.Y, b.Z, radius, FTexture}));
}

void TPovRenderer::Cone(const TVrkPointRec& base, double baseRadius, const TVrkPointRec& apex, double apexRadius) {
  // With four decimals a smaller radius could print as 0.0000.
  if (baseRadius < 1e-4) return;
  Add(FormatDot("cone{<%.3f,%.3f,%.3f>,%.4f,<%.3f,%.3f,%.3f>,%.4f %s}",
                {base.X, base.Y, base.Z, baseRadius, apex.X, apex.Y, apex.Z, apexRadius, FTexture}));
}

void TPovRenderer::Sphere(const TVrkPointRec& centre, double radius) {
  Add(FormatDot("sphere{<%.3f,%.3f,%.3f>,%g %s}", {centre.X, centre.Y, centre.Z, radius, FTexture}));
}

void TPovRenderer::Polygon(const std::vector<TVrkPointRec>& points) {
  const int n = static_cast<int>(points.size());
  // Two corners span no area, so the edge is drawn as a bar, once in each direction.
  if (n == 2) {
    SlwCylinder(points[0], points[1]);
    SlwCylinder(points[1], points[0]);
    return;
  }
  // A polygon needs three corners.
  if (n < 3) return;
  // POV-Ray closes a polygon by repeating its first point, and the count includes that repeat. A
  // triangle is written as 4 followed by four points.
  std::string text = "polygon { " + std::to_string(n + 1);
  for (const TVrkPointRec& p : points) text += "," + P3(p);
  text += "," + P3(points[0]) + " " + FTexture + "}";
  Add(text);
}

// Writes the text at its natural size and only moves it, so it stays in the x-y plane and reads
// along x. The thickness goes into the scene exactly as passed.
void TPovRenderer::TextObject(const std::string& font, const std::string& text, const char* thickness,
                              const TVrkPointRec& position) {
  Add("text{ ttf \"" + font + "\",\"" + PovQuotedText(text) + "\"," + thickness + ",0 " + kCrLf +
      FormatDot("  translate <%.3f,%3g,%.3f>", {position.X, position.Y, position.Z}) + kCrLf + "}");
}

// Labels of scan line points: like TextObject, but with a fixed font and a depth of 1.
void TPovRenderer::SmallText(const TVrkPointRec& point, const std::string& text) {
  Add("text{ ttf \"" + PovFontFile("Arial") + "\",\"" + PovQuotedText(text) + "\",1,0 " + kCrLf +
      FormatDot("  translate <%.3f,%3f,%.3f>", {point.X, point.Y, point.Z}) + kCrLf + "}");
}

void TPovRenderer::DrawSymbol(const plot::TPlotRecSymbol& symbol) {
  // Selected once for the whole symbol. Only the script label further down switches to another
  // texture, and since the next symbol selects its own, nothing has to be restored.
  UseTexture(symbol);
  const double f = GetSymbolDrawFactor();
  const double u = f / 2;
  const TVrkPointRec p = symbol.Position().AsRec();
  // Maps unit coordinates to the model, so that the shapes below can be given between -1 and 1. A
  // cube from -1 to 1 gets edges of length f.
  const auto corner = [&](double x, double y, double z) { return TVrkPointRec{p.X + u * x, p.Y + u * y, p.Z + u * z}; };
  // Four sides and a square base. The apex is above the base for (-1, 1) and below it for (1, -1),
  // which tells the hardening symbols from the cap symbol.
  const auto pyramid = [&](double baseY, double apexY) {
    const TVrkPointRec apex = corner(0, apexY, 0);
    const TVrkPointRec base[4] = {corner(-1, baseY, -1), corner(1, baseY, -1), corner(1, baseY, 1),
                                  corner(-1, baseY, 1)};
    for (int i = 0; i < 4; ++i) Polygon({base[i], base[(i + 1) % 4], apex});
    Polygon({base[0], base[1], base[2], base[3]});
  };
  // Each choice of three signs gives one face, so there are eight, one per octant. With a = 1.5
  // the tips lie at 0.75 f from the point.
  const auto octahedron = [&](double a) {
    for (const double sx : {-a, a})
      for (const double sy : {-a, a})
        for (const double sz : {-a, a}) Polygon({corner(sx, 0, 0), corner(0, sy, 0), corner(0, 0, sz)});
  };
  if (dynamic_cast<const plot::TPlotRecSymbolPlasticPointRect*>(&symbol) != nullptr) {
    // Six faces: one coordinate is fixed at -1 or 1, and the other two go round the square in
    // order, so that the outline does not cross itself. For axis 1 the value a goes to z and b to
    // x.
    for (int axis = 0; axis < 3; ++axis)
      for (const double side : {-1.0, 1.0}) {
        std::vector<TVrkPointRec> face;
        for (const auto& [a, b] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}}) {
          double c[3];
          c[axis] = side;
          c[(axis + 1) % 3] = a;
          c[(axis + 2) % 3] = b;
          face.push_back(corner(c[0], c[1], c[2]));
        }
        Polygon(face);
      }
  } else if (dynamic_cast<const plot::TPlotRecSymbolHardening*>(&symbol) != nullptr ||
             dynamic_cast<const plot::TPlotRecSymbolCapHardening*>(&symbol) != nullptr) {
    pyramid(-1, 1);
  } else if (dynamic_cast<const plot::TPlotRecSymbolCap*>(&symbol) != nullptr) {
    pyramid(1, -1);
  } else if (dynamic_cast<const plot::TPlotRecSymbolStressPoint*>(&symbol) != nullptr) {
    octahedron(1);
  } else if (dynamic_cast<const plot::TPlotRecSymbolPointSupport*>(&symbol) != nullptr) {
    octahedron(1.5);
  } else if (dynamic_cast<const plot::TPlotRecSymbolNode*>(&symbol) != nullptr) {
    Sphere(p, (RenderSettings() != nullptr ? RenderSettings()->FSymbolSize : 0.01) *
                  (PlotWorld() != nullptr ? PlotWorld()->MeshDiag() : 1.0) / 2);
  } else if (const auto* fixation = dynamic_cast<const plot::TPlotRecSymbolFixation*>(&symbol)) {
    TVrkPointRec e;
    switch (fixation->FixityType()) {
      case plot::TFixityType::ftX: e = {1, 0, 0}; break;
      case plot::TFixityType::ftY: e = {0, 1, 0}; break;
      case plot::TFixityType::ftZ: e = {0, 0, 1}; break;
      // Other fixity types have no single direction and draw nothing.
      default: return;
    }
    // Two cones point at the node from both sides. With f = 1 in x, the bases of radius 0.3 are at
    // +1 and -1 and the tips at +0.2 and -0.2, which leaves the node itself free.
    Cone(p + f * e, 0.3 * f, p + 0.2 * f * e, 0);
    Cone(p - f * e, 0.3 * f, p - 0.2 * f * e, 0);
  } else if (symbol.Text() || !symbol.Script().empty()) {
    const double zoom = PlotWorld() != nullptr ? PlotWorld()->ZoomInfo().Factor() : 1.0;
    const double smallest = PlotOutputSettings() != nullptr ? PlotOutputSettings()->SmallestElement : 0.0;
    // Labels are left out while the smallest element, multiplied by the zoom factor, rounds to 20
    // or less: 10 at zoom 2 gives 20 and no label, 10.3 at zoom 2 gives 21 and a label. The stick
    // goes with the label.
    if (std::lround(smallest * zoom) <= 20) return;
    const TVrkPointRec label{p.X, p.Y + f / 2, p.Z};
    SlwCylinder(p, label);
    // The label's own texture: a text in colour 3 of the colour table.
    if (symbol.Script().empty()) return;
    // Serves only as a key. The texture keeps the record's class and colour, not the record, so a
    // local object is enough.
    const plot::TPlotRecText textRecord;
    UseTexture(textRecord, ColorManager() != nullptr ? ColorManager()->GetColor(3) : 0);
    TextObject(PovFontFile("Arial"), symbol.Script(), "0.1", label);
  }
}

// Draws a label lying in the plane of a triangle or quad. It needs a normal, a scale taken from
// the room around the element's centre, and an anchor, and then builds an up and a side vector for
// the text. "quad" must be true only for a TPlotRecQuadText, because the record is cast without a
// check.
void TPovRenderer::DrawElementText(const plot::TPlotRecTriangle& record, bool quad) {
  const std::string label = ElementLabel(record);
  if (label.empty()) return;
  TVrkPointRec n, centre, anchor;
  double scale = 0;
  if (!quad) {
    const TVrkPointRec &p1 = record.P1(), &p2 = record.P2(), &p3 = record.P3();
    const TVrkPointRec e12 = p2 - p1, e31 = p1 - p3;
    // With a zero-length side the cross product has no direction, so z stands in for the normal.
    n = e12.GetVectorLength() < 1e-10 || e31.GetVectorLength() < 1e-10 ? TVrkPointRec{0, 0, 1}
                                                                       : Unit(TVrkPointRec::Cross(e12, e31));
    // The sum of the unit vectors along two sides halves the angle between them. The bisectors at
    // p1 and p2 meet in the centre of the inscribed circle.
    const TVrkPointRec b1 = 0.5 * (Unit(p2 - p1) + Unit(p3 - p1));
    const TVrkPointRec b2 = 0.5 * (Unit(p1 - p2) + Unit(p3 - p2));
    if (!LinesMeet(p1, b1, p2, b2, centre)) return;
    // Half the radius of the inscribed circle. A triangle with sides 3, 4 and 5 has radius 1 and
    // gets a scale of 0.5.
    scale = 0.5 * DistanceToLine(centre, p1, p2 - p1);
    // The label is placed at the centroid. The circle's centre only served to find the scale.
    anchor = (1.0 / 3) * (p1 + p2 + p3);
  } else {
    const auto& q = static_cast<const plot::TPlotRecQuadText&>(record);
    // The corners are taken in the reverse order of the record: P1, P4, P3, P2.
    const TVrkPointRec a = q.P1(), b = q.P4(), c = q.P3(), d = q.P2();
    TVrkPointRec g, h;
    // A quad may have collapsed to a triangle. When a coincides with b or c, another pair of
    // corners is used, since a zero edge would leave the normal without a direction.
    if (SamePoint(a, b)) {
      g = c - a;
      h = d;
    } else if (SamePoint(a, c)) {
      g = b - a;
      h = d;
    } else {
      g = b - a;
      h = c;
    }
    n = -1.0 * Unit(TVrkPointRec::Cross(g, h - a));
    const TVrkPointRec mid1 = 0.5 * (b + c), mid2 = 0.5 * (c + d);
    // Each direction is the mean of two opposite sides, so the lines through the two side middles
    // cross near the centre even in a skewed quad. In a unit square they meet at (0.5, 0.5), and
    // the scale becomes 0.5.
    const TVrkPointRec d1 = 0.5 * (Unit(b - a) + Unit(c - d));
    const TVrkPointRec d2 = 0.5 * (Unit(c - b) + Unit(d - a));
    if (!LinesMeet(mid1, d1, mid2, d2, centre)) return;
    scale = std::min(DistanceToLine(centre, b, b - a), DistanceToLine(centre, a, b - c));
    anchor = 0.25 * (a + b + c + d);
  }
  // The up vector of the label.
  const TVrkPointRec axes[3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  // Picks the positive axis nearest to the normal, and y wins a tie because the test is strict. A
  // normal of (0,0,-1) is at 90 degrees to x and y but at 180 to z, so it counts as y.
  int best = 0;
  for (int i = 1; i < 3; ++i)
    if (TVrkPointRec::Angle(axes[i], n) < TVrkPointRec::Angle(axes[best], n)) best = i;
  TVrkPointRec up = best == 0 ? TVrkPointRec{-1, 0, 0} : TVrkPointRec{0, 1, 0};
  // When the normal lies exactly on the axis, the up vector chosen above already fits. Otherwise
  // it is computed from the normal.
  if (TVrkPointRec::Angle(axes[best], n) >= 1e-10) {
    const int s = static_cast<int>(record.ElemSide()->FSide);
    const TVrkPointRec y{0, 1, 0};
    if (s == 4 || s == 5) {
      // Turning y about z by this angle makes it perpendicular to the normal's part in the x-y
      // plane: (1,1,0) gives 45 degrees and an up vector of (-0.707,0.707,0). A normal without an
      // x part would divide by zero, hence the fixed quarter turn.
      const double angle = std::fabs(n.X) < 1e-10 ? std::numbers::pi / 2 : std::atan(n.Y / n.X);
      up = RotateAbout(y, {0, 0, 1}, angle);
      if (up.X > 0) up = -1.0 * up;
    } else {
      // Turning y by its angle to the normal would land on the normal, and another quarter turn
      // puts it in the element's plane. The sign is then chosen so that the text does not stand
      // upside down. The normal (0,0,-1) first gives (0,-1,0) and, after the flip, (0,1,0).
      up = RotateAbout(y, TVrkPointRec::Cross(y, n), TVrkPointRec::Angle(y, n) + std::numbers::pi / 2);
      if (up.Y < 0) up = -1.0 * up;
    }
  }
  // Completes the frame: for the normal z and up y the side is +x, so the text reads to the right.
  const TVrkPointRec side = -1.0 * TVrkPointRec::Cross(n, up);
  // POV-Ray applies the transformations in the order written. The text is first shifted to be
  // centred on the origin, by 0.35 per character, which is -1.05 for three. Then it is scaled,
  // turned into the element's plane and moved to the anchor. Scaling or turning first would move
  // it off its centre. Shear_Trans comes from transforms.inc, which Header includes.
  Add("text{ ttf \"" + PovFontFile("Tahoma") + "\",\"" + PovQuotedText(label) + "\",0.02,0 " + "\r" +
      FormatDot("    translate <%.5f,-0.35,0>", {-0.35 * static_cast<double>(label.size())}) + "\r" +
      FormatDot("    scale <%.5f,%.5f,%.5f>", {scale, scale, scale}) + "\r" +
      FormatDot("    Shear_Trans(<%.3f,%.3f,%.3f> <%.3f,%.3f,%.3f> <%.3f,%.3f,%.3f>)",
                {side.X, side.Y, side.Z, up.X, up.Y, up.Z, n.X, n.Y, n.Z}) +
      "\r" + FormatDot("    translate <%.3g, %3g, %.3g>", {anchor.X, anchor.Y, anchor.Z}) + "\r" + "}");
}

// Finds the record's class by trying casts in turn, and the first match wins. The text records for
// triangles and quads are triangles as well, so they must be tested before the plain triangle, or
// their labels would come out as surfaces. A class without a branch adds nothing to the scene.
void TPovRenderer::DrawRecord(plot::TPlotRec& plotRec) {
  const double f = GetSymbolDrawFactor();
  const double symbolSize = RenderSettings() != nullptr ? RenderSettings()->FSymbolSize : 0.01;
  const double meshDiag = PlotWorld() != nullptr ? PlotWorld()->MeshDiag() : 1.0;
  if (auto* line = dynamic_cast<plot::TPlotRecLine*>(&plotRec)) {
    UseTexture(*line);
    // A width of 0 means the thin standard line. Otherwise the radius follows the width and the
    // model size: width 2, symbol size 0.01 and diagonal 100 give 0.5.
    if (line->LineWidth() != 0)
      Cylinder(line->StartPoint(), line->EndPoint(), line->LineWidth() * 0.25 * symbolSize * meshDiag);
    else
      SlwCylinder(line->StartPoint(), line->EndPoint());
  } else if (auto* pipe = dynamic_cast<plot::TPlotRecPipe*>(&plotRec)) {
    UseTexture(*pipe);
    Cylinder(pipe->StartPoint(), pipe->EndPoint(), pipe->LineWidth() * 0.25 * symbolSize * meshDiag);
  } else if (auto* arrow = dynamic_cast<plot::TPlotRecArrow*>(&plotRec)) {
    UseTexture(*arrow);
    const TVrkPointRec start = arrow->StartPoint(), v = arrow->EndPoint() - start;
    const double length = v.GetVectorLength();
    if (length < 0.01) return;
    const double r = length * 0.035 / 2;
    // The head starts at 75 percent of the length, inside the shaft that ends at 80, so there is
    // no gap between them. An arrow of length 10 has a shaft radius of 0.175 and a head that is
    // 0.7 wide at its base.
    Cylinder(start, start + 0.8 * v, r);
    Cone(start + 0.75 * v, 4 * r, arrow->EndPoint(), 0);
  } else if (dynamic_cast<plot::TPlotRecRotationArrow*>(&plotRec) != nullptr) {
    // nothing
  } else if (auto* symbol = dynamic_cast<plot::TPlotRecSymbol*>(&plotRec)) {
    DrawSymbol(*symbol);
  } else if (auto* text = dynamic_cast<plot::TPlotRecText*>(&plotRec)) {
    UseTexture(*text);
    TextObject(PovFontFile(text->FFontName), text->FText, "0.1", text->Position().AsRec());
  } else if (auto* disk = dynamic_cast<plot::TPlotRecDisk*>(&plotRec)) {
    UseTexture(*disk);
    Cylinder(disk->StartPoint().AsRec(), disk->EndPoint().AsRec(), disk->Radius() * 0.5 * f);
  } else if (auto* triText = dynamic_cast<plot::TPlotRecTriText*>(&plotRec)) {
    UseTexture(*triText);
    DrawElementText(*triText, false);
  } else if (auto* quadText = dynamic_cast<plot::TPlotRecQuadText*>(&plotRec)) {
    UseTexture(*quadText);
    DrawElementText(*quadText, true);
  } else if (auto* triangle = dynamic_cast<plot::TPlotRecTriangle*>(&plotRec)) {
    UseTexture(*triangle);
    Add("triangle{" + P3(triangle->P1()) + "," + P3(triangle->P2()) + "," + P3(triangle->P3()) + FTexture + "}");
  } else if (auto* crossSection = dynamic_cast<plot::TPlotRecCrossSec*>(&plotRec)) {
    if (PlotOutputSettings() == nullptr || !PlotOutputSettings()->IsCrossSecDisplayed) return;
    geometry::TPoly& poly = crossSection->Poly();
    // A polygon without a normal has no plane and is skipped.
    if (poly.GetNormal() == nullptr) return;
    UseTexture(*crossSection);
    std::vector<TVrkPointRec> points;
    for (int i = 0; i < poly.Count(); ++i) points.push_back(poly.Item(i).AsRec());
    Polygon(points);
  } else if (auto* scanLine = dynamic_cast<plot::TPlotRecScanline*>(&plotRec)) {
    const model::TDataPointList& list = scanLine->ScanList();
    if (list.Count() == 0) return;
    UseTexture(*scanLine);
    // The first two entries of the list are the minimum and the maximum, joined by a thin line.
    // The entries after them are further points with smaller spheres.
    const TVrkPointRec p1 = list.GetItems(0).AsRec();
    if (list.Count() < 2) return;
    const TVrkPointRec p2 = list.GetItems(1).AsRec();
    SlwCylinder(p1, p2);
    Sphere(p1, f);
    SmallText({p1.X, p1.Y + f, p1.Z}, "Min");
    Sphere(p2, f);
    SmallText({p2.X, p2.Y + f, p2.Z}, "Max");
    for (int i = 2; i < list.Count(); ++i) {
      const TVrkPointRec p = list.GetItems(i).AsRec();
      Sphere(p, 0.7 * f);
      // The letter follows from the ID: 0 gives A, 1 gives B and 25 gives Z.
      SmallText({p.X, p.Y + 0.7 * f, p.Z}, std::string(1, static_cast<char>(65 + list.GetItems(i).ID)));
    }
  } else if (dynamic_cast<plot::TPlotRecContourTris*>(&plotRec) != nullptr) {
    // nothing: texture-mapped contours have no colour of their own
  } else if (auto* tris = dynamic_cast<plot::TPlotRecTris*>(&plotRec)) {
    const float* v = tris->GetVectorPointer();
    for (int i = 0; i < tris->Count(); ++i) {
      // Triangles of one batch can differ in colour, so the texture is chosen again for each.
      UseTexture(*tris, static_cast<plot::TColorValue>(tris->GetColorAt(i)));
      const float* t = v + 9 * i;
      const TVrkPointRec a{t[0], t[1], t[2]}, b{t[3], t[4], t[5]}, c{t[6], t[7], t[8]};
      // Half the length of the cross product is the area. Slivers below 1e-5 are left out, as
      // their corners could print alike.
      if (0.5 * TVrkPointRec::Cross(b - a, c - a).GetVectorLength() < 1e-5) continue;
      Add("triangle{" + P3(a) + "," + P3(b) + "," + P3(c) + FTexture + "}");
    }
  } else if (auto* pieces = dynamic_cast<plot::TPlotRecLinePieces*>(&plotRec)) {
    const float* v = pieces->GetVectorPointer();
    for (int i = 0; i < pieces->Count(); ++i) {
      UseTexture(*pieces, static_cast<plot::TColorValue>(pieces->GetColorAt(i)));
      const float* t = v + 6 * i;
      SlwCylinder({t[0], t[1], t[2]}, {t[3], t[4], t[5]});
    }
  } else if (auto* nodes = dynamic_cast<plot::TPlotRecNodeCollection*>(&plotRec)) {
    // Each node picks its own texture in DrawSymbol, so the collection itself selects none.
    for (int i = 0; i < nodes->Count(); ++i) DrawSymbol(nodes->GetSymbolNode(i));
  } else if (auto* points = dynamic_cast<plot::TPlotRecStressPointCollection*>(&plotRec)) {
    for (int i = 0; i < points->Count(); ++i) DrawSymbol(points->GetStressPoint(i));
  } else if (auto* glyph = dynamic_cast<plot::TPlotRecPositionGlyph*>(&plotRec)) {
    UseTexture(*glyph);
    const TVrkPointRec p = glyph->Position().AsRec();
    // The size is a full width: 2 gives a box from -1 to 1 about the position, or a sphere of
    // radius 1.
    const double s = glyph->Size();
    switch (glyph->GlyphType()) {
      case plot::TPosGlyphType::pgtBox:
        Add(FormatDot("box{<%.3f,%.3f,%.3f>,<%.3f,%.3f,%.3f>%s}",
                      {p.X - s / 2, p.Y - s / 2, p.Z - s / 2, p.X + s / 2, p.Y + s / 2, p.Z + s / 2, FTexture}));
        break;
      case plot::TPosGlyphType::pgtSphere:
        Add(FormatDot("sphere{<%.3f,%.3f,%.3f>%.3f %s}", {p.X, p.Y, p.Z, s / 2, FTexture}));
        break;
      case plot::TPosGlyphType::pgtSuperQuadric:
        // The scale is printed with three decimals, and a smaller one could become 0.
        if (s / 2 > 0.001)
          Add(FormatDot("superellipsoid {<%.3f,%.3f> scale %.3f translate <%.3f,%3f,%.3f> %s}",
                        {0.5, 0.5, s / 2, p.X, p.Y, p.Z, FTexture}));
        break;
    }
  } else if (auto* direction = dynamic_cast<plot::TPlotRecDirectionGlyph*>(&plotRec)) {
    UseTexture(*direction);
    const TVrkPointRec p = direction->Position().AsRec();
    // The axes, stretched by their values, become the images of x, y and z. A shape reaching from
    // -1 to 1 thus gets the values as half lengths: 2, 1 and 1 turn the unit sphere into an
    // ellipsoid twice as long along the first axis.
    const TVrkPointRec a1 = direction->Value1() * direction->Axis1(), a2 = direction->Value2() * direction->Axis2(),
                       a3 = direction->Value3() * direction->Axis3();
    // The shared tail also holds the closing brace, so each shape below writes only its opening
    // part.
    const std::string shear =
        FormatDot("Shear_Trans(<%.5f,%.3f,%.5f> <%.5f,%.5f,%.5f> <%.5f,%.5f,%.5f>) translate <%.3f,%3f,%.3f> %s}",
                  {a1.X, a1.Y, a1.Z, a2.X, a2.Y, a2.Z, a3.X, a3.Y, a3.Z, p.X, p.Y, p.Z, FTexture});
    switch (direction->GlyphType()) {
      case plot::TDirGlyphType::dgtBox: Add("box{<-1,-1,-1>,<1,1,1> " + shear); break;
      case plot::TDirGlyphType::dgtEllips: Add("sphere{<0,0,0>,1 " + shear); break;
      case plot::TDirGlyphType::dgtSuperQuadric:
        Add(FormatDot("superellipsoid {<%.3f,%.3f> ", {0.5, 0.5}) + shear);
        break;
    }
  }
}

// Writes the includes, camera, lights, background and line width. It uses the plot world without a
// test, so the caller has to make sure that there is one.
void TPovRenderer::Header(std::vector<std::string>& lines) {
  plot::TPlotWorld& world = *PlotWorld();
  const double aspect =
      world.DrawingHeight() != 0 ? static_cast<double>(world.DrawingWidth()) / world.DrawingHeight() : 1.0;
  double fovX = 0, fovY = 0;
  world.FOV(aspect, fovX, fovY);
  TVrkPointRec look = world.LookAtPoint(aspect);
  const double zoom = world.ZoomInfo().Factor();
  // Zooming in narrows the angle of view. A factor of 0 leaves it as it is.
  const double v = zoom != 0 ? fovY / zoom : fovY;
  for (const char* include : {"colors.inc", "textures.inc", "shapes.inc", "metals.inc", "glass.inc", "woods.inc",
                              "stones.inc", "skies.inc", "transforms.inc"})
    lines.push_back(std::string("#include \"") + include + "\"");
  TVrkPointRec cam = world.CamPosition(), sky = world.VUV();
  // A 2D view keeps no camera position (its camera would stand on the
  // point it looks at, which povray refuses): the camera looks at the
  // centre of the view's rectangle from in front, far enough for the
  // angle to take in the rectangle's width.
  if (dynamic_cast<const plot::TPlotWorld2D*>(&world) != nullptr) {
    const plot::TRRect rect = world.GetNonInsetViewRect(aspect);
    look = {0.5 * (rect.Left + rect.Right), 0.5 * (rect.Top + rect.Bottom), 0};
    const double halfWidth = 0.5 * std::fabs(rect.Right - rect.Left);
    // The tangent grows without bound near pi / 2, about 1.571, and is 0 at 0. The limits keep the
    // distance finite and positive.
    const double halfAngle = std::clamp(v, 1e-3, 1.5);
    // Half a width of 10 and a half angle of pi / 4 put the camera 10 in front. The lower limit on
    // the width keeps it off the point it looks at.
    cam = {look.X, look.Y, std::max(halfWidth, 1e-6) / std::tan(halfAngle)};
    sky = {0, 1, 0};
  }
  lines.push_back("camera {");
  lines.push_back(FormatDot("  location <%.3f,%.3f,%.3f>", {cam.X, cam.Y, cam.Z}));
  lines.push_back(FormatDot("  look_at <%.3f,%.3f,%.3f>", {look.X, look.Y, look.Z}));
  lines.push_back(FormatDot("  sky <%.3f,%.3f,%.3f>", {sky.X, sky.Y, sky.Z}));
  // v is half the angle in radians, so the factor 360 / pi both doubles it and converts it to
  // degrees: pi / 8 is written as 45.
  lines.push_back(FormatDot("  angle %g", {v * 360 / std::numbers::pi}));
  // POV-Ray's own axes are left-handed. The negative sign makes them right-handed, and without it
  // the picture would be mirrored.
  lines.push_back("  right -0.75");
  lines.push_back("}");
  lines.push_back("");
  // One light hangs above the point looked at, by twice the model's diagonal, and the other is at
  // the camera, so that the surfaces facing the viewer are lit.
  const double raise = 2 * world.BoundingBox().Diagonal();
  for (const TVrkPointRec& light : {TVrkPointRec{look.X, look.Y + raise, look.Z}, cam})
    lines.push_back(FormatDot("light_source { <%g, %g, %g> color rgb<1,1,1> shadowless}", {light.X, light.Y, light.Z}));
  lines.push_back("");
  const int background = PlotOutputSettings() != nullptr ? PlotOutputSettings()->BackgroundColorIndex : 0;
  const TRgb sky2 = RgbOf(ColorManager() != nullptr ? ColorManager()->GetColor(background) : 0xFFFFFF);
  lines.push_back(FormatDot("sky_sphere { pigment {rgb <%g, %g, %g> }}", {sky2.R, sky2.G, sky2.B}));
  lines.push_back("");
  const double symbolSize = RenderSettings() != nullptr ? RenderSettings()->FSymbolSize : 0.01;
  // The radius used by SlwCylinder: a symbol size of 0.01 and a diagonal of 50 give 0.05.
  lines.push_back(FormatDot("#declare SLW = %.5f; //Single Line Width", {symbolSize * 0.1 * world.MeshDiag()}));
  lines.push_back("");
}

std::vector<std::string> TPovRenderer::SceneLines() {
  if (PlotWorld() == nullptr) throw EExportError("The POV-Ray scene needs the view's camera");
  // Starting afresh lets the method be called again without repeating earlier objects. The default
  // texture added next means that there is a current texture before the first record selects one.
  FTextureList.clear();
  FTextureList.push_back(std::make_unique<TPovTexture>());
  FTextureList.back()->SetID(1);
  FCurrentTexture = FTextureList.back().get();
  std::vector<std::string> lines;
  Header(lines);
  // Without plot data the scene consists of the header alone.
  if (PlotData() != nullptr)
    for (plot::TPlotRec* record : CreatePlotRecsEnumerable()) DrawRecord(*record);
  // The declarations come first because POV-Ray must know a texture's name before a union uses it.
  // Both loops have to wait until the last record is drawn, since until then a record can still
  // add a texture or an object.
  for (const auto& texture : FTextureList) lines.push_back(texture->ToDefinitionString());
  for (const auto& texture : FTextureList) lines.push_back(texture->ToString());
  return lines;
}

void TPovRenderer::Render() {
  const std::vector<std::string> lines = SceneLines();
  // Binary mode keeps the line ends as written. In text mode Windows would add a second carriage
  // return.
  std::ofstream out(FFilename, std::ios::binary | std::ios::trunc);
  if (!out) throw EExportError("Cannot create the file " + FFilename);
  for (const std::string& line : lines) out << line << kCrLf;
  out.close();
  // Tested again after closing, because buffered text may fail to reach the disk only then.
  if (!out) throw EExportError("Cannot write the file " + FFilename);
}

}  // namespace vrk::exports
