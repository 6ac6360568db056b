#pragma once
// TDoubleListCom: a list of doubles, each paired with an object reference,
// with optional sorted order and binary search, a duplicates policy, change
// notifications with update nesting, and a text, stream and file form with
// one number per line.
//
// The list does not own its objects: neither Delete, Clear nor destruction
// frees them (subclasses may, by overriding Clear and Delete). Every check
// happens before the list changes, so a failed operation leaves it as it
// was (the text reader excepted: values read before a bad line stay).
//
// Numbers in the text form are written in the lossless dot form
// (FloatToStrFullDot) and read in the dot form or, failing that, in the
// user's locale form, so a file reads back exactly under any locale.
//
// A list is used by one thread at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/errors.h"

namespace vrk::runtime {

// "List index out of bounds (%d)", "String list does not allow duplicates",
// "Operation not allowed on sorted list", "List capacity out of bounds (%d)".
class EStringListError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TDoubleListCom;

// Walks the values of a list: MoveNext advances and tells whether a value
// is there; Current is that value. The list must outlive the enumerator.
class TDoubleListEnumerator {
 public:
  explicit TDoubleListEnumerator(const TDoubleListCom& list) : FList(&list) {}
  bool MoveNext();
  double Current() const;

 private:
  int FIndex = -1;
  const TDoubleListCom* FList;
};

class TDoubleListCom {
 public:
  using TNotifyEvent = std::function<void(TDoubleListCom& sender)>;

  // Indices run from 0 to at most kMaxListSize - 1.
  static constexpr int kMaxListSize = 1 << 26;

  TDoubleListCom() = default;
  virtual ~TDoubleListCom();
  TDoubleListCom(const TDoubleListCom&) = delete;
  TDoubleListCom& operator=(const TDoubleListCom&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  int Capacity() const { return FCapacity; }
  // Raises "List capacity out of bounds (%d)" below Count or above kMaxListSize.
  void SetCapacity(int capacity);
  bool Sorted() const { return FSorted; }
  // Switching on sorts the list first.
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }

  // Fired before and after each change, only while no update is open.
  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

  // Index errors name the index ("List index out of bounds (%d)").
  double Get(int index) const;
  void* GetObject(int index) const;
  double operator[](int index) const { return Get(index); }
  // Refused on a sorted list.
  void Put(int index, double value);
  void PutObject(int index, void* object);

  // Unsorted: appends. Sorted: inserts in order; a value already present
  // (within the same-value tolerance) is ignored (returning the index
  // found), raises "String list does not allow duplicates", or is inserted
  // before the run of equal values, by the duplicates policy. Returns the
  // value's index.
  int Add(double value);
  // Add, then sets the object of the returned index (for an ignored
  // duplicate this replaces the object of the existing item).
  int AddObject(double value, void* object);
  void Append(double value) { Add(value); }
  void AddDoubleList(const TDoubleListCom& other);
  void Assign(const TDoubleListCom& source);
  // Refused on a sorted list; 0 <= index <= Count.
  void Insert(int index, double value);
  void InsertObject(int index, double value, void* object);
  virtual void Delete(int index);
  virtual void Clear();
  // Swaps values and objects; allowed on a sorted list.
  void Exchange(int index1, int index2);
  // Delete and InsertObject, so refused on a sorted list.
  void Move(int current_index, int new_index);
  // IndexOf, then Delete; the index or -1.
  int Remove(double value);

  // Same count and every pair of values the same; objects are not compared.
  bool Equals(const TDoubleListCom& other) const;
  // Sorted: binary search; "index" is where the value is or would go (the
  // first of a run of same values when duplicates are accepted).
  // Unsorted: IndexOf.
  bool Find(double value, int& index) const;
  int IndexOf(double value) const;
  int IndexOfObject(const void* object) const;

  // Ascending quicksort (not stable, exact comparison); nothing when the
  // list is marked sorted already.
  void Sort();

  void BeginUpdate();
  void EndUpdate();

  // One value per line, each followed by CR LF.
  std::string GetTextStr() const;
  // Clears, then adds each line (lines end at CR, LF, CR LF or NUL; a NUL
  // ends the text). An empty or non-numeric line raises EConvertError.
  void SetTextStr(std::string_view text);
  // The text form as UTF-16 little-endian, no byte-order mark.
  void SaveToStream(std::ostream& stream) const;
  // Reads every remaining byte; raises EStringListError, changing nothing,
  // when their number is odd.
  void LoadFromStream(std::istream& stream);
  // Raises EInOutError (runtime/text_file.h) when the file cannot be
  // created or opened.
  void SaveToFile(const std::filesystem::path& path) const;
  void LoadFromFile(const std::filesystem::path& path);

  TDoubleListEnumerator GetEnumerator() const { return TDoubleListEnumerator(*this); }

  // Two values are the same when |a - b| <= max(min(|a|, |b|) * 1e-12, 1e-12).
  static bool SameValue(double a, double b);

 protected:
  virtual void Changing();
  virtual void Changed();
  virtual void SetUpdateState(bool updating);

 private:
  struct TItem {
    double Value;
    void* Object;
  };

  void CheckIndex(int index, int limit) const;
  void InsertItem(int index, double value);
  void QuickSort(int left, int right);

  std::vector<TItem> FItems;
  int FCapacity = 0;
  bool FSorted = false;
  TDuplicates FDuplicates = TDuplicates::dupIgnore;
  int FUpdateCount = 0;
};

}  // namespace vrk::runtime
