#pragma once
// Cross-section curves: one result quantity along a cross section of the
// model, one curve per chosen step. The cross-section code delivers the cut
// of each step as unordered pieces: per cut element a short chain of
// samples (a segment), grouped per cutting plane (a segment group). This
// unit holds those records, what a view needs to produce them again
// (TCsCurvesConnectionData), and the joining that turns the segments of
// each group into ordered, consistently oriented curve paths with an angle
// and a running distance for every sample, so that a curve can be drawn as
// value over distance.
//
// Joining (OrderCrossSectionCurveSegments), per step: the groups are sorted
// by their mean position (z, then y, then x, 1e-5); each group's plane is
// oriented and the group is mapped into the plane z = 0; there the closed
// segments are dropped and the rest are walked into paths: each path starts
// at the top-left end of its chain and always takes the sharpest right turn
// at a junction; the segments of a path are turned to run head to tail, the
// angle of every sample is measured clockwise from +y about the path's
// centre, and a closed loop is cut open at its smallest angle. The groups
// are mapped back and the distance runs along all paths of all groups (the
// gap between segments of a group counts, between groups it does not).
//
// Points are equal within 1e-10 per coordinate. Segments without points
// and groups without segments are dropped before the joining, so that no
// path or distance starts from nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "geometry/vector_types.h"
#include "model/definitions/contour_type.h"
#include "results/crosssections/cross_section_points.h"

namespace pugi {
class xml_node;
}

namespace vrk::results {
class TDataModel;
}
namespace vrk::reports {
class TVrkMenuItem;
}

namespace vrk::curves {

// One sample of a cross-section curve.
struct TCrossSectionCurvePoint {
  geometry::TVrkPointRec Position{};  // global position, model length units
  double Angle = 0;                   // degrees in [0, 360), clockwise from +y
  double Distance = 0;                // running distance along the curve
  double Value = 0;                   // the quantity at the sample

  // Children "Angle", "Distance", "Value", then "Position" with "X", "Y",
  // "Z". Reading takes 0 for a missing value and leaves the position
  // alone without "Position".
  void SaveToXML(pugi::xml_node& parent) const;
  void LoadFromXML(const pugi::xml_node& parent);
};

// The samples of one cut element, in path order.
using TCrossSectionCurveSegment = std::vector<TCrossSectionCurvePoint>;

// The segments of one cutting plane; the plane is (nx, ny, nz, w) with
// n . p + w = 0 on it.
class TCrossSectionCurveSegmentGroup {
 public:
  TCrossSectionCurveSegmentGroup() = default;
  explicit TCrossSectionCurveSegmentGroup(const geometry::TVector4d& plane) : Plane(plane) {}
  // Read from a "CrossSectionSegmentGroup" element.
  static TCrossSectionCurveSegmentGroup FromXML(const pugi::xml_node& parent);

  // A child "Plane" ("X", "Y", "Z", "W"), then "CrossSectionSegments" with
  // one "CrossSectionSegment" per segment holding one "CrossSectionPoint"
  // per point. Reading appends the segments read; a missing "Plane" gives
  // the plane (0, 0, 0, 0).
  void SaveToXML(pugi::xml_node& parent) const;
  void LoadFromXML(const pugi::xml_node& parent);

  std::vector<TCrossSectionCurveSegment> Segments;
  geometry::TVector4d Plane{0, 0, 0, 0};
  // The first point (A) of a line section: its joined curve runs from the
  // end nearer to it, so that the distance along the curve is the
  // distance from A as the section's views mark it. Without it the curve
  // starts at its top-left end. Not stored: a stored group is joined
  // already.
  std::optional<geometry::TVrkPointRec> Start;
};

using TCrossSectionCurveGroups = std::vector<TCrossSectionCurveSegmentGroup>;
// One list of groups per step, in the order of the steps asked for.
using TCrossSectionCurveStepGroups = std::vector<TCrossSectionCurveGroups>;

// Cuts the model at each of the steps and gives the segments of the
// quantity, one list of groups per step. The cross section that makes it
// captures its project and display manager; it may change the project's
// step while it works.
using TCrossSectionCurveDataFactory =
    std::function<TCrossSectionCurveStepGroups(const std::vector<std::int32_t>& steps, model::TContourType)>;

// An entry of the result menus a cross-section curves view offers: the
// caption (with its mark-up), the quantity a click switches to (Tag; 0 for
// none), whether a click does anything, and the entries below it.
struct TCsCurvesResultMenuItem {
  std::string Caption;
  std::int32_t Tag = 0;
  std::int32_t ImageIndex = -1;
  bool Visible = true;
  bool Clickable = false;
  std::vector<TCsCurvesResultMenuItem> Items;
};

// The result menus "names" of a view's main menu (a top-level menu matches
// by its name, or by its caption with the "&" ignored), copied with
// everything below them, in the order of "names"; a name no menu has is
// left out. A report entry's Tag is its report's main quantity (0 without
// a report), another entry keeps its own; an entry is hidden when its
// source is, when its quantity is a plastic point (195, 393 to 398) or its
// report is "Plastic point history" (ID 645), and an entry whose entries
// are all hidden is hidden too. An entry is clickable when it has no
// entries or its quantity is neither ctUndefined nor ctNone.
std::vector<TCsCurvesResultMenuItem> CopyCsCurvesResultMenus(const reports::TVrkMenuItem& mainMenu,
                                                             const std::vector<std::string>& names);

// The soil line section that a connection cuts, kept so that a stored view
// can cut it again: its points and the evaluation settings of the view it
// came from.
struct TCsCurvesSoilSection {
  results::TCrossSectionPoints Points;
  bool UseSmoothing = false;
  std::int32_t StateParameterIndex = 0;
};

// What a cross-section curves view needs to rebuild its curves.
class TCsCurvesConnectionData {
 public:
  explicit TCsCurvesConnectionData(TCrossSectionCurveDataFactory factory);
  virtual ~TCsCurvesConnectionData() = default;

  // The factory run as one worker task "Creating cross section curves"
  // while the caller waits; an exception of the factory reaches the caller.
  TCrossSectionCurveDataFactory CrossSectionCurveDataFactory() const;
  // The factory as it was given, run on the caller's thread (a factory
  // that moves the project between steps must run on the main thread).
  const TCrossSectionCurveDataFactory& Factory() const { return *FFactory; }
  // A copy that shares the stored factory and copies the result menus; it
  // outlives the original.
  virtual std::unique_ptr<TCsCurvesConnectionData> Clone() const;

  // The result menus of the view the curves were made from (their names or
  // captions), which the curves view offers again; ResultMenuItems holds
  // their copies (CopyCsCurvesResultMenus) once they are taken.
  std::vector<std::string> ResultMenus;
  std::vector<TCsCurvesResultMenuItem> ResultMenuItems;
  // The soil section cut, when the connection cuts one (empty for
  // structures or centre lines).
  std::optional<TCsCurvesSoilSection> SoilSection;
  // The title of a new chart of these curves ("Cross section A-A*"); empty
  // keeps the chart list's.
  std::string Title;

 private:
  std::shared_ptr<const TCrossSectionCurveDataFactory> FFactory;
};

// Makes the project load what the quantity needs at the current step: for
// ctCalcParameter every quantity the calculated result "calcParameterIndex"
// refers to, in one call; otherwise the quantity alone.
void PrepareCsCurveResultData(const results::TDataModel& dataModel,
                              const std::function<void(std::span<const model::TContourType>)>& prepareResultData,
                              model::TContourType contourType, std::int32_t calcParameterIndex);

// Joins the segments of every group of every step in place (see above).
void OrderCrossSectionCurveSegments(TCrossSectionCurveStepGroups& lists);
// The steps of the joining, for one step's groups and one group.
void OrderCrossSectionCurveGroups(TCrossSectionCurveGroups& groups);
void ConnectSegments(TCrossSectionCurveSegmentGroup& group);
void ComputeCurveDistances(TCrossSectionCurveGroups& groups);
// A normal (x, y, z) with x < -1/3, y > 1/3 or z < -1/3 is negated; w stays.
geometry::TVector4d OrientCrossSectionPlane(const geometry::TVector4d& plane);

}  // namespace vrk::curves
