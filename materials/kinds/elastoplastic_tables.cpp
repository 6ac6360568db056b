/*
 * Supplies the column descriptions and the row checks of the two-number tables for structure
 * materials. Each table describes columns 0 and 1 when its columns are defined, and the base
 * classes store and clamp the cells. ValidateValues is the entry for checking: it clears the
 * message and passes to the class's own DoValidateValues, which for the diagram tables leads to
 * ValidateDiagram. The resistance tables test only their distances, and their rule is stricter
 * than the diagrams' order test. Results come back through hasError and a translated message, not
 * as exceptions.
 */
#include "materials/kinds/elastoplastic_tables.h"

#include <cmath>
#include <limits>

#include "materials/kinds/material_types.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::materials {

namespace un = runtime::units;

// The tolerance is absolute, not relative: with 1e-10, values 1 and 1 + 1e-11 count as equal,
// however large or small the quantities are. Two equal infinities give 1, because their difference
// is not a number.
int CompareValue(double a, double b, double tolerance) {
  if (std::fabs(a - b) <= tolerance) return 0;
  return a < b ? -1 : 1;
}

// DoValidateValues decides on hasError, and the empty base version leaves it alone, so the caller
// should set it beforehand.
void TIPElastoplasticTable::ValidateValues(bool& hasError, std::string& errorMessage, double tolerance) const {
  errorMessage.clear();
  DoValidateValues(hasError, errorMessage, tolerance);
}

bool TIPElastoplasticTable::SaveValue(objectmodel::TVarRec& value) const {
  value = objectmodel::StringVarRec(ValuesAsText());
  return true;
}

void TIPElastoplasticTable::CheckColumnNumber(int column) {
  if (column != 0 && column != 1) throw EMaterialError(runtime::Format("Unexpected column number: %d", {column}));
}

void TIPElastoplasticTable::ValidateDiagram(bool& hasError, std::string& errorMessage, double tolerance,
                                            const char* orderMessage, const char* slopeMessage) const {
  const int rows = RowCount();
  // Order of column 0: the first row is never compared, the second is
  // compared with 0.
  bool ordered = rows >= 2;
  double previous = 0.0;
  for (int row = 1; ordered && row < rows; ++row) {
    const double x = GetValue(0, row);
    // Only a drop beyond the tolerance fails here; equal neighbours pass this loop and are left to
    // the slope test.
    if (materials::CompareValue(previous, x, tolerance) == 1) {
      ordered = false;
    } else {
      previous = x;
    }
  }
  if (!ordered) {
    hasError = true;
    errorMessage = runtime::TranslateUiText(orderMessage);
    return;
  }
  // Positive slopes that never rise; a vertical segment gives an infinite or
  // undefined slope, which fails.
  bool slopesValid = true;
  double px = 0.0;
  double py = 0.0;
  // Starting from infinity lets the first segment have any finite slope that is not negative.
  double previousSlope = std::numeric_limits<double>::infinity();
  for (int row = 0; slopesValid && row < rows; ++row) {
    const double x = GetValue(0, row);
    const double y = GetValue(1, row);
    if (row > 0) {
      const double slope = (y - py) / (x - px);
      // Rows (0, 0), (1, 10), (2, 15) have slopes 10 and 5 and pass; with (2, 25) as the last row
      // the slope rises from 10 to 15 and fails. A slope of 0, a flat end of the diagram, is
      // accepted.
      if (slope < 0.0 || materials::CompareValue(slope, previousSlope, tolerance) == 1) {
        slopesValid = false;
      } else {
        previousSlope = slope;
      }
    }
    px = x;
    py = y;
  }
  // Success writes false as well, so an earlier true in hasError does not survive. The message is
  // not cleared here; ValidateValues has done that.
  hasError = !slopesValid;
  if (!slopesValid) errorMessage = runtime::TranslateUiText(slopeMessage);
}

double TIPElastoplasticTable::FirstSegmentSlope(double defaultValue) const {
  if (RowCount() <= 1) return defaultValue;
  const double x0 = GetValue(0, 0);
  const double x1 = GetValue(0, 1);
  // Guards the division against equal or nearly equal x values. For rows (0, 0) and (0.002, 50)
  // the result is 50 / 0.002 = 25000.
  if (std::fabs(x1 - x0) <= 1e-10) return defaultValue;
  return (GetValue(1, 1) - GetValue(1, 0)) / (x1 - x0);
}

void TIPElastoplasticMKTable::GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const {
  CheckColumnNumber(column);
  if (column == 0) {
    declaration.Reset("K", "", {}, un::unPerLength, 0.0, 1e12);
  } else {
    declaration.Reset("M", "", {}, un::unBendingMomentPerLength, 0.0, 1e12);
  }
}

void TIPElastoplasticMKTable::DoValidateValues(bool& hasError, std::string& errorMessage, double tolerance) const {
  ValidateDiagram(hasError, errorMessage, tolerance, "Enter K values such that Kn-1 <= Kn <= Kn+1",
                  "Enter positive and decreasing dM/dK values.");
}

// Differs from the inherited description only in the unit of M; the names, the limits and the
// validation stay the same.
void TIPElastoplasticBeamRowMKTable::GetDoubleColumnDeclaration(int column,
                                                                TDoubleColumnDeclaration& declaration) const {
  CheckColumnNumber(column);
  if (column == 0) {
    declaration.Reset("K", "", {}, un::unPerLength, 0.0, 1e12);
  } else {
    declaration.Reset("M", "", {}, un::unBendingMoment, 0.0, 1e12);
  }
}

void TIPNEpsilonTable::GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const {
  CheckColumnNumber(column);
  if (column == 0) {
    declaration.Reset("eps", "", {}, un::unDummy, 0.0, 1e12);
  } else {
    declaration.Reset("N", "", {}, un::unLinload, 0.0, 1e12);
  }
}

void TIPNEpsilonTable::DoValidateValues(bool& hasError, std::string& errorMessage, double tolerance) const {
  ValidateDiagram(hasError, errorMessage, tolerance, "Enter decreasing epsilon values.",
                  "Enter positive and decreasing dN/dEps values.");
}

void TIPSkinResistanceTable::GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const {
  CheckColumnNumber(column);
  if (column == 0) {
    declaration.Reset("Distance", "", {}, un::unLength, 0.0, 1e9);
  } else {
    // Only the caption is translated. The name stays fixed, so looking the column up by name does
    // not depend on the language.
    declaration.Reset("SkinResistance", runtime::TranslateUiText("Axial skin resistance"), {}, un::unLinload, 0.0,
                      1e12);
  }
}

void TIPSkinResistanceTable::DoValidateValues(bool& hasError, std::string& errorMessage, double tolerance) const {
  hasError = false;
  errorMessage.clear();
  double previous = 0.0;
  for (int row = 1; row < RowCount(); ++row) {
    const double x = GetValue(0, row);
    // Requires a result of exactly 1, so each distance must exceed the one before by more than the
    // tolerance: 0, 1, 1 fails at the third row, where the diagrams' order test would let the
    // repeat pass.
    if (materials::CompareValue(x, previous, tolerance) != 1) {
      hasError = true;
      errorMessage = runtime::TranslateUiText("Distance values should increase in every data point.");
      return;
    }
    previous = x;
  }
}

// Only the descriptions are replaced; the distance check comes from the skin resistance table,
// which is why both use the same column 0.
void TIPLateralResistanceTable::GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const {
  CheckColumnNumber(column);
  if (column == 0) {
    declaration.Reset("Distance", "", {}, un::unLength, 0.0, 1e9);
  } else {
    declaration.Reset("LateralResistance", runtime::TranslateUiText("Lateral resistance"), {}, un::unLinload, 0.0,
                      1e12);
  }
}

}  // namespace vrk::materials
