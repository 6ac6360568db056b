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
// Declaring a class: one macro at the top of the class body gives the
// descriptor (parent taken from the C++ base class, so it cannot be named
// wrongly), the factory (chosen from the constructors the class has) and the
// type name; observable classes list their properties with VRK_PROPERTIES
// (property_keys.h); the library's unit lists the class in its class table
// (class_table.h) when it is registered by type name. Everything sits in the
// header, nothing is repeated in the .cpp:
//
//   class TPlate : public TVrkObservableObject {
//     VRK_CLASS(TPlate, .typeName = "Plate")
//    public:
//     explicit TPlate(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
//
//     static inline const TIntegerProperty<> Layers{"Layers", {.min = 1, .max = 10, .caption = "Layers"}};
//     static inline const TNumberProperty<> Thickness{"Thickness", {.digits = 3, .caption = "Thickness"}};
//     static inline const TProperty<TIPText> Label{"Label", {.notPublished = true}};
//     VRK_PROPERTIES(Layers, Thickness, Label)
//   };
//
//   plate->Set(TPlate::Layers, 4);           // undo step and notification as from an editor
//   int layers = plate->Get(TPlate::Layers);  // no name look-up, no cast
//   TIPText& label = plate->Property(TPlate::Label);
//
//   // <library>_unit.cpp, when the class is registered by type name:
//   const TClassTableEntry kClasses[] = {&TPlate::StaticClass, ...};
//
// Every class between TVrkObject and such a class needs its own VRK_CLASS:
// a class without it answers its base's descriptor, and its subclasses take
// that base as their parent.
//
// Options of VRK_CLASS (designated initialisers of TClassOptions, all
// optional): .typeName sets an explicit type name for the class and its
// descendants that set none; .abstract makes the class abstract for the
// framework even when C++ could construct it; .valueSize (property kinds)
// keeps the value in the owner's value block. Roots of class families use
// VRK_ROOT_CLASS; class templates, whose names are computed, use
// VRK_TEMPLATE_CLASS.
//
// Factories: a class derived from TVrkObject that can be constructed from
// just the object manager gets the factory VrkNew<T>(manager); a property
// kind (constructor taking the owner and the declaration) gets a property
// factory for declarations and a manager factory that makes it without owner
// and declaration. Anything else is abstract; SetFactory can still set a
// factory by hand in the unit's initialise step.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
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

class TVrkObservableObject;
class TVrkIntrinsicPropertyDeclaration;

// The options of VRK_CLASS, given as designated initialisers.
struct TClassOptions {
  const char* typeName = nullptr;
  bool abstract = false;
  // Property kinds only: the kind keeps its value in a slot of this many
  // bytes (at most 8, trivially copyable) of the owner's value block. Not
  // inherited: a kind that computes its value elsewhere sets none.
  int valueSize = 0;
};

class TClassDescriptor {
 public:
  // Makes an object of the class under the given manager (nil allowed). The
  // object has gone through its whole construction (AfterConstruction).
  using TFactory = std::function<TVrkOwned<TVrkObject>(TVrkObjectManager*)>;
  // Makes a property of a property kind for an owner and a declaration (both
  // may be nil); the result is a TVrkIntrinsicProperty.
  using TPropertyFactory = TVrkOwned<TVrkObject> (*)(TVrkObservableObject* owner,
                                                     const TVrkIntrinsicPropertyDeclaration* declaration);
  // The class's own step of declaring intrinsic properties: appends this
  // class's declarations to the list being built. The framework runs the
  // steps of every class from the root down to the class being built.
  using TDeclareStep = void (*)(TVrkIntrinsicPropertyDeclarationList&);
  // The class's own step registering legacy property names, mapping into the
  // class being built; run for every class from the root down.
  using TLegacyNamesStep = void (*)(const TClassDescriptor& builtClass);

  // "className" is the full class name with its leading "T"; "parent" is nil
  // only for the roots of class families (TVrkObject, the declaration
  // classes, ...). A nil factory makes the class abstract.
  TClassDescriptor(std::string className, const TClassDescriptor* parent, TFactory factory);
  // The form used by VRK_CLASS: parent, factories and declaration steps from
  // the C++ class T.
  template <class T>
  TClassDescriptor(std::string className, const TClassDescriptor* parent, TClassOptions options, T* /*tag*/);

  TClassDescriptor(const TClassDescriptor&) = delete;
  TClassDescriptor& operator=(const TClassDescriptor&) = delete;

  const std::string& ClassName() const { return FClassName; }
  const TClassDescriptor* Parent() const { return FParent; }

  // The type name used in commands, files and default names: the explicit
  // type name of this class or of its nearest ancestor that sets one;
  // otherwise the class name without its leading "T", made a valid name in
  // capitalising mode (MakeValidObjectName mode 1).
  std::string TypeName() const;
  // Sets an explicit type name for this class and, unless they set their own,
  // its descendants ("Feature" for user features, "Property" for property
  // kinds). Call before the class is registered anywhere.
  void SetTypeName(std::string typeName) {
    FExplicitTypeName = std::move(typeName);
    FHasExplicitTypeName = true;
  }

  // Number of parent steps from this class up to "ancestor": 0 for the class
  // itself, -1 when this class does not derive from it. A nil ancestor
  // matches every class and yields the depth (the root has depth 0).
  int InheritanceDistance(const TClassDescriptor* ancestor) const;
  // This class is "ancestor" or derives from it.
  bool InheritsFrom(const TClassDescriptor* ancestor) const {
    return ancestor != nullptr && InheritanceDistance(ancestor) >= 0;
  }

  bool IsAbstract() const { return !FFactory; }
  // Makes a new object; raises EVrkException naming the class when abstract.
  TVrkOwned<TVrkObject> Create(TVrkObjectManager* manager) const;
  void SetFactory(TFactory factory) { FFactory = std::move(factory); }
  // Nil for classes that are no property kinds.
  TPropertyFactory PropertyFactory() const { return FPropertyFactory; }
  // See TClassOptions::valueSize; 0 when the value lives in the property.
  int ValueSize() const { return FValueSize; }

  // Chain from the root down to this class (root first).
  std::vector<const TClassDescriptor*> Chain() const;

  // The class's own declaration steps; nil when the class adds nothing.
  TDeclareStep DeclareStep() const { return FDeclareStep; }
  TLegacyNamesStep LegacyNamesStep() const { return FLegacyNamesStep; }

 private:
  void InitialiseTypeName();

  std::string FClassName;
  const TClassDescriptor* FParent;
  TFactory FFactory;
  TPropertyFactory FPropertyFactory = nullptr;
  int FValueSize = 0;
  std::string FDefaultTypeName;
  std::string FExplicitTypeName;
  bool FHasExplicitTypeName = false;
  TDeclareStep FDeclareStep = nullptr;
  TLegacyNamesStep FLegacyNamesStep = nullptr;
};

// InheritanceDistance (class, ancestor) as a free function: -1 for a nil
// class.
int InheritanceDistance(const TClassDescriptor* aClass, const TClassDescriptor* ancestor);

// Defined in vrk_object.h.
template <class T, class... TArgs>
TVrkOwned<T> VrkNew(TArgs&&... args);

namespace detail {
template <class T>
concept CVrkObjectClass = requires {
  requires T::kIsVrkObject;
}
&&!std::is_abstract_v<T>;

template <class T>
TClassDescriptor::TFactory ManagerFactoryOf() {
  if constexpr (!CVrkObjectClass<T>) {
    return nullptr;
  } else if constexpr (std::is_constructible_v<T, TVrkObservableObject*, const TVrkIntrinsicPropertyDeclaration*>) {
    return [](TVrkObjectManager*) -> TVrkOwned<TVrkObject> { return VrkNew<T>(nullptr, nullptr); };
  } else if constexpr (std::is_constructible_v<T, TVrkObjectManager*>) {
    return [](TVrkObjectManager* manager) -> TVrkOwned<TVrkObject> { return VrkNew<T>(manager); };
  } else {
    return nullptr;
  }
}

template <class T>
TClassDescriptor::TPropertyFactory PropertyFactoryOf() {
  if constexpr (!CVrkObjectClass<T>) {
    return nullptr;
  } else if constexpr (std::is_constructible_v<T, TVrkObservableObject*, const TVrkIntrinsicPropertyDeclaration*>) {
    return
        [](TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration) -> TVrkOwned<TVrkObject> {
          return VrkNew<T>(owner, declaration);
        };
  } else {
    return nullptr;
  }
}

// A class's own step is the static member it declares itself; one found in
// a base class belongs to that base.
template <class T>
TClassDescriptor::TDeclareStep OwnDeclareStepOf() {
  if constexpr (requires { &T::DeclareOwnProperties; }) {
    if constexpr (requires { &T::TInherited::DeclareOwnProperties; }) {
      if (&T::DeclareOwnProperties == &T::TInherited::DeclareOwnProperties) return nullptr;
    }
    return &T::DeclareOwnProperties;
  } else {
    return nullptr;
  }
}
template <class T>
TClassDescriptor::TLegacyNamesStep OwnLegacyNamesStepOf() {
  if constexpr (requires { &T::RegisterLegacyPropertyNameMappings; }) {
    if constexpr (requires { &T::TInherited::RegisterLegacyPropertyNameMappings; }) {
      if (&T::RegisterLegacyPropertyNameMappings == &T::TInherited::RegisterLegacyPropertyNameMappings) return nullptr;
    }
    return &T::RegisterLegacyPropertyNameMappings;
  } else {
    return nullptr;
  }
}
}  // namespace detail

template <class T>
TClassDescriptor::TClassDescriptor(std::string className, const TClassDescriptor* parent, TClassOptions options,
                                   T* /*tag*/)
    : FClassName(std::move(className)),
      FParent(parent),
      FFactory(options.abstract ? nullptr : detail::ManagerFactoryOf<T>()),
      FPropertyFactory(options.abstract ? nullptr : detail::PropertyFactoryOf<T>()),
      FValueSize(options.valueSize),
      FDeclareStep(detail::OwnDeclareStepOf<T>()),
      FLegacyNamesStep(detail::OwnLegacyNamesStepOf<T>()) {
  InitialiseTypeName();
  if (options.typeName != nullptr) SetTypeName(options.typeName);
}

}  // namespace vrk::objectmodel

// The class-level members of an object-model class (see the top of this
// file): TInherited (the C++ base class, found through the base's TVrkThis),
// TVrkThis, the descriptor StaticClass() and the ClassType() override. The
// options are designated initialisers of TClassOptions.
#define VRK_CLASS(ClassName_, ...)                                                                         \
 public:                                                                                                   \
  using TInherited = ClassName_::TVrkThis;                                                                 \
  using TVrkThis = ClassName_;                                                                             \
  static ::vrk::objectmodel::TClassDescriptor& StaticClass() {                                             \
    static ::vrk::objectmodel::TClassDescriptor descriptor(#ClassName_, &TInherited::StaticClass(),        \
                                                           ::vrk::objectmodel::TClassOptions{__VA_ARGS__}, \
                                                           static_cast<ClassName_*>(nullptr));             \
    return descriptor;                                                                                     \
  }                                                                                                        \
  const ::vrk::objectmodel::TClassDescriptor& ClassType() const override { return StaticClass(); }         \
                                                                                                           \
 private:

// The root of a class family: no parent, a virtual ClassType().
#define VRK_ROOT_CLASS(ClassName_, ...)                                                                           \
 public:                                                                                                          \
  using TVrkThis = ClassName_;                                                                                    \
  static ::vrk::objectmodel::TClassDescriptor& StaticClass() {                                                    \
    static ::vrk::objectmodel::TClassDescriptor descriptor(                                                       \
        #ClassName_, nullptr, ::vrk::objectmodel::TClassOptions{__VA_ARGS__}, static_cast<ClassName_*>(nullptr)); \
    return descriptor;                                                                                            \
  }                                                                                                               \
  virtual const ::vrk::objectmodel::TClassDescriptor& ClassType() const { return StaticClass(); }                 \
                                                                                                                  \
 private:

// A class template: the base class is named (and checked to be a base), the
// class name is an expression computed once (it names the template
// arguments).
#define VRK_TEMPLATE_CLASS(ClassName_, Base_, NameExpression_, ...)                                        \
 public:                                                                                                   \
  using TInherited = Base_;                                                                                \
  using TVrkThis = ClassName_;                                                                             \
  static ::vrk::objectmodel::TClassDescriptor& StaticClass() {                                             \
    static_assert(std::is_base_of_v<Base_, ClassName_>, #Base_ " is not a base of " #ClassName_);          \
    static ::vrk::objectmodel::TClassDescriptor descriptor(NameExpression_, &Base_::StaticClass(),         \
                                                           ::vrk::objectmodel::TClassOptions{__VA_ARGS__}, \
                                                           static_cast<ClassName_*>(nullptr));             \
    return descriptor;                                                                                     \
  }                                                                                                        \
  const ::vrk::objectmodel::TClassDescriptor& ClassType() const override { return StaticClass(); }         \
                                                                                                           \
 private:
