#pragma once
// The user switches the main window's steps box to its list of steps (its
// step/phase button) and picks a step there, as the window tests of step
// changes do.

#include <gtest/gtest.h>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/settle.h"

namespace vrk::app::gui_testing {

inline void ChooseStep(TQovOutMainForm& window, int stepNumber) {
  gui::TStepsToolBar& bar = *window.StepsToolBar();
  if (!bar.Box().StepMode()) QTest::mouseClick(bar.StepPhasesButton(), Qt::LeftButton);
  Settle(300);
  ASSERT_TRUE(bar.Box().StepMode());
  int index = -1;
  const std::vector<TStepsBoxItem>& items = bar.Box().Items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (items[i].Step && items[i].Step->Step() == stepNumber) index = i;
  ASSERT_GE(index, 0) << stepNumber;
  QComboBox* steps = bar.StepsCombo();
  steps->setCurrentIndex(index);
  emit steps->activated(index);
  Settle(1500);
}

}  // namespace vrk::app::gui_testing
