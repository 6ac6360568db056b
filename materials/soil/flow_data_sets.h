#pragma once
// The groundwater-flow data sets of the soil material: the constant tables
// of van Genuchten parameters per soil type (standard, HYPRES, USDA,
// Staring), the default grain fractions of each type, the two numbers that
// store a material's flow choices (flow data model code and hydraulic model
// code), and the grain-size formulas that give a mean grain diameter and a
// saturated permeability. Everything here is constant data or a pure
// function: safe on any thread.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "materials/soil/flow_soil_types.h"
#include "materials/soil/soil_enumerations.h"

namespace vrk::materials {

// One soil type of a data set. Ga in 1/m, Ks in m/s, Hs and Hk in m.
struct TFlowPDBrec {
  std::string_view Name;
  std::string_view Classe;  // "B1".."B18", "O1".."O18"; empty outside Staring
  double Ga;
  double Gl;
  double Gn;
  double Thetar;
  double Thetas;
  double Ks;
  double Hs;
  double Hk;
  double Csat;
  double Hmin;
};

// Indexed by TFlowSoilType. The HYPRES topsoil table is the standard one.
extern const std::array<TFlowPDBrec, kFlowSoilTypeCount> kFlowStandardTable;
extern const std::array<TFlowPDBrec, kFlowSoilTypeCount> kFlowHypresSubsoilTable;
inline const std::array<TFlowPDBrec, kFlowSoilTypeCount>& kFlowHypresTopsoilTable = kFlowStandardTable;
// Indexed by TUsdaSoilType.
extern const std::array<TFlowPDBrec, kUsdaSoilTypeCount> kFlowUsdaTable;
// Indexed by TStaringLowerSoilType and TStaringUpperSoilType.
extern const std::array<TFlowPDBrec, kStaringSoilTypeCount> kFlowStaringSubsoilTable;
extern const std::array<TFlowPDBrec, kStaringSoilTypeCount> kFlowStaringTopsoilTable;

// Display texts of the Staring types: "Non-loamy sand (B1)" ... ; an ordinal
// outside the enumeration gives an empty text.
std::string StaringUpperSoilTypeText(TStaringUpperSoilType type);
std::string StaringLowerSoilTypeText(TStaringLowerSoilType type);

// The flow choices of a material that the flow data model code records.
struct TFlowSelection {
  TFlowDataSet DataSet = fdsStandard;
  TLowerOrUpper Layer = ipulLower;
  TFlowSoilType SoilType = fstCoarse;
  TUsdaSoilType UsdaSoilType = usdastSand;
  TStaringUpperSoilType StaringUpperSoilType = sustSandB1;
  TStaringLowerSoilType StaringLowerSoilType = slstSandO1;
  TM50 M50 = ipM50Large;
};

// The code of "selection" for its data set (Standard: soil type; Hypres:
// 100 + 50 layer + type; USDA: 200 + type; Staring subsoil 300 + 3 type + M50,
// topsoil 500 + 3 type + M50; User-defined 400).
int EncodeFlowDataModel(const TFlowSelection& selection);

// Writes the data set and the fields that "code" holds into "selection";
// the other fields stay. A code that names no valid choice (an unknown
// hundred, a negative number, a soil type past its enumeration) gives
// Standard with soil type Fine.
void DecodeFlowDataModel(int code, TFlowSelection& selection);

// A stored code as a whole number (half to even); a value that is not
// finite or does not fit gives -1, which decodes to the fallback.
int RoundFlowCode(double storedValue);

// Hydraulic model codes: 1 van Genuchten, 2 approximate van Genuchten or the
// linear user model, 5 spline, 6 saturated.
int HydraulicCodeFromFlowModel(TFlowModel model);
int HydraulicCodeFromUserFlowModel(TUDFlowModel model);
// The flow model and user flow model that "code" stands for in "dataSet";
// only the one that the data set uses is written.
void DecodeHydraulicModel(int code, TFlowDataSet dataSet, TFlowModel& flowModel, TUDFlowModel& userFlowModel);

// The record of the selected soil type of the selected data set (Staring:
// the table of the selected layer); null for User-defined.
const TFlowPDBrec* FlowRecordOf(const TFlowSelection& selection);

// Grain fractions in percent; sand is the rest.
struct TGrainFractions {
  double Clay;
  double Silt;
  double Sand() const { return 100.0 - Clay - Silt; }
};

// The default fractions of a type; none for Organic.
std::optional<TGrainFractions> StandardGrainFractions(TFlowSoilType type);
std::optional<TGrainFractions> UsdaGrainFractions(TUsdaSoilType type);
// Only B1-B4, B7-B14 (topsoil) and O1-O4, O8-O15 (subsoil) have defaults.
std::optional<TGrainFractions> StaringGrainFractions(const TFlowSelection& selection);

// Balances the clay-silt pair after one of them was edited (clay when
// "clayEdited", else silt): the other one is lowered so that the two stay
// within 100; an edited value of 100 or more counts as exactly 100.
TGrainFractions BalanceGrainFractionPair(bool clayEdited, double clay, double silt);

// Grain-size formulas (fractions in percent, n porosity).
double GeometricMeanGrainDiameter(double clay, double silt, double sand);
double GeometricGrainStandardDeviation(double clay, double silt, double sand);
double PoreSizeExponent(double meanGrainDiameter, double grainStandardDeviation);
double SaturatedConductivityFromGrainSize(double porosity, double poreSizeExponent, double clay, double silt);
// The saturated permeability (m/s) of a grain-size distribution at void
// ratio "voidRatio" with mean grain diameter "meanGrainDiameter".
double PermeabilityFromGrainSize(double voidRatio, double meanGrainDiameter, double clay, double silt, double sand);

}  // namespace vrk::materials
