#pragma once
// Centre-line definitions written by other programs beside a project.
//
// The project's cylinder definitions (the file "<project>.centerlines" of
// the data folder, or of the working folder when it holds one) are a list
// of TSFCenterLineCylindricalObject in the JSON form of the hierarchic
// storage (objectmodel/storage/json_storage.h): each entry a straight
// cylinder (origin, end point, three axes, in model coordinates) of the
// volume whose entity identity is SourceID:
//   {"__name": "list", "__value": [
//     {"__name": "SFCenterLineCylindricalObject", "__attr": {"id": "{...}"},
//      "__value": [{"__name": "SourceName", "__value": "Pile 1"},
//                  {"__name": "SourceID", "__value": "{...}"},
//                  {"__name": "CylOriginX", "__value": 5.3}, ...]}]}
// All fifteen numbers ("CylOriginX" .. "CylAxis3Z") must be there; the
// numbers may be JSON numbers or number texts, finite ones ("NaN" and
// "INF" are refused), no axis may be without length and the end point
// must not be the origin: each such fault is named with its entry, the line
// of the file and the value as it stands there.

#include <memory>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/storage/simple_value_persisters.h"
#include "objectmodel/unique_id.h"
#include "results/crosssections/cross_section_evaluator.h"

namespace vrk::objectmodel {
class THPReadErrorList;
}

namespace vrk::results {

// The base of centre-line definition objects.
class TSFCenterLineDataObject : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TSFCenterLineDataObject, .typeName = "SFCenterLineDataObject")
 public:
  explicit TSFCenterLineDataObject(objectmodel::TVrkObjectManager* objectManager)
      : TVrkObservableObject(objectManager) {}
};

class TSFCenterLineCylindricalObject : public TSFCenterLineDataObject {
  VRK_CLASS(TSFCenterLineCylindricalObject, .typeName = "SFCenterLineCylindricalObject")
 public:
  explicit TSFCenterLineCylindricalObject(objectmodel::TVrkObjectManager* objectManager)
      : TSFCenterLineDataObject(objectManager) {}

  const objectmodel::TUniqueID& SourceID() const { return FSourceID; }
  void SetSourceID(const objectmodel::TUniqueID& value) { FSourceID = value; }
  // The storage form of SourceID (its persister reads and writes it).
  objectmodel::TSVOUniqueID& SourceIDStore() { return FSourceIDStore; }

  std::string SourceName() const;
  void SetSourceName(const std::string& value);
  // Each vector reads and writes its three number properties.
  geometry::TVrkPointRec Origin() const { return Vector(0); }
  geometry::TVrkPointRec EndPoint() const { return Vector(1); }
  geometry::TVrkPointRec Axis1() const { return Vector(2); }
  geometry::TVrkPointRec Axis2() const { return Vector(3); }
  geometry::TVrkPointRec Axis3() const { return Vector(4); }
  void SetOrigin(const geometry::TVrkPointRec& value) { SetVector(0, value); }
  void SetEndPoint(const geometry::TVrkPointRec& value) { SetVector(1, value); }
  void SetAxis1(const geometry::TVrkPointRec& value) { SetVector(2, value); }
  void SetAxis2(const geometry::TVrkPointRec& value) { SetVector(3, value); }
  void SetAxis3(const geometry::TVrkPointRec& value) { SetVector(4, value); }
  // (Axis1, Axis2, Axis3).
  TLocalAxes LocalAxes() const { return {Axis1(), Axis2(), Axis3()}; }

  static inline const objectmodel::TProperty<objectmodel::TIPText> SourceNameProperty{"SourceName"};
  static inline const objectmodel::TNumberProperty<> CylOriginX{"CylOriginX"};
  static inline const objectmodel::TNumberProperty<> CylOriginY{"CylOriginY"};
  static inline const objectmodel::TNumberProperty<> CylOriginZ{"CylOriginZ"};
  static inline const objectmodel::TNumberProperty<> CylEndPointX{"CylEndPointX"};
  static inline const objectmodel::TNumberProperty<> CylEndPointY{"CylEndPointY"};
  static inline const objectmodel::TNumberProperty<> CylEndPointZ{"CylEndPointZ"};
  static inline const objectmodel::TNumberProperty<> CylAxis1X{"CylAxis1X"};
  static inline const objectmodel::TNumberProperty<> CylAxis1Y{"CylAxis1Y"};
  static inline const objectmodel::TNumberProperty<> CylAxis1Z{"CylAxis1Z"};
  static inline const objectmodel::TNumberProperty<> CylAxis2X{"CylAxis2X"};
  static inline const objectmodel::TNumberProperty<> CylAxis2Y{"CylAxis2Y"};
  static inline const objectmodel::TNumberProperty<> CylAxis2Z{"CylAxis2Z"};
  static inline const objectmodel::TNumberProperty<> CylAxis3X{"CylAxis3X"};
  static inline const objectmodel::TNumberProperty<> CylAxis3Y{"CylAxis3Y"};
  static inline const objectmodel::TNumberProperty<> CylAxis3Z{"CylAxis3Z"};
  VRK_PROPERTIES(SourceNameProperty, CylOriginX, CylOriginY, CylOriginZ, CylEndPointX, CylEndPointY, CylEndPointZ,
                 CylAxis1X, CylAxis1Y, CylAxis1Z, CylAxis2X, CylAxis2Y, CylAxis2Z, CylAxis3X, CylAxis3Y, CylAxis3Z)

 private:
  geometry::TVrkPointRec Vector(int index) const;
  void SetVector(int index, const geometry::TVrkPointRec& value);

  objectmodel::TUniqueID FSourceID{};
  objectmodel::TSVOUniqueID FSourceIDStore{&FSourceID};
};

// What reading the project's cylinder definitions gave.
struct TCylinderDefinitions {
  // The cylinders in file order; empty when the file could not be used.
  std::vector<objectmodel::TVrkOwned<TSFCenterLineCylindricalObject>> Cylinders;
  // Why the file could not be used: one line per problem of the read
  // (missing numbers, unknown entries, a file that is no JSON text); empty
  // when it was read cleanly.
  std::string Errors;
  // False when there was no file to read.
  bool FileFound = false;
};

// Reads "fileName" (empty: there is none). Any problem of the read discards
// the whole file and is named in Errors (running out of memory as such);
// nothing is raised.
TCylinderDefinitions ReadCylinderDefinitions(const std::string& fileName);

// Registers (and removes) the class and the persister that writes the
// observable part and SourceID (the results unit does at start).
void RegisterCenterLineDefinitionClasses();
void UnregisterCenterLineDefinitionClasses();

}  // namespace vrk::results
