#pragma once
// TOpeningQueue: the order in which the listener opens the requests that
// arrived whole (opening: all the road does before a request is known to
// be served or refused, see http_listener.h).
//
// Requests are short (small, in the form a served client sends) or long.
// The next request to open is a short one while any waits, else a long
// one; the users (the owners of the clients' sockets) take turns, and each
// user's requests of a kind are opened in the order they came. So a short
// request waits for no long request, and for no short one that came after
// it. When room must be made, the request to go is the one that would wait
// longest: of the user with the most waiting, the newest long one, else
// the newest short one.
//
// One thread's (the listener's network thread); items are compared by
// value (pointers).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>

namespace vrk::server {

template <class TItem>
class TOpeningQueue {
 public:
  void Push(TItem item, std::uint32_t user, bool isShort) {
    TUserQueues& queues = FUsers[user];
    (isShort ? queues.Short : queues.Long).push_back(item);
    FWhere[item] = {user, isShort};
    if (isShort) ++FShort;
  }

  // The next request to open: a short one if any waits, else (unless
  // "shortOnly") a long one; of the next user in turn that has one, its
  // oldest. Nothing when none waits.
  std::optional<TItem> Pop(bool shortOnly) {
    for (const bool isShort : {true, false}) {
      if (!isShort && shortOnly) break;
      if (isShort && FShort == 0) continue;
      if (!isShort && FWhere.size() == FShort) continue;
      // The first user from the one in turn on that has one, round.
      auto it = FUsers.lower_bound(FNextUser);
      for (std::size_t seen = 0; seen <= FUsers.size(); ++seen, ++it) {
        if (it == FUsers.end()) it = FUsers.begin();
        std::deque<TItem>& queue = isShort ? it->second.Short : it->second.Long;
        if (queue.empty()) continue;
        TItem item = queue.front();
        queue.pop_front();
        FNextUser = it->first + 1;
        Forget(item);
        return item;
      }
    }
    return std::nullopt;
  }

  // Takes the request out (its connection closed); false when it does not
  // wait.
  bool Remove(const TItem& item) {
    const auto where = FWhere.find(item);
    if (where == FWhere.end()) return false;
    std::deque<TItem>& queue = where->second.Short ? FUsers[where->second.User].Short : FUsers[where->second.User].Long;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
      if (*it == item) {
        queue.erase(it);
        break;
      }
    }
    Forget(item);
    return true;
  }

  // The request that would wait longest (see the file comment); nothing
  // when none waits.
  std::optional<TItem> LastToOpen() const {
    const TUserQueues* most = nullptr;
    for (const auto& [user, queues] : FUsers)
      if (most == nullptr || queues.Size() > most->Size()) most = &queues;
    if (most == nullptr || most->Size() == 0) return std::nullopt;
    return most->Long.empty() ? most->Short.back() : most->Long.back();
  }

  std::size_t Size() const { return FWhere.size(); }
  bool Contains(const TItem& item) const { return FWhere.count(item) != 0; }

 private:
  struct TUserQueues {
    std::deque<TItem> Short;
    std::deque<TItem> Long;
    std::size_t Size() const { return Short.size() + Long.size(); }
  };
  struct TPlace {
    std::uint32_t User = 0;
    bool Short = false;
  };

  void Forget(const TItem& item) {
    const auto where = FWhere.find(item);
    if (where == FWhere.end()) return;
    if (where->second.Short) --FShort;
    const auto user = FUsers.find(where->second.User);
    if (user != FUsers.end() && user->second.Size() == 0) FUsers.erase(user);
    FWhere.erase(where);
  }

  std::map<std::uint32_t, TUserQueues> FUsers;
  std::map<TItem, TPlace> FWhere;
  std::size_t FShort = 0;
  std::uint32_t FNextUser = 0;
};

}  // namespace vrk::server
