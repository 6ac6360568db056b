#include "views/gui/materials/property_editors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>

#include "materials/pages/property_editor_values.h"
#include "objectmodel/access_strategy.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/errors.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/observer.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"
#include "runtime/format.h"
#include "runtime/number_format.h"

namespace vrk::views::gui::materials {

namespace mat = vrk::materials;
namespace om = vrk::objectmodel;

namespace {

objectmodel::TClassObjectAssociations& EditorCreatorRegistry() {
  static objectmodel::TClassObjectAssociations registry;
  return registry;
}

bool IsGone(const om::TVrkObject* object) {
  if (object == nullptr || !object->IsFreedOrBeingDestroyed()) return false;
  const om::TVrkObjectManager* manager = object->ObjectManager();
  return manager == nullptr || !manager->IsReverting();
}

// ---- a line edit: text, colour, numbers, stand-ins ----

class TIPEditor_CustomEdit : public TBaseIPEditor {
 public:
  using TBaseIPEditor::TBaseIPEditor;
  bool HasCursor() const override { return true; }
  bool CursorInLeftmostPosition() const override { return Edit()->cursorPosition() == 0; }
  bool CursorInRightmostPosition() const override { return Edit()->cursorPosition() == Edit()->text().size(); }
  bool CompletelySelected() const override { return Edit()->selectedText() == Edit()->text(); }
  void ClearValue() override { Edit()->clear(); }
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(FControl.data()); }
  std::string Text() const { return Edit()->text().toStdString(); }
  void ShowText(const std::string& text) {
    Edit()->setText(QString::fromStdString(text));
    Edit()->selectAll();
  }

 protected:
  QWidget* CreateWinControl(QWidget* parent) override { return new QLineEdit(parent); }
};

class TIPTextEditor : public TIPEditor_CustomEdit {
 public:
  using TIPEditor_CustomEdit::TIPEditor_CustomEdit;
  void ReloadFromIP() override {
    if (OnLoad) {
      ShowText(om::VarRecAsString(OnLoad()));
    } else if (const auto* text = dynamic_cast<const om::TIPText*>(FIntrinsicProperty)) {
      ShowText(text->Value());
    }
  }
  bool SaveToIP() override {
    const auto* text = dynamic_cast<const om::TIPText*>(FIntrinsicProperty);
    if (text == nullptr) return false;
    return Save(om::StringVarRec(text->CleanText(Text())));
  }
};

class TIPLargeTextEditor : public TBaseIPEditor {
 public:
  using TBaseIPEditor::TBaseIPEditor;
  void ReloadFromIP() override {
    std::string shown;
    if (OnLoad)
      shown = om::VarRecAsString(OnLoad());
    else if (const auto* text = dynamic_cast<const om::TIPText*>(FIntrinsicProperty))
      shown = text->Value();
    Memo()->setPlainText(QString::fromStdString(shown));
  }
  bool SaveToIP() override {
    const auto* text = dynamic_cast<const om::TIPText*>(FIntrinsicProperty);
    return text != nullptr && Save(om::StringVarRec(text->CleanText(Memo()->toPlainText().toStdString())));
  }
  void ClearValue() override { Memo()->clear(); }
  bool HasCursor() const override { return true; }

 protected:
  QWidget* CreateWinControl(QWidget* parent) override { return new QPlainTextEdit(parent); }

 private:
  QPlainTextEdit* Memo() const { return static_cast<QPlainTextEdit*>(FControl.data()); }
};

class TIPColorEditor : public TIPEditor_CustomEdit {
 public:
  using TIPEditor_CustomEdit::TIPEditor_CustomEdit;
  void ReloadFromIP() override {
    std::int32_t colour = 0;
    if (OnLoad) {
      const om::TVarRec value = OnLoad();
      colour = value.VType == om::vtInteger ? om::VarRecAsInteger(value) : 0;
    } else if (const auto* property = dynamic_cast<const om::TIPColor*>(FIntrinsicProperty)) {
      colour = property->Value();
    }
    ShowText(mat::ColorEditorText(colour));
  }
  bool CanHide() override {
    std::int32_t colour = 0;
    return mat::ParseColorText(Text(), colour);
  }
  bool SaveToIP() override {
    std::int32_t colour = 0;
    if (!mat::ParseColorText(Text(), colour)) return false;
    return Save(om::IntegerVarRec(colour));
  }
};

// Numbers typed in the user's format; an invalid text keeps the edit open.
class TIPEditor_ValueEdit : public TIPEditor_CustomEdit {
 public:
  using TIPEditor_CustomEdit::TIPEditor_CustomEdit;
  bool CanHide() override {
    double value = 0;
    if (Valid(value)) return true;
    Edit()->setFocus();
    Edit()->selectAll();
    return false;
  }
  void ClearValue() override { Edit()->setText("0"); }

 protected:
  bool Valid(double& value) const {
    return runtime::TryStrToFloat(Text(), value, runtime::UserFormatSettings()) && std::isfinite(value);
  }
};

class TIPIntegerEditor : public TIPEditor_ValueEdit {
 public:
  using TIPEditor_ValueEdit::TIPEditor_ValueEdit;
  void ReloadFromIP() override {
    std::int32_t value = 0;
    if (OnLoad) {
      const om::TVarRec loaded = OnLoad();
      value = loaded.VType == om::vtInteger ? om::VarRecAsInteger(loaded) : 0;
    } else if (const auto* property = dynamic_cast<const om::TIPInteger*>(FIntrinsicProperty)) {
      value = property->Value();
    }
    ShowText(std::to_string(value));
  }
  bool SaveToIP() override {
    const auto* property = dynamic_cast<const om::TIPInteger*>(FIntrinsicProperty);
    double typed = 0;
    if (property == nullptr || !Valid(typed)) return true;
    if (property->MaxValue() != property->MinValue())
      typed = mat::LimitedEditorValue(typed, property->MinValue(), property->MaxValue());
    return Save(om::IntegerVarRec(mat::IntegerEditorValue(typed)));
  }
};

class TIPDoubleEditor : public TIPEditor_ValueEdit {
 public:
  using TIPEditor_ValueEdit::TIPEditor_ValueEdit;
  void ReloadFromIP() override {
    double value = 0;
    if (OnLoad) {
      const om::TVarRec loaded = OnLoad();
      value = loaded.VType == om::vtExtended ? om::VarRecAsExtended(loaded) : 0;
    } else if (const auto* property = dynamic_cast<const om::TIPDouble*>(FIntrinsicProperty)) {
      value = property->Value();
    }
    ShowText(runtime::FloatToStr(value, runtime::UserFormatSettings()));
  }
  bool SaveToIP() override {
    const auto* property = dynamic_cast<const om::TIPDouble*>(FIntrinsicProperty);
    double typed = 0;
    if (property == nullptr || !Valid(typed)) return true;
    typed = mat::LimitedEditorValue(typed, property->MinValue(), property->MaxValue());
    // The limited value is what the user sees.
    ShowText(runtime::FloatToStr(typed, runtime::UserFormatSettings()));
    return Save(om::ExtendedVarRec(typed));
  }
};

// XY lists and tables: their points are not edited inline.
class TIPReadOnlyStandInEditor : public TIPEditor_CustomEdit {
 public:
  using TIPEditor_CustomEdit::TIPEditor_CustomEdit;
  void ReloadFromIP() override {}
  bool SaveToIP() override { return true; }

 protected:
  QWidget* CreateWinControl(QWidget* parent) override {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
  }
};

class TIPBooleanEditor : public TBaseIPEditor {
 public:
  using TBaseIPEditor::TBaseIPEditor;
  void ReloadFromIP() override {
    // Showing the value writes nothing back.
    const QSignalBlocker hold(Box());
    bool checked = false;
    if (OnLoad) {
      const om::TVarRec value = OnLoad();
      checked = value.VType == om::vtBoolean && om::VarRecAsBoolean(value);
      const bool various = om::VarRecAsString(value, false) == "<Various>";
      Box()->setTristate(various);
      if (various) {
        Box()->setCheckState(Qt::PartiallyChecked);
        return;
      }
    } else if (const auto* property = dynamic_cast<const om::TIPBoolean*>(FIntrinsicProperty)) {
      checked = property->Value();
    }
    Box()->setChecked(checked);
  }
  bool SaveToIP() override {
    if (Box()->checkState() == Qt::PartiallyChecked) return false;
    return Save(om::BooleanVarRec(Box()->isChecked()));
  }
  void ClearValue() override {
    // Clearing shows no value; it writes none.
    const QSignalBlocker hold(Box());
    Box()->setChecked(false);
  }

 protected:
  QWidget* CreateWinControl(QWidget* parent) override {
    auto* box = new QCheckBox(parent);
    QObject::connect(box, &QCheckBox::toggled, this, [this] {
      if (FIntrinsicProperty != nullptr) SaveToIP();
    });
    return box;
  }

 private:
  QCheckBox* Box() const { return static_cast<QCheckBox*>(FControl.data()); }
};

class TIPEnumerationEditor : public TBaseIPEditor {
 public:
  using TBaseIPEditor::TBaseIPEditor;
  void ReloadFromIP() override {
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
    for (std::size_t i = 0; i < items.size(); ++i) {
      texts << QString::fromStdString(items[i].Text);
      if (items[i].Index == current) selected = static_cast<int>(i);
    }
    QStringList shown;
    for (int i = 0; i < Combo()->count(); ++i) shown << Combo()->itemText(i);
    if (shown == texts && Combo()->currentIndex() == selected) return;
    const QSignalBlocker hold(Combo());
    Combo()->clear();
    Combo()->addItems(texts);
    Combo()->setCurrentIndex(selected);
  }
  bool SaveToIP() override {
    const auto* property = dynamic_cast<const om::TIPEnumeration*>(FIntrinsicProperty);
    if (property == nullptr || Combo()->currentIndex() < 0) return false;
    try {
      const int index = mat::EnumerationIndexOfEditorText(*property, Combo()->currentText().toStdString());
      if (index < 0) return false;
      if (OnSave) return OnSave(om::StringVarRec(property->EnumerationStringOriginal(index)));
      if (index == property->IntValue()) return true;
      const_cast<om::TIPEnumeration*>(property)->SetIntValue(index);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  void ClearValue() override { Combo()->setCurrentIndex(-1); }

 protected:
  QWidget* CreateWinControl(QWidget* parent) override {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->setMaxVisibleItems(16);
    // A choice is written at once; in a host the edit then closes.
    QObject::connect(combo, &QComboBox::activated, this, [this] {
      if (FIntrinsicProperty == nullptr) return;
      SaveToIP();
      if (OnCancelEdit) OnCancelEdit();
    });
    return combo;
  }

 private:
  QComboBox* Combo() const { return static_cast<QComboBox*>(FControl.data()); }
};

template <class TProperty, class TEditor>
class TStandardEditorCreator : public TIPEditorCreator {
 public:
  const om::TClassDescriptor& HandledIPClass() const override { return TProperty::StaticClass(); }
  std::unique_ptr<TBaseIPEditor> CreateIPEditor(om::TVrkIntrinsicProperty* property,
                                                om::TVrkObservableObject* owner) const override {
    return std::make_unique<TEditor>(property, owner);
  }
};

// One class per creator, so that the registry tells them apart.
class TIPTextEditorCreator : public TStandardEditorCreator<om::TIPText, TIPTextEditor> {};
class TIPLargeTextEditorCreator : public TStandardEditorCreator<om::TIPLargeText, TIPLargeTextEditor> {};
class TIPColorEditorCreator : public TStandardEditorCreator<om::TIPColor, TIPColorEditor> {};
class TIPBooleanEditorCreator : public TStandardEditorCreator<om::TIPBoolean, TIPBooleanEditor> {};
class TIPEnumerationEditorCreator : public TStandardEditorCreator<om::TIPEnumeration, TIPEnumerationEditor> {};
class TIPIntegerEditorCreator : public TStandardEditorCreator<om::TIPInteger, TIPIntegerEditor> {};
class TIPDoubleEditorCreator : public TStandardEditorCreator<om::TIPDouble, TIPDoubleEditor> {};
class TIPXYListEditorCreator : public TStandardEditorCreator<om::TIPXYList, TIPReadOnlyStandInEditor> {};
class TIPTableEditorCreator : public TStandardEditorCreator<om::TIPTable, TIPReadOnlyStandInEditor> {};

}  // namespace

// ---- base ----

TBaseIPEditor::TBaseIPEditor(om::TVrkIntrinsicProperty* property, om::TVrkObservableObject* owner)
    : FIntrinsicProperty(property), FOwnerObservable(owner) {
  if (owner != nullptr) {
    FObserver = std::make_unique<om::TObserver>([this](om::TRootObject*) { OwnerChanged(); });
    owner->AttachObserver(FObserver.get());
    // A set freed while it is edited: the editor forgets it at once.
    owner->AddPermanentDestroyCallback(this, [this](om::TVrkObject*) {
      ClearIPReference();
      SetReadOnly(true);
    });
  }
}

TBaseIPEditor::~TBaseIPEditor() {
  if (FOwnerObservable != nullptr && FIntrinsicProperty != nullptr)
    FOwnerObservable->RemovePermanentDestroyCallbacksOf(this);
  FObserver.reset();
  delete FControl.data();
}

void TBaseIPEditor::Initialise(QWidget* parent) {
  FControl = CreateWinControl(parent);
  FControl->hide();
  FControl->installEventFilter(this);
  ReloadFromIP();
}

bool TBaseIPEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FControl.data()) {
    if (event->type() == QEvent::FocusOut && FIntrinsicProperty != nullptr && !ReadOnly()) {
      SaveToIP();
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      int code = key->key();
      auto& hook = event->type() == QEvent::KeyPress ? OnEditKeyDown : OnEditKeyUp;
      if (hook) {
        hook(code, key->modifiers());
        if (code == 0) return true;
      }
      // Return ends nothing in the controls themselves.
      if (code == Qt::Key_Return || code == Qt::Key_Enter) return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TBaseIPEditor::OwnerChanged() {
  if (IsGone(FIntrinsicProperty) || IsGone(FOwnerObservable)) {
    ClearIPReference();
    SetReadOnly(true);
    return;
  }
  if (FIntrinsicProperty == nullptr) return;
  SetReadOnly(FIntrinsicProperty->ReadOnly());
  ReloadFromIP();
}

void TBaseIPEditor::ClearIPReference() {
  if (FObserver) FObserver->DetachFromAll();
  if (FOwnerObservable != nullptr && FIntrinsicProperty != nullptr)
    FOwnerObservable->RemovePermanentDestroyCallbacksOf(this);
  FIntrinsicProperty = nullptr;
}

bool TBaseIPEditor::ReadOnly() const { return FControl.isNull() || !FControl->isEnabled(); }

void TBaseIPEditor::SetReadOnly(bool value) {
  if (FControl.isNull()) return;
  FControl->setEnabled(!value);
  FControl->setFocusPolicy(value ? Qt::NoFocus : Qt::StrongFocus);
}

bool TBaseIPEditor::Save(const om::TVarRec& value) {
  if (FIntrinsicProperty == nullptr) return false;
  if (OnSave) return OnSave(value);
  if (!FIntrinsicProperty->LoadValue(value)) return false;
  return true;
}

om::TVarRec TBaseIPEditor::Load() const { return OnLoad ? OnLoad() : om::TASIP_Default::GetValue(*FIntrinsicProperty); }

bool TBaseIPEditor::DoSaveIP(const om::TVarRec& value, om::TVrkInterpreter_Virtual* interpreter) {
  if (FIntrinsicProperty == nullptr) return false;
  if (om::TASIP_Default::CompareValue(*FIntrinsicProperty, value) == 0) return true;
  if (interpreter != nullptr) {
    om::TASIP_Default::SetValue(*FIntrinsicProperty, value, *interpreter);
  } else if (!FIntrinsicProperty->LoadValue(value)) {
    throw om::EVrkException("DoSaveIP called with wrong var type");
  }
  if (FIntrinsicProperty != nullptr) ReloadFromIP();
  return true;
}

// ---- creators ----

int TIPEditorCreator::GetSupportLevel(const om::TClassDescriptor* aClass) const {
  return om::InheritanceDistance(aClass, &HandledIPClass());
}

void TIPEditorCreators::RegisterStandardCreators() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  om::TClassObjectAssociations& registry = EditorCreatorRegistry();
  registry.RegisterAssociation(std::make_unique<TIPTextEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPLargeTextEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPColorEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPBooleanEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPEnumerationEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPIntegerEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPDoubleEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPXYListEditorCreator>());
  registry.RegisterAssociation(std::make_unique<TIPTableEditorCreator>());
}

std::unique_ptr<TBaseIPEditor> TIPEditorCreators::GetIPEditor(om::TVrkIntrinsicProperty* property,
                                                              om::TVrkObservableObject* owner, QWidget* parent) {
  if (property == nullptr) return nullptr;
  RegisterStandardCreators();
  auto* creator =
      dynamic_cast<const TIPEditorCreator*>(EditorCreatorRegistry().GetAssociationForClass(&property->ClassType()));
  if (creator == nullptr) return nullptr;
  std::unique_ptr<TBaseIPEditor> editor = creator->CreateIPEditor(property, owner);
  editor->Initialise(parent);
  return editor;
}

}  // namespace vrk::views::gui::materials
