/*
 * Edits properties of a model object in place, with a Qt control that suits the kind of property.
 * GetIPEditor finds the creator registered for the property's class, has it make the editor and
 * then initialises that, which builds the control and loads it. Values come in through
 * ReloadFromIP, run again whenever the owner reports a change, and go out through SaveToIP when
 * the control loses the focus or the user clicks or chooses. Most editors write through Save,
 * where FUserChanged and FShowsVarious keep a merely displayed value from being written as if it
 * had been entered.
 */
#include "views/gui/materials/property_editors.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

#include "materials/pages/property_editor_values.h"
#include "objectmodel/access_strategy.h"
#include "objectmodel/derived_property.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/errors.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/object_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/observer.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"
#include "runtime/crash_report.h"
#include "runtime/gui/value_edit.h"
#include "runtime/translation.h"
#include "runtime/units.h"

namespace vrk::views::gui::materials {

namespace mat = vrk::materials;
namespace om = vrk::objectmodel;
using runtime::gui::TVrkValueEdit;

namespace {

// A function-local static is built on the first call, so the registry exists whenever it is asked
// for, whatever the order of static initialisation.
objectmodel::TClassObjectAssociations& EditorCreatorRegistry() {
  static objectmodel::TClassObjectAssociations registry;
  return registry;
}

// A null object does not count as gone. Nor does one being destroyed while its manager is
// reverting: the editor then keeps its property and goes on showing it.
bool IsGone(const om::TVrkObject* object) {
  if (object == nullptr || !object->IsFreedOrBeingDestroyed()) return false;
  const om::TVrkObjectManager* manager = object->ObjectManager();
  return manager == nullptr || !manager->IsReverting();
}

// Several differing values reach an editor through OnLoad as a marker text in place of a value of
// the property's own type. The typed editors therefore check VType before they convert what OnLoad
// returned.
bool IsVariousText(const om::TVarRec& value) { return om::VarRecAsString(value, false) == kVariousValuesText; }

// The field rounds to one decimal more than a tolerance has.
int RoundoffDecimals(double tolerance) { return static_cast<int>(std::lround(std::log10(tolerance))) - 1; }

// ---- a line edit: text, password, colour ----

class TIPEditor_CustomEdit : public TBaseIPEditor {
 public:
  using TBaseIPEditor::TBaseIPEditor;
  bool HasCursor() const override { return true; }
  bool CursorInLeftmostPosition() const override { return Edit()->cursorPosition() == 0; }
  bool CursorInRightmostPosition() const override { return Edit()->cursorPosition() == Edit()->text().size(); }
  // An empty field counts as completely selected, since both texts are empty.
  bool CompletelySelected() const override { return Edit()->selectedText() == Edit()->text(); }
  void ClearValue() override { Edit()->clear(); }
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(FControl.data()); }
  std::string Text() const { return Edit()->text().toStdString(); }
  void ShowText(const std::string& text) {
    Edit()->setText(QString::fromStdString(text));
    // With everything selected, the first character typed replaces the whole loaded text.
    Edit()->selectAll();
  }

 protected:
  QWidget* CreateWinControl(QWidget* parent) override { return new QLineEdit(parent); }
};

class TIPTextEditor : public TIPEditor_CustomEdit {
 public:
  using TIPEditor_CustomEdit::TIPEditor_CustomEdit;
  // The text passes through the property's own CleanText first, so what is written can differ from
  // what was typed.
  bool SaveToIP() override {
    const auto* text = dynamic_cast<const om::TIPText*>(FIntrinsicProperty);
    if (text == nullptr) return false;
    return Save(om::StringVarRec(text->CleanText(Text())));
  }

 protected:
  void DoReloadFromIP() override {
    // A host that sets OnLoad replaces the property as the source of the shown value; the other
    // editors keep the same order.
    if (OnLoad) {
      ShowText(om::VarRecAsString(OnLoad()));
    } else if (const auto* text = dynamic_cast<const om::TIPText*>(FIntrinsicProperty)) {
      ShowText(text->Value());
    }
  }
};

// The stored text is loaded too (masked), so that leaving the field
// unchanged writes nothing.
class TIPPasswordEditor : public TIPTextEditor {
 public:
  using TIPTextEditor::TIPTextEditor;

 protected:
  QWidget* CreateWinControl(QWidget* parent) override {
    auto* edit = new QLineEdit(parent);
    edit->setStyleSheet("QLineEdit { lineedit-password-character: 42; }");
    edit->setEchoMode(QLineEdit::Password);
    return edit;
  }
  void DoReloadFromIP() override {
    const auto* password = dynamic_cast<const om::TIPPassword*>(FIntrinsicProperty);
    // The echo mode is chosen again on every load because Shown may have changed since the control
    // was made. A property that is no password stays masked.
    Edit()->setEchoMode(password != nullptr && password->Shown() ? QLineEdit::Normal : QLineEdit::Password);
    TIPTextEditor::DoReloadFromIP();
  }
};

class TIPLargeTextEditor : public TBaseIPEditor {
 public:
  using TBaseIPEditor::TBaseIPEditor;
  bool SaveToIP() override {
    const auto* text = dynamic_cast<const om::TIPText*>(FIntrinsicProperty);
    return text != nullptr && Save(om::StringVarRec(text->CleanText(Memo()->toPlainText().toStdString())));
  }
  void ClearValue() override { Memo()->clear(); }
  bool HasCursor() const override { return true; }

 protected:
  QWidget* CreateWinControl(QWidget* parent) override { return new QPlainTextEdit(parent); }
  void DoReloadFromIP() override {
    std::string shown;
    if (OnLoad)
      shown = om::VarRecAsString(OnLoad());
    else if (const auto* text = dynamic_cast<const om::TIPText*>(FIntrinsicProperty))
      shown = text->Value();
    Memo()->setPlainText(QString::fromStdString(shown));
  }

 private:
  QPlainTextEdit* Memo() const { return static_cast<QPlainTextEdit*>(FControl.data()); }
};

// Shows a colour as text and writes it as an integer. Text that ParseColorText refuses is neither
// saved nor allowed to let the editor hide.
class TIPColorEditor : public TIPEditor_CustomEdit {
 public:
  using TIPEditor_CustomEdit::TIPEditor_CustomEdit;
  bool CanHide() override {
    std::int32_t colour = 0;
    return mat::ParseColorText(Text(), colour);
  }
  bool SaveToIP() override {
    std::int32_t colour = 0;
    if (!mat::ParseColorText(Text(), colour)) return false;
    return Save(om::IntegerVarRec(colour));
  }

 protected:
  void DoReloadFromIP() override {
    std::int32_t colour = 0;
    if (OnLoad) {
      const om::TVarRec value = OnLoad();
      // Anything but an integer, the marker text for various values included, is shown as colour
      // 0.
      colour = value.VType == om::vtInteger ? om::VarRecAsInteger(value) : 0;
    } else if (const auto* property = dynamic_cast<const om::TIPColor*>(FIntrinsicProperty)) {
      colour = property->Value();
    }
    ShowText(mat::ColorEditorText(colour));
  }
};

// ---- numbers ----

// The numeric field of the editors: a text that is no number is not taken
// (no message); the field keeps the focus with the text selected, except in
// the various state, which stays until a number is typed.
class TIPValueEdit : public TVrkValueEdit {
 public:
  using TVrkValueEdit::TVrkValueEdit;
  void InterpretText() override {
    if (HasValidState()) {
      TVrkValueEdit::InterpretText();
      return;
    }
    // The various state has no number to correct, and a hidden field must not pull the focus back
    // to itself.
    if (IsVarious() || !isVisible()) return;
    setFocus();
    selectAll();
  }
};

class TIPIntegerEditor : public TIPEditor_ValueEdit {
 public:
  using TIPEditor_ValueEdit::TIPEditor_ValueEdit;
  bool SaveToIP() override {
    if (dynamic_cast<const om::TIPInteger*>(FIntrinsicProperty) == nullptr) return false;
    // Nothing was typed over the various state, so there is nothing to write. This counts as
    // success, and the differing values stay as they are.
    if (IsVarious() && !ValueEdit()->HasValidState()) return true;
    InterpretValidText();
    // The field works with floating-point numbers; IntegerEditorValue turns its value into the
    // integer the property takes.
    return Save(om::IntegerVarRec(mat::IntegerEditorValue(ValueEdit()->Value())));
  }

 protected:
  QWidget* CreateWinControl(QWidget* parent) override {
    auto* edit = static_cast<TVrkValueEdit*>(TIPEditor_ValueEdit::CreateWinControl(parent));
    edit->SetPrecision(0);
    if (const auto* property = dynamic_cast<const om::TIPInteger*>(FIntrinsicProperty)) {
      // The limits are read once, when the control is made; later loads do not refresh them.
      edit->SetMinValue(property->MinValue());
      edit->SetMaxValue(property->MaxValue());
    }
    return edit;
  }
  void DoReloadFromIP() override {
    std::int32_t value = 0;
    if (OnLoad) {
      const om::TVarRec loaded = OnLoad();
      // A host value of another type leaves 0 here; in the various state ShowNumber then marks the
      // field as various.
      if (loaded.VType == om::vtInteger) value = om::VarRecAsInteger(loaded);
    } else if (const auto* property = dynamic_cast<const om::TIPInteger*>(FIntrinsicProperty)) {
      value = property->Value();
    }
    ShowNumber(value);
  }
};

// ---- check box ----

class TIPBooleanEditor : public TBaseIPEditor {
 public:
  using TBaseIPEditor::TBaseIPEditor;
  bool SaveToIP() override {
    // Grey stands for differing values and is no value that could be written.
    if (Box()->checkState() == Qt::PartiallyChecked) return false;
    return Save(om::BooleanVarRec(Box()->isChecked()));
  }
  void ClearValue() override {
    // Clearing shows no value; it writes none.
    const QSignalBlocker hold(Box());
    Box()->setChecked(false);
  }
  void PerformClick() override { Box()->click(); }
  // The box alone in the cell's middle, or 60 pixels from the left with
  // a caption of blanks.
  void SetBoundsRect(const QRect& rect) override {
    QRect bounds = rect;
    if (GUIPropertiesSet().Contains(TGUIProperties::gpDontUseFullColumn)) {
      Box()->setText("     ");
      bounds.setWidth(kFreeWidth);
    } else {
      // Only the left and top edges move, so the control still reaches to the right and bottom
      // edges of the cell. In a cell from 0 to 99 across and 0 to 19 down, the left edge becomes
      // (0 + 99 - 13) / 2 = 43 and the top (0 + 19 - 13) / 2 = 3.
      bounds.setLeft((rect.left() + rect.right() - kBoxSize) / 2);
      bounds.setTop((rect.top() + rect.bottom() - kBoxSize) / 2);
    }
    TBaseIPEditor::SetBoundsRect(bounds);
  }

  static constexpr int kBoxSize = 13;
  static constexpr int kFreeWidth = 60;

 protected:
  QWidget* CreateWinControl(QWidget* parent) override {
    auto* box = new QCheckBox(parent);
    box->resize(kBoxSize, kBoxSize);
    // A click (not a load) writes: from the grey state it gives checked.
    QObject::connect(box, &QCheckBox::clicked, this, [this] {
      // Must be set before SaveToIP: Save skips the write for a property with various values
      // unless the user has changed something.
      FUserChanged = true;
      if (FIntrinsicProperty != nullptr) SaveToIP();
    });
    return box;
  }
  void DoReloadFromIP() override {
    const QSignalBlocker hold(Box());
    bool checked = false;
    if (OnLoad) {
      const om::TVarRec value = OnLoad();
      checked = value.VType == om::vtBoolean && om::VarRecAsBoolean(value);
    } else if (const auto* property = dynamic_cast<const om::TIPBoolean*>(FIntrinsicProperty)) {
      checked = property->Value();
    }
    // The grey state exists only while the values differ. In the ordinary case a click just
    // toggles between checked and unchecked.
    Box()->setTristate(FShowsVarious);
    Box()->setCheckState(FShowsVarious ? Qt::PartiallyChecked : checked ? Qt::Checked : Qt::Unchecked);
    Box()->update();
  }

 private:
  QCheckBox* Box() const { return static_cast<QCheckBox*>(FControl.data()); }
};

// ---- drop-down lists ----

class TIPEnumerationEditor : public TIPEditor_Combobox {
 public:
  using TIPEditor_Combobox::TIPEditor_Combobox;
  bool SaveToIP() override {
    const auto* property = dynamic_cast<const om::TIPEnumeration*>(FIntrinsicProperty);
    if (property == nullptr || ComboBox()->currentIndex() < 0) return false;
    try {
      // The entry is looked up by its text, not its row, because the list may hold the values in
      // another order or leave some out. A negative result means that no value has this text.
      const int index = mat::EnumerationIndexOfEditorText(*property, ComboBox()->currentText().toStdString());
      if (index < 0) return false;
      // The host receives the value's original string, not the text shown in the list.
      if (OnSave) return Save(om::StringVarRec(property->EnumerationStringOriginal(index)));
      // Choosing the current value again writes nothing, so the owner has no change to report.
      if (index == property->IntValue()) return true;
      const_cast<om::TIPEnumeration*>(property)->SetIntValue(index);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  void ClearValue() override {
    // Emptying the selection must not reach handlers as if it were a choice.
    const QSignalBlocker hold(ComboBox());
    ComboBox()->setCurrentIndex(-1);
  }

 protected:
  void DoReloadFromIP() override {
    const auto* property = dynamic_cast<const om::TIPEnumeration*>(FIntrinsicProperty);
    if (property == nullptr) return;
    int current = property->IntValue();
    if (OnLoad) {
      const om::TVarRec value = OnLoad();
      current = value.VType == om::vtInteger ? om::VarRecAsInteger(value) : 0;
    }
    const std::vector<mat::TEnumerationEditorItem> items = mat::EnumerationEditorItems(*property);
    QStringList texts;
    int selected = -1;
    // The row and the value's index are separate numbers. If the items carry the indices 0, 2 and
    // 3 and the current value is 2, row 1 is selected; a value that is not offered leaves -1, no
    // selection.
    for (std::size_t i = 0; i < items.size(); ++i) {
      texts << QString::fromStdString(items[i].Text);
      if (items[i].Index == current) selected = static_cast<int>(i);
    }
    QStringList shown;
    for (int i = 0; i < ComboBox()->count(); ++i) shown << ComboBox()->itemText(i);
    // Reloads come with every change of the owner, so a list that already shows the right texts
    // and row is left alone and not rebuilt.
    if (shown == texts && ComboBox()->currentIndex() == selected) return;
    const QSignalBlocker hold(ComboBox());
    ComboBox()->clear();
    ComboBox()->addItems(texts);
    ComboBox()->setCurrentIndex(selected);
  }
};

// ---- XY lists and tables: the points are not edited here ----

class TIPReadOnlyFieldEditor : public TBaseIPEditor {
 public:
  using TBaseIPEditor::TBaseIPEditor;
  // Reports success without writing, so that losing the focus has no effect on the points.
  bool SaveToIP() override { return true; }
  void ClearValue() override { Edit()->clear(); }

 protected:
  QWidget* CreateWinControl(QWidget* parent) override {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
  }
  // Stays read-only whatever the property's state.
  void DoReloadFromIP() override {
    Edit()->setReadOnly(true);
    Edit()->clear();
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(FControl.data()); }
};

// ---- creators ----

template <class TProperty, class TEditor>
class TStandardEditorCreator : public TIPEditorCreator {
 public:
  const om::TClassDescriptor& HandledIPClass() const override { return TProperty::StaticClass(); }
  // Most editors need neither the interpreter nor the unit converter, so both are ignored here;
  // the creator for numbers overrides this to use the converter.
  std::unique_ptr<TBaseIPEditor> CreateIPEditor(om::TVrkIntrinsicProperty* property, om::TVrkObservableObject* owner,
                                                om::TVrkInterpreter_Virtual*,
                                                const runtime::units::TUnitConverter*) const override {
    return std::make_unique<TEditor>(property, owner);
  }
};

// One class per creator, so that the registry tells them apart.
class TIPTextEditorCreator : public TStandardEditorCreator<om::TIPText, TIPTextEditor> {};
class TIPLargeTextEditorCreator : public TStandardEditorCreator<om::TIPLargeText, TIPLargeTextEditor> {};
class TIPPasswordEditorCreator : public TStandardEditorCreator<om::TIPPassword, TIPPasswordEditor> {};
class TIPColorEditorCreator : public TStandardEditorCreator<om::TIPColor, TIPColorEditor> {};
class TIPBooleanEditorCreator : public TStandardEditorCreator<om::TIPBoolean, TIPBooleanEditor> {};
class TIPEnumerationEditorCreator : public TStandardEditorCreator<om::TIPEnumeration, TIPEnumerationEditor> {};
class TIPIntegerEditorCreator : public TStandardEditorCreator<om::TIPInteger, TIPIntegerEditor> {};
class TIPXYListEditorCreator : public TStandardEditorCreator<om::TIPXYList, TIPReadOnlyFieldEditor> {};
class TIPTableEditorCreator : public TStandardEditorCreator<om::TIPTable, TIPReadOnlyFieldEditor> {};
class TIPObservableReferenceEditorCreator
    : public TStandardEditorCreator<om::TIPVrkObject, TIPObservableReferenceEditor> {};

// A number with a unit takes the unit's tolerance, at most the magnitude of
// the property's minimum (a minimum of zero leaves no tolerance).
class TIPDoubleEditorCreator : public TStandardEditorCreator<om::TIPDouble, TIPDoubleEditor> {
 public:
  std::unique_ptr<TBaseIPEditor> CreateIPEditor(om::TVrkIntrinsicProperty* property, om::TVrkObservableObject* owner,
                                                om::TVrkInterpreter_Virtual* interpreter,
                                                const runtime::units::TUnitConverter* unitConverter) const override {
    auto editor = std::make_unique<TIPDoubleEditor>(property, owner);
    if (const auto* withUnit = dynamic_cast<const om::TIPDoubleWithUnit*>(property);
        withUnit != nullptr && unitConverter != nullptr) {
      const double unitTolerance = unitConverter->UnitPrototype(withUnit->UnitType()).Tolerance();
      // With a minimum of -100 and a unit tolerance of 0.001 the editor gets 0.001; with a minimum
      // of 0 it gets 0, which SetTolerance ignores. The control does not exist yet, so
      // SetTolerance only stores the value and CreateWinControl applies it.
      editor->SetTolerance(std::min(std::fabs(withUnit->MinValue()), unitTolerance));
    }
    return editor;
  }
};

}  // namespace

// ---- base ----

TBaseIPEditor::TBaseIPEditor(om::TVrkIntrinsicProperty* property, om::TVrkObservableObject* owner)
    : FIntrinsicProperty(property), FOwnerObservable(owner) {
  if (owner != nullptr) {
    FObserver = std::make_unique<om::TObserver>([this](om::TRootObject*) { OwnerChanged(); });
    // The observer follows changes of the owner, while the destroy callback below handles its end.
    // Both must be undone before the editor goes, since they capture its address.
    owner->AttachObserver(FObserver.get());
    // A set freed while it is edited: the editor forgets it at once.
    owner->AddPermanentDestroyCallback(this, [this](om::TVrkObject*) {
      FOwnerGone = true;
      ClearIPReference();
      SetReadOnly(true);
    });
  }
}

TBaseIPEditor::~TBaseIPEditor() {
  // ClearIPReference has already removed the callbacks when the property is null, and the owner
  // may then be freed. A null property therefore means that the owner must not be touched.
  if (FOwnerObservable != nullptr && FIntrinsicProperty != nullptr)
    FOwnerObservable->RemovePermanentDestroyCallbacksOf(this);
  FObserver.reset();
  // The control's last events (its focus going) find no editor any more.
  if (FControl != nullptr) {
    FControl->removeEventFilter(this);
    QObject::disconnect(FControl, nullptr, this, nullptr);
  }
  // If the parent widget has already deleted the control, FControl is null and this does nothing.
  delete FControl.data();
}

// Must run after construction: CreateWinControl is virtual, and a call from the base constructor
// would not reach the derived editor's version.
void TBaseIPEditor::Initialise(QWidget* parent) {
  FControl = CreateWinControl(parent);
  FControl->hide();
  FControl->installEventFilter(this);
  // What the user changes, as opposed to what a load shows.
  const auto userChanged = [this] {
    // A line edit emits textEdited only for the user's typing, but a plain text edit emits
    // textChanged for setPlainText as well. Without the FLoading test every load of a large text
    // would count as a change by the user.
    if (!FLoading) FUserChanged = true;
  };
  // (Check boxes and lists write at the user's click or choice, and mark it
  // there.)
  if (auto* edit = qobject_cast<QLineEdit*>(FControl.data()))
    connect(edit, &QLineEdit::textEdited, this, userChanged);
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(FControl.data()))
    connect(memo, &QPlainTextEdit::textChanged, this, userChanged);
  ReloadFromIP();
}

// Shows the current value again and drops whatever was typed but not saved. FShowsVarious is set
// before DoReloadFromIP because the derived editors read it there.
void TBaseIPEditor::ReloadFromIP() {
  if (FControl.isNull()) return;
  FLoading = true;
  try {
    if (PropertyIsReadable()) {
      // OnLoad is asked here only for the marker text; DoReloadFromIP asks it again for the value,
      // so a host's OnLoad runs twice for each load.
      FShowsVarious = OnLoad ? IsVariousText(OnLoad()) : PropertyHasVariousValues();
      DoReloadFromIP();
    } else {
      FShowsVarious = false;
      ClearValue();
    }
  } catch (...) {
    // FLoading must not stay set after a failed load, or the user's later typing in a large text
    // would not be noticed.
    FLoading = false;
    throw;
  }
  FLoading = false;
  // Cleared last, so that from here on only what the user does counts as a change.
  FUserChanged = false;
}

bool TBaseIPEditor::PropertyIsReadable() const {
  // Without an access strategy there is nothing to forbid reading, so the property counts as
  // readable.
  if (FIntrinsicProperty == nullptr || FIntrinsicProperty->AccessStrategyClass() == nullptr) return true;
  const om::TAccessStrategyIP_Virtual* strategy = om::AccessStrategyForClass(FIntrinsicProperty->AccessStrategyClass());
  return strategy == nullptr || strategy->GetIsValidForReading(*FIntrinsicProperty);
}

bool TBaseIPEditor::PropertyHasVariousValues() const {
  if (FIntrinsicProperty == nullptr) return false;
  // This takes the strategy in effect for the property, whereas PropertyIsReadable looks only at
  // the one named by the property's own class pointer.
  const om::TAccessStrategyIP_Virtual* strategy = om::EffectiveAccessStrategy(*FIntrinsicProperty);
  return strategy != nullptr && strategy->HasVariousValues(*FIntrinsicProperty, kAnyPhase);
}

bool TBaseIPEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FControl.data()) {
    // Leaving the control is what saves typed text. The result of SaveToIP is not used here, so a
    // refused value does not hold the focus.
    if (event->type() == QEvent::FocusOut && FIntrinsicProperty != nullptr && !ReadOnly()) {
      SaveToIP();
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      int code = key->key();
      const bool press = event->type() == QEvent::KeyPress;
      // Runs before the host's hook, so that a host that reads the number on Return finds the
      // typed one already taken.
      if (press && (code == Qt::Key_Return || code == Qt::Key_Enter)) ReturnPressed();
      auto& hook = press ? OnEditKeyDown : OnEditKeyUp;
      if (hook) {
        hook(code, key->modifiers());
        // The hook swallows a key by setting the code to 0; the control then never sees it.
        if (code == 0) return true;
      }
      // Return ends nothing in the controls themselves.
      if (code == Qt::Key_Return || code == Qt::Key_Enter) return true;
      // Only presses are tested: the control acts on the character when the key goes down.
      if (press && SwallowsCharacter(key->text())) return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TBaseIPEditor::Show() {
  if (FControl != nullptr) FControl->show();
}

void TBaseIPEditor::Hide() {
  if (FControl != nullptr) FControl->hide();
}

void TBaseIPEditor::SetBoundsRect(const QRect& rect) {
  if (FControl != nullptr) FControl->setGeometry(rect);
}

QRect TBaseIPEditor::BoundsRect() const { return FControl != nullptr ? FControl->geometry() : QRect(); }

void TBaseIPEditor::SetFocus() {
  if (FControl == nullptr) return;
  // A hidden widget cannot take the focus at once, so it is shown first.
  if (!FControl->isVisible()) FControl->show();
  FControl->setFocus(Qt::OtherFocusReason);
}

void TBaseIPEditor::SetGUIPropertiesSet(const TGUIPropertiesSet& value) {
  FGUIPropertiesSet = value;
  // Only button-like controls take the caption; for the others SetCaption does nothing.
  if (value.Contains(TGUIProperties::gpShowControlCaption) && FIntrinsicProperty != nullptr &&
      FIntrinsicProperty->Declaration() != nullptr)
    SetCaption(runtime::TranslateUiText(FIntrinsicProperty->Declaration()->Caption()));
}

std::string TBaseIPEditor::Caption() const {
  const auto* button = qobject_cast<const QAbstractButton*>(FControl.data());
  return button != nullptr ? button->text().toStdString() : std::string();
}

void TBaseIPEditor::SetCaption(const std::string& value) {
  if (auto* button = qobject_cast<QAbstractButton*>(FControl.data())) button->setText(QString::fromStdString(value));
}

void TBaseIPEditor::OwnerChanged() {
  // Checked before anything else, because reading a property that is being destroyed would use a
  // dead object. The editor stays alive but read-only and without a property.
  if (IsGone(FIntrinsicProperty) || IsGone(FOwnerObservable)) {
    FOwnerGone = true;
    ClearIPReference();
    SetReadOnly(true);
    return;
  }
  if (FIntrinsicProperty == nullptr) return;
  // The read-only state can change along with the value, so both are taken over on each
  // notification.
  SetReadOnly(FIntrinsicProperty->ReadOnly());
  ReloadFromIP();
}

void TBaseIPEditor::ClearIPReference() {
  if (FObserver) FObserver->DetachFromAll();
  // The property is still set at this point and shows that the callbacks are registered; it is
  // cleared afterwards, so a second call removes nothing and leaves the owner alone.
  if (FOwnerObservable != nullptr && FIntrinsicProperty != nullptr)
    FOwnerObservable->RemovePermanentDestroyCallbacksOf(this);
  FIntrinsicProperty = nullptr;
}

bool TBaseIPEditor::ReadOnly() const {
  if (FControl.isNull()) return true;
  // Line edits and plain text edits have a Qt property of this name. Check boxes and drop-down
  // lists do not, so for them being disabled stands for being read-only.
  if (FControl->metaObject()->indexOfProperty("readOnly") >= 0) return FControl->property("readOnly").toBool();
  return !FControl->isEnabled();
}

void TBaseIPEditor::SetReadOnly(bool value) {
  if (FControl.isNull()) return;
  if (FControl->metaObject()->indexOfProperty("readOnly") >= 0)
    FControl->setProperty("readOnly", value);
  else
    FControl->setEnabled(!value);
  // Not reached by Tab while read-only.
  FControl->setFocusPolicy(value ? Qt::ClickFocus : Qt::StrongFocus);
}

// True means that nothing is wrong, not that something was written. With OnSave set, the host does
// the writing and its answer is returned as it is.
bool TBaseIPEditor::Save(const om::TVarRec& value) {
  if (FIntrinsicProperty == nullptr) return false;
  // An empty field shown for a property that cannot be read, or what a
  // control shows for several different values, is not a value to write;
  // what the user entered is.
  if (!FUserChanged && (FShowsVarious || !PropertyIsReadable())) return true;
  if (OnSave) return OnSave(value);
  if (!FIntrinsicProperty->LoadValue(value)) return false;
  return true;
}

// Without OnLoad the property must not be null.
om::TVarRec TBaseIPEditor::Load() const { return OnLoad ? OnLoad() : om::TASIP_Default::GetValue(*FIntrinsicProperty); }

// Without a host hook the action runs at once, inside the caller's own call.
void TBaseIPEditor::RunDelayed(std::function<void()> action) {
  if (OnDelayAction)
    OnDelayAction(std::move(action));
  else
    action();
}

// Writes a value to the property itself, without asking OnSave. An equal value is not written
// again. Without an interpreter, a value the property refuses ends in an exception, not in false.
bool TBaseIPEditor::DoSaveIP(const om::TVarRec& value, om::TVrkInterpreter_Virtual* interpreter) {
  if (FIntrinsicProperty == nullptr) return false;
  if (om::TASIP_Default::CompareValue(*FIntrinsicProperty, value) == 0) return true;
  if (interpreter != nullptr) {
    om::TASIP_Default::SetValue(*FIntrinsicProperty, value, *interpreter);
  } else if (!FIntrinsicProperty->LoadValue(value)) {
    throw om::EVrkException("DoSaveIP called with wrong var type");
  }
  // The write may notify the owner's observers, and OwnerChanged can clear the property on the
  // way, hence the second test.
  if (FIntrinsicProperty != nullptr) ReloadFromIP();
  return true;
}

// ---- numeric editors ----

QWidget* TIPEditor_ValueEdit::CreateWinControl(QWidget* parent) {
  auto* edit = new TIPValueEdit(parent);
  // No spin button and no step: Up and Down belong to the host.
  edit->SetShowSpin(false);
  edit->SetIncrement(0);
  return edit;
}

TVrkValueEdit* TIPEditor_ValueEdit::ValueEdit() const { return static_cast<TVrkValueEdit*>(FControl.data()); }

double TIPEditor_ValueEdit::Increment() const { return ValueEdit()->Increment(); }

void TIPEditor_ValueEdit::SetIncrement(double value) { ValueEdit()->SetIncrement(value); }

bool TIPEditor_ValueEdit::IsVarious() const { return ValueEdit()->IsVarious(); }

// In the various state the field may close without holding a number.
bool TIPEditor_ValueEdit::CanHide() {
  if (ValueEdit()->HasValidState() || IsVarious()) return true;
  // Refused: the field keeps the focus with its text selected.
  ValueEdit()->InterpretText();
  return false;
}

// Shows a zero for a property that cannot be read; Save does not write it unless the user changes
// it.
void TIPEditor_ValueEdit::ClearValue() { ValueEdit()->SetUninterpretedText("0"); }

bool TIPEditor_ValueEdit::CursorInLeftmostPosition() const { return ValueEdit()->cursorPosition() == 0; }

bool TIPEditor_ValueEdit::CursorInRightmostPosition() const {
  return ValueEdit()->cursorPosition() == ValueEdit()->text().size();
}

bool TIPEditor_ValueEdit::CompletelySelected() const { return ValueEdit()->selectedText() == ValueEdit()->text(); }

void TIPEditor_ValueEdit::Hide() {
  // An editor closed with invalid text goes back to the current value, so the bad text is not
  // there when it is shown again.
  if (!ValueEdit()->HasValidState() && !IsVarious() && FIntrinsicProperty != nullptr) ReloadFromIP();
  TBaseIPEditor::Hide();
}

// Needs the control, so it may be called only after Initialise. It replaces the step of 0 set at
// creation with 1, whether or not the spin button is shown.
void TIPEditor_ValueEdit::SetGUIPropertiesSet(const TGUIPropertiesSet& value) {
  TBaseIPEditor::SetGUIPropertiesSet(value);
  ValueEdit()->SetShowSpin(value.Contains(TGUIProperties::gpShowSpin));
  ValueEdit()->SetIncrement(1.0);
}

void TIPEditor_ValueEdit::SetDoNotAutoCorrectErrorsOnExit(bool value) {
  ValueEdit()->SetKeepIncorrectValueOnPressEnter(value);
}

void TIPEditor_ValueEdit::ShowNumber(double value) {
  ValueEdit()->SetValue(value);
  // Various values are shown as a state of the field on top of the number, which IsVarious reports
  // from then on.
  if (FShowsVarious) ValueEdit()->SetIsVarious(true);
  ValueEdit()->selectAll();
}

bool TIPEditor_ValueEdit::InterpretValidText() {
  // Text that is no number is left as it is, and the field's correction, which would take the
  // focus, is not started.
  if (!ValueEdit()->HasValidState()) return false;
  ValueEdit()->InterpretText();
  return true;
}

void TIPEditor_ValueEdit::ReturnPressed() {
  // The typed number is taken at once; without a host the editor writes.
  InterpretValidText();
  // With a key hook the host decides what Return does, and saving here as well would write behind
  // its back.
  if (!OnEditKeyDown && FIntrinsicProperty != nullptr && !ReadOnly()) SaveToIP();
}

QWidget* TIPDoubleEditor::CreateWinControl(QWidget* parent) {
  auto* edit = static_cast<TVrkValueEdit*>(TIPEditor_ValueEdit::CreateWinControl(parent));
  edit->SetPrecision(-1);
  if (const auto* property = dynamic_cast<const om::TIPDouble*>(FIntrinsicProperty)) {
    edit->SetMinValue(property->MinValue());
    edit->SetMaxValue(property->MaxValue());
  }
  // Covers a tolerance set before the control existed; one set later goes straight to the control
  // in SetTolerance.
  if (FHasTolerance) edit->SetRoundoffDecimals(RoundoffDecimals(FTolerance));
  return edit;
}

void TIPDoubleEditor::SetTolerance(double tolerance) {
  // Zero and negative tolerances have no finite logarithm for RoundoffDecimals, so they leave the
  // editor without a tolerance.
  if (tolerance < 1e-18) return;
  FHasTolerance = true;
  FTolerance = tolerance;
  if (ValueEdit() != nullptr) ValueEdit()->SetRoundoffDecimals(RoundoffDecimals(tolerance));
}

// Gives the number as the host or the property has it, before the field rounds it. SaveToIP
// compares against this one.
double TIPDoubleEditor::CurrentValue() const {
  if (OnLoad) {
    const om::TVarRec loaded = OnLoad();
    return loaded.VType == om::vtExtended ? om::VarRecAsExtended(loaded) : 0.0;
  }
  const auto* property = dynamic_cast<const om::TIPDouble*>(FIntrinsicProperty);
  return property != nullptr ? property->Value() : 0.0;
}

void TIPDoubleEditor::DoReloadFromIP() { ShowNumber(CurrentValue()); }

bool TIPDoubleEditor::SaveToIP() {
  if (dynamic_cast<const om::TIPDouble*>(FIntrinsicProperty) == nullptr) return false;
  if (IsVarious() && !ValueEdit()->HasValidState()) return true;
  InterpretValidText();
  const double value = ValueEdit()->Value();
  // Keeps the rounding of the display from being written back. With a tolerance of 0.001, a stored
  // 1.2345678 may show as 1.2346; the difference of 0.0000322 is within the tolerance, so leaving
  // the field writes nothing. A typed change this small is not written either.
  if (FHasTolerance && std::fabs(value - CurrentValue()) <= FTolerance) return true;
  return Save(om::ExtendedVarRec(value));
}

// ---- drop-down lists ----

QComboBox* TIPEditor_Combobox::ComboBox() const { return static_cast<QComboBox*>(FControl.data()); }

QWidget* TIPEditor_Combobox::CreateWinControl(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(false);
  combo->setMaxVisibleItems(16);
  // Qt emits activated only for a choice by the user, not for setCurrentIndex, so loads do not end
  // up here. The choice is saved first, and only then is the host told to end the edit.
  QObject::connect(combo, &QComboBox::activated, this, [this] {
    FUserChanged = true;
    if (FIntrinsicProperty == nullptr) return;
    SaveToIP();
    if (OnCancelEdit) OnCancelEdit();
  });
  return combo;
}

bool TIPEditor_Combobox::SwallowsCharacter(const QString& text) const {
  // A closed list would otherwise jump to an entry starting with the typed letter. The space is
  // let through, as are keys that give no text, such as the arrows.
  return text.size() == 1 && text[0] > QChar(' ');
}

// ---- object references ----

TIPObservableReferenceEditor::TIPObservableReferenceEditor(om::TVrkIntrinsicProperty* property,
                                                           om::TVrkObservableObject* owner)
    : TIPEditor_Combobox(property, owner) {}

// The offered objects hold callbacks that capture this editor and may outlive it, so they have to
// be removed here.
TIPObservableReferenceEditor::~TIPObservableReferenceEditor() { ForgetObservables(); }

om::TIPVrkObject* TIPObservableReferenceEditor::IPVrkObject() const {
  return dynamic_cast<om::TIPVrkObject*>(FIntrinsicProperty);
}

void TIPObservableReferenceEditor::ForgetObservables() {
  // Callbacks are removed by their registrant, so doing this on the owner would also take away the
  // base class's callback that forgets the property.
  for (om::TVrkObservableObject* object : FAvailableObservables)
    if (object != FOwnerObservable) object->RemovePermanentDestroyCallbacksOf(this);
  FAvailableObservables.clear();
}

// Replaces the offered objects, keeping their order without nulls and repeats: A, null, B, A
// becomes A, B. Each offered object must stay alive or announce its end through the destroy
// callback.
void TIPObservableReferenceEditor::SetPossibleObservables(const std::vector<om::TVrkObservableObject*>& observables) {
  ForgetObservables();
  for (om::TVrkObservableObject* object : observables) {
    if (object == nullptr ||
        std::find(FAvailableObservables.begin(), FAvailableObservables.end(), object) != FAvailableObservables.end())
      continue;
    FAvailableObservables.push_back(object);
    if (object == FOwnerObservable) continue;  // the owner's own callback forgets the property
    object->AddPermanentDestroyCallback(this, [this](om::TVrkObject* freed) {
      // The freed object leaves the list before RebuildItems asks the remaining ones for their
      // captions. If it was the one shown, the selection ends up empty.
      std::erase(FAvailableObservables, freed);
      RebuildItems();
    });
  }
  RebuildItems();
}

void TIPObservableReferenceEditor::SetAdditionalActions(const std::vector<TAdditionalAction>& actions) {
  FAdditionalActions = actions;
  RebuildItems();
}

const om::TRootObject* TIPObservableReferenceEditor::ShownObject() const {
  // FShownObservables matches the first rows of the list one to one; the separator and the action
  // rows lie past its end and give null.
  const int index = ComboBox()->currentIndex();
  return index >= 0 && index < static_cast<int>(FShownObservables.size())
             ? FShownObservables[static_cast<std::size_t>(index)]
             : nullptr;
}

void TIPObservableReferenceEditor::RebuildItems() {
  if (FControl.isNull()) return;
  // Must be read before the list is cleared and FShownObservables replaced, since both are needed
  // to find the selected object. It is used only as an address from here on.
  const om::TRootObject* shown = ShownObject();
  const QSignalBlocker hold(ComboBox());
  ComboBox()->clear();
  FShownObservables = FAvailableObservables;
  for (om::TVrkObservableObject* object : FShownObservables)
    ComboBox()->addItem(QString::fromStdString(object->GetDescriptiveCaption()));
  if (!FAdditionalActions.empty()) {
    // The item data tells the rows after the objects apart. With two objects and three actions,
    // row 2 is the separator and rows 3 to 5 carry the action numbers 0 to 2.
    ComboBox()->addItem(QString(), kSeparatorMark);
    if (ComboBox()->count() == 1) ComboBox()->setCurrentIndex(0);
    for (std::size_t i = 0; i < FAdditionalActions.size(); ++i)
      ComboBox()->addItem(QString::fromStdString(FAdditionalActions[i].TranslatedCaption), static_cast<int>(i));
  }
  if (shown != nullptr) SelectObject(shown);
}

void TIPObservableReferenceEditor::SelectObject(const om::TRootObject* object) {
  const QSignalBlocker hold(ComboBox());
  // An object that is not on offer leaves the list without a selection, and SaveToIP then keeps
  // the stored reference.
  const auto at = std::find(FShownObservables.begin(), FShownObservables.end(), object);
  if (object != nullptr && at != FShownObservables.end())
    ComboBox()->setCurrentIndex(static_cast<int>(at - FShownObservables.begin()));
  else
    ComboBox()->setCurrentIndex(-1);
}

void TIPObservableReferenceEditor::DoReloadFromIP() {
  const om::TRootObject* object = nullptr;
  if (OnLoad) {
    const om::TVarRec value = OnLoad();
    // Any other type, such as the marker text for various values, counts as no object.
    if (value.VType == om::vtObject) object = om::VarRecAsObject(value);
  } else if (const om::TIPVrkObject* property = IPVrkObject()) {
    object = property->GetValue();
  }
  SelectObject(object);
}

bool TIPObservableReferenceEditor::SaveToIP() {
  om::TIPVrkObject* property = IPVrkObject();
  if (property == nullptr) return false;
  const int index = ComboBox()->currentIndex();
  const int objects = static_cast<int>(FShownObservables.size());
  // Nothing chosen: the shown reference is not among the offered objects;
  // writing none would drop it.
  if (index < 0) return true;
  // Rows below this count are objects, and their reference is written; a higher row is the
  // separator or an action and writes no reference.
  if (index < objects) {
    om::TVrkObservableObject* chosen = FShownObservables[static_cast<std::size_t>(index)];
    try {
      return Save(om::ObjectVarRec(chosen));
    } catch (const std::exception& error) {
      // An offered object the property does not take: the host's fault.
      runtime::ReportFault(error.what());
      return false;
    }
  }
  // With two objects offered, row 4 carries the number 1 and so runs the second action. The
  // separator has no effect.
  const int action = ComboBox()->itemData(index).toInt();
  if (action == kSeparatorMark || action < 0 || action >= static_cast<int>(FAdditionalActions.size())) return true;
  // The action may change what the host shows: it runs once the list's own
  // handlers (and the host's end of the edit) are done.
  RunDelayed(
      [self = QPointer<TIPObservableReferenceEditor>(this), executer = FAdditionalActions[action].Executer, property] {
        // By the time the action runs the editor may have been deleted or its owner destroyed,
        // which would leave the captured property dangling. The executer is a copy, so a later
        // SetAdditionalActions does not affect it.
        if (self.isNull() || self->FOwnerGone || !executer) return;
        executer(*property);
      });
  return true;
}

void TIPObservableReferenceEditor::ClearValue() {
  const QSignalBlocker hold(ComboBox());
  ComboBox()->setCurrentIndex(-1);
}

// ---- creators ----

int TIPEditorCreator::GetSupportLevel(const om::TClassDescriptor* aClass) const {
  // Measured along the class hierarchy from the property's class to the class this creator
  // handles.
  return om::InheritanceDistance(aClass, &HandledIPClass());
}

void TIPEditorCreators::RegisterStandardCreators() {
  // GetIPEditor calls this every time; the flag keeps the creators from being registered twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  om::TClassObjectAssociations& registry = EditorCreatorRegistry();
  registry.RegisterAssociation(std::make_unique<TIPTextEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPLargeTextEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPPasswordEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPColorEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPBooleanEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPEnumerationEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPIntegerEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPDoubleEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPXYListEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPTableEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPObservableReferenceEditorCreator>());
}

std::unique_ptr<TBaseIPEditor> TIPEditorCreators::GetIPEditor(om::TVrkIntrinsicProperty* property,
                                                              om::TVrkObservableObject* owner, QWidget* parent,
                                                              om::TVrkInterpreter_Virtual* interpreter,
                                                              const runtime::units::TUnitConverter* unitConverter) {
  // Null is returned for a missing property or one whose class has no creator, so callers must
  // check the result.
  if (property == nullptr) return nullptr;
  RegisterStandardCreators();
  auto* creator =
      dynamic_cast<const TIPEditorCreator*>(EditorCreatorRegistry().GetAssociationForClass(&property->ClassType()));
  if (creator == nullptr) return nullptr;
  // The creator finishes its own settings before Initialise builds the control, which relies on
  // them, as with the tolerance of a number.
  std::unique_ptr<TBaseIPEditor> editor = creator->CreateIPEditor(property, owner, interpreter, unitConverter);
  // The load shows an empty control when the property cannot be read.
  editor->Initialise(parent);
  // The caller owns the editor, and the editor deletes its control. The control is still hidden
  // here; Show or SetFocus makes it visible.
  return editor;
}

}  // namespace vrk::views::gui::materials
