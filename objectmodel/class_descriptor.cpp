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
    : className_(std::move(className)), parent_(parent), factory_(std::move(factory)) {
  std::string name = className_;
  if (!name.empty() && name[0] == 'T') name.erase(0, 1);
  defaultTypeName_ = MakeValidObjectName(name, 1);
}

std::string TClassDescriptor::TypeName() const {
  for (const TClassDescriptor* c = this; c != nullptr; c = c->parent_) {
    if (c->hasExplicitTypeName_) return c->explicitTypeName_;
  }
  return defaultTypeName_;
}

int TClassDescriptor::InheritanceDistance(const TClassDescriptor* ancestor) const {
  int distance = 0;
  for (const TClassDescriptor* c = this; c != nullptr; c = c->parent_) {
    if (ancestor != nullptr && c == ancestor) return distance;
    if (ancestor == nullptr && c->parent_ == nullptr) return distance;
    ++distance;
  }
  return -1;
}

TVrkOwned<TVrkObject> TClassDescriptor::Create(TVrkObjectManager* manager) const {
  if (!factory_) throw EVrkException(VrkFormat("Cannot create an object of the abstract class %s", className_.c_str()));
  return factory_(manager);
}

std::vector<const TClassDescriptor*> TClassDescriptor::Chain() const {
  std::vector<const TClassDescriptor*> chain;
  for (const TClassDescriptor* c = this; c != nullptr; c = c->parent_) chain.push_back(c);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

int InheritanceDistance(const TClassDescriptor* aClass, const TClassDescriptor* ancestor) {
  return aClass == nullptr ? -1 : aClass->InheritanceDistance(ancestor);
}

}  // namespace vrk::objectmodel
