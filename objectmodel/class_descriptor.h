#pragma once
// Class descriptors: the object model's metaclasses.
//
// Every class of the object model (TVrkObject and all its descendants, the
// property kinds, the user features, the declaration classes of the property
// machinery) has exactly one TClassDescriptor. It stands for what other
// languages call a class reference: it knows the class name ("TVrkObject"),
// the parent class, a factory (the virtual constructor) and carries the
// per-class state that the framework keeps per class (the declaration list
// of intrinsic properties, legacy property names, the per-class declaration
// and legacy-name hooks). Registries that pick a class by type name or by
// match score work on descriptors (TVrkObjectClassRegistry,
// TClassObjectAssociations, TOOARClass, the persisters).
//
// Descriptors are function-local statics reached through T::StaticClass();
// they are created on first use, never by static initialisers, and live to
// the end of the process. Registration in registries happens in the owning
// library's unit initialise step. The mutable per-class state is only
// changed during start-up or on first use from one thread.
//
// Declaring a class:
//   class TPlate : public TVrkObservableObject {
//     VRK_DECLARE_CLASS(TPlate)
//    public:
//     explicit TPlate(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
//   };
//   // in the .cpp:
//   VRK_IMPLEMENT_CLASS(TPlate, TVrkObservableObject)
// VRK_IMPLEMENT_ABSTRACT_CLASS is the form for classes without a factory.
// A class whose constructor does not take just the manager can still set a
// factory by hand with SetFactory in the unit's initialise step.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vrk::objectmodel {

class TVrkObject;
class TVrkObjectManager;
class TVrkIntrinsicPropertyDeclarationList;

// Owning pointer of the object model. Objects are destroyed through their
// two-stage end of life (TVrkObject::DestroyPermanently runs the subclass
// clean-up while the object is still whole, then deletes it), so every
// owner holds them through this deleter.
struct TVrkObjectDeleter {
  void operator()(TVrkObject* object) const;
};
template <class T>
using TVrkOwned = std::unique_ptr<T, TVrkObjectDeleter>;

class TClassDescriptor {
 public:
  // Makes an object of the class under the given manager (nil allowed). The
  // object has gone through its whole construction (AfterConstruction).
  using TFactory = std::function<TVrkOwned<TVrkObject>(TVrkObjectManager*)>;
  // A per-class step of declaring intrinsic properties: appends this class's
  // own declarations to the list being built. The framework runs the steps of
  // every class from the root down to the class being built, so each step is
  // "the inherited step, then my own".
  using TDeclareStep = std::function<void(TVrkIntrinsicPropertyDeclarationList&)>;
  // A per-class step registering legacy property names of that class; run for
  // every class from the root down, mapping into the class being built.
  using TLegacyNamesStep = std::function<void(const TClassDescriptor& builtClass)>;

  // "className" is the full class name with its leading "T"; "parent" is nil
  // only for the root class TVrkObject (and for roots of unrelated class
  // families such as declaration classes). A nil factory makes the class
  // abstract.
  TClassDescriptor(std::string className, const TClassDescriptor* parent, TFactory factory);

  TClassDescriptor(const TClassDescriptor&) = delete;
  TClassDescriptor& operator=(const TClassDescriptor&) = delete;

  const std::string& ClassName() const { return className_; }
  const TClassDescriptor* Parent() const { return parent_; }

  // The type name used in commands, files and default names: the explicit
  // type name of this class or of its nearest ancestor that sets one;
  // otherwise the class name without its leading "T", made a valid name in
  // capitalising mode (MakeValidObjectName mode 1).
  std::string TypeName() const;
  // Sets an explicit type name for this class and, unless they set their own,
  // its descendants ("Feature" for user features, "Property" for property
  // kinds). Call before the class is registered anywhere.
  void SetTypeName(std::string typeName) { explicitTypeName_ = std::move(typeName); hasExplicitTypeName_ = true; }

  // Number of parent steps from this class up to "ancestor": 0 for the class
  // itself, -1 when this class does not derive from it. A nil ancestor
  // matches every class and yields the depth (the root has depth 0).
  int InheritanceDistance(const TClassDescriptor* ancestor) const;
  // This class is "ancestor" or derives from it.
  bool InheritsFrom(const TClassDescriptor* ancestor) const { return ancestor != nullptr && InheritanceDistance(ancestor) >= 0; }

  bool IsAbstract() const { return !factory_; }
  // Makes a new object; raises EVrkException naming the class when abstract.
  TVrkOwned<TVrkObject> Create(TVrkObjectManager* manager) const;
  void SetFactory(TFactory factory) { factory_ = std::move(factory); }

  // Chain from the root down to this class (root first).
  std::vector<const TClassDescriptor*> Chain() const;

  // Per-class property declaration steps (see TDeclareStep).
  void SetDeclareStep(TDeclareStep step) { declareStep_ = std::move(step); }
  const TDeclareStep& DeclareStep() const { return declareStep_; }
  void SetLegacyNamesStep(TLegacyNamesStep step) { legacyNamesStep_ = std::move(step); }
  const TLegacyNamesStep& LegacyNamesStep() const { return legacyNamesStep_; }

 private:
  std::string className_;
  const TClassDescriptor* parent_;
  TFactory factory_;
  std::string defaultTypeName_;
  std::string explicitTypeName_;
  bool hasExplicitTypeName_ = false;
  TDeclareStep declareStep_;
  TLegacyNamesStep legacyNamesStep_;
};

// InheritanceDistance (class, ancestor) as a free function: -1 for a nil
// class.
int InheritanceDistance(const TClassDescriptor* aClass, const TClassDescriptor* ancestor);

}  // namespace vrk::objectmodel

// Declares the class-level members of an object-model class: the static
// descriptor accessor and the virtual ClassType() override.
#define VRK_DECLARE_CLASS(ClassName_)                                   \
 public:                                                                \
  static ::vrk::objectmodel::TClassDescriptor& StaticClass();           \
  const ::vrk::objectmodel::TClassDescriptor& ClassType() const override; \
                                                                        \
 private:

// Defines the members declared by VRK_DECLARE_CLASS for a class whose
// constructor takes just the object manager; the factory makes objects with
// VrkNew<ClassName_>(manager).
#define VRK_IMPLEMENT_CLASS(ClassName_, ParentName_)                                  \
  ::vrk::objectmodel::TClassDescriptor& ClassName_::StaticClass() {                   \
    static ::vrk::objectmodel::TClassDescriptor descriptor(                           \
        #ClassName_, &ParentName_::StaticClass(),                                     \
        [](::vrk::objectmodel::TVrkObjectManager* manager)                            \
            -> ::vrk::objectmodel::TVrkOwned<::vrk::objectmodel::TVrkObject> {        \
          return ::vrk::objectmodel::VrkNew<ClassName_>(manager);                     \
        });                                                                           \
    return descriptor;                                                                \
  }                                                                                   \
  const ::vrk::objectmodel::TClassDescriptor& ClassName_::ClassType() const {         \
    return StaticClass();                                                             \
  }

// The same for a class that cannot be instantiated by the framework.
#define VRK_IMPLEMENT_ABSTRACT_CLASS(ClassName_, ParentName_)                         \
  ::vrk::objectmodel::TClassDescriptor& ClassName_::StaticClass() {                   \
    static ::vrk::objectmodel::TClassDescriptor descriptor(#ClassName_,               \
                                                           &ParentName_::StaticClass(), \
                                                           nullptr);                  \
    return descriptor;                                                                \
  }                                                                                   \
  const ::vrk::objectmodel::TClassDescriptor& ClassName_::ClassType() const {         \
    return StaticClass();                                                             \
  }

// The same as VRK_IMPLEMENT_CLASS with an explicit type name (inherited by
// descendants that set none), e.g. "Feature".
#define VRK_IMPLEMENT_CLASS_NAMED(ClassName_, ParentName_, TypeName_)                       \
  ::vrk::objectmodel::TClassDescriptor& ClassName_::StaticClass() {                         \
    static ::vrk::objectmodel::TClassDescriptor descriptor(                                 \
        #ClassName_, &ParentName_::StaticClass(),                                           \
        [](::vrk::objectmodel::TVrkObjectManager* manager)                                  \
            -> ::vrk::objectmodel::TVrkOwned<::vrk::objectmodel::TVrkObject> {              \
          return ::vrk::objectmodel::VrkNew<ClassName_>(manager);                           \
        });                                                                                 \
    static const bool named = (descriptor.SetTypeName(TypeName_), true);                    \
    (void)named;                                                                            \
    return descriptor;                                                                      \
  }                                                                                         \
  const ::vrk::objectmodel::TClassDescriptor& ClassName_::ClassType() const {               \
    return StaticClass();                                                                   \
  }
