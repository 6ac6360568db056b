/*
 * Keeps the projects in a vector of owning pointers, where every removal goes through FreeAt, so
 * the order of unlinking and destroying is set in one place.
 */
#include "app/project_manager_list.h"

#include <stdexcept>

namespace vrk::app {

TProjectManagerList::~TProjectManagerList() { Clear(); }

int TProjectManagerList::Add(std::unique_ptr<TProjectManager> project) {
  if (!project) throw std::invalid_argument("TProjectManagerList.Add: no project");
  FItems.push_back(std::move(project));
  // Taken before the handler runs, so the answer is the place the project was added at: the third
  // project gives 2.
  const int index = Count() - 1;
  if (FOnUpdate) FOnUpdate(*this);
  return index;
}

bool TProjectManagerList::Remove(const TProjectManager* project) {
  const int index = IndexOf(project);
  if (index < 0) return false;
  FreeAt(static_cast<std::size_t>(index));
  return true;
}

void TProjectManagerList::Delete(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("TProjectManagerList.Delete: index out of range");
  FreeAt(static_cast<std::size_t>(index));
}

// The size is read anew on each round, so the loop still ends properly if a project's destruction
// removes others.
void TProjectManagerList::Clear() {
  while (!FItems.empty()) FreeAt(FItems.size() - 1);
}

int TProjectManagerList::IndexOf(const TProjectManager* project) const {
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i].get() == project) return static_cast<int>(i);
  }
  return -1;
}

void TProjectManagerList::FreeAt(std::size_t index) {
  std::unique_ptr<TProjectManager> project = std::move(FItems[index]);
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
  project.reset();
}

}  // namespace vrk::app
