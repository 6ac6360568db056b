#include "model/elements/observable_point.h"

#include <mutex>

#include "objectmodel/class_registry.h"
#include "objectmodel/property_kinds.h"

namespace vrk::model {

using objectmodel::TIPDouble;

VRK_IMPLEMENT_CLASS(TVrkObservablePoint, objectmodel::TVrkObservableObject)

namespace {

void DeclareProperties() {
  static std::once_flag declared;
  std::call_once(declared, [] {
    TVrkObservablePoint::StaticClass().SetDeclareStep(
        [](objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
          list.Add("x", TIPDouble::StaticClass(), {}, "");
          list.Add("y", TIPDouble::StaticClass(), {}, "");
          list.Add("z", TIPDouble::StaticClass(), {}, "");
        });
  });
}

bool registered = false;

TIPDouble& Coordinate(const TVrkObservablePoint& point, const char* name) {
  return *objectmodel::CheckedCast<TIPDouble>(point.GetIntrinsicPropertyByName(name));
}

}  // namespace

TVrkObservablePoint::TVrkObservablePoint(objectmodel::TVrkObjectManager* objectManager)
    : TVrkObservableObject((DeclareProperties(), objectManager)) {}

geometry::TVrkPointRec TVrkObservablePoint::Value() const {
  return {Coordinate(*this, "x").Value(), Coordinate(*this, "y").Value(),
          Coordinate(*this, "z").Value()};
}

void TVrkObservablePoint::SetValue(const geometry::TVrkPointRec& value) {
  objectmodel::InUndoSnapshot(*this, "Set " + GetName() + " to " + value.AsString(), [&] {
    Coordinate(*this, "x").SetValue(value.X);
    Coordinate(*this, "y").SetValue(value.Y);
    Coordinate(*this, "z").SetValue(value.Z);
  });
}

void RegisterObservablePoint() {
  DeclareProperties();
  if (registered) return;
  objectmodel::TVrkObjectClassRegistry().RegisterClass(TVrkObservablePoint::StaticClass());
  registered = true;
}

void UnregisterObservablePoint() {
  if (!registered) return;
  objectmodel::TVrkObjectClassRegistry().UnregisterClass(TVrkObservablePoint::StaticClass());
  registered = false;
}

}  // namespace vrk::model
