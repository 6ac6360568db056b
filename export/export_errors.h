#pragma once
// Failures of the exports and the video writer. The message is the
// user-facing text, translated where it is raised.

#include "runtime/errors.h"

namespace vrk::exports {

class EExportError : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

// A video that cannot be made: a missing or unreadable frame, a bad audio
// file, a wrong setting.
class EAviError : public EExportError {
 public:
  using EExportError::EExportError;
};

// The user stopped the frame pass: reported to nobody.
class EAviCancelled : public EExportError {
 public:
  EAviCancelled() : EExportError("cancelled") {}
};

}  // namespace vrk::exports
