#pragma once
// TConnectionLobby: the connections the listener's accepting thread has
// taken from the kernel (and kept: the owner rule passed) but not yet
// handed to the network thread, which takes a few at a time.
//
// The accepting thread takes every connection as it comes, so that the
// kernel's queue never fills (a full one drops new connections, and their
// clients try again only a second later); the lobby holds at most its
// capacity. A connection is short (its head came and announces a short
// body), long (a longer body, or a head that does not fit a peek), or not
// known yet (its head has not come; it is looked at again). The next
// connection handed over is the oldest short one, else the oldest of the
// others; when the lobby is full the one to go is, of the user with the
// most waiting, the oldest long one, else the oldest not known (looked at
// again first: its request may have come since), else the oldest short
// one. So a short request waits in the lobby only for the
// short ones that came before it, whatever number of long ones come.
//
// The accepting thread's own; items are compared by value.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vrk::server {

enum class TLobbyKind { Short, Unknown, Long };

template <class TItem>
class TConnectionLobby {
 public:
  explicit TConnectionLobby(std::size_t capacity) : FCapacity(capacity) {}

  bool Full() const { return Size() >= FCapacity; }
  std::size_t Size() const { return FShort.size() + FUnknown.size() + FLong.size(); }

  void Push(TItem item, std::uint32_t user, TLobbyKind kind) {
    Queue(kind).push_back({std::move(item), user, ++FOrder});
  }

  // The next connection to hand over (see the file comment); nothing when
  // the lobby is empty.
  std::optional<TItem> Pick() {
    if (!FShort.empty()) return PopFront(FShort);
    if (FUnknown.empty() && FLong.empty()) return std::nullopt;
    if (FLong.empty()) return PopFront(FUnknown);
    if (FUnknown.empty()) return PopFront(FLong);
    return PopFront(FUnknown.front().Order < FLong.front().Order ? FUnknown : FLong);
  }

  // The connection to close when the lobby is full; taken out. With
  // "lookAgain", a connection not known yet is looked at again before it is
  // chosen: one whose request has come meanwhile takes its kind (a short
  // one keeps its place instead of being closed for the time it took the
  // accepting thread to look). At most one look per connection that stays
  // unknown, and one per connection that becomes known, which happens once.
  std::optional<TItem> Evict(const std::function<TLobbyKind(const TItem&)>& lookAgain = {}) {
    std::map<std::uint32_t, std::size_t> perUser;
    for (const std::deque<TEntry>* queue : {&FShort, &FUnknown, &FLong})
      for (const TEntry& entry : *queue) ++perUser[entry.User];
    if (perUser.empty()) return std::nullopt;
    std::uint32_t user = perUser.begin()->first;
    for (const auto& [candidate, count] : perUser)
      if (count > perUser[user]) user = candidate;
    if (std::optional<TItem> item = TakeOldestOf(FLong, user)) return item;
    for (auto it = FUnknown.begin(); it != FUnknown.end();) {
      if (it->User != user) {
        ++it;
        continue;
      }
      const TLobbyKind kind = lookAgain ? lookAgain(it->Item) : TLobbyKind::Unknown;
      if (kind != TLobbyKind::Short) {
        TItem item = std::move(it->Item);
        FUnknown.erase(it);
        return item;
      }
      TEntry entry = std::move(*it);
      it = FUnknown.erase(it);
      InsertByAge(FShort, std::move(entry));
    }
    return TakeOldestOf(FShort, user);
  }

  // The oldest connections not known yet, at most "count", for another
  // look.
  std::vector<TItem> NotKnown(std::size_t count) const {
    std::vector<TItem> items;
    for (std::size_t i = 0; i < FUnknown.size() && i < count; ++i) items.push_back(FUnknown[i].Item);
    return items;
  }

  // A connection not known yet turned out "kind"; it keeps its place in
  // time.
  void Classify(const TItem& item, TLobbyKind kind) {
    if (kind == TLobbyKind::Unknown) return;
    for (auto it = FUnknown.begin(); it != FUnknown.end(); ++it) {
      if (it->Item != item) continue;
      TEntry entry = std::move(*it);
      FUnknown.erase(it);
      InsertByAge(Queue(kind), std::move(entry));
      return;
    }
  }

  // Empties the lobby.
  void Clear() {
    FShort.clear();
    FUnknown.clear();
    FLong.clear();
  }

 private:
  struct TEntry {
    TItem Item;
    std::uint32_t User = 0;
    std::uint64_t Order = 0;
  };

  std::deque<TEntry>& Queue(TLobbyKind kind) {
    return kind == TLobbyKind::Short ? FShort : kind == TLobbyKind::Long ? FLong : FUnknown;
  }
  static void InsertByAge(std::deque<TEntry>& queue, TEntry entry) {
    auto at = queue.begin();
    while (at != queue.end() && at->Order < entry.Order) ++at;
    queue.insert(at, std::move(entry));
  }
  static std::optional<TItem> TakeOldestOf(std::deque<TEntry>& queue, std::uint32_t user) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
      if (it->User != user) continue;
      TItem item = std::move(it->Item);
      queue.erase(it);
      return item;
    }
    return std::nullopt;
  }
  static TItem PopFront(std::deque<TEntry>& queue) {
    TItem item = std::move(queue.front().Item);
    queue.pop_front();
    return item;
  }

  std::size_t FCapacity;
  std::uint64_t FOrder = 0;
  std::deque<TEntry> FShort;
  std::deque<TEntry> FUnknown;
  std::deque<TEntry> FLong;
};

}  // namespace vrk::server
