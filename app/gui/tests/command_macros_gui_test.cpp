// The macros menu and the "Macros library" form.
#include <gtest/gtest.h>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_errors.h"
#include "app/gui/command_macros_form.h"
#include "app/gui/command_macros_menu.h"
#include "commands/gui/command_line_editor.h"
#include "runtime/message_box.h"

namespace vrk::app::gui {
namespace {

// Drives the macros menu and the library form against one in-memory macro list, with no main
// window. Each test starts from an empty list and a removed folder; the menu and the form work on
// that shared list, so a form action is checked both in FList and in the widgets. The test that
// edits a macro first builds a manager on the same list and folder, then finds the edit in the
// manager's file.
class MacrosGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    commands::gui::RegisterStandardEditorClasses();
    FFolder = std::filesystem::path(::testing::TempDir()) / "macros_gui";
    // A file left by an earlier run could satisfy the text search in the macros file. Removing a
    // folder that does not exist is no error.
    std::filesystem::remove_all(FFolder);
    FList = objectmodel::VrkNew<TVrkCommandMacroList>(nullptr);
  }
  // Numbers start at 1 while list indexes start at 0, so in an empty list "Macro 3" lands at index
  // 2. A second call would repeat the same names.
  void AddMacros(int count) {
    for (int i = 1; i <= count; ++i) {
      auto macro = objectmodel::VrkNew<TVrkCommandMacro>(nullptr);
      macro->SetDescription("Macro " + std::to_string(i));
      macro->SetCode("code " + std::to_string(i));
      FList->Add(macro.release());
    }
  }
  std::vector<std::string> Descriptions() const {
    std::vector<std::string> result;
    for (int i = 0; i < FList->Count(); ++i) result.push_back(FList->GetMacro(i)->Description());
    return result;
  }
  std::filesystem::path FFolder;
  // Managers and forms get this as a raw pointer. They are locals of the test bodies, so they are
  // destroyed before the fixture releases the list.
  objectmodel::TVrkOwned<TVrkCommandMacroList> FList;
};

TEST_F(MacrosGuiTest, MenuListsTheMacrosWithShortcutsAndRunsThem) {
  TCommandMacrosManager manager(FList.get(), FFolder.string(), "CommandMacros", nullptr);
  TCommandMacrosMenuManager menus(manager);
  QMenu menu;
  std::vector<std::pair<std::string, std::string>> runs;
  menus.AddMenuItem(&menu,
                    [&](const std::string& code, const std::string& selection) { runs.emplace_back(code, selection); });
  ASSERT_EQ(menu.actions().size(), 1) << "an empty library: only the manage item, no separator";
  EXPECT_EQ(menu.actions()[0]->text(), "&Manage macro library...");

  // The macros arrive after the menu was filled, so this also checks that the menu follows the
  // list without a second AddMenuItem.
  AddMacros(12);
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), 14);
  EXPECT_TRUE(actions[1]->isSeparator());
  for (int i = 0; i < 12; ++i) {
    QAction* item = actions[2 + i];
    EXPECT_EQ(item->text().toStdString(), "Macro " + std::to_string(i + 1));
    // Index 0 expects Ctrl+Shift+Alt+1 and index 8 the digit 9. From index 9 on no single digit
    // key is left, so the expected shortcut is empty.
    const QKeySequence expected =
        i < 9 ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key(Qt::Key_1 + i)) : QKeySequence();
    EXPECT_EQ(item->shortcut(), expected) << i;
  }
  manager.SetOnGetSelectionText([] { return std::string("selected"); });
  // Two entries precede the macros, so action 4 is list index 2, which holds "code 3".
  actions[4]->trigger();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (std::pair<std::string, std::string>{"code 3", "selected"}));

  // A menu nobody registered.
  QMenu other;
  QAction* stray = other.addAction("stray");
  stray->setData(0);
  try {
    menus.MacroMenuItemClick(stray);
    FAIL() << "no error";
  } catch (const EAppError& error) {
    EXPECT_STREQ(error.what(), "Did not find parent menu item!");
  }
}

TEST_F(MacrosGuiTest, FormAddsEditsAndWritesEveryKeystroke) {
  EXPECT_THROW(TfrmCommandMacrosManager(nullptr, nullptr), EAppError);
  TCommandMacrosManager manager(FList.get(), FFolder.string(), "CommandMacros", nullptr);
  TfrmCommandMacrosManager form(nullptr, FList.get());
  EXPECT_EQ(form.windowTitle(), "Macros library");
  EXPECT_FALSE(form.edDescription()->isEnabled());
  EXPECT_FALSE(form.actDelete()->isEnabled());
  EXPECT_TRUE(form.actAdd()->isEnabled());

  form.actAddExecute();
  ASSERT_EQ(FList->Count(), 1);
  EXPECT_EQ(form.SelectedMacro(), FList->GetMacro(0));
  EXPECT_EQ(FList->GetMacro(0)->Description(), "Description");
  // The new macro's code is empty; the editor shows the hint instead.
  EXPECT_EQ(FList->GetMacro(0)->Code(), "");
  EXPECT_EQ(form.CommandsEditor()->Text(), "");
  EXPECT_EQ(form.CommandsEditor()->PlaceholderText(), "# Your macro code here");
  EXPECT_EQ(form.lvMacros()->topLevelItem(0)->text(1), "1");
  EXPECT_FALSE(form.actMoveUp()->isEnabled()) << "one macro cannot move";

  // Typing into the description: each change is stored trimmed and written.
  form.edDescription()->setText("  Show phases ");
  // The form is never shown, so no focus change would end the edit; the handler is called
  // directly.
  form.edDescriptionExit();
  EXPECT_EQ(FList->GetMacro(0)->Description(), "Show phases");
  EXPECT_EQ(form.lvMacros()->topLevelItem(0)->text(0), "Show phases");
  // Read while the form is still open, so the text cannot come from a save on closing.
  std::ifstream file(manager.MacrosFileName());
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("Show phases"), std::string::npos);
  form.CommandsEditor()->SetText("  phases\n");
  form.HandleMacroChange();
  EXPECT_EQ(FList->GetMacro(0)->Code(), "  phases\n") << "code is kept as typed";
}

TEST_F(MacrosGuiTest, FormMovesWrapAndRemovalSelectsTheSameOrLastRow) {
  AddMacros(3);
  TfrmCommandMacrosManager form(nullptr, FList.get());
  form.lvMacros()->topLevelItem(0)->setSelected(true);
  ASSERT_EQ(form.SelectedMacro(), FList->GetMacro(0));
  EXPECT_TRUE(form.actMoveUp()->isEnabled());
  // Moving the first row up wraps it to the end and shifts the others: 1,2,3 becomes 2,3,1, where
  // a swap of the ends would give 3,2,1.
  form.MoveSelectedMacro(-1);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Macro 2", "Macro 3", "Macro 1"}));
  EXPECT_EQ(form.SelectedMacro()->Description(), "Macro 1");
  form.MoveSelectedMacro(+1);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Macro 1", "Macro 2", "Macro 3"}));
  EXPECT_EQ(form.lvMacros()->topLevelItem(0)->text(0), "Macro 1");
  EXPECT_EQ(form.lvMacros()->topLevelItem(2)->text(1), "3");

  runtime::TMessageBoxRecorder boxes;
  // The queued "no" answers only the first question; the later deletions get DefaultAnswer.
  boxes.QueueAnswer(runtime::IDNO);
  form.lvMacros()->clearSelection();
  form.lvMacros()->topLevelItem(2)->setSelected(true);
  form.actDeleteExecute();
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Caption, "Confirm delete");
  EXPECT_EQ(boxes.Entries()[0].Text, "Are you sure you want to delete \"Macro 3\"?\nThis action cannot be undone.");
  EXPECT_EQ(FList->Count(), 3) << "answered no";
  boxes.DefaultAnswer = runtime::IDYES;
  form.actDeleteExecute();
  ASSERT_EQ(FList->Count(), 2);
  EXPECT_EQ(form.SelectedMacro()->Description(), "Macro 2") << "the last row removed: the new last one";
  form.lvMacros()->clearSelection();
  form.lvMacros()->topLevelItem(0)->setSelected(true);
  form.actDeleteExecute();
  EXPECT_EQ(form.SelectedMacro()->Description(), "Macro 2") << "the same row";
  // No row is selected here by hand: the deletion acts on the selection that the previous one
  // left.
  form.actDeleteExecute();
  EXPECT_EQ(FList->Count(), 0);
  EXPECT_EQ(form.SelectedMacro(), nullptr);
  EXPECT_FALSE(form.edDescription()->isEnabled());
  EXPECT_TRUE(form.edDescription()->text().isEmpty());
}

}  // namespace
}  // namespace vrk::app::gui
