/*
 * Shows the stored views in a list widget whose rows match those of the stored-view list one to
 * one. The items carry only a text; the delegate fetches the view itself from the stored-view list
 * by row number whenever it paints. Loading and deleting therefore end with FillList, which
 * rebuilds the items and the state of the open button. ShowStoredViews runs the whole course:
 * build, fill, run modally, delete.
 */
#include "views/gui/stored_views_form.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "runtime/gui/form_placement.h"
#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

QString UiText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Each entry shows three lines: the description, the kind of view and the
// step with its phase, right of the kind's icon column.
class TStoredViewDelegate : public QStyledItemDelegate {
 public:
  TStoredViewDelegate(TStoredViewList& list, QObject* parent) : QStyledItemDelegate(parent), FList(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    const int h = QFontMetrics(option.font).height();
    // Three text lines plus 2 pixels above and 2 below: with a font height of 15 the row is 49
    // high, and paint puts its lines at 2, 17 and 32.
    return QSize(option.rect.width(), 3 * h + 4);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    // The item's own text is not drawn, so a row beyond the end of the list has nothing to show
    // and must not reach StoredViews.
    if (row < 0 || row >= FList.Count()) return;
    const TStoredView& view = FList.StoredViews(row);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    const int h = QFontMetrics(option.font).height();
    const QRect r = option.rect;
    const int x = r.left() + 28;
    painter->drawText(QRect(x, r.top() + 2, r.width() - 28, h), Qt::AlignLeft,
                      QString::fromStdString(view.Description()));
    painter->drawText(QRect(x, r.top() + h + 2, r.width() - 28, h), Qt::AlignLeft,
                      QString::fromStdString(view.TypeDescription()));
    painter->drawText(QRect(x, r.top() + 2 * h + 2, r.width() - 28, h), Qt::AlignLeft,
                      QString::fromStdString(view.StepPhaseDescription()));
    painter->restore();
  }

 private:
  TStoredViewList& FList;
};

}  // namespace

TStoredViewsForm::TStoredViewsForm(TStoredViewList& storedViews, TOutputViewList& viewList,
                                   std::filesystem::path storedViewsFile, IMainWindowRedraw* redraw, QWidget* parent,
                                   TOpenStoredView open)
    : QDialog(parent),
      FStoredViewList(storedViews),
      FOutputViewList(viewList),
      FStoredViewsFile(std::move(storedViewsFile)),
      FRedraw(redraw),
      FOpen(std::move(open)) {
  setWindowTitle(UiText("Stored views"));
  resize(422, 287);
  FViews = new QListWidget(this);
  FViews->setObjectName("lbViews");
  FViews->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The list widget does not take ownership of a delegate; as its child the delegate is deleted
  // with it.
  FViews->setItemDelegate(new TStoredViewDelegate(FStoredViewList, FViews));
  // The program keeps no step with a view: it opens at the project's step.
  FStepNote = new QLabel(UiText("A view opens at the project's current step, whatever step it lists."), this);
  FStepNote->setObjectName("lblStepNote");
  FStepNote->setWordWrap(true);
  FRestore = new QPushButton(UiText("Open view"), this);
  FRestore->setObjectName("btnRestore");
  FSave = new QPushButton(UiText("Save"), this);
  FSave->setObjectName("btnSave");
  FLoad = new QPushButton(UiText("Load"), this);
  FLoad->setObjectName("btnLoad");
  FDelete = new QPushButton(UiText("Delete"), this);
  FDelete->setObjectName("btnDelete");
  FCancel = new QPushButton(UiText("Close"), this);
  FCancel->setObjectName("btnCancel");
  FSave->setVisible(false);
  FLoad->setVisible(false);
  FDelete->setVisible(false);
  FDelete->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {FRestore, FSave, FLoad, FDelete, FCancel}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FViews);
  layout->addWidget(FStepNote);
  layout->addLayout(buttons);

  connect(FRestore, &QPushButton::clicked, this, &TStoredViewsForm::btnRestoreClick);
  connect(FViews, &QListWidget::itemDoubleClicked, this, [this] { btnRestoreClick(); });
  connect(FViews, &QListWidget::itemSelectionChanged, this, &TStoredViewsForm::UpdateRestoreButton);
  UpdateRestoreButton();
  connect(FSave, &QPushButton::clicked, this, &TStoredViewsForm::btnSaveClick);
  connect(FLoad, &QPushButton::clicked, this, &TStoredViewsForm::btnLoadClick);
  connect(FDelete, &QPushButton::clicked, this, &TStoredViewsForm::btnDeleteClick);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Where the user left it last time.
  runtime::gui::RestoreFormPlacement(*this, "TStoredViewsForm");
}

// Saving here covers each way the dialog can go, also its deletion by the parent. The name must
// equal the one the constructor restores from.
TStoredViewsForm::~TStoredViewsForm() { runtime::gui::SaveFormPlacement(*this, "TStoredViewsForm"); }

void TStoredViewsForm::ShowStoredViews(TStoredViewList& storedViews, TOutputViewList& viewList,
                                       const std::filesystem::path& storedViewsFile, IMainWindowRedraw* redraw,
                                       QWidget* parent, TOpenStoredView open) {
  // exec runs its own event loop, in which the parent can be destroyed and take the dialog with
  // it. The QPointer then turns null and the delete at the end does nothing; a plain pointer would
  // be deleted twice.
  QPointer<TStoredViewsForm> form(
      new TStoredViewsForm(storedViews, viewList, storedViewsFile, redraw, parent, std::move(open)));
  form->FillList();
  form->exec();
  delete form.data();
}

// Rebuilding the rows drops the selection. The button is updated explicitly because its tool-tip
// also depends on the number of rows, and adding items sends no selection signal.
void TStoredViewsForm::FillList() {
  FViews->clear();
  for (int i = 0; i < FStoredViewList.Count(); ++i) FViews->addItem(QString::fromStdString(FStoredViewList.Strings(i)));
  UpdateRestoreButton();
}

void TStoredViewsForm::UpdateRestoreButton() {
  const bool chosen = !FViews->selectedItems().isEmpty();
  FRestore->setEnabled(chosen);
  FRestore->setToolTip(chosen                ? QString()
                       : FViews->count() > 0 ? UiText("Choose the views to open in the list")
                                             : UiText("The project has no stored views"));
}

void TStoredViewsForm::btnRestoreClick() {
  // selectedItems promises no order, so the rows are sorted: with rows 4 and 1 selected, 1 opens
  // first.
  std::vector<int> rows;
  for (QListWidgetItem* item : FViews->selectedItems()) rows.push_back(FViews->row(item));
  std::sort(rows.begin(), rows.end());
  for (int row : rows) {
    // Each row is checked just before use, since the widget only mirrors the list as it was at the
    // last FillList.
    if (row >= FStoredViewList.Count()) continue;
    const TStoredView& stored = FStoredViewList.StoredViews(row);
    if (FOpen)
      FOpen(stored);
    else
      TViewFactory::AddFromStoredView(FOutputViewList, stored, FRedraw);
  }
}

void TStoredViewsForm::btnLoadClick() {
  FStoredViewList.LoadFromFile(FStoredViewsFile, FOutputViewList.ProjectManager());
  FillList();
}

void TStoredViewsForm::btnSaveClick() { FStoredViewList.SaveToFile(FStoredViewsFile); }

void TStoredViewsForm::btnDeleteClick() {
  // From the bottom up, since a deletion moves the later views up by one while the widget keeps
  // its rows until FillList. With rows 1 and 3 selected, 3 goes first and row 1 still names the
  // same view; the other way round, 3 would hit the former row 4.
  for (int row = FViews->count() - 1; row >= 0; --row)
    if (FViews->item(row)->isSelected()) FStoredViewList.Delete(row);
  FillList();
}

}  // namespace vrk::views::gui
