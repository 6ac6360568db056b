#pragma once
// Reads bytes as a project's global annotations file, as the file reader
// does and as the project reads it (a fragment whose root's annotations
// are read), over a mesh of ten nodes. Failures must be EVrkError
// exceptions; anything else (a crash, a sanitizer report, a stack
// overflow, an unbounded allocation) is a fault of the reader. Shared by
// the fuzz target and the test that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "model/mesh/node.h"
#include "plot/plot_annotation_persistence.h"
#include "plot/plot_annotations.h"
#include "runtime/errors.h"

namespace vrk::plot::fuzz {

// Nodes 1 to 10 at positions 0 to 9.
class TTenAnnotationNodes final : public IAnnotationNodeList {
 public:
  TTenAnnotationNodes() {
    for (int id = 1; id <= 10; ++id) FNodes.push_back(std::make_unique<model::TNode>(id, id, 2.0 * id, 0));
  }
  int NodeCount() const override { return static_cast<int>(FNodes.size()); }
  const model::TNode* NodeAt(int position) const override {
    return position >= 0 && position < NodeCount() ? FNodes[static_cast<std::size_t>(position)].get() : nullptr;
  }
  std::int32_t NodeIDAt(int position) const override { return position + 1; }
  const model::TNode* GetNodeByID(std::int32_t id) const override { return NodeAt(id - 1); }

 private:
  std::vector<std::unique_ptr<model::TNode>> FNodes;
};

inline void ExercisePlotAnnotations(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  {
    std::ofstream out(scratchFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const TTenAnnotationNodes nodes;
  TPlotAnnotationList list;
  try {
    (void)TPlotAnnotationListPersister::LoadFromFile(list, scratchFile, nodes);
  } catch (const runtime::EVrkError&) {
    // A refused file is the expected outcome for damaged input.
  }
  pugi::xml_document document;
  if (!document.load_buffer(data, size, pugi::parse_default | pugi::parse_fragment)) return;
  for (const char* tag : {"", "PlotAnnotations"}) {
    try {
      (void)TPlotAnnotationListPersister::LoadFromXML(list, document.document_element(), nodes, tag);
      TPlotAnnotationList copy;
      copy.Assign(list);
    } catch (const runtime::EVrkError&) {
    }
  }
}

}  // namespace vrk::plot::fuzz
