/*
 * Keeps the cut of a structure as a chain of points and joins pieces of one structure end to end
 * into longer chains. MergeStructure lets the first cut of a structure grow by offering the later
 * cuts to TryMerge, which compares end points only, and erases a cut once it has been joined.
 */
#include "results/crosssections/cross_section_structure.h"

#include <algorithm>
#include <limits>
#include <string>

#include "runtime/errors.h"

namespace vrk::results {

TCSStructurePoint::TCSStructurePoint() { StructureResults.fill(std::numeric_limits<double>::quiet_NaN()); }

// A negative count gives an empty chain; cast unchecked, it would become a huge size.
TCrossSectionStructure::TCrossSectionStructure(model::TStructure* structure, int nrPoints)
    : FStructure(structure), FPoints(static_cast<std::size_t>(std::max(nrPoints, 0))) {}

TCSStructurePoint& TCrossSectionStructure::GetPoint(int index) {
  if (index < 0 || index >= NrPoints())
    throw runtime::EIndexOutOfBounds("Structure cut point index " + std::to_string(index) + " is outside 0 to " +
                                     std::to_string(NrPoints() - 1));
  return FPoints[static_cast<std::size_t>(index)];
}

const TCSStructurePoint& TCrossSectionStructure::GetPoint(int index) const {
  return const_cast<TCrossSectionStructure*>(this)->GetPoint(index);
}

bool TCrossSectionStructure::TryMerge(const TCrossSectionStructure& other) {
  if (other.FStructure != FStructure || FPoints.empty() || other.FPoints.empty()) return false;
  const auto meets = [](const TCSStructurePoint& a, const TCSStructurePoint& b) {
    return geometry::TVrkPointRec::Distance(a.Coord, b.Coord) < 1e-5;
  };
  const std::vector<TCSStructurePoint>& theirs = other.FPoints;
  // Starting one past the meeting end skips the shared point, so a one-point cut adds nothing yet
  // still counts as joined.
  const auto appendForward = [&] { FPoints.insert(FPoints.end(), theirs.begin() + 1, theirs.end()); };
  const auto appendBackward = [&] { FPoints.insert(FPoints.end(), theirs.rbegin() + 1, theirs.rend()); };
  if (meets(FPoints.back(), theirs.front())) {
    appendForward();
  } else if (meets(FPoints.back(), theirs.back())) {
    appendBackward();
  } else if (meets(FPoints.front(), theirs.front())) {
    // Points are only ever appended, so the meeting end has to become the last one.
    std::reverse(FPoints.begin(), FPoints.end());
    appendForward();
  } else if (meets(FPoints.front(), theirs.back())) {
    std::reverse(FPoints.begin(), FPoints.end());
    appendBackward();
  } else {
    return false;
  }
  return true;
}

void TCrossSectionStructureList::MergeStructure(const model::TStructure* structure) {
  const auto first =
      std::find_if(FItems.begin(), FItems.end(), [&](const auto& item) { return item->Structure() == structure; });
  if (first == FItems.end()) return;
  const auto firstIndex = static_cast<std::size_t>(first - FItems.begin());
  // One pass can miss a piece: with chain A-B and later cuts B-C, C-D, the walk from the end tries
  // C-D in vain, then joins B-C; the second pass joins C-D.
  for (int pass = 0; pass < 3; ++pass) {
    // Going down, an erase shifts only entries already tried.
    for (std::size_t i = FItems.size() - 1; i > firstIndex; --i) {
      if (FItems[firstIndex]->TryMerge(*FItems[i])) FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace vrk::results
