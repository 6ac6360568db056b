/*
 * Keeps the camera state of 2D and 3D plot views and turns keys, wheel turns and zoom rectangles
 * into changes of it. The 3D cameras store two angles and a look-at point, from which UpdateCamera
 * derives the position and the up vector; the 2D camera stores a centre and an extent that is
 * refitted to the drawing's aspect. Both share the zoom factor and its history, whose offsets
 * carry the look-at point or centre from BackupZoom to ZoomPrevious. Panning in 3D relies on
 * screen vectors stored through SetScreenVectors, so it follows the frame they came from.
 */
#include "plot/plot_world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plot/plot_errors.h"
#include "plot/xml_helpers.h"

namespace vrk::plot {

namespace {

// One value for all cameras; WheelFactor multiplies it into each wheel turn, so 0 lines turns
// wheel zoom off.
int gWheelScrollLines = 3;

// A zero vector comes back unchanged, which avoids dividing by its length.
TVrkPointRec Unit(const TVrkPointRec& v) {
  const double len = std::sqrt(TVrkPointRec::Dot(v, v));
  return len > 0 ? (1.0 / len) * v : v;
}

bool SameCorner(const geometry::TVrkPoint& a, const geometry::TVrkPoint& b) {
  return std::fabs(a.X() - b.X()) <= 1e-10 && std::fabs(a.Y() - b.Y()) <= 1e-10 && std::fabs(a.Z() - b.Z()) <= 1e-10;
}

TVrkPointRec CenterOf(const TBox& box) {
  return {0.5 * (box.MinX() + box.MaxX()), 0.5 * (box.MinY() + box.MaxY()), 0.5 * (box.MinZ() + box.MaxZ())};
}

// The azimuth of a direction as the 3D camera counts it.
double AzimuthOf(const TVrkPointRec& v) {
  // The x axis gives pi/2 and the y axis 0, the inverse of the z-top UpdateCamera, which puts the
  // camera towards (sin z cos x, cos z cos x, sin x). A vertical direction has no azimuth and
  // gives pi/2.
  return std::numbers::pi / 2 - ((v.X == 0 && v.Y == 0) ? 0.0 : std::atan2(v.Y, v.X));
}
double ElevationOf(const TVrkPointRec& v) {
  const double h = std::sqrt(v.X * v.X + v.Y * v.Y);
  // Because h is not negative, the result stays within -pi/2..pi/2.
  return (v.Z == 0 && h == 0) ? 0.0 : std::atan2(v.Z, h);
}

// The field doubles as its own default: a missing element leaves it as it was.
void ReadIfPresent(pugi::xml_node node, const char* name, double& field) {
  if (pugi::xml_node child = node.child(name)) field = XmlTextToFloat(child.text().as_string());
}

}  // namespace

// ---- zoom info ----

void TZoomInfo::SetFactor(double v) { FFactor = std::fabs(v); }

// The entry lives on the heap, so the returned reference survives growth of the list and ends when
// the entry is deleted or replaced.
TZoomInfo& TZoomInfoList::Add(std::unique_ptr<TZoomInfo> info) {
  FItems.push_back(std::move(info));
  return *FItems.back();
}

// ---- input handlers ----

int TCameraInputHandler::WheelScrollLines() { return gWheelScrollLines; }
void TCameraInputHandler::SetWheelScrollLines(int lines) { gWheelScrollLines = lines; }

double TCameraInputHandler::WheelFactor(double factor, int wheelDelta) {
  const int product = wheelDelta * gWheelScrollLines;
  // A positive delta shrinks the factor and a negative one enlarges it. With 3 lines, a delta of
  // 120 gives q = 1.1, and -120 gives q = 0.9, which enlarges the factor about 1.11 times.
  const double q = product / 360.0 * 0.1 + 1;
  double result = factor / q;
  // The inner max and min keep a factor that already lies outside the range where it is instead of
  // pulling it back: 20000 stays 20000 on a further zoom in, while 18000 stops at 19000.
  if (wheelDelta < 0)
    result = std::min(result, std::max(factor, kMaxZoomFactor));
  else
    result = std::max(result, std::min(factor, kMinZoomFactor));
  return result;
}

namespace {

// Keypad zoom shared by both handlers; false when the key is no zoom key.
bool KeyZoom(TPlotWorld& camera, std::uint16_t key) {
  // Changes the factor alone and leaves the flags to the callers, because the two handlers raise
  // different ones. Plus at 18000 gives min(19800, 19000) = 19000.
  const double f = camera.ZoomInfo().Factor();
  if (key == kVkAdd) {
    camera.ZoomInfo().SetFactor(std::min(f * 1.1, std::max(f, kMaxZoomFactor)));
    return true;
  }
  if (key == kVkSubtract) {
    camera.ZoomInfo().SetFactor(std::max(f / 1.1, std::min(f, kMinZoomFactor)));
    return true;
  }
  return false;
}

// The pan or rotate step of an arrow key; false for other keys.
bool ArrowStep(std::uint16_t key, double s, double& x, double& y) {
  // Zeroed first so that each arrow sets just its own axis. Up is negative, as y counts downwards
  // in the drawing.
  x = y = 0;
  switch (key) {
    case kVkLeft: x = -s; return true;
    case kVkRight: x = s; return true;
    case kVkUp: y = -s; return true;
    case kVkDown: y = s; return true;
    default: return false;
  }
}

}  // namespace

void TCamera2DInputHandler::KeyDown(void*, std::uint16_t& key, TShiftState shift) {
  double x, y;
  if (ArrowStep(key, KeyStep(shift), x, y)) {
    FCamera.Pan(x, y);
    key = 0;
  } else if (KeyZoom(FCamera, key)) {
    // Pan raises Changed itself, but KeyZoom raises no flag, so both are raised here.
    FCamera.SetZoomChanged(true);
    FCamera.SetChanged(true);
    key = 0;
  }
}

void TCamera2DInputHandler::MouseWheel(int wheelDelta) {
  FCamera.ZoomInfo().SetFactor(WheelFactor(FCamera.ZoomInfo().Factor(), wheelDelta));
  FCamera.SetZoomChanged(true);
  FCamera.SetChanged(true);
}

void TCameraLockedInputHandler::KeyDown(void*, std::uint16_t& key, TShiftState shift) {
  double x, y;
  if (ArrowStep(key, KeyStep(shift), x, y)) {
    // The same step means different things: 0.05 pans by a twentieth of the drawing but rotates by
    // 0.05 pi, or 9 degrees; with Shift it is 0.9 degrees.
    if (shift & ssCtrl)
      FCamera.Pan(x, y);
    else
      FCamera.Rotate(x, y);
    key = 0;
  } else if (KeyZoom(FCamera, key)) {
    FCamera.SetChanged(true);
    key = 0;
  }
}

void TCameraLockedInputHandler::MouseWheel(int wheelDelta) {
  FCamera.ZoomInfo().SetFactor(WheelFactor(FCamera.ZoomInfo().Factor(), wheelDelta));
  FCamera.SetChanged(true);
}

// ---- TPlotWorld ----

TPlotWorld::TPlotWorld()
    : FBoundingBox(std::make_unique<TBox>()), FZoomInfo(std::make_unique<TZoomInfo>(0.5, 0.5, 0.5, 1.0)) {}

TPlotWorld::~TPlotWorld() = default;

// The box and the zoom state are copied into this camera's own objects, so the two cameras share
// nothing afterwards and references to this one's zoom state stay valid.
void TPlotWorld::Assign(const TPlotWorld& source) {
  FMeshDiag = source.FMeshDiag;
  FZAngle = source.FZAngle;
  FXAngle = source.FXAngle;
  FCamPosition = source.FCamPosition;
  FZoomInfo->Assign(*source.FZoomInfo);
  FVUV = source.FVUV;
  FChanged = source.FChanged;
  FBoundingBox->Assign(*source.FBoundingBox);
  FZoomChanged = source.FZoomChanged;
  FDrawingWidth = source.FDrawingWidth;
  FDrawingHeight = source.FDrawingHeight;
  FScreenXVector = source.FScreenXVector;
  FScreenYVector = source.FScreenYVector;
  FScreenOrigin = source.FScreenOrigin;
}

void TPlotWorld::SetBoundingBox(const TBox& box) {
  if (SameCorner(box.Min(), FBoundingBox->Min()) && SameCorner(box.Max(), FBoundingBox->Max())) return;
  FChanged = true;
  // The 200-unit cube gives an empty model a real extent and diagonal, on which the camera
  // distance, the field of view and the 2D fit all depend.
  if (box.IsEmpty()) {
    FBoundingBox->Clear();
    FBoundingBox->ExpandToContain(TVrkPointRec{-100, -100, -100});
    FBoundingBox->ExpandToContain(TVrkPointRec{100, 100, 100});
  } else {
    FBoundingBox->Assign(box);
  }
}

bool TPlotWorld::BoxMoves(const TBox& box) const {
  const TBox& cur = *FBoundingBox;
  const double nc[3] = {0.5 * (box.MinX() + box.MaxX()), 0.5 * (box.MinY() + box.MaxY()),
                        0.5 * (box.MinZ() + box.MaxZ())};
  const double cc[3] = {0.5 * (cur.MinX() + cur.MaxX()), 0.5 * (cur.MinY() + cur.MaxY()),
                        0.5 * (cur.MinZ() + cur.MaxZ())};
  const double ne[3] = {box.MaxX() - box.MinX(), box.MaxY() - box.MinY(), box.MaxZ() - box.MinZ()};
  const double ce[3] = {cur.MaxX() - cur.MinX(), cur.MaxY() - cur.MinY(), cur.MaxZ() - cur.MinZ()};
  for (int i = 0; i < 3; ++i)
    if (std::fabs(nc[i] - cc[i]) / (ne[i] + ce[i] + 0.01) > 0.1) return true;
  return false;
}

TVrkPointRec TPlotWorld::BoxCenter() const { return CenterOf(*FBoundingBox); }

void TPlotWorld::SetZAngle(double v) {
  FZAngle = v;
  FChanged = true;
}

void TPlotWorld::SetXAngle(double v) {
  FXAngle = v;
  FChanged = true;
}

TRRect TPlotWorld::GetViewRect(double aspect) const {
  TRRect r = GetNonInsetViewRect(aspect);
  const double w = r.Right - r.Left, h = r.Bottom - r.Top;
  // The result is 1.2 times as wide and high: 0..10 by 0..5 becomes -1..11 by -0.5..5.5.
  return {r.Left - 0.1 * w, r.Top - 0.1 * h, r.Right + 0.1 * w, r.Bottom + 0.1 * h};
}

// The sines and cosines reduce to the direction formula of the y-up UpdateCamera. Light 0 lies in
// the direction of azimuth a, raised 0.2 radians above elevation x; lights 1 and 2 lie at
// elevation x, 45 degrees less in azimuth. Each offset is one box diagonal long.
void TPlotWorld::LightFormula(int index, double a, double x, float& lx, float& ly, float& lz) const {
  const double d = BoxDiagonal();
  TVrkPointRec r;
  switch (index) {
    case 0:
      r = {-d * std::sin(a - std::numbers::pi / 2) * std::cos(-0.2 - x), -d * std::sin(-0.2 - x),
           d * std::cos(a - std::numbers::pi / 2) * std::cos(-0.2 - x)};
      break;
    case 1:
    case 2:
      r = {-d * std::sin(a - 3 * std::numbers::pi / 4) * std::cos(-x), -d * std::sin(-x),
           d * std::cos(a - 3 * std::numbers::pi / 4) * std::cos(-x)};
      // Light 1 is placed relative to the box centre, while 0 and 2 stay offsets from the origin.
      if (index == 1) r = BoxCenter() + r;
      break;
    default: throw EPlotError("only 3 Lights");
  }
  lx = static_cast<float>(r.X);
  ly = static_cast<float>(r.Y);
  lz = static_cast<float>(r.Z);
}

void TPlotWorld::Zoom(double factor) {
  if (factor == 0) return;
  const double p = FZoomInfo->Factor() * factor;
  // A product below 1 is refused, not clamped: halving a factor of 1.5 leaves 1.5. A negative
  // factor ends here too.
  if (p < 1) return;
  FZoomInfo->SetFactor(std::min(p, kMaxZoomFactor));
  FZoomChanged = true;
}

void TPlotWorld::ApplyZoom(const TClientRect& zoomRect, const TClientRect& clientRect) {
  // Both sides must reach 8 pixels, so a click or a thin band counts as a wheel turn, which with 3
  // lines divides the factor by 0.7.
  if (std::abs(zoomRect.Left - zoomRect.Right) >= 8 && std::abs(zoomRect.Top - zoomRect.Bottom) >= 8)
    ZoomToRect(zoomRect, clientRect);
  else if (FInputHandler)
    FInputHandler->MouseWheel(-360);
}

void TPlotWorld::ZoomToRect(const TClientRect& zoomRect, const TClientRect& clientRect) {
  const double cw = clientRect.Right - clientRect.Left, ch = clientRect.Bottom - clientRect.Top;
  const double zw = zoomRect.Right - zoomRect.Left, zh = zoomRect.Bottom - zoomRect.Top;
  const double ccx = (clientRect.Left + clientRect.Right) * 0.5, ccy = (clientRect.Top + clientRect.Bottom) * 0.5;
  const double zcx = (zoomRect.Left + zoomRect.Right) * 0.5, zcy = (zoomRect.Top + zoomRect.Bottom) * 0.5;
  // The pan must come before the new factor is set, since the 2D Pan divides by the current one.
  // It brings the band's centre to the middle of the client area.
  Pan((ccx - zcx) / cw, (ccy - zcy) / ch);
  const double f = FZoomInfo->Factor();
  // The smaller ratio keeps the whole band visible: a 200 x 300 band in an 800 x 600 client gives
  // 4 and 2, so the factor doubles.
  FZoomInfo->SetFactor(std::min({f * cw / zw, f * ch / zh, kMaxZoomFactor}));
  FZoomChanged = true;
}

// Stores a copy, so later zooming does not alter the history. The derived cameras write their
// look-at point or centre into the offsets before calling this.
void TPlotWorld::BackupZoom() { FZoomInfoList.Add(std::make_unique<TZoomInfo>(*FZoomInfo)); }

// Drops entries until one has a smaller factor than the present view, so the step back is a real
// zoom out. With a history of 1, 2, 5 and a factor of 4, it discards 5, restores 2 and leaves 1.
void TPlotWorld::ZoomPreviousBase() {
  const double f0 = FZoomInfo->Factor();
  while (FZoomInfoList.Count() > 0) {
    const int last = FZoomInfoList.Count() - 1;
    FZoomInfo->Assign(FZoomInfoList.ZoomInfo(last));
    FZoomInfoList.Delete(last);
    if (f0 > FZoomInfo->Factor()) break;
  }
  // Also applies when the entry just restored was the last one, so going back to the oldest entry
  // ends in a full reset. The call is virtual and reaches the derived camera's reset, which writes
  // the box centre into the offsets.
  if (FZoomInfoList.Count() == 0) ResetZoom();
  FChanged = true;
  FZoomChanged = true;
}

void TPlotWorld::ZoomPrevious() { ZoomPreviousBase(); }

void TPlotWorld::ResetZoomBase() {
  FZoomInfoList.Clear();
  FZoomInfo->SetFactor(1);
  // Neutral offsets; the derived resets replace them with the box centre.
  FZoomInfo->SetOffsetX(0.5);
  FZoomInfo->SetOffsetY(0.5);
  FZoomInfo->SetOffsetZ(0.5);
  FChanged = true;
  FZoomChanged = true;
}

void TPlotWorld::ResetZoom() { ResetZoomBase(); }

// Uses the same comparison that stops the walk in ZoomPreviousBase, so it tells whether that walk
// would find an entry to stop at.
bool TPlotWorld::IsZoomOutAvailable() const {
  for (int i = 0; i < FZoomInfoList.Count(); ++i)
    if (FZoomInfoList.ZoomInfo(i).Factor() < FZoomInfo->Factor()) return true;
  return false;
}

void TPlotWorld::SaveZoomXML(pugi::xml_node node) const {
  AddTextElement(node, "ZoomOffsetX", FloatToXmlText(FZoomInfo->OffsetX()));
  AddTextElement(node, "ZoomOffsetY", FloatToXmlText(FZoomInfo->OffsetY()));
  AddTextElement(node, "ZoomOffsetZ", FloatToXmlText(FZoomInfo->OffsetZ()));
  AddTextElement(node, "ZoomFactor", FloatToXmlText(FZoomInfo->Factor()));
}

void TPlotWorld::LoadZoomXML(pugi::xml_node node) {
  // Reloading v with the current value before each read makes a missing element write back what
  // was there. The factor passes through SetFactor, so a negative number in the file loses its
  // sign.
  double v = FZoomInfo->OffsetX();
  ReadIfPresent(node, "ZoomOffsetX", v);
  FZoomInfo->SetOffsetX(v);
  v = FZoomInfo->OffsetY();
  ReadIfPresent(node, "ZoomOffsetY", v);
  FZoomInfo->SetOffsetY(v);
  v = FZoomInfo->OffsetZ();
  ReadIfPresent(node, "ZoomOffsetZ", v);
  FZoomInfo->SetOffsetZ(v);
  v = FZoomInfo->Factor();
  ReadIfPresent(node, "ZoomFactor", v);
  FZoomInfo->SetFactor(v);
}

// ---- gimbal camera ----

int TPlotWorldGimbleLock::DefaultDrawingWidth = 1920;
// Read in the constructor, so a change affects just the cameras created afterwards.
int TPlotWorldGimbleLock::DefaultDrawingHeight = 1080;

TPlotWorldGimbleLock::TPlotWorldGimbleLock() {
  FDrawingWidth = DefaultDrawingWidth;
  FDrawingHeight = DefaultDrawingHeight;
  FMeshDiag = 0;
  // Needs the box and zoom state, which the base constructor has already made. During construction
  // the UpdateCamera of this class runs, even when a derived camera is being built.
  TPlotWorldGimbleLock::SetViewPoint(-0.15 * std::numbers::pi, -0.2 * std::numbers::pi);
  // The handler holds a reference to this camera, which is why Assign leaves handlers alone and a
  // clone gets its own.
  FInputHandler = std::make_unique<TCameraLockedInputHandler>(*this);
}

std::unique_ptr<TPlotWorld> TPlotWorldGimbleLock::Clone() const {
  auto copy = std::make_unique<TPlotWorldGimbleLock>();
  copy->Assign(*this);
  return copy;
}

// A source of another camera family is ignored without an error; a z-top camera passes, being
// derived from this class.
void TPlotWorldGimbleLock::Assign(const TPlotWorld& source) {
  const auto* gimbal = dynamic_cast<const TPlotWorldGimbleLock*>(&source);
  if (!gimbal) return;
  TPlotWorld::Assign(source);
  FLookAtPoint = gimbal->FLookAtPoint;
  UpdateCamera();
}

double TPlotWorldGimbleLock::CameraDistance() const {
  // Measured from the current position, so turning a camera fixed from input keeps its radius.
  if (FGotCameraFromInput) return TVrkPointRec::Distance(FCamPosition, FLookAtPoint);
  return 5 * std::max(FMeshDiag, BoxDiagonal());
}

// The distance has to be taken before the position is overwritten, as it may depend on it. With
// both angles 0 the camera stands at (d, 0, 0) from the look-at point with up (0, 1, 0). The up
// vector is the same formula at 90 degrees more elevation, hence of unit length and square to the
// view direction.
void TPlotWorldGimbleLock::UpdateCamera() {
  const double d = CameraDistance();
  const double z = FZAngle, x = FXAngle;
  FCamPosition = FLookAtPoint + d * TVrkPointRec{std::cos(z) * std::cos(x), std::sin(x), std::sin(z) * std::cos(x)};
  FVUV = {std::cos(z) * std::cos(x + std::numbers::pi / 2), std::sin(x + std::numbers::pi / 2),
          std::sin(z) * std::cos(x + std::numbers::pi / 2)};
}

void TPlotWorldGimbleLock::SetZAngle(double v) {
  TPlotWorld::SetZAngle(v);
  UpdateCamera();
}

void TPlotWorldGimbleLock::SetXAngle(double v) {
  // Stops at the poles; beyond them the up vector would tip over and the picture would turn upside
  // down.
  TPlotWorld::SetXAngle(std::clamp(v, -kHalfPi, kHalfPi));
  UpdateCamera();
}

void TPlotWorldGimbleLock::SetBoundingBox(const TBox& box) {
  // These three are worked out before the base call, which replaces the box they compare with. The
  // look-at point follows the box only when it was empty or moves clearly, so small changes in the
  // model keep the user's panned view.
  const bool wasEmpty = FBoundingBox->IsEmpty();
  const bool same = SameCorner(box.Min(), FBoundingBox->Min()) && SameCorner(box.Max(), FBoundingBox->Max());
  const bool moves = !same && BoxMoves(box);
  TPlotWorld::SetBoundingBox(box);
  if (!same && (wasEmpty || moves)) {
    FLookAtPoint = BoxCenter();
    UpdateCamera();
    FChanged = true;
  }
}

void TPlotWorldGimbleLock::Pan(double x, double y) {
  // Position and look-at point shift together, so direction and distance stay and no UpdateCamera
  // is needed. The x sign is negative because moving the picture right means moving the camera
  // left.
  const TVrkPointRec offset = (-x) * FScreenXVector + y * FScreenYVector;
  FLookAtPoint = FLookAtPoint + offset;
  FCamPosition = FCamPosition + offset;
  FChanged = true;
}

void TPlotWorldGimbleLock::Rotate(double x, double y) {
  // A drag across the full drawing width is half a turn.
  SetZAngle(FZAngle + x * std::numbers::pi);
  SetXAngle(FXAngle + y * std::numbers::pi);
  FChanged = true;
  UpdateCamera();
}

void TPlotWorldGimbleLock::FOV(double aspect, double& fovX, double& fovY) const {
  const double dc = TVrkPointRec::Distance(FCamPosition, BoxCenter());
  // The angle under which the box diagonal is seen from the camera. At 5 diagonals' distance it is
  // 2 atan(0.1), about 0.2 radians.
  const double free = 2 * std::atan(BoxDiagonal() / (2 * dc));
  // The shorter side of the drawing gets the fitting angle and the longer one more: 0.2 at aspect
  // 2 gives 0.4 across and 0.2 down. Zoom is not included; ProjectOnClientRect divides by the
  // factor itself.
  if (aspect >= 1) {
    fovY = FGotCameraFromInput ? FFixedFoV : free;
    fovX = fovY * aspect;
  } else {
    fovX = free;
    fovY = fovX / aspect;
  }
}

void TPlotWorldGimbleLock::GetClipPlanes(double& clipNear, double& clipFar) const {
  const TVrkPointRec v = Unit(FLookAtPoint - FCamPosition);
  // Distance to the box centre along the view direction. One diagonal either way covers the box
  // from any side, as its corners lie half a diagonal from the centre. The near plane must stay
  // positive for a perspective view: with a = 5 and d = 10 the planes are 0.1 and 15.
  const double a = TVrkPointRec::Dot(v, BoxCenter() - FCamPosition);
  const double d = BoxDiagonal();
  clipNear = std::max(a - d, 0.1);
  clipFar = a + d;
}

void TPlotWorldGimbleLock::SetViewPoint(double angle1, double angle2) {
  // The second angle is the elevation with its sign reversed: TopView passes -pi/2 and ends up
  // with +pi/2.
  FZAngle = angle1 + std::numbers::pi / 2;
  FXAngle = -angle2;
  UpdateCamera();
  FChanged = true;
}

void TPlotWorldGimbleLock::GetLightPosition(int index, float& lx, float& ly, float& lz) const {
  LightFormula(index, GetLightAzimuth(), FXAngle, lx, ly, lz);
}

TVrkPointRec TPlotWorldGimbleLock::ProjectOnClientRect(const TVrkPointRec& position) const {
  const TVrkPointRec v = position - FCamPosition;
  const double z = FZAngle, x = FXAngle;
  // Turns the point into camera axes for the z-up layout. The depth y2 is negative in front of the
  // camera, and dividing by it gives x growing to the right and y growing downwards. The look-at
  // point lands in the middle of the drawing.
  const double x1 = v.X * std::cos(z) - v.Y * std::sin(z);
  const double y1 = v.X * std::sin(z) + v.Y * std::cos(z);
  const double z1 = v.Z;
  const double y2 = y1 * std::cos(x) + z1 * std::sin(x);
  const double z2 = -y1 * std::sin(x) + z1 * std::cos(x);
  double fovX, fovY;
  FOV(static_cast<double>(FDrawingWidth) / FDrawingHeight, fovX, fovY);
  // Zooming narrows the angles of view; u and w reach -1 and 1 at the drawing's edges.
  fovX /= FZoomInfo->Factor();
  fovY /= FZoomInfo->Factor();
  const double u = x1 / (y2 * std::tan(fovX / 2));
  const double w = z2 / (y2 * std::tan(fovY / 2));
  return {FDrawingWidth * (u * 0.5 + 0.5), FDrawingHeight * (w * 0.5 + 0.5), 0};
}

void TPlotWorldGimbleLock::Set3DCamera(const TVrkPointRec& cameraPos, const TVrkPointRec& lookAtPoint,
                                       const TVrkPointRec& viewUpVector, double fieldOfView) {
  // A vanishing angle would be divided by below, and coinciding points give no view direction.
  if (fieldOfView < 1e-10 || TVrkPointRec::Distance(cameraPos, lookAtPoint) < 1e-5) return;
  FCamPosition = cameraPos;
  FLookAtPoint = lookAtPoint;
  FVUV = viewUpVector;
  double fovX, fovY;
  // FOV reads the position, so the new one has to be stored first.
  FOV(static_cast<double>(FDrawingWidth) / FDrawingHeight, fovX, fovY);
  FZoomInfo->SetFactor(fovY / fieldOfView);
  // The factor cannot go below 1 to widen the view, so a wider angle is kept as a fixed one. If
  // the box is seen under 0.2, asking for 0.1 gives factor 2, while asking for 0.4 gives 0.5 and
  // therefore factor 1 with the fixed angle.
  if (FZoomInfo->Factor() < 1) {
    FZoomInfo->SetFactor(1);
    FGotCameraFromInput = true;
    FFixedFoV = fieldOfView;
  }
  const TVrkPointRec v = Unit(cameraPos - lookAtPoint);
  FZAngle = AzimuthOf(v);
  FXAngle = ElevationOf(v);
  // Looking straight down or up leaves the azimuth undefined, so it is taken from the given up
  // vector: from its reverse when looking down, from the vector itself when looking up. This must
  // precede UpdateCamera, which overwrites FVUV.
  if (std::fabs(FXAngle - kHalfPi) <= 1e-5)
    FZAngle = AzimuthOf(v - FVUV);
  else if (std::fabs(FXAngle + kHalfPi) <= 1e-5)
    FZAngle = AzimuthOf(v + FVUV);
  UpdateCamera();
}

void TPlotWorldGimbleLock::SetLookDirection(const TVrkPointRec& direction) {
  const TVrkPointRec v = Unit((-1.0) * direction);
  double phi = AzimuthOf(v);
  const double theta = ElevationOf(v);
  // AzimuthOf gives pi/2 for a vertical direction, so this makes it pi. Looking straight down with
  // the z-top camera then shows the y axis pointing up.
  if (std::fabs(std::fabs(v.Z) - 1) <= 1e-12) phi += std::numbers::pi / 2;
  SetZAngle(phi);
  SetXAngle(theta);
}

void TPlotWorldGimbleLock::BackupZoom() {
  // The offsets are set first because the base call stores a copy of the zoom state.
  FZoomInfo->SetOffsetX(FLookAtPoint.X);
  FZoomInfo->SetOffsetY(FLookAtPoint.Y);
  FZoomInfo->SetOffsetZ(FLookAtPoint.Z);
  TPlotWorld::BackupZoom();
}

void TPlotWorldGimbleLock::ZoomPrevious() {
  ZoomPreviousBase();
  // Valid after a reset too, since ResetZoom has put the box centre into the offsets. The angles
  // are not part of the history.
  FLookAtPoint = {FZoomInfo->OffsetX(), FZoomInfo->OffsetY(), FZoomInfo->OffsetZ()};
}

void TPlotWorldGimbleLock::ResetZoom() {
  ResetZoomBase();
  FLookAtPoint = BoxCenter();
  FZoomInfo->SetOffsetX(FLookAtPoint.X);
  FZoomInfo->SetOffsetY(FLookAtPoint.Y);
  FZoomInfo->SetOffsetZ(FLookAtPoint.Z);
  // Comes last, as it computes the position from the look-at point. The elevation becomes 0.2 pi,
  // or 36 degrees.
  SetViewPoint(-0.15 * std::numbers::pi, -0.2 * std::numbers::pi);
}

void TPlotWorldGimbleLock::SaveToXML(pugi::xml_node root) const {
  pugi::xml_node node = root.append_child("PlotWorld");
  // Writes the stored angle, not ZAngle(), so LoadFromXML can put it straight back without the
  // z-top shift.
  AddTextElement(node, "Alpha1", FloatToXmlText(FZAngle));
  AddTextElement(node, "Alpha2", FloatToXmlText(FXAngle));
  AddTextElement(node, "ViewPX", FloatToXmlText(FCamPosition.X));
  AddTextElement(node, "ViewPY", FloatToXmlText(FCamPosition.Y));
  AddTextElement(node, "ViewPZ", FloatToXmlText(FCamPosition.Z));
  AddTextElement(node, "LookAtX", FloatToXmlText(FLookAtPoint.X));
  AddTextElement(node, "LookAtY", FloatToXmlText(FLookAtPoint.Y));
  AddTextElement(node, "LookAtZ", FloatToXmlText(FLookAtPoint.Z));
  SaveZoomXML(node);
}

void TPlotWorldGimbleLock::LoadFromXML(pugi::xml_node root) {
  pugi::xml_node node = FindElementDeep(root, "PlotWorld");
  if (!node) return;
  // Fields are filled directly and the camera is updated once at the end, when angles and look-at
  // point are complete. The position read matters for a camera fixed from input, whose distance is
  // measured from it.
  ReadIfPresent(node, "Alpha1", FZAngle);
  ReadIfPresent(node, "Alpha2", FXAngle);
  ReadIfPresent(node, "ViewPX", FCamPosition.X);
  ReadIfPresent(node, "ViewPY", FCamPosition.Y);
  ReadIfPresent(node, "ViewPZ", FCamPosition.Z);
  ReadIfPresent(node, "LookAtX", FLookAtPoint.X);
  ReadIfPresent(node, "LookAtY", FLookAtPoint.Y);
  ReadIfPresent(node, "LookAtZ", FLookAtPoint.Z);
  LoadZoomXML(node);
  UpdateCamera();
}

// ---- z-top camera ----

TPlotWorldGimbleLockZTop::TPlotWorldGimbleLockZTop() {
  // Repeated here because the base constructor could not yet reach this class's SetViewPoint and
  // UpdateCamera.
  TPlotWorldGimbleLockZTop::SetViewPoint(-0.15 * std::numbers::pi, -0.2 * std::numbers::pi);
}

std::unique_ptr<TPlotWorld> TPlotWorldGimbleLockZTop::Clone() const {
  auto copy = std::make_unique<TPlotWorldGimbleLockZTop>();
  copy->Assign(*this);
  return copy;
}

void TPlotWorldGimbleLockZTop::SetViewPoint(double angle1, double angle2) {
  // ZAngle() takes this quarter turn off again. With both angles 0 the camera stands on the
  // negative y side, looking along y.
  TPlotWorldGimbleLock::SetViewPoint(angle1 + std::numbers::pi / 2, angle2);
}

void TPlotWorldGimbleLockZTop::UpdateCamera() {
  TPlotWorldGimbleLock::UpdateCamera();
  // The base result is y-up; shifting the axes in a cycle makes its y the new z and keeps lengths
  // and handedness.
  const TVrkPointRec o = FCamPosition - FLookAtPoint;
  FCamPosition = FLookAtPoint + TVrkPointRec{o.Z, o.X, o.Y};
  FVUV = {FVUV.Z, FVUV.X, FVUV.Y};
}

void TPlotWorldGimbleLockZTop::GetLightPosition(int index, float& lx, float& ly, float& lz) const {
  float x, y, z;
  TPlotWorldGimbleLock::GetLightPosition(index, x, y, z);
  // The same axis shift as in UpdateCamera.
  lx = z;
  ly = x;
  lz = y;
}

// ---- 2D camera ----

TPlotWorld2D::TPlotWorld2D() { FInputHandler = std::make_unique<TCamera2DInputHandler>(*this); }

std::unique_ptr<TPlotWorld> TPlotWorld2D::Clone() const {
  auto copy = std::make_unique<TPlotWorld2D>();
  copy->Assign(*this);
  return copy;
}

void TPlotWorld2D::Assign(const TPlotWorld& source) {
  // A 3D source is ignored, leaving this camera unchanged.
  const auto* flat = dynamic_cast<const TPlotWorld2D*>(&source);
  if (!flat) return;
  TPlotWorld::Assign(source);
  FCenterView = flat->FCenterView;
  FDX = flat->FDX;
  FDY = flat->FDY;
}

void TPlotWorld2D::SetBoundingBox(const TBox& box) {
  const bool wasEmpty = FBoundingBox->IsEmpty();
  const bool same = SameCorner(box.Min(), FBoundingBox->Min()) && SameCorner(box.Max(), FBoundingBox->Max());
  const bool moves = !same && BoxMoves(box);
  TPlotWorld::SetBoundingBox(box);
  // Keeps the centre the user panned to unless the box was empty or moves clearly.
  if (!same && (wasEmpty || moves)) FCenterView = BoxCenter();
}

TRRect TPlotWorld2D::GetNonInsetViewRect(double aspect) const {
  FDX = FBoundingBox->MaxX() - FBoundingBox->MinX();
  FDY = FBoundingBox->MaxY() - FBoundingBox->MinY();
  // Enlarges one extent to match the aspect, so the whole box stays visible: 10 x 5 becomes 20 x 5
  // at aspect 4 and 10 x 10 at aspect 1. The factor then divides both.
  if (aspect >= FDX / FDY)
    FDX = aspect * FDY;
  else
    FDY = FDX / aspect;
  const double f = FZoomInfo->Factor();
  return {FCenterView.X - FDX / (2 * f), FCenterView.Y - FDY / (2 * f), FCenterView.X + FDX / (2 * f),
          FCenterView.Y + FDY / (2 * f)};
}

void TPlotWorld2D::Pan(double x, double y) {
  const double f = FZoomInfo->Factor();
  // Uses the extents of the last fit, so equal fractions match equal parts of the visible area:
  // 0.5 with an extent of 20 at factor 2 moves the centre by 5. The y sign is opposite because
  // client y counts downwards.
  FCenterView.X -= x * FDX / f;
  FCenterView.Y += y * FDY / f;
  FChanged = true;
}

TVrkPointRec TPlotWorld2D::ProjectOnClientRect(const TVrkPointRec& p) const {
  const TRRect r = GetNonInsetViewRect(static_cast<double>(FDrawingWidth) / FDrawingHeight);
  return {(p.X - r.Left) / (r.Right - r.Left) * FDrawingWidth,
          FDrawingHeight - (p.Y - r.Top) / (r.Bottom - r.Top) * FDrawingHeight, 0};
}

void TPlotWorld2D::SetViewPort2D(const TVrkPointRec& topLeft, const TVrkPointRec& bottomRight) {
  const double w = std::fabs(topLeft.X - bottomRight.X), h = std::fabs(topLeft.Y - bottomRight.Y);
  if (std::max(w, h) < 1e-5) return;
  FCenterView.X = 0.5 * (topLeft.X + bottomRight.X);
  FCenterView.Y = 0.5 * (topLeft.Y + bottomRight.Y);
  // Starts from the box's own extents, so the factor does not depend on the aspect of an earlier
  // query.
  FDX = FBoundingBox->MaxX() - FBoundingBox->MinX();
  FDY = FBoundingBox->MaxY() - FBoundingBox->MinY();
  // A rectangle flat in one direction says nothing about that direction's
  // scale: zoom by the other extent alone.
  double factor = 0;
  if (w >= 1e-5) factor = FDX / w;
  // The larger ratio wins: a 100 x 50 box and a 20 x 25 rectangle give 5 and 2, so the factor is
  // 5.
  if (h >= 1e-5) factor = std::max(factor, FDY / h);
  FZoomInfo->SetFactor(factor);
}

void TPlotWorld2D::GetLightPosition(int index, float& lx, float& ly, float& lz) const {
  // Fixed angles of 60 and 22.5 degrees, as a 2D view has no direction of its own.
  LightFormula(index, std::numbers::pi / 3, std::numbers::pi / 8, lx, ly, lz);
}

void TPlotWorld2D::BackupZoom() {
  FZoomInfo->SetOffsetX(FCenterView.X);
  FZoomInfo->SetOffsetY(FCenterView.Y);
  FZoomInfo->SetOffsetZ(FCenterView.Z);
  TPlotWorld::BackupZoom();
}

void TPlotWorld2D::ZoomPrevious() {
  ZoomPreviousBase();
  FCenterView = {FZoomInfo->OffsetX(), FZoomInfo->OffsetY(), FZoomInfo->OffsetZ()};
}

void TPlotWorld2D::ResetZoom() {
  ResetZoomBase();
  // Must follow ResetZoomBase, which sets the offsets to 0.5.
  FCenterView = BoxCenter();
  FZoomInfo->SetOffsetX(FCenterView.X);
  FZoomInfo->SetOffsetY(FCenterView.Y);
  FZoomInfo->SetOffsetZ(FCenterView.Z);
}

void TPlotWorld2D::SaveToXML(pugi::xml_node root) const {
  pugi::xml_node node = root.append_child("PlotWorld");
  AddTextElement(node, "CenterX", FloatToXmlText(FCenterView.X));
  AddTextElement(node, "CenterY", FloatToXmlText(FCenterView.Y));
  // These are the extents as last fitted to a drawing, not the box's own.
  AddTextElement(node, "ScaleX", FloatToXmlText(FDX));
  AddTextElement(node, "ScaleY", FloatToXmlText(FDY));
  SaveZoomXML(node);
}

void TPlotWorld2D::LoadFromXML(pugi::xml_node root) {
  pugi::xml_node node = FindElementDeep(root, "PlotWorld");
  if (!node) return;
  ReadIfPresent(node, "CenterX", FCenterView.X);
  ReadIfPresent(node, "CenterY", FCenterView.Y);
  // The scales serve Pan until the next view-rectangle query works them out again from the box.
  ReadIfPresent(node, "ScaleX", FDX);
  ReadIfPresent(node, "ScaleY", FDY);
  LoadZoomXML(node);
}

}  // namespace vrk::plot
