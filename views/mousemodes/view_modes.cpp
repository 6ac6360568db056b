/*
 * Decides a view's mouse modes and connects them in three steps. ManipulatorKinds turns the
 * context into an ordered list of kinds, CreateMode makes the object for a kind, and Wire binds
 * the view's handlers to it. BuildManipulatorList runs these steps for each kind it keeps, hands
 * the finished mode to the list and activates the default at the end. A new kind therefore needs
 * an entry in ManipulatorKinds, a case in CreateMode and, if it reports events, a case in Wire.
 */
#include "views/mousemodes/view_modes.h"

#include <memory>

#include "views/mousemodes/camera_modes.h"
#include "views/mousemodes/center_line_mode.h"
#include "views/mousemodes/cross_section_mode.h"
#include "views/mousemodes/distance_mode.h"
#include "views/mousemodes/edit_radii_mode.h"
#include "views/mousemodes/hint_mode.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/mousemodes/partial_geometry_mode.h"
#include "views/mousemodes/ruler_mode.h"
#include "views/mousemodes/scanline_modes.h"
#include "views/mousemodes/zoom_modes.h"

namespace vrk::views {

namespace {

using TKind = TManipulatorKind;

bool CallTypeIn(int callType, std::initializer_list<int> set) {
  for (int c : set)
    if (c == callType) return true;
  return false;
}

// The concrete class chosen here must match the casts in Wire. A kind without a case yields null,
// which BuildManipulatorList would dereference, so every enumerator needs one.
std::unique_ptr<plot::TManipulatorBase> CreateMode(TKind kind, plot::IManipulatorView* view) {
  switch (kind) {
    case TKind::mkDefault: return std::make_unique<TManipulatorButton>(view, TManipulatorButton::kResetImageIndex, "");
    case TKind::mkRotate: return std::make_unique<TManipulatorRotate>(view);
    case TKind::mkPan: return std::make_unique<TManipulatorPan>(view);
    case TKind::mkPan2D: return std::make_unique<TManipulatorPan2D>(view);
    case TKind::mkZoomWindow: return std::make_unique<TManipulatorZoomWindow>(view);
    case TKind::mkZoomOut: return std::make_unique<TManipulatorZoomOut>(view);
    case TKind::mkZoomReset: return std::make_unique<TManipulatorZoomReset>(view);
    case TKind::mkStructureSelection: return std::make_unique<TManipulatorStructureSelection>(view);
    case TKind::mkStructureSelectRect: return std::make_unique<TManipulatorStructureSelectRect>(view);
    case TKind::mkPartialGeometry: return std::make_unique<TManipulatorPartialGeometry>(view);
    case TKind::mkSoilSelectRect: return std::make_unique<TManipulatorSoilSelectRect>(view);
    case TKind::mkScanline: return std::make_unique<TManipulatorScanline>(view);
    case TKind::mkDistanceMes: return std::make_unique<TManipulatorDistanceMes>(view);
    case TKind::mkHint: return std::make_unique<TManipulatorHint>(view);
    case TKind::mkIRuler: return std::make_unique<TManipulatorIRuler>(view);
    case TKind::mkAutomaticCenterLine: return std::make_unique<TManipulatorAutomaticCenterLine>(view);
    case TKind::mkImportCenterLines: return std::make_unique<TManipulatorButton>(view, 32, "Import centerlines");
    case TKind::mkCenterLine: return std::make_unique<TManipulatorCenterLine>(view);
    case TKind::mkEditRadii: return std::make_unique<TManipulatorEditRadii>(view);
    case TKind::mkCrossSectionLine: return std::make_unique<TManipulatorCrossSectionLine>(view);
  }
  return nullptr;
}

// Adapts a handler without parameters to the event signature, dropping the sender and the data
// pointer. An empty handler becomes a null event rather than a wrapper that would throw
// std::bad_function_call when invoked.
plot::TManipulatorNotifyEvent Closure(const std::function<void()>& handler) {
  if (!handler) return nullptr;
  // The handler is captured by copy, so the event stays valid after the caller's TViewModeHandlers
  // is gone. Whatever the handler itself refers to must still outlive the mode.
  return std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>(
      [handler](plot::TManipulatorBase&, void*) { handler(); });
}

plot::TNotifyEvent Notify(const std::function<void()>& handler) {
  if (!handler) return nullptr;
  return [handler](plot::TManipulatorBase&) { handler(); };
}

void Wire(TKind kind, plot::TManipulatorBase& mode, const TViewModeHandlers& h) {
  // The import button does its work on activation, so it gets that one event and returns before
  // the camera binding shared by all other kinds.
  if (kind == TKind::mkImportCenterLines) {
    mode.SetOnActivate(Notify(h.ImportCenterLines));
    return;
  }
  mode.SetOnCameraChanged(Notify(h.CameraChange));
  switch (kind) {
    case TKind::mkDefault:
    case TKind::mkRotate:
    case TKind::mkPan:
    case TKind::mkPan2D:
    case TKind::mkStructureSelection:
      mode.SetOnUpdate(Closure(h.Redraw));
      mode.SetOnSelection(Notify(h.Selection));
      break;
    case TKind::mkZoomWindow:
    case TKind::mkZoomOut:
    // The zoom tools end through Reset, as the distance tool does, while the selection rectangle,
    // scan line and hint modes end through Close.
    case TKind::mkZoomReset: mode.SetOnFinished(Closure(h.Reset)); break;
    case TKind::mkStructureSelectRect:
      mode.SetOnFinished(Closure(h.Close));
      mode.SetOnSelection(Notify(h.Selection));
      break;
    case TKind::mkPartialGeometry:
      mode.SetOnUpdate(Closure(h.Redraw));
      mode.SetOnFinished(Closure(h.PartialGeometryChanged));
      break;
    case TKind::mkSoilSelectRect:
      mode.SetOnUpdate(Closure(h.Redraw));
      mode.SetOnFinished(Closure(h.SoilChange));
      break;
    case TKind::mkDistanceMes:
      mode.SetOnUpdate(Closure(h.Redraw));
      mode.SetOnFinished(Closure(h.Reset));
      break;
    case TKind::mkScanline:
      mode.SetOnFinished(Closure(h.Close));
      // The cast is unchecked and relies on CreateMode having made a TManipulatorScanline for this
      // kind. DisplayManager is passed as a raw pointer, so the view keeps responsibility for its
      // lifetime.
      static_cast<TManipulatorScanline&>(mode).SetScanlineTarget(h.DisplayManager, h.InvalidateAll);
      break;
    case TKind::mkAutomaticCenterLine:
    case TKind::mkCrossSectionLine: mode.SetOnFinished(Closure(h.Close)); break;
    case TKind::mkHint:
      mode.SetOnUpdate(Closure(h.Redraw));
      mode.SetOnFinished(Closure(h.Close));
      // The same pairing with CreateMode holds here and for the ruler below; both targets are raw
      // pointers and may be null by default.
      static_cast<TManipulatorHint&>(mode).SetTarget(h.HintTarget);
      break;
    case TKind::mkIRuler:
      mode.SetOnUpdate(Closure(h.Redraw));
      static_cast<TManipulatorIRuler&>(mode).SetTarget(h.RulerTarget);
      break;
    case TKind::mkEditRadii: mode.SetOnUpdate(Closure(h.Redraw)); break;
    case TKind::mkCenterLine:
      // Closure would discard the data pointer, and this handler needs it as its points argument,
      // so the event is built by hand. The empty check that Closure normally makes has to be
      // repeated here.
      if (h.CenterLineFinished)
        mode.SetOnFinished(std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>(
            [f = h.CenterLineFinished](plot::TManipulatorBase&, void* points) { f(points); }));
      break;
    case TKind::mkImportCenterLines: break;
  }
}

}  // namespace

// The order of insertion is the order in the list, with the default mode first. A 2D model view
// with CallType 5 and the other fields at their defaults gets twelve kinds: default, 2D pan, three
// zoom tools, two structure selections, partial geometry, soil rectangle, scan line, distance and
// hint.
std::vector<TManipulatorKind> ManipulatorKinds(const TViewModeContext& c) {
  std::vector<TKind> kinds = {TKind::mkDefault};
  // The cross-section structures set gets rotate and pan even when Is3D is false; the other sets
  // follow Is3D.
  if (c.Is3D || c.Set == TViewModeSet::vmsCrossSectionStructures) {
    kinds.push_back(TKind::mkRotate);
    kinds.push_back(TKind::mkPan);
  } else {
    kinds.push_back(TKind::mkPan2D);
  }
  kinds.insert(kinds.end(), {TKind::mkZoomWindow, TKind::mkZoomOut, TKind::mkZoomReset});
  if (c.Set != TViewModeSet::vmsStructuralForces && !c.IsMPM)
    kinds.insert(kinds.end(), {TKind::mkStructureSelection, TKind::mkStructureSelectRect});
  switch (c.Set) {
    case TViewModeSet::vmsCrossSection:
      kinds.insert(kinds.end(), {TKind::mkScanline, TKind::mkHint});
      if (c.CrossSectionHasRuler) kinds.push_back(TKind::mkIRuler);
      // The structural forces of a free section: the automatic centre-line
      // tool, detecting in the section's plane.
      if (c.AutomaticCenterLine) kinds.push_back(TKind::mkAutomaticCenterLine);
      break;
    case TViewModeSet::vmsCrossSectionStructures: kinds.insert(kinds.end(), {TKind::mkHint, TKind::mkIRuler}); break;
    case TViewModeSet::vmsForces:
      kinds.insert(kinds.end(), {TKind::mkPartialGeometry, TKind::mkSoilSelectRect, TKind::mkDistanceMes});
      break;
    case TViewModeSet::vmsModel:
      kinds.insert(kinds.end(), {TKind::mkPartialGeometry, TKind::mkSoilSelectRect});
      // The scan line is offered for a model only in 2D, whereas the structures set below offers
      // it only in 3D, for more call types and only with planar structures shown.
      if (!c.Is3D && CallTypeIn(c.CallType, {3, 4, 5, 11})) kinds.push_back(TKind::mkScanline);
      kinds.insert(kinds.end(), {TKind::mkDistanceMes, TKind::mkHint});
      if (c.CrossSectionTool) kinds.push_back(TKind::mkCrossSectionLine);
      break;
    case TViewModeSet::vmsStructures:
      if (c.Is3D && CallTypeIn(c.CallType, {1, 3, 4, 5, 9, 11}) && c.ShowsPlanarStructures)
        kinds.push_back(TKind::mkScanline);
      kinds.insert(kinds.end(), {TKind::mkHint, TKind::mkIRuler});
      break;
    case TViewModeSet::vmsStructuralForces:
      // Added without looking at AutomaticCenterLine, unlike in the cross-section set;
      // BuildManipulatorList removes it again when that flag is off.
      kinds.push_back(TKind::mkAutomaticCenterLine);
      // A busy interpreter leaves out the import and manual centre-line tools. When both form
      // flags are set, StructuralForces3D wins and only the import button is added.
      if (!c.InterpreterBusy) {
        if (c.StructuralForces3D)
          kinds.push_back(TKind::mkImportCenterLines);
        else if (c.SoilStructureForces)
          kinds.insert(kinds.end(), {TKind::mkCenterLine, TKind::mkEditRadii});
      }
      break;
  }
  return kinds;
}

void BuildManipulatorList(TManipulatorList& list, plot::IManipulatorView* view, const TViewModeContext& context,
                          const TViewModeHandlers& handlers) {
  for (const TKind kind : ManipulatorKinds(context)) {
    // The automatic centre-line tool only where the program shows its
    // wizard, and the import button only when the view can import: neither
    // shows a button that does nothing.
    if (kind == TKind::mkAutomaticCenterLine && !context.AutomaticCenterLine) continue;
    if (kind == TKind::mkImportCenterLines && !handlers.ImportCenterLines) continue;
    std::unique_ptr<plot::TManipulatorBase> mode = CreateMode(kind, view);
    // Wiring comes before Add because the move gives ownership to the list and leaves the local
    // pointer empty.
    Wire(kind, *mode, handlers);
    list.Add(std::move(mode));
  }
  // Runs once after the loop, when every mode is present and its events are bound, so handlers
  // triggered by the activation meet a complete list.
  list.ActivateDefault();
}

}  // namespace vrk::views
