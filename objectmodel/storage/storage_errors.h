#pragma once
// Exceptions of the hierarchic storage and of the persisters.
//
// Every failure of a storage tree, a storage form or a persister is an
// EStorageError. Its text can be replaced while the exception travels, so
// that LoadFromFile can prefix the file name and raise the very same
// exception object again (callers still catch it by its own class).

#include <string>
#include <utility>

#include "objectmodel/errors.h"

namespace vrk::objectmodel {

class EStorageError : public EVrkException {
 public:
  explicit EStorageError(const std::string& message) : EVrkException(message), FMessage(message) {}
  const char* what() const noexcept override { return FMessage.c_str(); }
  const std::string& Message() const { return FMessage; }
  // Replaces the text; used when an error is raised again with context.
  void SetMessage(std::string message) { FMessage = std::move(message); }

 private:
  std::string FMessage;
};

// A named value was given a name that is empty after trimming.
class EEmptyName : public EStorageError {
 public:
  using EStorageError::EStorageError;
};

// A node name the storage cannot hold (a #0 character in any form; in the
// XML form, when saving, a name that is not a valid XML name).
class EInvalidName : public EStorageError {
 public:
  using EStorageError::EStorageError;
};

// A binary storage file that needs a newer reader than this program.
class EStorageIncompatibleFile : public EStorageError {
 public:
  using EStorageError::EStorageError;
};

// Input that is not a storage file of the expected form at all (too short,
// without the binary marker, with another header). Raised instead of
// loading an empty tree, so that the damaged file is never saved over.
class ENotAStorageFile : public EStorageError {
 public:
  using EStorageError::EStorageError;
};

// A storage file whose tables contradict themselves: a position, count or
// size that points outside its table or outside the file, a compressed value
// that does not inflate to its declared size, nesting beyond the supported
// depth. The text begins with "Corrupt storage".
class ECorruptStorage : public EStorageError {
 public:
  using EStorageError::EStorageError;
};

// A value that does not fit the type it is read as (a stored 2^31 read as
// a 32-bit integer, 300 read as a byte).
class EStorageRangeError : public EStorageError {
 public:
  using EStorageError::EStorageError;
};

// A text that does not convert to the number or date it must hold.
class EStorageConvertError : public EStorageError {
 public:
  using EStorageError::EStorageError;
};

}  // namespace vrk::objectmodel
