#pragma once
// Settings stacks: a settings object with a default location whose values
// form a bounded most-recent-first list. Item 0 is the newest; pushing moves
// every item one place back and drops the oldest when the stack is full. The
// variant without duplicate texts keeps each text once and brings a pushed
// text that is already present to the front (the recently run scripts are
// kept this way).
//
// Items are run-time properties of any value kind named "<prefix><position>"
// (item0, item1, ...; the prefix is stored trimmed and lower-cased). Every
// reordering moves a property from one name to another: the target name is
// freed, a property of the source's class is made under it, takes the
// source's value and configuration (Assign), and the source is freed. Pushes,
// moves and the setters run inside one undo snapshot of the stack.
//
// MaxStackSize must be set before a stack is loaded: loading drops every
// run-time property that is not an item below MaxStackSize.

#include <cstdint>
#include <string>

#include "objectmodel/settings.h"

namespace vrk::objectmodel {

class TVrkSettingsStack : public TVrkSettingsWithDefault {
  VRK_CLASS(TVrkSettingsStack)
 public:
  explicit TVrkSettingsStack(TVrkObjectManager* objectManager);

  // The number of positions from 0 upward that hold an item, stopping at
  // the first gap and at MaxStackSize.
  int Count() const;
  // "<prefix><position>".
  std::string ItemName(int position) const;

  // The settings getters for the item name of the position.
  std::string GetString(int position, const std::string& defaultValue) const;
  std::int32_t GetInteger(int position, std::int32_t defaultValue) const;
  double GetDouble(int position, double defaultValue) const;
  bool GetBoolean(int position, bool defaultValue) const;
  const TBytesStream* GetNewBlob(int position) const;
  std::unique_ptr<TGraphic> GetNewGraphic(int position) const;

  // Inside one undo snapshot: the item at MaxStackSize - 1 is freed, every
  // item from MaxStackSize - 2 down to 0 moves one place back, then item 0
  // is set with the settings setter of the kind.
  virtual void PushString(const std::string& value);
  void PushInteger(std::int32_t value);
  void PushDouble(double value);
  void PushBoolean(bool value);
  void PushBLOB(const TBytesStream* stream);
  void PushGraphic(const TGraphic* graphic);

  // Moves one item to another position, the items between closing the gap.
  // Nothing when the positions are equal, when the old one holds no item or
  // when the new one is not below Count.
  void MoveTo(int oldItemIndex, int newItemIndex);

  int MaxStackSize() const { return FMaxStackSize; }
  // Raises EVrkException "Cannot use a stack size of %d" for a negative
  // size; otherwise frees the items from the new size on.
  void SetMaxStackSize(int value);
  const std::string& StackPropPrefix() const { return FStackPropPrefix; }
  // Raises EVrkException "\"%s\" is not a valid stack property prefix" when
  // the trimmed, lower-cased text is no valid object name; otherwise every
  // item is renamed to the new prefix.
  void SetStackPropPrefix(const std::string& value);

  // Drops every run-time property that is not an item below MaxStackSize.
  void AfterLoad() override;
  // Also takes the other stack's prefix and maximum size.
  void AssignContents(const TVrkObject& source) override;

 protected:
  // Moves the property named "from" to the name "to" (see the file comment).
  void MoveItem(const std::string& from, const std::string& to);
  // Frees the item at the last position and moves the others back.
  void ShiftForPush();
  void RemoveItemAt(int position);

 private:
  template <class F>
  void Push(F&& setFirst);

  std::int32_t FMaxStackSize = 0;
  std::string FStackPropPrefix = "item";
};

// A text stack that keeps every text once. Texts compare trimmed, with case
// when CaseSensitive, else ignoring the case of ASCII letters.
class TVrkSettingsStackNoDuplicateStrings : public TVrkSettingsStack {
  VRK_CLASS(TVrkSettingsStackNoDuplicateStrings)
 public:
  explicit TVrkSettingsStackNoDuplicateStrings(TVrkObjectManager* objectManager) : TVrkSettingsStack(objectManager) {}

  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value) { FCaseSensitive = value; }

  // Nothing when item 0 holds the text already; otherwise an earlier copy
  // of the text is removed (the items after it close the gap) before the
  // text is pushed.
  void PushString(const std::string& value) override;

 private:
  bool SameText(const std::string& a, const std::string& b) const;
  bool FCaseSensitive = false;
};

}  // namespace vrk::objectmodel
