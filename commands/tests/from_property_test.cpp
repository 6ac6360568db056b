// Boolean, integer, number, text and object properties over members of a
// scripting object.
#include "commands/from_property.h"

#include <gtest/gtest.h>

#include <string>

#include "objectmodel/object_manager.h"
#include "objectmodel/observer.h"

namespace vrk::commands {
namespace {

using objectmodel::TAccessorProperty;
using objectmodel::TVrkObservableObject;

// What a plot's member refers to.
class TLegendHost : public TVrkObservableObject {
  // Exists to have a class of its own: Legend accepts objects of this class, and TPlotHost serves
  // as the wrong one.
  VRK_CLASS(TLegendHost)
 public:
  explicit TLegendHost(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
};

// A scripting object with one member of each kind.
class TPlotHost : public TVrkObservableObject {
  VRK_CLASS(TPlotHost)
 public:
  explicit TPlotHost(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
  // The initial values of these members matter to the tests, which write the same values again to
  // show that nothing happens.
  bool showLegend = true;
  std::int32_t intervals = 10;
  double scale = 1.5;
  std::string title = "Total displacements";
  // A plain pointer without ownership; the object it refers to is kept alive by the test fixture.
  objectmodel::TVrkObject* legend = nullptr;
  // Shared by the setters of five properties, so a test can tell how many writes reached the host
  // in total. Count has no setter and never adds to it.
  int writes = 0;

  static const TAccessorProperty<TPlotHost, TIPBooleanFromProperty, bool> ShowLegend;
  static const TIntegerFromProperty<TPlotHost> Intervals;
  static const TAccessorProperty<TPlotHost, TIPDoubleFromProperty, double> Scale;
  static const TAccessorProperty<TPlotHost, TIPTextFromProperty, std::string> Title;
  static const TAccessorProperty<TPlotHost, TIPVrkObjectFromProperty, objectmodel::TVrkObject*> Legend;
  static const TAccessorProperty<TPlotHost, TIPIntegerFromProperty, std::int32_t> Count;
  VRK_PROPERTIES(ShowLegend, Intervals, Scale, Title, Legend, Count)
};
const TAccessorProperty<TPlotHost, TIPBooleanFromProperty, bool> TPlotHost::ShowLegend{
    "ShowLegend",
    {.caption = "Show legend"},
    [](const TPlotHost& host) { return host.showLegend; },
    [](TPlotHost& host, const bool& value) {
      host.showLegend = value;
      ++host.writes;
    }};
// Both limits are inclusive: 1 and 255 are accepted, 0 and 256 refused.
const TIntegerFromProperty<TPlotHost> TPlotHost::Intervals{"Intervals",
                                                           {.min = 1, .max = 255},
                                                           [](const TPlotHost& host) { return host.intervals; },
                                                           [](TPlotHost& host, const std::int32_t& value) {
                                                             // No check is needed here, because a value outside
                                                             // the limits is refused before the setter is called.
                                                             host.intervals = value;
                                                             ++host.writes;
                                                           }};
const TAccessorProperty<TPlotHost, TIPDoubleFromProperty, double> TPlotHost::Scale{
    "Scale",
    {},
    [](const TPlotHost& host) { return host.scale; },
    [](TPlotHost& host, const double& value) {
      host.scale = value;
      ++host.writes;
    }};
// The member name differs from the script name; messages use the script name, as in "Cannot modify
// Title while owner".
const TAccessorProperty<TPlotHost, TIPTextFromProperty, std::string> TPlotHost::Title{
    "Title",
    {.isDerived = true, .member = "PlotTitle"},
    [](const TPlotHost& host) { return host.title; },
    [](TPlotHost& host, const std::string& value) {
      host.title = value;
      ++host.writes;
    }};
// The class is given as the function StaticClass itself, not as the result of calling it. A null
// pointer is accepted whatever the class, which is how a legend is taken away.
const TAccessorProperty<TPlotHost, TIPVrkObjectFromProperty, objectmodel::TVrkObject*> TPlotHost::Legend{
    "Legend",
    {.objectClass = &TLegendHost::StaticClass},
    [](const TPlotHost& host) { return host.legend; },
    [](TPlotHost& host, objectmodel::TVrkObject* const& value) {
      host.legend = value;
      ++host.writes;
    }};
// No setter: read-only for scripts.
const TAccessorProperty<TPlotHost, TIPIntegerFromProperty, std::int32_t> TPlotHost::Count{
    "Count", {}, [](const TPlotHost& host) { return host.intervals + 1; }};

// Each test gets a new manager, plot and legend. The manager is declared first and so destroyed
// last, after the objects made under it.
class FromPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FHost = objectmodel::VrkNew<TPlotHost>(&FManager);
    FLegend = objectmodel::VrkNew<TLegendHost>(&FManager);
    // Making the two objects must not show up in the undo counts the tests compare with zero.
    FManager.ClearRevertStacks();
  }
  objectmodel::TVrkObjectManager FManager;
  objectmodel::TVrkOwned<TPlotHost> FHost;
  objectmodel::TVrkOwned<TLegendHost> FLegend;
};

TEST_F(FromPropertyTest, ReadsTheOwnersMembers) {
  EXPECT_TRUE(FHost->Property(TPlotHost::ShowLegend).Value());
  EXPECT_EQ(FHost->Property(TPlotHost::Intervals).Value(), 10);
  EXPECT_DOUBLE_EQ(FHost->Property(TPlotHost::Scale).Value(), 1.5);
  EXPECT_EQ(FHost->Property(TPlotHost::Title).Value(), "Total displacements");
  EXPECT_EQ(FHost->Property(TPlotHost::Legend).Value(), nullptr);
  // The members are changed directly, so the reads that follow prove that the properties fetch the
  // value each time instead of keeping one.
  FHost->showLegend = false;
  FHost->intervals = 7;
  FHost->title = "Stresses";
  FHost->legend = FLegend.get();
  EXPECT_FALSE(FHost->Property(TPlotHost::ShowLegend).Value());
  EXPECT_EQ(FHost->Property(TPlotHost::Intervals).Value(), 7);
  // Worked out by the getter at each read: intervals is now 7, so Count gives 8.
  EXPECT_EQ(FHost->Property(TPlotHost::Count).Value(), 8);
  EXPECT_EQ(FHost->Property(TPlotHost::Title).Value(), "Stresses");
  EXPECT_EQ(FHost->Property(TPlotHost::Legend).Value(), FLegend.get());
  EXPECT_TRUE(FHost->Property(TPlotHost::Title).IsDerived());
  EXPECT_FALSE(FHost->Property(TPlotHost::Scale).IsDerived());
}

TEST_F(FromPropertyTest, WritesArePlainAndSkipTheCurrentValue) {
  int notifications = 0;
  objectmodel::TObserver observer([&](objectmodel::TRootObject*) { ++notifications; });
  FHost->AttachObserver(&observer);
  // Five writes of the value already held, one for each property with a setter. None may reach the
  // setter or the observers.
  FHost->Property(TPlotHost::ShowLegend).SetValue(true);
  FHost->Property(TPlotHost::Intervals).SetValue(10);
  FHost->Property(TPlotHost::Scale).SetValue(1.5);
  // The literal becomes a new string, so the comparison with the current title goes by content.
  FHost->Property(TPlotHost::Title).SetValue("Total displacements");
  FHost->Property(TPlotHost::Legend).SetValue(nullptr);
  EXPECT_EQ(FHost->writes, 0);
  EXPECT_EQ(notifications, 0);

  // Now five real changes, with 255 as the largest count allowed. Each one must give exactly one
  // setter call and one notification, which makes 5 of both below.
  FHost->Property(TPlotHost::ShowLegend).SetValue(false);
  FHost->Property(TPlotHost::Intervals).SetValue(255);
  FHost->Property(TPlotHost::Scale).SetValue(-2.25);
  FHost->Property(TPlotHost::Title).SetValue("Effective stresses");
  FHost->Property(TPlotHost::Legend).SetValue(FLegend.get());
  EXPECT_FALSE(FHost->showLegend);
  EXPECT_EQ(FHost->intervals, 255);
  EXPECT_DOUBLE_EQ(FHost->scale, -2.25);
  EXPECT_EQ(FHost->title, "Effective stresses");
  EXPECT_EQ(FHost->legend, FLegend.get());
  EXPECT_EQ(FHost->writes, 5);
  EXPECT_EQ(notifications, 5);
  EXPECT_EQ(FManager.UndoCount(), 0);
  // There is nothing to take back by way of the property itself, which agrees with the undo count
  // of zero.
  EXPECT_EQ(FHost->Property(TPlotHost::Scale).CreateRevertCopy(), nullptr);
  // The observer refers to a local counter, so it is detached before both go out of scope.
  FHost->DetachObserver(&observer);
}

// A count outside the limits is refused, not clamped, and changes nothing.
TEST_F(FromPropertyTest, RefusesIntegersOutsideTheLimits) {
  // 0 and 256 are the nearest values outside the limits; 1 << 30 still fits the integer type but
  // is far beyond them.
  for (int value : {0, -1, 256, 1 << 30}) {
    try {
      FHost->Property(TPlotHost::Intervals).SetValue(value);
      // Reached when no exception came; the loop goes on, so each value that slips through is
      // reported.
      ADD_FAILURE() << value;
    } catch (const objectmodel::EIntrinsicPropertyAssignError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Invalid value " + std::to_string(value) + " for Intervals, value from 1 to 255 expected");
    }
  }
  // The lower limit itself is accepted. The single write counted below also shows that the four
  // refused values never reached the setter.
  FHost->Property(TPlotHost::Intervals).SetValue(1);
  EXPECT_EQ(FHost->intervals, 1);
  EXPECT_EQ(FHost->writes, 1);
}

TEST_F(FromPropertyTest, RefusesObjectsOfAnotherClass) {
  // Made under the same manager as the host, so that the class is the one thing wrong with it.
  auto other = objectmodel::VrkNew<TPlotHost>(&FManager);
  try {
    FHost->Property(TPlotHost::Legend).SetValue(other.get());
    ADD_FAILURE() << "no exception";
  } catch (const objectmodel::EIntrinsicPropertyAssignError& error) {
    // The expected class comes first, then the class of the object that was offered.
    EXPECT_EQ(std::string(error.what()), "Expected property of type TLegendHost, but got type TPlotHost");
  }
  EXPECT_EQ(FHost->legend, nullptr);
}

TEST_F(FromPropertyTest, ReadOnlyOwnersAndPropertiesWithoutSetterRefuseWrites) {
  // Tried while the owner can still be modified, so the missing setter is the reason. The value 3
  // differs from the current 11 and cannot be passed over as unchanged.
  EXPECT_THROW(FHost->Property(TPlotHost::Count).SetValue(3), objectmodel::EVrkException);
  FHost->SetIsPermanentlyReadOnly(true);
  try {
    FHost->Property(TPlotHost::Title).SetValue("x");
    ADD_FAILURE() << "no exception";
  } catch (const objectmodel::EVrkException& error) {
    // Compares the beginning of the message, since the text after "owner" describes the particular
    // object.
    EXPECT_EQ(std::string(error.what()).rfind("Cannot modify Title while owner ", 0), 0u) << error.what();
  }
  EXPECT_EQ(FHost->title, "Total displacements");
}

}  // namespace
}  // namespace vrk::commands
