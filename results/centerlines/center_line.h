#pragma once
// The centre lines of a project: TCenterLine, one poly-line through the
// inside of a structure modelled with volume elements (a tunnel lining, a
// pile, a wall), drawn or imported by the user (manual) or detected from
// soil elements (automatic); TObservableCenterLines, the project's list of
// them with added and deleted events; and TCenterLinesInfos, the phase and
// criteria object each automatic centre line was detected with.
//
// Both are observable objects, so commands address, list and set them and
// the centre-lines file stores them. A centre line's intrinsic properties,
// besides those of every observable object: "CenterLineType" (enumeration
// "Manual", "Automatic"), "Visible" (Boolean) and "Points" (the point list,
// an object reference). Its local axes (one record per consecutive point
// pair, entry i for points i and i + 1) are not stored: the manager
// recomputes them whenever a centre line joins the project's list.
//
// The per-view objects that carry segments and force values along a centre
// line (structural_forces.h) refer back to it by its identity.
//
// Used on the user-interface thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/enumeration_from_property.h"
#include "model/definitions/from_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/unique_id.h"
#include "results/crosssections/cross_section_evaluator.h"
#include "runtime/method.h"
#include "runtime/multicast_event.h"

namespace vrk::results {

enum class TCenterLineType : std::uint8_t { cltManual = 0, cltAutomatic = 1 };

}  // namespace vrk::results

namespace vrk::model {
template <>
struct TEnumerationTypeName<results::TCenterLineType> {
  static constexpr const char* kValue = "TCenterLine.TCenterLineType";
};
}  // namespace vrk::model

namespace vrk::results {

class TCenterLine;
using TCenterLineEvent = runtime::TMethod<TCenterLine*>;
using TLocalAxesList = std::vector<TLocalAxes>;

// Registers the display texts "Manual" and "Automatic" of TCenterLineType
// (once; later calls do nothing).
void RegisterCenterLineTypeNames();

class TCenterLine : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TCenterLine, .typeName = "CenterLine")
 public:
  // Manual, visible, no points, no axes.
  explicit TCenterLine(objectmodel::TVrkObjectManager* objectManager);
  // The points become observable points of the point list; the axes are
  // copied.
  TCenterLine(objectmodel::TVrkObjectManager* objectManager, TCenterLineType type,
              const std::vector<geometry::TVrkPointRec>& points, const TLocalAxesList& localAxes);
  ~TCenterLine() override;

  int Count() const { return FObservablePoints->Count(); }
  // Index errors raise runtime::EIndexOutOfBounds.
  geometry::TVrkPointRec GetPoint(int index) const;
  // x, y and z in one undo snapshot.
  void SetPoint(int index, const geometry::TVrkPointRec& point);
  std::vector<geometry::TVrkPointRec> Points() const;
  objectmodel::TVrkObservableObjectList& ObservablePoints() const { return *FObservablePoints; }
  TLocalAxesList& LocalAxes() { return FLocalAxes; }
  const TLocalAxesList& LocalAxes() const { return FLocalAxes; }
  TCenterLineType CenterLineType() const { return FCenterLineType; }
  void SetCenterLineType(TCenterLineType value) { FCenterLineType = value; }
  bool IsVisible() const { return FIsVisible; }
  // An equal value does nothing; another is stored and OnInvalidated
  // raised with this centre line.
  void SetIsVisible(bool value);
  runtime::TMulticastEvent<TCenterLineEvent>& OnInvalidated() { return *FOnInvalidated; }

  // A new centre line of this class under the same object manager, with
  // this one's contents (type, points, axes; visibility is not copied).
  virtual objectmodel::TVrkOwned<TCenterLine> CreateClone() const;
  objectmodel::TVrkOwned<TCenterLine> Clone() const { return CreateClone(); }
  // Axes, points and type from the source.
  void AssignContents(const objectmodel::TVrkObject& source) override;

  static const model::TEnumerationFromProperty<TCenterLine, TCenterLineType> CenterLineTypeProperty;
  static const objectmodel::TAccessorProperty<TCenterLine, model::TIPBooleanFromProperty, bool> VisibleProperty;
  static const objectmodel::TAccessorProperty<TCenterLine, model::TIPVrkObjectFromProperty, objectmodel::TVrkObject*>
      PointsProperty;
  VRK_PROPERTIES(CenterLineTypeProperty, VisibleProperty, PointsProperty)

 private:
  objectmodel::TVrkOwned<objectmodel::TVrkObservableObjectList> FObservablePoints;
  TLocalAxesList FLocalAxes;
  TCenterLineType FCenterLineType = TCenterLineType::cltManual;
  std::unique_ptr<runtime::TMulticastEvent<TCenterLineEvent>> FOnInvalidated;
  bool FIsVisible = true;
};

inline const model::TEnumerationFromProperty<TCenterLine, TCenterLineType> TCenterLine::CenterLineTypeProperty{
    "CenterLineType",
    {},
    [](const TCenterLine& c) { return c.CenterLineType(); },
    [](TCenterLine& c, TCenterLineType value) { c.SetCenterLineType(value); }};
inline const objectmodel::TAccessorProperty<TCenterLine, model::TIPBooleanFromProperty, bool>
    TCenterLine::VisibleProperty{"Visible",
                                 {},
                                 [](const TCenterLine& c) { return c.IsVisible(); },
                                 [](TCenterLine& c, const bool& value) { c.SetIsVisible(value); }};
inline const objectmodel::TAccessorProperty<TCenterLine, model::TIPVrkObjectFromProperty, objectmodel::TVrkObject*>
    TCenterLine::PointsProperty{"Points",
                                {.readOnly = true,
                                 .objectClass = &objectmodel::TVrkObservableObjectList::StaticClass,
                                 .allowSubclass = true,
                                 .member = "ObservablePoints"},
                                [](const TCenterLine& c) -> objectmodel::TVrkObject* { return &c.ObservablePoints(); }};

// The phase ID and criteria object an automatic centre line was detected
// with, by the centre line's identity. Entries are only added or replaced.
struct TCenterLineInfo {
  std::int32_t PhaseID = 0;
  objectmodel::TUniqueID CriteriaID{};
};

class TCenterLinesInfos {
 public:
  bool ContainsCenterLineID(const objectmodel::TUniqueID& centerLineID) const {
    return FInfos.count(centerLineID) != 0;
  }
  // Adds or replaces.
  void SetCenterLineInfo(const objectmodel::TUniqueID& centerLineID, const TCenterLineInfo& info) {
    FInfos[centerLineID] = info;
  }
  // A missing key raises std::out_of_range; test first.
  const TCenterLineInfo& GetInfo(const objectmodel::TUniqueID& centerLineID) const { return FInfos.at(centerLineID); }
  int Count() const { return static_cast<int>(FInfos.size()); }
  void Clear() { FInfos.clear(); }
  auto begin() const { return FInfos.begin(); }
  auto end() const { return FInfos.end(); }

 private:
  std::map<objectmodel::TUniqueID, TCenterLineInfo> FInfos;
};

using TCenterLinesEvent = runtime::TMethod<TCenterLine*>;

class TObservableCenterLines : public objectmodel::TVrkObservableObjectList {
  VRK_CLASS(TObservableCenterLines, .typeName = "ObservableCenterLines")
 public:
  explicit TObservableCenterLines(objectmodel::TVrkObjectManager* objectManager)
      : TObservableCenterLines(objectManager, true, false) {}
  TObservableCenterLines(objectmodel::TVrkObjectManager* objectManager, bool ownsObjects, bool is3D);
  ~TObservableCenterLines() override;

  // The centre line with that identity; absent raises
  // runtime::EIndexOutOfBounds (test with IndexOfID first).
  TCenterLine* GetCenterLine(const objectmodel::TUniqueID& id) const;
  TCenterLine* CenterLine(int index) const { return objectmodel::CheckedCast<TCenterLine>(GetItem(index)); }
  // Null when absent.
  TCenterLine* FindCenterLine(const objectmodel::TUniqueID& id) const;

  runtime::TMulticastEvent<TCenterLinesEvent>& CenterLineAdded() { return *FOnCenterLineAdded; }
  runtime::TMulticastEvent<TCenterLinesEvent>& CenterLineDeleted() { return *FOnCenterLineDeleted; }
  TCenterLinesInfos& CenterLinesInfos() { return FCenterLinesInfos; }
  const TCenterLinesInfos& CenterLinesInfos() const { return FCenterLinesInfos; }
  bool Is3D() const { return FIs3D; }
  void SetIs3D(bool value) { FIs3D = value; }

  void ItemAdded(objectmodel::TVrkObject* item) override;
  void ItemRemoved(objectmodel::TVrkObject* item) override;

 private:
  std::unique_ptr<runtime::TMulticastEvent<TCenterLinesEvent>> FOnCenterLineAdded;
  std::unique_ptr<runtime::TMulticastEvent<TCenterLinesEvent>> FOnCenterLineDeleted;
  TCenterLinesInfos FCenterLinesInfos;
  bool FIs3D = false;
};

}  // namespace vrk::results
