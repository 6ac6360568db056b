#pragma once
// TSelectionManager: the project's selection, in the least form the tools,
// builders and curve dialogs use: the selected structural elements (copies
// of their element sides) and the chosen curve points before and after the
// calculation, one list active by the node-selection mode. Every change
// raises OnSelectionChanged once. The curve-point lists are the manager's
// own, or the opened project's when it hands them in.
//
// Which structural elements exist, which are visible and which form a group
// is known to the data model above this library; it answers through
// IStructureElementSource, which must outlive the manager.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/elem_side.h"
#include "model/mesh/curve_points.h"
#include "plot/manipulator_user_io.h"
#include "runtime/multicast_event.h"

namespace vrk::visualization {

enum class TNodeSelectionMode : std::uint8_t { nsmNone, nsmPreCalc, nsmPostCalc, nsmPostCalcStructures };

// The curve-point origin of a selection mode: nsmPreCalc gives cpcoPreCalc,
// the two post-calculation modes cpcoPostCalc; another mode raises
// EVisualizationError "Invalid node selection mode: <n>".
model::TCurvePointCalcOrigin NodeSelectionModeToCalcOrigin(TNodeSelectionMode mode);

class IStructureElementSource {
 public:
  virtual ~IStructureElementSource() = default;
  // The element sides of every structural element of "kind" that
  // "visibility" shows (all of them when it is null).
  virtual std::vector<model::T3DElemSide> VisibleElementsOfKind(model::TElemSideKind kind,
                                                                const plot::TVisibilityManager* visibility) const = 0;
  // The element sides of the group of "side"'s structure; empty when the
  // side has no such group.
  virtual std::vector<model::T3DElemSide> GroupElements(const model::T3DElemSide& side,
                                                        plot::TStructureGroup group) const = 0;
};

using TSelectionChangedEvent = runtime::TMethod<>;

// How many entries a toggled node gets when several structures of the
// asked kinds hold it: the first one, or one per structure.
enum class TSelectAmount : std::uint8_t { saSelectOnlyOne, saSelectMultiple };

class TSelectionManager : public plot::ISelectionManager {
 public:
  // "structures" may be null (no structural selection by kind or group);
  // the node, stress-point and structure lists validate curve points and may
  // be null as model::TNodeStressPointList allows.
  TSelectionManager(const IStructureElementSource* structures, model::TNodeList* nodes,
                    model::TStressPointList* stressPoints, const model::TStructureList* structureList);
  // Works on the project's curve-point lists, which must outlive the
  // manager; "structureList" (may be null) gives the structures that hold
  // a toggled node.
  TSelectionManager(const IStructureElementSource* structures, model::TNodeStressPointList& preCalc,
                    model::TNodeStressPointList& postCalc, const model::TStructureList* structureList);

  // ---- structural elements ----
  void RemoveAllElements() override;
  void AddElement(const model::T3DElemSide& side) override;
  void RemoveElement(const model::T3DElemSide& side) override;
  bool IsSelected(const model::T3DElemSide& side) const override;
  // Replaces the selection by every visible element of the kind.
  void SelectStructuralElementAll(model::TElemSideKind kind, const plot::TVisibilityManager* visibility) override;
  // Adds or removes the side's group; false (and no event) when nothing
  // changed, a side without group included.
  bool SelectGroup(const model::T3DElemSide& side, plot::TStructureGroup group, plot::TSelectionMode mode);
  void SelectStructuralElementGroup(const model::T3DElemSide& side, plot::TStructureGroup group,
                                    plot::TSelectionMode mode) override {
    SelectGroup(side, group, mode);
  }
  // Adds each side with its curved group (the side alone when it has none
  // or no structures are known); raises the event once when something was
  // added and answers whether it was.
  bool AddElements(const std::vector<model::T3DElemSide>& sides);
  int GetElementCount() const { return static_cast<int>(FElements.size()); }
  // Raises runtime::EIndexOutOfBounds outside 0 .. GetElementCount() - 1.
  const model::T3DElemSide& GetElementWithIndex(int index) const;
  std::set<model::TElemSideKind> GetSelectedElementTypes() const;

  // ---- highlighted items: what the mouse points at now ----
  // Replaces the highlighted items; raises no selection event (the view
  // redraws its interaction layer itself).
  void SetHighLightElements(std::vector<model::T3DElemSide> sides) { FHighLightElements = std::move(sides); }
  int HighLightElementCount() const { return static_cast<int>(FHighLightElements.size()); }
  // Raises runtime::EIndexOutOfBounds outside 0 .. HighLightElementCount() - 1.
  const model::T3DElemSide& GetHighLightElement(int index) const;

  // ---- curve points ----
  const model::TNodeStressPointList& CurvePointsPreCalc() const { return *FCurvePointsPreCalc; }
  const model::TNodeStressPointList& CurvePointsPostCalc() const { return *FCurvePointsPostCalc; }
  TNodeSelectionMode NodeSelectionMode() const { return FNodeSelectionMode; }
  void SetNodeSelectionMode(TNodeSelectionMode mode) { FNodeSelectionMode = mode; }
  // The list of the current mode: the pre-calculation list for nsmPreCalc,
  // else the post-calculation list.
  model::TNodeStressPointList& GetActiveCurvePoints();
  // Adds a copy of a valid point not yet in the active list; raises the
  // event and answers true when it was added.
  bool Add(const model::TNodeStressPoint& point);
  // Removes the point from the active list; raises the event and answers
  // true when it was there.
  bool Remove(const model::TNodeStressPoint& point);
  // A click on a point: a point the active list holds (for any structure)
  // leaves it with all its entries; any other point joins it. A node joins
  // as the point of the structures that hold it and whose drawn component
  // is in "components" (only the structure "structureID" unless it is
  // negative; the first of them for saSelectOnlyOne), or as a soil point
  // when no such structure holds it. A structure's stress point joins as
  // the point of its structure (its ID counts within the structure and
  // names another point of the soil), and not at all when the structure
  // list does not hold it. Material points always join as they are.
  // Raises the event once and answers true when the list changed.
  bool TogglePoint(const model::TPointVariant& point, const std::set<model::TModelComponentType>& components,
                   std::int32_t structureID, TSelectAmount amount);
  // Adds the node as a soil point (structure type fsNone) or as the point
  // of that structure; false (and no event) when the list has it already.
  bool AddNode(const model::TNode& node, model::TStructureType structureType, std::int32_t structureID);
  // Adds a soil stress point as it is, a structure's as the point of its
  // structure (as TogglePoint); false (and no event) when the list has it
  // already or no structure of the list holds it.
  bool AddStressPoint(const model::TStressPoint& stressPoint);

  runtime::TMulticastEvent<TSelectionChangedEvent>& OnSelectionChanged() { return FOnSelectionChanged; }

 private:
  int IndexOf(const model::T3DElemSide& side) const;
  // Adds a structure's stress point as the point of its structure, without
  // the event.
  bool AddStructureStressPoint(const model::TStressPoint& stressPoint);
  void Changed() { FOnSelectionChanged.Notify()(); }

  const IStructureElementSource* FStructures;
  const model::TStructureList* FStructureList;
  std::vector<model::T3DElemSide> FElements;
  std::vector<model::T3DElemSide> FHighLightElements;
  std::unique_ptr<model::TNodeStressPointList> FOwnedPreCalc;
  std::unique_ptr<model::TNodeStressPointList> FOwnedPostCalc;
  model::TNodeStressPointList* FCurvePointsPreCalc;
  model::TNodeStressPointList* FCurvePointsPostCalc;
  TNodeSelectionMode FNodeSelectionMode = TNodeSelectionMode::nsmNone;
  runtime::TMulticastEvent<TSelectionChangedEvent> FOnSelectionChanged;
};

}  // namespace vrk::visualization
