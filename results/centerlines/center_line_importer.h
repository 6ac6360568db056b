#pragma once
// TCenterlineImporter: reads a tunnel definition file (".otnl", ".tnl",
// ".json") into the points of manual centre lines.
//
// The file is JSON: one item object or an array, whose elements are items
// or arrays again (nested up to kMaxNesting levels). An item's "type" is compared in
// lower case:
//   "polyline"  "points": an array of [x, y] number pairs; one point
//               (x, y, 0) per pair, in order.
//   "arc"       "origin" [x, y], "radius0", "radius1", "startangle",
//               "stopangle" (degrees) and "segments" n: n + 1 points
//               origin + (radius0 cos a, radius1 sin a, 0) with a running
//               evenly from the start to the stop angle; unless the start
//               angle is below the stop angle by more than 1e-12 the stop
//               angle is a full turn further (equal angles: a full circle).
// After every item, whatever it was, one separator point with X, Y and Z
// NaN follows: the consumer makes one centre line per run between them.
//
// Errors are collected, each on a line of its own in ErrorMessage, and the
// items after a faulty one are still read: a text that is no JSON, a root
// or element that is neither object nor array ("Unsupported container-type:
// %d. Skipping.", the JSON kind's number: 0 null, 1 boolean, 2 floating,
// 4 whole, 7 string), an unknown type ("Unsupported
// object-type: %s. Skipping."), and an item with a member missing or
// malformed (a point that is no pair of numbers, a radius or angle that is
// no number, "segments" that is no whole number from 1 to 100000): such an
// item adds no points, only its separator.
//
// Bounded before anything is made: a file larger than kMaxFileBytes is not
// read, a text nested deeper than kMaxNesting levels is refused before it is
// parsed, and a file whose items ask for more than kMaxPoints points
// (separators included) adds none ("The tunnel definition asks for %d
// points; at most 10000000 are read."). Running out of memory is told as
// such, never as a damaged file; nothing is raised.

#include <string>
#include <string_view>

#include "geometry/point.h"

namespace vrk::results {

// Whether the JSON text nests arrays and objects more than "maxLevels" deep
// (the outermost one is level 1), counted by one pass over its characters
// (strings and their escapes skipped) before anything is parsed: the parse
// of a text that passes needs no bound of its own. A text that is no JSON
// is left to its parse.
bool JsonNestsDeeperThan(std::string_view text, int maxLevels);

class TCenterlineImporter {
 public:
  // Reads the file; true when it was read without any error. Points and
  // ErrorMessage keep what was read and found either way.
  bool Import(const std::string& fileName);
  // The same over a JSON text (the file's contents).
  bool ImportText(const std::string& text);

  const geometry::TVrkPointRecList& Points() const { return FPoints; }
  const std::string& ErrorMessage() const { return FErrorMessage; }

  static constexpr int kMaxArcSegments = 100000;
  static constexpr int kMaxNesting = 1000;
  static constexpr long long kMaxPoints = 10000000;
  static constexpr long long kMaxFileBytes = 32LL << 20;

 private:
  void AddError(const std::string& text);

  geometry::TVrkPointRecList FPoints;
  std::string FErrorMessage;
};

}  // namespace vrk::results
