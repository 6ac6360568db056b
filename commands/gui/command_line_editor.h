#pragma once
// Command editors: the widget kinds in which command text is written, and
// their registry. A form asks GetEditorClass for the best usable kind with
// the facilities it needs (see commands/editor_classes.h) and makes one
// with the answered factory. RegisterStandardEditorClasses registers the
// editors of this library (command_editors.h has the single-line and the
// highlighting one).

#include <QWidget>

#include <functional>
#include <string>

#include "commands/editor_classes.h"

class QPlainTextEdit;

namespace vrk::commands::gui {

// The part of an editor that forms use: its text, whether it may be
// edited, a grey hint shown while it is empty (no text of its own: what the
// user types is the whole text), and two notifications: the text changed,
// focus left the editor.
class TCommandLineEditor_Virtual : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  virtual bool ReadOnly() const = 0;
  virtual void SetReadOnly(bool value) = 0;
  virtual QString PlaceholderText() const = 0;
  virtual void SetPlaceholderText(const QString& text) = 0;

 signals:
  void Changed();
  void Exited();
};

using TEditorFactory = std::function<TCommandLineEditor_Virtual*(QWidget* parent)>;

// Registers an editor kind under a unique name (a second registration of
// the name replaces the first, keeping its place in the order).
void RegisterEditorClass(const TEditorClassInfo& info, TEditorFactory factory);
void UnregisterEditorClass(const std::string& name);
// The factory of the chosen kind (ChooseEditorClass over the registered
// kinds in registration order); raises as ChooseEditorClass does.
const TEditorFactory& GetEditorClass(const TCommandLineEditorFacilities& required,
                                     const TCommandLineEditorFacilities& firstPreferred,
                                     const TCommandLineEditorFacilities& secondPreferred);

// A multi-line field without highlighting; handles large texts well.
class TPlainCommandLineEditor : public TCommandLineEditor_Virtual {
  Q_OBJECT

 public:
  explicit TPlainCommandLineEditor(QWidget* parent = nullptr);
  QString Text() const override;
  void SetText(const QString& text) override;
  bool ReadOnly() const override;
  void SetReadOnly(bool value) override;
  QString PlaceholderText() const override;
  void SetPlaceholderText(const QString& text) override;
  QPlainTextEdit* Edit() const { return FEdit; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit* FEdit;
};

// Registers "PlainText" (multi-line, editable, huge text), "SingleLine"
// (single line, editable) and "Scintilla" (multi-line, editable,
// highlighting, huge text; usable while "CLE_NO_SCINTILLA" is off), in this
// order; again, they keep their places.
void RegisterStandardEditorClasses();

}  // namespace vrk::commands::gui
