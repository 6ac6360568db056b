/*
 * Walks the project list once and turns each output project into a node, whose text comes from
 * ProjectTreeNodeText and whose children come from the caller's views function.
 */
#include "app/project_manager_tree.h"

#include "app/output_project_manager.h"
#include "runtime/format.h"

namespace vrk::app {

std::string ProjectTreeNodeText(const TProjectManager& project) {
  return runtime::Format("%s - %s, %s",
                         {project.ProjectName(), project.GetCallTypeName(), project.GetPhaseStepDescription()});
}

std::vector<TProjectTreeNode> BuildProjectManagerTree(const TProjectManagerList& projects,
                                                      const TProjectViewsFunction& views) {
  std::vector<TProjectTreeNode> nodes;
  for (int i = 0; i < projects.Count(); ++i) {
    auto* project = dynamic_cast<TOutputProjectManager*>(projects.Items(i));
    // Skipped projects leave no gap: with the second of three left out, the third becomes node 1.
    if (project == nullptr) continue;
    TProjectTreeNode node;
    node.Text = ProjectTreeNodeText(*project);
    node.Project = project;
    if (views) node.Views = views(*project);
    nodes.push_back(std::move(node));
  }
  return nodes;
}

}  // namespace vrk::app
