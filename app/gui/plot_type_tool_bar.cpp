/*
 * Keeps a row of plot-type buttons and a hidden combo box in step with the active plot view. State
 * flows in through Refill or Clear to Apply, which sets both controls without triggering a choice.
 * A user's choice flows out through Choose, which hands the plot type to the view and returns the
 * focus to it. Apply also works before the buttons are made, since it skips the empty slots.
 */
#include "app/gui/plot_type_tool_bar.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QToolButton>

#include "runtime/translation.h"

namespace vrk::app::gui {

TPlotTypeToolBar::TPlotTypeToolBar(IMainWindowHost& host, QWidget* parent)
    : QToolBar(parent), FHost(host), FCombo(new QComboBox(this)), FGroup(new QButtonGroup(this)) {
  setObjectName("PlotTypeToolBar");
  FCombo->setToolTip(QString::fromStdString(runtime::TranslateUiText("Presentation options")));
  FCombo->setFocusPolicy(Qt::NoFocus);
  // The box stays hidden: the buttons stand for it.
  addWidget(FCombo)->setVisible(false);
  FGroup->setExclusive(true);
  // The signal activated comes only from a user's choice, not from setCurrentIndex. The plot type
  // is read from the item data because the list holds just the offered types, so a row number is
  // not a plot type.
  connect(FCombo, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (index >= 0) Choose(static_cast<plot::TPlotType>(FCombo->itemData(index).toInt()));
  });
}

void TPlotTypeToolBar::CreatePlotTypeButtons() {
  // The first slot stands for all of them: once it is filled, a repeated call adds nothing.
  if (FButtons[0] != nullptr) return;
  const auto& captions = plot::PlotTypeCaptions();
  const auto& images = plot::PlotTypeImageIndices();
  for (int i = 0; i < plot::kPlotTypeCount; ++i) {
    auto* button = new QToolButton(this);
    const QString caption = QString::fromStdString(captions[static_cast<std::size_t>(i)]);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(caption);
    button->setText(caption);
    button->setProperty("plotType", i);
    button->setProperty("imageIndex", images[static_cast<std::size_t>(i)]);
    // Images is read only here, so it must be set before the buttons are made. A negative index
    // means no picture and leaves the caption showing.
    if (Images && images[static_cast<std::size_t>(i)] >= 0) {
      button->setIcon(Images(images[static_cast<std::size_t>(i)]));
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    FGroup->addButton(button, i);
    FButtons[static_cast<std::size_t>(i)] = button;
    FButtonActions[static_cast<std::size_t>(i)] = addWidget(button);
    // Stays hidden until Apply finds the plot type among those to show.
    FButtonActions[static_cast<std::size_t>(i)]->setVisible(false);
    connect(button, &QToolButton::clicked, this, [this, i] { Choose(static_cast<plot::TPlotType>(i)); });
  }
}

bool TPlotTypeToolBar::ButtonShown(int plotType) const {
  const QAction* action = FButtonActions[static_cast<std::size_t>(plotType)];
  return action != nullptr && action->isVisible();
}

void TPlotTypeToolBar::Clear() { Apply(TPlotTypeBoxState{}); }

void TPlotTypeToolBar::Refill() { Apply(PlotTypeBoxState(FHost.ActivePlotView())); }

void TPlotTypeToolBar::Apply(const TPlotTypeBoxState& state) {
  FCombo->blockSignals(true);
  const auto& captions = plot::PlotTypeCaptions();
  // A step change offers the same plot types again: the items are made
  // anew only when the list differs.
  bool sameItems = FCombo->count() == static_cast<int>(state.Items.size());
  for (int i = 0; sameItems && i < FCombo->count(); ++i) {
    const plot::TPlotType plotType = state.Items[static_cast<std::size_t>(i)];
    // The caption is compared as well as the type, so a changed text also leads to new items.
    sameItems = FCombo->itemData(i).toInt() == static_cast<int>(plotType) &&
                FCombo->itemText(i) == QString::fromStdString(captions[plotType]);
  }
  if (!sameItems) {
    FCombo->clear();
    for (plot::TPlotType plotType : state.Items)
      FCombo->addItem(QString::fromStdString(captions[plotType]), static_cast<int>(plotType));
  }
  FCombo->setCurrentIndex(state.Selected);
  FCombo->setEnabled(state.Enabled);
  FCombo->blockSignals(false);
  // Only one button of the group may be pressed; released all first.
  FGroup->setExclusive(false);
  // An exclusive group refuses to release its pressed button, so without the switch above a state
  // whose PressedButton matches no index would leave the old one down. The setChecked call emits
  // no clicked, hence Choose does not run.
  for (std::size_t i = 0; i < FButtons.size(); ++i) {
    QToolButton* button = FButtons[i];
    if (button == nullptr) continue;
    button->setChecked(static_cast<int>(i) == state.PressedButton);
    FButtonActions[i]->setVisible(state.ButtonVisible[i]);
  }
  FGroup->setExclusive(true);
}

void TPlotTypeToolBar::Choose(plot::TPlotType plotType) {
  if (IActivePlotView* view = FHost.ActivePlotView(); view != nullptr) {
    view->UpdatePlotType(plotType);
    // A disabled widget cannot take the keyboard focus, which keeps the box out of the way while
    // the view receives it.
    FCombo->setEnabled(false);
    FHost.FocusActiveView();
    FCombo->setEnabled(true);
  }
}

}  // namespace vrk::app::gui
