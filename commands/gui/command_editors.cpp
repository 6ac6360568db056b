/*
 * Supplies a one-line and a highlighting command editor, each a thin widget around a Qt or
 * QScintilla control, and the lexer that colours the second. Changes in the inner control are
 * passed on as Changed, and an event filter on it turns loss of focus into Exited. The
 * highlighting editor works in UTF-8 byte offsets throughout: the lexer, the completions and the
 * error marking convert the text to a std::string and use its offsets as Scintilla positions. The
 * hidden toggles are asked at the moment of use, not stored.
 */
#include "commands/gui/command_editors.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

#include <Qsci/qsciscintilla.h>

#include "commands/command_history.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::commands::gui {

// The toggle is read on each call, so an editor that is already built keeps the fonts it was
// given. The style hint lets Qt fall back to another monospaced family when the named one is not
// installed.
QFont CommandEditorFont() {
  QFont font(runtime::IsHiddenToggleOn("FORMAT_DISABLED") ? "Liberation Mono" : "DejaVu Sans Mono");
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(10);
  return font;
}

bool ScintillaEditorUsable() { return !runtime::IsHiddenToggleOn("CLE_NO_SCINTILLA"); }

// ---- lexer ----

TCommandLexer::TCommandLexer(QObject* parent) : QsciLexerCustom(parent) {}

// The empty string marks a number that is no style of this lexer. QScintilla relies on it when it
// enumerates styles, so a new style needs its own case here; sStyleCount itself ends in the
// default branch.
QString TCommandLexer::description(int style) const {
  switch (style) {
    case sDefault: return "Default";
    case sIdentifier: return "Identifier";
    case sKeyword: return "Keyword";
    case sNumber: return "Number";
    case sText: return "Text";
    case sComment: return "Comment";
    case sBracket: return "Bracket";
    case sOperator: return "Operator";
    case sExternalInterpreter: return "External interpreter";
    case sError: return "Error";
    default: return QString();
  }
}

QColor TCommandLexer::defaultColor(int style) const {
  switch (style) {
    case sIdentifier: return QColor(0, 0, 128);
    case sKeyword: return QColor(0, 0, 255);
    case sNumber: return QColor(128, 0, 128);
    case sText: return QColor(163, 21, 21);
    case sComment: return QColor(0, 128, 0);
    case sBracket: return QColor(64, 64, 64);
    case sOperator: return QColor(96, 96, 96);
    case sExternalInterpreter: return QColor(128, 64, 0);
    case sError: return QColor(255, 0, 0);
    default: return QColor(0, 0, 0);
  }
}

// Every style starts from the same monospaced font and differs only in weight, slant or underline.
QFont TCommandLexer::defaultFont(int style) const {
  QFont font = CommandEditorFont();
  if (style == sKeyword) font.setBold(true);
  if (style == sComment) font.setItalic(true);
  if (style == sError) font.setUnderline(true);
  return font;
}

// The switch has no default branch, so a compiler that checks enum switches can point out a new
// token kind; the return after it takes any value without a case.
TCommandLexer::TStyle TCommandLexer::StyleOfKind(TTokenKind kind) {
  switch (kind) {
    case TTokenKind::tkIdentifier: return sIdentifier;
    case TTokenKind::tkKeyword: return sKeyword;
    case TTokenKind::tkNumber: return sNumber;
    case TTokenKind::tkText: return sText;
    case TTokenKind::tkComment: return sComment;
    case TTokenKind::tkOperandBracket: return sBracket;
    case TTokenKind::tkOperator: return sOperator;
    case TTokenKind::tkExternalInterpreter: return sExternalInterpreter;
  }
  return sDefault;
}

// Colours the bytes from the first line's start up to "end" in one forward pass. Gaps between
// tokens get the default style. For "ab  12" with tokens at 0 and 4, each two bytes long, the runs
// are 2 bytes of the first kind, 2 default and 2 of the second kind.
void TCommandLexer::styleText(int start, int end) {
  QsciScintilla* scintilla = editor();
  if (scintilla == nullptr || end <= start) return;
  // "start" may lie in the middle of a line, even inside a token. Going back to the start of the
  // line gives the tokenizer whole tokens at the front of the range.
  const int line = static_cast<int>(scintilla->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
  const int from = static_cast<int>(scintilla->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
  const std::string text = scintilla->text(from, end).toStdString();
  const TVrkTokenizer tokenizer(text, true);
  // Styling must begin at "from", not "start", because token offsets count from the first byte of
  // the text fetched above.
  startStyling(from);
  std::size_t styled = 0;
  // Extends the styled part up to an offset. Scintilla moves its own styling position on by each
  // length given, so "styled" must move with it; an offset already passed adds nothing and never
  // moves it back.
  const auto style = [&](std::size_t upTo, int kind) {
    if (upTo > styled) setStyling(static_cast<int>(upTo - styled), kind);
    styled = std::max(styled, upTo);
  };
  for (const TVrkToken& token : tokenizer.Tokens()) {
    style(token.ByteOffset(), sDefault);
    style(token.ByteOffset() + token.ByteLength(), StyleOfKind(token.Kind()));
  }
  // An error claims the rest of the range. For the text x "abc with the error at byte 2, that byte
  // is a quote, so bytes 2 to 5 take the text style; with any other character there they would
  // take the error style. An error at the very end reads no byte, hence the '\0'.
  if (tokenizer.HasError()) {
    const std::size_t errorAt = tokenizer.ByteOffsetOfPosition(tokenizer.ErrorPos());
    style(errorAt, sDefault);
    const char first = errorAt < text.size() ? text[errorAt] : '\0';
    style(text.size(), first == '"' || first == '\'' ? sText : sError);
  }
  // Covers what follows the last token, such as blanks or a line end. After an error nothing is
  // left and this does nothing.
  style(text.size(), sDefault);
}

// ---- single line ----

TSingleLineCommandEditor::TSingleLineCommandEditor(QWidget* parent)
    : TCommandLineEditor_Virtual(parent), FEdit(new QLineEdit(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FEdit);
  FEdit->setFont(CommandEditorFont());
  // Focus given to the wrapper goes to the inner field, so callers can use setFocus on any editor
  // kind.
  setFocusProxy(FEdit);
  // Focus events reach the inner field and not this widget, so Exited depends on this filter.
  FEdit->installEventFilter(this);
  connect(FEdit, &QLineEdit::textChanged, this, &TCommandLineEditor_Virtual::Changed);
}

QString TSingleLineCommandEditor::Text() const { return FEdit->text(); }
void TSingleLineCommandEditor::SetText(const QString& text) { FEdit->setText(text); }
bool TSingleLineCommandEditor::ReadOnly() const { return FEdit->isReadOnly(); }
void TSingleLineCommandEditor::SetReadOnly(bool value) { FEdit->setReadOnly(value); }
QString TSingleLineCommandEditor::PlaceholderText() const { return FEdit->placeholderText(); }
void TSingleLineCommandEditor::SetPlaceholderText(const QString& text) { FEdit->setPlaceholderText(text); }

// The event is only observed: it still goes on to the field, which needs it for its own handling
// of lost focus.
bool TSingleLineCommandEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEdit && event->type() == QEvent::FocusOut) emit Exited();
  return TCommandLineEditor_Virtual::eventFilter(watched, event);
}

// ---- highlighting ----

TScintillaCommandEditor::TScintillaCommandEditor(QWidget* parent)
    : TCommandLineEditor_Virtual(parent), FEdit(new QsciScintilla(this)), FLexer(new TCommandLexer(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FEdit);
  // Scintilla counts positions in bytes. In UTF-8 mode these equal the offsets in
  // Text().toStdString(), which styleText, InsertCompletion and MarkErrorPosition depend on.
  FEdit->setUtf8(true);
  // With a lexer set, the font of the text comes from TCommandLexer::defaultFont.
  FEdit->setLexer(FLexer);
  FEdit->setFont(CommandEditorFont());
  FEdit->setMarginsFont(CommandEditorFont());
  FEdit->setMarginLineNumbers(0, true);
  // The width is measured from the sample string, which gives room for line numbers of four
  // digits.
  FEdit->setMarginWidth(0, "0000");
  FEdit->setWrapMode(QsciScintilla::WrapNone);
  // A line typed here ends in a single "\n", the character by which DescribeErrorPosition counts
  // lines.
  FEdit->setEolMode(QsciScintilla::EolUnix);
  FEdit->setBraceMatching(QsciScintilla::SloppyBraceMatch);
  // The horizontal scroll range follows the longest line shown.
  FEdit->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1L);
  // Tracking only widens the range, which is why it starts from a width of 1.
  FEdit->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 1L);
  setFocusProxy(FEdit);
  FEdit->installEventFilter(this);
  connect(FEdit, &QsciScintilla::textChanged, this, &TCommandLineEditor_Virtual::Changed);
  // A user list only reports the chosen word and inserts nothing itself, so the replacement is
  // done here.
  connect(FEdit, &QsciScintilla::userListActivated, this, [this](int, const QString& word) { InsertCompletion(word); });
  // Offers completions while typing. The check for an active list keeps each further key from
  // opening the list anew over the one on display.
  connect(FEdit, &QsciScintilla::textChanged, this, [this] {
    if (!FCompletions || !runtime::IsHiddenToggleOn("ENABLE_AUTOCOMPLETE") || FEdit->isListActive()) return;
    const std::string text = FEdit->text().toStdString();
    const auto cursor = static_cast<std::size_t>(FEdit->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
    if (TAutoCompleter::WordBefore(text, cursor).size() >= 2) ShowCompletions();
  });
}

// Asks the completion source afresh with the whole text and the cursor as a byte offset. Without a
// source or without words it returns before the display is touched.
bool TScintillaCommandEditor::ShowCompletions() {
  if (!FCompletions) return false;
  const std::string text = FEdit->text().toStdString();
  const auto cursor = static_cast<std::size_t>(FEdit->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
  QStringList words;
  for (const std::string& word : FCompletions(text, cursor)) words << QString::fromStdString(word);
  if (words.isEmpty()) return false;
  // The list is shown in the order given, not re-sorted.
  FEdit->SendScintilla(QsciScintilla::SCI_AUTOCSETORDER, 1L);
  FEdit->showUserList(1, words);
  return true;
}

// The word is measured again now, not when the list was opened, since more of it may have been
// typed meanwhile. With "he" before the cursor at byte 2, bytes 0 to 2 are selected and replaced
// by "help"; with no word there, the selection is empty and the text is inserted.
void TScintillaCommandEditor::InsertCompletion(const QString& word) {
  const std::string text = FEdit->text().toStdString();
  const auto cursor = static_cast<std::size_t>(FEdit->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
  const std::size_t length = TAutoCompleter::WordBefore(text, cursor).size();
  FEdit->SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(cursor - length),
                       static_cast<long>(cursor));
  FEdit->replaceSelectedText(word);
}

QString TScintillaCommandEditor::Text() const { return FEdit->text(); }
void TScintillaCommandEditor::SetText(const QString& text) { FEdit->setText(text); }

QString TScintillaCommandEditor::PlaceholderText() const {
  return FPlaceholder != nullptr ? FPlaceholder->text() : QString();
}

// The label is made on the first call only; later calls change its text and update it.
void TScintillaCommandEditor::SetPlaceholderText(const QString& text) {
  if (FPlaceholder == nullptr) {
    FPlaceholder = new QLabel(FEdit->viewport());
    FPlaceholder->setObjectName("lblPlaceholder");
    // Clicks pass through the label, so the editor below still takes the cursor and focus.
    FPlaceholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    FPlaceholder->setFont(CommandEditorFont());
    // Grey: the text colour half way to the background, as Qt's own edits
    // draw their hints.
    QPalette palette = FPlaceholder->palette();
    // This "text" hides the parameter until the end of the block; the setText call further down
    // uses the parameter again.
    const QColor text = palette.color(QPalette::Text);
    const QColor paper = palette.color(QPalette::Base);
    // Works per colour channel: black text (0) on white paper (255) gives 127.
    const auto half = [](int a, int b) { return (a + b) / 2; };
    const QColor grey(half(text.red(), paper.red()), half(text.green(), paper.green()),
                      half(text.blue(), paper.blue()));
    // A label over a viewport may take the viewport's text role: both roles.
    palette.setColor(QPalette::WindowText, grey);
    palette.setColor(QPalette::Text, grey);
    FPlaceholder->setPalette(palette);
    FPlaceholder->setForegroundRole(QPalette::WindowText);
    // Connected inside the creation branch so that there is one connection, however often the hint
    // is changed.
    connect(FEdit, &QsciScintilla::textChanged, this, [this] { UpdatePlaceholder(); });
  }
  FPlaceholder->setText(text);
  UpdatePlaceholder();
}

// Places the hint and decides whether it is seen; runs after each change of the text or of the
// hint.
void TScintillaCommandEditor::UpdatePlaceholder() {
  if (FPlaceholder == nullptr) return;
  // At the first line's text, right of the margins.
  long left = FEdit->SendScintilla(QsciScintilla::SCI_GETMARGINLEFT);
  const long margins = FEdit->SendScintilla(QsciScintilla::SCI_GETMARGINS);
  for (long margin = 0; margin < margins; ++margin)
    left += FEdit->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, static_cast<unsigned long>(margin));
  const long lineHeight = FEdit->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0UL);
  FPlaceholder->adjustSize();
  // Centres a hint that is lower than the line: 16 pixels in a line of 20 start at 2. A taller
  // one, such as a hint of several lines, gives a negative difference, which is raised to 0 so
  // that it starts at the top.
  FPlaceholder->move(static_cast<int>(left), std::max(0, static_cast<int>(lineHeight) - FPlaceholder->height()) / 2);
  FPlaceholder->setVisible(!FPlaceholder->text().isEmpty() && FEdit->length() == 0);
}
bool TScintillaCommandEditor::ReadOnly() const { return FEdit->isReadOnly(); }
void TScintillaCommandEditor::SetReadOnly(bool value) { FEdit->setReadOnly(value); }

int TScintillaCommandEditor::StyleAt(int bytePosition) {
  // Scintilla styles text lazily, as it is needed for display, so a part not yet shown could
  // otherwise report a stale style.
  FEdit->SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
  return static_cast<int>(
      FEdit->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(bytePosition)));
}

void TScintillaCommandEditor::MarkErrorPosition(int position) {
  const std::string text = FEdit->text().toStdString();
  const TVrkTokenizer positions(text);
  // Code points and bytes differ as soon as the text is not plain ASCII: position 3 in "é x" is
  // byte 3, because "é" takes two bytes.
  const long start = static_cast<long>(positions.ByteOffsetOfPosition(position));
  const long line = FEdit->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
  // This position lies before the line-end characters, so typing over the selection does not join
  // the line with the next one.
  const long lineEnd = FEdit->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
  FEdit->SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(start), lineEnd);
  FEdit->setFocus();
}

// Handles keys before the Scintilla sees them; returning true keeps an event from it.
bool TScintillaCommandEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEdit && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers must match exactly, so Ctrl+Shift+Space is left to the editor. The key is
    // consumed even when there is nothing to offer.
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
      ShowCompletions();
      return true;
    }
    // Escape closes the list of completions; without one it is the
    // window's key (a dialog closes), which the editor leaves to its
    // parents.
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !FEdit->isListActive()) {
      // Qt hands a key event that stays ignored to the parent widget, so both steps are needed:
      // ignore sends it upwards, true keeps it from the Scintilla.
      event->ignore();
      return true;
    }
  }
  // Focus lost while the list of completions is open does not count as leaving the editor.
  if (watched == FEdit && event->type() == QEvent::FocusOut && !FEdit->isListActive()) emit Exited();
  return TCommandLineEditor_Virtual::eventFilter(watched, event);
}

}  // namespace vrk::commands::gui
