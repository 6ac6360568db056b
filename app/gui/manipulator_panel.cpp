/*
 * Shows one checkable button per mouse mode in a narrow column and keeps a set of tool-bar actions
 * in step with them. SetManipulators has to come first: it stores the count, the hints and the
 * mirror assignment, which UpdateStates and the click handlers then read. Button and manipulator
 * share one index, and a mirror action finds its manipulator through its tag, negative for none. A
 * click reports the index through OnManipulatorChosen; the active mode comes back through
 * UpdateStates.
 */
#include "app/gui/manipulator_panel.h"

#include <QAction>
#include <QToolButton>
#include <algorithm>

#include "runtime/translation.h"

namespace vrk::app::gui {

TManipulatorPanel::TManipulatorPanel(std::array<QAction*, kMirrorButtonCount> mirrors, QAction* zoomSeparator,
                                     QAction* panRotateSeparator, QWidget* parent)
    : QWidget(parent), FMirrorActions(mirrors), FZoomSeparator(zoomSeparator), FPanRotateSeparator(panRotateSeparator) {
  setObjectName("pnlManipulators");
  setFixedWidth(kPanelWidth);
  const int width = kPanelWidth - 2;
  for (int i = 0; i < kButtonCount; ++i) {
    auto* button = new QToolButton(this);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // With kPanelWidth 33 the width is 31 and a button is 30 high, so buttons 0, 1 and 2 start at
    // y 1, 31 and 61, without gaps.
    button->setGeometry(1, 1 + i * (width - 1), width, width - 1);
    // A hint on the panel stays longer than elsewhere.
    button->setToolTipDuration(10000);
    button->setVisible(false);
    connect(button, &QToolButton::clicked, this, [this, i] {
      if (i < FCount && OnManipulatorChosen) OnManipulatorChosen(i);
    });
    FButtons[static_cast<std::size_t>(i)] = button;
  }
  for (int m = 0; m < kMirrorButtonCount; ++m) {
    QAction* mirror = FMirrorActions[static_cast<std::size_t>(m)];
    connect(mirror, &QAction::triggered, this, [this, m] {
      // The tag is read when the action is triggered, as each new manipulator list can give the
      // mirror another one.
      const int tag = FMirrors.Tags[static_cast<std::size_t>(m)];
      if (tag >= 0 && tag < FCount && OnManipulatorChosen) OnManipulatorChosen(tag);
    });
  }
  setVisible(false);
}

void TManipulatorPanel::SetManipulators(const std::vector<TManipulatorButtonSource>& manipulators) {
  setVisible(!manipulators.empty());
  if (manipulators.empty()) return;
  // Manipulators past the 24th get no button and cannot be chosen here.
  FCount = std::min<int>(static_cast<int>(manipulators.size()), kButtonCount);
  std::vector<int> pictures;
  for (int i = 0; i < FCount; ++i) {
    const TManipulatorButtonSource& source = manipulators[static_cast<std::size_t>(i)];
    QToolButton* button = FButtons[static_cast<std::size_t>(i)];
    // A step change hands the same manipulators again: a button keeps the
    // hint and picture it shows already.
    // The default mode has no hint of its own: it selects what is clicked.
    const QString hint = QString::fromStdString(source.Hint.empty() ? DefaultModeHint() : source.Hint);
    FHints[static_cast<std::size_t>(i)] = hint;
    if (button->toolTip() != hint) button->setToolTip(hint);
    const QVariant shown = button->property("imageIndex");
    // A property never set converts to 0, so the validity test keeps picture 0 from passing as
    // already shown. A null icon is asked for again, for instance when Images was not set at the
    // earlier call.
    if (!shown.isValid() || shown.toInt() != source.PictureIndex || button->icon().isNull()) {
      if (Images) button->setIcon(Images(source.PictureIndex));
      button->setProperty("imageIndex", source.PictureIndex);
    }
    pictures.push_back(source.PictureIndex);
  }
  FMirrors = AssignManipulatorMirrors(pictures);
  // Runs over all buttons, so that those left from a longer list hide too.
  for (int i = 0; i < kButtonCount; ++i)
    FButtons[static_cast<std::size_t>(i)]->setVisible(i < FCount && FMirrors.PanelVisible[static_cast<std::size_t>(i)]);
  for (int m = 0; m < kMirrorButtonCount; ++m) {
    QAction* mirror = FMirrorActions[static_cast<std::size_t>(m)];
    const int tag = FMirrors.Tags[static_cast<std::size_t>(m)];
    mirror->setProperty("mirrorTag", tag);
    mirror->setVisible(FMirrors.Visible[static_cast<std::size_t>(m)]);
    if (tag >= 0) mirror->setToolTip(FButtons[static_cast<std::size_t>(tag)]->toolTip());
  }
  FZoomSeparator->setVisible(FMirrors.ZoomSeparatorVisible);
  FPanRotateSeparator->setVisible(FMirrors.PanRotateSeparatorVisible);
  // Comes after the visibility is set, as hidden buttons take no room in the column.
  Restack();
}

std::string TManipulatorPanel::DefaultModeHint() { return runtime::TranslateUiText("Select"); }

void TManipulatorPanel::UpdateStates(const std::vector<bool>& enabled, int active,
                                     const std::vector<std::string>& reasons) {
  for (int i = 0; i < FCount; ++i) {
    QToolButton* button = FButtons[static_cast<std::size_t>(i)];
    const auto at = static_cast<std::size_t>(i);
    // A manipulator beyond the end of the list counts as disabled.
    const bool on = i < static_cast<int>(enabled.size()) && enabled[at];
    button->setEnabled(on);
    button->setChecked(i == active);
    // A disabled button says why after its hint.
    QString tip = FHints[at];
    if (!on && at < reasons.size() && !reasons[at].empty()) tip += "\n" + QString::fromStdString(reasons[at]);
    if (button->toolTip() != tip) button->setToolTip(tip);
  }
  for (int m = 0; m < kMirrorButtonCount; ++m) {
    QAction* mirror = FMirrorActions[static_cast<std::size_t>(m)];
    const int tag = FMirrors.Tags[static_cast<std::size_t>(m)];
    if (tag < 0) continue;
    mirror->setEnabled(FButtons[static_cast<std::size_t>(tag)]->isEnabled());
    mirror->setChecked(tag == active);
  }
}

// Closes the gaps of hidden buttons: with button 1 of three hidden, buttons 0 and 2 land at y 1
// and 31. The test is isHidden, a button's own flag, because isVisible is false for every button
// while the panel itself is not shown.
void TManipulatorPanel::Restack() {
  const int width = kPanelWidth - 2;
  int top = 1;
  for (QToolButton* button : FButtons) {
    if (button->isHidden()) continue;
    button->move(1, top);
    top += width - 1;
  }
}

}  // namespace vrk::app::gui
