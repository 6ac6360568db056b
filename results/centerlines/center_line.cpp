/*
 * Keeps a centre line's points as observable objects in a list that the line owns, and reports
 * changes through events. Construction and assignment both build new points: each is made under
 * the list's object manager, given its value and then handed to the list. Reading and writing
 * coordinates goes through the observable point at the given index. The list of centre lines adds
 * its own events on top of the base list's handling and looks lines up by identity.
 */
#include "results/centerlines/center_line.h"

#include "model/elements/observable_point.h"
#include "objectmodel/errors.h"
#include "runtime/errors.h"

namespace vrk::results {

using geometry::TVrkPointRec;

void RegisterCenterLineTypeNames() {
  using TNames = model::TIPEnumerationFromProperty<TCenterLineType>;
  if (!model::TypeInfoRegisters::HasEnumerationNames(model::TEnumerationTypeName<TCenterLineType>::kValue))
    TNames::RegisterNames({"Manual", "Automatic"}, 1);
}

TCenterLine::TCenterLine(objectmodel::TVrkObjectManager* objectManager)
    : TVrkObservableObject(objectManager),
      FObservablePoints(objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(objectManager, true)),
      FOnInvalidated(std::make_unique<runtime::TMulticastEvent<TCenterLineEvent>>()) {}

// Delegates first, so that the point list and the event exist before the body fills the list.
TCenterLine::TCenterLine(objectmodel::TVrkObjectManager* objectManager, TCenterLineType type,
                         const std::vector<TVrkPointRec>& points, const TLocalAxesList& localAxes)
    : TCenterLine(objectManager) {
  FCenterLineType = type;
  FLocalAxes = localAxes;
  for (const TVrkPointRec& point : points) {
    objectmodel::TVrkOwned<model::TVrkObservablePoint> observable =
        objectmodel::VrkNew<model::TVrkObservablePoint>(FObservablePoints->GetObjectManager());
    observable->SetValue(point);
    // The list owns its items, so release() hands the point over; keeping this owner as well would
    // give the point two.
    FObservablePoints->Add(observable.release());
  }
}

TCenterLine::~TCenterLine() = default;

TVrkPointRec TCenterLine::GetPoint(int index) const {
  return objectmodel::CheckedCast<model::TVrkObservablePoint>(FObservablePoints->GetItem(index))->Value();
}

void TCenterLine::SetPoint(int index, const TVrkPointRec& point) {
  objectmodel::CheckedCast<model::TVrkObservablePoint>(FObservablePoints->GetItem(index))->SetValue(point);
}

std::vector<TVrkPointRec> TCenterLine::Points() const {
  std::vector<TVrkPointRec> points;
  points.reserve(static_cast<std::size_t>(Count()));
  for (int i = 0; i < Count(); ++i) points.push_back(GetPoint(i));
  return points;
}

void TCenterLine::SetIsVisible(bool value) {
  if (value == FIsVisible) return;
  FIsVisible = value;
  // Raised after the value is stored, so a handler that reads IsVisible() gets the new state.
  FOnInvalidated->Notify()(this);
}

objectmodel::TVrkOwned<TCenterLine> TCenterLine::CreateClone() const {
  objectmodel::TVrkOwned<objectmodel::TVrkObject> object = ClassType().Create(GetObjectManager());
  auto* clone = objectmodel::CheckedCast<TCenterLine>(object.get());
  clone->Assign(*this);
  // The untyped owner is kept through the cast and Assign, so an exception there frees the new
  // object; only then does ownership move to the typed owner.
  object.release();
  return objectmodel::TVrkOwned<TCenterLine>(clone);
}

void TCenterLine::AssignContents(const objectmodel::TVrkObject& source) {
  TVrkObservableObject::AssignContents(source);
  const auto* other = dynamic_cast<const TCenterLine*>(&source);
  // A source of another class contributes only what the base class took from it.
  if (other == nullptr) return;
  FLocalAxes = other->FLocalAxes;
  // Fresh points with the source's values: the source keeps its own.
  FObservablePoints->Clear();
  for (int i = 0; i < other->Count(); ++i) {
    objectmodel::TVrkOwned<model::TVrkObservablePoint> point =
        objectmodel::VrkNew<model::TVrkObservablePoint>(FObservablePoints->GetObjectManager());
    point->SetValue(other->GetPoint(i));
    FObservablePoints->Add(point.release());
  }
  FCenterLineType = other->FCenterLineType;
}

TObservableCenterLines::TObservableCenterLines(objectmodel::TVrkObjectManager* objectManager, bool ownsObjects,
                                               bool is3D)
    : TVrkObservableObjectList(objectManager, ownsObjects),
      FOnCenterLineAdded(std::make_unique<runtime::TMulticastEvent<TCenterLinesEvent>>()),
      FOnCenterLineDeleted(std::make_unique<runtime::TMulticastEvent<TCenterLinesEvent>>()),
      FIs3D(is3D) {}

TObservableCenterLines::~TObservableCenterLines() = default;

TCenterLine* TObservableCenterLines::GetCenterLine(const objectmodel::TUniqueID& id) const {
  return CenterLine(IndexOfID(id));
}

TCenterLine* TObservableCenterLines::FindCenterLine(const objectmodel::TUniqueID& id) const {
  // An empty identity counts as absent without a lookup.
  const int index = id.IsEmpty() ? -1 : IndexOfID(id);
  return index < 0 ? nullptr : CenterLine(index);
}

void TObservableCenterLines::ItemAdded(objectmodel::TVrkObject* item) {
  TVrkObservableObjectList::ItemAdded(item);
  // Items that are not centre lines are listed without this event.
  if (auto* line = dynamic_cast<TCenterLine*>(item)) FOnCenterLineAdded->Notify()(line);
}

void TObservableCenterLines::ItemRemoved(objectmodel::TVrkObject* item) {
  TVrkObservableObjectList::ItemRemoved(item);
  // The cast reads the item after the base call, so the item must still exist at this point.
  if (auto* line = dynamic_cast<TCenterLine*>(item)) FOnCenterLineDeleted->Notify()(line);
}

}  // namespace vrk::results
