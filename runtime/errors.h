#pragma once
// Base of the program's exceptions. Every exception carries a user-facing
// text (UTF-8, already translated where it is shown to a user). Each
// subsystem derives its own branch from EVrkError so that callers can catch
// one subsystem's failures apart from another's.

#include <stdexcept>
#include <string>

namespace vrk::runtime {

class EVrkError : public std::runtime_error {
 public:
  explicit EVrkError(const std::string& message) : std::runtime_error(message) {}
};

// Failures of the runtime services themselves.
class ERuntimeError : public EVrkError {
 public:
  using EVrkError::EVrkError;
};

// An index outside the bounds of a list or array; the text names the index.
class EIndexOutOfBounds : public EVrkError {
 public:
  using EVrkError::EVrkError;
};

// Arithmetic faults (0/0, division by zero, overflow, a value out of an
// integer's range): raised explicitly where such a condition is tested, so
// the message names the operation instead of a bare hardware trap.
class EMathError : public EVrkError {
 public:
  using EVrkError::EVrkError;
};

}  // namespace vrk::runtime
