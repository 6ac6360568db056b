#pragma once
// The content of the project manager window's tree: one node per opened
// project, "<project name> - <kind of call>, <phase and step>", with one
// child per view of the project, captioned as the view's window. Worked
// out without widgets, so the window only copies it into its tree.

#include <functional>
#include <string>
#include <vector>

#include "app/project_manager_list.h"

namespace vrk::app {

class TOutputProjectManager;

// A view of a project as the project manager window shows it: the caption
// of its window and the identity the main window knows it by.
struct TProjectViewEntry {
  std::string Caption;
  const void* View = nullptr;
  bool operator==(const TProjectViewEntry&) const = default;
};

// The views of a project in the order of its view list.
using TProjectViewsFunction = std::function<std::vector<TProjectViewEntry>(TOutputProjectManager& project)>;

struct TProjectTreeNode {
  std::string Text;
  TOutputProjectManager* Project = nullptr;
  std::vector<TProjectViewEntry> Views;
};

// "%s - %s, %s" with the project's name, the name of its kind of call and
// its phase and step description.
std::string ProjectTreeNodeText(const TProjectManager& project);

// The nodes of the projects of the list, in list order; projects that are
// not opened projects of this program (TOutputProjectManager) are left out.
std::vector<TProjectTreeNode> BuildProjectManagerTree(const TProjectManagerList& projects,
                                                      const TProjectViewsFunction& views);

}  // namespace vrk::app
