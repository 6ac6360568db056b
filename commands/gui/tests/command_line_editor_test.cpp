// The plain command editor and the registry forms make editors from.
#include "commands/gui/command_line_editor.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

#include "commands/commands_errors.h"

namespace vrk::commands::gui {
namespace {

using F = TCommandLineEditorFacility;

TEST(CommandLineEditor, PlainEditorIsChosenForMultiLineEditingAndReportsChanges) {
  RegisterStandardEditorClasses();
  const TEditorFactory& factory =
      GetEditorClass({F::clefMultiLine, F::clefEditable}, {F::clefHugeText}, {F::clefHighlighting});
  QWidget parent;
  TCommandLineEditor_Virtual* editor = factory(&parent);
  ASSERT_NE(dynamic_cast<TPlainCommandLineEditor*>(editor), nullptr);
  int changes = 0, exits = 0;
  QObject::connect(editor, &TCommandLineEditor_Virtual::Changed, [&] { ++changes; });
  QObject::connect(editor, &TCommandLineEditor_Virtual::Exited, [&] { ++exits; });
  editor->SetText("echo 1\n  echo 2 ");
  EXPECT_EQ(editor->Text(), "echo 1\n  echo 2 ");
  EXPECT_GE(changes, 1);
  editor->SetReadOnly(true);
  EXPECT_TRUE(editor->ReadOnly());
  EXPECT_TRUE(static_cast<TPlainCommandLineEditor*>(editor)->Edit()->isReadOnly());
  // Leaving the field is reported.
  auto* other = new QLineEdit(&parent);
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
  UnregisterEditorClass("Mixed");
  EXPECT_THROW(GetEditorClass({F::clefMixedHighlighting}, {}, {}), ECommandsError);
}

}  // namespace
}  // namespace vrk::commands::gui
