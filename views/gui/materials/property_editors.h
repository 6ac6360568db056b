#pragma once
// The inline editors of intrinsic properties: one control per edit, which
// shows the property's value, checks what the user typed and writes it
// back, directly or through the host's save hook (in a property tree the
// edit link, which turns the change into a "set" or "rename" command when
// it has an interpreter). One creator per property class; the creator of
// the nearest registered ancestor class builds the editor, so a colour gets
// the colour editor although the integer one also fits.
//
// Kinds: text, large text, colour (integers, parts or palette names),
// Boolean, enumeration (enabled named values in visual order), integer,
// number, and read-only stand-ins for XY lists and tables (their points are
// not edited inline). An editor follows the property's owner: when the
// owner (or the property) goes, the editor turns read-only and never writes
// again. Leaving the control writes the value.
//
// User-interface thread only; an editor lives for one edit and is freed by
// its host.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "objectmodel/class_associations.h"
#include "objectmodel/tagged_value.h"

namespace vrk::objectmodel {
class TObserver;
class TVrkIntrinsicProperty;
class TVrkInterpreter_Virtual;
class TVrkObservableObject;
}  // namespace vrk::objectmodel

namespace vrk::views::gui::materials {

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

  virtual void ReloadFromIP() = 0;
  // Writes the control's content; false when nothing was written because
  // it is refused.
  virtual bool SaveToIP() = 0;
  // Whether the content may be accepted and the editor closed.
  virtual bool CanHide() { return true; }
  virtual void ClearValue() = 0;
  virtual bool HasCursor() const { return false; }
  virtual bool CursorInLeftmostPosition() const { return false; }
  virtual bool CursorInRightmostPosition() const { return false; }
  virtual bool CompletelySelected() const { return true; }

  // Forgets the property: leaving the control writes nothing afterwards.
  void ClearIPReference();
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

 protected:
  virtual QWidget* CreateWinControl(QWidget* parent) = 0;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Saves through the hook when there is one.
  bool Save(const objectmodel::TVarRec& value);
  // The value to show: the hook's or the property's own.
  objectmodel::TVarRec Load() const;

  objectmodel::TVrkIntrinsicProperty* FIntrinsicProperty;
  objectmodel::TVrkObservableObject* FOwnerObservable;
  QPointer<QWidget> FControl;

 private:
  void OwnerChanged();
  std::unique_ptr<objectmodel::TObserver> FObserver;
};

// The registry of editor creators (one per property class).
class TIPEditorCreator : public objectmodel::TAssociation {
 public:
  int GetSupportLevel(const objectmodel::TClassDescriptor* aClass) const override;
  virtual const objectmodel::TClassDescriptor& HandledIPClass() const = 0;
  virtual std::unique_ptr<TBaseIPEditor> CreateIPEditor(objectmodel::TVrkIntrinsicProperty* property,
                                                        objectmodel::TVrkObservableObject* owner) const = 0;
};

class TIPEditorCreators {
 public:
  // Registers the creators of this file once (later calls do nothing).
  static void RegisterStandardCreators();
  // The editor of the nearest registered ancestor class, initialised on
  // "parent"; nil when none fits.
  static std::unique_ptr<TBaseIPEditor> GetIPEditor(objectmodel::TVrkIntrinsicProperty* property,
                                                    objectmodel::TVrkObservableObject* owner, QWidget* parent);
};

}  // namespace vrk::views::gui::materials
