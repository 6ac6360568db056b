/*
 * Pins down the exact bytes that WriteVarRecToStream emits for tagged values, captured in a
 * string, and the error for a tag that has no such form.
 */
#include "objectmodel/tagged_value.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vrk::objectmodel {
namespace {

std::string Bytes(const TVarRec& value) {
  std::ostringstream stream;
  WriteVarRecToStream(value, stream);
  return stream.str();
}

TEST(TaggedValueTest, StreamFormIsLittleEndianPerTag) {
  using namespace std::string_literals;
  struct Case {
    TVarRec Value;
    std::string Expected;
  };
  // The expected strings carry the s suffix because several contain zero bytes. A plain literal
  // would end at the first one, cutting the 1.0 case to nothing.
  const Case cases[] = {
      {IntegerVarRec(0x01020304), "\x04\x03\x02\x01"s},
      {IntegerVarRec(-2), "\xfe\xff\xff\xff"s},
      {BooleanVarRec(true), "\x01"s},
      {ExtendedVarRec(1.0), "\0\0\0\0\0\0\xf0\x3f"s},
      {Int64VarRec(0x0102030405060708), "\x08\x07\x06\x05\x04\x03\x02\x01"s},
      {StringVarRec("A\xe2\x82\xac"), "\x02\0\0\0A\0\xac\x20"s},  // "A€": two UTF-16 units
      {TVarRec{vtWideChar, std::int32_t{0x20AC}}, "\xac\x20"s},
      {ObjectVarRec(nullptr), std::string(8, '\0')},
  };
  for (const Case& c : cases) EXPECT_EQ(Bytes(c.Value), c.Expected) << c.Value.VType;
}

TEST(TaggedValueTest, StreamFormRefusesTagsWithoutAByteForm) {
  try {
    // The payload is a plain zero, so the tag alone causes the refusal.
    Bytes(TVarRec{vtVariant, std::int32_t{0}});
    FAIL() << "a variant tag has no stream form";
  } catch (const EVarRec& error) {
    EXPECT_STREQ(error.what(), "AppendVarRecValueToStream: unsupported VType (13) encountered!");
  }
}

}  // namespace
}  // namespace vrk::objectmodel
