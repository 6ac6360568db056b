#pragma once
// The two-number tables of structure materials: moment-curvature (M-kappa)
// and axial force-strain (N-epsilon) diagrams, and the skin and lateral
// resistance of piles along their length. Each validates its rows with the
// message the user sees, derives the elastic stiffness of its first segment
// where it has one, and saves itself as "[v, v, ...]".
//
// The column limits clamp the cells: 0 to 1e12 (distances 0 to 1e9).

#include <string>

#include "materials/kinds/advanced_table.h"
#include "objectmodel/tagged_value.h"

namespace vrk::materials {

// 0 when a and b differ by at most "tolerance", -1 when a < b, 1 otherwise
// (also when either is not a number).
int CompareValue(double a, double b, double tolerance);

class TIPElastoplasticTable : public TIPAdvancedTableTwoDoubles {
  VRK_CLASS(TIPElastoplasticTable)
 public:
  using TIPAdvancedTableTwoDoubles::TIPAdvancedTableTwoDoubles;

  // Clears the message, then DoValidateValues. The structure materials pass
  // the tolerance 1e-10.
  void ValidateValues(bool& hasError, std::string& errorMessage, double tolerance) const;
  // Base: no message, "hasError" unchanged.
  virtual void DoValidateValues(bool& hasError, std::string& errorMessage, double tolerance) const {}
  // The values as text (a Unicode text tag); true.
  bool SaveValue(objectmodel::TVarRec& value) const override;

 protected:
  // Raises EMaterialError "Unexpected column number: %d" for a column other
  // than 0 and 1.
  static void CheckColumnNumber(int column);
  // The shared validation of the diagram tables: the order test of column 0,
  // then the slope test, each failure with its message.
  void ValidateDiagram(bool& hasError, std::string& errorMessage, double tolerance, const char* orderMessage,
                       const char* slopeMessage) const;
  // (y1 - y0) / (x1 - x0) of the first two rows, or "defaultValue" with at
  // most one row or x values within 1e-10 of each other.
  double FirstSegmentSlope(double defaultValue) const;
};

class TIPElastoplasticMKTable : public TIPElastoplasticTable {
  VRK_CLASS(TIPElastoplasticMKTable)
 public:
  using TIPElastoplasticTable::TIPElastoplasticTable;
  void GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const override;
  void DoValidateValues(bool& hasError, std::string& errorMessage, double tolerance) const override;

  double GetK(int rowNr) const { return GetValue(0, rowNr); }
  double GetM(int rowNr) const { return GetValue(1, rowNr); }
  void SetK(int rowNr, double value) { SetValue(0, rowNr, value); }
  void SetM(int rowNr, double value) { SetValue(1, rowNr, value); }
  // EI of the first segment, "defaultValue" when there is none.
  double CalculateEIValue(double defaultValue) const { return FirstSegmentSlope(defaultValue); }
};

// The M-kappa table of beam rows: moments instead of moments per length.
class TIPElastoplasticBeamRowMKTable : public TIPElastoplasticMKTable {
  VRK_CLASS(TIPElastoplasticBeamRowMKTable)
 public:
  using TIPElastoplasticMKTable::TIPElastoplasticMKTable;
  void GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const override;
};

class TIPNEpsilonTable : public TIPElastoplasticTable {
  VRK_CLASS(TIPNEpsilonTable)
 public:
  using TIPElastoplasticTable::TIPElastoplasticTable;
  void GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const override;
  void DoValidateValues(bool& hasError, std::string& errorMessage, double tolerance) const override;

  double GetEpsilon(int rowNr) const { return GetValue(0, rowNr); }
  double GetN(int rowNr) const { return GetValue(1, rowNr); }
  void SetEpsilon(int rowNr, double value) { SetValue(0, rowNr, value); }
  void SetN(int rowNr, double value) { SetValue(1, rowNr, value); }
  // EA of the first segment, "defaultValue" when there is none.
  double CalculateEAValue(double defaultValue) const { return FirstSegmentSlope(defaultValue); }
};

class TIPSkinResistanceTable : public TIPElastoplasticTable {
  VRK_CLASS(TIPSkinResistanceTable)
 public:
  using TIPElastoplasticTable::TIPElastoplasticTable;
  void GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const override;
  // Distances must increase beyond the tolerance from the second row on
  // (the second compared with 0); 0 or 1 rows pass.
  void DoValidateValues(bool& hasError, std::string& errorMessage, double tolerance) const override;

  double GetDepth(int rowNr) const { return GetValue(0, rowNr); }
  double GetResistance(int rowNr) const { return GetValue(1, rowNr); }
  void SetDepth(int rowNr, double value) { SetValue(0, rowNr, value); }
  void SetResistance(int rowNr, double value) { SetValue(1, rowNr, value); }
};

class TIPLateralResistanceTable : public TIPSkinResistanceTable {
  VRK_CLASS(TIPLateralResistanceTable)
 public:
  using TIPSkinResistanceTable::TIPSkinResistanceTable;
  void GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const override;
};

}  // namespace vrk::materials
