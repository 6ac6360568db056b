// The XML and JSON storage forms: the documents they write, read by
// independent tools (xmllint, Python's xml.etree and json), and the
// documents they accept.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "storage_test_support.h"
#include "test_support/requirements.h"

namespace vrk::objectmodel {
namespace {

using storage_test::LoadFromText;
using storage_test::SaveToText;

// THierarchicStorageClass holds the address of a class object; handing one of these to
// LoadFromText picks the form that parses the text.
const THierarchicStorageClass kXml = &THSNativeXML::StaticClass();
const THierarchicStorageClass kJson = &THSJSON::StaticClass();

// Writes the script to check.py in dir, replacing the one from an earlier call, and runs it with
// one argument. The argument stands in single quotes for the shell, so it must contain none
// itself; the script path is unquoted, so dir must have no blanks. Error output is merged into the
// returned text, which lets a failed run show its traceback.
std::string RunPython(const std::filesystem::path& dir, const std::string& script, const std::string& argument) {
  storage_test::WriteFileBytes(dir / "check.py", script);
  std::string output;
  const int status =
      storage_test::RunCommand("python3 " + (dir / "check.py").string() + " '" + argument + "' 2>&1", output);
  // EXPECT and not ASSERT: the fatal gtest macros return without a value, so they compile only in
  // functions returning void.
  EXPECT_EQ(status, 0) << output;
  return output;
}

// ---- XML ----------------------------------------------------------------------

TEST(XmlStorage, DocumentIsWellFormedAndReadByIndependentParsers) {
  if (!storage_test::HaveTool("python3") || !storage_test::HaveTool("xmllint"))
    VRK_SKIP_UNLESS_CI() << "python3 or xmllint missing";
  const auto dir = storage_test::ScratchDir();
  THSNativeXML root("Settings");
  // The value holds characters that XML needs escaped in an attribute, so it comes back intact
  // only if writer and parser agree on the escapes.
  root.SetNamedValue("Version", "3 < 4 & \"5\"");
  root.AddChild("Flag")->SetValueAsBoolean(true);
  root.AddChild("Count")->SetValueAsInt64(-12);
  root.AddChild("Ratio")->SetValueAsDouble(0.1);
  root.AddChild("Text")->SetValueAsString("a <b> & 'c' \xE2\x82\xAC");
  // At 300 bytes this blob is stored compressed, as the attributes checked below show; the three
  // bytes of the next one are stored as plain base64.
  root.AddChild("Blob")->SetValueAsBlob(storage_test::PatternBytes(300));
  root.AddChild("Small")->SetValueAsBlob(std::vector<std::uint8_t>{0, 255, 16});
  THierarchicStorage* list = root.AddChild("List");
  // Two children share a name on purpose: both must be written, in the order they were added.
  list->AddChild("ItemID")->SetValueAsString("{1}");
  list->AddChild("ItemID")->SetValueAsString("{2}");
  const std::string file = (dir / "test.settings.xml").string();
  root.SaveToFile(file, false);

  std::string lint;
  EXPECT_EQ(storage_test::RunCommand("xmllint --noout " + file + " 2>&1", lint), 0) << lint;

  // Turns the element tree into JSON. Text is reported for leaf elements only, so indentation
  // between children cannot disturb the comparison. find() is case-sensitive and needs the names
  // as AddChild got them. A failing parse or decode ends the script with a non-zero status, which
  // RunPython reports.
  const std::string output = RunPython(dir, R"PY(
import base64, json, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
def node(e):
    return {"tag": e.tag, "attrib": e.attrib, "text": (e.text or "") if len(e) == 0 else "",
            "children": [node(c) for c in e]}
tree = node(root)
blob = root.find("Blob")
tree["blob_bytes"] = base64.b64decode(blob.text).hex()
tree["small_bytes"] = base64.b64decode(root.find("Small").text).hex()
print(json.dumps(tree))
)PY",
                                       file);
  const nlohmann::json seen = nlohmann::json::parse(output);
  // The root name and the attribute name come out in lower case, "Settings" as "settings" and
  // "Version" as "version", while child elements keep their case.
  EXPECT_EQ(seen["tag"], "settings");
  EXPECT_EQ(seen["attrib"], nlohmann::json({{"version", "3 < 4 & \"5\""}}));
  const nlohmann::json& children = seen["children"];
  // Fatal, because the lines below index into the array up to 6.
  ASSERT_EQ(children.size(), 7u);
  EXPECT_EQ(children[0]["tag"], "Flag");  // written as given
  EXPECT_EQ(children[0]["text"], "True");
  EXPECT_EQ(children[1]["text"], "-12");
  EXPECT_EQ(children[2]["text"], "0.1");
  EXPECT_EQ(children[3]["text"], "a <b> & 'c' \xE2\x82\xAC");
  // A compressed blob: the three attributes, the marker last.
  EXPECT_EQ(children[4]["attrib"].size(), 3u);
  EXPECT_EQ(children[4]["attrib"]["node_compression_type"], "zlib");
  EXPECT_EQ(children[4]["attrib"]["node_uncompressed_size_bytes"], "300");
  EXPECT_EQ(children[4]["attrib"]["node_type_blob"], "true");
  EXPECT_EQ(seen["small_bytes"], "00ff10");
  EXPECT_EQ(children[6]["children"].size(), 2u);
  EXPECT_EQ(children[6]["children"][1]["text"], "{2}");

  // The attribute order as this form keeps it.
  const THierarchicStorage* blob = root.GetChildByName("blob");
  // The file carries three attributes here but the count is 2: the blob marker is kept out of the
  // named values.
  EXPECT_EQ(blob->GetNamedValueCount(), 2);
  EXPECT_EQ(blob->GetNamedValueName(0), "node_compression_type");
  EXPECT_EQ(blob->GetNamedValueName(1), "node_uncompressed_size_bytes");
  const std::string text = SaveToText(root);
  // Both searches hit the Blob element first, since Small comes after it. Were the size attribute
  // absent, find would give npos, the largest value, and the check would fail.
  EXPECT_LT(text.find("node_uncompressed_size_bytes"), text.find("node_type_blob"));
}

// The name asked for is matched ignoring case, and loading turns names into lower case. The search
// goes through the whole document; an empty name takes the document element instead.
TEST(XmlStorage, RootElementIsFoundByNameIgnoringCaseAnywhereInTheDocument) {
  THSNativeXML root("Settings");
  root.AddChild("ItemID")->SetValueAsBoolean(true);
  const std::string text = SaveToText(root);
  EXPECT_NE(text.find("<settings>"), std::string::npos) << text;
  EXPECT_NE(text.find("<ItemID>True</ItemID>"), std::string::npos) << text;

  auto loaded = LoadFromText(kXml, "SETTINGS", text);
  ASSERT_EQ(loaded->ChildCount(), 1);
  // Fetched by index so that the name check below does not depend on the lookup by name.
  THierarchicStorage* item = loaded->GetChildByIndex(0);
  EXPECT_EQ(item->Name(), "itemid");
  EXPECT_TRUE(item->GetValueAsBoolean(false));
  EXPECT_EQ(item->GetValueAsString(""), "True");
  // After the load the element itself is lower case.
  EXPECT_NE(SaveToText(*loaded).find("<itemid>True</itemid>"), std::string::npos);

  // The wanted element sits two levels down, inside outer and wrap, and still becomes the root of
  // the loaded tree.
  const std::string nested =
      "<?xml version=\"1.0\"?><outer><Other/><wrap><Settings a=\"1\"><X>5</X></Settings>"
      "</wrap></outer>";
  auto inner = LoadFromText(kXml, "settings", nested);
  EXPECT_EQ(inner->GetNamedValue("A", ""), "1");
  EXPECT_EQ(inner->GetChildByName("x")->GetValueAsInt32(0), 5);

  // With no name to look for, outer itself is the root, and its two children are Other and wrap.
  auto unnamed = LoadFromText(kXml, "", nested);
  EXPECT_EQ(unnamed->Name(), "outer");
  EXPECT_EQ(unnamed->ChildCount(), 2);

  try {
    LoadFromText(kXml, "Curves", text);
    FAIL();
  } catch (const EStorageError& error) {
    // The message quotes the normalized name, so "Curves" is reported as "curves".
    EXPECT_STREQ(error.what(), "Could not find node: curves");
  }
  // Mismatched tags and an empty text raise the same error type as a name that is not found.
  EXPECT_THROW(LoadFromText(kXml, "settings", "<settings><open></settings>"), EStorageError);
  EXPECT_THROW(LoadFromText(kXml, "settings", ""), EStorageError);
}

TEST(XmlStorage, TextsKeepTheirLineEndsAndBlanks) {
  THSNativeXML root("R");
  // A conforming XML parser turns CR LF into LF and, in attributes, raw tabs and line ends into
  // blanks. Written unescaped, several of these texts would therefore come back changed.
  const std::string texts[] = {"a\r\nb", "line\nline", "  padded  ", "   ", "tab\there"};
  for (const std::string& text : texts) {
    // All nodes have the same name, so the loop after the load pairs them with the texts by index.
    THierarchicStorage* node = root.AddChild("T");
    node->SetValueAsString(text);
    node->SetNamedValue("copy", text);
  }
  auto loaded = LoadFromText(kXml, "r", SaveToText(root));
  ASSERT_EQ(loaded->ChildCount(), static_cast<int>(std::size(texts)));
  for (int i = 0; i < loaded->ChildCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(loaded->GetChildByIndex(i)->GetValueAsString(""), texts[i]);
    EXPECT_EQ(loaded->GetChildByIndex(i)->GetNamedValue("copy", ""), texts[i]);
  }
}

TEST(XmlStorage, ValueSettersDropTheBlobMarkerAndTextsConvert) {
  THSNativeXML root("R");
  THierarchicStorage* node = root.AddChild("N");
  node->SetValueAsBlob(std::vector<std::uint8_t>{1, 2, 3});
  EXPECT_EQ(node->ValueType(), svtBlob);
  node->SetValueAsString("12");
  // Once a text replaces the blob the marker is gone, and the type falls back to svtNone.
  EXPECT_EQ(node->ValueType(), svtNone);
  EXPECT_EQ(node->GetNamedValueCount(), 0);
  struct Case {
    const char* text;
    bool asBoolean;
    std::int64_t asInt64;
    double asDouble;
  };
  // The defaults passed below are true, -1 and -1, so a -1 in the table means the text did not
  // convert. " 7 " is trimmed and gives 7; "2.5" is a double but no integer, so it gives -1 and
  // 2.5. Only "False" turns the boolean default around.
  for (const Case& c : {Case{"12", true, 12, 12}, Case{" 7 ", true, 7, 7}, Case{"2.5", true, -1, 2.5},
                        Case{"yes", true, -1, -1}, Case{"False", false, -1, -1}, Case{"", true, -1, -1}}) {
    SCOPED_TRACE(c.text);
    node->SetValueAsString(c.text);
    EXPECT_EQ(node->GetValueAsBoolean(true), c.asBoolean);
    EXPECT_EQ(node->GetValueAsInt64(-1), c.asInt64);
    EXPECT_EQ(node->GetValueAsDouble(-1), c.asDouble);
  }
  // Attributes read from a file keep their case but are found and named
  // normalized; the marker is matched ignoring case too.
  auto loaded = LoadFromText(kXml, "r", "<r Mixed=\"1\" NODE_TYPE_BLOB=\"true\">AQID</r>");
  EXPECT_EQ(loaded->GetNamedValue("mixed", ""), "1");
  // The element has two attributes, but the marker is not counted even in upper case.
  EXPECT_EQ(loaded->GetNamedValueCount(), 1);
  EXPECT_EQ(loaded->GetNamedValueName(0), "mixed");
  EXPECT_EQ(loaded->ValueType(), svtBlob);
  EXPECT_EQ(loaded->GetValueAsBlob(), (std::vector<std::uint8_t>{1, 2, 3}));
}

// Names are accepted when set and checked when saving. The check must cover the whole tree before
// the target is opened, or a refused save would already have destroyed the existing file.
TEST(XmlStorage, NamesXmlCannotHoldAreRefusedBeforeAnythingIsWritten) {
  const auto dir = storage_test::ScratchDir();
  const std::string file = (dir / "keep.xml").string();
  storage_test::WriteFileBytes(file, "<keep/>");
  for (const char* bad : {"1st", "with space", "a<b"}) {
    SCOPED_TRACE(bad);
    THSNativeXML root("Root");
    // The bad name sits below a good child, so checking the root and its direct children would not
    // be enough.
    root.AddChild("Good")->AddChild(bad);
    EXPECT_THROW(root.SaveToFile(file, false), EInvalidName);
    THSNativeXML attributes("Root");
    attributes.SetNamedValue(bad, "x");
    EXPECT_THROW(attributes.SaveToFile(file, false), EInvalidName);
  }
  // Six refused saves later, two for each bad name, the file still has its first content.
  EXPECT_EQ(storage_test::ReadFileBytes(file), "<keep/>");
}

TEST(XmlStorage, Base64MatchesPython) {
  if (!storage_test::HaveTool("python3")) VRK_SKIP_UNLESS_CI() << "python3 missing";
  const auto dir = storage_test::ScratchDir();
  std::string script = "import base64\n";
  std::vector<std::vector<std::uint8_t>> inputs;
  // Lengths 0 to 5 cover each remainder modulo 3, hence each padding. 57 bytes give 76 characters,
  // the line length of MIME, and 58 go past it; Python's b64encode adds no line breaks, so
  // EncodeBase64 must add none either.
  for (std::size_t n : {0, 1, 2, 3, 4, 5, 57, 58, 1000}) inputs.push_back(storage_test::PatternBytes(n, 11));
  for (const auto& bytes : inputs)
    script += "print(base64.b64encode(bytes.fromhex('" + [&] {
      std::string hex;
      // Two hex digits and the terminating zero.
      char two[3];
      for (std::uint8_t b : bytes) std::snprintf(two, sizeof two, "%02x", b), hex += two;
      return hex;
    }() + "')).decode())\n";
  const std::string output = RunPython(dir, script, "");
  std::istringstream lines(output);
  // The script prints one line per input in the same order, an empty one for the empty input, so
  // lines and inputs stay in step.
  for (const auto& bytes : inputs) {
    std::string expected;
    std::getline(lines, expected);
    EXPECT_EQ(EncodeBase64(bytes.data(), bytes.size()), expected);
    EXPECT_EQ(DecodeBase64(expected), bytes);
  }
  // Line breaks in the text are skipped, the first foreign character ends it.
  EXPECT_EQ(DecodeBase64("AQ\nID\r\n"), (std::vector<std::uint8_t>{1, 2, 3}));
  // Decoding stops at the exclamation mark, so the result has three bytes and not six.
  EXPECT_EQ(DecodeBase64("AQID!AQID"), (std::vector<std::uint8_t>{1, 2, 3}));
}

// ---- JSON ----------------------------------------------------------------------

TEST(JsonStorage, DocumentLayoutAsPythonReadsIt) {
  if (!storage_test::HaveTool("python3")) VRK_SKIP_UNLESS_CI() << "python3 missing";
  const auto dir = storage_test::ScratchDir();
  // The name is trimmed as well as lowered: " Lines " is written as "lines".
  THSJSON root(" Lines ");
  root.AddChild("Line")->SetValueAsInt32(5);
  THierarchicStorage* second = root.AddChild("Second");
  // Doubles are written as JSON strings, here "0.1", whereas integers and booleans use the native
  // JSON kinds.
  second->SetValueAsDouble(0.1);
  second->SetNamedValue("Unit", "m");
  root.AddChild("Flag")->SetValueAsBoolean(true);
  // Blobs are upper-case hex in this form, not base64: 1, 171 and 255 become "01ABFF".
  root.AddChild("Blob")->SetValueAsBlob(std::vector<std::uint8_t>{1, 171, 255});
  root.AddChild("Text")->SetValueAsString("\"quoted\" \\ \xC3\xA9\n");
  const std::string file = (dir / "lines.json").string();
  root.SaveToFile(file, false);

  const std::string output = RunPython(dir, "import json,sys\nprint(json.dumps(json.load(open(sys.argv[1]))))\n", file);
  const nlohmann::json seen = nlohmann::json::parse(output);
  // In nlohmann's initializer lists a list of pairs that start with a string becomes an object,
  // any other list an array; the five nodes thus form an array. Objects compare without regard to
  // key order.
  const nlohmann::json expected = {
      {"__name", "lines"},
      {"__value",
       {
           {{"__name", "line"}, {"__value", 5}},
           {{"__name", "second"}, {"__value", "0.1"}, {"__attr", {{"unit", "m"}}}},
           {{"__name", "flag"}, {"__value", true}},
           {{"__name", "blob"}, {"__value", "01ABFF"}, {"__attr", {{"__data_type_blob", "true"}}}},
           {{"__name", "text"}, {"__value", "\"quoted\" \\ \xC3\xA9\n"}},
       }}};
  EXPECT_EQ(seen, expected) << output;
  // Non-ASCII is escaped in the file itself.
  EXPECT_EQ(storage_test::ReadFileBytes(file).find("\xC3\xA9"), std::string::npos);

  const THierarchicStorage* blob = root.GetChildByName("blob");
  // The size counts bytes, half of the six hex digits stored.
  EXPECT_EQ(blob->GetValueAsBlobSize(), 3);
  EXPECT_EQ(blob->GetValueAsBlob(), (std::vector<std::uint8_t>{1, 171, 255}));
  EXPECT_EQ(root.GetChildByName("second")->GetValueAsInt64(-1), -1);
  EXPECT_EQ(root.GetChildByName("second")->GetValueAsDouble(-1), 0.1);
}

TEST(JsonStorage, ValueKindsConvertByTheTable) {
  // A document written by hand, with the kinds a JSON writer may use.
  const std::string text = R"({"__name": "root", "__value": [
      {"__name": "int", "__value": 7},
      {"__name": "true", "__value": true},
      {"__name": "float", "__value": 3.0},
      {"__name": "half", "__value": 2.5},
      {"__name": "huge", "__value": 18446744073709551615},
      {"__name": "text", "__value": "12"},
      {"__name": "word", "__value": "Yes"},
      {"__name": "null", "__value": null},
      {"__name": "object", "__value": {"a": 1}},
      {"__name": "missing"}
    ]})";
  // The name asked for differs from the root's "root" and the load still succeeds: unlike XML,
  // this form does not search for the name.
  auto root = LoadFromText(kJson, "whatever", text);
  struct Case {
    const char* name;
    const char* asString;
    bool asBoolean;
    std::int64_t asInt64;
    double asDouble;
  };
  // "dflt", true and -1 are the defaults passed below. 3.0 counts as the integer 3, and 2.5 does
  // not. The huge number is 2^64 - 1, beyond int64, so it converts to text and double only. Null,
  // an object and a missing value all behave as no value.
  const Case cases[] = {
      {"int", "7", true, 7, 7},
      {"true", "true", true, -1, -1},
      {"float", "3", true, 3, 3},
      {"half", "2.5", true, -1, 2.5},
      {"huge", "18446744073709551615", true, -1, 18446744073709551615.0},
      {"text", "12", true, 12, 12},
      {"word", "Yes", true, -1, -1},
      {"null", "dflt", true, -1, -1},
      {"object", "dflt", true, -1, -1},
      {"missing", "dflt", true, -1, -1},
  };
  ASSERT_EQ(root->ChildCount(), static_cast<int>(std::size(cases)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const THierarchicStorage* node = root->GetChildByName(c.name);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetValueAsString("dflt"), c.asString);
    EXPECT_EQ(node->GetValueAsBoolean(true), c.asBoolean);
    EXPECT_EQ(node->GetValueAsInt64(-1), c.asInt64);
    EXPECT_EQ(node->GetValueAsDouble(-1), c.asDouble);
  }
}

TEST(JsonStorage, ReadingAndSavingAgainKeepsEachChildOnce) {
  THSJSON root("Root");
  THierarchicStorage* a = root.AddChild("A");
  a->AddChild("Inner")->SetValueAsString("x");
  root.AddChild("B")->SetValueAsInt32(2);
  const std::string first = SaveToText(root);
  auto loaded = LoadFromText(kJson, "Root", first);
  // The saved texts can be compared whole because this form already lowers the names on the first
  // save; a child stored twice by the load would show up here.
  EXPECT_EQ(SaveToText(*loaded), first);
  // Children added after a load land in the same array as the loaded ones.
  loaded->AddChild("C")->SetValueAsInt32(3);
  auto again = LoadFromText(kJson, "Root", SaveToText(*loaded));
  ASSERT_EQ(again->ChildCount(), 3);
  EXPECT_EQ(again->GetChildByIndex(0)->GetChildByIndex(0)->GetValueAsString(""), "x");
  EXPECT_EQ(again->GetChildByIndex(2)->GetValueAsInt32(0), 3);
}

TEST(JsonStorage, BlobMarkerIsNoNamedValue) {
  THSJSON root("Root");
  THierarchicStorage* node = root.AddChild("Blob");
  node->SetValueAsBlob(storage_test::PatternBytes(300));
  EXPECT_EQ(node->GetNamedValueCount(), 2);
  EXPECT_EQ(node->GetNamedValueName(0), "node_compression_type");
  EXPECT_EQ(node->GetNamedValueName(1), "node_uncompressed_size_bytes");
  // Two values are counted, so index 2 is out of range; the marker cannot be reached through it.
  EXPECT_THROW(node->GetNamedValueName(2), EStorageError);
  EXPECT_EQ(node->ValueType(), svtBlob);
  // Setting an integer removes the marker, but the two compression entries remain as named values.
  node->SetValueAsInt32(1);
  EXPECT_EQ(node->ValueType(), svtNone);
  EXPECT_EQ(node->GetNamedValueCount(), 2);
}

// A node's value and its children share the "__value" member. The first child replaces a value set
// before; once there are children, setting a value throws and leaves them untouched.
TEST(JsonStorage, NodesHoldAValueOrChildren) {
  THSJSON root("Root");
  THierarchicStorage* node = root.AddChild("Node");
  node->SetValueAsString("replaced by the first child");
  node->AddChild("Child")->SetValueAsInt32(1);
  EXPECT_EQ(node->GetValueAsString("none"), "none");
  EXPECT_EQ(node->GetChildByIndex(0)->GetValueAsInt32(0), 1);
  EXPECT_THROW(node->SetValueAsInt32(5), EStorageError);
  EXPECT_EQ(node->GetChildByIndex(0)->GetValueAsInt32(0), 1);
}

TEST(JsonStorage, TextThatIsNoJsonObjectIsRefused) {
  // Empty, unparsable, cut-off and non-object texts all end in the same message, with the
  // requested name in lower case.
  for (const char* text : {"", "not json", "[1, 2]", "5", "{\"__name\": "}) {
    SCOPED_TRACE(text);
    try {
      LoadFromText(kJson, "Lines", text);
      ADD_FAILURE();
    } catch (const EStorageError& error) {
      EXPECT_STREQ(error.what(), "Could not find node: lines");
    }
  }
  // Comments are accepted; elements that are no node objects are skipped.
  auto root = LoadFromText(kJson, "x", "// written by hand\n{\"__value\": [1, {\"__name\": \"n\", \"__value\": 2}]}");
  // The number 1 in the array is passed over without an error, which leaves the node "n".
  ASSERT_EQ(root->ChildCount(), 1);
  EXPECT_EQ(root->GetChildByIndex(0)->GetValueAsInt32(0), 2);
  // A root without "__name" has an empty name; the requested "x" is not filled in.
  EXPECT_EQ(root->Name(), "");
}

TEST(JsonStorage, DeepNestingIsRefused) {
  std::string deep;
  // Each round opens an object and an array, so 1500 nodes make 3000 levels of JSON. The error is
  // ECorruptStorage, not the "Could not find node" of text that does not parse.
  for (int i = 0; i < 1500; ++i) deep += "{\"__name\":\"n\",\"__value\":[";
  for (int i = 0; i < 1500; ++i) deep += "]}";
  EXPECT_THROW(LoadFromText(kJson, "n", deep), ECorruptStorage);
  // These arrays hang under a key that is no node member, so the depth limit has to hold for plain
  // JSON nesting too, not just for nested nodes.
  std::string arrays = "{\"x\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
  EXPECT_THROW(LoadFromText(kJson, "n", arrays), ECorruptStorage);
}

}  // namespace
}  // namespace vrk::objectmodel
