/*
 * Keeps an axis-aligned box as two corners that start inverted and are widened point by point. The
 * pointer, polygon and list overloads all end in the overload taking a record, so its finiteness
 * test covers them too. The centre is a separate cache that Assign and CenterPoint refresh and
 * widening leaves alone.
 */
#include "geometry/box.h"

#include <cmath>

#include "geometry/math3d.h"

namespace vrk::geometry {

TBox::TBox() { Clear(); }

TBox::TBox(const TBox* box) : TBox() {
  if (box != nullptr) Assign(*box);
}

void TBox::Assign(const TBox& source) {
  if (&source == this) return;
  FMin = source.FMin;
  FMax = source.FMax;
  const TVrkPointRec c = 0.5 * (source.FMin.AsRec() + source.FMax.AsRec());
  FCenterPoint.SetPoint(c);
}

void TBox::Clear() {
  FMin.SetPoint(1e10, 1e10, 1e10);
  FMax.SetPoint(-1e10, -1e10, -1e10);
}

void TBox::ExpandToContain(const TVrkPointRec& p) {
  // Tests the squared length, so a finite coordinate such as 1e200 is dropped as well, because its
  // square overflows to infinity.
  if (!std::isfinite(p.X * p.X + p.Y * p.Y + p.Z * p.Z)) return;
  FMin.SetPoint(std::fmin(FMin.X(), p.X), std::fmin(FMin.Y(), p.Y), std::fmin(FMin.Z(), p.Z));
  FMax.SetPoint(std::fmax(FMax.X(), p.X), std::fmax(FMax.Y(), p.Y), std::fmax(FMax.Z(), p.Z));
}

void TBox::ExpandToContain(const TVrkPoint* point) { ExpandToContain(TVrkPointRec::FromPoint(point)); }

void TBox::ExpandToContain(const TPoly* poly) {
  if (poly == nullptr) return;
  for (int i = 0; i < poly->Count(); ++i) ExpandToContain(poly->Item(i).AsRec());
}

void TBox::ExpandToContain(const TVrkPointList* points) {
  if (points == nullptr) return;
  for (const auto& p : *points) ExpandToContain(p.get());
}

bool TBox::Contains(const TVrkPointRec& p) const {
  if (IsEmpty()) return false;
  return FMin.X() <= p.X && p.X <= FMax.X() && FMin.Y() <= p.Y && p.Y <= FMax.Y() && FMin.Z() <= p.Z && p.Z <= FMax.Z();
}

const TVrkPoint& TBox::CenterPoint() {
  FCenterPoint.SetPoint(0.5 * (FMin.AsRec() + FMax.AsRec()));
  return FCenterPoint;
}

double TBox::Diagonal() const { return TMath3D::Distance(FMin, FMax); }

// On a cleared box the three extents of -2e10 multiply to -8e30, while the two in Area give +4e20.
double TBox::Volume() const { return (FMax.X() - FMin.X()) * (FMax.Y() - FMin.Y()) * (FMax.Z() - FMin.Z()); }

double TBox::Area() const { return (FMax.X() - FMin.X()) * (FMax.Y() - FMin.Y()); }

}  // namespace vrk::geometry
