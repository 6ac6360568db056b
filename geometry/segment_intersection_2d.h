#pragma once
// The cut of one segment (the slave) against another (the master, a source
// edge) in the XY plane of a triangle's local frame, with a length
// tolerance. Z is ignored and every point produced has z = 0 (except the
// degenerate-master point, which is the master's start). Each point carries
// its position on both segments.

#include <vector>

#include "geometry/shapes.h"

namespace vrk::geometry {

enum class TSegment2DIntersectionKind {
  siSimple,     // not along one line
  siColinear,   // along one line
  siCoincident  // along one line, the overlap is the whole master
};

struct TSegment2DIntersectionPoint {
  TVector3d IntersectionPoint;
  double MasterParamIntersection;  // 0 at the master's start, 1 at its end
  double SlaveParamIntersection;
};

struct TSegment2DIntersectResult {
  void Reset();
  void AddIntersectionPoint(const TVector3d& point, double masterParam, double slaveParam);
  int GetCount() const { return FItemsUsed; }
  // Entry k; runtime::EIndexOutOfBounds when k is not below the count.
  const TVector3d& GetPoint(int k) const;
  double GetMasterParam(int k) const;
  double GetSlaveParam(int k) const;

  TSegment2DIntersectionKind Kind = TSegment2DIntersectionKind::siSimple;

 private:
  void CheckIndex(int k) const;
  // Fixed room for the at most two points of one cut; no allocation.
  TSegment2DIntersectionPoint FIntersectionPoints[2] = {};
  int FItemsUsed = 0;
};

// Cuts "slave" against "master" with tolerance "tol" into "result".
void IntersectSegments2D(TSegment2DIntersectResult& result, const TSegment3d& master, const TSegment3d& slave,
                         double tol);
// Overlap of [a, b] and [c, d] (a <= b, c <= d): 0 when disjoint; 1 with
// "first" when they touch; 2 with both ends otherwise.
int IntervalOverlap(double a, double b, double c, double d, double& first, double& second);
// 0 when |v| <= eps, 1 when |v - 1| <= eps (snapped), else v.
double SnapParameter(double v, double eps, bool& snapped);
TVector3d PointAtParameter2d(const TSegment3d& segment, double t);

}  // namespace vrk::geometry
