#include "runtime/scope_guard.h"

#include "runtime/crash_report.h"

namespace vrk::runtime {

TScopeExitAction::TScopeExitAction(std::function<void()> action) : FAction(std::move(action)) {
  if (!FAction) throw EGuardFunctionNotAssigned("Guard function is not assigned.");
}

void TScopeExitAction::Run() {
  std::function<void()> action = std::move(FAction);
  FAction = nullptr;
  if (action) action();
}

TScopeFailureAction::TScopeFailureAction(std::function<void()> action)
    : TScopeExitAction(std::move(action)), FUncaughtAtCreation(std::uncaught_exceptions()) {}

void TScopeFailureAction::Run() {
  if (std::uncaught_exceptions() <= FUncaughtAtCreation) Cancel();
  TScopeExitAction::Run();
}

IScopeAction& IScopeAction::operator=(IScopeAction&& other) noexcept(false) {
  if (this != &other) {
    Release();
    FAction = std::move(other.FAction);
  }
  return *this;
}

void IScopeAction::Release() {
  std::unique_ptr<TScopeExitAction> action = std::move(FAction);
  if (!action) return;
  if (std::uncaught_exceptions() == 0) {
    action->Run();
    return;
  }
  try {
    action->Run();
  } catch (...) {
    ReportException(std::current_exception(), "scope guard action during exception unwinding");
  }
}

IScopeAction CreateScopeExitGuard(std::function<void()> action) {
  return IScopeAction(std::make_unique<TScopeExitAction>(std::move(action)));
}

IScopeAction CreateScopeFailureGuard(std::function<void()> action) {
  return IScopeAction(std::make_unique<TScopeFailureAction>(std::move(action)));
}

IScopeAction GuardMemory(std::vector<TGuardedVariable> objectPtrs,
                         const std::function<IScopeAction(std::function<void()>)>& guardFactory) {
  for (const TGuardedVariable& guarded : objectPtrs) guarded.Clear(guarded.Variable);
  return guardFactory([objectPtrs = std::move(objectPtrs)] {
    for (auto it = objectPtrs.rbegin(); it != objectPtrs.rend(); ++it) it->Free(it->Variable);
  });
}

}  // namespace vrk::runtime
