#pragma once
// "Run commands": a window in which command text is written and run by an
// interpreter (the opened project's, answered anew for every run, so the
// window follows the active project). The editor is the best registered
// multi-line editor (highlighting preferred); Ctrl+Return runs the text,
// Ctrl+Space offers the completions of the word before the cursor (what
// may be typed there); the empty editor says so, and names "help". The
// feedback line shows "OK" (with the first line of what the commands
// answered) or the error with its line and column, and the cursor moves to
// it; the answers pane keeps every run, its text after "> " and then what
// it answered in full (or its error); the history lists the commands run,
// newest last, and a double click takes one back into the editor. A run
// that fails changes nothing (the interpreter rolls the failing command
// back).

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vrk::commands {
class TVrkInterpreter;
class TCommandHistory;
}  // namespace vrk::commands

namespace vrk::commands::gui {

class TCommandLineEditor_Virtual;

// "Line %d, column %d: %s" of a code-point position (from 1) in "text".
std::string DescribeErrorPosition(const std::string& text, int position, const std::string& message);

class TfrmRunCommands : public QDialog {
  Q_OBJECT

 public:
  // The interpreter of a run (nil: none, the run is refused); the history
  // to show (nil: none); the completions at a byte offset of a text.
  using TInterpreterSource = std::function<TVrkInterpreter*()>;
  using THistorySource = std::function<const TCommandHistory*()>;
  using TCompletionSource = std::function<std::vector<std::string>(const std::string& text, std::size_t cursor)>;

  TfrmRunCommands(QWidget* parent, TInterpreterSource interpreter, THistorySource history = {},
                  TCompletionSource completions = {});

  TCommandLineEditor_Virtual* Editor() const { return FEditor; }
  QLabel* Feedback() const { return FFeedback; }
  QListWidget* History() const { return FHistory; }
  QPlainTextEdit* Answers() const { return FAnswers; }
  QPushButton* RunButton() const { return FRun; }
  // Runs the editor's text; answers whether it succeeded.
  bool RunText();
  void RefreshHistory();

 signals:
  // After every run, with its outcome.
  void Ran(bool success);

 private:
  TInterpreterSource FInterpreter;
  THistorySource FHistorySource;
  TCommandLineEditor_Virtual* FEditor;
  QLabel* FFeedback;
  QListWidget* FHistory;
  QPlainTextEdit* FAnswers;
  QPushButton* FRun;
};

}  // namespace vrk::commands::gui
