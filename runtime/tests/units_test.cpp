/*
 * Tests unit conversion between fixed default units, such as N and m, and the project units a user
 * selects. A TUnitConverter owns storage units, whose project unit is set by text, and compound
 * units, whose factor, text and tolerance come from their members. Changing force or length
 * therefore shows up in pressure without a further call. The tests cover the factors, temperature
 * offsets, rejected texts, the spelling of compounds, and copying between converters.
 */
#include "runtime/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace vrk::runtime::units {
namespace {

// Published conversion factors to SI (NIST SP 811, exact where defined).
TEST(UnitConverterTest, DictionaryFactorsMatchPublishedSiFactors) {
  TUnitConverter converter;
  struct Case {
    TUnit Quantity;
    const char* Unit;
    double SiFactor;
  };
  // The factor is the number of default units in one project unit, so 1 kN gives 1000 N and a
  // value in project units is multiplied by it to reach the default.
  const Case cases[] = {
      {unForce, "kN", 1e3},
      {unForce, "MN", 1e6},
      {unForce, "lbf", 4.4482216152605},
      {unForce, "kip", 4448.2216152605},
      {unTime, "min", 60},
      {unTime, "h", 3600},
      {unTime, "day", 86400},
      {unLength, "mm", 1e-3},
      {unLength, "cm", 1e-2},
      {unLength, "km", 1e3},
      {unLength, "in", 0.0254},
      {unLength, "ft", 0.3048},
      {unLength, "yd", 0.9144},
      {unMass, "t", 1e3},
      {unMass, "kt", 1e6},
      {unMass, "lb", 0.45359237},
      {unMass, "klb", 453.59237},
      {unTemperature, "\u00B0F", 5.0 / 9.0},
      {unEnergy, "kJ", 1e3},
      {unEnergy, "MJ", 1e6},
      {unPower, "kW", 1e3},
      {unPower, "MW", 1e6},
      {unAngle, "rad", 180.0 / std::numbers::pi},  // degrees per radian
      {unPercentage, "%", 1.0},                    // the default unit itself
  };
  for (const Case& c : cases) {
    // The cast is unchecked, so a row may name only a quantity that is a TStorageUnit, never a
    // compound.
    auto& unit = static_cast<TStorageUnit&>(converter.UnitPrototype(c.Quantity));
    unit.SetProjectUnit(c.Unit);
    // The ratio is compared, not the difference, because the factors span 1e-3 to 1e6. The bound
    // leaves room for shortened constants: 0.5555556 for a degree Fahrenheit is off from 5/9 by a
    // relative 8e-8.
    EXPECT_NEAR(unit.Factor() / c.SiFactor, 1.0, 1e-7) << c.Unit;
    EXPECT_EQ(unit.ProjectUnit(), c.Unit);
  }
}

TEST(UnitConverterTest, ConversionsOfLengthAreaPressureAndTemperature) {
  TUnitConverter converter;
  converter.Length().SetProjectUnit("mm");
  EXPECT_DOUBLE_EQ(converter.Length().ToProject(1), 1000);
  // Area was never set itself; it follows length, and 1000 mm per metre squared gives 1e6.
  EXPECT_DOUBLE_EQ(converter.Area().ToProject(1), 1e6);
  EXPECT_DOUBLE_EQ(converter.Length().Tolerance(), 1e-6);
  converter.Force().SetProjectUnit("kN");
  // 1 kN is 1000 N and 1 mm² is 1e-6 m², so one project unit of pressure is 1e9 N/m².
  EXPECT_DOUBLE_EQ(converter.Pressure().Factor(), 1000 / 1e-6);
  // The members' tolerances are scaled by their factors and the coarser one wins: 1e-6 / 1000 is
  // 1e-9 for force, 1e-9 / 0.001 is 1e-6 for length, so 1e-6 is expected.
  EXPECT_DOUBLE_EQ(converter.Pressure().Tolerance(), std::max(1e-6 / 1000, 1e-9 / 0.001));

  converter.Temperature().SetProjectUnit("\u00B0C");
  EXPECT_NEAR(converter.Temperature().ToProject(300), 26.85, 1e-12);
  EXPECT_DOUBLE_EQ(converter.Temperature().ToDefault(0), 273.15);
  EXPECT_EQ(converter.UnitPrototype(unPerTemperature).Factor(), 1.0);  // a difference: no offset
  converter.Temperature().SetProjectUnit("\u00B0F");
  // The offset is added before scaling: 32 + 459.67 = 491.67, and times 0.5555556 that is about
  // 273.15 K, the freezing point.
  EXPECT_DOUBLE_EQ(converter.Temperature().ToDefault(32), 0.5555556 * 491.67);

  // Through another unit object: 1 kN/mm^2 in MPa-like N/m^2 of a second converter.
  TUnitConverter other;
  EXPECT_DOUBLE_EQ(other.Pressure().SourceToProject(1.0, &converter.Pressure()), 1e9);
  EXPECT_DOUBLE_EQ(converter.Pressure().ProjectToTarget(1.0, &other.Pressure()), 1e9);
  // With a null target the result is in the default unit, N/m², which is why it equals the line
  // before.
  EXPECT_DOUBLE_EQ(converter.Pressure().ProjectToTarget(1.0, nullptr), 1e9);
}

TEST(UnitConverterTest, ProjectUnitTextsAreCleanedAndUnknownOnesRejected) {
  TUnitConverter converter;
  // Not the default "N" even ignoring case, and the lookup keeps case.
  try {
    converter.Force().SetProjectUnit("kn");
    ADD_FAILURE() << "accepted kn";
  } catch (const EUnitError& e) {
    EXPECT_STREQ(e.what(), "Unknown project unit: kn");
  }
  EXPECT_EQ(converter.Force().ProjectUnit(), "N");
  converter.Force().SetProjectUnit(" k.N ");  // read as kN
  EXPECT_EQ(converter.Force().ProjectUnit(), "kN");

  struct Case {
    const char* Text;
    const char* Message;
  };
  // Cleaning strips blanks and punctuation but not the slash, so "kN/m" stays whole and is
  // unknown. A text with nothing left after cleaning is reported as <<invalid>>, and "K" fails
  // because it is no unit of force.
  const Case bad[] = {{"kN/m", "Unknown project unit: kN/m"},
                      {"", "Unknown project unit: <<invalid>>"},
                      {" .;,= ", "Unknown project unit: <<invalid>>"},
                      {"K", "Unknown project unit: K"}};
  for (const Case& c : bad) {
    try {
      converter.Force().SetProjectUnit(c.Text);
      ADD_FAILURE() << "accepted " << c.Text;
    } catch (const EUnitError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
    // The unit and its compounds keep what they had.
    EXPECT_EQ(converter.Force().ProjectUnit(), "kN");
    EXPECT_EQ(converter.Force().Factor(), 1000);
    EXPECT_EQ(converter.Pressure().ProjectUnit(), "kN/m\u00B2");
  }
  converter.Force().SetProjectUnit("n");  // the default unit ignoring case
  EXPECT_EQ(converter.Force().ProjectUnit(), "N");
  EXPECT_EQ(converter.Force().Factor(), 1.0);
  // The index kUnitCount is one past the last unit, so both ends of the range are checked.
  EXPECT_THROW(converter.UnitPrototype(kUnitCount), EUnitError);
  EXPECT_THROW(converter.UnitPrototype(-1), EUnitError);
  // Addresses are compared: the two names must lead to one shared object, not to two equal ones.
  EXPECT_EQ(&converter.UnitPrototype(unSurface), &converter.UnitPrototype(unArea));
}

TEST(UnitConverterTest, CompoundTextsFollowTheirMembers) {
  TUnitConverter converter;
  converter.Force().SetProjectUnit("kN");
  converter.Length().SetProjectUnit("m");
  converter.Time().SetProjectUnit("h");
  converter.Mass().SetProjectUnit("t");
  converter.Temperature().SetProjectUnit("\u00B0C");
  converter.Power().SetProjectUnit("kW");
  struct Case {
    TUnit Unit;
    const char* Plain;
    const char* Symbolic;
  };
  // The plain text joins members with a middle dot, the symbolic one with a blank, and it writes a
  // fourth power as "^4#". Repeated divisions stay separate, as in kN/m/m/m. The "Always" units
  // ignore the settings above: speed keeps s although time is h, and temperature keeps K although
  // °C was chosen.
  const Case cases[] = {
      {unLinload, "kN/m", "kN/m"},
      {unPressure, "kN/m\u00B2", "kN/m\u00B2"},
      {unDynamicViscosity, "kN\u00B7h/m\u00B2", "kN h/m\u00B2"},
      {unPerLength, "1/m", "1/m"},
      {unLength4, "m4", "m^4#"},
      {unLinloadPerLengthPerLength, "kN/m/m/m", "kN/m/m/m"},
      {unThermalInsulance, "m\u00B2\u00B7\u00B0C/kW", "m\u00B2 \u00B0C/kW"},
      {unSpeedAlwaysPerSecond, "m/s", "m/s"},
      {unAccelerationAlwaysPerSecondSquare, "m/s\u00B2", "m/s\u00B2"},
      {unSpecificSurfaceArea, "m\u00B2/g", "m\u00B2/g"},
      {unTemperatureAlwaysKelvin, "K", "K"},
      {unFlowrate, "m\u00B3/h", "m\u00B3/h"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(converter.UnitPrototype(c.Unit).ProjectUnit(), c.Plain) << c.Unit;
    EXPECT_EQ(converter.UnitPrototype(c.Unit).SymbolicProjectUnit(), c.Symbolic) << c.Unit;
    EXPECT_EQ(converter.UnitPrototype(c.Unit).TranslatedProjectUnit(), c.Plain) << c.Unit;
  }
  // Default texts don't move with the project units: this stays N and s while the project text
  // reads kN and h.
  EXPECT_EQ(converter.UnitPrototype(unDynamicViscosity).DefaultUnit(), "N\u00B7s/m\u00B2");
  EXPECT_EQ(converter.UnitPrototype(unPerLength).TranslatedDefaultUnit(), "1/m");
  EXPECT_DOUBLE_EQ(converter.UnitPrototype(unSpeedAlwaysPerSecond).Factor(), 1.0);  // time is fixed
  // One m/h is 1/3600 m/s, so the ordinary speed does follow the time unit.
  EXPECT_DOUBLE_EQ(converter.UnitPrototype(unSpeed).Factor(), 1.0 / 3600);
}

TEST(UnitConverterTest, MemberOrderWithPositiveAfterNegativePowerIsRefused) {
  TUnitConverter converter;
  TCompoundUnit compound(&converter);
  compound.AddUnit(&converter.Length(), -1);
  try {
    compound.AddUnit(&converter.Force(), 1);
    ADD_FAILURE();
  } catch (const EUnitError& e) {
    EXPECT_STREQ(e.what(), "Did not expect positive power after negative power in unit");
  }
  // The refused member must not have been added: the compound still has length alone and reads as
  // before.
  EXPECT_EQ(compound.Members().size(), 1u);
  EXPECT_EQ(compound.ProjectUnit(), "1/m");
  compound.Reset();
  EXPECT_EQ(compound.ProjectUnit(), "");
  EXPECT_EQ(compound.Tolerance(), 0.0);
}

TEST(UnitConverterTest, CopyCompareForceWithMassAndPressureRounding) {
  TUnitConverter a, b;
  // Setting force this way also picks the matching mass unit: kip brings klb, and MN brings kt.
  a.SetForceProjectUnit("kip");
  EXPECT_EQ(a.Mass().ProjectUnit(), "klb");
  a.SetForceProjectUnit("MN");
  EXPECT_EQ(a.Mass().ProjectUnit(), "kt");
  // Mass now differs from the kt that MN would bring, so the copy below passes only if mass itself
  // is copied and not derived again from force.
  a.Mass().SetProjectUnit("lb");
  a.Length().SetProjectUnit("ft");
  EXPECT_FALSE(a.IsEqualTo(b));
  b.CopyUnitsFrom(a);
  EXPECT_TRUE(b.IsEqualTo(a));
  EXPECT_EQ(b.Mass().ProjectUnit(), "lb");
  EXPECT_EQ(b.Pressure().ProjectUnit(), "MN/ft\u00B2");

  TUnitConverter c;
  c.Force().SetProjectUnit("kN");  // one N/m^2 is 0.001 kN/m^2
  // The value is in kN/m², so 0.0009 means 0.9 N/m², less than one default unit, and becomes zero
  // whatever its sign. At 0.002, or 2 N/m², it comes back unchanged, and force is not subject to
  // this cut.
  EXPECT_EQ(c.Round_InvariantUnit(0.0009, unPressure), 0.0);
  EXPECT_EQ(c.Round_InvariantUnit(-0.0009, unPressure), 0.0);
  EXPECT_EQ(c.Round_InvariantUnit(0.002, unPressure), 0.002);
  EXPECT_EQ(c.Round_InvariantUnit(0.0009, unForce), 0.0009);

  // The quantity is found from the text between "lbl" and "Unit"; without the ending, as in the
  // last case, the result is null.
  EXPECT_EQ(c.UnitForLabelName("lblThicknessUnit"), &c.Length());
  EXPECT_EQ(c.UnitForLabelName("lblPermeabilityUnit"), &c.UnitPrototype(unSpeed));
  EXPECT_EQ(c.UnitForLabelName("lblDynamicViscosity_MassUnit"), &c.UnitPrototype(unDynamicViscosity_Mass));
  EXPECT_EQ(c.UnitForLabelName("lblThickness"), nullptr);
}

}  // namespace
}  // namespace vrk::runtime::units
