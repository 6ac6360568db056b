// The macro library: its file, its change handling and the menu entries.
#include "app/command_macros.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "objectmodel/object_manager.h"
#include "test_support/file_size_limit.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::app {
namespace {

// Exercises a macro list and the manager built over it against a real folder, then looks at the
// XML file written and at a stub that counts menu rebuilds. In the fixture's tests the list is
// made first and the manager second; edits of the list or of a macro are then expected on disk
// with no explicit save call. Reading back means building another manager over an empty list with
// the base name of an existing file. The two menu tests at the end need neither folder nor
// manager.
class TRecordingMenus : public IMacroMenus {
 public:
  void RebuildMenus() override { ++Rebuilds; }
  int Rebuilds = 0;
};

class CommandMacrosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder = std::filesystem::path(::testing::TempDir()) / "macros";
    // The fixture's tests share this one folder, so files left by an earlier test would be loaded
    // by a manager or counted by the directory check.
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
  }
  objectmodel::TVrkOwned<TVrkCommandMacroList> NewList() { return objectmodel::VrkNew<TVrkCommandMacroList>(nullptr); }
  TVrkCommandMacro* AddMacro(TVrkCommandMacroList& list, const std::string& description, const std::string& code) {
    auto macro = objectmodel::VrkNew<TVrkCommandMacro>(list.ObjectManager());
    // Both texts are set before Add, so the first file written after the add already holds the
    // complete macro.
    macro->SetDescription(description);
    macro->SetCode(code);
    // release() gives up ownership here before the list gets the pointer; the caller receives the
    // same pointer for later edits and must not delete it.
    TVrkCommandMacro* raw = macro.release();
    list.Add(raw);
    return raw;
  }
  // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string,
  // not an error.
  std::string FileText(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  std::filesystem::path FFolder;
};

TEST_F(CommandMacrosTest, EveryChangeWritesTheLibraryAndRebuildsTheMenus) {
  auto list = NewList();
  TRecordingMenus menus;
  TCommandMacrosManager manager(list.get(), FFolder.string(), "CommandMacros", &menus);
  EXPECT_EQ(manager.MacrosFileName(), (FFolder / "CommandMacros.xml").string());
  EXPECT_FALSE(std::filesystem::exists(manager.MacrosFileName())) << "no library yet, nothing written";
  // Building the manager may already rebuild the menus, so the add is measured against this count
  // and not against zero.
  const int before = menus.Rebuilds;
  TVrkCommandMacro* macro = AddMacro(*list, "Mesh info", "echo 1");
  EXPECT_GT(menus.Rebuilds, before);
  ASSERT_TRUE(std::filesystem::exists(manager.MacrosFileName()));
  macro->SetDescription("Mesh info 2");
  // The longer text is searched for, because "Mesh info" alone would also match the file written
  // by the add.
  EXPECT_NE(FileText(manager.MacrosFileName()).find("Mesh info 2"), std::string::npos)
      << "a change of one macro rewrites the file";
  // The line break, the indent and the trailing blank would be lost if the loader trimmed or
  // joined XML text.
  macro->SetCode("echo 2\n  echo 3 ");

  // A second manager reads it back without writing.
  auto loaded = NewList();
  // Taken before the second manager exists: if adding the loaded macros triggered a save, this
  // time would move.
  const auto written = std::filesystem::last_write_time(manager.MacrosFileName());
  TRecordingMenus loadedMenus;
  // The trailing slash is deliberate: the folder works with or without one.
  TCommandMacrosManager reader(loaded.get(), FFolder.string() + "/", "CommandMacros", &loadedMenus);
  ASSERT_EQ(loaded->Count(), 1);
  EXPECT_EQ(loaded->GetMacro(0)->Description(), "Mesh info 2");
  EXPECT_EQ(loaded->GetMacro(0)->Code(), "echo 2\n  echo 3 ");
  EXPECT_EQ(std::filesystem::last_write_time(manager.MacrosFileName()), written);
  EXPECT_GE(loadedMenus.Rebuilds, 1);
}

// Python's ElementTree reads our library, and a library it writes loads.
TEST_F(CommandMacrosTest, LibraryRoundTripsThroughPythonsElementTree) {
  auto list = NewList();
  {
    TCommandMacrosManager manager(list.get(), FFolder.string(), "Ours", nullptr);
    AddMacro(*list, "First", "a = 1");
    // The characters < and & must be escaped in XML, so this code fails to survive a plain copy
    // into the file.
    AddMacro(*list, "Second", "b <= 2 & \"x\"");
  }
  const std::string ours = (FFolder / "Ours.xml").string();
  const std::string theirs = (FFolder / "Theirs.xml").string();
  // Read ours, check both codes, rewrite it with a third macro (a copy of
  // the second's element) through ElementTree.
  const auto checked = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET, copy\n"
      "tree = ET.parse('" +
      ours +
      "')\n"
      "macros = [e for e in tree.getroot().iter() if e.tag == 'CommandMacro']\n"
      "def prop(m, n):\n"
      "    return m.find(n.lower()).text or ''\n"
      "print(len(macros), int(prop(macros[0], 'Code') == 'a = 1'), int(prop(macros[1], 'Code') == 'b <= 2 & \"x\"'))\n"
      "third = copy.deepcopy(macros[1])\n"
      "third.find('description').text = 'Third'\n"
      "parent = [p for p in tree.getroot().iter() if macros[1] in list(p)][0]\n"
      "parent.append(third)\n"
      "tree.write('" +
      theirs + "', encoding='utf-8', xml_declaration=True)\n");
  if (!VRK_AVAILABLE(checked.has_value(), "python3")) return;
  ASSERT_EQ(checked->size(), 3u);
  EXPECT_EQ((*checked)[0], 2);
  EXPECT_EQ((*checked)[1], 1);
  EXPECT_EQ((*checked)[2], 1);
  auto loaded = NewList();
  TCommandMacrosManager reader(loaded.get(), FFolder.string(), "Theirs", nullptr);
  ASSERT_EQ(loaded->Count(), 3);
  EXPECT_EQ(loaded->GetMacro(2)->Description(), "Third");
  EXPECT_EQ(loaded->GetMacro(2)->Code(), "b <= 2 & \"x\"");
}

// A write that fails part-way (a file-size limit stops root too) leaves the
// previous library whole.
TEST_F(CommandMacrosTest, AFailedSaveLeavesTheOldLibrary) {
  auto list = NewList();
  TCommandMacrosManager manager(list.get(), FFolder.string(), "CommandMacros", nullptr);
  TVrkCommandMacro* macro = AddMacro(*list, "Kept", "echo kept");
  const std::string before = FileText(manager.MacrosFileName());
  {
    // The new code alone has 4096 characters, so a write held to 64 has to stop part-way.
    const test_support::TFileSizeLimit limit(64);
    ASSERT_TRUE(limit.Took());
    macro->SetCode(std::string(4096, 'x'));
  }
  EXPECT_EQ(FileText(manager.MacrosFileName()), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder), {}), 1) << "no temporary file left";
}

TEST(CommandMacroMenu, TheFirstNineMacrosGetShortcuts) {
  auto list = objectmodel::VrkNew<TVrkCommandMacroList>(nullptr);
  for (int i = 1; i <= 12; ++i) {
    auto macro = objectmodel::VrkNew<TVrkCommandMacro>(nullptr);
    macro->SetDescription("Macro " + std::to_string(i));
    list->Add(macro.release());
  }
  // Twelve macros cover both sides of the limit: index 8 gets digit 9, while index 9 gets 0,
  // meaning no shortcut.
  const auto entries = MacroMenuEntries(*list);
  ASSERT_EQ(entries.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(entries[i].MacroIndex, i);
    EXPECT_EQ(entries[i].ShortcutDigit, i < 9 ? i + 1 : 0);
    EXPECT_EQ(entries[i].Caption, "Macro " + std::to_string(i + 1));
  }
}

TEST(CommandMacroMenu, MovesWrapAndRemovalKeepsTheRow) {
  EXPECT_EQ(WrappedMoveIndex(0, -1, 3), 2);
  EXPECT_EQ(WrappedMoveIndex(2, +1, 3), 0);
  EXPECT_EQ(WrappedMoveIndex(1, -1, 3), 0);
  EXPECT_EQ(WrappedMoveIndex(1, +1, 3), 2);
  // The second argument is the count after the removal: row 1 with 3 left stays 1, row 3 with 3
  // left lies past the last index 2, and with none left there is no row.
  EXPECT_EQ(RowAfterRemoval(1, 3), 1);
  EXPECT_EQ(RowAfterRemoval(3, 3), 2) << "the last row removed: the new last";
  EXPECT_EQ(RowAfterRemoval(0, 0), std::nullopt);
}

}  // namespace
}  // namespace vrk::app
