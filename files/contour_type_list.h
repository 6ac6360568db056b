#pragma once
// Small containers of result quantities: the list that report and table
// definitions keep of the quantities they show, the triple of a vector
// quantity's components, and the quantity-with-index pairs that a user
// formula takes as its variables.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/definitions/contour_type.h"

namespace vrk::files {

using model::TContourType;
using model::TContourTypeArray;
// One quantity per vector component, in component order.
using TContourVectorType = std::array<TContourType, 3>;

inline TContourVectorType MakeContourVectorType(TContourType a, TContourType b, TContourType c) { return {a, b, c}; }

class TContourTypeList {
 public:
  int Count() const { return static_cast<int>(FList.size()); }
  // Appends and answers the new position.
  int Add(TContourType item);
  // Inserts before "index"; raises EIndexOutOfBounds outside 0..Count.
  void Insert(int index, TContourType item);
  // Removes "index"; raises EIndexOutOfBounds outside the list.
  void Delete(int index);
  void Clear() { FList.clear(); }
  // The entry at "index". A position at or past the end first extends the
  // list with ctNone up to it, so a read past the end answers ctNone and
  // leaves the list longer. A negative index raises EIndexOutOfBounds.
  TContourType GetItems(int index);
  void SetItems(int index, TContourType item);
  // The first position holding "item", -1 when none does.
  int IndexOf(TContourType item) const;
  TContourTypeArray GetArray() const { return FList; }
  // Empties the list, then appends the entries of "source" (when given).
  virtual void Assign(const TContourTypeList* source);
  virtual ~TContourTypeList() = default;

  bool operator==(const TContourTypeList& other) const { return FList == other.FList; }

 private:
  void ExtendTo(int index);

  std::vector<TContourType> FList;
};

// A quantity and the index that selects which of its values a formula
// variable uses.
class TExtendedContourType {
 public:
  TExtendedContourType(TContourType contourType, std::int32_t paramIndex)
      : ContourType(contourType), ParamIndex(paramIndex) {}
  std::unique_ptr<TExtendedContourType> Clone() const { return std::make_unique<TExtendedContourType>(*this); }

  TContourType ContourType;
  std::int32_t ParamIndex;
};

// An owning list; Assign copies every item, so two lists never share one.
class TExtendedContourTypeList {
 public:
  TExtendedContourTypeList() = default;
  TExtendedContourTypeList(const TExtendedContourTypeList& other) { Assign(&other); }
  TExtendedContourTypeList& operator=(const TExtendedContourTypeList& other) {
    if (this != &other) Assign(&other);
    return *this;
  }

  int Count() const { return static_cast<int>(FItems.size()); }
  const TExtendedContourType& operator[](int index) const { return *FItems.at(static_cast<std::size_t>(index)); }
  TExtendedContourType& operator[](int index) { return *FItems.at(static_cast<std::size_t>(index)); }
  void Add(std::unique_ptr<TExtendedContourType> item) { FItems.push_back(std::move(item)); }
  void Clear() { FItems.clear(); }
  void Assign(const TExtendedContourTypeList* source);

 private:
  std::vector<std::unique_ptr<TExtendedContourType>> FItems;
};

}  // namespace vrk::files
