#pragma once
// The edit link between a property tree's value cell and an inline editor:
// it asks the creator registry for the property's editor, places it over
// the cell, routes loading and saving through the property's command access
// (with an interpreter a change runs as a "set" command, or "rename" for
// the name; an equal value runs nothing), and turns editing keys into tree
// navigation (Up, Down, Return, Left and Right at the text's ends, Escape).
// A property whose access strategy reports several different values loads
// as "<Various>". An editor's delayed action runs from the tree's queue.
//
// While a link lives, Tab anywhere in the application arrives as Return:
// every link installs its own application event filter, and the newest
// link's filter answers first, so the links form a stack whatever the order
// in which they go. A link missing from that stack when it is destroyed is
// reported as a fault (a destructor cannot raise); its filter is removed in
// any case.
//
// User-interface thread only. The tree owns its active link and releases it
// from the event loop after the edit ended, never inside one of the link's
// own handlers.

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

namespace vrk::objectmodel {
class TVrkIntrinsicProperty;
class TVrkInterpreter_Virtual;
class TVrkObservableObject;
}  // namespace vrk::objectmodel

namespace vrk::runtime::units {
class TUnitConverter;
}

namespace vrk::views::gui::materials {

class TBaseIPEditor;
class TVrkVirtualTree;
struct TVrkTreeNode;

enum class TFocusMoveDirection { fmdNoMove, fmdVertical, fmdHorizontal };

class TIPVirtualTreeViewEditLink : public QObject {
  Q_OBJECT
 public:
  TIPVirtualTreeViewEditLink(objectmodel::TVrkIntrinsicProperty* property, objectmodel::TVrkObservableObject* owner);
  ~TIPVirtualTreeViewEditLink() override;

  // Makes the editor for the cell (hidden, value loaded); false when no
  // editor fits. Raises EVrkException "Didn't expect the editor to be
  // already present!" when called twice.
  bool PrepareEdit(TVrkVirtualTree& tree, TVrkTreeNode& node, int column);
  // Shows and focuses the editor.
  bool BeginEdit();
  // False while the editor refuses its content (the edit stays open);
  // otherwise hides it, which writes the value.
  bool EndEdit();
  // Shows the property's value again, forgets the property (nothing is
  // written any more) and hides the editor.
  bool CancelEdit();
  // The cell's rectangle: the editor's right edge is the column's, its top
  // 4 pixels lower (then told to OnSetBounds); with UseDirectBoundsRect the
  // editor gets the rectangle as it is.
  void SetBounds(const QRect& rect);
  QRect GetBounds() const;

  TBaseIPEditor* Editor() const { return FIPEditor.get(); }
  objectmodel::TVrkInterpreter_Virtual* Interpreter = nullptr;
  // Handed to the editor's creator (a number with a unit then takes its
  // unit's tolerance).
  const runtime::units::TUnitConverter* UnitConverter = nullptr;
  TFocusMoveDirection FocusMoveDirection = TFocusMoveDirection::fmdVertical;
  bool UseDirectBoundsRect = false;
  std::function<void(const QRect&)> OnSetBounds;
  // Right after the editor is made, before it loads (a host offers an
  // object reference's choices here).
  std::function<void(TBaseIPEditor&)> OnEditorCreated;
  // The tree's requests: end or cancel the edit, move the focus by a key.
  std::function<void()> OnEndEditRequest;
  std::function<void()> OnCancelEditRequest;
  std::function<void(int key)> OnNavigate;

  // The number of live links (the depth of the stack).
  static int LiveLinkCount();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EditKeyDown(int& key, Qt::KeyboardModifiers modifiers);
  void EditKeyUp(int& key, Qt::KeyboardModifiers modifiers);

  objectmodel::TVrkIntrinsicProperty* FIntrinsicProperty;
  objectmodel::TVrkObservableObject* FOwnerObservable;
  std::unique_ptr<TBaseIPEditor> FIPEditor;
  TVrkVirtualTree* FTree = nullptr;
  int FColumn = -1;
  bool FVisible = false;
};

}  // namespace vrk::views::gui::materials
