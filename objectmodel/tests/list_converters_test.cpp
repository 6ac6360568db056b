// Which objects scripts may treat as lists, and how they are listed.

#include "objectmodel/list_converters.h"

#include <gtest/gtest.h>

#include "objectmodel/observable_object.h"

namespace vrk::objectmodel {
namespace {

// A list class whose converter lists its items backwards.
class TBackwardsList : public TVrkObjectList {
  VRK_CLASS(TBackwardsList)
 public:
  // Passes false for ownership, so the items stay with whoever created them.
  explicit TBackwardsList(TVrkObjectManager* manager) : TVrkObjectList(manager, false) {}
};

class TBackwardsConverter : public TObjectToListConverter {
 public:
  // The class handed to the base decides which objects the converter is found for: this class and
  // those derived from it that have no nearer converter.
  TBackwardsConverter() : TObjectToListConverter(TBackwardsList::StaticClass()) {}
  std::vector<TVrkObject*> ToList(const TVrkObject& object) const override {
    // The cast is unchecked and relies on the lookup by class to pass in nothing but lists.
    const auto& items = static_cast<const TVrkObjectList&>(object).Items();
    return {items.rbegin(), items.rend()};
  }
};

TEST(ListConverters, ObjectListsAreListableAndTheNearestConverterWins) {
  TVrkOwned<TVrkObservableObject> first = VrkNew<TVrkObservableObject>(nullptr);
  TVrkOwned<TVrkObservableObject> second = VrkNew<TVrkObservableObject>(nullptr);
  TVrkOwned<TVrkObservableObjectList> list = VrkNew<TVrkObservableObjectList>(nullptr, false);
  list->Add(first.get());
  list->Add(nullptr);
  list->Add(second.get());
  const TObjectToListConverter* converter = TObjectToListConverters::GetConverterFor(list.get());
  ASSERT_NE(converter, nullptr);
  // The null entry added in the middle is left out of the listing.
  EXPECT_EQ(converter->ToList(*list), (std::vector<TVrkObject*>{first.get(), second.get()}));
  EXPECT_FALSE(TObjectToListConverters::IsListable(first.get()));
  EXPECT_FALSE(TObjectToListConverters::IsListable(nullptr));

  TVrkOwned<TBackwardsList> backwards = VrkNew<TBackwardsList>(nullptr);
  backwards->Add(first.get());
  backwards->Add(second.get());
  EXPECT_EQ(TObjectToListConverters::GetConverterFor(backwards.get()), converter);  // the inherited one
  // The registry takes over the converter and returns a plain pointer, which serves to compare
  // lookups and to unregister it later.
  const TObjectToListConverter* own = TObjectToListConverters::Register(std::make_unique<TBackwardsConverter>());
  EXPECT_EQ(TObjectToListConverters::GetConverterFor(backwards.get()), own);
  EXPECT_EQ(own->ToList(*backwards), (std::vector<TVrkObject*>{second.get(), first.get()}));
  EXPECT_EQ(TObjectToListConverters::GetConverterFor(list.get()), converter);
  // The registry is shared by the whole program, so the converter has to go before the test ends.
  // The pointer must not be used afterwards; lookups fall back to the inherited converter.
  TObjectToListConverters::Unregister(own);
  EXPECT_EQ(TObjectToListConverters::GetConverterFor(backwards.get()), converter);
}

}  // namespace
}  // namespace vrk::objectmodel
