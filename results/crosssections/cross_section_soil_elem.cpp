#include "results/crosssections/cross_section_soil_elem.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "results/crosssections/cross_section_errors.h"
#include "runtime/errors.h"

namespace vrk::results {

namespace {

using geometry::TVrkPointRec;

constexpr int kTriangleLayout[4][3] = {{0, 3, 5}, {1, 4, 3}, {2, 5, 4}, {3, 4, 5}};
constexpr int kQuadLayout[8][3] = {{0, 4, 7}, {1, 5, 4}, {2, 6, 5}, {3, 7, 6},
                                   {8, 7, 4}, {8, 4, 5}, {8, 5, 6}, {8, 6, 7}};
constexpr int kPentagonLayout[10][3] = {{0, 5, 10}, {5, 1, 10}, {1, 6, 10}, {6, 2, 10}, {2, 7, 10},
                                        {7, 3, 10}, {3, 8, 10}, {8, 4, 10}, {4, 9, 10}, {9, 0, 10}};

[[noreturn]] void RaiseCutIndex(const char* what, int index, int count) {
  throw runtime::EIndexOutOfBounds(std::string(what) + " index " + std::to_string(index) + " is outside 0 to " +
                                   std::to_string(count - 1));
}

}  // namespace

// ---- point storage ----

void* TCutPointStore::do_allocate(std::size_t bytes, std::size_t alignment) {
  const std::lock_guard<std::mutex> lock(FLock);
  return FChunks.allocate(bytes, alignment);
}

// ---- points ----

TCrossSectionSoilElemPoint::TCrossSectionSoilElemPoint(const TCrossSectionSoilElemPoint& other)
    : FSoilElem(other.FSoilElem),
      FCoord(other.FCoord),
      FLocalPos(other.FLocalPos),
      FCount(other.FCount),
      FExtra(other.FExtra ? std::make_unique<TExtra>(*other.FExtra) : nullptr) {
  std::copy(std::begin(other.FInline), std::end(other.FInline), std::begin(FInline));
}

TCrossSectionSoilElemPoint& TCrossSectionSoilElemPoint::operator=(const TCrossSectionSoilElemPoint& other) {
  if (this != &other) *this = TCrossSectionSoilElemPoint(other);
  return *this;
}

TCrossSectionSoilElemPoint::TExtra& TCrossSectionSoilElemPoint::Extra() {
  if (!FExtra) FExtra = std::make_unique<TExtra>();
  return *FExtra;
}

const TVrkPointRec& TCrossSectionSoilElemPoint::Normal() const {
  static const TVrkPointRec kNone{};
  return FExtra ? FExtra->Normal : kNone;
}

void TCrossSectionSoilElemPoint::SetNormal(const TVrkPointRec& value) { Extra().Normal = value; }

double TCrossSectionSoilElemPoint::GetValue(int index) const {
  if (index < 0 || index >= FCount) throw ECrossSectionArgument("Argument out of range");
  return index < kInlineValues ? FInline[index] : FExtra->More[static_cast<std::size_t>(index - kInlineValues)];
}

void TCrossSectionSoilElemPoint::SetValue(int index, double value) {
  if (index < 0) throw ECrossSectionArgument("Argument out of range");
  if (index > FCount) throw ECrossSectionArgument("Soil element point only allowed to grow by one value at a time.");
  if (index == FCount) {
    if (index >= kInlineValues) Extra().More.push_back(value);
    ++FCount;
  }
  if (index < kInlineValues) {
    FInline[index] = value;
  } else {
    FExtra->More[static_cast<std::size_t>(index - kInlineValues)] = value;
  }
}

TCrossSectionSoilElemPoint TCrossSectionSoilElemPoint::Clone() const {
  TCrossSectionSoilElemPoint copy(*this);
  if (copy.FExtra) copy.FExtra->Normal = {};
  return copy;
}

// ---- polygons ----

int TCrossSectionSoilElem::NrVisiblePoints() const {
  switch (NrPoints()) {
    case 9: return 8;
    case 11: return 10;
    default: return NrPoints();
  }
}

int TCrossSectionSoilElem::NrCornerPoints() const {
  switch (NrPoints()) {
    case 6: return 3;
    case 9: return 4;
    case 11: return 5;
    default: return 0;
  }
}

int TCrossSectionSoilElem::NrTriangles() const {
  switch (NrPoints()) {
    case 6: return 4;
    case 9: return 8;
    case 11: return 10;
    default: return 0;
  }
}

void TCrossSectionSoilElem::InsertPoint(int index, TCrossSectionSoilElemPoint point) {
  if (index < 0 || index > NrPoints()) RaiseCutIndex("Point", index, NrPoints() + 1);
  FPoints.insert(FPoints.begin() + index, std::move(point));
}

void TCrossSectionSoilElem::DeletePoint(int index) {
  if (index < 0 || index >= NrPoints()) RaiseCutIndex("Point", index, NrPoints());
  FPoints.erase(FPoints.begin() + index);
}

void TCrossSectionSoilElem::AddPointAtCoord(const TVrkPointRec& coord) {
  double xi = 0, eta = 0, zeta = 0;
  if (!FSoilElem->GetPointFactors(coord, xi, eta, zeta, true, false)) throw ECrossSection("Local position is invalid!");
  if (ContainsPoint(xi, eta, zeta)) return;
  TCrossSectionSoilElemPoint point(FSoilElem, coord);
  point.SetLocalPos({xi, eta, zeta});
  FPoints.push_back(std::move(point));
}

bool TCrossSectionSoilElem::ContainsPoint(double xi, double eta, double zeta) const {
  return std::any_of(FPoints.begin(), FPoints.end(), [&](const TCrossSectionSoilElemPoint& p) {
    return std::fabs(p.LocalPos().X - xi) <= 1e-12 && std::fabs(p.LocalPos().Y - eta) <= 1e-12 &&
           std::fabs(p.LocalPos().Z - zeta) <= 1e-12;
  });
}

TCrossSectionSoilElemPoint& TCrossSectionSoilElem::GetPoint(int index) {
  if (index < 0 || index >= NrPoints()) RaiseCutIndex("Point", index, NrPoints());
  return FPoints[static_cast<std::size_t>(index)];
}

const TCrossSectionSoilElemPoint& TCrossSectionSoilElem::GetPoint(int index) const {
  if (index < 0 || index >= NrPoints()) RaiseCutIndex("Point", index, NrPoints());
  return FPoints[static_cast<std::size_t>(index)];
}

const TCrossSectionSoilElemPoint* TCrossSectionSoilElem::GetTrianglePoint(int triIndex, int index) const {
  const int triangles = NrTriangles();
  if (triangles == 0) return nullptr;
  if (triIndex < 0 || triIndex >= triangles) RaiseCutIndex("Sub-triangle", triIndex, triangles);
  if (index < 0 || index > 2) RaiseCutIndex("Sub-triangle corner", index, 3);
  int point = 0;
  switch (NrPoints()) {
    case 6: point = kTriangleLayout[triIndex][index]; break;
    case 9: point = kQuadLayout[triIndex][index]; break;
    default: point = kPentagonLayout[triIndex][index]; break;
  }
  return &FPoints[static_cast<std::size_t>(point)];
}

TVrkPointRec TCrossSectionSoilElem::GetNormal() const {
  return TVrkPointRec::TriNormal(GetPoint(0).Coord(), GetPoint(1).Coord(), GetPoint(2).Coord()).Normalized();
}

void TCrossSectionSoilElem::Reverse() {
  auto swap = [this](int a, int b) {
    std::swap(FPoints[static_cast<std::size_t>(a)], FPoints[static_cast<std::size_t>(b)]);
  };
  switch (NrPoints()) {
    case 6:
      swap(1, 2);
      swap(3, 5);
      break;
    case 9:
      swap(1, 3);
      swap(4, 7);
      swap(5, 6);
      break;
    case 11:
      swap(6, 7);
      swap(1, 3);
      swap(5, 8);
      swap(0, 4);
      break;
    default: break;
  }
}

void TCrossSectionSoilElem::SubDivideSegment(double meshDiag, int nrSteps) {
  if (NrPoints() < 2) return;
  double steps = nrSteps;
  if (nrSteps == 0)
    steps = std::nearbyint(TVrkPointRec::Distance(FPoints[0].Coord(), FPoints[1].Coord()) / meshDiag * 50 + 1);
  // A mesh diagonal of 0 gives no finite count: nothing to insert then.
  if (!std::isfinite(steps) || steps <= 2 || steps > 1e6) return;
  const int n = static_cast<int>(steps);
  for (int a = NrPoints() - 1; a >= 1; --a) {
    const TCrossSectionSoilElemPoint p = FPoints[static_cast<std::size_t>(a - 1)];
    const TCrossSectionSoilElemPoint q = FPoints[static_cast<std::size_t>(a)];
    for (int m = n - 2; m >= 1; --m) {
      const double c = static_cast<double>(m) / (n - 1);
      TCrossSectionSoilElemPoint point(FSoilElem, (1 - c) * p.Coord() + c * q.Coord());
      point.SetLocalPos((1 - c) * p.LocalPos() + c * q.LocalPos());
      FPoints.insert(FPoints.begin() + a, std::move(point));
    }
  }
}

std::unique_ptr<TCrossSectionSoilElem> TCrossSectionSoilElem::Clone() const {
  auto copy = std::make_unique<TCrossSectionSoilElem>(FSoilElem);
  copy->FPoints.reserve(FPoints.size());
  for (const TCrossSectionSoilElemPoint& p : FPoints) copy->FPoints.push_back(p.Clone());
  return copy;
}

int CompareCrossSectionSoilElemPoints(const TCrossSectionSoilElemPoint& left, const TCrossSectionSoilElemPoint& right) {
  const auto idOf = [](const TCrossSectionSoilElemPoint& p) {
    return p.SoilElem() ? p.SoilElem()->GlobalID().AsOneBasedIndex() : 0;
  };
  const auto compare = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
  if (const int c = compare(idOf(left), idOf(right))) return c;
  if (const int c = compare(left.Coord().X, right.Coord().X)) return c;
  if (const int c = compare(left.Coord().Y, right.Coord().Y)) return c;
  return compare(left.Coord().Z, right.Coord().Z);
}

// ---- lists ----

TCrossSectionSoilElemList TCrossSectionSoilElemList::Clone() const {
  TCrossSectionSoilElemList copy;
  copy.FItems.reserve(FItems.size());
  for (const auto& item : FItems) copy.FItems.push_back(item->Clone());
  return copy;
}

void TCrossSectionSoilElemList::Sort(const TVrkPointRec& origin, const TVrkPointRec& direction) {
  std::erase_if(FItems, [](const std::unique_ptr<TCrossSectionSoilElem>& item) { return item->NrPoints() == 0; });
  std::vector<std::pair<double, std::unique_ptr<TCrossSectionSoilElem>>> keyed;
  keyed.reserve(FItems.size());
  for (auto& item : FItems)
    keyed.emplace_back(TVrkPointRec::Dot(item->GetPoint(0).Coord() - origin, direction), std::move(item));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) FItems[i] = std::move(keyed[i].second);
}

std::vector<model::TSoilElem*> TCrossSectionSoilElemList::CreateSoilElemList() const {
  std::vector<model::TSoilElem*> result;
  result.reserve(FItems.size());
  for (const auto& item : FItems) result.push_back(item->SoilElem());
  return result;
}

}  // namespace vrk::results
