// The storage tree and what every form shares: typed values, named values,
// blob compression, copying, comparison, conversion between the forms and
// the registry of forms.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <limits>

#include "objectmodel/hidden_toggles.h"
#include "objectmodel/storage/storage_text.h"
#include "storage_test_support.h"
#include "test_support/requirements.h"

namespace vrk::objectmodel {
namespace {

using storage_test::EnsureStorageForms;
using storage_test::PatternBytes;

// Runs one set of checks against the binary, XML and JSON forms. BuildSampleTree fills a tree,
// ExpectSampleTree reads it through the typed getters, and between the two a tree is saved and
// loaded or converted to another form. The registry of forms and the blob compression switch are
// shared by the whole process, so tests that change them put them back. The text below mixes
// multi-byte characters with markup and quote characters that XML or JSON must escape; its literal
// is split because an e straight after \x9F would be read as another hex digit.
const std::string kText =
    "Gr\xC3\xBC\xC3\x9F"
    "e <&> \"quoted\" 'single' \xE2\x82\xAC";

// The tree used by the round-trip checks: every value type, named values,
// blobs at and around the compression threshold, nesting.
void BuildSampleTree(THierarchicStorage& root) {
  root.SetNamedValue("Author", "engineer");
  root.SetNamedValue("Units", "kN/m\xC2\xB2");
  root.AddChild("BoolTrue")->SetValueAsBoolean(true);
  root.AddChild("BoolFalse")->SetValueAsBoolean(false);
  root.AddChild("Int32")->SetValueAsInt32(-123456);
  // This is 2^53 + 1, the first whole number a double cannot hold. A form that passes it through a
  // double returns 9007199254740992.
  root.AddChild("Int64")->SetValueAsInt64(9007199254740993LL);
  root.AddChild("Double")->SetValueAsDouble(0.1);
  root.AddChild("DoubleSmall")->SetValueAsDouble(-1.25e-7);
  root.AddChild("DoubleBig")->SetValueAsDouble(6.02214076e23);
  THierarchicStorage* text = root.AddChild("Text");
  text->SetValueAsString(kText);
  text->SetNamedValue("Language", "de");
  // A node without a value must stay apart from one with an empty or zero value; the getters have
  // to return the caller's default for it.
  root.AddChild("NoValue");
  // 100 bytes is the largest size stored as is, and 101 the smallest that is compressed, so these
  // two sit on both sides of the threshold.
  root.AddChild("Blob100")->SetValueAsBlob(PatternBytes(100));
  root.AddChild("Blob101")->SetValueAsBlob(PatternBytes(101));
  root.AddChild("BlobLarge")->SetValueAsBlob(PatternBytes(5000, 3));
  THierarchicStorage* group = root.AddChild("Group");
  for (int i = 0; i < 3; ++i) {
    // The three children share one name. They can be told apart by index alone, so their order has
    // to survive saving and loading.
    THierarchicStorage* item = group->AddChild("Item");
    item->SetValueAsInt32(i * 10);
    item->SetNamedValue("Index", std::to_string(i));
  }
}

// Checks the sample tree through the typed getters, which every form must
// answer the same way whatever it kept of the value types.
void ExpectSampleTree(const THierarchicStorage& root) {
  SCOPED_TRACE("form " + std::string(root.StorageClass()->ClassName));
  EXPECT_EQ(root.GetNamedValue("author", ""), "engineer");
  // Looks up "Units" with other case and with blanks around it; both are ignored when a named
  // value is searched.
  EXPECT_EQ(root.GetNamedValue(" UNITS ", ""), "kN/m\xC2\xB2");
  // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a lambda
  // that returns a pointer.
  auto child = [&](const char* name) {
    const THierarchicStorage* node = root.GetChildByName(name);
    EXPECT_NE(node, nullptr) << name;
    return node;
  };
  // The default is the opposite of the stored value, here and in the next line, so a getter that
  // falls back to its default fails.
  EXPECT_TRUE(child("BoolTrue")->GetValueAsBoolean(false));
  EXPECT_FALSE(child("BoolFalse")->GetValueAsBoolean(true));
  EXPECT_EQ(child("Int32")->GetValueAsInt32(0), -123456);
  EXPECT_EQ(child("Int64")->GetValueAsInt64(0), 9007199254740993LL);
  EXPECT_EQ(child("Double")->GetValueAsDouble(0), 0.1);
  EXPECT_EQ(child("DoubleSmall")->GetValueAsDouble(0), -1.25e-7);
  EXPECT_EQ(child("DoubleBig")->GetValueAsDouble(0), 6.02214076e23);
  EXPECT_EQ(child("Text")->GetValueAsString(""), kText);
  EXPECT_EQ(child("Text")->GetNamedValue("language", ""), "de");
  EXPECT_EQ(child("NoValue")->GetValueAsString("default"), "default");
  EXPECT_EQ(child("Blob100")->GetValueAsBlob(), PatternBytes(100));
  // At 100 bytes no compression entry may exist, in contrast to the 101-byte blob below. Both
  // blobs still read back the same way.
  EXPECT_EQ(child("Blob100")->GetNamedValue(kNodeCompressionType, ""), "");
  EXPECT_EQ(child("Blob101")->GetValueAsBlob(), PatternBytes(101));
  EXPECT_EQ(child("Blob101")->GetNamedValue(kNodeCompressionType, ""), "zlib");
  EXPECT_EQ(child("BlobLarge")->GetValueAsBlob(), PatternBytes(5000, 3));
  const THierarchicStorage* group = child("Group");
  ASSERT_EQ(group->ChildCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(group->GetChildByIndex(i)->Name(), "item");
    EXPECT_EQ(group->GetChildByIndex(i)->GetValueAsInt32(-1), i * 10);
    EXPECT_EQ(group->GetChildByIndex(i)->GetNamedValue("index", ""), std::to_string(i));
  }
}

class StorageForms : public ::testing::TestWithParam<THierarchicStorageClass> {
 protected:
  // An earlier test may have emptied or changed the registry. Restoring it here keeps the tests
  // independent of the order they run in.
  void SetUp() override { EnsureStorageForms(); }
};

TEST_P(StorageForms, SampleTreeRoundTripsThroughTheFormsOwnFile) {
  const auto dir = storage_test::ScratchDir();
  auto written = GetParam()->CreateRoot("Document");
  BuildSampleTree(*written);
  // Checks the tree before it is saved, so that a fault in building it is not mistaken for one in
  // the file format.
  ExpectSampleTree(*written);
  const std::string file = (dir / ("sample" + std::string(GetParam()->DefaultExtension))).string();
  written->SaveToFile(file, true);

  // Loads the same file with and without caching, as both ways of reading must give the same tree.
  for (bool preferCaching : {true, false}) {
    auto loaded = GetParam()->CreateRoot("Document");
    loaded->LoadFromFile(file, preferCaching);
    ExpectSampleTree(*loaded);
    // Asks in both directions, so a difference that shows from one side only is still caught.
    EXPECT_TRUE(written->SameAs(*loaded));
    EXPECT_TRUE(loaded->SameAs(*written));
  }
}

TEST_P(StorageForms, NamesComeBackLowerCaseAndAreFoundIgnoringCase) {
  auto root = GetParam()->CreateRoot("Settings");
  root->AddChild("ItemID")->SetValueAsString("x");
  // The name given for loading differs from the saved "Settings" in case alone and must still be
  // accepted.
  auto loaded = storage_test::LoadFromText(GetParam(), "SETTINGS", storage_test::SaveToText(*root));
  ASSERT_EQ(loaded->ChildCount(), 1);
  EXPECT_EQ(loaded->GetChildByIndex(0)->Name(), "itemid");
  // Compares pointers: the lookup by name has to return the node itself, not an equal one.
  EXPECT_EQ(loaded->GetChildByName("ITEMID"), loaded->GetChildByIndex(0));
  EXPECT_EQ(loaded->GetChildByName("missing"), nullptr);
}

TEST_P(StorageForms, AddChildMakesANodeOfTheSameFormAppendedLast) {
  auto root = GetParam()->CreateRoot("Root");
  root->AddChild("First");
  THierarchicStorage* second = root->AddChild("Second");
  EXPECT_EQ(second->StorageClass(), GetParam());
  EXPECT_EQ(root->GetChildByIndex(1), second);
  EXPECT_EQ(second->Parent(), root.get());
  EXPECT_EQ(second->AddChild("Third")->HierarchyRoot(), root.get());
  // The explicit length is needed, since a string built from the bare literal would end at the
  // zero byte and be the valid name "a".
  EXPECT_THROW(root->AddChild(std::string("a\0b", 3)), EInvalidName);
  try {
    GetParam()->CreateRoot(std::string("x\0", 2));
    FAIL();
  } catch (const EInvalidName& error) {
    EXPECT_STREQ(error.what(), "Cannot specify a name with a #0 in it!");
  }
}

// A node without children has its own message; once it has one, indexes 1 and -1 are refused on
// both sides of the valid range.
TEST_P(StorageForms, IndexAndNameErrorsNameTheNode) {
  auto root = GetParam()->CreateRoot("Lonely");
  try {
    root->GetChildByIndex(0);
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_STREQ(error.what(), "Children do not exist for lonely");
  }
  root->AddChild("One");
  EXPECT_THROW(root->GetChildByIndex(1), EStorageError);
  EXPECT_THROW(root->GetChildByIndex(-1), EStorageError);
  // Blanks are trimmed from names, so a name made up of blanks counts as empty.
  EXPECT_THROW(root->SetNamedValue("  ", "x"), EEmptyName);
  EXPECT_THROW(root->SetNamedValue("", "x"), EEmptyName);
}

// Compression depends on the size and on a process-wide switch, and it shows in two named values
// of the node. An empty blob is also a value: its type is svtBlob and its size 0.
TEST_P(StorageForms, BlobsAreCompressedAboveOneHundredBytesUnlessDisabled) {
  struct Case {
    std::size_t size;
    bool disabled;
    bool compressed;
  };
  for (const Case& c : {Case{0, false, false}, Case{100, false, false}, Case{101, false, true}, Case{101, true, false},
                        Case{20000, true, false}, Case{20000, false, true}}) {
    SCOPED_TRACE(std::to_string(c.size) + (c.disabled ? " disabled" : ""));
    // Has to be set before the blob is written, because the decision to compress is made at that
    // point.
    THierarchicStorage::SetBlobCompressionDisabled(c.disabled);
    auto root = GetParam()->CreateRoot("Blobs");
    THierarchicStorage* node = root->AddChild("Blob");
    const std::vector<std::uint8_t> bytes = PatternBytes(c.size);
    node->SetValueAsBlob(bytes);
    // Put back before anything is read. The getters below thus have to go by what the node
    // recorded, and later cases and tests start with compression on.
    THierarchicStorage::SetBlobCompressionDisabled(false);
    EXPECT_EQ(node->ValueType(), svtBlob);
    // This is the size before compression, for example 20000, whatever number of bytes is stored.
    // GetRawBlobSize further down gives the stored size.
    EXPECT_EQ(node->GetValueAsBlobSize(), static_cast<std::int64_t>(c.size));
    EXPECT_EQ(node->GetNamedValue(kNodeCompressionType, ""), c.compressed ? "zlib" : "");
    EXPECT_EQ(node->GetNamedValue(kNodeUncompressedSizeBytes, ""), c.compressed ? std::to_string(c.size) : "");
    // A compressed blob adds the compression type and the original size, an uncompressed one adds
    // nothing.
    EXPECT_EQ(node->GetNamedValueCount(), c.compressed ? 2 : 0);
    if (c.compressed) {
      // The stored bytes are one zlib stream at the default level.
      std::vector<std::uint8_t> raw(static_cast<std::size_t>(node->GetRawBlobSize()));
      node->ReadRawBlob(raw);
      // Passed to compress2 as the room available and overwritten by it with the length used,
      // which is why the buffer is shortened afterwards.
      uLongf expectedSize = compressBound(static_cast<uLong>(bytes.size()));
      std::vector<std::uint8_t> expected(expectedSize);
      // Compares byte for byte with zlib's own result, so a change of level or a different wrapper
      // around the stream fails even if the blob still reads back.
      ASSERT_EQ(compress2(expected.data(), &expectedSize, bytes.data(), bytes.size(), Z_DEFAULT_COMPRESSION), Z_OK);
      expected.resize(expectedSize);
      EXPECT_EQ(raw, expected);
    } else {
      EXPECT_EQ(node->GetRawBlobSize(), static_cast<std::int64_t>(c.size));
    }
    EXPECT_EQ(node->GetValueAsBlob(), bytes);
  }
}

TEST_P(StorageForms, BlobWithWrongDeclaredSizeIsAReadErrorNeverAnOverflow) {
  auto root = GetParam()->CreateRoot("Blobs");
  THierarchicStorage* node = root->AddChild("Blob");
  node->SetValueAsBlob(PatternBytes(400));
  // Declared sizes that disagree with what the stored stream inflates to,
  // one absurd enough that it must be refused before allocating.
  for (const char* declared : {"399", "401", "1", "2000000000"}) {
    SCOPED_TRACE(declared);
    // Changes the declared size and leaves the stored bytes alone. The true size is 400, so 399
    // and 401 miss it by one on either side.
    node->SetNamedValue(kNodeUncompressedSizeBytes, declared);
    EXPECT_THROW(node->GetValueAsBlob(), ECorruptStorage);
    // Ten bytes match none of the declared sizes, so reading into a buffer of the caller's must be
    // refused before anything is written to it.
    std::vector<std::uint8_t> wrongBuffer(10);
    EXPECT_THROW(node->GetValueAsBlobBuffer(wrongBuffer), EStorageError);
  }
  // With the right size the same stored bytes read again, which shows that the errors above came
  // from the declared size.
  node->SetNamedValue(kNodeUncompressedSizeBytes, "400");
  EXPECT_EQ(node->GetValueAsBlob(), PatternBytes(400));
  node->SetNamedValue(kNodeCompressionType, "lzma");
  try {
    node->GetValueAsBlob();
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_STREQ(error.what(), "Unsupported compression mode: \"lzma\"");
  }
}

TEST_P(StorageForms, ThirtyTwoBitGettersRaiseTheRangeErrorBeyondThirtyTwoBits) {
  auto root = GetParam()->CreateRoot("Numbers");
  THierarchicStorage* node = root->AddChild("Big");
  // One more than the largest 32-bit value. The getters must raise an error here, neither cutting
  // the value down nor returning the default.
  node->SetValueAsInt64(2147483648LL);
  EXPECT_THROW(node->GetValueAsInteger(0), EStorageRangeError);
  EXPECT_THROW(node->GetValueAsInt32(0), EStorageRangeError);
  node->SetValueAsInt64(-2147483648LL);
  // The smallest 32-bit value is still in range. It is written as a difference because the literal
  // 2147483648 does not fit an int.
  EXPECT_EQ(node->GetValueAsInteger(0), -2147483647 - 1);
}

TEST_P(StorageForms, SameAsSeesTheLastByteOfABlob) {
  auto a = GetParam()->CreateRoot("Doc");
  auto b = GetParam()->CreateRoot("Doc");
  std::vector<std::uint8_t> bytes = PatternBytes(300);
  a->AddChild("Blob")->SetValueAsBlob(bytes);
  // Flips the lowest bit of the last byte. The same operation further down turns it back, so the
  // third tree matches the first again.
  bytes.back() ^= 1;
  b->AddChild("Blob")->SetValueAsBlob(bytes);
  EXPECT_FALSE(a->SameAs(*b));
  auto c = GetParam()->CreateRoot("Doc");
  bytes.back() ^= 1;
  c->AddChild("Blob")->SetValueAsBlob(bytes);
  EXPECT_TRUE(a->SameAs(*c));
}

// A single named value without children already counts as content. Copying into such a node would
// mix two trees, so it is refused.
TEST_P(StorageForms, CopyContentsFromRefusesANodeWithContent) {
  auto source = GetParam()->CreateRoot("Source");
  source->AddChild("A");
  auto target = GetParam()->CreateRoot("Target");
  target->SetNamedValue("x", "1");
  try {
    target->CopyContentsFrom(*source);
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_STREQ(error.what(), "Cannot copy to an already initialized storage: target");
  }
}

TEST_P(StorageForms, LoadingAChildIsRefusedAndFailuresNameTheFile) {
  const auto dir = storage_test::ScratchDir();
  auto root = GetParam()->CreateRoot("Root");
  THierarchicStorage* child = root->AddChild("Child");
  try {
    // The file does not exist, yet the message is about the root: the check comes before any
    // attempt to open it.
    child->LoadFromFile((dir / "x").string(), true);
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_STREQ(error.what(), "Can only load root storage from file!");
  }
  const std::string missing = (dir / "missing").string();
  try {
    root->LoadFromFile(missing, true);
    FAIL();
  } catch (const EStorageError& error) {
    // Just the start is compared, because the reason after it is left open here.
    EXPECT_EQ(std::string(error.what()).rfind("Error reading \"" + missing + "\": ", 0), 0u) << error.what();
  }
  // Garbage keeps its class through the wrapping.
  const std::string garbage = (dir / "garbage").string();
  storage_test::WriteFileBytes(garbage, "this is no storage file of any form, it is plain text");
  auto other = GetParam()->CreateRoot("Root");
  EXPECT_THROW(other->LoadFromFile(garbage, true), EStorageError);
}

// The class name becomes the last part of each test's name, so a failure shows which form it
// belongs to. It has to consist of letters, digits and underscores for the test library to accept
// it.
INSTANTIATE_TEST_SUITE_P(AllForms, StorageForms,
                         ::testing::Values(&THSVrkBinaryXML::StaticClass(), &THSNativeXML::StaticClass(),
                                           &THSJSON::StaticClass()),
                         [](const auto& info) { return std::string(info.param->ClassName); });

// ---- Conversion between the forms ------------------------------------------------

TEST(StorageConversion, EveryPairOfFormsKeepsTheSampleTree) {
  EnsureStorageForms();
  const auto dir = storage_test::ScratchDir();
  const std::vector<THierarchicStorageClass> forms = {&THSVrkBinaryXML::StaticClass(), &THSNativeXML::StaticClass(),
                                                      &THSJSON::StaticClass()};
  for (THierarchicStorageClass from : forms) {
    auto written = from->CreateRoot("Document");
    BuildSampleTree(*written);
    const std::string source = (dir / (std::string("source") + from->DefaultExtension)).string();
    written->SaveToFile(source, false);
    for (THierarchicStorageClass to : forms) {
      if (to == from) continue;
      SCOPED_TRACE(std::string(from->ClassName) + " -> " + to->ClassName);
      // Later pairs reuse this file name and overwrite the file, which works because each pair has
      // loaded its result by then.
      const std::string target = (dir / (std::string("target") + to->DefaultExtension)).string();
      THierarchicStorage::ConvertFromTo(source, target);
      auto converted = to->CreateRoot("Document");
      converted->LoadFromFile(target, true);
      ExpectSampleTree(*converted);
      // And back again: a second conversion keeps it too.
      const std::string back = (dir / (std::string("back") + from->DefaultExtension)).string();
      THierarchicStorage::ConvertFromTo(target, back);
      auto returned = from->CreateRoot("Document");
      returned->LoadFromFile(back, true);
      ExpectSampleTree(*returned);
    }
  }
}

// The test creates neither file, so both refusals have to come before reading. ConvertFromTo picks
// the forms by file extension, which is why .txt cannot be converted.
TEST(StorageConversion, RefusesInPlaceAndUnknownFormats) {
  EnsureStorageForms();
  try {
    THierarchicStorage::ConvertFromTo("a.xml", "a.xml");
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_STREQ(error.what(), "Cannot convert files in-place: a.xml");
  }
  try {
    THierarchicStorage::ConvertFromTo("a.xml", "a.txt");
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_STREQ(error.what(), "Unkown file format: a.txt");
  }
}

// Copying gives a string node a narrower type when its text allows it, since some sources hold
// everything as text.
TEST(StorageCopy, StringNodesAreRetypedFromTheirText) {
  EnsureStorageForms();
  THSVrkBinaryXML source("Source");
  struct Case {
    const char* text;
    TStorageValueType type;
  };
  // In each row the expected type writes back exactly the text it came from. "1.50" would turn
  // into 1.5 and "True" into true, so both stay strings. 3000000000 is beyond 32 bits and becomes
  // a Double, while 12 and -7 become Int64.
  const Case cases[] = {{"12", svtInt64},     {"0.1", svtDouble},  {"1.50", svtString},
                        {"true", svtBoolean}, {"True", svtString}, {"3000000000", svtDouble},
                        {"-7", svtInt64},     {"1E-7", svtDouble}, {"abc", svtString}};
  for (const Case& c : cases) source.AddChild(c.text)->SetValueAsString(c.text);
  THSVrkBinaryXML target("Target");
  target.CopyContentsFrom(source);
  ASSERT_EQ(target.ChildCount(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < target.ChildCount(); ++i) {
    SCOPED_TRACE(cases[i].text);
    // SetValueAsInteger stores through the Int64 setter.
    EXPECT_EQ(target.GetChildByIndex(i)->ValueType(), cases[i].type);
    // Whatever type was chosen, the text read back has to be the original one.
    EXPECT_EQ(target.GetChildByIndex(i)->GetValueAsString(""), cases[i].text);
  }
}

// ---- Text conversions -------------------------------------------------------------

TEST(StorageText, StringAsBoolean) {
  struct Case {
    const char* text;
    bool expectedWithFalseDefault;
    bool expectedWithTrueDefault;
  };
  // Running each text with both defaults separates recognised words from the rest: "No" is false
  // both times, while "1", "maybe" and the untrimmed " true" return whatever default they are
  // given.
  for (const Case& c :
       {Case{"yes", true, true}, Case{"No", false, false}, Case{"True", true, true}, Case{"f", false, false},
        Case{"1", false, true}, Case{"", false, true}, Case{"maybe", false, true}, Case{" true", false, true}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(THierarchicStorage::StringAsBoolean(c.text, false), c.expectedWithFalseDefault);
    EXPECT_EQ(THierarchicStorage::StringAsBoolean(c.text, true), c.expectedWithTrueDefault);
  }
}

TEST(StorageText, DoubleTextsAreShortestAndReadBackExactlyInAnyLocale) {
  // Switch the C++ and C locales to one with a decimal comma: the storage
  // texts must not notice.
  const test_support::TScopedLocale locale("de_DE.UTF-8");
  // Where the locale is not installed the test would run without a decimal comma and prove
  // nothing.
  if (!locale.Took()) VRK_SKIP_UNLESS_CI() << "locale de_DE.UTF-8 is not installed";
  struct Case {
    double value;
    const char* text;
  };
  // The shortest text that still gives the same double is expected: 1.0 / 3 needs 16 digits, 0.1
  // needs one, and 2 is written without a decimal point.
  const Case cases[] = {{0.1, "0.1"},
                        {1.5, "1.5"},
                        {2, "2"},
                        {-3.75, "-3.75"},
                        {1.25e-7, "1.25E-7"},
                        {1.0 / 3, "0.3333333333333333"},
                        {std::numeric_limits<double>::infinity(), "INF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(THierarchicStorage::DoubleToStorageString(c.value), c.text);
    EXPECT_EQ(THierarchicStorage::StorageStringToDouble(c.text, 99), c.value);
  }
  // The text has to be a number from start to end. "1,5" would be valid in the locale set above,
  // and "0x10" for functions that accept hexadecimal; both must give the default 99.
  for (const char* bad : {"", "1,5", "abc", "1e", "0x10", ".", "--1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(THierarchicStorage::StorageStringToDouble(bad, 99), 99);
  }
  EXPECT_EQ(THierarchicStorage::StorageStringToDouble(" 2.5 ", 99), 2.5);
  // NaN does not equal itself, so it cannot go into the table above and needs isnan.
  EXPECT_TRUE(std::isnan(THierarchicStorage::StorageStringToDouble("NAN", 99)));
}

TEST(StorageText, EveryDoubleTextIsReadBackByPython) {
  if (!storage_test::HaveTool("python3")) VRK_SKIP_UNLESS_CI() << "python3 missing";
  // Python's float() is an independent reader of the texts we write.
  std::vector<double> values = {0.1, -2.5e-300, 4.9e-324, 1.7976931348623157e308, 123456.789, 1e19, 1e21, -7.0};
  std::string script = "import sys\nvals=[";
  for (double v : values) script += "'" + THierarchicStorage::DoubleToStorageString(v) + "',";
  // hex() prints all bits of the double, so nothing is rounded on the way back to C++.
  script += "]\nprint(' '.join(float(v).hex() for v in vals))\n";
  const auto dir = storage_test::ScratchDir();
  storage_test::WriteFileBytes(dir / "check.py", script);
  std::string output;
  ASSERT_EQ(storage_test::RunCommand("python3 " + (dir / "check.py").string(), output), 0);
  std::istringstream words(output);
  for (double v : values) {
    std::string hex;
    words >> hex;
    // strtod reads the hexadecimal form, so the comparison can be exact. If Python printed too few
    // words, the text would be empty and give 0, which none of the values is.
    EXPECT_EQ(std::strtod(hex.c_str(), nullptr), v) << hex;
  }
}

// ---- Registry ----------------------------------------------------------------------

TEST(StorageRegistry, FindsFormsByExtension) {
  EnsureStorageForms();
  struct Case {
    const char* extension;
    THierarchicStorageClass expected;
  };
  // Case, blanks at the ends and a missing dot do not matter. With several dots the last part
  // decides, so ".settings.xml" finds the XML form and "a.b.c" finds nothing.
  const Case cases[] = {{"json", &THSJSON::StaticClass()},
                        {".JSON", &THSJSON::StaticClass()},
                        {"  .json  ", &THSJSON::StaticClass()},
                        {".settings.xml", &THSNativeXML::StaticClass()},
                        {"xml", &THSNativeXML::StaticClass()},
                        {".XML", &THSNativeXML::StaticClass()},
                        {".vrkml", &THSVrkBinaryXML::StaticClass()},
                        {"", nullptr},
                        {".unknown", nullptr},
                        {".", nullptr},
                        {"a.b.c", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(THierarchicStorageRegistry::GetStorageByExtension(c.extension), c.expected);
  }
  std::vector<std::string> extensions;
  THierarchicStorageRegistry::GetAllStorageExtensions(extensions);
  // The order is that of registration, and GetStorageClass counts in the same order. A form added
  // to InitialiseHierarchicStorage changes the list, the count and possibly the index below.
  EXPECT_EQ(extensions, (std::vector<std::string>{".xml", ".json", ".vrkml"}));
  EXPECT_EQ(THierarchicStorageRegistry::Count(), 3);
  EXPECT_EQ(THierarchicStorageRegistry::GetStorageClass(2), &THSVrkBinaryXML::StaticClass());
  EXPECT_THROW(THierarchicStorageRegistry::GetStorageClass(3), EStorageError);
}

TEST(StorageRegistry, RefusesASecondFormForOneExtension) {
  EnsureStorageForms();
  // Static, so that the pointer handed to the registry would stay valid after the test even if the
  // registration were accepted by mistake.
  static const THierarchicStorageClassInfo impostor{"THSImpostor", ".json", false, nullptr};
  try {
    THierarchicStorageRegistry::RegisterStorage(&impostor);
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_STREQ(error.what(),
                 "Cannot register two classes with the same extension \".json\". The classes are: THSJSON and "
                 "THSImpostor");
  }
  THierarchicStorageRegistry::UnregisterStorage(&THSJSON::StaticClass());
  EXPECT_EQ(THierarchicStorageRegistry::GetStorageByExtension(".json"), nullptr);
  // With .json gone, this empties the registry and registers all forms again. Putting back JSON
  // alone would move it to the end and break the order the test above expects.
  EnsureStorageForms();
  EXPECT_EQ(THierarchicStorageRegistry::GetStorageByExtension(".json"), &THSJSON::StaticClass());
}

TEST(StorageRegistry, CompressionToggleIsReadWhenTheFormsAreRegistered) {
  // The setting has no effect until InitialiseHierarchicStorage runs, so it must come first, and
  // the registry is emptied to let the forms register anew.
  SetHiddenSetting("BLOB_COMPRESSION_DISABLED", true);
  THierarchicStorageRegistry::Clear();
  InitialiseHierarchicStorage();
  EXPECT_TRUE(THierarchicStorage::BlobCompressionDisabled());
  // Removing the setting is not enough, as the switch keeps the value it read. The forms are
  // registered once more so that later tests compress blobs again.
  ClearHiddenSetting("BLOB_COMPRESSION_DISABLED");
  THierarchicStorageRegistry::Clear();
  InitialiseHierarchicStorage();
  EXPECT_FALSE(THierarchicStorage::BlobCompressionDisabled());
}

}  // namespace
}  // namespace vrk::objectmodel
