// The plain command editor and the registry forms make editors from.
#include "commands/gui/command_line_editor.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QTest>

#include <Qsci/qsciscintilla.h>

#include "commands/commands_errors.h"
#include "commands/gui/command_editors.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::commands::gui {
namespace {

using F = TCommandLineEditorFacility;

// The hidden toggles of these tests, answered from a set of names.
class TToggles {
 public:
  // The query installed here captures this object, so the object has to live until its destructor
  // puts another query in place. A name missing from the list answers false: an empty list
  // switches every toggle off, whatever the machine running the tests has set.
  explicit TToggles(std::vector<std::string> on) : FOn(std::move(on)) {
    runtime::SetHiddenToggleQuery(
        [this](std::string_view name) { return std::find(FOn.begin(), FOn.end(), name) != FOn.end(); });
  }
  // This installs the query over objectmodel::HiddenSettingEnabled rather than the one found by
  // the constructor. Two of these objects must therefore not overlap: the end of the inner one
  // would also end the answers of the outer one.
  ~TToggles() {
    runtime::SetHiddenToggleQuery([](std::string_view name) { return objectmodel::HiddenSettingEnabled(name); });
  }

 private:
  std::vector<std::string> FOn;
};

// Both blocks ask for the same features after a single registration, so the toggle has to be read
// when an editor is asked for, not when the classes are registered. The blocks end the first set
// of toggles before the second begins.
TEST(CommandLineEditor, TheHighlightingEditorIsChosenUnlessSwitchedOff) {
  RegisterStandardEditorClasses();
  QWidget parent;
  {
    const TToggles toggles({});
    TCommandLineEditor_Virtual* editor =
        GetEditorClass({F::clefMultiLine, F::clefEditable}, {F::clefHugeText}, {F::clefHighlighting})(&parent);
    EXPECT_NE(dynamic_cast<TScintillaCommandEditor*>(editor), nullptr);
    EXPECT_NE(dynamic_cast<TSingleLineCommandEditor*>(GetEditorClass({F::clefSingleLine}, {}, {})(&parent)), nullptr);
  }
  {
    const TToggles toggles({"CLE_NO_SCINTILLA"});
    TCommandLineEditor_Virtual* editor =
        GetEditorClass({F::clefMultiLine, F::clefEditable}, {F::clefHugeText}, {F::clefHighlighting})(&parent);
    EXPECT_NE(dynamic_cast<TPlainCommandLineEditor*>(editor), nullptr);
    // A feature in the first list is required and one in the third merely preferred. With the
    // toggle on, the request above falls back to the plain editor, while this one finds no class
    // and throws.
    EXPECT_THROW(GetEditorClass({F::clefHighlighting}, {}, {}), ECommandsError);
  }
}

TEST(CommandLineEditor, PlainEditorReportsChangesAndLeaving) {
  RegisterStandardEditorClasses();
  const TToggles toggles({"CLE_NO_SCINTILLA"});
  const TEditorFactory& factory =
      GetEditorClass({F::clefMultiLine, F::clefEditable}, {F::clefHugeText}, {F::clefHighlighting});
  QWidget parent;
  TCommandLineEditor_Virtual* editor = factory(&parent);
  ASSERT_NE(dynamic_cast<TPlainCommandLineEditor*>(editor), nullptr);
  int changes = 0, exits = 0;
  QObject::connect(editor, &TCommandLineEditor_Virtual::Changed, [&] { ++changes; });
  QObject::connect(editor, &TCommandLineEditor_Virtual::Exited, [&] { ++exits; });
  // The indentation and the trailing blank are there to show that the text comes back unchanged.
  editor->SetText("echo 1\n  echo 2 ");
  EXPECT_EQ(editor->Text(), "echo 1\n  echo 2 ");
  // How many signals one SetText sends is left open; the test asks for at least one.
  EXPECT_GE(changes, 1);
  editor->SetReadOnly(true);
  EXPECT_TRUE(editor->ReadOnly());
  EXPECT_TRUE(static_cast<TPlainCommandLineEditor*>(editor)->Edit()->isReadOnly());
  // Leaving the field is reported.
  auto* other = new QLineEdit(&parent);
  // Focus moves between widgets of a shown window, and the events are processed after each step so
  // that the editor really has the focus before it loses it. One departure must give exactly one
  // signal.
  parent.show();
  editor->setFocus();
  QApplication::processEvents();
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(exits, 1);
}

TEST(CommandLineEditor, ARegistryWithoutAFittingKindRaises) {
  RegisterStandardEditorClasses();
  EXPECT_THROW(GetEditorClass({F::clefMixedHighlighting}, {}, {}), ECommandsError);
  RegisterEditorClass({"Mixed", {F::clefMultiLine, F::clefMixedHighlighting}, {}},
                      [](QWidget* parent) { return new TPlainCommandLineEditor(parent); });
  EXPECT_NO_THROW(GetEditorClass({F::clefMixedHighlighting}, {}, {}));
  // The registry outlives the test, so the extra class is taken out again by its name; left in, it
  // would satisfy requests in later tests that expect a throw.
  UnregisterEditorClass("Mixed");
  EXPECT_THROW(GetEditorClass({F::clefMixedHighlighting}, {}, {}), ECommandsError);
}

TEST(CommandLineEditor, TypedCommandsAreColouredByTokenKind) {
  QWidget parent;
  auto* editor = new TScintillaCommandEditor(&parent);
  parent.resize(600, 200);
  parent.show();
  editor->setFocus();
  int changes = 0;
  QObject::connect(editor, &TCommandLineEditor_Virtual::Changed, [&] { ++changes; });
  // The accented letter takes two bytes, so from there on byte offsets and character counts
  // differ. A lexer that styled by character would be one off for everything after it.
  const std::string text = "set Plot_1.DrawLegend False # \xc3\xa9\n@py:run x\nzoom Plot_1 (-1.5, 2) 'ab' := while";
  QTest::keyClicks(editor->Edit(), "set Plot_1.DrawLegend False # ");
  // keyClicks types ASCII only: the accented letter comes as a key of its own.
  QTest::sendKeyEvent(QTest::Click, editor->Edit(), Qt::Key_Eacute, QString::fromUtf8("\xc3\xa9"), Qt::NoModifier);
  QTest::keyClick(editor->Edit(), Qt::Key_Return);
  QTest::keyClicks(editor->Edit(), QString::fromUtf8("@py:run x"));
  QTest::keyClick(editor->Edit(), Qt::Key_Return);
  QTest::keyClicks(editor->Edit(), QString::fromUtf8("zoom Plot_1 (-1.5, 2) 'ab' := while"));
  ASSERT_EQ(editor->Text().toStdString(), text);
  // The count is compared with the characters of the text, not its bytes, as the accented letter
  // is one key but two bytes.
  EXPECT_GE(changes, static_cast<int>(editor->Text().size()));  // one change a key
  // A tokenizer over the same text serves as the reference: each byte of a token must carry the
  // style of its kind, and each byte between tokens the default style.
  const TVrkTokenizer tokenizer(text);
  ASSERT_FALSE(tokenizer.HasError());
  // The end of the last token compared so far; the bytes from here to the next token are the gap.
  std::size_t checked = 0;
  for (const TVrkToken& token : tokenizer.Tokens()) {
    for (std::size_t byte = checked; byte < token.ByteOffset(); ++byte)
      EXPECT_EQ(editor->StyleAt(static_cast<int>(byte)), TCommandLexer::sDefault) << byte;
    for (std::size_t byte = token.ByteOffset(); byte < token.ByteOffset() + token.ByteLength(); ++byte)
      EXPECT_EQ(editor->StyleAt(static_cast<int>(byte)), TCommandLexer::StyleOfKind(token.Kind()))
          << tokenizer.TokenText(token) << " at " << byte;
    checked = token.ByteOffset() + token.ByteLength();
  }
  // The loop takes its expected styles from StyleOfKind itself, so one mapping is pinned here
  // independently of it.
  EXPECT_EQ(TCommandLexer::StyleOfKind(TTokenKind::tkKeyword), TCommandLexer::sKeyword);
  // An unclosed text takes the text style to the end, a bad character the
  // error style.
  editor->SetText("set x \"open");
  // In this text "x" is byte 4, the opening quote byte 6 and the last letter byte 10.
  EXPECT_EQ(editor->StyleAt(4), TCommandLexer::sIdentifier);
  EXPECT_EQ(editor->StyleAt(6), TCommandLexer::sText);
  EXPECT_EQ(editor->StyleAt(10), TCommandLexer::sText);
  editor->SetText("set $ x");
  // The bad character is byte 4 and the "x" byte 6, so the error style has to go on after the
  // character that caused it.
  EXPECT_EQ(editor->StyleAt(4), TCommandLexer::sError);
  EXPECT_EQ(editor->StyleAt(6), TCommandLexer::sError);
  // An error position (code points from 1) selects the rest of its line.
  editor->SetText(QString::fromUtf8("\xc3\xa9 x\nrename Plot_1 1st\nnext"));
  // The first line holds three code points and a line break, so position 5 is the "r" of "rename",
  // although it is byte 6 counted from 1. The selection stops before the line break and leaves out
  // the third line.
  editor->MarkErrorPosition(5);
  EXPECT_EQ(editor->Edit()->selectedText().toStdString(), "rename Plot_1 1st");
}

}  // namespace
}  // namespace vrk::commands::gui
