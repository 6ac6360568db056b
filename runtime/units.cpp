/*
 * Keeps, for each quantity, the unit texts and the factor that ties its project unit to its
 * default unit. Storage units hold a chosen unit; compound units derive their texts and factor
 * from storage units raised to powers. SetProjectUnit looks a name up in the conversion dictionary
 * and then calls Refresh on the compounds registered with that unit, so derived results follow by
 * themselves. The converter owns the unit objects and must build the storage units before the
 * compounds that point at them. Texts are translated when a unit is built, set or refreshed, not
 * when they are read.
 */
#include "runtime/units.h"

#include <algorithm>
#include <cmath>

#include "runtime/format.h"
#include "runtime/text_utils.h"
#include "runtime/translation.h"

namespace vrk::runtime::units {

namespace {

// Folds the ASCII letters A to Z and nothing else; the bytes of a sign such as "°" must match
// exactly. Blanks around either text are ignored, so " KN" equals "kN".
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  const std::string x = Trimmed(a), y = Trimmed(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    char p = x[i], q = y[i];
    if (p >= 'A' && p <= 'Z') p = static_cast<char>(p + 32);
    if (q >= 'A' && q <= 'Z') q = static_cast<char>(q + 32);
    if (p != q) return false;
  }
  return true;
}

// Serves storage units that have no parent converter; built on first use and shared by them.
const TUnitConversionDictionary& StandaloneDictionary() {
  static const TUnitConversionDictionary dictionary;
  return dictionary;
}

}  // namespace

// --- TStorageUnit ---

TStorageUnit::TStorageUnit(TUnitConverter* parent, std::string storage_name, const std::string& default_unit,
                           bool store_offset)
    : TUnitPrototype(parent), FStorageName(std::move(storage_name)), FStoreOffset(store_offset) {
  // The default unit is also the first project unit, and it does not go through the dictionary, so
  // a default such as "K" or "Hz" needs no entry there.
  FDefaultUnit = FProjectUnit = FSymbolicProjectUnit = default_unit;
  FTranslatedDefaultUnit = FTranslatedProjectUnit = FTranslatedSymbolicProjectUnit = TranslateUiText(default_unit);
}

// Accepts loosely typed text, but a new unit other than the default must match a dictionary name
// exactly, case included: with "N" set, "kN" is found and "KN" raises EUnitError. Case is ignored
// just when comparing with the current and the default unit, and then the stored spelling is kept.
void TStorageUnit::SetProjectUnit(std::string_view text) {
  std::string unit = Trimmed(text);
  std::erase_if(unit, [](char c) { return c == '.' || c == ';' || c == ',' || c == '='; });
  // Trimmed again because removing punctuation can expose a blank: "m ;" becomes "m " and then
  // "m".
  unit = Trimmed(unit);
  // The dictionary's table has no such name, so an empty input ends in the EUnitError of GetFactor
  // and the old unit stays.
  if (unit.empty()) unit = "<<invalid>>";

  if (SameTextIgnoringCase(unit, FProjectUnit)) {
    // Unchanged; the compounds are still refreshed below.
  } else if (SameTextIgnoringCase(unit, FDefaultUnit)) {
    // The way back to the default avoids the dictionary, which lacks some defaults, such as "K"
    // and "°". By definition the default has factor 1 and no offset.
    FFactor = 1.0;
    FOffset = 0.0;
    FProjectUnit = FDefaultUnit;
  } else {
    const TUnitConversionDictionary& dictionary =
        FParent ? FParent->UnitConversionDictionary() : StandaloneDictionary();
    const double factor = dictionary.GetFactor(unit);  // raises before anything changes
    FFactor = factor;
    // Units that do not store an offset get 0 here, even for a name that has one in the
    // dictionary.
    FOffset = FStoreOffset ? dictionary.GetOffset(unit) : 0.0;
    FProjectUnit = unit;
  }
  // Runs for an unchanged unit too, so setting the same unit again picks up a translation
  // catalogue installed since, and the compounds below then take over the new text.
  FTranslatedProjectUnit = TranslateUiText(FProjectUnit);
  FSymbolicProjectUnit = FProjectUnit;
  FTranslatedSymbolicProjectUnit = FTranslatedProjectUnit;
  for (TCompoundUnit* compound : FCompounds) compound->Refresh();
}

// A compound may hold the same unit twice, as in force · length² / length. It is registered once,
// so one change of the unit refreshes it once.
void TStorageUnit::RegisterCompoundUnit(TCompoundUnit* compound) {
  if (std::find(FCompounds.begin(), FCompounds.end(), compound) == FCompounds.end()) FCompounds.push_back(compound);
}

void TStorageUnit::UnregisterCompoundUnit(TCompoundUnit* compound) { std::erase(FCompounds, compound); }

// --- TCompoundUnit ---

TCompoundUnit::~TCompoundUnit() {
  // The members must still be alive here, so a storage unit has to outlive the compounds that use
  // it. For a unit held twice the second call finds nothing to erase.
  for (auto& [unit, exponent] : FMembers) unit->UnregisterCompoundUnit(this);
}

// Appends a member and rebuilds the texts at once, so every intermediate member list must be valid
// by itself: members with positive powers go first. On failure the member is taken out again and
// the exception passed on.
void TCompoundUnit::AddUnit(TStorageUnit* unit, int exponent) {
  FMembers.emplace_back(unit, exponent);
  unit->RegisterCompoundUnit(this);
  try {
    Refresh();
  } catch (...) {
    FMembers.pop_back();
    // An earlier member may be the same unit; its registration must then stay, or later changes of
    // that unit would no longer reach this compound.
    if (std::none_of(FMembers.begin(), FMembers.end(), [&](const auto& m) { return m.first == unit; }))
      unit->UnregisterCompoundUnit(this);
    Refresh();
    throw;
  }
}

void TCompoundUnit::Reset() {
  for (auto& [unit, exponent] : FMembers) unit->UnregisterCompoundUnit(this);
  FMembers.clear();
  // With no members this leaves empty texts and a factor of 1.
  Refresh();
}

// The coarsest member decides: tolerances of 1e-6 and 1e-9 give 1e-6. Powers and factors play no
// part, and a compound without members gives 0.
double TCompoundUnit::Tolerance() const {
  double tolerance = 0.0;
  for (const auto& [unit, exponent] : FMembers) tolerance = std::max(tolerance, unit->Tolerance());
  return tolerance;
}

// Derives six texts and the factor from the members in one walk. Force 1 and length -2 with "kN"
// and "cm" give "kN/cm²" and 1000 · 0.01^-2 = 10000000. The symbolic texts differ in two ways: a
// blank instead of "·" between factors, and "^4#" instead of "4" for powers from 4 to 9.
void TCompoundUnit::Refresh() {
  // Build into locals first, so a refused member order changes nothing.
  std::string project, translated_project, symbolic, translated_symbolic, default_text, translated_default;
  double factor = 1.0;
  for (std::size_t i = 0; i < FMembers.size(); ++i) {
    const auto& [unit, exponent] = FMembers[i];
    // The sign of the power is shown by the separator in front of the member, so the mark needs
    // the magnitude alone. A power of 1 gets no mark.
    const int power = std::abs(exponent);
    std::string mark, symbolic_mark;
    if (power == 2) {
      mark = symbolic_mark = "\u00B2";
    } else if (power == 3) {
      mark = symbolic_mark = "\u00B3";
    } else if (power >= 4 && power <= 9) {
      mark = std::to_string(power);
      symbolic_mark = "^" + std::to_string(power) + "#";
    }
    std::string separator, symbolic_separator;
    // The separator after a member depends on the sign of the next one, and the last member gets
    // none. Each negative power has its own slash: force 1, length -1, angle -1 reads "N/m/rad".
    if (i + 1 < FMembers.size()) {
      const int next = FMembers[i + 1].second;
      if (next > 0) {
        // After a slash a further "·" would be ambiguous: in "m/s·N" the "N" could belong above or
        // below the line.
        if (exponent < 0) throw EUnitError("Did not expect positive power after negative power in unit");
        separator = "\u00B7";
        symbolic_separator = " ";
      } else {
        separator = symbolic_separator = "/";
      }
    }
    // A first member with a negative power has no separator before it, so the slash is put there
    // with a 1: length -1 gives "1/m". Later negative members get theirs from the member before
    // them.
    if (i == 0 && exponent < 0) {
      for (std::string* text :
           {&project, &translated_project, &symbolic, &translated_symbolic, &default_text, &translated_default})
        *text = "1/";
    }
    project += unit->ProjectUnit() + mark + separator;
    translated_project += unit->TranslatedProjectUnit() + mark + separator;
    symbolic += unit->ProjectUnit() + symbolic_mark + symbolic_separator;
    translated_symbolic += unit->TranslatedProjectUnit() + symbolic_mark + symbolic_separator;
    default_text += unit->DefaultUnit() + mark + separator;
    translated_default += unit->TranslatedDefaultUnit() + mark + separator;
    // Factors alone are combined, without offsets: in a compound, temperature counts as a
    // difference per degree, so "°C" acts just like "K".
    factor *= std::pow(unit->Factor(), exponent);
  }
  FProjectUnit = std::move(project);
  FTranslatedProjectUnit = std::move(translated_project);
  FSymbolicProjectUnit = std::move(symbolic);
  FTranslatedSymbolicProjectUnit = std::move(translated_symbolic);
  FDefaultUnit = std::move(default_text);
  FTranslatedDefaultUnit = std::move(translated_default);
  FFactor = factor;
}

// --- TCompoundUnitWithConstUnits ---

TCompoundUnitWithConstUnits::TCompoundUnitWithConstUnits(TUnitConverter* parent, std::string text_prefix,
                                                         std::string text_postfix, std::string symbolic_prefix,
                                                         std::string symbolic_postfix)
    : TCompoundUnit(parent),
      FTextPrefix(std::move(text_prefix)),
      FTextPostfix(std::move(text_postfix)),
      FSymbolicPrefix(std::move(symbolic_prefix)),
      FSymbolicPostfix(std::move(symbolic_postfix)) {}

// The constant parts are joined on when the text is read, so Refresh knows nothing of them. They
// do not touch the factor either: length 1 with the postfix "/s" and project unit "km" reads
// "km/s" and has factor 1000, whatever the time unit is.
std::string TCompoundUnitWithConstUnits::ProjectUnit() const { return FTextPrefix + FProjectUnit + FTextPostfix; }
std::string TCompoundUnitWithConstUnits::TranslatedProjectUnit() const {
  return FTextPrefix + FTranslatedProjectUnit + FTextPostfix;
}
std::string TCompoundUnitWithConstUnits::SymbolicProjectUnit() const {
  return FSymbolicPrefix + FSymbolicProjectUnit + FSymbolicPostfix;
}
std::string TCompoundUnitWithConstUnits::TranslatedSymbolicProjectUnit() const {
  return FSymbolicPrefix + FTranslatedSymbolicProjectUnit + FSymbolicPostfix;
}

// --- TUnitConversionDictionary ---

TUnitConversionDictionary::TUnitConversionDictionary()
    : FFactors{{"N", 1},
               {"kN", 1000},
               {"MN", 1000000},
               {"lbf", 4.448221615},
               {"kip", 4448.221615},
               {"s", 1},
               {"min", 60},
               {"h", 3600},
               {"day", 86400},
               {"\u00B0C", 1},
               {"\u00B0F", 0.5555556},
               {"mm", 0.001},
               {"cm", 0.01},
               {"m", 1},
               {"km", 1000},
               {"in", 0.0254},
               {"ft", 0.3048},
               {"yd", 0.9144},
               {"kg", 1},
               {"t", 1000},
               {"kt", 1000000},
               {"lb", 0.45359237},
               {"klb", 453.59237},
               {"deg", 1},
               {"rad", 57.295779513},
               {"J", 1},
               {"kJ", 1000},
               {"MJ", 1000000},
               {"W", 1},
               {"kW", 1000},
               {"MW", 1000000},
               {"%", 0.01}},
      FOffsets{{"\u00B0C", 273.15}, {"\u00B0F", 459.67}} {}

// Gives the size of the named unit measured in the default unit of its quantity, such as 1000 for
// "kN" against "N". Names are compared byte for byte, and an unknown one raises.
double TUnitConversionDictionary::GetFactor(const std::string& unit_name) const {
  for (const auto& [name, factor] : FFactors)
    if (name == unit_name) return factor;
  throw EUnitError(FormatDot("Unknown project unit: %s", {unit_name}));
}

// A missing name means no offset and is no error, unlike in GetFactor; SetProjectUnit calls
// GetFactor first, so unknown names are refused there. Offsets are counted in degrees of the named
// unit itself: 32 °F is (32 + 459.67) · 0.5555556, about 273.15 K.
double TUnitConversionDictionary::GetOffset(const std::string& unit_name) const {
  for (const auto& [name, offset] : FOffsets)
    if (name == unit_name) return offset;
  return 0.0;
}

// --- TUnitConverter ---

namespace {

// One factor of a compound: a storage unit and its signed power, negative for "per".
struct TMember {
  TUnit Unit;
  int Exponent;
};

// Describes one compound for the converter's constructor. Members are kept as written and not
// reduced: force 1, length 2, length -1 reads "N·m²/m", though in the factor the lengths do cancel
// to a single one.
struct TCompoundRow {
  TUnit Unit;
  const char* Name;
  std::initializer_list<TMember> Members;
  const char* Postfix;  // null for a plain compound unit
};

// Rows in the order of the enumeration; members in the order they are added.
const std::initializer_list<TCompoundRow>& CompoundRows() {
  // Static because an initializer_list does not own its elements; the arrays behind a local list
  // would be gone when the caller reads the returned reference.
  static const std::initializer_list<TCompoundRow> rows = {
      {unLinload, "Linload", {{unForce, 1}, {unLength, -1}}, nullptr},
      {unLinloadPerAngleRad, "LinloadPerAngleRad", {{unForce, 1}, {unLength, -1}, {unAngleRad, -1}}, nullptr},
      {unForcePerAngleRad, "ForcePerAngleRad", {{unForce, 1}, {unAngleRad, -1}}, nullptr},
      {unPressure, "Pressure", {{unForce, 1}, {unLength, -2}}, nullptr},
      {unSpeed, "Speed", {{unLength, 1}, {unTime, -1}}, nullptr},
      {unSpeedPerLength, "SpeedPerLength", {{unLength, 1}, {unTime, -1}, {unLength, -1}}, nullptr},
      {unAcceleration, "Acceleration", {{unLength, 1}, {unTime, -2}}, nullptr},
      {unFlowrate, "Flowrate", {{unLength, 3}, {unTime, -1}}, nullptr},
      {unMassDensity, "MassDensity", {{unMass, 1}, {unLength, -3}}, nullptr},
      {unThermalConductivity, "ThermalConductivity", {{unPower, 1}, {unLength, -1}, {unTemperature, -1}}, nullptr},
      {unSpecificHeat, "SpecificHeat", {{unEnergy, 1}, {unMass, -1}, {unTemperature, -1}}, nullptr},
      {unHeatInteraction, "HeatInteraction", {{unPower, 1}, {unLength, -2}, {unTemperature, -1}}, nullptr},
      {unKinematicViscosity, "KinematicViscosity", {{unLength, 2}, {unTime, -1}}, nullptr},
      {unDynamicViscosity, "DynamicViscosity", {{unForce, 1}, {unTime, 1}, {unLength, -2}}, nullptr},
      {unDynamicViscosity_Mass, "DynamicViscosity_Mass", {{unMass, 1}, {unLength, -1}, {unTime, -1}}, nullptr},
      {unBendingStiffnessPerLength,
       "BendingStiffnessPerLength",
       {{unForce, 1}, {unLength, 2}, {unLength, -1}},
       nullptr},
      {unBendingMoment, "BendingMoment", {{unForce, 1}, {unLength, 1}}, nullptr},
      {unBendingMomentPerLength, "BendingMomentPerLength", {{unForce, 1}, {unLength, 1}, {unLength, -1}}, nullptr},
      {unBendingMomentPerLengthPerRad,
       "BendingMomentPerLengthPerRad",
       {{unForce, 1}, {unLength, 1}, {unLength, -1}, {unAngleRad, -1}},
       nullptr},
      {unVolumetricWeight, "VolumetricWeight", {{unForce, 1}, {unLength, -3}}, nullptr},
      {unPressurePerLength, "PressurePerLength", {{unForce, 1}, {unLength, -2}, {unLength, -1}}, nullptr},
      {unArea, "Area", {{unLength, 2}}, nullptr},
      {unVolume, "Volume", {{unLength, 3}}, nullptr},
      {unLength4, "Length4", {{unLength, 4}}, nullptr},
      {unPerLength, "PerLength", {{unLength, -1}}, nullptr},
      {unMomentOfForce, "MomentOfForce", {{unForce, 1}, {unLength, 1}}, nullptr},
      {unLinloadPerLength, "LinLoadPerLength", {{unForce, 1}, {unLength, -1}, {unLength, -1}}, nullptr},
      {unLinloadPerLengthPerLength,
       "LinLoadPerLengthPerLength",
       {{unForce, 1}, {unLength, -1}, {unLength, -1}, {unLength, -1}},
       nullptr},
      {unLengthPerLength, "LengthPerLength", {{unLength, 1}, {unLength, -1}}, nullptr},
      {unPercentagePerLength, "PercentagePerLength", {{unPercentage, 1}, {unLength, -1}}, nullptr},
      {unPerTime, "PerTime", {{unTime, -1}}, nullptr},
      {unFlowratePerLength, "FlowratePerLength", {{unLength, 3}, {unTime, -1}, {unLength, -1}}, nullptr},
      {unFlowratePerAngleRad, "FlowratePerAngleRad", {{unLength, 3}, {unTime, -1}, {unAngleRad, -1}}, nullptr},
      {unPerTemperature, "PerTemperature", {{unTemperature, -1}}, nullptr},
      {unVapourDiffusion, "VapourDiffusion", {{unLength, 2}, {unTime, -1}}, nullptr},
      {unThermalInsulance, "ThermalInsulance", {{unLength, 2}, {unTemperature, 1}, {unPower, -1}}, nullptr},
      {unPowerCU, "PowerCU", {{unForce, 1}, {unLength, 1}, {unTime, -1}}, nullptr},
      {unHeatFlux, "HeatFlux", {{unPower, 1}, {unLength, -2}}, nullptr},
      {unHeatFluxInc, "HeatFluxInc", {{unPower, 1}, {unLength, -2}, {unLength, -1}}, nullptr},
      {unVapourFlux, "VapourFlux", {{unMass, 1}, {unLength, -2}, {unTime, -1}}, nullptr},
      {unTemperatureInc, "TemperatureInc", {{unTemperature, 1}, {unLength, -1}}, nullptr},
      {unTransferCoefficient, "TransferCoefficient", {{unPower, 1}, {unLength, -2}, {unTemperature, -1}}, nullptr},
      {unSpecificHeatCapacity, "SpecificHeatCapacity", {{unEnergy, 1}, {unMass, -1}, {unTemperature, -1}}, nullptr},
      {unLatentHeat, "LatentHeat", {{unEnergy, 1}, {unMass, -1}}, nullptr},
      {unHeatGeneration, "HeatGeneration", {{unPower, 1}, {unLength, -3}}, nullptr},
      {unDeltaHeatFlux, "DeltaHeatFlux", {{unPower, 1}, {unLength, -2}}, nullptr},
      {unTotalHeatFlux, "TotalHeatFlux", {{unPower, 1}, {unLength, -1}}, nullptr},
      {unTotalHeatFluxPerAngleRad, "TotalHeatFluxPerAngleRad", {{unPower, 1}, {unAngleRad, -1}}, nullptr},
      {unTotalVapourFlux, "TotalVapourFlux", {{unMass, 1}, {unTime, -1}}, nullptr},
      {unTotalVapourFluxPerLength, "TotalVapourFluxPerLength", {{unMass, 1}, {unTime, -1}, {unLength, -1}}, nullptr},
      {unTotalVapourFluxPerAngleRad,
       "TotalVapourFluxPerAngleRad",
       {{unMass, 1}, {unTime, -1}, {unAngleRad, -1}},
       nullptr},
      {unSpecificSurfaceArea, "SpecificSurfaceArea", {}, "m\u00B2/g"},
      {unSpeedAlwaysPerSecond, "SpeedAlwaysPerSecond", {{unLength, 1}}, "/s"},
      {unAccelerationAlwaysPerSecondSquare, "AccelerationAlwaysPerSecondSquare", {{unLength, 1}}, "/s\u00B2"},
      {unGravity, "Gravity", {{unLength, 1}}, "/s\u00B2"},
      {unTimeAlwaysSecond, "TimeAlwaysSecond", {}, "s"},
      {unLengthAlwaysMM, "LengthAlwaysMM", {}, "mm"},
      {unDrainageConductivity, "DrainageConductivity", {{unLength, 3}, {unTime, -1}, {unLength, -1}}, nullptr},
      {unLength3PerLength, "Length3PerLength", {{unLength, 3}, {unLength, -1}}, nullptr},
      {unFlexuralRigidityPerLength,
       "FlexuralRigidityPerLength",
       {{unForce, 1}, {unLength, 2}, {unLength, -1}},
       nullptr},
      {unSurfaceTransfer, "SurfaceTransfer", {{unPower, 1}, {unLength, -2}, {unTemperature, -1}}, nullptr},
      {unRotationalSpeedAlwaysPerSecond, "RotationalSpeedPerSecond", {{unAngle, 1}}, "/s"},
      {unRotationalAccelerationAlwaysPerSecondSquare,
       "RotationalAccelerationPerSecondSquare",
       {{unAngle, 1}},
       "/s\u00B2"},
      {unTemperatureAlwaysKelvin, "TemperatureAlwaysKelvin", {}, "K"},
  };
  return rows;
}

}  // namespace

// Fills the table of units in two stages. Storage units come first, since the compounds keep plain
// pointers to them and register with them while being built.
TUnitConverter::TUnitConverter() {
  FUnits[unDummy] = std::make_unique<TDummyUnitPrototype>(this);
  FUnits[unDummy]->SetName("Dummy");
  struct TSimpleRow {
    TUnit Unit;
    const char* Name;
    const char* DefaultUnit;
    double Tolerance;
  };
  // Default units have factor 1, so the default texts of the compounds are made of these: force
  // and length give "N/m".
  const TSimpleRow simple[] = {
      {unForce, "Force", "N", 1e-6},
      {unTime, "Time", "s", 1e-5},
      {unLength, "Length", "m", 1e-9},
      {unMass, "Mass", "kg", 1e-6},
      {unPower, "Power", "W", 1e-6},
      {unEnergy, "Energy", "J", 1e-6},
      {unAngle, "Angle", "\u00B0", 0.001},
      {unAngleRad, "AngleRad", "rad", 1e-6},
      {unAccelerationG, "AccelerationG", "g", 1e-6},
      {unPercentage, "Percentage", "%", 1e-6},
      {unFrequencyHertz, "FrequencyHertz", "Hz", 0.001},
  };
  for (const TSimpleRow& row : simple) {
    FUnits[row.Unit] = std::make_unique<TSimpleUnit>(this, row.Name, row.DefaultUnit, row.Tolerance);
    FUnits[row.Unit]->SetName(row.Name);
  }
  // Kept out of the table above because it is built as a TComplexUnit; temperature is the quantity
  // whose dictionary names "°C" and "°F" carry an offset besides a factor.
  FUnits[unTemperature] = std::make_unique<TComplexUnit>(this, "Temperature", "K", 0.001);
  FUnits[unTemperature]->SetName("Temperature");

  for (const TCompoundRow& row : CompoundRows()) {
    std::unique_ptr<TCompoundUnit> compound =
        row.Postfix ? std::make_unique<TCompoundUnitWithConstUnits>(this, "", row.Postfix, "", row.Postfix)
                    : std::make_unique<TCompoundUnit>(this);
    compound->SetName(row.Name);
    // The cast is unchecked, so a row may name as members just the storage units created above,
    // not another compound.
    for (const TMember& member : row.Members)
      compound->AddUnit(static_cast<TStorageUnit*>(FUnits[member.Unit].get()), member.Exponent);
    FUnits[row.Unit] = std::move(compound);
  }
}

// Goes from the highest index down, so the enumeration must give each compound a higher value than
// its members. Otherwise a compound's destructor would call into a storage unit that is already
// gone.
TUnitConverter::~TUnitConverter() {
  // Compound units first (they unregister from members that still exist).
  for (int i = kUnitCount - 1; i >= 0; --i) FUnits[static_cast<std::size_t>(i)].reset();
}

// Takes a plain int and checks its range, raising EUnitError outside it. Any other index is
// dereferenced directly, so a new enumerator needs its unit created in the constructor.
TUnitPrototype& TUnitConverter::UnitPrototype(int unit) const {
  if (unit < 0 || unit >= kUnitCount) throw EUnitError(FormatDot("Unknown unit: %d", {unit}));
  // No unit is created for unSurface; it shares the object of unArea, so both give the same texts
  // and factor.
  if (unit == unSurface) unit = unArea;
  return *FUnits[static_cast<std::size_t>(unit)];
}

namespace {
// Turns the request for a storage or dummy unit into an EUnitError; the index serves the message
// alone.
TCompoundUnit& AsCompound(TUnitPrototype& unit, int index) {
  auto* compound = dynamic_cast<TCompoundUnit*>(&unit);
  if (!compound) throw EUnitError(FormatDot("Unit %d is not a compound unit", {index}));
  return *compound;
}
}  // namespace

TCompoundUnit& TUnitConverter::Compound(int unit) const { return AsCompound(UnitPrototype(unit), unit); }

// Copies the nine units listed and lets SetProjectUnit refresh the compounds of this converter.
// The acceleration in "g", percentage and hertz units are left as they are. An exception part way
// leaves the units already handled changed.
void TUnitConverter::CopyUnitsFrom(const TUnitConverter& source) {
  for (TUnit unit : {unForce, unTime, unLength, unMass, unTemperature, unPower, unAngle, unAngleRad, unEnergy})
    static_cast<TStorageUnit&>(UnitPrototype(unit)).SetProjectUnit(source.UnitPrototype(unit).ProjectUnit());
}

// Compares the same nine units that CopyUnitsFrom copies. Compounds need no check of their own, as
// their project texts follow from these and from fixed text. The comparison is exact, case
// included.
bool TUnitConverter::IsEqualTo(const TUnitConverter& other) const {
  for (TUnit unit : {unForce, unTime, unLength, unMass, unTemperature, unPower, unAngle, unAngleRad, unEnergy})
    if (UnitPrototype(unit).ProjectUnit() != other.UnitPrototype(unit).ProjectUnit()) return false;
  return true;
}

// Sets the mass unit along with the force unit: "kN" brings "t", "lbf" brings "lb". A caller who
// wants another mass unit must set it after this call, or it is overwritten. If the force unit is
// refused, the exception leaves the mass unit alone.
void TUnitConverter::SetForceProjectUnit(std::string_view force_unit) {
  Force().SetProjectUnit(force_unit);
  static const std::pair<const char*, const char*> kMassFor[] = {
      {"N", "kg"}, {"kN", "t"}, {"MN", "kt"}, {"lbf", "lb"}, {"kip", "klb"}};
  // Compares with the stored unit and not the argument, so punctuation, blanks or a case
  // difference already accepted by SetProjectUnit do not matter.
  for (const auto& [force, mass] : kMassFor)
    if (Force().ProjectUnit() == force) Mass().SetProjectUnit(mass);
}

// Drops pressures too small to matter, of either sign. The limit is one default unit expressed in
// the project unit, so the cut lies at the same physical pressure whichever units are chosen. A
// value right at the limit is kept, and other quantities pass through unchanged.
double TUnitConverter::Round_InvariantUnit(double scalar, int quantity) const {
  if (quantity == unPressure && std::fabs(scalar) < Pressure().ToProject(1.0)) return 0.0;
  return scalar;
}

// Finds the unit of a label from words inside its component name, whatever the case:
// "LabelTimeUnit" contains "unit" and "time" and gives unTime. The result is null when "unit" or a
// known word is missing, so callers must check it. The pointer refers to a unit owned by this
// converter.
const TUnitPrototype* TUnitConverter::UnitForLabelName(std::string_view component_name) const {
  std::string name(component_name);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  if (name.find("unit") == std::string::npos) return nullptr;
  // The first match wins, so the order of the rows counts: a name holding both "speed" and
  // "length" gives unLength. The words must be in lower case, as the name has been folded before
  // the search.
  static const std::pair<const char*, TUnit> kWords[] = {
      {"diameter", unLength},
      {"thickness", unLength},
      {"flowrate", unFlowrate},
      {"length", unLength},
      {"speed", unSpeed},
      {"thermalconductivity", unThermalConductivity},
      {"heatinteraction", unHeatInteraction},
      {"massdensity", unMassDensity},
      {"specificheat", unSpecificHeat},
      {"dynamicviscosity_mass", unDynamicViscosity_Mass},
      {"dynamicvicosity", unDynamicViscosity},
      {"kinematicviscosity", unKinematicViscosity},
      {"permeability", unSpeed},
      {"temperature", unTemperature},
      {"time", unTime},
  };
  for (const auto& [word, unit] : kWords)
    if (name.find(word) != std::string::npos) return &UnitPrototype(unit);
  return nullptr;
}

}  // namespace vrk::runtime::units
