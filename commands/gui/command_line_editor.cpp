/*
 * Keeps the process-wide list of editor kinds and implements the plain one. Each entry pairs a
 * description, used for choosing, with a factory that makes the widget.
 * RegisterStandardEditorClasses or other callers fill the list first; GetEditorClass then chooses
 * among the entries by their descriptions and answers the factory. The functions do no locking.
 */
#include "commands/gui/command_line_editor.h"

#include "commands/gui/command_editors.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vrk::commands::gui {

namespace {

struct TRegisteredEditor {
  TEditorClassInfo Info;
  TEditorFactory Factory;
};

// A static inside the function is built on the first call, so registering works even during the
// start-up of other static objects.
std::vector<TRegisteredEditor>& Registry() {
  static std::vector<TRegisteredEditor> registry;
  return registry;
}

}  // namespace

// A known name is overwritten in its slot, so the order that GetEditorClass passes on stays as it
// was.
void RegisterEditorClass(const TEditorClassInfo& info, TEditorFactory factory) {
  auto& registry = Registry();
  auto it = std::find_if(registry.begin(), registry.end(), [&](const auto& e) { return e.Info.Name == info.Name; });
  if (it != registry.end())
    *it = {info, std::move(factory)};
  else
    registry.push_back({info, std::move(factory)});
}

// An unknown name changes nothing.
void UnregisterEditorClass(const std::string& name) {
  auto& registry = Registry();
  std::erase_if(registry, [&](const auto& e) { return e.Info.Name == name; });
}

// The reference points into the registry: call or copy the factory before the next registration or
// removal, which may move, replace or destroy it.
const TEditorFactory& GetEditorClass(const TCommandLineEditorFacilities& required,
                                     const TCommandLineEditorFacilities& firstPreferred,
                                     const TCommandLineEditorFacilities& secondPreferred) {
  std::vector<TEditorClassInfo> infos;
  for (const auto& e : Registry()) infos.push_back(e.Info);
  // The infos were copied in registry order, so the chosen index fits both lists.
  return Registry()[ChooseEditorClass(infos, required, firstPreferred, secondPreferred)].Factory;
}

TPlainCommandLineEditor::TPlainCommandLineEditor(QWidget* parent)
    : TCommandLineEditor_Virtual(parent), FEdit(new QPlainTextEdit(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FEdit);
  FEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  setFocusProxy(FEdit);
  // The focus events go to the inner field, so Exited needs this filter.
  FEdit->installEventFilter(this);
  connect(FEdit, &QPlainTextEdit::textChanged, this, &TCommandLineEditor_Virtual::Changed);
}

QString TPlainCommandLineEditor::Text() const { return FEdit->toPlainText(); }
void TPlainCommandLineEditor::SetText(const QString& text) { FEdit->setPlainText(text); }
bool TPlainCommandLineEditor::ReadOnly() const { return FEdit->isReadOnly(); }
void TPlainCommandLineEditor::SetReadOnly(bool value) { FEdit->setReadOnly(value); }
QString TPlainCommandLineEditor::PlaceholderText() const { return FEdit->placeholderText(); }
void TPlainCommandLineEditor::SetPlaceholderText(const QString& text) { FEdit->setPlaceholderText(text); }

bool TPlainCommandLineEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEdit && event->type() == QEvent::FocusOut) emit Exited();
  return TCommandLineEditor_Virtual::eventFilter(watched, event);
}

// Must run before a form asks for an editor, since the registry starts empty.
void RegisterStandardEditorClasses() {
  using F = TCommandLineEditorFacility;
  RegisterEditorClass({"PlainText", {F::clefMultiLine, F::clefEditable, F::clefHugeText}, {}},
                      [](QWidget* parent) { return new TPlainCommandLineEditor(parent); });
  RegisterEditorClass({"SingleLine", {F::clefSingleLine, F::clefEditable}, {}},
                      [](QWidget* parent) { return new TSingleLineCommandEditor(parent); });
  // ScintillaEditorUsable is handed over as a function, not as its result, so a toggle changed
  // after registration can still count.
  RegisterEditorClass(
      {"Scintilla", {F::clefMultiLine, F::clefEditable, F::clefHighlighting, F::clefHugeText}, ScintillaEditorUsable},
      [](QWidget* parent) { return new TScintillaCommandEditor(parent); });
}

}  // namespace vrk::commands::gui
