#pragma once
// The failures of cross sections: a value asked by an index the point does
// not have ("Argument out of range", "Soil element point only allowed to grow
// by one value at a time."), a cut point the element cannot place ("Local
// position is invalid!"), a contour type an evaluator does not derive, and
// the consistency checks of the 3D line cut (ELineCrossSectionCheck, whose
// text lists every failed check).

#include "runtime/errors.h"

namespace vrk::results {

class ECrossSection : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

class ECrossSectionArgument : public ECrossSection {
 public:
  using ECrossSection::ECrossSection;
};

class ELineCrossSectionCheck : public ECrossSection {
 public:
  using ECrossSection::ECrossSection;
};

}  // namespace vrk::results
