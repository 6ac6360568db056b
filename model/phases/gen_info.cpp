/*
 * Keeps the project's units, dimension and analysis type, and answers from them which unit a value
 * of a given type has, how it is converted for display and which symbol it carries. A unit setter
 * stores a text and pushes it into three converters. A later query goes from the unit type through
 * a table built at compile time to a quantity, and from there to the converter's prototype for
 * that quantity. Units, Is3D and AnalysisType must therefore be set before values are converted; a
 * later change takes effect at the next query. The last part exposes the members as read-only
 * properties, registering the enumeration names before the rows that look them up.
 */
#include "model/phases/gen_info.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <utility>

#include "model/definitions/enumeration_from_property.h"
#include "model/definitions/type_info_registers.h"
#include "model/model_errors.h"
#include "model/phases/property_rows.h"

namespace vrk::model {

using runtime::units::TStorageUnit;
using runtime::units::TUnit;
using runtime::units::TUnitConverter;
using runtime::units::TUnitPrototype;
namespace un = runtime::units;

// The three converters are separate objects that SetUnit later gives the same project units. No
// default is applied here: the unit texts stay empty until their setters are called.
TGenInfo::TGenInfo(objectmodel::TVrkObjectManager* objectManager)
    : TVrkObservableObject(objectManager),
      FStorageUnitConverter(std::make_unique<TUnitConverter>()),
      FPresentationUnitConverter(std::make_unique<TUnitConverter>()),
      FBackupUnitConverter(std::make_unique<TUnitConverter>()) {}

TGenInfo::~TGenInfo() = default;

void TGenInfo::SetUnit(std::string& field, const std::string& value, const char* defaultUnit, TUnit quantity) {
  // all_of is true for an empty range, so an empty text takes the default just like one of spaces.
  // Only the space character counts as blank; a tab makes the text a unit name.
  const bool blank = std::all_of(value.begin(), value.end(), [](char c) { return c == ' '; });
  field = blank ? std::string(defaultUnit) : value;
  // Each converter must receive the same text, because ApplyUnitConversion combines prototypes of
  // two of them. The cast is unchecked, so a quantity passed in must have a TStorageUnit as its
  // prototype.
  for (TUnitConverter* converter :
       {FStorageUnitConverter.get(), FPresentationUnitConverter.get(), FBackupUnitConverter.get()})
    static_cast<TStorageUnit&>(converter->UnitPrototype(quantity)).SetProjectUnit(field);
}

// The setters differ only in field, default and quantity, and these three must match. A text
// stored in one field but applied to another quantity would let the getter report a unit that the
// converters do not use.
void TGenInfo::SetUnitF(const std::string& value) { SetUnit(FUnitF, value, "kN", un::unForce); }
void TGenInfo::SetUnitL(const std::string& value) { SetUnit(FUnitL, value, "m", un::unLength); }
void TGenInfo::SetUnitT(const std::string& value) { SetUnit(FUnitT, value, "day", un::unTime); }
void TGenInfo::SetUnitTemp(const std::string& value) { SetUnit(FUnitTemp, value, "K", un::unTemperature); }
void TGenInfo::SetUnitMass(const std::string& value) { SetUnit(FUnitMass, value, "kg", un::unMass); }
void TGenInfo::SetUnitEnergy(const std::string& value) { SetUnit(FUnitEnergy, value, "J", un::unEnergy); }
void TGenInfo::SetUnitPower(const std::string& value) { SetUnit(FUnitPower, value, "kW", un::unPower); }

// The node count alone is ambiguous: 15 nodes are a prism in 3D and a triangle in 2D, so the
// dimension is tested first. A new object has a count of 0 and raises until a known count is
// filled in.
TSoilElemType TGenInfo::GetSoilElemType() const {
  if (Is3D) {
    switch (NrNodesPerElement) {
      case 10: return set3DTetra10Nodes;
      case 15: return set3DPrism15Nodes;
      case 4: return set3DTetra4Nodes;
      default: break;
    }
  } else {
    switch (NrNodesPerElement) {
      case 3: return set2DTriangle3Nodes;
      case 6: return set2DTriangle6Nodes;
      case 15: return set2DTriangle15Nodes;
      default: break;
    }
  }
  throw EModelError("TGenInfo.GetSoilElemType Unknown Type");
}

namespace {

// The order of the units is the column order of the table below: 3D, then axisymmetric, then
// plane. Swapping two columns still compiles, as they share one type.
struct TDimensionUnits {
  TUnitType Type;
  TUnit In3D, Axisymmetric, Plane;
};

// The unit types whose unit depends on the model's dimension.
constexpr TDimensionUnits kDimensionUnits[] = {
    {utPointForce, un::unForce, un::unForcePerAngleRad, un::unLinload},
    {utTotalDischarge, un::unFlowrate, un::unFlowratePerAngleRad, un::unFlowratePerLength},
    {utGlobalLinearForce, un::unLinload, un::unLinloadPerAngleRad, un::unLinloadPerLength},
    {utPointLoad, un::unForce, un::unLinload, un::unLinload},
    {utLineLoad, un::unLinload, un::unLinloadPerLength, un::unLinloadPerLength},
    {utTotalDischargeHeatFlux, un::unPower, un::unTotalHeatFluxPerAngleRad, un::unTotalHeatFlux},
    {utTotalDischargeVapourFlux, un::unTotalVapourFlux, un::unTotalVapourFluxPerAngleRad,
     un::unTotalVapourFluxPerLength},
    {utStressPerLength, un::unPressure, un::unPressurePerLength, un::unPressurePerLength},
};

// Every other unit type: its quantity.
constexpr std::pair<TUnitType, TUnit> kFixedUnits[] = {
    {utUndefined, un::unDummy},
    {utNone, un::unDummy},
    {utRatio, un::unDummy},
    {utPercentage, un::unPercentage},
    {utTemperature, un::unTemperature},
    {utDistance, un::unLength},
    {utAngle, un::unAngle},
    {utVelocity, un::unSpeedAlwaysPerSecond},
    {utAcceleration, un::unGravity},
    {utDeformation, un::unLength},
    {utStrain, un::unDummy},
    {utStress, un::unPressure},
    {utRelativeStress, un::unDummy},
    {utLinearMoment, un::unMomentOfForce},
    {utPlaneMoment, un::unBendingMomentPerLength},
    {utVolumetricWeight, un::unVolumetricWeight},
    {utForce, un::unForce},
    {utLinearForce, un::unLinload},
    {utEnergy, un::unEnergy},
    {utFlowField, un::unSpeed},
    {utTime, un::unTime},
    {utVolume, un::unVolume},
    {utArea, un::unArea},
    {utDynamicTime, un::unTimeAlwaysSecond},
    {utTemperaturePerLength, un::unHeatFlux},
    {utVapourflux, un::unVapourFlux},
    {utAreaLoad, un::unPressure},
    {utAccelerationInG, un::unAccelerationG},
    {utFlowRatePerLength, un::unFlowratePerLength},
    {utRotationalVelocity, un::unRotationalSpeedAlwaysPerSecond},
    {utRotationalAcceleration, un::unRotationalAccelerationAlwaysPerSecondSquare},
};

}  // namespace

namespace {

// The quantity of every unit type, read off the tables above once: the
// first entry of a type counts, a dimension entry before a fixed one, and a
// type in neither has no unit.
struct TUnitChoice {
  // False means that the three units are equal, so that In3D can stand for all of them without a
  // look at the dimension.
  bool ByDimension = false;
  // These defaults remain in each slot that neither table fills, so such a type resolves to
  // unDummy.
  TDimensionUnits Units{utUndefined, un::unDummy, un::unDummy, un::unDummy};
};

// Both loops run backwards, so that for a type listed twice the earlier entry is written last and
// stays. The index is decremented inside the test, which lets the unsigned counter stop at 0
// without wrapping.
constexpr std::array<TUnitChoice, 256> MakeUnitChoices() {
  std::array<TUnitChoice, 256> choices{};
  for (std::size_t i = std::size(kFixedUnits); i-- > 0;) {
    const auto& [type, quantity] = kFixedUnits[i];
    // A fixed quantity is copied into all three columns, which is what makes reading In3D alone
    // correct.
    choices[type] = {false, {type, quantity, quantity, quantity}};
  }
  // This loop must follow the one over the fixed units: it overwrites their slots, which gives a
  // dimension entry its precedence.
  for (std::size_t i = std::size(kDimensionUnits); i-- > 0;)
    choices[kDimensionUnits[i].Type] = {true, kDimensionUnits[i]};
  return choices;
}

// Being constexpr, the table is ready before any code runs, and a unit type in the tables with an
// ordinal above 255 would stop the build.
constexpr std::array<TUnitChoice, 256> kUnitChoices = MakeUnitChoices();

}  // namespace

TUnitPrototype& TGenInfo::UnitOfType(const TUnitConverter& converter, TUnitType unitType) const {
  // Asked for every value a query converts: a look-up, not a search.
  const TUnitChoice& choice = kUnitChoices[unitType];
  // For utStress, for example, this gives unPressure in each kind of project.
  if (!choice.ByDimension) return converter.UnitPrototype(choice.Units.In3D);
  // For utPointForce this gives unForce in 3D, unForcePerAngleRad in an axisymmetric project and
  // unLinload otherwise. Plane is the fallback, so a 2D project with any analysis type other than
  // atAxisymmetric uses it.
  return converter.UnitPrototype(Is3D             ? choice.Units.In3D
                                 : Axisymmetric() ? choice.Units.Axisymmetric
                                                  : choice.Units.Plane);
}

std::string TGenInfo::UnitTypeToString(TUnitType unitType) const {
  return UnitOfType(*FPresentationUnitConverter, unitType).TranslatedSymbolicProjectUnit();
}

// Changes the value in place, so calling it twice on the same variable converts twice. Both
// prototypes are looked up with the same type and dimension and hence describe the same quantity,
// differing only in their project unit.
void TGenInfo::ApplyUnitConversion(double& value, TUnitType unitType) const {
  const TUnitPrototype& storage = UnitOfType(*FStorageUnitConverter, unitType);
  value = UnitOfType(*FPresentationUnitConverter, unitType).SourceToProject(value, &storage);
}

// Drops the characters '_', '@', '#' and space wherever they stand, then compares the whole
// remaining text with the names below, ignoring case. " f / l^2 " becomes "f/l^2" and gives
// utStress. A text of dropped characters only becomes empty and gives utUndefined.
TUnitType TGenInfo::GetUnitTypeFromString(const std::string& unitTypeText) {
  std::string text;
  for (char c : unitTypeText)
    if (c != '_' && c != '@' && c != '#' && c != ' ') text += c;
  // No two names are equal when case is ignored, so their order does not affect the result. A new
  // name has to keep this, as the first match wins: "t" could not be added beside "T".
  static const std::pair<const char*, TUnitType> kNames[] = {
      {"%", utPercentage}, {"TEMP", utTemperature}, {"L", utDistance},       {"\u00B0", utAngle},
      {"DEG", utAngle},    {"L/s", utVelocity},     {"L/s^2", utVelocity},   {"s", utDynamicTime},
      {"T", utTime},       {"F/L^2", utStress},     {"FL", utLinearMoment},  {"FL/L", utPlaneMoment},
      {"F", utForce},      {"F/L", utLinearForce},  {"kJ", utEnergy},        {"L^3", utVolume},
      {"L^2", utArea},     {"L/T", utFlowField},    {"L^3/T/L", utFlowField}};
  // Sizes are compared first, which keeps std::equal within the text and prevents "F/L" from
  // matching "F/L^2". The casts to unsigned char are needed because tolower is undefined for
  // negative values, which the bytes of the degree sign can have.
  const auto sameIgnoringCase = [&](std::string_view name) {
    return name.size() == text.size() && std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  for (const auto& [name, type] : kNames)
    if (sameIgnoringCase(name)) return type;
  return utUndefined;
}

// --- enumeration names and the property table ---

void RegisterGenInfoEnumerationNames() {
  // Each list must follow the ordinals of its enumeration, because the property rows deliver a
  // value as its ordinal. The number passed along is one less than the count of names, for example
  // 2 for three names, and has to change when a name is added.
  if (!TypeInfoRegisters::HasEnumerationNames(TEnumerationTypeName<TAnalysisType>::kValue))
    TIPEnumerationFromProperty<TAnalysisType>::RegisterNames({"PlaneStrain", "Axisymmetric", "Undefined"}, 2);
  if (!TypeInfoRegisters::HasEnumerationNames(TEnumerationTypeName<TSoilElemType>::kValue))
    TIPEnumerationFromProperty<TSoilElemType>::RegisterNames(
        {"Tetra10Nodes", "Prism15Nodes", "Tetra4Nodes", "Triangle3Nodes", "Triangle6Nodes", "Triangle15Nodes"}, 5);
  if (!TypeInfoRegisters::HasEnumerationNames(TEnumerationTypeName<TProjectType>::kValue))
    TIPEnumerationFromProperty<TProjectType>::RegisterNames(
        std::vector<std::string>(kProjectTypeNames.begin(), kProjectTypeNames.end()), kProjectTypeCount - 1);
}

namespace {

// A read-only enumerated row of T with the names registered for T.
template <class T>
void AddEnumerationRow(objectmodel::TVrkIntrinsicPropertyDeclarationList& list, const char* intrinsicName,
                       const char* propertyName, bool isDerived, std::function<T(const TGenInfo&)> getter) {
  // The type name is the key under which the names were registered, so registration has to come
  // first.
  const char* typeName = TEnumerationTypeName<T>::kValue;
  const std::vector<std::string>& names = TypeInfoRegisters::GetEnumerationNames(typeName);
  TIntrinsicEnumerationFromPropertyDeclaration::TOrdinalAccessors accessors;
  // The row sees its owner only as the general observable type, so the accessor casts it back to
  // TGenInfo before calling the typed getter. Only get is filled, in line with kReadOnly.
  accessors.get = [getter = std::move(getter)](const objectmodel::TVrkObservableObject& owner) {
    return static_cast<std::int32_t>(getter(*objectmodel::CheckedCast<const TGenInfo>(&owner)));
  };
  list.Add(std::make_unique<TIntrinsicEnumerationFromPropertyDeclaration>(
      intrinsicName, TGenInfo::StaticClass(), propertyName, typeName,
      TypeInfoRegisters::GetEnumerationPropertyClass(typeName), property_rows::kReadOnly, names,
      static_cast<int>(names.size()) - 1, isDerived, "", std::move(accessors)));
}

}  // namespace

void TGenInfo::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  // Within this function only: other files of the library keep names of
  // their own that the row helpers' names would otherwise meet.
  using namespace property_rows;
  using G = TGenInfo;
  // AddEnumerationRow reads the registered names while the rows are being built, so this call has
  // to precede them. Names that are already registered are left alone.
  RegisterGenInfoEnumerationNames();
  const TVrkIntrinsicPropertyConfig notPublished{K::ipkNotPublished};
  AddMember(list, "Title", "Title", "", kReadOnly, &G::Title);
  AddMember(list, "Filename", "Filename", "Filename", notPublished, &G::Filename);
  // The units are read through their public getters, in the order in which their rows appear. The
  // first name is the intrinsic one, the second the property it stands for; they may differ, as
  // with "UnitForce" and "UnitF".
  const struct {
    const char* IntrinsicName;
    const char* PropertyName;
    const std::string& (G::*Getter)() const;
  } units[] = {{"UnitForce", "UnitF", &G::UnitF},        {"UnitLength", "UnitL", &G::UnitL},
               {"UnitTime", "UnitT", &G::UnitT},         {"UnitTemperature", "UnitTemp", &G::UnitTemp},
               {"UnitMass", "UnitMass", &G::UnitMass},   {"UnitEnergy", "UnitEnergy", &G::UnitEnergy},
               {"UnitPower", "UnitPower", &G::UnitPower}};
  // The getter pointer is copied into the lambda because the local array is gone by the time a row
  // is read.
  for (const auto& unit : units)
    AddRow<G, std::string>(list, unit.IntrinsicName, unit.PropertyName, "", kReadOnly,
                           [getter = unit.Getter](const G& info) { return (info.*getter)(); });
  AddMember(list, "GravityAngle", "GravityAngle", "", kReadOnly, &G::GravityAngle);
  AddMember(list, "AccelerationX", "AccelerationX", "", kReadOnly, &G::AccelerationX);
  AddMember(list, "AccelerationY", "AccelerationY", "", kReadOnly, &G::AccelerationY);
  AddMember(list, "Gravity", "Gravity", "", kReadOnly, &G::Gravity);
  AddMember(list, "GroundwaterWeight", "WWater", "", kReadOnly, &G::WWater);
  AddMember(list, "StressPointsPerElement", "NrStressPointsPerElement", "", kReadOnly, &G::NrStressPointsPerElement);
  AddMember(list, "MaterialPointsPerElement", "NrMaterialPointsPerElement", "", kReadOnly,
            &G::NrMaterialPointsPerElement);
  AddMember(list, "NodeCount", "NrNodes", "", kReadOnly, &G::NrNodes);
  AddMember(list, "NodesPerPlane", "NTot2D", "", kReadOnly, &G::NTot2D);
  AddMember(list, "InterfaceCount", "NumIntEl", "", kReadOnly, &G::NumIntEl);
  AddMember(list, "Cluster2DCount", "NumClus2D", "", kReadOnly, &G::NumClus2D);
  AddMember(list, "Cluster3DCount", "NumClus3D", "", kReadOnly, &G::NumClus3D);
  AddMember(list, "SoilElementCount", "NrSoilElements", "", kReadOnly, &G::NrSoilElements);
  AddMember(list, "NodesPerSoilElement", "NrNodesPerElement", "", kReadOnly, &G::NrNodesPerElement);
  AddMember(list, "SmallestElementSize", "SmallestElem", "", kReadOnly, &G::SmallestElem);
  AddMember(list, "SegmentCount", "NumSeg", "", kReadOnly, &G::NumSeg);
  AddMember(list, "SideNodeCount", "NrSideNodes", "", kReadOnly, &G::NrSideNodes);
  AddMember(list, "SideStressPointCount", "NrSideStressPoints", "", kReadOnly, &G::NrSideStressPoints);
  AddMember(list, "HasEffectiveSaturation", "HasEffectiveSaturation", "", kReadOnly, &G::HasEffectiveSaturation);
  AddEnumerationRow<TAnalysisType>(list, "AnalysisType", "AnalysisType", false,
                                   [](const G& info) { return info.AnalysisType; });
  // Axisymmetric is computed from Is3D and AnalysisType, so there is no field to point to and a
  // lambda takes its place.
  AddRow<G, bool>(list, "Axisymmetric", "Axisymmetric", "", kReadOnly,
                  [](const G& info) { return info.Axisymmetric(); });
  AddEnumerationRow<TProjectType>(list, "ProjectType", "ProjectType", false,
                                  [](const G& info) { return info.ProjectType; });
  AddMember(list, "Is3D", "Is3D", "", kReadOnly, &G::Is3D);
  // The only enumeration row marked as derived, since its value is computed at each read. Reading
  // it raises EModelError while the node count fits no element kind.
  AddEnumerationRow<TSoilElemType>(list, "SoilElementType", "SoilElemType", true,
                                   [](const G& info) { return info.GetSoilElemType(); });
}

}  // namespace vrk::model
