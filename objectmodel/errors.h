#pragma once
// Exceptions of the object model. Every failure of this library is an
// EVrkException (or derives from it), so callers can catch the object model's
// failures apart from those of other libraries.

#include <cstdarg>
#include <cstdio>
#include <string>

#include "runtime/errors.h"

namespace vrk::objectmodel {

// Base of the object model's exceptions; the text names the object and the
// reason.
class EVrkException : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

// More than five nested notification passes over one observer list.
class EEnumerableObjectList : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

// Consistency checks of the GUID register in debug mode.
class EUniqueIDError : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

// A malformed GUID text.
class EUniqueIDFormatError : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

// Declaring the same property twice, or a declaration list registered twice.
class EIntrinsicPropertyDeclarationError : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

// A value could not be assigned to an intrinsic property (used by the kinds).
class EIntrinsicPropertyAssignError : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

// A failed cast of an object to an expected class (the "invalid cast" of a
// checked cast); the text names both classes.
class EInvalidCast : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

// Errors of the integer list in the form of a string-list error.
class EListError : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

// printf-style formatting of messages ("%s" takes a C string: pass
// text.c_str()).
inline std::string VrkFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string VrkFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string result(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(result.data(), result.size() + 1, format, args);
  va_end(args);
  return result;
}

}  // namespace vrk::objectmodel
