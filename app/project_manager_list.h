#pragma once
// TProjectManagerList: the main window's list of opened projects. It owns
// them: taking a project out of the list (Remove, Delete, Clear) frees it,
// which closes it. Adding a project tells the list's OnUpdate handler;
// taking one out does not, since a project's own destruction reports to the
// main window. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "app/project_manager.h"

namespace vrk::app {

class TProjectManagerList {
 public:
  using TNotifyEvent = std::function<void(TProjectManagerList& sender)>;

  TProjectManagerList() = default;
  // Frees the projects from the last to the first.
  ~TProjectManagerList();
  TProjectManagerList(const TProjectManagerList&) = delete;
  TProjectManagerList& operator=(const TProjectManagerList&) = delete;

  // Takes over the project and answers its index; null is refused
  // (std::invalid_argument).
  int Add(std::unique_ptr<TProjectManager> project);
  // Frees the project; false (nothing changes) when it is not in the list.
  bool Remove(const TProjectManager* project);
  // Frees the project at "index" (std::out_of_range outside the list).
  void Delete(int index);
  // Frees every project, from the last to the first.
  void Clear();

  int Count() const { return static_cast<int>(FItems.size()); }
  TProjectManager* Items(int index) const { return FItems.at(static_cast<std::size_t>(index)).get(); }
  // -1 when the project is not in the list.
  int IndexOf(const TProjectManager* project) const;

  const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TNotifyEvent handler) { FOnUpdate = std::move(handler); }

 private:
  // The project leaves the list before it is freed, so that handlers run by
  // its destruction see the list without it.
  void FreeAt(std::size_t index);

  std::vector<std::unique_ptr<TProjectManager>> FItems;
  TNotifyEvent FOnUpdate;
};

}  // namespace vrk::app
