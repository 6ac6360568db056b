/*
 * Cuts the elements of a 2D mesh with a line and keeps, per cut element, the points along that
 * line. The constructor fixes the line's normal and offset; the list build then passes each
 * element through a side test, the full intersection, a length check, sorting and subdivision. An
 * element that fails a check is left out. The chains are put in order along the line once all have
 * been added.
 */
#include "results/crosssections/mesh_cross_section_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/triangle_intersection.h"
#include "model/mesh/node.h"
#include "results/datamodel/data_model.h"

namespace vrk::results {

using geometry::TVrkPointRec;

namespace {

// -1, 0 or 1: a and b are the same within "tolerance".
int CompareWithTolerance(double a, double b, double tolerance) {
  // The difference must exceed the tolerance to count: with 0.001, the values 0.0005 and 0 are the
  // same, 0.002 and 0 are not.
  if (std::fabs(a - b) <= tolerance) return 0;
  return a < b ? -1 : 1;
}

}  // namespace

TMeshCrossSection2D::TMeshCrossSection2D(TDataModel& dataModel, int crossSectionNumber, const TVrkPointRec& startPoint,
                                         const TVrkPointRec& endPoint, bool isInfinite, const TSoilElemFilter* filter)
    : TBaseCrossSection(dataModel, crossSectionNumber, startPoint, endPoint, filter) {
  // A base constructor cannot reach this class's override of a virtual method, so the plane is
  // computed here.
  CalculatePlane();
  FIsInfinite = isInfinite;
}

void TMeshCrossSection2D::CalculatePlane() {
  FNormal = (FP2 - FP1).Perp2D().Normalized();
  // Points (0, 2) and (4, 2) give the normal (0, 1) and FGamma 2; a node at y = 5 then has signed
  // distance 5 - 2 = 3.
  FGamma = TVrkPointRec::Dot(FNormal, FP1);
}

TCrossSectionPoints TMeshCrossSection2D::GetCSPoints() const {
  return TCrossSectionPoints::Create2DCSPoints(FP1, FP2, FIsInfinite);
}

std::unique_ptr<TCrossSectionEvaluator> TMeshCrossSection2D::NewCrossSectionEvaluator(ICrossSectionNodeResults& results,
                                                                                      model::TSoilElem& soilElem,
                                                                                      bool useSmoothing) {
  return std::make_unique<TCrossSectionEvaluator2D>(results, soilElem, FNormal, useSmoothing);
}

// Tests against the whole line, also for a limited section; CutElement applies the end points.
// With tolerance 0.001, nodes at distances 0, 0 and 2 pass, while 0, 0 and -2 fail because the
// highest is not above the tolerance.
bool TMeshCrossSection2D::Straddles(const model::TSoilElem& soilElem, double tolerance) const {
  double lowest = std::numeric_limits<double>::max();
  double highest = -std::numeric_limits<double>::max();
  const auto take = [&](int index) {
    const double s =
        TVrkPointRec::Dot(FNormal, GetNodeCoord(*soilElem.Nodes().at(static_cast<std::size_t>(index)))) - FGamma;
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
  };
  // The distance to a line is linear, so its extremes on a straight-sided triangle lie at the
  // three corners.
  if (!soilElem.IsCurved()) {
    for (int i = 0; i < 3; ++i) take(i);
  } else {
    const model::TShapeData& shape = soilElem.ShapeData();
    for (int i = 0; i < shape.NrOutSideContour(); ++i) take(shape.GetOutsideCountour(i));
  }
  return CompareWithTolerance(lowest, 0, tolerance) <= 0 && CompareWithTolerance(highest, 0, tolerance) > 0;
}

std::unique_ptr<TCrossSectionSoilElem> TMeshCrossSection2D::CutElement(model::TSoilElem& soilElem,
                                                                       double tolerance) const {
  TVrkPointRec start = FP1, end = FP2;
  // With points (0, 0) and (10, 0) and a diagonal of 50, the segment runs from (-50, 0) to (60,
  // 0).
  if (FIsInfinite) {
    const TVrkPointRec u = (FP2 - FP1).Normalized();
    const double diag = FDataModel->MeshDiag();
    start = FP1 - diag * u;
    end = FP2 + diag * u;
  }
  const auto coordOf = [&](int index) {
    return GetNodeCoord(*soilElem.Nodes().at(static_cast<std::size_t>(index))).AsVector3d();
  };
  std::vector<geometry::TTriangle3d> triangles;
  if (!soilElem.IsCurved()) {
    triangles.push_back(geometry::TTriangle3d::Create(coordOf(0), coordOf(1), coordOf(2)));
  } else {
    const model::TShapeData& shape = soilElem.ShapeData();
    for (int f = 0; f < shape.NrFaces(); ++f)
      triangles.push_back(geometry::TTriangle3d::Create(
          coordOf(shape.GetFaceNode(f, 0)), coordOf(shape.GetFaceNode(f, 1)), coordOf(shape.GetFaceNode(f, 2))));
  }
  auto chain = std::make_unique<TCrossSectionSoilElem>(&soilElem);
  geometry::TTriangleIntersectionTool tool(tolerance, geometry::TIntersectionCalculationDetail::icdFullCalculation);
  for (const geometry::TTriangle3d& triangle : triangles) {
    tool.SetSourceTriangle(triangle);
    tool.IntersectWithSegment(start.AsVector3d(), end.AsVector3d());
    for (int i = 0; i < tool.NrIntersectionPoints(); ++i)
      chain->AddPointAtCoord(TVrkPointRec::FromVector3d(tool.GetIntersectionPoint(i)));
    // Points and segment ends go into one chain in face order; the caller sorts them.
    for (int i = 0; i < tool.NrIntersectionSegments(); ++i) {
      const geometry::TSegment3d& segment = tool.GetIntersectionSegment(i);
      chain->AddPointAtCoord(TVrkPointRec::FromVector3d(segment.Points[0]));
      chain->AddPointAtCoord(TVrkPointRec::FromVector3d(segment.Points[1]));
    }
    tool.ClearResult();
  }
  return chain;
}

void TMeshCrossSection2D::DoBuildCrossSectionList(double tolerance) {
  FCrossSectionSoilElemList.Clear();
  const TVrkPointRec line = FP2 - FP1;
  for (model::TSoilElem* soilElem : FDataModel->SoilElementList()) {
    if (soilElem == nullptr || FFilter->ShouldSkip(*soilElem) || !Straddles(*soilElem, tolerance)) continue;
    std::unique_ptr<TCrossSectionSoilElem> chain = CutElement(*soilElem, tolerance);
    if (chain->NrPoints() < 2) continue;
    const TVrkPointRec first = chain->GetPoint(0).Coord();
    // Counting points is not enough, as several may coincide: one must lie farther than the
    // tolerance from the first.
    const bool extended = std::any_of(chain->Points().begin(), chain->Points().end(), [&](const auto& p) {
      return std::fabs(TVrkPointRec::Distance(p.Coord(), first)) > tolerance;
    });
    if (!extended) continue;
    // The projection is not divided by the line's length, which leaves the order unchanged.
    std::sort(chain->Points().begin(), chain->Points().end(), [&](const auto& a, const auto& b) {
      return TVrkPointRec::Dot(line, a.Coord()) < TVrkPointRec::Dot(line, b.Coord());
    });
    chain->SubDivideSegment(FDataModel->MeshDiag(), 0);
    FCrossSectionSoilElemList.Add(std::move(chain));
  }
  FCrossSectionSoilElemList.Sort(FP1, line);
  CalculateBounds();
}

}  // namespace vrk::results
