/*
 * Edits a macro list that belongs to the caller, showing one row per macro. Row and macro are
 * linked by their equal index alone, so the list and the rows must change together before
 * RefreshListCaptions runs. FSelectedMacro is the macro that the fields write to; while it is
 * null, their edits are dropped. A new selection runs UpdateSelection, which loads the fields, and
 * typing runs edDescriptionExit or HandleMacroChange, which store at once.
 */
#include "app/gui/command_macros_form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/app_errors.h"
#include "commands/gui/command_line_editor.h"
#include "runtime/format.h"
#include "runtime/gui/translate_component.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::app::gui {

using runtime::gui::Tr;

namespace {

QAction* MakeAction(QWidget* owner, const char* caption, const char* hint, const QKeySequence& shortcut) {
  auto* action = new QAction(Tr(caption), owner);
  if (hint) action->setToolTip(Tr(hint));
  action->setShortcut(shortcut);
  // Adding the action to the owner makes its shortcut work throughout the window, even for an
  // action that is on no tool bar, such as "Select all".
  owner->addAction(action);
  return action;
}

// Holds a list view's repaints for a batch of row changes.
class TListUpdates {
 public:
  // The destructor turns repaints on again also when an exception ends the batch. Two of these do
  // not nest: the inner one's end would turn repaints on for the outer, so FillMacroList closes
  // its block before RefreshListCaptions opens another.
  explicit TListUpdates(QTreeWidget& list) : FList(list) { FList.setUpdatesEnabled(false); }
  ~TListUpdates() { FList.setUpdatesEnabled(true); }

 private:
  QTreeWidget& FList;
};

}  // namespace

TfrmCommandMacrosManager::TfrmCommandMacrosManager(QWidget* owner, TVrkCommandMacroList* macroList)
    : QDialog(owner), FMacroList(macroList) {
  // Checked before anything is built, because the methods below use the list without testing it.
  if (!FMacroList) throw EAppError(runtime::Format("%s expects a non-nil macro list!", {"TfrmCommandMacrosManager"}));
  setWindowTitle(Tr("Macros library"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  resize(624, 404);
  setMinimumSize(300, 400);

  FAdd = MakeAction(this, "&Add", "Add macro", {});
  FDelete = MakeAction(this, "&Remove", "Delete selected macro", {});
  FMoveUp = MakeAction(this, "Move up", "Move selected macro up", QKeySequence(Qt::CTRL | Qt::Key_Up));
  FMoveDown = MakeAction(this, "Move down", "Move selected macro down", QKeySequence(Qt::CTRL | Qt::Key_Down));
  FSelectAll = MakeAction(this, "Select &all", nullptr, QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(FAdd, &QAction::triggered, this, [this] { actAddExecute(); });
  connect(FDelete, &QAction::triggered, this, [this] { actDeleteExecute(); });
  connect(FMoveUp, &QAction::triggered, this, [this] { MoveSelectedMacro(-1); });
  connect(FMoveDown, &QAction::triggered, this, [this] { MoveSelectedMacro(+1); });
  connect(FSelectAll, &QAction::triggered, this, [this] { actSelectAllExecute(); });

  auto* listPanel = new QWidget;
  listPanel->setObjectName("pnlList");
  listPanel->resize(185, listPanel->height());
  auto* toolBar = new QToolBar;
  toolBar->setIconSize(QSize(20, 20));
  toolBar->addAction(FAdd);
  toolBar->addAction(FDelete);
  toolBar->addSeparator();
  toolBar->addAction(FMoveUp);
  toolBar->addAction(FMoveDown);
  FList = new QTreeWidget;
  FList->setObjectName("lvMacros");
  FList->setRootIsDecorated(false);
  FList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList->setHeaderLabels({Tr("Description"), Tr("Index")});
  FList->header()->setStretchLastSection(false);
  FList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  FList->header()->resizeSection(1, 60);
  auto* listLayout = new QVBoxLayout(listPanel);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addWidget(toolBar);
  listLayout->addWidget(FList);

  auto* editPanel = new QWidget;
  FDescription = new QLineEdit;
  FDescription->setObjectName("edDescription");
  FDescription->setPlaceholderText(Tr("Description"));
  auto* codePanel = new QWidget;
  codePanel->setObjectName("pnlCodeEditor");
  using F = commands::TCommandLineEditorFacility;
  // The editor's class is chosen by the facilities asked for, so the form may rely on nothing
  // beyond TCommandLineEditor_Virtual.
  FCommandsEditor = commands::gui::GetEditorClass({F::clefMultiLine, F::clefEditable}, {F::clefHugeText},
                                                  {F::clefHighlighting})(codePanel);
  // A hint, not text: what the user types is the macro, and nothing of the
  // hint stays in front of it or swallows it as a comment.
  FCommandsEditor->SetPlaceholderText(QString::fromStdString("# " + runtime::TranslateUiText("Your macro code here")));
  auto* codeLayout = new QVBoxLayout(codePanel);
  codeLayout->setContentsMargins(0, 0, 0, 0);
  codeLayout->addWidget(FCommandsEditor);
  auto* editLayout = new QVBoxLayout(editPanel);
  editLayout->setContentsMargins(0, 0, 0, 0);
  editLayout->addWidget(FDescription);
  editLayout->addWidget(codePanel, 1);

  auto* splitter = new QSplitter;
  splitter->setObjectName("Splitter");
  splitter->addWidget(listPanel);
  splitter->addWidget(editPanel);
  splitter->setSizes({185, 624 - 185});
  FOK = new QPushButton(Tr("&OK"));
  FOK->setObjectName("btnOK");
  connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);

  connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateSelection(); });
  // textEdited comes from typing and not from setText, so loading a macro does not set it off. The
  // description is stored at each key stroke, and once more on Enter or when the field loses the
  // focus.
  connect(FDescription, &QLineEdit::textEdited, this, [this] { edDescriptionExit(); });
  connect(FDescription, &QLineEdit::editingFinished, this, [this] { edDescriptionExit(); });
  connect(FCommandsEditor, &commands::gui::TCommandLineEditor_Virtual::Changed, this, [this] { HandleMacroChange(); });
  connect(FCommandsEditor, &commands::gui::TCommandLineEditor_Virtual::Exited, this, [this] { HandleMacroChange(); });
  // Comes last: it ends in UpdateSelection, which uses the fields, the editor and the actions made
  // above.
  FillMacroList();
}

void TfrmCommandMacrosManager::FillMacroList() {
  {
    TListUpdates updates(*FList);
    FList->clear();
    // The rows are added blank; RefreshListCaptions writes their texts once the counts agree.
    for (int i = 0; i < FMacroList->Count(); ++i) FList->addTopLevelItem(new QTreeWidgetItem);
  }
  RefreshListCaptions();
  UpdateSelection();
}

void TfrmCommandMacrosManager::RefreshListCaptions() {
  // With unequal counts a row could show another macro's text, or topLevelItem() could return null
  // in the loop.
  if (FList->topLevelItemCount() != FMacroList->Count())
    throw EAppError("Expected macros list and listview to have the same number of items");
  TListUpdates updates(*FList);
  for (int i = 0; i < FMacroList->Count(); ++i) {
    QTreeWidgetItem* row = FList->topLevelItem(i);
    row->setText(0, QString::fromStdString(FMacroList->GetMacro(i)->Description()));
    // Shown counting from 1: row 0 reads "1".
    row->setText(1, QString::number(i + 1));
  }
}

void TfrmCommandMacrosManager::UpdateSelection() {
  const QList<QTreeWidgetItem*> selected = FList->selectedItems();
  // Filling the fields below must not write back into the macro.
  FSelectedMacro = nullptr;
  // The list allows a single selection, so the first selected row is the whole selection, and its
  // index is the macro's index.
  TVrkCommandMacro* macro =
      selected.isEmpty() ? nullptr : FMacroList->GetMacro(FList->indexOfTopLevelItem(selected[0]));
  FDescription->setText(macro ? QString::fromStdString(macro->Description()) : QString());
  FCommandsEditor->SetText(macro ? QString::fromStdString(macro->Code()) : QString());
  // Attached again only now that both fields show this macro; from here on, typing is stored in
  // it.
  FSelectedMacro = macro;
  const bool has = macro != nullptr;
  FDescription->setEnabled(has);
  FDescription->setReadOnly(!has);
  FCommandsEditor->setEnabled(has);
  FCommandsEditor->SetReadOnly(!has);
  FDescription->setBackgroundRole(has ? QPalette::Base : QPalette::Button);
  // A single macro has nowhere to go. With two or more, both moves stay enabled on the first and
  // last row as well, and the end of the list is left to WrappedMoveIndex.
  FMoveUp->setEnabled(has && FMacroList->Count() > 1);
  FMoveDown->setEnabled(has && FMacroList->Count() > 1);
  FAdd->setEnabled(true);
  FDelete->setEnabled(has);
}

// Selects a row and loads its macro; a row outside the list, such as -1, leaves nothing selected.
void TfrmCommandMacrosManager::SelectRow(int row) {
  FList->clearSelection();
  if (row >= 0 && row < FList->topLevelItemCount()) {
    FList->setCurrentItem(FList->topLevelItem(row));
    FList->topLevelItem(row)->setSelected(true);
  }
  // Called directly because the list sends no signal when the selection does not change, for
  // example when nothing was selected and row is -1. The fields would then keep their old state.
  UpdateSelection();
}

void TfrmCommandMacrosManager::edDescriptionExit() {
  if (!FSelectedMacro) return;
  // The stored text is trimmed but the field is not, so a space typed between two words stays
  // under the cursor: "a " is stored as "a" until the next letter follows.
  FSelectedMacro->SetDescription(FDescription->text().trimmed().toStdString());
  RefreshListCaptions();
}

void TfrmCommandMacrosManager::HandleMacroChange() {
  if (!FSelectedMacro) return;
  const std::string code = FCommandsEditor->Text().toStdString();
  // Both the editor's change and its loss of focus lead here; the comparison keeps merely leaving
  // the editor from counting as an edit.
  if (code != FSelectedMacro->Code()) FSelectedMacro->SetCode(code);
}

void TfrmCommandMacrosManager::actAddExecute() {
  auto macro = objectmodel::VrkNew<TVrkCommandMacro>(FMacroList->ObjectManager());
  macro->SetDescription(runtime::TranslateUiText("Description"));
  // Empty: the editor shows "# Your macro code here" as its hint.
  macro->SetCode("");
  // The list takes over the macro through release(). The blank row must follow before
  // RefreshListCaptions, which raises when the counts differ.
  FMacroList->Add(macro.release());
  FList->addTopLevelItem(new QTreeWidgetItem);
  RefreshListCaptions();
  SelectRow(FList->topLevelItemCount() - 1);
}

void TfrmCommandMacrosManager::actDeleteExecute() {
  if (!FSelectedMacro) return;
  const std::string question = runtime::Format(runtime::TranslateUiText("Are you sure you want to delete \"%s\"?"),
                                               {FSelectedMacro->Description()}) +
                               "\n" + runtime::TranslateUiText("This action cannot be undone.");
  if (!runtime::AskYesNo(question, runtime::TranslateUiText("Confirm delete"))) return;
  // The index is taken while the macro is still in the list; both the list entry and the row are
  // removed by it.
  const int index = FMacroList->IndexOf(FSelectedMacro);
  // Dropped before the deletion, so that no field event can write to a macro that has gone.
  FSelectedMacro = nullptr;
  FMacroList->Delete(index);
  // takeTopLevelItem hands the row to the caller, who has to delete it.
  delete FList->takeTopLevelItem(index);
  RefreshListCaptions();
  // The count passed is the one after the removal. No remaining row becomes -1, which empties and
  // disables the fields.
  const std::optional<int> row = RowAfterRemoval(index, FList->topLevelItemCount());
  SelectRow(row ? *row : -1);
}

// Reorders the macros and leaves the row objects where they are: the captions are written anew and
// the selection moves on to the macro's new index.
void TfrmCommandMacrosManager::MoveSelectedMacro(int delta) {
  if (!FSelectedMacro) return;
  const int index = FMacroList->IndexOf(FSelectedMacro);
  const int newIndex = WrappedMoveIndex(index, delta, FMacroList->Count());
  FMacroList->BeginUpdate();
  // Extracting does not free the macro, whoever owns it.
  FMacroList->Extract(FSelectedMacro);
  // The index is applied to a list that is one shorter. With three macros, 2 puts the macro behind
  // the two that remain, so it ends up last.
  FMacroList->Insert(newIndex, FSelectedMacro);
  FMacroList->EndUpdate();
  if (!FSelectedMacro) throw EAppError("has become nil!");
  RefreshListCaptions();
  SelectRow(newIndex);
}

void TfrmCommandMacrosManager::actSelectAllExecute() {
  // Acts on a focused single-line field only; with the focus in the list or another kind of widget
  // it does nothing.
  if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->selectAll();
}

}  // namespace vrk::app::gui
