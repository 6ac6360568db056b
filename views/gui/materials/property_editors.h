#pragma once
// The inline editors of intrinsic properties: one control per edit, which
// shows the property's value, checks what the user typed and writes it
// back, directly or through the host's save hook (in a property tree the
// edit link, which turns the change into a "set" or "rename" command when
// it has an interpreter). One creator per property class; the creator of
// the nearest registered ancestor class builds the editor, so a colour gets
// the colour editor although the integer one also fits.
//
// Kinds: text, large text, password (masked unless the property is shown),
// colour (integers, parts or palette names), Boolean, enumeration (enabled
// named values in visual order), integer, number (both on the numeric edit
// field, with an optional spin button; a number may ignore changes within
// a tolerance), XY list and table (a read-only field that only carries the
// keys: an XY list's points are edited in the side panel beside the tree),
// and object reference (a choice among the objects and actions the host
// offers). Several objects with different values show the various state
// (a grey check box, "<Various>" in a numeric field); no editor writes what
// it shows for them until the user enters a value. A property its own
// access strategy does not let read shows an empty control, which is not
// written either until the user enters something.
//
// An editor follows the property's owner: when the owner (or the property)
// goes, the editor turns read-only and never writes again. Leaving the
// control writes the value.
//
// User-interface thread only; an editor lives for one edit and is freed by
// its host.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/class_associations.h"
#include "objectmodel/tagged_value.h"

class QComboBox;

namespace vrk::objectmodel {
class TObserver;
class TRootObject;
class TVrkIntrinsicProperty;
class TVrkInterpreter_Virtual;
class TVrkObservableObject;
class TIPVrkObject;
}  // namespace vrk::objectmodel

namespace vrk::runtime::units {
class TUnitConverter;
}

namespace vrk::runtime::gui {
class TVrkValueEdit;
}

namespace vrk::views::gui::materials {

// Layout hints of a host. The editors act on gpShowControlCaption (the
// control shows the property's caption), gpShowSpin (a numeric field shows
// its spin button) and gpDontUseFullColumn (a check box takes 60 pixels,
// not the whole cell); the rest are carried for hosts.
enum class TGUIProperties {
  gpShowControlCaption,
  gpShowLabelCaption,
  gpSpan12,
  gpSpan23,
  gpVerticalExpand,
  gpShowSpin,
  gpDontUseFullColumn,
  gpHideUnit
};

class TGUIPropertiesSet {
 public:
  TGUIPropertiesSet() = default;
  TGUIPropertiesSet(std::initializer_list<TGUIProperties> items) {
    for (TGUIProperties item : items) FBits |= Bit(item);
  }
  bool Contains(TGUIProperties item) const { return (FBits & Bit(item)) != 0; }
  bool operator==(const TGUIPropertiesSet&) const = default;

 private:
  static unsigned Bit(TGUIProperties item) { return 1u << static_cast<unsigned>(item); }
  unsigned FBits = 0;
};

// The text of a tagged value that stands for several objects with
// different values.
inline constexpr const char* kVariousValuesText = "<Various>";

class TBaseIPEditor : public QObject {
  Q_OBJECT
 public:
  // The property and its owner must outlive the editor or be reported gone
  // through the owner's observer; the control is made on "parent".
  TBaseIPEditor(objectmodel::TVrkIntrinsicProperty* property, objectmodel::TVrkObservableObject* owner);
  ~TBaseIPEditor() override;

  // Makes the control (hidden) on "parent" and shows the property's value.
  void Initialise(QWidget* parent);
  QWidget* Control() const { return FControl; }
  objectmodel::TVrkIntrinsicProperty* IntrinsicProperty() const { return FIntrinsicProperty; }

  // Shows the property's value (an empty control when the property's own
  // access strategy does not let it be read).
  void ReloadFromIP();
  // Writes the control's content; false when nothing was written because
  // it is refused.
  virtual bool SaveToIP() = 0;
  // Whether the content may be accepted and the editor closed.
  virtual bool CanHide() { return true; }
  // Empties the control; writes nothing.
  virtual void ClearValue() = 0;
  virtual bool HasCursor() const { return false; }
  virtual bool CursorInLeftmostPosition() const { return false; }
  virtual bool CursorInRightmostPosition() const { return false; }
  virtual bool CompletelySelected() const { return true; }
  // A check box toggles; nothing in the others.
  virtual void PerformClick() {}
  // Shows and hides the control.
  virtual void Show();
  virtual void Hide();
  // Places the control (a check box places its box inside the rectangle).
  virtual void SetBoundsRect(const QRect& rect);
  QRect BoundsRect() const;
  // Focuses the control (showing it first when it cannot take the focus).
  void SetFocus();

  // The layout hints; gpShowControlCaption shows the translated caption of
  // the property's declaration on the control.
  const TGUIPropertiesSet& GUIPropertiesSet() const { return FGUIPropertiesSet; }
  virtual void SetGUIPropertiesSet(const TGUIPropertiesSet& value);
  // Hosts that check the content themselves: a numeric field then keeps an
  // invalid text when Return is pressed.
  virtual void SetDoNotAutoCorrectErrorsOnExit(bool value) {}
  // The control's caption (a check box's text); empty for controls without
  // one, which ignore writes.
  std::string Caption() const;
  void SetCaption(const std::string& value);

  // Forgets the property: leaving the control writes nothing afterwards.
  void ClearIPReference();
  // A control with a read-only state uses it, the others their enabled
  // state; a read-only control takes no focus by Tab.
  bool ReadOnly() const;
  void SetReadOnly(bool value);
  // The common save step inside a host: an equal value does nothing; with
  // an interpreter the change runs as command text; otherwise the property
  // loads it (EVrkException "DoSaveIP called with wrong var type" when it
  // refuses). Reloads the control afterwards.
  bool DoSaveIP(const objectmodel::TVarRec& value, objectmodel::TVrkInterpreter_Virtual* interpreter);

  // Host hooks: the value to show, the value to write, and the keys.
  std::function<objectmodel::TVarRec()> OnLoad;
  std::function<bool(const objectmodel::TVarRec&)> OnSave;
  std::function<void(int& key, Qt::KeyboardModifiers modifiers)> OnEditKeyDown;
  std::function<void(int& key, Qt::KeyboardModifiers modifiers)> OnEditKeyUp;
  std::function<void()> OnCancelEdit;
  std::function<void()> OnEndEdit;
  // Runs an editor's action once its own handlers are done (a host with an
  // event loop of its own posts it); without the hook the action runs at
  // once.
  std::function<void(std::function<void()>)> OnDelayAction;

  // The phase the editors ask the access strategies about: any, the values
  // as they stand.
  static constexpr int kAnyPhase = -1;

 protected:
  virtual QWidget* CreateWinControl(QWidget* parent) = 0;
  // Shows the property's value in the control.
  virtual void DoReloadFromIP() = 0;
  // Return pressed in the control, before the host's key rules.
  virtual void ReturnPressed() {}
  // Typed characters the control does not take.
  virtual bool SwallowsCharacter(const QString& text) const { return false; }
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Saves through the hook when there is one.
  bool Save(const objectmodel::TVarRec& value);
  // The value to show: the hook's or the property's own.
  objectmodel::TVarRec Load() const;
  // Whether the property's access strategy reports several different
  // values.
  bool PropertyHasVariousValues() const;
  // False when the property's own access strategy does not let it be read.
  bool PropertyIsReadable() const;
  void RunDelayed(std::function<void()> action);

  objectmodel::TVrkIntrinsicProperty* FIntrinsicProperty;
  objectmodel::TVrkObservableObject* FOwnerObservable;
  QPointer<QWidget> FControl;
  // A load is filling the control; the user changed it since the last load;
  // the owner was freed.
  bool FLoading = false;
  bool FUserChanged = false;
  // The last load stood for several objects with different values (set
  // before DoReloadFromIP runs).
  bool FShowsVarious = false;
  bool FOwnerGone = false;

 private:
  void OwnerChanged();
  std::unique_ptr<objectmodel::TObserver> FObserver;
  TGUIPropertiesSet FGUIPropertiesSet;
};

// The numeric editors: a numeric edit field (without spin button unless
// the layout hints ask for one; Up and Down then step by the increment).
// A text that is no number keeps the edit open; while the field shows the
// various state nothing is written until a number is entered.
class TIPEditor_ValueEdit : public TBaseIPEditor {
  Q_OBJECT
 public:
  using TBaseIPEditor::TBaseIPEditor;
  runtime::gui::TVrkValueEdit* ValueEdit() const;
  // The spin step (0 after creation: Up and Down change nothing; 1 once
  // layout hints are set).
  double Increment() const;
  void SetIncrement(double value);
  bool IsVarious() const;

  bool CanHide() override;
  void ClearValue() override;
  bool HasCursor() const override { return true; }
  bool CursorInLeftmostPosition() const override;
  bool CursorInRightmostPosition() const override;
  bool CompletelySelected() const override;
  // An invalid text shows the property's value again first.
  void Hide() override;
  void SetGUIPropertiesSet(const TGUIPropertiesSet& value) override;
  void SetDoNotAutoCorrectErrorsOnExit(bool value) override;

 protected:
  QWidget* CreateWinControl(QWidget* parent) override;
  void ReturnPressed() override;
  // Takes a valid text into the field's value (limits, rounding); false
  // for a text that is no number.
  bool InterpretValidText();
  // Shows a loaded number, or the various state when the load stood for
  // several different values.
  void ShowNumber(double value);
};

// The number editor. A tolerance below 1e-18 is ignored; otherwise a value
// within it of the current one is not written, and the field rounds to one
// decimal more than the tolerance has (round(log10 t) - 1).
class TIPDoubleEditor : public TIPEditor_ValueEdit {
  Q_OBJECT
 public:
  using TIPEditor_ValueEdit::TIPEditor_ValueEdit;
  void SetTolerance(double tolerance);
  bool HasTolerance() const { return FHasTolerance; }
  double Tolerance() const { return FTolerance; }

  bool SaveToIP() override;

 protected:
  QWidget* CreateWinControl(QWidget* parent) override;
  void DoReloadFromIP() override;

 private:
  double CurrentValue() const;
  double FTolerance = 0;
  bool FHasTolerance = false;
};

// The object-reference editor: a drop-down list of the objects the host
// offers (their descriptive captions) and, after a blank separator, of
// actions that run on the edited property instead of writing it (once the
// list's own handlers are done). A choice is written at once and closes
// the edit in a host. With nothing chosen (the shown object is not among
// the offered ones) nothing is written, so the reference is kept.
class TIPEditor_Combobox : public TBaseIPEditor {
  Q_OBJECT
 public:
  using TBaseIPEditor::TBaseIPEditor;
  QComboBox* ComboBox() const;

 protected:
  // A drop-down list of at most 16 visible items; a choice is written at
  // once and then cancels the host's edit (which writes nothing more).
  QWidget* CreateWinControl(QWidget* parent) override;
  // No typing: every character above the blank (Space opens the list).
  bool SwallowsCharacter(const QString& text) const override;
};

class TIPObservableReferenceEditor : public TIPEditor_Combobox {
  Q_OBJECT
 public:
  struct TAdditionalAction {
    std::function<void(objectmodel::TIPVrkObject&)> Executer;
    std::string TranslatedCaption;
  };
  // The item data of the separator.
  static constexpr int kSeparatorMark = 2147483647;

  TIPObservableReferenceEditor(objectmodel::TVrkIntrinsicProperty* property, objectmodel::TVrkObservableObject* owner);
  ~TIPObservableReferenceEditor() override;

  // Each replaces the offered list (empty clears it) and rebuilds the
  // items, keeping the shown object selected when it is still offered. An
  // offered object that is freed leaves the list.
  void SetPossibleObservables(const std::vector<objectmodel::TVrkObservableObject*>& observables);
  void SetAdditionalActions(const std::vector<TAdditionalAction>& actions);
  const std::vector<objectmodel::TVrkObservableObject*>& PossibleObservables() const { return FAvailableObservables; }
  objectmodel::TIPVrkObject* IPVrkObject() const;

  bool SaveToIP() override;
  void ClearValue() override;

 protected:
  void DoReloadFromIP() override;

 private:
  void RebuildItems();
  void SelectObject(const objectmodel::TRootObject* object);
  void ForgetObservables();
  const objectmodel::TRootObject* ShownObject() const;

  std::vector<objectmodel::TVrkObservableObject*> FAvailableObservables;
  // The objects of the items, in item order.
  std::vector<objectmodel::TVrkObservableObject*> FShownObservables;
  std::vector<TAdditionalAction> FAdditionalActions;
};

// The registry of editor creators (one per property class).
class TIPEditorCreator : public objectmodel::TAssociation {
 public:
  int GetSupportLevel(const objectmodel::TClassDescriptor* aClass) const override;
  virtual const objectmodel::TClassDescriptor& HandledIPClass() const = 0;
  virtual std::unique_ptr<TBaseIPEditor> CreateIPEditor(objectmodel::TVrkIntrinsicProperty* property,
                                                        objectmodel::TVrkObservableObject* owner,
                                                        objectmodel::TVrkInterpreter_Virtual* interpreter,
                                                        const runtime::units::TUnitConverter* unitConverter) const = 0;
};

class TIPEditorCreators {
 public:
  // Registers the creators of this file once (later calls do nothing).
  static void RegisterStandardCreators();
  // The editor of the nearest registered ancestor class, initialised on
  // "parent"; nil when none fits. A property whose own access strategy does
  // not let it be read shows an empty control. With a unit converter a
  // number with a unit takes its unit's tolerance.
  static std::unique_ptr<TBaseIPEditor> GetIPEditor(objectmodel::TVrkIntrinsicProperty* property,
                                                    objectmodel::TVrkObservableObject* owner, QWidget* parent,
                                                    objectmodel::TVrkInterpreter_Virtual* interpreter = nullptr,
                                                    const runtime::units::TUnitConverter* unitConverter = nullptr);
};

}  // namespace vrk::views::gui::materials
