#pragma once
// The POV-Ray scene of a view's plot (TPovRenderer, "Export POV" of the
// developer menu): instead of drawing with OpenGL the renderer writes a
// scene file for the ray tracer: a fixed header (include files, the view's
// camera, two lights, the background, a line-width constant SLW), every
// plot record as scene objects (lines and pipes as cylinders, arrows as a
// cylinder and a cone, triangles and batches of them, symbols as small
// solids, texts and element labels as text objects, glyphs, cross-section
// polygons, scan lines), grouped by texture: one texture per record class
// and colour ("#declare T_<n> = texture{...}"), then one union of objects
// per texture.
//
// Texts go into the scene's quoted strings with '"' and '\' escaped and
// control characters dropped; font names become a font file the ray tracer
// finds on its library path (its own "cyrvetic.ttf" for the sans fonts,
// "timrom.ttf" for serif ones; a name ending in ".ttf" stays). Every
// record, cross sections, scan lines and element labels included, takes a
// texture of its own class and colour, so no union names an undeclared
// texture. A 2D view's camera (which keeps no position) looks at the centre
// of the view's rectangle from in front. Numbers have a decimal point
// whatever the user's locale; lines end in CR LF.
//
// Picking finds nothing in this renderer. A file that cannot be created
// raises EExportError naming it. Degenerate geometry (points closer than
// the thresholds, arrows below 0.01, collapsed triangles) is skipped.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "plot/renderer.h"

namespace vrk::plot {
class TPlotRecSymbol;
class TPlotRecTriangle;
}  // namespace vrk::plot

namespace vrk::exports {

// One texture: the class and colour of the records it serves.
class TPovTexture {
 public:
  // Without record: the header's texture, no texture text.
  TPovTexture() = default;
  TPovTexture(const plot::TPlotRec& plotRec, plot::TColorValue color);

  bool IsSame(const plot::TPlotRec& plotRec, plot::TColorValue color) const;
  void AddObject(const std::string& text);
  // "#declare T_<id> = <texture text>"; empty without texture text.
  std::string ToDefinitionString() const;
  // "union{ " CR LF, the objects, " texture {T_<id>}}"; empty without
  // objects.
  std::string ToString() const;
  int ID() const { return FID; }
  void SetID(int value) { FID = value; }
  const std::string& TextureText() const { return FTextureText; }

 private:
  bool FHasRecord = false;
  std::type_index FClass = typeid(void);
  plot::TColorValue FColor = 0;
  std::string FTextureText;
  std::string FObjectText;
  int FID = 0;
};

// A quoted string's contents: '"' and '\' escaped, control characters
// (codes below 32 and 127) dropped.
std::string PovQuotedText(const std::string& text);
// The font file of a font name.
std::string PovFontFile(const std::string& fontName);

class TPovRenderer : public plot::TRenderer {
 public:
  // Neither is owned; both must outlive the renderer. The render settings,
  // plot world, output settings and plot data are set before Render.
  TPovRenderer(plot::TColorManager* colorManager, const std::vector<plot::TVisualizationItem*>* visualizationItems);
  ~TPovRenderer() override;

  const std::string& Filename() const { return FFilename; }
  void SetFilename(const std::string& value) { FFilename = value; }
  // Writes the scene file (replacing any of that name).
  void Render();
  // The lines Render writes (without line ends).
  std::vector<std::string> SceneLines();

  // The render settings' SymbolSize times the plot world's MeshDiag.
  double GetSymbolDrawFactor() const override;

 protected:
  void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>&) override {}

 private:
  void UseTexture(const plot::TPlotRec& plotRec, plot::TColorValue color);
  void UseTexture(const plot::TPlotRec& plotRec);
  void Add(const std::string& object) { FCurrentTexture->AddObject(object); }
  void Header(std::vector<std::string>& lines);
  void DrawRecord(plot::TPlotRec& plotRec);
  void DrawSymbol(const plot::TPlotRecSymbol& symbol);
  void DrawElementText(const plot::TPlotRecTriangle& record, bool quad);
  void SlwCylinder(const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b);
  void Cylinder(const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b, double radius);
  void Cone(const geometry::TVrkPointRec& base, double baseRadius, const geometry::TVrkPointRec& apex,
            double apexRadius);
  void Sphere(const geometry::TVrkPointRec& centre, double radius);
  void Polygon(const std::vector<geometry::TVrkPointRec>& points);
  void SmallText(const geometry::TVrkPointRec& point, const std::string& text);
  void TextObject(const std::string& font, const std::string& text, const char* thickness,
                  const geometry::TVrkPointRec& position);

  std::string FFilename = "test.pov";
  std::string FTexture;
  std::vector<std::unique_ptr<TPovTexture>> FTextureList;
  TPovTexture* FCurrentTexture = nullptr;
};

}  // namespace vrk::exports
