/*
 * Replaces the visible texts of an object and of its descendants by their translations. The tree
 * is walked once, and each object is tested against the Qt types that carry text. Each text is
 * read, looked up and written back in place, so a second run would look up texts that are already
 * translated.
 */
#include "runtime/gui/translate_component.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

#include "runtime/translation.h"

namespace vrk::runtime::gui {

namespace {

// An empty text must not be looked up: in a gettext catalogue the empty msgid holds the header,
// which would then appear on the form.
QString Translated(const QString& text) {
  if (text.isEmpty()) return text;
  return QString::fromStdString(TranslateUiText(text.toStdString()));
}

// The checks are independent instead of an else chain, because one object can match several: a
// label also has the window title and tips of a QWidget. QAction is not a widget, so its tool tip
// is handled separately.
void TranslateOne(QObject* object) {
  if (auto* widget = qobject_cast<QWidget*>(object)) {
    if (!widget->windowTitle().isEmpty()) widget->setWindowTitle(Translated(widget->windowTitle()));
    if (!widget->toolTip().isEmpty()) widget->setToolTip(Translated(widget->toolTip()));
    if (!widget->statusTip().isEmpty()) widget->setStatusTip(Translated(widget->statusTip()));
    if (!widget->whatsThis().isEmpty()) widget->setWhatsThis(Translated(widget->whatsThis()));
  }
  if (auto* label = qobject_cast<QLabel*>(object)) label->setText(Translated(label->text()));
  if (auto* button = qobject_cast<QAbstractButton*>(object)) button->setText(Translated(button->text()));
  if (auto* group = qobject_cast<QGroupBox*>(object)) group->setTitle(Translated(group->title()));
  // Only the placeholder is translated; the text of a line edit is the user's input.
  if (auto* edit = qobject_cast<QLineEdit*>(object)) edit->setPlaceholderText(Translated(edit->placeholderText()));
  if (auto* menu = qobject_cast<QMenu*>(object)) menu->setTitle(Translated(menu->title()));
  if (auto* action = qobject_cast<QAction*>(object)) {
    // A menu's own action carries the menu title, translated with the menu.
    if (!action->menu()) {
      action->setText(Translated(action->text()));
      action->setToolTip(Translated(action->toolTip()));
    }
  }
  if (auto* tabs = qobject_cast<QTabWidget*>(object))
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setTabText(i, Translated(tabs->tabText(i)));
      tabs->setTabToolTip(i, Translated(tabs->tabToolTip(i)));
    }
  // Rewriting the item texts in place keeps the item order and the current index.
  if (auto* combo = qobject_cast<QComboBox*>(object))
    for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, Translated(combo->itemText(i)));
}

}  // namespace

void TranslateComponentTexts(QObject* component) {
  if (!component || !TranslationActive()) return;
  // findChildren does not return the component itself, so it is translated first. The search is
  // recursive and also finds actions that are owned by the form but shown nowhere.
  TranslateOne(component);
  for (QObject* child : component->findChildren<QObject*>()) TranslateOne(child);
}

QString Tr(const char* text) { return QString::fromStdString(TranslateUiText(text)); }

}  // namespace vrk::runtime::gui
