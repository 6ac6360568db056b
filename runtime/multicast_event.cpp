/*
 * Keeps every link twice, in the record of its event and in the list of its subscriber, so that
 * either side can go away first and clear the other. AddLink and RemoveLink change both lists;
 * Unregister starts from the subscriber's list and the event's destructor from the record's. A
 * subscriber has to be registered before a handler of it is added. Each event also registers its
 * own record as a subscriber, so events can be linked to other events. Nothing here takes a lock,
 * so calls must not overlap between threads.
 */
#include "runtime/multicast_event.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <unordered_map>

namespace vrk::runtime {

struct TMulticastEventManager::TState {
  // Holds the events that are alive, keyed by address; the record is shared with the event itself,
  // whose destructor removes the entry.
  std::unordered_map<const TMulticastEventBase*, std::shared_ptr<TEventRecord>> Events;
  // Subscriber -> its links (the subscriber info). Ordered by address so
  // that reports come out in a stable order.
  std::map<const void*, std::vector<TEventLinkRec>> Subscribers;
};

TMulticastEventManager::TState& TMulticastEventManager::State() {
  // Created on first use: events and subscribers may be made while other
  // units initialise. An event constructed first makes the state first, so
  // the state outlives static events.
  static TState state;
  return state;
}

void ThrowEventFreedDuringNotify() {
  throw EMulticastEventFreedDuringNotify("Incorrect usage of TMulticastEvent detected.");
}

void TMulticastEventManager::RemoveLinkFromEvent(TEventRecord& record, const TEventLinkRec& link) {
  auto it = std::find(record.Links.begin(), record.Links.end(), link);
  if (it == record.Links.end()) return;
  // Taken before the erase, which invalidates the iterator. With a cursor at 3, removing link 1
  // moves it to 2, so it stays on the same link; removing link 3 leaves it at 3, where the
  // following link now stands.
  const std::size_t position = static_cast<std::size_t>(it - record.Links.begin());
  record.Links.erase(it);
  // Walks past the removed link move back with the links after it.
  for (TEventRecord::TCursorLink* cursor = record.Cursors; cursor != nullptr; cursor = cursor->Next)
    if (position < cursor->Position) --cursor->Position;
}

void TMulticastEventManager::Register(const void* subscriber) {
  auto& subscribers = State().Subscribers;
  if (subscribers.count(subscriber) != 0)
    throw EMulticastEventError("The subscriber is already registered with the multicast-event manager.");
  subscribers.emplace(subscriber, std::vector<TEventLinkRec>());
}

void TMulticastEventManager::Unregister(const void* subscriber) {
  TState& state = State();
  auto found = state.Subscribers.find(subscriber);
  if (found == state.Subscribers.end())
    throw EMulticastEventError("The subscriber is not registered with the multicast-event manager.");
  // The loop changes the events' records and leaves the subscriber's own list alone, so the
  // iteration stays valid; the list goes as a whole afterwards. link.Event serves only as a lookup
  // key and is not dereferenced.
  for (const TEventLinkRec& link : found->second) {
    auto event = state.Events.find(link.Event);
    if (event != state.Events.end()) RemoveLinkFromEvent(*event->second, link);
  }
  state.Subscribers.erase(found);
}

bool TMulticastEventManager::IsRegistered(const void* subscriber) { return State().Subscribers.count(subscriber) != 0; }

bool TMulticastEventManager::DetectImproperUsage(std::vector<std::string>& messages) {
  // Events register their records as subscribers, so an event that is still alive is reported as
  // well. Messages are appended to what the caller's vector already holds.
  const auto& subscribers = State().Subscribers;
  for (const auto& entry : subscribers) {
    char line[96];
    std::snprintf(line, sizeof line, "[TMulticastEvent] Unregister not called for subscriber@$%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(entry.first)));
    messages.push_back(line);
  }
  return !subscribers.empty();
}

TMulticastEventBase::TMulticastEventBase() : FRecord(std::make_shared<TMulticastEventManager::TEventRecord>()) {
  FRecord->Owner = this;
  auto& state = TMulticastEventManager::State();
  state.Events.emplace(this, FRecord);
  TMulticastEventManager::Register(Dispatcher());
}

void* TMulticastEventBase::Dispatcher() const { return FRecord.get(); }

// Accepts only an address obtained from Dispatcher whose record still exists. The result is null
// once the event has been destroyed while something else keeps the record.
TMulticastEventBase* TMulticastEventBase::EventOfDispatcher(void* dispatcher) {
  return static_cast<TMulticastEventManager::TEventRecord*>(dispatcher)->Owner;
}

TMulticastEventBase::~TMulticastEventBase() {
  auto& state = TMulticastEventManager::State();
  for (const TEventLinkRec& link : FRecord->Links) {
    auto subscriber = state.Subscribers.find(link.Subscriber);
    if (subscriber == state.Subscribers.end()) continue;
    auto& links = subscriber->second;
    auto it = std::find(links.begin(), links.end(), link);
    if (it != links.end()) links.erase(it);
  }
  // The record can outlive the event through another shared pointer, so it is left empty, flagged
  // and without an owner for whoever still holds it.
  FRecord->Links.clear();
  FRecord->Destroyed = true;
  FRecord->Owner = nullptr;
  state.Events.erase(this);
  // Drops the links this event held, as a subscriber, in other events. The check matters because
  // Unregister throws for an unknown subscriber, and an exception leaving a destructor ends the
  // program.
  if (TMulticastEventManager::IsRegistered(Dispatcher())) TMulticastEventManager::Unregister(Dispatcher());
}

void TMulticastEventBase::AddLink(void* object, void (*code)()) {
  auto& state = TMulticastEventManager::State();
  auto subscriber = state.Subscribers.find(object);
  if (object == nullptr || subscriber == state.Subscribers.end())
    throw ESubscriberNotRegisteredException("The subscriber must be registered before using its handler.");
  const TEventLinkRec link{this, object, object, code};
  subscriber->second.push_back(link);
  // Appending leaves cursor positions valid during a walk. Duplicates are not filtered: a handler
  // added twice has two links, and each RemoveLink takes away one.
  FRecord->Links.push_back(link);
}

void TMulticastEventBase::RemoveLink(void* object, void (*code)()) {
  // The checks all come before the first erase, so a refused removal leaves both lists as they
  // were.
  if (object == nullptr || code == nullptr) throw EInvalidHandlerException("The handler is nil.");
  auto& state = TMulticastEventManager::State();
  auto subscriber = state.Subscribers.find(object);
  if (subscriber == state.Subscribers.end()) throw EInvalidHandlerException("The subscriber has not been registered.");
  const TEventLinkRec link{this, object, object, code};
  auto& links = subscriber->second;
  auto it = std::find(links.begin(), links.end(), link);
  if (it == links.end())
    throw EInvalidHandlerException("The handler has already been removed, or has never been attached to this event.");
  links.erase(it);
  TMulticastEventManager::RemoveLinkFromEvent(*FRecord, link);
}

bool TMulticastEventBase::HasLink(void* object, void (*code)()) const {
  // The cast only builds a value to compare with; the event is not changed. A null or unregistered
  // object simply finds no link, where RemoveLink would throw.
  const TEventLinkRec link{const_cast<TMulticastEventBase*>(this), object, object, code};
  return std::find(FRecord->Links.begin(), FRecord->Links.end(), link) != FRecord->Links.end();
}

}  // namespace vrk::runtime
