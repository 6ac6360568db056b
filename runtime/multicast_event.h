#pragma once
// Multicast events: one event object, many handlers, called in attach order
// on the thread that fires the event.
//
// Every object whose methods are attached as handlers is a subscriber: it
// registers with TMulticastEventManager once before attaching (typically in
// its constructor) and unregisters once when it is destroyed, which detaches
// whatever it still has attached. The process-wide manager keeps every
// event's links and every subscriber's links (a link is in both lists or in
// neither), so that misuse is detected: attaching a handler of an
// unregistered subscriber, removing a handler twice, freeing an event while
// it notifies, and subscribers never unregistered.
//
// Each event has a dispatcher, a small object of its own that is registered
// as a subscriber: Notify() is bound to it, so an event's Notify() can be
// attached as a handler of another event, which chains the two. (The event
// itself is not the subscriber, so that an object holding an event as its
// first member can still register itself.)
//
// Notification walks the event's live list of links: a handler attached
// during a notification is called in that notification when the walk
// reaches it; a handler removed before the walk reaches it is not called;
// removing the running handler or an earlier one does not make the walk
// skip the handler after it. An exception of a handler ends the notification
// and passes to the code that fired the event.
//
// No locks: events are created, attached, fired and freed on one thread
// (the main thread).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/method.h"

namespace vrk::runtime {

class EMulticastEventError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};
// A nil handler, an unregistered subscriber on removal, or a handler that is
// not attached.
class EInvalidHandlerException : public EMulticastEventError {
 public:
  using EMulticastEventError::EMulticastEventError;
};
// AddHandler of a handler whose subscriber has not registered.
class ESubscriberNotRegisteredException : public EMulticastEventError {
 public:
  using EMulticastEventError::EMulticastEventError;
};
// A handler freed the event that was calling it.
class EMulticastEventFreedDuringNotify : public EMulticastEventError {
 public:
  using EMulticastEventError::EMulticastEventError;
};

class TMulticastEventBase;

// One attachment: the event, the subscriber (the object the handler is
// bound to) and the handler's two words, its code type-erased.
struct TEventLinkRec {
  TMulticastEventBase* Event = nullptr;
  const void* Subscriber = nullptr;
  void* HandlerObject = nullptr;
  void (*HandlerCode)() = nullptr;

  friend bool operator==(const TEventLinkRec&, const TEventLinkRec&) = default;
};

class TMulticastEventManager {
 public:
  // Adds "subscriber"; raises EMulticastEventError when it is registered
  // already.
  static void Register(const void* subscriber);
  // Detaches every handler of "subscriber", then forgets it; raises
  // EMulticastEventError when it is not registered.
  static void Unregister(const void* subscriber);
  static bool IsRegistered(const void* subscriber);
  // Appends "[TMulticastEvent] Unregister not called for subscriber@$<hex
  // address>" for each subscriber still registered (the dispatchers of
  // live events count as subscribers) and returns whether there was any.
  static bool DetectImproperUsage(std::vector<std::string>& messages);

 private:
  friend class TMulticastEventBase;
  struct TEventRecord;
  struct TState;
  static TState& State();
  static void RemoveLinkFromEvent(TEventRecord& record, const TEventLinkRec& link);
};

// The part of every event that does not depend on the handler type.
class TMulticastEventBase {
 public:
  TMulticastEventBase(const TMulticastEventBase&) = delete;
  TMulticastEventBase& operator=(const TMulticastEventBase&) = delete;
  // Detaches every link of the event from its subscribers, leaves the
  // manager and unregisters its dispatcher (detaching its Notify wherever it
  // is attached). Freeing an event from one of its own
  // handlers makes that notification raise EMulticastEventFreedDuringNotify
  // right after the handler returns.
  virtual ~TMulticastEventBase();

  // An event is enabled from creation; disabled, it calls nothing.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled) { FEnabled = enabled; }

 protected:
  TMulticastEventBase();

  void AddLink(void* object, void (*code)());
  void RemoveLink(void* object, void (*code)());
  bool HasLink(void* object, void (*code)()) const;

  // Calls "invoke" (a callable taking a TEventLinkRec) for every link, in
  // order, over the live list (see the file comment).
  template <typename F>
  void Dispatch(F&& invoke);

  // The dispatcher: the subscriber identity Notify() is bound to, and the
  // event it belongs to.
  void* Dispatcher() const;
  static TMulticastEventBase* EventOfDispatcher(void* dispatcher);

 private:
  class TCursor;
  std::shared_ptr<TMulticastEventManager::TEventRecord> FRecord;
  bool FEnabled = true;
};

template <typename T>
class TMulticastEvent;

// The event for handlers of type TMethod<Args...>.
template <typename... Args>
class TMulticastEvent<TMethod<Args...>> : public TMulticastEventBase {
 public:
  using THandler = TMethod<Args...>;

  TMulticastEvent() = default;

  // Appends the handler (attaching it twice calls it twice). Raises
  // ESubscriberNotRegisteredException "The subscriber must be registered
  // before using its handler." when the handler's object is not registered;
  // nothing changes then.
  void AddHandler(THandler handler) { AddLink(handler.Object(), Erase(handler.Code())); }
  // Detaches the first equal attachment. Raises EInvalidHandlerException
  // "The handler is nil.", "The subscriber has not been registered." or
  // "The handler has already been removed, or has never been attached to
  // this event."; nothing changes then.
  void RemoveHandler(THandler handler) { RemoveLink(handler.Object(), Erase(handler.Code())); }
  bool HasHandler(THandler handler) const { return HasLink(handler.Object(), Erase(handler.Code())); }

  // Calling the returned method with the event's arguments fires the event.
  THandler Notify() { return THandler(Dispatcher(), &FireThroughDispatcher); }

 private:
  static void FireThroughDispatcher(void* dispatcher, Args... args) {
    static_cast<TMulticastEvent*>(EventOfDispatcher(dispatcher))->Fire(args...);
  }

  static void (*Erase(typename THandler::TCode code))() { return reinterpret_cast<void (*)()>(code); }

  void Fire(Args... args) {
    Dispatch([&](const TEventLinkRec& link) {
      THandler(link.HandlerObject, reinterpret_cast<typename THandler::TCode>(link.HandlerCode))(args...);
    });
  }
};

// Implementation detail of Dispatch, here because Dispatch is a template.
struct TMulticastEventManager::TEventRecord {
  // The event while it lives; the record's address is its dispatcher.
  TMulticastEventBase* Owner = nullptr;
  std::vector<TEventLinkRec> Links;
  // The walks under way (nested notifications), the latest first: the
  // index of the next link each will call. Linked through the walks' own
  // frames, so that a notification needs no memory (one that could not be
  // made would leave its handlers untold, holding what goes away).
  struct TCursorLink {
    std::size_t Position = 0;
    TCursorLink* Next = nullptr;
  };
  TCursorLink* Cursors = nullptr;
  bool Destroyed = false;
};

class TMulticastEventBase::TCursor {
 public:
  TCursor(TMulticastEventManager::TEventRecord& record) : FRecord(record) {
    FLink.Next = FRecord.Cursors;
    FRecord.Cursors = &FLink;
  }
  ~TCursor() {
    for (TMulticastEventManager::TEventRecord::TCursorLink** at = &FRecord.Cursors; *at != nullptr; at = &(*at)->Next)
      if (*at == &FLink) {
        *at = FLink.Next;
        break;
      }
  }
  TCursor(const TCursor&) = delete;
  TCursor& operator=(const TCursor&) = delete;
  std::size_t& Position() { return FLink.Position; }

 private:
  TMulticastEventManager::TEventRecord& FRecord;
  TMulticastEventManager::TEventRecord::TCursorLink FLink;
};

[[noreturn]] void ThrowEventFreedDuringNotify();

template <typename F>
void TMulticastEventBase::Dispatch(F&& invoke) {
  if (!FEnabled) return;
  // The record outlives the event when a handler frees it.
  std::shared_ptr<TMulticastEventManager::TEventRecord> record = FRecord;
  TCursor cursor(*record);
  while (cursor.Position() < record->Links.size()) {
    const TEventLinkRec link = record->Links[cursor.Position()++];
    invoke(link);
    if (record->Destroyed) ThrowEventFreedDuringNotify();
  }
}

}  // namespace vrk::runtime
