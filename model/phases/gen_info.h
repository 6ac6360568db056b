#pragma once
// TGenInfo: the general information of the loaded project (title, file
// name, the seven project units with the three unit converters built from
// them, gravity, mesh counts, dimension, analysis type and product kind),
// and its unit services for every result shown: the display symbol of a
// unit type, the conversion of a stored value to presentation units and the
// parsing of unit-type names. Scripts and tables see its members as
// read-only intrinsic properties, in the order of the table in
// DeclareOwnProperties.
//
// TMagnitudeExtents: per kind of load or reaction the smallest and largest
// magnitude of the current step.
//
// The data model owns one TGenInfo; the loaders fill it and the project
// manager and curve code set its units, all on the main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/definitions/data_model_enums.h"
#include "model/definitions/project_type.h"
#include "objectmodel/observable_object.h"
#include "runtime/units.h"

namespace vrk::model {

class TGenInfo : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TGenInfo)
 public:
  explicit TGenInfo(objectmodel::TVrkObjectManager* objectManager);
  ~TGenInfo() override;

  // A Value of blanks only stores the quantity's default ("kN", "m", "day",
  // "K", "kg", "J", "kW"); any other Value is stored as given, blanks
  // included. The stored text then becomes the project unit of that
  // quantity of the storage, presentation and backup converter, in that
  // order (runtime::units::EUnitError for a unit the converters do not
  // know; the stored text stays).
  void SetUnitF(const std::string& value);
  void SetUnitL(const std::string& value);
  void SetUnitT(const std::string& value);
  void SetUnitTemp(const std::string& value);
  void SetUnitMass(const std::string& value);
  void SetUnitEnergy(const std::string& value);
  void SetUnitPower(const std::string& value);
  const std::string& UnitF() const { return FUnitF; }
  const std::string& UnitL() const { return FUnitL; }
  const std::string& UnitT() const { return FUnitT; }
  const std::string& UnitTemp() const { return FUnitTemp; }
  const std::string& UnitMass() const { return FUnitMass; }
  const std::string& UnitEnergy() const { return FUnitEnergy; }
  const std::string& UnitPower() const { return FUnitPower; }

  runtime::units::TUnitConverter& StorageUnitConverter() const { return *FStorageUnitConverter; }
  runtime::units::TUnitConverter& PresentationUnitConverter() const { return *FPresentationUnitConverter; }
  runtime::units::TUnitConverter& BackupUnitConverter() const { return *FBackupUnitConverter; }

  // True for a 2D project whose analysis type is axisymmetric.
  bool Axisymmetric() const { return !Is3D && AnalysisType == atAxisymmetric; }
  // From NrNodesPerElement and the dimension; raises EModelError
  // "TGenInfo.GetSoilElemType Unknown Type" for a count without kind.
  TSoilElemType GetSoilElemType() const;

  // The unit object of "converter" that serves values of a unit type; eight
  // types depend on the dimension.
  runtime::units::TUnitPrototype& UnitOfType(const runtime::units::TUnitConverter& converter, TUnitType unitType) const;
  // The translated display symbol of the presentation unit of a type.
  std::string UnitTypeToString(TUnitType unitType) const;
  // A value in the storage unit of its type, converted to the presentation
  // unit of that type.
  void ApplyUnitConversion(double& value, TUnitType unitType) const;
  // The unit type named by a caption's unit text; utUndefined for none.
  static TUnitType GetUnitTypeFromString(const std::string& unitTypeText);

  std::string Title;
  std::string Filename;
  double GravityAngle = -90.0;
  double AccelerationX = 0.0;
  double AccelerationY = 0.0;
  double Gravity = 9.8;
  double WWater = 0.0;
  double Declination = 0.0;
  std::int32_t NrStressPointsPerElement = 0;
  std::int32_t NrMaterialPointsPerElement = 0;
  std::int32_t NrNodes = 0;
  std::int32_t NTot2D = 0;
  std::int32_t NumIntEl = 0;
  std::int32_t NumClus2D = 0;
  std::int32_t NumClus3D = 0;
  std::int32_t NrSoilElements = 0;
  std::int32_t NrNodesPerElement = 0;
  double SmallestElem = 0.0;
  std::int32_t NumSeg = 1;
  std::int32_t NrSideNodes = 0;
  std::int32_t NrSideStressPoints = 0;
  bool HasEffectiveSaturation = false;
  TAnalysisType AnalysisType = atPlaneStrain;
  TProjectType ProjectType = ptUndefined;
  bool Is3D = false;
  bool IsOld2D = false;

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);

 private:
  void SetUnit(std::string& field, const std::string& value, const char* defaultUnit, runtime::units::TUnit quantity);

  std::string FUnitF, FUnitL, FUnitT, FUnitTemp, FUnitMass, FUnitEnergy, FUnitPower;
  std::unique_ptr<runtime::units::TUnitConverter> FStorageUnitConverter;
  std::unique_ptr<runtime::units::TUnitConverter> FPresentationUnitConverter;
  std::unique_ptr<runtime::units::TUnitConverter> FBackupUnitConverter;
};

// Registers the display names of TAnalysisType, TSoilElemType and
// TProjectType for their enumeration properties, once (the model unit does
// it at start-up; a second call does nothing).
void RegisterGenInfoEnumerationNames();

enum TMagnitudeType : std::uint8_t {
  mtPointLoad,
  mtLineLoad,
  mtAreaLoad,
  mtPrescDispl,
  mtReactionForce,
  mtWaterLoad,
  mtBendingMomentX,
  mtBendingMomentY,
  mtBendingMomentZ,
};
inline constexpr int kMagnitudeTypeCount = 9;
using TMagnitudeArray = std::array<double, kMagnitudeTypeCount>;

// Zero-filled until the data model fills it for the current step.
struct TMagnitudeExtents {
  TMagnitudeArray FMinimum{};
  TMagnitudeArray FMaximum{};

  double GetMinimum(TMagnitudeType type) const { return FMinimum[type]; }
  void SetMinimum(TMagnitudeType type, double value) { FMinimum[type] = value; }
  double GetMaximum(TMagnitudeType type) const { return FMaximum[type]; }
  void SetMaximum(TMagnitudeType type, double value) { FMaximum[type] = value; }
};

}  // namespace vrk::model
