#pragma once
// Translation of a whole form: every user-visible text property of a widget
// (or action) and of everything it owns passes through TranslateUiText, so
// forms built in English show the chosen language once created.

#include <QString>

class QObject;

namespace vrk::runtime::gui {

// When translation is active, replaces window titles, tool and status tips,
// label, button, group-box, menu and action texts, placeholders, tab texts
// and combo-box items of "component" and of all objects it owns by their
// translations. Does nothing when translation is not active. Call it on the
// main thread right after the form is built.
void TranslateComponentTexts(QObject* component);

// One user-visible text, translated when translation is active.
QString Tr(const char* text);

}  // namespace vrk::runtime::gui
