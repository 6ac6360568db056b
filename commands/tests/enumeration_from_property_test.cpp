// Enumeration properties over an owner's enumerated member, with the
// calculation type registered by the data model at start-up.
#include "commands/enumeration_from_property.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/observer.h"

namespace vrk::commands {
namespace {

using model::TCalculationMode;
using model::TCalculationType;
using objectmodel::TVrkObservableObject;

// A scripting object with a calculation type and a calculation mode of its
// own.
class TStepHost : public TVrkObservableObject {
  VRK_CLASS(TStepHost)
 public:
  explicit TStepHost(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
  // Starts at position 4 of the display texts; the tests of refused writes check that this value
  // still stands.
  TCalculationType calculationType = model::calPlastic;
  TCalculationMode calculationMode = model::cmClassic;
  // Counted by the CalculationType setter alone. The CalcMode setter leaves it untouched, so it
  // says nothing about writes to the mode.
  int writes = 0;

  // Defined after the class: their accessors need the complete class.
  static const TEnumerationFromProperty<TStepHost, TCalculationType> CalculationType;
  static const TEnumerationFromProperty<TStepHost, TCalculationMode> CalcMode;
  VRK_PROPERTIES(CalculationType, CalcMode)
};
const TEnumerationFromProperty<TStepHost, TCalculationType> TStepHost::CalculationType{
    "CalculationType",
    {.caption = "Calculation type"},
    [](const TStepHost& host) { return host.calculationType; },
    [](TStepHost& host, TCalculationType value) {
      // The setter stores and counts, nothing more. The range check, the skip of an unchanged
      // value and the notice to observers all take place outside it, in the property.
      host.calculationType = value;
      ++host.writes;
    }};
// The script name CalcMode and the member name given here differ, and isDerived is set;
// CalculationType gives neither option, so IsDerived() answers true for this property and false
// for the other.
const TEnumerationFromProperty<TStepHost, TCalculationMode> TStepHost::CalcMode{
    "CalcMode",
    {.isDerived = true, .member = "CalculationMode"},
    [](const TStepHost& host) { return host.calculationMode; },
    [](TStepHost& host, TCalculationMode value) { host.calculationMode = value; }};

// The calculation-mode names as a later unit registers them.
const std::vector<std::string> kModeNames = {"Classic", "Advanced", "Flow"};

// Does its work once per process although SetUp calls it for each test: the static's initialiser
// runs at the first call and is skipped later. Without that guard the second test would fail in
// SetUp, because registering the same enumeration again throws EDuplicateKey.
void RegisterStepHostEnumerations() {
  static const bool registered = [] {
    model::InitializeDataModelTexts();
    TIPEnumerationFromProperty<TCalculationMode>::RegisterNames(kModeNames, 2);
    return true;
  }();
  (void)registered;
}

// Gives each test a fresh host under its own manager, with the names of both enumerations
// registered before the host is made.
class EnumerationFromPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStepHostEnumerations();
    FHost = objectmodel::VrkNew<TStepHost>(&FManager);
    // Drops whatever making the host may have recorded, so that a test can count undo steps from
    // zero.
    FManager.ClearRevertStacks();
  }
  // Writes the text through the property and returns the message of the refusal. An accepted write
  // returns "no error", which then shows up as a readable difference from the expected message.
  // Exceptions of other types are not caught here and fail the test.
  template <class TKey>
  std::string AssignError(const TKey& key, const std::string& text) {
    try {
      FHost->Property(key).SetStrValueCompact(text);
    } catch (const objectmodel::EIntrinsicPropertyAssignError& error) {
      return error.what();
    }
    return "no error";
  }

  // Declared before FHost because members are destroyed in reverse order: the host is released
  // while its manager still exists.
  objectmodel::TVrkObjectManager FManager;
  objectmodel::TVrkOwned<TStepHost> FHost;
};

TEST_F(EnumerationFromPropertyTest, TheRegisteredClassMakesTheProperty) {
  // Compares addresses: the registry must hand out the very class object of the template, not an
  // equal one.
  EXPECT_EQ(&TypeInfoRegisters::GetEnumerationPropertyClass("TCalculationType"),
            &TIPEnumerationFromProperty<TCalculationType>::StaticClass());
  EXPECT_EQ(TIPEnumerationFromProperty<TCalculationType>::StaticClass().ClassName(),
            "TIPEnumerationFromProperty<TCalculationType>");
  EXPECT_STREQ(TIPEnumerationFromProperty<TCalculationType>::EnumerationTypeName(), "TCalculationType");
  auto& property = FHost->Property(TStepHost::CalculationType);
  EXPECT_EQ(&property.ClassType(), &TIPEnumerationFromProperty<TCalculationType>::StaticClass());
  // Eleven named texts and the empty text at 0 make 12, so the valid ordinals run from 0 to 11.
  EXPECT_EQ(property.EnumerationCount(), 12);
  EXPECT_FALSE(property.IsDerived());
  EXPECT_TRUE(FHost->Property(TStepHost::CalcMode).IsDerived());
}

TEST_F(EnumerationFromPropertyTest, ReadsTheOwnersMember) {
  auto& property = FHost->Property(TStepHost::CalculationType);
  EXPECT_EQ(property.IntValue(), 4);
  EXPECT_EQ(property.StrValueOriginal(), "Plastic calculation");
  // Changes the member without going through the property. The next read gives 7, which shows that
  // the property keeps no copy of the value.
  FHost->calculationType = model::calGroundwater;
  EXPECT_EQ(property.IntValue(), 7);
  // A dynamic_cast to a reference throws when the class does not match, so this line checks the
  // property's class as well as its typed value.
  EXPECT_EQ(dynamic_cast<TIPEnumerationFromProperty<TCalculationType>&>(property).Value(), model::calGroundwater);
}

// Each display text selects its value, spelled loosely or by ordinal.
TEST_F(EnumerationFromPropertyTest, AcceptsTheDisplayTexts) {
  // No row repeats the value before it, the starting calPlastic included, so each one has to
  // change the member. The first enumerator has an empty display text and is therefore reached by
  // its ordinal, "0".
  const struct {
    const char* text;
    TCalculationType expected;
  } cases[] = {
      {"Initial stage calculation", model::calInitial}, {"updated mesh calculation", model::calUpdatedMesh},
      {"ELASTIC CALCULATION", model::calElastic},       {"consolidationcalculation", model::calConsolidation},
      {"Viscous-calculation", model::calViscous},       {"Dynamic calculation", model::calDynamic},
      {"Coupled analysis", model::calCoupled},          {"transient", model::calTransient},
      {"Steady state", model::calSteadyState},          {"7", model::calGroundwater},
      {"Plastic calculation", model::calPlastic},       {"0", model::calUndefined},
  };
  for (const auto& c : cases) {
    // Case, spaces and hyphens do not count: "Viscous-calculation" is matched as
    // "viscouscalculation".
    FHost->Property(TStepHost::CalculationType).SetStrValueCompact(c.text);
    EXPECT_EQ(FHost->calculationType, c.expected) << c.text;
  }
  FHost->Property(TStepHost::CalcMode).SetStrValueCompact("advanced");
  EXPECT_EQ(FHost->calculationMode, model::cmAdvanced);
  FHost->Property(TStepHost::CalcMode).SetStrValueCompact("FLOW");
  EXPECT_EQ(FHost->calculationMode, model::cmFlow);
}

// Other texts are refused with the standard message, which lists the compact
// keys of the display texts (the first, the empty text, included).
TEST_F(EnumerationFromPropertyTest, RefusesOtherTextsWithTheStandardMessage) {
  std::string allowed;
  // The list starts with the empty text: ", initialstagecalculation, ...".
  allowed =
      ", initialstagecalculation, updatedmeshcalculation, elasticcalculation, plasticcalculation, "
      "consolidationcalculation, viscouscalculation, groundwatercalculation, dynamiccalculation, "
      "coupledanalysis, transient, steadystate";
  // Near misses: the beginnings of two display texts, the ordinals just outside 0 to 11, and an
  // enumerator's name in the code. A text must match a whole key.
  for (const std::string text : {"Plastic", "12", "-1", "calPlastic", "Initial stage"}) {
    // The message quotes the text as it was typed, while the allowed values appear as compact
    // keys.
    EXPECT_EQ(AssignError(TStepHost::CalculationType, text),
              "Invalid value: \"" + text + "\". Allowed values are: " + allowed + " or ordinal value.");
    EXPECT_EQ(FHost->calculationType, model::calPlastic);
  }
  EXPECT_EQ(AssignError(TStepHost::CalcMode, "turbo"),
            "Invalid value: \"turbo\". Allowed values are: classic, advanced, flow or ordinal value.");
  EXPECT_EQ(FHost->calculationMode, model::cmClassic);
  // Stronger than comparing the value: the setter was not even called with the old one.
  EXPECT_EQ(FHost->writes, 0);
}

TEST_F(EnumerationFromPropertyTest, WritesArePlain) {
  auto& property = FHost->Property(TStepHost::CalculationType);
  int notifications = 0;
  // The observer and its counter are locals of this test, hence the detach at the end, before they
  // go out of scope.
  objectmodel::TObserver observer([&](objectmodel::TRootObject*) { ++notifications; });
  FHost->AttachObserver(&observer);

  property.SetIntValue(4);  // the current value: nothing happens
  EXPECT_EQ(FHost->writes, 0);
  EXPECT_EQ(notifications, 0);

  property.SetIntValue(5);
  EXPECT_EQ(FHost->calculationType, model::calConsolidation);
  EXPECT_EQ(FHost->writes, 1);
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(FManager.UndoCount(), 0);  // no undo step of its own

  // The unchecked way in still ends at the owner's setter, and like the checked one it records no
  // undo step.
  property.SetIntValueUnchecked(8);
  EXPECT_EQ(FHost->calculationType, model::calDynamic);
  EXPECT_EQ(FManager.UndoCount(), 0);
  EXPECT_EQ(property.CreateRevertCopy(), nullptr);
  FHost->DetachObserver(&observer);
}

// A position without text would leave the owner's member without a name.
TEST_F(EnumerationFromPropertyTest, RefusesPositionsOutsideTheTexts) {
  auto& property = FHost->Property(TStepHost::CalculationType);
  // 12 and -1 lie just outside the range. The large values guard against narrowing: 260 cut to
  // eight bits would be 4, the current value, and would pass as a write that changes nothing.
  for (int value : {12, -1, 255, 260}) {
    try {
      property.SetIntValue(value);
      ADD_FAILURE() << value;
    } catch (const objectmodel::EIntrinsicPropertyAssignError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Invalid value " + std::to_string(value) + " for CalculationType, value from 0 to 11 expected");
    }
    EXPECT_EQ(FHost->calculationType, model::calPlastic);
  }
}

TEST_F(EnumerationFromPropertyTest, ReadOnlyOwnerRefusesWrites) {
  FHost->SetIsPermanentlyReadOnly(true);
  try {
    // The text is valid and differs from the current value, so the refusal can come only from the
    // owner's state.
    FHost->Property(TStepHost::CalculationType).SetStrValueCompact("Elastic calculation");
    ADD_FAILURE() << "no exception";
  } catch (const objectmodel::EVrkException& error) {
    // rfind with position 0 finds a match only at the start, so this compares the beginning of the
    // message and leaves the owner's description open.
    EXPECT_EQ(std::string(error.what()).rfind("Cannot modify CalculationType while owner ", 0), 0u) << error.what();
  }
  EXPECT_EQ(FHost->calculationType, model::calPlastic);
}

TEST_F(EnumerationFromPropertyTest, RegisteringATypeTwiceFails) {
  // SetUp has registered this type already, so even the same names and number are refused.
  EXPECT_THROW(TIPEnumerationFromProperty<TCalculationMode>::RegisterNames(kModeNames, 2), EDuplicateKey);
  // The data model registered the analysis type at start-up; a refused
  // registration leaves its names as they were.
  EXPECT_THROW(TIPEnumerationFromProperty<model::TAnalysisType>::RegisterNames({"A"}, 3), EEnumerationRegistryError);
  // Read after the refused call, so that a registration which replaced the names before throwing
  // would be noticed.
  EXPECT_EQ(TypeInfoRegisters::GetEnumerationNames("TAnalysisType"),
            (std::vector<std::string>{"PlaneStrain", "Axisymmetric", "Undefined"}));
}

}  // namespace
}  // namespace vrk::commands
