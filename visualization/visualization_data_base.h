#pragma once
// The common base of the content of every open result view (plot views,
// tables, curve views): the opened project it belongs to and the operations
// the view list, the stored views and the view-kind registry call on any
// kind of view. The project is borrowed and must outlive the view data.

#include <memory>

#include <pugixml.hpp>

namespace vrk::visualization {

class IVisualizationProject;

class TVisualizationDataBase {
 public:
  explicit TVisualizationDataBase(IVisualizationProject* projectManager) : FProjectManager(projectManager) {}
  virtual ~TVisualizationDataBase() = default;
  TVisualizationDataBase(const TVisualizationDataBase&) = delete;
  TVisualizationDataBase& operator=(const TVisualizationDataBase&) = delete;

  IVisualizationProject* ProjectManager() const { return FProjectManager; }
  bool Is3D() const { return GetIs3D(); }

  virtual bool GetIs3D() const = 0;
  // Called once after creation by the form that shows the view.
  virtual void Initialize() {}
  // Called after the step, the units or the results changed.
  virtual void ReInitialize() {}
  // Write the view's state as child elements of "root" (the stored view
  // writes the kind's "ID" attribute itself).
  virtual void SaveToXML(pugi::xml_node root) const = 0;
  // Read the state written by SaveToXML; an element that is missing keeps
  // that part of the view as it was. Raises when the state cannot be used;
  // the caller then discards this object.
  virtual void LoadFromXML(const pugi::xml_node& root) = 0;
  // A new view data of the same kind showing the same; the caller owns it.
  virtual std::unique_ptr<TVisualizationDataBase> Clone() const = 0;
  virtual void SwitchProjectManager(IVisualizationProject* projectManager) { FProjectManager = projectManager; }
  // The view list tells every remaining view that "removed" goes (before
  // it is freed), so that nothing keeps pointing into it.
  virtual void ViewDataRemoved(const TVisualizationDataBase& removed) {}

 private:
  IVisualizationProject* FProjectManager;
};

}  // namespace vrk::visualization
