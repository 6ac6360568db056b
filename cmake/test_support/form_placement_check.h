#pragma once
// The check that a form opens where the user left it: it is opened, moved
// (and made larger), closed, and the next one opens at the same place and
// size, or, for a form that gives itself its size, at the same place with
// its own size. The placements go to a registry file of the test's own.
//
//   vrk::test_support::ExpectReopensWhereLeft("TFilterForm",
//       [] { return new TFilterForm(nullptr); }, [](QWidget* form) { delete form; });

#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

#include "runtime/gui/form_placement.h"
#include "runtime/user_registry.h"

namespace vrk::test_support {

inline void ExpectReopensWhereLeft(const std::string& className, const std::function<QWidget*()>& open,
                                   const std::function<void(QWidget*)>& close, bool keepsItsSize = false) {
  SCOPED_TRACE(className);
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / ("placement_" + className + ".json");
  std::filesystem::remove(file);
  runtime::TUserRegistry::SetDefaultFile(file);
  QWidget* form = open();
  const QSize designed = form->size();
  const QRect moved(137, 91, designed.width() + 40, designed.height() + 30);
  form->setGeometry(moved);
  close(form);
  const std::string key = runtime::gui::FormPlacementKey(className);
  runtime::TUserRegistry stored(file);
  EXPECT_EQ(stored.ReadInteger(key, "Left").value_or(-1), 137) << "stored under the class name";

  QWidget* again = open();
  EXPECT_EQ(again->geometry().topLeft(), moved.topLeft());
  EXPECT_EQ(again->size(), keepsItsSize ? designed : moved.size());
  close(again);
  runtime::TUserRegistry::SetDefaultFile({});
  std::filesystem::remove(file);
}

}  // namespace vrk::test_support
