#pragma once
// TFsdLoader reads the frame file ".fsd" of a 3D project: polylines of the
// model that the viewer offers as frames, into the data model's Frames
// (cleared first). GENERALI lists one-based point numbers of NODECOOR; a
// value of 0 or less closes the current polyline, and an unclosed last
// polyline is dropped. A point beyond NODECOOR ends the reading with a
// message; the polylines closed before it stay.

#include <string>
#include <utility>

#include "results/loaders/base_loader.h"

namespace vrk::results {

class TFsdLoader : public TBaseloader {
 public:
  TFsdLoader(std::string fileName, TDataModel& dataModel) : TBaseloader(std::move(fileName), dataModel, "FSD") {}

 protected:
  void ReadBlocks() override;
};

}  // namespace vrk::results
