#pragma once
// Exceptions of the geometry library. Every failure of this library derives
// from EGeometryError, so callers can tell geometry failures apart from the
// other subsystems'. Index errors use runtime::EIndexOutOfBounds and
// arithmetic that would divide by zero raises runtime::EMathError.

#include "runtime/errors.h"

namespace vrk::geometry {

class EGeometryError : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

// An index or argument outside its valid range (coordinate index, edge
// index, bucket index that does not fit an integer).
class EGeometryRangeError : public EGeometryError {
 public:
  using EGeometryError::EGeometryError;
};

// A vector list stream that cannot be read (unsupported version, bad count,
// data shorter than announced).
class EVectorListStreamError : public EGeometryError {
 public:
  using EGeometryError::EGeometryError;
};

}  // namespace vrk::geometry
