#pragma once
// Three small building blocks: TVrkIntegerList (32-bit integers each paired
// with an object reference, sortable, with change events), TIDList (an
// owning list of TID items searchable by ID) and TOwnedObject (a base for
// objects that know their owner).
//
// TVrkIntegerList reports every change with OnChanging before and OnChanged
// after; inside BeginUpdate / EndUpdate the events are held back and the
// block reports one change. Errors are EListError with the messages of a
// string list ("List index out of bounds (%d)", "Operation not allowed on
// sorted list", "String list does not allow duplicates"); Get raises
// "Invalid list index: %d". The object references are not owned.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vrk::objectmodel {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TVrkIntegerList {
 public:
  using TNotifyEvent = std::function<void(TVrkIntegerList* sender)>;
  static constexpr int kMaxItems = 1 << 26;

  TVrkIntegerList() = default;
  // Clears the events first: destruction notifies nobody.
  virtual ~TVrkIntegerList();
  TVrkIntegerList(const TVrkIntegerList&) = delete;
  TVrkIntegerList& operator=(const TVrkIntegerList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  int Capacity() const { return FCapacity; }
  void SetCapacity(int value);
  bool Sorted() const { return FSorted; }
  // Setting true sorts first.
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }
  void SetOnChanging(TNotifyEvent handler) { FOnChanging = std::move(handler); }

  std::int32_t Get(int index) const;
  void* GetObject(int index) const;
  void Put(int index, std::int32_t value);
  void PutObject(int index, void* object);
  int Add(std::int32_t value);
  void Append(std::int32_t value) { Add(value); }
  int AddObject(std::int32_t value, void* object);
  void AddArray(const std::vector<std::int32_t>& values);
  void AddIdList(const TVrkIntegerList& other);
  void Assign(const TVrkIntegerList& source);
  void Insert(int index, std::int32_t value);
  void InsertObject(int index, std::int32_t value, void* object);
  void Delete(int index);
  void Clear();
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  int Remove(std::int32_t value);
  int IndexOf(std::int32_t value) const;
  int IndexOfObject(const void* object) const;
  // Binary search on a sorted list (index: position or insertion point);
  // IndexOf on an unsorted one.
  bool Find(std::int32_t value, int& index) const;
  void Sort();
  std::int32_t Last() const { return Get(Count() - 1); }

  // Other count minus this count when they differ; else, at the first
  // difference, other value minus this value; 0 for equal lists.
  int CompareTo(const TVrkIntegerList& other) const;
  bool HasIdenticalContentsAs(const TVrkIntegerList& other) const { return CompareTo(other) == 0; }
  bool Equals(const TVrkIntegerList& other) const;
  bool IntersectsWith(const TVrkIntegerList& other) const;

  // Values in decimal separated by one blank.
  std::string GetText() const;
  // Cut at blanks (ending at the first NUL); pieces that are no valid
  // integer are skipped.
  void SetText(const std::string& text);
  // UTF-16 LE text without byte-order mark.
  void SaveToStream(std::string& bytes) const;
  void LoadFromStream(const std::string& bytes);
  // Raise EVrkException naming the file when it cannot be written or read.
  void SaveToFile(const std::string& fileName) const;
  void LoadFromFile(const std::string& fileName);

  void BeginUpdate();
  void EndUpdate();

  // Range-for over the values.
  std::vector<std::int32_t> Values() const;

 protected:
  virtual void NotifyChanged();
  virtual void NotifyChanging();
  virtual void UpdateStateChanged(bool updating);

 private:
  struct TLongIntItem {
    std::int32_t Value;
    void* Object;
  };
  void CheckIndex(int index) const;
  void Grow();
  void InsertItem(int index, std::int32_t value, void* object);
  void QuickSort(int left, int right);

  std::vector<TLongIntItem> FItems;
  int FCapacity = 0;
  bool FSorted = false;
  TDuplicates FDuplicates = TDuplicates::dupIgnore;
  int FUpdateCount = 0;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};

// An item with an integer ID, a selection flag and a reference object (not
// owned).
class TID {
 public:
  explicit TID(int id) : FID(id) {}
  int ID() const { return FID; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool value) { FSelected = value; }
  void* ReferenceObject() const { return FReferenceObject; }
  void SetReferenceObject(void* object) { FReferenceObject = object; }

 private:
  bool FSelected = false;
  int FID;
  void* FReferenceObject = nullptr;
};

// An owning list of TID items; FindByID binary-searches once ReIndex has
// sorted it, and any addition or removal clears that mark.
class TIDList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TID* AddID(int id);
  // Bounds-checked; the error names the index.
  TID* GetID(int index) const;
  void SetID(int index, std::unique_ptr<TID> value);
  void Delete(int index);
  std::unique_ptr<TID> Extract(int index);
  void Clear();
  void ReIndex();
  TID* FindByID(int id) const;
  bool IsSorted() const { return FSorted; }

 private:
  std::vector<std::unique_ptr<TID>> FItems;
  bool FSorted = false;
};

// A base class for objects that know their owner (not owned).
class TOwnedObject {
 public:
  explicit TOwnedObject(void* owner) : FOwner(owner) {}
  virtual ~TOwnedObject() = default;
  void* Owner() const { return FOwner; }

 private:
  void* FOwner;
};

}  // namespace vrk::objectmodel
