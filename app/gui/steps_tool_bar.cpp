#include "app/gui/steps_tool_bar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>

#include "runtime/translation.h"

namespace vrk::app::gui {

namespace {

QString QtSteps(std::string_view text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Draws an item 2 pixels from the left, centred vertically, grey where the
// steps box says so; nothing without an active project.
class TStepsItemDelegate : public QStyledItemDelegate {
 public:
  TStepsItemDelegate(TStepsBox& box, QObject* parent) : QStyledItemDelegate(parent), FBox(box) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!FBox.IsItemDrawn()) return;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    QColor colour = selected ? palette.highlightedText().color() : palette.text().color();
    if (FBox.IsItemGrey(index.row())) colour = palette.color(QPalette::Dark);
    painter->setPen(colour);
    const QFontMetrics metrics(option.font);
    const int top = option.rect.top() + (option.rect.height() - metrics.height()) / 2;
    painter->drawText(QPoint(option.rect.left() + 2, top + metrics.ascent()), index.data().toString());
  }

 private:
  TStepsBox& FBox;
};

}  // namespace

TStepsComboBox::TStepsComboBox(TStepsBox& box, QWidget* parent) : QComboBox(parent), FBox(box) {
  setFocusPolicy(Qt::NoFocus);
  setMaxVisibleItems(TStepsBox::kDropDownLines);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(28);
  setToolTip(QtSteps("Displayed step"));
  setItemDelegate(new TStepsItemDelegate(box, this));
}

void TStepsComboBox::showPopup() {
  FBox.RefreshStepsForIntermediateResults();
  QComboBox::showPopup();
}

TStepsToolBar::TStepsToolBar(IMainWindowHost& host, QWidget* parent)
    : QToolBar(parent), FBox(host), FCombo(new TStepsComboBox(FBox, this)) {
  setObjectName("StepsToolBar");
  addWidget(FCombo);
  FUp = new QToolButton(this);
  FUp->setArrowType(Qt::UpArrow);
  FUp->setFocusPolicy(Qt::NoFocus);
  FDown = new QToolButton(this);
  FDown->setArrowType(Qt::DownArrow);
  FDown->setFocusPolicy(Qt::NoFocus);
  addWidget(FUp);
  addWidget(FDown);
  FStepPhases = new QToolButton(this);
  FStepPhases->setCheckable(true);
  FStepPhases->setFocusPolicy(Qt::NoFocus);
  FStepPhases->setObjectName("tbStepPhases");
  addWidget(FStepPhases);

  FPrevious = new QAction(QtSteps("Previous Step/Phase"), this);
  FPrevious->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
  FPrevious->setShortcutContext(Qt::ApplicationShortcut);
  FNext = new QAction(QtSteps("Next Step/Phase"), this);
  FNext->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
  FNext->setShortcutContext(Qt::ApplicationShortcut);

  // Each click is one step: the arrows never move by themselves.
  connect(FUp, &QToolButton::clicked, this, [this] { FBox.PreviousStep(); });
  connect(FDown, &QToolButton::clicked, this, [this] { FBox.NextStep(); });
  connect(FPrevious, &QAction::triggered, this, [this] { FBox.PreviousStep(); });
  connect(FNext, &QAction::triggered, this, [this] { FBox.NextStep(); });
  connect(FCombo, qOverload<int>(&QComboBox::activated), this, [this](int index) { FBox.Choose(index); });
  connect(FStepPhases, &QToolButton::clicked, this, [this](bool checked) {
    FBox.SwitchMode(checked);
    Sync();  // a disabled box keeps the mode: the button follows it
  });

  FBox.OnChanged = [this] { Sync(); };
  FTimer.setInterval(1000);
  connect(&FTimer, &QTimer::timeout, this, [this] {
    if (QApplication::activeModalWidget() != nullptr) return;
    // Stopped while its questions are open, so that a modal question is
    // never entered twice.
    FTimer.stop();
    FBox.CheckIntermediateResults();
    FTimer.start();
  });
  FTimer.start();
  Sync();
}

TStepsToolBar::~TStepsToolBar() { FBox.OnChanged = nullptr; }

void TStepsToolBar::SetStepPhasesEnabled(bool enabled) { FStepPhases->setEnabled(enabled); }

void TStepsToolBar::SetStepsLocked(bool locked) {
  FStepsLocked = locked;
  FCombo->setEnabled(!FStepsLocked && FBox.Enabled());
}

void TStepsToolBar::Sync() {
  if (FSyncing) return;
  FSyncing = true;
  // Also when a list runs out of memory half-way (the box then tells so
  // and syncs again): the next sync and the user's picks must come through.
  struct TSyncEnd {
    TStepsToolBar& Bar;
    ~TSyncEnd() {
      Bar.FCombo->blockSignals(false);
      Bar.FSyncing = false;
    }
  } syncEnd{*this};
  FCombo->blockSignals(true);
  QStringList texts;
  for (const TStepsBoxItem& item : FBox.Items()) texts << QString::fromStdString(item.Text);
  // A step change keeps the list of a phase's steps: the combo's items are
  // made anew only when their texts changed.
  bool sameItems = FCombo->count() == texts.size();
  for (int i = 0; sameItems && i < texts.size(); ++i) sameItems = FCombo->itemText(i) == texts[i];
  if (!sameItems) {
    FCombo->clear();
    FCombo->addItems(texts);
  }
  FCombo->setCurrentIndex(FBox.SelectedIndex());
  FCombo->setEnabled(!FStepsLocked && FBox.Enabled());
  FCombo->blockSignals(false);

  // The box is as wide as its widest text (of the first 100, up to 64
  // average characters): a phase's name with its step is read whole.
  {
    const QFontMetrics metrics(FCombo->font());
    int widest = 0;
    for (int i = 0; i < std::min<int>(static_cast<int>(texts.size()), 100); ++i)
      widest = std::max(widest, metrics.horizontalAdvance(texts[i]));
    QStyleOptionComboBox option;
    option.initFrom(FCombo);
    const QSize fitting = FCombo->style()->sizeFromContents(
        QStyle::CT_ComboBox, &option, QSize(std::min(widest + 4, 64 * metrics.averageCharWidth()), metrics.height()),
        FCombo);
    if (FCombo->minimumWidth() != fitting.width()) FCombo->setMinimumWidth(fitting.width());
  }

  // The drop-down list is as wide as its widest item (of the first 100),
  // measured again when the items, the box's width, its font or the scroll
  // bar's metrics changed.
  const int thumb = style()->pixelMetric(QStyle::PM_ScrollBarSliderMin);
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QFont font = FCombo->font();
  if (!sameItems || !FDropDown || FDropDown->BoxWidth != FCombo->width() || FDropDown->Thumb != thumb ||
      FDropDown->ScrollBar != scrollBar || FDropDown->Font != font) {
    std::vector<std::string> items;
    for (const TStepsBoxItem& item : FBox.Items()) items.push_back(item.Text);
    const QFontMetrics metrics(font);
    const int width = StepsDropDownWidth(
        FCombo->width(), thumb, scrollBar, TStepsBox::kDropDownLines, items,
        [&metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); });
    FDropDown = TDropDownMeasure{FCombo->width(), thumb, scrollBar, font, width};
  }
  FCombo->view()->setMinimumWidth(FDropDown->Width);

  const QString arrowsHint = QString::fromStdString(FBox.ArrowsHint());
  FUp->setToolTip(arrowsHint);
  FDown->setToolTip(arrowsHint);
  FStepPhases->setChecked(FBox.StepMode());
  FStepPhases->setToolTip(QString::fromStdString(FBox.ModeButtonHint()));
  // A button given an icon asks its bar to be laid out again: a step change
  // keeps the picture the button shows.
  const int picture = FBox.StepMode() ? 15 : 16;
  const QVariant shown = FStepPhases->property("imageIndex");
  if (!shown.isValid() || shown.toInt() != picture || FStepPhases->icon().isNull()) {
    FStepPhases->setProperty("imageIndex", picture);
    if (Images) FStepPhases->setIcon(Images(picture));
  }
}

}  // namespace vrk::app::gui
