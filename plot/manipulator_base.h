#pragma once
// The base of a view's interactive tools ("manipulators": rotate, pan,
// zoom, select, measure, ...): an enabled switch, an active state, the
// events by which a tool tells its view that the camera changed, that a
// selection or an update happened or that it finished, and empty hooks for
// painting and keys. A view holds, activates and wires any tool this way.
//
// Tools are created enabled and inactive; the view activates one at a time.
// Disabling a tool does not deactivate it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vrk::plot {

class TManipulatorBase;

// A plain notification with the tool as sender.
using TNotifyEvent = std::function<void(TManipulatorBase& sender)>;
// A closure a tool invokes with itself and an optional object (null for
// plain notifications, the list of picked points when a center-line tool
// finishes). Holding the shared pointer keeps the closure alive.
using TManipulatorNotifyEvent = std::shared_ptr<std::function<void(TManipulatorBase& sender, void* data)>>;

// Modifier keys and mouse buttons held during a key event.
enum TShiftStateFlag : std::uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64
};
using TShiftState = std::uint8_t;

class TManipulatorBase {
 public:
  TManipulatorBase() = default;
  virtual ~TManipulatorBase() = default;
  TManipulatorBase(const TManipulatorBase&) = delete;
  TManipulatorBase& operator=(const TManipulatorBase&) = delete;

  // The tool's image in the views' tool image list, and its hint text.
  virtual int GetImageIndex() const = 0;
  virtual std::string GetHintDescription() const = 0;
  // Sets IsActive, then raises OnActivate when assigned.
  virtual void Activate();
  // Clears IsActive; raises nothing.
  virtual void DeActivate() { FIsActive = false; }
  virtual void Paint() {}
  virtual void KeyDown(void* sender, std::uint16_t& key, TShiftState shift) {}
  virtual void KeyUp(void* sender, std::uint16_t& key, TShiftState shift) {}

  // Tools call it after they moved the camera.
  void DoCameraChanged();

  int ImageIndex() const { return GetImageIndex(); }
  std::string HintDescription() const { return GetHintDescription(); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  bool IsActive() const { return FIsActive; }
  const TNotifyEvent& OnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent value) { FOnActivate = std::move(value); }
  const TNotifyEvent& OnCameraChanged() const { return FOnCameraChanged; }
  void SetOnCameraChanged(TNotifyEvent value) { FOnCameraChanged = std::move(value); }
  const TNotifyEvent& OnSelection() const { return FOnSelection; }
  void SetOnSelection(TNotifyEvent value) { FOnSelection = std::move(value); }
  // Taking over a closure releases the one held before.
  const TManipulatorNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TManipulatorNotifyEvent value) { FOnUpdate = std::move(value); }
  const TManipulatorNotifyEvent& OnFinished() const { return FOnFinished; }
  void SetOnFinished(TManipulatorNotifyEvent value) { FOnFinished = std::move(value); }

 protected:
  // Invokes OnUpdate or OnFinished when assigned.
  void DoUpdate(void* data = nullptr);
  void DoFinished(void* data = nullptr);
  void DoSelection();

 private:
  bool FEnabled = true;
  bool FIsActive = false;
  TNotifyEvent FOnActivate;
  TNotifyEvent FOnCameraChanged;
  TManipulatorNotifyEvent FOnUpdate;
  TManipulatorNotifyEvent FOnFinished;
  TNotifyEvent FOnSelection;
};

}  // namespace vrk::plot
