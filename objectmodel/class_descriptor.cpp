#include "objectmodel/class_descriptor.h"

#include <algorithm>

#include "objectmodel/errors.h"
#include "objectmodel/names.h"
#include "objectmodel/vrk_object.h"

namespace vrk::objectmodel {

void TVrkObjectDeleter::operator()(TVrkObject* object) const {
  if (object != nullptr) object->DestroyPermanently();
}

TClassDescriptor::TClassDescriptor(std::string className, const TClassDescriptor* parent, TFactory factory)
    : FClassName(std::move(className)), FParent(parent), FFactory(std::move(factory)) {
  InitialiseTypeName();
}

void TClassDescriptor::InitialiseTypeName() {
  std::string name = FClassName;
  if (!name.empty() && name[0] == 'T') name.erase(0, 1);
  FDefaultTypeName = MakeValidObjectName(name, 1);
}

std::string TClassDescriptor::TypeName() const {
  for (const TClassDescriptor* c = this; c != nullptr; c = c->FParent) {
    if (c->FHasExplicitTypeName) return c->FExplicitTypeName;
  }
  return FDefaultTypeName;
}

int TClassDescriptor::InheritanceDistance(const TClassDescriptor* ancestor) const {
  int distance = 0;
  for (const TClassDescriptor* c = this; c != nullptr; c = c->FParent) {
    if (ancestor != nullptr && c == ancestor) return distance;
    if (ancestor == nullptr && c->FParent == nullptr) return distance;
    ++distance;
  }
  return -1;
}

TVrkOwned<TVrkObject> TClassDescriptor::Create(TVrkObjectManager* manager) const {
  if (!FFactory) throw EVrkException(VrkFormat("Cannot create an object of the abstract class %s", FClassName.c_str()));
  return FFactory(manager);
}

std::vector<const TClassDescriptor*> TClassDescriptor::Chain() const {
  std::vector<const TClassDescriptor*> chain;
  for (const TClassDescriptor* c = this; c != nullptr; c = c->FParent) chain.push_back(c);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

int InheritanceDistance(const TClassDescriptor* aClass, const TClassDescriptor* ancestor) {
  return aClass == nullptr ? -1 : aClass->InheritanceDistance(ancestor);
}

}  // namespace vrk::objectmodel
