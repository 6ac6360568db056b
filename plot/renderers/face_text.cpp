/*
 * Turns the number chosen for a face into textured digit quads and draws them in immediate mode.
 * FaceText picks the string, PlaceFaceText lays it out in the face's plane and hands finished
 * quads to a sink, and ForEachQuad walks the records and passes non-empty texts to the virtual
 * PlaceRecord. RenderImmediate and the array-building levels consume the same quad stream.
 * InitTextures has to run before anything that reaches FontTexture.
 */
#include "plot/renderers/face_text.h"

#include <cmath>
#include <numbers>

#include "geometry/math3d.h"

namespace vrk::plot::renderers {

namespace {
// The decimal digits of a number the element has; nothing for -1.
std::string Number(std::int64_t value) { return value < 0 ? std::string() : std::to_string(value); }
}  // namespace

std::string FaceText(const TPlotRecTriangle& face) {
  const int s = face.GetSideKind();
  const T3DElemSide* side = face.ElemSide();
  if (!side) return {};
  const bool soil = s >= 3 && s <= 12, sheet = s == 19 || s == 21 || s == 22;
  // Cluster numbers exist for soil codes only and chain numbers for sheet codes only; other codes
  // give no text whatever the setting.
  if (!soil && !sheet) return {};
  switch (face.MaterialInfoText()) {
    case TMaterialInfoText::mitNone: return {};
    case TMaterialInfoText::mitElement: return Number(side->GetElemNo());
    case TMaterialInfoText::mitCluster: return soil ? Number(side->GetClusterID()) : std::string();
    case TMaterialInfoText::mitClusterSubCluster:
      // The cluster number goes on a second line ("#"); an element without
      // one keeps the first line only.
      if (!soil) return {};
      // Cluster 12 with number 3 gives "12#3"; PlaceFaceText takes the "#" as a line break and
      // draws no quad for it.
      return side->GetClusterNo() < 0 ? Number(side->GetClusterID())
                                      : Number(side->GetClusterID()) + "#" + Number(side->GetClusterNo());
    case TMaterialInfoText::mitMaterial: return Number(side->GetMatNo());
    case TMaterialInfoText::mitChain: return sheet ? Number(side->GetChainNo()) : std::string();
    case TMaterialInfoText::mitSide: return std::to_string(s);
  }
  return {};
}

TVrkPointRec NearestAxis(const TVrkPointRec& n, double& angle) {
  angle = std::numbers::pi;
  TVrkPointRec best;
  for (const TVrkPointRec& axis : {TVrkPointRec{0, 0, 1}, TVrkPointRec{0, 1, 0}, TVrkPointRec{1, 0, 0}}) {
    // The smaller of the angles to the axis and to its opposite makes the sign of n irrelevant:
    // (0, 0, -1) gives Z with angle 0.
    const double a = std::min(TVrkPointRec::Angle(n, axis), TVrkPointRec::Angle(n, -1 * axis));
    if (a < angle) {
      angle = a;
      best = axis;
    }
  }
  return best;
}

void PlaceFaceText(const TVrkPointRec& n, const TVrkPointRec& centre, double room, const std::string& text,
                   const opengl::TGLLuminanceFontTexture& font, int sideCode, double fontSize,
                   const TCharQuadSink& sink) {
  const int w = font.TextWidth(text), t = font.TextHeight(text);
  if (w <= 0 || t <= 0 || room <= 0) return;
  double axisAngle;
  const TVrkPointRec x = NearestAxis(n, axisAngle);
  TVrkPointRec u = x == TVrkPointRec{0, 1, 0} ? TVrkPointRec{-1, 0, 0} : TVrkPointRec{0, 1, 0};
  // Measured again against the positive axis, because NearestAxis ignores the sign: n = -Z has x =
  // Z but an angle of pi here, so it takes the branch.
  if (TVrkPointRec::Angle(x, n) > 1e-10) {
    if (sideCode != 4 && sideCode != 5) {
      const TVrkPointRec axis = TVrkPointRec::Cross({0, 1, 0}, n);
      // A face turned exactly downwards has no turning axis; it keeps the
      // start direction instead of collapsing onto its normal.
      if (axis.GetVectorLength() > 1e-10) {
        u = {0, 1, 0};
        // Turning Y by its angle to n lands on n, and a quarter turn more lands in the face's
        // plane. For n = (0.71, 0.71, 0) that is 45 + 90 degrees and gives (0.71, -0.71, 0), which
        // the next line flips to point up.
        geometry::TMath3D::RotateAroundVector(axis, TVrkPointRec::Angle({0, 1, 0}, n) + std::numbers::pi / 2, u);
        if (u.Y < 0) u = -1 * u;
      }
    } else {
      // This u has no Z part and is perpendicular to n. The test keeps a zero n.X out of the
      // division; pi / 2 then gives u = (-1, 0, 0).
      const double phi = std::fabs(n.X) < 1e-10 ? std::numbers::pi / 2 : std::atan(n.Y / n.X);
      u = {-std::sin(phi), std::cos(phi), 0};
      if (u.X > 0) u = -1 * u;
    }
  }
  const std::int32_t squares = w * w + t * t;
  // With w = 30, t = 40 and room = 5, k is 10, so the box is 6 wide and 8 high and its diagonal is
  // 10.
  const double k = std::sqrt(static_cast<double>(squares)) / room;
  TVrkPointRec r = -1 * TVrkPointRec::Cross(n, u);
  u.SetVectorLength(2 * t / k);
  r.SetVectorLength(2 * w / k);
  // How many times the box exceeds the height limit; both directions shrink by it, so the
  // characters keep their proportions.
  const double q = u.GetVectorLength() / fontSize / font.CharHeight();
  if (q > 1) {
    u = (1 / q) * u;
    r = (1 / q) * r;
  }
  const int lines = opengl::TGLLuminanceFontTexture::TextLines(text);
  TVrkPointRec q0 = centre - 0.5 * u - 0.5 * r;
  TVrkPointRec q1 = q0 + u, q2 = q0 + u + r, q3 = q0 + r;
  // With two lines a character cell is 2/3 of the box high: a shift of 1/3 makes the first line
  // fill 1/3 to 1, and "down" moves the second to 0 to 2/3. With one line the shift is 0 and the
  // cell fills the box.
  const double shift = static_cast<double>(lines - 1) / (lines + 1);
  q0 = q0 + shift * u;
  q3 = q3 + shift * u;
  const TVrkPointRec down = (-1.0 / (lines + 1)) * u;
  const double width = font.TextWidth(text), texW = font.Width(), texH = font.Height();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#') {
      q0 = q0 + down;
      q1 = q1 + down;
      q2 = q2 + down;
      q3 = q3 + down;
      continue;
    }
    const opengl::TCharRect c = font.CharRect(static_cast<char16_t>(text[i]));
    // Measured on prefixes of the text, so the right edge of one character is exactly the left
    // edge of the next.
    const double f0 = font.TextWidth(text.substr(0, i)) / width, f1 = font.TextWidth(text.substr(0, i + 1)) / width;
    TCharQuad quad;
    quad.Normal = -1 * n;
    quad.Corners = {q1 + f1 * (q2 - q1), q1 + f0 * (q2 - q1), q0 + f0 * (q3 - q0), q0 + f1 * (q3 - q0)};
    quad.TexCoords = {static_cast<float>(c.Right / texW), static_cast<float>(c.Top / texH),
                      static_cast<float>(c.Left / texW),  static_cast<float>(c.Top / texH),
                      static_cast<float>(c.Left / texW),  static_cast<float>(c.Bottom / texH),
                      static_cast<float>(c.Right / texW), static_cast<float>(c.Bottom / texH)};
    sink(quad);
  }
}

// ---- the immediate-mode base ----

void TFaceTextRenderer::InitTextures() {
  if (FTextures) return;
  FTextures = std::make_unique<opengl::TGLTextureList>();
  glClearColor(0, 0, 0, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  auto texture = std::make_unique<opengl::TGLLuminanceFontTexture>();
  const int resolution = FOpenGLRenderSettings ? FOpenGLRenderSettings->FFontResolution : 96;
  texture->InitializeWithText("0123456789", resolution);
  texture->OpenGLRuntimeSettings = FOpenGLRuntimeSettings;
  FTextures->Add(std::move(texture));
}

opengl::TGLLuminanceFontTexture& TFaceTextRenderer::FontTexture() const {
  return static_cast<opengl::TGLLuminanceFontTexture&>(FTextures->Items(0));
}

// An upper bound on the quads of one side: "12#3" counts 4 but draws 3. The sum is kept in 64 bits
// so that CheckedSize can raise instead of letting it wrap.
int TFaceTextRenderer::CountCharacters() const {
  std::int64_t n = 0;
  for (TPlotRec* rec : FPlotRecList)
    n += static_cast<std::int64_t>(FaceText(static_cast<const TPlotRecTriangle&>(*rec)).size());
  return CheckedSize(n, 1, "text characters");
}

// One two-sided record is enough to double the array room reserved for the whole list.
bool TFaceTextRenderer::AnyTwoSided() const {
  for (TPlotRec* rec : FPlotRecList)
    if (rec->IsTwoSided()) return true;
  return false;
}

void TFaceTextRenderer::ForEachQuad(const TCharQuadSink& sink) const {
  for (TPlotRec* rec : FPlotRecList) {
    const auto& face = static_cast<const TPlotRecTriangle&>(*rec);
    const std::string text = FaceText(face);
    if (text.empty()) continue;
    PlaceRecord(face, text, false, sink);
    if (face.IsTwoSided()) PlaceRecord(face, text, true, sink);
  }
}

void TFaceTextRenderer::BeginTextState() {
  FOpenGLRuntimeSettings->SetBlend(false);
  FOpenGLRuntimeSettings->SetCull(true);
  FontTexture().Enable();
  SetColour(0);
}

void TFaceTextRenderer::RenderImmediate() {
  InitTextures();
  BeginTextState();
  glBegin(GL_QUADS);
  ForEachQuad([](const TCharQuad& q) {
    Normal(q.Normal);
    for (int k = 0; k < 4; ++k) {
      // GL attaches the current texture coordinate at the moment a vertex is given, so the
      // coordinate goes first.
      glTexCoord2f(q.TexCoords[2 * k], q.TexCoords[2 * k + 1]);
      Vertex(q.Corners[k]);
    }
  });
  glEnd();
  FontTexture().Disable();
}

}  // namespace vrk::plot::renderers
