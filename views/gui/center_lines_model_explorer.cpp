/*
 * Shows the automatic centre lines of a borrowed list as checkable tree rows and turns a user's
 * click on a box into an interpreter command. Each centre-line row carries the address of its line
 * in a data role, and that address leads from row to line and back. List events refill the whole
 * tree through Rebuild, while changes to a row pass through ItemChanged to ToggleVisibility.
 * FRebuilding is the guard they share: while it is set, check states written by the code itself
 * are not taken for clicks.
 */
#include "views/gui/center_lines_model_explorer.h"

#include <QHeaderView>

#include "commands/interpreter.h"
#include "objectmodel/tagged_value.h"
#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

constexpr int kCenterLineRole = Qt::UserRole + 1;

}  // namespace

TCenterLinesModelExplorer::TCenterLinesModelExplorer(QWidget* parent, results::TObservableCenterLines& centerLines,
                                                     commands::TVrkInterpreter& interpreter)
    : QTreeWidget(parent), FCenterLines(centerLines), FInterpreter(interpreter) {
  setObjectName("CenterLinesModelExplorer");
  setHeaderHidden(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  runtime::TMulticastEventManager::Register(this);
  FCenterLines.CenterLineAdded().AddHandler(
      results::TCenterLinesEvent::Bind<&TCenterLinesModelExplorer::ListChanged>(this));
  FCenterLines.CenterLineDeleted().AddHandler(
      results::TCenterLinesEvent::Bind<&TCenterLinesModelExplorer::ListChanged>(this));
  connect(this, &QTreeWidget::itemChanged, this, &TCenterLinesModelExplorer::ItemChanged);
  // Lines already in the list raise no added event for this tree, so the first fill is done here.
  Rebuild();
}

TCenterLinesModelExplorer::~TCenterLinesModelExplorer() { runtime::TMulticastEventManager::Unregister(this); }

void TCenterLinesModelExplorer::Rebuild() {
  // Setting check states and data below emits itemChanged; with the flag set, ItemChanged drops
  // those signals.
  FRebuilding = true;
  setUpdatesEnabled(false);
  clear();
  auto* automatic = new QTreeWidgetItem(this, {QString::fromStdString(runtime::TranslateUiText("Automatic"))});
  // The heading can be neither selected nor ticked. It carries no line address, hence the null
  // tests in ToggleVisibility and ItemChanged.
  automatic->setFlags(Qt::ItemIsEnabled);
  for (int i = 0; i < FCenterLines.Count(); ++i) {
    results::TCenterLine* line = FCenterLines.CenterLine(i);
    if (line->CenterLineType() != results::TCenterLineType::cltAutomatic) continue;
    auto* node = new QTreeWidgetItem(automatic, {QString::fromStdString(line->Name())});
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    node->setCheckState(0, line->IsVisible() ? Qt::Checked : Qt::Unchecked);
    node->setData(0, kCenterLineRole, QVariant::fromValue(static_cast<void*>(line)));
  }
  automatic->setExpanded(true);
  setUpdatesEnabled(true);
  FRebuilding = false;
}

QTreeWidgetItem* TCenterLinesModelExplorer::NodeOf(const results::TCenterLine& line) const {
  if (topLevelItemCount() == 0) return nullptr;
  // Rebuild makes a single top-level item, so index 0 is the heading.
  QTreeWidgetItem* automatic = topLevelItem(0);
  for (int i = 0; i < automatic->childCount(); ++i)
    if (automatic->child(i)->data(0, kCenterLineRole).value<void*>() == &line) return automatic->child(i);
  return nullptr;
}

bool TCenterLinesModelExplorer::ToggleVisibility(QTreeWidgetItem& node) {
  auto* line = static_cast<results::TCenterLine*>(node.data(0, kCenterLineRole).value<void*>());
  if (line == nullptr) return false;
  // The new value is the opposite of the line's own state, not of the box: a visible line gets
  // false even if its box is already unticked.
  const std::string text = FInterpreter.MakeCommandText("set", line->GetIntrinsicPropertyByName("Visible"),
                                                        {objectmodel::BooleanVarRec(!line->IsVisible())});
  const bool ran = FInterpreter.Interpret(text);
  // The box shows what the line is, whatever the command did.
  FRebuilding = true;
  node.setCheckState(0, line->IsVisible() ? Qt::Checked : Qt::Unchecked);
  FRebuilding = false;
  return ran;
}

void TCenterLinesModelExplorer::ItemChanged(QTreeWidgetItem* item, int column) {
  if (FRebuilding || item == nullptr || column != 0) return;
  auto* line = static_cast<results::TCenterLine*>(item->data(0, kCenterLineRole).value<void*>());
  if (line == nullptr) return;
  // Only a click that changed the box: the line does not show it yet.
  if ((item->checkState(0) == Qt::Checked) == line->IsVisible()) return;
  ToggleVisibility(*item);
}

}  // namespace vrk::views::gui
