#pragma once
// Stored views of a project: saved plot views (the view data's kind and
// state, the step and phase shown, a description) read from the project's
// ".SVS" file, and temporary snapshots of live views from which a view is
// built again.
//
// The ".SVS" file is an XML document in UTF-8: one child element of the root
// per stored view (element names are free) with the integer attributes
// "Step" and "Phase", a child "Description" holding the text and a child
// "VisualizationData" whose integer attribute "ID" names the view kind of
// the view-kind registry and whose content is the view data's own XML. The
// file is only read: the write operations accept their arguments and do
// nothing.
//
// A stored view owns its view data; the list owns its stored views. The
// project given to the loaders is borrowed by the view data made from it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "visualization/visualization_data_base.h"

namespace vrk::views {

class TStoredView {
 public:
  TStoredView() = default;
  ~TStoredView();
  TStoredView(const TStoredView&) = delete;
  TStoredView& operator=(const TStoredView&) = delete;

  const std::string& Description() const { return FDescription; }
  void SetDescription(std::string value) { FDescription = std::move(value); }
  int Step() const { return FStep; }
  void SetStep(int value) { FStep = value; }
  int Phase() const { return FPhase; }
  void SetPhase(int value) { FPhase = value; }
  bool Temporary() const { return FTemporary; }
  void SetTemporary(bool value) { FTemporary = value; }
  // Null when the stored view has no view data (it failed to load).
  visualization::TVisualizationDataBase* VisualizationDataBase() const { return FVisualizationDataBase.get(); }
  // Takes over "value"; the previous view data is freed.
  void SetVisualizationDataBase(std::unique_ptr<visualization::TVisualizationDataBase> value);
  // Hands the view data to the caller, leaving the stored view without one.
  std::unique_ptr<visualization::TVisualizationDataBase> ReleaseVisualizationDataBase();

  // "Step 3 (phase 2)".
  std::string StepPhaseDescription() const;
  // The view kind's description and stored-views icon from the view-kind
  // registry ("Unknown" and 0 without view data).
  std::string TypeDescription() const;
  int IconID() const;

  // Reads one stored-view element. Missing "Step" and "Phase" read as 0, a
  // missing "Description" as empty; a "Step" or "Phase" that is not a whole
  // number raises. The view data is made empty for
  // "project" by the registered kind of the "ID" and reads the element;
  // when the kind is unknown, or making or reading the view data raises,
  // the stored view keeps no view data and the reason is logged with the
  // description.
  void LoadFromXML(const pugi::xml_node& element, visualization::IVisualizationProject* project);
  // Writing stored views is not offered: does nothing.
  void SaveToXML(pugi::xml_node /*root*/) const {}

 private:
  std::string FDescription;
  int FStep = 0;
  int FPhase = 0;
  std::unique_ptr<visualization::TVisualizationDataBase> FVisualizationDataBase;
  bool FTemporary = false;
};

// The stored views of one project in file order, each under its description
// (two views may share one).
class TStoredViewList {
 public:
  int Count() const { return static_cast<int>(FEntries.size()); }
  const std::string& Strings(int index) const { return FEntries.at(index).first; }
  TStoredView& StoredViews(int index) const { return *FEntries.at(index).second; }

  // Bounds of what is read: a file larger than kMaxFileBytes is not read at
  // all, and a stored view whose elements nest deeper than kMaxNesting is
  // not read (view data is written a few levels deep).
  static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
  static constexpr int kMaxNesting = 1000;

  // Empties the list, then reads "file" when it exists (a missing file
  // leaves the list empty without a message). Views without view data are
  // dropped. A file that is not a readable XML document, or a view whose
  // own record cannot be read (its step or phase), shows "Unable to load
  // the view setting" captioned "View settings"; the views read before
  // that view stay in the list, those after it are not read. A file past
  // the size bound, and the views past the nesting bound, show the same
  // message with a line naming the bound; the other views are read.
  void LoadFromFile(const std::filesystem::path& file, visualization::IVisualizationProject* project);
  // Writing stored views is not offered: does nothing.
  void SaveToFile(const std::filesystem::path& /*file*/) const {}

  // Takes over "view" and adds it under its description.
  void Add(std::unique_ptr<TStoredView> view);
  // Frees the stored view at "index" and removes its entry; std::out_of_range
  // for an index outside the list.
  void Delete(int index);
  void DeleteAll() { FEntries.clear(); }
  // Frees every temporary stored view, keeping the order of the others.
  void RemoveTemporaryViews();

 private:
  std::vector<std::pair<std::string, std::unique_ptr<TStoredView>>> FEntries;
};

class TViewStorer {
 public:
  // A new temporary stored view of a clone of "data", without description,
  // at the project's current "step" and "phase". The caller owns it.
  static std::unique_ptr<TStoredView> GetStoredView(const visualization::TVisualizationDataBase& data, int step,
                                                    int phase);
  // Storing views is not offered: does nothing.
  static void StoreView(visualization::IVisualizationProject* /*project*/,
                        const visualization::TVisualizationDataBase& /*data*/, const std::string& /*description*/,
                        bool /*temporary*/) {}
};

}  // namespace vrk::views
