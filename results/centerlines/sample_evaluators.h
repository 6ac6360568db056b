#pragma once
// Sample evaluators: one secondary cross section of a centre-line segment
// (structural_forces.h) turned into one number, the structural force or
// moment of the chosen kind where that cut crosses the structure. The
// evaluator asks the cut for the stress components it needs at every cut
// point and integrates them over the cut; moments are taken about the
// centre-line point. Each segment owns one evaluator of its kind:
//
//   TSampleEvaluatorCenterLine2D   2D segment, volume plate of a 2D model
//     values: ctTotNormalStress, ctTotShearStress (line cut across the plate)
//     ct2DNx, ct2DQ: the line force of value 0, 1; ct2DM: moment of value 0
//     with the arm along the cut
//   TSampleEvaluatorCenterLine3D   3D segment without a plane, volume pile
//     values: ctTotNormalStress, ctVerticalShearStress, ctHorizontalShearStress
//     (plane cut spanned by local axes 2 and 3)
//     ctLinearStructureN, ctPlaneStructureQ13, ctPlaneStructureQ23: the plane
//     force of value 0, 1, 2; ctLinearStructureM2 (M3): moment of value 0
//     with the arm along local axis 2 (3)
//   TSampleEvaluatorCenterLine3DCrossSection  3D segment in a cross-section
//     plane, volume plate seen in a 3D cross section
//     values: ctSigxxT, ctSigyyT, ctSigxy, ctSigzx, ctSigyz (line cut, plate axes)
//     N11, N22, Q12, Q13, Q23: line force of value 0 .. 4; M11, M22, M12:
//     moment of value 0, 1, 2 with the arm along the cut
//
// The 2D evaluator has no contour type until one is set; the 3D ones start
// with ctLinearStructureN and ctPlaneStructureN11. All types of one class
// ask the cut for the same values, so a change of type integrates the
// values already there.
//
// One evaluator serves all task threads of its segment's evaluation at
// once: Evaluate reads the evaluator's fields only and writes only the cut
// it is given. SetContourType is called between evaluations.

#include <memory>
#include <span>
#include <vector>

#include "model/definitions/contour_type.h"
#include "results/crosssections/cross_section_evaluator.h"
#include "results/crosssections/mesh_cross_section.h"

namespace vrk::results {

class IStructuralForcesProject;

class TSampleEvaluator {
 public:
  explicit TSampleEvaluator(bool useSmoothing) : FUseSmoothing(useSmoothing) {}
  virtual ~TSampleEvaluator() = default;
  TSampleEvaluator(const TSampleEvaluator&) = delete;
  TSampleEvaluator& operator=(const TSampleEvaluator&) = delete;

  bool UseSmoothing() const { return FUseSmoothing; }
  model::TContourType ContourType() const { return FContourType; }
  // A type outside the class's table raises ECrossSection "Contour type
  // provided is not supported <ordinal>" and keeps the old type.
  void SetContourType(model::TContourType contourType);

  // PrepareCrossSection, then EvaluatePoint. "point" is the point of the
  // segment's primary cut, "localAxes" the segment's axes.
  double Evaluate(const TCrossSectionSoilElemPoint& point, const TLocalAxes& localAxes,
                  TBaseCrossSection& secondaryCrossSection) const;

  virtual void PrepareCrossSection(const TCrossSectionSoilElemPoint& point,
                                   TBaseCrossSection& secondaryCrossSection) const = 0;
  virtual double EvaluatePoint(const TCrossSectionSoilElemPoint& point, const TLocalAxes& localAxes,
                               TBaseCrossSection& secondaryCrossSection) const = 0;
  virtual bool IsSupportedContourType(model::TContourType contourType) const = 0;
  // The values every cut point gets, in value-index order.
  virtual std::span<const model::TContourType> GetEvaluatedContourTypes() const = 0;
  // Makes sure the result groups of the evaluated types are loaded (on the
  // calling thread, before a threaded evaluation).
  virtual void PrepareResultData() const {}

 protected:
  model::TContourType FContourType = model::ctUndefined;

 private:
  bool FUseSmoothing;
};

// The argument of Integrate: the centre-line point and the segment's axes.
struct TSampleArguments {
  geometry::TVrkPointRec Point{};
  TLocalAxes Axes{};
};

class TSampleEvaluatorCenterLine : public TSampleEvaluator {
 public:
  // "project" (may be null in tests with loaded results) is not owned.
  TSampleEvaluatorCenterLine(IStructuralForcesProject* project, bool useSmoothing)
      : TSampleEvaluator(useSmoothing), FProject(project) {}

  // Fills every cut point with the values of GetEvaluatedContourTypes (does
  // nothing while the cut holds them already).
  void PrepareCrossSection(const TCrossSectionSoilElemPoint& point,
                           TBaseCrossSection& secondaryCrossSection) const override;
  double EvaluatePoint(const TCrossSectionSoilElemPoint& point, const TLocalAxes& localAxes,
                       TBaseCrossSection& secondaryCrossSection) const override;
  void PrepareResultData() const override;

 protected:
  virtual double Integrate(TBaseCrossSection& secondaryCrossSection, const TSampleArguments& arguments) const = 0;

 private:
  IStructuralForcesProject* FProject;
};

class TSampleEvaluatorCenterLine2D : public TSampleEvaluatorCenterLine {
 public:
  using TSampleEvaluatorCenterLine::TSampleEvaluatorCenterLine;
  bool IsSupportedContourType(model::TContourType contourType) const override;
  std::span<const model::TContourType> GetEvaluatedContourTypes() const override;

 protected:
  // Another type raises ECrossSection "ContourType not supported: <ordinal>".
  double Integrate(TBaseCrossSection& secondaryCrossSection, const TSampleArguments& arguments) const override;
};

class TSampleEvaluatorCenterLine3D : public TSampleEvaluatorCenterLine {
 public:
  TSampleEvaluatorCenterLine3D(IStructuralForcesProject* project, bool useSmoothing);
  bool IsSupportedContourType(model::TContourType contourType) const override;
  std::span<const model::TContourType> GetEvaluatedContourTypes() const override;

 protected:
  double Integrate(TBaseCrossSection& secondaryCrossSection, const TSampleArguments& arguments) const override;
};

class TSampleEvaluatorCenterLine3DCrossSection : public TSampleEvaluatorCenterLine {
 public:
  TSampleEvaluatorCenterLine3DCrossSection(IStructuralForcesProject* project, bool useSmoothing);
  bool IsSupportedContourType(model::TContourType contourType) const override;
  std::span<const model::TContourType> GetEvaluatedContourTypes() const override;

 protected:
  // Another type raises ECrossSection "Fatal error: contour type not
  // supported: <ordinal>".
  double Integrate(TBaseCrossSection& secondaryCrossSection, const TSampleArguments& arguments) const override;
};

}  // namespace vrk::results
