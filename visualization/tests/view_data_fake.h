#pragma once
// A small storable view kind for tests of the view-kind registry and the
// stored views: it keeps a caption and a zoom, writes them as the elements
// "Caption" and "PlotWorld", and refuses a "Caption" element with the
// attribute Broken="1" the way a view refuses a report it does not know.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "visualization/visualization_data_base.h"

namespace vrk::visualization::test_fakes {

class TFakeViewData : public TVisualizationDataBase {
 public:
  using TVisualizationDataBase::TVisualizationDataBase;
  bool GetIs3D() const override { return FIs3D; }
  void SaveToXML(pugi::xml_node root) const override {
    root.append_child("Caption").text().set(FCaption.c_str());
    root.append_child("PlotWorld").append_attribute("Zoom").set_value(FZoom);
  }
  void LoadFromXML(const pugi::xml_node& root) override {
    if (pugi::xml_node caption = root.child("Caption")) {
      if (caption.attribute("Broken").as_int() == 1) throw std::runtime_error("broken caption");
      FCaption = caption.text().as_string();
    }
    if (pugi::xml_node world = root.child("PlotWorld")) FZoom = world.attribute("Zoom").as_double(FZoom);
  }
  std::unique_ptr<TVisualizationDataBase> Clone() const override {
    auto copy = std::make_unique<TFakeViewData>(ProjectManager());
    copy->FCaption = FCaption;
    copy->FZoom = FZoom;
    copy->FIs3D = FIs3D;
    return copy;
  }

  std::string FCaption = "new";
  double FZoom = 1.0;
  bool FIs3D = false;
};

// A kind derived from a registered one without a registration of its own.
class TFakeViewDataSub : public TFakeViewData {
 public:
  using TFakeViewData::TFakeViewData;
};

}  // namespace vrk::visualization::test_fakes
