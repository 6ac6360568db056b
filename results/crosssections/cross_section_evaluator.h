#pragma once
// The values of result quantities at the points of one cut soil element.
// Values at cut points are not kept by the result store: an evaluator,
// made for one element of one evaluation pass, interpolates the element's
// node values with its shape functions, and derives itself the quantities
// that depend on the orientation of the cut (normal and shear stresses and
// strains on the cut), which the store cannot answer. Four kinds:
//   TCrossSectionEvaluator                 vertical planes, 3D lines (normal)
//   TCrossSectionEvaluator2D               2D lines (normal in the model plane)
//   TCrossSectionEvaluatorGeneric          free and horizontal planes (normal,
//                                          local axes)
//   TCrossSectionEvaluator3DPlaneStructure centre-line segments (local axes)
//
// Derived rows are projections of the nodal tensors. With n = (Nx, Ny) the
// normal's plan components, S the effective stress, E a strain with
// engineering shear components and p the active pore pressure:
//   normal stress          Nx²Sxx + Ny²Syy + 2NxNySxy       (+ p: total)
//   horizontal shear       NxNy(Sxx - Syy) - (Nx² - Ny²)Sxy
//   vertical shear         NxSzx + NySyz
//   normal strain          Nx²Exx + Ny²Eyy + NxNyGxy
//   horizontal shear strain 2NxNy(Eyy - Exx) - (Ny² - Nx²)Gxy
//   vertical shear strain  -(NxGzx + NyGyz)
// The 2D kind adds the in-plane shear stress -NxNySxx + NxNySyy + (Nx² -
// Ny²)Sxy and shear strain 2NxNy(Exx - Eyy) - (Nx² - Ny²)Gxy (0 in 3D). The
// generic kind takes the full normal n and its axes a1, a2: vertical shear
// n.S.a1, horizontal shear n.S.a2, normal stress n.S.n.
//
// A value is 0 for ctUndefined, ctNone, the ctCU* quantities and a quantity
// the result filter hides for the element; a finite value is clamped into
// the quantity's fixed bounds; NaN stays NaN. Nodal stresses and pore
// pressures are read once per element. An evaluator is used by one thread;
// evaluators of different elements may run on different threads when the
// node results they read allow it.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/soil_element.h"
#include "results/tensors/strain_rec.h"
#include "results/tensors/stress_rec.h"

namespace vrk::results {

class TDataModel;
class TResultFilter;

// What an evaluator reads of the step. The data model answers it in the
// program (TDataModelNodeResults); tests give fixed tensors.
class ICrossSectionNodeResults {
 public:
  virtual ~ICrossSectionNodeResults() = default;
  // The quantity at a node of the element (default 0).
  virtual double NodeValue(model::TContourType contourType, model::TSoilElem& soilElem, model::TNode& node,
                           std::int32_t paramIndex, bool smoothed) = 0;
  // The effective stress tensor (ctSig) at a node.
  virtual TStressRec NodeStress(model::TSoilElem& soilElem, model::TNode& node, bool smoothed) = 0;
  // A strain tensor (ctEps, ctdEps or ctPEps) at a node.
  virtual TStrainRec NodeStrain(model::TContourType strainType, model::TSoilElem& soilElem, model::TNode& node,
                                bool smoothed) = 0;
  // The quantity is hidden for the element.
  virtual bool IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) const = 0;
};

// The node results of a data model's store, hidden as the filter says. Both
// are borrowed.
class TDataModelNodeResults final : public ICrossSectionNodeResults {
 public:
  TDataModelNodeResults(TDataModel& dataModel, const TResultFilter& resultFilter)
      : FDataModel(dataModel), FResultFilter(resultFilter) {}
  double NodeValue(model::TContourType contourType, model::TSoilElem& soilElem, model::TNode& node,
                   std::int32_t paramIndex, bool smoothed) override;
  TStressRec NodeStress(model::TSoilElem& soilElem, model::TNode& node, bool smoothed) override;
  TStrainRec NodeStrain(model::TContourType strainType, model::TSoilElem& soilElem, model::TNode& node,
                        bool smoothed) override;
  bool IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) const override;

 private:
  TDataModel& FDataModel;
  const TResultFilter& FResultFilter;
};

// Three unit vectors; axis 3 is the plane normal where there is a plane.
struct TLocalAxes {
  geometry::TVrkPointRec Axis1{};
  geometry::TVrkPointRec Axis2{};
  geometry::TVrkPointRec Axis3{};
};

// u.S.v for a symmetric tensor.
double StressBilinearForm(const geometry::TVrkPointRec& u, const TStressRec& s, const geometry::TVrkPointRec& v);

using TNodeValueArray = std::array<double, model::kMaxShapeNodes>;

class TCrossSectionEvaluator {
 public:
  TCrossSectionEvaluator(ICrossSectionNodeResults& results, model::TSoilElem& soilElem,
                         const geometry::TVrkPointRec& normal, bool useSmoothing);
  virtual ~TCrossSectionEvaluator() = default;
  TCrossSectionEvaluator(const TCrossSectionEvaluator&) = delete;
  TCrossSectionEvaluator& operator=(const TCrossSectionEvaluator&) = delete;

  model::TSoilElem& SoilElem() const { return FSoilElem; }
  const geometry::TVrkPointRec& Normal() const { return FNormal; }

  // The value at a point with the element's shape values there.
  double CalculateCrossSectionPointValue(model::TContourType contourType, const model::TShapeArray& shapeValues,
                                         std::int32_t paramIndex);
  // The node values of a quantity, for interpolating at many points of the
  // element; empty when every point's value is 0 (see above).
  std::optional<TNodeValueArray> NodeValuesFor(model::TContourType contourType, std::int32_t paramIndex);
  // The shape-weighted sum of node values, clamped (finite values only).
  double Interpolate(model::TContourType contourType, const TNodeValueArray& nodeValues,
                     const model::TShapeArray& shapeValues) const;

  // Whether this kind derives the quantity itself.
  virtual bool IsEvaluatedContourType(model::TContourType contourType) const;
  // Fills the node values of a derived quantity (entries beyond the
  // element's nodes 0).
  virtual void CalculateNodeValues(TNodeValueArray& values, model::TContourType contourType);

 protected:
  // The derived rows, per node (index in the element's node list).
  virtual double CalculateVerticalShearStress(int node);
  virtual double CalculateHorizontalShearStress(int node);
  virtual double CalculateEffNormalStress(int node);
  virtual double CalculateTotalShearStress(int node);
  virtual double CalculateShearStrain(model::TContourType strainType, int node);
  double CalculateNormalStrain(model::TContourType strainType, int node);
  double CalculateHorizontalShearStrain(model::TContourType strainType, int node);
  double CalculateVerticalShearStrain(model::TContourType strainType, int node);

  const TStressRec& StressAtNode(int node);
  double ActivePorePressureAtNode(int node);
  TStrainRec StrainAtNode(model::TContourType strainType, int node);
  int NodeCount() const { return static_cast<int>(FSoilElem.Nodes().size()); }

  ICrossSectionNodeResults& FResults;
  model::TSoilElem& FSoilElem;
  geometry::TVrkPointRec FNormal;
  bool FUseSmoothing;

 private:
  std::vector<TStressRec> FStress;
  std::vector<double> FPActive;
};

class TCrossSectionEvaluator2D : public TCrossSectionEvaluator {
 public:
  using TCrossSectionEvaluator::TCrossSectionEvaluator;

 protected:
  double CalculateTotalShearStress(int node) override;
  double CalculateShearStrain(model::TContourType strainType, int node) override;
};

class TCrossSectionEvaluatorGeneric : public TCrossSectionEvaluator {
 public:
  TCrossSectionEvaluatorGeneric(ICrossSectionNodeResults& results, model::TSoilElem& soilElem,
                                const geometry::TVrkPointRec& normal, bool useSmoothing, const TLocalAxes& localAxes)
      : TCrossSectionEvaluator(results, soilElem, normal, useSmoothing), FLocalAxes(localAxes) {}

 protected:
  double CalculateVerticalShearStress(int node) override;
  double CalculateHorizontalShearStress(int node) override;
  double CalculateEffNormalStress(int node) override;

 private:
  TLocalAxes FLocalAxes;
};

// The stress components in a centre-line segment's axes: ctSigxxT = a1.S.a1
// + p, ctSigyyT = a2.S.a2 + p, ctSigxy = a1.S.a2, ctSigyz = a2.S.a3, ctSigzx =
// a3.S.a1; every other quantity is read from the store.
class TCrossSectionEvaluator3DPlaneStructure : public TCrossSectionEvaluator {
 public:
  TCrossSectionEvaluator3DPlaneStructure(ICrossSectionNodeResults& results, model::TSoilElem& soilElem,
                                         bool useSmoothing, const TLocalAxes& localAxes)
      : TCrossSectionEvaluator(results, soilElem, {}, useSmoothing), FLocalAxes(localAxes) {}

  bool IsEvaluatedContourType(model::TContourType contourType) const override;
  // Another quantity raises ECrossSection "Fatal error: wrong contour type
  // for TCrossSectionEvaluator3DPlaneStructure: <ordinal>".
  void CalculateNodeValues(TNodeValueArray& values, model::TContourType contourType) override;

 private:
  TLocalAxes FLocalAxes;
};

}  // namespace vrk::results
