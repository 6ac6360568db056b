#include "objectmodel/tagged_value.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vrk::objectmodel {

bool VarRecAsBoolean(const TVarRec& value) {
  if (value.VType != vtBoolean) throw EVarRec("Could not retrieve Boolean from TVarRec");
  return std::get<bool>(value.Value);
}

std::int32_t VarRecAsInteger(const TVarRec& value) {
  if (value.VType != vtInteger) throw EVarRec("Could not retrieve Integer from TVarRec");
  return std::get<std::int32_t>(value.Value);
}

double VarRecAsExtended(const TVarRec& value) {
  if (value.VType != vtExtended) throw EVarRec("Could not retrieve Extended from TVarRec");
  return std::get<double>(value.Value);
}

std::string VarRecAsString(const TVarRec& value, bool raiseOnError) {
  if (value.VType == vtWideString || value.VType == vtUnicodeString) {
    if (const auto* text = std::get_if<std::string>(&value.Value)) return *text;
  }
  if (raiseOnError) throw EVarRec("Could not retrieve String from TVarRec");
  return std::string();
}

TRootObject* VarRecAsObject(const TVarRec& value) {
  if (value.VType != vtObject) throw EVarRec("Could not retrieve TObject from TVarRec");
  return std::get<TRootObject*>(value.Value);
}

namespace {
template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

int CompareVarRecsAs(const TVarRec& a, const TVarRec& b, TVarRecType type) {
  if (a.VType != type) return b.VType == type ? -1 : 0;
  if (b.VType != type) return 1;
  switch (type) {
    case vtInteger:
      return Sign(std::get<std::int32_t>(a.Value), std::get<std::int32_t>(b.Value));
    case vtInt64:
      return Sign(std::get<std::int64_t>(a.Value), std::get<std::int64_t>(b.Value));
    case vtBoolean: {
      const bool x = std::get<bool>(a.Value);
      const bool y = std::get<bool>(b.Value);
      return x == y ? 0 : (x ? 1 : -1);
    }
    case vtExtended: {
      const double x = std::get<double>(a.Value);
      const double y = std::get<double>(b.Value);
      const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(x), std::fabs(y)));
      if (std::fabs(x - y) <= tolerance) return 0;
      return x < y ? -1 : 1;
    }
    case vtWideString:
    case vtUnicodeString: {
      const int c = std::get<std::string>(a.Value).compare(std::get<std::string>(b.Value));
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case vtObject: {
      TRootObject* x = std::get<TRootObject*>(a.Value);
      TRootObject* y = std::get<TRootObject*>(b.Value);
      if (x == nullptr) return y == nullptr ? 0 : -1;
      if (y == nullptr) return 1;
      return std::less<TRootObject*>()(x, y) ? -1 : (x == y ? 0 : 1);
    }
    case vtChar:
    case vtPChar:
    case vtPWideChar:
    case vtAnsiString:
    case vtCurrency:
    case vtVariant:
      throw EVarRec(VrkFormat("CompareVarRecValues: unsupported VType (%d) encountered!", static_cast<int>(type)));
    default:
      throw EVarRec(VrkFormat("CompareVarRecValues: unknown VType (%d) encountered!", static_cast<int>(type)));
  }
}

int CompareVarRecs(const TVarRec& a, const TVarRec& b) {
  return CompareVarRecsAs(a, b, std::min(a.VType, b.VType));
}

}  // namespace vrk::objectmodel
