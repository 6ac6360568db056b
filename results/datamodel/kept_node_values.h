#pragma once
// TKeptNodeValues: the values of node quantities (one value per node, such as
// the displacements) that a view's drawing reads, each node's value read once
// through the model's result facade the first time it is asked and kept until
// the model forgets its step (a reload, a change of units or of the loaded
// result groups calls Clear). A view that draws the same step again, after a
// change of its legend, camera or visibility, then reads no value twice.
//
// A table is kept per quantity and smoothing: the facade reads the state
// parameter and its default only for the state parameters, which are not
// kept (nor the user parameters, which the model computes), so the kept
// value is exactly what the facade answers for any parameter and default.
// Only quantities with one value per node are kept (HasOneValuePerNode).
// The step's range queries fill the table of what they read, so a view's
// first drawing after a step change reads nothing again.
//
// Only the last few queries keep their tables (each holds a value per node):
// a table handed out holds until the next call of Table or Clear, so a pass
// asks for its table when it starts. Table and Clear are main thread only; a
// table's Get may be called from any number of threads at once between them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/definitions/contour_type.h"
#include "results/providers/derived_soil_providers.h"
#include "results/providers/derived_water_providers.h"
#include "runtime/unfilled_vector.h"

namespace vrk::results {

// True for the node quantities that the results hold per node (coordinates,
// displacements, velocities, accelerations and their extremes): the same
// value in every element at a node. Not for the groundwater quantities
// among the node quantities (water and active pore pressure, head), which
// are read at each element's nodes from its stress points and so differ
// between the elements at a node.
bool HasOneValuePerNode(model::TContourType contourType);

class TKeptNodeValues {
 public:
  class TTable {
   public:
    TTable(model::TContourType contourType, bool smoothed, std::size_t slots);

    // The kept value of the node with that ID; "read" (the facade's answer,
    // a double) the first time it is asked, by whichever thread asks first.
    // IDs beyond the model's nodes are read every time; a read that throws
    // keeps nothing.
    template <class Read>
    double Get(std::int32_t nodeID, Read&& read) {
      const auto slot = static_cast<std::size_t>(nodeID);
      if (nodeID < 0 || slot >= FValues.size()) return read();
      if (FKnown[slot].load(std::memory_order_acquire) != 0)
        return std::atomic_ref<double>(FValues[slot]).load(std::memory_order_relaxed);
      const double value = read();
      std::atomic_ref<double>(FValues[slot]).store(value, std::memory_order_relaxed);
      FKnown[slot].store(1, std::memory_order_release);
      return value;
    }

    bool Matches(model::TContourType contourType, bool smoothed) const {
      return FContourType == contourType && FSmoothed == smoothed;
    }

    std::size_t Slots() const { return FValues.size(); }

   private:
    model::TContourType FContourType;
    bool FSmoothed;
    // Unset until known: the table is made without writing them, so that
    // the threads that fill it touch its pages first, not the one making it.
    runtime::TUnfilledVector<double> FValues;
    std::vector<std::atomic<std::uint8_t>> FKnown;
  };

  // The table of that query over nodes with IDs 0 to highestNodeID, made on
  // first use (the table of the query asked longest ago goes when there are
  // too many); null for a quantity without one value per node.
  TTable* Table(model::TContourType contourType, bool smoothed, std::int32_t highestNodeID);

  // Forgets every table.
  void Clear() { FTables.clear(); }

 private:
  // The tables, the one asked for last at the end.
  std::vector<std::unique_ptr<TTable>> FTables;
};

// What a pass reads the node values of its query through: the kept table
// of the query, filled from the quantity's buffer where a reader takes it
// and from the pass's own read otherwise; for a quantity read at element
// nodes, the stress buffer where its reader takes the quantity. All hold
// until the pass ends: a pass asks for its source when it starts and drops
// it when it ends.
struct TNodeValueSource {
  TKeptNodeValues::TTable* Table = nullptr;
  TNodeDisplacementReader Reader;
  TElementNodeStressReader ElementReader;

  // The value at the node of the element: kept, from a buffer, or "read"
  // (the result facade's answer there, a double); any thread.
  template <class Read>
  double Get(const model::TSoilElem& soilElem, std::int32_t nodeID, Read&& read) const {
    auto fill = [&] {
      double value = 0;
      if (Reader.Read(nodeID, value) || ElementReader.Read(soilElem, nodeID, value)) return value;
      return static_cast<double>(read());
    };
    return Table != nullptr ? Table->Get(nodeID, fill) : fill();
  }
};

}  // namespace vrk::results
