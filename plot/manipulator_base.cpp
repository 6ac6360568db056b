#include "plot/manipulator_base.h"

namespace vrk::plot {

void TManipulatorBase::Activate() {
  FIsActive = true;
  if (FOnActivate) FOnActivate(*this);
}

void TManipulatorBase::DoCameraChanged() {
  if (FOnCameraChanged) FOnCameraChanged(*this);
}

void TManipulatorBase::DoUpdate(void* data) {
  // A local reference keeps the closure alive should it replace itself.
  if (const TManipulatorNotifyEvent event = FOnUpdate; event && *event) (*event)(*this, data);
}

void TManipulatorBase::DoFinished(void* data) {
  if (const TManipulatorNotifyEvent event = FOnFinished; event && *event) (*event)(*this, data);
}

void TManipulatorBase::DoSelection() {
  if (FOnSelection) FOnSelection(*this);
}

}  // namespace vrk::plot
