#pragma once
// Structural forces along centre lines. A structure modelled with volume
// elements (a volume plate of a 2D model, a volume pile of a 3D model, a
// volume plate seen in a plane 3D cross section) has no forces of its own;
// they are derived along a centre line (TCenterLine) through its middle.
// The line is cut into straight segments. Each segment owns a primary cross
// section along the segment through the mesh and, at every point of that
// cut, a secondary cross section across the structure; the segment's
// sample evaluator (sample_evaluators.h) integrates the stresses over each
// secondary cut into a force or moment (per unit width in 2D), stored as
// value 0 of the primary cut point.
//
//   TStructuralForcesSegment            one segment (TCenterLineSegment2D,
//                                       TCenterLineSegment3D)
//   TStructuralForcesCenterLine         the segments of one centre line, the
//                                       line's identity and its visibility
//   TStructuralForcesCenterLinesList    the centre lines of one view or table,
//                                       with their XML form "CenterLines"
//
// Segment states: re-intersect pending (new, after SetPoint, SetRadius or
// Invalidate(true)), re-evaluate pending (after Invalidate(false): a step
// change or another contour type), computed. Compute leads from either
// pending state to computed; a failure leaves the flags not yet cleared
// set, so the next Compute tries again. A step change keeps the cuts and
// recomputes the values only; so does Compute when the data model holds
// other values than those evaluated (its StepValuesVersion), also without
// a step event: the values always belong to the model's current step.
//
// Secondary cuts: 2D a line along local axis 2 of half-length R through the
// point (R the half-width, varying linearly between the radii at the ends
// of the primary cut, at least 1e-10; an unmeasured +infinity radius gives
// the infinite line); 3D the infinite plane through the point spanned by
// axes 2 and 3; 3D in a cross-section plane the infinite line across the
// segment within the plane. A radius of +infinity is measured at the first
// computation: the smallest distance, across the primary cut, from the
// point to a border of the structure (a change of material along the
// unlimited secondary cut, or the border of the primary filter's region).
//
// Threads: Compute runs two threaded loops on the calling thread's behalf
// (the cuts across polygons, the evaluation across points) and waits; the
// result store does not unload result groups while the evaluation runs.
// Everything else, and every event, belongs to the user-interface thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "geometry/point.h"
#include "geometry/vector_types.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/from_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/unique_id.h"
#include "results/centerlines/sample_evaluators.h"
#include "results/crosssections/mesh_cross_section.h"
#include "runtime/method.h"
#include "runtime/multicast_event.h"

namespace vrk::results {

class TCenterLine;
class TDataModel;

// A step change of the project: step, phase.
using TStructuralForcesStepChanged = runtime::TMethod<int, int>;

// What segments need of the opened project.
class IStructuralForcesProject {
 public:
  virtual ~IStructuralForcesProject() = default;
  virtual TDataModel& DataModel() = 0;
  // Loads the result groups of these quantities (serialised by the
  // project).
  virtual void PrepareResultData(std::span<const model::TContourType> contourTypes) = 0;
  // Raised after the project moved to another step; null when it announces
  // none.
  virtual runtime::TMulticastEvent<TStructuralForcesStepChanged>* OnStepChanged() = 0;
};

// Subdivision counts of primary and secondary cuts of 2D segments (0 at
// start; the 2D options set them); parallelism of the segment loops (0: as
// many tasks as processors).
struct TStructuralForcesSettings {
  static int PrimarySubdivisionCount;
  static int SecondarySubdivisionCount;
  static int MaxParallelLoops;
};

enum TOffsetDirection : std::uint8_t { odNoOffset, odPositive, odNegative };

using TInvalidationEvent = runtime::TMethod<>;

class TStructuralForcesSegment {
 public:
  virtual ~TStructuralForcesSegment();
  TStructuralForcesSegment(const TStructuralForcesSegment&) = delete;
  TStructuralForcesSegment& operator=(const TStructuralForcesSegment&) = delete;

  // Computes first; the primary cut.
  TBaseCrossSection& GetCrossSection();
  // The primary cut when computed, else null (no computation).
  TBaseCrossSection* CrossSectionIfAny() const { return FCrossSection.get(); }
  // The secondary cuts in the order of the primary cut's points.
  struct TSecondaryEntry {
    TCrossSectionSoilElemPoint* Point = nullptr;
    std::unique_ptr<TBaseCrossSection> Section;
  };
  const std::vector<TSecondaryEntry>& SecondaryCrossSections() const { return FSecondaryCrossSections; }
  // Null when the point has none.
  TBaseCrossSection* SecondaryCrossSectionOf(const TCrossSectionSoilElemPoint* point) const;
  // Computes first, then every secondary cut.
  std::vector<TBaseCrossSection*> ComputedSecondaryCrossSections();
  geometry::TVrkPointRec SegmentStartPoint() { return GetCrossSectionStartPoint(GetCrossSection()); }
  geometry::TVrkPointRec SegmentEndPoint() { return GetCrossSectionEndPoint(GetCrossSection()); }
  TSampleEvaluator& SampleEvaluator() const { return *FSampleEvaluator; }
  // Computed and not invalidated since; values computed at another step
  // than the model's are computed again by the next Compute all the same.
  bool IsCalculated() const { return FCrossSection != nullptr && !FIsIntersectionInvalid && !FIsEvaluationInvalid; }
  runtime::TMulticastEvent<TInvalidationEvent>& OnInvalidated() { return *FOnInvalidated; }
  const TLocalAxes& LocalAxes() const { return FLocalAxes; }
  IStructuralForcesProject* Project() const { return FProject; }
  const TSoilElemFilter* PrimaryFilter() const { return FPrimaryFilter.get(); }
  const TSoilElemFilter* SecondaryFilter() const { return FSecondaryFilter.get(); }

  // Index 0 or 1; another raises runtime::EIndexOutOfBounds.
  geometry::TVrkPointRec GetPoint(int index) const;
  void SetPoint(int index, const geometry::TVrkPointRec& value);
  double GetRadius(int index) const;
  void SetRadius(int index, double value);

  // Marks the values (and with "shouldReIntersect" the cuts) out of date and
  // raises OnInvalidated.
  void Invalidate(bool shouldReIntersect);
  // Cuts when out of date, then evaluates when out of date.
  void Compute();
  // The first point of the first polygon of the cut (P0 without polygons);
  // the last point of the last polygon (P1 without).
  geometry::TVrkPointRec GetCrossSectionStartPoint(const TBaseCrossSection& crossSection) const;
  geometry::TVrkPointRec GetCrossSectionEndPoint(const TBaseCrossSection& crossSection) const;
  // Where a view draws the values.
  virtual geometry::TVrkPointRec GetVisualizationNormal(model::TContourType contourType);
  virtual std::unique_ptr<TStructuralForcesSegment> Clone() const = 0;

  // "CenterLineSegment" below "parent".
  void SaveToXML(pugi::xml_node parent) const;
  // Each point and radius that is present; missing values stay 0.
  void LoadFromXML(const pugi::xml_node& node);

  // The step-change handler: values out of date, cuts kept.
  void HandleStepChanged(int step, int phase);

 protected:
  // Without points (all zero) and radii (0). The filters (may be null) are
  // cloned. Subclasses call Initialize once their own fields are set.
  TStructuralForcesSegment(IStructuralForcesProject* project, const TSoilElemFilter* primaryFilter,
                           const TSoilElemFilter* secondaryFilter);
  void Initialize(bool useSmoothing, const geometry::TVrkPointRec& p0, const geometry::TVrkPointRec& p1,
                  const TLocalAxes& localAxes, double r0, double r1);

  virtual TCrossSectionPoints GetPrimaryCrossSectionPoints() const = 0;
  virtual TCrossSectionPoints GetSecondaryCrossSectionPoints(const geometry::TVrkPointRec& point,
                                                             const TLocalAxes& localAxes, double radius) const = 0;
  virtual std::unique_ptr<TBaseCrossSection> ComputeSecondaryCrossSection(const geometry::TVrkPointRec& point,
                                                                          TOffsetDirection offsetDirection,
                                                                          double radius);
  virtual std::unique_ptr<TSampleEvaluator> CreateSampleEvaluator(bool useSmoothing) const = 0;
  virtual void SubdivideCrossSection(TBaseCrossSection& crossSection, int count) {}

  TDataModel& DataModel() const;
  geometry::TVrkPointRec OffsetPoint(const geometry::TVrkPointRec& point, TOffsetDirection direction) const;
  std::unique_ptr<TBaseCrossSection> CreateSecondaryCrossSection(const geometry::TVrkPointRec& point, double radius);
  void PrepareSecondaryCrossSection(TBaseCrossSection& crossSection);

  std::array<geometry::TVrkPointRec, 2> FPoints{};
  TLocalAxes FLocalAxes{};
  std::array<double, 2> FRadii{};
  IStructuralForcesProject* FProject;
  std::unique_ptr<TSoilElemFilter> FPrimaryFilter;
  std::unique_ptr<TSoilElemFilter> FSecondaryFilter;

 private:
  void ComputeIntersections();
  void ComputePrimaryCrossSection();
  // Cuts the secondary sections; "evaluate": each one's value too, as
  // Evaluate would.
  void ComputeSecondaryCrossSections(bool evaluate);
  void Evaluate();
  void EvaluateEntry(TSecondaryEntry& entry) const;
  double FindRadius(const geometry::TVrkPointRec& point, TOffsetDirection offsetDirection);
  std::vector<geometry::TVrkPointRec> CollectSecondaryBorderPoints(const TBaseCrossSection& crossSection) const;

  std::unique_ptr<TBaseCrossSection> FCrossSection;
  std::vector<TSecondaryEntry> FSecondaryCrossSections;
  std::unordered_map<const TCrossSectionSoilElemPoint*, std::size_t> FSecondaryIndex;
  std::unique_ptr<TSampleEvaluator> FSampleEvaluator;
  std::unique_ptr<runtime::TMulticastEvent<TInvalidationEvent>> FOnInvalidated;
  bool FIsIntersectionInvalid = true;
  bool FIsEvaluationInvalid = true;
  bool FStepHandlerAttached = false;
  // The data model's StepValuesVersion the values were evaluated at.
  std::uint64_t FEvaluatedStepValues = 0;
};

class TCenterLineSegment2D final : public TStructuralForcesSegment {
 public:
  TCenterLineSegment2D(IStructuralForcesProject* project, bool useSmoothing, const TSoilElemFilter* primaryFilter,
                       const TSoilElemFilter* secondaryFilter, const geometry::TVrkPointRec& p0 = {},
                       const geometry::TVrkPointRec& p1 = {}, const TLocalAxes& localAxes = {}, double r0 = 0,
                       double r1 = 0);
  std::unique_ptr<TStructuralForcesSegment> Clone() const override;

 protected:
  TCrossSectionPoints GetPrimaryCrossSectionPoints() const override;
  TCrossSectionPoints GetSecondaryCrossSectionPoints(const geometry::TVrkPointRec& point, const TLocalAxes& localAxes,
                                                     double radius) const override;
  std::unique_ptr<TSampleEvaluator> CreateSampleEvaluator(bool useSmoothing) const override;
  // Every polygon gets count evenly spaced extra points per edge.
  void SubdivideCrossSection(TBaseCrossSection& crossSection, int count) override;
};

class TCenterLineSegment3D final : public TStructuralForcesSegment {
 public:
  // "plane": the plane of a 3D cross section the centre line lies in.
  TCenterLineSegment3D(IStructuralForcesProject* project, bool useSmoothing,
                       const std::optional<geometry::TVector4d>& plane, const TSoilElemFilter* primaryFilter,
                       const TSoilElemFilter* secondaryFilter, const geometry::TVrkPointRec& p0 = {},
                       const geometry::TVrkPointRec& p1 = {}, bool initializeAsInfinite = false,
                       const TLocalAxes& localAxes = {}, double r0 = 0, double r1 = 0);
  std::unique_ptr<TStructuralForcesSegment> Clone() const override;
  const std::optional<geometry::TVector4d>& CrossSectionPlane() const { return FCrossSectionPlane; }
  bool InitializeAsInfinite() const { return FInitializeAsInfinite; }
  // With a plane: axis 2 for ctPlaneStructureN22 and ctPlaneStructureQ12,
  // axis 3 for the other plate forces of the plate axes; another type
  // raises ECrossSection "Fatal error: contour type not supported: <n>".
  geometry::TVrkPointRec GetVisualizationNormal(model::TContourType contourType) override;
  // Axis 1 from P0 to P1, axis 2 the plane's normal as stored, axis 3 =
  // axis 1 x axis 2.
  static TLocalAxes CreatePlaneStructureLocalAxes(const geometry::TVrkPointRec& p0, const geometry::TVrkPointRec& p1,
                                                  const geometry::TVector4d& plane);

 protected:
  TCrossSectionPoints GetPrimaryCrossSectionPoints() const override;
  TCrossSectionPoints GetSecondaryCrossSectionPoints(const geometry::TVrkPointRec& point, const TLocalAxes& localAxes,
                                                     double radius) const override;
  std::unique_ptr<TBaseCrossSection> ComputeSecondaryCrossSection(const geometry::TVrkPointRec& point,
                                                                  TOffsetDirection offsetDirection,
                                                                  double radius) override;
  std::unique_ptr<TSampleEvaluator> CreateSampleEvaluator(bool useSmoothing) const override;

 private:
  std::optional<geometry::TVector4d> FCrossSectionPlane;
  bool FInitializeAsInfinite = false;
};

class TStructuralForcesCenterLine : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TStructuralForcesCenterLine, .typeName = "StructuralForcesCenterLine")
 public:
  explicit TStructuralForcesCenterLine(objectmodel::TVrkObjectManager* objectManager);
  TStructuralForcesCenterLine(objectmodel::TVrkObjectManager* objectManager, const TCenterLine& centerLine);
  ~TStructuralForcesCenterLine() override;

  std::vector<std::unique_ptr<TStructuralForcesSegment>>& Segments() { return FSegments; }
  const std::vector<std::unique_ptr<TStructuralForcesSegment>>& Segments() const { return FSegments; }
  runtime::TMulticastEvent<TInvalidationEvent>& OnInvalidated() { return *FOnInvalidated; }
  const objectmodel::TUniqueID& CenterLineUniqueID() const { return FCenterLineUniqueID; }
  void SetCenterLineUniqueID(const objectmodel::TUniqueID& value) { FCenterLineUniqueID = value; }
  bool IsVisible() const { return FIsVisible; }
  // A change raises OnInvalidated.
  void SetIsVisible(bool value);
  // Every segment is calculated (true without segments).
  bool IsCalculated() const;

  // Replaces the segments: one fitted straight segment (3D end-points-only
  // mode unless the hidden toggle "AUTOMATIC_CENTERLINE_NO_SINGLE_SEGMENT"
  // is on), else one per pair of distinct consecutive points with the
  // centre line's axes of the pair's index; radii +infinity.
  void GenerateSegments(const TCenterLine& centerLine, IStructuralForcesProject* project, bool useSmoothing,
                        const std::optional<geometry::TVector4d>& plane, const TSoilElemFilter* primaryFilter,
                        const TSoilElemFilter* secondaryFilter, bool useEndPointsOnly);
  // Appends the segment and forwards its invalidations to OnInvalidated.
  void AppendSegment(std::unique_ptr<TStructuralForcesSegment> segment);
  objectmodel::TVrkOwned<TStructuralForcesCenterLine> Clone() const;
  void AssignContents(const objectmodel::TVrkObject& source) override;

  // "CenterLine" with "CenterLineUID" and "CenterLineSegments" below
  // "parent".
  void SaveToXML(pugi::xml_node parent) const;
  // Segments read are appended with AppendSegment, so they forward their
  // invalidations like generated ones; 3D when the project's model is.
  void LoadFromXML(const pugi::xml_node& node, IStructuralForcesProject* project, bool useSmoothing);

  static const objectmodel::TAccessorProperty<TStructuralForcesCenterLine, model::TIPBooleanFromProperty, bool>
      VisibleProperty;
  VRK_PROPERTIES(VisibleProperty)

 private:
  std::vector<std::unique_ptr<TStructuralForcesSegment>> FSegments;
  std::unique_ptr<runtime::TMulticastEvent<TInvalidationEvent>> FOnInvalidated;
  bool FIsVisible = true;
  objectmodel::TUniqueID FCenterLineUniqueID{};
};

inline const objectmodel::TAccessorProperty<TStructuralForcesCenterLine, model::TIPBooleanFromProperty, bool>
    TStructuralForcesCenterLine::VisibleProperty{
        "Visible",
        {},
        [](const TStructuralForcesCenterLine& c) { return c.IsVisible(); },
        [](TStructuralForcesCenterLine& c, const bool& value) { c.SetIsVisible(value); }};

using TStructuralForcesCenterLineEvent = runtime::TMethod<TStructuralForcesCenterLine*>;
using TCenterLineSegmentVisitor = std::function<void(TStructuralForcesSegment&)>;

class TStructuralForcesCenterLinesList {
 public:
  explicit TStructuralForcesCenterLinesList(bool ownsObjects = true);
  // Every remaining item raises StructuralForcesCLDeleted first.
  ~TStructuralForcesCenterLinesList();
  TStructuralForcesCenterLinesList(const TStructuralForcesCenterLinesList&) = delete;
  TStructuralForcesCenterLinesList& operator=(const TStructuralForcesCenterLinesList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TStructuralForcesCenterLine* Item(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
  int IndexOf(const TStructuralForcesCenterLine* line) const;
  // Raises StructuralForcesCLAdded; an owning list takes the line.
  int Add(TStructuralForcesCenterLine* line);
  // Raises StructuralForcesCLDeleted, then frees the line when owning.
  void Remove(TStructuralForcesCenterLine* line);
  // Takes the line out without an event and without freeing it.
  TStructuralForcesCenterLine* Extract(TStructuralForcesCenterLine* line);
  void Clear();
  bool OwnsObjects() const { return FOwnsObjects; }

  runtime::TMulticastEvent<TStructuralForcesCenterLineEvent>& StructuralForcesCLAdded() { return *FOnAdded; }
  runtime::TMulticastEvent<TStructuralForcesCenterLineEvent>& StructuralForcesCLDeleted() { return *FOnDeleted; }

  std::unique_ptr<TStructuralForcesCenterLinesList> Clone() const;
  void Assign(const TStructuralForcesCenterLinesList& source);
  // Every segment of every line in order; the walk mark is cleared also
  // when the visitor raises.
  void WalkSegments(const TCenterLineSegmentVisitor& visitor);
  bool IsSegmentWalkInProgress() const { return FIsSegmentWalkInProgress; }
  void CalculateCenterlines();
  // The least and greatest finite value 0 over the primary cut points of
  // every segment (computing them first); false for an empty list and,
  // changing nothing, for a list not yet calculated while a walk runs.
  bool CalcMinMax(double& minValue, double& maxValue);

  // "CenterLines" with one "CenterLine" per line below "parent".
  void SaveToXML(pugi::xml_node parent) const;
  // The first "CenterLines" child of "parent"; without one nothing happens.
  void LoadFromXML(const pugi::xml_node& parent, objectmodel::TVrkObjectManager* objectManager,
                   IStructuralForcesProject* project, bool useSmoothing);

 private:
  std::vector<TStructuralForcesCenterLine*> FItems;
  bool FOwnsObjects;
  std::unique_ptr<runtime::TMulticastEvent<TStructuralForcesCenterLineEvent>> FOnDeleted;
  std::unique_ptr<runtime::TMulticastEvent<TStructuralForcesCenterLineEvent>> FOnAdded;
  bool FIsSegmentWalkInProgress = false;
};

// Floating-point text of the centre-line XML: the shortest text that reads
// back exactly, "." as separator, "INF" and "-INF" for infinities.
std::string CenterLineFloatText(double value);
// Also accepts ",", "inf" and "infinity" in any case; malformed text gives
// "fallback".
double CenterLineFloatFromText(const char* text, double fallback);

}  // namespace vrk::results
