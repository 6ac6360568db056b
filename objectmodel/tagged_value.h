#pragma once
// Tagged values: a type tag and one value, through which intrinsic property
// values are exchanged (SaveValue / LoadValue / CompareValues of the
// property kinds). The tags keep the numbers of the classic open-array
// element so that stored or compared tags stay meaningful; only the tags the
// object model exchanges carry a value here. A TVarRec owns its text, so no
// explicit finalisation is needed.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>

#include "objectmodel/errors.h"

namespace vrk::objectmodel {

class TRootObject;

enum TVarRecType : int {
  vtInteger = 0,
  vtBoolean = 1,
  vtChar = 2,
  vtExtended = 3,
  vtString = 4,
  vtPointer = 5,
  vtPChar = 6,
  vtObject = 7,
  vtClass = 8,
  vtWideChar = 9,
  vtPWideChar = 10,
  vtAnsiString = 11,
  vtCurrency = 12,
  vtVariant = 13,
  vtInterface = 14,
  vtWideString = 15,
  vtInt64 = 16,
  vtUnicodeString = 17,
};

// A failed typed read ("Could not retrieve Integer from TVarRec", ...).
class EVarRec : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

struct TVarRec {
  TVarRecType VType = vtInteger;
  std::variant<std::int32_t, bool, double, std::string, TRootObject*, std::int64_t> Value{std::int32_t{0}};
};

inline TVarRec BooleanVarRec(bool value) { return TVarRec{vtBoolean, value}; }
inline TVarRec IntegerVarRec(std::int32_t value) { return TVarRec{vtInteger, value}; }
inline TVarRec Int64VarRec(std::int64_t value) { return TVarRec{vtInt64, value}; }
inline TVarRec ExtendedVarRec(double value) { return TVarRec{vtExtended, value}; }
inline TVarRec StringVarRec(std::string value) { return TVarRec{vtUnicodeString, std::move(value)}; }
inline TVarRec ObjectVarRec(TRootObject* object) { return TVarRec{vtObject, object}; }

bool VarRecAsBoolean(const TVarRec& value);
std::int32_t VarRecAsInteger(const TVarRec& value);
double VarRecAsExtended(const TVarRec& value);
// The text of a wide or Unicode text tag; otherwise raises "Could not
// retrieve String from TVarRec" when asked, else the empty text.
std::string VarRecAsString(const TVarRec& value, bool raiseOnError = true);
TRootObject* VarRecAsObject(const TVarRec& value);

// Three-way comparison as the given tag: a value of another tag sorts
// before one of that tag; doubles are equal within max(1e-12, 1e-12 *
// smaller magnitude); texts compare ordinally; objects by address.
int CompareVarRecsAs(const TVarRec& a, const TVarRec& b, TVarRecType type);
// CompareVarRecsAs with the smaller of the two tags.
int CompareVarRecs(const TVarRec& a, const TVarRec& b);

// Appends the value's bytes to "stream", little-endian and without its tag:
// integers 4 bytes, Booleans and characters 1 byte, wide characters 2,
// doubles, 64-bit integers and currency 8, object and class references the
// 8-byte reference, texts a 32-bit count of UTF-16 units followed by the
// units. Other tags raise EVarRec "AppendVarRecValueToStream: unsupported
// VType (%d) encountered!".
void WriteVarRecToStream(const TVarRec& value, std::ostream& stream);

}  // namespace vrk::objectmodel
