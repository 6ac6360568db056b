/*
 * Holds the soil parameter tables as constant arrays and turns a material's flow choices into
 * stored numbers and back. The encoder and decoder put enumeration ordinals into the code, and the
 * record and fraction lookups use the same ordinals as array indexes, so the row order is part of
 * the stored format. The grain-size formulas form a chain: fractions give a geometric mean and
 * deviation, these give an exponent, and the exponent with the porosity gives a permeability. The
 * functions share no mutable state, and an ordinal past the last row gives null, an empty optional
 * or an empty text.
 */
#include "materials/soil/flow_data_sets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vrk::materials {

// Columns: Name, Classe, Ga, Gl, Gn, Thetar, Thetas, Ks, Hs, Hk, Csat, Hmin.
const std::array<TFlowPDBrec, kFlowSoilTypeCount> kFlowStandardTable = {{
    {"Coarse", "", 3.83, 1.25, 1.3774, 0.025, 0.403, 6.944e-06, -2.37, -1.06, 1e-4, -10000.0},
    {"Medium", "", 3.14, -2.3421, 1.1804, 0.01, 0.439, 1.396e-06, -4.66, -0.5, 1e-4, -10000.0},
    {"Medium fine", "", 0.83, -0.5884, 1.2539, 0.01, 0.43, 2.63e-07, -8.98, -1.2, 1e-4, -10000.0},
    {"Fine", "", 3.67, -1.9772, 1.1012, 0.01, 0.52, 2.87e-06, -7.12, -0.5, 1e-4, -10000.0},
    {"Very fine", "", 2.65, 2.5, 1.1033, 0.01, 0.614, 1.736e-06, -8.31, -0.73, 1e-4, -10000.0},
    {"Organic", "", 1.3, 0.4, 1.2039, 0.01, 0.766, 9.26e-07, -7.35, -0.97, 1e-4, -10000.0},
}};

// Indexed by the same ordinals as the standard table. That table also serves as the HYPRES
// topsoil, so a change there reaches two data sets and a change here one. The Organic row is the
// same in both, so the layer makes no difference to that type.
const std::array<TFlowPDBrec, kFlowSoilTypeCount> kFlowHypresSubsoilTable = {{
    {"Coarse", "", 4.3, 1.25, 1.5206, 0.025, 0.366, 8.102e-06, -1.82, -1.0, 1e-4, -10000.0},
    {"Medium", "", 2.49, -0.7437, 1.1689, 0.01, 0.392, 1.245e-06, -5.6, -0.5, 1e-4, -10000.0},
    {"Medium fine", "", 0.82, 0.5, 1.2179, 0.01, 0.412, 4.63e-07, -10.15, -1.73, 1e-4, -10000.0},
    {"Fine", "", 1.98, -3.7124, 1.0861, 0.01, 0.481, 9.84e-07, -11.66, -0.5, 1e-4, -10000.0},
    {"Very fine", "", 1.68, 0.0001, 1.073, 0.01, 0.538, 9.53e-07, -15.06, -0.5, 1e-4, -10000.0},
    {"Organic", "", 1.3, 0.4, 1.2039, 0.01, 0.766, 9.26e-07, -7.35, -0.97, 1e-4, -10000.0},
}};

// The ordinals go into codes 200 to 211, so a row inserted in the middle would give stored
// materials another soil. kUsdaFractions follows the same order and has to change with it.
const std::array<TFlowPDBrec, kUsdaSoilTypeCount> kFlowUsdaTable = {{
    {"Sand", "", 14.5, 0.5, 2.68, 0.045, 0.43, 8.25e-05, -1.01, -0.5, 1e-4, -10000.0},
    {"Loamy sand", "", 12.4, 0.5, 2.28, 0.057, 0.41, 4.05e-05, -1.04, -0.5, 1e-4, -10000.0},
    {"Sandy loam", "", 7.5, 0.5, 1.89, 0.065, 0.41, 1.23e-05, -1.2, -0.5, 1e-4, -10000.0},
    {"Loam", "", 3.6, 0.5, 1.56, 0.078, 0.43, 2.89e-06, -1.87, -0.6, 1e-4, -10000.0},
    {"Silt", "", 1.6, 0.5, 1.37, 0.034, 0.46, 6.94e-06, -4.0, -1.22, 1e-4, -10000.0},
    {"Silt loam", "", 2.0, 0.5, 1.41, 0.067, 0.45, 1.25e-06, -3.18, -1.02, 1e-4, -10000.0},
    {"Sandy clay loam", "", 5.9, 0.5, 1.48, 0.1, 0.39, 3.64e-06, -1.72, -0.5, 1e-4, -10000.0},
    {"Clay loam", "", 1.9, 0.5, 1.31, 0.095, 0.41, 7.22e-06, -4.05, -0.95, 1e-4, -10000.0},
    {"Silty clay loam", "", 1.0, 0.5, 1.23, 0.089, 0.43, 1.94e-06, -8.23, -1.48, 1e-4, -10000.0},
    {"Sandy clay", "", 2.7, 0.5, 1.23, 0.1, 0.38, 3.33e-06, -4.14, -0.55, 1e-4, -10000.0},
    {"Silty clay", "", 0.5, 0.5, 1.09, 0.07, 0.36, 5.5e-08, -31.95, -0.95, 1e-4, -10000.0},
    {"Clay", "", 0.8, 0.5, 1.09, 0.068, 0.38, 5.5e-07, -21.42, -0.6, 1e-4, -10000.0},
}};

// The class number is the ordinal plus one: row 0 is O1 and row 17 is O18. A name alone does not
// identify a class, as Loam is O14 here and B13 in the topsoil table.
const std::array<TFlowPDBrec, kStaringSoilTypeCount> kFlowStaringSubsoilTable = {{
    {"Non-loamy sand", "O1", 2.24, 0.0, 2.286, 0.01, 0.36, 1.76e-06, -1.48, -1.15, 1e-4, -10000.0},
    {"Loamy sand", "O2", 2.13, 0.168, 1.951, 0.02, 0.38, 1.47e-06, -1.79, -1.51, 1e-4, -10000.0},
    {"Very loamy sand", "O3", 1.7, 0.0, 1.717, 0.01, 0.34, 1.26e-06, -2.46, -1.93, 1e-4, -10000.0},
    {"Extremely loamy sand", "O4", 1.55, 0.0, 1.525, 0.01, 0.35, 1.14e-06, -3.22, -2.3, 1e-4, -10000.0},
    {"Coarse sand", "O5", 5.21, 0.0, 2.374, 0.01, 0.32, 2.89e-06, -1.11, -0.48, 1e-4, -10000.0},
    {"Boulder clay", "O6", 1.62, -1.33, 1.311, 0.01, 0.33, 3.93e-06, -4.5, -1.18, 1e-4, -10000.0},
    {"River loam", "O7", 1.23, -2.023, 1.152, 0.01, 0.51, 4.53e-06, -9.76, -0.98, 1e-4, -10000.0},
    {"Sandy loam", "O8", 1.36, -0.803, 1.342, 0.0, 0.47, 1.05e-06, -4.78, -1.74, 1e-4, -10000.0},
    {"Silt loam", "O9", 0.94, -1.382, 1.4, 0.0, 0.46, 2.58e-07, -5.89, -2.07, 1e-4, -10000.0},
    {"Clayey loam", "O10", 0.97, -1.879, 1.257, 0.01, 0.48, 2.45e-07, -7.77, -1.59, 1e-4, -10000.0},
    {"Light clay", "O11", 1.91, -1.384, 1.152, 0.0, 0.42, 1.6e-06, -7.2, -0.76, 1e-4, -10000.0},
    {"Heavy clay", "O12", 0.95, -4.295, 1.158, 0.01, 0.56, 1.18e-07, -11.55, -0.82, 1e-4, -10000.0},
    {"Very heavy clay", "O13", 1.94, -5.955, 1.089, 0.01, 0.57, 5.06e-07, -11.45, -0.24, 1e-4, -10000.0},
    {"Loam", "O14", 0.3, -0.292, 1.729, 0.01, 0.38, 1.75e-07, -20.68, -9.37, 1e-4, -10000.0},
    {"Heavy loam", "O15", 0.71, 0.912, 1.298, 0.01, 0.41, 4.28e-07, -9.3, -14.08, 1e-4, -10000.0},
    {"Oligotrophic peat", "O16", 1.03, -1.411, 1.376, 0.0, 0.89, 1.24e-07, -5.64, -1.86, 1e-4, -10000.0},
    {"Eutrophic peat", "O17", 1.23, -1.592, 1.276, 0.01, 0.86, 3.39e-07, -6.06, -1.39, 1e-4, -10000.0},
    {"Peaty layer", "O18", 1.38, -1.204, 1.323, 0.01, 0.57, 3.99e-07, -4.93, -1.45, 1e-4, -10000.0},
}};

// Ordinals do not carry over from the subsoil table: Sandy loam is row 6 here and row 7 there. A
// selection therefore needs a separate soil type for each layer.
const std::array<TFlowPDBrec, kStaringSoilTypeCount> kFlowStaringTopsoilTable = {{
    {"Non-loamy sand", "B1", 2.34, 0.0, 1.801, 0.02, 0.43, 2.71e-06, -1.87, -1.35, 1e-4, -10000.0},
    {"Loamy sand", "B2", 2.76, -1.06, 1.491, 0.02, 0.42, 1.45e-06, -2.32, -0.79, 1e-4, -10000.0},
    {"Very loamy sand", "B3", 1.44, -0.215, 1.534, 0.02, 0.46, 1.78e-06, -3.37, -2.18, 1e-4, -10000.0},
    {"Extremely loamy sand", "B4", 1.56, 0.0, 1.406, 0.02, 0.46, 3.38e-06, -3.81, -2.36, 1e-4, -10000.0},
    {"Coarse sand", "B5", 4.52, -0.359, 1.933, 0.01, 0.36, 6.12e-06, -1.31, -0.56, 1e-4, -10000.0},
    {"Boulder clay", "B6", 2.22, -1.747, 1.238, 0.01, 0.38, 1.17e-05, -4.51, 0.7, 1e-4, -10000.0},
    {"Sandy loam", "B7", 1.94, -0.802, 1.25, 0.0, 0.4, 1.63e-06, -4.72, -1.14, 1e-4, -10000.0},
    {"Silt loam", "B8", 0.99, -2.244, 1.288, 0.01, 0.43, 2.73e-07, -7.03, -1.46, 1e-4, -10000.0},
    {"Clayey loam", "B9", 0.65, -2.161, 1.325, 0.0, 0.43, 1.78e-07, -9.61, -2.33, 1e-4, -10000.0},
    {"Light clay", "B10", 0.64, -3.884, 1.21, 0.01, 0.43, 8.1e-08, -13.06, -1.47, 1e-4, -10000.0},
    {"Heavy clay", "B11", 1.95, -5.901, 1.109, 0.01, 0.59, 5.24e-07, -9.51, -0.27, 1e-4, -10000.0},
    {"Very heavy clay", "B12", 2.39, -5.681, 1.094, 0.01, 0.54, 6.22e-07, -9.61, -0.21, 1e-4, -10000.0},
    {"Loam", "B13", 0.84, -1.497, 1.441, 0.01, 0.42, 1.5e-06, -6.19, -2.25, 1e-4, -10000.0},
    {"Heavy loam", "B14", 0.51, 0.0, 1.305, 0.01, 0.42, 9.26e-08, -12.82, -7.09, 1e-4, -10000.0},
    {"Peaty sand", "B15", 2.42, -1.476, 1.28, 0.01, 0.53, 9.41e-06, -3.77, -0.73, 1e-4, -10000.0},
    {"Sandy peat", "B16", 1.76, -2.259, 1.293, 0.01, 0.8, 7.86e-07, -4.45, -0.82, 1e-4, -10000.0},
    {"Peaty clay", "B17", 1.8, -0.35, 1.14, 0.0, 0.72, 5.16e-07, -8.03, -1.19, 1e-4, -10000.0},
    {"Clayey peat", "B18", 1.97, -1.845, 1.154, 0.0, 0.77, 7.72e-07, -6.98, -0.64, 1e-4, -10000.0},
}};

namespace {

// Takes the ordinal as an int, so that the range test covers both ends before the array is
// indexed. Ordinal 6 of the topsoil table gives Sandy loam (B7); ordinal 18 gives an empty string.
template <class TTable>
std::string StaringText(const TTable& table, int ordinal) {
  if (ordinal < 0 || ordinal >= static_cast<int>(table.size())) return {};
  const TFlowPDBrec& rec = table[ordinal];
  return std::string(rec.Name) + " (" + std::string(rec.Classe) + ")";
}

// Clay and silt of the Staring classes with a default distribution, by
// class number; the same pairs serve the topsoil and the subsoil classes.
struct TStaringFractionRow {
  // Class numbers count from 1, unlike the ordinals. The two columns part from the fifth row on,
  // where B7 and O8 share clay 10 and silt 20.
  int TopsoilClass;
  int SubsoilClass;
  TGrainFractions Fractions;
};
// Classes without a row, such as B5, B6 and O5 to O7, have no default. No class number occurs
// twice in a column, so the search does not depend on the row order.
constexpr std::array<TStaringFractionRow, 12> kStaringFractions = {{
    {1, 1, {4, 3}},
    {2, 2, {4, 10}},
    {3, 3, {4, 22}},
    {4, 4, {4, 38}},
    {7, 8, {10, 20}},
    {8, 9, {15, 20}},
    {9, 10, {22, 27}},
    {10, 11, {30, 31}},
    {11, 12, {43, 26}},
    {12, 13, {70, 13}},
    {13, 14, {8, 63}},
    {14, 15, {13, 79}},
}};

// Clay and silt in the order of TFlowSoilType, one row shorter than the parameter tables: Organic
// has the last ordinal and falls off the end. The second pair, 19 and 41, leaves 40 percent sand
// for Medium.
constexpr std::array<TGrainFractions, 5> kStandardFractions = {{{10, 13}, {19, 41}, {19, 74}, {46, 26}, {74, 11}}};
// One pair for each USDA type, in table order. The first, 4 and 4, leaves 92 percent sand; each
// pair adds up to less than 100, so the sand remainder stays positive.
constexpr std::array<TGrainFractions, kUsdaSoilTypeCount> kUsdaFractions = {{{4, 4},
                                                                             {6, 11},
                                                                             {11, 26},
                                                                             {20, 40},
                                                                             {6, 87},
                                                                             {14, 65},
                                                                             {28, 12},
                                                                             {34, 34},
                                                                             {34, 55},
                                                                             {42, 5},
                                                                             {48, 45},
                                                                             {70, 13}}};

// Natural logarithms of one representative diameter per fraction, worked out once because both
// geometric formulas weight logarithms and not diameters. All three diameters have to be in the
// same unit, or the mean and the deviation would mix scales.
const double kLnClay = std::log(0.001);
const double kLnSilt = std::log(0.026);
const double kLnSand = std::log(1.025);

}  // namespace

std::string StaringUpperSoilTypeText(TStaringUpperSoilType type) { return StaringText(kFlowStaringTopsoilTable, type); }

std::string StaringLowerSoilTypeText(TStaringLowerSoilType type) { return StaringText(kFlowStaringSubsoilTable, type); }

// The Staring codes pack type and M50 in base 3, which holds while M50 is 0 to 2. Topsoil class B8
// (ordinal 7) with M50 1 gives 500 + 21 + 1 = 522, and the decoder gets back 22 / 3 = 7 and 22 % 3
// = 1.
int EncodeFlowDataModel(const TFlowSelection& selection) {
  switch (selection.DataSet) {
    case fdsStandard: return selection.SoilType;
    case fdsHypres: return 100 + 50 * selection.Layer + selection.SoilType;
    case fdsUsda: return 200 + selection.UsdaSoilType;
    case fdsStaring:
      if (selection.Layer == ipulUpper) return 500 + 3 * selection.StaringUpperSoilType + selection.M50;
      return 300 + 3 * selection.StaringLowerSoilType + selection.M50;
    case fdsUserDefined: return 400;
  }
  // Reached when DataSet holds a value that has no case; the bare soil type then reads as a
  // Standard code.
  return selection.SoilType;
}

// Tests the remainder below the hundreds before it writes anything to the selection, so a rejected
// code leaves none of its own fields behind.
void DecodeFlowDataModel(int code, TFlowSelection& selection) {
  // A code written by a damaged file must not produce an ordinal past its
  // enumeration: such codes fall back like an unknown hundred does.
  const auto fallback = [&selection] {
    selection.DataSet = fdsStandard;
    selection.SoilType = fstFine;
  };
  // Has to come before the division, which truncates toward zero: -5 / 100 is 0, so a small
  // negative code would pass as a Standard soil type.
  if (code < 0) return fallback();
  switch (code / 100) {
    case 0:
      if (code >= kFlowSoilTypeCount) return fallback();
      selection.DataSet = fdsStandard;
      selection.SoilType = static_cast<TFlowSoilType>(code);
      return;
    case 1: {
      // Code 153 gives type 53 % 50 = 3 and layer 53 / 50 = 1. Code 158 gives type 8, which has no
      // row, and falls back.
      const int type = (code - 100) % 50;
      if (type >= kFlowSoilTypeCount) return fallback();
      selection.DataSet = fdsHypres;
      selection.Layer = static_cast<TLowerOrUpper>((code - 100) / 50);
      selection.SoilType = static_cast<TFlowSoilType>(type);
      return;
    }
    case 2:
      if (code - 200 >= kUsdaSoilTypeCount) return fallback();
      selection.DataSet = fdsUsda;
      selection.UsdaSoilType = static_cast<TUsdaSoilType>(code - 200);
      return;
    case 3:
    case 5: {
      // Drops the last two digits, so the base is 300 or 500. The highest valid remainder is 3 *
      // 17 + 2 = 53; code 354 gives type 18 and falls back.
      const int base = code / 100 * 100;
      const int type = (code - base) / 3;
      if (type >= kStaringSoilTypeCount) return fallback();
      selection.DataSet = fdsStaring;
      // A remainder of division by 3 is 0 to 2 here, so M50 needs no range test of its own.
      selection.M50 = static_cast<TM50>((code - base) % 3);
      if (base == 300) {
        selection.Layer = ipulLower;
        selection.StaringLowerSoilType = static_cast<TStaringLowerSoilType>(type);
      } else {
        selection.Layer = ipulUpper;
        selection.StaringUpperSoilType = static_cast<TStaringUpperSoilType>(type);
      }
      return;
    }
    // Accepts the whole hundred: 400 to 499 all decode to user-defined, while the encoder writes
    // 400.
    case 4: selection.DataSet = fdsUserDefined; return;
    default: return fallback();
  }
}

// The range test precedes the cast because converting a double that does not fit into an int is
// undefined behaviour. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int RoundFlowCode(double storedValue) {
  if (!std::isfinite(storedValue) || std::fabs(storedValue) > 1e9) return -1;
  return static_cast<int>(std::nearbyint(storedValue));
}

int HydraulicCodeFromFlowModel(TFlowModel model) { return model == fmApproxVanGenuchten ? 2 : 1; }

// The default branch takes the saturated model together with any value outside the enumeration.
int HydraulicCodeFromUserFlowModel(TUDFlowModel model) {
  switch (model) {
    case udfmVanGenuchten: return 1;
    case udfmLinear: return 2;
    case udfmSpline: return 5;
    default: return 6;
  }
}

// The same number means different models in different data sets: 2 is the linear model for
// user-defined and the approximate van Genuchten model for HYPRES. The data set must therefore be
// known before the call. An unknown code ends as van Genuchten in both branches.
void DecodeHydraulicModel(int code, TFlowDataSet dataSet, TFlowModel& flowModel, TUDFlowModel& userFlowModel) {
  if (dataSet == fdsUserDefined) {
    switch (code) {
      case 2: userFlowModel = udfmLinear; break;
      case 5: userFlowModel = udfmSpline; break;
      case 6: userFlowModel = udfmSaturated; break;
      default: userFlowModel = udfmVanGenuchten; break;
    }
    return;
  }
  switch (code) {
    case 2: flowModel = dataSet == fdsStandard ? fmVanGenuchten : fmApproxVanGenuchten; break;
    case 5:
    case 6: flowModel = dataSet == fdsStandard ? fmApproxVanGenuchten : fmVanGenuchten; break;
    default: flowModel = fmVanGenuchten; break;
  }
}

// The pointer leads into a constant table that lives as long as the program, so the caller has
// nothing to free. A soil type past its table also gives null. M50 plays no part here: it changes
// the code but not the record.
const TFlowPDBrec* FlowRecordOf(const TFlowSelection& selection) {
  switch (selection.DataSet) {
    case fdsStandard:
      return selection.SoilType < kFlowSoilTypeCount ? &kFlowStandardTable[selection.SoilType] : nullptr;
    case fdsHypres: {
      const auto& table = selection.Layer == ipulUpper ? kFlowHypresTopsoilTable : kFlowHypresSubsoilTable;
      return selection.SoilType < kFlowSoilTypeCount ? &table[selection.SoilType] : nullptr;
    }
    case fdsUsda:
      return selection.UsdaSoilType < kUsdaSoilTypeCount ? &kFlowUsdaTable[selection.UsdaSoilType] : nullptr;
    case fdsStaring:
      if (selection.Layer == ipulUpper) {
        return selection.StaringUpperSoilType < kStaringSoilTypeCount
                   ? &kFlowStaringTopsoilTable[selection.StaringUpperSoilType]
                   : nullptr;
      }
      return selection.StaringLowerSoilType < kStaringSoilTypeCount
                 ? &kFlowStaringSubsoilTable[selection.StaringLowerSoilType]
                 : nullptr;
    case fdsUserDefined: return nullptr;
  }
  return nullptr;
}

// Organic has ordinal 5 and the table has 5 rows, so the size test is what gives it an empty
// result.
std::optional<TGrainFractions> StandardGrainFractions(TFlowSoilType type) {
  if (type >= kStandardFractions.size()) return std::nullopt;
  return kStandardFractions[type];
}

// All twelve types have a pair, so an empty result means an ordinal past the enumeration.
std::optional<TGrainFractions> UsdaGrainFractions(TUsdaSoilType type) {
  if (type >= kUsdaFractions.size()) return std::nullopt;
  return kUsdaFractions[type];
}

// Turns the ordinal of the selected layer into a class number and looks it up in that layer's
// column. Ordinal 6 is B7 in the topsoil and gives 10 and 20; in the subsoil it is O7, which has
// no row.
std::optional<TGrainFractions> StaringGrainFractions(const TFlowSelection& selection) {
  const bool topsoil = selection.Layer == ipulUpper;
  const int classNumber = 1 + (topsoil ? static_cast<int>(selection.StaringUpperSoilType)
                                       : static_cast<int>(selection.StaringLowerSoilType));
  for (const TStaringFractionRow& row : kStaringFractions) {
    if ((topsoil ? row.TopsoilClass : row.SubsoilClass) == classNumber) return row.Fractions;
  }
  return std::nullopt;
}

// Clay and silt are copies, and the two references only assign the roles, so one piece of code
// serves both edits. Clay edited to 70 beside silt 50 gives 70 and 30; 60 beside 20 stays as it
// is.
TGrainFractions BalanceGrainFractionPair(bool clayEdited, double clay, double silt) {
  constexpr double kTolerance = 1e-5;
  double& edited = clayEdited ? clay : silt;
  double& other = clayEdited ? silt : clay;
  // The tolerance makes an entry such as 99.999995 count as full, so no tiny remainder is left for
  // the other fraction.
  if (edited < 100.0 - kTolerance) {
    if (clay + silt >= 100.0) other = 100.0 - edited;
  } else {
    edited = 100.0;
    other = 0.0;
  }
  return {clay, silt};
}

// The factor 0.01 is the only normalisation, so the fractions must add up to 100. Fractions 4, 4
// and 92 give exp(-0.3996), about 0.671.
double GeometricMeanGrainDiameter(double clay, double silt, double sand) {
  return std::exp(0.01 * (clay * kLnClay + silt * kLnSilt + sand * kLnSand));
}

// The exponential of the standard deviation of the log diameters. It has no unit, and its lowest
// value is 1, for a soil of one fraction.
double GeometricGrainStandardDeviation(double clay, double silt, double sand) {
  const double mean = 0.01 * (clay * kLnClay + silt * kLnSilt + sand * kLnSand);
  const double square = 0.01 * (clay * kLnClay * kLnClay + silt * kLnSilt * kLnSilt + sand * kLnSand * kLnSand);
  // Rounding can leave the variance a hair below zero for one-fraction soils.
  return std::exp(std::sqrt(std::max(0.0, square - mean * mean)));
}

// Needs a mean diameter above zero, as zero to the power -0.5 is infinite. A finer soil and a
// wider spread both raise the result.
double PoreSizeExponent(double meanGrainDiameter, double grainStandardDeviation) {
  return std::pow(meanGrainDiameter, -0.5) + 0.2 * grainStandardDeviation;
}

// Porosity must stay below 1. At 0.5 the base of the power is 1 and the exponent drops out; clay 4
// and silt 4 then give 4e-5 * exp(-0.4454), about 2.56e-5. For a positive exponent, a denser soil
// gives less and a looser one more.
double SaturatedConductivityFromGrainSize(double porosity, double poreSizeExponent, double clay, double silt) {
  return 4e-5 * std::pow(0.5 / (1.0 - porosity), 1.3 * poreSizeExponent) *
         std::exp(-0.0688 * clay - 0.0363 * silt - 0.025);
}

// The mean diameter is an argument and is not recomputed from the fractions, so the caller has to
// keep the two in step; the deviation does come from the fractions. Void ratio 1 gives porosity
// 0.5.
double PermeabilityFromGrainSize(double voidRatio, double meanGrainDiameter, double clay, double silt, double sand) {
  const double porosity = voidRatio / (voidRatio + 1.0);
  const double exponent = PoreSizeExponent(meanGrainDiameter, GeometricGrainStandardDeviation(clay, silt, sand));
  return SaturatedConductivityFromGrainSize(porosity, exponent, clay, silt);
}

}  // namespace vrk::materials
