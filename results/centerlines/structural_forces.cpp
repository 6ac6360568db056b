/*
 * Computes force values along center lines by cutting a model's results. A list holds lines, a
 * line holds segments, and a segment owns a primary cross section along itself plus a secondary
 * one through each point of that primary section; evaluating a secondary section gives the value
 * stored at its point. Work is lazy: setters, loading and step changes only set flags and raise an
 * event that travels from segment to line, and the next Compute cuts and evaluates, or just
 * evaluates when the cuts still hold. The 2D and 3D segments supply the cutting points and the
 * evaluator, and their constructors must call Initialize. Cutting and evaluating run in parallel,
 * with each task writing only to the entries it has claimed.
 */
#include "results/centerlines/structural_forces.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "geometry/vector_geometry.h"
#include "objectmodel/hidden_toggles.h"
#include "results/centerlines/center_line.h"
#include "results/centerlines/center_line_helper.h"
#include "results/centerlines/cylinder_fit.h"
#include "results/crosssections/cross_section_errors.h"
#include "results/crosssections/cross_section_line.h"
#include "results/datamodel/data_model.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"
#include "runtime/processor_info.h"
#include "runtime/task_controller.h"

namespace vrk::results {

using geometry::TVrkPointRec;

// These settings are shared by all segments and read while a segment computes. Changing one does
// not invalidate a segment that is already cut; it takes effect at the next cut or evaluation.
int TStructuralForcesSettings::PrimarySubdivisionCount = 0;
int TStructuralForcesSettings::SecondarySubdivisionCount = 0;
// Zero or less means one loop task per logical processor.
int TStructuralForcesSettings::MaxParallelLoops = 0;

namespace {

// As a segment radius, infinity means "still to be found": ComputeSecondaryCrossSections replaces
// it with the result of FindRadius before any regular secondary cut is made.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Runs its action when the scope ends, also by an exception.
class TSegmentScopeExit {
 public:
  explicit TSegmentScopeExit(std::function<void()> action) : FAction(std::move(action)) {}
  // The action must not throw: a destructor is noexcept by default, so an exception leaving it
  // would end the program.
  ~TSegmentScopeExit() { FAction(); }
  TSegmentScopeExit(const TSegmentScopeExit&) = delete;
  TSegmentScopeExit& operator=(const TSegmentScopeExit&) = delete;

 private:
  std::function<void()> FAction;
};

// Runs body(i) for i in [0, count) on the loop tasks (one per core, or
// MaxParallelLoops when set) and waits. The tasks claim the items one
// at a time, so that a task held up on a busy machine takes fewer. When
// the items keep every core busy, the loops a body starts (the cut and the
// evaluation of a secondary section) run on its own thread: tasks of their
// own would only queue behind the other items.
void RunSegmentLoop(const char* name, int count, const std::function<void(int)>& body) {
  if (count <= 0) return;
  const int cores = std::max(1, runtime::LogicalProcessorCount());
  const int limit = TStructuralForcesSettings::MaxParallelLoops;
  // With 8 cores and no limit, 100 items give 8 tasks and inner loops run inline; 5 items give 5
  // tasks, which leaves cores free, so inner loops may start tasks of their own. A limit of 4 on
  // the same machine gives at most 4 tasks, again without inlining.
  const int tasks = std::min(count, limit > 0 ? limit : cores);
  const bool inlineInnerLoops = tasks >= cores;
  std::atomic<int> claimed{0};
  runtime::TVrkTaskArray loopTasks = runtime::TVrkTaskController::MakeThreadedLoopTasks(
      name, runtime::TSimpleLoopProcReference([&](int, int) {
        // The scope object is made inside the task because it has to act on the thread that runs
        // the bodies, not on the thread that called RunSegmentLoop. It lasts until the task has no
        // more items.
        std::optional<runtime::TInlineClaimedBlocks> inlineScope;
        if (inlineInnerLoops) inlineScope.emplace();
        // fetch_add returns the value before the addition, so no two tasks get the same index. The
        // counter ends above count, by one for each task that finds nothing left.
        for (int i = claimed.fetch_add(1); i < count; i = claimed.fetch_add(1)) body(i);
      }),
      tasks, 1, runtime::tppNormal, tasks);
  // Waiting here is what allows the lambda to capture the counter, the body and the flag by
  // reference: they are locals or parameters of this call and must outlive the tasks.
  runtime::TVrkTaskController::ExecuteTasksAndFreeNoProgress(loopTasks);
}

void WritePoint(pugi::xml_node parent, const char* name, const TVrkPointRec& point) {
  pugi::xml_node node = parent.append_child(name);
  node.append_child("X").text().set(CenterLineFloatText(point.X).c_str());
  node.append_child("Y").text().set(CenterLineFloatText(point.Y).c_str());
  node.append_child("Z").text().set(CenterLineFloatText(point.Z).c_str());
}

// Missing data keeps what the point already holds: without the named node nothing changes, and
// without one of the coordinates only that one stays. A coordinate that is present but unreadable
// becomes 0.
void ReadPoint(const pugi::xml_node& parent, const char* name, TVrkPointRec& point) {
  const pugi::xml_node node = parent.child(name);
  if (!node) return;
  if (const pugi::xml_node x = node.child("X")) point.X = CenterLineFloatFromText(x.text().get(), 0);
  if (const pugi::xml_node y = node.child("Y")) point.Y = CenterLineFloatFromText(y.text().get(), 0);
  if (const pugi::xml_node z = node.child("Z")) point.Z = CenterLineFloatFromText(z.text().get(), 0);
}

// Points and radii come in pairs, index 0 for the start and 1 for the end. The check comes before
// the cast to an unsigned index, where -1 would turn into a huge number.
void CheckPairIndex(int index) {
  if (index < 0 || index > 1) throw runtime::EIndexOutOfBounds("Index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// Writes a number so that CenterLineFloatFromText gets the same value back. Infinity needs its own
// text because a radius may still be infinite when the segment is saved.
std::string CenterLineFloatText(double value) {
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (std::isnan(value)) return "NAN";
  char buffer[64];
  // Without a format or precision, to_chars writes the shortest text that reads back to the same
  // double, and it ignores the locale, so the decimal sign is a period. The buffer is far larger
  // than such a text can be. No terminating zero is written, hence the string is built from the
  // end pointer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Reads a number leniently: surrounding blanks, a decimal comma, a leading plus and any letter
// case of "inf" are accepted. Null, blank, out-of-range or partly numeric text gives the fallback,
// never an exception.
double CenterLineFloatFromText(const char* text, double fallback) {
  if (text == nullptr) return fallback;
  std::string value(text);
  // For text made only of blanks find_first_not_of returns npos, and erasing from 0 with that
  // length empties the string. The next erase then starts at npos + 1, which wraps to 0, and is
  // harmless on an empty string.
  value.erase(0, value.find_first_not_of(" \t\r\n"));
  value.erase(value.find_last_not_of(" \t\r\n") + 1);
  // A comma counts as a decimal sign, not as a thousands separator: "1,5" becomes 1.5, while
  // "1,234.5" becomes "1.234.5", which is not consumed to its end and so gives the fallback.
  std::replace(value.begin(), value.end(), ',', '.');
  if (value.empty()) return fallback;
  std::string lower = value;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool negative = !lower.empty() && lower[0] == '-';
  const std::string bare = lower.substr(lower[0] == '-' || lower[0] == '+' ? 1 : 0);
  if (bare == "inf" || bare == "infinity") return negative ? -kInfinity : kInfinity;
  double parsed = 0;
  // from_chars accepts a minus but not a leading plus, so the plus is stepped over.
  const char* begin = value.c_str() + (value[0] == '+' ? 1 : 0);
  const char* end = value.c_str() + value.size();
  const auto result = std::from_chars(begin, end, parsed);
  // The whole text has to be used up: "12abc" parses as 12 but stops before the end, and is
  // refused.
  if (result.ec != std::errc() || result.ptr != end) return fallback;
  return parsed;
}

// ---- TStructuralForcesSegment ------------------------------------------------

TStructuralForcesSegment::TStructuralForcesSegment(IStructuralForcesProject* project,
                                                   const TSoilElemFilter* primaryFilter,
                                                   const TSoilElemFilter* secondaryFilter)
    : FProject(project),
      FPrimaryFilter(primaryFilter != nullptr ? primaryFilter->Clone() : nullptr),
      FSecondaryFilter(secondaryFilter != nullptr ? secondaryFilter->Clone() : nullptr),
      FOnInvalidated(std::make_unique<runtime::TMulticastEvent<TInvalidationEvent>>()) {
  // Registering pairs with Unregister in the destructor, which removes the handlers bound to this
  // segment. The filters were cloned above, so the caller keeps ownership of the ones it passed
  // in.
  runtime::TMulticastEventManager::Register(this);
}

// Second half of construction, to be called from the constructor body of the concrete class.
// CreateSampleEvaluator is overridden there, and a virtual call made while the base constructor
// runs would not reach the override.
void TStructuralForcesSegment::Initialize(bool useSmoothing, const TVrkPointRec& p0, const TVrkPointRec& p1,
                                          const TLocalAxes& localAxes, double r0, double r1) {
  // Without a project, or when the project offers no step event, the segment simply does not
  // listen. Compute then still notices another step by comparing the step value version.
  if (FProject != nullptr)
    if (runtime::TMulticastEvent<TStructuralForcesStepChanged>* stepChanged = FProject->OnStepChanged()) {
      stepChanged->AddHandler(TStructuralForcesStepChanged::Bind<&TStructuralForcesSegment::HandleStepChanged>(this));
      FStepHandlerAttached = true;
    }
  FSampleEvaluator = CreateSampleEvaluator(useSmoothing);
  FPoints = {p0, p1};
  FLocalAxes = localAxes;
  FRadii = {r0, r1};
  // Both flags are set, so the first request for a cross section does the whole computation.
  // Cloned segments pass through here too and therefore start without results.
  Invalidate(true);
}

TStructuralForcesSegment::~TStructuralForcesSegment() {
  // Detaches the step handler and whatever else this segment listens to.
  runtime::TMulticastEventManager::Unregister(this);
}

// Needs a project. Initialize copes with a null one, but everything that computes comes through
// here.
TDataModel& TStructuralForcesSegment::DataModel() const { return FProject->DataModel(); }

// Computes first if anything is out of date, so a call can be expensive and can throw. The
// reference lasts until the segment cuts its primary section again, which destroys the old one.
TBaseCrossSection& TStructuralForcesSegment::GetCrossSection() {
  Compute();
  return *FCrossSection;
}

// Looks up the section cut through a point of the primary section, by the address of that point.
// It starts no computation: before the first cut, or for a point of an earlier cut, the result is
// null.
TBaseCrossSection* TStructuralForcesSegment::SecondaryCrossSectionOf(const TCrossSectionSoilElemPoint* point) const {
  const auto found = FSecondaryIndex.find(point);
  return found == FSecondaryIndex.end() ? nullptr : FSecondaryCrossSections[found->second].Section.get();
}

// The pointers stay owned by the segment and become invalid when it cuts again. They follow the
// order of the primary section's polygons and of the points within each.
std::vector<TBaseCrossSection*> TStructuralForcesSegment::ComputedSecondaryCrossSections() {
  Compute();
  std::vector<TBaseCrossSection*> sections;
  for (const TSecondaryEntry& entry : FSecondaryCrossSections) sections.push_back(entry.Section.get());
  return sections;
}

TVrkPointRec TStructuralForcesSegment::GetPoint(int index) const {
  CheckPairIndex(index);
  return FPoints[static_cast<std::size_t>(index)];
}

// Moving an end changes where the cuts lie, so everything is marked for recomputation, even when
// the new value equals the old one. The local axes and the radii are left as they are.
void TStructuralForcesSegment::SetPoint(int index, const TVrkPointRec& value) {
  CheckPairIndex(index);
  FPoints[static_cast<std::size_t>(index)] = value;
  Invalidate(true);
}

double TStructuralForcesSegment::GetRadius(int index) const {
  CheckPairIndex(index);
  return FRadii[static_cast<std::size_t>(index)];
}

void TStructuralForcesSegment::SetRadius(int index, double value) {
  CheckPairIndex(index);
  FRadii[static_cast<std::size_t>(index)] = value;
  Invalidate(true);
}

// Only sets flags and tells the listeners; the work waits for the next Compute. The evaluation
// flag is set in either case, because new cuts always need new values, while new values alone can
// reuse the cuts.
void TStructuralForcesSegment::Invalidate(bool shouldReIntersect) {
  if (shouldReIntersect) FIsIntersectionInvalid = true;
  FIsEvaluationInvalid = true;
  FOnInvalidated->Notify()();
}

// Another step changes the results but not the geometry, so the cuts are kept. The secondary
// sections hold evaluation state of their own, which is invalidated along with the segment's.
void TStructuralForcesSegment::HandleStepChanged(int, int) {
  Invalidate(false);
  for (TSecondaryEntry& entry : FSecondaryCrossSections)
    if (entry.Section) entry.Section->InvalidateEvaluation();
}

// Brings the segment up to date with the least work: nothing when both flags are clear, evaluation
// alone after a step change, and cuts with evaluation after a geometry change or when there is no
// section yet.
void TStructuralForcesSegment::Compute() {
  // Values of another step, reached without a step event (a project moved
  // through its steps for curves without telling its views): evaluated
  // again, the cuts kept.
  if (FCrossSection && !FIsIntersectionInvalid && !FIsEvaluationInvalid &&
      FEvaluatedStepValues != DataModel().StepValuesVersion())
    FIsEvaluationInvalid = true;
  if (!FIsIntersectionInvalid && !FIsEvaluationInvalid && FCrossSection) return;
  // ComputeIntersections evaluates as it cuts and clears both flags, so after it the Evaluate
  // below is not reached.
  if (FIsIntersectionInvalid || !FCrossSection) ComputeIntersections();
  if (FIsEvaluationInvalid) Evaluate();
}

void TStructuralForcesSegment::ComputeIntersections() {
  // The index is keyed by addresses of points inside the primary section, and the entries point at
  // them too. Both have to go before ComputePrimaryCrossSection destroys that section.
  FSecondaryIndex.clear();
  FSecondaryCrossSections.clear();
  ComputePrimaryCrossSection();
  // Each secondary section is evaluated right after its cut, while its
  // points are still at hand; a later step change evaluates them again
  // without cutting (Evaluate).
  FSampleEvaluator->PrepareResultData();
  // The version is noted before the values are read. Should it move on while the tasks are
  // running, the next Compute sees a difference and evaluates again.
  FEvaluatedStepValues = DataModel().StepValuesVersion();
  TResultData& store = DataModel().ResultData();
  // Keeps result data loaded while the tasks read it. The scope object right after it gives the
  // matching End call, also when a cut throws; without that the store would stay locked against
  // unloading.
  store.BeginDisallowUnloading();
  const TSegmentScopeExit release([&store] { store.EndDisallowUnloading(); });
  FIsEvaluationInvalid = true;
  ComputeSecondaryCrossSections(true);
  // The flags are cleared last, so an exception thrown earlier in this method leaves them set and
  // the next Compute tries again.
  FIsIntersectionInvalid = false;
  FIsEvaluationInvalid = false;
}

// Writes the value into the point of the primary section that the entry refers to, as its value 0.
// Entries have distinct points, which is why tasks can call this at the same time. An entry
// without a section gets 0.
void TStructuralForcesSegment::EvaluateEntry(TSecondaryEntry& entry) const {
  const double value = entry.Section ? FSampleEvaluator->Evaluate(*entry.Point, FLocalAxes, *entry.Section) : 0.0;
  entry.Point->SetValue(0, value);
}

// Builds the section in a local variable and stores it only when complete. If a step throws,
// FCrossSection stays null, which makes the next Compute cut again.
void TStructuralForcesSegment::ComputePrimaryCrossSection() {
  FCrossSection.reset();
  std::unique_ptr<TBaseCrossSection> section =
      TBaseCrossSection::CreateFromCSPoints(DataModel(), 0, GetPrimaryCrossSectionPoints(), csdmBoth, nullptr);
  if (!section) throw ECrossSection("The segment's primary cross section could not be made");
  section->BuildCrossSectionList(1e-12);
  if (FPrimaryFilter) {
    std::vector<std::unique_ptr<TCrossSectionSoilElem>>& items = section->CrossSectionSoilElemList().Items();
    // Filtering comes after the list is built and before the subdivision, so polygons of skipped
    // soil elements get no extra points and, later, no secondary sections. The list may end up
    // empty.
    std::erase_if(items, [&](const std::unique_ptr<TCrossSectionSoilElem>& item) {
      return FPrimaryFilter->ShouldSkip(*item->SoilElem());
    });
  }
  SubdivideCrossSection(*section, TStructuralForcesSettings::PrimarySubdivisionCount);
  FCrossSection = std::move(section);
}

// First point of the first polygon, which can differ from FPoints[0] when the line starts outside
// the mesh or the filter removed polygons there. The segment's own point serves as a fallback for
// an empty section.
TVrkPointRec TStructuralForcesSegment::GetCrossSectionStartPoint(const TBaseCrossSection& crossSection) const {
  const TCrossSectionSoilElemList& list = crossSection.CrossSectionSoilElemList();
  if (list.Count() == 0 || list[0].NrPoints() == 0) return FPoints[0];
  return list[0].GetPoint(0).Coord();
}

TVrkPointRec TStructuralForcesSegment::GetCrossSectionEndPoint(const TBaseCrossSection& crossSection) const {
  const TCrossSectionSoilElemList& list = crossSection.CrossSectionSoilElemList();
  if (list.Count() == 0) return FPoints[1];
  const TCrossSectionSoilElem& last = list[list.Count() - 1];
  if (last.NrPoints() == 0) return FPoints[1];
  return last.GetPoint(last.NrPoints() - 1).Coord();
}

// Shifts a point a tiny step along the primary section, so that a cut through a polygon's end
// falls inside that polygon and not on the border with its neighbour. The step scales with the
// mesh: a diagonal of 100 gives 1e-8. Without a primary section, or with one of zero length, the
// point is returned unchanged.
TVrkPointRec TStructuralForcesSegment::OffsetPoint(const TVrkPointRec& point, TOffsetDirection direction) const {
  if (direction == odNoOffset || !FCrossSection) return point;
  TVrkPointRec along = FCrossSection->P2() - FCrossSection->P1();
  const double length = along.GetVectorLength();
  if (length == 0) return point;
  along = (1.0 / length) * along;
  const double step = 1e-10 * DataModel().MeshDiag() * (direction == odPositive ? 1.0 : -1.0);
  return point + step * along;
}

std::unique_ptr<TBaseCrossSection> TStructuralForcesSegment::CreateSecondaryCrossSection(const TVrkPointRec& point,
                                                                                         double radius) {
  std::unique_ptr<TBaseCrossSection> section = TBaseCrossSection::CreateFromCSPoints(
      DataModel(), 0, GetSecondaryCrossSectionPoints(point, FLocalAxes, radius), csdmBoth, FSecondaryFilter.get());
  if (!section) throw ECrossSection("The segment's secondary cross section could not be made");
  return section;
}

// The result filter is set before the list is built. The 3D override likewise configures its line
// section before it calls this.
void TStructuralForcesSegment::PrepareSecondaryCrossSection(TBaseCrossSection& crossSection) {
  crossSection.ResultFilter().SetShowStressForNonPorous(ssfnpAlways);
  crossSection.BuildCrossSectionList(1e-12);
}

// Cuts through the shifted point, builds the list and subdivides it. An infinite cut is left
// undivided because FindRadius, which asks for it, only looks at the first and last point of each
// polygon.
std::unique_ptr<TBaseCrossSection> TStructuralForcesSegment::ComputeSecondaryCrossSection(
    const TVrkPointRec& point, TOffsetDirection offsetDirection, double radius) {
  std::unique_ptr<TBaseCrossSection> section = CreateSecondaryCrossSection(OffsetPoint(point, offsetDirection), radius);
  PrepareSecondaryCrossSection(*section);
  if (radius != kInfinity) SubdivideCrossSection(*section, TStructuralForcesSettings::SecondarySubdivisionCount);
  return section;
}

// Gathers the places where the structure may end along an infinite secondary cut; FindRadius takes
// the nearest useful one. The two ends of the cut are included whenever it hit anything, so a cut
// with no inner border still has candidates. It reads the primary section, which must exist.
std::vector<TVrkPointRec> TStructuralForcesSegment::CollectSecondaryBorderPoints(
    const TBaseCrossSection& crossSection) const {
  std::vector<TVrkPointRec> border;
  const TCrossSectionSoilElemList& list = crossSection.CrossSectionSoilElemList();
  if (list.Count() == 0) return border;
  border.push_back(GetCrossSectionStartPoint(crossSection));
  const TVrkPointRec primaryStart = GetCrossSectionStartPoint(*FCrossSection);
  const TVrkPointRec normal = FCrossSection->Normal();
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& polygon = list[i];
    if (polygon.NrPoints() == 0) continue;
    const TVrkPointRec first = polygon.GetPoint(0).Coord();
    const TVrkPointRec last = polygon.GetPoint(polygon.NrPoints() - 1).Coord();
    // With a primary filter, the borders come from the filter: each skipped polygon adds its last
    // point, and a kept polygon that is not adjacent to the one before it adds one of its ends,
    // since there is a gap between them.
    if (FPrimaryFilter) {
      if (FPrimaryFilter->ShouldSkip(*polygon.SoilElem())) {
        border.push_back(last);
      } else if (i > 0 && polygon.SoilElem()->IsAdjacentSoil(list[i - 1].SoilElem()) == 0) {
        // Distances are measured along the primary normal from the start of the primary section,
        // and the farther end is taken. With the first point at 0.2 and the last at 0.9, the last
        // is added; on a tie it is the first.
        const double dFirst = std::abs(TVrkPointRec::Dot(first - primaryStart, normal));
        const double dLast = std::abs(TVrkPointRec::Dot(last - primaryStart, normal));
        border.push_back(dLast > dFirst ? last : first);
      }
    } else if (i + 1 < list.Count() && polygon.SoilElem()->MaterialID() != list[i + 1].SoilElem()->MaterialID()) {
      border.push_back(last);
    }
  }
  border.push_back(GetCrossSectionEndPoint(crossSection));
  return border;
}

// Finds how far a secondary cut should reach at this point: the distance, along the primary
// normal, to the nearest border. Returns 0 when the cut hits nothing or when all borders are too
// close to count.
double TStructuralForcesSegment::FindRadius(const TVrkPointRec& point, TOffsetDirection offsetDirection) {
  std::unique_ptr<TBaseCrossSection> section = ComputeSecondaryCrossSection(point, offsetDirection, kInfinity);
  const double threshold = 1e-7 * DataModel().MeshDiag();
  double radius = kInfinity;
  for (const TVrkPointRec& b : CollectSecondaryBorderPoints(*section)) {
    const double d = std::abs(TVrkPointRec::Dot(b - point, FCrossSection->Normal()));
    // Borders lying practically on the point itself are ignored, as they would give a radius near
    // zero. With a mesh diagonal of 100 the threshold is 1e-5, so borders at 0, 0.4 and 0.6 give a
    // radius of 0.4.
    if (geometry::CompareValue(d, threshold, 1e-12) >= 0) radius = std::min(radius, d);
  }
  return radius == kInfinity ? 0 : radius;
}

// Makes one secondary section for each point of the primary section and, if asked, evaluates it at
// once. The primary section must be finished: its points are referred to by address from here on,
// so nothing may add or remove any.
void TStructuralForcesSegment::ComputeSecondaryCrossSections(bool evaluate) {
  // Infinite radii are settled before the loop, since all tasks read them. The search cut is
  // shifted inward at either end, so that it meets the segment's own polygons. The found value
  // replaces the infinite one for good: later cuts reuse it, and Clone and SaveToXML pass it on.
  if (FRadii[0] == kInfinity) FRadii[0] = FindRadius(GetCrossSectionStartPoint(*FCrossSection), odPositive);
  if (FRadii[1] == kInfinity) FRadii[1] = FindRadius(GetCrossSectionEndPoint(*FCrossSection), odNegative);
  TCrossSectionSoilElemList& polygons = FCrossSection->CrossSectionSoilElemList();
  // Every entry exists before the loop: the tasks only fill in sections,
  // one point (its polygon, its place there) at a time.
  std::vector<std::pair<int, int>> pointOfEntry;
  for (int i = 0; i < polygons.Count(); ++i) {
    int k = 0;
    for (TCrossSectionSoilElemPoint& point : polygons[i].Points()) {
      FSecondaryIndex[&point] = FSecondaryCrossSections.size();
      FSecondaryCrossSections.push_back({&point, nullptr});
      pointOfEntry.emplace_back(i, k++);
    }
  }
  const TVrkPointRec lp0 = GetCrossSectionStartPoint(*FCrossSection);
  const TVrkPointRec lp1 = GetCrossSectionEndPoint(*FCrossSection);
  const TVrkPointRec along = lp1 - lp0;
  const double lengthSquared = along.GetSqrVectorLength();
  RunSegmentLoop("Calculating intersections", static_cast<int>(pointOfEntry.size()), [&](int e) {
    const auto [i, k] = pointOfEntry[static_cast<std::size_t>(e)];
    TCrossSectionSoilElem& polygon = polygons[i];
    const int count = polygon.NrPoints();
    const TVrkPointRec p = polygon.GetPoint(k).Coord();
    // Share of the way from start to end, found by projecting the point on the line between them;
    // a line of zero length uses the start radius. With radii 2 and 4, a point a quarter of the
    // way along has alpha 0.25 and radius 0.75 * 2 + 0.25 * 4 = 2.5.
    const double alpha = lengthSquared > 0 ? TVrkPointRec::Dot(along, p - lp0) / lengthSquared : 0;
    const double radius = (1 - alpha) * FRadii[0] + alpha * FRadii[1];
    // Neighbouring polygons each have their own point on a shared border. The first point of a
    // polygon is moved forward and the last one backward, so each cut samples its own polygon's
    // side; the points between stay in place.
    const TOffsetDirection direction = k == 0 ? odPositive : (k == count - 1 ? odNegative : odNoOffset);
    TSecondaryEntry& entry = FSecondaryCrossSections[static_cast<std::size_t>(e)];
    entry.Section = ComputeSecondaryCrossSection(p, direction, radius);
    if (evaluate) EvaluateEntry(entry);
  });
}

// Gives the existing cuts new values, without cutting. It is reached when only the evaluation is
// out of date, as after a step change.
void TStructuralForcesSegment::Evaluate() {
  if (!FIsEvaluationInvalid) return;
  FSampleEvaluator->PrepareResultData();
  FEvaluatedStepValues = DataModel().StepValuesVersion();
  TResultData& store = DataModel().ResultData();
  store.BeginDisallowUnloading();
  const TSegmentScopeExit release([&store] { store.EndDisallowUnloading(); });
  // Sorts positions and not the entries themselves, because FSecondaryIndex stores positions in
  // FSecondaryCrossSections. Reordering the entries would make SecondaryCrossSectionOf return the
  // wrong sections.
  std::vector<std::size_t> order(FSecondaryCrossSections.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return CompareCrossSectionSoilElemPoints(*FSecondaryCrossSections[a].Point, *FSecondaryCrossSections[b].Point) < 0;
  });
  RunSegmentLoop("Calculating evaluations", static_cast<int>(order.size()),
                 [&](int i) { EvaluateEntry(FSecondaryCrossSections[order[static_cast<std::size_t>(i)]]); });
  FIsEvaluationInvalid = false;
}

// The contour type does not matter here. Asking for the normal may trigger the whole computation
// through GetCrossSection.
TVrkPointRec TStructuralForcesSegment::GetVisualizationNormal(model::TContourType) {
  return GetCrossSection().Normal();
}

void TStructuralForcesSegment::SaveToXML(pugi::xml_node parent) const {
  pugi::xml_node node = parent.append_child("CenterLineSegment");
  WritePoint(node, "Point0", FPoints[0]);
  WritePoint(node, "Point1", FPoints[1]);
  // A zero radius is not written, and LoadFromXML reads a missing attribute as 0, so the value
  // survives. A radius not yet searched for is written as INF and is searched for after loading.
  if (FRadii[0] != 0) node.append_attribute("Radius0").set_value(CenterLineFloatText(FRadii[0]).c_str());
  if (FRadii[1] != 0) node.append_attribute("Radius1").set_value(CenterLineFloatText(FRadii[1]).c_str());
  WritePoint(node, "Axis1", FLocalAxes.Axis1);
  WritePoint(node, "Axis2", FLocalAxes.Axis2);
  WritePoint(node, "Axis3", FLocalAxes.Axis3);
}

// Points and axes missing from the node keep their present values, whereas missing radii become 0.
// The closing Invalidate discards any earlier results.
void TStructuralForcesSegment::LoadFromXML(const pugi::xml_node& node) {
  ReadPoint(node, "Point0", FPoints[0]);
  ReadPoint(node, "Point1", FPoints[1]);
  FRadii[0] = CenterLineFloatFromText(node.attribute("Radius0").value(), 0);
  FRadii[1] = CenterLineFloatFromText(node.attribute("Radius1").value(), 0);
  ReadPoint(node, "Axis1", FLocalAxes.Axis1);
  ReadPoint(node, "Axis2", FLocalAxes.Axis2);
  ReadPoint(node, "Axis3", FLocalAxes.Axis3);
  Invalidate(true);
}

// ---- 2D and 3D segments ----------------------------------------------------

TCenterLineSegment2D::TCenterLineSegment2D(IStructuralForcesProject* project, bool useSmoothing,
                                           const TSoilElemFilter* primaryFilter, const TSoilElemFilter* secondaryFilter,
                                           const TVrkPointRec& p0, const TVrkPointRec& p1, const TLocalAxes& localAxes,
                                           double r0, double r1)
    : TStructuralForcesSegment(project, primaryFilter, secondaryFilter) {
  Initialize(useSmoothing, p0, p1, localAxes, r0, r1);
}

// Copies the definition and not the results: the new segment listens to the same project, clones
// the filters again and computes for itself when first asked.
std::unique_ptr<TStructuralForcesSegment> TCenterLineSegment2D::Clone() const {
  return std::make_unique<TCenterLineSegment2D>(FProject, SampleEvaluator().UseSmoothing(), FPrimaryFilter.get(),
                                                FSecondaryFilter.get(), FPoints[0], FPoints[1], FLocalAxes, FRadii[0],
                                                FRadii[1]);
}

TCrossSectionPoints TCenterLineSegment2D::GetPrimaryCrossSectionPoints() const {
  return TCrossSectionPoints::Create2DCSPoints(FPoints[0], FPoints[1], false);
}

TCrossSectionPoints TCenterLineSegment2D::GetSecondaryCrossSectionPoints(const TVrkPointRec& point,
                                                                         const TLocalAxes& localAxes,
                                                                         double radius) const {
  // An infinite radius passes two points that give the direction along Axis2, and sets the last
  // argument to true. A finite one gives the exact extent: radius 0.5 spans from 0.5 before the
  // point to 0.5 after it.
  if (radius == kInfinity)
    return TCrossSectionPoints::Create2DCSPoints(point - localAxes.Axis2, point + localAxes.Axis2, true);
  // FindRadius can return 0, which would make both points coincide and leave the cut without a
  // direction, so a small minimum length is kept.
  const double r = std::max(radius, 1e-10);
  return TCrossSectionPoints::Create2DCSPoints(point - r * localAxes.Axis2, point + r * localAxes.Axis2, false);
}

std::unique_ptr<TSampleEvaluator> TCenterLineSegment2D::CreateSampleEvaluator(bool useSmoothing) const {
  return std::make_unique<TSampleEvaluatorCenterLine2D>(FProject, useSmoothing);
}

void TCenterLineSegment2D::SubdivideCrossSection(TBaseCrossSection& crossSection, int count) {
  const double meshDiag = DataModel().MeshDiag();
  for (const std::unique_ptr<TCrossSectionSoilElem>& polygon : crossSection.CrossSectionSoilElemList().Items())
    polygon->SubDivideSegment(meshDiag, count + 2);
}

TCenterLineSegment3D::TCenterLineSegment3D(IStructuralForcesProject* project, bool useSmoothing,
                                           const std::optional<geometry::TVector4d>& plane,
                                           const TSoilElemFilter* primaryFilter, const TSoilElemFilter* secondaryFilter,
                                           const TVrkPointRec& p0, const TVrkPointRec& p1, bool initializeAsInfinite,
                                           const TLocalAxes& localAxes, double r0, double r1)
    : TStructuralForcesSegment(project, primaryFilter, secondaryFilter),
      FCrossSectionPlane(plane),
      FInitializeAsInfinite(initializeAsInfinite) {
  // The plane is stored by the initializer list before this call, which matters because
  // CreateSampleEvaluator picks the evaluator by it.
  Initialize(useSmoothing, p0, p1, localAxes, r0, r1);
}

std::unique_ptr<TStructuralForcesSegment> TCenterLineSegment3D::Clone() const {
  return std::make_unique<TCenterLineSegment3D>(FProject, SampleEvaluator().UseSmoothing(), FCrossSectionPlane,
                                                FPrimaryFilter.get(), FSecondaryFilter.get(), FPoints[0], FPoints[1],
                                                FInitializeAsInfinite, FLocalAxes, FRadii[0], FRadii[1]);
}

TCrossSectionPoints TCenterLineSegment3D::GetPrimaryCrossSectionPoints() const {
  return TCrossSectionPoints::Create3DLineCSPoints(FPoints[0], FPoints[1], FInitializeAsInfinite);
}

// The radius is not used in 3D. Without a plane the cut is the plane through the point spanned by
// Axis2 and Axis3; with one, it is a line through the point.
TCrossSectionPoints TCenterLineSegment3D::GetSecondaryCrossSectionPoints(const TVrkPointRec& point,
                                                                         const TLocalAxes& localAxes, double) const {
  if (!FCrossSectionPlane)
    return TCrossSectionPoints::CreateFreeCSPoints(point, point + localAxes.Axis2, point + localAxes.Axis3);
  const TVrkPointRec d = (FPoints[1] - FPoints[0]).Normalized();
  const TVrkPointRec n{(*FCrossSectionPlane)[0], (*FCrossSectionPlane)[1], (*FCrossSectionPlane)[2]};
  // The cut line is perpendicular to both the segment and the plane's normal. For a segment along
  // (1, 0, 0) and a normal (0, 0, 1), w is (0, -1, 0), so the line runs along Y.
  const TVrkPointRec w = TVrkPointRec::Cross(d, n);
  return TCrossSectionPoints::Create3DLineCSPoints(point - w, point + w, true);
}

// Axis1 follows the segment, Axis2 is the plane's normal exactly as given, without scaling, and
// Axis3 is perpendicular to both. The axes come from the current end points, so they follow
// SetPoint, unlike FLocalAxes.
TLocalAxes TCenterLineSegment3D::CreatePlaneStructureLocalAxes(const TVrkPointRec& p0, const TVrkPointRec& p1,
                                                               const geometry::TVector4d& plane) {
  TLocalAxes axes;
  axes.Axis1 = (p1 - p0).Normalized();
  axes.Axis2 = {plane[0], plane[1], plane[2]};
  axes.Axis3 = TVrkPointRec::Cross(axes.Axis1, axes.Axis2);
  return axes;
}

std::unique_ptr<TBaseCrossSection> TCenterLineSegment3D::ComputeSecondaryCrossSection(const TVrkPointRec& point,
                                                                                      TOffsetDirection offsetDirection,
                                                                                      double radius) {
  // Without a plane the common procedure applies. With one, the section is a line that needs extra
  // settings before its list is built, and it is not subdivided.
  if (!FCrossSectionPlane)
    return TStructuralForcesSegment::ComputeSecondaryCrossSection(point, offsetDirection, radius);
  std::unique_ptr<TBaseCrossSection> section = CreateSecondaryCrossSection(OffsetPoint(point, offsetDirection), radius);
  auto* line = dynamic_cast<TCrossSectionLine*>(section.get());
  if (line != nullptr) {
    line->SetUseOnlyTheClosestBorderPoint(true);
    const TLocalAxes axes = CreatePlaneStructureLocalAxes(FPoints[0], FPoints[1], *FCrossSectionPlane);
    // The factory keeps its own copy of the axes, because the section holds on to it after this
    // method has returned.
    line->SetEvaluatorFactory([axes](ICrossSectionNodeResults& results, model::TSoilElem& soilElem,
                                     bool useSmoothing) -> std::unique_ptr<TCrossSectionEvaluator> {
      return std::make_unique<TCrossSectionEvaluator3DPlaneStructure>(results, soilElem, useSmoothing, axes);
    });
  }
  PrepareSecondaryCrossSection(*section);
  return section;
}

std::unique_ptr<TSampleEvaluator> TCenterLineSegment3D::CreateSampleEvaluator(bool useSmoothing) const {
  if (FCrossSectionPlane) return std::make_unique<TSampleEvaluatorCenterLine3DCrossSection>(FProject, useSmoothing);
  return std::make_unique<TSampleEvaluatorCenterLine3D>(FProject, useSmoothing);
}

// With a plane, the direction depends on the contour type and comes from the end points alone, so
// no cut is computed. Types outside the plane structure forces listed here throw.
TVrkPointRec TCenterLineSegment3D::GetVisualizationNormal(model::TContourType contourType) {
  if (!FCrossSectionPlane) return TStructuralForcesSegment::GetVisualizationNormal(contourType);
  const TLocalAxes axes = CreatePlaneStructureLocalAxes(FPoints[0], FPoints[1], *FCrossSectionPlane);
  switch (contourType) {
    case model::ctPlaneStructureN22:
    case model::ctPlaneStructureQ12: return axes.Axis2;
    case model::ctPlaneStructureN11:
    case model::ctPlaneStructureQ23:
    case model::ctPlaneStructureQ13:
    case model::ctPlaneStructureM11:
    case model::ctPlaneStructureM22:
    case model::ctPlaneStructureM12: return axes.Axis3;
    default:
      throw ECrossSection("Fatal error: contour type not supported: " + std::to_string(static_cast<int>(contourType)));
  }
}

// ---- TStructuralForcesCenterLine --------------------------------------------

TStructuralForcesCenterLine::TStructuralForcesCenterLine(objectmodel::TVrkObjectManager* objectManager)
    : TVrkObservableObject(objectManager),
      FOnInvalidated(std::make_unique<runtime::TMulticastEvent<TInvalidationEvent>>()) {}

// Remembers the center line only by its ID and keeps no reference to it. The segments are made
// separately by GenerateSegments.
TStructuralForcesCenterLine::TStructuralForcesCenterLine(objectmodel::TVrkObjectManager* objectManager,
                                                         const TCenterLine& centerLine)
    : TStructuralForcesCenterLine(objectManager) {
  FCenterLineUniqueID = centerLine.UniqueID();
}

TStructuralForcesCenterLine::~TStructuralForcesCenterLine() {
  // The segments forward into this line's event: they go first.
  FSegments.clear();
}

// Visibility does not affect the results: listeners are told to refresh, but no segment is
// invalidated.
void TStructuralForcesCenterLine::SetIsVisible(bool value) {
  if (value == FIsVisible) return;
  FIsVisible = value;
  FOnInvalidated->Notify()();
}

// A line without segments counts as calculated.
bool TStructuralForcesCenterLine::IsCalculated() const {
  return std::all_of(FSegments.begin(), FSegments.end(), [](const auto& segment) { return segment->IsCalculated(); });
}

// Adds the line's own notifier as a handler of the segment's event, so a change in the segment is
// announced by the line as well. Appending does not raise the event itself.
void TStructuralForcesCenterLine::AppendSegment(std::unique_ptr<TStructuralForcesSegment> segment) {
  segment->OnInvalidated().AddHandler(FOnInvalidated->Notify());
  FSegments.push_back(std::move(segment));
}

// Replaces all segments, either with a single one fitted through all points or with one per pair
// of neighbouring points. Radii start out infinite, so the first computation looks for them.
void TStructuralForcesCenterLine::GenerateSegments(const TCenterLine& centerLine, IStructuralForcesProject* project,
                                                   bool useSmoothing, const std::optional<geometry::TVector4d>& plane,
                                                   const TSoilElemFilter* primaryFilter,
                                                   const TSoilElemFilter* secondaryFilter, bool useEndPointsOnly) {
  FSegments.clear();
  const bool is3D = project->DataModel().Is3D();
  const std::vector<TVrkPointRec> points = centerLine.Points();
  // The hidden setting turns the single fitted segment off, and the line then follows its points
  // even if only end points were asked for.
  if (useEndPointsOnly && !objectmodel::HiddenSettingEnabled("AUTOMATIC_CENTERLINE_NO_SINGLE_SEGMENT")) {
    if (points.size() < 2) return;
    const TLineSegment fitted = FitCenterLineSegment(points);
    const TLocalAxes axes = TCenterLineHelper::EstimateLocalAxes(fitted.StartPoint, fitted.EndPoint, is3D);
    if (is3D)
      AppendSegment(std::make_unique<TCenterLineSegment3D>(project, useSmoothing, plane, primaryFilter, secondaryFilter,
                                                           fitted.StartPoint, fitted.EndPoint, true, axes, kInfinity,
                                                           kInfinity));
    else
      AppendSegment(std::make_unique<TCenterLineSegment2D>(project, useSmoothing, primaryFilter, secondaryFilter,
                                                           fitted.StartPoint, fitted.EndPoint, axes, kInfinity,
                                                           kInfinity));
    return;
  }
  const TLocalAxesList& axesList = centerLine.LocalAxes();
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    // Coinciding neighbours are skipped, as a piece without length has no direction. Axes are
    // looked up by point index, so skipping does not shift them: if points 1 and 2 of 0 to 3
    // coincide, the pieces 0-1 and 2-3 use axes 0 and 2.
    if (geometry::SameValue(TVrkPointRec::Distance(points[i], points[i + 1]), 0, 1e-12)) continue;
    const TLocalAxes axes = i < axesList.size() ? axesList[i] : TLocalAxes{};
    if (is3D)
      AppendSegment(std::make_unique<TCenterLineSegment3D>(project, useSmoothing, plane, primaryFilter, secondaryFilter,
                                                           points[i], points[i + 1], false, axes, kInfinity,
                                                           kInfinity));
    else
      AppendSegment(std::make_unique<TCenterLineSegment2D>(project, useSmoothing, primaryFilter, secondaryFilter,
                                                           points[i], points[i + 1], axes, kInfinity, kInfinity));
  }
}

// Segments are cloned, so the copy has the same geometry but computes its own results. From a
// source of another class only the base part is taken.
void TStructuralForcesCenterLine::AssignContents(const objectmodel::TVrkObject& source) {
  TVrkObservableObject::AssignContents(source);
  const auto* other = dynamic_cast<const TStructuralForcesCenterLine*>(&source);
  if (other == nullptr) return;
  FCenterLineUniqueID = other->FCenterLineUniqueID;
  FSegments.clear();
  for (const std::unique_ptr<TStructuralForcesSegment>& segment : other->FSegments) AppendSegment(segment->Clone());
}

objectmodel::TVrkOwned<TStructuralForcesCenterLine> TStructuralForcesCenterLine::Clone() const {
  // Created through the class type, so a derived line yields a derived copy. The first owner holds
  // the object while Assign runs and frees it if that throws; ownership is handed over only
  // afterwards.
  objectmodel::TVrkOwned<objectmodel::TVrkObject> object = ClassType().Create(GetObjectManager());
  auto* clone = objectmodel::CheckedCast<TStructuralForcesCenterLine>(object.get());
  clone->Assign(*this);
  object.release();
  return objectmodel::TVrkOwned<TStructuralForcesCenterLine>(clone);
}

void TStructuralForcesCenterLine::SaveToXML(pugi::xml_node parent) const {
  pugi::xml_node node = parent.append_child("CenterLine");
  node.append_attribute("CenterLineUID").set_value(FCenterLineUniqueID.AsText().c_str());
  pugi::xml_node segments = node.append_child("CenterLineSegments");
  for (const std::unique_ptr<TStructuralForcesSegment>& segment : FSegments) segment->SaveToXML(segments);
}

void TStructuralForcesCenterLine::LoadFromXML(const pugi::xml_node& node, IStructuralForcesProject* project,
                                              bool useSmoothing) {
  if (const pugi::xml_attribute uid = node.attribute("CenterLineUID")) {
    try {
      FCenterLineUniqueID = objectmodel::TUniqueID::FromText(uid.value());
    } catch (const std::exception&) {
      FCenterLineUniqueID = {};
    }
  }
  const pugi::xml_node segments = node.child("CenterLineSegments");
  if (!segments) return;
  // Without a project the dimension is unknown and the segments are made as 2D ones.
  const bool is3D = project != nullptr && project->DataModel().Is3D();
  for (const pugi::xml_node& child : segments.children("CenterLineSegment")) {
    std::unique_ptr<TStructuralForcesSegment> segment;
    if (is3D)
      segment = std::make_unique<TCenterLineSegment3D>(project, useSmoothing, std::nullopt, nullptr, nullptr);
    else
      segment = std::make_unique<TCenterLineSegment2D>(project, useSmoothing, nullptr, nullptr);
    // Loaded before it is appended, so the Invalidate at the end of the segment's load does not
    // yet reach this line's listeners. Loaded segments are added to those already present.
    segment->LoadFromXML(child);
    AppendSegment(std::move(segment));
  }
}

// ---- TStructuralForcesCenterLinesList -----------------------------------------

TStructuralForcesCenterLinesList::TStructuralForcesCenterLinesList(bool ownsObjects)
    : FOwnsObjects(ownsObjects),
      FOnDeleted(std::make_unique<runtime::TMulticastEvent<TStructuralForcesCenterLineEvent>>()),
      FOnAdded(std::make_unique<runtime::TMulticastEvent<TStructuralForcesCenterLineEvent>>()) {}

// Clear goes through Remove, so listeners still hear of each line while the list and its events
// exist.
TStructuralForcesCenterLinesList::~TStructuralForcesCenterLinesList() { Clear(); }

int TStructuralForcesCenterLinesList::IndexOf(const TStructuralForcesCenterLine* line) const {
  const auto found = std::find(FItems.begin(), FItems.end(), line);
  return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

// An owning list takes over the line, which must then be added only once, since it is freed on
// removal. Listeners are called with the line already in the list.
int TStructuralForcesCenterLinesList::Add(TStructuralForcesCenterLine* line) {
  FItems.push_back(line);
  FOnAdded->Notify()(line);
  return Count() - 1;
}

// The order matters: the line leaves the list first, listeners then get a pointer that is still
// valid, and only after that does an owning list free it. A line not in the list is ignored.
void TStructuralForcesCenterLinesList::Remove(TStructuralForcesCenterLine* line) {
  const int index = IndexOf(line);
  if (index < 0) return;
  FItems.erase(FItems.begin() + index);
  FOnDeleted->Notify()(line);
  if (FOwnsObjects) objectmodel::TVrkOwned<TStructuralForcesCenterLine> free(line);
}

// Takes a line out without freeing it and without raising the deleted event; the caller owns it if
// the list did. Returns null when the line is not in the list.
TStructuralForcesCenterLine* TStructuralForcesCenterLinesList::Extract(TStructuralForcesCenterLine* line) {
  const int index = IndexOf(line);
  if (index < 0) return nullptr;
  FItems.erase(FItems.begin() + index);
  return line;
}

void TStructuralForcesCenterLinesList::Clear() {
  while (!FItems.empty()) Remove(FItems.back());
}

std::unique_ptr<TStructuralForcesCenterLinesList> TStructuralForcesCenterLinesList::Clone() const {
  // The copy owns its lines even if this list does not, because Assign fills it with new objects
  // that nobody else would free.
  auto list = std::make_unique<TStructuralForcesCenterLinesList>(true);
  list->Assign(*this);
  return list;
}

void TStructuralForcesCenterLinesList::Assign(const TStructuralForcesCenterLinesList& source) {
  Clear();
  for (const TStructuralForcesCenterLine* line : source.FItems) Add(line->Clone().release());
}

// Marks the walk as in progress for as long as visitors run, and clears the mark also when one
// throws. CalcMinMax checks it so as not to start a second calculation from inside the first.
// Visitors must not add or remove lines or segments, as that would break the loops here.
void TStructuralForcesCenterLinesList::WalkSegments(const TCenterLineSegmentVisitor& visitor) {
  FIsSegmentWalkInProgress = true;
  const TSegmentScopeExit done([this] { FIsSegmentWalkInProgress = false; });
  for (TStructuralForcesCenterLine* line : FItems)
    for (const std::unique_ptr<TStructuralForcesSegment>& segment : line->Segments()) visitor(*segment);
}

void TStructuralForcesCenterLinesList::CalculateCenterlines() {
  // Called for its side effect: GetCrossSection computes whatever is out of date in the segment.
  WalkSegments([](TStructuralForcesSegment& segment) { segment.GetCrossSection(); });
}

// Gives the range of all finite point values, computing first if needed: 3, -1 and NaN give -1 to
// 3. On false, for an empty list or during a walk with results still outstanding, neither output
// is touched.
bool TStructuralForcesCenterLinesList::CalcMinMax(double& minValue, double& maxValue) {
  if (FItems.empty()) return false;
  const bool allCalculated =
      std::all_of(FItems.begin(), FItems.end(), [](const TStructuralForcesCenterLine* l) { return l->IsCalculated(); });
  if (!allCalculated) {
    // A caller may ask for the range while segments are being calculated, for instance from an
    // invalidation handler. It gets no answer then, where calculating would start a nested walk.
    if (FIsSegmentWalkInProgress) return false;
    CalculateCenterlines();
  }
  // The start values are reversed extremes, so the first finite value replaces both. Starting from
  // 0 would wrongly pull the range to 0 when all values are, say, between 5 and 9.
  double lo = std::numeric_limits<double>::max();
  double hi = -std::numeric_limits<double>::max();
  for (TStructuralForcesCenterLine* line : FItems)
    for (const std::unique_ptr<TStructuralForcesSegment>& segment : line->Segments()) {
      const TBaseCrossSection* section = segment->CrossSectionIfAny();
      if (section == nullptr) continue;
      for (const std::unique_ptr<TCrossSectionSoilElem>& polygon : section->CrossSectionSoilElemList().Items())
        for (const TCrossSectionSoilElemPoint& point : polygon->Points()) {
          if (point.ValueCount() == 0) continue;
          // A point whose cut found nothing to integrate may hold NaN; it
          // must not decide the legend's range.
          const double value = point.GetValue(0);
          if (!std::isfinite(value)) continue;
          lo = std::min(lo, value);
          hi = std::max(hi, value);
        }
    }
  minValue = lo;
  maxValue = hi;
  return true;
}

void TStructuralForcesCenterLinesList::SaveToXML(pugi::xml_node parent) const {
  pugi::xml_node node = parent.append_child("CenterLines");
  for (const TStructuralForcesCenterLine* line : FItems) line->SaveToXML(node);
}

// Adds the loaded lines to those already present. A missing node changes nothing.
void TStructuralForcesCenterLinesList::LoadFromXML(const pugi::xml_node& parent,
                                                   objectmodel::TVrkObjectManager* objectManager,
                                                   IStructuralForcesProject* project, bool useSmoothing) {
  const pugi::xml_node node = parent.child("CenterLines");
  if (!node) return;
  for (const pugi::xml_node& child : node.children("CenterLine")) {
    objectmodel::TVrkOwned<TStructuralForcesCenterLine> line =
        objectmodel::VrkNew<TStructuralForcesCenterLine>(objectManager);
    // The line is filled before it is added, so listeners to the added event see it complete.
    // Until release hands it to the list, the local owner frees it if loading throws.
    line->LoadFromXML(child, project, useSmoothing);
    Add(line.release());
  }
}

}  // namespace vrk::results
