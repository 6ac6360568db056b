#pragma once
// The curve points of an opened project as observable objects: TCurvePoint,
// one point (node, stress point or material point of the soil or of a
// structure) that can be named, shown in property views, stored and
// addressed by commands; TCurvePoints ("CurvePoints"), the six lists of a
// project (nodes, stress points, material points, each chosen before the
// calculation and after it), with look-up, the structure-point picking and
// a changed event.
//
// A curve point holds its own copy of the model::TNodeStressPoint it stands
// for (the project's point lists change under it as the selection changes;
// a copy never dangles), referring to the data model's nodes and stress
// points, which outlive it. Its identification is the text stored for
// it, or else "<type caption> <number>" (Node 12); a point chosen before
// the calculation shows " *" after it in captions. A point made without a
// usable name gets the first free "CN_<k>" (nodes), "CS_<k>" (stress
// points) or "CM_<k>" (material points) that is not among the data model's
// reserved names (those the curve files use). A name read that the point
// cannot take as its object name (a blank in it, taken by another object)
// is kept: the point shows it while it has no identification of its own,
// and the files are written with it as it was read, until the point is
// renamed. A GUID read that is
// malformed, or already held by another object, is replaced by a new one.
//
// Main thread (and the project-loading task while the points are made).

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/mesh/curve_points.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/observer.h"
#include "objectmodel/property_keys.h"

namespace vrk::results {
class TDataModel;
}
namespace vrk::model {
class TStructure;
}

namespace vrk::curves {

// nsmNone, nsmPreCalc, nsmPostCalc, nsmPostCalcStructures: how the result
// views pick points (the origin of the points they pick).
enum TNodeSelectionMode : std::uint8_t { nsmNone = 0, nsmPreCalc = 1, nsmPostCalc = 2, nsmPostCalcStructures = 3 };
// nsmPreCalc: before the calculation; the two post modes: after it;
// nsmNone raises ECurvesError "Invalid TNodeSelectionMode: %d".
model::TCurvePointCalcOrigin NodeSelectionModeToCalcOrigin(TNodeSelectionMode mode);

// "Node", "Stress point", "Material point"; "Precalc", "Postcalc".
std::string CurvePointTypeCaption(model::TCurvePointType type);
std::string CurvePointCalcOriginCaption(model::TCurvePointCalcOrigin origin);

class TCurvePoint : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TCurvePoint, .typeName = "CurvePoint")
 public:
  explicit TCurvePoint(objectmodel::TVrkObjectManager* objectManager);
  // The full constructor: the point, its origin and the texts read for it
  // (any may be empty).
  TCurvePoint(objectmodel::TVrkObjectManager* objectManager, const std::set<std::string>& reservedObjectNames,
              bool is3D, model::TCurvePointCalcOrigin origin, const model::TNodeStressPoint* point,
              const std::string& identification, const std::string& name, const std::string& uniqueID);
  ~TCurvePoint() override;

  const model::TNodeStressPoint* NodeStressPoint() const { return FPoint.get(); }
  model::TCurvePointCalcOrigin Origin() const { return FOrigin; }
  model::TCurvePointType PointType() const;
  std::int32_t Number() const;
  double X() const;
  double Y() const;
  double Z() const;
  bool Is3D() const { return FIs3D; }
  // The stored text, or the default "<type> <number>".
  std::string GetIdentification() const;
  std::string StoredIdentification() const { return FIdentification; }
  void SetIdentification(const std::string& value);
  std::string DefaultCurvePointIdentification() const;
  // The name the point files hold for the point: the name read when the
  // object could not take it (and has not been renamed since), else the
  // object's name.
  std::string StoredName() const;
  // The entity the point lies in (a cluster, a structure), shown as
  // "DataFrom"; null until set.
  objectmodel::TVrkObject* DataFrom() const { return FDataFrom; }
  void SetDataFrom(objectmodel::TVrkObject* value) { FDataFrom = value; }
  // A rigid body's point takes the name of the entity it belongs to.
  void SetRigidBodyProperties();

  static std::string GenerateCurvePointName(objectmodel::TVrkObjectManager* manager,
                                            const std::set<std::string>& reservedObjectNames,
                                            model::TCurvePointType type);

  static const objectmodel::TDerivedTextProperty Identification;
  static const objectmodel::TAccessorProperty<TCurvePoint, objectmodel::TIPDouble, double> XProperty;
  static const objectmodel::TAccessorProperty<TCurvePoint, objectmodel::TIPDouble, double> YProperty;
  static const objectmodel::TAccessorProperty<TCurvePoint, objectmodel::TIPDouble, double> ZProperty;
  static const objectmodel::TAccessorProperty<TCurvePoint, objectmodel::TIPVrkObject, objectmodel::TVrkObject*>
      DataFromProperty;
  static const objectmodel::TDerivedEnumerationProperty<> PointTypeProperty;
  static const objectmodel::TAccessorProperty<TCurvePoint, objectmodel::TIPInteger, int> NumberProperty;
  static const objectmodel::TDerivedEnumerationProperty<> OriginProperty;
  VRK_PROPERTIES(Identification, XProperty, YProperty, ZProperty, DataFromProperty, PointTypeProperty, NumberProperty,
                 OriginProperty)

 protected:
  void InitializeNewObject() override;

 private:
  std::unique_ptr<model::TNodeStressPoint> FPoint;
  model::TCurvePointCalcOrigin FOrigin = model::cpcoPostCalc;
  bool FIs3D = true;
  std::string FIdentification;
  objectmodel::TVrkObject* FDataFrom = nullptr;
  // Kept from construction until the object is named.
  std::string FPendingName;
  // The name read that the object could not take, and the name it was
  // given instead; both empty when it took the name read.
  std::string FNameAsRead;
  std::string FGeneratedName;
  const std::set<std::string>* FReservedNames = nullptr;
};

inline const objectmodel::TDerivedTextProperty TCurvePoint::Identification{
    "Identification",
    {.caption = "Identification"},
    [](const objectmodel::TVrkIntrinsicProperty& p) {
      return p.Owner() != nullptr ? static_cast<const TCurvePoint*>(p.Owner())->GetIdentification() : std::string();
    },
    [](objectmodel::TVrkIntrinsicProperty& p, const std::string& value) {
      if (p.Owner() != nullptr) static_cast<TCurvePoint*>(p.Owner())->SetIdentification(value);
    }};
inline const objectmodel::TAccessorProperty<TCurvePoint, objectmodel::TIPDouble, double> TCurvePoint::XProperty{
    "x", {.caption = "x", .readOnly = true}, [](const TCurvePoint& p) { return p.X(); }};
inline const objectmodel::TAccessorProperty<TCurvePoint, objectmodel::TIPDouble, double> TCurvePoint::YProperty{
    "y", {.caption = "y", .readOnly = true}, [](const TCurvePoint& p) { return p.Y(); }};
inline const objectmodel::TAccessorProperty<TCurvePoint, objectmodel::TIPDouble, double> TCurvePoint::ZProperty{
    "z", {.caption = "z", .readOnly = true}, [](const TCurvePoint& p) { return p.Z(); }};
inline const objectmodel::TAccessorProperty<TCurvePoint, objectmodel::TIPVrkObject, objectmodel::TVrkObject*>
    TCurvePoint::DataFromProperty{"DataFrom",
                                  {.caption = "DataFrom",
                                   .readOnly = true,
                                   .objectClass = &objectmodel::TVrkObject::StaticClass,
                                   .allowSubclass = true},
                                  [](const TCurvePoint& p) { return p.DataFrom(); }};
inline const objectmodel::TDerivedEnumerationProperty<> TCurvePoint::PointTypeProperty{
    "PointType",
    {.texts = {"Node", "Stress point", "Material point"}, .caption = "PointType", .readOnly = true},
    [](const objectmodel::TVrkIntrinsicProperty& p) {
      return p.Owner() != nullptr ? static_cast<std::int32_t>(static_cast<const TCurvePoint*>(p.Owner())->PointType())
                                  : -1;
    }};
inline const objectmodel::TAccessorProperty<TCurvePoint, objectmodel::TIPInteger, int> TCurvePoint::NumberProperty{
    "Number", {.caption = "Number", .readOnly = true}, [](const TCurvePoint& p) {
      return static_cast<int>(p.Number());
    }};
inline const objectmodel::TDerivedEnumerationProperty<> TCurvePoint::OriginProperty{
    "Origin",
    {.texts = {"Precalc", "Postcalc"}, .caption = "Origin", .readOnly = true},
    [](const objectmodel::TVrkIntrinsicProperty& p) {
      return p.Owner() != nullptr ? static_cast<std::int32_t>(static_cast<const TCurvePoint*>(p.Owner())->Origin())
                                  : -1;
    }};

// The caption of a point: its identification, with " *" for a point chosen
// before the calculation.
std::string GetCurvePointCaption(const TCurvePoint& point);
// The caption with the rich-text mark-up characters escaped.
std::string CurvePointDisplayName(const TCurvePoint& point);
// "<caption> <data from>" when known, then the coordinates, "(x; y; z)" in
// 3D and "(x; y)" in 2D, three decimals in the user's number format.
std::string CurvePointDisplayText(const TCurvePoint& point);

class TCurvePoints : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TCurvePoints, .typeName = "CurvePoints")
 public:
  explicit TCurvePoints(objectmodel::TVrkObjectManager* objectManager);
  TCurvePoints(objectmodel::TVrkObjectManager* objectManager, results::TDataModel* dataModel);
  ~TCurvePoints() override;

  // Raises ECurvesError "Invalid curve point type: %d." for another type.
  objectmodel::TVrkObservableObjectList& GetPoints(model::TCurvePointType type,
                                                   model::TCurvePointCalcOrigin origin) const;
  // The point of the list of that kind and origin denoting the same point
  // (TNodeStressPoint::IsEqualTo); null when none.
  TCurvePoint* GetPoint(const model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin) const;
  TCurvePoint* AddPoint(const model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin,
                        const std::string& identification = {}, const std::string& name = {},
                        const std::string& uniqueID = {});
  // Every curve point of a kind and origin, in list order.
  std::vector<TCurvePoint*> Points(model::TCurvePointType type, model::TCurvePointCalcOrigin origin) const;
  bool Is3D() const;
  results::TDataModel* DataModel() const { return FDataModel; }

  // The points of kind "type" picked at "coord" when looking along
  // "direction" (zero when there is no viewing direction; see
  // curve_point_picking.h): of the 50 points nearest to "coord" (structure
  // points too after the calculation when "clusterID" is -1) those not
  // behind an interface, then the nearest of the kind. A stress point or
  // material point is the first of its kind in the cluster; a node comes
  // with the other nodes at its position in the cluster, unless the
  // direction tells which of them lies on the near side of an interface.
  // Cluster -1 takes every cluster. Never null, empty when nothing
  // qualifies (and without a data model). Another type raises ECurvesError
  // "Invalid TCurvePointType enum value.". The caller owns the list.
  std::unique_ptr<model::TNodeStressPointList> FindPoint(model::TCurvePointCalcOrigin origin,
                                                         model::TCurvePointType type,
                                                         const geometry::TVrkPointRec& coord,
                                                         const geometry::TVrkPointRec& direction,
                                                         std::int32_t clusterID) const;

  // The nodes or stress points of the structures, each once, sorted by
  // distance to "coord": plain points before the calculation, structure
  // points (with the structure's type and number) after it. Material
  // points give nothing; another type raises ECurvesError "Unknown
  // TCurvePointType encountered: %d", nsmNone "Invalid NodeSelectionMode:
  // %d". The caller owns the list.
  std::unique_ptr<model::TNodeStressPointList> FindStructurePoints(model::TCurvePointType type,
                                                                   const geometry::TVrkPointRec& coord,
                                                                   const std::vector<model::TStructure*>& structures,
                                                                   TNodeSelectionMode mode) const;

  // Called after any change of a listed point or of a list (points added
  // or removed).
  std::vector<std::function<void()>> OnCurvePointsChanged;

  static inline const objectmodel::TProperty<objectmodel::TIPVrkObject> NodesProperty{
      "Nodes",
      {.caption = "Nodes", .readOnly = true, .objectClass = &objectmodel::TVrkObservableObjectList::StaticClass}};
  static inline const objectmodel::TProperty<objectmodel::TIPVrkObject> StressPointsProperty{
      "StressPoints",
      {.caption = "Stress points",
       .readOnly = true,
       .objectClass = &objectmodel::TVrkObservableObjectList::StaticClass}};
  VRK_PROPERTIES(NodesProperty, StressPointsProperty)

 protected:
  void InitializeNewObject() override;

 private:
  void NotifyChanged();
  void MakeLists();

  results::TDataModel* FDataModel = nullptr;
  std::unique_ptr<objectmodel::TObserver> FObserver;
  // [type][origin]
  std::array<std::array<objectmodel::TVrkOwned<objectmodel::TVrkObservableObjectList>, 2>, 3> FLists;
};

// Makes the list of "type" of the mode's origin equal to "activePoints" (the
// selection's points): points no longer selected are removed, new ones
// added without texts, in the selection's order. nsmNone does nothing.
// Material points are never added before the calculation (the point files
// have no place for them).
void SyncCurvePoints(TCurvePoints& curvePoints, model::TCurvePointType type, TNodeSelectionMode mode,
                     const std::vector<const model::TNodeStressPoint*>& activePoints);

}  // namespace vrk::curves
