#pragma once
// The command editors besides the plain one (command_line_editor.h):
//
//  * TSingleLineCommandEditor: one line (QLineEdit), editable.
//  * TScintillaCommandEditor: the highlighting editor (QScintilla):
//    multi-line, editable, coloured by token kind through TCommandLexer,
//    fit for huge texts. It is not used while the hidden toggle
//    "CLE_NO_SCINTILLA" is on.
//
// Both follow TCommandLineEditor_Virtual: Changed after every change of the
// text, Exited when the focus leaves. The font is a monospaced one: "DejaVu
// Sans Mono", or "Liberation Mono" while "FORMAT_DISABLED" is on.

#include <QFont>

#include <functional>
#include <string>
#include <vector>

#include <Qsci/qscilexercustom.h>

#include "commands/gui/command_line_editor.h"
#include "commands/tokenizer.h"

class QLabel;
class QLineEdit;
class QsciScintilla;

namespace vrk::commands::gui {

// The font of the command editors.
QFont CommandEditorFont();

// The completions of the word before a byte offset of a text.
using TCompletionSource = std::function<std::vector<std::string>(const std::string& text, std::size_t cursor)>;

// Colours command text by the kind of each token (tokenizer.h). Styling
// works line-wise: a range is tokenized from the start of its first line,
// so a text in three quotes that spans lines is coloured as text only from
// the line where it starts on; after an error the rest of the range takes
// the error style (a text that is not closed yet: the text style).
class TCommandLexer : public QsciLexerCustom {
  Q_OBJECT

 public:
  enum TStyle {
    sDefault = 0,
    sIdentifier,
    sKeyword,
    sNumber,
    sText,
    sComment,
    sBracket,
    sOperator,
    sExternalInterpreter,
    sError,
    sStyleCount
  };

  explicit TCommandLexer(QObject* parent = nullptr);
  const char* language() const override { return "Commands"; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  void styleText(int start, int end) override;

  static TStyle StyleOfKind(TTokenKind kind);
};

class TSingleLineCommandEditor : public TCommandLineEditor_Virtual {
  Q_OBJECT

 public:
  explicit TSingleLineCommandEditor(QWidget* parent = nullptr);
  QString Text() const override;
  void SetText(const QString& text) override;
  bool ReadOnly() const override;
  void SetReadOnly(bool value) override;
  QString PlaceholderText() const override;
  void SetPlaceholderText(const QString& text) override;
  QLineEdit* Edit() const { return FEdit; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* FEdit;
};

class TScintillaCommandEditor : public TCommandLineEditor_Virtual {
  Q_OBJECT

 public:
  explicit TScintillaCommandEditor(QWidget* parent = nullptr);
  QString Text() const override;
  void SetText(const QString& text) override;
  bool ReadOnly() const override;
  void SetReadOnly(bool value) override;
  // Drawn by a label over the editor's first line while the text is empty.
  QString PlaceholderText() const override;
  void SetPlaceholderText(const QString& text) override;
  QsciScintilla* Edit() const { return FEdit; }
  TCommandLexer* Lexer() const { return FLexer; }
  // The style at a byte position of the text (after styling it all).
  int StyleAt(int bytePosition);
  // Puts the cursor at a code-point position of the text (from 1), as the
  // interpreter's error positions count, and selects the rest of that line.
  void MarkErrorPosition(int position);
  // Where completions come from; Ctrl+Space shows them in a list (and, with
  // the hidden toggle "ENABLE_AUTOCOMPLETE", typing a word of two or more
  // characters does); choosing one replaces the word before the cursor.
  // Escape closes the list; without a list the editor leaves Escape to its
  // window (a dialog closes).
  void SetCompletionSource(TCompletionSource source) { FCompletions = std::move(source); }
  // Shows the completions of the word before the cursor; false when there
  // are none.
  bool ShowCompletions();
  // Replaces the word before the cursor with "word".
  void InsertCompletion(const QString& word);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdatePlaceholder();

  QsciScintilla* FEdit;
  TCommandLexer* FLexer;
  TCompletionSource FCompletions;
  QLabel* FPlaceholder = nullptr;
};

// Whether the highlighting editor may be used now ("CLE_NO_SCINTILLA" off).
bool ScintillaEditorUsable();

}  // namespace vrk::commands::gui
