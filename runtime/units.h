#pragma once
// Units of measure and the unit converter.
//
// Values are kept and calculated in fixed default units (N, s, m, kg, K, W,
// J, degree, rad, g, %, Hz) and shown and entered in the project's units.
// TUnitConverter holds one unit object per quantity of TUnit. Each converts
// between default and project values and gives the unit's texts: plain,
// translated (through TranslateUiText), and symbolic with caption mark-up
// ("^4#" for a superscript 4). Compound quantities (pressure = force /
// length^2) follow their member quantities whenever a project unit changes.
//
// The names live in vrk::runtime::units because vrk::runtime::TUnit already
// names a library's initialisation unit.
//
// A converter is built and changed on one thread (the main thread);
// conversions only read factors and offsets and may run on other threads
// while no project unit changes.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/errors.h"

namespace vrk::runtime::units {

// "Unknown project unit: %s", "Unknown unit: %d" and "Did not expect
// positive power after negative power in unit".
class EUnitError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

enum TUnit : int {
  unDummy,
  unForce,
  unTime,
  unLength,
  unMass,
  unTemperature,
  unPower,
  unEnergy,
  unAngle,
  unAngleRad,
  unAccelerationG,
  unPercentage,
  unFrequencyHertz,
  unLinload,
  unLinloadPerAngleRad,
  unForcePerAngleRad,
  unPressure,
  unSpeed,
  unSpeedPerLength,
  unAcceleration,
  unFlowrate,
  unMassDensity,
  unThermalConductivity,
  unSpecificHeat,
  unHeatInteraction,
  unKinematicViscosity,
  unDynamicViscosity,
  unDynamicViscosity_Mass,
  unBendingStiffnessPerLength,
  unBendingMoment,
  unBendingMomentPerLength,
  unBendingMomentPerLengthPerRad,
  unVolumetricWeight,
  unPressurePerLength,
  unSurface,
  unArea,
  unVolume,
  unLength4,
  unPerLength,
  unMomentOfForce,
  unLinloadPerLength,
  unLinloadPerLengthPerLength,
  unLengthPerLength,
  unPercentagePerLength,
  unPerTime,
  unFlowratePerLength,
  unFlowratePerAngleRad,
  unPerTemperature,
  unVapourDiffusion,
  unThermalInsulance,
  unPowerCU,
  unHeatFlux,
  unHeatFluxInc,
  unVapourFlux,
  unTemperatureInc,
  unTransferCoefficient,
  unSpecificHeatCapacity,
  unLatentHeat,
  unHeatGeneration,
  unDeltaHeatFlux,
  unTotalHeatFlux,
  unTotalHeatFluxPerAngleRad,
  unTotalVapourFlux,
  unTotalVapourFluxPerLength,
  unTotalVapourFluxPerAngleRad,
  unSpecificSurfaceArea,
  unSpeedAlwaysPerSecond,
  unAccelerationAlwaysPerSecondSquare,
  unGravity,
  unTimeAlwaysSecond,
  unLengthAlwaysMM,
  unDrainageConductivity,
  unLength3PerLength,
  unFlexuralRigidityPerLength,
  unSurfaceTransfer,
  unRotationalSpeedAlwaysPerSecond,
  unRotationalAccelerationAlwaysPerSecondSquare,
  unTemperatureAlwaysKelvin
};
inline constexpr int kUnitCount = 78;

class TUnitConverter;
class TCompoundUnit;

// Base of every unit object.
class TUnitPrototype {
 public:
  explicit TUnitPrototype(TUnitConverter* parent) : FParent(parent) {}
  virtual ~TUnitPrototype() = default;
  TUnitPrototype(const TUnitPrototype&) = delete;
  TUnitPrototype& operator=(const TUnitPrototype&) = delete;

  // Default units per project unit.
  double Factor() const { return FFactor; }
  const std::string& DefaultUnit() const { return FDefaultUnit; }
  const std::string& Name() const { return FName; }
  void SetName(std::string name) { FName = std::move(name); }
  TUnitConverter* Parent() const { return FParent; }

  // A tolerance expressed in project units.
  virtual double Tolerance() const = 0;
  virtual std::string ProjectUnit() const { return FProjectUnit; }
  virtual std::string SymbolicProjectUnit() const { return FSymbolicProjectUnit; }
  virtual std::string TranslatedDefaultUnit() const { return FTranslatedDefaultUnit; }
  virtual std::string TranslatedProjectUnit() const { return FTranslatedProjectUnit; }
  virtual std::string TranslatedSymbolicProjectUnit() const { return FTranslatedSymbolicProjectUnit; }

  // The conversions run once per value of a pass over a model: inline.
  // default / Factor - Offset.
  double ToProject(double default_value) const { return default_value / FFactor - FOffset; }
  // ToProject of the source unit's ToDefault; with no source, ToProject.
  double SourceToProject(double source_value, const TUnitPrototype* source) const {
    return ToProject(source ? source->ToDefault(source_value) : source_value);
  }
  // Factor * (Offset + project).
  double ToDefault(double project_value) const { return FFactor * (FOffset + project_value); }
  // The target's ToProject of ToDefault; with no target, the default value.
  double ProjectToTarget(double project_value, const TUnitPrototype* target) const {
    const double default_value = ToDefault(project_value);
    return target ? target->ToProject(default_value) : default_value;
  }

 protected:
  TUnitConverter* FParent;
  std::string FSymbolicProjectUnit;
  std::string FTranslatedSymbolicProjectUnit;
  std::string FDefaultUnit;
  std::string FTranslatedDefaultUnit;
  double FFactor = 1.0;
  std::string FName;
  std::string FProjectUnit;
  std::string FTranslatedProjectUnit;
  double FOffset = 0.0;
};

// Factor 1, no offset, no texts.
class TDummyUnitPrototype : public TUnitPrototype {
 public:
  using TUnitPrototype::TUnitPrototype;
  double Tolerance() const override { return 0.0; }
};

// A base quantity with its own project unit.
class TStorageUnit : public TUnitPrototype {
 public:
  // Default, project and symbolic texts start as "default_unit"; the
  // translated ones as its translation.
  TStorageUnit(TUnitConverter* parent, std::string storage_name, const std::string& default_unit, bool store_offset);

  const std::string& StorageName() const { return FStorageName; }

  // Sets the project unit by its text (see units.cpp for the rules): the
  // text is trimmed and cleared of ".", ";", "," and "="; the default unit
  // (ignoring case) resets factor and offset; any other text is looked up
  // with exact case in the unit dictionary. Every registered compound unit
  // is refreshed afterwards. Raises EUnitError "Unknown project unit: <text>"
  // and leaves the unit and its compounds unchanged when the text is unknown.
  void SetProjectUnit(std::string_view text);

  void RegisterCompoundUnit(TCompoundUnit* compound);
  void UnregisterCompoundUnit(TCompoundUnit* compound);
  const std::vector<TCompoundUnit*>& RegisteredCompoundUnits() const { return FCompounds; }

 private:
  std::string FStorageName;
  std::vector<TCompoundUnit*> FCompounds;
  bool FStoreOffset;
};

class TSimpleUnit : public TStorageUnit {
 public:
  TSimpleUnit(TUnitConverter* parent, std::string storage_name, const std::string& default_unit,
              double default_tolerance)
      : TStorageUnit(parent, std::move(storage_name), default_unit, false), FDefaultTolerance(default_tolerance) {}
  // The default tolerance in project units.
  double Tolerance() const override { return FDefaultTolerance / FFactor; }

 private:
  double FDefaultTolerance;
};

// A unit with an offset (temperature).
class TComplexUnit : public TStorageUnit {
 public:
  TComplexUnit(TUnitConverter* parent, std::string storage_name, const std::string& default_unit,
               double default_tolerance)
      : TStorageUnit(parent, std::move(storage_name), default_unit, true), FDefaultTolerance(default_tolerance) {}
  double Tolerance() const override { return FDefaultTolerance / FFactor; }
  double Offset() const { return FOffset; }

 private:
  double FDefaultTolerance;
};

// A product of powers of storage units. Its offset stays 0: inside a
// compound a temperature converts as a temperature difference.
class TCompoundUnit : public TUnitPrototype {
 public:
  using TUnitPrototype::TUnitPrototype;
  ~TCompoundUnit() override;

  // Appends the member, registers with it and refreshes. Raises EUnitError
  // when a positive exponent would follow a negative one.
  void AddUnit(TStorageUnit* unit, int exponent);
  // Rebuilds the six texts and the factor from the members.
  void Refresh();
  // Unregisters from every member, drops the members and refreshes.
  void Reset();
  // The largest tolerance among the members (0 without members).
  double Tolerance() const override;
  const std::vector<std::pair<TStorageUnit*, int>>& Members() const { return FMembers; }

 private:
  std::vector<std::pair<TStorageUnit*, int>> FMembers;
};

// A compound unit wrapped in fixed texts ("m/s" whatever the time unit).
class TCompoundUnitWithConstUnits : public TCompoundUnit {
 public:
  TCompoundUnitWithConstUnits(TUnitConverter* parent, std::string text_prefix, std::string text_postfix,
                              std::string symbolic_prefix, std::string symbolic_postfix);
  std::string ProjectUnit() const override;
  std::string TranslatedProjectUnit() const override;
  std::string SymbolicProjectUnit() const override;
  std::string TranslatedSymbolicProjectUnit() const override;

 private:
  std::string FTextPrefix, FTextPostfix, FSymbolicPrefix, FSymbolicPostfix;
};

// The known project units: factor (default units per project unit) and
// offset (added before the factor is applied). Names compare exactly.
class TUnitConversionDictionary {
 public:
  TUnitConversionDictionary();
  // Raises EUnitError "Unknown project unit: <name>" when absent.
  double GetFactor(const std::string& unit_name) const;
  // 0 when absent.
  double GetOffset(const std::string& unit_name) const;

 private:
  std::vector<std::pair<std::string, double>> FFactors;
  std::vector<std::pair<std::string, double>> FOffsets;
};

class TUnitConverter {
 public:
  // Every project unit equal to its default unit.
  TUnitConverter();
  ~TUnitConverter();
  TUnitConverter(const TUnitConverter&) = delete;
  TUnitConverter& operator=(const TUnitConverter&) = delete;

  // The object of "unit"; unSurface and unArea give the same object.
  // Raises EUnitError "Unknown unit: %d" outside the enumeration.
  TUnitPrototype& UnitPrototype(int unit) const;
  TUnitPrototype& GetUnit(int unit) const { return UnitPrototype(unit); }
  TCompoundUnit& Compound(int unit) const;

  TSimpleUnit& Force() const { return Storage<TSimpleUnit>(unForce); }
  TSimpleUnit& Time() const { return Storage<TSimpleUnit>(unTime); }
  TSimpleUnit& Length() const { return Storage<TSimpleUnit>(unLength); }
  TSimpleUnit& Mass() const { return Storage<TSimpleUnit>(unMass); }
  TComplexUnit& Temperature() const { return Storage<TComplexUnit>(unTemperature); }
  TSimpleUnit& Power() const { return Storage<TSimpleUnit>(unPower); }
  TSimpleUnit& Energy() const { return Storage<TSimpleUnit>(unEnergy); }
  TSimpleUnit& Angle() const { return Storage<TSimpleUnit>(unAngle); }
  TSimpleUnit& AngleRad() const { return Storage<TSimpleUnit>(unAngleRad); }
  TSimpleUnit& AccelerationG() const { return Storage<TSimpleUnit>(unAccelerationG); }
  TSimpleUnit& Percentage() const { return Storage<TSimpleUnit>(unPercentage); }
  TSimpleUnit& FrequencyHertz() const { return Storage<TSimpleUnit>(unFrequencyHertz); }
  TCompoundUnit& Area() const { return Compound(unArea); }
  TCompoundUnit& Surface() const { return Compound(unArea); }
  TCompoundUnit& Pressure() const { return Compound(unPressure); }

  const TUnitConversionDictionary& UnitConversionDictionary() const { return FDictionary; }

  // Sets the project units of Force, Time, Length, Mass, Temperature,
  // Power, Angle, AngleRad and Energy, in this order, to those of "source".
  void CopyUnitsFrom(const TUnitConverter& source);
  // Whether those nine project units are equal as texts (case-sensitive).
  bool IsEqualTo(const TUnitConverter& other) const;
  // Sets the force unit and the mass unit that goes with it (N: kg, kN: t,
  // MN: kt, lbf: lb, kip: klb; other force units leave the mass unit).
  void SetForceProjectUnit(std::string_view force_unit);
  // For unPressure, a magnitude below one default pressure unit in project
  // units becomes 0; other quantities are returned unchanged.
  double Round_InvariantUnit(double scalar, int quantity) const;
  // The unit whose project unit labels a form's unit label named
  // "component_name" (lower-cased, containing "unit"), or null.
  const TUnitPrototype* UnitForLabelName(std::string_view component_name) const;

 private:
  template <class T>
  T& Storage(TUnit unit) const {
    return static_cast<T&>(*FUnits[unit]);
  }

  TUnitConversionDictionary FDictionary;
  std::array<std::unique_ptr<TUnitPrototype>, kUnitCount> FUnits;  // unSurface's slot stays empty
};

}  // namespace vrk::runtime::units
