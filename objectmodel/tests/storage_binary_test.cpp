// The binary storage form: the exact bytes it writes, the tables it shares,
// its value conversions, and how it treats damaged and foreign input.

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "runtime/version_info.h"
#include "storage_test_support.h"
#include "test_support/requirements.h"

namespace vrk::objectmodel {
namespace {

using storage_test::LoadFromText;
using storage_test::SaveToText;

// Checks the binary form in both directions. Going out, the small builders below put expected
// bytes together from the inside, integers into records and strings and those into named sections,
// and the tests compare them with a saved tree. Coming in, TSplitFile takes a saved file apart, a
// test damages or adds one part, and the rejoined bytes go through LoadFromText, which must return
// a tree or raise the expected error class. Most work happens in memory; files are used where the
// file name or an outside reader matters. Each test builds its own tree.
const THierarchicStorageClass kBinary = &THSVrkBinaryXML::StaticClass();

// Copies the integer as it lies in memory, so the result follows the byte order of the machine
// running the test: on a little-endian one, 19 becomes 13 00 00 00.
std::string Int32Bytes(std::int32_t value) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

// The length prefix counts bytes, not characters, and no terminator follows. "root" therefore
// takes 4 + 4 = 8 bytes and the next string in the same table starts at position 8.
std::string StringBytes(const std::string& text) { return Int32Bytes(static_cast<std::int32_t>(text.size())) + text; }

// The size field covers the content alone. The closing CR LF is not counted, so whoever walks the
// sections has to step over two more bytes after the content.
std::string Section(const std::string& name, const std::string& content) {
  return StringBytes(name) + Int32Bytes(static_cast<std::int32_t>(content.size())) + content + "\r\n";
}

// Gives 4 + 1 + 4 = 9 bytes, so record i starts at 9 * i. Within a record the name position is at
// offset 0, the type at 4 and the value at 5; the damage cases further down patch at these
// offsets.
std::string Record(std::int32_t namePos, std::uint8_t type, std::int32_t value) {
  return Int32Bytes(namePos) + std::string(1, static_cast<char>(type)) + Int32Bytes(value);
}

// A saved file split into its header (up to and with the 0x1A byte) and its
// sections, so tests can change one part and join it again.
struct TSplitFile {
  std::string header;
  std::vector<std::pair<std::string, std::string>> sections;

  // Expects well-formed bytes, because lengths are used as read without bounds checks. Split a
  // good file first and apply the damage afterwards, as the tests here do.
  explicit TSplitFile(const std::string& bytes) {
    const std::size_t marker = bytes.find('\x1A');
    header = bytes.substr(0, marker + 1);
    std::size_t pos = marker + 1;
    // Section names differ in length, so an integer can start at an odd address. Copying it with
    // memcpy works at any alignment, which a pointer cast would not.
    auto int32At = [&](std::size_t at) {
      std::int32_t v;
      std::memcpy(&v, bytes.data() + at, 4);
      return v;
    };
    while (pos < bytes.size()) {
      const std::int32_t nameLength = int32At(pos);
      std::string name = bytes.substr(pos + 4, static_cast<std::size_t>(nameLength));
      pos += 4 + static_cast<std::size_t>(nameLength);
      const std::int32_t size = int32At(pos);
      sections.emplace_back(name, bytes.substr(pos + 4, static_cast<std::size_t>(size)));
      // Steps over the size field, the content and the CR LF that the size leaves out. Without the
      // last 2 the next name length would be read from the line end.
      pos += 4 + static_cast<std::size_t>(size) + 2;
    }
  }
  // Hands out a reference so that a test can patch the content in place. Unlike a map it never
  // creates an entry: a mistyped section name throws instead of adding an empty section that would
  // change the test's meaning.
  std::string& operator[](const std::string& name) {
    for (auto& [n, content] : sections)
      if (n == name) return content;
    throw std::runtime_error("no section " + name);
  }
  // Works out each size field anew from the current content. A section that was patched, shortened
  // or cleared is therefore framed correctly, and the reader meets the damage inside the table and
  // not in the framing.
  std::string Join() const {
    std::string bytes = header;
    for (const auto& [name, content] : sections) bytes += Section(name, content);
    return bytes;
  }
  // Leaves the header out because it holds the time of saving, which may differ between two saves
  // of the same tree.
  std::string Body() const { return Join().substr(header.size()); }
};

// The root name is given in mixed case and expected in lower case in Names, so this also fixes the
// folding of names on writing.
TEST(BinaryStorage, EmptyRootIsWrittenByteExactly) {
  THSVrkBinaryXML root("CenterLinesManager");
  const std::string bytes = SaveToText(root);
  const std::size_t marker = bytes.find('\x1A');
  ASSERT_NE(marker, std::string::npos);
  // Stops before the 0x1A byte. The loop below asserts a CR LF for the last line too, so the end
  // marker must come directly after that line end.
  const std::string header = bytes.substr(0, marker);
  // Seven CR LF lines: the marker, then the keys in their order.
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < header.size();) {
    const std::size_t end = header.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos) << "every header line ends with CR LF";
    lines.push_back(header.substr(pos, end - pos));
    pos = end + 2;
  }
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "*** GORVAN BINARY XML ***");
  EXPECT_EQ(lines[1], "FileFormatVersion=1");
  EXPECT_EQ(lines[2], "MinimumReaderVersion=1");
  const char* keys[] = {"ApplicationName=", "ApplicationDirectory=", "ApplicationVersion=", "DateTime="};
  // rfind with start position 0 can match nowhere but at the beginning, which makes it a prefix
  // test that does not search the rest of the line.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[3 + i].rfind(keys[i], 0), 0u) << lines[3 + i];
  EXPECT_EQ(lines[4].back(), '/');
  // The writer's real version: the build's project version, as block files stamp it.
  EXPECT_EQ(lines[5], "ApplicationVersion=" + runtime::ProgramVersion().AsText());
  // The comparison above would also pass if both sides were an unset version, so the all-zero text
  // is ruled out separately.
  EXPECT_NE(lines[5], "ApplicationVersion=0.0.0.0");
  // yyyy-mm-ddThh:nn:ss.zzz
  ASSERT_EQ(lines[6].size(), std::string("DateTime=").size() + 23);
  // "DateTime=" is 9 characters and yyyy-mm-dd is 10, so the T stands at index 19.
  EXPECT_EQ(lines[6][9 + 10], 'T');

  // Sections without data are still written, with size 0. A node without named values still has
  // its entry in Attributes, a byte size of 0, and its pair in ElementsHierarchy: record position
  // 0, child count 0.
  const std::string expectedBody = Section("Elements", Record(0, 0, 0)) +
                                   Section("Names", StringBytes("centerlinesmanager")) + Section("DataDouble", "") +
                                   Section("DataInt32", "") + Section("DataInt64", "") + Section("DataString", "") +
                                   Section("DataBlob", "") + Section("Attributes", Int32Bytes(0)) +
                                   Section("ElementsHierarchy", Int32Bytes(0) + Int32Bytes(0));
  EXPECT_EQ(bytes.substr(marker + 1), expectedBody);
}

// The order of the calls decides the positions, since names and texts go into their tables when
// first used. Moving a line here means working out the expected positions again.
TEST(BinaryStorage, SmallTreeIsWrittenByteExactly) {
  THSVrkBinaryXML root("Root");
  root.SetNamedValue("Version", "2");
  THierarchicStorage* a = root.AddChild("Item");
  a->SetValueAsInt32(7);
  THierarchicStorage* b = root.AddChild("ITEM");
  b->SetValueAsDouble(0.5);
  b->SetNamedValue("version", "3");
  root.AddChild("Flag")->SetValueAsBoolean(true);

  // Names: "root" at 0, "version" at 8, "item" at 19 (shared by both
  // items), "flag" at 27. Strings: "2" at 0, "3" at 5.
  double half = 0.5;
  std::string halfBytes(8, '\0');
  std::memcpy(halfBytes.data(), &half, 8);
  // Attributes holds, node by node, the byte size of the named values and then a name position and
  // text position for each: root has 8, (8, 0), the first item 0, the second 8, (8, 5), the flag
  // 0. ElementsHierarchy holds a record position and child count per node, parents before
  // children: (0, 3), (9, 0), (18, 0), (27, 0). The value field of an Int32 or Double record is a
  // position in its table, while for a Boolean it is the value itself, here 1.
  const std::string expected =
      Section("Elements",
              Record(0, svtNone, 0) + Record(19, svtInt32, 0) + Record(19, svtDouble, 0) + Record(27, svtBoolean, 1)) +
      Section("Names", StringBytes("root") + StringBytes("version") + StringBytes("item") + StringBytes("flag")) +
      Section("DataDouble", halfBytes) + Section("DataInt32", Int32Bytes(7)) + Section("DataInt64", "") +
      Section("DataString", StringBytes("2") + StringBytes("3")) + Section("DataBlob", "") +
      Section("Attributes", Int32Bytes(8) + Int32Bytes(8) + Int32Bytes(0) + Int32Bytes(0) + Int32Bytes(8) +
                                Int32Bytes(8) + Int32Bytes(5) + Int32Bytes(0)) +
      Section("ElementsHierarchy", Int32Bytes(0) + Int32Bytes(3) + Int32Bytes(9) + Int32Bytes(0) + Int32Bytes(18) +
                                       Int32Bytes(0) + Int32Bytes(27) + Int32Bytes(0));
  EXPECT_EQ(TSplitFile(SaveToText(root)).Body(), expected);
}

// Follows one node through several types. Int32 1 is overwritten by 2 in its own table entry,
// since the size cannot change, whereas "one" stays in DataString when "two" is appended after it.
TEST(BinaryStorage, RewritesReuseFixedSizeEntriesAndAppendTheRest) {
  THSVrkBinaryXML root("Root");
  THierarchicStorage* node = root.AddChild("Value");
  node->SetValueAsInt32(1);
  node->SetValueAsInt32(2);
  node->SetValueAsString("one");
  node->SetValueAsString("two");
  root.SetNamedValue("Key", "same");
  // Saved before the repeated SetNamedValue, so the two bodies can be compared and any added name
  // or string would show up.
  const std::string before = SaveToText(root);
  root.SetNamedValue("KEY ", "same");  // the text it already has: no table changes
  TSplitFile file(SaveToText(root));
  EXPECT_EQ(file.Body(), TSplitFile(before).Body());
  // The entry stays in the table although the node has held a string since; giving up a type does
  // not shrink its table.
  EXPECT_EQ(file["DataInt32"], Int32Bytes(2));
  EXPECT_EQ(file["DataString"], StringBytes("one") + StringBytes("two") + StringBytes("same"));
  EXPECT_EQ(node->GetValueAsString(""), "two");
  // A Boolean touches no value table; changing the type appends.
  node->SetValueAsBoolean(false);
  // The Boolean took over the record's value field, so the old position in DataInt32 is gone and 5
  // goes into a new entry behind the unused 2.
  node->SetValueAsInt32(5);
  EXPECT_EQ(TSplitFile(SaveToText(root))["DataInt32"], Int32Bytes(2) + Int32Bytes(5));
}

TEST(BinaryStorage, ConvertsValuesByTheTableOfTypes) {
  THSVrkBinaryXML root("Root");
  THierarchicStorage* node = root.AddChild("V");
  // Each getter is called with a default that differs from most converted values, so the table
  // shows at once where no conversion took place.
  struct Case {
    std::function<void()> set;
    std::string asString;
    // As the default is true, a true here may be either the value or the default. The false rows
    // are the ones that prove a conversion.
    bool asBoolean;        // with default true
    std::int64_t asInt64;  // with default -1
    double asDouble;       // with default -1
  };
  // Two rows mark the limits of reading a Double as an integer: 2.5 is not whole and gives the
  // default -1, while 1e-17 is close enough to 0 to give 0. An empty string and a blob give the
  // default in all four getters.
  const Case cases[] = {
      {[&] { node->SetValueAsBoolean(true); }, "true", true, -1, -1},
      {[&] { node->SetValueAsBoolean(false); }, "false", false, -1, -1},
      {[&] { node->SetValueAsInt32(-5); }, "-5", true, -5, -5},
      {[&] { node->SetValueAsInt64(1LL << 40); }, "1099511627776", true, 1LL << 40, 1099511627776.0},
      {[&] { node->SetValueAsDouble(3.0); }, "3", true, 3, 3},
      {[&] { node->SetValueAsDouble(2.5); }, "2.5", true, -1, 2.5},
      {[&] { node->SetValueAsDouble(1e-17); }, "1E-17", true, 0, 1e-17},
      {[&] { node->SetValueAsString("42"); }, "42", true, 42, 42},
      {[&] { node->SetValueAsString("no"); }, "no", false, -1, -1},
      {[&] { node->SetValueAsString(""); }, "dflt", true, -1, -1},
      {[&] {
         node->SetValueAsBlob(std::vector<std::uint8_t>{1, 2});
       },
       "dflt", true, -1, -1},
  };
  for (const Case& c : cases) {
    // The cases write to the same node one after another, so the table also covers replacing a
    // value of one type by another. The setter has to run before the getters below.
    c.set();
    SCOPED_TRACE(c.asString);
    EXPECT_EQ(node->GetValueAsString("dflt"), c.asString);
    EXPECT_EQ(node->GetValueAsBoolean(true), c.asBoolean);
    EXPECT_EQ(node->GetValueAsInt64(-1), c.asInt64);
    EXPECT_EQ(node->GetValueAsDouble(-1), c.asDouble);
  }
}

// Has the file read by a Python script that shares no code with the library. An error made alike
// in writer and reader would pass a round trip but not this.
TEST(BinaryStorage, IndependentReaderSeesTheSameTree) {
  if (!storage_test::HaveTool("python3")) VRK_SKIP_UNLESS_CI() << "python3 missing";
  const auto dir = storage_test::ScratchDir();
  THSVrkBinaryXML root("Project");
  root.SetNamedValue("Author", "E");
  THierarchicStorage* values = root.AddChild("Values");
  values->AddChild("I32")->SetValueAsInt32(-17);
  values->AddChild("I64")->SetValueAsInt64(-(1LL << 50));
  values->AddChild("D")->SetValueAsDouble(-0.375);
  values->AddChild("S")->SetValueAsString("\xC3\xA4\xC3\xB6");
  values->AddChild("B")->SetValueAsBoolean(true);
  // The zero byte at the front would cut the blob to nothing if it were treated as terminated text
  // anywhere on the way.
  values->AddChild("Blob")->SetValueAsBlob(std::vector<std::uint8_t>{0, 1, 254, 255});
  THierarchicStorage* big = values->AddChild("Big");
  // 500 bytes lie above the compression threshold, so this node is stored compressed, while the
  // four-byte blob above keeps its plain bytes.
  big->SetValueAsBlob(storage_test::PatternBytes(500));
  const std::string file = (dir / "project.vrkml").string();
  root.SaveToFile(file, false);

  std::string output;
  ASSERT_EQ(
      storage_test::RunCommand("python3 " + std::string(VRK_TEST_DATA_DIR) + "/storage/read_vrkml.py " + file, output),
      0)
      << output;
  const nlohmann::json seen = nlohmann::json::parse(output);
  EXPECT_EQ(seen["header"]["marker"], "*** GORVAN BINARY XML ***");
  EXPECT_EQ(seen["header"]["keys"], nlohmann::json({"FileFormatVersion", "MinimumReaderVersion", "ApplicationName",
                                                    "ApplicationDirectory", "ApplicationVersion", "DateTime"}));
  std::vector<std::string> sectionNames;
  // The first item of each section entry is its name; the list is compared in order, so a swap of
  // two sections fails as well.
  for (const auto& section : seen["sections"]) sectionNames.push_back(section[0]);
  EXPECT_EQ(sectionNames, (std::vector<std::string>{"Elements", "Names", "DataDouble", "DataInt32", "DataInt64",
                                                    "DataString", "DataBlob", "Attributes", "ElementsHierarchy"}));
  const nlohmann::json& tree = seen["tree"];
  EXPECT_EQ(tree["name"], "project");
  EXPECT_EQ(tree["named"], nlohmann::json({{"author", "E"}}));
  const nlohmann::json& v = tree["children"][0];
  EXPECT_EQ(v["name"], "values");
  const nlohmann::json expected = nlohmann::json::array({
      {{"name", "i32"}, {"type", "int32"}, {"value", -17}},
      {{"name", "i64"}, {"type", "int64"}, {"value", -(1LL << 50)}},
      {{"name", "d"}, {"type", "double"}, {"value", -0.375}},
      {{"name", "s"}, {"type", "string"}, {"value", "\xC3\xA4\xC3\xB6"}},
      {{"name", "b"}, {"type", "boolean"}, {"value", true}},
      {{"name", "blob"}, {"type", "blob"}, {"value", "0001feff"}},
  });
  // Seven children, but the table above has six rows: the large blob is checked by its named
  // values below. The ASSERT also stops the test before the loop could index missing children.
  ASSERT_EQ(v["children"].size(), 7u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    for (const char* key : {"name", "type", "value"}) EXPECT_EQ(v["children"][i][key], expected[i][key]);
  }
  const nlohmann::json& bigSeen = v["children"][6];
  EXPECT_EQ(bigSeen["type"], "blob");
  EXPECT_EQ(bigSeen["named"]["node_compression_type"], "zlib");
  // The size is the one before compression and is kept as text, like other named values.
  EXPECT_EQ(bigSeen["named"]["node_uncompressed_size_bytes"], "500");
  // Records are 9 bytes apart in creation order.
  EXPECT_EQ(v["children"][2]["record"], 9 * 4);
}

// The reader supports version 1. A file asking for 2 is refused even though its contents are
// otherwise unchanged, and a missing or unreadable requirement is an error, not taken as 1.
TEST(BinaryStorage, ReaderVersionDecidesWhetherAFileIsRead) {
  THSVrkBinaryXML root("Root");
  root.AddChild("A")->SetValueAsInt32(1);
  const std::string bytes = SaveToText(root);
  // Header lines carry no length, so the replacement may be longer or shorter than the text it
  // replaces. That text must occur in the file, otherwise replace throws out_of_range.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string copy = bytes;
    copy.replace(copy.find(from), from.size(), to);
    return copy;
  };
  try {
    LoadFromText(kBinary, "", replaced("MinimumReaderVersion=1", "MinimumReaderVersion=2"));
    FAIL();
  } catch (const EStorageIncompatibleFile& error) {
    EXPECT_STREQ(error.what(),
                 "Data storage is newer than this application supports.\r\n(Storage version 2 required, but 1 "
                 "available.)");
  }
  // Header keys are matched without regard to case, so this spelling still satisfies the version
  // check.
  auto loaded = LoadFromText(kBinary, "", replaced("MinimumReaderVersion=1", "minimumreaderversion=1"));
  EXPECT_EQ(loaded->GetChildByName("a")->GetValueAsInt32(0), 1);
  try {
    LoadFromText(kBinary, "", replaced("MinimumReaderVersion=1", "MinimumVersion=1"));
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_STREQ(error.what(), "Didn't find required attribute MinimumReaderVersion in the file header!");
  }
  // The key is present but its value is no number, which raises the conversion error and not the
  // one for a missing key.
  EXPECT_THROW(LoadFromText(kBinary, "", replaced("MinimumReaderVersion=1", "MinimumReaderVersion=x")),
               EStorageConvertError);
}

// Input of another kind must raise ENotAStorageFile. If it gave an empty tree instead, a caller
// could save that tree over the user's file without noticing.
TEST(BinaryStorage, ForeignInputIsNotLoadedAsAnEmptyTree) {
  THSVrkBinaryXML root("Root");
  const std::string good = SaveToText(root);
  // The 25-byte input is exactly the marker text without its line end, so a matching start alone
  // must not be enough. The other inputs are empty, have a changed marker, lack the 0x1A byte or
  // belong to another form.
  const std::string inputs[] = {
      "",
      good.substr(0, 25),
      std::string(good).replace(0, 3, "###"),                   // another header
      std::string(good).replace(good.find('\x1A'), 1, "\x1B"),  // no end of header
      "<?xml version=\"1.0\"?><root/>",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input.size());
    EXPECT_THROW(LoadFromText(kBinary, "Root", input), ENotAStorageFile);
  }
  // Through a file: the text names the file and the reason.
  const auto dir = storage_test::ScratchDir();
  const std::string file = (dir / "short.vrkml").string();
  storage_test::WriteFileBytes(file, "short");
  try {
    THSVrkBinaryXML loaded("");
    loaded.LoadFromFile(file, true);
    FAIL();
  } catch (const ENotAStorageFile& error) {
    // The file name is added in front of the reason while the exception keeps its class, so
    // callers can still tell foreign input from other failures.
    EXPECT_EQ(std::string(error.what()),
              "Error reading \"" + file + "\": Not a binary storage file: 5 bytes are too few");
  }
}

// Changes one field at a time in a good file. The records lie at 0 for the root, 9 for Child and
// 18 for Blob; DataString has "value" at 0 and "text" at 9.
TEST(BinaryStorage, DamagedTablesAreReportedAsCorrupt) {
  THSVrkBinaryXML root("Root");
  root.SetNamedValue("Key", "value");
  THierarchicStorage* child = root.AddChild("Child");
  child->SetValueAsString("text");
  root.AddChild("Blob")->SetValueAsBlob(std::vector<std::uint8_t>{1, 2, 3});
  const std::string good = SaveToText(root);
  // Makes sure that the undamaged file loads. Otherwise each case below could be refused for a
  // reason that has nothing to do with its damage.
  ASSERT_NO_THROW(LoadFromText(kBinary, "", good));

  struct Case {
    const char* what;
    std::function<void(TSplitFile&)> damage;
  };
  // In ElementsHierarchy, offset 4 is the root's child count and 8 is Child's record position; in
  // Elements, 9 is the start of Child's record. Position 4 is within the table but no multiple of
  // 9. Cutting the hierarchy to 12 bytes leaves Child's position without its count. Cutting
  // Attributes to 14 keeps the root's 12 bytes and half of Child's size field.
  const Case cases[] = {
      {"record position beyond Elements", [](TSplitFile& f) { f["ElementsHierarchy"].replace(8, 4, Int32Bytes(900)); }},
      {"record position inside a record", [](TSplitFile& f) { f["ElementsHierarchy"].replace(8, 4, Int32Bytes(4)); }},
      {"negative record position", [](TSplitFile& f) { f["ElementsHierarchy"].replace(0, 4, Int32Bytes(-9)); }},
      {"child count beyond the table",
       [](TSplitFile& f) { f["ElementsHierarchy"].replace(4, 4, Int32Bytes(1 << 30)); }},
      {"negative child count", [](TSplitFile& f) { f["ElementsHierarchy"].replace(4, 4, Int32Bytes(-1)); }},
      {"name position beyond Names", [](TSplitFile& f) { f["Elements"].replace(9, 4, Int32Bytes(5000)); }},
      {"name length beyond Names", [](TSplitFile& f) { f["Names"].replace(0, 4, Int32Bytes(1000)); }},
      {"unknown value type", [](TSplitFile& f) { f["Elements"][9 + 4] = 9; }},
      {"string value beyond DataString", [](TSplitFile& f) { f["Elements"].replace(9 + 5, 4, Int32Bytes(777)); }},
      {"string length beyond DataString", [](TSplitFile& f) { f["DataString"].replace(0, 4, Int32Bytes(-3)); }},
      {"blob length beyond DataBlob", [](TSplitFile& f) { f["DataBlob"].replace(0, 4, Int32Bytes(4000)); }},
      {"named-value size not a multiple of 8", [](TSplitFile& f) { f["Attributes"].replace(0, 4, Int32Bytes(7)); }},
      {"named-value size beyond Attributes", [](TSplitFile& f) { f["Attributes"].replace(0, 4, Int32Bytes(800)); }},
      {"named-value name beyond Names", [](TSplitFile& f) { f["Attributes"].replace(4, 4, Int32Bytes(999)); }},
      {"named-value text beyond DataString", [](TSplitFile& f) { f["Attributes"].replace(8, 4, Int32Bytes(999)); }},
      {"hierarchy cut short", [](TSplitFile& f) { f["ElementsHierarchy"].resize(12); }},
      {"attributes cut short", [](TSplitFile& f) { f["Attributes"].resize(14); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new copy for each case, so damage does not add up from one to the next.
    TSplitFile file(good);
    c.damage(file);
    try {
      LoadFromText(kBinary, "", file.Join());
      ADD_FAILURE() << "loaded";
    } catch (const ECorruptStorage& error) {
      // Compares just the start of the message; what follows it may differ from case to case.
      EXPECT_EQ(std::string(error.what()).rfind("Corrupt storage", 0), 0u) << error.what();
    }
  }

  // Section sizes that run past the end of the file.
  std::string cut = good;
  // The first match is the name of the Elements section, which is written ahead of
  // ElementsHierarchy. Skipping its 8 letters leads to the size field, set here to 1048576 and so
  // far beyond the end of the file.
  const std::size_t elements = cut.find("Elements");
  cut.replace(elements + 8, 4, Int32Bytes(1 << 20));
  EXPECT_THROW(LoadFromText(kBinary, "", cut), ECorruptStorage);
  // Takes off the final CR LF and one byte of content, so the last section is a single byte
  // shorter than its size says.
  EXPECT_THROW(LoadFromText(kBinary, "", good.substr(0, good.size() - 3)), ECorruptStorage);

  // Missing sections.
  TSplitFile noHierarchy(good);
  // The section stays in the file with size 0. An empty hierarchy gets the same message as an
  // absent one, since even a lone root needs one pair.
  noHierarchy["ElementsHierarchy"].clear();
  try {
    LoadFromText(kBinary, "", noHierarchy.Join());
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_STREQ(error.what(), "The data stream does not contain element hierarchy information.");
  }
  TSplitFile noAttributes(good);
  // Index 7 is Attributes in the fixed order of the nine sections. Here the whole section goes,
  // not just its content.
  noAttributes.sections.erase(noAttributes.sections.begin() + 7);
  try {
    LoadFromText(kBinary, "", noAttributes.Join());
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_STREQ(error.what(), "The data stream does not contain attributes information.");
  }
}

// The depth is limited because nested input could otherwise use up the stack and end the process,
// which no caller can catch. The limit lies below 1200 levels; raising it past that means raising
// the count here.
TEST(BinaryStorage, NestingBeyondTheLimitIsCorruptNotAStackOverflow) {
  // 1200 nested nodes written by hand: each level one child.
  const int levels = 1200;
  std::string elements, attributes, hierarchy;
  for (int i = 0; i < levels; ++i) {
    elements += Record(0, 0, 0);
    attributes += Int32Bytes(0);
    // Each pair names the record of its level and announces one child. The last level, i = 1199,
    // has record position 10791 and announces none, so the table ends properly.
    hierarchy += Int32Bytes(i * 9) + Int32Bytes(i + 1 < levels ? 1 : 0);
  }
  // Saving a real tree supplies a valid header and the remaining sections. With the tables below
  // consistent as well, the depth is the one thing left to refuse.
  THSVrkBinaryXML header("x");
  const std::string good = SaveToText(header);
  TSplitFile file(good);
  file["Elements"] = elements;
  // All 1200 records have name position 0 and so share this one entry.
  file["Names"] = StringBytes("n");
  file["Attributes"] = attributes;
  file["ElementsHierarchy"] = hierarchy;
  EXPECT_THROW(LoadFromText(kBinary, "", file.Join()), ECorruptStorage);
}

TEST(BinaryStorage, TreeLoadedWithoutCachingIsReadOnly) {
  THSVrkBinaryXML root("Root");
  root.AddChild("Value")->SetValueAsInt32(3);
  root.SetNamedValue("k", "v");
  const std::string bytes = SaveToText(root);
  // The last argument turns caching off, and the loaded tree then accepts no changes.
  auto loaded = LoadFromText(kBinary, "", bytes, false);
  THierarchicStorage* node = loaded->GetChildByName("value");
  // Covers value setters, an existing and a new named value, a blob and a new child. A setter
  // added to the storage classes should get a line here, so that it too is refused on a read-only
  // tree.
  const std::function<void()> writes[] = {
      [&] { node->SetValueAsInt32(4); },
      [&] { node->SetValueAsBoolean(true); },
      [&] { node->SetValueAsDouble(1); },
      [&] { node->SetValueAsString("s"); },
      [&] { loaded->SetNamedValue("k", "w"); },
      [&] { loaded->SetNamedValue("new", "w"); },
      [&] { node->SetValueAsBlob(std::vector<std::uint8_t>{1}); },
      [&] { loaded->AddChild("more"); },
  };
  for (const auto& write : writes) {
    try {
      write();
      ADD_FAILURE() << "write accepted";
    } catch (const EStorageError& error) {
      EXPECT_STREQ(error.what(), "Cannot write to a read-only stream!");
    }
  }
  // The refused writes must leave nothing behind: the values read as before, and saving the tree
  // gives the same sections byte for byte.
  EXPECT_EQ(node->GetValueAsInt32(0), 3);
  EXPECT_EQ(loaded->GetNamedValue("k", ""), "v");
  EXPECT_EQ(TSplitFile(SaveToText(*loaded)).Body(), TSplitFile(bytes).Body());

  // With caching the loaded tree takes changes, and new names go after the
  // loaded ones.
  auto cached = LoadFromText(kBinary, "", bytes, true);
  cached->GetChildByName("value")->SetValueAsInt32(4);
  cached->AddChild("More")->SetValueAsString("x");
  cached->SetNamedValue("k", "w");
  // Saving and loading once more shows that the changes reached the tables and not just the nodes
  // in memory.
  auto again = LoadFromText(kBinary, "", SaveToText(*cached));
  EXPECT_EQ(again->GetChildByName("value")->GetValueAsInt32(0), 4);
  EXPECT_EQ(again->GetChildByName("more")->GetValueAsString(""), "x");
  EXPECT_EQ(again->GetNamedValue("K", ""), "w");
  // The root was created with an empty name, so this name came from the file.
  EXPECT_EQ(again->Name(), "root");
}

// Two separate errors: a node without any named values, and an index past the existing ones. The
// texts are compared whole, so rewording them in the library means changing them here.
TEST(BinaryStorage, NamedValueErrorsNameIndexAndNode) {
  THSVrkBinaryXML root("Root");
  try {
    root.GetNamedValueName(0);
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_STREQ(error.what(), "NamedValues unassigned for root");
  }
  root.SetNamedValue("a", "1");
  try {
    root.GetNamedValueName(1);
    FAIL();
  } catch (const EStorageError& error) {
    // One named value is a pair of 4-byte positions, which makes the stream 8 bytes long; index 1
    // would start right at its end.
    EXPECT_STREQ(error.what(), "Unabled to read named value at index 1 for a stream of 8 bytes");
  }
}

TEST(BinaryStorage, UnknownSectionsAreSkipped) {
  THSVrkBinaryXML root("Root");
  root.AddChild("A")->SetValueAsString("kept");
  TSplitFile file(SaveToText(root));
  // Goes between Names and DataDouble, which shifts the later sections by one place. The tree
  // still loads because sections are found by name and unknown ones passed over by their size.
  file.sections.insert(file.sections.begin() + 2, {"Extra", std::string("\x01\x02\x03", 3)});
  auto loaded = LoadFromText(kBinary, "", file.Join());
  EXPECT_EQ(loaded->GetChildByName("a")->GetValueAsString(""), "kept");
}

}  // namespace
}  // namespace vrk::objectmodel
