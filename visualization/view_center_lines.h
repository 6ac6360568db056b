#pragma once
// The structural-force centre lines shown in one plot view, as the view's
// data sees them: an event when a centre line was added to the view, and
// their part of the view node ("CenterLines"). The centre lines themselves
// belong to the cross-section side of the program, which supplies the
// implementation through the view's project; without one a view keeps
// TNoViewCenterLines, which never adds a line and stores an empty element.

#include <memory>

#include <pugixml.hpp>

#include "runtime/method.h"
#include "runtime/multicast_event.h"

namespace vrk::results {
class TStructuralForcesCenterLinesList;
}

namespace vrk::visualization {

// One structural-force centre line (opaque to the view data).
class IViewCenterLine {
 public:
  virtual ~IViewCenterLine() = default;
};

using TViewCenterLineAdded = runtime::TMethod<IViewCenterLine*>;

class IViewCenterLines {
 public:
  virtual ~IViewCenterLines() = default;
  // Raised after a centre line joined the view's list.
  virtual runtime::TMulticastEvent<TViewCenterLineAdded>& OnCenterLineAdded() = 0;
  // Adds "CenterLines" under "root".
  virtual void SaveToXML(pugi::xml_node root) const = 0;
  // Reads the first "CenterLines" below "root"; none: nothing changes.
  virtual void LoadFromXML(const pugi::xml_node& root) = 0;
  // The list the structural-forces views draw; null where the view keeps
  // no centre lines.
  virtual results::TStructuralForcesCenterLinesList* StructuralForcesList() { return nullptr; }
};

class TNoViewCenterLines final : public IViewCenterLines {
 public:
  runtime::TMulticastEvent<TViewCenterLineAdded>& OnCenterLineAdded() override { return FOnCenterLineAdded; }
  void SaveToXML(pugi::xml_node root) const override { root.append_child("CenterLines"); }
  void LoadFromXML(const pugi::xml_node&) override {}

 private:
  runtime::TMulticastEvent<TViewCenterLineAdded> FOnCenterLineAdded;
};

}  // namespace vrk::visualization
