#pragma once
// The geometry of the arrow-shaped tabs of the custom tab strip: each tab is
// an arrow pointing right whose point nests into the notch of the next one.
// Plain numbers, no drawing, so the shapes can be checked on their own.

#include <vector>

namespace vrk::app {

struct TFloatPoint {
  double X = 0;
  double Y = 0;
};
using TPointArray = std::vector<TFloatPoint>;

struct TTabPolygons {
  // The outline and the fill inside it, s = tab spacing apart: five points,
  // six with a notch on the left.
  TPointArray Outer;
  TPointArray Inner;
  // The horizontal distance between two slanted edges s apart (s / sin of
  // the edge angle): how far the next tab overlaps this one.
  double DistanceBetweenTabs = 0;
};

// A tab at "x" whose arrow point is "b" deep, "w" wide in its text part,
// "d" high to the point and "e" to the bottom edge, with the tab spacing
// "s". "b" must be positive.
TTabPolygons CalcTabPolygons(double x, double b, double w, double d, double e, bool notch, double s);

// The width of a caption whose text is "t" pixels wide in bold: the larger
// of t + 20 and 1.25 t rounded half to even.
int TabCaptionWidth(int t);

}  // namespace vrk::app
