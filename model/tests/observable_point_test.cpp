#include "model/elements/observable_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/class_registry.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;
using objectmodel::TVrkObjectManager;
using objectmodel::VrkNew;

TEST(ObservablePointTest, PropertiesFollowTheBaseOnes) {
  auto point = VrkNew<TVrkObservablePoint>(nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < point->IntrinsicPropertiesCount(); ++i)
    names.push_back(point->GetIntrinsicProperty(i)->GetName());
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(names.front(), "Name");
  EXPECT_EQ(point->Value(), (TVrkPointRec{0, 0, 0}));
  point->SetValue({1.5, -2, 3.25});
  EXPECT_EQ(point->Value(), (TVrkPointRec{1.5, -2, 3.25}));
  EXPECT_EQ(objectmodel::CheckedCast<objectmodel::TIPDouble>(point->GetIntrinsicPropertyByName("y"))->Value(), -2);
}

TEST(ObservablePointTest, OneUndoRestoresAllThreeCoordinates) {
  TVrkObjectManager manager;
  manager.LockRevert();
  auto point = VrkNew<TVrkObservablePoint>(&manager);
  manager.UnlockRevert();
  point->SetValue({1, 2, 3});
  const int undoCount = manager.UndoCount();
  point->SetValue({4, 5, 6});
  EXPECT_EQ(manager.UndoCount(), undoCount + 1);
  manager.Undo();
  EXPECT_EQ(point->Value(), (TVrkPointRec{1, 2, 3}));
  manager.Redo();
  EXPECT_EQ(point->Value(), (TVrkPointRec{4, 5, 6}));
}

TEST(ObservablePointTest, TheLibraryRegistersItUnderItsTypeName) {
  const std::string typeName = TVrkObservablePoint::StaticClass().TypeName();
  EXPECT_EQ(objectmodel::TVrkObjectClassRegistry().GetClassByTypeName(typeName), &TVrkObservablePoint::StaticClass());
}

}  // namespace
}  // namespace vrk::model
