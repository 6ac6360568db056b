#pragma once
// The camera of a plot view (TPlotWorld): where the view looks from and at,
// its zoom, its drawing size and its lights; and the zoom state with its
// history (TZoomInfo, TZoomInfoList) and the keyboard and wheel handlers
// that move a camera (TCameraInputHandler).
//
// Only TPlotWorldGimbleLockZTop (3D, z up) and TPlotWorld2D are created as
// view cameras; TPlotWorldGimbleLock is the y-up base of the 3D camera.
// Angles are radians, lengths world units, drawing sizes pixels.
//
// Changed and ZoomChanged are raised by the operations and lowered only by
// the renderer after a frame. Not thread-safe: the user-interface thread
// owns the camera.

#include <cstdint>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "geometry/box.h"
#include "geometry/point.h"
#include "plot/manipulator_base.h"

namespace vrk::plot {

using geometry::TBox;
using geometry::TVrkPointRec;

class TPlotWorld;
class TPlotWorld2D;
class TPlotWorldGimbleLock;

// The interactive zoom range of every camera.
inline constexpr double kMinZoomFactor = 1.0;
inline constexpr double kMaxZoomFactor = 19000.0;

// A world rectangle; Top holds the smaller and Bottom the larger y.
struct TRRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
};

// A client rectangle in pixels.
struct TClientRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// A zoom factor and three offsets that remember where the view looked (the
// 3D look-at point, the 2D centre) when it was backed up.
class TZoomInfo {
 public:
  TZoomInfo(double offsetX, double offsetY, double offsetZ, double factor)
      : FOffsetX(offsetX), FOffsetY(offsetY), FOffsetZ(offsetZ), FFactor(factor) {}
  TZoomInfo(const TZoomInfo& other) = default;
  TZoomInfo& operator=(const TZoomInfo& other) = default;
  virtual ~TZoomInfo() = default;
  virtual void Assign(const TZoomInfo& source) { *this = source; }

  double OffsetX() const { return FOffsetX; }
  double OffsetY() const { return FOffsetY; }
  double OffsetZ() const { return FOffsetZ; }
  void SetOffsetX(double v) { FOffsetX = v; }
  void SetOffsetY(double v) { FOffsetY = v; }
  void SetOffsetZ(double v) { FOffsetZ = v; }
  double Factor() const { return FFactor; }
  // Stores the absolute value.
  void SetFactor(double v);

 private:
  double FOffsetX;
  double FOffsetY;
  double FOffsetZ;
  double FFactor;
};

// The zoom history, oldest first; owns its entries.
class TZoomInfoList {
 public:
  TZoomInfo& Add(std::unique_ptr<TZoomInfo> info);
  int Count() const { return static_cast<int>(FItems.size()); }
  TZoomInfo& ZoomInfo(int index) { return *FItems.at(index); }
  const TZoomInfo& ZoomInfo(int index) const { return *FItems.at(index); }
  void SetZoomInfo(int index, std::unique_ptr<TZoomInfo> info) { FItems.at(index) = std::move(info); }
  void Delete(int index) { FItems.erase(FItems.begin() + index); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TZoomInfo>> FItems;
};

// Virtual-key codes the handlers understand.
inline constexpr std::uint16_t kVkLeft = 0x25;
inline constexpr std::uint16_t kVkUp = 0x26;
inline constexpr std::uint16_t kVkRight = 0x27;
inline constexpr std::uint16_t kVkDown = 0x28;
inline constexpr std::uint16_t kVkAdd = 0x6B;
inline constexpr std::uint16_t kVkSubtract = 0x6D;

// Turns keys and wheel turns into camera moves. A handled key is set to 0.
class TCameraInputHandler {
 public:
  virtual ~TCameraInputHandler() = default;
  virtual void KeyDown(void* sender, std::uint16_t& key, TShiftState shift) = 0;
  virtual void KeyUp(void* sender, std::uint16_t& key, TShiftState shift) = 0;
  virtual void MouseWheel(int wheelDelta) = 0;

  // Lines scrolled per wheel notch (the desktop's mouse setting); 3 unless
  // the window layer sets it.
  static int WheelScrollLines();
  static void SetWheelScrollLines(int lines);

 protected:
  // The factor after a wheel turn, bounded as the wheel bounds it.
  static double WheelFactor(double factor, int wheelDelta);
  static double KeyStep(TShiftState shift) { return (shift & ssShift) ? 0.005 : 0.05; }
};

// Arrows pan, keypad plus and minus zoom; every zoom sets ZoomChanged and
// Changed.
class TCamera2DInputHandler : public TCameraInputHandler {
 public:
  explicit TCamera2DInputHandler(TPlotWorld2D& camera) : FCamera(camera) {}
  void KeyDown(void* sender, std::uint16_t& key, TShiftState shift) override;
  void KeyUp(void*, std::uint16_t&, TShiftState) override {}
  void MouseWheel(int wheelDelta) override;

 private:
  TPlotWorld2D& FCamera;
};

// Arrows rotate (pan with Ctrl); a zoom sets only Changed.
class TCameraLockedInputHandler : public TCameraInputHandler {
 public:
  explicit TCameraLockedInputHandler(TPlotWorldGimbleLock& camera) : FCamera(camera) {}
  void KeyDown(void* sender, std::uint16_t& key, TShiftState shift) override;
  void KeyUp(void*, std::uint16_t&, TShiftState) override {}
  void MouseWheel(int wheelDelta) override;

 private:
  TPlotWorldGimbleLock& FCamera;
};

class TPlotWorld {
 public:
  TPlotWorld();
  virtual ~TPlotWorld();
  TPlotWorld(const TPlotWorld&) = delete;
  TPlotWorld& operator=(const TPlotWorld&) = delete;

  // A new camera of the same class holding this one's state (Assign).
  virtual std::unique_ptr<TPlotWorld> Clone() const = 0;
  // Copies the view state but neither the input handler, nor the zoom
  // history, nor IsBeingManipulated.
  virtual void Assign(const TPlotWorld& source);

  const TBox& BoundingBox() const { return *FBoundingBox; }
  // Same corners (within 1e-10): nothing. An empty box becomes
  // (-100, -100, -100)..(100, 100, 100).
  virtual void SetBoundingBox(const TBox& box);

  bool Changed() const { return FChanged; }
  void SetChanged(bool v) { FChanged = v; }
  bool ZoomChanged() const { return FZoomChanged; }
  void SetZoomChanged(bool v) { FZoomChanged = v; }
  const TVrkPointRec& CamPosition() const { return FCamPosition; }
  TCameraInputHandler* InputHandler() const { return FInputHandler.get(); }
  double MeshDiag() const { return FMeshDiag; }
  void SetMeshDiag(double v) {
    FMeshDiag = v;
    FChanged = true;
  }
  virtual TVrkPointRec VUV() const { return FVUV; }
  virtual double ZAngle() const { return FZAngle; }
  virtual void SetZAngle(double v);
  double XAngle() const { return FXAngle; }
  virtual void SetXAngle(double v);
  const TZoomInfo& ZoomInfo() const { return *FZoomInfo; }
  TZoomInfo& ZoomInfo() { return *FZoomInfo; }
  virtual void SetZoomInfo(std::unique_ptr<TZoomInfo> info) { FZoomInfo = std::move(info); }
  const TZoomInfoList& ZoomInfoList() const { return FZoomInfoList; }
  int DrawingWidth() const { return FDrawingWidth; }
  int DrawingHeight() const { return FDrawingHeight; }
  void SetDrawingWidth(int v) { FDrawingWidth = v; }
  void SetDrawingHeight(int v) { FDrawingHeight = v; }
  const TVrkPointRec& ScreenXVector() const { return FScreenXVector; }
  const TVrkPointRec& ScreenYVector() const { return FScreenYVector; }
  const TVrkPointRec& ScreenOrigin() const { return FScreenOrigin; }
  // Written by the 3D renderer after it has set up a frame.
  void SetScreenVectors(const TVrkPointRec& origin, const TVrkPointRec& x, const TVrkPointRec& y) {
    FScreenOrigin = origin;
    FScreenXVector = x;
    FScreenYVector = y;
  }
  bool IsBeingManipulated() const { return FIsBeingManipulated; }
  void SetIsBeingManipulated(bool v) { FIsBeingManipulated = v; }

  // Pan and Rotate take fractions of the drawing size.
  virtual void Pan(double x, double y) {}
  virtual void Rotate(double x, double y) {}
  virtual void TopView() {}
  virtual void FOV(double aspect, double& fovX, double& fovY) const = 0;
  virtual void GetClipPlanes(double& clipNear, double& clipFar) const = 0;
  virtual TVrkPointRec LookAtPoint(double aspect) const = 0;
  // Adds a "PlotWorld" element below "root".
  virtual void SaveToXML(pugi::xml_node root) const = 0;
  // From the first "PlotWorld" at any depth below "root"; absent values
  // stay. Text that is no number raises runtime::EConvertError.
  virtual void LoadFromXML(pugi::xml_node root) = 0;
  virtual void SetViewPoint(double angle1, double angle2) {}
  // Index 0..2; any other raises EPlotError "only 3 Lights".
  virtual void GetLightPosition(int index, float& lx, float& ly, float& lz) const = 0;
  // Client pixels (x, y downwards, 0).
  virtual TVrkPointRec ProjectOnClientRect(const TVrkPointRec& position) const = 0;
  virtual TRRect GetNonInsetViewRect(double aspect) const { return {0, 0, 1, 1}; }
  virtual void SetViewPort2D(const TVrkPointRec& topLeft, const TVrkPointRec& bottomRight) {}
  virtual void Set3DCamera(const TVrkPointRec& cameraPos, const TVrkPointRec& lookAtPoint,
                           const TVrkPointRec& viewUpVector, double fieldOfView) {}
  // The non-inset rectangle widened by 10 % on every side.
  TRRect GetViewRect(double aspect) const;

  // Zooming. Zoom multiplies the factor (0 does nothing; below 1 nothing;
  // at most 19000). ApplyZoom zooms to a rubber band of at least 8 pixels
  // either way, else like one wheel turn of -360.
  void Zoom(double factor);
  void ApplyZoom(const TClientRect& zoomRect, const TClientRect& clientRect);
  virtual void ZoomToRect(const TClientRect& zoomRect, const TClientRect& clientRect);
  virtual void BackupZoom();
  virtual void ZoomPrevious();
  virtual void ResetZoom();
  bool IsZoomOutAvailable() const;
  bool IsCompleteZoomOut() const { return FZoomInfo->Factor() <= 1; }

 protected:
  // The box's centre and diagonal.
  TVrkPointRec BoxCenter() const;
  double BoxDiagonal() const { return FBoundingBox->Diagonal(); }
  // The light formulas for azimuth "a" and elevation "x" (y-up frame).
  void LightFormula(int index, double a, double x, float& lx, float& ly, float& lz) const;
  // Steps 1-3 of ZoomPrevious (history walk, reset when empty, flags).
  void ZoomPreviousBase();
  void ResetZoomBase();
  // Whether the box moves by more than a tenth of the summed extents along
  // some axis.
  bool BoxMoves(const TBox& box) const;
  // Writes/reads the four zoom elements.
  void SaveZoomXML(pugi::xml_node node) const;
  void LoadZoomXML(pugi::xml_node node);

  std::unique_ptr<TBox> FBoundingBox;
  bool FChanged = false;
  bool FZoomChanged = false;
  TVrkPointRec FCamPosition;
  std::unique_ptr<TCameraInputHandler> FInputHandler;
  double FMeshDiag = 0;
  TVrkPointRec FVUV{0, 0, 1};
  double FZAngle = 0;
  double FXAngle = 0;
  std::unique_ptr<TZoomInfo> FZoomInfo;
  int FDrawingWidth = 0;
  int FDrawingHeight = 0;
  TVrkPointRec FScreenXVector;
  TVrkPointRec FScreenYVector;
  TVrkPointRec FScreenOrigin;
  TZoomInfoList FZoomInfoList;
  bool FIsBeingManipulated = false;
};

// 3D camera with y up; angles FZAngle (azimuth) and FXAngle (elevation,
// clamped to -pi/2..pi/2).
class TPlotWorldGimbleLock : public TPlotWorld {
 public:
  // The drawing size a new 3D camera assumes until the view sets its own:
  // the primary screen's size in the window layer.
  static int DefaultDrawingWidth;
  static int DefaultDrawingHeight;

  TPlotWorldGimbleLock();
  std::unique_ptr<TPlotWorld> Clone() const override;
  void Assign(const TPlotWorld& source) override;
  void SetZAngle(double v) override;
  void SetXAngle(double v) override;
  void SetBoundingBox(const TBox& box) override;
  void Pan(double x, double y) override;
  void Rotate(double x, double y) override;
  void TopView() override { SetViewPoint(0, -kHalfPi); }
  void FOV(double aspect, double& fovX, double& fovY) const override;
  void GetClipPlanes(double& clipNear, double& clipFar) const override;
  TVrkPointRec LookAtPoint(double) const override { return FLookAtPoint; }
  void SaveToXML(pugi::xml_node root) const override;
  void LoadFromXML(pugi::xml_node root) override;
  void SetViewPoint(double angle1, double angle2) override;
  void GetLightPosition(int index, float& lx, float& ly, float& lz) const override;
  TVrkPointRec ProjectOnClientRect(const TVrkPointRec& position) const override;
  void Set3DCamera(const TVrkPointRec& cameraPos, const TVrkPointRec& lookAtPoint, const TVrkPointRec& viewUpVector,
                   double fieldOfView) override;
  void ZoomPrevious() override;
  void ResetZoom() override;
  void BackupZoom() override;
  // Puts the camera on the side opposite to "direction", looking along it.
  void SetLookDirection(const TVrkPointRec& direction);

  const TVrkPointRec& LookAt() const { return FLookAtPoint; }
  bool GotCameraFromInput() const { return FGotCameraFromInput; }
  // The camera distance: to the look-at point when fixed from input, else
  // 5 x the larger of MeshDiag and the box diagonal.
  double CameraDistance() const;

  static constexpr double kHalfPi = 1.5707963267948966;

 protected:
  virtual void UpdateCamera();
  virtual double GetLightAzimuth() const { return FZAngle; }

  TVrkPointRec FLookAtPoint;
  bool FGotCameraFromInput = false;
  double FFixedFoV = 0;
};

// The 3D camera of a view: z up.
class TPlotWorldGimbleLockZTop : public TPlotWorldGimbleLock {
 public:
  TPlotWorldGimbleLockZTop();
  std::unique_ptr<TPlotWorld> Clone() const override;
  double ZAngle() const override { return FZAngle - kHalfPi; }
  void SetViewPoint(double angle1, double angle2) override;
  void GetLightPosition(int index, float& lx, float& ly, float& lz) const override;

 protected:
  void UpdateCamera() override;
};

// The camera of a 2D view: a centre and a world extent at zoom 1; drawn
// orthographically over GetViewRect.
class TPlotWorld2D : public TPlotWorld {
 public:
  TPlotWorld2D();
  std::unique_ptr<TPlotWorld> Clone() const override;
  void Assign(const TPlotWorld& source) override;
  void SetBoundingBox(const TBox& box) override;
  void Pan(double x, double y) override;
  void Rotate(double x, double y) override { Pan(x, y); }
  void FOV(double, double& fovX, double& fovY) const override { fovX = fovY = 1; }
  void GetClipPlanes(double& clipNear, double& clipFar) const override {
    clipNear = -1;
    clipFar = 1;
  }
  TVrkPointRec LookAtPoint(double) const override { return {}; }
  void SaveToXML(pugi::xml_node root) const override;
  void LoadFromXML(pugi::xml_node root) override;
  void GetLightPosition(int index, float& lx, float& ly, float& lz) const override;
  TVrkPointRec ProjectOnClientRect(const TVrkPointRec& position) const override;
  // Stores DX and DY fitted to "aspect".
  TRRect GetNonInsetViewRect(double aspect) const override;
  // A rectangle flat in one direction zooms by the other extent alone.
  void SetViewPort2D(const TVrkPointRec& topLeft, const TVrkPointRec& bottomRight) override;
  void ZoomPrevious() override;
  void ResetZoom() override;
  void BackupZoom() override;

  const TVrkPointRec& CenterView() const { return FCenterView; }
  void SetCenterView(const TVrkPointRec& v) { FCenterView = v; }
  double DX() const { return FDX; }
  double DY() const { return FDY; }

 private:
  TVrkPointRec FCenterView;
  // Refitted to the aspect on every view-rectangle query.
  mutable double FDX = 1;
  mutable double FDY = 1;
};

}  // namespace vrk::plot
