/*
 * Builds the dialog in which commands are typed and run, with panes for answers and history. The
 * button and both shortcuts lead to RunText, which takes the editor's text, has the interpreter
 * run it, shows the outcome and then reloads the history. Interpreter and history are reached
 * through functions that are called at each use, and either may yield nothing. The editor comes
 * from the registry, so the editor kinds must be registered before the dialog is made.
 */
#include "commands/gui/run_commands_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include "commands/command_history.h"
#include "commands/gui/command_editors.h"
#include "commands/gui/command_line_editor.h"
#include "commands/interpreter.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::commands::gui {

namespace {

QString TrRun(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

}  // namespace

std::string DescribeErrorPosition(const std::string& text, int position, const std::string& message) {
  const TVrkTokenizer positions(text);
  const std::size_t byte = positions.ByteOffsetOfPosition(position);
  int line = 1;
  std::size_t lineStart = 0;
  // Only newlines before the position count, so a position on a newline still belongs to the line
  // it ends. The second bound keeps the scan within the text.
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  // The column counts code points of the line up to the position.
  const int column = position - TVrkTokenizer(text.substr(0, lineStart)).Length();
  return runtime::FormatDot(runtime::TranslateUiText("Line %d, column %d: %s"), {line, column, message});
}

TfrmRunCommands::TfrmRunCommands(QWidget* parent, TInterpreterSource interpreter, THistorySource history,
                                 TCompletionSource completions)
    : QDialog(parent), FInterpreter(std::move(interpreter)), FHistorySource(std::move(history)) {
  setObjectName("frmRunCommands");
  setWindowTitle(TrRun("Run commands"));
  setModal(false);
  resize(720, 480);
  using F = TCommandLineEditorFacility;
  // Of the standard kinds, "PlainText" and "Scintilla" meet the two required facilities, and
  // highlighting tells them apart. The factory is called at once, while the reference to it is
  // valid.
  FEditor = GetEditorClass({F::clefMultiLine, F::clefEditable}, {F::clefHighlighting}, {F::clefHugeText})(this);
  FEditor->setObjectName("edCommands");
  // Completions are not part of the common editor interface, so the source goes only to the
  // highlighting kind; with another editor it stays unused.
  if (auto* scintilla = dynamic_cast<TScintillaCommandEditor*>(FEditor))
    scintilla->SetCompletionSource(std::move(completions));
  FEditor->SetPlaceholderText(TrRun("Type commands here and run them with Ctrl+Return;") + "\n" +
                              TrRun("\"help\" lists the commands and the objects.") + "\n" +
                              TrRun("Ctrl+Space offers what may be typed at the cursor."));
  FAnswers = new QPlainTextEdit(this);
  FAnswers->setObjectName("edAnswers");
  FAnswers->setReadOnly(true);
  FAnswers->setFont(CommandEditorFont());
  FAnswers->setLineWrapMode(QPlainTextEdit::NoWrap);
  FHistory = new QListWidget(this);
  FHistory->setObjectName("lvHistory");
  FHistory->setFont(CommandEditorFont());
  FFeedback = new QLabel(this);
  FFeedback->setObjectName("lblFeedback");
  FFeedback->setWordWrap(true);
  // Lets the user select and copy an error message.
  FFeedback->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FRun = new QPushButton(TrRun("&Run"), this);
  FRun->setObjectName("btnRun");
  FRun->setToolTip(TrRun("Run the commands (Ctrl+Return)"));
  auto* close = new QPushButton(TrRun("&Close"), this);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(FEditor);
  auto* answersPanel = new QWidget(splitter);
  auto* answersLayout = new QVBoxLayout(answersPanel);
  answersLayout->setContentsMargins(0, 0, 0, 0);
  answersLayout->addWidget(new QLabel(TrRun("Answers"), answersPanel));
  answersLayout->addWidget(FAnswers);
  splitter->addWidget(answersPanel);
  auto* historyPanel = new QWidget(splitter);
  auto* historyLayout = new QVBoxLayout(historyPanel);
  historyLayout->setContentsMargins(0, 0, 0, 0);
  historyLayout->addWidget(new QLabel(TrRun("History"), historyPanel));
  historyLayout->addWidget(FHistory);
  splitter->addWidget(historyPanel);
  // The indexes follow the order in which the panes were added: editor, answers, history. Spare
  // height is shared 3 : 2 : 1.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  splitter->setStretchFactor(2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FFeedback, 1);
  buttons->addWidget(FRun);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);

  connect(FRun, &QPushButton::clicked, this, [this] { RunText(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // Return on the main keys and Enter on the keypad are different keys to Qt, so each has its own
  // shortcut.
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, [this] { RunText(); });
  }
  // The entry replaces the whole text of the editor and is not run until the user asks for it.
  connect(FHistory, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    FEditor->SetText(item->text());
    FEditor->setFocus();
  });
  RefreshHistory();
}

// Runs the text in the editor and answers whether it succeeded. Without an interpreter it only
// gives feedback: nothing is added to the answers and Ran is not emitted.
bool TfrmRunCommands::RunText() {
  TVrkInterpreter* interpreter = FInterpreter ? FInterpreter() : nullptr;
  if (interpreter == nullptr) {
    FFeedback->setText(TrRun("No project is open: there is nothing to run the commands on."));
    return false;
  }
  // One copy serves the run, the error description and the log, so the error position is resolved
  // against the very text that was interpreted.
  const std::string text = FEditor->Text().toStdString();
  const bool success = interpreter->Interpret(text);
  QString answer;
  if (success) {
    // LastExtraInfo holds the answer after a success and the message after a failure. Line ends
    // are unified so that the first line, cut off below, carries no "\r".
    answer = QString::fromStdString(interpreter->LastExtraInfo()).replace("\r\n", "\n");
    QString feedback = TrRun("OK");
    if (!answer.isEmpty()) {
      // One line here; the whole answer in the pane below.
      const qsizetype lineEnd = answer.indexOf('\n');
      // An answer of "a\nb" gives the feedback "OK: a …", while "a" alone gives "OK: a".
      feedback += ": " + (lineEnd < 0 ? answer : answer.left(lineEnd) + QStringLiteral(" \u2026"));
    }
    // Done after the feedback is composed, which would otherwise read "OK: OK".
    if (answer.isEmpty()) answer = TrRun("OK");
    // Takes away the red that an earlier failure may have left.
    FFeedback->setStyleSheet(QString());
    FFeedback->setText(feedback);
  } else {
    answer =
        QString::fromStdString(DescribeErrorPosition(text, interpreter->LastErrorPos(), interpreter->LastExtraInfo()));
    FFeedback->setStyleSheet("color: #c00000");
    FFeedback->setText(answer);
    if (auto* scintilla = dynamic_cast<TScintillaCommandEditor*>(FEditor))
      scintilla->MarkErrorPosition(interpreter->LastErrorPos());
  }
  QString entry;
  // Each line gets its own mark: "a\nb" is logged as "> a" and "> b", followed by the answer.
  for (const QString& line : QString::fromStdString(text).split('\n')) entry += "> " + line + "\n";
  FAnswers->appendPlainText(entry + answer + "\n");
  FAnswers->moveCursor(QTextCursor::End);
  FAnswers->ensureCursorVisible();
  // The history is read again after the run, to pick up what the run may have added.
  RefreshHistory();
  // Emitted last, so receivers find the answers, feedback and history already up to date.
  emit Ran(success);
  return success;
}

// Rebuilds the list from scratch. Clearing comes first, so a missing history leaves an empty list
// and not old entries.
void TfrmRunCommands::RefreshHistory() {
  FHistory->clear();
  const TCommandHistory* history = FHistorySource ? FHistorySource() : nullptr;
  if (history == nullptr) return;
  for (const std::string& text : history->Texts()) FHistory->addItem(QString::fromStdString(text));
  FHistory->scrollToBottom();
}

}  // namespace vrk::commands::gui
