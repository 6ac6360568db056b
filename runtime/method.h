#pragma once
// TMethod<Args...>: a method bound to an object, the handler type of events
// and callbacks. It is two words, the object and the code, and two methods
// are equal when both words are equal, so a handler can be found and removed
// again by value (which std::function cannot do).
//
//   auto handler = TMethod<int>::Bind<&TView::StepChanged>(&view);
//   handler(3);  // calls view.StepChanged(3)
//
// The code is a thunk generated per member function; the object is not
// owned and must outlive every call.

#include <utility>

namespace vrk::runtime {

template <typename... Args>
class TMethod {
 public:
  using TCode = void (*)(void* object, Args... args);

  constexpr TMethod() = default;
  constexpr TMethod(void* object, TCode code) : FObject(object), FCode(code) {}

  // The member function "Member" of "object" (class C).
  template <auto Member, typename C>
  static TMethod Bind(C* object) {
    return TMethod(const_cast<void*>(static_cast<const void*>(object)), &MemberThunk<Member, C>);
  }
  // A free function (or static member) "Function"; the object is null.
  template <auto Function>
  static TMethod Free() {
    return TMethod(nullptr, &FreeThunk<Function>);
  }

  explicit operator bool() const { return FCode != nullptr; }
  // Calls the method; it must be assigned.
  void operator()(Args... args) const { FCode(FObject, std::forward<Args>(args)...); }

  void* Object() const { return FObject; }
  TCode Code() const { return FCode; }
  friend bool operator==(const TMethod& a, const TMethod& b) { return a.FObject == b.FObject && a.FCode == b.FCode; }

 private:
  template <auto Member, typename C>
  static void MemberThunk(void* object, Args... args) {
    (static_cast<C*>(object)->*Member)(std::forward<Args>(args)...);
  }
  template <auto Function>
  static void FreeThunk(void*, Args... args) {
    Function(std::forward<Args>(args)...);
  }

  void* FObject = nullptr;
  TCode FCode = nullptr;
};

}  // namespace vrk::runtime
