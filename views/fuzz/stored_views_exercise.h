#pragma once
// Reads bytes as a project's stored-views file with a view kind whose view
// data read their element the way the program's views do: settings looked
// up at any depth and in either case, numbers, Booleans, points and the
// view's annotations. Every problem must end as a message or a dropped
// view; anything else (a crash, a sanitizer report, a stack overflow, an
// unbounded allocation) is a fault of the reader. Shared by the fuzz target
// and the test that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "plot/plot_annotation_persistence.h"
#include "plot/plot_annotations.h"
#include "plot/xml_helpers.h"
#include "plot/xml_lookup.h"
#include "runtime/message_box.h"
#include "views/stored_views.h"
#include "visualization/visualization_data_base.h"
#include "visualization/visualization_data_manager.h"

namespace vrk::views::fuzz {

// The annotations of a view without a mesh: every node reference misses.
class TNoAnnotationNodes final : public plot::IAnnotationNodeList {
 public:
  int NodeCount() const override { return 0; }
  const model::TNode* NodeAt(int) const override { return nullptr; }
  std::int32_t NodeIDAt(int) const override { return -1; }
  const model::TNode* GetNodeByID(std::int32_t) const override { return nullptr; }
};

class TFuzzViewData final : public visualization::TVisualizationDataBase {
 public:
  using TVisualizationDataBase::TVisualizationDataBase;
  bool GetIs3D() const override { return FIs3D; }
  void SaveToXML(pugi::xml_node) const override {}
  void LoadFromXML(const pugi::xml_node& root) override {
    (void)plot::FindElementDeep(root, "DisplayManager");
    (void)plot::FindElementNoCase(root, "displaytype");
    (void)plot::ElementNestingBelow(root, 100);
    if (const auto zoom = plot::ReadFloatElement(root, "Zoom")) FZoom = *zoom;
    (void)plot::ReadIntegerElement(root, "DisplayType");
    if (const auto is3D = plot::ReadBoolElement(root, "Is3D")) FIs3D = *is3D;
    (void)plot::ReadPointFromXML(root, "Center");
    plot::TPlotAnnotationList annotations;
    const TNoAnnotationNodes nodes;
    (void)plot::TPlotAnnotationListPersister::LoadFromXML(annotations, root, nodes, "PlotAnnotations");
  }
  std::unique_ptr<TVisualizationDataBase> Clone() const override {
    return std::make_unique<TFuzzViewData>(ProjectManager());
  }

 private:
  double FZoom = 1;
  bool FIs3D = false;
};

// The view kind of TFuzzViewData (ID 1); the caller clears the registry.
inline void RegisterFuzzViewKind() { visualization::TVisualizationDataManager::Register<TFuzzViewData>(1); }

// Writes "data" to "scratchFile" and reads it as stored views.
inline void ExerciseStoredViews(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  {
    std::ofstream out(scratchFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  runtime::TMessageBoxRecorder boxes;
  TStoredViewList list;
  list.LoadFromFile(scratchFile, nullptr);
  for (int i = 0; i < list.Count(); ++i) {
    const TStoredView& view = list.StoredViews(i);
    (void)view.StepPhaseDescription();
    (void)view.TypeDescription();
    (void)view.IconID();
  }
}

}  // namespace vrk::views::fuzz
