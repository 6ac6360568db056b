#pragma once
// Scope guards: an action that runs when the guard goes out of scope, so
// temporaries are freed without nested try blocks.
//
//   Foo* foo = nullptr;
//   IScopeAction guard = GuardMemoryOnExit(foo);  // foo is nullptr now
//   foo = new Foo;                                // freed when the scope ends
//
// IScopeAction is the guard reference the caller keeps in a local variable;
// the action runs at most once, when the reference is destroyed (or
// Release is called), unless Cancel was called first. A failure guard runs
// its action only when the scope is left because an exception propagates:
// it frees half-built results that would otherwise reach the caller.
//
// An exception thrown by the action propagates from the guard's destructor
// when the scope ends normally. While an exception is already unwinding the
// scope it cannot propagate (that would end the process); it is reported
// through ReportException (crash_report.h) instead and the first exception
// continues unchanged.
//
// Guards belong to the thread and scope that created them; guarded
// variables must outlive the guard.

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/errors.h"

namespace vrk::runtime {

// A guard created without an action: "Guard function is not assigned.".
class EGuardFunctionNotAssigned : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

// Runs its action when released, unless cancelled.
class TScopeExitAction {
 public:
  // Raises EGuardFunctionNotAssigned when "action" is empty.
  explicit TScopeExitAction(std::function<void()> action);
  virtual ~TScopeExitAction() = default;
  TScopeExitAction(const TScopeExitAction&) = delete;
  TScopeExitAction& operator=(const TScopeExitAction&) = delete;

  // Forgets the action: nothing runs on release.
  void Cancel() { FAction = nullptr; }
  // Runs the action once (called by the release of the guard reference).
  virtual void Run();

 protected:
  std::function<void()> FAction;
};

// Runs its action only when released while an exception that was not yet
// in flight at its creation unwinds the scope.
class TScopeFailureAction : public TScopeExitAction {
 public:
  explicit TScopeFailureAction(std::function<void()> action);
  void Run() override;

 private:
  int FUncaughtAtCreation;
};

// The guard reference: move-only; destroying it releases the guard.
class IScopeAction {
 public:
  IScopeAction() = default;
  explicit IScopeAction(std::unique_ptr<TScopeExitAction> action) : FAction(std::move(action)) {}
  IScopeAction(IScopeAction&& other) noexcept = default;
  // Releases the guard held so far, then takes over "other"'s.
  IScopeAction& operator=(IScopeAction&& other) noexcept(false);
  ~IScopeAction() noexcept(false) { Release(); }

  void Cancel() {
    if (FAction) FAction->Cancel();
  }
  // Releases the guard now: the action runs (see the file comment for
  // exceptions) and the reference becomes empty.
  void Release();

 private:
  std::unique_ptr<TScopeExitAction> FAction;
};

IScopeAction CreateScopeExitGuard(std::function<void()> action);
IScopeAction CreateScopeFailureGuard(std::function<void()> action);

// One guarded object variable: its address, how to set it to null, and how
// to free what it holds (take the object, set the variable to null, delete
// the object).
struct TGuardedVariable {
  void* Variable;
  void (*Clear)(void* variable);
  void (*Free)(void* variable);
};

// The common body of the memory guards: sets every variable to null now and
// returns the guard made by "guardFactory" from an action that frees the
// variables from the last to the first. When freeing one object raises, the
// objects not yet reached stay allocated and their variables keep them.
IScopeAction GuardMemory(std::vector<TGuardedVariable> objectPtrs,
                         const std::function<IScopeAction(std::function<void()>)>& guardFactory);

template <typename T>
TGuardedVariable GuardedVariable(T*& variable) {
  return {static_cast<void*>(&variable), [](void* address) { *static_cast<T**>(address) = nullptr; },
          [](void* address) {
            T*& slot = *static_cast<T**>(address);
            T* object = slot;
            slot = nullptr;
            delete object;
          }};
}

// Guards one to four object variables: they are set to null now, and
// whatever objects they hold when the scope ends are freed (the last
// variable first) and the variables are null again.
template <typename... T>
IScopeAction GuardMemoryOnExit(T*&... variables) {
  static_assert(sizeof...(T) >= 1 && sizeof...(T) <= 4, "one to four variables");
  return GuardMemory({GuardedVariable(variables)...}, CreateScopeExitGuard);
}

// Guards one object variable for the failure case: the object it holds is
// freed only when an exception leaves the scope; on success it is the
// caller's.
template <typename T>
IScopeAction GuardMemoryOnFailure(T*& variable) {
  return GuardMemory({GuardedVariable(variable)}, CreateScopeFailureGuard);
}

}  // namespace vrk::runtime
