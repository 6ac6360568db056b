/*
 * Connects one property to an inline editor laid over a tree cell. The constructor puts the link
 * on a shared stack and installs its event filter; PrepareEdit then makes the editor and wires its
 * callbacks, and the remaining calls show, place, end or cancel that editor. Keys arrive by two
 * ways: the application filter turns Tab into Return, and the editor hands its key presses and
 * releases to EditKeyDown and EditKeyUp. Those two do not close the editor themselves; they ask
 * the host through the request callbacks.
 */
#include "views/gui/materials/tree_edit_link.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <vector>

#include "objectmodel/access_strategy.h"
#include "objectmodel/errors.h"
#include "objectmodel/intrinsic_property.h"
#include "runtime/crash_report.h"
#include "views/gui/materials/property_editors.h"
#include "views/gui/materials/vrk_virtual_tree.h"

namespace vrk::views::gui::materials {

namespace om = vrk::objectmodel;

namespace {

// The live links, newest last.
std::vector<TIPVirtualTreeViewEditLink*>& LinkStack() {
  // Built at first use, so a link made early during start-up still finds a constructed stack.
  static std::vector<TIPVirtualTreeViewEditLink*> stack;
  return stack;
}

}  // namespace

TIPVirtualTreeViewEditLink::TIPVirtualTreeViewEditLink(om::TVrkIntrinsicProperty* property,
                                                       om::TVrkObservableObject* owner)
    : FIntrinsicProperty(property), FOwnerObservable(owner) {
  LinkStack().push_back(this);
  // Installed last, asked first: the newest link answers Tab.
  if (qApp != nullptr) qApp->installEventFilter(this);
}

TIPVirtualTreeViewEditLink::~TIPVirtualTreeViewEditLink() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
  std::vector<TIPVirtualTreeViewEditLink*>& stack = LinkStack();
  const auto at = std::find(stack.begin(), stack.end(), this);
  if (at == stack.end())
    runtime::ReportFault("Application notification stack: fatal error");
  else
    stack.erase(at);
  // The editor's callbacks capture this link, so it goes while all the link's members still exist.
  FIPEditor.reset();
}

int TIPVirtualTreeViewEditLink::LiveLinkCount() { return static_cast<int>(LinkStack().size()); }

bool TIPVirtualTreeViewEditLink::eventFilter(QObject* watched, QEvent* event) {
  // Tab as Return, for the whole application while the link lives.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt offers a key to the window object before the widget; the widget test leaves that first
    // pass alone, so the key is translated once, at its real target.
    if (key->key() == Qt::Key_Tab && watched->isWidgetType()) {
      QKeyEvent asReturn(event->type(), Qt::Key_Return, key->modifiers(), QStringLiteral("\r"));
      // The Return goes through the application filters again, but it is no longer Tab and passes.
      // Returning true below swallows the original, so neither an older link nor Qt's own focus
      // handling sees the Tab.
      QApplication::sendEvent(watched, &asReturn);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool TIPVirtualTreeViewEditLink::PrepareEdit(TVrkVirtualTree& tree, TVrkTreeNode&, int column) {
  FTree = &tree;
  FColumn = column;
  if (FIPEditor != nullptr) throw om::EVrkException("Didn't expect the editor to be already present!");
  FIPEditor =
      TIPEditorCreators::GetIPEditor(FIntrinsicProperty, FOwnerObservable, tree.viewport(), Interpreter, UnitConverter);
  if (FIPEditor == nullptr) return false;
  // The host's hook runs before the callbacks below are assigned, so anything it puts into one of
  // those slots is overwritten.
  if (OnEditorCreated) OnEditorCreated(*FIPEditor);
  FIPEditor->SetDoNotAutoCorrectErrorsOnExit(true);
  // An editor's later action runs from the tree's queue, once per post.
  FIPEditor->OnDelayAction = [tree = QPointer<TVrkVirtualTree>(&tree)](std::function<void()> action) {
    // The guarded pointer turns null when the tree is destroyed; a late action is then dropped.
    if (tree != nullptr) tree->PostEditorDelayedAction(std::move(action));
  };
  // A property that stands for several objects with different values
  // shows the various state.
  FIPEditor->OnLoad = [this] {
    const om::TAccessStrategyIP_Virtual* strategy = om::EffectiveAccessStrategy(*FIntrinsicProperty);
    if (strategy != nullptr && strategy->HasVariousValues(*FIntrinsicProperty, TBaseIPEditor::kAnyPhase))
      return om::StringVarRec(kVariousValuesText);
    return om::TASIP_Default::GetValue(*FIntrinsicProperty);
  };
  // Interpreter is read when a save happens, so a host may change it after this point; the creator
  // above got the value of that moment.
  FIPEditor->OnSave = [this](const om::TVarRec& value) { return FIPEditor->DoSaveIP(value, Interpreter); };
  FIPEditor->OnEditKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) { EditKeyDown(key, modifiers); };
  FIPEditor->OnEditKeyUp = [this](int& key, Qt::KeyboardModifiers modifiers) { EditKeyUp(key, modifiers); };
  FIPEditor->OnCancelEdit = [this] {
    if (OnCancelEditRequest) OnCancelEditRequest();
  };
  FIPEditor->OnEndEdit = [this] {
    if (OnEndEditRequest) OnEndEditRequest();
  };
  // Loading comes last because OnLoad supplies the value to show.
  FIPEditor->ReloadFromIP();
  return true;
}

bool TIPVirtualTreeViewEditLink::BeginEdit() {
  if (FIPEditor == nullptr || FIPEditor->Control() == nullptr) return false;
  FVisible = true;
  FIPEditor->Show();
  FIPEditor->SetFocus();
  return true;
}

bool TIPVirtualTreeViewEditLink::EndEdit() {
  if (FIPEditor == nullptr) return true;
  // Asked before anything changes: on a refusal the editor stays shown and nothing is written.
  if (!FIPEditor->CanHide()) return false;
  FVisible = false;
  if (FIPEditor->Control() != nullptr) {
    // Leaving the control writes the value.
    if (FIPEditor->IntrinsicProperty() != nullptr && !FIPEditor->ReadOnly()) FIPEditor->SaveToIP();
    FIPEditor->Hide();
  }
  return true;
}

// The reload must come before ClearIPReference, which takes away the property it reads from. The
// null test lets a second cancel pass without a reload.
bool TIPVirtualTreeViewEditLink::CancelEdit() {
  if (FIPEditor == nullptr) return true;
  if (FIPEditor->IntrinsicProperty() != nullptr) FIPEditor->ReloadFromIP();
  FIPEditor->ClearIPReference();
  FVisible = false;
  FIPEditor->Hide();
  if (FTree != nullptr) FTree->setFocus();
  return true;
}

void TIPVirtualTreeViewEditLink::SetBounds(const QRect& rect) {
  if (FIPEditor == nullptr || FIPEditor->Control() == nullptr || FTree == nullptr) return;
  if (UseDirectBoundsRect) {
    FIPEditor->SetBoundsRect(rect);
    return;
  }
  QRect bounds = rect;
  // The right edge comes from the column, not from the given rectangle. QRect's right edge is
  // inclusive: a section at 120 that is 80 wide ends at 120 + 80 - 1 = 199.
  if (FColumn >= 0)
    bounds.setRight(FTree->header()->sectionViewportPosition(FColumn) + FTree->header()->sectionSize(FColumn) - 1);
  bounds.setTop(bounds.top() + 4);
  FIPEditor->SetBoundsRect(bounds);
  if (OnSetBounds) OnSetBounds(bounds);
}

QRect TIPVirtualTreeViewEditLink::GetBounds() const { return FIPEditor != nullptr ? FIPEditor->BoundsRect() : QRect(); }

// Setting the key to 0 marks it as used up; a key left unchanged stays with the edit control.
void TIPVirtualTreeViewEditLink::EditKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  const bool plain = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
  switch (key) {
    case Qt::Key_Escape:
      if (OnCancelEditRequest) OnCancelEditRequest();
      key = 0;
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!plain) return;
      if (OnNavigate) OnNavigate(key);
      key = 0;
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Without focus movement Return is left alone on the press; EditKeyUp asks for the end of
      // the edit on the release.
      if (FocusMoveDirection == TFocusMoveDirection::fmdNoMove) return;
      if (FocusMoveDirection == TFocusMoveDirection::fmdVertical) {
        if (OnNavigate) OnNavigate((modifiers & Qt::ShiftModifier) != 0 ? Qt::Key_Up : Qt::Key_Down);
      } else if ((modifiers & Qt::ShiftModifier) != 0) {
        if (OnNavigate) OnNavigate(Qt::Key_Left);
      } else {
        // Horizontal Return asks for the end of the edit before the step right, while Shift+Return
        // asks only for the step left.
        if (OnEndEditRequest) OnEndEditRequest();
        if (OnNavigate) OnNavigate(Qt::Key_Right);
      }
      key = 0;
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
      // With part of the text selected, or none, the arrows keep moving the caret.
      if (FIPEditor != nullptr && FIPEditor->CompletelySelected()) {
        if (OnNavigate) OnNavigate(key);
        key = 0;
      }
      return;
    default: return;
  }
}

void TIPVirtualTreeViewEditLink::EditKeyUp(int& key, Qt::KeyboardModifiers) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FocusMoveDirection == TFocusMoveDirection::fmdNoMove &&
      OnEndEditRequest)
    OnEndEditRequest();
}

}  // namespace vrk::views::gui::materials
